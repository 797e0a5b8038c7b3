/*
 * Runs the sheet command without a display and checks the PNG it writes: its size, that two runs
 * give equal bytes, the --scale and --light variants, refusal of bad input in one line with no
 * file written, and the message shown when the program's surface picture is missing. SetUp adds a
 * mapping whose slot 1 has a DAW, because a slot without one has nothing to draw. sheet runs the
 * program under env with fixed variables, and pngSize reads the dimensions back from the file's
 * header.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>

// korvel-cli sheet: the setup sheet of a slot as a PNG picture, drawn without a display.
namespace
{
class CliSheet : public korvel::test::CliMappingTest
{
protected:
    void SetUp() override
    {
        // Base SetUp first: it prepares folder and mapping, which mappingWithDaw builds on.
        CliMappingTest::SetUp();
        withDaw = mappingWithDaw (1, 2); // slot 1: Cubase
    }

    // No display, and a fixed date: the picture depends on the mapping alone.
    korvel::test::CliRun sheet (const juce::StringArray& args) const
    {
        juce::StringArray all { "sheet" };
        all.addArray (args);
        // env -u removes both display variables, so a run on a desktop draws the same as one on a
        // headless machine, and SOURCE_DATE_EPOCH fixes the date the output may hold.
        return korvel::test::runCli (all, folder, "env -u DISPLAY -u WAYLAND_DISPLAY SOURCE_DATE_EPOCH=1741348800");
    }

    // Width and height from a PNG file's header, or nothing when it is no PNG.
    static std::optional<std::pair<int, int>> pngSize (const juce::File& f)
    {
        juce::MemoryBlock data;
        // 24 bytes is the least that holds the 8-byte PNG signature, the IHDR chunk's 4-byte
        // length and 4-byte type, and its two 4-byte sizes, which end at byte 24.
        if (! f.loadFileAsData (data) || data.getSize() < 24 || std::memcmp (data.getData(), "\x89PNG\r\n\x1a\n", 8) != 0)
            return std::nullopt;
        const auto* b = static_cast<const juce::uint8*> (data.getData());
        // Width sits at byte 16 and height at byte 20, both big-endian as PNG stores them.
        const auto at = [b] (int i) { return (int) juce::ByteOrder::bigEndianInt (b + i); };
        return std::make_pair (at (16), at (20));
    }

    juce::File withDaw;
};
} // namespace

TEST_F (CliSheet, DrawsTheSlotWithoutADisplayTheSameEachTime)
{
    const auto out = folder.getChildFile ("sheet.png");
    const auto r = sheet ({ withDaw.getFullPathName(), "--slot", "1", "--out", "sheet.png" });
    ASSERT_EQ (r.exitCode, 0) << r.err;
    // A good draw prints nothing to stderr, not even a warning.
    EXPECT_EQ (r.err, "");
    // A page with room for A4's and Letter's printable areas, at 300 dpi.
    EXPECT_EQ (r.out, "slot 1 mode 2 (Cubase) 3150 x 2330\n");
    // The printed size and the size in the PNG header must agree.
    EXPECT_EQ (pngSize (out), std::make_pair (3150, 2330));

    juce::MemoryBlock first, again;
    ASSERT_TRUE (out.loadFileAsData (first));
    ASSERT_EQ (sheet ({ withDaw.getFullPathName(), "--slot", "1", "--out", "again.png" }).exitCode, 0);
    ASSERT_TRUE (folder.getChildFile ("again.png").loadFileAsData (again));
    // Byte-equal files from two runs show that drawing depends only on the mapping under this
    // environment.
    EXPECT_TRUE (first == again);

    ASSERT_EQ (sheet ({ withDaw.getFullPathName(), "--slot", "1", "--out", "small.png", "--scale", "1" }).exitCode, 0);
    // --scale 1 halves both sides: 3150 / 2 = 1575 and 2330 / 2 = 1165, so leaving out --scale
    // draws at twice scale 1.
    EXPECT_EQ (pngSize (folder.getChildFile ("small.png")), std::make_pair (1575, 1165));

    // --light: the same page in other ink; one page, so no numbered files.
    const auto light = sheet ({ withDaw.getFullPathName(), "--slot", "1", "--out", "light.png", "--scale", "1", "--light" });
    ASSERT_EQ (light.exitCode, 0) << light.err;
    // --light keeps the size and the printed line; only the bytes differ.
    EXPECT_EQ (light.out, "slot 1 mode 2 (Cubase) 1575 x 1165\n");
    EXPECT_EQ (pngSize (folder.getChildFile ("light.png")), std::make_pair (1575, 1165));
    juce::MemoryBlock small, lightBytes;
    ASSERT_TRUE (folder.getChildFile ("small.png").loadFileAsData (small));
    ASSERT_TRUE (folder.getChildFile ("light.png").loadFileAsData (lightBytes));
    EXPECT_FALSE (small == lightBytes);
    EXPECT_FALSE (folder.getChildFile ("light-1.png").exists());
}

TEST_F (CliSheet, RefusesBadInputInOneLineAndWritesNothing)
{
    const auto map = withDaw.getFullPathName();
    // exitCode 1 marks refusals after the options were read (no DAW, a bad output target, an
    // unreadable mapping), and 2 marks usage errors. message is the stderr text without its prefix
    // and newline; it is left empty for the missing file, whose text is not fixed. "--out ." is
    // reported by the folder's full path.
    const struct
    {
        juce::StringArray args;
        int exitCode;
        juce::String message;
    } cases[] = {
        { { map, "--slot", "0", "--out", "x.png" }, 1, "slot 0 has no DAW: there is nothing to draw" },
        { { map, "--slot", "1", "--out", map }, 1, "cannot write " + map + ": it is the input file " + map.quoted() },
        { { map, "--slot", "1", "--out", "." }, 1, "cannot write " + folder.getFullPathName() + ": it is a folder" },
        { { map, "--slot", "1" }, 2, "sheet: give --out FILE.png (see korvel-cli --help)" },
        { { map, "--slot", "3", "--out", "x.png" }, 2, "sheet: --slot takes a slot index 0, 1 or 2 (see korvel-cli --help)" },
        { { map, "--slot", "1", "--out", "x.png", "--scale", "5" }, 2, "sheet: --scale takes a whole number 1-4 (see korvel-cli --help)" },
        { { map, "--slot", "1", "--out", "x.png", "--layer", "2" }, 2, "sheet: unknown option '--layer' (see korvel-cli --help)" },
        { { "missing.korvel", "--slot", "1", "--out", "x.png" }, 1, "" },
    };
    // Saved so the end can show that no case rewrote the mapping, including the one that names it
    // as --out.
    const auto before = withDaw.loadFileAsString();
    for (const auto& c : cases)
    {
        const auto r = sheet (c.args);
        EXPECT_EQ (r.exitCode, c.exitCode) << c.args.joinIntoString (" ");
        // Once the final newline is trimmed, no newline may remain: every refusal is one line,
        // even where the text itself is not checked.
        EXPECT_EQ (r.err.trimEnd().indexOfChar ('\n'), -1) << r.err;
        if (c.message.isNotEmpty())
        {
            EXPECT_EQ (r.err, "korvel-cli: " + c.message + "\n");
        }
        EXPECT_EQ (r.out, "");
    }
    // x.png, named by several cases, was never created.
    EXPECT_FALSE (folder.getChildFile ("x.png").exists());
    EXPECT_EQ (withDaw.loadFileAsString(), before);
}

// Without its surface picture (a korvel-cli copied away from its Resources) it says what is missing.
TEST_F (CliSheet, SaysWhenTheSurfacePictureIsMissing)
{
    const auto alone = folder.getChildFile ("bin/korvel-cli");
    // The copy goes into its own bin folder inside the test folder, with nothing beside it, and is
    // then made executable.
    ASSERT_TRUE (alone.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (korvel::test::cliProgram().copyFileTo (alone));
    ASSERT_TRUE (alone.setExecutePermission (true));

    // Started with ChildProcess on the copied binary, capturing only stderr.
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { alone.getFullPathName(), "sheet", withDaw.getFullPathName(), "--slot", "1", "--out",
                                                    folder.getChildFile ("x.png").getFullPathName() },
                                juce::ChildProcess::wantStdErr));
    const auto err = process.readAllProcessOutput();
    // All output is read before the wait, which gives up after 10 seconds.
    ASSERT_TRUE (process.waitForProcessToFinish (10000));
    EXPECT_EQ (process.getExitCode(), 1u);
    EXPECT_TRUE (err.startsWith ("korvel-cli: the surface picture ")) << err;
    // The message names the missing picture's path.
    EXPECT_TRUE (err.contains ("bkg/Dorna G2.jpg is missing")) << err;
    EXPECT_FALSE (folder.getChildFile ("x.png").exists());
}
