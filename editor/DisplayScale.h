#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace korvel
{
// What the desktop says about the size of things, as found: the environment's texts, the X
// resources' Xft.dpi, the XSETTINGS values (the DPIs in 1024ths of a dot per inch, as sent), and the
// scale JUCE gives the display itself (GNOME's and Ubuntu's settings, the monitor's own DPI; on
// Windows the monitor's DPI setting). Empty or absent: not said.
struct DesktopHints
{
    juce::String gdkScale, gdkDpiScale;
    juce::String resourceDpi;
    std::optional<int> xsettingsWindowScale, xsettingsDpi, xsettingsUnscaledDpi;
    double toolkitScale = 1.0;
};

// Physical pixels per logical pixel that the desktop asks of the editor, 1 to 4. The window scale
// (GDK_SCALE, else XSETTINGS Gdk/WindowScalingFactor) times the text scale (the DPI over 96, times
// GDK_DPI_SCALE), as the toolkit of the desktop sizes its text. The DPI is XSETTINGS' unscaled one,
// else XSETTINGS' Xft/DPI over its window scale (which it includes), else Xft.dpi of the X
// resources. Values that are no such setting are left out; when nothing is said, JUCE's scale of
// the display. Below 1 the page's 13 px text would no longer be readable: 1 is the least.
double desktopScale (const DesktopHints& hints);

// The editor's zoom choices: a step, or none (follow the desktop).
namespace Zoom
{
inline constexpr double steps[] = { 1.0, 1.25, 1.5, 2.0 };
inline constexpr double largest = 4.0;

// As the settings keep it: the step in per cent ("150"); empty, or anything else, is none.
std::optional<double> fromSetting (const juce::String& text);
juce::String toSetting (std::optional<double> zoom);
// "150 %".
juce::String percent (double scale);
// The step next above (below) a scale; none beyond the last (first).
std::optional<double> stepAbove (double scale);
std::optional<double> stepBelow (double scale);

// The scale to show a page of pageWidth x pageHeight logical pixels at, on an area of
// areaWidth x areaHeight physical pixels: `wanted` when the page fits at it, else the largest step
// below it at which it fits, else 1 (the window manager then does what it does with a large window).
double fitting (double wanted, int pageWidth, int pageHeight, int areaWidth, int areaHeight);
} // namespace Zoom
} // namespace korvel
