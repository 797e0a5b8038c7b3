#pragma once

#include <juce_core/juce_core.h>

// The bootloader tool: where it lives, its command lines and what its output means.
namespace arvix
{
// The folder holding the application's "Resources": two levels above the running executable (an
// application bundle's "Contents").
juce::File defaultAppRoot();
// appRoot + "/Resources/Assets/tools/<platform>/blhost" (<platform>: mac, linux or windows).
juce::String toolPathFor (const juce::File& appRoot);
// Whether the tool file exists; an empty path stands for ./Resources/Assets/tools/<platform>/blhost.
bool blhostExistP (const juce::String& path);

// The memory address every memory command uses.
constexpr const char* imageAddress = "0x60010000";

// The command line for a command word (keep, erase, write, read, reset; case ignored) with the tool at
// toolPath; every word that comes from a file name or a number is quoted for /bin/sh. Empty for an
// unknown command or an empty tool path.
juce::String blhostCommandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                const juce::String& extra);
// The pause after the tool returns (before scaling).
int blhostWaitMs (const juce::String& command, const juce::String& argument);

// 1 when the tool reported success, 0 when it reported another status, -1 when it printed no status,
// the tool path (g_blhost) is empty or the command is unknown. Blocks for the run and the pause after it.
int blhostRun (const juce::String& command, const juce::String& argument, const juce::String& extra = {});
// Reads the tool's output as blhostRun does.
int blhostStatusOf (const juce::String& output);

// Every command line run, with its output (korvel-cli prints them); empty: nobody listens.
void setToolLog (std::function<void (const juce::String& commandLine, const juce::String& output)> log);
} // namespace arvix
