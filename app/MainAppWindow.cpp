#include "MainAppWindow.h"

#include "ProjectInfo.h"
#include "editor/MainComp.h"
#include "editor/OwnedWindow.h"

namespace korvel
{
namespace
{
MainComp* editorPage (MainComponent* main)
{
    return main != nullptr ? dynamic_cast<MainComp*> (main->getContent().getCurrentPage()) : nullptr;
}

bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

// The status line says when the page was shown smaller than asked; a zoom that fits takes that back.
void tellPage (MainComp* page, const EditorScale& scale, bool changed)
{
    if (page != nullptr && page->getContext().note && (changed || scale.reduced()))
        page->getContext().note (scale.note());
}
} // namespace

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
        // The scale goes first: the native window is then made at its size.
        auto* page = editorPage (main.get());
        if (hasDisplay())
            scale = applyEditorScale (page != nullptr ? page->getZoomChoice() : std::nullopt, clientWidth, clientHeight);
        if (page != nullptr)
            page->onZoomChosen = [this] { applyZoom(); };
        main->setSize (clientWidth, clientHeight);
        setContentOwned (main.release(), true);
        if (hasDisplay())
            centreWithSize (getWidth(), getHeight());
        addToDesktop();
        paintBeforeShowing (*this);
        setVisible (true);
        taskbarIcon = std::make_unique<TaskbarItem> (quitRequest);
        contentCreated = true;
        tellPage (page, scale, false);
    }
}

void MainAppWindow::applyZoom()
{
    auto* page = editorPage (getMainComponent());
    if (page == nullptr || ! hasDisplay())
        return;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (getScreenBounds());
    // Where the window's centre is on the screen stays; the logical pixels change under it.
    const auto centre = displays.logicalToPhysical (getScreenBounds().getCentre().toFloat());
    scale = applyEditorScale (page->getZoomChoice(), clientWidth, clientHeight, display);
    const auto& now = juce::Desktop::getInstance().getDisplays();
    const auto frame = getContentComponentBorder();
    auto bounds = juce::Rectangle<int> (clientWidth + frame.getLeftAndRight(), clientHeight + frame.getTopAndBottom())
                      .withCentre (now.physicalToLogical (centre).roundToInt());
    if (const auto* d = now.getDisplayForRect (bounds))
        bounds = bounds.constrainedWithin (d->userArea);
    setBounds (bounds);
    tellPage (page, scale, true);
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
