/*
 * Parses a command line in one pass against the declared options, filling one Given slot per
 * option in declaration order and collecting every other argument as a positional. Parsing stops
 * at the first problem, and then every value and positional is discarded, so a failed parse
 * exposes nothing half-read. The lookups afterwards search the same slots by the option's name.
 */
#include "CommandArgs.h"

#include "MessageText.h"

namespace korvel
{
CommandArgs::CommandArgs (const juce::StringArray& args, std::initializer_list<CommandOption> options)
{
    for (const auto& o : options)
        given.push_back ({ o, {} });
    const auto declared = [this] (const juce::String& arg) -> Given* {
        for (auto& g : given)
            if (arg == g.option.name)
                return &g;
        return nullptr;
    };
    // An undeclared argument counts as an option only by its "--" prefix, so "--layer" is an error
    // while "-x" or a lone "-" is positional.
    const auto isOption = [&] (const juce::String& arg) { return arg.startsWith ("--") || declared (arg) != nullptr; };

    for (int i = 0; i < args.size() && problem.isEmpty(); ++i)
    {
        const auto& arg = args[i];
        auto* g = declared (arg);
        if (g == nullptr)
        {
            if (isOption (arg))
                problem = "unknown option " + quotedPrintable (arg);
            else
                plain.add (arg);
            continue;
        }
        const juce::String name (g->option.name);
        // A once option already seen fails before its value is looked at, so "--slot 1 --slot 2"
        // fails at the second. A value never swallows an option: "--out --slot 1" reports that
        // --out needs a value rather than taking "--slot".
        if (g->option.count == CommandOption::once && ! g->values.isEmpty())
            problem = name + " is given twice";
        else if (g->option.kind == CommandOption::flag)
            g->values.add ({});
        else if (i + 1 >= args.size() || isOption (args[i + 1]))
            problem = name + " needs a value";
        else
            g->values.add (args[++i]);
    }
    if (problem.isNotEmpty())
    {
        plain.clear();
        for (auto& g : given)
            g.values.clear();
    }
}

juce::StringArray CommandArgs::values (const char* option) const
{
    for (const auto& g : given)
        if (juce::String (g.option.name) == option)
            return g.values;
    jassertfalse; // an option the command never declared: a mistake in the command
    return {};
}

// A flag holds one empty string per use, so has() counts uses, not non-empty values.
bool CommandArgs::has (const char* option) const { return ! values (option).isEmpty(); }

// An option not given has no values, and [0] of an empty StringArray is an empty string, so the
// result is empty rather than out of range.
juce::String CommandArgs::value (const char* option) const { return values (option)[0]; }
} // namespace korvel
