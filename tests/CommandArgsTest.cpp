#include "document/CommandArgs.h"

#include <gtest/gtest.h>

using namespace korvel;

// One command's options read from its arguments: values, flags, positionals and every kind of
// refusal, first problem first.
TEST (CommandArgs, ReadsDeclaredOptionsAndRefusesTheRest)
{
    const auto read = [] (const juce::StringArray& args) {
        return CommandArgs (args, { { "--slot", CommandOption::value },
                                    { "--tag", CommandOption::value, CommandOption::repeatable },
                                    { "--force" },
                                    { "-h" } });
    };
    const struct { juce::StringArray args; const char* error; const char* slot; const char* tags; bool force; const char* positionals; } cases[] = {
        { {}, "", "", "", false, "" },
        { { "a.korvel", "--slot", "2", "b", "--force" }, "", "2", "", true, "a.korvel b" },
        // A value is the next argument, even one that starts with a single '-'.
        { { "--slot", "-1" }, "", "-1", "", false, "" },
        { { "--slot", "" }, "", "", "", false, "" },
        { { "--tag", "x", "--tag", "y", "--tag", "x" }, "", "", "x y x", false, "" },
        { { "-x", "-", "-h" }, "", "", "", false, "-x -" },
        { { "a", "--slot", "0", "--slot", "2" }, "--slot is given twice", "", "", false, "" },
        { { "--force", "a", "--force" }, "--force is given twice", "", "", false, "" },
        { { "-h", "-h" }, "-h is given twice", "", "", false, "" },
        { { "a", "--layer", "2" }, "unknown option '--layer'", "", "", false, "" },
        { { "--slot=1" }, "unknown option '--slot=1'", "", "", false, "" },
        { { "--" }, "unknown option '--'", "", "", false, "" },
        { { "--\x1b]0;x\x07" }, "unknown option '--\\x1b]0;x\\x07'", "", "", false, "" },
        { { "a", "--slot" }, "--slot needs a value", "", "", false, "" },
        { { "--slot", "--force" }, "--slot needs a value", "", "", false, "" },
        { { "--slot", "-h" }, "--slot needs a value", "", "", false, "" },
        // The first problem in the order given.
        { { "--bogus", "--slot", "1", "--slot", "2" }, "unknown option '--bogus'", "", "", false, "" },
        { { "--slot", "1", "--slot", "2", "--bogus" }, "--slot is given twice", "", "", false, "" },
    };
    for (const auto& c : cases)
    {
        const auto joined = c.args.joinIntoString (" ");
        const auto args = read (c.args);
        EXPECT_EQ (args.ok(), juce::String (c.error).isEmpty()) << joined;
        EXPECT_EQ (args.error(), c.error) << joined;
        EXPECT_EQ (args.value ("--slot"), c.slot) << joined;
        EXPECT_EQ (args.values ("--tag").joinIntoString (" "), c.tags) << joined;
        EXPECT_EQ (args.has ("--force"), c.force) << joined;
        EXPECT_EQ (args.positionals().joinIntoString (" "), c.positionals) << joined;
    }
}

TEST (CommandArgs, AnEmptyValueIsStillGiven)
{
    const CommandArgs args (juce::StringArray { "--slot", "" }, { { "--slot", CommandOption::value } });
    EXPECT_TRUE (args.ok());
    EXPECT_TRUE (args.has ("--slot"));
    EXPECT_EQ (args.values ("--slot").size(), 1);
}

TEST (CommandArgs, NoOptionsDeclaredRefusesEveryOne)
{
    const CommandArgs none (juce::StringArray { "a", "b" }, {});
    EXPECT_TRUE (none.ok());
    EXPECT_EQ (none.positionals(), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (CommandArgs (juce::StringArray { "a", "--json" }, {}).error(), "unknown option '--json'");
}
