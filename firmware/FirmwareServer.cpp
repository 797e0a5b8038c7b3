#include "FirmwareServer.h"
#include "CacheFolder.h"
#include "FirmwareTexts.h"

#include "device/Product.h"

namespace arvix
{
namespace
{
constexpr const char* compiledInBaseUrl = "https://firmware.arvix.example/";
constexpr const char* baseUrlVariable = "KORVEL_FIRMWARE_URL";
constexpr int maxImageBytes = 0x1FFFFF; // nothing bigger can be written by either transfer

// Products whose catalogue is the special file (none of the products carried here).
bool usesSpecialCatalogue (int) { return false; }
} // namespace

juce::String firmwareBaseUrl()
{
    auto url = juce::SystemStats::getEnvironmentVariable (baseUrlVariable, {}).trim();
    if (url.isEmpty())
        url = compiledInBaseUrl;
    return url.endsWithChar ('/') ? url : url + "/";
}

juce::URL catalogueUrl (int pid)
{
    return juce::URL (firmwareBaseUrl() + (usesSpecialCatalogue (pid) ? "firmware-special.xml" : "firmware.xml"));
}

bool Network::canConnectToWebsite (const juce::URL& url, FetchCancel* cancel)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (attempt > 0)
            juce::Thread::sleep (50);
        if (cancel != nullptr && cancel->isCancelled())
            return false;
        if (httpStatusOk (url, 3000, 5, cancel))
            return true;
    }
    return false;
}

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

juce::Result fetchAvailableFirmwares (int pid, juce::ValueTree& firmwares, FetchCancel* cancel)
{
    if (pid < 0 || pid == Product::unknown)
        return juce::Result::fail (Texts::StrUnknownProduct);

    const auto url = catalogueUrl (pid);
    if (! Network::canConnectToWebsite (url, cancel))
        return juce::Result::fail (Texts::StrServerUnavailable);

    juce::MemoryBlock body;
    if (httpGet (url, body, catalogueLimits(), cancel).failed())
        return juce::Result::fail (Texts::StrServerError);
    const auto xml = juce::parseXML (body.toString());
    if (xml == nullptr)
        return juce::Result::fail (Texts::StrServerError);

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return juce::Result::fail (Texts::StrBadResponse);

    firmwares = tree;
    for (int i = firmwares.getNumChildren(); --i >= 0;)
        if ((int) firmwares.getChild (i).getProperty ("pid") != pid)
            firmwares.removeChild (i, nullptr);

    if (firmwares.getNumChildren() == 0)
        return juce::Result::fail (Texts::StrNoMatches);
    return juce::Result::ok();
}

juce::Result Product::fetchAvailableFirmwares (int pid, juce::ValueTree& firmwares)
{
    return arvix::fetchAvailableFirmwares (pid, firmwares, nullptr);
}

juce::URL downloadUrlForEntry (const juce::ValueTree& entry)
{
    const auto fw = entry.getProperty ("fw").toString();
    return fw.isEmpty() ? juce::URL() : juce::URL (firmwareBaseUrl() + fw);
}

juce::File downloadToCaches (const juce::URL& url, FetchCancel* cancel, juce::String* error)
{
    const auto dest = safeChildFile (cachesFolder(), url.getFileName());
    juce::Result result = dest == juce::File() ? juce::Result::fail ("Unsafe file name: " + url.getFileName())
                                               : httpDownload (url, dest, imageLimits(), cancel);
    if (error != nullptr)
        *error = result.getErrorMessage();
    return result.wasOk() ? dest : juce::File();
}
} // namespace arvix
