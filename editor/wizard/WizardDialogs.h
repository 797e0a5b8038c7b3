#pragma once

#include "firmware/UpgradeUi.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The wizard's questions as asynchronous modal dialogs over the wizard: each calls its callback once,
// on the message thread, when the user (or the dialog itself) has answered.
namespace korvel::WizardDialogs
{
// A message box with one button per text (the first answers Return and gives 1, the last answers Escape
// and gives 0; a single button gives 1 either way). The message is also its accessible description.
void showBox (juce::Component* over, BoxKind kind, const juce::String& title, const juce::String& text,
              const juce::StringArray& buttons, std::function<void (int)> done);
void showMessage (juce::Component* over, BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done);
void askYesNo (juce::Component* over, const juce::String& title, const juce::String& text, std::function<void (bool)> done);
void chooseDevice (juce::Component* over, int pid, const DeviceList& devices, const juce::String& filter, bool autoAccept,
                   std::function<void (DeviceChoice)> done);
void chooseFirmware (juce::Component* over, const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept,
                     std::function<void (FirmwareChoice)> done);

// Shows content in a dialog window titled title, centred over over, closed by Escape, and calls done
// with the modal result (0 when closed).
void launch (juce::Component* over, const juce::String& title, std::unique_ptr<juce::Component> content,
             std::function<void (int, juce::Component&)> done);
} // namespace korvel::WizardDialogs
