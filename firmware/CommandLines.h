#pragma once

#include <juce_core/juce_core.h>

#include <string>

// How a program's words become one command line, for the two readers there are: /bin/sh, and the
// rules Windows programs split their command line by (CommandLineToArgvW, the C runtime).
namespace korvel
{
// text as one /bin/sh word: unchanged when it is made only of safe characters, else single-quoted.
std::string shellQuote (const std::string& text);

// words as a Windows command line: each word unchanged when it has no blank, tab, line break or
// double quote (and is not empty), else in double quotes with its quotes and the backslashes before
// them escaped. The first word (the program) is only put in quotes: a path has no double quote.
juce::String windowsCommandLine (const juce::StringArray& words);
} // namespace korvel
