/*
 * Unix implementation of ToolProcess: builds the shell-quoted command line with blhostCommandLine
 * and runs it through a PipeRunner kept for the object's lifetime.
 */
#include "ToolProcess.h"

#include "PipeRunner.h"
#include "ToolRunner.h"

namespace korvel
{
struct ToolProcess::Pipes
{
    PipeRunner runner;
};

ToolProcess::ToolProcess() : pipes (std::make_unique<Pipes>()) {}
ToolProcess::~ToolProcess() = default;

juce::String ToolProcess::commandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                       const juce::String& extra)
{
    return blhostCommandLine (toolPath, command, argument, extra);
}

juce::String ToolProcess::run (const juce::String& line)
{
    // The line is handed to the PipeRunner as a std::string, and its result becomes the returned
    // output.
    return juce::String (pipes->runner.getCmdResult (line.toStdString()));
}
} // namespace korvel
