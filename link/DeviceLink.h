#pragma once

#include "LinkConstants.h"
#include "MidiInputHandler.h"
#include "LinkTimer.h"
#include "ReplyStatus.h"
#include "document/SerialWorker.h"
#include "model/ControlIds.h"
#include "model/HostPlatform.h"
#include "Transfer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <deque>

namespace korvel
{
// The link between the mapping and the device: keeps the device's ports open while it is there,
// announces the host platform, and sends every changed slot in the background. A transfer runs on
// the link's worker thread, one at a time, from a snapshot taken on the message thread when the slot
// is encoded; the message thread never waits for it. Everything but the worker's transfer runs on
// the message thread, and so do the notifications.
class DeviceLink : private juce::AsyncUpdater
{
public:
    // What a slot is doing, as the editor shows it.
    enum class SlotPhase
    {
        idle,    // nothing sent in this run, nothing to send
        changed, // edited: goes out at the next tick
        sending,
        sent,    // the device has this slot's current mapping
        failed,  // the last transfer failed (reason); it is tried once more
        givenUp  // failed twice: left until the slot is edited again or the device comes back
    };
    struct SlotState
    {
        SlotPhase phase = SlotPhase::idle;
        juce::String reason; // for failed and givenUp
        bool operator== (const SlotState& o) const { return phase == o.phase && reason == o.reason; }
        // Edited and not confirmed by the device since, whatever the link is doing about it: sending,
        // trying again, or left alone after its tries until the next edit or the device's return.
        bool waitsForDevice() const;
    };

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void slotStateChanged (int /*slot*/, const SlotState&) {}
        // The port the link is connected to; empty when none.
        virtual void devicePortChanged (const juce::String& /*port*/) {}
        virtual void transferStep (int /*slot*/, const juce::String& /*step*/) {}
        virtual void transferFinished (int /*slot*/, const TransferOutcome&) {}
    };

    // Where the link reads the mapping tree (asked anew every time).
    using TreeSource = std::function<juce::ValueTree()>;

    // The ports must outlive the link. The announcement names the given host platform.
    DeviceLink (ports::MidiPorts& ports, TreeSource treeSource, int pid = 2054, HostPlatform host = runningPlatform());
    // Ends a transfer under way early, then closes the ports.
    ~DeviceLink() override;

    // Starts the device-link timer (first tick after 2000 ms).
    void start();
    // Where the link reads the time for its back-off, in milliseconds (tests give their own).
    void setClock (std::function<juce::uint32()> now);
    bool isStarted() const { return timer.isTimerRunning(); }
    int getTimerInterval() const { return timer.getTimerInterval(); }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    // The slot's mapping changed (the document tells every edit); "Remove this DAW" clears it.
    void markChanged (int slot);
    void clearChanged (int slot);

    SlotState getSlotState (int slot) const;
    // Some slot has edits that the device has not confirmed yet (a slot without a mode too).
    bool hasUnsentChanges() const;
    juce::String getDevicePort() const { return devicePort; }
    bool isTransferRunning() const { return transferRunning; }
    // The host-platform announcement is on the worker (its end not handled yet).
    bool isAnnouncing() const { return announcing; }

    // For its lifetime the link neither connects nor sends: the ports are closed once a transfer
    // under way (cancelled at once) has ended. Pending slots stay pending and go out afterwards.
    class ScopedPause
    {
    public:
        explicit ScopedPause (DeviceLink& l);
        ~ScopedPause();
        // The link holds no port and runs nothing: the device is free for someone else.
        bool deviceIsFree() const;

    private:
        DeviceLink& link;
        JUCE_DECLARE_NON_COPYABLE (ScopedPause)
    };
    bool isPaused() const { return paused > 0; }

    // One tick of the device-link timer; the timer calls it, tests may too.
    void timerTick();
    // The automatic sender: encodes the changed slots and starts the transfer of the first pending
    // one; the others follow as each transfer ends.
    void updateAndSend();
    // Replaces the input handler and, when connect is set, opens the ports of product pid.
    bool connectDevice (int pid, bool connect);
    // Re-encodes every slot whose slotChanged is set, without taking the change up.
    void updateArrayOfDataAndTexts();

    // The host-platform announcement (command 41 or 42) to product pid, now, on this thread; false
    // while a transfer is under way. Other commands are not sent.
    bool broadcastToTarget (int pid, juce::uint8 command, juce::uint8 value);

    // The port to use instead of the device's own (korvel-cli --port); empty: choose.
    void setPortOverride (const juce::String& name) { portOverride = name; }
    void setProductId (int pid) { productId = pid; }
    int getProductId() const { return productId; }
    // Names this platform from the next announcement on.
    void setAnnouncedPlatform (HostPlatform host) { announcedPlatform = host; }
    HostPlatform getAnnouncedPlatform() const { return announcedPlatform; }

    MidiInputHandler* getMidiInputHandler() const { return midiInputHandler.get(); }
    // The ports the link works on, for whatever else in the editor lists or opens ports.
    ports::MidiPorts& getPorts() const { return midiPorts; }
    ReplyStatus& getReplyStatus() { return replies; }

    // What the link holds of a slot.
    bool isChanged (int slot) const { return checkSlotIndex() (slot) && slotChanged[(size_t) slot]; }  // edited, not taken up yet
    bool isPending (int slot) const { return checkSlotIndex() (slot) && slotPending[(size_t) slot]; } // encoded, not sent yet
    std::array<bool, 3> changedSlots() const { return slotChanged; }
    // The slot's digest at its last encoding, and at its last successful transfer (-1: none).
    int currentDigest (int slot) const { return currentDigests[(size_t) juce::jlimit (0, 2, slot)]; }
    int lastSentDigest (int slot) const { return lastSentDigests[(size_t) juce::jlimit (0, 2, slot)]; }
    // The next transfer of the slot sends it whole, whatever the device says it holds.
    void forgetSentDigest (int slot) { lastSentDigests[(size_t) juce::jlimit (0, 2, slot)] = -1; }
    // The last encoding of the slot: its records, the data block and the LCD texts.
    const SlotRecords& encodedRecords (int slot) const { return slotRecords[(size_t) juce::jlimit (0, 2, slot)]; }
    const std::vector<uint8_t>& encodedBlock (int slot) const { return slotData[(size_t) juce::jlimit (0, 2, slot)]; }
    const juce::StringArray& encodedTexts (int slot) const { return slotTexts[(size_t) juce::jlimit (0, 2, slot)]; }
    // The host platform was announced to the ports listed now.
    bool isHostPlatformAnnounced() const { return hostAnnounced; }

private:
    struct Event; // worker to message thread

    ports::MidiPorts& midiPorts;

    // The link's state, by the names the editor's other parts know it by.
    int productId;
    HostPlatform announcedPlatform;
    std::array<bool, 3> slotChanged {};      // edited, not yet taken up by the sender
    std::array<bool, 3> slotPending {};     // encoded, still to be transferred
    std::array<int, 3> currentDigests {}; // slot digest of the last encoding
    std::array<int, 3> lastSentDigests { -1, -1, -1 }; // at the last successful transfer
    std::array<int, 3> cntForResend { 1, 1, 1 };         // failed transfers since the last edit
    std::array<bool, 3> gaveUpOn {};
    std::array<SlotRecords, 3> slotRecords {};
    std::array<std::vector<uint8_t>, 3> slotData;
    std::array<juce::StringArray, 3> slotTexts;
    juce::String currentOutputDevice;

    bool transferRunning = false;  // a transfer is under way
    bool autoSend = true;  // the timer runs the automatic sender
    bool autoConnect = true;  // the timer keeps the device connected
    bool connectsDevice = true;
    bool hostAnnounced = false; // the announcement reached the current port list
    int announcementCount = 0;
    juce::StringArray lastDevcsList;
    bool devicePresent = false;
    std::function<juce::uint32()> clock { [] { return juce::Time::getMillisecondCounter(); } };
    juce::uint32 lastChangeAt = clock();
    juce::StringArray seenInputs, seenOutputs; // at the last tick



    void keepConnected();
    void keepConnected (const juce::StringArray& inputs);
    // Something the link watches changed: the ports are looked at often again for a while.
    void noteChange() { lastChangeAt = clock(); }
    void publishPort();
    void setState (int slot, SlotState state);
    void encodeSlot (int slot);
    void continueRound();
    void startTransfer (int slot);
    void finishTransfer (int slot, const TransferOutcome& outcome, int digest);
    void startAnnouncement (const juce::StringArray& outputs);
    void resendGivenUpSlotsIfDeviceIsBack (const juce::StringArray& outputs);
    void post (std::function<void()> event); // from the worker
    void handleAsyncUpdate() override;
    void resume();

    TreeSource treeSource;
    juce::String portOverride;
    juce::String devicePort;
    ReplyStatus replies;
    std::unique_ptr<MidiInputHandler> midiInputHandler;
    std::array<SlotState, 3> states {};
    juce::ListenerList<Listener> listeners;
    LinkTimer timer { [this] { timerTick(); } };

    int roundNext = 3;         // the next slot of the sender's current round
    bool announcing = false;   // the announcement is on the worker
    int paused = 0;
    std::atomic<bool> cancelTransfer { false };

    std::mutex eventLock;
    std::deque<std::function<void()>> events;
    SerialWorker worker { "Korvel device link" }; // last: joined before the rest goes

    JUCE_DECLARE_NON_COPYABLE (DeviceLink)
};
} // namespace korvel
