/*
 * Tests the simulated Dorna from the host's side on virtual MIDI ports: the fixture opens the
 * device's configuration port, sends raw bytes built here, waits until the device is idle and then
 * collects what HostInput received. The message builders lay out the protocol on their own,
 * separately from the editor's builders, and verdict reduces the replies to the answer carried by
 * a single reply note. The tests cover port naming, storing a slot and its digest, rejecting
 * malformed messages, fault switches (negative parts, silence, delay, vanishing ports),
 * announcements, strays, and teardown with an answer still pending.
 */
#include "device/DeviceNames.h"
#include "device/Product.h"
#include "sim/SimDorna.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>

using namespace korvel;
using sim::SimDorna;
using Kind = sim::Inspected::Kind;
using Bytes = std::vector<juce::uint8>;

namespace
{
// The host's end: what arrives on the input it opened, and whether it came on the message thread.
struct HostInput : juce::MidiInputCallback
{
    // May run on a thread other than the test's, hence the lock on the list and the atomic flag.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            onMessageThread = true;
        std::lock_guard<std::mutex> l (lock);
        received.push_back (m);
    }

    std::vector<juce::MidiMessage> take()
    {
        std::lock_guard<std::mutex> l (lock);
        // Swaps the list out under the lock, so no message slips in between copying and clearing.
        return std::exchange (received, {});
    }

    std::mutex lock;
    std::vector<juce::MidiMessage> received;
    std::atomic<bool> onMessageThread { false };
};

// Messages as the protocol lays them out, built here independently of the editor's builders.
Bytes head (int command, int slot, int mode)
{
    // Byte 6 packs slot and mode: the slot shifted into bits 5 and 6 with the mode or'ed in, so
    // slot 2, mode 18 gives 0x40 | 0x12 = 0x52, and slot 3, mode 1 gives 0x61.
    return { 0xF0, 0x1D, 0x03, 0x10, 0x06, (juce::uint8) command, (juce::uint8) (((slot << 5) & 0x60) | mode) };
}

juce::MidiMessage message (const Bytes& b) { return juce::MidiMessage (b.data(), (int) b.size()); }

// Layout used by the malformed cases: bytes 0–4 the header, 5 the command, 6 slot and mode, 7 the
// digest, 8 the closing 0xF7.
Bytes digestBytes (int command, int slot, int mode, int digest)
{
    auto b = head (command, slot, mode);
    b.push_back ((juce::uint8) digest);
    b.push_back (0xF7);
    return b;
}

Bytes dataPartBytes (int slot, int mode, int part, const Bytes& block)
{
    auto b = head (0x25, slot, mode);
    b.push_back ((juce::uint8) part);
    b.push_back (40);
    // Part p starts at byte (p-1)*320; parts 1–5 carry 320 bytes and part 6 the last 208, so six
    // parts cover 5 × 320 + 208 = 1808. Byte 7 holds the part number and byte 8 the count 40.
    const size_t from = (size_t) (part - 1) * 320, n = part == 6 ? 208 : 320;
    b.insert (b.end(), block.begin() + (long) from, block.begin() + (long) (from + n));
    b.push_back (0xF7);
    return b;
}

Bytes textPartBytes (int slot, int mode, int part, const Bytes& texts)
{
    auto b = head (0x26, slot, mode);
    b.push_back ((juce::uint8) part);
    b.push_back (16);
    // Five parts of 272 bytes cover 1360; 272 = 16 × 17, matching the 16 after the part number and
    // the 17-byte texts that textAt reads.
    const size_t from = (size_t) (part - 1) * 272;
    b.insert (b.end(), texts.begin() + (long) from, texts.begin() + (long) (from + 272));
    b.push_back (0xF7);
    return b;
}

Bytes randomSevenBit (size_t n, unsigned seed)
{
    // Seeded, so each payload is the same on every run.
    std::mt19937 rng (seed);
    Bytes b (n);
    for (auto& x : b)
        x = (juce::uint8) (rng() & 0x7F);
    return b;
}

Bytes bytesOf (const juce::MemoryBlock& m) { return Bytes (m.begin(), m.end()); }

// -1: no reply; 0: negative; 1: positive.
int verdict (const std::vector<juce::MidiMessage>& replies, int note)
{
    // Also -2 for more than one reply and -3 for a single reply that is not a three-byte 0x9A note
    // on the expected note; velocity 127 is the negative answer and any other velocity the
    // positive one.
    if (replies.size() != 1)
        return replies.empty() ? -1 : -2;
    const auto* d = replies[0].getRawData();
    if (replies[0].getRawDataSize() != 3 || d[0] != 0x9A || d[1] != note)
        return -3;
    return d[2] == 127 ? 0 : 1;
}

class SimDornaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dorna = SimDorna::startOnVirtualPorts (midiPorts);
        connect();
    }

    // Closes the host's input and output before the device goes.
    void TearDown() override
    {
        in.reset();
        out.reset();
        dorna.reset();
    }

    // To the configuration port unless told another.
    void connect (int port = 0)
    {
        // Port 0 means the device's configuration port.
        if (port == 0)
            port = dorna->configPort();
        out = midiPorts.openOutput (dorna->portName (port));
        in = midiPorts.openInput (dorna->inputPortName (port), &host);
        ASSERT_NE (out, nullptr);
        ASSERT_NE (in, nullptr);
        // The input only delivers to HostInput once started.
        in->start();
    }

    // Sends one message and returns what came back once the device has done with it.
    std::vector<juce::MidiMessage> send (const Bytes& b)
    {
        out->sendMessageNow (message (b));
        // Waits until the device has finished, so its replies are already in HostInput when they
        // are taken; EXPECT lets the test go on after a timeout.
        EXPECT_TRUE (dorna->waitUntilIdle());
        return host.take();
    }

    ports::MidiPorts midiPorts;
    std::unique_ptr<SimDorna> dorna;
    HostInput host;
    std::unique_ptr<ports::Output> out;
    std::unique_ptr<ports::Input> in;
};
} // namespace

// The four ports of a real Dorna, named as each system names them; the editor's port filter leaves it
// the port that speaks the mapping protocol, and the firmware tool's filter every port.
TEST_F (SimDornaTest, ShowsTheFourPortsOfARealDorna)
{
    using sim::PortNaming;
    // Windows naming gives the first port the bare device name and the others MIDIOUTn or MIDIINn
    // names; numbered naming uses one form on both sides.
    const struct { PortNaming naming; juce::StringArray outputs, inputs; juce::String picked; juce::StringArray listed; } cases[] = {
        { PortNaming::numbered, { "Dorna Port 1", "Dorna Port 2", "Dorna Port 3", "Dorna Port 4" },
          { "Dorna Port 1", "Dorna Port 2", "Dorna Port 3", "Dorna Port 4" }, "Dorna Port 4",
          { "Dorna Port 1", "Dorna Port 2", "Dorna Port 3", "Dorna Port 4" } },
        { PortNaming::windows, { "Dorna", "MIDIOUT2 (Dorna)", "MIDIOUT3 (Dorna)", "MIDIOUT4 (Dorna)" },
          { "Dorna", "MIDIIN2 (Dorna)", "MIDIIN3 (Dorna)", "MIDIIN4 (Dorna)" }, "MIDIOUT4 (Dorna)", { "Dorna" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.picked);
        // Each case starts a fresh device with its own naming, so the old ports are closed first.
        in.reset();
        out.reset();
        dorna.reset();
        sim::SimDornaOptions options;
        options.naming = c.naming;
        dorna = SimDorna::startOnVirtualPorts (midiPorts, options);
        EXPECT_EQ (midiPorts.getOutputNames(), c.outputs);
        EXPECT_EQ (midiPorts.getInputNames(), c.inputs);
        // Every port name, in either form, must map to product ID 2054.
        for (const auto& n : c.outputs)
            EXPECT_EQ (static_cast<int> (korvel::Product::pidFromDeviceName (n)), 2054) << n;
        EXPECT_EQ (korvel::countTargetDevices (midiPorts, 2054, {}), 1);

        // The link picks port 4 by its number in either form; the lists shown to the user leave out
        // Windows' further ports, which are the firmware tool's.
        EXPECT_EQ (korvel::targetPortWithHighestNumber (midiPorts.getOutputNames(), 2054, true), c.picked);
        // The device's configuration port is the one the link picks, in both forms.
        EXPECT_EQ (dorna->configPortName(), c.picked);
        EXPECT_EQ (SimDorna::configPortNameFor (options), c.picked);
        // The user's list keeps all four numbered ports but only the bare Windows port.
        EXPECT_EQ (korvel::DeviceHelpers::getFilteredPortNames (midiPorts, true, true, false, {}), c.listed);
        korvel::ProductState toolMode;
        toolMode.usesBootloaderTool = true;
        // With the bootloader tool in use, the count is 3 for Windows naming and 4 for numbered.
        EXPECT_EQ (korvel::DeviceHelpers::getFilteredPortNames (midiPorts, true, true, false, toolMode).size(),
                   c.naming == PortNaming::windows ? 3 : 4);

        // And it answers there, through the input twin of its port.
        connect();
        // The first query on a fresh device gets the negative answer.
        EXPECT_EQ (verdict (send (digestBytes (0x21, 0, 1, 7)), 0x21), 0) << "answered: it holds nothing yet";
    }
}

TEST_F (SimDornaTest, StoresAWholeSlotAndThenHoldsItsDigest)
{
    const int slot = 2, mode = 18, digest = 0x74;
    // 1808 bytes of mapping and 1360 of text, the full sizes the part builders slice.
    const auto block = randomSevenBit (1808, 1);
    const auto texts = randomSevenBit (1360, 2);

    // Queries are answered on note 0x21, data parts on 0x22, and text parts and the store on 0x23.
    EXPECT_EQ (verdict (send ({ 0xEF, 0x7F, 0x7F }), 0x21), -1) << "the filler is not answered";
    EXPECT_EQ (verdict (send (digestBytes (0x21, slot, mode, digest)), 0x21), 0) << "a new device holds nothing";
    for (int part = 1; part <= 6; ++part)
        EXPECT_EQ (verdict (send (dataPartBytes (slot, mode, part, block)), 0x22), 1) << part;
    for (int part = 1; part <= 5; ++part)
        EXPECT_EQ (verdict (send (textPartBytes (slot, mode, part, texts)), 0x23), 1) << part;
    // Command 0x24 stores the digest once all parts are in.
    EXPECT_EQ (verdict (send (digestBytes (0x24, slot, mode, digest)), 0x23), 1);

    const auto held = dorna->getSlot (slot);
    EXPECT_EQ (bytesOf (held.mappingBlock), block);
    EXPECT_EQ (bytesOf (held.textBlock), texts);
    // Text 79 starts at 79 × 17 = 1343 and ends at byte 1360, the last of the block.
    EXPECT_EQ (held.textAt (79), juce::String::fromUTF8 ((const char*) texts.data() + 79 * 17, 17));
    EXPECT_EQ (held.mode, mode);
    EXPECT_EQ (held.digest, digest);
    // An untouched slot has digest -1 and an all-zero mapping block.
    EXPECT_EQ (dorna->getSlot (0).digest, -1);
    EXPECT_EQ (bytesOf (dorna->getSlot (0).mappingBlock), Bytes (1808, 0));

    // Positive only for that slot, mode and digest.
    EXPECT_EQ (verdict (send (digestBytes (0x21, slot, mode, digest)), 0x21), 1);
    // Mode 17 instead of 18, the digest plus one, and slot 1 each get the negative answer.
    EXPECT_EQ (verdict (send (digestBytes (0x21, slot, 17, digest)), 0x21), 0);
    EXPECT_EQ (verdict (send (digestBytes (0x21, slot, mode, digest + 1)), 0x21), 0);
    EXPECT_EQ (verdict (send (digestBytes (0x21, 1, mode, digest)), 0x21), 0);

    // A part arriving after the store means the slot's mapping is being replaced: no longer held.
    send (dataPartBytes (slot, mode, 1, block));
    // Replacing a part clears the held digest, so the same query that was positive is now
    // negative.
    EXPECT_EQ (verdict (send (digestBytes (0x21, slot, mode, digest)), 0x21), 0);

    EXPECT_EQ (dorna->getMalformedCount(), 0) << dorna->getMalformedProblems().joinIntoString ("; ");
    // Seven data parts: six to fill the slot, one to replace part 1.
    EXPECT_EQ (dorna->count (Kind::dataPart), 7);
    EXPECT_EQ (dorna->count (Kind::textPart), 5);
    // Six queries: one before the store, one after, three mismatches, and one after the
    // replacement.
    EXPECT_EQ (dorna->count (Kind::digestQuery), 6);
    EXPECT_EQ (dorna->count (Kind::digestStore), 1);
    EXPECT_EQ (dorna->count (Kind::filler), 1);
    // Every reply came from the device's own thread, not the message thread.
    EXPECT_FALSE (host.onMessageThread) << "answers come from the device's own thread";
}

TEST_F (SimDornaTest, ChecksEveryMessageAndCountsWhatIsMalformed)
{
    const auto block = randomSevenBit (1808, 3);
    const auto texts = randomSevenBit (1360, 4);
    // Each helper changes one thing in a copy: a byte at an index, one extra byte before the 0xF7,
    // or the last byte before it removed.
    auto patched = [] (Bytes b, size_t at, int value) {
        b[at] = (juce::uint8) value;
        return b;
    };
    auto longer = [] (Bytes b) {
        b.insert (b.end() - 1, 0x00);
        return b;
    };
    auto shorter = [] (Bytes b) {
        b.erase (b.end() - 2);
        return b;
    };
    // Slot 0, mode 1 gives byte 6 = 0x01, so patching it to 0x61 gives slot 3 and to 19 gives mode
    // 19.
    const auto query = digestBytes (0x21, 0, 1, 5);
    const auto data1 = dataPartBytes (0, 1, 1, block);
    const auto data6 = dataPartBytes (0, 1, 6, block);
    const auto text1 = textPartBytes (0, 1, 1, texts);

    const struct
    {
        const char* what;
        Bytes bytes;
        // A bad header, product, command or non-protocol message gets no reply; a recognised
        // command with a bad body gets its own negative reply note.
        int note; // the reply note when it answers (negatively); 0 when it must not answer
    } cases[] = {
        { "foreign header", patched (query, 2, 0x04), 0 },
        { "other product", patched (query, 4, 0x07), 0 },
        { "unknown command", patched (query, 5, 0x27), 0 },
        { "query too long", longer (query), 0x21 },
        { "no F7", patched (query, 8, 0x00), 0x21 },
        { "slot 3", patched (query, 6, 0x61), 0x21 },
        { "query mode 19", patched (query, 6, 19), 0x21 },
        { "data part 7", patched (data1, 7, 7), 0x22 },
        { "data part 0", patched (data1, 7, 0), 0x22 },
        { "part 6 of part 1's length", patched (data1, 7, 6), 0x22 },
        { "part 1 of part 6's length", patched (data6, 7, 1), 0x22 },
        { "records per part 39", patched (data1, 8, 39), 0x22 },
        { "data byte 0x80", patched (data1, 100, 0x80), 0x22 },
        { "data byte 0xFF", patched (data1, 9, 0xFF), 0x22 },
        { "data mode 0", patched (data1, 6, 0), 0x22 },
        { "data part short", shorter (data1), 0x22 },
        { "text part 6", patched (text1, 7, 6), 0x23 },
        { "texts per part 17", patched (text1, 8, 17), 0x23 },
        { "text part long", longer (text1), 0x23 },
        { "store with a byte 0x80 digest", patched (digestBytes (0x24, 0, 1, 5), 7, 0x85), 0x23 },
        { "a note on", { 0x90, 0x3C, 0x64 }, 0 },
        { "a wrong filler", { 0xEF, 0x7F, 0x7E }, 0 },
    };

    int expectedCount = 0;
    for (const auto& c : cases)
    {
        const auto replies = send (c.bytes);
        ++expectedCount;
        // The count rises by exactly one for each message, so every case counts as malformed once.
        EXPECT_EQ (dorna->getMalformedCount(), expectedCount) << c.what;
        if (c.note == 0)
            EXPECT_EQ (verdict (replies, 0x21), -1) << c.what;
        else
            EXPECT_EQ (verdict (replies, c.note), 0) << c.what;
    }
    // Nothing malformed was stored.
    const auto slot0 = dorna->getSlot (0);
    // None of the broken messages wrote anything to slot 0.
    EXPECT_EQ (bytesOf (slot0.mappingBlock), Bytes (1808, 0));
    EXPECT_EQ (bytesOf (slot0.textBlock), Bytes (1360, 0));
    EXPECT_EQ (slot0.digest, -1);
    EXPECT_EQ (slot0.mode, 0);
    // One recorded problem for each malformed message.
    EXPECT_EQ (dorna->getMalformedProblems().size(), expectedCount);
}

TEST_F (SimDornaTest, FaultSwitchesForAnswers)
{
    const auto block = randomSevenBit (1808, 5);
    const auto texts = randomSevenBit (1360, 6);

    dorna->setNegativeDataPart (3);
    dorna->setNegativeTextPart (2);
    // Runs twice so the fault must hold on every pass, not just the first.
    for (int round = 0; round < 2; ++round) // every time, not once
    {
        for (int part = 1; part <= 6; ++part)
            EXPECT_EQ (verdict (send (dataPartBytes (0, 1, part, block)), 0x22), part == 3 ? 0 : 1) << part;
        for (int part = 1; part <= 5; ++part)
            EXPECT_EQ (verdict (send (textPartBytes (0, 1, part, texts)), 0x23), part == 2 ? 0 : 1) << part;
    }

    // Part 0 turns the negative data part off.
    dorna->setNegativeDataPart (0);
    dorna->setSilent (true);
    EXPECT_EQ (verdict (send (dataPartBytes (1, 4, 3, block)), 0x22), -1);
    EXPECT_EQ (verdict (send (digestBytes (0x24, 1, 4, 9)), 0x23), -1);
    // Silence only stops replies; the store is still applied.
    EXPECT_EQ (dorna->getSlot (1).digest, 9) << "a silent device still stores";
    EXPECT_EQ (verdict (send (digestBytes (0x21, 1, 4, 9)), 0x21), -1);
    dorna->setSilent (false);
    EXPECT_EQ (verdict (send (digestBytes (0x21, 1, 4, 9)), 0x21), 1);

    // holdDigest sets a held digest directly, with no parts sent.
    dorna->holdDigest (0, 3, 0x55);
    EXPECT_EQ (verdict (send (digestBytes (0x21, 0, 3, 0x55)), 0x21), 1);
    // 24 replies: 2 rounds × 11 parts = 22, none while silent, then the two positive queries.
    EXPECT_EQ (dorna->getRepliesSent(), 24);
}

TEST_F (SimDornaTest, LateAnswersArriveAfterTheirDelay)
{
    dorna->setReplyDelayMs (120);
    // The clock starts before the send, so the delay counts from when the query leaves the host.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    out->sendMessageNow (message (digestBytes (0x21, 0, 1, 1)));
    // waitUntilIdle also waits out the delayed reply, which is already there when taken.
    ASSERT_TRUE (dorna->waitUntilIdle());
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_EQ (verdict (host.take(), 0x21), 0);
    EXPECT_GE (elapsed, 120.0);
}

TEST_F (SimDornaTest, PortsVanishWhenTheChosenDataPartArrives)
{
    const auto block = randomSevenBit (1808, 7);
    // The device vanishes on data part 3.
    dorna->setVanishOnDataPart (3);
    EXPECT_EQ (verdict (send (dataPartBytes (0, 2, 1, block)), 0x22), 1);
    EXPECT_EQ (verdict (send (dataPartBytes (0, 2, 2, block)), 0x22), 1);
    // Part 3 is still stored but never answered, since the ports are gone first.
    EXPECT_EQ (verdict (send (dataPartBytes (0, 2, 3, block)), 0x22), -1) << "gone before answering";
    EXPECT_FALSE (dorna->isPluggedIn());
    EXPECT_TRUE (midiPorts.getOutputNames().isEmpty());
    EXPECT_TRUE (midiPorts.getInputNames().isEmpty());
    EXPECT_FALSE (out->isAvailable());
    EXPECT_EQ (verdict (send (dataPartBytes (0, 2, 4, block)), 0x22), -1);
    EXPECT_EQ (verdict (send (digestBytes (0x24, 0, 2, 1)), 0x23), -1);

    // It received parts 1 to 3 and nothing after.
    const auto held = bytesOf (dorna->getSlot (0).mappingBlock);
    // Parts 1 to 3 fill 3 × 320 = 960 bytes; the remaining 848 stay zero.
    EXPECT_TRUE (std::equal (block.begin(), block.begin() + 960, held.begin()));
    EXPECT_EQ (Bytes (held.begin() + 960, held.end()), Bytes (1808 - 960, 0));
    EXPECT_EQ (dorna->count (Kind::dataPart), 3);
    // The store after vanishing never arrived, so no digest is held.
    EXPECT_EQ (dorna->getSlot (0).digest, -1);

    dorna->setVanishOnDataPart (0);
    // Plugging in again brings back all four ports; the old ones are gone, so the host has to
    // connect again.
    dorna->plugIn();
    EXPECT_EQ (midiPorts.getOutputNames().size(), 4);
    connect();
    // Negative, since the digest was never stored before the ports vanished.
    EXPECT_EQ (verdict (send (digestBytes (0x21, 0, 2, 1)), 0x21), 0);
}

TEST_F (SimDornaTest, OnlyPortFourSpeaksTheProtocolAndTakesAnnouncements)
{
    // The filler and both announcements are recorded but never answered.
    EXPECT_EQ (verdict (send ({ 0xEF, 0x7F, 0x7F }), 0x21), -1);
    EXPECT_EQ (verdict (send ({ 0xEC, 0x2A, 0x01 }), 0x21), -1);
    EXPECT_EQ (verdict (send ({ 0xEC, 0x2A, 0x00 }), 0x21), -1);
    // Announcements are kept in arrival order with their last byte, 1 then 0.
    EXPECT_EQ (dorna->getAnnouncements(), (std::vector<int> { 1, 0 }));

    in.reset();
    out.reset();
    // Any port but the configuration one; a port on which protocol messages are ignored.
    const int otherPort = dorna->configPort() == 1 ? 2 : 1;
    connect (otherPort);
    EXPECT_EQ (verdict (send ({ 0xEC, 0x2A, 0x01 }), 0x21), -1);
    EXPECT_EQ (verdict (send (digestBytes (0x21, 0, 1, 1)), 0x21), -1);
    // Announcements on the other port are not recorded.
    EXPECT_EQ (dorna->getAnnouncements().size(), 2u);
    EXPECT_EQ (dorna->count (Kind::digestQuery), 0);
    const auto log = dorna->getLog();
    // All five messages are logged: three on the configuration port and two on the other, the
    // query kept with its kind but not counted.
    ASSERT_EQ (log.size(), 5u);
    EXPECT_EQ (log.back().port, otherPort);
    EXPECT_EQ (log.back().what.kind, Kind::digestQuery);
}

TEST_F (SimDornaTest, StrayMessagesCarryNoReplyTheHostMayActOn)
{
    // Every 2 ms until at least 18 strays have gone out, then stopped, so the count is fixed
    // before taking.
    dorna->setStrayIntervalMs (2);
    ASSERT_TRUE (test::pumpUntil ([&] { return dorna->getStraysSent() >= 18; }));
    dorna->setStrayIntervalMs (0);
    ASSERT_TRUE (dorna->waitUntilIdle());
    const auto got = host.take();
    ASSERT_GE (got.size(), 18u);
    // Nothing else arrived, so every message taken is a stray.
    EXPECT_EQ ((int) got.size(), dorna->getStraysSent());
    int channel11Notes = 0;
    for (const auto& m : got)
    {
        const auto* d = m.getRawData();
        if (d[0] == 0x9A)
        {
            ++channel11Notes;
            // Stray notes on 0x9A use 0x24–0x26, outside the 0x21–0x23 reply notes, so none reads
            // as an answer.
            EXPECT_TRUE (d[1] >= 0x24 && d[1] <= 0x26) << (int) d[1];
        }
    }
    EXPECT_GT (channel11Notes, 0);
}

TEST_F (SimDornaTest, PositiveVelocityIsAnOption)
{
    in.reset();
    out.reset();
    dorna.reset();
    sim::SimDornaOptions options;
    // The positive answer is then sent with velocity 0 instead.
    options.positiveVelocity = 0;
    options.baseName = "Arvix Dorna";
    options.naming = sim::PortNaming::numbered;
    dorna = SimDorna::startOnVirtualPorts (midiPorts, options);
    // The base name prefixes every numbered port name.
    EXPECT_EQ (dorna->portName (4), "Arvix Dorna Port 4");
    connect();
    dorna->holdDigest (0, 1, 7);
    const auto replies = send (digestBytes (0x21, 0, 1, 7));
    ASSERT_EQ (replies.size(), 1u);
    EXPECT_EQ (replies[0].getRawData()[2], 0);
}

TEST_F (SimDornaTest, GoingAwayWithAnswersPendingIsSafe)
{
    // An answer far off: it is still pending when the device goes, however slow this machine.
    dorna->setReplyDelayMs (60 * 1000);
    out->sendMessageNow (message (digestBytes (0x21, 0, 1, 1)));
    // Waits until the device has the query, so its delayed reply is pending when it is destroyed.
    ASSERT_TRUE (test::pumpUntil ([&] { return dorna->count (Kind::digestQuery) == 1; })) << "the device has the question";
    // Kept so the virtual ports can still be drained after the device is gone.
    const auto vports = dorna->getPorts();
    dorna.reset(); // the pending answer is dropped with the device
    out->sendMessageNow (message (digestBytes (0x21, 0, 1, 1)));
    // Sending after the device is gone finds the output unavailable.
    EXPECT_FALSE (out->isAvailable());
    // Whatever the device sent before it went has arrived by now; nothing is left to send it.
    vports->waitUntilDelivered();
    // No reply, neither from the pending answer nor from the second query.
    EXPECT_TRUE (host.take().empty());
}
