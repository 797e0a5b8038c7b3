/*
 * Runs each subcommand of the command-line program with malformed option lists and checks that
 * every one is refused the same way. The fixture adds a snapshot of every file in the test folder.
 * The first test runs one encode to put a known SysEx file in place, takes the snapshot, then runs
 * each bad command line and checks the exit code, stderr, stdout and the snapshot. The second test
 * shows that options and the positional mapping file may come in any order.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <map>

// Every korvel-cli command reads its options the same way: an unknown option, one given twice or
// one without its value is a usage error naming it, and nothing is read, written or sent.
namespace
{
// Adds only a folder snapshot to the shared CLI fixture, so a test can show that a refused command
// left every file as it was.
class CliOptions : public korvel::test::CliMappingTest
{
protected:
    // Every file in the folder with its bytes, but the runner's own stdout and stderr files.
    std::map<juce::String, juce::MemoryBlock> files() const
    {
        // Keyed by path relative to the folder, so two snapshots are equal only when the same
        // names hold the same bytes; std::map's ordering makes == independent of the order of the
        // listing.
        std::map<juce::String, juce::MemoryBlock> all;
        // The recursive search returns folders too, and all[...] inserts the entry before
        // loadFileAsData runs, so a new folder still adds an entry (with an empty block) and
        // changes the snapshot.
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            if (f.getFileName() != "cli.out" && f.getFileName() != "cli.err")
                f.loadFileAsData (all[f.getRelativePathFrom (folder)]);
        return all;
    }
};
} // namespace

TEST_F (CliOptions, UnknownRepeatedAndValuelessOptionsAreUsageErrors)
{
    // Only the file name is kept: run works in the test folder, so every command line below, a.syx
    // and in.korvel included, names its files relative to it.
    const auto map = mappingWithDaw (0, 2, "a.korvel").getFileName();
    // The encode runs before the snapshot, so the import and decode cases name a real SysEx file
    // and a.syx is part of what must stay unchanged.
    ASSERT_EQ (run ({ "encode", map, "--slot", "0", "--out", "a.syx" }).exitCode, 0);
    const auto before = files();
    // Checked so that a stray file from setup fails the test here instead of hiding inside the
    // snapshot.
    ASSERT_EQ (before.size(), 3u); // in.korvel, a.korvel, a.syx

    // A value that looks like an option does not count as one: "--into --slot 1" is refused as
    // "--into needs a value" rather than taking "--slot" as the file. Repeating an option with the
    // same value ("--slot 0 --slot 0") is still an error. Options are checked before files or
    // ports are used: firmware upgrade names x.bin, which does not exist, and still gets the
    // option error.
    const struct { juce::StringArray args; const char* err; } cases[] = {
        { { "set", map, "--slot", "0", "--slot", "2", "--control", "knob1", "chan=3" }, "set: --slot is given twice" },
        { { "set", map, "--slot", "0", "--control", "knob1", "--control", "knob2", "chan=3" }, "set: --control is given twice" },
        { { "set", map, "--slot", "0", "--daw", "cubase", "--daw", "none" }, "set: --daw is given twice" },
        { { "set", map, "--slot", "0", "--mode", "2", "--mode", "3", "--control", "knob1", "chan=3" }, "set: --mode is given twice" },
        { { "set", map, "--slot", "0", "--control", "knob1", "chan=3", "--force", "--force" }, "set: --force is given twice" },
        { { "set", map, "--slot", "0", "--control", "knob1", "chan=3", "--colour", "red" }, "set: unknown option '--colour'" },
        { { "set", map, "--slot", "0", "--control" }, "set: --control needs a value" },
        { { "get", map, "--slot", "0", "--control", "knob1", "--json", "--json" }, "get: --json is given twice" },
        { { "get", map, "--slot", "0", "--slot", "0", "--control", "knob1" }, "get: --slot is given twice" },
        { { "get", map, "--slot", "0", "--control", "knob1", "--yaml" }, "get: unknown option '--yaml'" },
        { { "import", "a.syx", "--into", map, "--into", "b.korvel", "--slot", "1" }, "import: --into is given twice" },
        { { "import", "a.syx", "--into", map, "--slot", "1", "--slot", "2" }, "import: --slot is given twice" },
        { { "import", "a.syx", "--into", map, "--slot", "1", "--all" }, "import: unknown option '--all'" },
        { { "import", "a.syx", "--into", "--slot", "1" }, "import: --into needs a value" },
        { { "encode", map, "--slot", "0", "--out", "b.syx", "--out", "c.syx" }, "encode: --out is given twice" },
        { { "encode", map, "--slot", "0", "--slot", "1", "--out", "b.syx" }, "encode: --slot is given twice" },
        { { "encode", map, "--slot", "--out", "b.syx" }, "encode: --slot needs a value" },
        { { "encode", map, "--slot", "0", "--out" }, "encode: --out needs a value" },
        { { "sheet", map, "--slot", "0", "--out", "b.png", "--scale", "1", "--scale", "2" }, "sheet: --scale is given twice" },
        { { "sheet", map, "--slot", "0", "--out", "b.png", "--out", "c.png" }, "sheet: --out is given twice" },
        { { "sheet", map, "--slot", "0", "--out", "b.png", "--layer", "2" }, "sheet: unknown option '--layer'" },
        { { "send", map, "--slot", "0", "--virtual", "--virtual" }, "send: --virtual is given twice" },
        { { "send", map, "--slot", "0", "--virtual", "--sim-fault", "silent", "--sim-fault", "stray" }, "send: --sim-fault is given twice" },
        { { "send", map, "--slot", "0", "--port", "A", "--port", "B" }, "send: --port is given twice" },
        { { "send", map, "--slot", "0", "--virtual", "--dry-run" }, "send: unknown option '--dry-run'" },
        { { "diff", map, "in.korvel", "--brief" }, "diff: unknown option '--brief'" },
        { { "decode", "a.syx", "--json", "--json" }, "decode: --json is given twice" },
        { { "validate", map, "--strict" }, "validate: unknown option '--strict'" },
        { { "factory", "b.korvel", "--host", "mac", "--host", "linux" }, "factory: --host is given twice" },
        { { "factory", "b.korvel", "--force", "--force" }, "factory: --force is given twice" },
        { { "factory", "b.korvel", "--hots", "mac" }, "factory: unknown option '--hots'" },
        { { "ports", "--virtual", "--virtual" }, "ports: --virtual is given twice" },
        { { "ports", "--all" }, "ports: unknown option '--all'" },
        { { "firmware", "upgrade", "x.bin", "--virtual", "--midi", "--midi" }, "firmware upgrade: --midi is given twice" },
        { { "firmware", "upgrade", "x.bin", "--virtual", "--usb" }, "firmware upgrade: unknown option '--usb'" },
        { { "firmware", "list", "--all" }, "firmware list: unknown option '--all'" },
        { { "firmware", "download", "1.07", "--force" }, "firmware download: unknown option '--force'" },
    };
    for (const auto& c : cases)
    {
        // The joined command line is streamed into each expectation, so a failure names the case
        // that caused it.
        const auto joined = c.args.joinIntoString (" ");
        const auto r = run (c.args);
        // Exit code 2 marks a usage error, apart from the 1 that other tests expect when a command
        // is refused after its options were read.
        EXPECT_EQ (r.exitCode, 2) << joined << "\n" << r.err;
        // All of stderr must match: the prefix, the case's text, the pointer to --help and a
        // single newline, with nothing printed before it.
        EXPECT_EQ (r.err, "korvel-cli: " + juce::String (c.err) + " (see korvel-cli --help)\n") << joined;
        EXPECT_EQ (r.out, "") << joined;
        // Compared after every case, so a command that wrote or deleted even one file fails at the
        // case that did it, not at the end.
        EXPECT_TRUE (files() == before) << joined;
    }
}

// The options' values are taken as given, in any order, with the positionals between them.
TEST_F (CliOptions, OptionsInAnyOrder)
{
    const auto map = mappingWithDaw (1, 2, "a.korvel").getFileName();
    // The mapping file comes last, after --out and --slot with their values, and the run must
    // still take slot 1 and write b.syx.
    const auto r = run ({ "encode", "--out", "b.syx", "--slot", "1", map });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    // The digest after this prefix depends on the bytes, so only the prefix is checked.
    EXPECT_TRUE (r.out.startsWith ("slot 1 mode 2 digest ")) << r.out;
    EXPECT_TRUE (folder.getChildFile ("b.syx").existsAsFile());
}
