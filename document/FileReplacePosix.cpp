/*
 * ReplacedFile first records the target with lstat, and the later steps compare against that
 * record. The temporary is created exclusively with mode 0600, so no one else can open it before
 * its attributes are set. takeOverAttributes gives it the old owner and mode, or the creation-mask
 * default for a new file. putInPlace renames it over the target and syncs the folder so the rename
 * itself reaches the disk.
 */
#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::files
{
namespace
{
// Parses the octal number after "Umask:" in /proc/self/status, e.g. "Umask:\t0027" gives 027; when
// the file or the line is absent, falls back to 022.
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

void syncFolderOf (const juce::File& file)
{
    const int fd = ::open (rawPath (file.getParentDirectory()), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}
} // namespace

struct ReplacedFile::Before
{
    bool exists = false;
    struct stat info {};
};

ReplacedFile::ReplacedFile (const juce::File& t) : target (t), before (std::make_unique<Before>())
{
    // lstat, so a link at the path is recorded as the link itself, not as what it points to.
    before->exists = ::lstat (rawPath (target), &before->info) == 0;
}

ReplacedFile::~ReplacedFile() = default;

bool ReplacedFile::isReadOnly() const
{
    if (! before->exists)
        return false;
    // The system lets root write anything, so for root only a file without any write bit counts.
    if (::geteuid() == 0)
        return (before->info.st_mode & 0222) == 0;
    // AT_EACCESS checks with the effective ids; only EACCES counts as read-only, so other errors,
    // such as a missing file, do not.
    return ::faccessat (AT_FDCWD, rawPath (target), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

juce::File ReplacedFile::createTemporary (int& error) const
{
    // Only a new file: a file or link already there is left alone.
    juce::Random random;
    random.setSeedRandomly();
    // Up to 100 random names are tried; only a collision (EEXIST) tries again, and any other
    // failure stops at once with its errno.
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
    // After 100 collisions this holds EEXIST.
    error = errno;
    return {};
}

juce::Result ReplacedFile::takeOverAttributes (const juce::File& temp) const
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
    const auto& old = before->info;
    // The owner is restored only when it differs, so replacing one's own file never calls fchown;
    // a failing fchown refuses the replacement rather than giving the file a new owner. The mask
    // 07777 keeps the set-id and sticky bits. A new file gets 0666 less the creation mask, e.g.
    // 0644 with 022, as a plain creation would give it.
    if (before->exists)
    {
        // The owner first: a change of owner may clear the set-id bits that the mode then restores.
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown (fd, old.st_uid, old.st_gid) != 0)
            r = juce::Result::fail ("Could not replace " + quotedPath (target) + ": it belongs to user " + juce::String ((int) old.st_uid)
                                    + " and group " + juce::String ((int) old.st_gid)
                                    + ", and its replacement could not keep that owner (" + errorText (errno) + ")");
        else if (::fchmod (fd, old.st_mode & 07777) != 0)
            r = juce::Result::fail ("Could not keep the permissions of " + quotedPath (target) + ": " + errorText (errno));
    }
    else if (::fchmod (fd, 0666 & ~creationMask()) != 0)
        r = juce::Result::fail ("Could not write " + quotedPath (target) + ": " + errorText (errno));
    ::close (fd);
    // The descriptor is closed on every path after a successful open; on failure the caller
    // removes the temporary.
    return r;
}

juce::Result ReplacedFile::putInPlace (const juce::File& temp) const
{
    if (::rename (rawPath (temp), rawPath (target)) != 0)
        return juce::Result::fail ("Could not replace " + quotedPath (target) + ": " + errorText (errno));
    // The folder's sync makes the rename durable; its outcome is ignored because the rename has
    // already happened.
    syncFolderOf (target);
    return juce::Result::ok();
}

juce::String ReplacedFile::notice() const
{
    // st_nlink counts the old inode's names; the rename gives the target's name a new inode, so
    // the other names keep the old one.
    if (before->exists && before->info.st_nlink > 1)
        return quotedPath (target) + " had " + juce::String ((int) before->info.st_nlink)
               + " names (hard links): only this one holds the new contents, the others keep the old";
    return {};
}
} // namespace korvel::files
