/*
 * Derives the editor's scale from the desktop's hints and steps through the zoom choices. Each
 * hint is parsed strictly and dropped when out of range, so a malformed setting falls through to
 * the next source. The window scale, DPI and text scale found are multiplied, then rounded to
 * hundredths between 1 and Zoom::largest.
 */
#include "DisplayScale.h"

#include <cmath>
#include <cstdlib>

namespace korvel
{
namespace
{
// A whole decimal number, blanks around it allowed, nothing else: "2x", "1e3", "nan" are not.
std::optional<double> number (const juce::String& text, double least, double most)
{
    const auto t = text.trim();
    // Signs, exponents, a second point and a lone point are rejected before strtod, so "1.5.0" and
    // "-2" never reach it.
    if (t.isEmpty() || ! t.containsOnly ("0123456789.") || t.indexOfChar ('.') != t.lastIndexOfChar ('.') || t == ".")
        return std::nullopt;
    const double v = std::strtod (t.toRawUTF8(), nullptr);
    if (! std::isfinite (v) || v < least || v > most)
        return std::nullopt;
    return v;
}

std::optional<double> wholeNumber (const juce::String& text, int least, int most)
{
    const auto t = text.trim();
    // Three digits at most keep getIntValue from overflowing on a long run of digits.
    if (t.isEmpty() || ! t.containsOnly ("0123456789") || t.length() > 3)
        return std::nullopt;
    const int v = t.getIntValue();
    return v >= least && v <= most ? std::optional<double> (v) : std::nullopt;
}

// The settings' own ranges: beyond them a value is a typo, not a screen.
constexpr double leastDpi = 24, mostDpi = 960;

std::optional<double> xsettingsDpi (std::optional<int> value)
{
    if (! value.has_value() || *value <= 0)
        return std::nullopt; // -1: the daemon's "default"
    // XSETTINGS sends DPIs in 1024ths: 98304 gives 96 dpi.
    const double dpi = *value / 1024.0;
    return dpi >= leastDpi && dpi <= mostDpi ? std::optional<double> (dpi) : std::nullopt;
}

double clampScale (double s)
{
    // Hundredths: 120 dpi is 1.25 exactly, not 1.2500000001.
    return juce::jlimit (1.0, Zoom::largest, std::round (s * 100.0) / 100.0);
}
} // namespace

double desktopScale (const DesktopHints& h)
{
    const auto fromXsettings = h.xsettingsWindowScale.has_value() && *h.xsettingsWindowScale >= 1 && *h.xsettingsWindowScale <= 8
                                   ? std::optional<double> (*h.xsettingsWindowScale)
                                   : std::nullopt;
    auto windowScale = wholeNumber (h.gdkScale, 1, 8);
    if (! windowScale)
        windowScale = fromXsettings;

    auto dpi = xsettingsDpi (h.xsettingsUnscaledDpi);
    if (! dpi)
        if (auto scaled = xsettingsDpi (h.xsettingsDpi))
            dpi = *scaled / fromXsettings.value_or (1.0);
    if (! dpi)
        dpi = number (h.resourceDpi, leastDpi, mostDpi);

    const auto textScale = number (h.gdkDpiScale, 0.1, 10.0);

    if (! windowScale && ! dpi && ! textScale)
        return clampScale (h.toolkitScale > 0 && std::isfinite (h.toolkitScale) ? h.toolkitScale : 1.0);
    // Example: GDK_SCALE "2" and Xft.dpi "120" give 2 * 120 / 96 = 2.5.
    return clampScale (windowScale.value_or (1.0) * dpi.value_or (96.0) / 96.0 * textScale.value_or (1.0));
}

namespace Zoom
{
std::optional<double> fromSetting (const juce::String& text)
{
    for (double s : steps)
        if (text == toSetting (s))
            return s;
    return std::nullopt;
}

juce::String toSetting (std::optional<double> zoom) { return zoom ? juce::String (juce::roundToInt (*zoom * 100.0)) : juce::String(); }

juce::String percent (double scale) { return juce::String (juce::roundToInt (scale * 100.0)) + " %"; }

std::optional<double> stepAbove (double scale)
{
    for (double s : steps)
        if (s > scale + 0.001)
            return s;
    return std::nullopt;
}

std::optional<double> stepBelow (double scale)
{
    std::optional<double> below;
    for (double s : steps)
        if (s < scale - 0.001)
            below = s;
    return below;
}

double fitting (double wanted, int pageWidth, int pageHeight, int areaWidth, int areaHeight)
{
    const auto fits = [&] (double s) {
        return std::floor (pageWidth * s) <= areaWidth && std::floor (pageHeight * s) <= areaHeight;
    };
    if (fits (wanted))
        return wanted;
    for (auto s = stepBelow (wanted); s; s = stepBelow (*s))
        if (fits (*s))
            return *s;
    return 1.0;
}
} // namespace Zoom
} // namespace korvel
