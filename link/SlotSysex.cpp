/*
 * Encodes one slot of the store into the bytes that carry it. The slot's mapping goes into a
 * zeroed block and a list of LCD texts, the digest is computed from both, and the data parts, the
 * text parts and the digest store follow back to back.
 */
#include "SlotSysex.h"

#include "Digest.h"
#include "LinkConstants.h"
#include "MappingEncoder.h"
#include "SysexMessages.h"

namespace korvel
{
SlotSysex encodeSlotSysex (const CtlStore& store, int slot, int pid)
{
    SlotSysex out;
    out.mode = store.getModeOfSlot (slot);
    const auto slotNode = store.getSlot (slot);
    const SendFlags flags { (int) slotNode.getProperty (Tags::daw1), (int) slotNode.getProperty (Tags::daw2),
                            (int) slotNode.getProperty (Tags::daw3) };

    SlotRecords records {};
    // encodeSlot starts from a zeroed block of mappingBlockBytes and numOfLcdTexts nil entries.
    std::vector<uint8_t> block ((size_t) mappingBlockBytes, 0);
    juce::StringArray texts;
    for (int i = 0; i < numOfLcdTexts; ++i)
        texts.add (nilLcdEntry());
    encodeSlot (store, slot, flags, { records, block, texts });
    // The digest covers the same block and texts the messages carry, so a decoder can compute it
    // again from them.
    out.digest = digestForSlot (block, texts);

    juce::MemoryOutputStream syx;
    // Appends each message's raw bytes, F0 through F7, with nothing between messages.
    const auto add = [&syx] (const juce::MidiMessage& m) { syx.write (m.getRawData(), (size_t) m.getRawDataSize()); };
    for (int part = 1; part <= dataPartCount; ++part)
        add (makeDataPart (pid, slot, out.mode, block, part));
    for (int part = 1; part <= textPartCount; ++part)
        add (makeTextPart (pid, slot, out.mode, texts, part));
    add (makeDigestMessage (pid, slot, out.mode, out.digest, Cmd::digestStore));
    out.bytes = syx.getMemoryBlock();
    return out;
}
} // namespace korvel
