#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

// Sizes and record types of the device's mapping protocol.
namespace korvel
{
constexpr int recordBytes = 7;
constexpr int wireRecordBytes = 8;
constexpr int mappingBlockBytes = 226 * wireRecordBytes; // 1808
constexpr int numOfLcdTexts = 80;
constexpr int lcdTextChars = 16;

using DeviceRecord = std::array<uint8_t, recordBytes>;
using SlotRecords = std::array<DeviceRecord, 226>;

// The blank LCD text (16 spaces) in its marker form.
inline juce::String nilLcdEntry() { return juce::String::charToString (7) + juce::String::repeatedString (" ", 16); }

// Reply statuses: none since the last reset, negative, positive.
constexpr uint8_t noReply = 0xFF;
} // namespace korvel

namespace korvel
{
// A slot goes out in data messages of 40 records and text messages of 16 LCD texts.
constexpr int recordsPerDataMessage = 40;
constexpr int textsPerTextMessage = 16;
constexpr int dataPartCount = 225 / recordsPerDataMessage + 1; // 6
constexpr int textPartCount = 79 / textsPerTextMessage + 1;    // 5
} // namespace korvel
