#pragma once

#include "SlotSysexDecoder.h"
#include "document/MappingDocument.h"

namespace korvel
{
// Puts a decoded slot into slot `slot` of a mapping tree: its mode node replaces that mode's, the
// slot selects that mode and takes the send flags the messages carry (its own flag stays set when
// they came from another slot, as the editor keeps it). Every other slot and mode stays as it is.
// With an undo manager the changes are undoable; the caller opens the transaction.
void applyDecodedSlot (juce::ValueTree root, int slot, const DecodedSlot& decoded, juce::UndoManager* undo);

// The editor's "Import SysEx...": reads and checks the .syx file and brings the slot it carries
// into slot `slot` (0-2) of the document as one undoable step, "Import SysEx"; the document marks
// the slot changed. A refused file changes nothing and the message is the reason. The mode node
// is replaced whole, so handles on its controls must be asked for again, as after LOAD FILE.
// Controls left as the factory made them take the factory mapping of the document's host platform.
juce::Result importSysexFile (MappingDocument& document, const juce::File& file, int slot);
} // namespace korvel
