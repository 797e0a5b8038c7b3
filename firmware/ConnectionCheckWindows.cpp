/*
 * Diagnoses a connection through WinINet by opening a session, a connection and a HEAD request to
 * the URL's path. The GetLastError code of the first step that fails becomes a problem kind, and
 * WinINet's own message becomes the text. Each Handle closes its handle when the function returns,
 * and the request, connection and session close in the reverse of the order they were opened. The
 * cancel flag is read only once, before anything opens; after that, only the timeouts set on the
 * session bound the wait.
 */
#include "ConnectionCheck.h"

#include <windows.h>
#include <wininet.h>

namespace korvel
{
namespace
{
using Kind = ConnectionProblem::Kind;

Kind kindOf (DWORD error)
{
    switch (error)
    {
        case ERROR_SUCCESS: return Kind::none;
        case ERROR_INTERNET_INVALID_CA:
        case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
        case ERROR_INTERNET_SEC_CERT_CN_INVALID:
        case ERROR_INTERNET_SEC_INVALID_CERT:
        case ERROR_INTERNET_SEC_CERT_REVOKED:
        case ERROR_INTERNET_SEC_CERT_REV_FAILED:
        case ERROR_INTERNET_SEC_CERT_ERRORS: return Kind::untrusted;
        case ERROR_INTERNET_NAME_NOT_RESOLVED: return Kind::noHost;
        case ERROR_INTERNET_CANNOT_CONNECT:
        case ERROR_INTERNET_CONNECTION_RESET:
        case ERROR_INTERNET_CONNECTION_ABORTED: return Kind::noConnection;
        case ERROR_INTERNET_TIMEOUT: return Kind::timedOut;
        // A security channel error goes to unknown along with every code not listed.
        case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
        default: return Kind::unknown;
    }
}

// WinINet's own words for its error, as its message table has them.
juce::String wordsFor (DWORD error)
{
    wchar_t buffer[512] = {};
    const auto flags = FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // The message is looked up in wininet.dll's table first and then in the system's.
    const auto length = FormatMessageW (flags, GetModuleHandleW (L"wininet.dll"), error, 0, buffer, (DWORD) std::size (buffer), nullptr);
    const auto text = juce::String (buffer, (size_t) length).trim();
    // When neither table has text, the error number alone is given.
    return text.isNotEmpty() ? text : "WinINet error " + juce::String ((int) error);
}

// Closes its handle on destruction, so each early return below releases whatever had been opened
// so far.
struct Handle
{
    HINTERNET h = nullptr;
    ~Handle()
    {
        if (h != nullptr)
            InternetCloseHandle (h);
    }
};
} // namespace

// WinINet says why only when asked for the request itself: a HEAD request to the address, with the
// certificate checked as JUCE's own requests check it.
ConnectionProblem diagnoseConnection (const juce::URL& url, int timeoutMs, const std::atomic<bool>* cancelled)
{
    ConnectionProblem p;
    if (cancelled != nullptr && cancelled->load())
        return p;
    const auto address = url.toString (false);
    const bool secure = address.startsWithIgnoreCase ("https:");
    const auto afterScheme = address.fromFirstOccurrenceOf ("://", false, false);
    const auto path = afterScheme.containsChar ('/') ? "/" + afterScheme.fromFirstOccurrenceOf ("/", false, false) : juce::String ("/");
    // portOf gives 0 when the URL names no port, so the scheme's default port is used.
    const auto port = (INTERNET_PORT) (portOf (url) != 0 ? portOf (url) : (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT));

    Handle session { InternetOpenW (L"Korvel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0) };
    if (session.h == nullptr)
        return p;
    // Clamped to at least 1 ms; the same value is set for connect, send and receive.
    DWORD timeout = (DWORD) juce::jmax (1, timeoutMs);
    for (auto option : { INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT })
        InternetSetOptionW (session.h, option, &timeout, sizeof (timeout));

    Handle connection { InternetConnectW (session.h, hostOf (url).toWideCharPointer(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0) };
    if (connection.h == nullptr)
    {
        const auto error = GetLastError();
        return { kindOf (error), wordsFor (error) };
    }
    const DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI | (secure ? INTERNET_FLAG_SECURE : 0);
    Handle request { HttpOpenRequestW (connection.h, L"HEAD", path.toWideCharPointer(), nullptr, nullptr, nullptr, flags, 0) };
    if (request.h == nullptr)
    {
        const auto error = GetLastError();
        return { kindOf (error), wordsFor (error) };
    }
    // Any HTTP status counts as success here: only the connection and its handshake are judged.
    if (HttpSendRequestW (request.h, nullptr, 0, nullptr, 0))
        return { Kind::none, {} };
    const auto error = GetLastError();
    return { kindOf (error), wordsFor (error) };
}
} // namespace korvel
