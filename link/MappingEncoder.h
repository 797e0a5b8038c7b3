#pragma once

#include "LinkConstants.h"
#include "model/CtlStore.h"

namespace korvel
{
// The slot's send flags (daw1..daw3), as carried by the transport records.
using SendFlags = std::array<int, 3>;

// What one slot encodes into: its records, its mapping block and its 80 LCD texts.
struct SlotEncoding
{
    SlotRecords& records;
    std::vector<uint8_t>& block;
    juce::StringArray& texts;
};

// Encodes slot s of the store: factory records of its mode, overwritten from the mapping.
void encodeSlot (const CtlStore& store, int slot, const SendFlags& sendFlags, SlotEncoding out);

// Fills record r, control cid's, from `node`: the mapping of control eff (cid itself, or the LCD
// button cid is locked to). Only the bytes the mapping sets change; "nil" changes nothing.
void encodeControlRecord (DeviceRecord& r, const juce::ValueTree& node, int cid, int eff, int slot, CtlMode mode);

// The 16 characters an LCD button's node shows, each one the LCD can show.
juce::String lcdText (const juce::ValueTree& node);
// Its text entry: the marker, then those 16 characters.
juce::String lcdEntryFor (const juce::ValueTree& node);

// The transport records (88-93) carry the send flags in their last byte.
constexpr int firstTransportRecord = 88;
constexpr int lastTransportRecord = 93;
uint8_t transportFlags (const SendFlags& sendFlags);

// Packs 7-byte records into 8-byte wire records; the status byte travels as two nibbles.
void packWireRecords (const SlotRecords& records, std::vector<uint8_t>& block);

// 1 for "Wheel Up" (spaces and case ignored), 2 for anything else.
int wheelString2value (const juce::String& name);
} // namespace korvel
