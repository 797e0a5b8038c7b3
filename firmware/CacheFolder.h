#pragma once

#include <juce_core/juce_core.h>

// Where firmware images and the tool's copies live.
namespace korvel
{
// The machine-wide "/Library/Caches/" where it exists and can be written; otherwise the user's own
// cache folder ($XDG_CACHE_HOME, else ~/.cache) with a folder "Arvix" in it. On Windows
// C:\ProgramData\Arvix\Caches, else %LOCALAPPDATA%\Arvix\Caches. An upgrade session may use another
// (UpgradeSession::cachesFolder).
// KORVEL_CACHES_DIR, an absolute path, takes the place of all of them (tests, trying things out).
juce::File cachesFolder();
// The system's place alone (CacheFolderPosix.cpp, CacheFolderWindows.cpp).
juce::File systemCachesFolder();

// A name that stays inside a folder: not empty, not "." or "..", no separators or control characters
// (also after URL-decoding).
bool isSafeCacheFileName (const juce::String& name);
// folder's child of that name, or a default File when the name is not safe.
juce::File safeChildFile (const juce::File& folder, const juce::String& name);
} // namespace korvel
