#pragma once

#include "document/Settings.h"
#include "firmware/ToolLocation.h"

// The bootloader tool chosen in the wizard, kept in the editor's settings file.
namespace arvix
{
class SettingsToolChoice : public ToolChoiceStore
{
public:
    explicit SettingsToolChoice (NsDorna::Settings& s) : settings (s) {}

    juce::String loadChosenTool() override { return settings.getCommonSettings().getValue (key); }
    void saveChosenTool (const juce::String& path) override { settings.getCommonSettings().setValue (key, path); }

    static constexpr const char* key = "bootloaderTool";

private:
    NsDorna::Settings& settings;
};
} // namespace arvix
