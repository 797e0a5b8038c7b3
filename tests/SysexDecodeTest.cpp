/*
 * Decodes one slot's SysEx back into a mapping and checks each refusal, provoked by altering a
 * copy of the twelve messages a fixture slot encodes to and matched by the start of its reason.
 * The byte positions the cases alter follow the encoder's layout: byte 5 holds the command, byte 6
 * the slot and mode, byte 7 a part number or the digest, byte 8 a record count, and content starts
 * at byte 9. Streams shaped like a live transfer, reordered parts, and data that no mapping
 * produces are checked too. The last tests cover refusals of a file by its size or kind, and the
 * search for names that give an LCD text.
 */
#include "link/LcdNames.h"
#include "link/SlotSysexDecoder.h"
#include "model/DisplayTexts.h"
#include "support/SysexFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

// What the decoder refuses, each from a small change to one slot's messages, and what it accepts
// besides encode's own output.
namespace
{
class SysexDecode : public ::testing::Test
{
protected:
    // Slot 1 in mode 2 encodes to six data parts, five text parts and the digest store. Every test
    // alters copies of these, so the fixture keeps the encoder's own bytes.
    void SetUp() override
    {
        tree = treeWithMode (1, 2);
        syx = sysexOf (tree, 1);
        messages = messagesOf (syx);
        ASSERT_EQ (messages.size(), 12u);
    }

    // A writable view of a message's bytes, so a case can change one byte in place.
    static uint8_t* bytesOf (juce::MemoryBlock& m) { return static_cast<uint8_t*> (m.getData()); }

    juce::ValueTree tree;
    juce::MemoryBlock syx;
    std::vector<juce::MemoryBlock> messages; // data parts 1-6, text parts 1-5, digest store
};

// A block of one byte per listed int, used for stray bytes and filler packets.
juce::MemoryBlock bytes (std::initializer_list<int> list)
{
    juce::MemoryBlock b;
    for (int v : list)
        b.append (&v, 1);
    return b;
}
} // namespace

TEST_F (SysexDecode, RefusesEachFaultWithItsReason)
{
    struct Case
    {
        const char* what;
        std::function<juce::MemoryBlock (std::vector<juce::MemoryBlock>)> make;
        const char* reason; // the start of the refusal
    };
    // The messages arrive by value, so each case alters only its own copy. The altered messages
    // are joined back into one stream.
    const auto changed = [] (std::vector<juce::MemoryBlock> m, size_t message, size_t at, int value) {
        bytesOf (m[message])[at] = (uint8_t) value;
        return joined (m);
    };
    // Offsets in the reasons are positions in the joined stream. Data parts 1-5 are 330 bytes,
    // part 6 is 218 and each text part is 282. So message 4 starts at 4 × 330 = 1320, and the
    // store (message 11) at 5 × 330 + 218 + 5 × 282 = 3278.
    const std::vector<Case> cases {
        { "another maker", [&] (auto m) { return changed (m, 4, 1, 0x41); }, "SysEx of another maker (the message at offset 1320): manufacturer id 0x41, not 0x1D" },
        { "another product", [&] (auto m) { return changed (m, 0, 4, 0x07); }, "SysEx for another product (the message at offset 0): product 0x03 2055, not the Dorna's 0x03 2054" },
        { "a missing part", [] (auto m) { m.erase (m.begin() + 8); return joined (m); }, "a part of the slot is missing: text part 3" },
        { "missing parts and store", [] (auto m) { m.erase (m.begin() + 11); m.erase (m.begin() + 2); return joined (m); }, "a part of the slot is missing: data part 3, the digest store" },
        { "a repeated part", [] (auto m) { m.insert (m.begin() + 3, m[1]); return joined (m); }, "data part 2 appears twice (at offsets 330 and 990)" },
        { "a repeated store", [] (auto m) { m.push_back (m[11]); return joined (m); }, "digest store appears twice" },
        { "a part that does not exist", [&] (auto m) { return changed (m, 6, 7, 6); }, "text part 6 does not exist: a slot has text parts 1-5" },
        { "a short part", [] (auto m) {
              // Drops the F7 and the byte before it, then ends the copy with F7 again, giving 330
              // - 2 + 1 = 329 bytes.
              juce::MemoryBlock shorter (m[0].getData(), m[0].getSize() - 2);
              shorter.append ("\xF7", 1);
              m[0] = shorter;
              return joined (m); }, "data part 1 is 329 bytes long, must be 330" },
        { "a long last part", [] (auto m) {
              // Drops only the F7 and appends a zero plus F7, one byte past the 218 a last data
              // part has.
              juce::MemoryBlock longer (m[5].getData(), m[5].getSize() - 1);
              longer.append ("\x00\xF7", 2);
              m[5] = longer;
              return joined (m); }, "data part 6 is 219 bytes long, must be 218" },
        { "a wrong count of records", [&] (auto m) { return changed (m, 2, 8, 39); }, "data part 3 says 39 records a part, must be 40" },
        { "a byte above 0x7F", [&] (auto m) { return changed (m, 1, 100, 0x80); }, "the message at offset 330 holds the byte 0x80 at offset 430: bytes inside a message are below 0x80" },
        { "a message cut short", [] (auto m) { m[11].setSize (8); return joined (m); }, "the message at offset 3278 is cut short: no F7 ends it" },
        { "a stray byte", [] (auto m) { m.insert (m.begin() + 4, bytes ({ 0x42 })); return joined (m); }, "the byte 0x42 at offset 1320 lies outside any SysEx message" },
        { "another command", [&] (auto m) { return changed (m, 11, 5, 0x30); }, "the message at offset 3278 has the command 0x30, which carries no part of a slot" },
        { "parts for two slots", [&] (auto m) { return changed (m, 7, 6, 0x02); }, "the messages are for different slots or modes: text part 2 is for slot 0 mode 2, data part 1 for slot 1 mode 2" },
        { "the store for another mode", [&] (auto m) { return changed (m, 11, 6, 0x25); }, "the messages are for different slots or modes: the digest store is for slot 1 mode 5, the parts for slot 1 mode 2" },
        { "a digest that disagrees", [&] (auto m) { return changed (m, 11, 7, (bytesOf (m[11])[7] + 1) & 0x7F); }, "the digest store says 0x" },
        { "a text with a control character", [&] (auto m) { return changed (m, 6, 9 + 3, 0x09); }, "the LCD text of lcd 101 holds 0x09, which no LCD shows" },
        { "a wrong marker", [&] (auto m) { return changed (m, 6, 9, 5); }, "the LCD text of lcd 101 has the marker 0x05, its text gives 0x01" },
        { "not SysEx", [] (auto) { return juce::MemoryBlock ("<?xml version", 13); }, "the file is not SysEx: it starts with 0x3C, not F0" },
        { "nothing", [] (auto) { return juce::MemoryBlock(); }, "the file is empty: it holds no SysEx" },
        { "only fillers", [] (auto) { return bytes ({ 0xEF, 0x7F, 0x7F }); }, "the file holds no SysEx message, only fillers" },
    };
    // Each case builds its stream afresh from the untouched fixture messages.
    for (const auto& c : cases)
    {
        const auto decoding = decodeSlotSysex (c.make (messages));
        EXPECT_TRUE (decoding.result.failed()) << c.what;
        // Only the start is compared, because some reasons go on with values that vary, such as
        // the two digests.
        EXPECT_TRUE (decoding.result.getErrorMessage().startsWith (c.reason)) << c.what << ": " << decoding.result.getErrorMessage();
        // Never a partial result.
        EXPECT_FALSE (decoding.decoded.modeNode.isValid()) << c.what;
    }
}

TEST_F (SysexDecode, ADigestThatDisagreesNamesBoth)
{
    auto m = messages;
    // carried moves the store's digest byte by 5 and keeps it to 7 bits, so it stays a legal data
    // byte. data is the byte from the untouched messages, which is what the parts themselves give.
    const int carried = (bytesOf (m[11])[7] + 5) & 0x7F, data = bytesOf (messages[11])[7];
    bytesOf (m[11])[7] = (uint8_t) carried;
    // The full slot digest that closes the message comes from encoding the same tree again.
    const auto digest = encodeSlotSysex (CtlStore (tree), 1).digest;
    EXPECT_EQ (decodeSlotSysex (joined (m)).result.getErrorMessage(),
               "the digest store says 0x" + juce::String::toHexString (carried).paddedLeft ('0', 2).toUpperCase() + " but the data give 0x"
                   + juce::String::toHexString (data).paddedLeft ('0', 2).toUpperCase() + " (slot digest " + juce::String (digest) + ")");
}

// A transfer's stream: the query first, a filler before each message of an odd packet count.
TEST_F (SysexDecode, TakesWhatATransferSends)
{
    const auto filler = bytes ({ 0xEF, 0x7F, 0x7F });
    // As in a transfer, the stream opens with a filler and then a digest query for the same slot,
    // mode and digest as the store.
    const auto query = makeDigestMessage (2054, 1, 2, encodeSlotSysex (CtlStore (tree), 1).digest, Cmd::digestQuery);
    std::vector<juce::MemoryBlock> stream { filler, juce::MemoryBlock (query.getRawData(), (size_t) query.getRawDataSize()) };
    for (size_t i = 0; i < messages.size(); ++i)
    {
        // Packets are three bytes, so (size + 2) / 3 counts them. A 330-byte data part is 110
        // packets and gets no filler. The 218-byte last part is 73 packets and the 9-byte store is
        // 3, so each of those is preceded by a filler.
        if (((messages[i].getSize() + 2) / 3) % 2 == 1)
            stream.push_back (filler);
        stream.push_back (messages[i]);
    }
    // The live stream, with its query and fillers, must give the same mode node as the encoder's
    // plain output.
    const auto plain = decodeSlotSysex (syx), live = decodeSlotSysex (joined (stream));
    ASSERT_TRUE (live.result.wasOk()) << live.result.getErrorMessage();
    EXPECT_TRUE (live.decoded.modeNode.isEquivalentTo (plain.decoded.modeNode));

    // The parts in another order are the same slot.
    auto shuffled = messages;
    // The parts are matched by their part numbers, not by where they stand, so the reversed stream
    // still decodes.
    std::reverse (shuffled.begin(), shuffled.end());
    EXPECT_TRUE (decodeSlotSysex (joined (shuffled)).result.wasOk());

    // A query of another digest is refused like a store of another.
    auto wrongQuery = stream;
    // Stream message 1 is the query. Flipping the low bit of its digest byte keeps that byte below
    // 0x80, so the only fault left is the digest.
    bytesOf (wrongQuery[1])[7] ^= 1;
    EXPECT_TRUE (decodeSlotSysex (joined (wrongQuery)).result.getErrorMessage().startsWith ("the digest query says"));
}

TEST_F (SysexDecode, ASlotWithoutADawIsRefused)
{
    // A tree with mode 0 for slot 0 encodes a store whose mode is 0. The decoder refuses it with
    // that mode in the reason.
    auto noMode = treeWithMode (0, 0);
    EXPECT_EQ (decodeSlotSysex (sysexOf (noMode, 0)).result.getErrorMessage(), "the slot has no DAW mode (the digest store says mode 0)");
}

// Data with a digest that agrees but that no mapping gives: refused, naming the control.
TEST_F (SysexDecode, DataNoMappingGivesIsRefused)
{
    struct Case
    {
        const char* what;
        std::function<void (SlotParts&)> change;
        const char* reason;
    };
    // Records are 8 bytes, so byte k of record r sits at r × 8 + k in the block. cid2aid gives the
    // record of a control number, here control 1.
    const std::vector<Case> cases {
        { "a record tagged for another slot", [] (SlotParts& p) { p.block[(size_t) cid2aid (1) * 8] = 0x0B; },
          "knob 1: no mapping gives its record 0B B0 10 40 00 00 00" },
        { "a status nibble above 15", [] (SlotParts& p) { p.block[(size_t) cid2aid (1) * 8 + 1] = 0x10; },
          "record 115 carries 0x10 0x00 where the two halves of a status byte (0-15 each) belong" },
        { "a record of no control changed", [] (SlotParts& p) { p.block[80 * 8 + 3] = 0x01; },
          "record 80, which belongs to no control, is " },
        { "send flags that disagree", [] (SlotParts& p) { p.block[89 * 8 + 7] = 0x03; },
          "the transport records carry the send flags 0x02 and 0x03" },
        { "an LCD text no name gives", [] (SlotParts& p) { p.texts.set (0, addFrontByteForText ("AB      CD      ")); },
          "lcd 101: no mapping gives its record 19 90 2A 7F 00 00 00 with the LCD text 'AB      CD      '" },
        { "a value the editor refuses", [] (SlotParts& p) {
              // The block is reread under mode 3, which the reason names pro-tools, so control
              // 19's record is read as a HUI fader.
              p.mode = 3;
              // A HUI fader's function beyond the nine it has.
              auto* r = p.block.data() + (size_t) cid2aid (19) * 8;
              const uint8_t fader[] = { 0x1B, 0x0B, 0x00, 50, 0, 0x20 | 50, 0, 0 };
              std::copy (std::begin (fader), std::end (fader), r);
          },
          "the messages carry a mapping the editor refuses: Slot 2, mode pro-tools, control 19: 'value' is 50, must be a HUI fader function 0" },
    };
    for (const auto& c : cases)
    {
        // Each case starts from freshly split parts, so no change carries into the next case.
        auto parts = SlotParts::of (syx);
        c.change (parts);
        const auto decoding = decodeSlotSysex (parts.sysex());
        EXPECT_TRUE (decoding.result.getErrorMessage().startsWith (c.reason)) << c.what << ": " << decoding.result.getErrorMessage();
    }
}

TEST (SysexFile, RefusesWhatCannotBeASlotBeforeReadingIt)
{
    const juce::TemporaryFile temp (".syx");
    const auto file = temp.getFile();
    // The file is one byte over maxSysexFileBytes and all zeros. The expected reason puts that at
    // 1048577 bytes, so the limit is 1048576 bytes, 1 MiB.
    ASSERT_TRUE (file.replaceWithData (juce::MemoryBlock ((size_t) maxSysexFileBytes + 1, true).getData(), (size_t) maxSysexFileBytes + 1));
    EXPECT_EQ (readSlotSysexFile (file).result.getErrorMessage(), "the file is 1048577 bytes long, more than the 1 MiB a slot's SysEx could need");
    // A missing file and a folder are refused as well; only a key phrase of each reason is
    // checked.
    EXPECT_TRUE (readSlotSysexFile (file.getSiblingFile ("no-such-file.syx")).result.getErrorMessage().contains ("does not exist"));
    EXPECT_TRUE (readSlotSysexFile (file.getParentDirectory()).result.getErrorMessage().contains ("is a folder"));
}

// Whatever name of at most 16 printable characters an LCD shows, a name giving that text is found.
TEST (LcdNames, EveryShownNameIsFoundAgain)
{
    // A fixed seed keeps the 20000 names the same on every run.
    juce::Random random (17);
    for (int i = 0; i < 20000; ++i)
    {
        juce::String name;
        // nextInt (17) gives lengths 0-16. About one character in three is a space, and the rest
        // are printable ASCII from 33 to 126.
        const int length = random.nextInt (17);
        for (int c = 0; c < length; ++c)
            name << (random.nextInt (3) == 0 ? ' ' : (char) (33 + random.nextInt (94)));
        // getFormattedText() returns the formatting an LCD applies. Every name found must format
        // back to exactly this text.
        const auto text = getFormattedText() (name);
        const auto found = namesForLcdText (text, {});
        ASSERT_FALSE (found.isEmpty()) << "'" << name << "' shows '" << text << "'";
        for (const auto& f : found)
            EXPECT_EQ (getFormattedText() (f), text) << "'" << f << "'";
    }
    // The preferred names come first; the plainest others follow.
    EXPECT_EQ (namesForLcdText (getFormattedText() ("Dupli- cate"), { "Track", "Dupli-   cate" })[0], "Dupli-   cate");
    // " AB" and "AB" show the same text, so the plainer "AB" comes first.
    EXPECT_EQ (namesForLcdText (getFormattedText() (" AB"), {})[0], "AB");
    EXPECT_EQ (namesForLcdText (getFormattedText() ("A       B"), {})[0], "A       B");
    // A text that no name formats to gives an empty list. It is the same text the refusal of an
    // unnamed LCD text uses above.
    EXPECT_TRUE (namesForLcdText ("AB      CD      ", {}).isEmpty());
}
