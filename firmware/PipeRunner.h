#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "CommandLines.h"

// Runs a command line through "/bin/sh -c" with a pipe to its standard output (or input), in the
// manner of the C library's popen, and reads a command's output whole.
namespace korvel
{
class PipeRunner
{
public:
    PipeRunner();

    // mode is exactly "r" or "w"; nullptr on failure (errno says why). The child inherits no pipe of
    // this process but its own end: every pipe is made close-on-exec.
    FILE* openPipe (const char* command, const char* mode);
    // The child's wait status; -1 for a stream this runner did not open.
    int closePipe (FILE* stream);

    // The command's standard output with one trailing line feed removed; empty when it cannot run.
    std::string getCmdResult (const std::string& commandLine);

private:
    // The child of every stream still open, by the stream's descriptor.
    std::mutex lock;
    std::vector<pid_t> children;
};

// The open-files limit; 512 when it is indeterminate.
long open_max();
} // namespace korvel
