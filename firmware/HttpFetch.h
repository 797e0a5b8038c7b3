#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

// Bounded HTTP GETs for the firmware server: every request has a connection time-out, an overall
// deadline and a size cap, only status 200 counts as a body, and another thread can cancel it.
// Requests go over https, or over plain http to this computer only (tests, a local mirror); redirects
// are followed by hand, so that every hop is held to that rule.
namespace korvel
{
struct HttpLimits
{
    int connectTimeoutMs = 10000;   // also the longest stall of a transfer (curl's low-speed limit)
    int totalTimeoutMs = 120000;    // whole request
    juce::int64 maxBytes = 1 << 20; // a longer body fails
    int maxRedirects = 5;
};

// Cancels the request running under it, from any thread (Escape, closing the wizard).
class FetchCancel
{
public:
    void cancel();
    bool isCancelled() const { return cancelled.load(); }
    const std::atomic<bool>& flag() const { return cancelled; }
    void rearm() { cancelled = false; }

private:
    friend class Request;
    std::atomic<bool> cancelled { false };
    std::mutex lock;
    juce::WebInputStream* active = nullptr;
};

// How a request ended, with a reason a user can act on.
struct HttpOutcome
{
    enum class Problem
    {
        none,
        refusedUrl,  // not https, nor http to this computer
        untrusted,   // the server's certificate is not trusted
        unreachable, // no connection (host unknown, nobody answering, a secure handshake that failed)
        status,      // an HTTP status other than the one wanted
        tooLarge,    // more bytes than allowed, announced or sent
        broken,      // the transfer broke off, ended early or took too long
        cancelled,
        local        // the download could not be written here
    };

    Problem problem = Problem::none;
    int status = 0;      // the last HTTP status received
    juce::String host;   // the host the problem concerns
    juce::String reason; // e.g. "HTTP status 404 for https://…/dorna_v1.08.bin"

    bool wasOk() const { return problem == Problem::none; }
    bool failed() const { return ! wasOk(); }
    const juce::String& getErrorMessage() const { return reason; }
    static HttpOutcome fail (Problem p, const juce::String& why, const juce::String& host = {});
};

// Ok for https, and for http to a loopback address (127.0.0.0/8, ::1, localhost); else why not.
HttpOutcome checkFirmwareUrl (const juce::URL& url);
bool isLoopbackHost (const juce::String& host);

// The body of a GET with status 200.
HttpOutcome httpGet (const juce::URL& url, juce::MemoryBlock& body, const HttpLimits& limits, FetchCancel* cancel = nullptr);

// The body of a GET with status 200 saved as dest. Nothing is left at dest on failure (an existing file
// there is kept unchanged); the body goes to a temporary file first.
HttpOutcome httpDownload (const juce::URL& url, const juce::File& dest, const HttpLimits& limits, FetchCancel* cancel = nullptr);

// Whether a GET is answered with a status from 200 to 304 (redirects followed as allowed).
HttpOutcome httpStatusOk (const juce::URL& url, int connectTimeoutMs, int maxRedirects, FetchCancel* cancel = nullptr);
} // namespace korvel
