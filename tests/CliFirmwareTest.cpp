/*
 * Tests korvel-cli firmware list, download and upgrade against a LoopbackHttpServer. SetUp points
 * the program at that server through environment variables, redirects its caches into the test
 * folder, and serves a catalogue plus two Dorna images. Downloads land in the folder that cached
 * names. Upgrades run against a simulated device selected with --virtual, with --midi choosing the
 * second path. Checks cover the step lines, the progress lines and the final flash digest.
 * Failures must exit 1 with a message that starts "korvel-cli: " followed by the wizard's text,
 * and usage errors must exit 2.
 */
#include "support/CliRunner.h"
#include "support/Environment.h"
#include "support/FirmwareTestSupport.h"
#include "support/LoopbackHttpServer.h"

#include "firmware/FirmwareTexts.h"

#include <cstdlib>
#include <sys/stat.h>

using korvel::test::CliTest;
using korvel::test::patternImage;

namespace
{
// korvel-cli firmware against a loopback server, with its caches in the test's folder.
class CliFirmware : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // Set before any run, so each launched program inherits these variables from this process.
        korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
        // With XDG_CACHE_HOME here, downloads are expected under cache/Arvix, where cached looks
        // for them.
        korvel::test::setEnvironment ("XDG_CACHE_HOME", folder.getChildFile ("cache").getFullPathName().toRawUTF8());
#if JUCE_WINDOWS // the machine's caches there, shared by every test of the run: the test's own instead
        korvel::test::setEnvironment ("KORVEL_CACHES_DIR", folder.getChildFile ("cache/Arvix").getFullPathName().toRawUTF8());
#endif
        // The catalogue holds two entries with pid 2054 and one with pid 2071, and list must print
        // only the two.
        server.serveText ("/firmware.xml", "<firmwares>"
                                           "<firmware pid=\"2054\" name=\"Dorna\" version=\"1.06\" fw=\"dorna/dorna_v1.06.bin\"/>"
                                           "<firmware pid=\"2071\" name=\"Other\" version=\"3.00\" fw=\"other/other_v3.00.bin\"/>"
                                           "<firmware pid=\"2054\" name=\"Dorna\" version=\"1.07\" fw=\"dorna/dorna_v1.07.bin\"/>"
                                           "</firmwares>");
        for (auto v : { "1.06", "1.07" })
        {
            // v[3] is the last character of "1.06" or "1.07", so the two images are built from '6'
            // and '7' and differ; the download test checks for the '7' image.
            const auto b = patternImage (4000, (uint8_t) v[3]);
            server.serveBytes ("/dorna/dorna_v" + juce::String (v) + ".bin", { b.data(), b.size() });
        }
    }

    // Clears every variable SetUp may have set, so none of them leaks into a later test in the
    // same process.
    void TearDown() override
    {
        korvel::test::clearEnvironment ("KORVEL_FIRMWARE_URL");
        korvel::test::clearEnvironment ("XDG_CACHE_HOME");
        korvel::test::clearEnvironment ("KORVEL_CACHES_DIR");
        CliTest::TearDown();
    }

    // The path that download reports and saves to.
    juce::File cached (const juce::String& name) const { return folder.getChildFile ("cache/Arvix").getChildFile (name); }

    // Writes an image of the given size, built with seed 3, into the test folder; the upgrade
    // tests then pass it by its bare name.
    juce::File image (const juce::String& name, size_t size) const
    {
        const auto f = folder.getChildFile (name);
        korvel::saveBinFile (f.getFullPathName(), patternImage (size, 3));
        return f;
    }

    korvel::test::LoopbackHttpServer server;
};
} // namespace

TEST_F (CliFirmware, ListsTheDornasEntries)
{
    const auto r = run ({ "firmware", "list" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    // One line per matching entry, version then image path, in catalogue order.
    EXPECT_EQ (r.out, "1.06 dorna/dorna_v1.06.bin\n1.07 dorna/dorna_v1.07.bin\n");
}

TEST_F (CliFirmware, DownloadsTheNewestOrTheGivenVersion)
{
    // With no version given, the newest entry, 1.07, is fetched, and the saved path is printed.
    auto r = run ({ "firmware", "download" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    EXPECT_EQ (r.out, "saved " + cached ("dorna_v1.07.bin").getFullPathName() + "\n");
    EXPECT_EQ (korvel::loadBinFile (cached ("dorna_v1.07.bin").getFullPathName()), patternImage (4000, '7'));

    r = run ({ "firmware", "download", "1.06" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    EXPECT_TRUE (cached ("dorna_v1.06.bin").existsAsFile());

    // A version that is not in the catalogue exits 1 rather than as a usage error.
    r = run ({ "firmware", "download", "2.00" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_TRUE (r.err.contains ("no firmware 2.00"));
}

TEST_F (CliFirmware, FailuresPrintTheWizardsMessage)
{
    // With the image now answering 404, the failed download must leave nothing in the cache.
    server.serveText ("/dorna/dorna_v1.07.bin", "missing", 404);
    auto r = run ({ "firmware", "download" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_TRUE (r.err.startsWith (juce::String ("korvel-cli: ") + korvel::Texts::StrDownloadFailed)) << r.err;
    EXPECT_FALSE (cached ("dorna_v1.07.bin").exists());

    // With no catalogue under this base, the message ends with the HTTP status and the full
    // catalogue URL.
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", (server.baseUrl() + "elsewhere/").toRawUTF8());
    r = run ({ "firmware", "list" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_EQ (r.err.trim(), juce::String ("korvel-cli: ") + korvel::Texts::StrServerUnavailable + " (HTTP status 404 for " + server.baseUrl()
                                 + "elsewhere/firmware.xml)");

    // The wizard's text, then the reason.
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    // Five thousand unclosed nested elements, which the reader must refuse by their depth.
    server.serveText ("/firmware.xml", "<firmwares>" + juce::String::repeatedString ("<a>", 5000));
    r = run ({ "firmware", "list" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_TRUE (r.err.startsWith (juce::String ("korvel-cli: ") + korvel::Texts::StrServerError + " (the catalogue ")) << r.err;
    EXPECT_TRUE (r.err.contains ("deeper than the 3 levels")) << r.err;

    // An upgrade given only an image name, and an unknown subcommand, are both usage errors.
    EXPECT_EQ (run ({ "firmware", "upgrade", "x.bin" }).exitCode, 2);
    EXPECT_EQ (run ({ "firmware", "sideways" }).exitCode, 2);
}

TEST_F (CliFirmware, UpgradesTheSimulatedDorna)
{
    const auto file = image ("dorna_v1.07.bin", 6000);
    const auto r = run ({ "firmware", "upgrade", file.getFileName(), "--virtual" });
    EXPECT_EQ (r.exitCode, 0) << r.out << r.err;
    for (auto step : { "step 1 Start", "step 2 Enter", "step 3 Activate", "step 4 Load File", "step 5 Upgrade" })
        EXPECT_TRUE (r.out.contains (step)) << step;
    // The simulated upgrade must report writing to this exact address.
    EXPECT_TRUE (r.out.contains ("write-memory 0x60010000"));
    // Step 5 says how far the writing has come.
    const auto written = r.out.fromFirstOccurrenceOf ("step 5 Upgrade", false, false);
    for (auto percent : { "written 0%\n", "written 25%\n", "written 50%\n", "written 75%\n", "written 100%\n" })
        EXPECT_TRUE (written.contains (percent)) << percent << r.out;
    // The last line is the digest of the bytes that image wrote, so the simulated flash must hold
    // exactly the file.
    EXPECT_TRUE (r.out.endsWith ("flash digest " + juce::String (korvel::digestForBytes (patternImage (6000, 3))) + "\n")) << r.out;
}

TEST_F (CliFirmware, UpgradesTheSimulatedMidiProduct)
{
    const auto file = image ("pell_v1.00.bin", 6000);
    const auto r = run ({ "firmware", "upgrade", file.getFileName(), "--virtual", "--midi" });
    EXPECT_EQ (r.exitCode, 0) << r.out << r.err;
    // A line in every tenth of the transfer, rising, while step 5 runs.
    const auto step5 = r.out.fromFirstOccurrenceOf ("step 5 Upgrade", false, false).upToFirstOccurrenceOf ("upgrade ok", false, false);
    juce::Array<int> said;
    for (const auto& line : juce::StringArray::fromLines (step5))
        if (line.startsWith ("written "))
            said.add (line.fromFirstOccurrenceOf ("written ", false, false).getIntValue());
    // Eleven lines, one for each tenth from 0% to 100%.
    ASSERT_EQ (said.size(), 11) << r.out;
    // Each value must lie in its own tenth: the third line, for example, must read 20 to 29, which
    // keeps the values rising.
    for (int i = 0; i < said.size(); ++i)
        EXPECT_EQ (said[i] / 10, i) << r.out;
    EXPECT_TRUE (r.out.endsWith ("flash digest " + juce::String (korvel::digestForBytes (patternImage (6000, 3))) + "\n")) << r.out;
}

#ifndef _WIN32 // Windows has no FIFOs
// A FIFO (or anything but a regular file) is refused before anything starts, on either path: nothing
// waits on it.
TEST_F (CliFirmware, AnImageThatIsNotARegularFileIsRefused)
{
    const auto fifo = folder.getChildFile ("fifo.bin");
    // mkfifo returns 0 on success, and 0600 gives the owner read and write access.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    folder.getChildFile ("dir.bin").createDirectory();
    // The FIFO is tried on both paths, while the folder is tried only on the --midi path.
    const struct { const char* file; juce::StringArray extra; const char* kind; } cases[] = {
        { "fifo.bin", {}, "FIFO" }, { "fifo.bin", { "--midi" }, "FIFO" }, { "dir.bin", { "--midi" }, "folder" },
    };
    for (const auto& c : cases)
    {
        juce::StringArray args { "firmware", "upgrade", c.file, "--virtual" };
        args.addArray (c.extra);
        const auto r = run (args);
        EXPECT_EQ (r.exitCode, 1) << args.joinIntoString (" ");
        EXPECT_TRUE (r.err.contains ("is not a regular file (it is a")) << r.err;
        EXPECT_TRUE (r.err.contains (c.kind)) << r.err;
        // Empty stdout shows the refusal came before any step began.
        EXPECT_EQ (r.out, "");
    }
}
#endif

// The version typed is matched against each entry's text exactly; the lenient reading that ranks
// entries ("11.07" reads as 1.07, "foo" as 0) only chooses the newest.
TEST_F (CliFirmware, DownloadTakesExactlyTheVersionTyped)
{
    // The second entry has an empty version, so matching by exact text must skip it.
    server.serveText ("/firmware.xml", "<firmwares>"
                                       "<firmware pid=\"2054\" name=\"Dorna\" version=\"1.07\" fw=\"dorna/dorna_v1.07.bin\"/>"
                                       "<firmware pid=\"2054\" name=\"Dorna\" version=\"\" fw=\"dorna/dorna_latest.bin\"/>"
                                       "</firmwares>");
    const auto b = patternImage (4000, 5);
    server.serveBytes ("/dorna/dorna_latest.bin", { b.data(), b.size() });
    // The error lists every offered version, and shows the empty one as "".
    const auto offered = juce::String ("; versions on offer: 1.07, \"\"");
    const struct { const char* typed; int exitCode; juce::String says; } cases[] = {
        { "11.07", 1, "korvel-cli: no firmware 11.07 in the catalogue" + offered },
        { "21.07", 1, "korvel-cli: no firmware 21.07 in the catalogue" + offered },
        { "foo", 1, "korvel-cli: no firmware foo in the catalogue" + offered },
        { "99999999999", 1, "korvel-cli: no firmware 99999999999 in the catalogue" + offered },
        { "-1", 1, "korvel-cli: no firmware -1 in the catalogue" + offered },
        { "1.070", 1, "korvel-cli: no firmware 1.070 in the catalogue" + offered },
        { "", 2, "korvel-cli: firmware download: VERSION is empty" },
        { "1.07", 0, "" },
    };
    for (const auto& c : cases)
    {
        const auto r = run ({ "firmware", "download", c.typed });
        EXPECT_EQ (r.exitCode, c.exitCode) << c.typed << "\n" << r.err;
        // Only failing cases check the message and require silent stdout.
        if (c.exitCode != 0)
        {
            EXPECT_TRUE (r.err.startsWith (c.says)) << c.typed << "\n" << r.err;
            EXPECT_EQ (r.out, "");
        }
    }
    // Only the 1.07 case succeeded, so the empty-version image must never have been fetched.
    EXPECT_TRUE (cached ("dorna_v1.07.bin").existsAsFile());
    EXPECT_FALSE (cached ("dorna_latest.bin").exists());
}

// Catalogue text reaches the terminal with its control characters escaped, one entry per line.
TEST_F (CliFirmware, ListEscapesControlCharacters)
{
    // These entries carry no name, yet list still prints them, since the entries are chosen by
    // pid.
    server.serveText ("/firmware.xml", "<firmwares>"
                                       "<firmware pid=\"2054\" version=\"&#27;[31m1.07\" fw=\"a&#10;9.99 fake/line.bin\"/>"
                                       "<firmware pid=\"2054\" version=\"&#x9b;2J\" fw=\"b.bin&#13;\"/>"
                                       "</firmwares>");
    const auto r = run ({ "firmware", "list" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    // The newline hidden in the first path is printed as \x0a, so it cannot start a fake catalogue
    // line of its own.
    EXPECT_EQ (r.out, "\\x1b[31m1.07 a\\x0a9.99 fake/line.bin\n\\x9b2J b.bin\\x0d\n");
}

TEST_F (CliFirmware, ARefusedImageFailsWithItsMessage)
{
    // A 100-byte image is refused as the wrong size, yet the flash digest is still printed on
    // stdout.
    const auto file = image ("dorna_v1.07.bin", 100);
    const auto r = run ({ "firmware", "upgrade", file.getFileName(), "--virtual" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_EQ (r.err.trim(), juce::String ("korvel-cli: ") + korvel::Texts::StrWrongSize);
    EXPECT_TRUE (r.out.contains ("flash digest"));
}
