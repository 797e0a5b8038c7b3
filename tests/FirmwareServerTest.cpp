#include "support/FirmwareTestSupport.h"
#include "support/LoopbackHttpServer.h"

#include "device/Product.h"
#include "firmware/CacheFolder.h"
#include "firmware/FirmwareServer.h"
#include "firmware/FirmwareTexts.h"

#include <thread>

using namespace arvix;
using KorvelTest::LoopbackHttpServer;

namespace
{
const char* catalogueXml = R"(<?xml version="1.0"?>
<firmwares>
  <firmware pid="2054" name="Dorna" version="1.06" fw="dorna/dorna_v1.06.bin"/>
  <firmware pid="2071" name="Other" version="3.00" fw="other/other_v3.00.bin"/>
  <firmware pid="2054" name="Dorna" version="1.07" fw="dorna/dorna_v1.07.bin"/>
</firmwares>)";

class FirmwareServer : public KorvelTest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        ASSERT_TRUE (server.isRunning());
        setenv ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8(), 1);
    }

    juce::MemoryBlock bytes (size_t n) const
    {
        const auto b = KorvelTest::patternImage (n);
        return { b.data(), b.size() };
    }

    LoopbackHttpServer server;
};

// A loopback port that nobody listens on.
int closedPort()
{
    juce::StreamingSocket s;
    s.createListener (0, "127.0.0.1");
    return s.getBoundPort();
}
} // namespace

TEST_F (FirmwareServer, BaseUrlComesFromTheEnvironment)
{
    EXPECT_EQ (firmwareBaseUrl(), server.baseUrl());
    setenv ("KORVEL_FIRMWARE_URL", "http://mirror.example/fw", 1);
    EXPECT_EQ (firmwareBaseUrl(), "http://mirror.example/fw/");
    EXPECT_EQ (catalogueUrl (2054).toString (false), "http://mirror.example/fw/firmware.xml");
    unsetenv ("KORVEL_FIRMWARE_URL");
    EXPECT_TRUE (firmwareBaseUrl().startsWith ("https://"));
    EXPECT_TRUE (firmwareBaseUrl().endsWith ("/"));
}

TEST_F (FirmwareServer, CatalogueKeepsTheProductsEntriesInOrder)
{
    server.serveText ("/firmware.xml", catalogueXml);
    juce::ValueTree tree ("firmwares");
    ASSERT_TRUE (Product::fetchAvailableFirmwares (2054, tree).wasOk());
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getProperty ("version").toString(), "1.06");
    EXPECT_EQ (tree.getChild (1).getProperty ("fw").toString(), "dorna/dorna_v1.07.bin");

    juce::ValueTree none ("firmwares");
    const auto result = Product::fetchAvailableFirmwares (2090, none);
    EXPECT_EQ (result.getErrorMessage(), Texts::StrNoMatches);
    EXPECT_EQ (none.getNumChildren(), 0);
}

TEST_F (FirmwareServer, FailuresSayWhy)
{
    server.serveText ("/firmware.xml", "this is not xml");
    juce::ValueTree tree ("firmwares");
    EXPECT_EQ (Product::fetchAvailableFirmwares (2054, tree).getErrorMessage(), Texts::StrServerError);

    server.serveText ("/firmware.xml", "gone", 404);
    EXPECT_EQ (Product::fetchAvailableFirmwares (2054, tree).getErrorMessage(), Texts::StrServerUnavailable);

    // Unknown products never reach the network.
    const auto before = server.requests().size();
    EXPECT_EQ (Product::fetchAvailableFirmwares (2000, tree).getErrorMessage(), Texts::StrUnknownProduct);
    EXPECT_EQ (Product::fetchAvailableFirmwares (-1, tree).getErrorMessage(), Texts::StrUnknownProduct);
    EXPECT_EQ (server.requests().size(), before);
    EXPECT_EQ (tree.getType().toString(), "firmwares");
}

TEST_F (FirmwareServer, UnreachableServerIsUnavailableAfterThreeAttempts)
{
    setenv ("KORVEL_FIRMWARE_URL", ("http://127.0.0.1:" + juce::String (closedPort()) + "/").toRawUTF8(), 1);
    juce::ValueTree tree ("firmwares");
    EXPECT_EQ (Product::fetchAvailableFirmwares (2054, tree).getErrorMessage(), Texts::StrServerUnavailable);

    server.serveText ("/firmware.xml", "", 500);
    setenv ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8(), 1);
    EXPECT_FALSE (Network::canConnectToWebsite (catalogueUrl (2054)));
    EXPECT_EQ (server.requests().size(), 3);
}

TEST_F (FirmwareServer, DownloadSavesOnlyAGoodAnswer)
{
    server.serveBytes ("/dorna/dorna_v1.07.bin", bytes (5000));
    const auto file = downloadToCaches (juce::URL (server.baseUrl() + "dorna/dorna_v1.07.bin"), nullptr);
    ASSERT_EQ (file, cachesFolder().getChildFile ("dorna_v1.07.bin"));
    EXPECT_EQ (loadBinFile (file.getFullPathName()), KorvelTest::patternImage (5000));

    // An error page is no image: nothing is saved, and an earlier file of that name stays as it was.
    juce::String why;
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "dorna/dorna_v1.08.bin"), nullptr, &why), juce::File());
    EXPECT_TRUE (why.contains ("404")) << why;
    EXPECT_FALSE (cachesFolder().getChildFile ("dorna_v1.08.bin").exists());

    server.serveText ("/dorna/dorna_v1.07.bin", "forbidden", 403);
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "dorna/dorna_v1.07.bin"), nullptr), juce::File());
    EXPECT_EQ (loadBinFile (file.getFullPathName()), KorvelTest::patternImage (5000));
    EXPECT_EQ (cachesFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (FirmwareServer, DownloadsAreCappedAndMustBeComplete)
{
    LoopbackHttpServer::Response big;
    big.body = bytes (0x1FFFFF + 1);
    server.serve ("/big.bin", big);
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "big.bin"), nullptr), juce::File());

    LoopbackHttpServer::Response shortBody;
    shortBody.body = bytes (1000);
    shortBody.claimedLength = 4000;
    server.serve ("/short.bin", shortBody);
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "short.bin"), nullptr), juce::File());
    EXPECT_EQ (cachesFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (FirmwareServer, NamesThatWouldLeaveTheCachesFolderAreRefused)
{
    server.serveBytes ("/x/..", bytes (600));
    server.serveBytes ("/x/..%2F..%2Fescaped.bin", bytes (600));
    for (const char* path : { "x/..%2F..%2Fescaped.bin", "x/", "x/%2E%2E" })
    {
        juce::String why;
        EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + path), nullptr, &why), juce::File()) << path;
    }
    EXPECT_FALSE (folder.getChildFile ("escaped.bin").exists());
    EXPECT_FALSE (cachesFolder().getParentDirectory().getChildFile ("escaped.bin").exists());
}

TEST_F (FirmwareServer, AStalledDownloadEndsOnCancelOrTimeOut)
{
    LoopbackHttpServer::Response hang;
    hang.hang = true;
    server.serve ("/stall.bin", hang);
    const auto dest = folder.getChildFile ("stall.bin");

    FetchCancel cancel;
    std::thread canceller ([&] {
        juce::Thread::sleep (300);
        cancel.cancel();
    });
    const auto started = juce::Time::getMillisecondCounter();
    const auto cancelled = httpDownload (juce::URL (server.baseUrl() + "stall.bin"), dest, imageLimits(), &cancel);
    canceller.join();
    EXPECT_TRUE (cancelled.failed());
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    EXPECT_FALSE (dest.exists());

    HttpLimits quick;
    quick.connectTimeoutMs = 1000;
    quick.totalTimeoutMs = 1500;
    juce::MemoryBlock body;
    EXPECT_TRUE (httpGet (juce::URL (server.baseUrl() + "stall.bin"), body, quick).failed());
}
