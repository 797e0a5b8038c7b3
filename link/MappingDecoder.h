#pragma once

#include "MappingEncoder.h"

namespace korvel
{
// The inverse of encodeSlot for one mode: the mode node whose encoding in `slot`, with these send
// flags, gives exactly `records` and the 80 LCD texts `texts` (16 characters each; the marker in
// front of each follows from its text).
// Each control becomes the factory mapping when that gives its record and text, otherwise the
// plainest mapping that does. What the records and texts do not carry keeps the factory mapping's
// values: locks, names that no LCD shows, key names where the text does not tell them, and the
// properties the encoder does not read. The factory mapping is the one made for `host`. Fails
// naming the first control that no mapping gives.
juce::Result decodeModeNode (const SlotRecords& records, const juce::StringArray& texts, int slot, CtlMode mode,
                             const SendFlags& sendFlags, juce::ValueTree& modeNode, HostPlatform host = runningPlatform());
} // namespace korvel
