#pragma once

#include "model/CtlEnums.h"

#include <juce_data_structures/juce_data_structures.h>

// The MIDI page's rules without its components: what its boxes show for a control, and what
// choosing an item or committing a name writes into the control's node.
namespace korvel::MidiRules
{
// The Mackie face (a MIDI message) in the Mackie modes and for the pedals in every mode; the HUI
// face (a HUI function and its two values) for every other control in the HUI mode.
bool mackieFace (CtlMode mode, int cid);

// The HUI value pair a node shows: its own val1 and val2, or, when it holds neither (a function
// chosen on the function page), the pair of its function.
std::pair<int, int> huiPair (const juce::ValueTree& node);

// What the page shows for control cid (the owner's node of a locked control). Indexes are item
// indexes, -1 for no selection; rotaId is an item id, 0 for none.
struct Shown
{
    bool mackie = true;
    int kind = CtlType::button;
    bool lcd = false;
    bool valueRows = true;   // the channel and value rows (value 1 and value 2)
    bool rotationRow = false;
    int typeIndex = -1;      // message type, or HUI function
    int chanIndex = -1;      // channel 1-16 as 0-15, or value 1
    int valueIndex = -1;     // message value, or value 2 as its index in PtBtnV2
    bool valueEnabled = true;
    int valueList = MsgType::note; // the message type whose value names are listed
    int rotaId = 0;
    juce::String name;
    bool nameable = false;   // a committed name would be stored
};

Shown shown (const juce::ValueTree& node, int cid, CtlMode mode);

// The item texts of the boxes.
juce::StringArray typeItems (bool mackie, int kind);
juce::StringArray chanItems (bool mackie);
juce::StringArray valueItems (bool mackie, int valueList);
juce::StringArray rotaItems();

enum class Box
{
    type,
    chan,
    value,
    rota
};

struct Outcome
{
    bool applies = false;  // the choice means something: `next` holds what it writes
    bool complete = false; // and the message is then whole: it becomes the control's mapping
};

// Choosing item `index` of `box` for control cid: writes into `next`, a copy of the control's node.
// A complete choice also makes the message the control's mapping (valueType and, where it goes
// with the message, name).
Outcome choose (juce::ValueTree& next, Box box, int index, int cid, CtlMode mode);

// A committed name: its first 16 characters, when they are all printable ASCII and the control's
// message is whole (or, in the HUI face, "(blank)"). False when nothing is to be stored.
bool commitName (juce::ValueTree& next, const juce::String& text, int cid, CtlMode mode);
} // namespace korvel::MidiRules
