#pragma once

#include <cstdio>
#include <string>

// Runs a command line through "/bin/sh -c" with a pipe to its standard output (or input), in the
// manner of the C library's popen, and reads a command's output whole.
namespace arvix
{
// mode is exactly "r" or "w"; nullptr on failure (errno says why).
FILE* popen_mac (const char* command, const char* mode);
// The child's wait status; -1 for a stream not opened by popen_mac.
int pclose_mac (FILE* stream);
// The open-files limit; 512 when it is indeterminate.
long open_max();

// The command's standard output with one trailing line feed removed; empty when it cannot run.
std::string getCmdResult (const std::string& commandLine);

// text as one /bin/sh word: unchanged when it is made only of safe characters, else single-quoted.
std::string shellQuote (const std::string& text);
} // namespace arvix
