#include "CacheFolder.h"

namespace arvix
{
juce::File cachesFolder()
{
    const juce::File machineWide ("/Library/Caches");
    if (machineWide.isDirectory() && machineWide.hasWriteAccess())
        return machineWide;

    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto base = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return base.getChildFile ("Arvix");
}

bool isSafeCacheFileName (const juce::String& name)
{
    for (const auto& n : { name, juce::URL::removeEscapeChars (name) })
    {
        if (n.trim().isEmpty() || n == "." || n == ".." || n.containsAnyOf ("/\\"))
            return false;
        for (auto c : n)
            if (c < 0x20 || c == 0x7F)
                return false;
    }
    return true;
}

juce::File safeChildFile (const juce::File& folder, const juce::String& name)
{
    if (! isSafeCacheFileName (name))
        return {};
    const auto child = folder.getChildFile (name);
    return child.getParentDirectory() == folder ? child : juce::File();
}
} // namespace arvix
