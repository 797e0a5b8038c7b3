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
        setContentOwned (wizard.release(), true);
        centreOnOwner (getWidth(), getHeight());
        addToDesktop();
    }

    void closeButtonPressed() override
    {
        if (auto* wizard = getWizard())
            wizard->userTriedToCloseWindow();
    }

    // Keys that reach the window itself (nothing inside has the focus) are the wizard's.
    bool keyPressed (const juce::KeyPress& key) override
    {
        auto* wizard = getWizard();
        if (wizard != nullptr && ! wizard->hasKeyboardFocus (true))
            return wizard->keyPressed (key);
        return DialogWindow::keyPressed (key);
    }

    FirmwareUpgradeComponent* getWizard() const { return dynamic_cast<FirmwareUpgradeComponent*> (getContentComponent()); }
};

// Polls until no step runs, then calls its function once and deletes itself.
class IdleWaiter : private juce::Timer
{
public:
    explicit IdleWaiter (std::function<void()> f) : fn (std::move (f)) { startTimer (50); }

private:
    void timerCallback() override
    {
        if (isStepRunning())
            return;
        stopTimer();
        auto f = std::move (fn);
        delete this;
        f();
    }

    std::function<void()> fn;
};
} // namespace

void showWizard (std::unique_ptr<FirmwareUpgradeComponent> wizard, juce::Component* parent, std::function<void (int)> onClose)
{
    const juce::Component::SafePointer<FirmwareUpgradeComponent> shown (wizard.get());
    auto* window = new WizardWindow (std::move (wizard), parent);
    window->setVisible (true);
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

void runWizardDialogModal (ports::MidiPorts& ports, int pid, juce::Component* parent, bool warnAboutHubs, bool download, bool,
                           DeviceLinkControl* link, std::function<void (int)> onClose, std::shared_ptr<ToolChoiceStore> toolChoice)
{
    const juce::Component::SafePointer<juce::Component> safeParent (parent);
    const auto open = [=, &ports] {
        showWizard (std::make_unique<FirmwareUpgradeComponent> (ports, pid, download, link, UpgradeSession::Options { {}, toolChoice }),
                    safeParent.getComponent(), onClose);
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

// The desktop's own list of windows tells; nothing of ours keeps track.
FirmwareUpgradeComponent* getOpenWizard()
{
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* window = dynamic_cast<WizardWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (auto* wizard = window->getWizard())
                return wizard;
    return nullptr;
}

bool isStepRunning()
{
    auto* wizard = getOpenWizard();
    return wizard != nullptr && wizard->getRunner().isRunning();
}

void whenIdle (std::function<void()> fn)
{
    if (! isStepRunning())
        juce::MessageManager::callAsync (std::move (fn));
    else
        new IdleWaiter (std::move (fn));
}
} // namespace korvel::FirmwareUpgrade
