#pragma once

#include "TaskbarItem.h"
#include "MainComponent.h"
#include "WindowScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// The window title: the project name and a fixed version text.
juce::String mainWindowTitle();

class MainAppWindow : public juce::DocumentWindow
{
public:
    // Called by the close button after the page is gone, and by the taskbar item's "Quit";
    // the application quits there.
    using QuitRequest = std::function<void()>;

    MainAppWindow (const juce::String& title, const PageRegistry& registry, QuitRequest onQuit);

    // The client area: the editor page's own size, fixed. A window manager that imposes another size
    // gets the page centred on the background.
    static constexpr int clientWidth = 850, clientHeight = 720;
    ~MainAppWindow() override;

    void closeButtonPressed() override;
    MainComponent* getMainComponent() const;
    bool isContentCreated() const noexcept { return contentCreated; }
    TaskbarItem* getTaskbarComponent() const noexcept { return taskbarIcon.get(); }

    // The scale the window is shown at: the page's zoom, else the desktop's, as far as it fits.
    const EditorScale& getScale() const noexcept { return scale; }
    // Takes the page's zoom again, at once: the window keeps its centre and takes the page's size
    // at the new scale.
    void applyZoom();

private:
    QuitRequest quitRequest;
    std::unique_ptr<TaskbarItem> taskbarIcon;
    bool contentCreated = false;
    EditorScale scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
} // namespace korvel
