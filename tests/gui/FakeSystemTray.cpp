/*
 * Takes the system-tray selection of the default screen on its own X connection, so that tray
 * icons on that display find a manager, and hands back the window of the first icon that asks to
 * be docked. A 1x1 window that is never mapped owns the selection. Everything Xlib-related sits in
 * State. If XOpenDisplay fails, display stays null: isRunning gives false, waitForDockRequest
 * gives 0 at once, and the destructor only frees State.
 */
#include "FakeSystemTray.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>

struct FakeSystemTray::State
{
    Display* display = nullptr;
    ::Window window = 0;
    Atom selection = 0;
    Atom opcode = 0;
};

FakeSystemTray::FakeSystemTray() : state (new State())
{
    state->display = XOpenDisplay (nullptr);
    if (state->display == nullptr)
        return;

    auto* d = state->display;
    const auto screen = DefaultScreen (d);
    state->window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0, 1, 1, 0, 0, 0);
    // The selection is named per screen; on screen 0 the name is "_NET_SYSTEM_TRAY_S0".
    state->selection = XInternAtom (d, ("_NET_SYSTEM_TRAY_S" + std::to_string (screen)).c_str(), False);
    state->opcode = XInternAtom (d, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner (d, state->selection, state->window, CurrentTime);
    // XSync makes the server record the ownership before the constructor returns, so icons created
    // afterwards already see a tray.
    XSync (d, False);
}

FakeSystemTray::~FakeSystemTray()
{
    if (state->display != nullptr)
    {
        XDestroyWindow (state->display, state->window);
        XCloseDisplay (state->display);
    }
    delete state;
}

bool FakeSystemTray::isRunning() const noexcept
{
    // Another client can take the selection later, so the current owner is asked for, not just
    // whether setup succeeded.
    return state->display != nullptr && XGetSelectionOwner (state->display, state->selection) == state->window;
}

unsigned long FakeSystemTray::waitForDockRequest (int timeoutMs, const std::function<void()>& pump)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (state->display != nullptr && std::chrono::steady_clock::now() < end)
    {
        // Every queued event is read before pump runs again, and events that are not dock requests
        // are dropped.
        while (XPending (state->display) > 0)
        {
            XEvent ev;
            XNextEvent (state->display, &ev);
            // SYSTEM_TRAY_REQUEST_DOCK is opcode 0; the icon's window comes third.
            if (ev.type == ClientMessage && ev.xclient.message_type == state->opcode && ev.xclient.data.l[1] == 0)
                return (unsigned long) ev.xclient.data.l[2];
        }
        // pump lets the application under test run and send its request; without it the loop would
        // only ever see what is already queued.
        pump();
    }
    return 0;
}
