#include "ContentArea.h"

#include "PageRegistry.h"
#include "IntroScreen.h"

void DemoContent::setComponent (juce::Component* newComponent)
{
    comp.reset (newComponent);
    if (comp != nullptr)
    {
        addAndMakeVisible (*comp);
        resized();
    }
}

void DemoContent::resized()
{
    if (comp != nullptr)
        comp->setBounds (getLocalBounds());
}

DemoContentComponent::DemoContentComponent (const JUCEDemos::Registry& r, std::function<void (bool)> pageChangedCallback)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), registry (r),
      demoChangedCallback (std::move (pageChangedCallback))
{
    setTabBarDepth (tabBarDepth);
    setOutline (0);
    setIndent (0);
    addTab (" ", juce::Colours::transparentBlack, &demoContent, false);
}

void DemoContentComponent::setContent (juce::Component* newComponent)
{
    demoContent.setComponent (newComponent);
}

juce::Component* DemoContentComponent::getCurrentPage() const noexcept { return demoContent.getComponent(); }

void DemoContentComponent::selectFirstTabIfLastIsCurrent()
{
    if (getCurrentTabIndex() == getNumTabs() - 1)
        setCurrentTabIndex (0);
}

void DemoContentComponent::setDemo (const juce::String& category, int index)
{
    if (category == currentCategory && index == currentDemoIndex)
        return;

    const auto* found = registry.findCategory (category);
    if (found == nullptr || ! juce::isPositiveAndBelow (index, (int) found->demos.size()))
        return;

    // A copy: the page's constructor may touch the registry.
    const auto demo = found->demos[(size_t) index];
    codeContent.setText (stripPageMetadata (demo.demoFile.loadFileAsString()));
    setContent (demo.callback != nullptr ? demo.callback() : nullptr);

    if (demoChangedCallback)
        demoChangedCallback (demo.isHeavyweight);
    selectFirstTabIfLastIsCurrent();

    currentCategory = category;
    currentDemoIndex = index;
}

void DemoContentComponent::showHomeScreen()
{
    setContent (createIntroDemo());
    codeContent.setText (CodeContent::defaultText);

    if (demoChangedCallback)
        demoChangedCallback (false);
    selectFirstTabIfLastIsCurrent();
    resized();

    currentCategory = {};
    currentDemoIndex = -1;
}

bool DemoContentComponent::isShowingHomeScreen() const
{
    return isComponentIntroDemo (getCurrentPage()) && getCurrentTabIndex() == 0;
}

void DemoContentComponent::clearCurrentDemo()
{
    demoContent.setComponent (nullptr);
    currentCategory = {};
    currentDemoIndex = -1;
    if (demoChangedCallback)
        demoChangedCallback (false);
}

void DemoContentComponent::setTabBarIndent (int indent) { tabBarIndent = indent; }

void DemoContentComponent::resized()
{
    juce::TabbedComponent::resized();
    getTabbedButtonBar().setBounds (getTabbedButtonBar().getBounds().withTrimmedLeft (tabBarIndent));
}
