#pragma once

#include "ControlIds.h"
#include "CtlEnums.h"
#include "HostPlatform.h"
#include "Tags.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvel
{
// A handle on the mapping tree: 3 slots × 18 modes × 226 controls. Copies share the data. Its
// factory values are those made for its host platform.
class CtlStore
{
public:
    // A new tree with the skeleton and the factory mapping of every slot and mode.
    explicit CtlStore (HostPlatform platform = runningPlatform());
    // Wraps an existing tree without touching it.
    explicit CtlStore (juce::ValueTree& tree, HostPlatform platform = runningPlatform());

    HostPlatform getHostPlatform() const { return platform; }

    juce::ValueTree getState() const { return state; }

    int getSlotIndex() const;
    // slot −1: the current slot (root current, or 0 when absent).
    juce::ValueTree getSlot (int slot) const;
    CtlMode getModeOfSlot (int slot) const;
    CtlMode getCtlMode() const;
    juce::ValueTree getControlOfSlot (int cid, int slot) const;
    juce::ValueTree getControl (int cid) const;

    // Rebuilds the whole tree below the root.
    void addMissingProps();
    // The skeleton of one mode node (mode 1-18) with its 226 controls, before any factory values.
    static juce::ValueTree skeletonModeNode (int mode);

    void setDefaValues();
    void setDefaValue();
    void setDefaValueForModeOfSlot (int slot, int mode);
    // The factory values of a mode node standing alone (a copy the editor applies as one step).
    static void setDefaValueForModeNode (juce::ValueTree modeNode, int mode, HostPlatform host);
    // The factory send flags of a slot node: only the slot's own.
    static void setDefaSendFlags (juce::ValueTree slotNode, int slot);
    void reset() { setDefaValue(); }

private:
    juce::Identifier type { Tags::slots };
    juce::ValueTree state;
    HostPlatform platform;
};

// Resets the mapping of one control node.
void clearProps (juce::ValueTree ctl);
} // namespace korvel
