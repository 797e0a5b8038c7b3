#include "link/EditorCore.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Without an application object JUCE only installs its X error handlers when asked to create one.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;

    // The editor's core, as the application owns it, keeping its settings here, never in the user's.
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    int result = 0;
    {
        NsDorna::EditorCore core (NsDorna::SettingsLocation::inFolder (folder.getFile()));
        result = RUN_ALL_TESTS();
    }
    folder.getFile().deleteRecursively();
    return result;
}
