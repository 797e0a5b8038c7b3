/*
 * Gives the same file answers on Windows through JUCE's portable File calls instead of system
 * calls. Checks go by path, and reading takes the size first, loading the whole file only when it
 * is within the limit.
 */
#include "SystemFiles.h"

namespace korvel
{
namespace files
{
// Windows has neither FIFOs nor device files in folders, so JUCE's portable calls tell the kinds apart.
Kind kindOf (const juce::File& file, bool followLinks)
{
    // Only an unfollowed link is reported as a link; anything that exists but is neither a folder
    // nor a file reads as missing.
    if (! followLinks && file.isSymbolicLink())
        return Kind::link;
    if (file.isDirectory())
        return Kind::folder;
    return file.existsAsFile() ? Kind::regular : Kind::missing;
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    // Compares paths, not file identity, so two different paths to one file count as different.
    return a.exists() && a == b;
}

juce::String unreachableReason (const juce::File& file)
{
    // Whatever the cause, the reason given is that the file does not exist.
    return "the file " + quotedPath (file) + " does not exist";
}

Contents readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    Contents c;
    // The size is checked only before loading, so a file that grows meanwhile is still read whole.
    c.size = file.getSize();
    if (c.size > maxBytes)
    {
        c.tooLarge = true;
        c.result = juce::Result::fail (tooLargeReason (c.size));
        return c;
    }
    if (! file.loadFileAsData (c.data))
        c.result = juce::Result::fail ("could not read " + quotedPath (file));
    return c;
}

bool renameFile (const juce::File& from, const juce::File& to)
{
    return from.moveFileTo (to);
}

bool createAndRemove (const juce::File& probe)
{
    return probe.create().wasOk() && probe.deleteFile();
}

bool mayOpenForWriting (const juce::File& file)
{
    return file.hasWriteAccess();
}
} // namespace files

bool writeBytesToFile (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::FileOutputStream out (file);
    // A FileOutputStream starts at the end of an existing file, so it is moved to the start and
    // truncated to replace the contents.
    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;
    if (! out.write (data.getData(), data.getSize()))
        return false;
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace korvel
