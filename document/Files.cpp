/*
 * Platform-independent file checks and messages: kinds are described in words, a target is
 * replaceable only when missing or a regular file, and whole reads refuse anything but a regular
 * file before reading it. The probe in canReplace and the temporary names are placed beside the
 * target, in its own folder, as replaceFileSafely needs.
 */
#include "Files.h"

#include "SystemFiles.h"

#include <cstring>

namespace korvel::files
{
juce::String notAFileReason (const juce::File& file, Kind kind)
{
    if (kind == Kind::folder)
        return quotedPath (file) + " is a folder, not a file";
    return quotedPath (file) + " is not a regular file (it is " + describe (kind) + ")";
}

juce::String tooLargeReason (juce::int64 size)
{
    return "the file is too large (" + juce::String (size) + " bytes)";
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

juce::Result checkReplaceable (const juce::File& target)
{
    // Links are not followed, so a link even to a regular file is refused as a link.
    const auto kind = kindOf (target, false);
    if (kind == Kind::missing || kind == Kind::regular)
        return juce::Result::ok();
    return juce::Result::fail ("it is " + describe (kind));
}

juce::Result checkOutput (const juce::File& out, const juce::File& input)
{
    if (auto r = checkReplaceable (out); r.failed())
        return r;
    // Equal paths are caught first, and sameFile catches other paths to the same file; an empty
    // input skips the check.
    if (input != juce::File() && (out == input || sameFile (out, input)))
        return juce::Result::fail ("it is the input file " + quotedPath (input));
    return juce::Result::ok();
}

Contents readWhole (const juce::File& file, juce::int64 maxBytes)
{
    // Unlike checkReplaceable, this follows links, so reading through a link to a regular file
    // works.
    const auto kind = kindOf (file, true);
    if (kind == Kind::regular)
        return readRegularFile (file, maxBytes);
    Contents c;
    c.result = juce::Result::fail (kind == Kind::missing ? unreachableReason (file) : notAFileReason (file, kind));
    return c;
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // memcmp is skipped for empty blocks, whose data pointer may be null.
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

bool renameAside (const juce::File& from, const juce::File& to)
{
    // Checked without following links, so any link at the destination, even a dangling one, stops
    // the rename.
    return kindOf (to, false) == Kind::missing && renameFile (from, to);
}

bool canReplace (const juce::File& file)
{
    const auto kind = kindOf (file, false);
    const auto folder = file.getParentDirectory();
    // The folder is checked through links and must be a real folder.
    if ((kind != Kind::missing && kind != Kind::regular) || kindOf (folder, true) != Kind::folder)
        return false;
    // The probe's name carries a random number below 2^30, and getNonexistentChildFile alters it
    // further if that name is taken.
    const auto probe = folder.getNonexistentChildFile (".korvel-probe-" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)), "");
    // A missing file needs only the probe; an existing one must also open for writing.
    return createAndRemove (probe) && (kind == Kind::missing || mayOpenForWriting (file));
}

juce::File temporaryNameBeside (const juce::File& target, juce::Random& random)
{
    // The name is cut to 40 characters and the random part is padded to 8 hex digits:
    // "settings.map" with a draw of 0xabcd gives ".settings.map.korvel-0000abcd".
    return target.getSiblingFile ("." + target.getFileName().substring (0, 40) + ".korvel-"
                                  + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8));
}
} // namespace korvel::files
