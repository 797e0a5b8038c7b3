#include "FuzzChecks.h"

#include "link/Digest.h"
#include "link/LinkConstants.h"
#include "link/SlotSysex.h"
#include "link/SlotSysexDecoder.h"
#include "link/SysexImport.h"
#include "link/SysexMessages.h"
#include "model/MappingValidator.h"

#include <algorithm>
#include <array>

// What korvel-cli decode and the editor's "Import SysEx..." read. Whatever the decoder accepts is
// imported into a mapping, passes the validator, and encodes as exactly the messages it came from.
// The input is a .syx file as it is (starting with F0 or a filler's EF), or else a structured case:
// a byte of choices, a slot and a mode whose factory messages to start from, then changes of three
// bytes (where, what) to the bytes inside those messages. Unless the choices say otherwise, the LCD
// texts' markers and the digest are set to agree with the changed data, so that the changes reach
// the decoder's later checks.
namespace korvel::fuzz
{
namespace
{
using Bytes = std::vector<uint8_t>;

struct Message
{
    const uint8_t* bytes;
    size_t size;
};

std::vector<Message> messagesOf (const uint8_t* data, size_t size)
{
    std::vector<Message> out;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0xF0)
        {
            const auto* end = std::find (data + i, data + size, (uint8_t) 0xF7);
            if (end == data + size)
                break;
            out.push_back ({ data + i, (size_t) (end + 1 - (data + i)) });
            i = (size_t) (end - data);
        }
    return out;
}

// The slot's messages in the order encode writes them: data parts, text parts, the digest store.
Bytes canonical (const uint8_t* data, size_t size)
{
    auto messages = messagesOf (data, size);
    const auto rank = [] (const Message& m) {
        if (m.size < 8)
            return 1000;
        switch (m.bytes[5])
        {
            case Cmd::dataPart: return (int) m.bytes[7];
            case Cmd::textPart: return 100 + (int) m.bytes[7];
            case Cmd::digestStore: return 200;
            default: return 1000;
        }
    };
    messages.erase (std::remove_if (messages.begin(), messages.end(), [&] (const Message& m) { return rank (m) == 1000; }), messages.end());
    std::stable_sort (messages.begin(), messages.end(), [&] (const Message& a, const Message& b) { return rank (a) < rank (b); });
    Bytes out;
    for (const auto& m : messages)
        out.insert (out.end(), m.bytes, m.bytes + m.size);
    return out;
}

// The factory tree's slots and their properties, every mode empty: all that encoding one slot reads
// besides the mode node an import puts in.
juce::ValueTree emptyModes (const juce::ValueTree& factory)
{
    juce::ValueTree tree (Tags::slots);
    tree.copyPropertiesFrom (factory, nullptr);
    for (int s = 0; s < 3; ++s)
    {
        juce::ValueTree slotNode (Tags::slot);
        slotNode.copyPropertiesFrom (factory.getChild (s), nullptr);
        for (int m = 1; m <= 18; ++m)
            slotNode.appendChild (juce::ValueTree (Tags::mode), nullptr);
        tree.appendChild (slotNode, nullptr);
    }
    return tree;
}

struct Factory
{
    juce::ValueTree emptyModes;
    std::array<Bytes, 3 * 18> messages; // of each slot in each mode
};

const Factory& factory()
{
    static const Factory f = [] {
        Factory made;
        auto tree = CtlStore().getState();
        made.emptyModes = emptyModes (tree);
        for (int slot = 0; slot < 3; ++slot)
            for (int mode = 1; mode <= 18; ++mode)
            {
                tree.getChild (slot).setProperty (Tags::current, mode, nullptr);
                const auto sysex = encodeSlotSysex (CtlStore (tree), slot);
                const auto* b = static_cast<const uint8_t*> (sysex.bytes.getData());
                made.messages[(size_t) (slot * 18 + mode - 1)].assign (b, b + sysex.bytes.getSize());
            }
        return made;
    }();
    return f;
}

enum Choice : uint8_t
{
    keepMarkers = 1,
    keepDigest = 2,
    withFillers = 4,
    withQuery = 8,
    reversed = 16
};

Bytes structuredCase (const uint8_t* data, size_t size)
{
    const auto choices = data[0];
    const int slot = data[1] % 3, mode = 1 + data[2] % 18;
    const auto& base = factory().messages[(size_t) (slot * 18 + mode - 1)];
    auto messages = messagesOf (base.data(), base.size());
    std::vector<Bytes> parts;
    std::vector<std::pair<size_t, size_t>> inner; // (message, byte) between F0 and F7
    for (const auto& m : messages)
    {
        for (size_t i = 1; i + 1 < m.size; ++i)
            inner.emplace_back (parts.size(), i);
        parts.emplace_back (m.bytes, m.bytes + m.size);
    }
    for (size_t at = 3; at + 2 < size; at += 3)
    {
        const auto [message, index] = inner[(size_t) (data[at] << 8 | data[at + 1]) % inner.size()];
        parts[message][index] = data[at + 2] & 0x7F;
    }

    // Data parts 1-6, text parts 7-11 (each 16 entries of a marker and 16 characters), the store.
    if ((choices & keepMarkers) == 0)
        for (size_t p = 6; p < 11; ++p)
            for (int t = 0; t < 16; ++t)
            {
                auto* entry = parts[p].data() + 9 + t * (lcdTextChars + 1);
                const auto text = juce::String (reinterpret_cast<const char*> (entry + 1), (size_t) lcdTextChars);
                if (text.length() == lcdTextChars)
                    entry[0] = (uint8_t) addFrontByteForText (text)[0];
            }
    if ((choices & keepDigest) == 0)
    {
        std::vector<uint8_t> block;
        for (size_t p = 0; p < 6; ++p)
            block.insert (block.end(), parts[p].begin() + 9, parts[p].end() - 1);
        juce::StringArray entries;
        for (size_t p = 6; p < 11; ++p)
            for (int t = 0; t < 16; ++t)
            {
                const auto* entry = parts[p].data() + 9 + t * (lcdTextChars + 1);
                entries.add (juce::String (reinterpret_cast<const char*> (entry), (size_t) lcdTextChars + 1));
            }
        parts[11][7] = (uint8_t) getFinalDigest (digestForSlot (block, entries));
    }

    if ((choices & withQuery) != 0)
    {
        auto query = parts[11];
        query[5] = Cmd::digestQuery;
        parts.push_back (query);
    }
    if ((choices & reversed) != 0)
        std::reverse (parts.begin(), parts.end());
    Bytes out;
    for (const auto& p : parts)
    {
        if ((choices & withFillers) != 0)
            out.insert (out.end(), { 0xEF, 0x7F, 0x7F });
        out.insert (out.end(), p.begin(), p.end());
    }
    return out;
}
} // namespace

juce::String checkSysexDecoder (const uint8_t* data, size_t size, const juce::File&)
{
    Bytes made;
    if (size >= 3 && data[0] != 0xF0 && data[0] != 0xEF)
    {
        made = structuredCase (data, size);
        data = made.data();
        size = made.size();
    }

    const auto decoding = decodeSlotSysex (juce::MemoryBlock (data, size));
    if (decoding.result.failed())
        return decoding.result.getErrorMessage().isEmpty() ? "a refusal without its reason" : juce::String();

    const auto& d = decoding.decoded;
    if (d.slot < 0 || d.slot > 2 || ! d.mode.isValid() || ! d.modeNode.isValid())
        return "accepted as slot " + juce::String (d.slot) + " mode " + juce::String ((int) d.mode);
    auto tree = factory().emptyModes.createCopy();
    applyDecodedSlot (tree, d.slot, d, nullptr);
    if (const auto r = validateModeNode (tree.getChild (d.slot).getChild ((int) d.mode - 1), d.slot, d.mode); r.failed())
        return "the slot decoded is no valid mode: " + r.getErrorMessage();

    const auto sysex = encodeSlotSysex (CtlStore (tree), d.slot);
    const auto* encoded = static_cast<const uint8_t*> (sysex.bytes.getData());
    const auto given = canonical (data, size);
    if (sysex.digest != d.digest)
        return "decoded with digest " + juce::String (d.digest) + ", encoded with " + juce::String (sysex.digest);
    // A store of an earlier Korvel's digest encodes again with today's: the same messages but that byte.
    auto expected = given;
    if (d.earlierDigest && expected.size() == sysex.bytes.getSize() && ! expected.empty())
        expected[expected.size() - 2] = encoded[sysex.bytes.getSize() - 2];
    if (! std::equal (expected.begin(), expected.end(), encoded, encoded + sysex.bytes.getSize()))
    {
        size_t at = 0;
        while (at < expected.size() && at < sysex.bytes.getSize() && expected[at] == encoded[at])
            ++at;
        return "the slot decoded encodes differently, first at byte " + juce::String ((int) at) + " of the messages";
    }
    return {};
}
} // namespace korvel::fuzz
