/*
 * Turns the wizard's questions into asynchronous modal windows. Message boxes go through AlertBox
 * with an icon chosen by kind, and the two choosers wrap their content component in a StepDialog
 * that launch puts on the desktop and makes modal. Each answer reaches its caller through the
 * modal callback, which reads the dialog's content back after the user has answered, so
 * chooseDevice and chooseFirmware cast that content back to the component they built. chooseDevice
 * first shows a plain notice when no device was found, and opens the chooser once that notice is
 * dismissed.
 */
#include "WizardDialogs.h"
#include "DeviceSelectComponent.h"
#include "FirmwareSelectComponent.h"

#include "editor/AlertBox.h"
#include "firmware/FirmwareTexts.h"

namespace korvel::WizardDialogs
{
namespace
{
// Plain boxes, and any kind not listed, get no icon.
juce::MessageBoxIconType iconFor (BoxKind kind)
{
    switch (kind)
    {
        case BoxKind::info: return juce::MessageBoxIconType::InfoIcon;
        case BoxKind::warning: return juce::MessageBoxIconType::WarningIcon;
        case BoxKind::plain: break;
    }
    return juce::MessageBoxIconType::NoIcon;
}

// A question of the wizard's in a window of its own, a dialog of the window it is asked over; Escape
// and the close button close it.
class StepDialog : public korvel::OwnedWindow<juce::DialogWindow>
{
public:
    StepDialog (juce::Component* over, const juce::String& title, std::unique_ptr<juce::Component> content)
        : OwnedWindow (over, title, juce::Colours::lightgrey, true, false)
    {
        // Built whole before it goes on the desktop: each of these makes JUCE make the native window anew.
        setUsingNativeTitleBar (true);
        setResizable (false, false);
        setContentOwned (content.release(), true);
        // Centring comes after setContentOwned, whose second argument sizes the window to its
        // content, so getWidth and getHeight are already the final size.
        centreOnOwner (getWidth(), getHeight());
        addToDesktop();
    }

    // Only hides the window: hiding a modal component ends its modal state, so the callback sees
    // the closed result 0, and the window is then deleted as launch asked.
    void closeButtonPressed() override { setVisible (false); }
};
} // namespace

void showBox (juce::Component* over, BoxKind kind, const juce::String& title, const juce::String& text,
              const juce::StringArray& buttons, std::function<void (int)> done)
{
    korvel::AlertBox::show (over, title, text, iconFor (kind), buttons, std::move (done));
}

void showMessage (juce::Component* over, BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done)
{
    // Whichever button is pressed, done is called with no argument.
    showBox (over, kind, title, text, { "OK" }, [done] (int) { done(); });
}

void askYesNo (juce::Component* over, const juce::String& title, const juce::String& text, std::function<void (bool)> done)
{
    // Yes is the first button and gives 1; No and Escape both give 0, so only Yes answers true.
    showBox (over, BoxKind::info, title, text, { "Yes", "No" }, [done] (int result) { done (result != 0); });
}

void launch (juce::Component* over, const juce::String& title, std::unique_ptr<juce::Component> content,
             std::function<void (int, juce::Component&)> done)
{
    // Made with new and never deleted here: the last argument of enterModalState below makes the
    // modal manager delete the window when it is dismissed.
    auto* window = new StepDialog (over, title, std::move (content));
    juce::Component::SafePointer<juce::DialogWindow> safe (window);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safe, done] (int result) {
                                 // done is skipped when the window or its content is already gone
                                 // by the time the modal callback runs.
                                 if (safe != nullptr && safe->getContentComponent() != nullptr)
                                     done (result, *safe->getContentComponent());
                             }),
                             true);
}

void chooseDevice (juce::Component* over, int pid, const DeviceList& devices, const juce::String& filter, bool autoAccept,
                   std::function<void (DeviceChoice)> done)
{
    // Everything is captured by value, so the chooser can still open after this function has
    // returned, as the callback of the notice below.
    const auto open = [over, pid, devices, filter, autoAccept, done] {
        launch (over, Texts::StrChooseDeviceTitle, std::make_unique<DeviceSelectComponent> (pid, filter, devices, autoAccept),
                [done] (int result, juce::Component& c) {
                    auto choice = static_cast<DeviceSelectComponent&> (c).getChoice();
                    // Only a modal result of 1 counts as accepted; 0 from Escape or the close
                    // button leaves ok false.
                    choice.ok = result == 1;
                    done (choice);
                });
    };
    // With no device found the chooser still opens, but only after the user dismisses the notice.
    if (devices.found)
        open();
    else
        showMessage (over, BoxKind::plain, {}, Texts::StrNoTargetUnit, open);
}

void chooseFirmware (juce::Component* over, const juce::ValueTree& firmwares, int selectedIndex, bool autoAccept,
                     std::function<void (FirmwareChoice)> done)
{
    launch (over, Texts::StrVersionTitle, std::make_unique<FirmwareSelectComponent> (firmwares, selectedIndex, autoAccept),
            [done] (int result, juce::Component& c) {
                FirmwareChoice choice;
                choice.ok = result == 1;
                // The index is read even when the dialog was cancelled; ok tells the caller
                // whether to use it.
                choice.index = static_cast<FirmwareSelectComponent&> (c).getSelectedIndex();
                done (choice);
            });
}
} // namespace korvel::WizardDialogs
