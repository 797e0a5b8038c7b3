#include "SystemChecks.h"
#include "FirmwareState.h"

namespace arvix
{
juce::String upgradeCpuModel()
{
    if (g_cpuModelOverride.isNotEmpty())
        return g_cpuModelOverride;
#if JUCE_MAC
    return juce::SystemStats::getCpuModel();
#else
    return {};
#endif
}

bool isCpuM2Series() { return upgradeCpuModel().contains ("M2"); }

bool cpuIsAmdP() { return upgradeCpuModel().containsIgnoreCase ("AMD"); }

bool isNewMac()
{
    const auto os = juce::SystemStats::getOperatingSystemType();
    return (os & juce::SystemStats::MacOSX) != 0 && os >= juce::SystemStats::MacOSX_10_15;
}
} // namespace arvix
