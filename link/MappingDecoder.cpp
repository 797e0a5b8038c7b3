#include "MappingDecoder.h"

#include "LcdNames.h"
#include "model/ControlNames.h"
#include "model/DisplayTexts.h"
#include "model/FactoryTables.h"
#include "model/FuncNames.h"
#include "model/MappingValidator.h"
#include "model/MappingWords.h"

namespace korvel
{
namespace
{
constexpr int groupHotkey = 4, groupMouse = 5;
constexpr uint8_t huiZoneSelect = 0x0F, huiPortSelect = 0x2F;

int intOf (const juce::ValueTree& node, const juce::Identifier& id, int fallback = 0)
{
    return (int) node.getProperty (id, fallback);
}

juce::String textOf (const juce::ValueTree& node, const juce::Identifier& id) { return node.getProperty (id).toString(); }

bool hasValueType (const juce::ValueTree& node, CtlValueType::ID vt)
{
    return textOf (node, Tags::valueType) == CtlValueType::slugForType (vt);
}

juce::String hexBytes (const DeviceRecord& r)
{
    juce::StringArray bytes;
    for (auto b : r)
        bytes.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());
    return bytes.joinIntoString (" ");
}

// The function whose pair a HUI button's record carries, searched among the paired functions.
int huiFunctionOfPair (int zone, int port)
{
    for (int f = 1; f < ptUserDefinedFunc; ++f)
        if (PtBtnValuePair[(size_t) f].zone == zone && PtBtnValuePair[(size_t) f].port == port)
            return f;
    return -1;
}

// Finds, for one control, the first of the offered nodes whose encoding gives its record and text.
class ControlSearch
{
public:
    ControlSearch (const juce::ValueTree& factoryNode, const DeviceRecord& base, const DeviceRecord& wanted,
                   const juce::String& wantedText, int cid, int slot, CtlMode mode, bool transport, uint8_t flags)
        : factory (factoryNode), base (base), wanted (wanted), wantedText (wantedText), cid (cid), slot (slot),
          mode (mode), lcd (controlIsLcdButton (cid)), transport (transport), flags (flags)
    {
    }

    bool found() const { return result.isValid(); }
    juce::ValueTree take() const { return result; }

    bool offer (const juce::ValueTree& node) { return found() || (givesRecord (node) && offerText (node)); }

    // Whether the node's encoding gives the wanted record. Names and key names do not change it.
    bool givesRecord (const juce::ValueTree& node) const
    {
        auto r = base;
        encodeControlRecord (r, node, cid, cid, slot, mode);
        if (transport)
            r[6] = flags;
        return r == wanted;
    }

    // offer() for a node already known to give the record: only its text is left to compare.
    bool offerText (const juce::ValueTree& node)
    {
        if (! found() && (! lcd || lcdText (node) == wantedText))
            result = node;
        return found();
    }

    // The factory node cleared, to be given another mapping; what the mapping does not set stays.
    juce::ValueTree cleared (CtlValueType::ID vt) const
    {
        auto node = factory.createCopy();
        clearProps (node);
        node.setProperty (Tags::valueType, CtlValueType::slugForType (vt), nullptr);
        return node;
    }

    // Offers the node (changing it) with each name whose LCD text is the control's, the preferred
    // ones first; a control without an LCD gets the first preferred name. A name typed for the
    // mapping (`typed`) marks usesOwnName unless it is the factory's own.
    bool offerNamed (juce::ValueTree node, const juce::StringArray& preferred, bool typed, bool nonEmpty = false)
    {
        // No name changes the record: one that the node does not give, no name gives.
        if (! found() && ! givesRecord (node))
            return false;
        const auto factoryName = textOf (factory, Tags::name);
        const auto usesOwnName = factory.getProperty (Tags::usesOwnName);
        const auto offerWith = [&] (const juce::String& name) {
            if (nonEmpty && name.isEmpty())
                return false;
            node.setProperty (Tags::name, name, nullptr);
            if (typed && name != factoryName)
                node.setProperty (Tags::usesOwnName, name.isNotEmpty() ? 1 : 0, nullptr);
            else if (typed && ! usesOwnName.isVoid())
                node.setProperty (Tags::usesOwnName, usesOwnName, nullptr);
            else if (typed)
                node.removeProperty (Tags::usesOwnName, nullptr);
            return offerText (node);
        };
        if (! lcd)
            return offerWith (preferred[0]);
        return forEachNameForLcdText (wantedText, preferred, offerWith);
    }

    // The factory name when the factory mapping is of the same kind, else none.
    juce::String factoryName (CtlValueType::ID vt) const
    {
        return hasValueType (factory, vt) ? textOf (factory, Tags::name) : juce::String();
    }

    const juce::ValueTree& factory;
    const DeviceRecord& base;
    const DeviceRecord& wanted;
    const juce::String& wantedText;
    const int cid, slot;
    const CtlMode mode;
    const bool lcd, transport;
    const uint8_t flags;

private:
    juce::ValueTree result;
};

void offerHotkey (ControlSearch& s)
{
    const auto& r = s.wanted;
    if ((r[2] >> 4) != groupHotkey || (r[4] >> 4) != groupHotkey)
        return;
    auto node = s.cleared (CtlValueType::hotkey);
    const bool factoryHotkey = hasValueType (s.factory, CtlValueType::hotkey);
    std::array<juce::StringArray, 3> keyNames;
    for (int n = 0; n < 3; ++n)
    {
        const auto& hk = Tags::hotkey (n);
        const int mods = r[(size_t) (2 * n)] & 0x0F, key = r[(size_t) (2 * n + 1)];
        node.setProperty (hk.ctrl, (mods & 1) != 0 ? 1 : 0, nullptr);
        node.setProperty (hk.shift, (mods & 2) != 0 ? 1 : 0, nullptr);
        node.setProperty (hk.alt, (mods & 4) != 0 ? 1 : 0, nullptr);
        node.setProperty (hk.cmd, (mods & 8) != 0 ? 1 : 0, nullptr);
        node.setProperty (hk.key, key, nullptr);
        // The names the factory and the hotkey page give a key; the LCD text tells which one it was.
        if (factoryHotkey && intOf (s.factory, hk.key) == key)
            keyNames[(size_t) n].add (textOf (s.factory, hk.keyName));
        keyNames[(size_t) n].addIfNotAlreadyThere (goodNameForUsbKeycode (key));
        keyNames[(size_t) n].addIfNotAlreadyThere (nameForUsbKeyCode (key));
        keyNames[(size_t) n].addIfNotAlreadyThere ({});
        node.setProperty (hk.keyName, keyNames[(size_t) n][0], nullptr);
    }

    const auto factoryName = s.factoryName (CtlValueType::hotkey);
    if (! s.lcd)
    {
        s.offerNamed (node, { factoryName }, true);
        return;
    }
    // Without a name the text follows the keys.
    node.setProperty (Tags::name, juce::String(), nullptr);
    if (factoryName.isNotEmpty())
        node.setProperty (Tags::usesOwnName, 0, nullptr);
    // The keys give the record; their names only the text.
    if (! s.givesRecord (node))
        return;
    for (const auto& a : keyNames[0])
        for (const auto& b : keyNames[1])
            for (const auto& c : keyNames[2])
            {
                node.setProperty (Tags::keyName, a, nullptr);
                node.setProperty (Tags::keyName2, b, nullptr);
                node.setProperty (Tags::keyName3, c, nullptr);
                if (s.offerText (node))
                    return;
            }
    for (int n = 0; n < 3; ++n)
        node.setProperty (Tags::hotkey (n).keyName, keyNames[(size_t) n][0], nullptr);
    s.offerNamed (node, { factoryName, defaHotkeyNameOfMode (s.mode, s.cid) }, true, true);
}

void offerMouse (ControlSearch& s)
{
    auto node = s.cleared (CtlValueType::mouse);
    const bool up = s.wanted[3] == 1;
    const auto factoryKeyName = textOf (s.factory, Tags::keyName);
    const bool keepFactory = hasValueType (s.factory, CtlValueType::mouse) && wheelIsUp (factoryKeyName) == up;
    node.setProperty (Tags::keyName, keepFactory ? factoryKeyName : juce::String (up ? "wheel up" : "wheel down"), nullptr);
    s.offerNamed (node, { s.factoryName (CtlValueType::mouse) }, true);
}

void offerNull (ControlSearch& s) { s.offerNamed (s.cleared (CtlValueType::null), { s.factoryName (CtlValueType::null) }, true); }

void offerMackieFunction (ControlSearch& s)
{
    auto node = s.cleared (CtlValueType::func);
    const int value = s.wanted[2];
    node.setProperty (Tags::value, value, nullptr);
    const auto natural = getNamedFuncForMidi (s.mode, MsgType (MsgType::note).getTypeValue(), value, 0);
    s.offerNamed (node, { natural, textOf (s.factory, Tags::name) }, false);
}

void offerMidi (ControlSearch& s, int nibble)
{
    const auto& r = s.wanted;
    auto node = s.cleared (CtlValueType::midi);
    const int chan = (r[1] & 0x0F) + 1, value = r[2];
    node.setProperty (Tags::type, MsgType::slugForType (tyva2index() (nibble)), nullptr);
    node.setProperty (Tags::chan, chan, nullptr);
    node.setProperty (Tags::value, value, nullptr);
    const bool knob = ctlTypeForCid (s.cid) == CtlType::knob;
    node.setProperty (Tags::rotate, r[6] == 0x10 ? 2 : (knob && s.mode.isMack() ? 1 : 0), nullptr);

    // The encoder tells a relative control by the node's kind, which a file may have changed.
    const bool relative = r[3] == 0x40;
    if (! controlIsJogWhl (s.cid) && relative != (textOf (node, Tags::kind) == CtlType::slugForType (CtlType::knob)))
        node.setProperty (Tags::kind, CtlType::slugForType (relative ? CtlType::knob : CtlType::button), nullptr);

    // Without a name the LCD shows the message.
    if (s.factoryName (CtlValueType::midi).isNotEmpty())
        node.setProperty (Tags::usesOwnName, 0, nullptr);
    if (s.offer (node))
        return;
    s.offerNamed (node, { s.factoryName (CtlValueType::midi) }, true, true);
}

// A HUI button's pair: "func" (the HUI mode only) or "hui", by the function that has it.
void offerHuiButton (ControlSearch& s, bool functions)
{
    const auto& r = s.wanted;
    const auto withPair = [&s] (CtlValueType::ID vt, int value, int zone, int port) {
        auto node = s.cleared (vt);
        node.setProperty (Tags::value, value, nullptr);
        node.setProperty (Tags::val1, zone, nullptr);
        node.setProperty (Tags::val2, port, nullptr);
        return node;
    };
    const auto factoryName = textOf (s.factory, Tags::name);

    if (r[2] != huiZoneSelect || r[4] != huiPortSelect)
    {
        // No pair went out: "(blank)", the button keeping its factory bytes.
        if (functions)
            s.offerNamed (withPair (CtlValueType::func, 0, -1, -1), { factoryName, juce::String() }, false);
        return;
    }
    const int zone = r[3], port = r[5];
    if (zone == 0x7F && port == 0x7F)
        s.offerNamed (withPair (CtlValueType::hui, 0, -1, -1), { factoryName, juce::String() }, false);
    if (const int f = huiFunctionOfPair (zone, port); f > 0)
    {
        const auto name = PtBtnFunc()[(size_t) f];
        if (! functions || ! s.offerNamed (withPair (CtlValueType::func, f, zone, port), { name, factoryName }, false))
            s.offerNamed (withPair (CtlValueType::hui, f, zone, port), { name, factoryName }, false);
        return;
    }
    // A pair no function has: the MIDI page's user-defined function.
    const auto name = v1v2toPtDiyFnName() (zone, port);
    if (! s.offerNamed (withPair (CtlValueType::hui, ptUserDefinedFunc, zone, port), { name, factoryName }, false) && functions)
        s.offerNamed (withPair (CtlValueType::func, ptUserDefinedFunc, zone, port), { name, factoryName }, false);
}

void offerHuiFunction (ControlSearch& s)
{
    const auto& r = s.wanted;
    const int kind = ctlTypeForCid (s.cid);
    if (kind == CtlType::button)
    {
        offerHuiButton (s, true);
        return;
    }
    const bool fader = kind == CtlType::fader;
    const int value = fader ? r[2] : r[2] - 0x40;
    const bool shape = value >= 0 && r[5] == 0 && (fader ? r[4] == ((0x20 | value) & 0x7F) && r[3] == 0 : r[3] == 0x40 && r[4] == 0);
    if (shape)
    {
        auto node = s.cleared (CtlValueType::func);
        node.setProperty (Tags::value, value, nullptr);
        node.setProperty (Tags::val1, fader ? 32 : 64, nullptr);
        node.setProperty (Tags::val2, value, nullptr);
        s.offerNamed (node, { getNamedFuncForMidi (s.mode, kind, value, 0), textOf (s.factory, Tags::name) }, false);
    }
    // "hui" goes out as a button's pair whatever the control.
    offerHuiButton (s, false);
}

// What the record's kind byte says the mapping was, each reading offered in turn; last, a node
// never given a mapping, which leaves the factory record as it is.
void search (ControlSearch& s)
{
    const auto& r = s.wanted;
    const int group = r[0] >> 4, nibble = r[0] & 0x0F;
    if (group == groupHotkey)
        offerHotkey (s);
    else if (group == groupMouse)
        offerMouse (s);
    else if (group == s.slot)
    {
        if (nibble == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0 && r[4] == 0 && r[5] == 0)
            offerNull (s);
        const bool midiShape = tyva2index() (nibble) >= 0 && (r[1] >> 4) == nibble;
        if (s.mode.isMack())
        {
            // A note on channel 1 is a function, unless the LCD shows the note's own name.
            const bool functionShape = nibble == 9 && r[1] == 0x90 && r[3] == 0x7F && r[4] == 0 && r[5] == 0;
            const bool showsNote = s.lcd && s.wantedText == getFormattedText() (getMidiName (nibble, 1, r[2], {}));
            if (functionShape && ! showsNote)
                offerMackieFunction (s);
            if (midiShape)
                offerMidi (s, nibble);
            if (functionShape)
                offerMackieFunction (s);
            if (nibble == 0x0B && r[1] == 0xB0)
                offerHuiButton (s, false);
        }
        else
        {
            if (nibble == 0x0B && r[1] == 0xB0)
                offerHuiFunction (s);
            if (midiShape)
                offerMidi (s, nibble);
        }
    }
    if (r == s.base)
    {
        auto node = s.factory.createCopy();
        node.setProperty (Tags::valueType, "nil", nullptr);
        s.offerNamed (node, { textOf (s.factory, Tags::name) }, true);
    }
}

DeviceRecord baseRecord (const FactoryTable& factory, int aid, int slot, const SendFlags& flags)
{
    auto r = factory[(size_t) aid];
    if ((r[0] >> 4) <= 3)
        r[0] = (uint8_t) ((slot << 4) | (r[0] & 0x0F));
    if (aid >= firstTransportRecord && aid <= lastTransportRecord)
        r[6] = transportFlags (flags);
    return r;
}
} // namespace

juce::Result decodeModeNode (const SlotRecords& records, const juce::StringArray& texts, int slot, CtlMode mode,
                             const SendFlags& sendFlags, juce::ValueTree& modeNode, HostPlatform host)
{
    if (! mode.isValid())
        return juce::Result::fail ("mode " + juce::String ((int) mode) + " is no DAW mode");
    if (texts.size() != numOfLcdTexts)
        return juce::Result::fail (juce::String (texts.size()) + " LCD texts, not " + juce::String (numOfLcdTexts));

    auto node = CtlStore::skeletonModeNode (mode);
    CtlStore::setDefaValueForModeNode (node, mode, host);
    const auto& factory = factoryTableForMode (mode);
    const auto flags = transportFlags (sendFlags);

    std::array<bool, recordsPerSlot> claimed {};
    const juce::String noText;
    for (int cid = 1; cid <= controlsPerMode; ++cid)
    {
        const int aid = cid2aid (cid);
        if (aid < 0)
            continue;
        claimed[(size_t) aid] = true;
        auto ctl = node.getChild (cid - 1);
        const auto base = baseRecord (factory, aid, slot, sendFlags);
        const bool lcd = controlIsLcdButton (cid);
        const auto& text = lcd ? texts.getReference (aid) : noText;
        const bool transport = aid >= firstTransportRecord && aid <= lastTransportRecord;
        ControlSearch s (ctl, base, records[(size_t) aid], text, cid, slot, mode, transport, flags);
        if (s.offer (ctl))
            continue;
        search (s);
        if (! s.found())
            return juce::Result::fail (controlWords (cid) + ": no mapping gives its record " + hexBytes (records[(size_t) aid])
                                       + (lcd ? " with the LCD text '" + text + "'" : juce::String()));
        node.removeChild (cid - 1, nullptr);
        node.addChild (s.take(), cid - 1, nullptr);
        // Only what LOAD FILE would take comes in this way; the factory's own controls are.
        if (auto r = validateControlNode (s.take(), slot, mode, cid); r.failed())
            return juce::Result::fail ("the messages carry a mapping the editor refuses: " + r.getErrorMessage());
    }

    // The records of no control keep the factory bytes whatever the mapping.
    for (int aid = 0; aid < recordsPerSlot; ++aid)
        if (! claimed[(size_t) aid] && records[(size_t) aid] != baseRecord (factory, aid, slot, sendFlags))
            return juce::Result::fail ("record " + juce::String (aid) + ", which belongs to no control, is "
                                       + hexBytes (records[(size_t) aid]) + ", not the factory's "
                                       + hexBytes (baseRecord (factory, aid, slot, sendFlags)));

    modeNode = node;
    return juce::Result::ok();
}
} // namespace korvel
