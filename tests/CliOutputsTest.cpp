/*
 * Checks where the program refuses to write and how it reads slot numbers. kindOf classifies a
 * path with lstat, so a symbolic link reports as a link and not as the file it points to; the
 * tests use it to show that each refused target kept its kind. Factory, encode and sheet must each
 * refuse a symbolic link, a FIFO, an empty folder and, when mknod succeeds, a character device.
 * Encode must also refuse every spelling of its own input. Slot numbers must be read whole, and an
 * unknown option is echoed with its control bytes escaped.
 */
#include "document/Files.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#if JUCE_LINUX
 #include <sys/sysmacros.h>
#endif

// What korvel-cli writes, and the numbers it takes: an output is only ever a regular file (never
// a folder, a link or a device turned into one), never the input, and always written whole.
namespace
{
class CliOutputs : public korvel::test::CliMappingTest
{
protected:
    static juce::String kindOf (const juce::File& f)
    {
        struct stat info;
        // lstat rather than stat: a link is reported as itself, and a path that does not exist
        // reports as "missing" instead of failing the test.
        if (::lstat (f.getFullPathName().toRawUTF8(), &info) != 0)
            return "missing";
        if (S_ISLNK (info.st_mode)) return "link";
        if (S_ISDIR (info.st_mode)) return "folder";
        if (S_ISFIFO (info.st_mode)) return "fifo";
        if (S_ISCHR (info.st_mode)) return "device";
        // "other" covers sockets and block devices, which no case creates.
        return S_ISREG (info.st_mode) ? "file" : "other";
    }
};
} // namespace

TEST_F (CliOutputs, OnlyRegularFilesAreReplaced)
{
    const auto target = folder.getChildFile ("target.txt");
    ASSERT_TRUE (target.replaceWithText ("keep me"));
    const auto link = folder.getChildFile ("link.out");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    const auto fifo = folder.getChildFile ("fifo.out");
    // A process that opened this FIFO for writing would block with no reader, so a program that
    // did not refuse it would hang instead of returning exit 1.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto emptyFolder = folder.getChildFile ("empty");
    ASSERT_TRUE (emptyFolder.createDirectory().wasOk());
    // A twin of /dev/null in the test's own folder (root only), never the machine's.
    const auto device = folder.getChildFile ("null.out");
#if JUCE_LINUX
    // When mknod fails, haveDevice is false and the device case is left out of the list rather
    // than failing the test.
    const bool haveDevice = ::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0;
#else
    const bool haveDevice = false;
#endif

    struct Case
    {
        juce::File out;
        juce::String kind, why;
    };
    // why is the exact reason expected after "cannot write PATH: " in the program's message.
    std::vector<Case> cases = { { link, "link", "it is a symbolic link" },
                                { fifo, "fifo", "it is a FIFO (named pipe)" },
                                { emptyFolder, "folder", "it is a folder" } };
    if (haveDevice)
        cases.push_back ({ device, "device", "it is a device" });

    // sheet gets a mapping whose slot 0 has a DAW; encode and factory are given the fixture's
    // plain mapping.
    const auto withDaw = mappingWithDaw (0, 2).getFullPathName();
    for (const auto& c : cases)
    {
        const auto out = c.out.getFullPathName();
        // Each target is tried by all three writing commands, and all must end with exit 1 and the
        // same reason.
        for (const auto& args : { juce::StringArray { "factory", out },
                                  juce::StringArray { "encode", mapping.getFullPathName(), "--slot", "0", "--out", out },
                                  juce::StringArray { "sheet", withDaw, "--slot", "0", "--out", out } })
        {
            const auto r = run (args);
            EXPECT_EQ (r.exitCode, 1) << args[0] << " " << c.kind;
            EXPECT_EQ (r.err.trimEnd(), "korvel-cli: cannot write " + out + ": " + c.why) << args[0];
            // The target keeps its kind afterwards: the link is still a link and the folder still
            // a folder, not replaced by a regular file.
            EXPECT_EQ (kindOf (c.out), c.kind) << args[0];
        }
    }
    // The link's target still holds its text, so no write went through the link.
    EXPECT_EQ (target.loadFileAsString(), "keep me");
    // No temporary file matching the library's pattern is left behind by any refused write.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, korvel::files::temporaryFilePattern).size(), 0);

    // A regular file is replaced whole.
    const auto syx = folder.getChildFile ("old.syx");
    // A three-byte text file that encode must replace with SysEx, which factory must then replace
    // in turn.
    ASSERT_TRUE (syx.replaceWithText ("old"));
    EXPECT_EQ (run ({ "encode", mappingWithDaw (1, 2).getFullPathName(), "--slot", "1", "--out", syx.getFullPathName() }).exitCode, 0);
    // More than 1000 bytes shows the SysEx replaced the short text instead of being refused.
    EXPECT_GT (syx.getSize(), 1000);
    EXPECT_EQ (run ({ "factory", syx.getFullPathName() }).exitCode, 0);
    EXPECT_TRUE (syx.loadFileAsString().startsWith ("<?xml"));
}

TEST_F (CliOutputs, EncodeNeverWritesOverItsInput)
{
    const auto before = mapping.loadFileAsString();
    const auto hardLink = folder.getChildFile ("same.korvel");
    // A hard link is a second name for the same file, so only a check of the file itself, not of
    // the path text, can catch it.
    ASSERT_EQ (::link (mapping.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory().wasOk());

    // Four spellings of the input: the relative name, the full path, a path through sub/.., and
    // the hard link; sub is created so that the dotted path resolves.
    for (const auto& out : { juce::String ("in.korvel"), mapping.getFullPathName(), juce::String ("sub/../in.korvel"), juce::String ("same.korvel") })
    {
        const auto r = run ({ "encode", "in.korvel", "--slot", "0", "--out", out });
        EXPECT_EQ (r.exitCode, 1) << out;
        // The message quotes the input's full path for every spelling, which shows that each one
        // was resolved to the same file.
        EXPECT_TRUE (r.err.endsWith ("it is the input file " + mapping.getFullPathName().quoted() + "\n")) << r.err;
    }
    EXPECT_EQ (mapping.loadFileAsString(), before);
}

// Numbers are read whole: no wrap-around, no trailing text, nothing out of range.
TEST_F (CliOutputs, SlotNumbersOutsideTheRangeAreUsageErrors)
{
    // Overflow cases: 4294967296 is 2^32, so if it were cut to 32 bits it would become slot 0, and
    // 4294967297 would become slot 1. "3" is one past the highest slot. The rest are a sign, a
    // leading space, trailing text, a decimal point and an empty value, all of which must be exit
    // 2 for both commands.
    for (const auto* slot : { "4294967296", "4294967297", "18446744073709551616", "-1", "3", "1x", "+1", " 1", "1.0", "" })
        for (const auto* command : { "encode", "send" })
        {
            juce::StringArray args { command, mapping.getFullPathName(), "--slot", slot };
            // encode needs --out and send needs a port choice; each gets one, so only the slot can
            // be wrong.
            if (juce::String (command) == "encode")
                args.addArray ({ "--out", "x.syx" });
            else
                args.add ("--virtual");
            const auto r = run (args);
            EXPECT_EQ (r.exitCode, 2) << command << " --slot '" << slot << "'";
        }
    // No encode reached its write.
    EXPECT_FALSE (folder.getChildFile ("x.syx").exists());

    // A leading zero is allowed: "02" is read as slot 2.
    const auto r = run ({ "encode", mappingWithDaw (2, 2).getFullPathName(), "--slot", "02", "--out", "x.syx" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    EXPECT_EQ (r.out.trim().upToFirstOccurrenceOf (" mode", false, false), "slot 2");
}

TEST_F (CliOutputs, ArgumentsAreEchoedEscaped)
{
    const auto r = run ({ "validate", "--\x1b]0;owned\x07" });
    EXPECT_EQ (r.exitCode, 2);
    // The unknown option is echoed with each control byte written as a backslash-x escape, so the
    // raw bytes are not printed to the terminal.
    EXPECT_EQ (r.err.trimEnd(), "korvel-cli: validate: unknown option '--\\x1b]0;owned\\x07' (see korvel-cli --help)");
}
