#include "support/CliRunner.h"
#include "support/EditorFixture.h"

using namespace korvel;

namespace
{
class ExportPictureTest : public test::EditorFixture
{
};

juce::StringArray menuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    return texts;
}
} // namespace

TEST_F (ExportPictureTest, OfferedAfterImportSysexOnceTheSlotHasADaw)
{
    auto texts = menuTexts (editor->buildMenu());
    EXPECT_EQ (texts.indexOf ("Export picture..."), texts.indexOf ("Import SysEx...") + 1) << texts.joinIntoString (", ");
    EXPECT_EQ (texts.indexOf ("Export picture (light)..."), texts.indexOf ("Export picture...") + 1) << texts.joinIntoString (", ");
    EXPECT_GT (texts.indexOf ("Import SysEx..."), texts.indexOf ("Export SysEx..."));

    const auto enabled = [this] (juce::CommandID id) {
        juce::ApplicationCommandInfo info (id);
        editor->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    for (const auto id : { EditorCommands::exportPicture, EditorCommands::exportPictureLight })
        EXPECT_FALSE (enabled (id));
    EXPECT_TRUE (editor->exportPicture (core->folder.getChildFile ("none.png")).failed());
    EXPECT_FALSE (core->folder.getChildFile ("none.png").exists());

    chooseMode (CtlMode::reaper);
    for (const auto id : { EditorCommands::exportPicture, EditorCommands::exportPictureLight })
        EXPECT_TRUE (enabled (id));
}

// The editor and korvel-cli draw the sheet with the same code: for the same mapping, slot, layer,
// track, date and file name the pictures are the same bytes.
TEST_F (ExportPictureTest, ExportedPictureIsWhatKorvelCliDraws)
{
    ASSERT_TRUE (korvel::test::cliProgram().existsAsFile());
    chooseMode (CtlMode::logic);
    node (133).setProperty (Tags::name, "Solo Defeat", nullptr);
    const auto mapping = core->folder.getChildFile ("mine.korvel");
    ASSERT_TRUE (document().saveToFile (mapping).wasOk());

    const juce::int64 seconds = 1741348800; // 7 March 2025
    const auto exported = core->folder.getChildFile ("sheet"); // no extension: ".png" is added
    ASSERT_TRUE (editor->exportPicture (exported, juce::Time (seconds * 1000)).wasOk());
    const auto r = korvel::test::runCli ({ "sheet", "mine.korvel", "--slot", "0", "--out", "cli.png" }, core->folder,
                                       "env SOURCE_DATE_EPOCH=" + juce::String (seconds));
    ASSERT_EQ (r.exitCode, 0) << r.err;

    EXPECT_TRUE (korvel::test::sameFileBytes (exported.withFileExtension ("png"), core->folder.getChildFile ("cli.png"), 100000));

    // Every knob layer and fader track is on the sheet: the ones the editor shows change nothing.
    session().setLayer (2);
    session().setTrack (5);
    ASSERT_TRUE (editor->exportPicture (exported, juce::Time (seconds * 1000)).wasOk());
    EXPECT_TRUE (korvel::test::sameFileBytes (exported.withFileExtension ("png"), core->folder.getChildFile ("cli.png"), 100000));

    // The light sheet too, and it is another picture than the dark one.
    const auto light = core->folder.getChildFile ("light.png");
    ASSERT_TRUE (editor->exportPicture (light, juce::Time (seconds * 1000), SheetStyle::light).wasOk());
    const auto l = korvel::test::runCli ({ "sheet", "mine.korvel", "--slot", "0", "--out", "cli-light.png", "--light" }, core->folder,
                                       "env SOURCE_DATE_EPOCH=" + juce::String (seconds));
    ASSERT_EQ (l.exitCode, 0) << l.err;
    EXPECT_TRUE (korvel::test::sameFileBytes (light, core->folder.getChildFile ("cli-light.png"), 100000));
    EXPECT_FALSE (korvel::test::sameFileBytes (light, core->folder.getChildFile ("cli.png"), 100000));

    // Never a folder turned into a picture.
    const auto folder = core->folder.getChildFile ("pictures.png");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    EXPECT_TRUE (editor->exportPicture (folder).failed());
    EXPECT_TRUE (folder.isDirectory());
}
