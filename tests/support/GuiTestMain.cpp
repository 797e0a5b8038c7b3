#include "editor/KorvelLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Without an application object JUCE only installs its X error handlers when asked to create one.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;
    // Every text in the program's own typefaces, as in the editor.
    const korvel::Typefaces typefaces;
    const korvel::DefaultLook look (typefaces);
    // Each test makes the editor's core it needs, on settings of its own (support/ScratchShell.h).
    return RUN_ALL_TESTS();
}
