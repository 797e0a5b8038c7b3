/*
 * Runs a loopback HTTP server for tests: one thread accepts connections and starts one thread per
 * connection, and each of those threads reads the request head, records the path and sends the
 * response found in the table. The table, the list of requested paths and the list of connection
 * threads are shared under one mutex. One condition variable serves two purposes: it wakes test
 * threads waiting for a request, and it ends a connection's delay or hang when the server stops.
 * Responses can be set or replaced at any time and apply to requests looked up afterwards.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#ifdef _WIN32
 #include <winsock2.h>
#else
 #include <sys/socket.h>
#endif

// A small HTTP/1.1 server on 127.0.0.1 with a free port, for tests of the firmware server's client.
// It answers GET requests from a table of paths; unknown paths get a 404 page. It stops (and joins every
// connection) when destroyed.
namespace korvel::test
{
class LoopbackHttpServer
{
public:
    struct Response
    {
        int status = 200;
        juce::MemoryBlock body;
        int delayMs = 0;             // before the answer: a slow server, time passing is the point
        bool hang = false;           // never answers (until the server stops)
        juce::int64 claimedLength = -1; // Content-Length sent instead of the body's
        bool endless = false;        // no Content-Length; the body repeats until the client goes
        juce::String location;       // a Location header (with a 3xx status: a redirect)
    };

    LoopbackHttpServer()
    {
        // Port 0 lets the system pick a free port; isRunning reports whether a positive port came
        // back.
        listener.createListener (0, "127.0.0.1");
        port = listener.getBoundPort();
        acceptor = std::thread ([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer()
    {
        {
            // Setting stopping under the lock means a connection thread cannot check its predicate
            // and then sleep past the notify_all below.
            std::lock_guard<std::mutex> l (lock);
            stopping = true;
        }
        changed.notify_all();
        // The acceptor is joined before the swap, so no connection thread is added after it.
        acceptor.join();
        listener.close();
        std::vector<std::thread> running;
        {
            std::lock_guard<std::mutex> l (lock);
            // Threads are joined outside the lock, because a thread that is still answering takes
            // the lock itself.
            running.swap (connections);
        }
        for (auto& t : running)
            t.join();
    }

    bool isRunning() const { return port > 0; }
    juce::String baseUrl() const { return "http://127.0.0.1:" + juce::String (port) + "/"; }

    void serve (const juce::String& path, Response r)
    {
        std::lock_guard<std::mutex> l (lock);
        table[path] = std::move (r);
    }

    void serveText (const juce::String& path, const juce::String& text, int status = 200)
    {
        Response r;
        r.status = status;
        r.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        serve (path, std::move (r));
    }

    void serveBytes (const juce::String& path, const juce::MemoryBlock& bytes)
    {
        Response r;
        r.body = bytes;
        serve (path, std::move (r));
    }

    juce::StringArray requests() const
    {
        std::lock_guard<std::mutex> l (lock);
        return requested;
    }

    // Blocks until the path was asked for (from any thread); false after timeoutMs.
    bool waitForRequest (const juce::String& path, int timeoutMs = 5000) const
    {
        std::unique_lock<std::mutex> l (lock);
        return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return requested.contains (path); });
    }

private:
    void acceptLoop()
    {
        while (! stopping)
        {
            // Polls every 50 ms so that stopping is noticed without waiting for a connection.
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());
            if (socket == nullptr)
                continue;
            std::lock_guard<std::mutex> l (lock);
            connections.emplace_back ([this, s = std::shared_ptr<juce::StreamingSocket> (std::move (socket))] { answer (*s); });
        }
    }

    void answer (juce::StreamingSocket& socket)
    {
        juce::String head;
        char c = 0;
        // Reads one byte at a time, so nothing past the blank line is consumed; it gives up at
        // 16384 characters or when the server stops.
        while (! head.endsWith ("\r\n\r\n") && ! stopping && head.length() < 16384)
        {
            if (socket.waitUntilReady (true, 50) != 1)
                continue;
            if (socket.read (&c, 1, false) != 1)
                return;
            head += juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
        }
        // Takes the request target from the request line, so "GET /fw/a.bin?x=1 HTTP/1.1" gives
        // "/fw/a.bin?x=1"; table keys must match it exactly.
        const auto path = head.upToFirstOccurrenceOf ("\r\n", false, false).fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

        Response r;
        {
            std::unique_lock<std::mutex> l (lock);
            // Recorded before the lookup, so waitForRequest also sees requests that get a 404 or
            // hang.
            requested.add (path);
            changed.notify_all();
            const auto found = table.find (path);
            if (found != table.end())
                r = found->second;
            else
            {
                r.status = 404;
                r.body.append ("<html>not found</html>", 22);
            }
            const auto answerAt = std::chrono::steady_clock::now() + std::chrono::milliseconds (r.delayMs);
            const auto stopped = [this] { return stopping.load(); };
            // Waiting releases the lock, so other connections and serve go on meanwhile; with
            // delayMs 0 the deadline is now and the wait returns at once.
            if (r.hang)
                changed.wait (l, stopped);
            else
                changed.wait_until (l, answerAt, stopped);
            // A server that is stopping sends nothing; the socket closes when the thread's shared
            // pointer goes.
            if (stopping)
                return;
        }

        // With a 10-byte body and claimedLength 20, the header says 20 but only 10 bytes follow
        // before the close, so the client sees a short body.
        const auto length = r.claimedLength >= 0 ? r.claimedLength : (juce::int64) r.body.getSize();
        // Every status other than 200 gets the reason phrase "Error", so 302 is sent as "302
        // Error".
        auto header = "HTTP/1.1 " + juce::String (r.status) + " " + (r.status == 200 ? "OK" : "Error") + "\r\n";
        if (! r.endless)
            header << "Content-Length: " << juce::String (length) << "\r\n";
        if (r.location.isNotEmpty())
            header << "Location: " << r.location << "\r\n";
        header << "Connection: close\r\n\r\n";
        // When endless is set, the whole body is sent again and again until a send fails or the
        // server stops.
        if (send (socket, header.toRawUTF8(), header.getNumBytesAsUTF8()))
            do
                if (! send (socket, r.body.getData(), r.body.getSize()))
                    break;
            while (r.endless && ! stopping);
        socket.close();
    }

    // Whole, or false once the client has gone (no SIGPIPE for a client that hung up).
    static bool send (juce::StreamingSocket& socket, const void* data, size_t size)
    {
        const auto* p = static_cast<const char*> (data);
        while (size > 0)
        {
#ifdef _WIN32
            // Windows takes an int length, so each call sends at most 1 MiB (1 << 20 bytes).
            const auto sent = ::send ((SOCKET) socket.getRawSocketHandle(), p, (int) juce::jmin (size, (size_t) 1 << 20), 0);
            if (sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
#else
            const auto sent = ::send (socket.getRawSocketHandle(), p, size, MSG_NOSIGNAL);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
#endif
            {
                // A send that would block or was interrupted waits up to 50 ms for the socket to
                // become writable, then tries again.
                socket.waitUntilReady (false, 50);
                continue;
            }
            if (sent <= 0)
                return false;
            p += sent;
            size -= (size_t) sent;
        }
        return true;
    }

    juce::StreamingSocket listener;
    int port = -1;
    std::atomic<bool> stopping { false };
    std::thread acceptor;
    mutable std::mutex lock;
    mutable std::condition_variable changed; // a request came, or the server stops
    // One thread per accepted connection; these threads are joined only in the destructor.
    std::vector<std::thread> connections;
    std::map<juce::String, Response> table;
    // Every path asked for, in the order the requests arrived, with repeats kept.
    juce::StringArray requested;
};
} // namespace korvel::test
