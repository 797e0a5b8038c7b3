/*
 * Runs the second wizard step, which switches the chosen device into its firmware-upgrade mode.
 * doStep2 picks enterByTool or enterOverMidi from blhostP(currPid). enterByTool sends the request
 * over MIDI, then polls the bootloader tool. enterOverMidi watches for a port carrying the
 * firmware-upgrade mark. On success doStep2 returns 3 in automatic mode, and otherwise shows the
 * collected message unless bSerial is set.
 */
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "FwugStatus.h"
#include "MidiProtocol.h"
#include "ToolRunner.h"
#include "UpgradeSteps.h"

#include "device/DeviceNames.h"
#include "device/ProductState.h"
#include "ports/MidiPorts.h"

#include <cmath>

// Step 2, Enter: switch the device into its firmware-upgrade mode.
namespace arvix
{
namespace ports = NsDorna::ports;

namespace
{
const juce::String fwugMark ("Arvix firmware upgrade");

bool anyFwugPort()
{
    for (const auto& n : ports::getOutputNames())
        if (n.contains (fwugMark))
            return true;
    return false;
}

// Test mode polls every 333 ms, other runs every 500 ms.
int pollIntervalMs() { return bTest_fwug ? 333 : 500; }
} // namespace

bool UpgradeSteps::enterByTool (juce::String& message)
{
    g_pureTarNum = cntPureTargets (currPid);
    // With no counted target, only test mode goes on, and only when the bootloader already answers
    // 1.
    if (g_pureTarNum == 0)
    {
        if (! bTest_fwug)
        {
            message = Texts::StrNoTarget;
            return false;
        }
        if (blhostRun ("keep", "524288") != 1)
        {
            message = jstrTarDevcNotFound (currPid);
            return false;
        }
        pause (pollIntervalMs());
        bToReset = true;
        return true;
    }

    const auto stopHandler = [this] {
        if (handler != nullptr)
            handler->stop();
    };
    const auto name = getDeviceName();
    if (name.isNotEmpty())
        handlerOrNew().start (switchDevcNameToInOrOut (name, true));
    auto out = ports::openOutput (switchDevcNameToInOrOut (name, false));
    if (out == nullptr)
    {
        message = Texts::StrOccupied;
        stopHandler();
        return false;
    }

    // A bootloader that answers before the request belongs to another device: the image must not go there.
    if (blhostRun ("keep", "524288") >= 0)
    {
        message = Texts::StrConnectOnlyOne;
        stopHandler();
        return false;
    }

    bool entered = false;
    // Each pass sends the prefix and request, clears status bits before the request, and waits up
    // to 30 × 3 ms for hidBit.
    for (int pass = 0; pass < 3; ++pass)
    {
        out->sendMessageNow (makePrefixMessage());
        resetStatusBits();
        out->sendMessageNow (makeFirmwareUpgradeRequest (currPid));
        for (int i = 0; i < 30 && ! hidBit; ++i)
            juce::Thread::sleep (3);
        pause (235);

        const auto started = juce::Time::getMillisecondCounterHiRes();
        for (int poll = 1; ! escapedOrEnding(); ++poll)
        {
            if (blhostRun ("keep", "524288") >= 0)
            {
                bToReset = true;
                entered = true;
                break;
            }
            // The fifth poll stops the pass after four waits. The title shows elapsed seconds
            // rounded up, so 0.4 s shows 1.
            if (poll == 5)
            {
                message = Texts::StrCannotEnterPoll;
                break;
            }
            const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
            SetTitle (Texts::StrWaitingEnter + juce::String ((int) std::ceil (seconds)));
            waitUnlessEscaped (pollIntervalMs());
        }
        SetTitle ({});
    }
    // The device has left for its bootloader; its ports are gone.
    stopHandler();
    return entered;
}

bool UpgradeSteps::enterOverMidi (juce::String& message)
{
    pause (pollIntervalMs());
    auto out = ports::openOutput (devicePort);
    // An output that cannot be opened still succeeds if a firmware-mode port already exists.
    if (out == nullptr)
        return anyFwugPort();
    if (devicePort.containsIgnoreCase (fwugMark))
        return true;

    // A port already in firmware-upgrade mode belongs to another unit: the image must not go there.
    if (anyFwugPort())
    {
        message = Texts::StrConnectOnlyOne;
        return false;
    }

    // At most 3 attempts of 8 checks 500 ms apart, about 12 seconds; Escape returns false at once.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        pause (100);
        out->sendMessageNow (makePrefixMessage());
        out->sendMessageNow (makeFirmwareUpgradeRequest (currPid));
        for (int check = 0; check < 8; ++check)
        {
            if (anyFwugPort())
                return true;
            if (! waitUnlessEscaped (500))
                return false;
        }
    }
    return false;
}

int UpgradeSteps::doStep2()
{
    updateProgress (0);
    protectUI (true);
    blhostQ = blhostP (currPid);
    juce::String message (Texts::StrCannotEnter);

    const bool entered = blhostQ ? enterByTool (message) : enterOverMidi (message);

    protectUI (false);
    if (entered)
    {
        updateProgress (1);
        return bAuto ? 3 : 0;
    }
    // In test mode an ARVIX*Midi* device still advances progress without a warning.
    if (bTest_fwug && getDeviceName().matchesWildcard ("ARVIX*Midi*", true))
    {
        updateProgress (1);
        return 0;
    }
    updateProgress (0);
    if (! bSerial)
        box (BoxKind::warning, Texts::StrFwugTitle, message);
    return 0;
}
} // namespace arvix
