#pragma once

#include <juce_core/juce_core.h>

// What the file code of this folder shares: whether the system's own calls (POSIX) are at hand,
// which keep links, modes and owners apart as JUCE's portable calls cannot, and how it names paths.
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #define KORVEL_POSIX_FILES 1
 #include <fcntl.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#else
 #define KORVEL_POSIX_FILES 0
#endif

namespace korvel::files
{
// A path in a message: whole, in double quotes.
inline juce::String quotedPath (const juce::File& f) { return f.getFullPathName().quoted(); }
// A path for the system's calls.
inline const char* rawPath (const juce::File& f) { return f.getFullPathName().toRawUTF8(); }
} // namespace korvel::files
