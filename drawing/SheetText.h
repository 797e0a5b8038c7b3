#pragma once

#include "model/CtlStore.h"

namespace korvel
{
// The MIDI channel a mode's factory mapping gives its messages (channel 1 in every mode today):
// the one most of its factory MIDI records use. A label on the setup sheet names its channel only
// when it differs from this one.
int usualChannel (CtlMode mode);

// A control's text on the setup sheet: the editor's (textOfControl), trimmed, and for a MIDI mapping on
// another channel than the slot's usual one, the channel after it: "C4 ch 10". An unnamed pitch
// bend ("PB3") names its channel already.
juce::String sheetTextOfControl (const CtlStore& store, int cid, int slot);
} // namespace korvel
