#include "ToolRunner.h"
#include "FirmwareState.h"
#include "PipeRunner.h"

#include <mutex>

namespace arvix
{
namespace
{
constexpr int maxEraseLength = 1052672; // 0x101000

const char* platformFolder()
{
#if JUCE_MAC
    return "mac";
#elif JUCE_WINDOWS
    return "windows";
#else
    return "linux";
#endif
}

juce::String quoted (const juce::String& s) { return juce::String (shellQuote (s.toStdString())); }

int eraseLength (const juce::String& argument)
{
    const auto n = argument.getLargeIntValue();
    return n < 0 || n > maxEraseLength ? maxEraseLength : (int) n;
}

std::mutex logLock;
std::function<void (const juce::String&, const juce::String&)> toolLog;
} // namespace

juce::File defaultAppRoot()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
}

juce::String toolPathFor (const juce::File& appRoot)
{
    return appRoot.getFullPathName() + "/Resources/Assets/tools/" + platformFolder() + "/blhost";
}

bool blhostExistP (const juce::String& path)
{
    const auto p = path.isEmpty() ? "./Resources/Assets/tools/" + juce::String (platformFolder()) + "/blhost" : path;
    return juce::File::getCurrentWorkingDirectory().getChildFile (p).existsAsFile();
}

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

int blhostRun (const juce::String& command, const juce::String& argument, const juce::String& extra)
{
    const auto line = blhostCommandLine (g_blhost, command, argument, extra);
    if (line.isEmpty())
        return -1;
    const auto output = juce::String (getCmdResult (line.toStdString()));
    {
        std::lock_guard<std::mutex> l (logLock);
        if (toolLog)
            toolLog (line, output);
    }
    juce::Thread::sleep (scaledMs (blhostWaitMs (command, argument)));
    return blhostStatusOf (output);
}

void setToolLog (std::function<void (const juce::String&, const juce::String&)> log)
{
    std::lock_guard<std::mutex> l (logLock);
    toolLog = std::move (log);
}
} // namespace arvix
