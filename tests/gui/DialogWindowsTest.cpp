// Every window the editor opens over its own is a dialog of it, as the window manager reads it: the
// dialog window type and WM_TRANSIENT_FOR the editor's window (the wizard's questions: the wizard's
// window), so a tiling window manager floats it and never squashes the editor to make room.
// The window managers themselves are in tests/scripts/dialog-windows.sh.
#include "support/ScratchShell.h"
#include "support/X11Hints.h"

#include "editor/AlertBox.h"
#include "editor/EditorCommands.h"
#include "editor/MidiEntryDialog.h"
#include "editor/pages/KeyEntryWindow.h"
#include "editor/wizard/FirmwareUpgrade.h"
#include "editor/wizard/FirmwareUpgradeComponent.h"
#include "editor/wizard/WizardDialogs.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
using test::pumpPosted;
using test::pumpUntil;

void* nativeWindowOf (juce::Component& c) { return c.getPeer() != nullptr ? c.getPeer()->getNativeHandle() : nullptr; }

juce::Component* topModal()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent (0) : nullptr;
}

class DialogWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<MainAppWindow> (mainWindowTitle(), shell.registry, [] {});
        ASSERT_TRUE (pumpUntil ([&] { return test::pageOf (*window) != nullptr && window->isShowing(); }));
        page = test::pageOf (*window);
        page->setUseDesktopChooser (false);
        editorWindow = nativeWindowOf (*window);
        ASSERT_NE (editorWindow, nullptr);
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        EXPECT_TRUE (pumpUntil ([] { return topModal() == nullptr; }));
        window.reset();
        EXPECT_TRUE (pumpPosted());
    }

    // The window is a dialog, and belongs to `owner`'s native window.
    static void expectDialogOf (juce::Component* dialog, void* owner, const char* what)
    {
        SCOPED_TRACE (what);
        ASSERT_NE (dialog, nullptr) << "it did not open";
        auto* native = nativeWindowOf (*dialog);
        ASSERT_NE (native, nullptr);
        const auto types = test::x11::windowTypes (native);
        ASSERT_FALSE (types.empty());
        EXPECT_EQ (types.back(), "_NET_WM_WINDOW_TYPE_DIALOG");
        EXPECT_EQ (test::x11::transientFor (native), owner);
    }

    test::ScratchShell shell;
    std::unique_ptr<MainAppWindow> window;
    MainComp* page = nullptr;
    void* editorWindow = nullptr;
};
} // namespace

TEST_F (DialogWindows, ThePanelsAndBoxesOfTheEditor)
{
    // Closing: a panel hides, a modal box is dismissed.
    const auto close = [] (juce::Component* w) {
        if (w == nullptr)
            return;
        const juce::Component::SafePointer<juce::Component> closing (w);
        if (w->isCurrentlyModal (false))
        {
            w->exitModalState (0);
            EXPECT_TRUE (pumpUntil ([&] { return closing == nullptr || ! closing->isCurrentlyModal (false); }));
        }
        else
            w->setVisible (false);
        EXPECT_TRUE (pumpPosted());
    };

    page->showHelp();
    expectDialogOf (page->getHelpWindow(), editorWindow, "Help");
    close (page->getHelpWindow());

    page->invoke (EditorCommands::midiMonitor);
    expectDialogOf (page->getMidiMonitor(), editorWindow, "the MIDI monitor");
    close (page->getMidiMonitor());

    struct Box
    {
        const char* what;
        std::function<void()> open;
    };
    const Box boxes[] = {
        { "a message box", [&] { page->invoke (EditorCommands::cpuInfo); } },
        { "the About box", [&] { ArvixLogo::showAbout (&page->getLogo()); } },
        { "New hotkey", [&] { KeyEntryWindow::open (page, {}); } },
        { "the hub warning", [&] { korvel::FirmwareUpgrade::displayWarningAboutHUBs (page, [] (bool) {}); } },
        { "the settings box", [&] { AlertBox::show (window.get(), "Settings not saved", "text", juce::MessageBoxIconType::WarningIcon, { "Quit" }); } },
    };
    for (const auto& b : boxes)
    {
        b.open();
        ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; })) << b.what;
        expectDialogOf (topModal(), editorWindow, b.what);
        close (topModal());
        ASSERT_TRUE (pumpUntil ([] { return topModal() == nullptr; })) << b.what;
    }

    page->invoke (EditorCommands::loadFile);
    ASSERT_TRUE (pumpUntil ([&] { return page->getFileChoice() != nullptr && page->getFileChoice()->getBox() != nullptr; }));
    expectDialogOf (page->getFileChoice()->getBox(), editorWindow, "the file chooser");
    close (page->getFileChoice()->getBox());
}

TEST_F (DialogWindows, TheMidiEntryDialog)
{
    // It opens only when the Dorna's port is there: the simulated one's.
    shell.simulation.start();
    ASSERT_TRUE (pumpUntil ([&] {
        EXPECT_TRUE (test::tickAndSettle (shell.core.link()));
        return shell.core.link().getDevicePort().isNotEmpty();
    }, 10000));
    MidiEntryDialog::open (shell.core.link(), page);
    ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }));
    EXPECT_EQ (topModal()->getName(), "Input MIDI/SYSEX");
    expectDialogOf (topModal(), editorWindow, "the MIDI entry dialog");
    topModal()->exitModalState (1);
    EXPECT_TRUE (pumpUntil ([] { return topModal() == nullptr; }));
    shell.simulation.stop();
}

// The wizard belongs to the editor; its own questions belong to the wizard.
TEST_F (DialogWindows, TheFirmwareWizardAndItsQuestions)
{
    auto content = std::make_unique<korvel::FirmwareUpgradeComponent> (shell.core.midiPorts, 2054, false, nullptr, korvel::UpgradeSession::Options { {}, nullptr });
    content->setUseDesktopChooser (false);
    korvel::FirmwareUpgrade::showWizard (std::move (content), page->getWizards(), page);
    auto* wizard = page->getWizards().get();
    ASSERT_NE (wizard, nullptr);
    auto* wizardWindow = wizard->getTopLevelComponent();
    ASSERT_TRUE (pumpUntil ([&] { return wizardWindow->isShowing(); }));
    expectDialogOf (wizardWindow, editorWindow, "the wizard");
    void* wizardNative = nativeWindowOf (*wizardWindow);

    wizard->getUpdateNameButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }));
    expectDialogOf (topModal(), wizardNative, "the wizard's message box");
    topModal()->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return topModal() == wizardWindow; }));

    ASSERT_TRUE (wizard->getLocateButton().isVisible());
    wizard->getLocateButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return wizard->getFileChoice() != nullptr && wizard->getFileChoice()->getBox() != nullptr; }));
    expectDialogOf (wizard->getFileChoice()->getBox(), wizardNative, "Locate...");
    wizard->getFileChoice()->getBox()->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return topModal() == wizardWindow; }));

    korvel::DeviceList devices;
    devices.shown = { "Dorna" };
    devices.ports = { "Dorna" };
    devices.acceptable = { true };
    devices.found = true;
    korvel::WizardDialogs::chooseDevice (wizard, 2054, devices, {}, false, [] (korvel::DeviceChoice) {});
    ASSERT_TRUE (pumpUntil ([&] { return dynamic_cast<juce::DialogWindow*> (topModal()) != nullptr && topModal() != wizardWindow; }));
    expectDialogOf (topModal(), wizardNative, "the device list");
}

// JUCE makes a window's native window anew when its style changes (here: a native title bar, then
// resizability). One that is still hidden stays unmapped until it is shown: mapped at once, the help
// panel was placed by the window manager before it had its size and place.
TEST (HiddenWindows, StayUnmappedWhenMadeAnew)
{
    juce::DocumentWindow window ("hidden", juce::Colours::grey, juce::DocumentWindow::closeButton, true);
    window.setUsingNativeTitleBar (true);
    window.setResizable (false, false);
    window.setSize (300, 200);
    // A window is mapped inside the calls above or not at all; whatever they posted has been handled,
    // and a round trip on JUCE's own connection to the X server (the pointer's place) has delivered
    // every request JUCE made before the map state is read on another connection.
    ASSERT_TRUE (pumpPosted());
    juce::Desktop::getMousePosition();
    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_FALSE (test::x11::isMapped (window.getPeer()->getNativeHandle()));

    window.setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return test::x11::isMapped (window.getPeer()->getNativeHandle()); }));
}
