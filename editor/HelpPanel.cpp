/*
 * Builds the panel shown when no device is found: read-only help text, a button that starts or
 * stops a simulated device when one is given, and a shortcuts link that stays hidden until it is
 * offered. HelpWindow is a fixed-size dialog that owns the panel and hides it on close.
 */
#include "HelpPanel.h"

#include "EditorColours.h"

namespace korvel
{
juce::String HelpPanel::helpText()
{
    return "Korvel finds the Dorna by itself, within a second of its ports showing up.\n\n"
           "Connect it: plug the Dorna's USB cable into the computer, directly or through a powered hub, "
           "and switch the Dorna on.\n\n"
           "Check it: in a terminal, korvel-cli ports lists the MIDI ports the system sees, with the "
           "product each one belongs to. The Dorna shows as four ports of its own. If they are missing, "
           "try another cable or USB socket.\n\n"
           "Give access: on Linux the logged-in user reaches MIDI devices; where the system asks for it, "
           "add yourself to the \"audio\" group (sudo usermod -aG audio $USER) and log in again. The "
           "firmware upgrade needs the bootloader's USB device, which the installed package's udev rule "
           "opens to the logged-in user.\n\n"
           "Nothing is lost meanwhile: every edit is kept, and each slot is sent to the Dorna as soon as "
           "it appears.";
}

HelpPanel::HelpPanel (SimulatedDevice* s) : simulation (s)
{
    // The text is word-wrapped, with no caret or scrollbars and transparent colours, so it reads
    // as a label over the panel's grey.
    text.setMultiLine (true, true);
    text.setReadOnly (true);
    text.setCaretVisible (false);
    text.setScrollbarsShown (false);
    text.setFont (juce::Font (15.0f));
    text.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    text.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    text.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    text.setText (helpText(), false);
    addAndMakeVisible (text);

    tryButton.setColour (juce::TextButton::buttonColourId, buttonGrey);
    // The button toggles the simulation, then refresh() brings its text and tooltip in line with
    // the new state.
    tryButton.onClick = [this] {
        if (simulation == nullptr)
            return;
        if (simulation->isRunning())
            simulation->stop();
        else
            simulation->start();
        refresh();
    };
    // Without a simulation the button stays hidden; addChildComponent keeps the visibility set
    // here.
    tryButton.setVisible (simulation != nullptr);
    addChildComponent (tryButton);
    shortcutsLink.setFont (juce::Font (15.0f, juce::Font::underlined), false, juce::Justification::centredLeft);
    shortcutsLink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff1a3f8f));
    // The link stays hidden until offerShortcuts is called.
    addChildComponent (shortcutsLink);
    // The button text is set before the first layout.
    refresh();
    setSize (width, height);
}

void HelpPanel::refresh()
{
    const bool running = simulation != nullptr && simulation->isRunning();
    tryButton.setButtonText (running ? "Stop the simulated Dorna" : "Try without a device");
    tryButton.setTooltip (running ? "The editor goes back to the system's MIDI ports"
                                  : "A simulated Dorna inside Korvel takes everything the device would, until a real one appears");
}

void HelpPanel::offerShortcuts (const juce::String& keys, std::function<void()> show)
{
    // For example, keys "F1" give "Keyboard shortcuts (F1)", and empty keys leave the plain label.
    shortcutsLink.setButtonText (keys.isEmpty() ? juce::String ("Keyboard shortcuts") : "Keyboard shortcuts (" + keys + ")");
    shortcutsLink.onClick = std::move (show);
    shortcutsLink.setVisible (true);
}

void HelpPanel::paint (juce::Graphics& g) { g.fillAll (juce::Colours::lightgrey); }

void HelpPanel::resized()
{
    // The layout is built from the bottom up: a 16 px margin, then the button 220 by 30 centred, a
    // 6 px gap, a 24 px link row, a 4 px gap, and the rest for the text. The link's row is kept
    // even while the link is hidden.
    auto r = getLocalBounds().reduced (16);
    tryButton.setBounds (r.removeFromBottom (30).withSizeKeepingCentre (220, 30));
    r.removeFromBottom (6);
    shortcutsLink.setBounds (r.removeFromBottom (24));
    r.removeFromBottom (4);
    text.setBounds (r);
}

HelpWindow::HelpWindow (SimulatedDevice* simulation, juce::Component* owner)
    : OwnedWindow (owner, "No Dorna connected", juce::Colours::lightgrey, juce::DocumentWindow::closeButton, false)
{
    // Built whole before it goes on the desktop: each of these makes JUCE make the native window anew.
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    // The window owns and deletes the panel, and getPanel casts it back.
    setContentOwned (new HelpPanel (simulation), true);
    addToDesktop();
}

void HelpWindow::showCentred()
{
    // The window is centred at its current size, then shown and brought to the front.
    centreOnOwner (getWidth(), getHeight());
    setVisible (true);
    toFront (true);
}
} // namespace korvel
