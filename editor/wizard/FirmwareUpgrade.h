#pragma once

#include "firmware/DeviceLinkControl.h"
#include "firmware/ToolLocation.h"
#include "ports/MidiPorts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Opening the firmware upgrade wizard. The editor calls runWizardDialogModal from its FIRMWARE UPGRADE
// button and its F key; it returns at once and the editor stays responsive.
namespace korvel
{
class FirmwareUpgradeComponent;

namespace FirmwareUpgrade
{
// Shows the hub warning (when warnAboutHubs is set) and, unless it is declined, the wizard for pid on
// ports (which outlive it) as a modal dialog titled "Firmware Upgrade" centred over parent. link (if
// any) is paused for as long as the wizard exists. onClose gets the dialog's result (0 when the warning
// was declined) once the wizard is gone and the link has resumed. toolChoice (if any) keeps the
// bootloader tool chosen with "Locate..." between runs. The fifth argument is not used.
void runWizardDialogModal (ports::MidiPorts& ports, int pid, juce::Component* parent, bool warnAboutHubs, bool download, bool,
                           DeviceLinkControl* link = nullptr, std::function<void (int)> onClose = {},
                           std::shared_ptr<ToolChoiceStore> toolChoice = nullptr);

// The same with a wizard made by the caller (tests give it the stand-in tool); no hub warning.
void showWizard (std::unique_ptr<FirmwareUpgradeComponent> wizard, juce::Component* parent, std::function<void (int)> onClose = {});

// The OK/Cancel hub warning over `over`; answered with true for OK.
void displayWarningAboutHUBs (juce::Component* over, std::function<void (bool)> answered);

// The open wizard, if any.
FirmwareUpgradeComponent* getOpenWizard();
// A step of the open wizard is running (a quit request should wait).
bool isStepRunning();
// Calls fn on the message thread as soon as no step runs (at once when none does): a quit request made
// during a step or a transfer waits for its end this way.
void whenIdle (std::function<void()> fn);
} // namespace FirmwareUpgrade
} // namespace korvel
