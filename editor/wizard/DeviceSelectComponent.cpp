/*
 * A dialog body that lists a DeviceList's shown names in a combo box, preselects list.preselected,
 * and answers OK or Cancel through the enclosing juce::DialogWindow. Combo item IDs are list
 * positions plus one, so getChoice maps the selected index straight back to list.shown and
 * list.ports, while comboBoxChanged keeps the text that getSelectedProduct reads.
 */
#include "DeviceSelectComponent.h"

#include "firmware/DevicePreselect.h"

namespace korvel
{
// Builds the list here and delegates, never auto-accepting.
DeviceSelectComponent::DeviceSelectComponent (const ports::MidiPorts& ports, int p, const juce::String& f, const ProductState& state)
    : DeviceSelectComponent (p, f, listDevicesForDialog (ports, p, f, state), false)
{
}

DeviceSelectComponent::DeviceSelectComponent (int p, const juce::String& f, const DeviceList& l, bool autoAccept)
    : pid (p), filter (f), list (l)
{
    juce::ignoreUnused (pid);
    // JUCE item IDs must be non-zero, so entry i gets ID i + 1.
    for (int i = 0; i < list.shown.size(); ++i)
        combo.addItem (list.shown[i], i + 1);
    if (juce::isPositiveAndBelow (list.preselected, list.shown.size()))
    {
        // Set without notification, so comboBoxChanged does not run and lastSelected is filled by
        // hand; a preselection out of range, such as -1, leaves nothing selected.
        combo.setSelectedItemIndex (list.preselected, juce::dontSendNotification);
        lastSelected = list.shown[list.preselected];
    }
    combo.addListener (this);
    ok.addListener (this);
    cancel.addListener (this);
    addAndMakeVisible (combo);
    addAndMakeVisible (cancel);
    addAndMakeVisible (ok);
    setSize (300, 200);

    // triggerClick is asynchronous, so the click lands after the component has been put into its
    // dialog.
    if (list.found && autoAccept)
        ok.triggerClick();
}

DeviceChoice DeviceSelectComponent::getChoice() const
{
    DeviceChoice choice;
    choice.index = combo.getSelectedItemIndex();
    // With no selection the index is -1, and shown and port keep DeviceChoice's defaults.
    if (juce::isPositiveAndBelow (choice.index, list.ports.size()))
    {
        choice.shown = list.shown[choice.index];
        choice.port = list.ports[choice.index];
    }
    return choice;
}

void DeviceSelectComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // For example, at 300 by 200 the combo sits at (8, 76) and is 284 wide; the 30-pixel bottom
    // strip, moved 10 up and left, puts Cancel at x 190 and OK at x 90.
    combo.setBounds (8, h / 2 - 24, w - 16, 24);
    auto strip = getLocalBounds().removeFromBottom (30).translated (-10, -10);
    cancel.setBounds (strip.removeFromRight (100));
    ok.setBounds (strip.removeFromRight (100));
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    auto* window = findParentComponentOfClass<juce::DialogWindow>();
    if (button == &cancel)
    {
        if (window != nullptr)
            window->closeButtonPressed();
        return;
    }
    // The port behind the chosen entry, so that of two ports shown alike the chosen one is taken.
    const auto choice = getChoice();
    if (list.accepts (choice.index) && window != nullptr)
        window->exitModalState (1);
}

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    lastSelected = combo.getText();
    lastIndex = combo.getSelectedItemIndex();
}
} // namespace korvel
