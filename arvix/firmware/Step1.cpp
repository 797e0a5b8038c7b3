/*
 * Runs the first upgrade step: it checks the machine and the tool, looks for a target device, and
 * settles which device and product the later steps use. doStep1 polls either the target count or
 * the IAP device list and may let the user pick in chooseDevice. It then sorts the outcome into
 * proceed, refuse or leave, and goonStep1 fixes the product and returns the next step. deviceName
 * is written only under stateLock, and UI protection is switched off again on both return paths.
 */
#include "DevicePreselect.h"
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "ToolRunner.h"
#include "UpgradeSteps.h"

#include "arvix/DeviceNames.h"
#include "arvix/ProductState.h"
#include "ports/MidiPorts.h"

// Step 1, Start: find the device to upgrade.
namespace arvix
{
namespace
{
const juce::String fwugMark ("Arvix firmware upgrade");
constexpr int returnPollMs = 235;
constexpr int returnBoundMs = 20000;
} // namespace

// Commits pid as the current product and titles the window after it. It returns 2, the next step,
// when blhostP(currPid) holds under bTest_fwug or when bAuto is set otherwise; else it returns 0.
int UpgradeSteps::goonStep1 (int pid)
{
    setPidAndProd (pid);
    SetTitle (Product::getName (static_cast<Product::PID> (pid)));
    updateProgress (0);
    const bool chain = bTest_fwug ? blhostP (currPid) : bAuto;
    return chain ? 2 : 0;
}

// Polls the target count every 235 ms for under 20 s (86 polls, at waited 0 to 19975) until it
// rises above countBefore, then stores the new count in g_pureTarNum.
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

int UpgradeSteps::doStep1()
{
    updateProgress (-1);
    protectUI (true);
    {
        std::lock_guard<std::mutex> l (stateLock);
        deviceName.clear();
    }
    devicePort.clear();
    bEsc = false;

    juce::String message;
    bool found = false, askToLeave = false, showDialog = true;
    int next = 0;

    // Nothing goes to a device on a computer or without a tool that cannot finish the upgrade.
    auto refusal = cpuRefusal();
    // A refusal from cpuRefusal comes first; the tool is checked only when blhostQ is set.
    if (refusal.isEmpty() && blhostQ && ! blhostExistP (g_blhost))
        refusal = Texts::StrNoTool;
    if (refusal.isNotEmpty())
    {
        protectUI (false);
        updateProgress (-1);
        box (BoxKind::warning, Texts::StrFwugTitle, refusal);
        return 0;
    }

    if (blhostQ)
    {
        g_pureTarNum = cntPureTargets (currPid);
        found = g_pureTarNum > 0;

        if (! found && bTest_fwug)
        {
            // Makes up to 12 tries of the keep command, 500 ms apart, with the title counting poll
            // / 2 (0, 1, 1, 2 … 6). Escape or the twelfth try gives up with the not-found message.
            for (int poll = 1; poll <= 12 && ! found; ++poll)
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
            // Makes up to five counts, one second apart; the fifth count ends the loop without
            // waiting.
            for (int poll = 1; poll <= 5; ++poll)
            {
                if (cntPureTargets (currPid) > 0)
                {
                    found = true;
                    break;
                }
                if (poll == 5)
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
            const auto keep = blhostRun ("keep", "524288");
            // A keep result of -1 means no target answered. A successful reset must then produce
            // more targets than the g_pureTarNum counted before.
            if (keep == -1)
                message = jstrTarDevcNotFound (currPid);
            else if (blhostRun ("reset", "524288") == 1)
            {
                found = waitForDeviceReturn (g_pureTarNum);
                if (! found)
                    message = Texts::StrNoReturn;
            }
            else
                message = Texts::StrNoProductModel;
            bToReset = false;
        }

        SetTitle ({});
        // Recounts after any reset. With a target present, only bAuto skips the chooser, taking
        // the name from getFirstTarWithMaxPortNum.
        g_pureTarNum = cntPureTargets (currPid);
        if (g_pureTarNum > 0)
        {
            if (bAuto)
            {
                const auto name = getFirstTarWithMaxPortNum (DeviceHelpers::getDeviceNames (true, true, false), currPid, true);
                {
                    std::lock_guard<std::mutex> l (stateLock);
                    deviceName = name;
                }
                devicePort = name;
                product = Product::pidFromDeviceName (name);
                showDialog = false;
            }
        }
        else if (found)
        {
            if (bTest_fwug)
            {
                product = Product (openingPid);
                showDialog = false;
            }
            else
            {
                found = false;
                message = jstrTarDevcNotFound (currPid);
            }
        }
    }
    else
    {
        // Without blhostQ, the IAP list is checked in 3 or 4 passes of up to five one-second
        // checks, and the title counts every check. The result only ends the waiting; the chooser
        // follows in either case.
        const int passes = bAuto ? 4 : 3;
        int checks = 0;
        bool listed = false;
        for (int pass = 0; pass < passes && ! listed && ! escapedOrEnding(); ++pass)
            for (int check = 0; check < 5; ++check)
            {
                listed = ! DeviceHelpers::getIapDeviceNames (false, ! bTest_fwug).isEmpty();
                if (listed || ! waitUnlessEscaped (1000))
                    break;
                SetTitle ("(" + juce::String (++checks) + ")");
            }
    }

    if (bResetTitle)
        SetTitle ({});
    protectUI (false);
    updateProgress (-1);

    if (showDialog)
    {
        const auto choice = chooseDevice ({});
        if (! choice.ok)
        {
            SetTitle ({});
            updateProgress (-1);
        }
        else
        {
            {
                std::lock_guard<std::mutex> l (stateLock);
                deviceName = choice.shown;
            }
            devicePort = choice.port;
            product = Product::pidFromDeviceName (choice.shown);
            blhostQ = blhostP (currPid);

            const int fwugPorts = numberForDevice (fwugMark, true);
            const int anyPid = bForAnyArvix ? savedPid : openingPid;
            // An unknown product that isFwugDevice accepts proceeds only under bTest_fwug with
            // fewer than two fwugMark ports; otherwise the user is asked whether to leave through
            // resetAllFwug0.
            if (product.isUnknown() && isFwugDevice (choice.shown))
            {
                if (bTest_fwug)
                {
                    if (fwugPorts < 2)
                    {
                        found = true;
                        next = goonStep1 (anyPid);
                    }
                    else
                        message = Texts::StrConnectOnlyOne;
                }
                else
                {
                    message = Texts::StrAlreadyInFwug;
                    askToLeave = true;
                }
            }
            else if (product.isUnknown())
            {
                if (bTest_fwug && choice.shown.matchesWildcard ("ARVIX*Midi*", true))
                {
                    found = true;
                    next = goonStep1 (anyPid);
                }
                else
                    message = Texts::StrNotUpgradable;
            }
            else if (fwugPorts == 0)
            {
                // A known product with no fwugMark port must equal openingPid unless bForAnyArvix
                // is set, and fewer than two ports may match its port.
                const int pid = bForAnyArvix ? (int) product : openingPid;
                if (! bForAnyArvix && (int) product != openingPid)
                    message = Texts::StrNotUpgradable;
                else if (numberForDevice (choice.port, true) < 2)
                {
                    found = true;
                    next = goonStep1 (pid);
                }
                else
                    message = Texts::StrConnectOnlyOne;
            }
            else
            {
                message = Texts::StrAlreadyInFwug;
                askToLeave = true;
            }
        }
    }
    else
    {
        found = true;
        next = goonStep1 (currPid);
    }

    if (! found)
    {
        if (askToLeave)
        {
            // Under bAuto it leaves without asking; a failed resetAllFwug0 gets a warning.
            if (bAuto || askYesNo (Texts::StrFwugTitle, message))
                if (! resetAllFwug0())
                    box (BoxKind::warning, Texts::StrFwugTitle, Texts::StrStillInFwug);
        }
        else
        {
            // The not-upgradable text is put on a line below the quoted device name.
            if (message == Texts::StrNotUpgradable)
                message = getDeviceName().quoted() + "\n" + message;
            box (BoxKind::info, Texts::StrFwugTitle, message);
        }
    }
    return next;
}
} // namespace arvix
