/*
 * Builds the home screen: labels, a link, a logo picture and an animated drawing, placed at fixed
 * pixel positions except for the centred name and the bottom strip. The drawing's timer runs only
 * while the drawing is showing. Each tick advances the phase and repaints, so createLogoPath
 * rebuilds the path from the phase on every paint. Attaching the screen to a window renames that
 * window.
 */
#include "IntroScreen.h"

#include "ProjectInfo.h"
#include "drawing/Assets.h"

#include <cmath>

namespace korvel
{
namespace
{
const char* const makerSiteText = "www.arvix.example";
const char* const makerSiteUrl = "https://www.arvix.example/";
} // namespace

juce::String introVersionText (const juce::String& buildDate)
{
    // The compiler pads a one-digit day with a blank ("Dec  8 2023").
    return juce::String ("{version}  {build}, {date}")
        .replace ("{version}", juce::String ("V") + ProjectInfo::versionString)
        .replace ("{build}", "Build 43")
        .replace ("{date}", buildDate.replace ("  ", " "));
}

IntroScreen::LogoDrawComponent::LogoDrawComponent() = default;

IntroScreen::LogoDrawComponent::~LogoDrawComponent() { stopTimer(); }

void IntroScreen::LogoDrawComponent::visibilityChanged() { parentHierarchyChanged(); }

void IntroScreen::LogoDrawComponent::parentHierarchyChanged()
{
    // The drawing moves only while someone can see it.
    if (isShowing())
        startTimerHz (30);
    else
        stopTimer();
}

void IntroScreen::LogoDrawComponent::step()
{
    // At 30 ticks a second the phase grows by 0.3 each second; the first wave moves with the phase
    // and the second with twice the phase.
    phase += 0.01f;
    repaint();
}

juce::Path IntroScreen::LogoDrawComponent::createLogoPath() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto y0 = 0.7f * h;
    constexpr float spacing = 10.0f;
    constexpr float dot = 6.0f;

    juce::Path p;
    // Columns start at x = 5 and step 10 pixels until they reach the width: a width of 100 gives
    // ten columns, x = 5 to 95, and a width of 5 or less gives an empty path.
    for (int n = 0;; ++n)
    {
        const auto x = 5.0f + spacing * (float) n;
        if (x >= w)
            break;

        const auto y1 = y0 + 0.05f * h * std::sin (0.38f * (float) n + phase);
        const auto y2 = y0 + 0.1f * h * std::sin (0.2f * (float) n + 2.0f * phase);
        p.addLineSegment ({ x, y1, x, y2 }, 2.0f);
        p.addEllipse (x - dot / 2, y1 - dot / 2, dot, dot);
        p.addEllipse (x - dot / 2, y2 - dot / 2, dot, dot);
    }
    return p;
}

void IntroScreen::LogoDrawComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour::greyLevel (0.18f));
    g.fillPath (createLogoPath());
}

IntroScreen::IntroScreen()
{
    greetingLabel.setText ("Hello! You could choose a view from the menu on your left-hand side for getting started.",
                           juce::dontSendNotification);
    greetingLabel.setColour (juce::Label::textColourId, juce::Colours::white);

    nameLabel.setText (juce::String ("{name}").replace ("{name}", ProjectInfo::projectName),
                       juce::dontSendNotification);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour::greyLevel (0.8f));
    nameLabel.setFont (juce::Font ("YaHei", 60.0f, juce::Font::bold));

    versionLabel.setText (introVersionText (__DATE__), juce::dontSendNotification);

    hyperlink.setButtonText (makerSiteText);
    hyperlink.setURL (juce::URL (makerSiteUrl));
    hyperlink.setColour (juce::HyperlinkButton::textColourId, juce::Colours::lightblue);

    logoImage.setImage (getImageFromAssets ("Arvix Logo.png"));

    addAndMakeVisible (greetingLabel);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (logoDrawing);
    addAndMakeVisible (hyperlink);
    addAndMakeVisible (logoImage);
}

void IntroScreen::paint (juce::Graphics& g) { g.fillAll (juce::Colour::greyLevel (0.11f)); }

void IntroScreen::resized()
{
    // For an 800 x 600 screen the logo sits at (50, 30), and the bottom strip is 24 pixels high at
    // y = 566; the link takes its right quarter, 195 pixels, while the version label spans the
    // whole strip.
    logoImage.setBounds (50, (int) (0.05f * (float) getHeight()), 120, 60);
    greetingLabel.setBounds (250, 50, 600, 32);
    nameLabel.setBounds ((getWidth() - 450) / 2, 200, 450, 64);

    auto area = getLocalBounds().reduced (10);
    auto strip = area.removeFromBottom (24);
    versionLabel.setBounds (strip);
    hyperlink.setBounds (strip.removeFromRight (strip.getWidth() / 4));
    logoDrawing.setBounds (area);
}

void IntroScreen::parentHierarchyChanged()
{
    // The window shows the shell's name while the intro screen is in it.
    if (auto* top = getTopLevelComponent(); top != this && top->getName() != ProjectInfo::projectName)
        top->setName (ProjectInfo::projectName);
}

juce::Component* createIntroScreen() { return new IntroScreen(); }

bool isIntroScreen (const juce::Component* component)
{
    return dynamic_cast<const IntroScreen*> (component) != nullptr;
}
} // namespace korvel
