#include "support/CliRunner.h"
#include "support/FirmwareTestSupport.h"
#include "support/LoopbackHttpServer.h"

#include "firmware/FirmwareTexts.h"

#include <cstdlib>

using KorvelTest::CliTest;
using KorvelTest::patternImage;

namespace
{
// korvel-cli firmware against a loopback server, with its caches in the test's folder.
class CliFirmware : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        setenv ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8(), 1);
        setenv ("XDG_CACHE_HOME", folder.getChildFile ("cache").getFullPathName().toRawUTF8(), 1);
        server.serveText ("/firmware.xml", "<firmwares>"
                                           "<firmware pid=\"2054\" name=\"Dorna\" version=\"1.06\" fw=\"dorna/dorna_v1.06.bin\"/>"
                                           "<firmware pid=\"2071\" name=\"Other\" version=\"3.00\" fw=\"other/other_v3.00.bin\"/>"
                                           "<firmware pid=\"2054\" name=\"Dorna\" version=\"1.07\" fw=\"dorna/dorna_v1.07.bin\"/>"
                                           "</firmwares>");
        for (auto v : { "1.06", "1.07" })
        {
            const auto b = patternImage (4000, (uint8_t) v[3]);
            server.serveBytes ("/dorna/dorna_v" + juce::String (v) + ".bin", { b.data(), b.size() });
        }
    }

    void TearDown() override
    {
        unsetenv ("KORVEL_FIRMWARE_URL");
        unsetenv ("XDG_CACHE_HOME");
        CliTest::TearDown();
    }

    juce::File cached (const juce::String& name) const { return folder.getChildFile ("cache/Arvix").getChildFile (name); }

    juce::File image (const juce::String& name, size_t size) const
    {
        const auto f = folder.getChildFile (name);
        arvix::saveBinFile (f.getFullPathName(), patternImage (size, 3));
        return f;
    }

    KorvelTest::LoopbackHttpServer server;
};
} // namespace

TEST_F (CliFirmware, ListsTheDornasEntries)
{
    const auto r = run ({ "firmware", "list" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    EXPECT_EQ (r.out, "1.06 dorna/dorna_v1.06.bin\n1.07 dorna/dorna_v1.07.bin\n");
}

TEST_F (CliFirmware, DownloadsTheNewestOrTheGivenVersion)
{
    auto r = run ({ "firmware", "download" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    EXPECT_EQ (r.out, "saved " + cached ("dorna_v1.07.bin").getFullPathName() + "\n");
    EXPECT_EQ (arvix::loadBinFile (cached ("dorna_v1.07.bin").getFullPathName()), patternImage (4000, '7'));

    r = run ({ "firmware", "download", "1.06" });
    EXPECT_EQ (r.exitCode, 0) << r.err;
    EXPECT_TRUE (cached ("dorna_v1.06.bin").existsAsFile());

    r = run ({ "firmware", "download", "2.00" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_TRUE (r.err.contains ("no firmware 2.00"));
}

TEST_F (CliFirmware, FailuresPrintTheWizardsMessage)
{
    server.serveText ("/dorna/dorna_v1.07.bin", "missing", 404);
    auto r = run ({ "firmware", "download" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_TRUE (r.err.startsWith (juce::String ("korvel-cli: ") + arvix::Texts::StrDownloadFailed)) << r.err;
    EXPECT_FALSE (cached ("dorna_v1.07.bin").exists());

    setenv ("KORVEL_FIRMWARE_URL", (server.baseUrl() + "elsewhere/").toRawUTF8(), 1);
    r = run ({ "firmware", "list" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_EQ (r.err.trim(), juce::String ("korvel-cli: ") + arvix::Texts::StrServerUnavailable);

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
    EXPECT_TRUE (r.out.contains ("write-memory 0x60010000"));
    EXPECT_TRUE (r.out.endsWith ("flash digest " + juce::String (arvix::digestForBytes (patternImage (6000, 3))) + "\n")) << r.out;
}

TEST_F (CliFirmware, UpgradesTheSimulatedMidiProduct)
{
    const auto file = image ("pell_v1.00.bin", 1500);
    const auto r = run ({ "firmware", "upgrade", file.getFileName(), "--virtual", "--midi" });
    EXPECT_EQ (r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE (r.out.endsWith ("flash digest " + juce::String (arvix::digestForBytes (patternImage (1500, 3))) + "\n")) << r.out;
}

TEST_F (CliFirmware, ARefusedImageFailsWithItsMessage)
{
    const auto file = image ("dorna_v1.07.bin", 100);
    const auto r = run ({ "firmware", "upgrade", file.getFileName(), "--virtual" });
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_EQ (r.err.trim(), juce::String ("korvel-cli: ") + arvix::Texts::StrWrongSize);
    EXPECT_TRUE (r.out.contains ("flash digest"));
}
