#include "support/FirmwareTestSupport.h"

#include "firmware/CommandLines.h"
#include "firmware/ToolLocation.h"
#include "firmware/ToolRunner.h"

using namespace korvel;

// Windows programs split their command line by the C runtime's rules: backslashes count only before a
// double quote, and a word with a blank or a quote is quoted.
TEST (CommandLines, WindowsWordsAreQuotedByTheRuntimesRules)
{
    const struct { juce::StringArray words; juce::String line; } cases[] = {
        { { "C:\\tools\\blhost.exe", "-u", "--", "reset" }, "C:\\tools\\blhost.exe -u -- reset" },
        { { "C:\\Program Files\\blhost.exe", "a b" }, "\"C:\\Program Files\\blhost.exe\" \"a b\"" },
        { { "p", "" }, "p \"\"" },
        { { "p", "C:\\dir with space\\" }, "p \"C:\\dir with space\\\\\"" },
        { { "p", "say \"hi\"" }, "p \"say \\\"hi\\\"\"" },
        { { "p", "a\\\\\"b" }, "p \"a\\\\\\\\\\\"b\"" },
        { { "p", "a\\b" }, "p a\\b" },
        { { "p", "100%&^|<>" }, "p 100%&^|<>" }, // nothing there for a shell: none reads it
        { { "p", "tab\there" }, "p \"tab\there\"" },
        { {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (windowsCommandLine (c.words), c.line) << c.words.joinIntoString ("|");
}

using ToolProcessPaths = korvel::test::FirmwareTest;

// The stand-in tool, in a folder whose name has blanks, &, %, ^, quotes and letters beyond ASCII, is
// given an image at such a path: the tool starts, receives every path whole and writes the image.
TEST_F (ToolProcessPaths, OddPathsReachTheToolWhole)
{
    korvel::test::clearEnvironment ("KORVEL_BLHOST_SIM_DIR"); // the stand-in keeps its state beside itself
    const auto standIn = siblingProgram ("korvel-blhost-sim");
    ASSERT_TRUE (standIn.existsAsFile()) << standIn.getFullPathName();
    const auto toolFolder = folder.getChildFile (juce::CharPointer_UTF8 ("tools & 100% ^x 'q' \xc3\xa9t\xc3\xa9 \xe9\x9f\xb3"));
    ASSERT_TRUE (toolFolder.createDirectory().wasOk());
    const auto tool = toolFolder.getChildFile (toolFileName());
    ASSERT_TRUE (standIn.copyFileTo (tool));
    tool.setExecutePermission (true); // where the system has such a permission
    ASSERT_TRUE (toolFolder.getChildFile ("bootloader").create().wasOk());

    const auto image = folder.getChildFile (juce::CharPointer_UTF8 ("images %PATH% & ^^ $(x) \xc3\xbc\xc3\xb1\xc3\xae/dorna v1.08_.bin"));
    ASSERT_TRUE (image.getParentDirectory().createDirectory().wasOk());
    const auto bytes = korvel::test::patternImage (3000);
    ASSERT_TRUE (image.replaceWithData (bytes.data(), bytes.size()));

    const std::atomic<double> noWaits { 0.0 };
    ToolRunner runner (noWaits);
    runner.setToolPath (tool.getFullPathName());
    juce::String lastLine, lastOutput;
    runner.setLog ([&] (const juce::String& line, const juce::String& output) {
        lastLine = line;
        lastOutput = output;
    });
    EXPECT_EQ (runner.blhostRun ("keep", "524288"), 1) << lastLine << "\n" << lastOutput;
    EXPECT_EQ (runner.blhostRun ("write", image.getFullPathName()), 1) << lastLine << "\n" << lastOutput;

    juce::MemoryBlock flash;
    ASSERT_TRUE (toolFolder.getChildFile ("flash.bin").loadFileAsData (flash));
    ASSERT_GE (flash.getSize(), bytes.size());
    EXPECT_EQ (memcmp (flash.getData(), bytes.data(), bytes.size()), 0);

    juce::StringArray commands;
    commands.addLines (toolFolder.getChildFile ("commands.log").loadFileAsString());
    commands.removeEmptyStrings();
    ASSERT_EQ (commands.size(), 2);
    EXPECT_EQ (commands[1], "-u -- write-memory 0x60010000 " + image.getFullPathName());
}
