#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NsDorna
{
class Editor;
class MappableButton;

// The page "MIDI": the MIDI message (Mackie modes) or HUI message (the HUI mode) the selected
// control sends, and the name of an LCD button.
class MidiPage : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit MidiPage (Editor& editor);
    ~MidiPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Refills one of the four boxes from the button's control (the main editor's updWith).
    void fill (MappableButton* button, juce::ComboBox* box);
    // "Message Type", "Channel", "Message Value", or in the HUI face "Function", "Value 1", "Value 2".
    void setCaptions (bool mackieFace);

    void updWith (MappableButton* button, juce::ComboBox* box);
    void stabilizeControls();
    void setEnaForFuncBtn (const juce::String& name, bool flag);

    juce::ComboBox typeBox, chanBox, valueBox, rotaBox;
    juce::Label typeLabel, chanLabel, valueLabel, rotaLabel, nameLabel, nameEditor;

private:
    Editor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPage)
};
} // namespace NsDorna
