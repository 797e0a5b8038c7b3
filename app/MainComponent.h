#pragma once

#include "ContentArea.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <memory>

namespace korvel
{
class MainComponent : public juce::Component
{
public:
    explicit MainComponent (const PageRegistry& registry);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void parentHierarchyChanged() override;

    juce::SidePanel& getSidePanel() noexcept { return sidePanel; }
    ContentArea& getContent() noexcept { return *contentComponent; }
    bool isPageCreated() const noexcept { return contentComponent->getCurrentPage() != nullptr; }

    // Shows the intro screen (and the page list's categories) unless it shows already.
    void homeButtonClicked();
    void settingsButtonClicked();
    void setRenderingEngine (int index);

    // Deletes the page now; the window's close path calls it before quitting.
    void clearPage();

    // The size the page is laid out at, whatever the window's size.
    static constexpr int pageWidth = 850, pageHeight = 720;

private:
    void hideSidePanel();
    void updateRenderingEngines();

    juce::SidePanel sidePanel { "", 200, true };
    juce::OpenGLContext openGLContext;
    juce::StringArray renderingEngines;
    juce::ComponentPeer* peer = nullptr;
    int currentRenderingEngineIdx = -1;
    juce::TextButton showPagesButton { "Menu" };
    std::unique_ptr<ContentArea> contentComponent;
    int sidePanelWidth = 0;
    bool isShowingNativelyDrawnPage = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace korvel
