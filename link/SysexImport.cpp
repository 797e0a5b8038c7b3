/*
 * Puts a decoded slot into a mapping tree and wraps the file import in one undo transaction.
 * applyDecodedSlot swaps the mode node at index mode - 1, selects that mode and sets three send
 * flags; importSysexFile checks the slot index, reads the file for the document's host platform,
 * then applies it.
 */
#include "SysexImport.h"

namespace korvel
{
void applyDecodedSlot (juce::ValueTree root, int slot, const DecodedSlot& decoded, juce::UndoManager* undo)
{
    auto slotNode = root.getChild (slot);
    // Mode children sit at index mode - 1, e.g. mode 3 at child 2.
    const int index = (int) decoded.mode - 1;
    slotNode.removeChild (index, undo);
    slotNode.addChild (decoded.modeNode.createCopy(), index, undo);
    slotNode.setProperty (Tags::current, (int) decoded.mode, undo);
    for (int i = 0; i < 3; ++i)
    {
        // When the messages name a different slot, this slot's own flag is set to 1 whatever they
        // carry.
        const bool ownFlag = i == slot && slot != decoded.slot;
        slotNode.setProperty (Tags::daw (i), ownFlag ? 1 : decoded.sendFlags[(size_t) i], undo);
    }
}

juce::Result importSysexFile (MappingDocument& document, const juce::File& file, int slot)
{
    if (! checkSlotIndex() (slot))
        return juce::Result::fail ("slot " + juce::String (slot) + " does not exist: the slots are 0-2");
    const auto reading = readSlotSysexFile (file, 2054, document.getHostPlatform());
    if (reading.result.failed())
        return reading.result;

    auto& undo = document.getUndoManager();
    undo.beginNewTransaction ("Import SysEx");
    applyDecodedSlot (document.getTree(), slot, reading.decoded, &undo);
    // Opening a new transaction closes the import's, so later edits do not join it.
    undo.beginNewTransaction();
    return juce::Result::ok();
}
} // namespace korvel
