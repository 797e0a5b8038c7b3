#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// What differs between two mappings, in words.
namespace korvel
{
// The same properties with the same values, in whatever order they were set; values are compared
// as texts (read from files they are texts, set in memory numbers).
bool sameProperties (const juce::ValueTree& a, const juce::ValueTree& b);

// One difference: a slot's own setting (mode 0: its DAW or its send flags), a mode node's own
// property (cid 0) or one control.
struct MappingDifference
{
    int slot = 0, mode = 0, cid = 0;
    juce::String before, after; // in words
};

// Every difference between two whole mappings, by slot, then mode (1-18), then control. Controls are
// compared property by property, in any order; the selected slot and the version are not compared
// (loading a file keeps the editor's own).
std::vector<MappingDifference> diffMappings (const juce::ValueTree& a, const juce::ValueTree& b);

// One line of a difference: "slot 0, Cubase, knob 3: CC 16 ch 1 -> CC 17 ch 1",
// "slot 1: DAW Bitwig -> Cubase".
juce::String differenceLine (const MappingDifference& d);
} // namespace korvel
