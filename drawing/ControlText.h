#pragma once

#include "model/CtlStore.h"

namespace korvel
{
// The text a control shows (its owner's mapping when it is locked): its function or HUI name, its
// hotkey, its MIDI message; empty when the slot has no DAW. slot −1: the current slot.
juce::String textOfControl (const CtlStore& store, int cid, int slot = -1);

// The mode of a slot (−1: the current one), invalid when the slot does not exist or has no DAW.
CtlMode modeOfSlot (const CtlStore& store, int slot);
} // namespace korvel
