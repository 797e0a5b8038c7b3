#pragma once

// What the window manager is told about a window we open over another one. The native windows are
// passed as JUCE's peers give them (an X11 window id, an HWND, an NSView).
namespace korvel::WindowHints
{
// `dialog` is a dialog that belongs to `owner` (null: to no window in particular). On X11 that is the
// dialog window type and WM_TRANSIENT_FOR: the window manager keeps it above its owner, floats it
// where windows tile, and never maximises it. Window managers read both when a window is first
// shown, so this is called before. `drawsOwnFrame`: JUCE draws the window's frame, not the system.
void markAsDialog (void* dialog, bool drawsOwnFrame, void* owner);
} // namespace korvel::WindowHints
