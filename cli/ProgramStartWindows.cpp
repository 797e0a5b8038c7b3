/*
 * Reads the arguments from the wide command line and ignores argv. Both standard streams are
 * switched to binary, and the console shows UTF-8.
 */
#include "ProgramStart.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace korvel::cli
{
juce::StringArray programArguments (int, char**)
{
    int count = 0;
    wchar_t** words = CommandLineToArgvW (GetCommandLineW(), &count);
    juce::StringArray args;
    // Word 0 is the program's own name, so it is skipped here as on Linux.
    for (int i = 1; i < count; ++i)
        args.add (juce::String (words[i]));
    // The array from CommandLineToArgvW is freed only after every word has been turned into a
    // juce::String.
    LocalFree (words);
    return args;
}

void useStandardStreamsAsWritten()
{
    _setmode (_fileno (stdout), _O_BINARY);
    _setmode (_fileno (stderr), _O_BINARY);
    // A console shows the UTF-8 the program writes as such.
    SetConsoleOutputCP (CP_UTF8);
}
} // namespace korvel::cli
