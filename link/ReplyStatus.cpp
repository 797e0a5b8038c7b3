/*
 * Turns one incoming MIDI message into updates of the reply atomics: the note picks which status
 * bit and counters change, and velocity 127 marks a refusal.
 */
#include "ReplyStatus.h"

namespace korvel
{
namespace
{
constexpr uint8_t replyStatusByte = 0x9A; // Note On, channel 11
}

void ReplyStatus::decode (const juce::MidiMessage& message)
{
    if (message.getRawDataSize() < 3)
        return;
    const auto* d = message.getRawData();
    if (d[0] != replyStatusByte)
        return;

    const bool negative = d[2] == 127;
    // Any velocity other than 127 stores 1, so a replied bit reads 0 for no and 1 for yes.
    const uint8_t v = negative ? 0 : 1;
    switch (d[1])
    {
        // A refusal of the digest query counts in no refusal total.
        case 0x21: checkingBit = v; break;
        case 0x22:
            dataBit = v;
            ++dataReplies;
            if (negative)
                ++dataRefusals;
            break;
        case 0x23:
            textsBit = v;
            ++textReplies;
            if (negative)
                ++textRefusals;
            break;
        case 0x24:
        case 0x25:
        // Notes 0x24-0x26 return early, touching no bit and not counting in repliesSeen.
        case 0x26: return;
        default:
            commonBit = v;
            if (negative)
                ++otherRefusals;
            break;
    }
    ++repliesSeen;
}
} // namespace korvel
