#pragma once

#include "CodeContent.h"
#include "PageRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvel
{
// Holds the page; kept filling its bounds. A new page deletes the previous one.
class PageHolder : public juce::Component
{
public:
    void setComponent (juce::Component* newComponent);
    juce::Component* getComponent() const noexcept { return comp.get(); }
    void resized() override;

private:
    std::unique_ptr<juce::Component> comp;
};

// The tabbed content area; its tab bar has no height, so only the page shows.
class ContentArea : public juce::TabbedComponent
{
public:
    static constexpr int tabBarDepth = 0;

    ContentArea (const PageRegistry& registry, std::function<void (bool)> pageChangedCallback);
    const PageRegistry& getRegistry() const noexcept { return registry; }

    void setContent (juce::Component* newComponent);
    juce::Component* getCurrentPage() const noexcept;

    // Shows page `index` of the registry's category `category`, with its source in the source view.
    void showPage (const juce::String& category, int index);
    void showHomeScreen();
    bool isShowingHomeScreen() const;
    void clearCurrentPage();
    void setTabBarIndent (int indent);

    const juce::String& getCurrentCategory() const noexcept { return currentCategory; }
    int getCurrentPageIndex() const noexcept { return currentPageIndex; }
    const CodeContent& getCodeContent() const noexcept { return codeContent; }

    void resized() override;

private:
    void selectFirstTabIfLastIsCurrent();

    const PageRegistry& registry;
    PageHolder pageHolder;
    CodeContent codeContent;
    juce::String currentCategory;
    int currentPageIndex = -1;
    std::function<void (bool)> onPageChanged;
    int tabBarIndent = 0;
};
} // namespace korvel
