#include "Files.h"

#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>
#include <cstring>

namespace korvel
{
namespace
{
using files::quotedPath;
using files::rawPath;

#if KORVEL_POSIX_FILES
files::Kind kindOfMode (mode_t mode)
{
    using files::Kind;
    if (S_ISREG (mode)) return Kind::regular;
    if (S_ISDIR (mode)) return Kind::folder;
    if (S_ISLNK (mode)) return Kind::link;
    if (S_ISFIFO (mode)) return Kind::fifo;
    if (S_ISCHR (mode) || S_ISBLK (mode)) return Kind::device;
    if (S_ISSOCK (mode)) return Kind::socket;
    return Kind::other;
}

#endif

// Why a path that names no file cannot be read: it may be missing, or be reached through a loop
// of links or a folder that may not be entered.
juce::String unreachableReason (const juce::File& file)
{
#if KORVEL_POSIX_FILES
    struct stat info;
    if (::stat (rawPath (file), &info) != 0 && errno != ENOENT && errno != ENOTDIR)
    {
        if (errno == ELOOP)
            return "the file " + quotedPath (file) + " cannot be reached: its symbolic links lead round in a loop";
        return "the file " + quotedPath (file) + " cannot be reached: " + errorText (errno);
    }
#endif
    return "the file " + quotedPath (file) + " does not exist";
}

juce::String notAFileReason (const juce::File& file, files::Kind kind)
{
    if (kind == files::Kind::folder)
        return quotedPath (file) + " is a folder, not a file";
    return quotedPath (file) + " is not a regular file (it is " + files::describe (kind) + ")";
}
} // namespace

namespace files
{
Kind kindOf (const juce::File& file, bool followLinks)
{
#if KORVEL_POSIX_FILES
    struct stat info;
    if ((followLinks ? ::stat (rawPath (file), &info) : ::lstat (rawPath (file), &info)) != 0)
        return Kind::missing;
    return kindOfMode (info.st_mode);
#else
    if (! followLinks && file.isSymbolicLink())
        return Kind::link;
    if (file.isDirectory())
        return Kind::folder;
    return file.existsAsFile() ? Kind::regular : Kind::missing;
#endif
}

juce::String describe (Kind kind)
{
    switch (kind)
    {
        case Kind::missing: return "missing";
        case Kind::regular: return "a regular file";
        case Kind::folder:  return "a folder";
        case Kind::link:    return "a symbolic link";
        case Kind::fifo:    return "a FIFO (named pipe)";
        case Kind::device:  return "a device";
        case Kind::socket:  return "a socket";
        case Kind::other:   break;
    }
    return "not a file";
}

bool sameFile (const juce::File& a, const juce::File& b)
{
#if KORVEL_POSIX_FILES
    struct stat x, y;
    if (::stat (rawPath (a), &x) != 0 || ::stat (rawPath (b), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
#else
    return a.exists() && a == b;
#endif
}

juce::Result checkReplaceable (const juce::File& target)
{
    const auto kind = kindOf (target, false);
    if (kind == Kind::missing || kind == Kind::regular)
        return juce::Result::ok();
    return juce::Result::fail ("it is " + describe (kind));
}

juce::Result checkOutput (const juce::File& out, const juce::File& input)
{
    if (auto r = checkReplaceable (out); r.failed())
        return r;
    if (input != juce::File() && (out == input || sameFile (out, input)))
        return juce::Result::fail ("it is the input file " + quotedPath (input));
    return juce::Result::ok();
}

Contents readWhole (const juce::File& file, juce::int64 maxBytes)
{
    Contents c;
    const auto kind = kindOf (file, true);
    if (kind == Kind::missing)
    {
        c.result = juce::Result::fail (unreachableReason (file));
        return c;
    }
    if (kind != Kind::regular)
    {
        c.result = juce::Result::fail (notAFileReason (file, kind));
        return c;
    }

#if KORVEL_POSIX_FILES
    // Non-blocking and checked again once open: what was a file a moment ago may not be one now.
    const int fd = ::open (rawPath (file), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        c.result = juce::Result::fail ("could not read " + quotedPath (file) + ": " + errorText (errno));
        return c;
    }
    struct stat info;
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        c.result = juce::Result::fail (notAFileReason (file, kindOfMode (info.st_mode)));
        ::close (fd);
        return c;
    }
    c.size = (juce::int64) info.st_size;
    if (c.size > maxBytes)
    {
        c.tooLarge = true;
        c.result = juce::Result::fail ("the file is too large (" + juce::String (c.size) + " bytes)");
        ::close (fd);
        return c;
    }

    c.data.setSize ((size_t) c.size);
    size_t got = 0;
    for (;;)
    {
        if (got == c.data.getSize())
        {
            // A file that grew while being read: read on, up to the limit.
            if ((juce::int64) got > maxBytes)
                break;
            c.data.setSize (got + 4096);
        }
        const auto n = ::read (fd, static_cast<char*> (c.data.getData()) + got, c.data.getSize() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            c.result = juce::Result::fail ("could not read " + quotedPath (file) + ": " + errorText (errno));
            ::close (fd);
            return c;
        }
        if (n == 0)
            break;
        got += (size_t) n;
    }
    ::close (fd);
    c.data.setSize (got);
    if ((juce::int64) got > maxBytes)
    {
        c.tooLarge = true;
        c.size = (juce::int64) got;
        c.result = juce::Result::fail ("the file is too large (" + juce::String (c.size) + " bytes)");
        c.data.reset();
    }
    else
        c.size = (juce::int64) got;
#else
    c.size = file.getSize();
    if (c.size > maxBytes)
    {
        c.tooLarge = true;
        c.result = juce::Result::fail ("the file is too large (" + juce::String (c.size) + " bytes)");
        return c;
    }
    if (! file.loadFileAsData (c.data))
        c.result = juce::Result::fail ("could not read " + quotedPath (file));
#endif
    return c;
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

bool renameAside (const juce::File& from, const juce::File& to)
{
    if (kindOf (to, false) != Kind::missing)
        return false;
#if KORVEL_POSIX_FILES
    return ::rename (rawPath (from), rawPath (to)) == 0;
#else
    return from.moveFileTo (to);
#endif
}

bool canReplace (const juce::File& file)
{
    const auto kind = kindOf (file, false);
    const auto folder = file.getParentDirectory();
    if ((kind != Kind::missing && kind != Kind::regular) || kindOf (folder, true) != Kind::folder)
        return false;
    const auto probe = folder.getNonexistentChildFile (".korvel-probe-" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)), "");
#if KORVEL_POSIX_FILES
    const int fd = ::open (rawPath (probe), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close (fd);
    if (::unlink (rawPath (probe)) != 0)
        return false;
    if (kind == Kind::regular)
    {
        // Not truncated, nothing written: only whether it may be.
        const int existing = ::open (rawPath (file), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (existing < 0)
            return false;
        ::close (existing);
    }
    return true;
#else
    return probe.create().wasOk() && probe.deleteFile() && (kind == Kind::missing || file.hasWriteAccess());
#endif
}
} // namespace files

bool writeBytesToFile (const juce::File& file, const juce::MemoryBlock& data)
{
#if KORVEL_POSIX_FILES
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
        if (n <= 0)
        {
            const int why = n < 0 ? errno : ENOSPC;
            ::close (fd);
            errno = why;
            return false;
        }
        done += (size_t) n;
    }
    if (::fsync (fd) != 0)
    {
        const int why = errno;
        ::close (fd);
        errno = why;
        return false;
    }
    return ::close (fd) == 0;
#else
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;
    if (! out.write (data.getData(), data.getSize()))
        return false;
    out.flush();
    return out.getStatus().wasOk();
#endif
}
} // namespace korvel
