#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The names by which scripts, files of words and people call controls and modes.
namespace korvel
{
// A control's short name: "knob1".."knob40" (eight a layer, layer 1 first), "mon1".."mon40", "jog",
// "scrub", "fader1".."fader8", "faderM", "touch1".."touchM", "lcd101".."lcd180", "rewind",
// "forward", "loop", "stop", "play", "record", "side1".."side6", "pedalA", "pedalB". Empty for
// the controls without a device record (181-188, 195-206, 215-226) and outside 1-226.
juce::String controlShortName (int cid);

// The control in words: the short name with a blank before its number or letter ("knob 3",
// "fader M", "lcd 101", "pedal A", "play"); "control 181" for a control without a short name.
juce::String controlWords (int cid);

// The control named by its id (1-226) or its short name, written either way ("knob3", "Knob 3");
// nothing for any other text.
std::optional<int> controlForName (const juce::String& text);

// The mode named by its number (1-18), its slug ("pro-tools") or its DAW name ("Pro tools"), case,
// blanks and hyphens ignored ("protools", "ableton live"); nothing for any other text.
std::optional<int> modeForName (const juce::String& text);
} // namespace korvel
