#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace korvel
{
// The scale the editor's windows are shown at: physical pixels per logical pixel.
struct EditorScale
{
    double wanted = 1.0; // the zoom chosen, else the desktop's
    double used = 1.0;   // what fits the display
    bool reduced() const noexcept { return used < wanted - 0.001; }
    // The status line's words when the page did not fit at the scale wanted; else empty.
    juce::String note() const;
};

// Shows every window of the editor at `zoom` (none: the desktop's scale), or at the largest zoom
// step at which a page of pageWidth x pageHeight logical pixels, with a title bar above it, fits
// `display` (null: the main display). JUCE's global scale carries it, over JUCE's own scale of the
// display, so dialogs and menus follow. Message thread.
EditorScale applyEditorScale (std::optional<double> zoom, int pageWidth, int pageHeight, const juce::Displays::Display* display = nullptr);
} // namespace korvel
