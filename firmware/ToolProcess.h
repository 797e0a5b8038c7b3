#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvel
{
// Runs the bootloader tool once and reads what it printed. On Linux and macOS the command line goes
// through /bin/sh, every word quoted for it; on Windows the tool itself is started with its argument
// list, no shell in between, so spaces, &, %, ^ and non-ASCII letters in a path reach it as they are.
class ToolProcess
{
public:
    ToolProcess();
    ~ToolProcess();

    // The command line as it is run and logged, for the tool at toolPath; empty for an unknown command
    // word or an empty tool path.
    static juce::String commandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                     const juce::String& extra);
    // The tool's standard output with one trailing line feed removed; empty when it cannot run.
    juce::String run (const juce::String& commandLine);

private:
    struct Pipes;
    std::unique_ptr<Pipes> pipes;

    JUCE_DECLARE_NON_COPYABLE (ToolProcess)
};
} // namespace korvel
