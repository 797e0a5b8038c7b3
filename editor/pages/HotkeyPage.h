#pragma once

#include "KeyEntryWindow.h"

namespace NsDorna
{
class Editor;
class MappableButton;

// The page "HOTKEY": the computer-keyboard combinations the selected control sends, recorded in a
// key capture window, and the name of an LCD button.
class HotkeyPage : public juce::Component, public juce::Button::Listener
{
public:
    explicit HotkeyPage (Editor& editor);
    ~HotkeyPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // "Click To Change": opens the key capture window.
    void buttonClicked (juce::Button*) override;

    // Fills the page from the button's control (its owner's when it is locked).
    void updWith (MappableButton* button);
    void update();
    void clear();
    void setEnaForFuncBtn (const juce::String& name, bool flag);

    // What the capture window's closing does: after "OK" (result 1) the recorded combinations
    // become the selected control's hotkey.
    void keysEntered (int result);
    // The name editor's text became the control's name.
    void nameEdited();

    // The capture window while it is open.
    KeyEntryWindow* getKeyEntryWindow() const;

    juce::Label nameLabel, nameEditor, keyCaption, currKeyLabel;
    juce::TextButton changeBtn { "Click To Change" };

private:
    // The parts that apply to the selected control: the name for LCD buttons, nothing to change on
    // the buttons the current DAW keeps fixed.
    void showPartsFor (MappableButton* button);
    // The node takes the edited copy's properties as one undoable user action.
    void applyEdit (juce::ValueTree target, const juce::ValueTree& edited, const juce::String& action);
    // After an edit of cid: its text, and the texts of the LCD buttons locked with it.
    void refreshTexts (int cid);

    Editor& editor;
    juce::Component::SafePointer<KeyEntryWindow> keyWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HotkeyPage)
};
} // namespace NsDorna
