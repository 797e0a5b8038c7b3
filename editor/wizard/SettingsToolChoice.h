#pragma once

#include "document/MappingDocument.h"
#include "firmware/ToolLocation.h"

// The bootloader tool chosen in the wizard, kept in the editor's settings file.
namespace arvix
{
class SettingsToolChoice : public ToolChoiceStore
{
public:
    explicit SettingsToolChoice (NsDorna::MappingDocument& d) : document (d) {}

    juce::String loadChosenTool() override { return document.getSettings().getCommonSettings().getValue (key); }

    // Written now, by the document's own writer, which puts the current mapping beside it: the document
    // would write the file again only once its tree changed, and a write of the values alone would put
    // back the mapping as last read. A write under way ends first, so that it cannot follow this one.
    void saveChosenTool (const juce::String& path) override
    {
        document.getSettings().getCommonSettings().setValue (key, path);
        document.finishBackgroundSave();
        document.saveSettingsInBackground();
    }

    static constexpr const char* key = "bootloaderTool";

private:
    NsDorna::MappingDocument& document;
};
} // namespace arvix
