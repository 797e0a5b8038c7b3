#pragma once

#include <functional>

// A stand-in system-tray manager on the test's display: it owns the tray selection of the default
// screen, as a desktop's tray does, and records the icons that ask to be docked. Xlib stays inside.
class FakeSystemTray
{
public:
    FakeSystemTray();
    ~FakeSystemTray();

    bool isRunning() const noexcept;
    // The window of the next icon that asks to dock, or 0 after timeoutMs; pump runs between looks.
    unsigned long waitForDockRequest (int timeoutMs, const std::function<void()>& pump);

private:
    struct State;
    State* state;
};
