#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

// Bounded HTTP GETs for the firmware server: every request has a connection time-out, an overall
// deadline and a size cap, only status 200 counts as a body, and another thread can cancel it.
namespace arvix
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
    void rearm() { cancelled = false; }

private:
    friend class ActiveRequest;
    std::atomic<bool> cancelled { false };
    std::mutex lock;
    juce::WebInputStream* active = nullptr;
};

// The body of a GET with status 200. Fails on any other status, a time-out, a body over the cap or
// cancellation; the message says which.
juce::Result httpGet (const juce::URL& url, juce::MemoryBlock& body, const HttpLimits& limits, FetchCancel* cancel = nullptr);

// The body of a GET with status 200 saved as dest. Nothing is left at dest on failure (an existing file
// there is kept unchanged); the body goes to a temporary file first.
juce::Result httpDownload (const juce::URL& url, const juce::File& dest, const HttpLimits& limits, FetchCancel* cancel = nullptr);

// Whether a GET is answered with a status from 200 to 304.
bool httpStatusOk (const juce::URL& url, int connectTimeoutMs, int maxRedirects, FetchCancel* cancel = nullptr);
} // namespace arvix
