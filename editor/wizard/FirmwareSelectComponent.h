#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The firmware dialog: the catalogue's entries as "<name> V<version>", one preselected. "OK" ends the
// enclosing dialog with 1, "Cancel" closes it (0).
namespace korvel
{
class FirmwareSelectComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    // With autoAccept, "OK" clicks itself.
    FirmwareSelectComponent (const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept = false);

    // Base URL + the chosen entry's "fw"; an empty URL when no entry is chosen.
    juce::URL getDownloadUrl() const;
    int getSelectedIndex() const;

    juce::ComboBox& getComboBox() { return combo; }
    juce::TextButton& getOkButton() { return ok; }
    juce::TextButton& getCancelButton() { return cancel; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}

private:
    const juce::ValueTree firmwares; // a copy of its own
    juce::ComboBox combo;
    juce::TextButton ok { "OK" }, cancel { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareSelectComponent)
};
} // namespace korvel
