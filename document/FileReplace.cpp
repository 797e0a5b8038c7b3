#include "Files.h"

#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>
#include <cstdlib>

namespace korvel
{
namespace
{
using files::quotedPath;
using files::rawPath;

// A name of our own beside the target: short whatever the target's name (which may be as long as
// a name can be), and never a name the user may have chosen for a file of their own.
juce::File temporaryNameBeside (const juce::File& target, juce::Random& random)
{
    return target.getSiblingFile ("." + target.getFileName().substring (0, 40) + ".korvel-"
                                  + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8));
}

#if KORVEL_POSIX_FILES
// Creates the temporary file, and only a new one: a file or link already there is left alone.
juce::File createTemporaryBeside (const juce::File& target, int& error)
{
    juce::Random random;
    random.setSeedRandomly();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto temp = temporaryNameBeside (target, random);
        const int fd = ::open (rawPath (temp), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close (fd);
            return temp;
        }
        if (errno != EEXIST)
            break;
    }
    error = errno;
    return {};
}

// What the replacement takes over from the file it replaces.
struct Existing
{
    bool exists = false;
    struct stat info {};
};

Existing existingFile (const juce::File& target)
{
    Existing e;
    e.exists = ::lstat (rawPath (target), &e.info) == 0;
    return e;
}

bool isReadOnly (const juce::File& target, const struct stat& info)
{
    // The system lets root write anything, so for root only a file without any write bit counts.
    if (::geteuid() == 0)
        return (info.st_mode & 0222) == 0;
    return ::faccessat (AT_FDCWD, rawPath (target), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

mode_t creationMask()
{
    // Read, not set: umask() would change it for every thread for a moment.
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("Umask:"))
            return (mode_t) std::strtol (line.fromFirstOccurrenceOf (":", false, false).trim().toRawUTF8(), nullptr, 8);
    return 022;
}

// The replacement gets the old file's owner and permissions, or those of a new file.
juce::Result takeOverAttributes (const juce::File& temp, const juce::File& target, const Existing& old)
{
    const int fd = ::open (rawPath (temp), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat now;
    if (fd < 0 || ::fstat (fd, &now) != 0)
    {
        const int why = errno;
        if (fd >= 0)
            ::close (fd);
        return juce::Result::fail ("Could not write " + quotedPath (target) + ": " + errorText (why));
    }
    juce::Result r = juce::Result::ok();
    if (old.exists)
    {
        // The owner first: a change of owner may clear the set-id bits that the mode then restores.
        if ((now.st_uid != old.info.st_uid || now.st_gid != old.info.st_gid) && ::fchown (fd, old.info.st_uid, old.info.st_gid) != 0)
            r = juce::Result::fail ("Could not replace " + quotedPath (target) + ": it belongs to user " + juce::String ((int) old.info.st_uid)
                                    + " and group " + juce::String ((int) old.info.st_gid)
                                    + ", and its replacement could not keep that owner (" + errorText (errno) + ")");
        else if (::fchmod (fd, old.info.st_mode & 07777) != 0)
            r = juce::Result::fail ("Could not keep the permissions of " + quotedPath (target) + ": " + errorText (errno));
    }
    else if (::fchmod (fd, 0666 & ~creationMask()) != 0)
        r = juce::Result::fail ("Could not write " + quotedPath (target) + ": " + errorText (errno));
    ::close (fd);
    return r;
}

void syncFolderOf (const juce::File& file)
{
    const int fd = ::open (rawPath (file.getParentDirectory()), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}
#endif
} // namespace

juce::Result replaceFileSafely (const juce::File& target, const juce::MemoryBlock& data, const WriteBytes& write,
                                const ReplaceOptions& options)
{
    if (auto r = files::checkReplaceable (target); r.failed())
        return juce::Result::fail ("Could not replace " + quotedPath (target) + ": " + r.getErrorMessage());

#if KORVEL_POSIX_FILES
    const auto old = existingFile (target);
    if (old.exists && ! options.evenIfReadOnly && isReadOnly (target, old.info))
        return juce::Result::fail ("Could not replace " + quotedPath (target) + ": it is read-only");

    int error = 0;
    const auto temp = createTemporaryBeside (target, error);
    if (temp == juce::File())
        return juce::Result::fail ("Could not write " + quotedPath (target) + ": " + errorText (error));
#else
    const bool existed = target.existsAsFile();
    if (existed && ! options.evenIfReadOnly && ! target.hasWriteAccess())
        return juce::Result::fail ("Could not replace " + quotedPath (target) + ": it is read-only");
    // JUCE would make the missing folders on the way: a file goes only where its folder is.
    if (! target.getParentDirectory().isDirectory())
        return juce::Result::fail ("Could not write " + quotedPath (target) + ": " + errorText (ENOENT));
    juce::Random random;
    random.setSeedRandomly();
    auto temp = temporaryNameBeside (target, random);
    for (int attempt = 0; attempt < 100 && temp.exists(); ++attempt)
        temp = temporaryNameBeside (target, random);
    if (temp.exists() || temp.create().failed())
        return juce::Result::fail ("Could not write " + quotedPath (target));
#endif

    // Only our own temporary file is ever removed.
    const auto failWith = [&temp] (const juce::String& message) {
        temp.deleteFile();
        return juce::Result::fail (message);
    };

    errno = 0;
    if (! write (temp, data))
    {
        const int why = errno;
        return failWith ("Could not write " + quotedPath (target) + (why != 0 ? ": " + errorText (why) : juce::String()));
    }

    const auto written = files::readWhole (temp, (juce::int64) data.getSize());
    if (written.result.failed() || ! files::sameBytes (written.data, data))
        return failWith ("Could not write " + quotedPath (target) + ": the new contents did not read back whole");

#if KORVEL_POSIX_FILES
    if (auto r = takeOverAttributes (temp, target, old); r.failed())
        return failWith (r.getErrorMessage());
    if (::rename (rawPath (temp), rawPath (target)) != 0)
    {
        const int why = errno;
        return failWith ("Could not replace " + quotedPath (target) + ": " + errorText (why));
    }
    syncFolderOf (target);
    if (old.exists && old.info.st_nlink > 1 && options.notice != nullptr)
        *options.notice = quotedPath (target) + " had " + juce::String ((int) old.info.st_nlink)
                          + " names (hard links): only this one holds the new contents, the others keep the old";
#else
    if (! temp.replaceFileIn (target))
        return failWith ("Could not replace " + quotedPath (target));
#endif
    return juce::Result::ok();
}
} // namespace korvel
