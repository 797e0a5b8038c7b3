/*
 * Checks the exact bytes the firmware upgrade builders produce and how decodeUpgradeAnswer turns
 * device replies into UpgradeStatus flags. Every expected packet is written out in full, so any
 * change to framing, block layout, checksum or block numbering fails here as a byte mismatch.
 */
#include "support/FirmwareTestSupport.h"

#include "firmware/MidiProtocol.h"

using namespace korvel;
using Bytes = std::vector<uint8_t>;

namespace
{
// Copies a message's raw bytes into a vector, so whole messages can be compared with EXPECT_EQ and
// printed when they differ.
Bytes raw (const juce::MidiMessage& m) { return { m.getRawData(), m.getRawData() + m.getRawDataSize() }; }
} // namespace

TEST (UpgradeProtocol, UpgradeRequestAndCarriers)
{
    // 2054 is 16 × 128 + 6, which matches the 0x10, 0x06 pair that follows 0x03.
    EXPECT_EQ (raw (makeFirmwareUpgradeRequest (2054)), (Bytes { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x00, 0x7F, 0x7F, 0xF7 }));
    EXPECT_EQ (raw (makeFirmwareUpgradeRequestX (2054, 8)), (Bytes { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x55, 0x7F, 0xF7 }));
    // With 9 as the second argument, the X variant yields the same bytes as the plain request;
    // with 8 it yields the shorter form above.
    EXPECT_EQ (raw (makeFirmwareUpgradeRequestX (2054, 9)), raw (makeFirmwareUpgradeRequest (2054)));
    EXPECT_EQ (raw (makePrefixMessage()), (Bytes { 0xEF, 0x7F, 0x7F }));
    // 0xA7 is carried as its two nibbles, 0x0A and then 0x07, so each data byte stays below 0x80.
    EXPECT_EQ (raw (makeByteCarrier (0xA7)), (Bytes { 0x9F, 0x0A, 0x07 }));
    EXPECT_EQ (raw (makeByteCarrier (0x00)), (Bytes { 0x9F, 0x00, 0x00 }));
}

TEST (UpgradeProtocol, CommandPacketsCarryTheirChecksum)
{
    const struct { uint8_t command, parameter, checksum; } cases[] = {
        { UpgradeWire::cmdConnect, 0x00, 0x3A }, { UpgradeWire::cmdErase, 0x70, 0x2B }, { UpgradeWire::cmdReset, 0x00, 0xBD } };
    for (const auto& c : cases)
    {
        const auto p = makeCommandPacket (c.command, c.parameter);
        EXPECT_TRUE (std::all_of (p.begin(), p.begin() + 10, [] (uint8_t b) { return b == 0x55; }));
        EXPECT_EQ ((Bytes { p[10], p[11], p[12], p[13], p[14], p[15], p[16] }),
                   (Bytes { 0x1D, 0x03, 0x00, 0x49, c.command, c.parameter, c.checksum }));
    }
    // A valid product number and a negative one both give 0x70, the parameter that the erase case
    // above carries.
    EXPECT_EQ (calcErase15 (2054), 0x70);
    EXPECT_EQ (calcErase15 (-3), 0x70);
}

TEST (UpgradeProtocol, ProgramBlocks)
{
    EXPECT_EQ (numProgramBlocks (512), 1u);
    EXPECT_EQ (numProgramBlocks (513), 2u);
    // Blocks are 512 bytes, counted with rounding up: 2097151 / 512 is just under 4096, so the
    // count is 4096.
    EXPECT_EQ (numProgramBlocks (2097151), 4096u);

    // The image sits in a larger buffer: nothing past its end may reach a block.
    Bytes buffer (513 + 100, 0xAB);
    const auto image = korvel::test::patternImage (513);
    std::copy (image.begin(), image.end(), buffer.begin());

    const auto first = makeProgramBlock (buffer.data(), 513, 0);
    // The 530 bytes are 10 lead bytes, a 7-byte header at 10..16, 512 data bytes from index 17,
    // and one checksum byte at the end.
    ASSERT_EQ (first.size(), 530u);
    EXPECT_EQ (first[14], UpgradeWire::cmdWrite);
    EXPECT_EQ (first[15], 0);
    EXPECT_EQ (first[16], 0); // the header's own checksum is not computed
    EXPECT_TRUE (std::equal (image.begin(), image.begin() + 512, first.begin() + 17));

    const auto last = makeProgramBlock (buffer.data(), 513, 1);
    EXPECT_EQ (last[15], 1);
    EXPECT_EQ (last[17], image[512]);
    // Block 1 gets the one image byte that is left, then fill bytes up to the checksum, and never
    // the 0xAB bytes that lie past the image in the buffer.
    EXPECT_TRUE (std::all_of (last.begin() + 18, last.end() - 1, [] (uint8_t b) { return b == UpgradeWire::fillByte; }));
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < last.size(); ++i)
        sum += last[i];
    // The checksum is the low 8 bits of the sum of every byte before it, lead bytes included.
    EXPECT_EQ (last.back(), (uint8_t) sum);

    // The 257th block is number 0 again.
    const auto long_ = korvel::test::patternImage (257 * 512);
    EXPECT_EQ (makeProgramBlock (long_.data(), long_.size(), 255)[15], 255);
    // The block number is a single byte, so block 256 wraps to 0.
    EXPECT_EQ (makeProgramBlock (long_.data(), long_.size(), 256)[15], 0);
}

TEST (UpgradeProtocol, AnswersSetTheStatusFlags)
{
    UpgradeStatus s;
    const struct { Bytes message; std::atomic<bool>* flag; } cases[] = {
        { { 0x9F, 0x00, 0x00 }, &s.eraseBit },   { { 0x9F, 0x01, 0x01 }, &s.programBit }, { { 0x9F, 0x02, 0x00 }, &s.resetBit },
        { { 0x9F, 0x03, 0x00 }, &s.reqPassBit }, { { 0x9F, 0x7F, 0x00 }, &s.connectBit }, { { 0xEC, 0x2D, 0x01 }, &s.hidBit },
    };
    std::atomic<bool>* all[] = { &s.eraseBit, &s.programBit, &s.resetBit, &s.reqPassBit, &s.connectBit, &s.hidBit, &s.errorBit, &s.openBit };
    for (const auto& c : cases)
    {
        // Clears every flag before each case, so only the flag set by this one message is seen.
        s.resetStatusBits();
        decodeUpgradeAnswer (juce::MidiMessage (c.message.data(), (int) c.message.size()), s);
        for (auto* f : all)
            EXPECT_EQ (f->load(), f == c.flag) << juce::String::toHexString (c.message.data(), 3);
    }

    // Velocity 7F is an error, whatever the note; nothing else changes.
    for (uint8_t note : { 0x00, 0x01, 0x7F })
    {
        s.resetStatusBits();
        decodeUpgradeAnswer (juce::MidiMessage (0x9F, note, 0x7F), s);
        for (auto* f : all)
            EXPECT_EQ (f->load(), f == &s.errorBit);
    }

    s.resetStatusBits();
    s.hidBit = true;
    // A third byte of 0 clears hidBit, which was set just before; the next two messages differ in
    // channel or controller and set nothing.
    decodeUpgradeAnswer (juce::MidiMessage (0xEC, 0x2D, 0x00), s);
    decodeUpgradeAnswer (juce::MidiMessage (0x9E, 0x00, 0x00), s); // another channel
    decodeUpgradeAnswer (juce::MidiMessage (0xEC, 0x2A, 0x01), s); // another controller
    for (auto* f : all)
        EXPECT_FALSE (f->load());
}
