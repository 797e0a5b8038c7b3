#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// What a message exchanged with the Dorna means, in a few words: "slot 2 data part 3", "digest
// query", "reply: ok (data part)", "host announcement: macOS", "filler"; other messages by their
// MIDI description.
juce::String describeDornaMessage (const juce::uint8* bytes, int size, bool outgoing);

// The bytes in two-digit upper-case hexadecimal, blank-separated.
juce::String hexBytes (const juce::uint8* bytes, int size);
} // namespace korvel
