#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// The short processor name the window title shows: "intel", "AMD", "M1", "M2", "M3", "Pro", "Max",
// "Ultra", or empty.
juce::String getCpuName (const juce::String& cpuModel);
juce::String getCpuName();
} // namespace korvel
