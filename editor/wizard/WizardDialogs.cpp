#include "WizardDialogs.h"
#include "DeviceSelectComponent.h"
#include "FirmwareSelectComponent.h"

#include "firmware/FirmwareTexts.h"

namespace arvix::WizardDialogs
{
namespace
{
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
} // namespace

void showBox (juce::Component* over, BoxKind kind, const juce::String& title, const juce::String& text,
              const juce::StringArray& buttons, std::function<void (int)> done)
{
    auto* box = new juce::AlertWindow (title, text, iconFor (kind), over);
    for (int i = 0; i < buttons.size(); ++i)
    {
        const bool first = i == 0, last = i == buttons.size() - 1;
        box->addButton (buttons[i], first ? 1 : (last ? 0 : i + 1),
                        first ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress(),
                        last ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
    }
    box->setDescription (text);
    box->enterModalState (true, juce::ModalCallbackFunction::create ([done] (int result) { done (result); }), true);
}

void showMessage (juce::Component* over, BoxKind kind, const juce::String& title, const juce::String& text, std::function<void()> done)
{
    showBox (over, kind, title, text, { "OK" }, [done] (int) { done(); });
}

void askYesNo (juce::Component* over, const juce::String& title, const juce::String& text, std::function<void (bool)> done)
{
    showBox (over, BoxKind::info, title, text, { "Yes", "No" }, [done] (int result) { done (result != 0); });
}

void launch (juce::Component* over, const juce::String& title, std::unique_ptr<juce::Component> content,
             std::function<void (int, juce::Component&)> done)
{
    juce::DialogWindow::LaunchOptions o;
    o.dialogTitle = title;
    o.content.setOwned (content.release());
    o.componentToCentreAround = over;
    o.escapeKeyTriggersCloseButton = true;
    o.useNativeTitleBar = true;
    o.resizable = false;
    auto* window = o.launchAsync();
    juce::Component::SafePointer<juce::DialogWindow> safe (window);
    juce::ModalComponentManager::getInstance()->attachCallback (
        window, juce::ModalCallbackFunction::create ([safe, done] (int result) {
            if (safe != nullptr && safe->getContentComponent() != nullptr)
                done (result, *safe->getContentComponent());
        }));
}

void chooseDevice (juce::Component* over, int pid, const DeviceList& devices, const juce::String& filter, bool autoAccept,
                   std::function<void (DeviceChoice)> done)
{
    const auto open = [over, pid, devices, filter, autoAccept, done] {
        launch (over, Texts::StrChooseDeviceTitle, std::make_unique<DeviceSelectComponent> (pid, filter, devices, autoAccept),
                [done] (int result, juce::Component& c) {
                    auto choice = static_cast<DeviceSelectComponent&> (c).getChoice();
                    choice.ok = result == 1;
                    done (choice);
                });
    };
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
                choice.index = static_cast<FirmwareSelectComponent&> (c).getSelectedIndex();
                done (choice);
            });
}
} // namespace arvix::WizardDialogs
