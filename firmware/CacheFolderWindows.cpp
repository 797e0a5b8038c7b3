#include "CacheFolder.h"

namespace korvel
{
// Windows' counterpart of the machine-wide caches folder: the machine's application data
// (C:\ProgramData\Arvix\Caches) where it can be written; otherwise the user's local application data
// (%LOCALAPPDATA%\Arvix\Caches), which is not copied between machines as the roaming one is.
juce::File systemCachesFolder()
{
    const auto machineWide = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("Arvix\\Caches");
    if (machineWide.isDirectory() ? machineWide.hasWriteAccess() : machineWide.createDirectory().wasOk())
        return machineWide;

    const auto local = juce::SystemStats::getEnvironmentVariable ("LOCALAPPDATA", {});
    const auto base = juce::File::isAbsolutePath (local) ? juce::File (local)
                                                         : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return base.getChildFile ("Arvix\\Caches");
}
} // namespace korvel
