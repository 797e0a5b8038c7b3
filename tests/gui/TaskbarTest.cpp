// The taskbar item under the tests' virtual display: it has no system tray, unless a test starts
// its stand-in one.
#include "FakeSystemTray.h"
#include "app/TaskbarItem.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"
#include "app/SystemTray.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
using korvel::test::pumpPosted;
using korvel::test::pumpUntil;

juce::Component* shownMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
            return c;
    return nullptr;
}

void clickOn (TaskbarItem& item)
{
    const auto now = juce::Time::getCurrentTime();
    item.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &item, &item, now, {}, now, 1, false));
}

// Clicks the item, waits for its menu and picks its first entry with the keyboard.
void clickAndChooseFirst (TaskbarItem& item)
{
    clickOn (item);
    // The menu comes after a short delay, not during the click.
    EXPECT_EQ (shownMenu(), nullptr);
    ASSERT_TRUE (pumpUntil ([] { return shownMenu() != nullptr; }));
    auto* menu = shownMenu();
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // The entry's action is posted as the menu goes.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([] { return shownMenu() == nullptr; }));
    EXPECT_TRUE (pumpPosted());
}
} // namespace

TEST (Taskbar, MenuHasOnlyQuit)
{
    TaskbarItem item ([] {});
    const auto menu = item.createMenu();
    EXPECT_EQ (menu.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Quit");
    EXPECT_EQ (it.getItem().itemID, TaskbarItem::quitItemId);
    EXPECT_EQ (TaskbarItem::quitItemId, 1);
    EXPECT_TRUE (it.getItem().isEnabled);
    EXPECT_EQ (item.getTooltip(), "Korvel");
}

TEST (Taskbar, WithoutATrayTheItemStaysOffTheScreenAndStillQuits)
{
    ASSERT_FALSE (isSystemTrayAvailable());
    int quits = 0;
    TaskbarItem item ([&] { ++quits; });
    EXPECT_FALSE (item.isInTray());
    EXPECT_FALSE (item.isOnDesktop());
    EXPECT_FALSE (item.isShowing());

    clickAndChooseFirst (item);
    EXPECT_EQ (quits, 1);

    // Dismissing the menu does nothing (an entry's action would be posted as the menu goes).
    clickOn (item);
    ASSERT_TRUE (pumpUntil ([] { return shownMenu() != nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([] { return shownMenu() == nullptr; }));
    EXPECT_TRUE (pumpPosted());
    EXPECT_EQ (quits, 1);
}

TEST (Taskbar, WithATrayTheIconDocksThere)
{
    FakeSystemTray tray;
    ASSERT_TRUE (tray.isRunning());
    ASSERT_TRUE (isSystemTrayAvailable());

    int quits = 0;
    TaskbarItem item ([&] { ++quits; });
    const auto docked = tray.waitForDockRequest (5000 * korvel::test::timeScale(), [] { pumpPosted(); });
    EXPECT_EQ (docked, (unsigned long) (juce::pointer_sized_uint) item.getWindowHandle());
    EXPECT_TRUE (item.isInTray());
    EXPECT_TRUE (item.isVisible());

    clickAndChooseFirst (item);
    EXPECT_EQ (quits, 1);
}

TEST (Taskbar, TheWindowOwnsTheItemAndItsQuitIsTheCloseButtonsQuit)
{
    korvel::test::ScratchShell shell;
    int quits = 0;
    {
        MainAppWindow window (mainWindowTitle(), shell.registry, [&] { ++quits; });
        ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
        auto* item = window.getTaskbarComponent();
        ASSERT_NE (item, nullptr);
        clickAndChooseFirst (*item);
        EXPECT_EQ (quits, 1);

        // The quit is posted, to come once the close button's handling has returned.
        window.closeButtonPressed();
        EXPECT_EQ (window.getTaskbarComponent(), nullptr);
        EXPECT_EQ (quits, 1);
        EXPECT_TRUE (pumpPosted());
        EXPECT_EQ (quits, 2);
    }
}
