#include "SystemTray.h"

// Xlib only here: its macros (None, Bool, Window, ...) clash with JUCE's names.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace korvel
{
bool isSystemTrayAvailable()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    // A tray manager owns the selection "_NET_SYSTEM_TRAY_S<screen>" (freedesktop system-tray protocol).
    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string (DefaultScreen (display));
    const Atom selection = XInternAtom (display, name.c_str(), True);
    const bool available = selection != None && XGetSelectionOwner (display, selection) != None;
    XCloseDisplay (display);
    return available;
}

bool isManagedByWindowManager (void* nativeWindowHandle)
{
    if (nativeWindowHandle == nullptr)
        return false;
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    const Atom wmState = XInternAtom (display, "WM_STATE", True);
    bool managed = false;
    if (wmState != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const auto window = (Window) (uintptr_t) nativeWindowHandle;
        if (XGetWindowProperty (display, window, wmState, 0, 2, False, AnyPropertyType, &type, &format, &items, &after, &data) == Success)
            managed = type != None && items > 0;
        if (data != nullptr)
            XFree (data);
    }
    XCloseDisplay (display);
    return managed;
}
} // namespace korvel

#else
namespace korvel
{
// macOS puts the item into the menu bar, Windows into the notification area: both always exist.
bool isSystemTrayAvailable() { return true; }
bool isManagedByWindowManager (void*) { return false; }
} // namespace korvel
#endif
