#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace korvel
{
// The application's item in the system tray (the menu bar on macOS). A click opens a menu whose
// one entry quits the application. Where the desktop has no tray it stays off the screen.
class TaskbarItem : public juce::SystemTrayIconComponent,
                             public juce::SettableTooltipClient,
                             private juce::Timer
{
public:
    using QuitRequest = std::function<void()>;
    static constexpr int quitItemId = 1;

    explicit TaskbarItem (QuitRequest onQuit);
    ~TaskbarItem() override;

    void mouseDown (const juce::MouseEvent&) override;

    // Whether the icon went into a tray; false where there is none.
    bool isInTray() const noexcept { return inTray; }
    juce::PopupMenu createMenu() const;

private:
    void timerCallback() override;
    // Looks a few times over the first two seconds whether the tray took the icon in; takes it off the
    // desktop when the window manager got it instead.
    void checkTheTrayTookIt (int checksDone);

    QuitRequest quitRequest;
    bool inTray = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskbarItem)
};
} // namespace korvel
