/*
 * Checks how the editor's command line is read and answered without a window. readEditorOptions
 * turns the arguments into an action and a simulated flag. answerWithoutWindow writes help, the
 * version or a one-line usage error to the given streams and returns an exit status, or none when
 * the editor should open. The table covers each option, unknown and repeated options, and
 * child-process arguments.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korvel;

using Action = EditorOptions::Action;

TEST (EditorOptions, ReadsEachOptionAndRefusesTheRest)
{
    // Each case gives the arguments, the action, the simulated flag, the exit status (-1 for no
    // status) and the exact stderr text. Help wins over version when both are given. -h and --help
    // count as different options, not as a repeat.
    const struct { juce::StringArray args; Action action; bool simulated; int status; const char* err; } cases[] = {
        { {}, Action::run, false, -1, "" },
        { { "--simulated" }, Action::run, true, -1, "" },
        { { "--version" }, Action::version, false, 0, "" },
        { { "--help" }, Action::help, false, 0, "" },
        { { "-h" }, Action::help, false, 0, "" },
        { { "--version", "--help" }, Action::help, false, 0, "" },
        { { "--simulated", "--version" }, Action::version, true, 0, "" },
        { { "--simulate" }, Action::usageError, false, 2, "korvel: unknown option '--simulate' (see korvel --help)\n" },
        { { "--help", "--bogus" }, Action::usageError, false, 2, "korvel: unknown option '--bogus' (see korvel --help)\n" },
        { { "song.korvel" }, Action::usageError, false, 2, "korvel: unexpected argument 'song.korvel' (see korvel --help)\n" },
        { { "-\x1b[31m" }, Action::usageError, false, 2, "korvel: unknown option '-\\x1b[31m' (see korvel --help)\n" },
        // The child-process command line belongs to the child-process mode, whatever follows it.
        { { "--childUID:pipe123", "--whatever" }, Action::run, false, -1, "" },
        { { "-psn_0_12345", "--simulated" }, Action::run, true, -1, "" },
        { { "--childUID" }, Action::usageError, false, 2, "korvel: unknown option '--childUID' (see korvel --help)\n" },
        // Each option once: a repeated one is refused, as korvel-cli refuses its own.
        { { "--simulated", "--simulated" }, Action::usageError, false, 2, "korvel: --simulated is given twice (see korvel --help)\n" },
        { { "--help", "--help" }, Action::usageError, false, 2, "korvel: --help is given twice (see korvel --help)\n" },
        { { "-h", "--version", "-h" }, Action::usageError, false, 2, "korvel: -h is given twice (see korvel --help)\n" },
        { { "--version", "--simulated", "--version" }, Action::usageError, false, 2, "korvel: --version is given twice (see korvel --help)\n" },
        { { "-h", "--help" }, Action::help, false, 0, "" },
        { { "--simulated", "-x" }, Action::usageError, false, 2, "korvel: unknown option '-x' (see korvel --help)\n" },
    };
    for (const auto& c : cases)
    {
        const auto joined = c.args.joinIntoString (" ");
        // Reading and answering are separate calls, so the action is checked before anything is
        // written.
        const auto options = readEditorOptions (c.args);
        EXPECT_EQ (options.action, c.action) << joined;
        EXPECT_EQ (options.simulated, c.simulated) << joined;
        std::ostringstream out, err;
        const auto status = answerWithoutWindow (options, out, err);
        // value_or(-1) turns an empty status, meaning the window should open, into the table's -1.
        EXPECT_EQ (status.value_or (-1), c.status) << joined;
        EXPECT_EQ (err.str(), c.err) << joined;
        // Errors go to stderr only, one line; answers to stdout only.
        if (c.status == 2)
        {
            EXPECT_EQ (out.str(), "") << joined;
        }
        if (c.status == 0)
        {
            EXPECT_FALSE (out.str().empty()) << joined;
        }
    }
}

TEST (EditorOptions, HelpListsTheOptionsAndVersionTheProjectVersion)
{
    std::ostringstream help, version, err;
    // The help text must mention each option by name. The version output is exactly "korvel", a
    // space, KORVEL_PROJECT_VERSION and a newline.
    answerWithoutWindow (readEditorOptions (juce::StringArray { "--help" }), help, err);
    for (const auto* option : { "--simulated", "--version", "--help" })
        EXPECT_NE (help.str().find (option), std::string::npos) << option;
    answerWithoutWindow (readEditorOptions (juce::StringArray { "--version" }), version, err);
    EXPECT_EQ (version.str(), "korvel " KORVEL_PROJECT_VERSION "\n");
}
