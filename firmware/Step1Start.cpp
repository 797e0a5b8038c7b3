/*
 * Implements StepStart, the first wizard step: it finds the device to upgrade and decides the next
 * step. run refuses early when cpuRefusal objects or the located bootloader tool is missing or
 * fails its check. It then gathers devices, through findByTool when catalogue.usesBootloaderTool
 * is set and waitForMidiPorts otherwise, and judgeChoice vets the dialog's choice. All helpers act
 * through the StepContext for titles, progress, dialogs and waits, and keep shared state in its
 * session (currPid, product, targetDeviceCount, resetOnClose, escapePressed). The returned value
 * is the next step to chain to, 2, or 0.
 */
#include "Step1Start.h"
#include "DevicePreselect.h"
#include "FirmwareTexts.h"

#include "device/DeviceNames.h"

namespace korvel
{
namespace
{
} // namespace

int StepStart::goonStep1 (StepContext& c, int pid)
{
    auto& s = c.session();
    s.setPidAndProd (pid);
    c.setWizardTitle (Product::getName (static_cast<Product::PID> (pid), s.catalogue));
    c.updateProgress (0);
    // Test mode chains on only for products using the bootloader tool; other runs chain only in
    // automatic mode.
    const bool chain = s.catalogue.testMode ? blhostP (s.currPid) : s.catalogue.automaticMode.load();
    return chain ? 2 : 0;
}

// The bootloader-tool product's device: counted among the ports, else waited for, else restarted out of
// its bootloader. Sets the device name when automatic mode picks its port itself.
bool StepStart::findByTool (StepContext& c, juce::String& message, bool& showDialog)
{
    auto& s = c.session();
    const int pid = s.currPid;
    // This count is the baseline that waitForDeviceReturn must exceed after a bootloader reset.
    s.targetDeviceCount = countTargetDevices (s.midiPorts, pid, s.catalogue);
    bool found = s.targetDeviceCount > 0;

    if (! found && s.catalogue.testMode)
    {
        // Up to 12 bootloader queries 500 ms apart; a reply of 1 means found, and resetOnClose is
        // set. The title number poll / 2 runs 0, 1, 1, 2, ... 6 as approximate seconds.
        for (int poll = 1; poll <= 12; ++poll)
        {
            if (s.tool.blhostRun ("keep", "524288") == 1)
            {
                found = true;
                s.resetOnClose = true;
                break;
            }
            c.setWizardTitle (Texts::StrWaitingTarget + juce::String (poll / 2));
            if (! c.waitUnlessEscaped (500) || poll == 12)
            {
                s.escapePressed = false;
                message = jstrTarDevcNotFound (pid, s.catalogue);
                break;
            }
        }
    }
    else if (! found)
    {
        // Without test mode the ports are recounted at most five times, one second apart; Escape
        // ends the wait and clears escapePressed for later waits.
        for (int poll = 1; poll <= 5 && ! found; ++poll)
        {
            found = countTargetDevices (s.midiPorts, pid, s.catalogue) > 0;
            if (found || poll == 5)
                break;
            c.setWizardTitle (Texts::StrWaitingMidiTarget + juce::String (poll));
            if (! c.waitUnlessEscaped (1000))
            {
                s.escapePressed = false;
                break;
            }
        }
    }

    if (! found)
    {
        // A device already in its bootloader is restarted and comes back as itself.
        if (s.tool.blhostRun ("keep", "524288") == -1)
            message = jstrTarDevcNotFound (pid, s.catalogue);
        else if (s.tool.blhostRun ("reset", "524288") == 1)
        {
            // Only a device beyond the pre-reset count is taken as returned.
            found = waitForDeviceReturn (c, s.targetDeviceCount);
            if (! found)
                message = Texts::StrNoReturn;
        }
        else
            message = Texts::StrNoProductModel;
        s.resetOnClose = false;
    }

    c.setWizardTitle ({});
    // The final recount decides, as the waits and reset may have changed the ports.
    s.targetDeviceCount = countTargetDevices (s.midiPorts, pid, s.catalogue);
    if (s.targetDeviceCount > 0)
    {
        if (s.catalogue.automaticMode)
        {
            // Automatic mode takes the target with the highest port number and skips the dialog.
            s.setDevice (targetPortWithHighestNumber (DeviceHelpers::getDeviceNames (s.midiPorts, true, true, false, s.catalogue), pid, true, s.catalogue), {});
            s.product = (int) Product::pidFromDeviceName (s.devicePort, s.catalogue);
            showDialog = false;
        }
    }
    else if (found && s.catalogue.testMode)
    {
        // The bootloader answered but no port is counted, so the opening product is assumed.
        s.product = s.openingPid;
        showDialog = false;
    }
    else if (found)
    {
        found = false;
        message = jstrTarDevcNotFound (pid, s.catalogue);
    }
    return found;
}

// A product written over MIDI: waits until any device shows a port in its normal mode.
void StepStart::waitForMidiPorts (StepContext& c)
{
    auto& s = c.session();
    // 4 passes of 5 checks (20 seconds) in automatic mode, else 3 passes (15 seconds); any
    // normal-mode port or Escape ends it early.
    const int passes = s.catalogue.automaticMode ? 4 : 3;
    int checks = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int check = 0; check < 5; ++check)
        {
            if (! DeviceHelpers::getIapDeviceNames (s.midiPorts, false, ! s.catalogue.testMode, s.catalogue).isEmpty() || ! c.waitUnlessEscaped (1000))
                return;
            c.setWizardTitle ("(" + juce::String (++checks) + ")");
        }
}

// What the device chosen in the dialog allows: the next step, or a message (and whether to offer
// sending units in firmware-upgrade mode home).
int StepStart::judgeChoice (StepContext& c, const DeviceChoice& choice, bool& found, juce::String& message, bool& askToLeave)
{
    auto& s = c.session();
    s.setDevice (choice.shown, choice.port);
    s.product = (int) Product::pidFromDeviceName (choice.shown, s.catalogue);
    s.catalogue.usesBootloaderTool = blhostP (s.currPid);

    int next = 0;
    const auto goOnOr = [&] (bool ok, int pid, const char* refusal) {
        found = ok;
        if (ok)
            next = goonStep1 (c, pid);
        else
            message = refusal;
    };
    const auto offerToLeave = [&] {
        message = Texts::StrAlreadyUpgrading;
        askToLeave = true;
    };

    const auto product = s.getProduct();
    // Units already in firmware-upgrade mode block a normal upgrade. In test mode, two or more
    // make the choice ambiguous.
    const int firmwareModePorts = numberForDevice (s.midiPorts, firmwareModePortMark, true);
    const int anyPid = s.acceptsAnyMakerProduct ? s.savedPid.load() : s.openingPid;
    // Unknown firmware-mode units proceed only in test mode, with fewer than two such ports.
    // Unknown products need test mode and an ARVIX*Midi* name. Any firmware-mode port elsewhere
    // brings the offer to send units home. Other products must match openingPid unless
    // acceptsAnyMakerProduct. The last case needs the chosen port to appear fewer than twice.
    if (product.isUnknown() && isFirmwareModeDevice (choice.shown))
    {
        if (s.catalogue.testMode)
            goOnOr (firmwareModePorts < 2, anyPid, Texts::StrConnectOnlyOne);
        else
            offerToLeave();
    }
    else if (product.isUnknown())
        goOnOr (s.catalogue.testMode && choice.shown.matchesWildcard ("ARVIX*Midi*", true), anyPid, Texts::StrNotUpgradable);
    else if (firmwareModePorts > 0)
        offerToLeave();
    else if (! s.acceptsAnyMakerProduct && (int) product != s.openingPid)
        message = Texts::StrNotUpgradable;
    else
        goOnOr (numberForDevice (s.midiPorts, choice.port, true) < 2, s.acceptsAnyMakerProduct ? (int) product : s.openingPid, Texts::StrConnectOnlyOne);
    return next;
}

int StepStart::run (StepContext& c)
{
    auto& s = c.session();
    c.updateProgress (-1);
    c.protectUI (true);
    s.setDevice ({}, {});
    s.escapePressed = false;

    // Nothing goes to a device on a computer or without a tool that cannot finish the upgrade.
    auto refusal = s.cpuRefusal();
    // An empty located path counts as missing, as does one that fails blhostExistP;
    // describeMissingTool explains which.
    if (refusal.isEmpty() && s.catalogue.usesBootloaderTool)
        if (const auto tool = s.locateTool(); tool.path.isEmpty() || ! blhostExistP (tool.path))
            refusal = describeMissingTool (tool);
    if (refusal.isNotEmpty())
    {
        c.protectUI (false);
        c.updateProgress (-1);
        c.box (BoxKind::warning, Texts::StrUpgradeTitle, refusal);
        return 0;
    }

    juce::String message;
    bool found = false, askToLeave = false, showDialog = true;
    int next = 0;
    if (s.catalogue.usesBootloaderTool)
        found = findByTool (c, message, showDialog);
    else
        waitForMidiPorts (c);

    if (s.clearsTitleAfterWaits)
        c.setWizardTitle ({});
    c.protectUI (false);
    c.updateProgress (-1);

    // findByTool already picked the device, so the dialog is skipped.
    if (! showDialog)
    {
        found = true;
        next = goonStep1 (c, s.currPid);
    }
    else if (const auto choice = c.chooseDevice ({}); choice.ok)
        next = judgeChoice (c, choice, found, message, askToLeave);
    else
    {
        c.setWizardTitle ({});
        c.updateProgress (-1);
    }

    if (found)
        return next;
    if (askToLeave)
    {
        // Automatic mode resets firmware-mode ports without asking; a failed reset warns that
        // units remain in upgrade mode.
        if ((s.catalogue.automaticMode || c.askYesNo (Texts::StrUpgradeTitle, message)) && ! resetAllFirmwareModePorts (s.midiPorts, s.catalogue))
            c.box (BoxKind::warning, Texts::StrUpgradeTitle, Texts::StrStillInUpgrade);
    }
    else
    {
        // Prefixes the quoted device name so the user sees which device was refused.
        if (message == Texts::StrNotUpgradable)
            message = s.getDeviceName().quoted() + "\n" + message;
        c.box (BoxKind::info, Texts::StrUpgradeTitle, message);
    }
    return next;
}
} // namespace korvel
