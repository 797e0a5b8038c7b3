#pragma once

#include "model/CtlEnums.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvel
{
// Copy and paste of controls' mappings: everything but their identity (`id`, `kind`) and their lock,
// onto controls of the same kind, in the same DAW mode (any layer, any slot in that mode). Several
// copied controls go onto as many selected ones, in order.
class MappingClipboard
{
public:
    // The kinds that can take each other's mappings.
    static juce::String kindOf (int cid);

    // The mappings of these nodes (of controls of cid's kind), in this order.
    void copy (const juce::Array<juce::ValueTree>& nodes, int cid, CtlMode mode);
    bool isEmpty() const { return copied.isEmpty(); }
    int size() const { return copied.size(); }

    // Why the copied mappings cannot go onto these controls (in order), or ok. A single control that
    // keeps a fixed function takes nothing.
    juce::Result check (const juce::Array<int>& cids, CtlMode mode, bool singleIsFixed) const;
    // A node's new properties: its own identity and lock, the rest from copied mapping `position`.
    juce::ValueTree pastedOnto (const juce::ValueTree& node, int position = 0) const;

private:
    juce::Array<juce::ValueTree> copied;
    juce::String kind;
    CtlMode mode;
};
} // namespace korvel
