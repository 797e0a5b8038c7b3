#pragma once

#include "KeyEntryWindow.h"

namespace korvel
{
class EditorContext;

// The page "HOTKEY": the computer-keyboard combinations the selected control sends, recorded in a
// key capture window, and the name of an LCD button.
class HotkeyPage : public juce::Component, public juce::Button::Listener
{
public:
    explicit HotkeyPage (EditorContext& context);
    ~HotkeyPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // "Click To Change": opens the key capture window.
    void buttonClicked (juce::Button*) override;

    // Fills the page from the selected control (its owner's mapping when it is locked).
    void refresh();

    // What the capture window's closing does: after "OK" (result 1) the recorded combinations
    // become the selected control's hotkey.
    void keysEntered (int result, const KeyCapture& capture);
    // The name editor's text became the control's name.
    void nameEdited();

    // The capture window while it is open.
    KeyEntryWindow* getKeyEntryWindow() const;

    juce::Label nameLabel, nameEditor, keyCaption, currKeyLabel;
    juce::TextButton changeBtn { "Click To Change" };

private:
    // The parts that apply to the selected control: the name for LCD buttons, nothing to change on
    // the buttons the current DAW keeps fixed.
    void showPartsFor (int cid);

    EditorContext& context;
    juce::String refusal; // why the last recording was not stored
    int refusedFor = 0;   // the control it was recorded for
    juce::Component::SafePointer<KeyEntryWindow> keyWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HotkeyPage)
};
} // namespace korvel
