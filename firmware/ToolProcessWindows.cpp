#include "ToolProcess.h"

#include "CommandLines.h"
#include "ToolRunner.h"

#include <windows.h>

namespace korvel
{
namespace
{
struct OwnedHandle
{
    HANDLE h = nullptr;
    ~OwnedHandle() { reset(); }
    void reset()
    {
        if (h != nullptr && h != INVALID_HANDLE_VALUE)
            CloseHandle (h);
        h = nullptr;
    }
};

// The program of a command line: its first word, in quotes when it has blanks.
juce::String programOf (const juce::String& line)
{
    if (line.startsWithChar ('"'))
        return line.substring (1).upToFirstOccurrenceOf ("\"", false, false);
    return line.upToFirstOccurrenceOf (" ", false, false);
}
} // namespace

// Nothing to keep between runs: each run makes its own pipe.
struct ToolProcess::Pipes
{
};

ToolProcess::ToolProcess() : pipes (std::make_unique<Pipes>()) {}
ToolProcess::~ToolProcess() = default;

juce::String ToolProcess::commandLine (const juce::String& toolPath, const juce::String& command, const juce::String& argument,
                                       const juce::String& extra)
{
    return windowsCommandLine (blhostArguments (toolPath, command, argument, extra));
}

juce::String ToolProcess::run (const juce::String& line)
{
    SECURITY_ATTRIBUTES inheritable {};
    inheritable.nLength = sizeof (inheritable);
    inheritable.bInheritHandle = TRUE;
    OwnedHandle readEnd, writeEnd;
    if (! CreatePipe (&readEnd.h, &writeEnd.h, &inheritable, 0) || ! SetHandleInformation (readEnd.h, HANDLE_FLAG_INHERIT, 0))
        return {};

    // The child inherits the pipe's write end and nothing else this process has open.
    SIZE_T attributeBytes = 0;
    InitializeProcThreadAttributeList (nullptr, 1, 0, &attributeBytes);
    juce::HeapBlock<char> attributeMemory (attributeBytes);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST> (attributeMemory.get());
    if (! InitializeProcThreadAttributeList (attributes, 1, 0, &attributeBytes))
        return {};
    HANDLE inherited[] = { writeEnd.h };
    const bool listed = UpdateProcThreadAttribute (attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof (inherited), nullptr, nullptr);

    STARTUPINFOEXW startup {};
    startup.StartupInfo.cb = sizeof (startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = writeEnd.h;
    startup.StartupInfo.hStdError = nullptr;
    startup.lpAttributeList = listed ? attributes : nullptr;

    // The program is named on its own too, so nothing on the command line is searched for or read by a shell.
    const auto program = programOf (line);
    std::wstring writable (line.toWideCharPointer()); // CreateProcessW may write into it

    PROCESS_INFORMATION child {};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const bool started = CreateProcessW (program.toWideCharPointer(), writable.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                         &startup.StartupInfo, &child);
    DeleteProcThreadAttributeList (attributes);
    if (! started)
        return {};
    // Our copy of the write end goes, so the read below ends when the tool's does.
    writeEnd.reset();

    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile (readEnd.h, buffer, sizeof (buffer), &got, nullptr) && got > 0)
        output.append (buffer, got);
    WaitForSingleObject (child.hProcess, INFINITE);
    CloseHandle (child.hThread);
    CloseHandle (child.hProcess);

    // The tool may end its lines with CR LF: the last line's end goes, as on other systems.
    if (! output.empty() && output.back() == '\n')
        output.pop_back();
    if (! output.empty() && output.back() == '\r')
        output.pop_back();
    return juce::String::fromUTF8 (output.data(), (int) output.size());
}
} // namespace korvel
