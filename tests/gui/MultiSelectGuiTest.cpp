// Selecting several LCD buttons with real Shift and Ctrl clicks through the X server, one edit for all
// of them, and Escape back to one.
#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace korvel;

using test::pumpUntil;

namespace
{
bool clickWith (juce::Component& c, const juce::String& modifier = {}) { return test::clickHandled (c, 1, modifier); }
} // namespace

TEST (MultiSelectGui, ShiftAndCtrlClicksSelectSeveralAndOneEditReachesThemAll)
{
    KORVEL_NEED_XDOTOOL();

    test::ScratchShell shell;
    shell.core.document().getTree().getChild (0).setProperty (Tags::current, 1, nullptr);
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    auto* page = test::shownPage (window);
    ASSERT_NE (page, nullptr);
    page->getOuterTabs().setCurrentTabIndex (1);
    ASSERT_TRUE (pumpUntil ([&] { return page->buttonFor (101)->isShowing(); }));
    test::settle (*page);
    auto& session = page->getSession();
    const auto selected = [&session] { return juce::Array<int> (session.selection()); };

    ASSERT_TRUE (clickWith (*page->buttonFor (101)));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101 }); })) << selected().size();
    ASSERT_TRUE (clickWith (*page->buttonFor (104), "shift"));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101, 102, 103, 104 }); })) << selected().size();
    ASSERT_TRUE (clickWith (*page->buttonFor (102), "ctrl"));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101, 103, 104 }); })) << selected().size();
    // The outlines follow in the page's refresh, posted with the selection: looked at once it has run.
    ASSERT_TRUE (test::pumpPosted());
    for (int cid = 101; cid <= 104; ++cid)
        EXPECT_EQ (page->buttonFor (cid)->getToggleState(), cid != 102) << "the outline of " << cid;

    // One choice on the MIDI page, for all three, as one step.
    auto& tabs = page->getPageTabs();
    tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
    test::settle (*page);
    page->getMidiPage().typeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    test::settle (*page);
    auto store = shell.core.store();
    for (int cid : { 101, 103, 104 })
        EXPECT_EQ (store.getControl (cid).getProperty (Tags::type).toString(), "cc") << cid;
    EXPECT_NE (store.getControl (102).getProperty (Tags::type).toString(), "cc");
    EXPECT_EQ (shell.core.document().getUndoManager().getUndoDescription(), "Set MIDI type on 3 LCD buttons");

    // Escape: the first one alone.
    page->grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return test::takesKeys (*page); })) << "the page has the keys";
    ASSERT_TRUE (test::xdotool ({ "key", "Escape" }));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101 }); })) << selected().size();
    ASSERT_TRUE (test::pumpPosted());
    EXPECT_FALSE (page->buttonFor (104)->getToggleState());
}
