#pragma once

#include "model/CtlEnums.h"

#include <juce_data_structures/juce_data_structures.h>

namespace NsDorna
{
// Copy and paste of one control's mapping: everything but its identity (`id`, `kind`) and its lock,
// onto a control of the same kind, in the same DAW mode (any layer, any slot in that mode).
class MappingClipboard
{
public:
    // The kinds that can take each other's mappings.
    static juce::String kindOf (int cid);

    void copy (const juce::ValueTree& node, int cid, CtlMode mode);
    bool isEmpty() const { return ! copied.isValid(); }

    // Why the copied mapping cannot go onto the control, or ok.
    juce::Result check (int cid, CtlMode mode, bool fixed) const;
    // The node's new properties: its own identity and lock, the copied rest.
    juce::ValueTree pastedOnto (const juce::ValueTree& node) const;

private:
    juce::ValueTree copied;
    juce::String kind;
    CtlMode mode;
};
} // namespace NsDorna
