/*
 * Checks a buffer meant to hold one slot's SysEx and rebuilds the slot from it. Decoder splits the
 * buffer into messages, skipping fillers, then sorts each one into a data part, text part or
 * digest message, refusing repeats and wrong lengths and noting the slot/mode byte each carries.
 * Once every part is present and the slot/mode bytes agree, it rebuilds the LCD texts and the
 * mapping block, computes the digest again and compares it with the carried one, then unpacks the
 * records for decodeModeNode. Each step returns a failing Result with a one-line reason, and run
 * clears the decoded slot on any failure.
 */
#include "SlotSysexDecoder.h"

#include "Digest.h"
#include "MappingDecoder.h"
#include "SysexMessages.h"
#include "document/Files.h"
#include "model/ControlNames.h"

#include <optional>

namespace korvel
{
namespace
{
constexpr uint8_t sysexStart = 0xF0, sysexEnd = 0xF7, makerId = 0x1D, familyId = 0x03;
constexpr int headerBytes = 9; // F0 1D 03 pH pL, command, slot/mode byte, and two more
// Each LCD entry on the wire is one marker byte followed by the text's characters.
constexpr int lcdEntryBytes = lcdTextChars + 1;

// Formats the low byte as two upper-case hex digits, e.g. 10 gives 0x0A.
juce::String hex (int b) { return "0x" + juce::String::toHexString (b & 0xFF).paddedLeft ('0', 2).toUpperCase(); }

// A view into the buffer given to Decoder; that buffer must outlive every Message and part
// pointer.
struct Message
{
    const uint8_t* bytes;
    int size;
    int offset; // in the file
};

// A part of the slot's messages, and where it was seen.
struct Part
{
    const char* what;
    int number; // 0 for the digest messages
    // E.g. {"data part", 3} gives "data part 3", and {"digest store", 0} gives just "digest
    // store".
    juce::String name() const { return number > 0 ? juce::String (what) + " " + juce::String (number) : juce::String (what); }
};

class Decoder
{
public:
    Decoder (const juce::MemoryBlock& data, int pid, HostPlatform host)
        : data (static_cast<const uint8_t*> (data.getData())), size (data.getSize()), pid (pid), host (host)
    {
    }

    SysexDecoding run()
    {
        SysexDecoding out;
        out.result = decode (out.decoded);
        // A failed decode may already have filled some fields; clearing them means a decoded slot
        // only ever comes with an ok result.
        if (out.result.failed())
            out.decoded = {};
        return out;
    }

private:
    juce::Result decode (DecodedSlot& slot)
    {
        // The order matters: take needs the messages from split, complete must pass before
        // slotAndMode reads the recorded slot/mode bytes, and texts reads every text part.
        if (auto r = split(); r.failed())
            return r;
        for (const auto& m : messages)
            if (auto r = take (m); r.failed())
                return r;
        if (auto r = complete(); r.failed())
            return r;
        if (auto r = slotAndMode (slot); r.failed())
            return r;
        if (auto r = texts(); r.failed())
            return r;

        std::vector<uint8_t> block;
        block.reserve ((size_t) mappingBlockBytes);
        // The data parts in number order, each without its header and its closing F7, make up the
        // mapping block.
        for (const auto* part : dataParts)
            block.insert (block.end(), part->bytes + headerBytes, part->bytes + part->size - 1);
        // Computed over the block and the LCD entries with their markers.
        slot.digest = digestForSlot (block, lcdEntries);
        // Byte 7 of the digest store is the carried digest, which getFinalDigest of the computed
        // digest must equal.
        const int carried = digestStore->bytes[7];
        // Files Korvel wrote before its digests were the same everywhere carry the C library's; the slot's
        // digest is still the one Korvel writes now, so what is read encodes again to the same.
        const bool earlierDigest = carried != getFinalDigest (slot.digest)
                                   && carried == getFinalDigest (digestForSlot (block, lcdEntries, Sines::platformLibrary));
        slot.earlierDigest = earlierDigest;
        // Refused only when neither the current digest nor the platformLibrary one matches the
        // carried byte.
        if (carried != getFinalDigest (slot.digest) && ! earlierDigest)
            return juce::Result::fail ("the digest store says " + hex (carried) + " but the data give " + hex (getFinalDigest (slot.digest))
                                       + " (slot digest " + juce::String (slot.digest) + ")");
        // The digest query is optional, but when present it must carry the same byte as the store.
        if (digestQuery != nullptr && digestQuery->bytes[7] != carried)
            return juce::Result::fail ("the digest query says " + hex (digestQuery->bytes[7]) + " but the data give " + hex (carried));

        SlotRecords records {};
        // sendFlags reads the unpacked records, so unpack runs first.
        if (auto r = unpack (block, records); r.failed())
            return r;
        if (auto r = sendFlags (records, slot.sendFlags); r.failed())
            return r;
        // decodeModeNode gets the texts without markers and makes the last check.
        return decodeModeNode (records, lcdTexts, slot.slot, slot.mode, slot.sendFlags, slot.modeNode, host);
    }

    // The file as SysEx messages and the fillers between them, and nothing else.
    juce::Result split()
    {
        // An empty buffer gets its own reason rather than the "not SysEx" one.
        if (size == 0)
            return juce::Result::fail ("the file is empty: it holds no SysEx");
        size_t pos = 0;
        while (pos < size)
        {
            // Every byte must start a message or a filler; any other byte ends the split with a
            // failure.
            const auto b = data[pos];
            if (b == sysexStart)
            {
                const auto start = pos++;
                // Scans to the next F7; any byte with the top bit set before it, another F0
                // included, fails.
                for (; pos < size && data[pos] != sysexEnd; ++pos)
                    if (data[pos] > 0x7F)
                        return juce::Result::fail ("the message at offset " + juce::String ((int) start) + " holds the byte " + hex (data[pos])
                                                   + " at offset " + juce::String ((int) pos) + ": bytes inside a message are below 0x80");
                if (pos == size)
                    return juce::Result::fail ("the message at offset " + juce::String ((int) start) + " is cut short: no F7 ends it");
                // Stepping past F7 keeps both F0 and F7 in the message: e.g. F0 1D F7 at offset 0
                // has size 3.
                ++pos;
                messages.push_back ({ data + start, (int) (pos - start), (int) start });
            }
            else if (b == 0xEF && pos + 2 < size && data[pos + 1] == 0x7F && data[pos + 2] == 0x7F)
            {
                pos += 3; // the filler a transfer sends before a message of an odd packet count
            }
            else if (messages.empty() && pos == 0)
            {
                // Only a first byte that starts neither a message nor a filler gets this reason;
                // later stray bytes are reported with their offset.
                return juce::Result::fail ("the file is not SysEx: it starts with " + hex (b) + ", not F0");
            }
            else
            {
                return juce::Result::fail ("the byte " + hex (b) + " at offset " + juce::String ((int) pos) + " lies outside any SysEx message");
            }
        }
        // A buffer of fillers alone, e.g. EF 7F 7F, arrives here with no messages.
        if (messages.empty())
            return juce::Result::fail ("the file holds no SysEx message, only fillers");
        return juce::Result::ok();
    }

    juce::Result take (const Message& m)
    {
        const auto at = " (the message at offset " + juce::String (m.offset) + ")";
        // Each check needs only the bytes the previous size test has guaranteed, so a short
        // message is never read past its end.
        if (m.size < 3 || m.bytes[1] != makerId)
            return juce::Result::fail ("SysEx of another maker" + at + ": manufacturer id "
                                       + (m.size < 3 ? juce::String ("missing") : hex (m.bytes[1])) + ", not " + hex (makerId));
        // The product number is two 7-bit bytes, high then low: e.g. 0x10 0x06 gives 16 * 128 + 6
        // = 2054.
        if (m.size < 6 || m.bytes[2] != familyId || ((m.bytes[3] << 7) | m.bytes[4]) != pid)
            return juce::Result::fail ("SysEx for another product" + at + ": "
                                       + (m.size < 6 ? juce::String ("no product id")
                                                     : "product " + hex (m.bytes[2]) + " " + juce::String ((m.bytes[3] << 7) | m.bytes[4]))
                                       + ", not the Dorna's " + hex (familyId) + " " + juce::String (pid));
        if (m.size < headerBytes)
            return juce::Result::fail ("the message at offset " + juce::String (m.offset) + " is " + juce::String (m.size)
                                       + " bytes long, too short for any part of a slot");

        // Byte 5 is the command; for the parts byte 7 is the part number and byte 8 the count per
        // part.
        switch (m.bytes[5])
        {
            case Cmd::dataPart:
                // The last data part has a length of its own; every other data part shares one.
                return takePart (m, { "data part", m.bytes[7] }, dataParts, recordsPerDataMessage,
                                 m.bytes[7] == dataPartCount ? Messages::sizeOfSendLastPartDataCmd : Messages::sizeOfSendPartDataCmd,
                                 "records");
            case Cmd::textPart:
                return takePart (m, { "text part", m.bytes[7] }, textParts, textsPerTextMessage,
                                 Messages::sizeOfSendPartTextCmd, "texts");
            case Cmd::digestStore: return takeDigest (m, { "digest store", 0 }, digestStore);
            case Cmd::digestQuery: return takeDigest (m, { "digest query", 0 }, digestQuery);
            default: break;
        }
        return juce::Result::fail ("the message at offset " + juce::String (m.offset) + " has the command " + hex (m.bytes[5])
                                   + ", which carries no part of a slot");
    }

    template <size_t N>
    juce::Result takePart (const Message& m, const Part& part, std::array<const Message*, N>& parts, int perPart, int length, const char* unit)
    {
        // A part number of 0 or above N is refused before it is used as an index.
        if (part.number < 1 || part.number > (int) N)
            return juce::Result::fail (juce::String (part.what) + " " + juce::String (part.number) + " does not exist: a slot has "
                                       + part.what + "s 1-" + juce::String ((int) N));
        auto& seen = parts[(size_t) (part.number - 1)];
        if (seen != nullptr)
            return juce::Result::fail (part.name() + " appears twice (at offsets " + juce::String (seen->offset) + " and "
                                       + juce::String (m.offset) + ")");
        // Checked after the repeat test, so a repeated part is reported as repeated whatever its
        // length.
        if (m.size != length)
            return juce::Result::fail (part.name() + " is " + juce::String (m.size) + " bytes long, must be " + juce::String (length));
        if (m.bytes[8] != perPart)
            return juce::Result::fail (part.name() + " says " + juce::String (m.bytes[8]) + " " + unit + " a part, must be "
                                       + juce::String (perPart));
        // The pointer stays valid because split has built the whole messages vector before take
        // runs and nothing changes it afterwards.
        seen = &m;
        noteSlotMode (m, part, 1);
        return juce::Result::ok();
    }

    juce::Result takeDigest (const Message& m, const Part& part, const Message*& seen)
    {
        if (seen != nullptr)
            return juce::Result::fail (part.name() + " appears twice (at offsets " + juce::String (seen->offset) + " and "
                                       + juce::String (m.offset) + ")");
        if (m.size != Messages::startSize())
            return juce::Result::fail (part.name() + " is " + juce::String (m.size) + " bytes long, must be "
                                       + juce::String (Messages::startSize()));
        seen = &m;
        noteSlotMode (m, part, 0);
        return juce::Result::ok();
    }

    // Data and text parts send a mode below 1 as 1, digest messages below 0 as 0.
    void noteSlotMode (const Message& m, const Part& part, int minMode)
    {
        // Parts and digest messages each keep their own first slot/mode byte, because a slot
        // without a mode sends the two differently; slotAndMode compares them.
        auto& first = minMode == 1 ? partsSlotMode : digestSlotMode;
        if (! first)
            first = { m.bytes[6], part };
        else if (first->first != m.bytes[6] && ! mismatch)
            mismatch = part.name() + " is for " + slotModeWords (m.bytes[6]) + ", " + first->second.name() + " for "
                       + slotModeWords (first->first);
    }

    // The top three bits are the slot and the low five the mode: e.g. 0x43 is slot 2 mode 3.
    static juce::String slotModeWords (uint8_t b) { return "slot " + juce::String (b >> 5) + " mode " + juce::String (b & 0x1F); }

    juce::Result complete() const
    {
        juce::StringArray missing;
        // Lists every missing part at once, e.g. "data part 2, text part 5, the digest store"; a
        // missing digest query is not a fault.
        for (size_t i = 0; i < dataParts.size(); ++i)
            if (dataParts[i] == nullptr)
                missing.add ("data part " + juce::String ((int) i + 1));
        for (size_t i = 0; i < textParts.size(); ++i)
            if (textParts[i] == nullptr)
                missing.add ("text part " + juce::String ((int) i + 1));
        if (digestStore == nullptr)
            missing.add ("the digest store");
        if (missing.isEmpty())
            return juce::Result::ok();
        return juce::Result::fail ("a part of the slot is missing: " + missing.joinIntoString (", "));
    }

    juce::Result slotAndMode (DecodedSlot& slot) const
    {
        if (mismatch)
            return juce::Result::fail ("the messages are for different slots or modes: " + *mismatch);
        // Both are set here because complete required the data parts and the digest store.
        const auto partsByte = partsSlotMode->first, digestByte = digestSlotMode->first;
        // A slot without a mode sends its parts as mode 1 and its digest as mode 0.
        const bool noMode = (digestByte & 0x1F) == 0 && (partsByte & 0x1F) == 1;
        if ((partsByte >> 5) != (digestByte >> 5) || ((partsByte & 0x1F) != (digestByte & 0x1F) && ! noMode))
            return juce::Result::fail ("the messages are for different slots or modes: the digest store is for " + slotModeWords (digestByte)
                                       + ", the parts for " + slotModeWords (partsByte));
        if (noMode)
            return juce::Result::fail ("the slot has no DAW mode (the digest store says mode 0)");
        slot.slot = partsByte >> 5;
        slot.mode = partsByte & 0x1F;
        if (! checkSlotIndex() (slot.slot))
            return juce::Result::fail ("slot " + juce::String (slot.slot) + " does not exist: the slots are 0-2");
        if (! slot.mode.isValid())
            return juce::Result::fail ("mode " + juce::String ((int) slot.mode) + " is no DAW mode: the modes are 1-18");
        return juce::Result::ok();
    }

    // The 80 LCD entries: a marker 1-7, then 16 printable characters.
    juce::Result texts()
    {
        // Both lists start empty, and entries are appended in control order from firstLcdCid.
        lcdEntries.clearQuick();
        lcdTexts.clearQuick();
        for (const auto* part : textParts)
        {
            for (int t = 0; t < textsPerTextMessage; ++t)
            {
                // Entries follow the header back to back: entry t of a part starts at headerBytes
                // + t * lcdEntryBytes.
                const auto* entry = part->bytes + headerBytes + t * lcdEntryBytes;
                // The control id counts on across text parts, so the first entry of a part follows
                // the last entry of the part before.
                const int cid = firstLcdCid + lcdEntries.size();
                if (entry[0] < 1 || entry[0] > 7)
                    return juce::Result::fail ("the LCD text of " + controlWords (cid) + " has the marker " + hex (entry[0]) + ", not 1-7");
                juce::String text;
                text.preallocateBytes ((size_t) lcdEntryBytes);
                for (int c = 1; c < lcdEntryBytes; ++c)
                {
                    // Only printable ASCII, 0x20 to 0x7E, is accepted.
                    if (entry[c] < 0x20 || entry[c] > 0x7E)
                        return juce::Result::fail ("the LCD text of " + controlWords (cid) + " holds " + hex (entry[c])
                                                   + ", which no LCD shows");
                    text << (char) entry[c];
                }
                // The marker must equal the one addFrontByteForText derives from the text, so that
                // encoding the text again gives the same bytes.
                const auto expected = addFrontByteForText (text);
                if ((int) expected[0] != entry[0])
                    return juce::Result::fail ("the LCD text of " + controlWords (cid) + " has the marker " + hex (entry[0]) + ", its text gives "
                                               + hex ((int) expected[0]));
                // lcdEntries keeps the marker for the digest, lcdTexts the bare text for
                // decodeModeNode.
                lcdEntries.add (expected);
                lcdTexts.add (text);
            }
        }
        return juce::Result::ok();
    }

    // Wire records back into records: the status byte travels as two nibbles.
    static juce::Result unpack (const std::vector<uint8_t>& block, SlotRecords& records)
    {
        // A wire record is one byte longer than a record: e.g. wire bytes a, 0x0B, 0x03, c give
        // the record a, 0xB3, c.
        for (size_t k = 0; k < records.size(); ++k)
        {
            const auto* w = block.data() + k * wireRecordBytes;
            // Each half must fit in four bits, or packing them into one byte would lose bits.
            if (w[1] > 0x0F || w[2] > 0x0F)
                return juce::Result::fail ("record " + juce::String ((int) k) + " carries " + hex (w[1]) + " " + hex (w[2])
                                           + " where the two halves of a status byte (0-15 each) belong");
            auto& r = records[k];
            r[0] = w[0];
            r[1] = (uint8_t) (w[1] << 4 | w[2]);
            for (size_t i = 2; i < recordBytes; ++i)
                r[i] = w[i + 1];
        }
        return juce::Result::ok();
    }

    static juce::Result sendFlags (const SlotRecords& records, SendFlags& flags)
    {
        // Byte 6 of each transport record holds the three send flags as bits 0-2: e.g. 5 gives
        // daw1 1, daw2 0, daw3 1.
        const int carried = records[(size_t) firstTransportRecord][6];
        for (int aid = firstTransportRecord; aid <= lastTransportRecord; ++aid)
            if (records[(size_t) aid][6] != carried || carried > 7)
                return juce::Result::fail ("the transport records carry the send flags " + hex (carried) + " and "
                                           + hex (records[(size_t) aid][6]) + ": one value 0-7 belongs in all six");
        flags = { carried & 1, (carried >> 1) & 1, (carried >> 2) & 1 };
        return juce::Result::ok();
    }

    // data and every Message point into the MemoryBlock given to the constructor.
    const uint8_t* data;
    size_t size;
    int pid;
    HostPlatform host;
    std::vector<Message> messages;
    std::array<const Message*, dataPartCount> dataParts {};
    std::array<const Message*, textPartCount> textParts {};
    const Message* digestStore = nullptr;
    const Message* digestQuery = nullptr;
    // The first slot/mode byte seen among the parts and among the digest messages, each with the
    // part that carried it.
    std::optional<std::pair<uint8_t, Part>> partsSlotMode, digestSlotMode;
    std::optional<juce::String> mismatch;
    juce::StringArray lcdEntries, lcdTexts; // with their markers, and without
};
} // namespace

// The Decoder lives only for this call, so its pointers never outlast the caller's bytes.
SysexDecoding decodeSlotSysex (const juce::MemoryBlock& bytes, int pid, HostPlatform host) { return Decoder (bytes, pid, host).run(); }

SysexDecoding readSlotSysexFile (const juce::File& file, int pid, HostPlatform host)
{
    const auto contents = files::readWhole (file, maxSysexFileBytes);
    SysexDecoding out;
    // A file above maxSysexFileBytes is refused without decoding it, and a failed read passes on
    // its own reason.
    if (contents.tooLarge)
        out.result = juce::Result::fail ("the file is " + juce::String (contents.size) + " bytes long, more than the 1 MiB a slot's SysEx could need");
    else if (contents.result.failed())
        out.result = contents.result;
    else
        out = decodeSlotSysex (contents.data, pid, host);
    return out;
}
} // namespace korvel
