#pragma once

#include "CtlEnums.h"

#include <juce_data_structures/juce_data_structures.h>

// A control's mapping in words, for people and scripts: korvel-cli's decode, get and diff.
namespace korvel
{
enum class WordStyle
{
    full,  // "CC 17, channel 2, rotation 1"
    brief, // "CC 17 ch 2": for lines that set two mappings side by side
};

// A mouse mapping's wheel action, its keyName: "Wheel Up" (blanks and case ignored) is up,
// anything else down.
bool wheelIsUp (const juce::String& keyName);

// What a control node does in `mode`: "function "Track", note 40", "hotkey ctrl+C, name "Copy"",
// "CC 17, channel 2, rotation 1", "mouse wheel up", "HUI pair 14 67", "nothing", "unset" (a node
// never given a mapping, which keeps the factory record).
juce::String mappingWords (const juce::ValueTree& ctl, CtlMode mode, WordStyle style = WordStyle::full);

// Control `cid` of a mode node in words, "knob 3: CC 17, channel 2, rotation 1"; a locked LCD
// button names its owner, whose mapping it carries: "lcd 133: locked to lcd 117, hotkey ctrl+C".
juce::String controlLine (const juce::ValueTree& modeNode, int cid, CtlMode mode, WordStyle style = WordStyle::full);

// The control as a JSON object: "control" (its short name, or its id as text when it has none) and
// "words" (as controlLine gives them, without the control), then every property of the node in
// its order, whole numbers as numbers.
juce::var controlJson (const juce::ValueTree& modeNode, int cid, CtlMode mode);
} // namespace korvel
