#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

namespace korvel
{
// How messages name a slot: as the editor shows it ("Slot 1" to "Slot 3") or by the index that
// korvel-cli takes and prints ("slot 0" to "slot 2").
enum class SlotNaming
{
    shown,
    index
};

// Checks that a tree is a whole mapping: root "slots" with 3 slots of 18 modes of 226 controls,
// ids matching their places, and every property the editor reads in its range. The first
// problem found is named with its place, e.g. "Slot 2, mode cubase, control 117: 'chan' is 19,
// must be 0–16" (slots counted from 1, as the editor shows them). Touches nothing.
juce::Result validateMappingTree (const juce::ValueTree& root, SlotNaming naming = SlotNaming::shown);

// The same checks for one mode node, as mode `mode` (1-18) of slot `slot` (0-2) would have it.
juce::Result validateModeNode (const juce::ValueTree& modeNode, int slot, int mode, SlotNaming naming = SlotNaming::shown);

// The same checks for one control node, as control `cid` of that mode would have it. (The column of a
// lock is checked; that the whole column follows it is not.)
juce::Result validateControlNode (const juce::ValueTree& ctl, int slot, int mode, int cid, SlotNaming naming = SlotNaming::shown);

// Turns XML into a mapping tree and checks it. XML text between the elements, which a tree
// cannot hold, is refused too, and so are elements below the controls, before they are walked.
// `tree` is set only when the result is ok.
juce::Result mappingFromXml (const juce::XmlElement& xml, juce::ValueTree& tree, SlotNaming naming = SlotNaming::shown);

// The parts of the messages above, for other readers of mapping XML. A place is "Mapping",
// "Slot 2" or "Slot 2, mode cubase, control 117" (slot index from 0; mode and cid 0: none).
juce::String placeInMapping (int slot, int mode, int cid, SlotNaming naming = SlotNaming::shown);
juce::String holdsTextProblem (const juce::String& text);
juce::String appearsTwiceProblem (const juce::Identifier& property);
juce::String hasChildrenProblem (int count);
// An attribute "base64:x" is what juce::ValueTree::fromXml would decode into a binary x; a mapping
// never has one, and it is refused before anything decodes it.
bool isBinaryAttributeName (std::string_view name);
juce::String binaryAttributeProblem (const juce::String& attributeName);
} // namespace korvel
