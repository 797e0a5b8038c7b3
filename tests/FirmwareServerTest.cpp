/*
 * Tests fetching the catalogue and images from a loopback HTTP server. Each test's SetUp points
 * KORVEL_FIRMWARE_URL at that server, and a test may change or clear the variable to try other
 * addresses. The tests cover filtering the catalogue by product, error messages together with
 * their detail text, retries, download caps and completeness, cache file names, cancellation and
 * timeouts, hostile XML, and which URLs and redirects are allowed. Failures are checked through
 * the public Texts messages plus the ServerFailure detail, and each download test confirms what
 * was or was not written to caches().
 */
#include "support/FirmwareTestSupport.h"
#include "support/Environment.h"
#include "support/LoopbackHttpServer.h"

#include "device/Product.h"
#include "firmware/FirmwareServer.h"
#include "firmware/FirmwareTexts.h"

#include <thread>

using namespace korvel;
using korvel::test::LoopbackHttpServer;

namespace
{
// The catalogue holds two entries for product 2054 with another product's entry between them. This
// checks both the filtering and that order survives it.
const char* catalogueXml = R"(<?xml version="1.0"?>
<firmwares>
  <firmware pid="2054" name="Dorna" version="1.06" fw="dorna/dorna_v1.06.bin"/>
  <firmware pid="2071" name="Other" version="3.00" fw="other/other_v3.00.bin"/>
  <firmware pid="2054" name="Dorna" version="1.07" fw="dorna/dorna_v1.07.bin"/>
</firmwares>)";

class FirmwareServer : public korvel::test::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        // Each test relies on the loopback server. Stopping here keeps a test from reaching the
        // real default URL.
        ASSERT_TRUE (server.isRunning());
        korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    }

    juce::MemoryBlock bytes (size_t n) const
    {
        // The pattern image is copied into a MemoryBlock because the server's body takes one.
        const auto b = korvel::test::patternImage (n);
        return { b.data(), b.size() };
    }

    LoopbackHttpServer server;
};

// A loopback port that nobody listens on.
int closedPort()
{
    // Port 0 makes the system pick a free port. The listener closes when s leaves scope, so
    // nothing answers on the returned port.
    juce::StreamingSocket s;
    s.createListener (0, "127.0.0.1");
    return s.getBoundPort();
}
} // namespace

TEST_F (FirmwareServer, BaseUrlComesFromTheEnvironment)
{
    EXPECT_EQ (firmwareBaseUrl(), server.baseUrl());
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", "http://mirror.example/fw");
    // A trailing slash is appended when missing, and catalogueUrl then adds "firmware.xml" for
    // this product.
    EXPECT_EQ (firmwareBaseUrl(), "http://mirror.example/fw/");
    EXPECT_EQ (catalogueUrl (2054).toString (false), "http://mirror.example/fw/firmware.xml");
    korvel::test::clearEnvironment ("KORVEL_FIRMWARE_URL");
    // With the variable cleared, the built-in base is https and also ends in a slash.
    EXPECT_TRUE (firmwareBaseUrl().startsWith ("https://"));
    EXPECT_TRUE (firmwareBaseUrl().endsWith ("/"));
}

TEST_F (FirmwareServer, CatalogueKeepsTheProductsEntriesInOrder)
{
    server.serveText ("/firmware.xml", catalogueXml);
    juce::ValueTree tree ("firmwares");
    ASSERT_TRUE (Product::fetchAvailableFirmwares (2054, tree).wasOk());
    // Only the two pid 2054 entries are kept, in file order: 1.06 first, then 1.07.
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getProperty ("version").toString(), "1.06");
    EXPECT_EQ (tree.getChild (1).getProperty ("fw").toString(), "dorna/dorna_v1.07.bin");

    juce::ValueTree none ("firmwares");
    const auto result = Product::fetchAvailableFirmwares (2090, none);
    // A product with no entries gets StrNoMatches, not an error, and the tree stays empty.
    EXPECT_EQ (result.getErrorMessage(), Texts::StrNoMatches);
    EXPECT_EQ (none.getNumChildren(), 0);
}

TEST_F (FirmwareServer, FailuresSayWhy)
{
    server.serveText ("/firmware.xml", "this is not xml");
    juce::ValueTree tree ("firmwares");
    // A body that parses as no XML maps to StrServerError, while an HTTP error status maps to
    // StrServerUnavailable.
    EXPECT_EQ (Product::fetchAvailableFirmwares (2054, tree).getErrorMessage(), Texts::StrServerError);

    server.serveText ("/firmware.xml", "gone", 404);
    ServerFailure failure;
    EXPECT_EQ (fetchAvailableFirmwares (2054, tree, nullptr, &failure).getErrorMessage(), Texts::StrServerUnavailable);
    EXPECT_EQ (failure.message, Texts::StrServerUnavailable);
    EXPECT_EQ (failure.detail, "HTTP status 404 for " + server.baseUrl() + "firmware.xml");
    // oneLine puts the detail in parentheses, and boxText sets it off with a blank line.
    EXPECT_EQ (failure.oneLine(), failure.message + " (" + failure.detail + ")");
    EXPECT_EQ (failure.boxText(), failure.message + "\n\n" + failure.detail);

    // Unknown products never reach the network.
    const auto before = server.requests().size();
    EXPECT_EQ (Product::fetchAvailableFirmwares (2000, tree).getErrorMessage(), Texts::StrUnknownProduct);
    EXPECT_EQ (Product::fetchAvailableFirmwares (-1, tree).getErrorMessage(), Texts::StrUnknownProduct);
    // The request count stays unchanged, so unknown ids such as 2000 and -1 are refused before any
    // request is made.
    EXPECT_EQ (server.requests().size(), before);
    // A refused fetch keeps the tree's type.
    EXPECT_EQ (tree.getType().toString(), "firmwares");
}

TEST_F (FirmwareServer, UnreachableServerIsUnavailableAfterThreeAttempts)
{
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", ("http://127.0.0.1:" + juce::String (closedPort()) + "/").toRawUTF8());
    juce::ValueTree tree ("firmwares");
    ServerFailure failure;
    EXPECT_EQ (fetchAvailableFirmwares (2054, tree, nullptr, &failure).getErrorMessage(), Texts::StrServerUnavailable);
    // The detail names the host it could not reach.
    EXPECT_TRUE (failure.detail.startsWith ("no connection to 127.0.0.1")) << failure.detail;

    server.serveText ("/firmware.xml", "", 500);
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    EXPECT_FALSE (Network::canConnectToWebsite (catalogueUrl (2054)));
    // A 500 counts as a failed attempt. All three recorded requests come from this check, since
    // the earlier fetch went to the closed port.
    EXPECT_EQ (server.requests().size(), 3);
}

TEST_F (FirmwareServer, DownloadSavesOnlyAGoodAnswer)
{
    server.serveBytes ("/dorna/dorna_v1.07.bin", bytes (5000));
    const auto file = downloadToCaches (juce::URL (server.baseUrl() + "dorna/dorna_v1.07.bin"), caches(), nullptr);
    // The saved file is named after the URL's last path segment, without the "dorna/" folder.
    ASSERT_EQ (file, caches().getChildFile ("dorna_v1.07.bin"));
    EXPECT_EQ (loadBinFile (file.getFullPathName()), korvel::test::patternImage (5000));

    // An error page is no image: nothing is saved, and an earlier file of that name stays as it was.
    ServerFailure why;
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "dorna/dorna_v1.08.bin"), caches(), nullptr, &why), juce::File());
    EXPECT_EQ (why.message, Texts::StrDownloadFailed);
    EXPECT_EQ (why.detail, "HTTP status 404 for " + server.baseUrl() + "dorna/dorna_v1.08.bin");
    EXPECT_FALSE (caches().getChildFile ("dorna_v1.08.bin").exists());

    server.serveText ("/dorna/dorna_v1.07.bin", "forbidden", 403);
    // The 403 body arrives for a name already in caches(). It is refused, and the earlier file's
    // bytes stay intact.
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "dorna/dorna_v1.07.bin"), caches(), nullptr), juce::File());
    EXPECT_EQ (loadBinFile (file.getFullPathName()), korvel::test::patternImage (5000));
    // The 403 left the count at one file, so the refused answer added nothing to caches().
    EXPECT_EQ (caches().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (FirmwareServer, DownloadsAreCappedAndMustBeComplete)
{
    LoopbackHttpServer::Response big;
    // The body is 2097152 bytes, one over the 2097151 that the failure detail has to name.
    big.body = bytes (0x1FFFFF + 1);
    server.serve ("/big.bin", big);
    ServerFailure why;
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "big.bin"), caches(), nullptr, &why), juce::File());
    EXPECT_TRUE (why.detail.contains ("2097151")) << why.detail;

    LoopbackHttpServer::Response shortBody;
    shortBody.body = bytes (1000);
    // The header promises 4000 bytes but only 1000 are sent, so the download is reported as broken
    // off and nothing is saved.
    shortBody.claimedLength = 4000;
    server.serve ("/short.bin", shortBody);
    EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + "short.bin"), caches(), nullptr, &why), juce::File());
    EXPECT_TRUE (why.detail.contains ("broke off after") && why.detail.contains (" of 4000 bytes")) << why.detail;
    EXPECT_EQ (caches().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (FirmwareServer, NamesThatWouldLeaveTheCachesFolderAreRefused)
{
    server.serveBytes ("/x/..", bytes (600));
    server.serveBytes ("/x/..%2F..%2Fescaped.bin", bytes (600));
    // The last segments would be "..%2F..%2Fescaped.bin", an empty name and "%2E%2E". These are
    // the names that isSafeCacheFileName refuses.
    for (const char* path : { "x/..%2F..%2Fescaped.bin", "x/", "x/%2E%2E" })
    {
        EXPECT_EQ (downloadToCaches (juce::URL (server.baseUrl() + path), caches(), nullptr), juce::File()) << path;
    }
    EXPECT_FALSE (folder.getChildFile ("escaped.bin").exists());
    // Neither the fixture folder nor the parent of caches() may receive the escaped file.
    EXPECT_FALSE (caches().getParentDirectory().getChildFile ("escaped.bin").exists());
}

TEST_F (FirmwareServer, AStalledDownloadEndsOnCancelOrTimeOut)
{
    LoopbackHttpServer::Response hang;
    hang.hang = true;
    server.serve ("/stall.bin", hang);
    const auto dest = folder.getChildFile ("stall.bin");

    // Cancelled once the server has the request and keeps the download waiting.
    FetchCancel cancel;
    std::thread canceller ([&] {
        // The cancel comes only after the server has seen the request, so it lands while the
        // download is waiting for a body.
        EXPECT_TRUE (server.waitForRequest ("/stall.bin"));
        cancel.cancel();
    });
    const auto started = juce::Time::getMillisecondCounter();
    const auto cancelled = httpDownload (juce::URL (server.baseUrl() + "stall.bin"), dest, imageLimits(), &cancel);
    canceller.join();
    EXPECT_TRUE (cancelled.failed());
    // Ending well inside five seconds shows that the cancel, and not some later limit, ended the
    // wait.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    // A cancelled download leaves no file at the destination.
    EXPECT_FALSE (dest.exists());

    HttpLimits quick;
    quick.connectTimeoutMs = 1000;
    // The server never answers, so the 1500 ms total limit is what ends this request.
    quick.totalTimeoutMs = 1500;
    juce::MemoryBlock body;
    EXPECT_TRUE (httpGet (juce::URL (server.baseUrl() + "stall.bin"), body, quick).failed());
}

// A hostile or broken catalogue keeps the wizard's text and says why after it, and never crashes the
// reader: it is read with the bounded reader, not one that recurses per level.
TEST_F (FirmwareServer, CatalogueFaultsSayTheirReason)
{
    const auto deep = juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000); // 700 kB
    LoopbackHttpServer::Response endless;
    endless.body.append ("<firmwares>", 11);
    endless.endless = true;
    LoopbackHttpServer::Response huge;
    huge.body.append ("<firmwares/>", 12);
    // The announced length is larger than 32 bits can hold. The expected reason quotes it in full.
    huge.claimedLength = 99999999999;
    LoopbackHttpServer::Response tooLarge;
    // This is 1048577 bytes, one over the catalogue's 1048576 limit. It is refused on the
    // announced length, while the endless body is refused by counting as it reads.
    tooLarge.body = bytes ((1 << 20) + 1);

    const struct { const char* what; LoopbackHttpServer::Response response; const char* reason; } cases[] = {
        { "too large", tooLarge, "the server announced 1048577 bytes, more than the 1048576 allowed" },
        { "endless", endless, "more than the 1048576 bytes allowed" },
        { "huge Content-Length", huge, "the server announced 99999999999 bytes, more than the 1048576 allowed" },
        { "not XML", {}, "it is not well-formed XML" },
        { "nested 100,000 deep", {}, "it nests elements deeper than the 3 levels of a catalogue" },
        { "DOCTYPE", {}, "it declares a document type (DOCTYPE)" },
    };
    // Each case is taken by copy because the array is const and three bodies are filled in below.
    for (auto c : cases)
    {
        SCOPED_TRACE (c.what);
        if (juce::String (c.what) == "not XML")
            c.response.body.append ("this is not xml", 15);
        else if (juce::String (c.what) == "nested 100,000 deep")
            c.response.body.append (deep.toRawUTF8(), deep.getNumBytesAsUTF8());
        else if (juce::String (c.what) == "DOCTYPE")
        {
            const juce::String text ("<!DOCTYPE x [<!ENTITY a \"aaaa\">]><firmwares/>");
            c.response.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        server.serve ("/firmware.xml", c.response);
        juce::ValueTree tree ("firmwares");
        ServerFailure failure;
        // Every fault shows the wizard's StrServerError, the reason appears only in the detail,
        // and the tree stays empty.
        EXPECT_EQ (fetchAvailableFirmwares (2054, tree, nullptr, &failure).getErrorMessage(), Texts::StrServerError);
        EXPECT_TRUE (failure.detail.contains (c.reason)) << failure.detail;
        EXPECT_EQ (tree.getNumChildren(), 0);
    }
}

// Requests go over https, or over plain http to this computer only; a redirect is held to the same rule.
TEST_F (FirmwareServer, PlainHttpOnlyToThisComputer)
{
    const struct { const char* url; bool allowed; } cases[] = {
        { "https://firmware.arvix.example/firmware.xml", true },
        { "http://127.0.0.1:8080/firmware.xml", true },
        { "http://127.1.2.3/x", true },
        { "http://localhost/x", true },
        { "http://[::1]:8080/x", true },
        { "http://mirror.studio.lan/arvix/firmware.xml", false },
        { "http://127.0.0.1.evil.example/x", false },
        { "http://127.0.0.256/x", false },
        { "http://user@mirror.studio.lan/x", false },
        { "ftp://127.0.0.1/x", false },
        { "file:///etc/passwd", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (checkFirmwareUrl (juce::URL (c.url)).wasOk(), c.allowed) << c.url;

    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", "http://mirror.studio.lan/arvix/");
    juce::ValueTree tree ("firmwares");
    ServerFailure failure;
    // The override itself is refused before any request. The refusal surfaces as
    // StrServerUnavailable, with the rule in the detail.
    EXPECT_EQ (fetchAvailableFirmwares (2054, tree, nullptr, &failure).getErrorMessage(), Texts::StrServerUnavailable);
    EXPECT_TRUE (failure.detail.contains ("plain http:// is allowed only for a server on this computer")) << failure.detail;

    // Redirects are followed on this computer, and refused towards plain http elsewhere.
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    server.serveText ("/firmware.xml", catalogueXml);
    LoopbackHttpServer::Response moved, away;
    moved.status = 302;
    // A relative Location on the same loopback server is followed to the catalogue.
    moved.location = "/firmware.xml";
    away.status = 301;
    away.location = "http://mirror.studio.lan/firmware.xml";
    server.serve ("/moved.bin", moved);
    server.serve ("/away.bin", away);
    juce::MemoryBlock body;
    EXPECT_TRUE (httpGet (juce::URL (server.baseUrl() + "moved.bin"), body, catalogueLimits()).wasOk());
    EXPECT_TRUE (body.toString().contains ("dorna_v1.07"));
    const auto refused = httpGet (juce::URL (server.baseUrl() + "away.bin"), body, catalogueLimits());
    // A redirect towards plain http on another host fails as refusedUrl, and the reason names that
    // host.
    EXPECT_EQ (refused.problem, HttpOutcome::Problem::refusedUrl);
    EXPECT_TRUE (refused.reason.contains ("mirror.studio.lan")) << refused.reason;
}
