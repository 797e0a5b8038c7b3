#include "support/MessagePump.h"
#include "app/MainAppWindow.h"
#include "editor/MainComp.h"
#include "editor/wizard/FirmwareUpgrade.h"
#include "editor/wizard/FirmwareUpgradeComponent.h"

#include <gtest/gtest.h>

namespace
{
void pump (int ms = 50) { NsDorna::test::pump (ms); }

// The alert windows on the desktop now.
std::vector<juce::AlertWindow*> alerts()
{
    std::vector<juce::AlertWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            found.push_back (a);
    return found;
}

void dismissAlerts()
{
    for (auto* a : alerts())
        a->exitModalState (0);
    pump();
}

NsDorna::MainComp* pageOf (MainAppWindow& window)
{
    return dynamic_cast<NsDorna::MainComp*> (window.getMainComponent()->getContent().getCurrentPage());
}
} // namespace

TEST (EditorWindow, KeyboardCommandsReachThePageFromTheStartAndAfterClicks)
{
    MainAppWindow window (mainWindowTitle(), [] {});
    window.toFront (true);
    pump (200);
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->hasKeyboardFocus (true));

    // A key pressed where the focus is goes up to the page: Ctrl+2 opens BUTTON FUNCTIONS.
    const auto press = [] (const juce::KeyPress& k) {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        for (auto* c = focused; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (k))
                break;
    };
    press (juce::KeyPress ('2', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (page->getOuterTabs().getCurrentTabIndex(), 1);
    // The tab change hands the focus to the window; it comes back to the page.
    pump();
    EXPECT_TRUE (page->hasKeyboardFocus (true));

    // After a click on a control the focus is on that control, inside the page.
    auto& lcd = *page->state.g_LcdMappable[0];
    lcd.grabKeyboardFocus();
    lcd.triggerClick();
    pump();
    auto* f = juce::Component::getCurrentlyFocusedComponent();
    EXPECT_TRUE (page->hasKeyboardFocus (true)) << (f == nullptr ? juce::String ("none") : f->getName() + " " + typeid (*f).name()) << " showing " << lcd.isShowing();
    press (juce::KeyPress ('1', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (page->getOuterTabs().getCurrentTabIndex(), 0);
}

TEST (EditorWindow, AMappingFileThatCannotBeLoadedIsReportedAndChangesNothing)
{
    MainAppWindow window (mainWindowTitle(), [] {});
    pump();
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    const auto before = page->host().getCurrentMap().createCopy();

    const juce::TemporaryFile bad (".korvel");
    ASSERT_TRUE (bad.getFile().replaceWithText ("<slots current=\"0\"><slot/></slots>"));
    page->loadFile (bad.getFile());
    pump();
    const auto shown = alerts();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_TRUE (page->getLastMessage().startsWith ("Error: Could not load mapping data: ")) << page->getLastMessage();
    EXPECT_TRUE (page->host().getCurrentMap().isEquivalentTo (before));
    dismissAlerts();

    // A good one loads, and saving reports success.
    const juce::TemporaryFile good (".korvel");
    page->saveFile (good.getFile());
    pump();
    ASSERT_EQ (alerts().size(), 1u);
    EXPECT_EQ (page->getLastMessage(), "SAVE FILE successfully!");
    dismissAlerts();
    page->loadFile (good.getFile());
    pump();
    EXPECT_TRUE (alerts().empty());

    // A name without extension gets ".korvel".
    const auto plain = good.getFile().getSiblingFile ("korvel-test-plain-name");
    page->saveFile (plain);
    pump();
    dismissAlerts();
    EXPECT_TRUE (plain.withFileExtension ("korvel").existsAsFile());
    plain.withFileExtension ("korvel").deleteFile();
}

TEST (EditorWindow, TheAboutBoxNamesTheEditor)
{
    MainAppWindow window (mainWindowTitle(), [] {});
    pump();
    NsDorna::ArvixLogo::showAbout (window.getMainComponent());
    pump();
    ASSERT_EQ (alerts().size(), 1u);
    EXPECT_EQ (alerts()[0]->getName(), "Dorna Korvel V" KORVEL_PROJECT_VERSION);
    dismissAlerts();
}

TEST (EditorWindow, FirmwareUpgradeOpensTheWizardWithTheDeviceLinkPaused)
{
    MainAppWindow window (mainWindowTitle(), [] {});
    pump();
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    auto& link = page->host().getDeviceLink();

    // F does what the button does: the hub warning first, then the wizard.
    page->keyPressed (juce::KeyPress ('F'));
    pump();
    const auto warnings = alerts();
    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings[0]->getName(), "Firmware Upgrader about to start");
    warnings[0]->exitModalState (1);
    pump (200);
    auto* wizard = arvix::FirmwareUpgrade::getOpenWizard();
    ASSERT_NE (wizard, nullptr);
    EXPECT_TRUE (link.isPaused());

    // A second F while it is open opens nothing more.
    page->doFwug();
    pump();
    EXPECT_EQ (arvix::FirmwareUpgrade::getOpenWizard(), wizard);

    wizard->userTriedToCloseWindow();
    pump (200);
    EXPECT_EQ (arvix::FirmwareUpgrade::getOpenWizard(), nullptr);
    EXPECT_FALSE (link.isPaused());
}
