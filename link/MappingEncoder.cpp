/*
 * Turns a slot's control mappings into the device's 7-byte records, the 8-byte wire block and the
 * LCD texts. encodeSlot starts from the factory table of the slot's mode and retags records with
 * the slot. For each control that has a record, encodeControlRecord then overwrites only the bytes
 * that its mapping's value type sets, following a lock to the control it names. Each fill helper
 * writes one value type, and bytes it leaves alone keep their factory values. packWireRecords runs
 * last, on the finished records.
 */
#include "MappingEncoder.h"

#include "Digest.h"
#include "model/DisplayTexts.h"
#include "model/FactoryTables.h"
#include "model/MappingWords.h"

namespace korvel
{
namespace
{
constexpr int userDefinedHuiFunction = 120;

// Keeps the low seven bits so every record byte fits a MIDI data byte; 0x85 becomes 0x05.
uint8_t low7 (int v) { return (uint8_t) (v & 0x7F); }

int intProp (const juce::ValueTree& node, const juce::Identifier& id, int fallback = 0)
{
    return (int) node.getProperty (id, fallback);
}

// The HUI (zone, port) pair of a function index; a user-defined function carries its own pair.
bool huiPairFor (const juce::ValueTree& node, int index, int& zone, int& port)
{
    // This index skips the table: val1 and val2 hold the pair, and each reads -1 when absent.
    if (index == userDefinedHuiFunction)
    {
        zone = intProp (node, Tags::val1, -1);
        port = intProp (node, Tags::val2, -1);
        return true;
    }
    const auto* pair = ptBtnValuePairFor (index);
    if (pair == nullptr)
        return false;
    zone = pair->zone;
    port = pair->port;
    return true;
}

void fillFunc (DeviceRecord& r, const juce::ValueTree& node, int slot, bool mackie, int kind, int value)
{
    // Mackie mode ignores kind and writes a note-on with the value as the note and full velocity;
    // slot 2 gives byte 0 = 0x29.
    if (mackie)
    {
        r[0] = (uint8_t) ((slot << 4) | 9);
        r[1] = 0x90;
        r[2] = low7 (value);
        r[3] = 0x7F;
        r[4] = 0;
        r[5] = 0;
        return;
    }

    r[0] = (uint8_t) ((slot << 4) | 0x0B);
    r[1] = 0xB0;
    // A negative value keeps the factory bytes after the status, so only the slot tag and 0xB0
    // change.
    if (value < 0)
        return;

    if (kind == CtlType::button)
    {
        int zone = -1, port = -1;
        // Without a complete pair, a button keeps its factory bytes 2..5.
        if (huiPairFor (node, value, zone, port) && zone != -1 && port != -1)
        {
            r[2] = 0x0F;
            r[3] = low7 (zone);
            r[4] = 0x2F;
            r[5] = low7 (port);
        }
    }
    else if (kind == CtlType::fader)
    {
        // Value 3 gives 0x03 here and 0x23 in byte 4: the same number in two controller bytes.
        r[2] = low7 (value);
        r[3] = 0;
        r[4] = low7 (0x20 | value);
        r[5] = 0;
    }
    else if (kind == CtlType::knob)
    {
        // Value 5 gives 0x45, with 0x40 in the next byte.
        r[2] = low7 (0x40 | value);
        r[3] = 0x40;
        r[4] = 0;
        r[5] = 0;
    }
}

void fillMidi (DeviceRecord& r, const juce::ValueTree& node, int slot, int cid, int value)
{
    const int t = MsgType (node.getProperty (Tags::type).toString()).getTypeValue();
    // An unset channel (0) goes out as channel 1.
    const int ch = juce::jmax (0, intProp (node, Tags::chan) - 1) & 0x0F;
    // Knobs and jog wheels are relative and get 0x40 in byte 3; every other control gets 0x7F.
    const bool relative = node.getProperty (Tags::kind).toString() == CtlType::slugForType (CtlType::knob)
                          || controlIsJogWhl (cid);
    r[0] = (uint8_t) ((slot << 4) | t);
    r[1] = (uint8_t) ((t << 4) | ch);
    r[2] = low7 (value);
    r[3] = relative ? 0x40 : 0x7F;
    r[4] = 0;
    r[5] = 0;
    // Rotate mode 2 sets 0x10 in byte 6, and any other mode writes 0, so the factory byte is not
    // kept.
    r[6] = intProp (node, Tags::rotate) == 2 ? 0x10 : 0;
}

void fillHotkey (DeviceRecord& r, const juce::ValueTree& node)
{
    // Three hotkeys of two bytes each, a modifier byte then a key, fill bytes 0..5.
    for (int n = 0; n < 3; ++n)
    {
        const auto& hk = Tags::hotkey (n);
        // Ctrl, shift, alt and cmd are bits 0..3; ctrl plus alt gives 5, so the modifier byte is
        // 0x45.
        const int mods = (intProp (node, hk.ctrl) | intProp (node, hk.shift) << 1 | intProp (node, hk.alt) << 2
                          | intProp (node, hk.cmd) << 3)
                         & 0x0F;
        // An unrecognised recorded key (−1) goes out as no key.
        const int key = juce::jmax (0, intProp (node, hk.key));
        r[(size_t) (2 * n)] = (uint8_t) (0x40 | mods);
        r[(size_t) (2 * n + 1)] = low7 (key);
    }
}

void fillHui (DeviceRecord& r, const juce::ValueTree& node, int slot, int value)
{
    r[0] = (uint8_t) ((slot << 4) | 0x0B);
    r[1] = 0xB0;
    int zone = -1, port = -1;
    // An index with no pair leaves bytes 2..5 as they were, while the user-defined index always
    // passes with whatever val1 and val2 hold.
    if (! huiPairFor (node, value, zone, port))
        return;
    r[2] = 0x0F;
    r[3] = low7 (zone);
    r[4] = 0x2F;
    r[5] = low7 (port);
}

} // namespace

juce::String lcdText (const juce::ValueTree& node)
{
    auto text = getFormattedSendingText (node);
    const auto shown = [] (juce::juce_wchar c) { return c >= 0x20 && c < 0x7F; };
    // The formatter gives exactly that; the text is rebuilt only when it does not.
    bool fine = text.length() == lcdTextChars;
    for (auto p = text.getCharPointer(); fine && ! p.isEmpty(); ++p)
        fine = shown (*p);
    if (fine)
        return text;
    juce::String safe;
    for (auto c : text)
        safe << (shown (c) ? juce::String::charToString (c) : juce::String (" "));
    return safe.substring (0, lcdTextChars).paddedRight (' ', lcdTextChars);
}

int wheelString2value (const juce::String& name) { return wheelIsUp (name) ? 1 : 2; }

juce::String lcdEntryFor (const juce::ValueTree& node) { return addFrontByteForText (lcdText (node)); }

void encodeControlRecord (DeviceRecord& r, const juce::ValueTree& node, int cid, int eff, int slot, CtlMode mode)
{
    // A missing valueType reads as "nil".
    const auto vtText = node.getProperty (Tags::valueType, "nil").toString();
    const CtlValueType vt (vtText);
    // "nil" and unknown texts leave the record as it is; only the slugs themselves count.
    if (vt.getSlug() != vtText.trim())
        return;

    const int value = node.getProperty (Tags::value);
    switch ((int) vt)
    {
        case CtlValueType::func: fillFunc (r, node, slot, mode.isMack(), ctlTypeForCid (eff), value); break;
        case CtlValueType::midi: fillMidi (r, node, slot, cid, value); break;
        case CtlValueType::hotkey: fillHotkey (r, node); break;
        // Byte 3 carries the wheel direction, 1 for up and 2 otherwise; the slot tag is dropped
        // and byte 6 is kept.
        case CtlValueType::mouse: r = { 0x50, 0, 0, (uint8_t) wheelString2value (node.getProperty (Tags::keyName)), 0, 0, r[6] }; break;
        case CtlValueType::hui: fillHui (r, node, slot, value); break;
        // Clears everything except the slot tag and byte 6.
        case CtlValueType::null: r = { (uint8_t) (slot << 4), 0, 0, 0, 0, 0, r[6] }; break;
        default: break;
    }
}

// Send flags {1,0,1} give 5.
uint8_t transportFlags (const SendFlags& f) { return (uint8_t) ((f[0] | f[1] << 1 | f[2] << 2) & 7); }

void packWireRecords (const SlotRecords& records, std::vector<uint8_t>& block)
{
    block.resize ((size_t) mappingBlockBytes);
    for (size_t k = 0; k < records.size(); ++k)
    {
        const auto& r = records[k];
        auto* w = block.data() + k * wireRecordBytes;
        w[0] = low7 (r[0]);
        // A status byte of 0x9A becomes 0x09 and 0x0A, both below 0x80, and the remaining five
        // bytes each move one place up.
        w[1] = (uint8_t) (r[1] >> 4);
        w[2] = (uint8_t) (r[1] & 0x0F);
        for (size_t i = 2; i < recordBytes; ++i)
            w[i + 1] = low7 (r[i]);
    }
}

void encodeSlot (const CtlStore& store, int slot, const SendFlags& sendFlags, SlotEncoding out)
{
    const auto mode = store.getModeOfSlot (slot);
    // With an invalid mode, the records already in out are kept and overwritten as they are.
    if (mode.isValid())
        out.records = factoryTableForMode (mode);

    for (int j = 0; j < (int) out.records.size(); ++j)
    {
        auto& tagged = out.records[(size_t) j];
        // Tags whose high nibble is above 3 are left alone; the rest get the slot in the high
        // nibble and keep their low nibble.
        if ((tagged[0] >> 4) <= 3)
            tagged[0] = (uint8_t) ((slot << 4) | (tagged[0] & 0x0F));

        const int cid = j + 1;
        const int aid = cid2aid (cid);
        // Controls with a negative aid have no record; record j is retagged either way, while the
        // mapping goes to record aid.
        if (aid < 0)
            continue;
        auto& r = out.records[(size_t) aid];

        // A nonzero lockBy makes the locked-to control supply the node, while cid still picks the
        // record and decides relative MIDI.
        const int lock = store.getControlOfSlot (cid, slot).getProperty (Tags::lockBy, noControl);
        const int eff = lock != 0 ? lock : cid;
        const auto node = store.getControlOfSlot (eff, slot);
        encodeControlRecord (r, node, cid, eff, slot, mode);

        // Set after encodeControlRecord, so in records 88..93 the flags replace whatever byte 6
        // the mapping wrote.
        if (aid >= firstTransportRecord && aid <= lastTransportRecord)
            r[6] = transportFlags (sendFlags);

        // Only LCD records have a text entry, whatever a loaded file locks to what.
        if (controlIsLcdButton (eff) && juce::isPositiveAndBelow (aid, numOfLcdTexts))
            out.texts.set (aid, lcdEntryFor (node));
    }

    // Packing comes last so the block reflects every overwrite.
    packWireRecords (out.records, out.block);
}
} // namespace korvel
