#include "ToolRunner.h"

namespace korvel
{
namespace
{
constexpr int maxEraseLength = 1052672; // 0x101000

juce::String quoted (const juce::String& s) { return juce::String (shellQuote (s.toStdString())); }

int eraseLength (const juce::String& argument)
{
    const auto n = argument.getLargeIntValue();
    return n < 0 || n > maxEraseLength ? maxEraseLength : (int) n;
}
} // namespace

juce::String blhostCommandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                const juce::String& extra)
{
    if (toolPath.isEmpty())
        return {};
    const auto head = quoted (toolPath) + " -u ";
    const auto c = command.toLowerCase();
    if (c == "keep")
        return head + "-- get-property 1";
    if (c == "erase")
    {
        const auto timeout = juce::jmax (5000, eraseLength (argument) / 64);
        return head + "-t " + juce::String (timeout) + " -- flash-erase-region " + imageAddress + " " + quoted (argument);
    }
    if (c == "write")
        return head + "-- write-memory " + imageAddress + " " + quoted (argument);
    if (c == "read")
        return head + "-- read-memory " + imageAddress + " " + quoted (extra) + " " + quoted (argument);
    if (c == "reset")
        return head + " -- reset";
    return {};
}

int blhostWaitMs (const juce::String& command, const juce::String& argument)
{
    const auto c = command.toLowerCase();
    if (c == "erase")
        return eraseLength (argument) / 64;
    if (c == "write")
        return 3000;
    return 235;
}

int blhostStatusOf (const juce::String& output)
{
    if (! output.containsIgnoreCase ("status = "))
        return -1;
    return output.containsIgnoreCase ("Success.") ? 1 : 0;
}

ToolRunner::ToolRunner (const std::atomic<double>& scale) : waitScale (scale) {}

void ToolRunner::setToolPath (const juce::String& path)
{
    std::lock_guard<std::mutex> l (lock);
    chosenToolPath = path;
}

juce::String ToolRunner::getToolPath() const
{
    std::lock_guard<std::mutex> l (lock);
    return chosenToolPath;
}

void ToolRunner::setLog (Log newLog)
{
    std::lock_guard<std::mutex> l (lock);
    log = std::move (newLog);
}

int ToolRunner::blhostRun (const juce::String& command, const juce::String& argument, const juce::String& extra)
{
    const auto line = blhostCommandLine (getToolPath(), command, argument, extra);
    if (line.isEmpty())
        return -1;
    const auto output = juce::String (pipes.getCmdResult (line.toStdString()));
    {
        std::lock_guard<std::mutex> l (lock);
        if (log)
            log (line, output);
    }
    juce::Thread::sleep (juce::jmax (0, juce::roundToInt (blhostWaitMs (command, argument) * waitScale.load())));
    return blhostStatusOf (output);
}
} // namespace korvel
