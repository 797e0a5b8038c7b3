/*
 * Asks an X server about windows passed as opaque pointers that hold X window ids: their
 * `_NET_WM_WINDOW_TYPE` atom names, transient owner, mapped state, root-relative placement, and
 * whether they hold keyboard focus. Each query opens its own display through the file-local
 * Connection, which closes it at scope exit, so no connection state lasts between calls. Nudger
 * instead keeps one display open for its lifetime and sends client messages whose type it interns
 * when constructed. With no reachable display or a null window, every function returns an empty,
 * null, false or default result.
 */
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
    // XOpenDisplay with nullptr uses the DISPLAY environment variable. display stays null when no
    // server is reachable, and every caller checks for that.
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
    // The length argument counts 32-bit units, so at most 16 atoms are read. For format-32
    // properties Xlib returns an array of long-sized values, which is why the buffer is cast to
    // Atom below.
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
    // A buffer handed back by Xlib is freed on every path, not only when atoms were read.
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

Placement placement (void* window)
{
    Placement p;
    Connection x;
    XWindowAttributes attributes {};
    if (x.display == nullptr || window == nullptr || XGetWindowAttributes (x.display, (Window) (uintptr_t) window, &attributes) == 0)
        return p;
    Window child = None;
    // Translating the window's own (0, 0) into root coordinates gives its absolute position. The x
    // and y in the attributes would be relative to the parent, such as a window manager frame.
    XTranslateCoordinates (x.display, (Window) (uintptr_t) window, attributes.root, 0, 0, &p.x, &p.y, &child);
    p.width = attributes.width;
    p.height = attributes.height;
    p.viewable = attributes.map_state == IsViewable;
    return p;
}

Nudger::Nudger() : display (XOpenDisplay (nullptr))
{
    if (display != nullptr)
        messageType = XInternAtom (static_cast<Display*> (display), "KORVEL_TEST_NUDGE", False);
}

Nudger::~Nudger()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

void Nudger::nudge (void* window)
{
    auto* d = static_cast<Display*> (display);
    if (d == nullptr || window == nullptr)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window) (uintptr_t) window;
    event.xclient.message_type = messageType;
    // Format 32 with the zero-initialised data gives a message with five zero longs. Only its type
    // tells the receiver what it is.
    event.xclient.format = 32;
    // No event mask: it goes to the client that made the window.
    XSendEvent (d, (Window) (uintptr_t) window, False, NoEventMask, &event);
    XFlush (d);
}

bool hasInputFocus (void* window)
{
    Connection x;
    if (x.display == nullptr || window == nullptr)
        return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus (x.display, &focus, &revert);
    if (focus == PointerRoot)
    {
        // The keys go where the pointer is: the window is on the way down to the deepest one under it.
        Window w = DefaultRootWindow (x.display), root = None, child = None;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        // XQueryPointer reports in `child` the child of w that contains the pointer. That is None
        // at the deepest window, which ends the descent.
        while (w != None && XQueryPointer (x.display, w, &root, &child, &rootX, &rootY, &winX, &winY, &mask) != 0)
        {
            if (w == (Window) (uintptr_t) window)
                return true;
            w = child;
        }
        return false;
    }
    // The focus window, or one of its ancestors, is the window.
    for (Window w = focus; w != None;)
    {
        if (w == (Window) (uintptr_t) window)
            return true;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // Climbing through parents stops once the parent is the root. The root is therefore never
        // compared, and a failed query counts as no focus.
        if (XQueryTree (x.display, w, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        if (parent == root)
            break;
        w = parent;
    }
    return false;
}
} // namespace korvel::test::x11
