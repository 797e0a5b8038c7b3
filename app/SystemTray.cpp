#include "SystemTray.h"

// Xlib only here: its macros (None, Bool, Window, ...) clash with JUCE's names.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <X11/Xlib.h>

#include <string>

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

#else
// macOS puts the item into the menu bar, Windows into the notification area: both always exist.
bool isSystemTrayAvailable() { return true; }
#endif
