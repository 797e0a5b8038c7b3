/*
 * Shows one page at a time inside a single tab whose bar has no height. PageHolder owns the page
 * and deletes it when it is replaced, while showPage also fills the source view and tells
 * onPageChanged whether the page draws natively. currentCategory and currentPageIndex record the
 * shown page, with -1 after the home screen or a clear, so asking again for the page already shown
 * does nothing.
 */
#include "ContentArea.h"

#include "PageRegistry.h"
#include "IntroScreen.h"

namespace korvel
{
void PageHolder::setComponent (juce::Component* newComponent)
{
    // The old page is deleted before the new one is added, and null leaves the holder empty.
    comp.reset (newComponent);
    if (comp != nullptr)
    {
        addAndMakeVisible (*comp);
        resized();
    }
}

void PageHolder::resized()
{
    if (comp != nullptr)
        comp->setBounds (getLocalBounds());
}

ContentArea::ContentArea (const PageRegistry& r, std::function<void (bool)> pageChangedCallback)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), registry (r),
      onPageChanged (std::move (pageChangedCallback))
{
    setTabBarDepth (tabBarDepth);
    setOutline (0);
    setIndent (0);
    // false: the tab does not own pageHolder, which is a member of this class.
    addTab (" ", juce::Colours::transparentBlack, &pageHolder, false);
}

void ContentArea::setContent (juce::Component* newComponent)
{
    pageHolder.setComponent (newComponent);
}

juce::Component* ContentArea::getCurrentPage() const noexcept { return pageHolder.getComponent(); }

void ContentArea::selectFirstTabIfLastIsCurrent()
{
    if (getCurrentTabIndex() == getNumTabs() - 1)
        setCurrentTabIndex (0);
}

void ContentArea::showPage (const juce::String& category, int index)
{
    if (category == currentCategory && index == currentPageIndex)
        return;

    const auto* found = registry.findCategory (category);
    // An unknown category, or an index outside 0 to size - 1, changes nothing, not even the source
    // view.
    if (found == nullptr || ! juce::isPositiveAndBelow (index, (int) found->pages.size()))
        return;

    // A copy: the page's constructor may touch the registry.
    const auto page = found->pages[(size_t) index];
    codeContent.setText (stripPageMetadata (page.pageFile.loadFileAsString()));
    setContent (page.callback != nullptr ? page.callback() : nullptr);

    if (onPageChanged)
        onPageChanged (page.drawsNatively);
    selectFirstTabIfLastIsCurrent();

    currentCategory = category;
    currentPageIndex = index;
}

void ContentArea::showHomeScreen()
{
    setContent (createIntroScreen());
    codeContent.setText (CodeContent::defaultText);

    if (onPageChanged)
        onPageChanged (false);
    selectFirstTabIfLastIsCurrent();
    resized();

    currentCategory = {};
    currentPageIndex = -1;
}

bool ContentArea::isShowingHomeScreen() const
{
    return isIntroScreen (getCurrentPage()) && getCurrentTabIndex() == 0;
}

void ContentArea::clearCurrentPage()
{
    pageHolder.setComponent (nullptr);
    currentCategory = {};
    currentPageIndex = -1;
    if (onPageChanged)
        onPageChanged (false);
}

void ContentArea::setTabBarIndent (int indent) { tabBarIndent = indent; }

void ContentArea::resized()
{
    juce::TabbedComponent::resized();
    // The indent from setTabBarIndent takes effect here, on the next layout: an indent of 20 moves
    // the bar's left edge 20 pixels to the right.
    getTabbedButtonBar().setBounds (getTabbedButtonBar().getBounds().withTrimmedLeft (tabBarIndent));
}
} // namespace korvel
