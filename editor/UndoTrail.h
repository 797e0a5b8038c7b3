#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace korvel
{
// What one undo or redo changed in the mapping tree, so that the editor can bring it into view and
// name it: "Undid: channel of knob 3, slot 1".
struct UndoTrail
{
    int slot = -1;                 // the slot changed, or -1 when none (or several)
    int mode = 0;                  // the DAW mode whose controls changed, 1-18, or 0
    bool slotItself = false;       // the slot's own values changed (its DAW, what it sends)
    juce::Array<int> controls;     // the controls whose mapping changed, in the order they changed
    juce::Array<juce::Identifier> properties; // what of them changed

    // Runs `step` (an undo or a redo of the document whose tree is `tree`) and notes what it changed.
    static UndoTrail follow (juce::ValueTree tree, const std::function<void()>& step);

    // "channel of knob 3, slot 1", "mapping of 8 knobs, slot 2", "DAW of slot 1"; empty when nothing changed.
    juce::String describe() const;

    // The knob layer (1-5) and the fader track (0-8) that show control cid; 0 and -1 for the others.
    static int layerShowing (int cid);
    static int trackShowing (int cid);
};
} // namespace korvel
