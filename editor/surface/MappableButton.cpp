/*
 * A TextButton that carries a control id and a group, and writes the control's mapping text onto
 * its attached label, or onto its own caption when it has no label.
 */
#include "MappableButton.h"

#include "editor/EditorContext.h"

namespace korvel
{
MappableButton::MappableButton (const juce::String& t) : juce::TextButton (t) {}

juce::String MappableButton::getLabelText() const { return label != nullptr ? label->getText() : getButtonText(); }

void MappableButton::setLabelText (const juce::String& t)
{
    // When a label is attached, the caption is left alone and the label takes the text without
    // notifying its listeners.
    if (label != nullptr)
        label->setText (t, juce::dontSendNotification);
    else if (getButtonText() != t)
        setButtonText (t);
}

void MappableButton::showMapping (const CtlStore& store)
{
    const auto text = textOfControl (store, controlId);
    setLabelText (text);
    // Without a valid mode the tooltip is emptied rather than repeating the text.
    const auto tip = store.getCtlMode().isValid() ? text : juce::String();
    if (getTooltip() != tip)
        setTooltip (tip);
}

void MappableButton::showSelected (bool selected)
{
    if (getToggleState() != selected)
        setToggleState (selected, juce::dontSendNotification);
}
} // namespace korvel
