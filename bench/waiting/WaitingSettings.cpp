// Prepares the settings the editor usually starts with: a stored mapping whose slots have DAWs, so
// that with no Dorna there they wait for it (bench/start-time.sh, bench/window-idle.sh).
// Usage: korvel_waiting_settings SETTINGS_DIR [SLOTS]   (SLOTS: how many slots get a DAW, 1-3; default 3)
#include "document/MappingDocument.h"
#include "model/Tags.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: korvel_waiting_settings SETTINGS_DIR [SLOTS]\n";
        return 2;
    }
    const int slots = argc > 2 ? juce::jlimit (1, 3, juce::String (argv[2]).getIntValue()) : 3;
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    korvel::MappingDocument document (korvel::SettingsLocation::inFolder (dir));
    // A DAW of each kind: one that speaks the common protocol and the one that does not.
    const int daws[] = { korvel::CtlMode::cubase, korvel::CtlMode::proTools, korvel::CtlMode::reaper };
    for (int s = 0; s < slots; ++s)
        document.getStore().getSlot (s).setProperty (Tags::current, daws[s], nullptr);
    const auto saved = document.saveSettings();
    if (saved.failed())
    {
        std::cerr << "korvel_waiting_settings: " << saved.getErrorMessage() << "\n";
        return 1;
    }
    return 0;
}
