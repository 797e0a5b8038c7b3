#include "app/IntroScreen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

TEST (IntroScreen, VersionLineTakesTheBuildDateWithSingleBlanks)
{
    const struct { const char* date; const char* line; } cases[] = {
        { "Dec 18 2023", "V" KORVEL_PROJECT_VERSION "  Build 43, Dec 18 2023" },
        // The compiler pads a one-digit day: "Dec  8 2023".
        { "Dec  8 2023", "V" KORVEL_PROJECT_VERSION "  Build 43, Dec 8 2023" },
        { "Jan  1 2024", "V" KORVEL_PROJECT_VERSION "  Build 43, Jan 1 2024" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (introVersionText (c.date), c.line) << c.date;

    IntroScreen intro;
    const auto shown = intro.getVersionLabel().getText();
    EXPECT_EQ (shown, introVersionText (__DATE__));
    EXPECT_TRUE (shown.startsWith ("V" KORVEL_PROJECT_VERSION "  Build 43, "));
    EXPECT_FALSE (shown.fromFirstOccurrenceOf (", ", false, false).contains ("  ")) << shown;
}

TEST (IntroScreen, IsTheHomePageOnly)
{
    std::unique_ptr<juce::Component> intro (createIntroScreen());
    EXPECT_TRUE (isIntroScreen (intro.get()));
    juce::Label other;
    EXPECT_FALSE (isIntroScreen (&other));
    EXPECT_FALSE (isIntroScreen (nullptr));
}

TEST (IntroScreen, LaysOutItsPartsAndNamesButNeverSizesItsWindow)
{
    juce::Component window;
    window.setSize (1200, 900);
    IntroScreen intro;
    window.addAndMakeVisible (intro);
    intro.setBounds (0, 0, 800, 500);

    // A window manager decides the window's size; the intro screen never fights it.
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (0, 0, 1200, 900));
    EXPECT_EQ (window.getName(), "Dorna Korvel");
    EXPECT_FALSE (intro.getLogoDrawing().isMoving()) << "nothing on screen: no animation timer";

    EXPECT_EQ (intro.getLogoImage().getBounds(), juce::Rectangle<int> (50, 25, 120, 60));
    EXPECT_EQ (intro.getGreetingLabel().getBounds(), juce::Rectangle<int> (250, 50, 600, 32));
    EXPECT_EQ (intro.getNameLabel().getBounds(), juce::Rectangle<int> (175, 200, 450, 64));
    // The bottom strip holds the version line; the link lies over its right quarter.
    EXPECT_EQ (intro.getVersionLabel().getBounds(), juce::Rectangle<int> (10, 466, 780, 24));
    EXPECT_EQ (intro.getHyperlink().getBounds(), juce::Rectangle<int> (595, 466, 195, 24));
    EXPECT_EQ (intro.getLogoDrawing().getBounds(), juce::Rectangle<int> (10, 10, 780, 456));

    EXPECT_EQ (intro.getNameLabel().getText(), "Dorna Korvel");
    EXPECT_EQ (intro.getNameLabel().getFont().getHeight(), 60.0f);
    EXPECT_TRUE (intro.getNameLabel().getFont().isBold());
    EXPECT_EQ (intro.getGreetingLabel().getText(),
               "Hello! You could choose a view from the menu on your left-hand side for getting started.");
    EXPECT_EQ (intro.getHyperlink().findColour (juce::HyperlinkButton::textColourId), juce::Colours::lightblue);
    EXPECT_TRUE (intro.getHyperlink().getURL().isWellFormed());
    // The logo comes from the assets laid out beside the programs.
    EXPECT_TRUE (intro.getLogoImage().getImage().isValid());

    // Alone, it keeps the size it is given.
    IntroScreen alone;
    alone.setSize (400, 300);
    EXPECT_EQ (alone.getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
}

TEST (IntroScreen, LogoSwaysWithItsPhase)
{
    IntroScreen::LogoDrawComponent logo;
    EXPECT_EQ (logo.getPhase(), 0.0f);

    // One dumbbell every 10 pixels from x = 5 while x < width; dots of diameter 6.
    const struct { int width; float right; } widths[] = { { 95, 88.0f }, { 96, 98.0f }, { 105, 98.0f }, { 106, 108.0f } };
    for (const auto& w : widths)
    {
        logo.setSize (w.width, 100);
        EXPECT_FLOAT_EQ (logo.createLogoPath().getBounds().getRight(), w.right) << w.width;
    }

    // At phase 0 the first dumbbell is a single dot at 0.7 of the height; the second is not.
    logo.setSize (200, 100);
    auto path = logo.createLogoPath();
    EXPECT_TRUE (path.contains (5.0f, 70.0f));
    EXPECT_FALSE (path.contains (5.0f, 65.0f));
    EXPECT_TRUE (path.contains (15.0f, 70.0f + 5.0f * std::sin (0.38f)));
    EXPECT_TRUE (path.contains (15.0f, 70.0f + 10.0f * std::sin (0.2f)));

    for (int i = 0; i < 50; ++i)
        logo.step();
    EXPECT_NEAR (logo.getPhase(), 0.5f, 1.0e-4f);
    path = logo.createLogoPath();
    EXPECT_TRUE (path.contains (5.0f, 70.0f + 5.0f * std::sin (0.5f)));
    EXPECT_TRUE (path.contains (5.0f, 70.0f + 10.0f * std::sin (1.0f)));
    EXPECT_FALSE (path.contains (5.0f, 70.0f - 4.0f));
}

TEST (IntroScreen, PaintsItsDarkBackground)
{
    IntroScreen intro;
    intro.setSize (400, 300);
    const auto image = intro.createComponentSnapshot (intro.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (200, 5), juce::Colour::greyLevel (0.11f));
    // The drawing (inset 10, above the 24-pixel version strip), in its own grey, at its first dot.
    EXPECT_EQ (image.getPixelAt (15, 10 + (int) (0.7f * 256)), juce::Colour::greyLevel (0.18f));
}
