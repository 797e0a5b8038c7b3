/*
 * Checks that edits made on the MIDI page reach a simulated Dorna byte for byte. The fixture calls
 * startDevice after switching its ports to virtual ones and before building the scratch core, so
 * the simulator's ports exist when the link opens. Each test sets a mode, clicks controls and
 * chooses items as the user would. It then runs the link with send() and compares the device's
 * 8-byte records and texts with fixed bytes.
 */
#include "MidiPageFixture.h"

#include "model/FactoryTables.h"
#include "sim/SimDorna.h"

using namespace korvel;
using Phase = DeviceLink::SlotPhase;

namespace
{
using Record = std::array<int, 8>;

// Messages made on the MIDI page, found on a simulated Dorna.
class MidiPageDeviceTest : public test::MidiPageFixture
{
protected:
    // The simulator publishes its ports on midiPorts. stopDevice runs in TearDown only after the
    // editor and the core are gone, so nothing still talks to the device.
    void startDevice() override { dorna = sim::SimDorna::startOnVirtualPorts (midiPorts); }
    void stopDevice() override { dorna.reset(); }

    // Runs the link's ticks until the slot is on the device.
    void send (int slot)
    {
        auto& link = scratch->link();
        // The loop gives up after 20 ticks; each tick must settle, and the phase must end as sent.
        for (int i = 0; i < 20 && link.getSlotState (slot).phase != Phase::sent; ++i)
            ASSERT_TRUE (test::tickAndSettle (link));
        ASSERT_EQ (link.getSlotState (slot).phase, Phase::sent);
        // Reading the device's slot before it is idle could see a half-written block. A malformed
        // count of zero means every message the link sent parsed on the device.
        ASSERT_TRUE (dorna->waitUntilIdle());
        EXPECT_EQ (dorna->getMalformedCount(), 0);
    }

    Record recordOnDevice (int slot, int aid)
    {
        // The mapping block holds 8 bytes per record, indexed by the record number aid; aid 115
        // reads bytes 920 to 927.
        const auto held = dorna->getSlot (slot).mappingBlock;
        Record r {};
        for (size_t i = 0; i < r.size(); ++i)
            r[i] = (int) static_cast<const uint8_t*> (held.getData())[(size_t) aid * 8 + i];
        return r;
    }

    // Clicks slot selector `slot` on the surface.
    void selectSlot (int slot)
    {
        main->getMixerSection().slotBtns[(size_t) slot].triggerClick();
        // setMode writes to the store's current slot, so the click must have taken effect before a
        // test sets a mode for this slot.
        ASSERT_TRUE (test::pumpUntil ([&] { return store().getSlotIndex() == slot; }));
        settle();
    }

    std::unique_ptr<sim::SimDorna> dorna;
};
} // namespace

TEST_F (MidiPageDeviceTest, MidiMessagesReachTheDeviceByteExact)
{
    // Mode 1 gives the Mackie face, where the type, channel and value boxes hold a MIDI message.
    setMode (1);
    // Knob 1 (record 115): CC 7 on channel 3, numerical.
    select (1);
    chooseText (page().typeBox, "CC");
    chooseText (page().chanBox, "3");
    chooseText (page().valueBox, "7) Volume*(GM)");
    chooseText (page().rotaBox, "2) Numerical");
    // LCD button 101 (record 0): note C4 on channel 2, named.
    select (101);
    chooseText (page().typeBox, "Note");
    chooseText (page().chanBox, "2");
    chooseText (page().valueBox, "60)  C4");
    typeName ("KICK");

    send (0);
    // The channel is sent zero-based: channel 3 is 0x02, and CC 7 is 0x07. In the next record,
    // channel 2 is 0x01 and note 60 is 0x3C.
    EXPECT_EQ (recordOnDevice (0, 115), (Record { 0x0B, 0x0B, 0x02, 0x07, 0x40, 0x00, 0x00, 0x10 }));
    EXPECT_EQ (recordOnDevice (0, 0), (Record { 0x09, 0x09, 0x01, 0x3C, 0x7F, 0x00, 0x00, 0x00 }));
    EXPECT_EQ (dorna->getSlot (0).textAt (0), juce::String ("\x03  KICK          "));
}

TEST_F (MidiPageDeviceTest, HuiPairsReachTheDeviceByteExact)
{
    // The slot is selected first because setMode sets the mode of whichever slot is current.
    selectSlot (1);
    setMode (3);
    select (105);
    chooseText (page().typeBox, "1) Stop");
    // A pair no function has: value 1 = 0x1C, value 2 = 0x48.
    select (106);
    chooseText (page().chanBox, "0x1C");
    chooseText (page().valueBox, "0x48");
    // Choosing the two values alone switches the type box to the user-defined function.
    ASSERT_EQ (page().typeBox.getText(), "120) (user define)");
    // MON button 1: 0x00 and 0x41 are SEL 1.
    select (10);
    chooseText (page().chanBox, "0x00");
    chooseText (page().valueBox, "0x41");
    ASSERT_EQ (page().typeBox.getText(), "80) SEL 1");
    select (19);
    chooseText (page().typeBox, "8) VolumeM");

    send (1);
    const auto& factory = factoryTableForMode (3);
    // The last byte is expected to be the factory table's byte 6 with its top bit cleared, so the
    // page's edits leave it as the factory set it.
    const auto flags = [&] (int aid) { return factory[(size_t) aid][6] & 0x7F; };
    // Stop's pair 0x0E and 0x43 sits at bytes 4 and 6 of the record. The user's pair 0x1C and 0x48
    // sits at the same bytes in the next record.
    EXPECT_EQ (recordOnDevice (1, 4), (Record { 0x1B, 0x0B, 0x00, 0x0F, 0x0E, 0x2F, 0x43, flags (4) }));
    EXPECT_EQ (recordOnDevice (1, 5), (Record { 0x1B, 0x0B, 0x00, 0x0F, 0x1C, 0x2F, 0x48, flags (5) }));
    EXPECT_EQ (recordOnDevice (1, 106), (Record { 0x1B, 0x0B, 0x00, 0x0F, 0x00, 0x2F, 0x41, flags (106) }));
    // The master fader's own message, not a button's.
    EXPECT_EQ (recordOnDevice (1, 135), (Record { 0x1B, 0x0B, 0x00, 0x08, 0x00, 0x28, 0x00, flags (135) }));
    EXPECT_EQ (dorna->getSlot (1).textAt (4), juce::String ("\x03  Stop          "));
    // A pair without a function is named from its two values, as on the MIDI page.
    EXPECT_EQ (dorna->getSlot (1).textAt (5), juce::String ("\x01 #1C48          "));
}
