#pragma once

#include <juce_core/juce_core.h>

namespace korvel::cli
{
// The words the program was started with, after its name, as text: UTF-8 on Linux; on Windows the
// wide command line, as the narrow one loses every letter beyond the ANSI code page.
juce::StringArray programArguments (int argc, char** argv);

// Standard output and error carry the bytes written, as on Linux: Windows' text mode would turn every
// line feed into CR LF, and the outputs are meant to match byte for byte.
void useStandardStreamsAsWritten();
} // namespace korvel::cli
