/*
 * Gathers the desktop's scaling hints: GDK_SCALE and GDK_DPI_SCALE from the environment, and on
 * Linux and BSD the Xft.dpi resource and three XSETTINGS integers, read over a short-lived X
 * connection. Hints that cannot be read stay at their defaults.
 */
#include "DesktopHints.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
#endif

namespace korvel
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
void readX11 (DesktopHints& hints)
{
    auto* display = XOpenDisplay (nullptr);
    // With no X server reachable, only the environment hints are filled.
    if (display == nullptr)
        return;
    // As Xft reads it: the resource manager's "Xft.dpi", wildcards included.
    if (const char* dpi = XGetDefault (display, "Xft", "dpi"))
        hints.resourceDpi = juce::String::fromUTF8 (dpi);

    // The XSETTINGS manager owns a selection named for the screen, such as _XSETTINGS_S0 for
    // screen 0, and keeps the settings on its window.
    const auto selection = "_XSETTINGS_S" + juce::String (DefaultScreen (display));
    const auto owner = XGetSelectionOwner (display, XInternAtom (display, selection.toRawUTF8(), False));
    const auto property = XInternAtom (display, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Format 8 means that items counts bytes, which is the size the parser needs; the length asked
    // for is in 32-bit units.
    if (owner != None
        && XGetWindowProperty (display, owner, property, 0, 0x10000, False, property, &type, &format, &items, &remaining, &data) == Success
        && data != nullptr && format == 8)
    {
        const auto values = readXSettingsIntegers (data, (size_t) items);
        const auto take = [&values] (const char* name) -> std::optional<int> {
            const auto v = values.find (name);
            return v != values.end() ? std::optional<int> (v->second) : std::nullopt;
        };
        hints.xsettingsWindowScale = take ("Gdk/WindowScalingFactor");
        hints.xsettingsDpi = take ("Xft/DPI");
        hints.xsettingsUnscaledDpi = take ("Gdk/UnscaledDPI");
    }
    if (data != nullptr)
        XFree (data);
    XCloseDisplay (display);
}
#endif
} // namespace

DesktopHints readDesktopHints (double toolkitScale)
{
    DesktopHints hints;
    hints.toolkitScale = toolkitScale;
    hints.gdkScale = juce::SystemStats::getEnvironmentVariable ("GDK_SCALE", {});
    hints.gdkDpiScale = juce::SystemStats::getEnvironmentVariable ("GDK_DPI_SCALE", {});
#if JUCE_LINUX || JUCE_BSD
    readX11 (hints);
#endif
    return hints;
}
} // namespace korvel
