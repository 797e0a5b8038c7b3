/*
 * Takes each argument after the program name as UTF-8 text; the standard streams stay as they are.
 */
#include "ProgramStart.h"

namespace korvel::cli
{
juce::StringArray programArguments (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return args;
}

void useStandardStreamsAsWritten() {}
} // namespace korvel::cli
