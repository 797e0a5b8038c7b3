/*
 * Performs the HTTP work of the firmware upgrade over juce::WebInputStream: a status probe, a
 * whole-body GET into memory and a download to a file. Every request passes through Request.
 * Request refuses anything but https (or http to a loopback host), follows redirects by hand so
 * each hop is checked again, and registers its live stream with an optional FetchCancel so that
 * another thread can abort it. fetchInto then enforces the HttpLimits: a 200 status, the size cap
 * on both the announced and the actual length, the overall deadline, and a body length that
 * matches the announced one. Results come back as an HttpOutcome whose Problem kind lets callers
 * choose their message.
 */
#include "HttpFetch.h"
#include "ConnectionCheck.h"

namespace korvel
{
using Problem = HttpOutcome::Problem;

// Only problem, reason and host are set, and status keeps its default; callers that need the
// status assign it afterwards, as fetchInto and httpStatusOk do.
HttpOutcome HttpOutcome::fail (Problem p, const juce::String& why, const juce::String& h)
{
    HttpOutcome o;
    o.problem = p;
    o.reason = why;
    o.host = h;
    return o;
}

void FetchCancel::cancel()
{
    // The flag is set before the lock is taken, so a Request that registers a new stream at the
    // same moment still sees cancelled() true at its check right after registering.
    cancelled = true;
    // The lock pairs with Request::use, which switches active to the new stream before the old one
    // is destroyed, so the stream cancelled here is the one registered at that moment.
    std::lock_guard<std::mutex> l (lock);
    if (active != nullptr)
        active->cancel();
}

bool isLoopbackHost (const juce::String& host)
{
    const auto h = host.toLowerCase();
    if (h == "localhost" || h == "::1")
        return true;
    // 127.0.0.0/8 written as four decimal numbers.
    const auto parts = juce::StringArray::fromTokens (h, ".", "");
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const auto& p : parts)
        if (p.isEmpty() || p.length() > 3 || ! p.containsOnly ("0123456789") || p.getIntValue() > 255)
            return false;
    return true;
}

HttpOutcome checkFirmwareUrl (const juce::URL& url)
{
    const auto text = url.toString (false);
    const auto scheme = text.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    const auto host = hostOf (url);
    // The host is checked before the scheme, so an address without a host is refused whatever its
    // scheme.
    if (host.isEmpty())
        return HttpOutcome::fail (Problem::refusedUrl, "no server in the address " + text);
    // A default HttpOutcome is the accepted result.
    if (scheme == "https" || (scheme == "http" && isLoopbackHost (host)))
        return {};
    if (scheme == "http")
        return HttpOutcome::fail (Problem::refusedUrl,
                                  "plain http:// is allowed only for a server on this computer (127.0.0.1, ::1, localhost), not for " + host,
                                  host);
    return HttpOutcome::fail (Problem::refusedUrl, "only https:// addresses are used, not " + text, host);
}

// One GET, redirects followed by hand; the stream in use is registered with the cancel token.
class Request
{
public:
    explicit Request (FetchCancel* c) : cancel (c) {}
    // Unregisters the stream from the cancel token before the stream is destroyed, so cancel()
    // never calls into a freed stream.
    ~Request() { use (nullptr); }

    bool cancelled() const { return cancel != nullptr && cancel->isCancelled(); }
    // Valid only after connect has succeeded; before that there may be no stream.
    juce::WebInputStream& stream() { return *current; }
    const juce::URL& url() const { return currentUrl; }

    // Connected with a final (non-redirect) status, or the failure.
    HttpOutcome connect (juce::URL url, int connectTimeoutMs, int maxRedirects)
    {
        // hop counts the redirects taken. With maxRedirects 5, hops 1 to 5 are followed and a
        // sixth redirect answer fails; with 0, the first redirect answer fails.
        for (int hop = 0;; ++hop)
        {
            // Every hop, redirect targets included, passes checkFirmwareUrl, so a redirect to
            // plain http on another host is refused.
            if (auto refused = checkFirmwareUrl (url); refused.failed())
                return refused;
            if (cancelled())
                return cancelledOutcome();
            currentUrl = url;
            // The stream is registered before connecting, so a cancel from another thread can
            // interrupt the blocking connect.
            use (std::make_unique<juce::WebInputStream> (url, false));
            // JUCE is told to follow no redirects itself; this loop follows them, so each target
            // is checked first.
            current->withConnectionTimeout (connectTimeoutMs).withNumRedirectsToFollow (0);
            if (cancelled())
                return cancelledOutcome();
            // No status at all is no answer either.
            if (! current->connect (nullptr) || current->getStatusCode() == 0)
                return cancelled() ? cancelledOutcome() : connectionFailure (url, connectTimeoutMs);

            const auto status = current->getStatusCode();
            const auto location = current->getResponseHeaders()["Location"].trim();
            // A 304, a non-3xx status, or a 3xx without Location is a final answer. A 302 with a
            // Location continues the loop, while a 301 with an empty Location returns as
            // connected.
            if (status < 300 || status > 399 || status == 304 || location.isEmpty())
                return {};
            if (hop >= maxRedirects)
                return HttpOutcome::fail (Problem::status, "more than " + juce::String (maxRedirects) + " redirects from " + url.toString (false),
                                          hostOf (url));
            url = resolve (url, location);
        }
    }

    static HttpOutcome cancelledOutcome() { return HttpOutcome::fail (Problem::cancelled, "cancelled"); }

private:
    void use (std::unique_ptr<juce::WebInputStream> next)
    {
        if (cancel != nullptr)
        {
            std::lock_guard<std::mutex> l (cancel->lock);
            // Registered under the token's lock before the move below releases the old stream.
            cancel->active = next.get();
        }
        current = std::move (next);
    }

    HttpOutcome connectionFailure (const juce::URL& url, int timeoutMs) const
    {
        const auto host = hostOf (url);
        // The token's flag is passed along when there is a token, otherwise nullptr.
        const auto problem = diagnoseConnection (url, timeoutMs, cancel != nullptr ? &cancel->flag() : nullptr);
        using Kind = ConnectionProblem::Kind;
        // Appends the diagnosis text in parentheses only when there is one.
        const auto with = [&] (const juce::String& what) { return problem.text.isEmpty() ? what : what + " (" + problem.text + ")"; };
        switch (problem.kind)
        {
            case Kind::untrusted:
                // The message says whose certificate; the reason is the library's own words.
                return HttpOutcome::fail (Problem::untrusted, problem.text.isEmpty() ? "not trusted" : problem.text, host);
            case Kind::noHost: return HttpOutcome::fail (Problem::unreachable, "the host " + host + " was not found", host);
            case Kind::noConnection: return HttpOutcome::fail (Problem::unreachable, with ("no connection to " + host), host);
            case Kind::timedOut: return HttpOutcome::fail (Problem::unreachable, "no answer from " + host + " in time", host);
            case Kind::secureFailed:
                return HttpOutcome::fail (Problem::unreachable, with ("the secure connection to " + host + " failed"), host);
            case Kind::none:
            case Kind::unknown: break;
        }
        // none and unknown fall through to a generic message that names the full URL.
        return HttpOutcome::fail (Problem::unreachable, with ("no answer from " + url.toString (false)), host);
    }

    // A Location header taken against the URL it came from.
    static juce::URL resolve (const juce::URL& from, const juce::String& location)
    {
        // A location with any "://" replaces the URL entirely; the next hop still checks it.
        if (location.containsIgnoreCase ("://"))
            return juce::URL (location);
        const auto text = from.toString (false);
        const auto scheme = text.upToFirstOccurrenceOf ("://", true, false);
        const auto authority = text.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
        if (location.startsWith ("//"))
            return juce::URL (scheme.upToFirstOccurrenceOf ("//", false, false) + location);
        if (location.startsWithChar ('/'))
            return juce::URL (scheme + authority + location);
        const auto path = text.fromFirstOccurrenceOf (scheme + authority, false, false);
        return juce::URL (scheme + authority + path.upToLastOccurrenceOf ("/", true, false) + location);
    }

    FetchCancel* cancel;
    juce::URL currentUrl;
    std::unique_ptr<juce::WebInputStream> current;
};

namespace
{
// The length the server announced: JUCE's own reading, or the header itself where that is larger
// (WinINet reads it as 32 bits, and a length beyond that reads as none).
juce::int64 announcedLength (juce::WebInputStream& stream)
{
    // A stream without a known length gives a negative value, which later turns the length
    // comparison off.
    auto length = stream.getTotalLength();
    const auto header = stream.getResponseHeaders()["Content-Length"].trim();
    // At most 18 digits keeps getLargeIntValue within int64, and any non-digit makes the header
    // count as absent.
    if (header.isNotEmpty() && header.length() <= 18 && header.containsOnly ("0123456789"))
        length = juce::jmax (length, header.getLargeIntValue());
    return length;
}
HttpOutcome brokenOff (const juce::String& where, const juce::String& host, juce::int64 total, juce::int64 announced)
{
    return HttpOutcome::fail (Problem::broken,
                              "the transfer from " + where + " broke off after " + juce::String (total)
                                  + (announced >= 0 ? " of " + juce::String (announced) : juce::String()) + " bytes",
                              host);
}

// Streams the body of a 200 answer into out.
HttpOutcome fetchInto (const juce::URL& url, juce::OutputStream& out, const HttpLimits& limits, FetchCancel* cancel)
{
    Request request (cancel);
    // The deadline starts before connecting, so connection time and redirects count against
    // totalTimeoutMs.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limits.totalTimeoutMs;
    if (auto connected = request.connect (url, limits.connectTimeoutMs, limits.maxRedirects); connected.failed())
        return connected;

    auto& stream = request.stream();
    const auto where = request.url().toString (false);
    const auto host = hostOf (request.url());
    // Any other final status, including a 3xx without Location, fails with the status recorded.
    if (stream.getStatusCode() != 200)
    {
        auto o = HttpOutcome::fail (Problem::status, "HTTP status " + juce::String (stream.getStatusCode()) + " for " + where, host);
        o.status = stream.getStatusCode();
        return o;
    }
    const auto announced = announcedLength (stream);
    // Refused before a single byte is read when the announced length already exceeds the limit.
    if (announced > limits.maxBytes)
        return HttpOutcome::fail (Problem::tooLarge,
                                  "the server announced " + juce::String (announced) + " bytes, more than the " + juce::String (limits.maxBytes)
                                      + " allowed",
                                  host);

    juce::HeapBlock<char> buffer (8192);
    juce::int64 total = 0;
    while (! stream.isExhausted())
    {
        if (request.cancelled())
            return Request::cancelledOutcome();
        // The deadline is checked only between reads, so a single slow read can run past it.
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return HttpOutcome::fail (Problem::broken, "no end after " + juce::String (limits.totalTimeoutMs / 1000) + " s from " + where, host);
        const auto got = stream.read (buffer.get(), 8192);
        if (got < 0 || stream.isError())
            return brokenOff (where, host, total, announced);
        // A read of 0 bytes ends the loop; whether the body is complete is judged afterwards
        // against the announced length.
        if (got == 0)
            break;
        total += got;
        // The count is checked before writing, so out never receives more than maxBytes bytes.
        if (total > limits.maxBytes)
            return HttpOutcome::fail (Problem::tooLarge, "more than the " + juce::String (limits.maxBytes) + " bytes allowed from " + where, host);
        if (! out.write (buffer.get(), (size_t) got))
            return HttpOutcome::fail (Problem::local, "the download cannot be written");
    }
    if (request.cancelled())
        return Request::cancelledOutcome();
    // A negative (unknown) length skips the comparison. A known length must match exactly: 1000
    // announced but 900 read counts as broken off.
    if (stream.isError() || (announced >= 0 && total != announced))
        return brokenOff (where, host, total, announced);
    auto done = HttpOutcome();
    done.status = 200;
    return done;
}
} // namespace

HttpOutcome httpGet (const juce::URL& url, juce::MemoryBlock& body, const HttpLimits& limits, FetchCancel* cancel)
{
    juce::MemoryOutputStream out;
    const auto result = fetchInto (url, out, limits, cancel);
    // On failure body is emptied, never left partly filled.
    body = result.wasOk() ? out.getMemoryBlock() : juce::MemoryBlock();
    return result;
}

HttpOutcome httpDownload (const juce::URL& url, const juce::File& dest, const HttpLimits& limits, FetchCancel* cancel)
{
    // createDirectory also succeeds when the folder already exists.
    if (! dest.getParentDirectory().createDirectory().wasOk())
        return HttpOutcome::fail (Problem::local, "cannot create " + dest.getParentDirectory().getFullPathName());

    // The temporary file sits beside dest and is deleted when it goes out of scope, so a failed
    // download leaves dest as it was.
    const juce::TemporaryFile temp (dest);
    HttpOutcome result;
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return HttpOutcome::fail (Problem::local, "cannot write " + temp.getFile().getFullPathName());
        result = fetchInto (url, out, limits, cancel);
        // Flushed before the status is read, so errors in writing buffered data are caught.
        out.flush();
        if (result.wasOk() && out.getStatus().failed())
            result = HttpOutcome::fail (Problem::local, "cannot write " + temp.getFile().getFullPathName() + ": " + out.getStatus().getErrorMessage());
    }
    if (result.wasOk() && ! temp.overwriteTargetFileWithTemporary())
        result = HttpOutcome::fail (Problem::local, "cannot write " + dest.getFullPathName());
    return result;
}

HttpOutcome httpStatusOk (const juce::URL& url, int connectTimeoutMs, int maxRedirects, FetchCancel* cancel)
{
    Request request (cancel);
    auto connected = request.connect (url, connectTimeoutMs, maxRedirects);
    if (connected.failed())
        return connected;
    const auto status = request.stream().getStatusCode();
    // The range 200 to 304 also accepts the 3xx answers that connect returns as final: 304, and
    // redirects without a Location.
    if (status >= 200 && status <= 304)
        return {};
    auto o = HttpOutcome::fail (Problem::status, "HTTP status " + juce::String (status) + " for " + request.url().toString (false),
                                hostOf (request.url()));
    o.status = status;
    return o;
}
} // namespace korvel
