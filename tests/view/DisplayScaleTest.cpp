/*
 * Checks how the display scale is chosen: desktopScale against a table of desktop hints (the
 * Xft.dpi resource, GDK_SCALE and GDK_DPI_SCALE, XSETTINGS values, JUCE's own scale), the zoom
 * steps' setting texts, neighbours and fitting on a screen, and readXSettingsIntegers on a
 * property built byte by byte in either byte order, cut short or broken.
 */
#include "app/DesktopHints.h"
#include "editor/DisplayScale.h"

#include <gtest/gtest.h>

#include <vector>

using korvel::DesktopHints;

namespace
{
// XSETTINGS gives Xft/DPI in 1024ths of a dot per inch, so dpi (192) is 196608 and dpi (96) is
// 98304, the values the reader test below writes.
constexpr int dpi (double d) { return (int) (d * 1024); } // XSETTINGS' unit

// Hints with only the Xft.dpi resource set, as its raw text; every other field keeps DesktopHints'
// defaults.
DesktopHints resources (const char* xftDpi)
{
    DesktopHints h;
    h.resourceDpi = xftDpi;
    return h;
}

// Hints with only the GDK variables' texts; an empty text acts as unset, as gdk ("", "1.5") giving
// 1.5 shows.
DesktopHints gdk (const char* scale, const char* dpiScale = "")
{
    DesktopHints h;
    h.gdkScale = scale;
    h.gdkDpiScale = dpiScale;
    return h;
}

// Hints with only JUCE's own scale set.
DesktopHints toolkit (double s)
{
    DesktopHints h;
    h.toolkitScale = s;
    return h;
}
} // namespace

TEST (DesktopScale, FollowsTheDesktopsSettings)
{
    // Copies h, lets change edit the copy and returns it, so a case can add fields inline to hints
    // that one of the helpers made.
    const auto with = [] (DesktopHints h, auto change) {
        change (h);
        return h;
    };
    // The expected scales show the rules: Xft.dpi over 96 (120 gives 1.25), GDK_SCALE times
    // GDK_DPI_SCALE (2 and 1.5 give 3.0, 2 and 0.5 give 1.0), never below 1.0, a text that is not
    // a plain number in range counts as unset, and JUCE's scale only when nothing else is given.
    const struct
    {
        const char* what;
        DesktopHints hints;
        double scale;
    } cases[] = {
        { "nothing set", {}, 1.0 },
        { "Xft.dpi 96", resources ("96"), 1.0 },
        { "Xft.dpi 120", resources ("120"), 1.25 },
        { "Xft.dpi 144", resources ("144"), 1.5 },
        { "Xft.dpi 192", resources ("192"), 2.0 },
        { "Xft.dpi with blanks and a fraction", resources (" 144.0 "), 1.5 },
        { "GDK_SCALE 1", gdk ("1"), 1.0 },
        { "GDK_SCALE 2", gdk ("2"), 2.0 },
        { "GDK_DPI_SCALE 1.5", gdk ("", "1.5"), 1.5 },
        { "GDK_DPI_SCALE 0.5: never below the page's own size", gdk ("", "0.5"), 1.0 },
        { "GDK_SCALE 2 and GDK_DPI_SCALE 0.5", gdk ("2", "0.5"), 1.0 },
        { "GDK_SCALE 2 and GDK_DPI_SCALE 1.5", gdk ("2", "1.5"), 3.0 },
        // The usual set-up of a large screen: window scale 2, text undone to 96 dpi, Xft.dpi 192.
        { "GDK_SCALE 2, GDK_DPI_SCALE 0.5, Xft.dpi 192", with (gdk ("2", "0.5"), [] (auto& h) { h.resourceDpi = "192"; }), 2.0 },
        { "GDK_SCALE 1 and Xft.dpi 144", with (gdk ("1"), [] (auto& h) { h.resourceDpi = "144"; }), 1.5 },
        { "at most 4", with (gdk ("4"), [] (auto& h) { h.resourceDpi = "192"; }), 4.0 },
        // Garbage is no setting: the other values, or JUCE's scale, decide.
        { "GDK_SCALE garbage", gdk ("two"), 1.0 },
        { "GDK_SCALE fraction", gdk ("1.5"), 1.0 },
        { "GDK_SCALE with a unit", gdk ("2x"), 1.0 },
        { "GDK_SCALE 0", gdk ("0"), 1.0 },
        { "GDK_SCALE negative", gdk ("-2"), 1.0 },
        { "GDK_SCALE huge", gdk ("99999999999"), 1.0 },
        { "GDK_DPI_SCALE garbage", gdk ("", "big"), 1.0 },
        { "GDK_DPI_SCALE nan", gdk ("", "nan"), 1.0 },
        { "GDK_DPI_SCALE exponent", gdk ("", "1e1"), 1.0 },
        { "GDK_DPI_SCALE two points", gdk ("", "1.2.5"), 1.0 },
        { "Xft.dpi garbage", resources ("lots"), 1.0 },
        { "Xft.dpi 0", resources ("0"), 1.0 },
        { "Xft.dpi beyond any screen", resources ("100000"), 1.0 },
        { "Xft.dpi garbage, GDK_SCALE 2", with (gdk ("2"), [] (auto& h) { h.resourceDpi = "x"; }), 2.0 },
        { "garbage everywhere, JUCE says 2", with (gdk ("x", "y"), [] (auto& h) { h.resourceDpi = "z"; h.toolkitScale = 2.0; }), 2.0 },
        // JUCE's own scale (GNOME's settings, the monitor's DPI) only when the desktop says nothing.
        { "JUCE says 2", toolkit (2.0), 2.0 },
        { "JUCE says 1.25", toolkit (1.25), 1.25 },
        { "JUCE says 2, Xft.dpi 192: not twice", with (toolkit (2.0), [] (auto& h) { h.resourceDpi = "192"; }), 2.0 },
        { "JUCE says 3, Xft.dpi 96: the user's setting", with (toolkit (3.0), [] (auto& h) { h.resourceDpi = "96"; }), 1.0 },
        // XSETTINGS: GNOME at 200 % sends a window scale of 2, Xft/DPI 192 and the unscaled 96.
        { "XSETTINGS at 200 %", with ({}, [] (auto& h) { h.xsettingsWindowScale = 2; h.xsettingsDpi = dpi (192); h.xsettingsUnscaledDpi = dpi (96); }), 2.0 },
        { "XSETTINGS scaled DPI without the unscaled one", with ({}, [] (auto& h) { h.xsettingsWindowScale = 2; h.xsettingsDpi = dpi (192); }), 2.0 },
        { "XSETTINGS Xft/DPI 144 only", with ({}, [] (auto& h) { h.xsettingsDpi = dpi (144); }), 1.5 },
        { "XSETTINGS Xft/DPI goes before Xft.dpi", with (resources ("192"), [] (auto& h) { h.xsettingsDpi = dpi (120); }), 1.25 },
        { "XSETTINGS Xft/DPI -1 (default): Xft.dpi", with (resources ("192"), [] (auto& h) { h.xsettingsDpi = -1; }), 2.0 },
        { "GDK_SCALE goes before XSETTINGS' window scale", with (gdk ("1"), [] (auto& h) { h.xsettingsWindowScale = 2; h.xsettingsUnscaledDpi = dpi (96); }), 1.0 },
        { "XSETTINGS window scale 0", with ({}, [] (auto& h) { h.xsettingsWindowScale = 0; }), 1.0 },
    };
    // EXPECT_DOUBLE_EQ allows four units in the last place, so a scale reached by division still
    // matches its table value.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (korvel::desktopScale (c.hints), c.scale) << c.what;
}

TEST (Zoom, SettingsStepsAndFitting)
{
    namespace Zoom = korvel::Zoom;
    // Every step survives the trip to its setting text and back with exactly its value.
    for (double s : Zoom::steps)
        EXPECT_EQ (Zoom::fromSetting (Zoom::toSetting (s)), s);
    // Any text that is not a step's setting, the empty one included, reads as no zoom.
    for (const char* notAStep : { "", "follow", "175", "2", "200 %", "-100" })
        EXPECT_FALSE (Zoom::fromSetting (notAStep).has_value()) << notAStep;
    EXPECT_EQ (Zoom::toSetting (std::nullopt), "");
    EXPECT_EQ (Zoom::percent (1.25), "125 %");

    // From 1.75, which the fitting cases call between steps, the neighbours are 2.0 and 1.5; 2.0
    // has nothing above and 1.0 nothing below, and 3.0 steps down to 2.0.
    const struct
    {
        double from;
        std::optional<double> above, below;
    } neighbours[] = {
        { 1.0, 1.25, std::nullopt }, { 1.25, 1.5, 1.0 }, { 1.75, 2.0, 1.5 }, { 2.0, std::nullopt, 1.5 }, { 3.0, std::nullopt, 2.0 },
    };
    for (const auto& n : neighbours)
    {
        EXPECT_EQ (Zoom::stepAbove (n.from), n.above) << n.from;
        EXPECT_EQ (Zoom::stepBelow (n.from), n.below) << n.from;
    }

    // The 850 x 720 page with a 32 px title bar allowance, as the window asks.
    const struct
    {
        double wanted;
        int areaWidth, areaHeight;
        double used;
    } screens[] = {
        { 2.0, 3840, 2160, 2.0 },  // a 4K screen
        { 2.0, 2560, 1440, 1.5 }, // 1504 px tall at 200 %; 1128 at 150 %
        { 2.0, 1920, 1080, 1.25 }, // 1128 px tall at 150 % does not fit 1080
        { 1.75, 1920, 1200, 1.5 }, // between steps: the step below
        { 1.5, 1920, 1200, 1.5 },
        { 1.25, 1000, 900, 1.0 },
        { 1.0, 800, 600, 1.0 }, // smaller than the page: the page's own size
        { 1.0, 850, 752, 1.0 },
        { 2.0, 1700, 1504, 2.0 }, // exactly
        { 2.0, 1699, 1504, 1.5 },
    };
    // fitting keeps the wanted step when the page scaled by it fits the area, else takes the
    // largest step below that does: on 1920 x 1080 the height 752 gives 1504 at 2.0 and 1128 at
    // 1.5, both over 1080, and 940 at 1.25, so 1.25; 1.0 is kept even when the area is smaller.
    for (const auto& s : screens)
        EXPECT_DOUBLE_EQ (Zoom::fitting (s.wanted, 850, 752, s.areaWidth, s.areaHeight), s.used)
            << s.wanted << " on " << s.areaWidth << " x " << s.areaHeight;
}

namespace
{
// An XSETTINGS property as a settings daemon writes it.
struct XSettingsWriter
{
    // The byte order of every number written; property() announces it in the first byte.
    bool bigEndian = false;
    std::vector<juce::uint8> bytes;
    // Settings written so far, which property() puts in the header.
    int count = 0;

    // Writes the low width bytes of v, most significant first when bigEndian, so card (3, 4)
    // little-endian gives bytes 3, 0, 0, 0.
    void card (juce::uint32 v, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back ((juce::uint8) (v >> (8 * (bigEndian ? width - 1 - i : i))));
    }
    // Names and string values end on a multiple of four bytes.
    void pad() { while (bytes.size() % 4 != 0) bytes.push_back (0); }
    // A setting's header: its type byte (0 integer, 1 string, 2 colour as the writers below use
    // them), a zero byte, the name's length in two bytes, the padded name and a serial of 7.
    void head (int type, const char* name)
    {
        ++count;
        bytes.push_back ((juce::uint8) type);
        bytes.push_back (0);
        card ((juce::uint32) strlen (name), 2);
        for (const char* c = name; *c != 0; ++c)
            bytes.push_back ((juce::uint8) *c);
        pad();
        card (7, 4); // serial
    }
    XSettingsWriter& integer (const char* name, int v) { head (0, name); card ((juce::uint32) v, 4); return *this; }
    XSettingsWriter& string (const char* name, const char* v)
    {
        head (1, name);
        card ((juce::uint32) strlen (v), 4);
        for (const char* c = v; *c != 0; ++c)
            bytes.push_back ((juce::uint8) *c);
        pad();
        return *this;
    }
    // A colour setting with eight zero bytes of value, which the reader has to step over to reach
    // the integers after it.
    XSettingsWriter& colour (const char* name) { head (2, name); card (0, 4); card (0, 4); return *this; }
    // The property: a byte-order byte (1 for most significant first), three zero bytes, a serial
    // of 3 and the setting count, then the settings already written.
    std::vector<juce::uint8> property() const
    {
        // whole copies bigEndian so its header numbers use the same byte order as the settings.
        XSettingsWriter whole { bigEndian, {}, 0 };
        whole.bytes.push_back (bigEndian ? 1 : 0);
        whole.bytes.insert (whole.bytes.end(), { 0, 0, 0 });
        whole.card (3, 4);
        whole.card ((juce::uint32) count, 4);
        whole.bytes.insert (whole.bytes.end(), bytes.begin(), bytes.end());
        return whole.bytes;
    }
};
} // namespace

TEST (XSettings, ReadsTheIntegersOfEitherByteOrderAndStopsAtAFault)
{
    for (bool big : { false, true })
    {
        XSettingsWriter w { big, {}, 0 };
        // A string and a colour among the integers check that other types are skipped, and -1
        // checks that the integer's bits are read back as signed.
        w.string ("Net/ThemeName", "Adwaita").integer ("Gdk/WindowScalingFactor", 2).colour ("Gtk/Colour").integer ("Xft/DPI", 196608).integer ("Gdk/UnscaledDPI", 98304).integer ("Neg", -1);
        const auto p = w.property();
        const auto values = korvel::readXSettingsIntegers (p.data(), p.size());
        EXPECT_EQ (values, (std::map<juce::String, int> { { "Gdk/WindowScalingFactor", 2 }, { "Xft/DPI", 196608 }, { "Gdk/UnscaledDPI", 98304 }, { "Neg", -1 } }))
            << (big ? "MSB first" : "LSB first");

        // Cut anywhere: what was whole before the cut, never more, never a crash.
        for (size_t cut = 0; cut < p.size(); ++cut)
        {
            const auto part = korvel::readXSettingsIntegers (p.data(), cut);
            EXPECT_LE (part.size(), values.size());
            for (const auto& [name, v] : part)
                EXPECT_EQ (values.at (name), v) << cut;
        }
    }

    // Type 9 is none of the three, and head wrote no value for it, so its length cannot be known:
    // reading stops there, keeping A before it and losing B after it though B's bytes are whole.
    XSettingsWriter bad;
    bad.integer ("A", 1).head (9, "Unknown");
    bad.integer ("B", 2);
    const auto p = bad.property();
    EXPECT_EQ (korvel::readXSettingsIntegers (p.data(), p.size()), (std::map<juce::String, int> { { "A", 1 } }));
    // A null pointer with zero length gives an empty map.
    EXPECT_TRUE (korvel::readXSettingsIntegers (nullptr, 0).empty());
}
