/*
 * Builds the mapping protocol's outgoing MIDI messages. Each system-exclusive message starts as a
 * copy of the preSend template, and header writes the product id, command and slot/mode byte over
 * bytes 3 to 6. A digest message then keeps the template's nine-byte length. A data or text part
 * is kept to its first nine bytes and extended with its payload and a closing 0xF7. Payload bytes
 * are masked or checked to stay below 0x80.
 */
#include "SysexMessages.h"

#include "LinkConstants.h"

namespace korvel
{
namespace
{
std::vector<uint8_t> header (int pid, uint8_t command, uint8_t slotMode)
{
    std::vector<uint8_t> m (preSend, preSend + Messages::startSize());
    // The product id goes out as two 7-bit halves, high first: 2054 gives 2054 >> 7 = 16 in byte 3
    // and 2054 & 0x7F = 6 in byte 4.
    m[3] = (uint8_t) ((pid >> 7) & 0x7F);
    m[4] = (uint8_t) (pid & 0x7F);
    m[5] = command;
    m[6] = slotMode;
    return m;
}

juce::MidiMessage toMessage (const std::vector<uint8_t>& bytes)
{
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}
} // namespace

uint8_t slotModeByte (int slot, int mode, int minMode)
{
    // Example: slot 2, mode 5 gives (64 & 0x60) | 5 = 0x45; with minMode 1, a mode of 0 is raised
    // to 1 first.
    mode = juce::jmax (minMode, mode);
    return (uint8_t) (((slot << 5) & 0x60) | (mode & 0x1F));
}

juce::MidiMessage makeDigestMessage (int pid, int slot, int mode, int digest, uint8_t command)
{
    auto m = header (pid, command, slotModeByte (slot, mode, 0));
    m[7] = (uint8_t) (digest & 0x7F);
    m[8] = 0xF7;
    return toMessage (m);
}

juce::MidiMessage makeDataPart (int pid, int slot, int mode, const std::vector<uint8_t>& mappingBlock, int part)
{
    auto m = header (pid, Cmd::dataPart, slotModeByte (slot, mode, 1));
    m[7] = (uint8_t) part;
    m[8] = (uint8_t) recordsPerDataMessage;
    m.resize (9);

    const auto partBytes = (size_t) recordsPerDataMessage * wireRecordBytes;
    // Parts count from 1, so part n starts at byte (n - 1) * partBytes. The last part is clipped
    // at the block's end, and a start past the end copies nothing.
    const auto from = (size_t) (part - 1) * partBytes;
    const auto to = juce::jmin (from + partBytes, mappingBlock.size());
    for (auto i = from; i < to; ++i)
        m.push_back (mappingBlock[i] & 0x7F);
    m.push_back (0xF7);
    return toMessage (m);
}

juce::MidiMessage makeTextPart (int pid, int slot, int mode, const juce::StringArray& texts, int part)
{
    auto m = header (pid, Cmd::textPart, slotModeByte (slot, mode, 1));
    m[7] = (uint8_t) part;
    m[8] = (uint8_t) textsPerTextMessage;
    m.resize (9);

    const int first = (part - 1) * textsPerTextMessage;
    for (int i = first; i < first + textsPerTextMessage; ++i)
    {
        const auto entry = texts[i].toRawUTF8();
        // Every entry is 17 single-byte characters; anything else is blanked rather than let through.
        bool wellFormed = texts[i].length() == lcdTextChars + 1;
        for (int c = 0; wellFormed && c <= lcdTextChars; ++c)
            wellFormed = (uint8_t) entry[c] != 0 && (uint8_t) entry[c] < 0x80;
        const auto safe = wellFormed ? texts[i] : nilLcdEntry();
        for (int c = 0; c <= lcdTextChars; ++c)
            m.push_back ((uint8_t) safe.toRawUTF8()[c]);
    }
    m.push_back (0xF7);
    return toMessage (m);
}

juce::MidiMessage midiExtra() { return juce::MidiMessage (0xEF, 0x7F, 0x7F); }

juce::MidiMessage hostPlatformMessage (uint8_t value) { return juce::MidiMessage (0xEC, Cmd::hostPlatform, value & 0x7F); }
} // namespace korvel
