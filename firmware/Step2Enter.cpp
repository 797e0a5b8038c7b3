/*
 * Implements StepEnter, which puts the chosen device into firmware-upgrade mode through the
 * StepContext and its session. run chooses enterByTool or enterOverMidi from blhostP on the
 * current pid and stores the choice in catalogue.usesBootloaderTool for later steps. Both paths
 * send a prefix message and an upgrade request on the device's output port. They differ in how
 * they confirm entry: the bootloader tool answering, or a port name carrying firmwareModePortMark.
 * Failures leave a message that run shows unless serialMode is set.
 */
#include "Step2Enter.h"
#include "FirmwareTexts.h"
#include "MidiProtocol.h"

#include "device/DeviceNames.h"
#include "ports/MidiPorts.h"

#include <cmath>

namespace korvel
{
namespace
{

bool anyFirmwareModePort (const ports::MidiPorts& midiPorts)
{
    for (const auto& n : midiPorts.getOutputNames())
        if (n.contains (firmwareModePortMark))
            return true;
    return false;
}

// 333 ms between polls in test mode, 500 ms otherwise.
int pollIntervalMs (const UpgradeSession& s) { return s.catalogue.testMode ? 333 : 500; }
} // namespace

bool StepEnter::enterByTool (StepContext& c, juce::String& message)
{
    auto& s = c.session();
    const int pid = s.currPid;
    s.targetDeviceCount = countTargetDevices (s.midiPorts, pid, s.catalogue);
    // In test mode, a missing target is accepted only if the bootloader answers 1, meaning the
    // device is already there.
    if (s.targetDeviceCount == 0)
    {
        if (! s.catalogue.testMode)
        {
            message = Texts::StrNoTarget;
            return false;
        }
        if (s.tool.blhostRun ("keep", "524288") != 1)
        {
            message = jstrTarDevcNotFound (pid, s.catalogue);
            return false;
        }
        s.pause (pollIntervalMs (s));
        s.resetOnClose = true;
        return true;
    }

    const auto stopHandler = [&s] {
        if (s.handler != nullptr)
            s.handler->stop();
    };
    const auto name = s.getDeviceName();
    if (name.isNotEmpty())
        s.handlerOrNew().start (switchDevcNameToInOrOut (name, true));
    auto out = s.midiPorts.openOutput (switchDevcNameToInOrOut (name, false));
    if (out == nullptr)
    {
        message = Texts::StrOccupied;
        stopHandler();
        return false;
    }

    // A bootloader that answers before the request belongs to another device: the image must not go there.
    if (s.tool.blhostRun ("keep", "524288") >= 0)
    {
        message = Texts::StrConnectOnlyOne;
        stopHandler();
        return false;
    }

    bool entered = false;
    for (int pass = 0; pass < 3; ++pass)
    {
        out->sendMessageNow (makePrefixMessage());
        s.status.resetStatusBits();
        out->sendMessageNow (makeFirmwareUpgradeRequest (pid));
        // Waits on hidBit with a bound of 30 * 3 before the fixed 235 pause.
        s.status.waitFor (s.status.hidBit, 30 * 3);
        s.pause (235);

        const auto started = juce::Time::getMillisecondCounterHiRes();
        // Polls until the bootloader answers, Escape or ending, or the fifth poll, which gives
        // four waits of pollIntervalMs.
        for (int poll = 1; ! c.escapedOrEnding(); ++poll)
        {
            if (s.tool.blhostRun ("keep", "524288") >= 0)
            {
                s.resetOnClose = true;
                entered = true;
                break;
            }
            if (poll == 5)
            {
                message = Texts::StrCannotEnterPoll;
                break;
            }
            // Rounded up, so 1.2 s elapsed shows as 2 in the title.
            const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
            c.setWizardTitle (Texts::StrWaitingEnter + juce::String ((int) std::ceil (seconds)));
            c.waitUnlessEscaped (pollIntervalMs (s));
        }
        c.setWizardTitle ({});
    }
    // The device has left for its bootloader; its ports are gone.
    stopHandler();
    return entered;
}

bool StepEnter::enterOverMidi (StepContext& c, juce::String& message)
{
    auto& s = c.session();
    s.pause (pollIntervalMs (s));
    auto out = s.midiPorts.openOutput (s.devicePort);
    // If the output cannot be opened, success depends only on some port already being in
    // firmware-upgrade mode.
    if (out == nullptr)
        return anyFirmwareModePort (s.midiPorts);
    if (s.devicePort.containsIgnoreCase (firmwareModePortMark))
        return true;

    // A port already in firmware-upgrade mode belongs to another unit: the image must not go there.
    if (anyFirmwareModePort (s.midiPorts))
    {
        message = Texts::StrConnectOnlyOne;
        return false;
    }

    // Three requests, each followed by up to eight 500 ms checks.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        s.pause (100);
        out->sendMessageNow (makePrefixMessage());
        out->sendMessageNow (makeFirmwareUpgradeRequest (s.currPid));
        for (int check = 0; check < 8; ++check)
        {
            if (anyFirmwareModePort (s.midiPorts))
                return true;
            if (! c.waitUnlessEscaped (500))
                return false;
        }
    }
    return false;
}

int StepEnter::run (StepContext& c)
{
    auto& s = c.session();
    c.updateProgress (0);
    c.protectUI (true);
    s.catalogue.usesBootloaderTool = blhostP (s.currPid);
    juce::String message (Texts::StrCannotEnter);

    const bool entered = s.catalogue.usesBootloaderTool ? enterByTool (c, message) : enterOverMidi (c, message);

    c.protectUI (false);
    if (entered)
    {
        c.updateProgress (1);
        return s.catalogue.automaticMode ? 3 : 0;
    }
    // Test mode treats an ARVIX*Midi* device as progressed although entry was not confirmed.
    if (s.catalogue.testMode && s.getDeviceName().matchesWildcard ("ARVIX*Midi*", true))
    {
        c.updateProgress (1);
        return 0;
    }
    c.updateProgress (0);
    if (! s.serialMode)
        c.box (BoxKind::warning, Texts::StrUpgradeTitle, message);
    return 0;
}
} // namespace korvel
