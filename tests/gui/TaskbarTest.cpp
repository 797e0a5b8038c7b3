// The taskbar item under the tests' virtual display: it has no system tray, unless a test starts
// its stand-in one.
#include "support/MessagePump.h"
#include "FakeSystemTray.h"
#include "app/TaskbarItem.h"
#include "support/ScratchShell.h"
#include "app/SystemTray.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
void pump (int ms = 50) { korvel::test::pump (ms); }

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
    for (int i = 0; i < 20 && shownMenu() == nullptr; ++i)
        pump (20);
    auto* menu = shownMenu();
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump (100);
    EXPECT_EQ (shownMenu(), nullptr);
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

    // Dismissing the menu does nothing.
    clickOn (item);
    for (int i = 0; i < 20 && shownMenu() == nullptr; ++i)
        pump (20);
    ASSERT_NE (shownMenu(), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    pump (100);
    EXPECT_EQ (quits, 1);
}

TEST (Taskbar, WithATrayTheIconDocksThere)
{
    FakeSystemTray tray;
    ASSERT_TRUE (tray.isRunning());
    ASSERT_TRUE (isSystemTrayAvailable());

    int quits = 0;
    TaskbarItem item ([&] { ++quits; });
    const auto docked = tray.waitForDockRequest (2000, [] { pump (10); });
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
        pump();
        auto* item = window.getTaskbarComponent();
        ASSERT_NE (item, nullptr);
        clickAndChooseFirst (*item);
        EXPECT_EQ (quits, 1);

        window.closeButtonPressed();
        EXPECT_EQ (window.getTaskbarComponent(), nullptr);
        pump();
        EXPECT_EQ (quits, 2);
    }
}
