#pragma once

#include "editor/DisplayScale.h"

#include <cstddef>
#include <map>

namespace korvel
{
// The desktop's hints as this machine gives them now: the environment, and where X11 runs the X
// resources and XSETTINGS (read over a connection of its own). `toolkitScale`: JUCE's scale of the
// display the editor is on, as the hints carry it.
DesktopHints readDesktopHints (double toolkitScale);

// The integer settings of an XSETTINGS property (_XSETTINGS_SETTINGS), by name. A property cut
// short or malformed gives the settings read before the fault.
std::map<juce::String, int> readXSettingsIntegers (const void* data, size_t size);
} // namespace korvel
