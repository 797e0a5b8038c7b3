#pragma once

#include "ToolProcess.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

// The bootloader tool: its command lines, what its output means, and the runner an upgrade session
// drives it with.
namespace korvel
{
// The memory address every memory command uses.
constexpr const char* imageAddress = "0x60010000";

// The tool's words for a command word (keep, erase, write, read, reset; case ignored), the tool's
// path first. Empty for an unknown command or an empty tool path.
juce::StringArray blhostArguments (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                   const juce::String& extra);
// The same as one /bin/sh command line: every word that comes from a file name or a number is quoted
// for the shell (a reset keeps its two blanks before "--").
juce::String blhostCommandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                const juce::String& extra);
// The pause after the tool returns (before scaling).
int blhostWaitMs (const juce::String& command, const juce::String& argument);
// Reads the tool's output: 1 when it reported success, 0 another status, -1 no status at all.
int blhostStatusOf (const juce::String& output);

class ToolRunner
{
public:
    // The pauses after each command are scaled by waitScale (tests and stand-ins shorten them).
    explicit ToolRunner (const std::atomic<double>& waitScale);

    // chosenToolPath: the tool's path; empty: no tool. Set from the window while a step may run.
    void setToolPath (const juce::String& path);
    juce::String getToolPath() const;

    // 1 when the tool reported success, 0 when it reported another status, -1 when it printed no
    // status, there is no tool path or the command is unknown. Blocks for the run and the pause after it.
    int blhostRun (const juce::String& command, const juce::String& argument, const juce::String& extra = {});

    // Told every command line run, with its output (korvel-cli prints them); empty: nobody listens.
    using Log = std::function<void (const juce::String& commandLine, const juce::String& output)>;
    void setLog (Log log);

private:
    const std::atomic<double>& waitScale;
    mutable std::mutex lock;
    juce::String chosenToolPath;
    Log log;
    ToolProcess tool;

    JUCE_DECLARE_NON_COPYABLE (ToolRunner)
};
} // namespace korvel
