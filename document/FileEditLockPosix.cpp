/*
 * Takes the advisory lock with flock on a read-only descriptor of the file, retrying without
 * blocking until the deadline passes. A missing file leaves the lock unheld and the result ok; any
 * other open or lock error fails at once. The descriptor, and with it the lock, lives in Held
 * until the FileEditLock is destroyed.
 */
#include "FileEditLock.h"

#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel
{
struct FileEditLock::Held
{
    explicit Held (int fd) : descriptor (fd) {}
    ~Held() { ::close (descriptor); }
    const int descriptor;
};

FileEditLock::FileEditLock (const juce::File& file, std::chrono::milliseconds patience)
{
    using files::quotedPath;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const char* path = files::rawPath (file);
    for (;;)
    {
        // O_NONBLOCK keeps the open from waiting when the path is a FIFO or device.
        const int fd = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
        {
            if (errno != ENOENT)
                outcome = juce::Result::fail ("could not lock " + quotedPath (file) + ": " + errorText (errno));
            return;
        }
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            // The holder before us may have replaced the file: then ours is the old one, and the
            // lock must be taken on what the name now stands for.
            struct stat locked, named;
            if (::fstat (fd, &locked) == 0 && ::stat (path, &named) == 0 && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            {
                held = std::make_unique<Held> (fd);
                return;
            }
            ::close (fd);
            // The renamed-over case retries at once, without checking the deadline: the new file
            // is opened and locked afresh.
            continue;
        }
        const int why = errno;
        ::close (fd);
        // EINTR is treated like a busy lock: it waits and tries again until the deadline.
        if (why != EWOULDBLOCK && why != EINTR)
        {
            outcome = juce::Result::fail ("could not lock " + quotedPath (file) + ": " + errorText (why));
            return;
        }
        if (! waitedFor (deadline))
        {
            outcome = juce::Result::fail (busy (file));
            return;
        }
    }
}

FileEditLock::~FileEditLock() = default;
} // namespace korvel
