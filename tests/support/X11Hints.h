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

// Where the X server has the window now: its area in root coordinates, and whether it is viewable
// (mapped, and so are its ancestors).
struct Placement
{
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
};
Placement placement (void* window);
// The X server's keyboard focus is on the window or inside it.
bool hasInputFocus (void* window);

// Sends an empty message, on a connection of its own, to the program that made `window` (JUCE, for a
// peer's window). JUCE's event loop reads its X connection only when the connection has something new:
// events that its own round trips to the X server took in meanwhile (a timer asking where the pointer
// is, say) wait in Xlib's queue until then. Input from a test (xdotool) comes all at once with nothing
// after it; a nudge while the test waits for what that input does makes JUCE look.
class Nudger
{
public:
    Nudger();
    ~Nudger();
    void nudge (void* window);

private:
    void* display = nullptr;
    unsigned long messageType = 0;
};
} // namespace korvel::test::x11
