/*
 * Picks the HostPlatform from the build's platform macros and converts it to and from a slug.
 * hostPlatformFromSlug inverts hostPlatformSlug by trying each value in turn, with a
 * case-sensitive match.
 */
#include "HostPlatform.h"

namespace korvel
{
HostPlatform runningPlatform()
{
#if JUCE_MAC
    return HostPlatform::macOS;
#elif JUCE_WINDOWS
    return HostPlatform::windowsOS;
#else
    return HostPlatform::linuxOS;
#endif
}

juce::String hostPlatformSlug (HostPlatform platform)
{
    switch (platform)
    {
        case HostPlatform::macOS: return "mac";
        case HostPlatform::windowsOS: return "windows";
        case HostPlatform::linuxOS: break;
    }
    // linuxOS, and any value outside the three named cases, yields "linux".
    return "linux";
}

std::optional<HostPlatform> hostPlatformFromSlug (const juce::String& slug)
{
    for (auto p : { HostPlatform::macOS, HostPlatform::linuxOS, HostPlatform::windowsOS })
        if (slug == hostPlatformSlug (p))
            return p;
    return std::nullopt;
}
} // namespace korvel
