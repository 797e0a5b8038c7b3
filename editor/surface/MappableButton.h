#pragma once

#include "model/MyConf.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NsDorna
{
// A button that stands for one control of the surface (group 4) or for a slot, send or layer
// selector (groups 1 to 3). Its text is the control's mapping, read from the store whenever it is
// asked for; it shows on a label instead when one is given.
class MappableButton : public juce::TextButton
{
public:
    enum Group
    {
        noGroup = 0,
        slotSelector = 1,
        sendToggle = 2,
        layerSelector = 3,
        surfaceControl = 4
    };

    explicit MappableButton (const juce::String& text = {});

    virtual void updateText();
    // The control's text from the store: its function or HUI name, its hotkey, its MIDI message;
    // empty without a mode.
    virtual juce::String getLabelText();
    virtual void setLabelText (const juce::String& text);

    int getControlId() const noexcept { return controlId; }
    void setControlId (int id) noexcept { controlId = id; }
    int getGroupId() const noexcept { return groupId; }
    void setGroupId (int id) noexcept { groupId = id; }
    void setLabel (juce::Label* l) noexcept { label = l; }
    juce::Label* getLabel() const noexcept { return label; }
    // Points the button at the control whose node this is.
    void setMapping (juce::ValueTree ctl);
    int getIntValue() const { return (int) intValue.getValue(); }
    juce::Value& getIntValueObject() noexcept { return intValue; }

private:
    juce::Label* label = nullptr;
    int groupId = noGroup;
    int controlId = MyConf::CidNil;
    juce::Value intValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};

// The text of a control's node (its owner's when it is locked), as MappableButton shows it.
juce::String textOfControl (int cid);

// The button's tooltip is its text while the current slot and mode exist.
void setMappableToolTip (MappableButton* button);
} // namespace NsDorna
