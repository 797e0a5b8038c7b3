#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The names the MIDI page lists beside the values 0-127 of each message type.
namespace korvel
{
using MidiValueNames = std::array<juce::String, 128>;

// Controller names ("Volume*(GM)"); "--" where a controller has none.
const MidiValueNames& CC();
// Program change, pitch bend and the null message name no values: "---" throughout.
const MidiValueNames& PITCH();
// The names for message type index 0-4 (note, CC, program, pitch, null): NOTE, CC, PITCH, PITCH,
// PITCH; PITCH for any other index.
const MidiValueNames& NCPP (int msgTypeIndex);

// The knob rotation patterns, ids 1 and 2.
inline constexpr std::array<const char*, 2> RotationPats { "Incremental", "Numerical" };
} // namespace korvel
