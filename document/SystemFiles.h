#pragma once

#include "Files.h"

#include <memory>

// The system's part of the file code of this folder, in a file for each platform (FilesPosix.cpp,
// FilesWindows.cpp, FileReplace…, FileEditLock…): POSIX calls keep links, modes and owners apart as
// JUCE's portable calls cannot.
namespace korvel::files
{
// A path in a message: whole, in double quotes.
inline juce::String quotedPath (const juce::File& f) { return f.getFullPathName().quoted(); }
// A path for the system's calls (UTF-8, as POSIX systems name files).
inline const char* rawPath (const juce::File& f) { return f.getFullPathName().toRawUTF8(); }

// Why a path that names no file cannot be read: it may be missing, or be reached through a loop
// of links or a folder that may not be entered.
juce::String unreachableReason (const juce::File& file);
// Why what is at a path is not read as a file: "… is a folder, not a file" and the like.
juce::String notAFileReason (const juce::File& file, Kind kind);
// "the file is too large (N bytes)"
juce::String tooLargeReason (juce::int64 size);

// Reads what was a regular file a moment ago, checking that it still is one once open, up to
// maxBytes (one that grows meanwhile is read on up to the limit).
Contents readRegularFile (const juce::File& file, juce::int64 maxBytes);

// Gives `from` the name `to` in the same folder.
bool renameFile (const juce::File& from, const juce::File& to);
// Creates a new, empty file and removes it again; false when either failed.
bool createAndRemove (const juce::File& probe);
// Whether an existing file may be opened for writing; nothing is truncated or written.
bool mayOpenForWriting (const juce::File& file);

// The file a replacement takes the place of, as it was before, and the steps of replacing it that
// differ by platform.
class ReplacedFile
{
public:
    explicit ReplacedFile (const juce::File& target);
    ~ReplacedFile();

    bool isReadOnly() const;
    // A new file of our own beside the target, named by temporaryNameBeside; none when it could not
    // be made, with the system's error number in `error`.
    juce::File createTemporary (int& error) const;
    // The temporary file takes over what the old file had (owner, permissions), or gets a new
    // file's; the failure is the message for the user.
    juce::Result takeOverAttributes (const juce::File& temp) const;
    // The temporary file takes the target's name; the failure is the message for the user.
    juce::Result putInPlace (const juce::File& temp) const;
    // What the user should know although the file was replaced; empty when nothing.
    juce::String notice() const;

private:
    juce::File target;
    struct Before;
    std::unique_ptr<Before> before;
};

// A name of our own beside the target: short whatever the target's name (which may be as long as
// a name can be), and never a name the user may have chosen for a file of their own.
juce::File temporaryNameBeside (const juce::File& target, juce::Random& random);
} // namespace korvel::files
