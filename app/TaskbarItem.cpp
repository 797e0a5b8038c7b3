#include "TaskbarItem.h"

#include "SystemTray.h"
#include "drawing/Assets.h"

namespace korvel
{
namespace
{
constexpr int menuDelayMs = 50;
// The usual tray icon size; a tray takes the icon's own size as its request, and 0 would leave it invisible.
constexpr int iconSize = 22;
const char* const tooltipText = "Korvel";
} // namespace

TaskbarItem::TaskbarItem (QuitRequest onQuit) : quitRequest (std::move (onQuit))
{
    if (isSystemTrayAvailable())
    {
        setSize (iconSize, iconSize);
        setIconImage (getImageFromAssets ("Arvix-big256.png"), getImageFromAssets ("Arvix-big256-template.png"));
        inTray = isOnDesktop() && isVisible();
        if (inTray)
            checkTheTrayTookIt (0);
    }
    else
    {
        // The base class put this on the desktop already; without a tray it would be a stray window.
        removeFromDesktop();
    }

    setIconTooltip (tooltipText);
    // The tray tooltip is not implemented on every platform; the application's tooltip window covers that.
    setTooltip (tooltipText);
}

TaskbarItem::~TaskbarItem() { stopTimer(); }

void TaskbarItem::checkTheTrayTookIt (int checksDone)
{
    // A tray manager that owns the tray but does not take the icon in (a bar with its tray turned off)
    // leaves it to the window manager, which would show it as a window of its own beside the editor.
    if (auto* peer = getPeer(); peer != nullptr && isManagedByWindowManager (peer->getNativeHandle()))
    {
        removeFromDesktop();
        inTray = false;
        return;
    }
    if (checksDone < 8)
        juce::Timer::callAfterDelay (250, [safe = juce::Component::SafePointer<TaskbarItem> (this), checksDone] {
            if (safe != nullptr && safe->inTray)
                safe->checkTheTrayTookIt (checksDone + 1);
        });
}

void TaskbarItem::mouseDown (const juce::MouseEvent&)
{
    // The menu comes a moment later, once the click has been handled by the desktop.
    juce::Process::makeForegroundProcess();
    startTimer (menuDelayMs);
}

juce::PopupMenu TaskbarItem::createMenu() const
{
    juce::PopupMenu menu;
    juce::PopupMenu::Item quit ("Quit");
    quit.itemID = quitItemId;
    // Runs after the menu has gone; it holds no pointer to this item, which quitting deletes.
    quit.action = [request = quitRequest] {
        if (request)
            request();
    };
    menu.addItem (std::move (quit));
    return menu;
}

void TaskbarItem::timerCallback()
{
    stopTimer();
#if JUCE_MAC
    showDropdownMenu (createMenu());
#else
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));
#endif
}
} // namespace korvel
