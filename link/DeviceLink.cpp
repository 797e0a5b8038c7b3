/*
 * Keeps three device slots in step with the document. An edit marks a slot changed, a timer tick
 * encodes changed slots and sends them one at a time over MIDI, and each transfer's outcome sets
 * the slot phase that listeners see. Work that talks to the ports runs on a worker thread. Its
 * results come back through post and handleAsyncUpdate, so finishTransfer and continueRound run on
 * the async-update thread, not the worker. A round walks slots 0 to 2 through continueRound, and
 * the end of each transfer resumes it. The timer also watches the port lists, keeps the input port
 * open and announces the host platform; ScopedPause holds all of this off while it exists.
 */
#include "DeviceLink.h"

#include "Digest.h"
#include "MappingEncoder.h"
#include "SysexMessages.h"
#include "device/DeviceNames.h"
#include "model/CtlStore.h"

namespace korvel
{
namespace
{
bool any (const std::array<bool, 3>& flags) { return flags[0] || flags[1] || flags[2]; }
} // namespace

// Each slot starts with a zeroed data block of mappingBlockBytes and numOfLcdTexts empty text
// entries, so digests and transfers have full-size buffers before the first encode.
DeviceLink::DeviceLink (ports::MidiPorts& p, TreeSource source, int pid, HostPlatform host)
    : midiPorts (p), productId (pid), announcedPlatform (host), treeSource (std::move (source))
{
    for (int s = 0; s < 3; ++s)
    {
        slotData[(size_t) s].assign ((size_t) mappingBlockBytes, 0);
        for (int i = 0; i < numOfLcdTexts; ++i)
            slotTexts[(size_t) s].add (nilLcdEntry());
    }
}

// Order matters. The timer stops first so no tick starts new work, the running transfer is told to
// abort, and the worker is waited for. Only then are queued async callbacks dropped and the input
// handler released.
DeviceLink::~DeviceLink()
{
    timer.stopTimer();
    cancelTransfer = true;
    worker.waitUntilIdle();
    cancelPendingUpdate();
    midiInputHandler.reset();
}

// Calling this again while the timer runs keeps its current interval.
void DeviceLink::start()
{
    if (! timer.isTimerRunning())
        timer.startTimer (LinkTimer::slowMs);
}

// The back-off interval in timerTick is measured with this clock from lastChangeAt.
void DeviceLink::setClock (std::function<juce::uint32()> now)
{
    clock = std::move (now);
    noteChange();
}

//==============================================================================
void DeviceLink::markChanged (int slot)
{
    if (! checkSlotIndex() (slot))
        return;
    slotChanged[(size_t) slot] = true;
    noteChange();
    // An edit gives a slot that failed its tries anew.
    cntForResend[(size_t) slot] = 0;
    // A slot that is being sent keeps its sending phase; slotChanged alone makes it go out again
    // after this transfer.
    if (states[(size_t) slot].phase != SlotPhase::sending)
        setState (slot, { SlotPhase::changed, {} });
}

void DeviceLink::clearChanged (int slot)
{
    if (! checkSlotIndex() (slot))
        return;
    slotChanged[(size_t) slot] = false;
    // The phase returns to idle only when nothing is queued for sending; a pending slot keeps
    // showing changed.
    if (states[(size_t) slot].phase == SlotPhase::changed && ! slotPending[(size_t) slot])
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
    // Reached only for a value outside the listed phases, which counts as waiting.
    return true;
}

bool DeviceLink::hasUnsentChanges() const
{
    for (const auto& s : states)
        if (s.waitsForDevice())
            return true;
    // Edits not yet taken into a round count as well, even if the phase does not show them yet.
    return any (slotChanged);
}

void DeviceLink::setState (int slot, SlotState state)
{
    auto& current = states[(size_t) slot];
    // Listeners hear only real changes, so setting the same state twice notifies them once.
    if (current == state)
        return;
    current = state;
    listeners.call ([slot, &state] (Listener& l) { l.slotStateChanged (slot, state); });
}

//==============================================================================
void DeviceLink::timerTick()
{
    // The timer is stopped while the tick runs and restarted at the end with an interval chosen
    // from what is waiting.
    timer.stopTimer();
    // Each list is read once a tick: without a device every look is a failed open of the system's
    // MIDI sequencer.
    const auto outputs = midiPorts.getOutputNames();
    const auto inputs = midiPorts.getInputNames();
    if (outputs != seenOutputs || inputs != seenInputs)
    {
        seenOutputs = outputs;
        seenInputs = inputs;
        noteChange();
    }

    // The input port is looked after only when nothing holds the device, meaning no pause and no
    // transfer.
    if (autoConnect && paused == 0 && ! transferRunning)
        keepConnected (inputs);

    if (! transferRunning && paused == 0)
    {
        resendGivenUpSlotsIfDeviceIsBack (outputs);
        // Any change in the output list calls for a new host announcement.
        if (outputs != lastDevcsList)
            hostAnnounced = false;
        if (! hostAnnounced && ! announcing)
        {
            // Only ticks with an even count start one, so an announcement that stays wanted starts
            // at most every other tick.
            if (announcementCount % 2 == 0)
                startAnnouncement (outputs);
            ++announcementCount;
        }
    }

    bool changed = false;
    for (size_t s = 0; s < 3; ++s)
        if (slotChanged[s])
        {
            changed = true;
            cntForResend[s] = 0;
        }

    const bool pending = any (slotPending) || changed;
    if (autoSend && paused == 0 && pending)
        updateAndSend();

    // Waiting slots that the link has stopped trying cost no more than looking for the device.
    timer.startTimer (pending ? LinkTimer::slowMs : LinkTimer::backOffInterval (clock() - lastChangeAt));
}

void DeviceLink::keepConnected() { keepConnected (midiPorts.getInputNames()); }

void DeviceLink::keepConnected (const juce::StringArray& inputs)
{
    // An override port name wins over the highest-numbered port matching the product id.
    const auto wanted = portOverride.isNotEmpty() ? portOverride : korvel::targetPortWithHighestNumber (inputs, productId, true);
    const bool open = midiInputHandler != nullptr && midiInputHandler->isStillConnected();
    if (open && midiInputHandler->getPortName() == wanted)
        return; // the ports stay open while the device is there
    // With no port wanted and nothing open or held, there is nothing to close or open.
    if (wanted.isEmpty() && ! open && midiInputHandler == nullptr)
        return;
    connectDevice (productId, connectsDevice);
}

bool DeviceLink::broadcastToTarget (int pid, juce::uint8 command, juce::uint8 value)
{
    // Any other command is dropped but reported as handled; the host platform command is refused
    // while a transfer runs.
    if (command != Cmd::hostPlatform)
        return true;
    if (isTransferRunning())
        return false;
    announceHostPlatform (midiPorts, pid, command, value);
    return true;
}

bool DeviceLink::connectDevice (int pid, bool connect)
{
    // The old handler goes first: its ports close before new ones open.
    midiInputHandler.reset();
    const auto name = portOverride.isNotEmpty() ? portOverride
                                                : korvel::targetPortWithHighestNumber (midiPorts.getInputNames(), pid, true);
    // Without a port, the old handler stays released and listeners learn that the port is gone.
    if (name.isEmpty())
    {
        publishPort();
        return false;
    }

    midiInputHandler = std::make_unique<MidiInputHandler> (midiPorts, replies);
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
    noteChange();
    listeners.call ([&port] (Listener& l) { l.devicePortChanged (port); });
}

void DeviceLink::resendGivenUpSlotsIfDeviceIsBack (const juce::StringArray& outputs)
{
    // Given-up slots are marked changed only on the tick where the device reappears after being
    // absent; std::exchange clears each flag so every slot is resent once.
    const bool present = korvel::targetPortWithHighestNumber (outputs, productId, true).isNotEmpty();
    if (present && ! devicePresent)
        for (int s = 0; s < 3; ++s)
            if (std::exchange (gaveUpOn[(size_t) s], false))
                markChanged (s);
    devicePresent = present;
}

void DeviceLink::startAnnouncement (const juce::StringArray& outputs)
{
    // An announcement waits for an idle worker; otherwise a later tick tries again.
    if (! worker.isIdle())
        return;
    announcing = true;
    const int pid = productId;
    const juce::uint8 value = announcedPlatform == HostPlatform::macOS ? 1 : 0;
    worker.post ([this, pid, value, outputs] {
        announceHostPlatform (midiPorts, pid, 42, value);
        // The flags are set back on the async-update thread. The announced output list is kept so
        // the next change triggers another announcement, and a round that was waiting goes on.
        post ([this, outputs] {
            announcing = false;
            hostAnnounced = true;
            lastDevcsList = outputs;
            continueRound();
        });
    });
}

//==============================================================================
void DeviceLink::updateArrayOfDataAndTexts()
{
    // This encodes changed slots without clearing slotChanged, so they are still taken up by the
    // next round.
    for (int s = 0; s < 3; ++s)
        if (slotChanged[(size_t) s])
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
    // The records, data and texts are filled in place, and the digest is computed from the freshly
    // encoded pair.
    korvel::encodeSlot (store, slot, flags, { slotRecords[i], slotData[i], slotTexts[i] });
    currentDigests[i] = digestForSlot (slotData[i], slotTexts[i]);
}

void DeviceLink::updateAndSend()
{
    if (transferRunning)
        return; // the round goes on when the transfer ends
    // During an announcement the round starts from the first slot when it ends (not a tick later).
    roundNext = 0;
    if (announcing)
        return;
    continueRound();
}

void DeviceLink::continueRound()
{
    if (transferRunning || announcing || paused > 0)
        return;

    // roundNext persists between calls, so a round resumed from a transfer's end picks up where it
    // stopped.
    for (; roundNext < 3; ++roundNext)
    {
        const int s = roundNext;
        const auto i = (size_t) s;
        // Encoded right before its own transfer, so edits made while an earlier slot was being
        // sent are in it; once encoded, the change is taken up.
        if (slotChanged[i])
        {
            encodeSlot (s);
            slotPending[i] = true;
            slotChanged[i] = false;
        }
        if (! slotPending[i])
            continue;

        auto tree = treeSource();
        if (! CtlStore (tree).getModeOfSlot (s).isValid())
            continue; // stays pending until the slot has a mode

        // roundNext moves past this slot before the transfer starts, so continueRound from the
        // transfer's end begins with the next slot.
        ++roundNext;
        startTransfer (s);
        if (transferRunning)
            return; // the next slot follows when this one ends
    }
}

void DeviceLink::startTransfer (int slot)
{
    const auto i = (size_t) slot;
    // A handler that lost its port is replaced first; if none is open afterwards, the transfer
    // fails at once through finishTransfer.
    if (midiInputHandler == nullptr || ! midiInputHandler->isStillConnected())
        keepConnected();
    if (midiInputHandler == nullptr || ! midiInputHandler->isOpen())
    {
        TransferOutcome none;
        none.result = juce::Result::fail ("No device selected");
        finishTransfer (slot, none, currentDigests[i]);
        return;
    }

    currentOutputDevice = portOverride.isNotEmpty() ? portOverride
                                                    : korvel::targetPortWithHighestNumber (midiPorts.getOutputNames(), productId, true);
    auto tree = treeSource();
    // The worker gets copies of the slot's buffers, so edits encoded meanwhile do not change what
    // is sent.
    SlotSnapshot snap;
    snap.slot = slot;
    snap.mode = CtlStore (tree).getModeOfSlot (slot);
    snap.pid = productId;
    snap.block = slotData[i];
    snap.texts = slotTexts[i];
    snap.digest = currentDigests[i];
    // A digest that differs from the one last delivered cannot be held by the device: any "held"
    // answer to the 7-bit query would be a false match, so the slot goes out unasked.
    snap.askFirst = lastSentDigests[i] < 0 || lastSentDigests[i] == snap.digest;

    transferRunning = true;
    cancelTransfer = false;
    setState (slot, { SlotPhase::sending, {} });

    const auto port = currentOutputDevice;
    worker.post ([this, snap = std::move (snap), port] {
        const auto log = [this, slot = snap.slot] (const juce::String& step) {
            post ([this, slot, step] { listeners.call ([&] (Listener& l) { l.transferStep (slot, step); }); });
        };
        // The transfer stops when a pause cancels it or the worker is shutting down.
        const auto abort = [this] { return cancelTransfer.load() || worker.shouldExit(); };
        const auto outcome = runTransfer (midiPorts, snap, port, replies, log, abort);
        // The outcome and the digest that was sent are handed back to the async-update thread,
        // where the round goes on.
        post ([this, slot = snap.slot, outcome, digest = snap.digest] {
            finishTransfer (slot, outcome, digest);
            continueRound();
        });
    });
}

void DeviceLink::finishTransfer (int slot, const TransferOutcome& outcome, int digest)
{
    const auto i = (size_t) slot;
    // exchange reads and clears the cancel flag in one step, so the next transfer starts
    // uncancelled.
    const bool wasCancelled = cancelTransfer.exchange (false);
    transferRunning = false;

    // A cancelled transfer that still succeeded is counted as a success below.
    if (wasCancelled && outcome.result.failed())
    {
        // Paused: not a failure of the device; the slot stays pending.
        setState (slot, { SlotPhase::changed, {} });
    }
    else if (outcome.result.wasOk())
    {
        slotPending[i] = false;
        gaveUpOn[i] = false;
        lastSentDigests[i] = digest;
        // An edit made during the transfer leaves the slot changed rather than sent.
        setState (slot, { slotChanged[i] ? SlotPhase::changed : SlotPhase::sent, {} });
    }
    else if (++cntForResend[i] > 1)
    {
        slotPending[i] = false;
        gaveUpOn[i] = true;
        setState (slot, { slotChanged[i] ? SlotPhase::changed : SlotPhase::givenUp, outcome.result.getErrorMessage() });
    }
    else
    {
        setState (slot, { SlotPhase::failed, outcome.result.getErrorMessage() });
    }

    listeners.call ([slot, &outcome] (Listener& l) { l.transferFinished (slot, outcome); });

    // A pause that began during the transfer closes the ports now that the transfer has ended.
    if (paused > 0 && midiInputHandler != nullptr)
        connectDevice (productId, false);
}

//==============================================================================
void DeviceLink::post (std::function<void()> event)
{
    {
        // The lock covers only the queue. Events run outside it, so an event may post further
        // ones, and the loop below drains them in the same call.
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
    // Pauses nest, and only the first one stops the link.
    if (link.paused++ > 0)
        return;
    if (link.transferRunning)
        link.cancelTransfer = true; // its end closes the ports
    else
        link.connectDevice (link.productId, false);
}

DeviceLink::ScopedPause::~ScopedPause() { link.resume(); }

bool DeviceLink::ScopedPause::deviceIsFree() const
{
    // The device counts as free only when no transfer, announcement or worker job is active and no
    // input port is open.
    return ! link.transferRunning && ! link.announcing && link.worker.isIdle()
           && (link.midiInputHandler == nullptr || ! link.midiInputHandler->isOpen());
}

void DeviceLink::resume()
{
    // Only the resume matching the first pause restarts anything.
    if (--paused > 0)
        return;
    noteChange();
    // Reconnect and send what waits at the next tick, soon.
    if (timer.isTimerRunning())
        timer.startTimer (LinkTimer::fastMs);
}
} // namespace korvel
