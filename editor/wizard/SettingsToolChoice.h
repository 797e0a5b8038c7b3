#pragma once

#include "document/MappingDocument.h"
#include "firmware/ToolLocation.h"

// The bootloader tool chosen in the wizard, kept in the editor's settings file.
namespace korvel
{
class SettingsToolChoice : public ToolChoiceStore
{
public:
    explicit SettingsToolChoice (korvel::MappingDocument& d) : document (d) {}

    juce::String loadChosenTool() override { return document.getSetting (key); }
    // Kept by the document, which writes it with the current mapping.
    void saveChosenTool (const juce::String& path) override { document.storeSetting (key, path); }

    static constexpr const char* key = "bootloaderTool";

private:
    korvel::MappingDocument& document;
};
} // namespace korvel
