/*
 * Lays out the shell: a content area that holds the current page at a fixed page size, a Menu
 * button in the corner of its tab bar, and a side panel holding the page list that stays hidden.
 * The content area reports each page change through the callback given in the constructor. That
 * callback records whether the new page draws natively and lays the component out again. The flag
 * narrows the content area and keeps OpenGL off. The list of rendering engines is rebuilt each
 * time the component gets a new peer, with an OpenGL entry appended after the peer's own engines.
 */
#include "MainComponent.h"

#include "PageList.h"
#include "PageRegistry.h"
#include "SidePanelHeader.h"

namespace korvel
{
namespace
{
constexpr int menuButtonWidth = 150;
const char* const openGLRendererName = "OpenGL Renderer";
} // namespace

MainComponent::MainComponent (const PageRegistry& registry)
{
    // Runs on each page change; resized then moves the content area and the tab-bar indent to suit
    // the new page's drawing.
    contentComponent = std::make_unique<ContentArea> (registry, [this] (bool drawsNatively) {
        isShowingNativelyDrawnPage = drawsNatively;
        hideSidePanel();
        resized();
    });

    // The page list and its header are built, but the panel never opens.
    sidePanel.setContent (new PageList (*contentComponent), true);
    sidePanel.setTitleBarComponent (new SidePanelHeader (*this), false, true);
    sidePanel.setVisible (false);
    // It never opens, so it need not watch the mouse (a poll of the pointer ten times a second).
    juce::Desktop::getInstance().removeGlobalMouseListener (&sidePanel);

    showPagesButton.onClick = [this] { hideSidePanel(); };

    addAndMakeVisible (*contentComponent);
    addAndMakeVisible (showPagesButton);
    addAndMakeVisible (sidePanel);

    // This is set last, once every child has been added. createDefaultPage gives null when no page
    // is registered, and isPageCreated then reports false.
    contentComponent->setContent (registry.createDefaultPage());
}

MainComponent::~MainComponent()
{
    // clearPage does nothing when the page is already gone, so the window's close path and this
    // destructor may both reach it.
    clearPage();
    if (openGLContext.isAttached())
        openGLContext.detach();
}

void MainComponent::clearPage()
{
    if (contentComponent != nullptr && contentComponent->getCurrentPage() != nullptr)
        contentComponent->setContent (nullptr);
}

void MainComponent::hideSidePanel()
{
    if (sidePanel.isPanelShowing())
        sidePanel.showOrHide (false);
}

void MainComponent::homeButtonClicked()
{
    if (auto* list = dynamic_cast<PageList*> (sidePanel.getContent()))
        list->showCategory ({});

    // The list goes back to the categories even when the home screen already shows; only the
    // screen change is skipped.
    if (contentComponent->isShowingHomeScreen())
        return;

    contentComponent->showHomeScreen();
    // The home screen counts as a page that does not draw natively, so the layout changes only if
    // the previous page did draw natively.
    if (isShowingNativelyDrawnPage)
    {
        isShowingNativelyDrawnPage = false;
        resized();
    }
}
void MainComponent::settingsButtonClicked() { hideSidePanel(); }

void MainComponent::paint (juce::Graphics& g) { g.fillAll (juce::Colours::lightgrey); }

void MainComponent::resized()
{
    // The page keeps its own size; a window manager that makes the window larger (maximising,
    // tiling) gets it centred on the background.
    auto bounds = getLocalBounds();
    // Example: an area of 1000 by 800 gives an 850 by 720 page, offset by 75 and 40. A side that
    // is already smaller keeps its own length.
    if (bounds.getWidth() > pageWidth || bounds.getHeight() > pageHeight)
        bounds = bounds.withSizeKeepingCentre (juce::jmin (bounds.getWidth(), pageWidth), juce::jmin (bounds.getHeight(), pageHeight));
    showPagesButton.setBounds (0, 0, menuButtonWidth, ContentArea::tabBarDepth);

    if (isShowingNativelyDrawnPage)
    {
        bounds.removeFromLeft (sidePanelWidth);
        // jmax keeps the indent at zero or above; with sidePanelWidth at 0 it stays 150, as in the
        // other branch.
        contentComponent->setTabBarIndent (juce::jmax (0, menuButtonWidth - sidePanelWidth));
    }
    else
    {
        contentComponent->setTabBarIndent (menuButtonWidth);
    }
    contentComponent->setBounds (bounds);
}

bool MainComponent::hitTest (int x, int y)
{
    // Pointer tracking can only ever hide the panel: it never opens in this program.
    if (sidePanel.isPanelShowing() && x > 12 && ! showPagesButton.getBounds().contains (x, y)
        && ! sidePanel.getBounds().contains (x, y))
        hideSidePanel();
    return juce::Component::hitTest (x, y);
}

void MainComponent::parentHierarchyChanged()
{
    // A new peer, or none, has its own engine list; this happens when the component goes on the
    // desktop, moves to another window or is removed.
    if (getPeer() != peer)
        updateRenderingEngines();
}

void MainComponent::updateRenderingEngines()
{
    // JUCE's StringArray gives an empty string for an out-of-range index, so with no engine chosen
    // yet (-1) there is no name to find again.
    const auto previous = renderingEngines[currentRenderingEngineIdx];
    peer = getPeer();
    renderingEngines.clear();
    currentRenderingEngineIdx = -1;
    if (peer == nullptr)
        return;

    renderingEngines = peer->getAvailableRenderingEngines();
    // OpenGL is appended after the peer's engines, so every index below it is the peer's own
    // number and can go straight to setCurrentRenderingEngine.
    renderingEngines.add (openGLRendererName);

    const auto again = renderingEngines.indexOf (previous);
    setRenderingEngine (again >= 0 ? again : peer->getCurrentRenderingEngine());
}

void MainComponent::setRenderingEngine (int index)
{
    if (! juce::isPositiveAndBelow (index, renderingEngines.size()))
        return;
    currentRenderingEngineIdx = index;

    // OpenGL attaches to the top-level component, and only for pages that don't draw natively; the
    // peer is not told, so it keeps its current engine underneath.
    if (renderingEngines[index] == openGLRendererName)
    {
        if (! isShowingNativelyDrawnPage && ! openGLContext.isAttached())
            openGLContext.attachTo (*getTopLevelComponent());
        return;
    }

    // The context is detached before the peer switches engine.
    if (openGLContext.isAttached())
        openGLContext.detach();
    if (peer != nullptr)
        peer->setCurrentRenderingEngine (index);
}
} // namespace korvel
