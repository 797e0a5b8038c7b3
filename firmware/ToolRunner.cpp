/*
 * Builds the bootloader tool's command words for keep, erase, write, read and reset, joins them
 * into a shell-quoted line, and reads the tool's status from its output. ToolRunner ties these
 * together. It holds the tool path and a log under one mutex, runs a command, logs the line and
 * output, and then sleeps for a per-command wait multiplied by the shared scale before returning
 * the status.
 */
#include "ToolRunner.h"

#include "CommandLines.h"

namespace korvel
{
namespace
{
constexpr int maxEraseLength = 1052672; // 0x101000

juce::String quoted (const juce::String& s) { return juce::String (shellQuote (s.toStdString())); }

int eraseLength (const juce::String& argument)
{
    const auto n = argument.getLargeIntValue();
    // A negative length or one above the cap becomes the cap; text that is not a number reads as
    // 0.
    return n < 0 || n > maxEraseLength ? maxEraseLength : (int) n;
}
} // namespace

juce::StringArray blhostArguments (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                   const juce::String& extra)
{
    if (toolPath.isEmpty())
        return {};
    const juce::StringArray head { toolPath, "-u" };
    const auto with = [&head] (std::initializer_list<juce::String> rest) {
        auto words = head;
        for (const auto& w : rest)
            words.add (w);
        return words;
    };
    const auto c = command.toLowerCase();
    if (c == "keep")
        return with ({ "--", "get-property", "1" });
    if (c == "erase")
        return with ({ "-t", juce::String (juce::jmax (5000, eraseLength (argument) / 64)), "--", "flash-erase-region", imageAddress, argument });
    if (c == "write")
        return with ({ "--", "write-memory", imageAddress, argument });
    // For read, extra comes before argument after the address.
    if (c == "read")
        return with ({ "--", "read-memory", imageAddress, extra, argument });
    if (c == "reset")
        return with ({ "--", "reset" });
    return {};
}

juce::String blhostCommandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                const juce::String& extra)
{
    const auto words = blhostArguments (toolPath, command, argument, extra);
    if (words.isEmpty())
        return {};
    juce::String line = quoted (words[0]);
    for (int i = 1; i < words.size(); ++i)
        line << (words[i] == "--" && command.equalsIgnoreCase ("reset") ? "  " : " ") << quoted (words[i]);
    return line;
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
    // -1 means no status line was printed, 1 means success, and 0 means any other status.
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
    const auto line = ToolProcess::commandLine (getToolPath(), command, argument, extra);
    // An unknown command or an empty tool path returns -1 without running anything.
    if (line.isEmpty())
        return -1;
    // The tool runs outside the lock; only the log call is guarded, so setLog cannot swap the log
    // during the call.
    const auto output = tool.run (line);
    {
        std::lock_guard<std::mutex> l (lock);
        if (log)
            log (line, output);
    }
    // The wait is scaled by waitScale, e.g. write's 3000 ms with a scale of 0.5 sleeps 1500 ms,
    // and a negative result sleeps 0.
    juce::Thread::sleep (juce::jmax (0, juce::roundToInt (blhostWaitMs (command, argument) * waitScale.load())));
    return blhostStatusOf (output);
}
} // namespace korvel
