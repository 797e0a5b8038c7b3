#include "support/X11Hints.h"

// Xlib only here: its macros clash with JUCE's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace korvel::test::x11
{
namespace
{
struct Connection
{
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* display;
};
} // namespace

std::vector<std::string> windowTypes (void* window)
{
    std::vector<std::string> names;
    Connection x;
    if (x.display == nullptr || window == nullptr)
        return names;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (x.display, (Window) (uintptr_t) window, XInternAtom (x.display, "_NET_WM_WINDOW_TYPE", False), 0, 16, False,
                            XA_ATOM, &type, &format, &items, &after, &data)
            == Success
        && data != nullptr)
    {
        const auto* atoms = reinterpret_cast<const Atom*> (data);
        for (unsigned long i = 0; i < items; ++i)
            if (char* name = XGetAtomName (x.display, atoms[i]))
            {
                names.emplace_back (name);
                XFree (name);
            }
    }
    if (data != nullptr)
        XFree (data);
    return names;
}

void* transientFor (void* window)
{
    Connection x;
    Window owner = None;
    if (x.display == nullptr || window == nullptr || XGetTransientForHint (x.display, (Window) (uintptr_t) window, &owner) == 0)
        return nullptr;
    return (void*) (uintptr_t) owner;
}
bool isMapped (void* window)
{
    Connection x;
    XWindowAttributes attributes {};
    return x.display != nullptr && window != nullptr && XGetWindowAttributes (x.display, (Window) (uintptr_t) window, &attributes) != 0
           && attributes.map_state != IsUnmapped;
}
} // namespace korvel::test::x11
