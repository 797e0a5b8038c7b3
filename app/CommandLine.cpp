/*
 * Turns the arguments into one editor action and prints the help, the version or a usage error
 * with its exit status; answerWithoutWindow reads what readEditorOptions gives, and returns
 * nothing only for the run action.
 */
#include "CommandLine.h"

#include "ChildProcessMode.h"
#include "ProjectInfo.h"

#include "document/CommandArgs.h"
#include "document/MessageText.h"

#include <ostream>

namespace korvel
{
EditorOptions readEditorOptions (const juce::StringArray& args)
{
    EditorOptions options;
    // A child's "--uid:pipe" argument would otherwise be a usage error, so it gets the plain run
    // options.
    if (isChildProcessCommandLine (args.joinIntoString (" ")))
        return options;

    juce::StringArray rest;
    for (const auto& arg : args)
        if (! arg.startsWith ("-psn_")) // the process serial number older macOS Finders add
            rest.add (arg);
    const CommandArgs given (rest, { { "--help" }, { "-h" }, { "--version" }, { "--simulated" } });
    // Any leftover argument is an error: one beginning with "-" is an unknown option, any other is
    // an unexpected argument, and only the first is named.
    if (! given.ok() || ! given.positionals().isEmpty())
    {
        options.action = EditorOptions::Action::usageError;
        if (! given.ok())
            options.error = given.error();
        else
        {
            const auto& first = given.positionals()[0];
            options.error = (first.startsWith ("-") ? "unknown option " : "unexpected argument ") + quotedPrintable (first);
        }
        return options;
    }
    // Help wins when help and version are both given, and --simulated is kept whatever the action.
    if (given.has ("--help") || given.has ("-h"))
        options.action = EditorOptions::Action::help;
    else if (given.has ("--version"))
        options.action = EditorOptions::Action::version;
    options.simulated = given.has ("--simulated");
    return options;
}

std::optional<int> answerWithoutWindow (const EditorOptions& options, std::ostream& out, std::ostream& err)
{
    switch (options.action)
    {
        case EditorOptions::Action::run:
            return std::nullopt;
        case EditorOptions::Action::help:
            out << "korvel - editor of the Dorna USB MIDI control surface\n\n"
                   "Usage: korvel [OPTION]\n\n"
                   "  --simulated  talk to a simulated Dorna instead of the system's MIDI ports\n"
                   "  --version    print the version and exit\n"
                   "  --help       print this help and exit\n\n"
                   "Exit status: 0 success, 2 usage error.\n";
            return 0;
        case EditorOptions::Action::version:
            out << "korvel " << ProjectInfo::versionString << "\n";
            return 0;
        case EditorOptions::Action::usageError:
            err << "korvel: " << printable (options.error) << " (see korvel --help)\n";
            return 2;
    }
    // Reached only by a value outside the four named actions, which counts as a usage error.
    return 2;
}
} // namespace korvel
