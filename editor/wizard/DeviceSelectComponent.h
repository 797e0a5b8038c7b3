#pragma once

#include "device/Product.h"
#include "firmware/UpgradeUi.h"
#include "ports/MidiPorts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The device dialog: the output ports as the user knows them, one preselected. "OK" ends the enclosing
// dialog with 1 when the port behind the chosen entry is acceptable; "Cancel" closes it (0).
namespace korvel
{
class DeviceSelectComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    // Lists the ports and finds the preselection once, as the catalogue and modes given see them.
    DeviceSelectComponent (const ports::MidiPorts& ports, int pid, const juce::String& filter, const ProductState& state);
    // With a list made beforehand; with autoAccept and a preselection found, "OK" clicks itself.
    DeviceSelectComponent (int pid, const juce::String& filter, const DeviceList& list, bool autoAccept);

    juce::String getLastSelectedDevice() const { return lastSelected; }
    Product getSelectedProduct (const ProductState& state) const { return Product::pidFromDeviceName (lastSelected, state); }
    // The entry chosen and the port behind it.
    DeviceChoice getChoice() const;

    juce::ComboBox& getComboBox() { return combo; }
    juce::TextButton& getOkButton() { return ok; }
    juce::TextButton& getCancelButton() { return cancel; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    const int pid;
    const juce::String filter;
    DeviceList list;
    juce::String lastSelected;
    int lastIndex = -1;
    juce::ComboBox combo;
    juce::TextButton cancel { "Cancel" }, ok { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};
} // namespace korvel
