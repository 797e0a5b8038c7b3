#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The shell's home screen: a greeting, the product's name and version, and a moving drawing.
class IntroScreen : public juce::Component
{
public:
    // A row of dumbbells swaying to two sine waves.
    class LogoDrawComponent : public juce::Component, private juce::Timer
    {
    public:
        LogoDrawComponent();
        ~LogoDrawComponent() override;
        void paint (juce::Graphics&) override;
        void visibilityChanged() override;
        void parentHierarchyChanged() override;

        float getPhase() const noexcept { return phase; }
        // The drawing for the current phase, in this component's coordinates.
        juce::Path createLogoPath() const;
        // One step of the animation, as the 30 Hz timer does it.
        void step();
        // The animation runs (only while the drawing is on screen).
        bool isMoving() const { return isTimerRunning(); }

    private:
        void timerCallback() override { step(); }

        float phase = 0.0f;
        JUCE_DECLARE_NON_COPYABLE (LogoDrawComponent)
    };

    IntroScreen();

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    const juce::Label& getGreetingLabel() const noexcept { return greetingLabel; }
    const juce::Label& getNameLabel() const noexcept { return nameLabel; }
    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }
    const juce::HyperlinkButton& getHyperlink() const noexcept { return hyperlink; }
    const juce::ImageComponent& getLogoImage() const noexcept { return logoImage; }
    const LogoDrawComponent& getLogoDrawing() const noexcept { return logoDrawing; }

private:
    juce::Label greetingLabel, nameLabel, versionLabel;
    juce::HyperlinkButton hyperlink;
    LogoDrawComponent logoDrawing;
    juce::ImageComponent logoImage;

    JUCE_DECLARE_NON_COPYABLE (IntroScreen)
};

// The intro screen's version line for a build date as the compiler writes it ("Dec  8 2023").
juce::String introVersionText (const juce::String& buildDate);

juce::Component* createIntroScreen();
bool isIntroScreen (const juce::Component* component);
} // namespace korvel
