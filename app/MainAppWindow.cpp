#include "MainAppWindow.h"

#include "ProjectInfo.h"
#include "editor/OwnedWindow.h"

namespace korvel
{
juce::String mainWindowTitle() { return juce::String (ProjectInfo::projectName) + " V" + ProjectInfo::versionString; }

MainAppWindow::MainAppWindow (const juce::String& title, const PageRegistry& registry, QuitRequest onQuit)
    : juce::DocumentWindow (title,
                            juce::LookAndFeel::getDefaultLookAndFeel().findColour (
                                juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::allButtons, false),
      quitRequest (std::move (onQuit))
{
    // Built whole before it goes on the desktop: each style change below would make JUCE make the
    // native window anew.
    setUsingNativeTitleBar (true);
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    // Never resized from inside: a window manager that sizes windows itself is not fought.
    setResizable (false, false);
    setResizeLimits (clientWidth, clientHeight, clientWidth, clientHeight);

    auto main = std::make_unique<MainComponent> (registry);
    if (main->isPageCreated())
    {
        main->setSize (clientWidth, clientHeight);
        setContentOwned (main.release(), true);
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            centreWithSize (getWidth(), getHeight());
        addToDesktop();
        paintBeforeShowing (*this);
        setVisible (true);
        taskbarIcon = std::make_unique<TaskbarItem> (quitRequest);
        contentCreated = true;
    }
}

MainAppWindow::~MainAppWindow()
{
    taskbarIcon.reset();
    clearContentComponent();
}

void MainAppWindow::closeButtonPressed()
{
    // The page goes now, once; the window then holds no content to delete again.
    taskbarIcon.reset();
    clearContentComponent();

    // Quit after this callback has returned: quitting deletes this window.
    juce::MessageManager::callAsync ([quit = quitRequest] {
        if (quit)
            quit();
    });
}

MainComponent* MainAppWindow::getMainComponent() const
{
    return dynamic_cast<MainComponent*> (getContentComponent());
}
} // namespace korvel
