/*
 * Builds the text a control shows on a slot, after first checking the slot's mode. A slot of −1
 * means the current slot. A locked control shows its owner's settings, and the text is built
 * according to the control's value type.
 */
#include "ControlText.h"

#include "model/DisplayTexts.h"

namespace korvel
{
namespace
{
// Any property that converts to a non-zero integer counts as set; a missing property reads as 0.
bool flag (const juce::ValueTree& t, const juce::Identifier& id) { return (int) t.getProperty (id) != 0; }
juce::String text (const juce::ValueTree& t, const juce::Identifier& id) { return t.getProperty (id).toString(); }
} // namespace

CtlMode modeOfSlot (const CtlStore& store, int slot)
{
    if (slot < 0)
        return store.getCtlMode();
    if (! checkSlotIndex() (slot))
        return {};
    const int mode = store.getModeOfSlot (slot);
    // A mode index outside the allowed range gives a default mode instead of a cast from an
    // unchecked number.
    return checkModeIndex() (mode) ? CtlMode (mode) : CtlMode();
}

juce::String textOfControl (const CtlStore& store, int cid, int slot)
{
    if (! modeOfSlot (store, slot).isValid())
        return {};
    const int s = slot < 0 ? store.getSlotIndex() : slot;
    auto t = store.getControlOfSlot (cid, s);
    // Only one step of locking is followed; the owner's own lockBy is not read.
    const int owner = t.getProperty (Tags::lockBy, noControl);
    if (owner != noControl)
        t = store.getControlOfSlot (owner, s);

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
            return getHotkeyText (flag (t, k1.ctrl), flag (t, k1.shift), flag (t, k1.alt), flag (t, k1.cmd), text (t, k1.keyName),
                                        flag (t, k2.ctrl), flag (t, k2.shift), flag (t, k2.alt), flag (t, k2.cmd), text (t, k2.keyName),
                                        flag (t, k3.ctrl), flag (t, k3.shift), flag (t, k3.alt), flag (t, k3.cmd), text (t, k3.keyName),
                                        text (t, Tags::name), 1)
                .trim();
        }
        case CtlValueType::midi:
            return getMidiName (MsgType (text (t, Tags::type)).getTypeValue(), t.getProperty (Tags::chan),
                                      t.getProperty (Tags::value), text (t, Tags::name));
        // Any other value type, including one whose text is not recognised, shows nothing.
        default:
            return {};
    }
}
} // namespace korvel
