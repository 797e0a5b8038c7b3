#include "support/GuiWaits.h"
#include "support/ScratchShell.h"
#include "editor/wizard/FirmwareUpgrade.h"
#include "editor/wizard/FirmwareUpgradeComponent.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
using korvel::test::pumpPosted;
using korvel::test::pumpUntil;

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
    EXPECT_TRUE (pumpUntil ([] { return alerts().empty(); }));
}

// The boxes shown once one came and whatever was posted with it has been handled.
std::vector<juce::AlertWindow*> shownAlerts()
{
    EXPECT_TRUE (pumpUntil ([] { return ! alerts().empty(); })) << "no box";
    EXPECT_TRUE (pumpPosted());
    return alerts();
}

using korvel::test::pageOf;
} // namespace

TEST (EditorWindow, KeyboardCommandsReachThePageFromTheStartAndAfterClicks)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    window.toFront (true);
    ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return page->hasKeyboardFocus (true); })) << "the page takes the keys from the start";

    // A key pressed where the focus is goes up to the page: Ctrl+2 opens BUTTON FUNCTIONS.
    const auto press = [&window] (const juce::KeyPress& k) { korvel::test::pressKey (window, k); };
    press (juce::KeyPress ('2', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (page->getOuterTabs().getCurrentTabIndex(), 1);
    // The tab change hands the focus to the window; it comes back to the page.
    EXPECT_TRUE (pumpUntil ([&] { return page->hasKeyboardFocus (true); }));

    // After a click on a control the focus is on that control, inside the page. The click (a posted
    // message) selects it; a focus the page's refresh hands to the window comes back in messages of
    // its own: looked at once the focus is in the page and stays there through a whole turn of what
    // was posted.
    auto& lcd = *page->buttonFor (101);
    lcd.grabKeyboardFocus();
    lcd.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page->getSession().selectedControl() == 101; }));
    EXPECT_TRUE (pumpUntil ([&] { return page->hasKeyboardFocus (true) && pumpPosted() && page->hasKeyboardFocus (true); }));
    auto* f = juce::Component::getCurrentlyFocusedComponent();
    EXPECT_TRUE (page->hasKeyboardFocus (true)) << (f == nullptr ? juce::String ("none") : f->getName() + " " + typeid (*f).name()) << " showing " << lcd.isShowing();
    press (juce::KeyPress ('1', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (page->getOuterTabs().getCurrentTabIndex(), 0);
}

TEST (EditorWindow, AMappingFileThatCannotBeLoadedIsReportedAndChangesNothing)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    const auto before = page->getContext().document.getTree().createCopy();

    const juce::TemporaryFile bad (".korvel");
    ASSERT_TRUE (bad.getFile().replaceWithText ("<slots current=\"0\"><slot/></slots>"));
    page->loadFile (bad.getFile());
    const auto shown = shownAlerts();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_TRUE (page->getLastMessage().startsWith ("Error: Could not load mapping data: ")) << page->getLastMessage();
    EXPECT_TRUE (page->getContext().document.getTree().isEquivalentTo (before));
    dismissAlerts();

    // A good one loads, and saving reports success.
    const juce::TemporaryFile good (".korvel");
    page->saveFile (good.getFile());
    ASSERT_EQ (shownAlerts().size(), 1u);
    EXPECT_EQ (page->getLastMessage(), "SAVE FILE successfully!");
    dismissAlerts();
    page->loadFile (good.getFile());
    ASSERT_TRUE (pumpPosted()); // whatever the load posted has been handled
    EXPECT_TRUE (alerts().empty());

    // A name without extension gets ".korvel".
    const auto plain = good.getFile().getSiblingFile ("korvel-test-plain-name");
    page->saveFile (plain);
    EXPECT_EQ (shownAlerts().size(), 1u);
    dismissAlerts();
    EXPECT_TRUE (plain.withFileExtension ("korvel").existsAsFile());
    plain.withFileExtension ("korvel").deleteFile();
}

TEST (EditorWindow, TheAboutBoxNamesTheEditorAndSitsOnIt)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    window.setTopLeftPosition (128, 90);
    ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
    ASSERT_EQ (window.getScreenPosition(), juce::Point<int> (128, 90));
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    // What a click on the logo, at the window's top left corner, does.
    korvel::ArvixLogo::showAbout (&page->getLogo());
    const auto shown = shownAlerts();
    ASSERT_EQ (shown.size(), 1u);
    auto* about = shown[0];
    EXPECT_EQ (about->getName(), "Dorna Korvel V" KORVEL_PROJECT_VERSION);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_TRUE (screen.contains (about->getScreenBounds())) << about->getScreenBounds().toString();
    EXPECT_NEAR (about->getScreenBounds().getCentreX(), window.getScreenBounds().getCentreX(), 2);
    dismissAlerts();
}

TEST (EditorWindow, FirmwareUpgradeOpensTheWizardWithTheDeviceLinkPaused)
{
    korvel::test::ScratchShell shell;
    MainAppWindow window (mainWindowTitle(), shell.registry, [] {});
    ASSERT_TRUE (korvel::test::waitUntilOnScreen (window));
    auto* page = pageOf (window);
    ASSERT_NE (page, nullptr);
    auto& link = page->getContext().link;
    ASSERT_TRUE (pumpUntil ([&] { return page->hasKeyboardFocus (true); })) << "the page takes the keys";

    // F does what the button does: the hub warning first, then the wizard.
    korvel::test::pressKey (*page, juce::KeyPress ('f'));
    const auto warnings = shownAlerts();
    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings[0]->getName(), "Firmware Upgrader about to start");
    warnings[0]->exitModalState (1);
    ASSERT_TRUE (pumpUntil ([&] { return page->getWizards().get() != nullptr; }));
    auto* wizard = page->getWizards().get();
    EXPECT_TRUE (link.isPaused());

    // A second F while it is open opens nothing more (once what it posted has been handled).
    page->startFirmwareUpgrade();
    ASSERT_TRUE (pumpPosted());
    EXPECT_EQ (page->getWizards().get(), wizard);
    EXPECT_TRUE (alerts().empty());

    wizard->userTriedToCloseWindow();
    EXPECT_TRUE (pumpUntil ([&] { return page->getWizards().get() == nullptr; }));
    EXPECT_TRUE (pumpUntil ([&] { return ! link.isPaused(); }));
}
