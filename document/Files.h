#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Reading and replacing the files the editor and its tools keep: only regular files are read or
// replaced, a replacement is written whole before it takes the old file's place, and failures
// name their reason.
namespace korvel
{
// Writes bytes into a file; returns false when any part of it failed, leaving the reason in
// errno where there is one. Tests pass their own to interrupt a write.
using WriteBytes = std::function<bool (const juce::File&, const juce::MemoryBlock&)>;

// The ordinary writer: creates or truncates the file (never through a symbolic link), writes,
// and syncs it to the disk.
bool writeBytesToFile (const juce::File& file, const juce::MemoryBlock& data);

struct ReplaceOptions
{
    // Replace a file that has no write permission (a tool's --force); refused otherwise, as
    // editors refuse it.
    bool evenIfReadOnly = false;
    // Receives what the caller should tell the user although the file was replaced, e.g. that it
    // had other names (hard links) that keep the old contents. Empty when there is nothing.
    juce::String* notice = nullptr;
};

// Writes `data` to a temporary file of its own beside `target`, reads it back, gives it the
// target's permissions and owner, and only when all that worked renames it over `target`. The
// target is always either its old or its new contents, never a part; a failed write leaves it
// untouched, and no other file is touched. Refused: a target that exists and is not a regular
// file (a folder, a link, a device …), a read-only one (unless options say otherwise), and one
// whose owner the replacement could not keep. Failures name the target, never the temporary file.
juce::Result replaceFileSafely (const juce::File& target, const juce::MemoryBlock& data,
                                const WriteBytes& write = writeBytesToFile, const ReplaceOptions& options = {});

namespace files
{
enum class Kind
{
    missing,
    regular,
    folder,
    link, // a symbolic link (only when links are not followed)
    fifo,
    device,
    socket,
    other
};

// What is at the path; a final symbolic link is followed when `followLinks`.
Kind kindOf (const juce::File& file, bool followLinks);
// "a folder", "a symbolic link", "a FIFO (named pipe)", "a device" …
juce::String describe (Kind kind);

// Both paths name the same file (the same device and inode), whatever the path.
bool sameFile (const juce::File& a, const juce::File& b);

// A file that may be replaced: it does not exist or is a regular file (not a link). The failure
// says what it is instead, e.g. "it is a folder".
juce::Result checkReplaceable (const juce::File& target);

// An output a tool may replace: checkReplaceable, and not the file `input` it was made from
// (whatever path names it). The failure says why, e.g. "it is the input file".
juce::Result checkOutput (const juce::File& out, const juce::File& input = {});

struct Contents
{
    juce::Result result = juce::Result::ok();
    juce::MemoryBlock data;
    juce::int64 size = 0;  // of the file, also when it is too large
    bool tooLarge = false; // more than the bytes asked for; nothing was read
};

// Reads a regular file whole, following links. Refuses what is not one (a folder, a FIFO, a
// device) without opening it for long, a file larger than maxBytes, and names read errors.
Contents readWhole (const juce::File& file, juce::int64 maxBytes);

// The same bytes; unlike MemoryBlock's ==, fine for empty blocks (which hold no pointer).
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b);

// The temporary files replaceFileSafely writes beside a target are named ".NAME.korvel-XXXXXXXX"
// (NAME cut short); this pattern matches them.
inline constexpr const char* temporaryFilePattern = ".*.korvel-*";

// Renames a file within its folder, replacing nothing that exists; no copy is ever made.
bool renameAside (const juce::File& from, const juce::File& to);

// Can replaceFileSafely replace the file (or create it)? Found by trying: a probe file is
// created in its folder and removed, and an existing file is opened for writing (nothing is
// written to it). The system's permission check says yes to root even on a read-only folder.
bool canReplace (const juce::File& file);
} // namespace files
} // namespace korvel
