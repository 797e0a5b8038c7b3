#include "support/CliRunner.h"
#include "support/Environment.h"
#include "support/FirmwareTlsServer.h"
#include "support/Skipping.h"
#include "support/UpgradeFixture.h"

#include "firmware/FirmwareServer.h"

using namespace korvel;

namespace
{
// The Dorna's catalogue and image on an HTTPS server whose certificate nobody trusts.
class FirmwareHttps : public korvel::test::DornaUpgradeTest
{
protected:
    void SetUp() override
    {
        DornaUpgradeTest::SetUp();
        tls = std::make_unique<korvel::test::FirmwareTlsServer> (folder.getChildFile ("tls"));
        if (tls->problem().isNotEmpty())
            KORVEL_SKIP_UNLESS_CI (tls->problem());
        tls->www().getChildFile ("firmware.xml")
            .replaceWithText ("<firmwares><firmware pid=\"2054\" name=\"Dorna\" version=\"1.08\" fw=\"dorna/dorna_v1.08.bin\"/></firmwares>");
        tls->www().getChildFile ("dorna").createDirectory();
        saveBinFile (tls->www().getChildFile ("dorna/dorna_v1.08.bin").getFullPathName(), korvel::test::patternImage (5000, 8));
        korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", tls->baseUrl().toRawUTF8());
    }

    void TearDown() override
    {
        tls.reset();
        DornaUpgradeTest::TearDown();
    }

    const juce::String untrusted = untrustedServerText ("127.0.0.1");
    std::unique_ptr<korvel::test::FirmwareTlsServer> tls;
};
} // namespace

// A certificate that is not trusted is said, naming the host: in the reader, the CLI and the wizard.
TEST_F (FirmwareHttps, AnUntrustedCertificateIsSaidWithItsHost)
{
    EXPECT_EQ (untrusted, "The certificate of the firmware server 127.0.0.1 is not trusted.");
    juce::ValueTree tree ("firmwares");
    ServerFailure failure;
    EXPECT_EQ (fetchAvailableFirmwares (2054, tree, nullptr, &failure).getErrorMessage(), untrusted);
    EXPECT_TRUE (failure.detail.isNotEmpty());

    const auto cli = korvel::test::runCli ({ "firmware", "list" }, folder);
    EXPECT_EQ (cli.exitCode, 1);
    EXPECT_TRUE (cli.err.startsWith ("korvel-cli: " + untrusted)) << cli.err;

    // The wizard says it, then offers the file chooser.
    ui.fileToPick = juce::File();
    makeSteps (true);
    run();
    const auto events = ui.getEvents();
    const auto said = events.indexOf ("box Firmware Upgrade: " + untrusted + "  " + failure.detail);
    ASSERT_GE (said, 0) << events.joinIntoString ("\n");
    EXPECT_EQ (events[said + 1], "file cancelled");
}

#if ! JUCE_WINDOWS // a private mount namespace is Linux' own
// With its CA trusted (laid over the system's bundle in a private mount namespace, as root may), the same
// server serves the catalogue and the image.
TEST_F (FirmwareHttps, ATrustedCertificateServes)
{
    const auto bundle = tls->bundleTrustingIt();
    const auto inNamespace = [&] (const juce::StringArray& args) {
        juce::StringArray line { "unshare", "-m", "sh", "-c",
                                 "mount --bind \"$0\" /etc/ssl/certs/ca-certificates.crt || exit 77; cd \"$1\"; shift; exec \"$@\"",
                                 bundle.getFullPathName(), folder.getFullPathName(), korvel::test::cliProgram().getFullPathName() };
        line.addArray (args);
        juce::ChildProcess p;
        EXPECT_TRUE (p.start (line));
        const auto out = p.readAllProcessOutput();
        p.waitForProcessToFinish (60000);
        return std::make_pair ((int) p.getExitCode(), out);
    };
    const auto [status, out] = inNamespace ({ "firmware", "list" });
    if (status == 77 || out.contains ("unshare failed"))
        KORVEL_SKIP_UNLESS_CI ("no private mount namespace here: " << out);
    EXPECT_EQ (status, 0) << out;
    EXPECT_EQ (out, "1.08 dorna/dorna_v1.08.bin\n");

    korvel::test::setEnvironment ("XDG_CACHE_HOME", folder.getChildFile ("cache").getFullPathName().toRawUTF8());
    const auto [saved, said] = inNamespace ({ "firmware", "download" });
    korvel::test::clearEnvironment ("XDG_CACHE_HOME");
    EXPECT_EQ (saved, 0) << said;
    EXPECT_EQ (loadBinFile (folder.getChildFile ("cache/Arvix/dorna_v1.08.bin").getFullPathName()), korvel::test::patternImage (5000, 8));
}
#endif
