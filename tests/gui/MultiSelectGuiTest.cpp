// Selecting several LCD buttons with real Shift and Ctrl clicks through the X server, one edit for all
// of them, and Escape back to one.
#include "support/MessagePump.h"
#include "support/RealInput.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace korvel;

using test::pump;
using test::pumpUntil;

namespace
{
bool clickWith (juce::Component& c, const juce::String& modifier = {}) { return test::clickOn (c, 1, modifier); }
} // namespace

TEST (MultiSelectGui, ShiftAndCtrlClicksSelectSeveralAndOneEditReachesThemAll)
{
    if (! test::haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";

    test::ScratchShell shell;
    shell.core.document().getTree().getChild (0).setProperty (Tags::current, 1, nullptr);
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    window.toFront (true);
    pump (200);
    auto* page = test::pageOf (window);
    ASSERT_NE (page, nullptr);
    page->getOuterTabs().setCurrentTabIndex (1);
    pump (200);
    auto& session = page->getSession();
    const auto selected = [&session] { return juce::Array<int> (session.selection()); };

    ASSERT_TRUE (clickWith (*page->buttonFor (101)));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101 }); })) << selected().size();
    ASSERT_TRUE (clickWith (*page->buttonFor (104), "shift"));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101, 102, 103, 104 }); })) << selected().size();
    ASSERT_TRUE (clickWith (*page->buttonFor (102), "ctrl"));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101, 103, 104 }); })) << selected().size();
    pump (50);
    for (int cid = 101; cid <= 104; ++cid)
        EXPECT_EQ (page->buttonFor (cid)->getToggleState(), cid != 102) << "the outline of " << cid;

    // One choice on the MIDI page, for all three, as one step.
    auto& tabs = page->getPageTabs();
    tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
    pump (50);
    page->getMidiPage().typeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    pump (50);
    auto store = shell.core.store();
    for (int cid : { 101, 103, 104 })
        EXPECT_EQ (store.getControl (cid).getProperty (Tags::type).toString(), "cc") << cid;
    EXPECT_NE (store.getControl (102).getProperty (Tags::type).toString(), "cc");
    EXPECT_EQ (shell.core.document().getUndoManager().getUndoDescription(), "Set MIDI type on 3 LCD buttons");

    // Escape: the first one alone.
    page->grabKeyboardFocus();
    pump (50);
    ASSERT_TRUE (test::xdotool ({ "key", "Escape" }));
    ASSERT_TRUE (pumpUntil ([&] { return selected() == juce::Array<int> ({ 101 }); })) << selected().size();
    EXPECT_FALSE (page->buttonFor (104)->getToggleState());
}
