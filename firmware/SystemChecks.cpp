/*
 * Answers the upgrade's questions about the host: the CPU model string, whether it names M2 or
 * AMD, and whether macOS is 10.15 or later.
 */
#include "SystemChecks.h"

namespace korvel
{
juce::String systemCpuModel()
{
#if JUCE_MAC
    return juce::SystemStats::getCpuModel();
#else
    return {};
#endif
}

bool isCpuM2Series (const juce::String& model) { return model.contains ("M2"); }

bool cpuIsAmdP (const juce::String& model) { return model.containsIgnoreCase ("AMD"); }

bool isNewMac()
{
    const auto os = juce::SystemStats::getOperatingSystemType();
    // The bit test keeps non-macOS systems out before the ordered version comparison is made.
    return (os & juce::SystemStats::MacOSX) != 0 && os >= juce::SystemStats::MacOSX_10_15;
}
} // namespace korvel
