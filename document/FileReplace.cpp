/*
 * Replaces a file through a temporary beside it: it checks the target's kind and write permission,
 * writes the temporary with the given writer, reads it back to compare, copies the old attributes
 * and then renames it into place. The ReplacedFile snapshot is taken before anything is written,
 * so the attributes carried over are those the target had at the start. Any failure after the
 * temporary exists removes it and leaves the target as it was.
 */
#include "Files.h"

#include "MessageText.h"
#include "SystemFiles.h"

#include <cerrno>

namespace korvel
{
juce::Result replaceFileSafely (const juce::File& target, const juce::MemoryBlock& data, const WriteBytes& write,
                                const ReplaceOptions& options)
{
    using files::quotedPath;
    if (auto r = files::checkReplaceable (target); r.failed())
        return juce::Result::fail ("Could not replace " + quotedPath (target) + ": " + r.getErrorMessage());

    const files::ReplacedFile old (target);
    if (! options.evenIfReadOnly && old.isReadOnly())
        return juce::Result::fail ("Could not replace " + quotedPath (target) + ": it is read-only");

    int error = 0;
    const auto temp = old.createTemporary (error);
    if (temp == juce::File())
        return juce::Result::fail ("Could not write " + quotedPath (target) + (error != 0 ? ": " + errorText (error) : juce::String()));

    // Only our own temporary file is ever removed.
    const auto failWith = [&temp] (const juce::String& message) {
        temp.deleteFile();
        return juce::Result::fail (message);
    };

    // Cleared so that a writer failing without setting errno yields no stale reason.
    errno = 0;
    if (! write (temp, data))
    {
        const int why = errno;
        return failWith ("Could not write " + quotedPath (target) + (why != 0 ? ": " + errorText (why) : juce::String()));
    }

    // The bytes are compared as read from the disk, not as the writer reported them.
    const auto written = files::readWhole (temp, (juce::int64) data.getSize());
    if (written.result.failed() || ! files::sameBytes (written.data, data))
        return failWith ("Could not write " + quotedPath (target) + ": the new contents did not read back whole");

    if (auto r = old.takeOverAttributes (temp); r.failed())
        return failWith (r.getErrorMessage());
    if (auto r = old.putInPlace (temp); r.failed())
        return failWith (r.getErrorMessage());
    // The notice is passed on only after the rename has succeeded, and an empty notice leaves the
    // caller's string untouched.
    if (const auto notice = old.notice(); notice.isNotEmpty() && options.notice != nullptr)
        *options.notice = notice;
    return juce::Result::ok();
}
} // namespace korvel
