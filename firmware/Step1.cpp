/*
 * Runs the first wizard step: it decides whether an upgrade may start, finds the target device and
 * judges the port the user picks. doStep1 first refuses on a cpuRefusal or a missing bootloader
 * tool. It then gathers devices, through findByTool when blhostQ is set and through
 * waitForMidiPorts otherwise, and passes the dialog's choice to judgeChoice. These methods share
 * UpgradeSteps members such as currPid, product, g_pureTarNum, bToReset and bEsc. The step returns
 * 2 to chain on to the next step, or 0.
 */
#include "DevicePreselect.h"
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "ToolRunner.h"
#include "UpgradeSteps.h"

#include "device/DeviceNames.h"
#include "device/ProductState.h"
#include "ports/MidiPorts.h"

// Step 1, Start: find the device to upgrade.
namespace arvix
{
namespace
{
const char* const fwugMark = "Arvix firmware upgrade";
// The loop checks at waited = 0, 235, ..., 19975, so it makes at most 86 counts over about 20
// seconds.
constexpr int returnPollMs = 235;
constexpr int returnBoundMs = 20000;
} // namespace

// Returns 2 in test mode only when pid's product uses the bootloader tool, and otherwise only in
// automatic mode.
int UpgradeSteps::goonStep1 (int pid)
{
    setPidAndProd (pid);
    SetTitle (Product::getName (static_cast<Product::PID> (pid)));
    updateProgress (0);
    const bool chain = bTest_fwug ? blhostP (currPid) : bAuto;
    return chain ? 2 : 0;
}

// Succeeds once more targets are counted than countBefore, and only then updates g_pureTarNum.
bool UpgradeSteps::waitForDeviceReturn (int countBefore)
{
    for (int waited = 0; waited < returnBoundMs; waited += returnPollMs)
    {
        const auto count = cntPureTargets (currPid);
        if (count > countBefore)
        {
            g_pureTarNum = count;
            return true;
        }
        pause (returnPollMs);
    }
    return false;
}

// The bootloader-tool product's device: counted among the ports, else waited for, else restarted out of
// its bootloader. Sets the device name when automatic mode picks its port itself.
bool UpgradeSteps::findByTool (juce::String& message, bool& showDialog)
{
    // This count is also the baseline that waitForDeviceReturn must beat after a reset.
    g_pureTarNum = cntPureTargets (currPid);
    bool found = g_pureTarNum > 0;

    if (! found && bTest_fwug)
    {
        // Test mode asks the bootloader up to 12 times, 500 ms apart. A reply of 1 counts as found
        // and marks the device for reset. The title shows poll / 2 (0, 1, 1, 2, ... 6) as rough
        // seconds.
        for (int poll = 1; poll <= 12; ++poll)
        {
            if (blhostRun ("keep", "524288") == 1)
            {
                found = true;
                bToReset = true;
                break;
            }
            SetTitle (Texts::StrWaitingTarget + juce::String (poll / 2));
            if (! waitUnlessEscaped (500) || poll == 12)
            {
                bEsc = false;
                message = jstrTarDevcNotFound (currPid);
                break;
            }
        }
    }
    else if (! found)
    {
        // Otherwise the ports are recounted up to five times with at most four one-second waits;
        // Escape stops this without a message.
        for (int poll = 1; poll <= 5 && ! found; ++poll)
        {
            found = cntPureTargets (currPid) > 0;
            if (found || poll == 5)
                break;
            SetTitle (Texts::StrWaitingMidiTarget + juce::String (poll));
            if (! waitUnlessEscaped (1000))
            {
                bEsc = false;
                break;
            }
        }
    }

    if (! found)
    {
        // A device already in its bootloader is restarted and comes back as itself.
        if (blhostRun ("keep", "524288") == -1)
            message = jstrTarDevcNotFound (currPid);
        else if (blhostRun ("reset", "524288") == 1)
        {
            // Only a device that appears beyond the pre-reset count counts as returned.
            found = waitForDeviceReturn (g_pureTarNum);
            if (! found)
                message = Texts::StrNoReturn;
        }
        else
            message = Texts::StrNoProductModel;
        bToReset = false;
    }

    SetTitle ({});
    g_pureTarNum = cntPureTargets (currPid);
    if (g_pureTarNum > 0)
    {
        if (bAuto)
        {
            // Automatic mode skips the dialog by taking the target with the highest port number
            // and reading the product back from its name.
            setDevice (getFirstTarWithMaxPortNum (DeviceHelpers::getDeviceNames (true, true, false), currPid, true), {});
            product = Product::pidFromDeviceName (devicePort);
            showDialog = false;
        }
    }
    else if (found && bTest_fwug)
    {
        // A bootloader that answered with no counted port still counts in test mode, for the
        // opening product.
        product = Product (openingPid);
        showDialog = false;
    }
    else if (found)
    {
        found = false;
        message = jstrTarDevcNotFound (currPid);
    }
    return found;
}

// A product written over MIDI: waits until any device shows a port in its normal mode.
void UpgradeSteps::waitForMidiPorts()
{
    // The wait allows 20 checks in automatic mode and 15 otherwise, one second apart, ended early
    // by Escape or any normal-mode port.
    const int passes = bAuto ? 4 : 3;
    int checks = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int check = 0; check < 5; ++check)
        {
            if (! DeviceHelpers::getIapDeviceNames (false, ! bTest_fwug).isEmpty() || ! waitUnlessEscaped (1000))
                return;
            SetTitle ("(" + juce::String (++checks) + ")");
        }
}

// What the device chosen in the dialog allows: the next step, or a message (and whether to offer
// sending units in firmware-upgrade mode home).
int UpgradeSteps::judgeChoice (const DeviceChoice& choice, bool& found, juce::String& message, bool& askToLeave)
{
    setDevice (choice.shown, choice.port);
    product = Product::pidFromDeviceName (choice.shown);
    blhostQ = blhostP (currPid);

    int next = 0;
    const auto goOnOr = [&] (bool ok, int pid, const char* refusal) {
        found = ok;
        if (ok)
            next = goonStep1 (pid);
        else
            message = refusal;
    };
    const auto offerToLeave = [&] {
        message = Texts::StrAlreadyInFwug;
        askToLeave = true;
    };

    const int fwugPorts = numberForDevice (fwugMark, true);
    const int anyPid = bForAnyArvix ? savedPid : openingPid;
    // An unknown firmware-mode unit goes on only in test mode with fewer than two such ports. An
    // unknown product goes on only in test mode with an ARVIX*Midi* name. Any firmware-mode port
    // otherwise brings the offer to send units home. A product other than the opening one is
    // refused unless any product is accepted. The rest go on if their port appears fewer than
    // twice.
    if (product.isUnknown() && isFwugDevice (choice.shown))
    {
        if (bTest_fwug)
            goOnOr (fwugPorts < 2, anyPid, Texts::StrConnectOnlyOne);
        else
            offerToLeave();
    }
    else if (product.isUnknown())
        goOnOr (bTest_fwug && choice.shown.matchesWildcard ("ARVIX*Midi*", true), anyPid, Texts::StrNotUpgradable);
    else if (fwugPorts > 0)
        offerToLeave();
    else if (! bForAnyArvix && (int) product != openingPid)
        message = Texts::StrNotUpgradable;
    else
        goOnOr (numberForDevice (choice.port, true) < 2, bForAnyArvix ? (int) product : openingPid, Texts::StrConnectOnlyOne);
    return next;
}

int UpgradeSteps::doStep1()
{
    updateProgress (-1);
    protectUI (true);
    setDevice ({}, {});
    bEsc = false;

    // Nothing goes to a device on a computer or without a tool that cannot finish the upgrade.
    auto refusal = cpuRefusal();
    if (refusal.isEmpty() && blhostQ && ! blhostExistP (g_blhost))
        refusal = Texts::StrNoTool;
    if (refusal.isNotEmpty())
    {
        protectUI (false);
        updateProgress (-1);
        box (BoxKind::warning, Texts::StrFwugTitle, refusal);
        return 0;
    }

    juce::String message;
    bool found = false, askToLeave = false, showDialog = true;
    int next = 0;
    if (blhostQ)
        found = findByTool (message, showDialog);
    else
        waitForMidiPorts();

    if (bResetTitle)
        SetTitle ({});
    protectUI (false);
    updateProgress (-1);

    if (! showDialog)
    {
        found = true;
        next = goonStep1 (currPid);
    }
    else if (const auto choice = chooseDevice ({}); choice.ok)
        next = judgeChoice (choice, found, message, askToLeave);
    else
    {
        SetTitle ({});
        updateProgress (-1);
    }

    if (found)
        return next;
    if (askToLeave)
    {
        // Automatic mode resets without asking.
        if ((bAuto || askYesNo (Texts::StrFwugTitle, message)) && ! resetAllFwug0())
            box (BoxKind::warning, Texts::StrFwugTitle, Texts::StrStillInFwug);
    }
    else
    {
        if (message == Texts::StrNotUpgradable)
            message = getDeviceName().quoted() + "\n" + message;
        box (BoxKind::info, Texts::StrFwugTitle, message);
    }
    return next;
}
} // namespace arvix
