#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The computer platform the factory mapping is made for. Factory Ctrl shortcuts of some LCD buttons
// become Cmd shortcuts for a Mac host. Whoever makes a factory mapping hands it in; most hand in
// the running platform.
namespace korvel
{
enum class HostPlatform
{
    macOS,
    linuxOS,
    windowsOS
};

// Where this build runs: a compile-time fact.
HostPlatform runningPlatform();

// "mac", "linux", "windows".
juce::String hostPlatformSlug (HostPlatform platform);
std::optional<HostPlatform> hostPlatformFromSlug (const juce::String& slug);
} // namespace korvel
