#pragma once

#include "model/CtlStore.h"

#include <juce_core/juce_core.h>

namespace korvel
{
// The SysEx messages that carry one slot to the Dorna, back to back: data parts 1-6, text parts
// 1-5 and the digest store (no filler, no digest query), as any SysEx tool can send them.
struct SlotSysex
{
    juce::MemoryBlock bytes;
    int mode = 0;
    int digest = 0; // the full slot digest; the digest store carries its low 7 bits
};

SlotSysex encodeSlotSysex (const CtlStore& store, int slot, int pid = 2054);
} // namespace korvel
