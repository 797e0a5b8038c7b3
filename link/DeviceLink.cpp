#include "DeviceLink.h"

#include "Digest.h"
#include "MappingEncoder.h"
#include "SysexMessages.h"
#include "device/DeviceNames.h"
#include "model/CtlStore.h"

namespace NsDorna
{
namespace
{
bool any (const std::array<bool, 3>& flags) { return flags[0] || flags[1] || flags[2]; }
} // namespace

DeviceLink::DeviceLink (TreeSource source, int pid) : g_pid (pid), treeSource (std::move (source))
{
    for (int s = 0; s < 3; ++s)
    {
        g_sendingDataForCurrMode[(size_t) s].assign ((size_t) mappingBlockBytes, 0);
        for (int i = 0; i < numOfLcdTexts; ++i)
            g_flagsTextsForSlot[(size_t) s].add (nilLcdEntry());
    }
}

DeviceLink::~DeviceLink()
{
    timer.stopTimer();
    cancelTransfer = true;
    worker.waitUntilIdle();
    cancelPendingUpdate();
    midiInputHandler.reset();
}

void DeviceLink::start()
{
    if (! timer.isTimerRunning())
        timer.startTimer (MyTimer::slowMs);
}

//==============================================================================
void DeviceLink::markChanged (int slot)
{
    if (! checkSlotIndex() (slot))
        return;
    bChged[(size_t) slot] = true;
    // An edit gives a slot that failed its tries anew.
    cntForResend[(size_t) slot] = 0;
    if (states[(size_t) slot].phase != SlotPhase::sending)
        setState (slot, { SlotPhase::changed, {} });
}

void DeviceLink::clearChanged (int slot)
{
    if (! checkSlotIndex() (slot))
        return;
    bChged[(size_t) slot] = false;
    if (states[(size_t) slot].phase == SlotPhase::changed && ! bToSend[(size_t) slot])
        setState (slot, {});
}

DeviceLink::SlotState DeviceLink::getSlotState (int slot) const
{
    return checkSlotIndex() (slot) ? states[(size_t) slot] : SlotState {};
}

bool DeviceLink::SlotState::waitsForDevice() const
{
    // Every phase is decided here, so a new one cannot slip past unnoticed.
    switch (phase)
    {
        case SlotPhase::idle:
        case SlotPhase::sent:
            return false;
        case SlotPhase::changed:
        case SlotPhase::sending:
        case SlotPhase::failed:
        case SlotPhase::givenUp:
            return true;
    }
    return true;
}

bool DeviceLink::hasUnsentChanges() const
{
    for (const auto& s : states)
        if (s.waitsForDevice())
            return true;
    return any (bChged);
}

void DeviceLink::setState (int slot, SlotState state)
{
    auto& current = states[(size_t) slot];
    if (current == state)
        return;
    current = state;
    listeners.call ([slot, &state] (Listener& l) { l.slotStateChanged (slot, state); });
}

//==============================================================================
void DeviceLink::timerTick()
{
    timer.stopTimer();
    const auto outputs = ports::getOutputNames();

    if (autoConnQ && paused == 0 && ! sendingQ)
        keepConnected();

    if (! sendingQ && paused == 0)
    {
        resendGivenUpSlotsIfDeviceIsBack (outputs);
        if (outputs != lastDevcsList)
            bSentCmdMacQ = false;
        if (! bSentCmdMacQ && ! announcing)
        {
            if (cntOfTheCmdMacQ % 2 == 0)
                startAnnouncement (outputs);
            ++cntOfTheCmdMacQ;
        }
    }

    bool changed = false;
    for (size_t s = 0; s < 3; ++s)
        if (bChged[s])
        {
            changed = true;
            cntForResend[s] = 0;
        }

    const bool pending = any (bToSend) || changed;
    if (autoSendQ && paused == 0 && pending)
        updateAndSend();

    timer.startTimer (pending ? MyTimer::slowMs : MyTimer::fastMs);
}

void DeviceLink::keepConnected()
{
    const auto wanted = portOverride.isNotEmpty() ? portOverride
                                                  : arvix::getFirstTarWithMaxPortNum (ports::getInputNames(), g_pid, true);
    const bool open = midiInputHandler != nullptr && midiInputHandler->isStillConnected();
    if (open && midiInputHandler->getPortName() == wanted)
        return; // the ports stay open while the device is there
    if (wanted.isEmpty() && ! open && midiInputHandler == nullptr)
        return;
    connDevcOrNot (g_pid, willConnQ);
}

bool DeviceLink::broadcastToTarget (int pid, juce::uint8 command, juce::uint8 value)
{
    if (command != Cmd::hostPlatform)
        return true;
    if (isTransferRunning())
        return false;
    announceHostPlatform (pid, command, value);
    return true;
}

bool DeviceLink::connDevcOrNot (int pid, bool connect)
{
    // The old handler goes first: its ports close before new ones open.
    midiInputHandler.reset();
    const auto name = portOverride.isNotEmpty() ? portOverride
                                                : arvix::getFirstTarWithMaxPortNum (ports::getInputNames(), pid, true);
    if (name.isEmpty())
    {
        publishPort();
        return false;
    }

    midiInputHandler = std::make_unique<MidiInputHandler> (replies);
    if (connect)
        midiInputHandler->start (name);
    else
        midiInputHandler->stop();
    publishPort();
    return midiInputHandler->isOpen();
}

void DeviceLink::publishPort()
{
    const auto port = midiInputHandler != nullptr && midiInputHandler->isOpen() ? midiInputHandler->getPortName() : juce::String();
    if (port == devicePort)
        return;
    devicePort = port;
    listeners.call ([&port] (Listener& l) { l.devicePortChanged (port); });
}

void DeviceLink::resendGivenUpSlotsIfDeviceIsBack (const juce::StringArray& outputs)
{
    const bool present = arvix::getFirstTarWithMaxPortNum (outputs, g_pid, true).isNotEmpty();
    if (present && ! devicePresentQ)
        for (int s = 0; s < 3; ++s)
            if (std::exchange (g_givenUp[(size_t) s], false))
                markChanged (s);
    devicePresentQ = present;
}

void DeviceLink::startAnnouncement (const juce::StringArray& outputs)
{
    if (! worker.isIdle())
        return;
    announcing = true;
    const int pid = g_pid;
    const juce::uint8 value = isMacOS() ? 1 : 0;
    worker.post ([this, pid, value, outputs] {
        announceHostPlatform (pid, 42, value);
        post ([this, outputs] {
            announcing = false;
            bSentCmdMacQ = true;
            lastDevcsList = outputs;
            continueRound();
        });
    });
}

//==============================================================================
void DeviceLink::updateArrayOfDataAndTexts()
{
    for (int s = 0; s < 3; ++s)
        if (bChged[(size_t) s])
            encodeSlot (s);
}

void DeviceLink::encodeSlot (int slot)
{
    const auto i = (size_t) slot;
    auto tree = treeSource();
    const CtlStore store (tree);
    const auto node = store.getSlot (slot);
    // The send flags as the slot node holds them now.
    const SendFlags flags { (int) node.getProperty (Tags::daw1), (int) node.getProperty (Tags::daw2),
                            (int) node.getProperty (Tags::daw3) };
    NsDorna::encodeSlot (store, slot, flags, { arrCurrMode[i], g_sendingDataForCurrMode[i], g_flagsTextsForSlot[i] });
    g_currDigests[i] = digestForSlot (g_sendingDataForCurrMode[i], g_flagsTextsForSlot[i]);
}

void DeviceLink::updateAndSend()
{
    if (sendingQ || announcing)
        return; // the round goes on when the worker is free
    roundNext = 0;
    continueRound();
}

void DeviceLink::continueRound()
{
    if (sendingQ || announcing || paused > 0)
        return;

    for (; roundNext < 3; ++roundNext)
    {
        const int s = roundNext;
        const auto i = (size_t) s;
        // Encoded right before its own transfer, so edits made while an earlier slot was being
        // sent are in it; once encoded, the change is taken up.
        if (bChged[i])
        {
            encodeSlot (s);
            bToSend[i] = true;
            bChged[i] = false;
        }
        if (! bToSend[i])
            continue;

        auto tree = treeSource();
        if (! CtlStore (tree).getModeOfSlot (s).isValid())
            continue; // stays pending until the slot has a mode

        ++roundNext;
        startTransfer (s);
        if (sendingQ)
            return; // the next slot follows when this one ends
    }
}

void DeviceLink::startTransfer (int slot)
{
    const auto i = (size_t) slot;
    if (midiInputHandler == nullptr || ! midiInputHandler->isStillConnected())
        keepConnected();
    if (midiInputHandler == nullptr || ! midiInputHandler->isOpen())
    {
        TransferOutcome none;
        none.result = juce::Result::fail ("No device selected");
        finishTransfer (slot, none, g_currDigests[i]);
        return;
    }

    currentOutputDevice = portOverride.isNotEmpty() ? portOverride
                                                    : arvix::getFirstTarWithMaxPortNum (ports::getOutputNames(), g_pid, true);
    auto tree = treeSource();
    SlotSnapshot snap;
    snap.slot = slot;
    snap.mode = CtlStore (tree).getModeOfSlot (slot);
    snap.pid = g_pid;
    snap.block = g_sendingDataForCurrMode[i];
    snap.texts = g_flagsTextsForSlot[i];
    snap.digest = g_currDigests[i];
    // A digest that differs from the one last delivered cannot be held by the device: any "held"
    // answer to the 7-bit query would be a false match, so the slot goes out unasked.
    snap.askFirst = g_lastSentDigests[i] < 0 || g_lastSentDigests[i] == snap.digest;

    sendingQ = true;
    cancelTransfer = false;
    setState (slot, { SlotPhase::sending, {} });

    const auto port = currentOutputDevice;
    worker.post ([this, snap = std::move (snap), port] {
        const auto log = [this, slot = snap.slot] (const juce::String& step) {
            post ([this, slot, step] { listeners.call ([&] (Listener& l) { l.transferStep (slot, step); }); });
        };
        const auto abort = [this] { return cancelTransfer.load() || worker.shouldExit(); };
        const auto outcome = runTransfer (snap, port, replies, log, abort);
        post ([this, slot = snap.slot, outcome, digest = snap.digest] {
            finishTransfer (slot, outcome, digest);
            continueRound();
        });
    });
}

void DeviceLink::finishTransfer (int slot, const TransferOutcome& outcome, int digest)
{
    const auto i = (size_t) slot;
    const bool wasCancelled = cancelTransfer.exchange (false);
    sendingQ = false;

    if (wasCancelled && outcome.result.failed())
    {
        // Paused: not a failure of the device; the slot stays pending.
        setState (slot, { SlotPhase::changed, {} });
    }
    else if (outcome.result.wasOk())
    {
        bToSend[i] = false;
        g_givenUp[i] = false;
        g_lastSentDigests[i] = digest;
        setState (slot, { bChged[i] ? SlotPhase::changed : SlotPhase::sent, {} });
    }
    else if (++cntForResend[i] > 1)
    {
        bToSend[i] = false;
        g_givenUp[i] = true;
        setState (slot, { bChged[i] ? SlotPhase::changed : SlotPhase::givenUp, outcome.result.getErrorMessage() });
    }
    else
    {
        setState (slot, { SlotPhase::failed, outcome.result.getErrorMessage() });
    }

    listeners.call ([slot, &outcome] (Listener& l) { l.transferFinished (slot, outcome); });

    if (paused > 0 && midiInputHandler != nullptr)
        connDevcOrNot (g_pid, false);
}

//==============================================================================
void DeviceLink::post (std::function<void()> event)
{
    {
        const std::lock_guard<std::mutex> l (eventLock);
        events.push_back (std::move (event));
    }
    triggerAsyncUpdate();
}

void DeviceLink::handleAsyncUpdate()
{
    for (;;)
    {
        std::function<void()> event;
        {
            const std::lock_guard<std::mutex> l (eventLock);
            if (events.empty())
                return;
            event = std::move (events.front());
            events.pop_front();
        }
        event();
    }
}

//==============================================================================
DeviceLink::ScopedPause::ScopedPause (DeviceLink& l) : link (l)
{
    if (link.paused++ > 0)
        return;
    if (link.sendingQ)
        link.cancelTransfer = true; // its end closes the ports
    else
        link.connDevcOrNot (link.g_pid, false);
}

DeviceLink::ScopedPause::~ScopedPause() { link.resume(); }

bool DeviceLink::ScopedPause::deviceIsFree() const
{
    return ! link.sendingQ && ! link.announcing && link.worker.isIdle()
           && (link.midiInputHandler == nullptr || ! link.midiInputHandler->isOpen());
}

void DeviceLink::resume()
{
    if (--paused > 0)
        return;
    // Reconnect and send what waits at the next tick, soon.
    if (timer.isTimerRunning())
        timer.startTimer (MyTimer::fastMs);
}
} // namespace NsDorna
