/*
 * Writes the factory mappings into mode nodes. setDefaValues covers every slot and mode,
 * setDefaValue resets the current slot, and setDefaValueForModeOfSlot resets one mode; all of
 * these reach setDefaValueForModeNode. For each control node it looks up the record at the
 * control's array index in the mode's factory table. It decodes the group, modifiers and keys,
 * clears the node, and writes either Mackie or HUI properties. The store's platform decides
 * whether a factory Ctrl shortcut becomes Cmd, and the per-slot send flags are set apart from the
 * mode nodes.
 */
#include "CtlStore.h"

#include "DisplayTexts.h"
#include "FactoryTables.h"
#include "FuncNames.h"
#include "HostPlatform.h"

// The factory fill: decodes a mode's factory records into its control nodes.
namespace korvel
{
namespace
{
// Group numbers are the high nibble of a record's first byte; any other group falls through
// valueTypeOf to MIDI or function.
constexpr int groupNull = 3, groupHotkey = 4, groupMouse = 5, groupHui = 6;
constexpr int firstHotkeyNameCid = 117;
// Bits of the modifier nibble, the same bits hotkeyToken sets from the letters c, s, a and m.
constexpr int modBitCtrl = 1, modBitShift = 2, modBitAlt = 4, modBitCmd = 8;

juce::String slugOf (CtlValueType::ID vt) { return CtlValueType::slugForType (vt); }

// slot indexes factorySendFlags directly, so it must already be a valid slot index.
void setSendFlags (juce::ValueTree slotNode, int slot)
{
    for (int i = 0; i < 3; ++i)
        slotNode.setProperty (Tags::daw (i), factorySendFlags[slot][i], nullptr);
}

// What the fill reads from one factory record.
struct Decoded
{
    int group, low;
    int mods[3], keys[3];
};

// Byte 0 gives the group (high nibble) and the low nibble, which also serves as the first
// combination's modifiers. The low nibbles of bytes 2 and 4 are the other two combinations'
// modifiers, and bytes 1, 3 and 5 are the keys. Example: a record starting 0x41, 4 is group 4
// (hotkey) with modifiers 1 (ctrl) and key 4; on a Mac, for a cid that ctrlBecomesCmdOnMac
// accepts, the modifiers become 9 (cmd).
Decoded decode (const FactoryRecord& r, int cid, int mode, HostPlatform platform)
{
    Decoded d { r[0] >> 4, r[0] & 0x0F, { r[0] & 0x0F, r[2] & 0x0F, r[4] & 0x0F }, { r[1], r[3], r[5] } };
    // Only records with exactly one key are remapped.
    const int keysSet = (d.keys[0] != 0) + (d.keys[1] != 0) + (d.keys[2] != 0);
    // a Mac host gets Cmd where the factory shortcut says Ctrl
    if (keysSet == 1
        && ctrlBecomesCmdOnMac() (cid, (d.mods[0] & modBitCtrl) != 0, (d.mods[0] & modBitCmd) != 0, platform == HostPlatform::macOS, mode))
        d.mods[0] = (d.mods[0] & ~modBitCtrl) | modBitCmd;
    return d;
}

// All three combinations are written, even unused ones, so an empty combination ends with cleared
// flags, key 0 and the name of code 0.
void setHotkeys (juce::ValueTree ctl, const Decoded& d)
{
    for (int n = 0; n < 3; ++n)
    {
        const auto& ids = Tags::hotkey (n);
        ctl.setProperty (ids.ctrl, (d.mods[n] & modBitCtrl) != 0 ? 1 : 0, nullptr);
        ctl.setProperty (ids.shift, (d.mods[n] & modBitShift) != 0 ? 1 : 0, nullptr);
        ctl.setProperty (ids.alt, (d.mods[n] & modBitAlt) != 0 ? 1 : 0, nullptr);
        ctl.setProperty (ids.cmd, (d.mods[n] & modBitCmd) != 0 ? 1 : 0, nullptr);
        ctl.setProperty (ids.key, d.keys[n], nullptr);
        ctl.setProperty (ids.keyName, nameForUsbKeyCode (d.keys[n]), nullptr);
    }
}

// Mackie records know no HUI group: there it reads like the MIDI groups.
CtlValueType::ID valueTypeOf (int group, bool funcLow, bool huiMode)
{
    switch (group)
    {
        case groupHui:
            if (huiMode)
                return CtlValueType::hui;
            break;
        case groupMouse: return CtlValueType::mouse;
        case groupHotkey: return CtlValueType::hotkey;
        case groupNull: return CtlValueType::null;
        default: break;
    }
    return funcLow ? CtlValueType::func : CtlValueType::midi;
}

// The channel is the low nibble of byte 1 plus one. A knob's rotate is 1 when byte 3 is 64 and 2
// otherwise; other controls get 0. Example: the knob record 0x0B, 0xB0, 16, 0x40 is group 0 with
// low nibble 11. That gives channel 1, value 16 and rotate 1, and since 11 is neither 9 nor 0 the
// type is MIDI.
void fillMackie (juce::ValueTree ctl, int cid, int mode, const FactoryRecord& r, const Decoded& d)
{
    const bool knob = ctlTypeForCid (cid) == CtlType::knob;
    const int chan = (r[1] & 0x0F) + 1;
    const int value = r[2];
    const int rotate = knob ? (r[3] == 64 ? 1 : 2) : 0;
    auto name = getNamedFuncForMidi (mode, d.low, value, 0).trim();

    const auto vt = valueTypeOf (d.group, d.low == 9 || d.low == 0, false);

    if (controlIsLcdButton (cid))
        ctl.setProperty (Tags::lockBy, noControl, nullptr);
    // A hotkey on a control from cid 117 through the last LCD cid keeps any name
    // getNamedFuncForMidi found and takes the mode's default only when none was found.
    if (vt == CtlValueType::hotkey && inRange() (cid, firstHotkeyNameCid, lastLcdCid) && name.isEmpty())
        name = defaHotkeyNameOfMode (mode, cid);

    ctl.setProperty (Tags::valueType, slugOf (vt), nullptr);
    ctl.setProperty (Tags::value, value, nullptr);
    ctl.setProperty (Tags::name, name, nullptr);

    // Mouse, function and null types keep only the common properties written above; clearProps has
    // already removed older ones.
    if (vt == CtlValueType::hotkey)
    {
        setHotkeys (ctl, d);
    }
    else if (vt == CtlValueType::midi)
    {
        const int msg = tyva2index() (d.low);
        ctl.setProperty (Tags::type, msg >= 0 ? MsgType::slugForType (msg) : juce::String(), nullptr);
        ctl.setProperty (Tags::chan, chan, nullptr);
        ctl.setProperty (Tags::value, value, nullptr);
        if (knob)
            ctl.setProperty (Tags::rotate, rotate, nullptr);
    }
}

// A HUI control keeps its function as a pair: bytes 3 and 5 for buttons, the high and low nibbles
// of byte 4 for faders, and the high nibble of byte 3 with the low nibble of byte 2 for knobs.
// Example: the fader record 0x2B, 0xB0, 2, 0, 0x22 gives first 32 and second 2, so v1v2toFnIndex
// returns 2. The knob record 0x2B, 0xB0, 0x43, 0x40 gives first 64 and second 3.
void fillHui (juce::ValueTree ctl, int cid, const FactoryRecord& r, const Decoded& d)
{
    constexpr int mode = huiModeNumber;
    const int kind = ctlTypeForCid (cid);
    const bool pedal = controlIsPedal (cid);
    // Records such as the "-" token (0x30) and the "z" token (0x20) have a group of at most 3 and
    // a low nibble of 0; they get function 0 and pair values -1.
    const bool null = d.group <= groupNull && d.low == 0;
    const int chan = (r[1] & 0x0F) + 1;
    const int value = r[2];

    int first = -1, second = -1;
    if (kind == CtlType::button)
    {
        first = r[3];
        second = r[5];
    }
    else if (kind == CtlType::fader)
    {
        first = r[4] & 0xF0;
        second = r[4] & 0x0F;
    }
    else if (kind == CtlType::knob)
    {
        first = r[3] & 0xF0;
        second = r[2] & 0x0F;
    }

    const int fn = null ? 0 : v1v2toFnIndex() (first, second);
    if (null)
        first = second = -1;

    // a pedal's status nibble is no control kind, so it finds no name
    auto name = (pedal ? getNamedFuncForMidi (mode, d.low, value, 0)
                       : getNamedFuncForMidi (mode, kind, fn, 0)).trim();
    // Example: a record starting 0x2B has group 2 and low nibble 11, so it becomes a function.
    const auto vt = valueTypeOf (d.group, d.low == 11 || d.low == 0, true);

    if (controlIsLcdButton (cid))
        ctl.setProperty (Tags::lockBy, noControl, nullptr);
    ctl.setProperty (Tags::valueType, slugOf (vt), nullptr);

    if (pedal)
    {
        ctl.setProperty (Tags::chan, chan, nullptr);
        ctl.setProperty (Tags::value, value, nullptr);
    }
    else
    {
        ctl.setProperty (Tags::value, fn, nullptr);
    }

    // Unlike the Mackie fill, a hotkey here always takes the mode's default name, replacing any
    // name found.
    if (vt == CtlValueType::hotkey && inRange() (cid, firstHotkeyNameCid, lastLcdCid))
        name = defaHotkeyNameOfMode (mode, cid);
    ctl.setProperty (Tags::name, name, nullptr);

    switch (vt)
    {
        case CtlValueType::hotkey:
            setHotkeys (ctl, d);
            break;
        case CtlValueType::midi:
            ctl.setProperty (Tags::name, name, nullptr);
            ctl.setProperty (Tags::usesOwnName, 0, nullptr);
            break;
        case CtlValueType::null:
            clearProps (ctl);
            break;
        case CtlValueType::func:
        case CtlValueType::hui:
        {
            // Fixed-name LCD buttons fall back to their name from initConstHuiName when no
            // function name was found.
            if (name.isEmpty())
            {
                const int at = getIndexFor() (cid, cidOfLcdBtnsWhichCantChg);
                if (at >= 0)
                    name = initConstHuiName[(size_t) at];
            }
            ctl.setProperty (Tags::name, name, nullptr);
            ctl.setProperty (Tags::usesOwnName, 0, nullptr);
            ctl.setProperty (Tags::val1, first, nullptr);
            ctl.setProperty (Tags::val2, second, nullptr);
            break;
        }
        case CtlValueType::mouse:
            break;
    }
}
} // namespace

void CtlStore::setDefaValues()
{
    // Each slot gets its send flags first, then modes 1 through modeCount in order.
    for (int slot = firstSlot; slot <= lastSlot; ++slot)
    {
        setSendFlags (getSlot (slot), slot);
        for (int mode = 1; mode <= modeCount; ++mode)
            setDefaValueForModeOfSlot (slot, mode);
    }
}

void CtlStore::setDefaValue()
{
    // A missing root current reads as 0, and checkSlotIndex decides whether that slot is valid.
    const int slot = state.getProperty (Tags::current);
    if (! checkSlotIndex() (slot))
        return;
    const auto slotNode = getSlot (slot);
    setSendFlags (slotNode, slot);
    // with no mode chosen yet (0) only the send flags are reset
    setDefaValueForModeOfSlot (slot, slotNode.getProperty (Tags::current));
}

void CtlStore::setDefaValueForModeOfSlot (int slot, int mode)
{
    // Both checks return silently, so an invalid slot or mode changes nothing.
    if (! checkSlotIndex() (slot))
        return;
    const auto slotNode = getSlot (slot);
    if (! checkModeIndex() (mode))
        return;

    // Mode nodes are the slot's children in mode order, so mode m sits at child m - 1.
    setDefaValueForModeNode (slotNode.getChild (mode - 1), mode, platform);
}

void CtlStore::setDefaSendFlags (juce::ValueTree slotNode, int slot) { setSendFlags (slotNode, slot); }

// Static and given the host explicitly, so it can fill a standalone copy without a store.
void CtlStore::setDefaValueForModeNode (juce::ValueTree modeNode, int mode, HostPlatform host)
{
    if (! checkModeIndex() (mode))
        return;
    modeNode.setProperty (Tags::id, mode, nullptr);
    modeNode.setProperty (Tags::mode, CtlMode::slugForType (mode), nullptr);
    modeNode.setProperty (Tags::protocol, mod2ptcl() (mode) ? 1 : 0, nullptr);

    const auto& table = factoryTableForMode (mode);
    const bool mackie = CtlMode (mode).isMack();
    for (auto ctl : modeNode)
    {
        const int cid = ctl.getProperty (Tags::id, 0);
        const int aid = cid2aid (cid);
        // A control with no array index gets no factory record and is only cleared.
        if (aid < 0)
        {
            clearProps (ctl);
            continue;
        }
        const auto& record = table[(size_t) aid];
        const auto decoded = decode (record, cid, mode, host);
        // decode reads only the record, so it can run before clearing. Clearing before the fill
        // keeps properties of an earlier mapping, such as hotkey flags on a control that is now
        // MIDI, from surviving.
        clearProps (ctl);
        if (mackie)
            fillMackie (ctl, cid, mode, record, decoded);
        else
            fillHui (ctl, cid, record, decoded);
    }
}
} // namespace korvel
