#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
    void buttonClicked (juce::Button*) override;

    void updWith (MappableButton* button);
    void update();
    void clear();
    void setEnaForFuncBtn (const juce::String& name, bool flag);

    juce::Label nameLabel, nameEditor, keyCaption, currKeyLabel;
    juce::TextButton changeBtn { "Click To Change" };

private:
    Editor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HotkeyPage)
};
} // namespace NsDorna
