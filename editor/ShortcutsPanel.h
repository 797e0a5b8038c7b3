#pragma once

#include "OwnedWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// Every key of the editor, read from its command manager (each command's keys, by category), then
// what the mouse and the arrows do. The keys are written as the context menu writes them (KeyText.h).
class ShortcutsPanel : public juce::Component
{
public:
    explicit ShortcutsPanel (juce::ApplicationCommandManager& commands);

    void paint (juce::Graphics&) override;
    void resized() override;
    // Reads the keys again (a command's name can follow the editor's state, "Undo Set MIDI type").
    void refresh();
    juce::String getText() const { return text.getText(); }

    // The panel's text: a line per command with keys, "ctrl + Z, ctrl + Y   Redo: ...".
    static juce::String shortcutsText (juce::ApplicationCommandManager& commands);

    static constexpr int width = 640, height = 560;

private:
    juce::ApplicationCommandManager& commands;
    juce::TextEditor text;

    JUCE_DECLARE_NON_COPYABLE (ShortcutsPanel)
};

// The panel's own window, a dialog of the editor's; closing it hides it.
class ShortcutsWindow : public OwnedWindow<juce::DocumentWindow>
{
public:
    ShortcutsWindow (juce::ApplicationCommandManager& commands, juce::Component* owner);
    void closeButtonPressed() override { setVisible (false); }
    // Escape closes it too, as a dialog's.
    bool keyPressed (const juce::KeyPress& key) override;
    // Shows the window at its size, centred on the editor's window, in front, with the keys read anew.
    void showCentred();
    ShortcutsPanel& getPanel() { return *dynamic_cast<ShortcutsPanel*> (getContentComponent()); }
};
} // namespace korvel
