#pragma once

#include "CodeContent.h"
#include "PageRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Holds the page; kept filling its bounds. A new page deletes the previous one.
class DemoContent : public juce::Component
{
public:
    void setComponent (juce::Component* newComponent);
    juce::Component* getComponent() const noexcept { return comp.get(); }
    void resized() override;

private:
    std::unique_ptr<juce::Component> comp;
};

// The tabbed content area; its tab bar has no height, so only the page shows.
class DemoContentComponent : public juce::TabbedComponent
{
public:
    static constexpr int tabBarDepth = 0;

    DemoContentComponent (const JUCEDemos::Registry& registry, std::function<void (bool)> pageChangedCallback);
    const JUCEDemos::Registry& getRegistry() const noexcept { return registry; }

    void setContent (juce::Component* newComponent);
    juce::Component* getCurrentPage() const noexcept;

    // Shows page `index` of the registry's category `category`, with its source in the source view.
    void setDemo (const juce::String& category, int index);
    void showHomeScreen();
    bool isShowingHomeScreen() const;
    void clearCurrentDemo();
    void setTabBarIndent (int indent);

    const juce::String& getCurrentCategory() const noexcept { return currentCategory; }
    int getCurrentDemoIndex() const noexcept { return currentDemoIndex; }
    const CodeContent& getCodeContent() const noexcept { return codeContent; }

    void resized() override;

private:
    void selectFirstTabIfLastIsCurrent();

    const JUCEDemos::Registry& registry;
    DemoContent demoContent;
    CodeContent codeContent;
    juce::String currentCategory;
    int currentDemoIndex = -1;
    std::function<void (bool)> demoChangedCallback;
    int tabBarIndent = 0;
};
