#include "editor/KorvelLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Views drawn into images and pure geometry: JUCE's GUI classes without a display.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    // Every text in the program's own typefaces, as in the editor (support/TestTypefaces.h): what the
    // tests draw and measure does not depend on the fonts this machine has.
    const korvel::Typefaces typefaces;
    const korvel::DefaultLook look (typefaces);
    return RUN_ALL_TESTS();
}
