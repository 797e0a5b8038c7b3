#pragma once

#include "MidiPageRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace korvel
{
class EditorContext;

// The page "MIDI": the MIDI message (Mackie modes) or HUI message (the HUI mode) the selected
// control sends, and the name of an LCD button.
class MidiPage : public juce::Component, public juce::ComboBox::Listener, public juce::Label::Listener
{
public:
    explicit MidiPage (EditorContext& context);
    ~MidiPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;

    // Shows the selected control's message, or why there is nothing to edit.
    void refresh();
    // "Message Type", "Channel", "Message Value", or in the HUI face "Function", "Value 1", "Value 2".
    void setCaptions (bool mackieFace);
    // The line shown above the boxes while they have nothing to show.
    const juce::String& getHint() const noexcept { return hint; }
    // The box shows "mixed": its value differs among the selected controls.
    bool isMixed (const juce::ComboBox& box) const;

    juce::ComboBox typeBox, chanBox, valueBox, rotaBox;
    juce::Label typeLabel, chanLabel, valueLabel, rotaLabel, nameLabel, nameEditor;

    // The page's geometry for a width: the caption and box of each row, top to bottom (type,
    // channel, value, then the rotation row when there is one, then the name row).
    struct Row
    {
        juce::Rectangle<int> caption, box;
    };
    static Row rowAt (int width, int row);

private:
    void layOut();
    // A choice made with several controls selected: the same item for all, or in the value box of the
    // Mackie face a series, the item for the first and the next ones for those after it.
    void chooseForAll (MidiRules::Box which, int index);
    // What the page shows for control cid (its owner's mapping when it is locked).
    MidiRules::Shown shownFor (int cid) const;
    // With several controls selected, a box whose value differs among them shows "mixed".
    void markMixed();
    // Refills one of the four boxes from control cid.
    void fill (int cid, juce::ComboBox* box);
    // Empty, unusable boxes, and why.
    void showNothing (const juce::String& why);
    // A line above the boxes while they have nothing to show.
    void showHint (const juce::String& text);
    void showRows (const MidiRules::Shown&, bool editable);
    void setItems (juce::ComboBox&, const juce::StringArray& items, int selectedIndex);
    // The selected control, when one is selected in a mode; else 0.
    int target() const;

    EditorContext& context;
    bool rotationRow = false;
    juce::String hint;
    std::array<juce::StringArray, 4> listed; // the items each box holds, by box

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPage)
};
} // namespace korvel
