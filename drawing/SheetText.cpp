#include "SheetText.h"

#include "ControlText.h"
#include "model/FactoryTables.h"

#include <map>

namespace korvel
{
int usualChannel (CtlMode mode)
{
    if (! mode.isValid())
        return 1;
    // Counted over the records whose type nibble is a MIDI message: note, CC, program, pitch bend.
    std::map<int, int> counts;
    for (const auto& r : factoryTableForMode ((int) mode))
    {
        const int type = r[0] & 0x0F;
        if (type == 9 || type == 11 || type == 12 || type == 14)
            ++counts[(r[1] & 0x0F) + 1];
    }
    int best = 1, most = 0;
    for (const auto& [channel, count] : counts)
        if (count > most)
        {
            best = channel;
            most = count;
        }
    return best;
}

juce::String sheetTextOfControl (const CtlStore& store, int cid, int slot)
{
    // Trimmed: a note's name comes padded to the width of the longest (" C4").
    auto text = textOfControl (store, cid, slot).trim();
    const auto mode = modeOfSlot (store, slot);
    if (! mode.isValid())
        return text;
    auto node = store.getControlOfSlot (cid, slot);
    const int owner = node.getProperty (Tags::lockBy, noControl);
    if (owner != noControl)
        node = store.getControlOfSlot (owner, slot);
    if (! (CtlValueType (node.getProperty (Tags::valueType).toString()) == CtlValueType::midi))
        return text;
    const bool unnamedPitchBend = MsgType (node.getProperty (Tags::type).toString()).getType() == MsgType::pitch
                                  && node.getProperty (Tags::name).toString().isEmpty();
    const int channel = node.getProperty (Tags::chan);
    // An unset channel (0) goes out as channel 1.
    const int sent = juce::jmax (1, channel);
    if (unnamedPitchBend || sent == usualChannel (mode))
        return text;
    return (text.isEmpty() ? juce::String ("ch ") : text + " ch ") + juce::String (sent);
}
} // namespace korvel
