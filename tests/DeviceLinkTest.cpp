#include "device/DeviceNames.h"
#include "link/Digest.h"
#include "model/HostPlatform.h"
#include "ports/MidiPortsVirtual.h"
#include "sim/SimDorna.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

using namespace korvel;
using Kind = sim::Inspected::Kind;
using Phase = DeviceLink::SlotPhase;

namespace
{
// The port the simulated Dorna speaks on, as the link names it (by its input), named as this system
// names it.
const juce::String dornaPort = switchDevcNameToInOrOut (sim::SimDorna::configPortNameFor(), true);
// Everything the link tells, in order.
struct Recorder : DeviceLink::Listener
{
    void slotStateChanged (int slot, const DeviceLink::SlotState& s) override { states.push_back ({ slot, s }); }
    void devicePortChanged (const juce::String& port) override { ports.add (port); }
    void transferStep (int slot, const juce::String& step) override { steps.add (juce::String (slot) + " " + step); }
    void transferFinished (int slot, const TransferOutcome& o) override { outcomes.push_back ({ slot, o }); }

    std::vector<Phase> phasesOf (int slot) const
    {
        std::vector<Phase> p;
        for (const auto& s : states)
            if (s.first == slot)
                p.push_back (s.second.phase);
        return p;
    }

    std::vector<std::pair<int, DeviceLink::SlotState>> states;
    juce::StringArray ports, steps;
    std::vector<std::pair<int, TransferOutcome>> outcomes;
};

class DeviceLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        midiPorts.useVirtualPorts();
        dorna = sim::SimDorna::startOnVirtualPorts (midiPorts);
        scratch = std::make_unique<test::ScratchCore> (midiPorts);
        store().getSlot (0).setProperty (Tags::current, 1, nullptr);
        store().getSlot (1).setProperty (Tags::current, 3, nullptr);
        store().getSlot (2).setProperty (Tags::current, 18, nullptr);
        for (int s = 0; s < 3; ++s)
            link().clearChanged (s);
        link().addListener (&recorder);
    }

    void TearDown() override
    {
        link().removeListener (&recorder);
        scratch.reset();
        dorna.reset();
    }

    DeviceLink& link() { return scratch->link(); }
    CtlStore store() { return scratch->store(); }

    size_t finishedCount() const { return recorder.outcomes.size(); }

    // Nothing on the link's worker: no transfer and no announcement under way, their ends handled.
    bool quiet() { return ! link().isTransferRunning() && ! link().isAnnouncing(); }
    // What a tick started has ended, on the link's side and on the device's.
    void waitUntilQuiet()
    {
        EXPECT_TRUE (test::pumpUntil ([this] { return quiet(); }));
        dorna->waitUntilIdle();
    }

    // Runs the timer's ticks (without its waits) until `done`; false when it never came.
    bool tickUntil (const std::function<bool()>& done, int maxTicks = 20)
    {
        for (int i = 0; i < maxTicks && ! done(); ++i)
        {
            link().timerTick();
            waitUntilQuiet();
        }
        return done();
    }

    // One automatic send of the slot, as a tick that finds it changed would start, then its end.
    TransferOutcome sendNow (int slot)
    {
        const auto before = finishedCount();
        link().markChanged (slot);
        link().updateAndSend();
        EXPECT_TRUE (test::pumpUntil ([&] { return finishedCount() > before && ! link().isTransferRunning(); }));
        dorna->waitUntilIdle();
        return recorder.outcomes.empty() ? TransferOutcome {} : recorder.outcomes.back().second;
    }

    juce::MemoryBlock encodedTexts (int slot)
    {
        juce::MemoryBlock m;
        for (const auto& t : link().encodedTexts (slot))
            m.append (t.toRawUTF8(), 17);
        return m;
    }

    void expectDeviceHolds (int slot, int mode)
    {
        const auto held = dorna->getSlot (slot);
        const auto& block = link().encodedBlock (slot);
        EXPECT_EQ (held.mappingBlock, juce::MemoryBlock (block.data(), block.size()));
        EXPECT_EQ (held.textBlock, encodedTexts (slot));
        EXPECT_EQ (held.mode, mode);
        EXPECT_EQ (held.digest, link().currentDigest (slot) & 0x7F);
    }

    ports::MidiPorts midiPorts;
    std::unique_ptr<sim::SimDorna> dorna;
    std::unique_ptr<test::ScratchCore> scratch;
    Recorder recorder;
};
} // namespace

TEST_F (DeviceLinkTest, AnEditReachesTheDeviceByItselfByteExact)
{
    // Edits through the tree only: nobody marks the slot by hand.
    auto knob = store().getControlOfSlot (1, 2);
    knob.setProperty (Tags::valueType, "midi", nullptr);
    knob.setProperty (Tags::type, "cc", nullptr);
    knob.setProperty (Tags::chan, 3, nullptr);
    knob.setProperty (Tags::value, 99, nullptr);
    store().getControlOfSlot (117, 2).setProperty (Tags::name, "MY NAME", nullptr);
    store().getSlot (2).setProperty (Tags::daw1, 1, nullptr);
    EXPECT_EQ (link().getSlotState (2).phase, Phase::changed);
    EXPECT_TRUE (link().hasUnsentChanges());

    ASSERT_TRUE (tickUntil ([this] { return link().getSlotState (2).phase == Phase::sent; }));
    expectDeviceHolds (2, 18);
    EXPECT_FALSE (link().isChanged (2));
    EXPECT_FALSE (link().isPending (2));
    EXPECT_FALSE (link().hasUnsentChanges());
    EXPECT_EQ (dorna->getMalformedCount(), 0) << dorna->getMalformedProblems().joinIntoString ("; ");
    EXPECT_EQ (dorna->count (Kind::dataPart), 6);
    EXPECT_EQ (dorna->count (Kind::textPart), 5);
    EXPECT_EQ (dorna->count (Kind::digestStore), 1);
    EXPECT_EQ (recorder.phasesOf (2), (std::vector<Phase> { Phase::changed, Phase::sending, Phase::sent }));
    // The send flag came from the slot node itself: the transport records carry it.
    EXPECT_EQ (link().encodedRecords (2)[88][6], 1 | 4);

    // The HUI slot too.
    EXPECT_TRUE (sendNow (1).result.wasOk());
    expectDeviceHolds (1, 3);
}

TEST_F (DeviceLinkTest, TheMessageThreadNeverWaitsForATransfer)
{
    dorna->setReplyDelayMs (5);
    link().markChanged (0);
    link().updateAndSend();
    // Back at once, with the transfer under way on the link's worker.
    EXPECT_TRUE (link().isTransferRunning());
    EXPECT_EQ (finishedCount(), 0u);
    EXPECT_EQ (link().getSlotState (0).phase, Phase::sending);
    ASSERT_TRUE (test::pumpUntil ([this] { return finishedCount() == 1; }));
    EXPECT_TRUE (recorder.steps.contains ("0 text part 5: positive")) << recorder.steps.joinIntoString ("\n");
    EXPECT_TRUE (recorder.outcomes[0].second.confirmed);
}

TEST_F (DeviceLinkTest, DeviceHoldingTheDigestGetsOnlyTheQuery)
{
    link().markChanged (0);
    link().updateArrayOfDataAndTexts();
    dorna->holdDigest (0, 1, link().currentDigest (0) & 0x7F);

    const auto outcome = sendNow (0);
    EXPECT_TRUE (outcome.held && outcome.confirmed);
    EXPECT_EQ (dorna->count (Kind::digestQuery), 1);
    EXPECT_EQ (dorna->count (Kind::dataPart), 0);
    EXPECT_EQ (dorna->count (Kind::digestStore), 0);
    EXPECT_FALSE (link().isPending (0));
}

TEST_F (DeviceLinkTest, ChangedDigestIsSentWithoutAskingEvenOnASevenBitMatch)
{
    sendNow (0);
    expectDeviceHolds (0, 1);
    dorna->clearLog();

    // An edit whose 7-bit digest the device claims to hold already.
    store().getControlOfSlot (101, 0).setProperty (Tags::name, "NEW", nullptr);
    link().updateArrayOfDataAndTexts();
    dorna->holdDigest (0, 1, link().currentDigest (0) & 0x7F);

    sendNow (0);
    EXPECT_EQ (dorna->count (Kind::digestQuery), 0);
    EXPECT_EQ (dorna->count (Kind::dataPart), 6);
    expectDeviceHolds (0, 1);
}

TEST_F (DeviceLinkTest, SilentDeviceGetsEverythingAndTheTransferSucceedsUnconfirmed)
{
    dorna->setSilent (true);
    const auto outcome = sendNow (0);
    EXPECT_TRUE (outcome.result.wasOk());
    EXPECT_FALSE (outcome.answered);
    EXPECT_FALSE (outcome.confirmed);
    EXPECT_EQ (dorna->count (Kind::digestQuery), 1);
    EXPECT_EQ (dorna->count (Kind::dataPart), 6);
    EXPECT_EQ (dorna->count (Kind::textPart), 5);
    EXPECT_EQ (dorna->count (Kind::digestStore), 1);
    EXPECT_FALSE (link().isTransferRunning());
}

TEST_F (DeviceLinkTest, ARefusalAtAnyTimeFailsTheTransfer)
{
    struct Case
    {
        const char* what;
        std::function<void (sim::SimDorna&)> fault;
        const char* failure;
        int dataParts, textParts, stores;
    };
    const Case cases[] = {
        { "data part 3", [] (sim::SimDorna& d) { d.setNegativeDataPart (3); }, "Failed to send data!", 3, 0, 0 },
        { "text part 2", [] (sim::SimDorna& d) { d.setNegativeTextPart (2); }, "Failed to send texts!", 6, 2, 0 },
        { "digest store", [] (sim::SimDorna& d) { d.setRefuseDigestStore (true); }, "Failed to send texts!", 6, 5, 1 },
        // Late refusals, charged to the part they belong to even though later parts may have gone out
        // (whether they did depends on how the two threads were scheduled: -1, not counted).
        { "data part 6, late", [] (sim::SimDorna& d) { d.setReplyDelayMs (35); d.setNegativeDataPart (6); },
          "Failed to send data!", 6, -1, -1 },
        { "text part 5, late", [] (sim::SimDorna& d) { d.setReplyDelayMs (35); d.setNegativeTextPart (5); },
          "Failed to send texts!", 6, 5, -1 },
        { "digest store, late", [] (sim::SimDorna& d) { d.setReplyDelayMs (35); d.setRefuseDigestStore (true); },
          "Failed to send texts!", 6, 5, 1 },
    };
    for (const auto& c : cases)
    {
        dorna.reset();
        dorna = sim::SimDorna::startOnVirtualPorts (midiPorts);
        c.fault (*dorna);
        link().forgetSentDigest (0);

        const auto outcome = sendNow (0);
        EXPECT_EQ (outcome.result.getErrorMessage(), c.failure) << c.what;
        EXPECT_EQ (dorna->count (Kind::dataPart), c.dataParts) << c.what;
        if (c.textParts >= 0)
        {
            EXPECT_EQ (dorna->count (Kind::textPart), c.textParts) << c.what;
        }
        if (c.stores >= 0)
        {
            EXPECT_EQ (dorna->count (Kind::digestStore), c.stores) << c.what;
        }
        EXPECT_EQ (link().getSlotState (0).phase, Phase::failed) << c.what;
        EXPECT_EQ (link().getSlotState (0).reason, c.failure) << c.what;
    }
}

TEST_F (DeviceLinkTest, NoDeviceMeansNoDeviceSelected)
{
    dorna->unplug();
    EXPECT_EQ (sendNow (0).result.getErrorMessage(), "No device selected");
    EXPECT_FALSE (link().isTransferRunning());
    EXPECT_FALSE (link().connectDevice (2054, true));
    EXPECT_EQ (link().getSlotState (0), (DeviceLink::SlotState { Phase::failed, "No device selected" }));
}

TEST_F (DeviceLinkTest, EachSlotGetsTwoTriesThenIsLeftUntilItsNextEdit)
{
    // A device that refuses every slot, with all three pending at once.
    dorna->setNegativeDataPart (1);
    for (int s = 0; s < 3; ++s)
        link().markChanged (s);

    ASSERT_TRUE (tickUntil ([this] { return ! link().isPending (0) && ! link().isPending (1) && ! link().isPending (2)
                                            && ! link().isChanged (0); }));
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ (link().getSlotState (s).phase, Phase::givenUp) << "slot " << s;
        EXPECT_EQ (link().getSlotState (s).reason, "Failed to send data!");
        EXPECT_TRUE (link().getSlotState (s).waitsForDevice()) << "given up is not on the device";
    }
    EXPECT_TRUE (link().hasUnsentChanges());
    int queries[3] = {};
    for (const auto& r : dorna->getLog())
        if (r.what.kind == Kind::dataPart && r.what.part == 1)
            ++queries[r.what.slot];
    EXPECT_EQ (queries[0], 2);
    EXPECT_EQ (queries[1], 2);
    EXPECT_EQ (queries[2], 2);

    // Left alone now; an edit restarts the two attempts of its slot only.
    const auto seen = dorna->count (Kind::dataPart);
    link().timerTick();
    EXPECT_FALSE (link().isTransferRunning()) << "a tick starts a transfer at once, or not at all";
    waitUntilQuiet();
    EXPECT_EQ (dorna->count (Kind::dataPart), seen);
    EXPECT_EQ (link().getTimerInterval(), LinkTimer::fastMs);

    dorna->setNegativeDataPart (0);
    store().getControlOfSlot (5, 1).setProperty (Tags::value, 7, nullptr);
    ASSERT_TRUE (tickUntil ([this] { return link().getSlotState (1).phase == Phase::sent; }));
    EXPECT_EQ (link().getSlotState (0).phase, Phase::givenUp);
    EXPECT_FALSE (link().getSlotState (1).waitsForDevice());
    EXPECT_TRUE (link().hasUnsentChanges()) << "slots 0 and 2 are still not on the device";
}

TEST_F (DeviceLinkTest, WithoutADeviceAnEditWaitsHoweverLongTheLinkHasStoppedTrying)
{
    // The minute passes in ticks, not on the link's clock: its back-off stays at the first step.
    link().setClock ([] { return juce::uint32 { 5000 }; });
    dorna->unplug();
    store().getControlOfSlot (101, 0).setProperty (Tags::name, "WAITS", nullptr);
    EXPECT_TRUE (link().getSlotState (0).waitsForDevice());

    // Tried twice, then left alone at the idle pace.
    ASSERT_TRUE (tickUntil ([this] { return link().getSlotState (0).phase == Phase::givenUp && ! link().isPending (0); }));
    EXPECT_EQ (link().getSlotState (0).reason, "No device selected");
    const auto tries = finishedCount();
    EXPECT_EQ (tries, 2u);
    // A minute of ticks: nothing more is tried, and the edit still waits for the device.
    // (A try without a device ends inside the tick that starts it.)
    for (int i = 0; i < 60 * 1000 / LinkTimer::fastMs; ++i)
    {
        link().timerTick();
        ASSERT_EQ (finishedCount(), tries) << "tick " << i;
    }
    waitUntilQuiet();
    EXPECT_EQ (finishedCount(), tries);
    EXPECT_EQ (link().getTimerInterval(), LinkTimer::fastMs);
    EXPECT_TRUE (link().getSlotState (0).waitsForDevice());
    EXPECT_TRUE (link().hasUnsentChanges());

    // Only the device's confirmation ends the wait.
    dorna->plugIn();
    ASSERT_TRUE (tickUntil ([this] { return link().getSlotState (0).phase == Phase::sent; }));
    EXPECT_FALSE (link().getSlotState (0).waitsForDevice());
    EXPECT_FALSE (link().hasUnsentChanges());
    expectDeviceHolds (0, 1);
}

TEST_F (DeviceLinkTest, EditsDuringATransferAreSentAfterItAndModeChangesDoNotMixIn)
{
    dorna->setReplyDelayMs (3);
    link().markChanged (0);
    link().updateAndSend();
    ASSERT_TRUE (link().isTransferRunning());
    // While it runs: another mode for the slot, and a name in it.
    store().getSlot (0).setProperty (Tags::current, 4, nullptr);
    store().getControlOfSlot (102, 0).setProperty (Tags::name, "LATE", nullptr);
    EXPECT_TRUE (link().isChanged (0));
    ASSERT_TRUE (test::pumpUntil ([this] { return finishedCount() == 1; }));
    dorna->waitUntilIdle();

    // The transfer under way carried one mode in every message.
    for (const auto& r : dorna->getLog())
    {
        if (r.what.kind == Kind::dataPart || r.what.kind == Kind::textPart || r.what.kind == Kind::digestStore)
        {
            EXPECT_EQ (r.what.mode, 1) << sim::kindName (r.what.kind) << " " << r.what.part;
        }
    }
    EXPECT_EQ (link().getSlotState (0).phase, Phase::changed) << "the edits are still to be sent";

    ASSERT_TRUE (tickUntil ([this] { return link().getSlotState (0).phase == Phase::sent; }));
    expectDeviceHolds (0, 4);
    EXPECT_TRUE (dorna->getSlot (0).textAt (cid2aid (102)).contains ("LATE"));
}

TEST_F (DeviceLinkTest, TransfersNeverOverlap)
{
    dorna->setReplyDelayMs (2);
    for (int s = 0; s < 3; ++s)
        link().markChanged (s);
    link().updateAndSend();
    // Asked again and again while the first runs, each time after the link has told something more.
    const auto told = [this] { return recorder.steps.size() + (int) recorder.states.size(); };
    for (int i = 0; i < 20; ++i)
    {
        link().updateAndSend();
        link().markChanged (i % 3);
        const auto before = told();
        ASSERT_TRUE (test::pumpUntil ([&] { return told() > before || ! link().isTransferRunning(); })) << i;
    }
    ASSERT_TRUE (tickUntil ([this] { return ! link().hasUnsentChanges(); }, 40));

    // The link had one slot sending at a time ...
    int sending = 0, most = 0;
    std::array<Phase, 3> phase {};
    for (const auto& [slot, state] : recorder.states)
    {
        if (state.phase == Phase::sending)
            ++sending;
        else if (phase[(size_t) slot] == Phase::sending)
            --sending;
        phase[(size_t) slot] = state.phase;
        most = std::max (most, sending);
    }
    EXPECT_EQ (most, 1);
    // ... and in the device's log no message of another slot comes between a slot's first data part
    // and its digest store.
    int open = -1;
    for (const auto& r : dorna->getLog())
    {
        if (r.port != dorna->configPort() || r.what.slot < 0)
            continue;
        if (open >= 0)
        {
            EXPECT_EQ (r.what.slot, open) << sim::kindName (r.what.kind);
        }
        if (r.what.kind == Kind::dataPart && r.what.part == 1)
            open = r.what.slot;
        if (r.what.kind == Kind::digestStore)
            open = -1;
    }
    EXPECT_EQ (dorna->getMalformedCount(), 0);
    for (int s = 0; s < 3; ++s)
        expectDeviceHolds (s, store().getModeOfSlot (s));
}

TEST_F (DeviceLinkTest, PortsStayOpenWhileTheDeviceIsThere)
{
    auto vports = midiPorts.currentVirtualPorts();
    link().timerTick();
    auto* handler = link().getMidiInputHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_TRUE (handler->isOpen());
    EXPECT_EQ (link().getDevicePort(), dornaPort);
    for (int i = 0; i < 5; ++i)
    {
        link().timerTick();
        waitUntilQuiet();
        EXPECT_EQ (link().getMidiInputHandler(), handler) << "tick " << i;
    }
    EXPECT_EQ (vports->numOpenInputs(), 1);

    // Gone, the port is dropped; back, it is opened anew.
    dorna->unplug();
    link().timerTick();
    EXPECT_EQ (link().getDevicePort(), "");
    dorna->plugIn();
    link().timerTick();
    EXPECT_EQ (link().getDevicePort(), dornaPort);
    EXPECT_TRUE (link().getMidiInputHandler()->isOpen());
    EXPECT_EQ (recorder.ports, juce::StringArray (dornaPort, juce::String(), dornaPort));
}

TEST_F (DeviceLinkTest, PortsVanishingMidTransferLeaveTheSlotPendingAndItGoesOutWhenTheDeviceIsBack)
{
    dorna->setVanishOnDataPart (2);
    link().markChanged (0);
    link().timerTick();
    ASSERT_TRUE (test::pumpUntil ([this] { return finishedCount() == 1; }));
    EXPECT_EQ (recorder.outcomes[0].second.result.getErrorMessage(), sim::SimDorna::configPortNameFor() + ": device does not exist");
    EXPECT_TRUE (link().isPending (0)) << "not reported as sent";

    // Second failure: given up while the device is away; back, it gets the slot again.
    link().timerTick();
    ASSERT_TRUE (test::pumpUntil ([this] { return ! link().isTransferRunning(); }));
    EXPECT_FALSE (link().isPending (0));
    dorna->setVanishOnDataPart (0);
    dorna->plugIn();
    ASSERT_TRUE (tickUntil ([this] { return link().getSlotState (0).phase == Phase::sent; }));
    expectDeviceHolds (0, 1);
}

TEST_F (DeviceLinkTest, APauseClosesThePortsSendsNothingAndKeepsPendingSlots)
{
    link().timerTick(); // connected, and the host platform announced
    ASSERT_TRUE (test::pumpUntil ([this] { return link().isHostPlatformAnnounced(); }));
    dorna->setReplyDelayMs (5);
    link().markChanged (0);
    link().updateAndSend();
    ASSERT_TRUE (link().isTransferRunning());
    {
        DeviceLink::ScopedPause pause (link());
        ASSERT_TRUE (test::pumpUntil ([&] { return pause.deviceIsFree(); }));
        EXPECT_EQ (midiPorts.currentVirtualPorts()->numOpenInputs(), 0);
        EXPECT_EQ (link().getDevicePort(), "");
        dorna->waitUntilIdle();
        dorna->clearLog();

        store().getControlOfSlot (3, 1).setProperty (Tags::value, 5, nullptr);
        // Whatever a tick sends, it starts inside the tick: on the worker, where nothing runs now.
        for (int i = 0; i < 5; ++i)
        {
            link().timerTick();
            EXPECT_TRUE (quiet()) << "tick " << i;
            ASSERT_TRUE (test::pumpPosted());
        }
        dorna->waitUntilIdle();
        EXPECT_TRUE (dorna->getLog().empty()) << "nothing reaches the device while paused";
        EXPECT_TRUE (link().isPending (0));
        EXPECT_EQ (link().getSlotState (0).phase, Phase::changed);
    }
    ASSERT_TRUE (tickUntil ([this] { return ! link().hasUnsentChanges(); }))
        << (int) link().getSlotState (0).phase << " " << (int) link().getSlotState (1).phase << " "
        << link().getSlotState (0).reason << link().getSlotState (1).reason;
    expectDeviceHolds (0, 1);
    expectDeviceHolds (1, 3);
}

TEST_F (DeviceLinkTest, ClosingDuringATransferIsSafe)
{
    dorna->setReplyDelayMs (5);
    link().markChanged (2);
    link().updateAndSend();
    ASSERT_TRUE (link().isTransferRunning());
    ASSERT_TRUE (test::pumpUntil ([this] { return ! recorder.steps.isEmpty(); })) << "the transfer is under way";
    ASSERT_TRUE (link().isTransferRunning());
    link().removeListener (&recorder);
    scratch->reopen(); // the link goes away mid-transfer
    link().addListener (&recorder);
    EXPECT_EQ (midiPorts.currentVirtualPorts()->numOpenOutputs(), 0);
}

TEST_F (DeviceLinkTest, ASendAskedForDuringTheAnnouncementStartsWhenItEnds)
{
    link().timerTick(); // finds the Dorna and announces the host on the worker
    ASSERT_TRUE (link().isAnnouncing());
    const auto before = finishedCount();
    link().markChanged (1);
    link().updateAndSend();
    // The announcement's end starts the round itself, not the timer's next tick.
    ASSERT_TRUE (test::pumpUntil ([&] { return ! link().isAnnouncing(); }));
    EXPECT_TRUE (link().isTransferRunning() || finishedCount() > before);
    EXPECT_TRUE (test::pumpUntil ([&] { return finishedCount() > before && ! link().isTransferRunning(); }));
    dorna->waitUntilIdle();
    expectDeviceHolds (1, 3);
}

TEST_F (DeviceLinkTest, TheTimerAnnouncesTheHostPlatformUntilDeliveredAndAfterPortChanges)
{
    EXPECT_EQ (link().getAnnouncedPlatform(), runningPlatform());
    link().setAnnouncedPlatform (HostPlatform::macOS);
    tickUntil ([this] { return link().isHostPlatformAnnounced(); }, 3);
    EXPECT_EQ (dorna->getAnnouncements(), std::vector<int> { 1 });

    link().timerTick();
    EXPECT_FALSE (link().isAnnouncing()) << "an announcement starts inside the tick, or not at all";
    waitUntilQuiet();
    EXPECT_EQ (dorna->getAnnouncements().size(), 1u) << "announced once per port list";

    // A new port list (device unplugged, then back) brings another announcement.
    dorna->unplug();
    link().timerTick();
    dorna->plugIn();
    link().setAnnouncedPlatform (HostPlatform::linuxOS);
    tickUntil ([this] { return dorna->getAnnouncements().size() == 2; }, 4);
    EXPECT_EQ (dorna->getAnnouncements(), (std::vector<int> { 1, 0 }));
}

TEST_F (DeviceLinkTest, AnnouncementRules)
{
    auto& host = link();
    EXPECT_TRUE (host.broadcastToTarget (2054, 41, 1));
    dorna->waitUntilIdle();
    EXPECT_TRUE (dorna->getAnnouncements().empty());

    dorna->setReplyDelayMs (5);
    link().markChanged (0);
    link().updateAndSend();
    EXPECT_FALSE (host.broadcastToTarget (2054, 42, 1)) << "not while a transfer is under way";
    ASSERT_TRUE (test::pumpUntil ([this] { return ! link().isTransferRunning(); }));

    EXPECT_TRUE (host.broadcastToTarget (2055, 42, 1)) << "no matching port is still done";
    EXPECT_TRUE (host.broadcastToTarget (2054, 42, 0));
    dorna->waitUntilIdle();
    EXPECT_EQ (dorna->getAnnouncements(), std::vector<int> { 0 });
}

TEST (ReplyStatusTest, DecodesOnlyRepliesAndCountsRefusals)
{
    const struct { juce::MidiMessage m; int checking, data, texts, common, refusals; } cases[] = {
        { juce::MidiMessage (0x9A, 0x21, 127), 0, 0xFF, 0xFF, 0xFF, 0 }, // "not held" is no refusal
        { juce::MidiMessage (0x9A, 0x21, 100), 1, 0xFF, 0xFF, 0xFF, 0 },
        { juce::MidiMessage (0x9A, 0x22, 1), 0xFF, 1, 0xFF, 0xFF, 0 },
        { juce::MidiMessage (0x9A, 0x22, 127), 0xFF, 0, 0xFF, 0xFF, 1 },
        { juce::MidiMessage (0x9A, 0x23, 127), 0xFF, 0xFF, 0, 0xFF, 1 },
        { juce::MidiMessage (0x9A, 0x30, 127), 0xFF, 0xFF, 0xFF, 0, 1 },
        { juce::MidiMessage (0x9A, 0x25, 127), 0xFF, 0xFF, 0xFF, 0xFF, 0 },
        { juce::MidiMessage (0x90, 0x21, 1), 0xFF, 0xFF, 0xFF, 0xFF, 0 },
        { juce::MidiMessage (0x8A, 0x22, 127), 0xFF, 0xFF, 0xFF, 0xFF, 0 },
    };
    for (const auto& c : cases)
    {
        ReplyStatus r;
        r.decode (c.m);
        EXPECT_EQ (r.checkingBit.load(), c.checking) << c.m.getDescription();
        EXPECT_EQ (r.dataBit.load(), c.data);
        EXPECT_EQ (r.textsBit.load(), c.texts);
        EXPECT_EQ (r.commonBit.load(), c.common);
        EXPECT_EQ (r.refusals(), c.refusals);
    }

    // A frozen handler decodes nothing.
    ports::MidiPorts midiPorts;
    ReplyStatus r;
    MidiInputHandler handler (midiPorts, r);
    handler.setFrozen (true);
    handler.handleIncomingMidiMessage (nullptr, juce::MidiMessage (0x9A, 0x21, 1));
    EXPECT_EQ (r.checkingBit.load(), 0xFF);
}

TEST (ReplyStatusTest, HalfOpenPortsAreNotOpen)
{
    ports::MidiPorts midiPorts;
    auto vports = midiPorts.useVirtualPorts();
    auto onlyOut = vports->publish ("Lonely Dorna", [] (const juce::MidiMessage&) {}, ports::VirtualPorts::Direction::hostOutput);
    ReplyStatus r;
    MidiInputHandler handler (midiPorts, r);
    handler.start ("Lonely Dorna");
    EXPECT_NE (handler.getOutput(), nullptr);
    EXPECT_FALSE (handler.isOpen());
    EXPECT_TRUE (handler.isFrozen());
}

TEST (LinkTimerTest, BacksOffTheLongerNothingChanges)
{
    const struct
    {
        juce::uint32 quietMs;
        int intervalMs;
    } cases[] = {
        { 0, LinkTimer::fastMs },          { 1999, LinkTimer::fastMs }, { 2000, 1000 }, { 9999, 1000 },
        { 10000, LinkTimer::slowMs },      { 3600000, LinkTimer::slowMs },
        { 0xffffffffu, LinkTimer::slowMs }, // the clock's whole range: never faster again by itself
    };
    for (const auto& c : cases)
        EXPECT_EQ (LinkTimer::backOffInterval (c.quietMs), c.intervalMs) << c.quietMs << " ms quiet";

    // Never faster than today's search, never slower than the pace of pending slots, never faster
    // after a longer quiet.
    int previous = LinkTimer::fastMs;
    for (juce::uint32 quiet = 0; quiet < 120000; quiet += 50)
    {
        const int interval = LinkTimer::backOffInterval (quiet);
        ASSERT_GE (interval, previous) << quiet;
        ASSERT_LE (interval, LinkTimer::slowMs) << quiet;
        previous = interval;
    }
}

TEST_F (DeviceLinkTest, LooksForTheDeviceLessOftenWhileNothingChangesAndOftenAgainWhenSomethingDoes)
{
    juce::uint32 now = 100000;
    link().setClock ([&now] { return now; });
    const auto tickAfter = [&] (juce::uint32 ms) {
        now += ms;
        link().timerTick();
        waitUntilQuiet();
        return link().getTimerInterval();
    };

    // Unplugged: the ports vanish, which is a change.
    dorna->unplug();
    const struct
    {
        juce::uint32 afterMs;
        int intervalMs;
        const char* when;
    } waiting[] = {
        { 0, LinkTimer::fastMs, "as the ports vanish" },
        { 1500, LinkTimer::fastMs, "1.5 s later" },
        { 1000, 1000, "2.5 s later" },
        { 7000, 1000, "9.5 s later" },
        { 1000, LinkTimer::slowMs, "10.5 s later" },
        { 3600000, LinkTimer::slowMs, "an hour later" },
    };
    for (const auto& step : waiting)
        EXPECT_EQ (tickAfter (step.afterMs), step.intervalMs) << step.when;
    EXPECT_TRUE (link().getDevicePort().isEmpty());

    // The Dorna comes: it is connected at the next look, and looked at often again.
    dorna->plugIn();
    EXPECT_EQ (tickAfter (LinkTimer::slowMs), LinkTimer::fastMs);
    EXPECT_EQ (link().getDevicePort(), dornaPort);
    EXPECT_EQ (tickAfter (3000), 1000);
    EXPECT_EQ (tickAfter (20000), LinkTimer::slowMs);

    // An edit: tried at the pace of pending slots, then looked at often while it is fresh.
    store().getControlOfSlot (101, 0).setProperty (Tags::name, "AGAIN", nullptr);
    EXPECT_EQ (tickAfter (0), LinkTimer::slowMs) << "pending";
    ASSERT_TRUE (test::pumpUntil ([this] { return link().getSlotState (0).phase == Phase::sent; }));
    EXPECT_EQ (tickAfter (100), LinkTimer::fastMs);
    EXPECT_EQ (tickAfter (30000), LinkTimer::slowMs);
}
