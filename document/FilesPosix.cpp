/*
 * Answers file questions for the document code on POSIX with raw system calls: what kind of thing
 * a path names, whether two paths reach one file, why a path cannot be reached, and reading or
 * writing a file's bytes. Reading opens the path first and then checks the open descriptor, and it
 * holds to a byte limit even for a file that grows while it is read. Writing goes through open,
 * write and fsync, and a failure leaves errno set to its cause.
 */
#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel
{
namespace files
{
namespace
{
// Character and block devices both count as Kind::device, and a mode that matches no test is
// Kind::other.
Kind kindOfMode (mode_t mode)
{
    if (S_ISREG (mode)) return Kind::regular;
    if (S_ISDIR (mode)) return Kind::folder;
    if (S_ISLNK (mode)) return Kind::link;
    if (S_ISFIFO (mode)) return Kind::fifo;
    if (S_ISCHR (mode) || S_ISBLK (mode)) return Kind::device;
    if (S_ISSOCK (mode)) return Kind::socket;
    return Kind::other;
}

juce::String readFailure (const juce::File& file, int error)
{
    return "could not read " + quotedPath (file) + ": " + errorText (error);
}
} // namespace

Kind kindOf (const juce::File& file, bool followLinks)
{
    struct stat info;
    // lstat describes a symbolic link itself and stat describes what it leads to, so any failure
    // reads as missing, including a dangling link that is followed.
    if ((followLinks ? ::stat (rawPath (file), &info) : ::lstat (rawPath (file), &info)) != 0)
        return Kind::missing;
    return kindOfMode (info.st_mode);
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    struct stat x, y;
    // Both paths are resolved through links, so a link and its target count as the same file.
    if (::stat (rawPath (a), &x) != 0 || ::stat (rawPath (b), &y) != 0)
        return false;
    // Device and inode together identify a file, so two hard links to it also compare equal.
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

juce::String unreachableReason (const juce::File& file)
{
    struct stat info;
    // ENOENT and ENOTDIR both mean nothing is at the path, so they fall through to the plain
    // message; other errors, such as a denied permission, are named.
    if (::stat (rawPath (file), &info) != 0 && errno != ENOENT && errno != ENOTDIR)
    {
        if (errno == ELOOP)
            return "the file " + quotedPath (file) + " cannot be reached: its symbolic links lead round in a loop";
        return "the file " + quotedPath (file) + " cannot be reached: " + errorText (errno);
    }
    return "the file " + quotedPath (file) + " does not exist";
}

Contents readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    Contents c;
    // Non-blocking and checked again once open: what was a file a moment ago may not be one now.
    const int fd = ::open (rawPath (file), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        c.result = juce::Result::fail (readFailure (file, errno));
        return c;
    }
    struct stat info;
    // A folder, FIFO or device that was opened is closed again, with a reason that names its kind.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        c.result = juce::Result::fail (notAFileReason (file, kindOfMode (info.st_mode)));
        ::close (fd);
        return c;
    }
    c.size = (juce::int64) info.st_size;
    // The size from fstat is only a first check; the loop below checks again against what was
    // actually read.
    if (c.size > maxBytes)
    {
        c.tooLarge = true;
        c.result = juce::Result::fail (tooLargeReason (c.size));
        ::close (fd);
        return c;
    }

    // The buffer starts at the reported size, so a file that keeps its size is read without
    // growing the buffer.
    c.data.setSize ((size_t) c.size);
    size_t got = 0;
    for (;;)
    {
        // Example: with maxBytes 10 and an 8-byte file growing to 20, the 8-byte buffer fills, 8
        // is within the limit, so the buffer grows to 4104 and reads the other 12 up to end of
        // file; got is then 20, over the limit, and the check after the loop refuses it.
        if (got == c.data.getSize())
        {
            // A file that grew while being read: read on, up to the limit.
            if ((juce::int64) got > maxBytes)
                break;
            c.data.setSize (got + 4096);
        }
        const auto n = ::read (fd, static_cast<char*> (c.data.getData()) + got, c.data.getSize() - got);
        // A read interrupted by a signal is started again rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            c.result = juce::Result::fail (readFailure (file, errno));
            ::close (fd);
            return c;
        }
        // A read of zero bytes means end of file.
        if (n == 0)
            break;
        got += (size_t) n;
    }
    ::close (fd);
    // Trims the buffer to what was read, which is less than the reported size when the file shrank
    // meanwhile.
    c.data.setSize (got);
    c.size = (juce::int64) got;
    if ((juce::int64) got > maxBytes)
    {
        c.tooLarge = true;
        c.result = juce::Result::fail (tooLargeReason (c.size));
        // Over the limit, the bytes are dropped and only the size and the reason are kept.
        c.data.reset();
    }
    return c;
}

bool renameFile (const juce::File& from, const juce::File& to)
{
    return ::rename (rawPath (from), rawPath (to)) == 0;
}

bool createAndRemove (const juce::File& probe)
{
    // O_EXCL creates the file only where nothing exists yet, and O_NOFOLLOW refuses a link, so no
    // existing file is touched; the result is true only when the file could be both made and
    // removed.
    const int fd = ::open (rawPath (probe), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close (fd);
    return ::unlink (rawPath (probe)) == 0;
}

bool mayOpenForWriting (const juce::File& file)
{
    // Opens an existing file without creating or truncating it; O_NONBLOCK makes a FIFO with no
    // reader fail at once instead of waiting.
    const int fd = ::open (rawPath (file), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}
} // namespace files

bool writeBytesToFile (const juce::File& file, const juce::MemoryBlock& data)
{
    using files::rawPath;
    // Truncates in place rather than writing a new file; permissions 0644, less the umask, apply
    // only when the file is created.
    const int fd = ::open (rawPath (file), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const auto* bytes = static_cast<const char*> (data.getData());
    size_t done = 0;
    while (done < data.getSize())
    {
        const auto n = ::write (fd, bytes + done, data.getSize() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is taken as a full disk, so the loop cannot spin.
        if (n <= 0)
        {
            const int why = n < 0 ? errno : ENOSPC;
            ::close (fd);
            // close may change errno, so the failure's cause is saved before it and put back
            // after.
            errno = why;
            return false;
        }
        done += (size_t) n;
    }
    // The data reaches the disk before success is reported; close can still fail, and its result
    // is returned.
    if (::fsync (fd) != 0)
    {
        const int why = errno;
        ::close (fd);
        errno = why;
        return false;
    }
    return ::close (fd) == 0;
}
} // namespace korvel
