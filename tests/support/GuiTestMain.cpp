#include "editor/KorvelLookAndFeel.h"
#include "support/MessagePump.h"
#include "support/X11Hints.h"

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
    // While a test waits, JUCE is made to look at its X connection at every step of the loop, so that
    // the input a test gave is taken whatever JUCE's own round trips read in meanwhile (X11Hints.h).
    korvel::test::x11::Nudger nudger;
    auto& loop = korvel::test::MessageLoop::get();
    loop.setStepHook ([&nudger] {
        if (juce::ComponentPeer::getNumPeers() > 0)
            nudger.nudge (juce::ComponentPeer::getPeer (0)->getNativeHandle());
    });
    // Each test makes the editor's core it needs, on settings of its own (support/ScratchShell.h).
    const auto result = RUN_ALL_TESTS();
    loop.setStepHook ({});
    return result;
}
