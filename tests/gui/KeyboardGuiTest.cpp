// The editor with the keyboard alone, through the X server: Tab onto the surface shows the focus ring,
// arrows move the selection and the focus, Space presses, Return opens the page, F1 the shortcuts.
#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace korvel;

using test::pumpUntil;

namespace
{
bool key (const juce::String& keys) { return test::xdotool ({ "key", keys }); }

// The page has the keys, through the X server too: a real click on an empty spot of its top band
// first (input from the X server is then known to reach the window), then the focus on the page.
bool pageTakesKeys (MainComp& page)
{
    if (! test::clickHandledAt (page, { page.getWidth() - 12, 12 }))
        return false;
    page.grabKeyboardFocus();
    return pumpUntil ([&] { return test::takesKeys (page) && juce::Component::getCurrentlyFocusedComponent() == &page; });
}

// Waits for what a key typed through the X server does, nudging JUCE meanwhile to read its X
// connection (X11Hints.h: typed input can wait in Xlib's queue until something new comes).
struct KeyWaits
{
    explicit KeyWaits (juce::Component& window) : native (window.getPeer()->getNativeHandle()) {}

    bool until (const std::function<bool()>& done, int timeoutMs = 5000)
    {
        double nudged = 0;
        return pumpUntil ([&] {
            if (const auto now = juce::Time::getMillisecondCounterHiRes(); now - nudged > 50)
            {
                nudger.nudge (native);
                nudged = now;
            }
            return done();
        }, timeoutMs);
    }

    test::x11::Nudger nudger;
    void* native;
};

juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

// Pixels that differ between two pictures of the page, within `band` and outside `inner`.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> band, juce::Rectangle<int> inner)
{
    int n = 0;
    band = band.getIntersection (a.getBounds());
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            if (! inner.contains (x, y) && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

void keep (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvel-keyboard").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

TEST (KeyboardGui, TabArrowsSpaceAndReturnWorkTheSurfaceWithARingWhereTheFocusIs)
{
    KORVEL_NEED_XDOTOOL();

    test::ScratchShell shell;
    shell.core.document().getTree().getChild (0).setProperty (Tags::current, 1, nullptr);
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    auto* page = test::shownPage (window);
    ASSERT_NE (page, nullptr);
    auto& session = page->getSession();
    const auto selected = [&session] { return juce::Array<int> (session.selection()); };
    auto& ring = page->getFocusRing();
    KeyWaits waits (window);

    session.select (3);
    test::settle (*page);
    ASSERT_TRUE (pageTakesKeys (*page));
    EXPECT_EQ (ring.getTarget(), nullptr) << "no ring around the whole page";
    const auto before = page->createComponentSnapshot (page->getLocalBounds());

    // Tab: the surface's one stop, the selected control, ringed.
    auto* knob3 = page->buttonFor (3);
    ASSERT_TRUE (key ("Tab"));
    ASSERT_TRUE (waits.until ([&] { return focused() == knob3 && ring.getTarget() == knob3; }));
    test::settle (*page);
    const auto after = page->createComponentSnapshot (page->getLocalBounds());
    keep (before, "before-tab.png");
    keep (after, "after-tab.png");
    const auto knobArea = page->getLocalArea (knob3, knob3->getLocalBounds());
    const auto band = knobArea.expanded (FocusRing::margin);
    // The ring's band all round the knob changed; not a few stray pixels.
    EXPECT_GT (differingPixels (before, after, band, knobArea), band.getWidth() + band.getHeight()) << "the ring is drawn";

    // Arrows: the selection and the focus (with its ring) move together.
    ASSERT_TRUE (key ("Right"));
    ASSERT_TRUE (waits.until ([&] { return selected() == juce::Array<int> ({ 4 }) && focused() == page->buttonFor (4); }));
    EXPECT_TRUE (waits.until ([&] { return ring.getTarget() == page->buttonFor (4); }));
    ASSERT_TRUE (key ("shift+Right"));
    ASSERT_TRUE (waits.until ([&] { return selected() == juce::Array<int> ({ 4, 5 }); })) << selected().size();
    ASSERT_TRUE (waits.until ([&] { return focused() == page->buttonFor (5); }));

    // Space presses the focused control, as a plain click: it alone.
    ASSERT_TRUE (key ("space"));
    ASSERT_TRUE (waits.until ([&] { return selected() == juce::Array<int> ({ 5 }); })) << selected().size();

    // Return: the knob's MIDI page, its first field taking the keys, ringed.
    auto& tabs = page->getPageTabs();
    tabs.setCurrentTabIndex (0);
    test::settle (*page);
    ASSERT_TRUE (key ("Return"));
    ASSERT_TRUE (waits.until ([&] { return tabs.getCurrentTabName() == "MIDI" && tabs.isParentOf (focused()); }));
    auto* field = focused();
    EXPECT_TRUE (waits.until ([&] { return ring.getTarget() == field; }));
    // A field keeps its arrows (the MIDI type box steps to the next type): the selection stays.
    auto* box = dynamic_cast<juce::ComboBox*> (field);
    ASSERT_NE (box, nullptr) << "the MIDI page starts with its type box";
    const int typeWas = box->getSelectedItemIndex();
    ASSERT_TRUE (key ("Down"));
    ASSERT_TRUE (waits.until ([&] { return box->getSelectedItemIndex() != typeWas; }));
    test::settle (*page);
    EXPECT_EQ (selected(), juce::Array<int> ({ 5 }));
    // Shift+Tab from the first field: back to the surface's stop.
    ASSERT_EQ (focused(), field);
    ASSERT_TRUE (key ("shift+Tab"));
    EXPECT_TRUE (waits.until ([&] { return focused() == page->buttonFor (5); }));

    // A click: the mouse is in use, the ring goes.
    ASSERT_TRUE (test::clickHandled (*page->buttonFor (2)));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 2 }); }));
    EXPECT_EQ (ring.getTarget(), nullptr);
}

TEST (KeyboardGui, F1ShowsTheShortcutsInADialogOfTheEditorAndEscapeClosesIt)
{
    KORVEL_NEED_XDOTOOL();

    test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    auto* page = test::shownPage (window);
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (pageTakesKeys (*page));
    KeyWaits waits (window);

    ASSERT_TRUE (key ("F1"));
    ASSERT_TRUE (waits.until ([&] { return page->getShortcutsWindow() != nullptr; }));
    auto& shortcuts = *page->getShortcutsWindow();
    ASSERT_TRUE (test::waitUntilOnScreen (shortcuts));
    keep (shortcuts.getPanel().createComponentSnapshot (shortcuts.getPanel().getLocalBounds()), "shortcuts.png");
    const auto text = shortcuts.getPanel().getText();
    for (const char* line : { "\nF1 ", "\nCtrl+Q ", "\nEscape ", "\nAlt+3 ", "\nM ", "Mouse and arrows" })
        EXPECT_TRUE (text.contains (line)) << line;
    // A dialog of the editor's window, which tiling window managers float.
    EXPECT_EQ (test::x11::transientFor (shortcuts.getPeer()->getNativeHandle()), window.getPeer()->getNativeHandle());

    ASSERT_TRUE (pumpUntil ([&] { return test::takesKeys (shortcuts); })) << "the dialog has the keys";
    ASSERT_TRUE (key ("Escape"));
    EXPECT_TRUE (waits.until ([&] { return ! shortcuts.isVisible(); }));

    // The help panel's link opens them again, with the key that does it written in the tooltips' style.
    page->showHelp();
    auto* help = page->getHelpWindow();
    ASSERT_NE (help, nullptr);
    ASSERT_TRUE (test::waitUntilOnScreen (*help));
    auto& link = help->getPanel().getShortcutsLink();
    EXPECT_EQ (link.getButtonText(), "Keyboard shortcuts (F1)");
    ASSERT_TRUE (test::clickHandled (link));
    EXPECT_TRUE (waits.until ([&] { return shortcuts.isVisible(); }));
}
