#include "MappableButton.h"

#include "link/Host.h"
#include "model/DisplayTexts.h"

namespace NsDorna
{
namespace
{
bool flag (const juce::ValueTree& t, const juce::Identifier& id) { return (int) t.getProperty (id) != 0; }
juce::String text (const juce::ValueTree& t, const juce::Identifier& id) { return t.getProperty (id).toString(); }
} // namespace

MappableButton::MappableButton (const juce::String& t) : juce::TextButton (t) {}

void MappableButton::updateText() { setLabelText (getLabelText()); }

juce::String MappableButton::getLabelText() { return textOfControl (controlId); }

void MappableButton::setLabelText (const juce::String& t)
{
    if (label != nullptr)
        label->setText (t, juce::dontSendNotification);
    else
        setButtonText (t);
}

void MappableButton::setMapping (juce::ValueTree ctl)
{
    controlId = ctl.getProperty (Tags::id);
    updateText();
}

juce::String textOfControl (int cid)
{
    auto* host = Host::getInstance();
    if (host == nullptr)
        return {};
    const auto store = host->getCtlStore();
    const auto mode = store.getCtlMode();
    auto t = store.getControl (cid);
    const int owner = t.getProperty (Tags::lockBy, MyConf::CidNil);
    if (owner != MyConf::CidNil)
        t = store.getControl (owner);
    if (! mode.isValid())
        return {};

    const CtlValueType vt (text (t, Tags::valueType));
    switch ((int) vt)
    {
        case CtlValueType::func:
        case CtlValueType::hui:
            return text (t, Tags::name);
        case CtlValueType::hotkey:
        {
            const auto& k1 = Tags::hotkey (0);
            const auto& k2 = Tags::hotkey (1);
            const auto& k3 = Tags::hotkey (2);
            return Defa::getHotkeyText (flag (t, k1.ctrl), flag (t, k1.shift), flag (t, k1.alt), flag (t, k1.cmd), text (t, k1.keyName),
                                        flag (t, k2.ctrl), flag (t, k2.shift), flag (t, k2.alt), flag (t, k2.cmd), text (t, k2.keyName),
                                        flag (t, k3.ctrl), flag (t, k3.shift), flag (t, k3.alt), flag (t, k3.cmd), text (t, k3.keyName),
                                        text (t, Tags::name), 1)
                .trim();
        }
        case CtlValueType::midi:
            return Defa::getMidiName (MsgType (text (t, Tags::type)).getTypeValue(), t.getProperty (Tags::chan),
                                      t.getProperty (Tags::value), text (t, Tags::name));
        default:
            return {};
    }
}

void setMappableToolTip (MappableButton* button)
{
    auto* host = Host::getInstance();
    if (button == nullptr || host == nullptr)
        return;
    const auto map = host->getCurrentMap();
    const int slot = map.getProperty (Tags::current, MyConf::baseSlotID);
    if (! juce::isPositiveAndBelow (slot, 3))
        return;
    const int mode = map.getChild (slot).getProperty (Tags::current, 1);
    const auto modeNode = map.getChild (slot).getChild (mode - 1);
    button->setTooltip (modeNode.isValid() ? button->getLabelText() : juce::String());
}
} // namespace NsDorna
