/*
 * Tests that each zoom command and key resizes the editor window in physical pixels, that a zoom
 * too large for the 1920 x 1080 test screen is shown at the largest that fits while the chosen
 * zoom is kept, and that the menu lists every zoom with the choice ticked. physicalSize reads the
 * window's size from the X server, pageAt gives the expected physical size of the 850 x 720 page
 * at a scale, and near compares the two. Each test ends by setting the global scale factor back to
 * 1, so a later test starts from an unscaled desktop.
 */
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"
#include "editor/DisplayScale.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korvel;

namespace
{
using korvel::test::pumpUntil;
namespace cmd = EditorCommands;

// The window's client area as the X server has it, in physical pixels.
juce::Point<int> physicalSize (juce::Component& window)
{
    auto* peer = window.getPeer();
    // Without a peer the size is (0, 0), which never comes near a real page size, so a pumpUntil
    // on it keeps waiting.
    if (peer == nullptr)
        return {};
    const auto p = korvel::test::x11::placement (peer->getNativeHandle());
    return { p.width, p.height };
}

// At 1.5 the page alone is 1275 x 1080, the whole height of the test screen with no room for a
// title bar; at 1.25 it is 900 high and fits.
juce::Point<int> pageAt (double scale) { return { juce::roundToInt (850 * scale), juce::roundToInt (720 * scale) }; }
// One pixel of slack on each axis absorbs rounding between logical and physical sizes.
bool near (juce::Point<int> a, juce::Point<int> b) { return std::abs (a.x - b.x) <= 1 && std::abs (a.y - b.y) <= 1; }
} // namespace

// On the 1920 x 1080 screen of the tests, 125 % is the largest zoom at which the page and a title bar fit.
TEST (EditorZoom, EveryZoomResizesTheWindowAtOnceAndTooLargeOnesTakeTheLargestThatFits)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
    auto* page = korvel::test::pageOf (window);
    ASSERT_NE (page, nullptr);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    // Logical height times the global scale factor gives the physical height; the expected
    // fallbacks in the cases hold only for exactly 1080.
    ASSERT_EQ (screen.getHeight() * juce::Desktop::getInstance().getGlobalScaleFactor(), 1080) << "the tests' screen";

    // kept is the zoom choice the page stores, shown the scale actually used; the last case
    // returns to 100 % so the key presses below step from there.
    const struct
    {
        juce::CommandID command;
        double kept, shown;
        const char* note;
    } cases[] = {
        { cmd::zoom100, 1.0, 1.0, nullptr },
        { cmd::zoom125, 1.25, 1.25, nullptr },
        { cmd::zoom150, 1.5, 1.25, "Zoom 150 % does not fit this screen: 125 %" },
        { cmd::zoom200, 2.0, 1.25, "Zoom 200 % does not fit this screen: 125 %" },
        { cmd::zoom100, 1.0, 1.0, nullptr },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (page->invoke (c.command));
        const auto want = pageAt (c.shown);
        // The X server applies the new size later, so it is waited for rather than read once.
        EXPECT_TRUE (pumpUntil ([&] { return near (physicalSize (window), want); }))
            << "zoom " << c.kept << ": " << physicalSize (window).toString() << ", not " << want.toString();
        EXPECT_EQ (window.getScale().used, c.shown);
        EXPECT_EQ (page->getZoomChoice(), c.kept) << "the choice is kept, not what fitted";
        // The page keeps its logical size, all of it on the screen.
        EXPECT_EQ (page->getLocalBounds(), juce::Rectangle<int> (850, 720));
        const auto now = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        EXPECT_TRUE (now.contains (window.getScreenBounds())) << window.getScreenBounds().toString() << " on " << now.toString();
        // Brings the status text up to date before it is read.
        page->refreshNow();
        if (c.note != nullptr)
            EXPECT_TRUE (page->getStatusText().startsWith (c.note)) << page->getStatusText();
        else
            EXPECT_FALSE (page->getStatusText().contains ("does not fit")) << page->getStatusText();
    }

    // The keys: Ctrl+= and Ctrl+- step, Ctrl+0 follows the desktop again.
    const auto press = [&window] (int key) { korvel::test::pressKey (window, juce::KeyPress (key, juce::ModifierKeys::commandModifier, 0)); };
    // Key presses reach the page's commands only while it holds the focus.
    ASSERT_TRUE (pumpUntil ([&] { return page->hasKeyboardFocus (true); }));
    press ('=');
    EXPECT_TRUE (pumpUntil ([&] { return near (physicalSize (window), pageAt (1.25)); })) << physicalSize (window).toString();
    EXPECT_EQ (page->getZoomChoice(), 1.25);
    press ('-');
    EXPECT_TRUE (pumpUntil ([&] { return near (physicalSize (window), pageAt (1.0)); })) << physicalSize (window).toString();
    EXPECT_EQ (page->getZoomChoice(), 1.0);
    press ('0');
    EXPECT_TRUE (pumpUntil ([&] { return ! page->getZoomChoice().has_value(); }));
    // Following the desktop again stores an empty zoom setting.
    EXPECT_EQ (shell.core.document().getSetting (SettingNames::zoom.toString()), "");
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
}

TEST (EditorZoom, TheMenuOffersEveryZoomWithTheChoiceTicked)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
    auto* page = korvel::test::pageOf (window);
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->invoke (cmd::zoom125));

    juce::PopupMenu zoom;
    const auto menu = page->buildMenu();
    // The Zoom submenu is found by its text; if there were none, zoom would stay empty and the
    // comparisons below would fail.
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == "Zoom")
            zoom = *items.getItem().subMenu;
    juce::StringArray texts, ticked;
    for (juce::PopupMenu::MenuItemIterator items (zoom); items.next();)
    {
        texts.add (items.getItem().text);
        if (items.getItem().isTicked)
            ticked.add (items.getItem().text);
    }
    EXPECT_EQ (texts, juce::StringArray ({ "Follow the desktop", "100 %", "125 %", "150 %", "200 %" }));
    EXPECT_EQ (ticked, juce::StringArray ({ "125 %" }));
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
}
