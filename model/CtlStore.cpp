/*
 * Owns or wraps the ValueTree that holds every slot's mappings. Slots are children of the root,
 * each slot has one child per mode, and each mode has one child per control. A slot's current
 * property is its mode number, and the root's current property is the selected slot. The
 * one-argument constructor builds a full skeleton and then applies defaults, while the tree
 * constructor wraps an existing tree unchanged. Lookups index children directly by number, so they
 * depend on the order in which addMissingProps appends them.
 */
#include "CtlStore.h"

namespace korvel
{
CtlStore::CtlStore (HostPlatform hostPlatform) : state (Tags::slots), platform (hostPlatform)
{
    addMissingProps();
    setDefaValues();
}

CtlStore::CtlStore (juce::ValueTree& tree, HostPlatform hostPlatform) : state (tree), platform (hostPlatform) {}

int CtlStore::getSlotIndex() const { return state.getProperty (Tags::current); }

juce::ValueTree CtlStore::getSlot (int slot) const
{
    if (slot == -1)
    {
        // A slot of -1 asks for the selected slot, and the default slot is used when the root has
        // no current property. The slot number then serves as the child index unchanged.
        slot = state.getProperty (Tags::current, -1);
        if (slot == -1)
            slot = defaultSlot;
    }
    return state.getChild (baseIgn() (slot));
}

CtlMode CtlStore::getModeOfSlot (int slot) const
{
    return CtlMode ((int) getSlot (slot).getProperty (Tags::current, 0));
}

CtlMode CtlStore::getCtlMode() const
{
    const int slot = state.getProperty (Tags::current, 0);
    if (! checkSlotIndex() (slot))
        return {};
    // An out-of-range slot or mode gives nil rather than an invalid mode.
    const int mode = state.getChild (slot).getProperty (Tags::current, 0);
    return checkModeIndex() (mode) ? CtlMode (mode) : CtlMode();
}

juce::ValueTree CtlStore::getControlOfSlot (int cid, int slot) const
{
    const auto slotNode = getSlot (slot);
    int mode = slotNode.getProperty (Tags::current, 0);
    // A slot whose mode is still 0 is read as Bitwig, so its controls come from the first mode
    // child. Example: mode 3 and cid 20 give mode child 2, control child 19.
    if (mode == 0)
        mode = CtlMode::bitwig;
    return slotNode.getChild (mode - 1).getChild (base0() (cid));
}

juce::ValueTree CtlStore::getControl (int cid) const { return getControlOfSlot (cid, getSlotIndex()); }

void CtlStore::addMissingProps()
{
    state.setProperty (Tags::current, defaultSlot, nullptr);
    state.setProperty (Tags::ver, mappingFormatVersion, nullptr);
    // Every existing child is removed, so any mappings already in the tree are discarded; with no
    // undo manager, the reset cannot be undone.
    state.removeAllChildren (nullptr);

    for (int i = firstSlot; i <= lastSlot; ++i)
    {
        juce::ValueTree slot (Tags::slot);
        slot.setProperty (Tags::id, i, nullptr);
        slot.setProperty (Tags::current, 0, nullptr);
        slot.setProperty (Tags::daw1, 0, nullptr);
        slot.setProperty (Tags::daw2, 0, nullptr);
        slot.setProperty (Tags::daw3, 0, nullptr);

        for (int m = 1; m <= modeCount; ++m)
            slot.appendChild (skeletonModeNode (m), nullptr);
        state.appendChild (slot, nullptr);
    }
}

juce::ValueTree CtlStore::skeletonModeNode (int m)
{
    juce::ValueTree mode (Tags::mode);
    mode.setProperty (Tags::id, m, nullptr);
    mode.setProperty (Tags::mode, CtlMode::slugForType (m), nullptr);
    // Protocol is 1 for the Mackie modes and 0 for Pro Tools.
    mode.setProperty (Tags::protocol, mod2ptcl() (m) ? 1 : 0, nullptr);

    for (int k = 0; k < controlsPerMode; ++k)
    {
        const int cid = k + 1;
        juce::ValueTree ctl (Tags::ctl);
        ctl.setProperty (Tags::id, cid, nullptr);
        ctl.setProperty (Tags::kind, CtlType::slugForType (ctlTypeForCid (cid)), nullptr);
        ctl.setProperty (Tags::valueType, "nil", nullptr);
        ctl.setProperty (Tags::value, 0, nullptr);
        ctl.setProperty (Tags::name, juce::String(), nullptr);
        // Only LCD buttons (101-180) get a lockBy property, and it starts at noControl.
        if (controlIsLcdButton (cid))
            ctl.setProperty (Tags::lockBy, noControl, nullptr);
        mode.appendChild (ctl, nullptr);
    }
    return mode;
}

void clearProps (juce::ValueTree ctl)
{
    const CtlValueType vt (ctl.getProperty (Tags::valueType).toString());
    // Names are cleared only for these kinds, so a MIDI mapping keeps its name.
    if (vt == CtlValueType::func || vt == CtlValueType::hotkey || vt == CtlValueType::mouse
        || vt == CtlValueType::hui)
        ctl.setProperty (Tags::name, juce::String(), nullptr);

    ctl.setProperty (Tags::valueType, CtlValueType::slugForType (CtlValueType::null), nullptr);
    ctl.setProperty (Tags::value, 0, nullptr);
    ctl.setProperty (Tags::ctrl, 0, nullptr);
    ctl.setProperty (Tags::shift, 0, nullptr);
    ctl.setProperty (Tags::alt, 0, nullptr);
    ctl.setProperty (Tags::cmd, 0, nullptr);
    ctl.setProperty (Tags::key, 0, nullptr);
    ctl.setProperty (Tags::keyName, juce::String(), nullptr);
    ctl.setProperty (Tags::type, "nil", nullptr);
    ctl.setProperty (Tags::chan, 0, nullptr);
    ctl.setProperty (Tags::value, 0, nullptr);
    ctl.setProperty (Tags::rotate, 0, nullptr);
    ctl.setProperty (Tags::val1, -1, nullptr);
    ctl.setProperty (Tags::val2, -1, nullptr);
}
} // namespace korvel
