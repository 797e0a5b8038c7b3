/*
 * Opens the firmware upgrade wizard as a modal, self-deleting dialog window and tracks it through
 * a WizardHolder. runWizardDialogModal can ask the hub question first, then builds the wizard and
 * hands it to showWizard. showWizard places the wizard in a WizardWindow, records it in the holder
 * and reports the result to onClose asynchronously. The holder's SafePointer goes null once the
 * window deletes the wizard, and whenIdle polls the runner so that queued calls wait for a running
 * step to end.
 */
#include "FirmwareUpgrade.h"
#include "FirmwareUpgradeComponent.h"
#include "WizardDialogs.h"

#include "editor/OwnedWindow.h"
#include "firmware/FirmwareTexts.h"

namespace korvel::FirmwareUpgrade
{
namespace
{
// The wizard's window, a dialog of the editor's: its close button asks the wizard, which refuses
// while a step runs; Escape belongs to the wizard.
class WizardWindow : public korvel::OwnedWindow<juce::DialogWindow>
{
public:
    WizardWindow (std::unique_ptr<FirmwareUpgradeComponent> wizard, juce::Component* parent)
        : OwnedWindow (parent, Texts::StrUpgradeTitle, juce::Colours::lightgrey, false, false)
    {
        // Built whole before it goes on the desktop: each of these makes JUCE make the native window anew.
        setUsingNativeTitleBar (true);
        setResizable (false, false);
        // From here the window owns the wizard and deletes it with itself; with true it also takes
        // the wizard's size, which centreOnOwner then uses.
        setContentOwned (wizard.release(), true);
        centreOnOwner (getWidth(), getHeight());
        addToDesktop();
    }

    void closeButtonPressed() override
    {
        // The window does not close itself here; the wizard decides through its quit.
        if (auto* wizard = getWizard())
            wizard->userTriedToCloseWindow();
    }

    // Keys that reach the window itself (nothing inside has the focus) are the wizard's.
    bool keyPressed (const juce::KeyPress& key) override
    {
        auto* wizard = getWizard();
        // hasKeyboardFocus (true) also counts the wizard's children, so keys are redirected only
        // when focus sits outside it.
        if (wizard != nullptr && ! wizard->hasKeyboardFocus (true))
            return wizard->getCommandManager().getKeyMappings()->keyPressed (key, wizard);
        return DialogWindow::keyPressed (key);
    }

    FirmwareUpgradeComponent* getWizard() const { return dynamic_cast<FirmwareUpgradeComponent*> (getContentComponent()); }
};

} // namespace

WizardHolder::~WizardHolder() { closeNow(); }

FirmwareUpgradeComponent* WizardHolder::get() const noexcept { return wizard.getComponent(); }

bool WizardHolder::isStepRunning() const { return get() != nullptr && get()->getRunner().isRunning(); }

void WizardHolder::whenIdle (std::function<void()> fn)
{
    if (! isStepRunning())
    {
        // Even when idle, fn runs later and never inside the caller.
        juce::MessageManager::callAsync (std::move (fn));
        return;
    }
    waiting.push_back (std::move (fn));
    // Polled every 50 ms until timerCallback sees that the step is over.
    startTimer (50);
}

void WizardHolder::timerCallback()
{
    if (isStepRunning())
        return;
    stopTimer();
    // The queue is swapped out before calling, so a fn that calls whenIdle again adds to a fresh
    // queue instead of the one being walked.
    for (auto& fn : std::exchange (waiting, {}))
        fn();
}

void WizardHolder::closeNow()
{
    // Deleting the top-level window also deletes the wizard it owns as content.
    if (auto* open = get())
        delete open->getTopLevelComponent();
}

void showWizard (std::unique_ptr<FirmwareUpgradeComponent> wizard, WizardHolder& holder, juce::Component* parent,
                 std::function<void (int)> onClose)
{
    // Taken before ownership moves, so focus is grabbed only if the wizard still exists after the
    // modal call.
    const juce::Component::SafePointer<FirmwareUpgradeComponent> shown (wizard.get());
    holder.wizard = wizard.get();
    auto* window = new WizardWindow (std::move (wizard), parent);
    window->setVisible (true);
    // The final true has JUCE delete the window when it is dismissed.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([onClose] (int result) {
                                 // After the window and the wizard are deleted, and the link has resumed.
                                 juce::MessageManager::callAsync ([onClose, result] {
                                     if (onClose)
                                         onClose (result);
                                 });
                             }),
                             true);
    if (shown != nullptr)
        shown->grabKeyboardFocus();
}

void runWizardDialogModal (ports::MidiPorts& ports, WizardHolder& holder, int pid, juce::Component* parent, bool warnAboutHubs,
                           bool download, bool, DeviceLinkControl* link, std::function<void (int)> onClose,
                           std::shared_ptr<ToolChoiceStore> toolChoice)
{
    // A parent deleted while the hub warning is open yields null rather than a dangling pointer.
    const juce::Component::SafePointer<juce::Component> safeParent (parent);
    const auto open = [=, &ports, &holder] {
        showWizard (std::make_unique<FirmwareUpgradeComponent> (ports, pid, download, link, UpgradeSession::Options { {}, toolChoice }),
                    holder, safeParent.getComponent(), onClose);
    };
    if (! warnAboutHubs)
    {
        open();
        return;
    }
    displayWarningAboutHUBs (safeParent.getComponent(), [=] (bool ok) {
        if (ok)
            open();
        else if (onClose)
            onClose (0);
    });
}

void displayWarningAboutHUBs (juce::Component* over, std::function<void (bool)> answered)
{
    WizardDialogs::showBox (over, BoxKind::info, Texts::StrHubTitle, Texts::StrHubText, { "OK", "Cancel" },
                            [answered] (int result) { answered (result != 0); });
}

} // namespace korvel::FirmwareUpgrade
