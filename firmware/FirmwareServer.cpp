/*
 * Talks to the firmware server: it builds the base URL from an environment variable or a
 * compiled-in default, fetches one product's catalogue and filters it, and downloads images into a
 * caches folder. fetchAvailableFirmwares first probes the catalogue URL with reachWebsite, then
 * reads it with httpGet under catalogueLimits, parses it and drops the entries of other products.
 * Each failure returns a juce::Result carrying the wizard's text, and the optional ServerFailure
 * receives that text together with the underlying reason.
 */
#include "FirmwareServer.h"
#include "CacheFolder.h"
#include "CatalogueXml.h"
#include "FirmwareTexts.h"

#include "device/Product.h"

namespace korvel
{
namespace
{
constexpr const char* compiledInBaseUrl = "https://firmware.arvix.example/";
constexpr const char* baseUrlVariable = "KORVEL_FIRMWARE_URL";
// 0x1FFFFF is 2,097,151 bytes, one byte under 2 MiB, and becomes the maxBytes of every image
// download.
constexpr int maxImageBytes = 0x1FFFFF; // nothing bigger can be written by either transfer

// Products whose catalogue is the special file (none of the products carried here).
bool usesSpecialCatalogue (int) { return false; }

// The failure record is optional: callers that only want the Result pass nullptr, and nothing is
// written.
void tell (ServerFailure* failure, const juce::String& message, const juce::String& detail)
{
    if (failure != nullptr)
        *failure = { message, detail };
}

// The wizard's text for a server that could not be reached.
juce::String unreachableText (const HttpOutcome& o)
{
    return o.problem == HttpOutcome::Problem::untrusted ? untrustedServerText (o.host) : juce::String (Texts::StrServerUnavailable);
}
} // namespace

// An empty detail drops the parentheses, so { "Error connecting to server", "" } gives just the
// message.
juce::String ServerFailure::oneLine() const { return detail.isEmpty() ? message : message + " (" + detail + ")"; }

juce::String ServerFailure::boxText() const { return detail.isEmpty() ? message : message + "\n\n" + detail; }

juce::String untrustedServerText (const juce::String& host)
{
    return "The certificate of the firmware server " + host + " is not trusted.";
}

juce::String firmwareBaseUrl()
{
    // Whitespace is trimmed, so a variable set to spaces only falls back to the compiled-in
    // address.
    auto url = juce::SystemStats::getEnvironmentVariable (baseUrlVariable, {}).trim();
    if (url.isEmpty())
        url = compiledInBaseUrl;
    return url.endsWithChar ('/') ? url : url + "/";
}

juce::URL catalogueUrl (int pid)
{
    return juce::URL (firmwareBaseUrl() + (usesSpecialCatalogue (pid) ? "firmware-special.xml" : "firmware.xml"));
}

HttpOutcome Network::reachWebsite (const juce::URL& url, FetchCancel* cancel)
{
    // Holds the latest outcome, so when all three attempts fail the caller sees the third
    // attempt's reason.
    HttpOutcome last;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // The pause comes only between attempts: three failures cost at most two 50 ms sleeps plus
        // the three time-outs.
        if (attempt > 0)
            juce::Thread::sleep (50);
        if (cancel != nullptr && cancel->isCancelled())
            return HttpOutcome::fail (HttpOutcome::Problem::cancelled, "cancelled");
        // Each probe follows up to 5 redirects.
        last = httpStatusOk (url, 3000, 5, cancel);
        // Asking again changes nothing for an address that is refused or a certificate not trusted.
        if (last.wasOk() || last.problem == HttpOutcome::Problem::refusedUrl || last.problem == HttpOutcome::Problem::untrusted)
            return last;
    }
    return last;
}

bool Network::canConnectToWebsite (const juce::URL& url, FetchCancel* cancel) { return reachWebsite (url, cancel).wasOk(); }

HttpLimits catalogueLimits()
{
    HttpLimits l;
    l.connectTimeoutMs = 10000;
    l.totalTimeoutMs = 30000;
    l.maxBytes = 1 << 20;
    return l;
}

HttpLimits imageLimits()
{
    HttpLimits l;
    l.connectTimeoutMs = 15000;
    l.totalTimeoutMs = 300000;
    l.maxBytes = maxImageBytes;
    return l;
}

juce::Result fetchAvailableFirmwares (int pid, juce::ValueTree& firmwares, FetchCancel* cancel, ServerFailure* failure)
{
    const auto fail = [failure] (const juce::String& message, const juce::String& detail) {
        tell (failure, message, detail);
        return juce::Result::fail (message);
    };
    // Negative pids and Product::unknown are refused before any network use.
    if (pid < 0 || pid == Product::unknown)
        return fail (Texts::StrUnknownProduct, {});

    const auto url = catalogueUrl (pid);
    // Probing first separates a server that cannot be reached (StrServerUnavailable or the
    // untrusted text) from one that answers but fails the read (StrServerError).
    if (const auto reached = Network::reachWebsite (url, cancel); reached.failed())
        return fail (unreachableText (reached), reached.reason);

    juce::MemoryBlock body;
    if (const auto got = httpGet (url, body, catalogueLimits(), cancel); got.failed())
        return fail (got.problem == HttpOutcome::Problem::untrusted ? untrustedServerText (got.host) : juce::String (Texts::StrServerError),
                     got.reason);
    juce::ValueTree tree;
    // The body is passed as a pointer and a size, so it needs no terminating zero.
    if (const auto read = catalogueFromText (static_cast<const char*> (body.getData()), body.getSize(), tree); read.failed())
        return fail (Texts::StrServerError, "the catalogue " + url.toString (false) + " cannot be read: " + read.getErrorMessage());
    // A parse that reports success can still yield an invalid tree, and that counts as a bad
    // response.
    if (! tree.isValid())
        return fail (Texts::StrBadResponse, {});

    // The caller's tree is replaced, not merged: firmwares now refers to the parsed tree.
    firmwares = tree;
    // Counting down means removing child i leaves the indices still to visit unchanged. An entry
    // without "pid" converts to 0, so it is dropped unless pid is 0.
    for (int i = firmwares.getNumChildren(); --i >= 0;)
        if ((int) firmwares.getChild (i).getProperty ("pid") != pid)
            firmwares.removeChild (i, nullptr);

    // When filtering leaves nothing, firmwares stays empty and the StrNoMatches failure is
    // returned.
    if (firmwares.getNumChildren() == 0)
        return fail (Texts::StrNoMatches, {});
    return juce::Result::ok();
}

juce::Result Product::fetchAvailableFirmwares (int pid, juce::ValueTree& firmwares)
{
    // Delegates without a cancel token and without failure details.
    return korvel::fetchAvailableFirmwares (pid, firmwares, nullptr);
}

juce::URL downloadUrlForEntry (const juce::ValueTree& entry)
{
    const auto fw = entry.getProperty ("fw").toString();
    // An image's name holds no query or fragment: JUCE would take them apart and decode their
    // escapes as it likes, and the name would no longer be the one the catalogue gave.
    if (fw.isEmpty() || fw.containsAnyOf ("?#"))
        return {};
    return juce::URL (firmwareBaseUrl() + fw);
}

juce::File downloadToCaches (const juce::URL& url, const juce::File& folder, FetchCancel* cancel, ServerFailure* failure)
{
    const auto dest = safeChildFile (folder, url.getFileName());
    // A default File here means the URL's file name would resolve outside the caches folder.
    if (dest == juce::File())
    {
        tell (failure, Texts::StrDownloadFailed, "the image's name would leave the caches folder: " + url.getFileName());
        return {};
    }
    // httpDownload writes through a temporary file, so dest is only replaced when the whole
    // download succeeds.
    const auto got = httpDownload (url, dest, imageLimits(), cancel);
    if (got.wasOk())
        return dest;
    tell (failure, got.problem == HttpOutcome::Problem::untrusted ? untrustedServerText (got.host) : juce::String (Texts::StrDownloadFailed),
          got.reason);
    return {};
}
} // namespace korvel
