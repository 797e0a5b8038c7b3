#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Why a connection fails below HTTP, as far as the platform lets us tell. JUCE reports a refused
// certificate only as a stream that did not open; this asks the network library itself.
namespace korvel
{
struct ConnectionProblem
{
    enum class Kind
    {
        none,         // the connection (and its secure handshake) works
        untrusted,    // the server's certificate is not trusted
        noHost,       // the host name was not found
        noConnection, // nobody answers on that port
        timedOut,     // no answer in time
        secureFailed, // the secure handshake failed for another reason
        unknown       // the platform cannot tell
    };
    Kind kind = Kind::unknown;
    juce::String text; // the library's own words, when it has any
};

// Connects to url's host (with its secure handshake for https) and says what goes wrong. Gives up
// after timeoutMs, or soon after cancelled becomes true.
ConnectionProblem diagnoseConnection (const juce::URL& url, int timeoutMs, const std::atomic<bool>* cancelled = nullptr);

// The host of a URL ("127.0.0.1", "::1", "firmware.arvix.example"), without port or brackets.
juce::String hostOf (const juce::URL& url);
// The port a URL names, or 0 when it names none (then the scheme's own is meant).
int portOf (const juce::URL& url);
} // namespace korvel
