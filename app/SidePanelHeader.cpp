/*
 * Builds the panel's title bar from a label and two shape buttons whose clicks go to the owning
 * MainComponent. The title, the fonts and the colours come from the owner's side panel in
 * lookAndFeelChanged. The constructor calls it once so the header starts styled, and JUCE calls it
 * again when the look and feel changes.
 */
#include "SidePanelHeader.h"

#include "MainComponent.h"
#include "SidePanelShapes.h"

namespace korvel
{
SidePanelHeader::SidePanelHeader (MainComponent& mainComponent) : owner (mainComponent)
{
    // paint fills the whole bounds, so the opaque flag holds.
    setOpaque (true);

    homeButton.setShape (createHomeShape(), false, true, false);
    settingsButton.setShape (createSettingsShape(), false, true, false);
    homeButton.onClick = [this] { owner.homeButtonClicked(); };
    settingsButton.onClick = [this] { owner.settingsButtonClicked(); };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (homeButton);
    // Added but hidden; it still takes its slot in resized.
    addChildComponent (settingsButton);

    lookAndFeelChanged();
}

void SidePanelHeader::paint (juce::Graphics& g)
{
    g.fillAll (owner.getSidePanel().findColour (juce::SidePanel::backgroundColour));
}

void SidePanelHeader::resized()
{
    auto r = getLocalBounds();
    const auto slice = owner.getSidePanel().getTitleBarHeight();

    r.removeFromLeft (margin);
    // Each button takes a square slot as wide as the title bar is high, shrunk by 7 on each side.
    // Example: at a height of 40, Home takes x 10 to 50 and is drawn 26 by 26.
    homeButton.setBounds (r.removeFromLeft (slice).reduced (buttonInset));
    settingsButton.setBounds (r.removeFromLeft (slice).reduced (buttonInset));
    // The label gets what is left, with margins on both sides.
    r.removeFromLeft (margin);
    r.removeFromRight (margin);
    titleLabel.setBounds (r);
}

void SidePanelHeader::lookAndFeelChanged()
{
    auto& panel = owner.getSidePanel();
    auto& lf = panel.getLookAndFeel();

    titleLabel.setText (panel.getTitleText(), juce::dontSendNotification);
    titleLabel.setFont (lf.getSidePanelTitleFont (panel));
    titleLabel.setJustificationType (lf.getSidePanelTitleJustification (panel));
    titleLabel.setColour (juce::Label::textColourId, panel.findColour (juce::SidePanel::titleTextColour));

    for (auto* button : { &homeButton, &settingsButton })
        button->setColours (panel.findColour (juce::SidePanel::dismissButtonNormalColour),
                            panel.findColour (juce::SidePanel::dismissButtonOverColour),
                            panel.findColour (juce::SidePanel::dismissButtonDownColour));
}
} // namespace korvel
