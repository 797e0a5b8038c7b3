#include "drawing/Assets.h"
#include "support/EditorSettle.h"
#include "support/GuiWaits.h"
#include "support/ScratchShell.h"

#include <gtest/gtest.h>

using namespace korvel;

using korvel::test::pumpPosted;
using korvel::test::waitUntilOnScreen;

TEST (Shell, TitleCarriesTheProjectVersion)
{
    EXPECT_EQ (mainWindowTitle(), "Dorna Korvel V" KORVEL_PROJECT_VERSION);
}

TEST (Shell, RegistryHoldsTheEditorPage)
{
    korvel::test::ScratchShell shell;
    auto& registry = shell.registry;
    auto& cats = registry.getCategories();
    ASSERT_EQ (cats.size(), 1u);
    EXPECT_EQ (cats[0].name, "Controllers");
    ASSERT_EQ (cats[0].pages.size(), 1u);
    EXPECT_EQ (cats[0].pages[0].pageFile, getResourcesDirectory().getChildFile ("Controllers/Dorna"));
    EXPECT_FALSE (cats[0].pages[0].drawsNatively);

    // getCategory finds by exact name, or appends.
    EXPECT_EQ (&registry.getCategory ("Controllers"), &cats[0]);
    registry.getCategory ("controllers");
    EXPECT_EQ (cats.size(), 2u);
}

TEST (Shell, MissingAssetGivesANullImage)
{
    EXPECT_TRUE (getImageFromAssets ("no such picture.png").isNull());
    EXPECT_EQ (createAssetInputStream ("no such picture.png"), nullptr);
}

TEST (Shell, MainWindowShowsOnlyThePage)
{
    korvel::test::ScratchShell shell;
    auto& link = shell.core.link();
    link.setProductId (0);
    int quits = 0;
    MainAppWindow window (mainWindowTitle(), shell.registry, [&] { ++quits; });
    ASSERT_TRUE (waitUntilOnScreen (window));

    ASSERT_TRUE (window.isContentCreated());
    EXPECT_TRUE (window.isVisible());
    // The page has its own size and gives the window its title (in its refresh); the window manager
    // may size the window.
    auto* editorPage = korvel::test::pageOf (window);
    ASSERT_NE (editorPage, nullptr);
    korvel::test::settle (*editorPage);
    EXPECT_EQ (editorPage->getWidth(), 850);
    EXPECT_EQ (editorPage->getHeight(), 720);
    EXPECT_TRUE (window.getName().startsWith (korvel::MainComp::windowTitle())) << window.getName();
    EXPECT_TRUE (window.getName().startsWith ("Dorna Korvel V" KORVEL_PROJECT_VERSION " - "));
    EXPECT_EQ (link.getProductId(), 2054);
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_EQ (window.getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasMaximiseButton, 0);
    EXPECT_NE (window.getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasMinimiseButton, 0);

    // A fixed client area: nothing to resize, and the window manager is told so.
    EXPECT_FALSE (window.isResizable());
    auto* constrainer = window.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 850);
    EXPECT_EQ (constrainer->getMaximumWidth(), 850);
    EXPECT_EQ (constrainer->getMinimumHeight(), 720);
    EXPECT_EQ (constrainer->getMaximumHeight(), 720);

    auto* main = window.getMainComponent();
    ASSERT_NE (main, nullptr);
    auto& content = main->getContent();
    EXPECT_EQ (content.getTabBarDepth(), 0);
    auto* page = content.getCurrentPage();
    ASSERT_NE (page, nullptr);
    EXPECT_NE (dynamic_cast<korvel::MainComp*> (page), nullptr);
    EXPECT_EQ (page->getScreenBounds().getCentre(), main->getScreenBounds().getCentre());

    // Pointer tracking and the menu button never open the side panel.
    main->hitTest (1, 1);
    main->hitTest (100, 100);
    main->homeButtonClicked();
    ASSERT_TRUE (pumpPosted());
    EXPECT_FALSE (main->getSidePanel().isPanelShowing());
}

TEST (Shell, ASizeImposedFromOutsideIsNeverFoughtAndKeepsThePageAtItsSize)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    ASSERT_TRUE (waitUntilOnScreen (window));
    const auto centre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
    EXPECT_NEAR (window.getBounds().getCentreX(), centre.x, 1) << "a new window is centred";

    // As a maximising or tiling window manager does it: the window takes the size, the page keeps its own.
    window.setBounds (0, 0, 1600, 1000);
    // Once the X server has the window there too, nothing has moved it back.
    EXPECT_TRUE (korvel::test::pumpUntil ([&] { return korvel::test::isOnScreen (window) && window.getPeer()->getBounds().getWidth() == 1600; }));
    ASSERT_TRUE (pumpPosted());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (0, 0, 1600, 1000));
    auto* page = korvel::test::pageOf (window);
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getWidth(), 850);
    EXPECT_EQ (page->getHeight(), 720);
    EXPECT_EQ (page->getScreenBounds().getCentre(), window.getMainComponent()->getScreenBounds().getCentre());
}

TEST (Shell, ClosingDeletesThePageOnceThenQuits)
{
    korvel::test::ScratchShell shell;
    int quits = 0;
    {
        MainAppWindow window (mainWindowTitle(), shell.registry, [&] { ++quits; });
        ASSERT_TRUE (waitUntilOnScreen (window));
        juce::Component::SafePointer<korvel::MainComp> page (korvel::test::pageOf (window));
        ASSERT_NE (page, nullptr);
        window.closeButtonPressed();
        EXPECT_EQ (page, nullptr) << "the page goes at once";
        EXPECT_EQ (window.getMainComponent(), nullptr);
        ASSERT_TRUE (pumpPosted()); // the quit, posted
        EXPECT_EQ (quits, 1);
    }
    // The settings were written when the page went.
    EXPECT_FALSE (shell.core.document().hasUnsavedChanges());
}
