#include "MidiPageFixture.h"

#include "editor/StatusLine.h"
#include "sim/SimDorna.h"

using namespace NsDorna;
using Phase = DeviceLink::SlotPhase;

TEST (StatusLine, SaysOnlyWhatIsKnown)
{
    const StatusLine::Slot none {}, changed { true, { Phase::changed, {} } }, sending { true, { Phase::sending, {} } },
        sent { true, { Phase::sent, {} } }, idle { true, { Phase::idle, {} } },
        failed { true, { Phase::failed, "No answer from the device" } }, givenUp { true, { Phase::givenUp, "Failed to send texts!" } };
    const juce::String port = "Dorna Port 1";
    const struct
    {
        std::array<StatusLine::Slot, 3> slots;
        juce::String port, settings, text;
        bool waiting;
    } cases[] = {
        { { none, none, none }, {}, {}, "No Dorna connected", false },
        { { changed, none, sent }, {}, {}, "No Dorna connected, waiting: slot 1", true },
        // No DAW anywhere: nothing was sent, and the line does not claim otherwise.
        { { none, none, none }, port, {}, "No DAW chosen yet: nothing to send", false },
        { { changed, none, none }, port, {}, "Waiting to send: slot 1", true },
        { { changed, changed, none }, port, {}, "Waiting to send: slots 1, 2", true },
        { { sending, changed, none }, port, {}, "Sending slot 1...", true },
        { { sent, none, sent }, port, {}, "Slots 1, 3 on the Dorna; no DAW in slot 2", false },
        { { sent, sent, sent }, port, {}, "All slots are on the Dorna", false },
        { { idle, none, none }, port, {}, "Not sent in this run: slot 1", false },
        { { failed, sent, none }, port, {}, "slot 1 not sent: No answer from the device", true },
        { { sent, givenUp, none }, port, {}, "slot 2 not sent: Failed to send texts!", false },
        { { sent, sent, sent }, port, "Could not write /x/Dorna.conf: No space left on device",
          "Settings not saved: Could not write /x/Dorna.conf: No space left on device", false },
    };
    for (const auto& c : cases)
    {
        const auto line = StatusLine::describe (c.slots, c.port, c.settings);
        EXPECT_EQ (line.text, c.text);
        EXPECT_EQ (line.waiting, c.waiting) << c.text;
        EXPECT_TRUE (line.tooltip.startsWith (c.port.isEmpty() ? "No device" : "Device: " + c.port)) << line.tooltip;
    }
}

namespace
{
// The editor's status line while a simulated Dorna takes (or refuses) what is sent to it.
class StatusLineDeviceTest : public test::MidiPageFixture
{
protected:
    void startDevice() override { dorna = sim::SimDorna::startOnVirtualPorts(); }
    void stopDevice() override { dorna.reset(); }

    juce::String status()
    {
        settle();
        return main->getStatusText();
    }

    // One tick of the device-link timer, and the transfer it starts, to its end.
    void tick()
    {
        auto& link = scratch->link();
        link.timerTick();
        test::pumpUntil ([&] { return ! link.isTransferRunning(); });
        dorna->waitUntilIdle();
    }

    std::unique_ptr<sim::SimDorna> dorna;
};
} // namespace

TEST_F (StatusLineDeviceTest, FollowsTheDeviceFromNoDawToSentAndFailed)
{
    auto& link = scratch->link();
    link.timerTick(); // finds the device
    EXPECT_EQ (status(), "No DAW chosen yet: nothing to send");

    setMode (2);
    EXPECT_EQ (status(), "Waiting to send: slot 1");
    EXPECT_TRUE (main->currentTitle().endsWith (" *"));

    dorna->setReplyDelayMs (60);
    link.updateAndSend();
    EXPECT_EQ (status(), "Sending slot 1...");
    test::pumpUntil ([&] { return ! link.isTransferRunning(); });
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
