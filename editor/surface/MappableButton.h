#pragma once

#include "model/CtlStore.h"
#include "model/MappingShape.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// A button that stands for one control of the surface (group 4) or for a slot, send or layer
// selector (groups 1 to 3). It shows the control's mapping, on a label when it has one.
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

    // The text shown, on the label or on the button.
    juce::String getLabelText() const;
    void setLabelText (const juce::String& text);
    // Shows the control's mapping from the store: text and tooltip (none without a mode).
    void showMapping (const CtlStore& store);

    int getControlId() const noexcept { return controlId; }
    void setControlId (int id) noexcept { controlId = id; }
    int getGroupId() const noexcept { return groupId; }
    void setGroupId (int id) noexcept { groupId = id; }
    void setLabel (juce::Label* l) noexcept { label = l; }
    juce::Label* getLabel() const noexcept { return label; }
    int getIntValue() const { return (int) intValue.getValue(); }
    juce::Value& getIntValueObject() noexcept { return intValue; }

    // Changes the toggle state only when it differs, so an unchanged view repaints nothing.
    void showSelected (bool selected);

private:
    juce::Label* label = nullptr;
    int groupId = noGroup;
    int controlId = noControl;
    juce::Value intValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};
} // namespace korvel
