#include "FileEditLock.h"

#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>
#include <thread>

namespace korvel
{
namespace
{
using files::quotedPath;
using files::rawPath;

juce::String busy (const juce::File& file)
{
    return "the file " + quotedPath (file) + " is busy: another Korvel program is changing it; try again";
}

bool pastDeadline (std::chrono::steady_clock::time_point deadline) { return std::chrono::steady_clock::now() >= deadline; }

// Long enough not to spin, short beside the ~0.1 s one edit of a mapping file takes.
constexpr std::chrono::milliseconds pollInterval { 10 };
} // namespace

FileEditLock::FileEditLock (const juce::File& file, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
#if KORVEL_POSIX_FILES
    const char* path = rawPath (file);
    for (;;)
    {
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
            struct stat held, named;
            if (::fstat (fd, &held) == 0 && ::stat (path, &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            {
                descriptor = fd;
                return;
            }
            ::close (fd);
            continue;
        }
        const int why = errno;
        ::close (fd);
        if (why != EWOULDBLOCK && why != EINTR)
        {
            outcome = juce::Result::fail ("could not lock " + quotedPath (file) + ": " + errorText (why));
            return;
        }
        if (pastDeadline (deadline))
        {
            outcome = juce::Result::fail (busy (file));
            return;
        }
        std::this_thread::sleep_for (pollInterval);
    }
#else
    if (! file.existsAsFile())
        return;
    // Korvel's programs share a lock named after the file.
    namedLock = std::make_unique<juce::InterProcessLock> ("korvel-edit-" + juce::String::toHexString (file.getFullPathName().toLowerCase().hashCode64()));
    while (! namedLock->enter (0))
    {
        if (pastDeadline (deadline))
        {
            namedLock.reset();
            outcome = juce::Result::fail (busy (file));
            return;
        }
        std::this_thread::sleep_for (pollInterval);
    }
#endif
}

FileEditLock::~FileEditLock()
{
#if KORVEL_POSIX_FILES
    if (descriptor >= 0)
        ::close (descriptor);
#endif
    if (namedLock != nullptr)
        namedLock->exit();
}
} // namespace korvel
