#pragma once

// Whether the desktop has somewhere to put a tray icon. On Linux that is a running system-tray
// manager on the default screen; without one a tray icon would stand alone as a stray window.
bool isSystemTrayAvailable();

