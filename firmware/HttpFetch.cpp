#include "HttpFetch.h"

namespace arvix
{
void FetchCancel::cancel()
{
    cancelled = true;
    std::lock_guard<std::mutex> l (lock);
    if (active != nullptr)
        active->cancel();
}

// Registers a stream with the cancel token for as long as it is in use.
class ActiveRequest
{
public:
    ActiveRequest (FetchCancel* c, juce::WebInputStream& s) : cancel (c)
    {
        if (cancel != nullptr)
        {
            std::lock_guard<std::mutex> l (cancel->lock);
            cancel->active = &s;
        }
    }
    ~ActiveRequest()
    {
        if (cancel != nullptr)
        {
            std::lock_guard<std::mutex> l (cancel->lock);
            cancel->active = nullptr;
        }
    }
    bool cancelled() const { return cancel != nullptr && cancel->isCancelled(); }

private:
    FetchCancel* cancel;
};

namespace
{
const juce::String cancelledText ("Cancelled");

// Streams the body of a 200 answer into out.
juce::Result fetchInto (const juce::URL& url, juce::OutputStream& out, const HttpLimits& limits, FetchCancel* cancel)
{
    if (cancel != nullptr && cancel->isCancelled())
        return juce::Result::fail (cancelledText);

    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (limits.connectTimeoutMs).withNumRedirectsToFollow (limits.maxRedirects);
    const ActiveRequest active (cancel, stream);
    if (active.cancelled())
        return juce::Result::fail (cancelledText);

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limits.totalTimeoutMs;
    if (! stream.connect (nullptr) || active.cancelled())
        return juce::Result::fail (active.cancelled() ? cancelledText : "No connection to " + url.toString (false));
    if (stream.getStatusCode() != 200)
        return juce::Result::fail ("HTTP status " + juce::String (stream.getStatusCode()));
    if (stream.getTotalLength() > limits.maxBytes)
        return juce::Result::fail ("Too large: " + juce::String (stream.getTotalLength()) + " bytes");

    juce::HeapBlock<char> buffer (8192);
    juce::int64 total = 0;
    while (! stream.isExhausted())
    {
        if (active.cancelled())
            return juce::Result::fail (cancelledText);
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return juce::Result::fail ("Timed out");
        const auto got = stream.read (buffer.get(), 8192);
        if (got < 0 || stream.isError())
            return juce::Result::fail ("Transfer broken off");
        if (got == 0)
            break;
        total += got;
        if (total > limits.maxBytes)
            return juce::Result::fail ("Too large: over " + juce::String (limits.maxBytes) + " bytes");
        if (! out.write (buffer.get(), (size_t) got))
            return juce::Result::fail ("Cannot write the download");
    }
    if (active.cancelled())
        return juce::Result::fail (cancelledText);
    if (stream.isError())
        return juce::Result::fail ("Transfer broken off");
    const auto expected = stream.getTotalLength();
    if (expected >= 0 && total != expected)
        return juce::Result::fail ("Transfer incomplete");
    return juce::Result::ok();
}
} // namespace

juce::Result httpGet (const juce::URL& url, juce::MemoryBlock& body, const HttpLimits& limits, FetchCancel* cancel)
{
    juce::MemoryOutputStream out;
    const auto result = fetchInto (url, out, limits, cancel);
    body = result.wasOk() ? out.getMemoryBlock() : juce::MemoryBlock();
    return result;
}

juce::Result httpDownload (const juce::URL& url, const juce::File& dest, const HttpLimits& limits, FetchCancel* cancel)
{
    if (! dest.getParentDirectory().createDirectory().wasOk())
        return juce::Result::fail ("Cannot create " + dest.getParentDirectory().getFullPathName());

    const juce::TemporaryFile temp (dest);
    juce::Result result = juce::Result::ok();
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return juce::Result::fail ("Cannot write " + temp.getFile().getFullPathName());
        result = fetchInto (url, out, limits, cancel);
        out.flush();
        if (result.wasOk() && out.getStatus().failed())
            result = out.getStatus();
    }
    if (result.wasOk() && ! temp.overwriteTargetFileWithTemporary())
        result = juce::Result::fail ("Cannot write " + dest.getFullPathName());
    return result;
}

bool httpStatusOk (const juce::URL& url, int connectTimeoutMs, int maxRedirects, FetchCancel* cancel)
{
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (connectTimeoutMs).withNumRedirectsToFollow (maxRedirects);
    const ActiveRequest active (cancel, stream);
    if (active.cancelled() || ! stream.connect (nullptr))
        return false;
    const auto status = stream.getStatusCode();
    return status >= 200 && status <= 304;
}
} // namespace arvix
