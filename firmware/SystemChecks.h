#pragma once

#include <juce_core/juce_core.h>

// What the upgrade asks of the computer.
namespace korvel
{
// The processor model the upgrade's refusals test: the system's on macOS. The refusals concern macOS's
// handling of the devices; elsewhere none apply (empty).
juce::String systemCpuModel();
// The model contains "M2" (case-sensitive).
bool isCpuM2Series (const juce::String& model);
// The model contains "AMD" (case ignored).
bool cpuIsAmdP (const juce::String& model);
// macOS 10.15 or later.
bool isNewMac();
} // namespace korvel
