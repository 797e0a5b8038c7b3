#pragma once

namespace korvel
{
// Whether the desktop has somewhere to put a tray icon. On Linux that is a running system-tray
// manager on the default screen; without one a tray icon would stand alone as a stray window.
bool isSystemTrayAvailable();


// The window manager manages the window as a top-level window of its own (ICCCM WM_STATE), which it
// never does for an icon that a tray took in: a tray that did not take the icon left a stray window.
bool isManagedByWindowManager (void* nativeWindowHandle);
} // namespace korvel
