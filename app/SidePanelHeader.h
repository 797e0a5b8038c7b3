/*
 * Declares the side panel's title bar. The header reaches its side panel's title, height and
 * colours through a reference to MainComponent, so it must not outlive that component.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// Only a reference is held, so a declaration is enough here.
class MainComponent;

// The side panel's title bar: its title and a Home button (a Settings button too, kept hidden).
class SidePanelHeader : public juce::Component
{
public:
    // The gap at both ends of the row, and between the buttons and the title.
    static constexpr int margin = 10;
    // The inset that shrinks each button's square slot on every side.
    static constexpr int buttonInset = 7;

    explicit SidePanelHeader (MainComponent& owner);

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::ShapeButton& getHomeButton() noexcept { return homeButton; }
    juce::ShapeButton& getSettingsButton() noexcept { return settingsButton; }

private:
    MainComponent& owner;
    juce::Label titleLabel;
    // The colours start transparent; lookAndFeelChanged replaces them with the panel's
    // dismiss-button colours.
    juce::ShapeButton homeButton { "Home", juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                                   juce::Colours::transparentBlack };
    juce::ShapeButton settingsButton { "Settings", juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                                       juce::Colours::transparentBlack };

    JUCE_DECLARE_NON_COPYABLE (SidePanelHeader)
};
} // namespace korvel
