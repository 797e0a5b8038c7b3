#include "support/ScratchFolder.h"
#include "document/MappingDocument.h"
#include "editor/wizard/SettingsToolChoice.h"
#include "model/CtlStore.h"
#include "model/Tags.h"

#include <gtest/gtest.h>

using namespace korvel;

// The tool chosen with "Locate..." is written into the settings file at once, beside the mapping as the
// document last wrote it (the file may hold a newer mapping than the values read at start), and found by
// the next run.
TEST (FirmwareToolChoice, IsKeptBesideTheMappingLastWritten)
{
    const auto folder = test::makeScratchFolder ("korvel-tool-choice");
    const auto where = SettingsLocation::inFolder (folder);
    {
        MappingDocument document (where);
        // An edit saved in the background: the file holds it, the values in memory do not.
        auto edited = CtlStore().getState();
        edited.setProperty (Tags::current, 2, nullptr);
        document.replaceTree (edited, true);
        document.saveSettingsInBackground();
        document.finishBackgroundSave();

        korvel::SettingsToolChoice (document).saveChosenTool ("/opt/nxp/blhost");
        document.finishBackgroundSave();

        juce::PropertiesFile file (where.shared, Settings::storageOptions());
        EXPECT_EQ (file.getValue (korvel::SettingsToolChoice::key), "/opt/nxp/blhost");
        const auto state = juce::parseXML (file.getValue ("state"));
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getIntAttribute (Tags::current), 2);
    }
    MappingDocument next (where);
    EXPECT_EQ (korvel::SettingsToolChoice (next).loadChosenTool(), "/opt/nxp/blhost");
    EXPECT_EQ ((int) next.getTree().getProperty (Tags::current), 2);
    folder.deleteRecursively();
}
