#include "MidiPageFixture.h"

#include "editor/StatusLine.h"
#include "sim/SimDorna.h"

using namespace korvel;
using Phase = DeviceLink::SlotPhase;

TEST (StatusLine, SaysOnlyWhatIsKnown)
{
    const StatusLine::Slot none {}, changed { true, { Phase::changed, {} } }, sending { true, { Phase::sending, {} } },
        sent { true, { Phase::sent, {} } }, idle { true, { Phase::idle, {} } },
        failed { true, { Phase::failed, "No answer from the device" } }, givenUp { true, { Phase::givenUp, "Failed to send texts!" } },
        noDevice { true, { Phase::givenUp, "No device selected" } }, noDeviceYet { true, { Phase::failed, "No device selected" } },
        givenUpWithoutDaw { false, { Phase::givenUp, "No device selected" } }, changedWithoutDaw { false, { Phase::changed, {} } };
    const juce::String port = "Dorna Port 1";
    const struct
    {
        std::array<StatusLine::Slot, 3> slots;
        juce::String port, settings, text;
        bool waiting;
        juce::String tooltipLine = {}; // one line the tooltip must hold
    } cases[] = {
        { { none, none, none }, {}, {}, "No Dorna connected", false },
        { { changed, none, sent }, {}, {}, "No Dorna connected, waiting: slot 1", true },
        // Without a device the link tries twice and gives up; the slots still wait, however long.
        { { noDeviceYet, noDevice, changed }, {}, {}, "No Dorna connected, waiting: slots 1, 2, 3", true,
          "slot 1: failed (No device selected), tried again soon" },
        { { noDevice, noDevice, noDevice }, {}, {}, "No Dorna connected, waiting: slots 1, 2, 3", true,
          "slot 1: not sent (No device selected)" },
        { { sent, none, noDevice }, {}, {}, "No Dorna connected, waiting: slot 3", true, "slot 1: on the Dorna" },
        { { idle, idle, sent }, {}, {}, "No Dorna connected", false, "slot 1: not sent in this run" },
        // A slot without a DAW has nothing to send, whatever the link last did with it.
        { { givenUpWithoutDaw, changedWithoutDaw, none }, {}, {}, "No Dorna connected", false,
          "slot 1: no DAW chosen, nothing to send" },
        { { sent, givenUpWithoutDaw, sent }, port, {}, "Slots 1, 3 on the Dorna; no DAW in slot 2", false },
        // No DAW anywhere: nothing was sent, and the line does not claim otherwise.
        { { none, none, none }, port, {}, "No DAW chosen yet: nothing to send", false },
        { { changed, none, none }, port, {}, "Waiting to send: slot 1", true },
        { { changed, changed, none }, port, {}, "Waiting to send: slots 1, 2", true },
        { { sending, changed, none }, port, {}, "Sending slot 1...", true },
        { { sent, none, sent }, port, {}, "Slots 1, 3 on the Dorna; no DAW in slot 2", false },
        { { sent, sent, sent }, port, {}, "All slots are on the Dorna", false },
        { { idle, none, none }, port, {}, "Not sent in this run: slot 1", false },
        { { failed, sent, none }, port, {}, "slot 1 not sent: No answer from the device", true },
        // Given up on a connected device: not on it, so it still waits.
        { { sent, givenUp, none }, port, {}, "slot 2 not sent: Failed to send texts!", true,
          "slot 2: not sent (Failed to send texts!)" },
        { { sent, givenUp, sent }, port, {}, "slot 2 not sent: Failed to send texts!", true },
        { { sent, sent, sent }, port, "Could not write /x/Dorna.conf: No space left on device",
          "Settings not saved: Could not write /x/Dorna.conf: No space left on device", false },
        { { sent, givenUp, sent }, port, "Could not write /x/Dorna.conf: No space left on device",
          "Settings not saved: Could not write /x/Dorna.conf: No space left on device", true },
    };
    for (const auto& c : cases)
    {
        const auto line = StatusLine::describe (c.slots, c.port, c.settings);
        EXPECT_EQ (line.text, c.text);
        EXPECT_EQ (line.waiting, c.waiting) << c.text;
        EXPECT_TRUE (line.tooltip.startsWith (c.port.isEmpty() ? "No device" : "Device: " + c.port)) << line.tooltip;
        if (c.tooltipLine.isNotEmpty())
        {
            EXPECT_TRUE (juce::StringArray::fromLines (line.tooltip).contains (c.tooltipLine)) << line.tooltip;
        }
    }
}

namespace
{
// The editor's status line while a simulated Dorna takes (or refuses) what is sent to it.
class StatusLineDeviceTest : public test::MidiPageFixture
{
protected:
    void startDevice() override { dorna = sim::SimDorna::startOnVirtualPorts (midiPorts); }
    void stopDevice() override { dorna.reset(); }

    juce::String status()
    {
        settle();
        return main->getStatusText();
    }

    // One tick of the device-link timer, and what it starts (a transfer, an announcement), to its end.
    void tick()
    {
        EXPECT_TRUE (test::tickAndSettle (scratch->link()));
        dorna->waitUntilIdle();
    }

    // Ticks as the timer would until `done` (at most maxTicks); false when it never came.
    bool tickUntil (const std::function<bool()>& done, int maxTicks = 20)
    {
        for (int i = 0; i < maxTicks && ! done(); ++i)
            tick();
        return done();
    }

    // The link tries the slot no more until it is edited again or a device comes.
    bool leftAlone (int slot)
    {
        const auto& link = scratch->link();
        return link.getSlotState (slot).phase == DeviceLink::SlotPhase::givenUp && ! link.isPending (slot)
               && ! link.isChanged (slot);
    }

    // A minute of the link's idle ticks (at the fastest pace it ever ticks).
    void aMinuteOfTicks()
    {
        for (int i = 0; i < 60 * 1000 / LinkTimer::fastMs; ++i)
            tick();
    }

    bool titleMarked() { return main->currentTitle().endsWith (" *"); }

    std::unique_ptr<sim::SimDorna> dorna;
};
} // namespace

TEST_F (StatusLineDeviceTest, FollowsTheDeviceFromNoDawToSentAndFailed)
{
    auto& link = scratch->link();
    link.timerTick(); // finds the device, and announces the host on the worker
    ASSERT_TRUE (test::pumpUntil ([&] { return ! link.isAnnouncing(); }));
    EXPECT_EQ (status(), "No DAW chosen yet: nothing to send");

    setMode (2);
    EXPECT_EQ (status(), "Waiting to send: slot 1");
    EXPECT_TRUE (main->currentTitle().endsWith (" *"));

    dorna->setReplyDelayMs (60);
    link.updateAndSend();
    EXPECT_EQ (status(), "Sending slot 1...");
    ASSERT_TRUE (test::pumpUntil ([&] { return ! link.isTransferRunning(); }));
    dorna->setReplyDelayMs (0);
    EXPECT_EQ (status(), "Slot 1 on the Dorna; no DAW in slots 2, 3");
    EXPECT_FALSE (main->currentTitle().endsWith ("*"));

    // A refusal names the slot and the reason; the title keeps its mark while it is tried again.
    dorna->setRefuseDigestStore (true);
    store().getControl (101).setProperty (Tags::name, "Edited", nullptr);
    tick();
    EXPECT_EQ (status(), "slot 1 not sent: Failed to send texts!");
    EXPECT_TRUE (main->currentTitle().endsWith (" *"));

    // "Remove this DAW": nothing on the device is claimed for the slot any more.
    main->removeThisDaw();
    EXPECT_EQ (status(), "No DAW chosen yet: nothing to send");
}

TEST_F (StatusLineDeviceTest, WithNoDornaEditsStillWaitAfterTheLinkStopsTrying)
{
    dorna->unplug();
    auto& link = scratch->link();
    // The minute passes in ticks, not on the link's clock: its back-off stays at the first step.
    link.setClock ([] { return juce::uint32 { 5000 }; });
    for (int slot = 0; slot < 3; ++slot)
        store().getSlot (slot).setProperty (Tags::current, 2 + slot, nullptr);
    EXPECT_EQ (status(), "No Dorna connected, waiting: slots 1, 2, 3");
    EXPECT_TRUE (titleMarked());

    ASSERT_TRUE (tickUntil ([&] { return leftAlone (0) && leftAlone (1) && leftAlone (2); }));
    aMinuteOfTicks();
    EXPECT_EQ (link.getTimerInterval(), LinkTimer::fastMs) << "the link ticks at its idle pace";
    ASSERT_TRUE (leftAlone (0));
    EXPECT_EQ (status(), "No Dorna connected, waiting: slots 1, 2, 3");
    EXPECT_TRUE (titleMarked());
    EXPECT_TRUE (juce::StringArray::fromLines (main->currentStatus().tooltip).contains ("slot 1: not sent (No device selected)"))
        << main->currentStatus().tooltip;

    // The Dorna comes: it gets every slot, and then nothing waits.
    dorna->plugIn();
    ASSERT_TRUE (tickUntil ([&] { return ! link.hasUnsentChanges(); }));
    EXPECT_EQ (status(), "All slots are on the Dorna");
    EXPECT_FALSE (titleMarked());
}

TEST_F (StatusLineDeviceTest, TheMarkGoesOnlyWhenEverySlotWithADawIsConfirmed)
{
    auto& link = scratch->link();
    const auto phase = [&] (int slot) { return link.getSlotState (slot).phase; };
    store().getSlot (0).setProperty (Tags::current, 2, nullptr);
    store().getSlot (1).setProperty (Tags::current, 5, nullptr);
    // Slot 3 has no DAW; an edit there has nothing to send and never makes anything wait.
    store().getControlOfSlot (101, 2).setProperty (Tags::name, "NO DAW", nullptr);

    // A Dorna that refuses everything: both slots are tried twice, then left alone.
    dorna->setNegativeDataPart (1);
    ASSERT_TRUE (tickUntil ([&] { return leftAlone (0) && leftAlone (1); }));
    aMinuteOfTicks();
    EXPECT_EQ (status(), "slot 2 not sent: Failed to send data!");
    EXPECT_TRUE (titleMarked()) << "given up on the device, the slots are not on it";

    // Slot 1 confirmed, slot 2 still given up: the mark stays.
    dorna->setNegativeDataPart (0);
    store().getControlOfSlot (101, 0).setProperty (Tags::name, "AGAIN", nullptr);
    ASSERT_TRUE (tickUntil ([&] { return phase (0) == DeviceLink::SlotPhase::sent; }));
    EXPECT_EQ (phase (1), DeviceLink::SlotPhase::givenUp);
    EXPECT_EQ (status(), "slot 2 not sent: Failed to send data!");
    EXPECT_TRUE (titleMarked());

    // Both confirmed: the mark goes, though the link still holds slot 3's edit.
    store().getControlOfSlot (101, 1).setProperty (Tags::name, "AGAIN", nullptr);
    ASSERT_TRUE (tickUntil ([&] { return phase (1) == DeviceLink::SlotPhase::sent; }));
    EXPECT_EQ (status(), "Slots 1, 2 on the Dorna; no DAW in slot 3");
    EXPECT_FALSE (titleMarked());
    EXPECT_NE (phase (2), DeviceLink::SlotPhase::sent);
}
