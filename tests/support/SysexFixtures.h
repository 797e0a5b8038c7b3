#pragma once

#include "link/Digest.h"
#include "link/SlotSysex.h"
#include "link/SysexMessages.h"
#include "model/CtlStore.h"

#include <juce_core/juce_core.h>

// Trees with slots in chosen modes, and the SysEx of their slots taken apart and put together.
namespace korvel::test
{
// The factory tree with `slot` set to `mode`.
inline juce::ValueTree treeWithMode (int slot, int mode)
{
    auto tree = CtlStore().getState();
    tree.getChild (slot).setProperty (Tags::current, mode, nullptr);
    return tree;
}

inline juce::MemoryBlock sysexOf (juce::ValueTree tree, int slot) { return encodeSlotSysex (CtlStore (tree), slot).bytes; }

// The messages of a file, each as its bytes.
inline std::vector<juce::MemoryBlock> messagesOf (const juce::MemoryBlock& syx)
{
    std::vector<juce::MemoryBlock> out;
    const auto* b = static_cast<const uint8_t*> (syx.getData());
    size_t start = 0;
    for (size_t i = 0; i < syx.getSize(); ++i)
        if (b[i] == 0xF7)
        {
            out.emplace_back (b + start, i + 1 - start);
            start = i + 1;
        }
    return out;
}

inline juce::MemoryBlock joined (const std::vector<juce::MemoryBlock>& messages)
{
    juce::MemoryBlock out;
    for (const auto& m : messages)
        out.append (m.getData(), m.getSize());
    return out;
}

// A slot's mapping block and LCD entries, as its data and text parts carry them; put together again
// with a digest that agrees, so a change to them reaches the decoder's later checks.
struct SlotParts
{
    int slot = 0, mode = 1;
    std::vector<uint8_t> block;
    juce::StringArray texts;

    static SlotParts of (const juce::MemoryBlock& syx)
    {
        SlotParts p;
        const auto messages = messagesOf (syx);
        const auto* first = static_cast<const uint8_t*> (messages[0].getData());
        p.slot = first[6] >> 5;
        p.mode = first[6] & 0x1F;
        for (int part = 0; part < 6; ++part)
        {
            const auto* m = static_cast<const uint8_t*> (messages[(size_t) part].getData());
            p.block.insert (p.block.end(), m + 9, m + messages[(size_t) part].getSize() - 1);
        }
        for (int part = 6; part < 11; ++part)
        {
            const auto* m = static_cast<const uint8_t*> (messages[(size_t) part].getData());
            for (int t = 0; t < 16; ++t)
                p.texts.add (juce::String::fromUTF8 (reinterpret_cast<const char*> (m + 9 + t * 17), 17));
        }
        return p;
    }

    juce::MemoryBlock sysex (int pid = 2054) const
    {
        juce::MemoryOutputStream out;
        const auto add = [&out] (const juce::MidiMessage& m) { out.write (m.getRawData(), (size_t) m.getRawDataSize()); };
        for (int part = 1; part <= 6; ++part)
            add (makeDataPart (pid, slot, mode, block, part));
        for (int part = 1; part <= 5; ++part)
            add (makeTextPart (pid, slot, mode, texts, part));
        add (makeDigestMessage (pid, slot, mode, digestForSlot (block, texts), Cmd::digestStore));
        return out.getMemoryBlock();
    }
};
} // namespace korvel::test
