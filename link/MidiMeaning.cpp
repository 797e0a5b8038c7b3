/*
 * Turns raw bytes exchanged with the device into short readable labels and a hex dump.
 * describeDornaMessage tries its cases in order: SysEx, filler, host announcement and incoming
 * reply notes, falling back to JUCE's own description.
 */
#include "MidiMeaning.h"

#include "SysexMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvel
{
namespace
{
juce::String sysexMeaning (const juce::uint8* b, int size)
{
    // Only messages of at least nine bytes whose bytes 1 and 2 match preSend get decoded; others
    // show only their length.
    const bool ours = size >= 9 && b[1] == preSend[1] && b[2] == preSend[2];
    if (! ours)
        return "SysEx, " + juce::String (size) + " bytes";
    // Bits 5 and 6 of byte 6 give slots 1 to 4; 0x40 gives slot 3.
    const int slot = ((b[6] >> 5) & 0x03) + 1;
    const juce::String where = "slot " + juce::String (slot) + " ";
    switch (b[5])
    {
        case Cmd::digestQuery: return where + "digest query";
        case Cmd::digestStore: return where + "digest store";
        // Byte 7 is the part number.
        case Cmd::dataPart: return where + "data part " + juce::String (b[7]);
        case Cmd::textPart: return where + "text part " + juce::String (b[7]);
        default: return "Dorna SysEx, command 0x" + juce::String::toHexString (b[5]).toUpperCase();
    }
}

juce::String replyMeaning (int note, bool negative)
{
    switch (note)
    {
        case 0x21: return negative ? "reply: not held (digest query)" : "reply: held (digest query)";
        case 0x22: return juce::String ("reply: ") + (negative ? "refused" : "ok") + " (data part)";
        case 0x23: return juce::String ("reply: ") + (negative ? "refused" : "ok") + " (text part or digest store)";
        case 0x24:
        case 0x25:
        case 0x26: return "reply without meaning";
        default: return negative ? "reply: refused" : "reply: ok";
    }
}
} // namespace

juce::String describeDornaMessage (const juce::uint8* b, int size, bool outgoing)
{
    if (size <= 0)
        return {};
    if (b[0] == 0xF0)
        return sysexMeaning (b, size);
    if (size == 3 && b[0] == 0xEF && b[1] == 0x7F && b[2] == 0x7F)
        return "filler";
    // A byte 2 of 1 reads as macOS, and any other value as not.
    if (size == 3 && b[0] == 0xEC && b[1] == Cmd::hostPlatform)
        return juce::String ("host announcement: ") + (b[2] == 1 ? "macOS" : "not macOS");
    // Only incoming three-byte 0x9A messages are replies, and a third byte of 127 marks a negative
    // one.
    if (! outgoing && size == 3 && b[0] == 0x9A)
        return replyMeaning (b[1], b[2] == 127);
    return juce::MidiMessage (b, size).getDescription();
}

juce::String hexBytes (const juce::uint8* b, int size)
{
    juce::String s;
    for (int i = 0; i < size; ++i)
        s << (i > 0 ? " " : "") << juce::String::toHexString (b[i]).paddedLeft ('0', 2).toUpperCase();
    return s;
}
} // namespace korvel
