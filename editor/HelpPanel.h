#pragma once

#include "OwnedWindow.h"
#include "SimulatedDevice.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// What to do when no Dorna is found: how to connect it, how to check that the system sees it, how to
// give the user access, and that nothing edited meanwhile is lost. Its button starts (or stops) a
// simulated Dorna in the running editor, when the editor has one to offer.
class HelpPanel : public juce::Component
{
public:
    explicit HelpPanel (SimulatedDevice* simulation);

    void paint (juce::Graphics&) override;
    void resized() override;
    // The button's text follows the simulated Dorna.
    void refresh();

    static juce::String helpText();
    juce::TextButton& getTryButton() noexcept { return tryButton; }
    // A link to the keyboard shortcuts, named with the key that opens them too ("F1").
    void offerShortcuts (const juce::String& keys, std::function<void()> show);
    juce::HyperlinkButton& getShortcutsLink() noexcept { return shortcutsLink; }

    static constexpr int width = 520, height = 400;

private:
    SimulatedDevice* simulation;
    juce::TextEditor text;
    juce::TextButton tryButton;
    juce::HyperlinkButton shortcutsLink { "Keyboard shortcuts", {} };

    JUCE_DECLARE_NON_COPYABLE (HelpPanel)
};

// The panel's own window, a dialog of the editor's; closing it hides it.
class HelpWindow : public OwnedWindow<juce::DocumentWindow>
{
public:
    // `owner`: a component of the editor's window.
    HelpWindow (SimulatedDevice* simulation, juce::Component* owner);
    void closeButtonPressed() override { setVisible (false); }
    // Shows the window at its size, centred on the editor's window, in front.
    void showCentred();
    HelpPanel& getPanel() { return *dynamic_cast<HelpPanel*> (getContentComponent()); }
};
} // namespace korvel
