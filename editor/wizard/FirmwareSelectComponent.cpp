/*
 * A dialog body listing each child of a firmware ValueTree as one combo entry, with one entry
 * preselected. OK ends the enclosing DialogWindow with 1 when the combo's text passes
 * DeviceHelpers::validDeviceName. getSelectedIndex and getDownloadUrl read the choice back from
 * the copied tree.
 */
#include "FirmwareSelectComponent.h"

#include "device/DeviceNames.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"

namespace korvel
{
// A deep copy, so later edits to the caller's tree change neither the labels nor the URLs.
FirmwareSelectComponent::FirmwareSelectComponent (const juce::ValueTree& tree, int selectedIndex, bool autoAccept)
    : firmwares (tree.createCopy())
{
    for (int i = 0; i < firmwares.getNumChildren(); ++i)
        combo.addItem (entryLabel (firmwares.getChild (i)), i + 1);
    combo.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
    combo.addListener (this);
    ok.addListener (this);
    cancel.addListener (this);
    addAndMakeVisible (combo);
    addAndMakeVisible (ok);
    addAndMakeVisible (cancel);
    setSize (300, 200);

    if (autoAccept)
        ok.triggerClick();
}

int FirmwareSelectComponent::getSelectedIndex() const
{
    const auto index = combo.getSelectedItemIndex();
    // Nothing selected (-1) and an index past the children both give -1, which getDownloadUrl
    // turns into an empty URL.
    return juce::isPositiveAndBelow (index, firmwares.getNumChildren()) ? index : -1;
}

juce::URL FirmwareSelectComponent::getDownloadUrl() const
{
    const auto index = getSelectedIndex();
    return index < 0 ? juce::URL() : downloadUrlForEntry (firmwares.getChild (index));
}

void FirmwareSelectComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int comboWidth = w * 84 / 100;
    // For example, at 300 by 200 the combo is 252 wide at (24, 68), with OK at (25, 148) and
    // Cancel at (175, 148), each 100 wide.
    combo.setBounds ((w - comboWidth) / 2, 2 * h / 5 - 12, comboWidth, 24);
    ok.setBounds (w / 4 - w / 6, 4 * h / 5 - 12, w / 3, 24);
    cancel.setBounds (3 * w / 4 - w / 6, 4 * h / 5 - 12, w / 3, 24);
}

void FirmwareSelectComponent::buttonClicked (juce::Button* button)
{
    auto* window = findParentComponentOfClass<juce::DialogWindow>();
    // Outside a dialog window neither button does anything.
    if (window == nullptr)
        return;
    if (button == &cancel)
        window->closeButtonPressed();
    else if (DeviceHelpers::validDeviceName (combo.getText(), true, true, false, ProductState()))
        window->exitModalState (1);
}
} // namespace korvel
