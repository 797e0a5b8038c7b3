#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace korvel
{
// One option a command takes, declared once: its name ("--slot"), whether the next argument is its
// value, and whether it may be given more than once.
struct CommandOption
{
    enum Kind { flag, value };
    enum Count { once, repeatable };
    const char* name;
    Kind kind = flag;
    Count count = once;
};

// A command line read against the options a command declares: korvel-cli's commands and the
// editor's options read theirs alike. An argument is an option when it starts with "--" or is a
// declared name (as "-h"); any other one is positional. A value is the next argument, unless that
// is an option itself. The first unknown option, option given twice (unless repeatable) or value
// missing, in the order given, is the error; the positionals and values are then empty.
class CommandArgs
{
public:
    CommandArgs (const juce::StringArray& args, std::initializer_list<CommandOption> options);

    bool ok() const { return problem.isEmpty(); }
    // What was wrong, for a usage message: "unknown option '--layer'", "--slot is given twice",
    // "--out needs a value". The argument typed is quoted and escaped; declared names are not.
    const juce::String& error() const { return problem; }

    bool has (const char* option) const;
    // The option's value (its first, for a repeatable one); empty when not given.
    juce::String value (const char* option) const;
    // Every value of the option, in the order given.
    juce::StringArray values (const char* option) const;
    const juce::StringArray& positionals() const { return plain; }

private:
    struct Given
    {
        CommandOption option;
        juce::StringArray values; // one empty string per use of a flag
    };
    std::vector<Given> given;
    juce::StringArray plain;
    juce::String problem;
};
} // namespace korvel
