#pragma once

#include <string>
#include <vector>

// What the window manager reads about a window, read back from the X server (gui tests; the windows
// are passed as JUCE's peers give them).
namespace korvel::test::x11
{
// The names of the window's _NET_WM_WINDOW_TYPE atoms, in order.
std::vector<std::string> windowTypes (void* window);
// The window's WM_TRANSIENT_FOR, or null.
void* transientFor (void* window);
// The window is mapped (shown, or waiting for its parent to be).
bool isMapped (void* window);
} // namespace korvel::test::x11
