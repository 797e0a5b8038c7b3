// The side panel's header and the home screen, in the main component as the window has it.
#include "support/MessagePump.h"
#include "app/PageList.h"
#include "app/PageRegistry.h"
#include "app/IntroScreen.h"
#include "app/MainComponent.h"
#include "app/SidePanelHeader.h"
#include "app/SidePanelShapes.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace
{
// The dynamic_cast yields null when the panel's title-bar component is not a SidePanelHeader, so
// callers check the result before dereferencing it.
SidePanelHeader* headerOf (MainComponent& main)
{
    return dynamic_cast<SidePanelHeader*> (main.getSidePanel().getTitleBarComponent());
}
} // namespace

TEST (SidePanel, HeaderHasAHomeButtonAndAHiddenSettingsButton)
{
    korvel::test::ScratchShell shell;
    MainComponent main (shell.registry);
    auto& panel = main.getSidePanel();
    EXPECT_NE (dynamic_cast<PageList*> (panel.getContent()), nullptr);
    ASSERT_NE (headerOf (main), nullptr);
    auto& header = *headerOf (main);

    EXPECT_EQ (header.getHomeButton().getName(), "Home");
    EXPECT_EQ (header.getSettingsButton().getName(), "Settings");
    EXPECT_TRUE (header.getHomeButton().isVisible());
    EXPECT_FALSE (header.getSettingsButton().isVisible());
    EXPECT_TRUE (header.isOpaque());
    EXPECT_EQ (header.getTitleLabel().getText(), "");
    EXPECT_EQ (header.getTitleLabel().findColour (juce::Label::textColourId),
               panel.findColour (juce::SidePanel::titleTextColour));

    // Margin, home slice, settings slice (each t wide, the button inset by 7), gap, title, margin.
    header.setSize (200, 40);
    // t is the panel's title-bar height; across a width of 200 the layout is a 10 margin, the home
    // slice (t), the settings slice (t), a 10 gap, the title and a 10 margin, so the title starts
    // at 20 + 2t and gets 200 - 30 - 2t = 170 - 2t.
    const auto t = panel.getTitleBarHeight();
    EXPECT_EQ (header.getHomeButton().getBounds(), juce::Rectangle<int> (10, 0, t, 40).reduced (7));
    EXPECT_EQ (header.getSettingsButton().getBounds(), juce::Rectangle<int> (10 + t, 0, t, 40).reduced (7));
    EXPECT_EQ (header.getTitleLabel().getBounds(), juce::Rectangle<int> (20 + 2 * t, 0, 170 - 2 * t, 40));

    const auto image = header.createComponentSnapshot (header.getLocalBounds());
    // Pixel (3, 20) lies in the left margin, left of the home button at x = 10, so it can only
    // show the opaque header's own fill, which must be the panel's background colour.
    EXPECT_EQ (image.getPixelAt (3, 20), panel.findColour (juce::SidePanel::backgroundColour));
}

TEST (SidePanel, ShapesAreAHouseWithADoorAndAGearWithAHole)
{
    const auto home = createHomeShape();
    // The shape spans 5 to 95 on both axes, so the probe points below are in that 100-unit box.
    EXPECT_EQ (home.getBounds(), juce::Rectangle<float> (5, 5, 90, 90));
    EXPECT_TRUE (home.contains (30, 70));  // a wall
    EXPECT_FALSE (home.contains (50, 80)); // the door
    EXPECT_TRUE (home.contains (50, 20));  // the roof

    const auto settings = createSettingsShape();
    EXPECT_FALSE (settings.isEmpty());
    EXPECT_FALSE (settings.contains (50, 50)); // the hole
    EXPECT_TRUE (settings.contains (75, 50));  // the wheel
    EXPECT_TRUE (settings.contains (95, 50));  // a tooth
    // This point has the same radius, 45, as the tooth probe at (95, 50), but is turned by pi/8,
    // so the test expects a gap there.
    EXPECT_FALSE (settings.contains (50 + 45 * std::cos (juce::MathConstants<float>::pi / 8),
                                     50 + 45 * std::sin (juce::MathConstants<float>::pi / 8))); // between teeth
}

TEST (SidePanel, HomeShowsTheIntroScreenInsteadOfThePage)
{
    korvel::test::ScratchShell shell;
    MainComponent main (shell.registry);
    main.setSize (1000, 800);
    // A SafePointer turns null once its component is deleted, which lets the test see that going
    // home deletes the editor page rather than only hiding it.
    juce::Component::SafePointer<juce::Component> editorPage (main.getContent().getCurrentPage());
    auto& content = main.getContent();
    auto* list = dynamic_cast<PageList*> (main.getSidePanel().getContent());
    ASSERT_NE (list, nullptr);
    list->showCategory ("Controllers");
    EXPECT_FALSE (content.isShowingHomeScreen());

    ASSERT_NE (headerOf (main), nullptr);
    headerOf (main)->getHomeButton().triggerClick(); // posted, as a click is
    // pumpUntil runs the message loop until the posted click has shown the home screen; pumpPosted
    // then drains whatever that switch posted before the deletion is checked.
    ASSERT_TRUE (korvel::test::pumpUntil ([&] { return content.isShowingHomeScreen(); }));
    ASSERT_TRUE (korvel::test::pumpPosted());
    EXPECT_EQ (editorPage, nullptr) << "the editor page made way";
    // An empty category and an index of -1 mark that no registry page is current.
    EXPECT_EQ (content.getCurrentCategory(), "");
    EXPECT_EQ (content.getCurrentPageIndex(), -1);
    EXPECT_EQ (content.getCodeContent().getText(), CodeContent::defaultText);
    EXPECT_EQ (list->getShownCategory(), "");
    EXPECT_FALSE (main.getSidePanel().isPanelShowing());
    // The intro screen names its window and leaves its size alone.
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 1000, 800));
    EXPECT_EQ (main.getName(), "Dorna Korvel");
    EXPECT_EQ (content.getCurrentPage()->getBounds(), content.getLocalBounds());

    // Once showing, home leaves it as it is.
    auto* intro = content.getCurrentPage();
    main.homeButtonClicked();
    EXPECT_EQ (content.getCurrentPage(), intro);

    // The list leads back to the editor page, which the registry makes.
    list->getListBox().selectRow (0);
    EXPECT_EQ (list->getShownCategory(), "Controllers");
    list->getListBox().selectRow (0);
    EXPECT_NE (dynamic_cast<korvel::MainComp*> (content.getCurrentPage()), nullptr);
    EXPECT_FALSE (content.isShowingHomeScreen());
    EXPECT_EQ (content.getCurrentCategory(), "Controllers");
    EXPECT_EQ (content.getCurrentPageIndex(), 0);
    EXPECT_FALSE (main.getSidePanel().isPanelShowing());
}
