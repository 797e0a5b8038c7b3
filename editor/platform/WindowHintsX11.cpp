#include "editor/WindowHints.h"

// Xlib only here: its macros (None, Bool, Window, ...) clash with JUCE's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace korvel::WindowHints
{
void markAsDialog (void* dialog, bool drawsOwnFrame, void* owner)
{
    if (dialog == nullptr)
        return;
    // A connection of our own: JUCE keeps its display to itself.
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    const auto window = (Window) (uintptr_t) dialog;

    std::vector<Atom> types;
    // JUCE asks a KDE window manager this way to leave a window it frames itself undecorated.
    if (drawsOwnFrame)
        if (const Atom kde = XInternAtom (display, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", True); kde != None)
            types.push_back (kde);
    types.push_back (XInternAtom (display, "_NET_WM_WINDOW_TYPE_DIALOG", False));
    XChangeProperty (display, window, XInternAtom (display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (types.data()), (int) types.size());

    if (owner != nullptr)
        XSetTransientForHint (display, window, (Window) (uintptr_t) owner);

    // Done before JUCE's own connection maps the window: the server has it all once XSync returns.
    XSync (display, False);
    XCloseDisplay (display);
}
} // namespace korvel::WindowHints
