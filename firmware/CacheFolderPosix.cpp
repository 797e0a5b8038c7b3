/*
 * Finds the system caches folder on POSIX: the machine-wide one when usable, else a named folder
 * inside the user's cache folder.
 */
#include "CacheFolder.h"

namespace korvel
{
juce::File systemCachesFolder()
{
    const juce::File machineWide ("/Library/Caches");
    if (machineWide.isDirectory() && machineWide.hasWriteAccess())
        return machineWide;

    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    // An unset or relative XDG_CACHE_HOME is ignored.
    const auto base = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return base.getChildFile ("Arvix");
}
} // namespace korvel
