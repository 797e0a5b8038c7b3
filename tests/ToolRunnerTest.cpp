#include "support/FirmwareTestSupport.h"

#include "firmware/PipeRunner.h"
#include "firmware/ToolRunner.h"

#include <cerrno>

using namespace arvix;

TEST (ToolRunner, CommandLines)
{
    const juce::String tool ("/opt/app/Resources/Assets/tools/linux/blhost");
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
    EXPECT_EQ (blhostCommandLine ({}, "keep", {}, {}), "");
    EXPECT_EQ (toolPathFor (juce::File ("/opt/app")), tool);
}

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

TEST (ToolRunner, NoToolRunsNothing)
{
    resetFirmwareState();
    EXPECT_EQ (blhostRun ("keep", "524288"), -1);
    EXPECT_FALSE (blhostExistP ("/no/such/blhost"));
}

TEST (PipeRunner, OutputAndStatus)
{
    EXPECT_EQ (getCmdResult ("printf 'one\\ntwo\\n'"), "one\ntwo");
    EXPECT_EQ (getCmdResult ("exit 3"), "");

    // Longer than one 512-byte piece.
    EXPECT_EQ (getCmdResult ("head -c 2000 /dev/zero | tr '\\0' x").size(), 2000u);

    FILE* p = popen_mac ("exit 7", "r");
    ASSERT_NE (p, nullptr);
    const int status = pclose_mac (p);
    EXPECT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 7);

    errno = 0;
    EXPECT_EQ (popen_mac ("true", "rw"), nullptr);
    EXPECT_EQ (errno, EINVAL);
    EXPECT_EQ (pclose_mac (stdin), -1);
    EXPECT_GT (open_max(), 0);
}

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

using ToolRunnerShell = KorvelTest::FirmwareTest;

// A file name or catalogue entry never runs a command: the tool receives it as one argument.
TEST_F (ToolRunnerShell, FileNamesCannotRunCommands)
{
    const auto tool = folder.getChildFile ("tools dir/blhost");
    tool.getParentDirectory().createDirectory();
    tool.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\necho 'status = 0 (0x0) Success.'\n", false, false, "\n");
    tool.setExecutePermission (true);
    g_blhost = tool.getFullPathName();
    g_fwWaitScale = 0.0;

    const auto marker = folder.getChildFile ("pwned");
    const auto evil = folder.getFullPathName() + "/a b'$(touch " + marker.getFullPathName() + ")`touch " + marker.getFullPathName() + "`\";x.bin";
    juce::String output;
    setToolLog ([&] (const juce::String&, const juce::String& out) { output = out; });
    EXPECT_EQ (blhostRun ("write", evil), 1);
    setToolLog (nullptr);

    EXPECT_FALSE (marker.exists());
    EXPECT_TRUE (output.contains ("[" + evil + "]")) << output;
    EXPECT_TRUE (output.contains ("[write-memory]"));
}
