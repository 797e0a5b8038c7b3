/*
 * Builds the bytes of the firmware-mode protocol and reads the device's answers. Command packets
 * and program blocks are plain byte arrays closed by an 8-bit sum, which the sender carries one
 * byte per note message. decodeUpgradeAnswer raises the matching UpgradeStatus flag.
 */
#include "MidiProtocol.h"

#include "device/Product.h"

#include <numeric>

namespace korvel
{
namespace
{
// Summed as unsigned int and then cut to the low eight bits, so the sum is taken mod 256.
uint8_t sum8 (const uint8_t* data, size_t n) { return (uint8_t) std::accumulate (data, data + n, 0u); }

juce::MidiMessage request (int pid, std::initializer_list<uint8_t> tail)
{
    const int u = pid2Upgpid (pid);
    // The upgrade id is split into two 7-bit data bytes; u = 300 gives 0x02 0x2C. Bits above the
    // fourteenth are lost.
    std::vector<uint8_t> b { 0xF0, 0x1D, 0x03, (uint8_t) ((u >> 7) & 0x7F), (uint8_t) (u & 0x7F) };
    b.insert (b.end(), tail);
    b.push_back (0xF7);
    return juce::MidiMessage (b.data(), (int) b.size());
}
} // namespace

juce::MidiMessage makeFirmwareUpgradeRequest (int pid) { return request (pid, { 0x00, 0x7F, 0x7F }); }

juce::MidiMessage makeFirmwareUpgradeRequestX (int pid, int length)
{
    return length == 8 ? request (pid, { 0x55, 0x7F }) : makeFirmwareUpgradeRequest (pid);
}

juce::MidiMessage makePrefixMessage() { return juce::MidiMessage (0xEF, 0x7F, 0x7F); }

// The nibbles keep both data bytes below 0x80, so 0xA7 goes out as 9F 0A 07.
juce::MidiMessage makeByteCarrier (uint8_t byte) { return juce::MidiMessage (0x9F, byte >> 4, byte & 0x0F); }

std::array<uint8_t, UpgradeWire::packetBytes> makeCommandPacket (uint8_t command, uint8_t parameter)
{
    std::array<uint8_t, UpgradeWire::packetBytes> p {};
    std::fill (p.begin(), p.begin() + 10, 0x55);
    p[10] = 0x1D;
    p[11] = 0x03;
    p[12] = 0x00;
    p[13] = 0x49;
    p[14] = command;
    p[15] = parameter;
    p[16] = sum8 (p.data(), 16);
    return p;
}

size_t numProgramBlocks (size_t imageSize) { return (imageSize + UpgradeWire::blockDataBytes - 1) / UpgradeWire::blockDataBytes; }

std::vector<uint8_t> makeProgramBlock (const uint8_t* image, size_t size, size_t blockIndex)
{
    std::vector<uint8_t> b (UpgradeWire::blockBytes, UpgradeWire::fillByte);
    auto header = makeCommandPacket (UpgradeWire::cmdWrite, (uint8_t) (blockIndex & 0xFF));
    // The header's own checksum slot is zeroed; the block's final checksum covers it.
    header[16] = 0x00;
    std::copy (header.begin(), header.end(), b.begin());

    const size_t start = blockIndex * UpgradeWire::blockDataBytes;
    // A 1300-byte image has three blocks: block 2 starts at 1024, copies 276 bytes and keeps 236
    // fill bytes. An index past the end yields header and fill only.
    if (start < size)
    {
        const size_t n = std::min<size_t> (UpgradeWire::blockDataBytes, size - start);
        std::copy (image + start, image + start + n, b.begin() + UpgradeWire::packetBytes);
    }
    b.back() = sum8 (b.data(), UpgradeWire::blockBytes - 1);
    return b;
}

// Four of the maker's other products take 0x71; none of them is carried here.
int calcErase15 (int) { return 0x70; }

void decodeUpgradeAnswer (const juce::MidiMessage& message, UpgradeStatus& status)
{
    if (message.getRawDataSize() < 3)
        return;
    const auto* d = message.getRawData();
    if (d[0] == 0x9F)
    {
        // A velocity of 0x7F means an error whatever the second byte says, so it is tested first.
        if (d[2] == 0x7F)
        {
            status.set (status.errorBit);
            return;
        }
        switch (d[1])
        {
            case 0x00: status.set (status.eraseBit); break;
            case 0x01: status.set (status.programBit); break;
            case 0x02: status.set (status.resetBit); break;
            case 0x03: status.set (status.reqPassBit); break;
            case 0x7F: status.set (status.connectBit); break;
            default: break;
        }
    }
    else if (d[0] == 0xEC && d[1] == 0x2D)
        status.set (status.hidBit, d[2] == 0x01);
}
} // namespace korvel
