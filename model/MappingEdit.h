#pragma once

#include "CtlEnums.h"
#include "MappingValidator.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// Edits of one control's mapping as the editor makes them, for every tool that edits a mapping:
// a locked LCD button's edit goes to the button it follows, the HUI mode's fixed buttons take none,
// and the result is checked with LOAD FILE's validator.
namespace korvel
{
// The control an edit of `cid` in this mode node goes to: the LCD button it is locked to, or
// itself.
int editTargetOf (const juce::ValueTree& modeNode, int cid);

// Why control `cid` takes no edit in `mode`, or empty: the HUI mode keeps three LCD buttons fixed.
juce::String refusalToEdit (int cid, CtlMode mode);

// One property to set: its name and its value, a number where the property holds one.
struct PropertyEdit
{
    juce::Identifier property;
    juce::var value;
};

// The properties of a control a tool may set: its mapping, not its identity (id, kind) nor its
// lock, which LOCK sets for a whole column.
const juce::StringArray& editableProperties();

// Reads "KEY=VALUE" (the value may be empty); refuses, with the reason, text without "=" and a key
// that is not an editable property.
juce::Result parsePropertyEdit (const juce::String& text, PropertyEdit& edit);

// Sets the properties on control `cid` of mode `mode` of slot `slot` in the tree (on the control
// it is locked to, whose id `editedCid` gets), then checks the whole tree with LOAD FILE's validator.
// A key code set without its key name gets the name the hotkey page gives it. On a refusal the tree
// may hold the edit; the caller drops it (or undoes it, given an undo manager).
juce::Result applyPropertyEdits (juce::ValueTree root, int slot, int mode, int cid, const std::vector<PropertyEdit>& edits,
                                 int& editedCid, juce::UndoManager* undo = nullptr, SlotNaming naming = SlotNaming::shown);
} // namespace korvel
