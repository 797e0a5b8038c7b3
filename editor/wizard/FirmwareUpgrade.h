#pragma once

#include "firmware/DeviceLinkControl.h"
#include "firmware/ToolLocation.h"
#include "ports/MidiPorts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Opening the firmware upgrade wizard. The editor calls runWizardDialogModal from its FIRMWARE UPGRADE
// button and its F key; it returns at once and the editor stays responsive.
namespace korvel
{
class FirmwareUpgradeComponent;

namespace FirmwareUpgrade
{
// The wizard, kept by whoever opens it (the editor page; the application asks it before quitting):
// the one open, or none. Message thread only.
class WizardHolder : private juce::Timer
{
public:
    WizardHolder() = default;
    // An open wizard's window goes with it: the wizard holds the device link's pause.
    ~WizardHolder() override;

    FirmwareUpgradeComponent* get() const noexcept;
    // A step of the open wizard is running (a quit request should wait).
    bool isStepRunning() const;
    // Calls fn on the message thread as soon as no step runs (at once when none does): a quit request
    // made during a step or a transfer waits for its end this way.
    void whenIdle (std::function<void()> fn);
    // Closes the open wizard's window at once.
    void closeNow();

private:
    friend void showWizard (std::unique_ptr<FirmwareUpgradeComponent>, WizardHolder&, juce::Component*, std::function<void (int)>);
    void timerCallback() override;

    juce::Component::SafePointer<FirmwareUpgradeComponent> wizard;
    std::vector<std::function<void()>> waiting; // for the running step's end; the timer runs only meanwhile

    JUCE_DECLARE_NON_COPYABLE (WizardHolder)
};

// Shows the hub warning (when warnAboutHubs is set) and, unless it is declined, the wizard for pid on
// ports (which outlive it) as a modal dialog titled "Firmware Upgrade" centred over parent. link (if
// any) is paused for as long as the wizard exists. onClose gets the dialog's result (0 when the warning
// was declined) once the wizard is gone and the link has resumed. toolChoice (if any) keeps the
// bootloader tool chosen with "Locate..." between runs. The fifth argument is not used.
// `holder` keeps it while it is open.
void runWizardDialogModal (ports::MidiPorts& ports, WizardHolder& holder, int pid, juce::Component* parent, bool warnAboutHubs,
                           bool download, bool, DeviceLinkControl* link = nullptr, std::function<void (int)> onClose = {},
                           std::shared_ptr<ToolChoiceStore> toolChoice = nullptr);

// The same with a wizard made by the caller (tests give it the stand-in tool); no hub warning.
void showWizard (std::unique_ptr<FirmwareUpgradeComponent> wizard, WizardHolder& holder, juce::Component* parent,
                 std::function<void (int)> onClose = {});

// The OK/Cancel hub warning over `over`; answered with true for OK.
void displayWarningAboutHUBs (juce::Component* over, std::function<void (bool)> answered);

} // namespace FirmwareUpgrade
} // namespace korvel
