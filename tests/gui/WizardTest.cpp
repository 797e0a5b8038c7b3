/*
 * Drives the firmware-upgrade wizard inside its dialog window the way a user would: keys go
 * through the window's peer, message boxes are answered with Return, and the message loop is
 * pumped until the wanted state shows. The fixture opens the wizard through
 * FirmwareUpgrade::showWizard with a link that counts pause and resume calls, and keeps the close
 * result in closedWith. TearDown cancels every modal component and waits for that close before the
 * base fixture is torn down. The tests cover the layout at opening, the mode keys, the hub
 * warning, whole upgrades over the bootloader tool and over MIDI, the device and firmware dialogs,
 * closing and quitting while a step runs, the readability of the progress text, a failed download
 * and the choice of a tool.
 */
#include "support/MessagePump.h"
#include "support/Environment.h"
#include "support/RealInput.h"
#include "support/UpgradeFixture.h"

#include "firmware/DevicePreselect.h"
#include "editor/wizard/DeviceSelectComponent.h"
#include "editor/wizard/FirmwareSelectComponent.h"
#include "editor/wizard/FirmwareUpgrade.h"
#include "editor/wizard/FirmwareUpgradeComponent.h"
#include "sim/SimMidiProduct.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace korvel;

namespace
{
using korvel::test::pumpPosted;

// Returns false on timeout rather than failing by itself, so each caller wraps it in ASSERT or
// EXPECT; the default allows 20 s.
bool waitFor (const std::function<bool()>& pred, int timeoutMs = 20000) { return korvel::test::pumpUntil (pred, timeoutMs); }

// Index 0 is the topmost modal component; the result is null when nothing is modal.
juce::Component* topModal() { return juce::ModalComponentManager::getInstance()->getModalComponent (0); }

// A key pressed in a window, as its peer hands it on.
void press (juce::Component& window, const juce::KeyPress& key)
{
    ASSERT_NE (window.getPeer(), nullptr);
    // Going through the peer routes the key as a real key press would, to the focused component or
    // to the window's own key handling; pumpPosted then runs anything the key posted, such as a
    // click or a title change.
    window.getPeer()->handleKeyPress (key);
    ASSERT_TRUE (pumpPosted());
}

// The link the wizard keeps paused; it notes what the Dorna's bootloader was doing when it resumed.
struct FakeLink : DeviceLinkControl
{
    void pause() override { ++pauses; }
    void resume() override
    {
        ++resumes;
        // onResume runs inside resume, so a test can sample the device's state at the very moment
        // the link is given back.
        if (onResume)
            onResume();
    }
    int pauses = 0, resumes = 0;
    std::function<void()> onResume;
};

class Wizard : public korvel::test::DornaUpgradeTest
{
protected:
    void TearDown() override
    {
        // A wizard still open is cancelled: its close is told to this test, which waits for it.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        // Closing every modal also closes the wizard's dialog; once none is left, its close
        // callback has had the chance to run.
        EXPECT_TRUE (waitFor ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000));
        if (opened)
        {
            // Only open() installs the close callback, so tests that start a dialog by other means
            // skip this wait.
            EXPECT_TRUE (waitFor ([this] { return closedWith != -1; }, 5000)) << "the wizard's close was never told";
        }
        EXPECT_TRUE (pumpPosted());
        // The base fixture goes last, after every modal component and every posted message is
        // gone.
        DornaUpgradeTest::TearDown();
    }

    // The wizard for pid with the stand-in tool (none: it looks for one, keeping a choice in store).
    void open (int pid, bool download, bool withTool = true, std::shared_ptr<ToolChoiceStore> store = nullptr)
    {
        // Reset on each open, so a second open in the same test waits for its own close and not
        // the 0 left by the first.
        closedWith = -1;
        opened = true;
        // With withTool false the tool path is empty, so the session looks for a tool itself and
        // keeps any chosen one in store.
        auto content = std::make_unique<FirmwareUpgradeComponent> (midiPorts, pid, download, &link,
                                                                   UpgradeSession::Options { withTool ? boot->toolPath() : juce::String(), store });
        content->getSession().knobs.waitScale = waitScale;
        content->getSession().knobs.cachesFolderOverride = caches();
        // Runs before showWizard, so a test can change the session before the wizard uses it, for
        // example to register a product in its catalogue.
        if (prepareSession)
            prepareSession (content->getSession());
        FirmwareUpgrade::showWizard (std::move (content), wizards, nullptr, [this] (int r) { closedWith = r; });
        wizard = wizards.get();
        ASSERT_NE (wizard, nullptr);
        // The content sits inside a DialogWindow; keys and close requests are sent to that
        // window's peer.
        window = wizard->findParentComponentOfClass<juce::DialogWindow>();
        ASSERT_NE (window, nullptr);
        // Keys are only sent once the dialog is both showing and modal; pumpPosted then drains the
        // messages posted as it opened.
        ASSERT_TRUE (waitFor ([this] { return window->isShowing() && window->isCurrentlyModal(); }, 5000));
        ASSERT_TRUE (pumpPosted());
    }

    UpgradeRunner& runner() { return wizard->getRunner(); }

    // Answers the message boxes that come up (with their default button) until pred holds.
    template <typename Pred>
    bool answerBoxesUntil (Pred pred, juce::StringArray* seen = nullptr, int timeoutMs = 30000)
    {
        return waitFor (
            [&] {
                // At most one box is answered per pump pass: Return takes the topmost alert's
                // default button, and pred is checked afterwards. seen collects "name:
                // description" in the order the boxes came.
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (topModal()))
                {
                    if (seen != nullptr)
                        seen->add (alert->getName() + ": " + alert->getDescription());
                    press (*alert, juce::KeyPress (juce::KeyPress::returnKey));
                }
                return pred();
            },
            timeoutMs);
    }

    std::vector<bool> enabledButtons()
    {
        std::vector<bool> e;
        // The five step buttons in order; comparing whole vectors checks the full pattern, where {
        // true, false, false, false, false } means only Start.
        for (int i = 0; i < 5; ++i)
            e.push_back (wizard->getStepButton (i).isEnabled());
        return e;
    }

    FakeLink link;
    FirmwareUpgrade::WizardHolder wizards; // after the link: an open wizard goes first
    std::function<void (UpgradeSession&)> prepareSession;
    juce::Component::SafePointer<FirmwareUpgradeComponent> wizard;
    juce::Component::SafePointer<juce::DialogWindow> window;
    int closedWith = -1;
    bool opened = false; // a wizard was opened through open()
};
} // namespace

TEST_F (Wizard, OpensWithItsStepsAndOnlyStartEnabled)
{
    open (2054, true);
    // One pause as the wizard opens; the link stays paused until it closes.
    EXPECT_EQ (link.pauses, 1);
    EXPECT_EQ (window->getName(), "Firmware Upgrade");
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_EQ (wizard->getWidth(), 514);
    EXPECT_EQ (wizard->getHeight(), 450);
    EXPECT_EQ (wizard->getHeadingLabel().getText(), "Upgrade Progress");
    EXPECT_EQ (wizard->getStepButton (3).getButtonText(), "Select Version");
    EXPECT_EQ (wizard->getUpdateNameButton().getBounds(), juce::Rectangle<int> (197, 410, 120, 20));
    EXPECT_EQ (wizard->getStepButton (0).getBounds(), juce::Rectangle<int> (17, 92, 90, 20));
    EXPECT_EQ (wizard->getDescription (0).getBounds(), juce::Rectangle<int> (93, 155, 407, 50));
    EXPECT_EQ (enabledButtons(), (std::vector<bool> { true, false, false, false, false }));
}

TEST_F (Wizard, KeysSwitchModesAndShowTheirMarks)
{
    open (2054, true);
    press (*window, juce::KeyPress ('m'));
    // Each mode key adds its mark to the title and a second press takes it off again; the later
    // marks are appended after the earlier ones.
    EXPECT_EQ (window->getName(), "Firmware Upgrade [M]");
    press (*window, juce::KeyPress ('m'));
    EXPECT_EQ (window->getName(), "Firmware Upgrade");
    EXPECT_EQ (wizard->getStepButton (3).getButtonText(), "Select Version"); // chosen at opening

    press (*window, juce::KeyPress ('t'));
    EXPECT_EQ (window->getName(), "Firmware Upgrade.");
    press (*window, juce::KeyPress ('s'));
    EXPECT_EQ (window->getName(), "Firmware Upgrade.[0/20]");
    press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (wizard->getSession().escapePressed);
    EXPECT_FALSE (wizard->getSession().serialMode);

    press (*window, juce::KeyPress (juce::KeyPress::F1Key));
    // F1 brings up an about box as the topmost modal; Return dismisses it, and the wizard's window
    // is on top again.
    auto* about = dynamic_cast<juce::AlertWindow*> (topModal());
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getName(), "\n\nArvix Firmware Upgrader\n\nV1.68");
    press (*about, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (topModal(), window.getComponent());

    wizard->getUpdateNameButton().triggerClick();
    ASSERT_TRUE (waitFor ([] { return dynamic_cast<juce::AlertWindow*> (topModal()) != nullptr; }, 2000));
    EXPECT_TRUE (dynamic_cast<juce::AlertWindow*> (topModal())->getDescription().contains ("turn it on again"));
}

TEST_F (Wizard, DecliningTheHubWarningOpensNothing)
{
    int result = -1;
    // The hub warning comes before the wizard; Escape declines it, giving 0 with no wizard held
    // and no pause, so the link is only paused once a wizard really opens.
    FirmwareUpgrade::runWizardDialogModal (midiPorts, wizards, 2054, nullptr, true, true, false, &link, [&] (int r) { result = r; });
    auto* warning = dynamic_cast<juce::AlertWindow*> (topModal());
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), "Firmware Upgrader about to start");
    EXPECT_TRUE (warning->getDescription().contains ("Connect ONLY the device you want to update"));
    press (*warning, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitFor ([&] { return result == 0; }, 2000));
    EXPECT_EQ (wizards.get(), nullptr);
    EXPECT_EQ (link.pauses, 0);
}

// From one click on Start to the end, with the firmware from the server; the window keeps handling
// events throughout, and the link stays paused until the wizard is gone.
TEST_F (Wizard, UpgradesTheDornaFromStartToEnd)
{
    korvel::test::LoopbackHttpServer server;
    // The local server serves the catalogue and a 7000-byte image, and the environment variable
    // points the wizard's downloads at it.
    server.serveText ("/firmware.xml", "<firmwares><firmware pid=\"2054\" name=\"Dorna\" version=\"1.08\" fw=\"dorna/dorna_v1.08.bin\"/></firmwares>");
    const auto image = korvel::test::patternImage (7000, 9);
    server.serveBytes ("/dorna/dorna_v1.08.bin", { image.data(), image.size() });
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());

    bool bootloaderLeftWhenResumed = false;
    // Set to true only if the device has left its bootloader by the time the link is resumed.
    link.onResume = [&] { bootloaderLeftWhenResumed = ! boot->isInBootloader(); };
    open (2054, true);

    int ticks = 0;
    // A 20 ms timer on the message thread; when the loop is blocked, its count falls behind the
    // elapsed time.
    struct Ticker : juce::Timer
    {
        int& n;
        explicit Ticker (int& c) : n (c) { startTimer (20); }
        void timerCallback() override { ++n; }
    } ticker (ticks);

    wizard->getStepButton (0).triggerClick();
    ASSERT_TRUE (waitFor ([&] { return runner().isRunning(); }, 2000));
    // The window follows the runner's state in a message of its own.
    EXPECT_TRUE (waitFor ([&] { return enabledButtons() == std::vector<bool> (5, false) || ! runner().isRunning(); }, 5000));
    EXPECT_EQ (enabledButtons(), std::vector<bool> (5, false));

    juce::StringArray boxes;
    const auto started = juce::Time::getMillisecondCounter();
    // A whole run from a single Start click must produce exactly one box, the success box.
    ASSERT_TRUE (answerBoxesUntil ([&] { return ! runner().isRunning(); }, &boxes));
    const auto took = juce::Time::getMillisecondCounter() - started;
    EXPECT_EQ (boxes, juce::StringArray ("Firmware Upgrade Succeeded: Your firmware has been upgraded!"));
    // The digest over the first 7000 bytes of flash must equal the digest of the served image.
    EXPECT_EQ (boot->flashDigest (7000), digestForBytes (image));
    // took / 20 is the number of ticks a free loop would give; more than a third of that is
    // required, so 3000 ms must give more than 50 ticks.
    EXPECT_GT (ticks, (int) took / 20 / 3) << "the message loop stalled during the upgrade";
    // The downloaded image must not be left behind in the caches folder.
    EXPECT_FALSE (caches().getChildFile ("dorna_v1.08.bin").exists());
    EXPECT_TRUE (waitFor ([&] { return enabledButtons() == std::vector<bool> { true, false, false, false, false }; }, 2000));
    // No resume while the wizard is still open, even though the upgrade has ended.
    EXPECT_EQ (link.resumes, 0);

    // Closed like the window manager's close button.
    window->getPeer()->handleUserClosingWindow();
    // The close reports 0, and the link is resumed exactly once.
    ASSERT_TRUE (waitFor ([&] { return closedWith == 0; }, 5000));
    EXPECT_EQ (wizard.getComponent(), nullptr);
    EXPECT_EQ (link.pauses, 1);
    EXPECT_EQ (link.resumes, 1);
    EXPECT_TRUE (bootloaderLeftWhenResumed);
}

// While a step runs the window cannot close; Escape ends the wait for a missing device.
TEST_F (Wizard, EscapeEndsAStepAndOnlyThenTheWindowCloses)
{
    waitScale = 1.0;
    // waitScale of 1.0 together with an unplugged device keeps the first step waiting for the
    // device, which leaves time to try closing.
    dorna->unplug();
    open (2054, true);
    wizard->getStepButton (0).triggerClick();
    ASSERT_TRUE (waitFor ([&] { return runner().isRunning(); }, 2000));
    ASSERT_TRUE (waitFor ([&] {
        const auto title = runner().getTitle();
        // Either waiting text in the runner's title shows that the step has reached the wait for
        // the device.
        return title.contains (Texts::StrWaitingTarget) || title.contains (Texts::StrWaitingMidiTarget);
    }, 5000)) << "waiting for the device";

    // Refused while the step runs: a close is only ever taken when no step runs.
    window->getPeer()->handleUserClosingWindow();
    ASSERT_TRUE (pumpPosted());
    EXPECT_TRUE (runner().isRunning());
    EXPECT_NE (wizard.getComponent(), nullptr);
    // closedWith still being -1 shows that the close callback never ran.
    EXPECT_EQ (closedWith, -1);

    const auto pressed = juce::Time::getMillisecondCounter();
    press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::StringArray boxes;
    // The device dialog comes up with nothing to choose: closed as the user would.
    ASSERT_TRUE (waitFor (
        [&] {
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (topModal()))
            {
                boxes.add (alert->getDescription());
                press (*alert, juce::KeyPress (juce::KeyPress::returnKey));
            }
            else if (auto* dialog = dynamic_cast<juce::DialogWindow*> (topModal()); dialog != nullptr && dialog != window.getComponent())
                press (*dialog, juce::KeyPress (juce::KeyPress::escapeKey));
            return ! runner().isRunning();
        },
        5000));
    // From Escape to the end of the step must take under 3 s, so Escape cuts the wait short
    // instead of running out its time.
    EXPECT_LT (juce::Time::getMillisecondCounter() - pressed, 3000u);
    EXPECT_TRUE (boxes.contains (Texts::StrNoTargetUnit)) << boxes.joinIntoString ("|");
    EXPECT_TRUE (boxes.contains (jstrTarDevcNotFound (2054))) << boxes.joinIntoString ("|");
    EXPECT_FALSE (boxes.contains (Texts::StrUpgraded));

    window->getPeer()->handleUserClosingWindow();
    ASSERT_TRUE (waitFor ([&] { return closedWith == 0; }, 5000));
    EXPECT_EQ (link.resumes, 1);
}

TEST_F (Wizard, DeviceDialogTakesThePortBehindTheChosenEntry)
{
    // Without a filter the first port of the product is preselected.
    const ProductState state;
    // preselected indexes into shown; with no filter the product's first port is chosen.
    const auto dornaList = listDevicesForDialog (midiPorts, 2054, {}, state);
    EXPECT_TRUE (dornaList.found);
    EXPECT_EQ (dornaList.shown[dornaList.preselected], "Dorna Port 1");

    korvel::sim::SimMidiProduct::Options a, b;
    a.startInBootloader = b.startInBootloader = true;
    b.appName = "Arvix Pell B";
    b.firmwarePortName = "Arvix firmware upgrade 2";
    // Both products start in the bootloader, and the second takes another name and firmware port,
    // so both of their ports contain the filter text.
    korvel::sim::SimMidiProduct first (ports, a), second (ports, b);

    const juce::String filter ("Arvix firmware upgrade");
    const auto list = listDevicesForDialog (midiPorts, 2090, filter, state);
    EXPECT_FALSE (list.found); // two ports match the filter: nothing preselected
    EXPECT_EQ (list.preselected, 0);

    DeviceSelectComponent dialog (midiPorts, 2090, filter, state);
    EXPECT_EQ (dialog.getComboBox().getSelectedItemIndex(), 0);
    // The last entry belongs to the second product.
    const auto second_ = dialog.getComboBox().getNumItems() - 1;
    dialog.getComboBox().setSelectedItemIndex (second_, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getLastSelectedDevice(), "Arvix firmware upgrade manager");
    // The shown name and the port behind it differ: the choice keeps the port of the chosen entry,
    // not its label.
    EXPECT_EQ (dialog.getChoice().port, "Arvix firmware upgrade 2");
    EXPECT_EQ (dialog.getChoice().shown, "Arvix firmware upgrade manager");

    // A port in firmware-upgrade mode is there: the Dorna is not preselected.
    EXPECT_FALSE (listDevicesForDialog (midiPorts, 2054, {}, state).found);
}

TEST_F (Wizard, FirmwareDialogOffersEveryEntry)
{
    juce::ValueTree tree ("firmwares");
    for (auto v : { "1.06", "1.07" })
        tree.appendChild (juce::ValueTree ("firmware", { { "pid", 2054 }, { "name", "Dorna" }, { "version", v }, { "fw", "dorna/dorna_v" + juce::String (v) + ".bin" } }), nullptr);
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", "http://127.0.0.1:9/");

    int result = -1, index = -2;
    {
        auto content = std::make_unique<FirmwareSelectComponent> (tree, 0);
        EXPECT_EQ (content->getComboBox().getItemText (0), "Dorna V1.06");
        EXPECT_EQ (content->getComboBox().getItemText (1), "Dorna V1.07");
        // The download link is the base URL followed by the entry's fw path, here for the first
        // entry, which is selected at the start.
        EXPECT_EQ (content->getDownloadUrl().toString (false), "http://127.0.0.1:9/dorna/dorna_v1.06.bin");
        content->getComboBox().setSelectedItemIndex (-1, juce::dontSendNotification);
        // With no selection the link is an empty URL.
        EXPECT_EQ (content->getDownloadUrl(), juce::URL());
        auto* raw = content.get();
        juce::DialogWindow::LaunchOptions o;
        o.content.setOwned (content.release());
        auto* dialog = o.launchAsync();
        // The callback runs when the dialog leaves its modal state and records both its result and
        // the selected index at that moment.
        juce::ModalComponentManager::getInstance()->attachCallback (dialog, juce::ModalCallbackFunction::create ([&, raw] (int r) {
            result = r;
            index = raw->getSelectedIndex();
        }));
        // The click is posted, so the dialog ends only after this scope has closed, while the loop
        // is being pumped.
        raw->getOkButton().triggerClick();
    }
    // "OK" with nothing selected still ends the dialog with 1.
    ASSERT_TRUE (waitFor ([&] { return result != -1; }, 2000));
    EXPECT_EQ (result, 1);
    EXPECT_EQ (index, -1);
}

// A product that takes its firmware over MIDI, step by step by hand: the user confirms the device
// dialogs and the firmware version.
TEST_F (Wizard, UpgradesAMidiProductStepByStep)
{
    korvel::sim::SimMidiProduct product (ports);
    // The session's catalogue must know pid 2090 before the wizard uses it, hence this hook ahead
    // of showWizard.
    prepareSession = [] (UpgradeSession& s) { korvel::sim::SimMidiProduct::registerProduct (s.catalogue); };
    korvel::test::LoopbackHttpServer server;
    server.serveText ("/firmware.xml", "<firmwares><firmware pid=\"2090\" name=\"Pell\" version=\"2.01\" fw=\"pell/pell_v2.01.bin\"/></firmwares>");
    const auto image = korvel::test::patternImage (1800, 4);
    server.serveBytes ("/pell/pell_v2.01.bin", { image.data(), image.size() });
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());

    open (2090, true);
    juce::StringArray dialogs, boxes;
    // Handles one modal per call: alerts get Return, and any other dialog except the wizard's own
    // window gets OK with its preselected entry.
    const auto answerDialogs = [&] {
        auto* modal = topModal();
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal))
        {
            boxes.add (alert->getName() + ": " + alert->getDescription());
            press (*alert, juce::KeyPress (juce::KeyPress::returnKey));
        }
        else if (auto* dialog = dynamic_cast<juce::DialogWindow*> (modal); dialog != nullptr && dialog != window.getComponent())
        {
            dialogs.add (dialog->getName());
            if (auto* devices = dynamic_cast<DeviceSelectComponent*> (dialog->getContentComponent()))
                devices->getOkButton().triggerClick();
            else if (auto* versions = dynamic_cast<FirmwareSelectComponent*> (dialog->getContentComponent()))
                versions->getOkButton().triggerClick();
            EXPECT_TRUE (pumpPosted()); // the click, a posted message, has been handled
        }
    };

    juce::Array<double> shownWhileWriting;
    for (int step = 0; step < 5; ++step)
    {
        // Each step's button is only enabled once the step before it has ended.
        ASSERT_TRUE (waitFor ([&] { return wizard->getStepButton (step).isEnabled(); }, 5000)) << step;
        wizard->getStepButton (step).triggerClick();
        ASSERT_TRUE (waitFor ([&] { return runner().isRunning(); }, 2000));
        ASSERT_TRUE (waitFor ([&] {
            answerDialogs();
            // During the last step every distinct progress value shown is collected, to see
            // whether the bar moves while the image is written.
            if (step == 4)
                shownWhileWriting.addIfNotAlreadyThere (wizard->getShownProgress());
            return ! runner().isRunning();
        }));
        if (step < 4)
        {
            // After each of the first four steps the runner's current step must still be that
            // step's index.
            EXPECT_EQ (runner().getCurrentStep(), step) << boxes.joinIntoString ("|");
        }
    }
    EXPECT_EQ (dialogs, (juce::StringArray { "Choose Your Arvix Device", "Choose Your Arvix Device", "Firmware Version" }));
    EXPECT_EQ (boxes, juce::StringArray ("Firmware Upgrade Succeeded: Your firmware has been upgraded!"));
    EXPECT_EQ (product.flashDigest (1800), digestForBytes (image));
    EXPECT_EQ (product.violations(), 0);
    // The bar moved on block by block while the image was written (step 5 spans 80% to 100%).
    int between = 0;
    for (auto p : shownWhileWriting)
        between += p > 0.81 && p < 0.99 ? 1 : 0;
    EXPECT_GE (between, 2) << shownWhileWriting.size();
}

// A quit request made while a step runs is served once the step has ended.
TEST_F (Wizard, QuitWaitsForARunningStep)
{
    waitScale = 1.0;
    dorna->unplug();
    open (2054, true);
    wizard->getStepButton (0).triggerClick();
    // Waits on the holder's own view of the step, the same one whenIdle relies on.
    ASSERT_TRUE (waitFor ([&] { return wizards.isStepRunning(); }, 2000));

    bool quitServed = false, stepWasRunning = true;
    // The callback is held until no step runs, then called; stepWasRunning records what the holder
    // reported at that moment.
    wizards.whenIdle ([&] {
        quitServed = true;
        stepWasRunning = wizards.isStepRunning();
    });
    // Not served while the step still runs (the device is missing: it waits for it).
    ASSERT_TRUE (pumpPosted());
    EXPECT_TRUE (wizards.isStepRunning());
    EXPECT_FALSE (quitServed);
    // Escape ends the wait for the device, and the dialogs that follow are closed, so the step can
    // end.
    press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitFor (
        [&] {
            if (auto* modal = dynamic_cast<juce::DialogWindow*> (topModal()); modal != nullptr && modal != window.getComponent())
                press (*modal, juce::KeyPress (juce::KeyPress::escapeKey));
            else if (auto* alert = dynamic_cast<juce::AlertWindow*> (topModal()))
                press (*alert, juce::KeyPress (juce::KeyPress::returnKey));
            return quitServed;
        },
        10000));
    EXPECT_FALSE (stepWasRunning);
}

namespace
{
// WCAG's relative luminance and contrast ratio.
double luminance (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v) {
        const auto s = v / 255.0;
        // Turns an 8-bit channel into linear light: up to 0.03928 it is divided by 12.92, above
        // that it is raised to the power 2.4, so 0 maps to 0 and 255 to 1.
        return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so white has luminance 1 and black has 0.
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    // The result ranges from 1 for equal colours to 21 for white on black, since (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

// The strongest contrast any pixel of the rectangle has against the colour behind it.
double textContrast (const juce::Image& image, juce::Rectangle<int> area, juce::Colour behind)
{
    // Starting at 1 means an area with no pixel different from the background gives 1; the maximum
    // is set by the pixels of the text.
    double best = 1.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, contrast (image.getPixelAt (x, y), behind));
    return best;
}

} // namespace

// The percentage reads over the bar and over the track alike (it was dark grey on blue).
TEST_F (Wizard, ProgressTextIsReadable)
{
    open (2054, true);
    // The bar's own look, noting the value it draws: JUCE's bar moves towards a new value over a few
    // of its timer's steps.
    struct DrawnProgress : ProgressBarLook
    {
        void drawProgressBar (juce::Graphics& g, juce::ProgressBar& b, int w, int h, double p, const juce::String& text) override
        {
            drawn = p;
            ProgressBarLook::drawProgressBar (g, b, w, h, p, text);
        }
        double drawn = -1.0;
    } look;
    auto& bar = wizard->getProgressBar();
    bar.setLookAndFeel (&look);
    runner().setStepProgress (2, 1, 2); // 50%: the text sits half on the bar, half on the track
    juce::Image shot;
    // A new snapshot is taken on each pass until the value the look last drew equals the shown
    // progress, so the shot shows the bar after its animation has reached the target.
    const bool atHalf = waitFor ([&] {
        shot = bar.createComponentSnapshot (bar.getLocalBounds());
        return wizard->getShownProgress() > 0.0 && look.drawn == wizard->getShownProgress();
    }, 5000);
    // The look is detached before the assert can return, because it is a local that goes away with
    // the test while the bar lives on in the wizard.
    bar.setLookAndFeel (nullptr);
    ASSERT_TRUE (atHalf) << look.drawn << " drawn of " << wizard->getShownProgress();
    EXPECT_NEAR (look.drawn, 0.5, 0.01);
    const int w = shot.getWidth(), h = shot.getHeight(), mid = h / 2;
    // w / 5 lies inside the filled half and 4w / 5 inside the track; equal colours would mean the
    // bar was not drawn at 50%.
    const auto fill = shot.getPixelAt (w / 5, mid), track = shot.getPixelAt (w * 4 / 5, mid);
    ASSERT_NE (fill, track) << "the bar is not drawn at 50%";
    // A 50-pixel-wide box around the centre, covering the middle half of the height, where the
    // percentage text is drawn.
    const juce::Rectangle<int> text (w / 2 - 25, h / 4, 50, h / 2);
    // The left half of the text is measured against the fill and the right half against the track,
    // leaving out 2 pixels either side of the centre where the bar ends; each side must reach a
    // ratio of 4.5.
    EXPECT_GE (textContrast (shot, text.withRight (w / 2 - 2), fill), 4.5);
    EXPECT_GE (textContrast (shot, text.withLeft (w / 2 + 2), track), 4.5);
}

// In automatic mode a download that fails is said with its reason first; then the file chooser is
// offered, and after Cancel the title no longer says that anything is being downloaded.
TEST_F (Wizard, AFailedDownloadIsSaidThenTheChooserOffered)
{
    korvel::test::LoopbackHttpServer server;
    // The server lists the image but does not serve it, so the download returns 404.
    server.serveText ("/firmware.xml", "<firmwares><firmware pid=\"2054\" name=\"Dorna\" version=\"1.08\" fw=\"dorna/dorna_v1.08.bin\"/></firmwares>");
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    open (2054, true);

    juce::StringArray seen;
    juce::String titleWhileAsked;
    wizard->getStepButton (0).triggerClick();
    ASSERT_TRUE (waitFor ([&] { return runner().isRunning(); }, 2000));
    ASSERT_TRUE (waitFor ([&] {
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (topModal()))
        {
            seen.add ("box " + alert->getName() + ": " + alert->getDescription());
            press (*alert, juce::KeyPress (juce::KeyPress::returnKey));
        }
        else if (auto* files = dynamic_cast<juce::FileChooserDialogBox*> (topModal()))
        {
            // The window's title is noted while the chooser is up, then Cancel is pressed and its
            // posted click is handled.
            seen.add ("file chooser " + files->getName());
            titleWhileAsked = window->getName();
            if (auto* cancel = korvel::test::findButton (*files, "Cancel"))
                cancel->triggerClick();
            EXPECT_TRUE (pumpPosted());
        }
        return ! runner().isRunning();
    }));
    ASSERT_EQ (seen.size(), 2) << seen.joinIntoString ("|");
    EXPECT_EQ (seen[0], "box Firmware Upgrade: Could not download firmware file\n\nHTTP status 404 for " + server.baseUrl() + "dorna/dorna_v1.08.bin");
    EXPECT_EQ (seen[1], "file chooser Choose The Firmware File");
    EXPECT_FALSE (titleWhileAsked.contains ("being downloaded")) << titleWhileAsked;
    EXPECT_TRUE (waitFor ([&] { return window->getName() == "Firmware Upgrade"; }, 2000)) << window->getName();
    // No write-memory command reached the tool, so nothing was written after the cancel.
    EXPECT_EQ (toolCommands ("write-memory"), 0);
}

// Without a tool the wizard says which one it needs and where it looked; "Locate..." chooses one,
// which is kept for the next opening and used at once.
TEST_F (Wizard, LocateChoosesTheBootloaderTool)
{
    // With the variable cleared, the tool can only be found in the other places the wizard
    // searches, or through Locate.
    korvel::test::clearEnvironment (toolEnvironmentVariable);
    korvel::test::LoopbackHttpServer server;
    server.serveText ("/firmware.xml", "<firmwares><firmware pid=\"2054\" name=\"Dorna\" version=\"1.08\" fw=\"dorna/dorna_v1.08.bin\"/></firmwares>");
    const auto image = korvel::test::patternImage (7000, 9);
    server.serveBytes ("/dorna/dorna_v1.08.bin", { image.data(), image.size() });
    korvel::test::setEnvironment ("KORVEL_FIRMWARE_URL", server.baseUrl().toRawUTF8());
    auto store = std::make_shared<korvel::test::RememberedTool>();
    open (2054, true, false, store);
    ASSERT_TRUE (wizard->getLocateButton().isVisible());
    EXPECT_EQ (wizard->getLocateButton().getButtonText(), "Locate...");

    juce::StringArray boxes;
    wizard->getStepButton (0).triggerClick();
    ASSERT_TRUE (waitFor ([&] { return runner().isRunning(); }, 2000));
    ASSERT_TRUE (answerBoxesUntil ([&] { return ! runner().isRunning(); }, &boxes));
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_TRUE (boxes[0].startsWith ("Firmware Upgrade: Lacked of upgrade tool!\n\n")) << boxes[0];
    // The box lists the places it looked, the variable marked as unset and the PATH.
    EXPECT_TRUE (boxes[0].contains ("- KORVEL_BLHOST (none)")) << boxes[0];
    EXPECT_TRUE (boxes[0].contains ("- PATH: ")) << boxes[0];
    // Without a tool the step ends before any upgrade request reaches the device.
    EXPECT_EQ (dorna->getUpgradeRequests(), 0);

    wizard->toolChosen (juce::File (boot->toolPath()));
    // The chosen tool is kept in store and shown in the Locate button's tooltip at once, before
    // any step runs.
    EXPECT_EQ (store->kept, boot->toolPath());
    EXPECT_TRUE (wizard->getLocateButton().getTooltip().contains (boot->toolPath()));
    // Confirmed at once, in a box of its own.
    ASSERT_TRUE (answerBoxesUntil ([] { return topModal() == nullptr || dynamic_cast<juce::AlertWindow*> (topModal()) == nullptr; }, &boxes));
    ASSERT_EQ (boxes.size(), 2);
    EXPECT_TRUE (boxes[1].startsWith ("Bootloader tool: ") && boxes[1].contains (boot->toolPath())) << boxes[1];

    boxes.clear();
    wizard->getStepButton (0).triggerClick();
    ASSERT_TRUE (waitFor ([&] { return runner().isRunning(); }, 2000));
    ASSERT_TRUE (answerBoxesUntil ([&] { return ! runner().isRunning(); }, &boxes));
    EXPECT_EQ (boxes, juce::StringArray ("Firmware Upgrade Succeeded: Your firmware has been upgraded!"));
    EXPECT_EQ (boot->flashDigest (7000), digestForBytes (image));

    // The next opening finds the tool chosen before.
    window->getPeer()->handleUserClosingWindow();
    ASSERT_TRUE (waitFor ([&] { return closedWith == 0; }, 5000));
    // A new wizard with the same store and no tool path takes the tool kept there.
    open (2054, true, false, store);
    EXPECT_EQ (wizard->getSession().tool.getToolPath(), boot->toolPath());
}
