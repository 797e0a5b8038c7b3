#pragma once

#include "link/DeviceLink.h"

#include <array>

namespace korvel
{
// The line in the bottom bar about the device and the slots, and its tooltip with a line per slot.
// It says only what is known: a slot without a DAW has nothing on the device, and a slot is "on the
// Dorna" only once the device confirmed it.
struct StatusLine
{
    struct Slot
    {
        bool hasDaw = false;
        DeviceLink::SlotState state;
    };

    static StatusLine describe (const std::array<Slot, 3>& slots, const juce::String& devicePort, const juce::String& settingsProblem = {});

    juce::String text, tooltip;
    // Some slot with a DAW has edits the device has not confirmed yet, however long ago the link last
    // tried (the window title's "*").
    bool waiting = false;
};
} // namespace korvel
