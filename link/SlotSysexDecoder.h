#pragma once

#include "MappingEncoder.h"

#include <juce_core/juce_core.h>

namespace korvel
{
// One slot as its SysEx messages carry it, rebuilt.
struct DecodedSlot
{
    int slot = 0;              // the slot the messages are for
    CtlMode mode;              // 1-18
    SendFlags sendFlags {};    // daw1..daw3, as the transport records carry them
    int digest = 0;            // the full slot digest of the data; the digest store carries its low 7 bits
    bool earlierDigest = false; // the store carries the digest an earlier Korvel wrote (C library's sines)
    juce::ValueTree modeNode;  // the mode node whose encoding gives exactly these messages
};

struct SysexDecoding
{
    juce::Result result = juce::Result::ok(); // a refusal says why, in one line
    DecodedSlot decoded;                      // only when the result is ok
};

// A slot's messages are 3,287 bytes; a file far larger is no slot.
inline constexpr juce::int64 maxSysexFileBytes = 1024 * 1024;

// Checks and decodes the messages of one slot as encodeSlotSysex writes them: data parts 1-6, text
// parts 1-5 and the digest store, in any order, with or without the fillers (EF 7F 7F) and the
// digest query that a transfer adds. Refuses, naming the reason: a file that is not SysEx, SysEx of
// another maker or product, a byte above 0x7F inside a message, a message cut short, a part that
// is missing, repeated or of the wrong length, messages for different slots or modes, a slot
// without a DAW mode, a digest that disagrees with the data, and data that no mapping gives.
// Controls the data leave as the factory made them take the factory mapping made for `host`.
SysexDecoding decodeSlotSysex (const juce::MemoryBlock& bytes, int pid = 2054, HostPlatform host = runningPlatform());

// The same for a file, refusing one larger than maxSysexFileBytes before reading it.
SysexDecoding readSlotSysexFile (const juce::File& file, int pid = 2054, HostPlatform host = runningPlatform());
} // namespace korvel
