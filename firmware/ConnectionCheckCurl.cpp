/*
 * Diagnoses a connection with libcurl by connecting only, without sending a request; for https the
 * connection includes the TLS handshake. The curl result code is mapped to a problem kind. A
 * progress callback polls the cancel flag so that a long connect can stop early, and curl's own
 * error buffer supplies the text, with its generic message for the code used when the buffer stays
 * empty.
 */
#include "ConnectionCheck.h"

#include <curl/curl.h>

namespace korvel
{
namespace
{
int stopWhenCancelled (void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*> (cancelled);
    // A nonzero return makes curl abort the transfer, and that abort code falls into unknown.
    return flag != nullptr && flag->load() ? 1 : 0;
}

ConnectionProblem::Kind kindOf (CURLcode code)
{
    using Kind = ConnectionProblem::Kind;
    switch (code)
    {
        case CURLE_OK: return Kind::none;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS: return Kind::untrusted;
        case CURLE_COULDNT_RESOLVE_HOST: return Kind::noHost;
        case CURLE_COULDNT_CONNECT: return Kind::noConnection;
        case CURLE_OPERATION_TIMEDOUT: return Kind::timedOut;
        case CURLE_SSL_CONNECT_ERROR: return Kind::secureFailed;
        default: return Kind::unknown;
    }
}
} // namespace

ConnectionProblem diagnoseConnection (const juce::URL& url, int timeoutMs, const std::atomic<bool>* cancelled)
{
    ConnectionProblem p;
    CURL* handle = curl_easy_init();
    // Without a handle the result keeps the default kind, unknown, and has no text.
    if (handle == nullptr)
        return p;
    const auto address = url.toString (false).toStdString();
    curl_easy_setopt (handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt (handle, CURLOPT_CONNECT_ONLY, 1L);
    // Keeps curl from using signals for its timeouts, which it needs when run off the main thread.
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) timeoutMs);
    curl_easy_setopt (handle, CURLOPT_TIMEOUT_MS, (long) timeoutMs);
    curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    curl_easy_setopt (handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*> (cancelled));
    // curl calls the progress callback only when NOPROGRESS is off, so without this line the
    // cancel flag would never be read.
    curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);
    char words[CURL_ERROR_SIZE] = {};
    curl_easy_setopt (handle, CURLOPT_ERRORBUFFER, words);

    const auto code = curl_easy_perform (handle);
    curl_easy_cleanup (handle);
    p.kind = kindOf (code);
    p.text = juce::String (words[0] != 0 ? words : curl_easy_strerror (code)).trim();
    return p;
}
} // namespace korvel
