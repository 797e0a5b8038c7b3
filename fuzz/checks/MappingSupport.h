#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the mapping harnesses share: the factory mapping as a file holds it, trees compared the way a
// file keeps them, and every slot encoded as the device gets it.
namespace korvel::fuzz
{
struct FactoryMapping
{
    juce::ValueTree tree;                            // never changed: copy it
    std::string text;                                // as SAVE FILE writes it
    std::vector<std::pair<size_t, size_t>> controls; // where each control's element begins and ends in it
    std::vector<std::pair<size_t, size_t>> slotModes; // where the value of each slot's "current" is in it
    static size_t indexOf (int slot, int mode, int cid) { return ((size_t) slot * 18 + (size_t) (mode - 1)) * 226 + (size_t) (cid - 1); }
};

// Made once, the first time (writing through a file in `scratch`).
const FactoryMapping& factoryMapping (const juce::File& scratch);

// The factory text with the element of one control replaced by `replacement`, and its mode made its
// slot's DAW; the slot, mode and control are taken from `choice` (three bytes).
std::string withControlReplaced (const FactoryMapping& factory, const uint8_t* choice, std::string_view replacement);

// The first difference between two trees, comparing values as the text a file holds; empty when
// there is none.
juce::String firstDifference (const juce::ValueTree& a, const juce::ValueTree& b);

// Encodes every slot that has a DAW as the device gets it (encodeSlotSysex) and decodes it again as
// korvel-cli decode does: what went wrong, or empty.
juce::String encodeEverySlot (juce::ValueTree tree);

// The bytes of a file, or empty.
std::string fileText (const juce::File& file);
} // namespace korvel::fuzz
