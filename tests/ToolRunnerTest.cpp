/*
 * Checks how the firmware tool is driven: the blhost command line and wait time for each command,
 * how the tool's printed status is read, the pipe runner that starts commands and collects their
 * output, shell quoting of arguments, and the order in which the tool is searched for. The pure
 * functions are checked against tables of cases. The process tests run real shell commands and
 * small shell scripts written into the fixture's folder, so they need a POSIX shell. The last test
 * builds UpgradeSession objects that share one RememberedTool store, showing a chosen path
 * outliving the session that chose it.
 */
#include "support/FirmwareTestSupport.h"
#include "support/Environment.h"

#include "firmware/PipeRunner.h"
#include "firmware/ToolLocation.h"
#include "firmware/ToolRunner.h"

#include <cerrno>

using namespace korvel;

TEST (ToolRunner, CommandLines)
{
    // The tool path is the one toolPathFor gives for the application root "/opt/app", checked at
    // the end, so each expected line starts with the real bundled location.
    const juce::String tool ("/opt/app/Resources/Assets/tools/linux/blhost");
    // The command name is matched without regard to case ("KEEP" gives the same line as "keep"),
    // and a name outside the known set ("format") yields an empty line. The erase rows show the
    // timeout: 135168 bytes gives a 2112 ms wait and "-t 5000", while 2000000 and even -5 both
    // give 16448 for the wait and the -t value. For read, extra (the byte count) comes before the
    // file path.
    const struct { const char* command; juce::String argument, extra, line; int waitMs; } cases[] = {
        { "keep", "524288", "", tool + " -u -- get-property 1", 235 },
        { "KEEP", "", "", tool + " -u -- get-property 1", 235 },
        { "erase", "135168", "", tool + " -u -t 5000 -- flash-erase-region 0x60010000 135168", 2112 },
        { "erase", "2000000", "", tool + " -u -t 16448 -- flash-erase-region 0x60010000 2000000", 16448 },
        { "erase", "-5", "", tool + " -u -t 16448 -- flash-erase-region 0x60010000 -5", 16448 },
        { "write", "/c/d_.bin", "", tool + " -u -- write-memory 0x60010000 /c/d_.bin", 3000 },
        { "read", "/c/d.dat", "131072", tool + " -u -- read-memory 0x60010000 131072 /c/d.dat", 235 },
        { "reset", "524288", "", tool + " -u  -- reset", 235 },
        { "format", "", "", "", 235 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (blhostCommandLine (tool, c.command, c.argument, c.extra), c.line) << c.command;
        EXPECT_EQ (blhostWaitMs (c.command, c.argument), c.waitMs) << c.command << " " << c.argument;
    }
    // With no tool path there is no command line at all, whatever the command.
    EXPECT_EQ (blhostCommandLine ({}, "keep", {}, {}), "");
    EXPECT_EQ (toolPathFor (juce::File ("/opt/app")), tool);
}

// Status is read from the "status = N" phrase, without regard to case: 1 when N is 0, 0 for any
// other N, and -1 when no status phrase is found, even if the output says "Success." or is empty.
TEST (ToolRunner, StatusPhrases)
{
    const struct { const char* output; int status; } cases[] = {
        { "Response status = 0 (0x0) Success.", 1 },
        { "response STATUS = 0 (0x0) success.", 1 },
        { "Response status = 10004 (0x2714) Flash erase failed", 0 },
        { "Success. but no status line", -1 },
        { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (blhostStatusOf (c.output), c.status) << c.output;
}

// A runner with no tool path set runs nothing and reports -1, the same value as an unreadable
// status.
TEST (ToolRunner, NoToolRunsNothing)
{
    const std::atomic<double> noWaits { 0.0 };
    ToolRunner runner (noWaits);
    EXPECT_EQ (runner.blhostRun ("keep", "524288"), -1);
    EXPECT_FALSE (blhostExistP ("/no/such/blhost"));
}

TEST (PipeRunner, OutputAndStatus)
{
    PipeRunner pipes;
    // The trailing newline of the output is dropped, while inner newlines stay.
    EXPECT_EQ (pipes.getCmdResult ("printf 'one\\ntwo\\n'"), "one\ntwo");
    // A command that prints nothing yields an empty string, whatever its exit status.
    EXPECT_EQ (pipes.getCmdResult ("exit 3"), "");

    // Longer than one 512-byte piece.
    EXPECT_EQ (pipes.getCmdResult ("head -c 2000 /dev/zero | tr '\\0' x").size(), 2000u);

    // closePipe hands back the raw wait status, so the exit code is taken out with WIFEXITED and
    // WEXITSTATUS rather than compared directly.
    FILE* p = pipes.openPipe ("exit 7", "r");
    ASSERT_NE (p, nullptr);
    const int status = pipes.closePipe (p);
    EXPECT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 7);

    errno = 0;
    // A mode other than a single direction is refused before anything starts, with errno set to
    // EINVAL.
    EXPECT_EQ (pipes.openPipe ("true", "rw"), nullptr);
    EXPECT_EQ (errno, EINVAL);
    // A stream this runner never opened, such as stdin, is refused with -1 rather than closed.
    EXPECT_EQ (pipes.closePipe (stdin), -1);
    EXPECT_GT (open_max(), 0);

    // A stream is closed only by the runner that opened it.
    PipeRunner other;
    FILE* q = pipes.openPipe ("true", "r");
    ASSERT_NE (q, nullptr);
    EXPECT_EQ (other.closePipe (q), -1);
    EXPECT_EQ (pipes.closePipe (q), 0);
}

// A command does not inherit the pipe of another stream still open: the first command's reader sees
// its end of file as soon as it exits, though the second is still running.
TEST (PipeRunner, ChildrenKeepNoOtherPipeOpen)
{
    PipeRunner pipes;
    FILE* first = pipes.openPipe ("echo first", "r");
    ASSERT_NE (first, nullptr);
    FILE* writer = pipes.openPipe ("cat >/dev/null", "w"); // runs until its input closes
    ASSERT_NE (writer, nullptr);
    char line[64] = {};
    ASSERT_NE (fgets (line, sizeof (line), first), nullptr);
    EXPECT_EQ (fgets (line, sizeof (line), first), nullptr); // end of file, not a wait
    // The first command has exited and its pipe is at end of file, so it closes with status 0.
    EXPECT_EQ (pipes.closePipe (first), 0);
    // Closing the writer ends cat's input; only then does cat exit, with status 0.
    EXPECT_EQ (pipes.closePipe (writer), 0);
}

// Words made only of ordinary characters pass through unchanged. Anything else is wrapped in
// single quotes, an embedded quote becomes '\'' (close, escaped quote, reopen), and the empty word
// becomes '' so it still counts as an argument.
TEST (PipeRunner, QuotingKeepsEveryWordOneArgument)
{
    const struct { const char* in; const char* out; } cases[] = {
        { "/tmp/dorna_v1.07_.bin", "/tmp/dorna_v1.07_.bin" },
        { "a b", "'a b'" },
        { "it's", "'it'\\''s'" },
        { "$(x)", "'$(x)'" },
        { "", "''" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (shellQuote (c.in), c.out) << c.in;
}

using ToolRunnerShell = korvel::test::FirmwareTest;

// A file name or catalogue entry never runs a command: the tool receives it as one argument.
TEST_F (ToolRunnerShell, FileNamesCannotRunCommands)
{
    const auto tool = folder.getChildFile ("tools dir/blhost");
    tool.getParentDirectory().createDirectory();
    tool.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\necho 'status = 0 (0x0) Success.'\n", false, false, "\n");
    tool.setExecutePermission (true);
    // A zero scale removes the waits that blhostRun would otherwise make after each command.
    waitScale = 0.0;
    auto session = makeSession (2054, false, tool.getFullPathName());

    const auto marker = folder.getChildFile ("pwned");
    // The name mixes a blank, a single quote, $( ), backticks, a double quote and a semicolon; if
    // any of them reached a shell, touch would create the marker file.
    const auto evil = folder.getFullPathName() + "/a b'$(touch " + marker.getFullPathName() + ")`touch " + marker.getFullPathName() + "`\";x.bin";
    juce::String output;
    session->tool.setLog ([&] (const juce::String&, const juce::String& out) { output = out; });
    EXPECT_EQ (session->tool.blhostRun ("write", evil), 1);

    EXPECT_FALSE (marker.exists());
    // The whole name appears inside one pair of brackets, so the script received it as a single
    // argument.
    EXPECT_TRUE (output.contains ("[" + evil + "]")) << output;
    EXPECT_TRUE (output.contains ("[write-memory]"));
}

// The tool is looked for at KORVEL_BLHOST, then the tool chosen in the wizard, then the application's
// own copy, then PATH; the first that exists wins, and every place looked at is told.
TEST_F (ToolRunnerShell, TheToolIsLookedForInOrder)
{
    const auto make = [this] (const juce::String& path) {
        const auto f = folder.getChildFile (path);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("#!/bin/sh\n");
        return f.getFullPathName();
    };
    // Only bin2 gets a blhost, so the PATH lookup must skip bin1, which does not exist, and take
    // the second entry.
    const auto env = make ("env/blhost"), chosen = make ("chosen/blhost"), onPath = make ("bin2/blhost");
    const auto appRoot = folder.getChildFile ("app");
    const auto own = toolPathFor (appRoot);
    juce::File (own).getParentDirectory().createDirectory();
    juce::File (own).replaceWithText ("#!/bin/sh\n");
    const auto missing = folder.getChildFile ("nowhere/blhost").getFullPathName();
    const auto path = folder.getChildFile ("bin1").getFullPathName() + ":" + folder.getChildFile ("bin2").getFullPathName();

    // The rows run in order and share files: the bundled copy is deleted in the fifth row and is
    // not restored, so from then on only PATH is left to find the tool.
    const struct { juce::String env, chosen; bool ownCopy; juce::String found; } cases[] = {
        { env, chosen, true, env },
        { missing, chosen, true, chosen }, // a variable naming nothing is passed over, and said so
        { "", chosen, true, chosen },
        { "", "", true, own },
        { "", missing, false, onPath },
        { "", "relative/blhost", false, onPath }, // only an absolute path is taken
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.found);
        if (! c.ownCopy)
            juce::File (own).deleteFile();
        const auto where = locateTool ({ c.env, c.chosen, appRoot, path });
        EXPECT_EQ (where.path, c.found);
    }

    // Nothing anywhere: the message names the tool and every place looked at.
    const auto none = locateTool ({ missing, "", appRoot, "/no/such/folder" });
    // When nothing is found the path is empty, and lookedAt lists the places in search order,
    // noting a variable that names no file and an empty choice, then the bundled path, then the
    // PATH value.
    EXPECT_EQ (none.path, "");
    EXPECT_EQ (none.lookedAt, (juce::StringArray { "KORVEL_BLHOST: " + missing + " (not there)",
                                                   "the tool chosen with \"Locate...\" (none)", own, "PATH: /no/such/folder" }));
    const auto text = describeMissingTool (none);
    EXPECT_TRUE (text.startsWith ("Lacked of upgrade tool!\n\n"));
    EXPECT_TRUE (text.contains ("\"blhost\""));
    for (const auto& place : none.lookedAt)
        EXPECT_TRUE (text.contains ("\n- " + place)) << place;
}

// "Locate..." keeps the choice for the next session; a session given its tool never looks.
TEST_F (ToolRunnerShell, AChosenToolIsKeptAndUsed)
{
    // The variable is cleared so that an outside setting cannot win before the chosen tool.
    korvel::test::clearEnvironment (toolEnvironmentVariable);
    const auto chosen = folder.getChildFile ("chosen/blhost");
    chosen.getParentDirectory().createDirectory();
    chosen.replaceWithText ("#!/bin/sh\n");
    auto store = std::make_shared<korvel::test::RememberedTool>();
    {
        UpgradeSession first (midiPorts, 2054, false, { {}, store });
        EXPECT_EQ (first.chooseTool (chosen.getFullPathName()).path, chosen.getFullPathName());
        EXPECT_EQ (first.tool.getToolPath(), chosen.getFullPathName());
    }
    // Once the first session is gone, the shared store holds the chosen path for the next session
    // to read.
    EXPECT_EQ (store->kept, chosen.getFullPathName());
    UpgradeSession second (midiPorts, 2054, false, { {}, store });
    EXPECT_EQ (second.tool.getToolPath(), chosen.getFullPathName());

    // A session given its own tool path reports that path without searching, even though no file
    // exists there.
    UpgradeSession fixed (midiPorts, 2054, false, { "/given/blhost", store });
    EXPECT_TRUE (fixed.hasFixedTool());
    EXPECT_EQ (fixed.locateTool().path, "/given/blhost");
}
