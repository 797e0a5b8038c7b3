#pragma once

#include "UpgradeStatus.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

// The firmware-mode MIDI protocol: the upgrade request, the prefix, command packets and program blocks
// carried one byte per note message, and the device's answers.
namespace korvel
{
namespace UpgradeWire
{
constexpr int packetBytes = 17;
constexpr int blockDataBytes = 512;
constexpr int blockBytes = packetBytes + blockDataBytes + 1; // 530
constexpr uint8_t fillByte = 0xFF;                          // after the image in the last block, as erased flash reads

constexpr uint8_t cmdErase = 0x00;
constexpr uint8_t cmdWrite = 0x01;
constexpr uint8_t cmdReset = 0x02;
constexpr uint8_t cmdConnect = 0x7F;

// Image sizes the MIDI transfer accepts.
constexpr int64_t minImageBytes = 512;
constexpr int64_t maxImageBytes = 0x1FFFFF;
} // namespace UpgradeWire

// F0 1D 03 u>>7 u&7F 00 7F 7F F7, u = pid2Upgpid (pid).
juce::MidiMessage makeFirmwareUpgradeRequest (int pid);
// The form of that length: 8 gives F0 1D 03 u>>7 u&7F 55 7F F7; any other the nine-byte form.
juce::MidiMessage makeFirmwareUpgradeRequestX (int pid, int length);
// EF 7F 7F, sent before every request and command packet.
juce::MidiMessage makePrefixMessage();
// One packet byte as a note-on on channel 16: 9F, high nibble, low nibble.
juce::MidiMessage makeByteCarrier (uint8_t byte);

// Ten 55s, 1D 03 00 49, command, parameter, checksum (sum of the sixteen before, mod 256).
std::array<uint8_t, UpgradeWire::packetBytes> makeCommandPacket (uint8_t command, uint8_t parameter);
// Block blockIndex of the image: write header (block number mod 256, no checksum), 512 image bytes
// (filled with UpgradeWire::fillByte past the end), checksum of the 529 before. Never reads past size.
std::vector<uint8_t> makeProgramBlock (const uint8_t* image, size_t size, size_t blockIndex);
size_t numProgramBlocks (size_t imageSize);
// The erase packet's parameter for a product.
int calcErase15 (int pid);

// Sets the status flags from one message of a device in firmware-upgrade mode (or of a bootloader-tool
// device answering the request); anything else is ignored.
void decodeUpgradeAnswer (const juce::MidiMessage& message, UpgradeStatus& status);
} // namespace korvel
