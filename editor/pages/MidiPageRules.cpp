/*
 * Turns the MIDI page's boxes into rules on a control's node. shown reads a node into a Shown of
 * item indexes, and the *Items functions give each box its texts. choose and commitName write a
 * chosen item or a typed name into a copy of the node. choose picks the face: chooseMidi sets the
 * type, channel, value or rotation, while chooseHui sets a HUI function or one half of its value
 * pair. Only a complete outcome goes through settle, which sets valueType and, in the Mackie face,
 * clears a stale name and brings the value and rotation into range.
 */
#include "MidiPageRules.h"

#include "MidiValueNames.h"
#include "model/ControlIds.h"
#include "model/DisplayTexts.h"
#include "model/FactoryTables.h"
#include "model/FuncNames.h"
#include "model/Tags.h"

namespace korvel::MidiRules
{
namespace
{
// Mackie channels are stored as 1-16 and shown as items 0-15.
constexpr int numOfChannels = 16;
constexpr int maxHuiValue1 = 0x1C;           // value 1 offers the HUI zones 0x00-0x1C
constexpr int firstPairedFunc = 1;           // "(blank)" has no pair
// Functions 1 up to the one before ptUserDefinedFunc have a fixed value pair in PtBtnValuePair;
// functionName, setPair, huiPair and chooseHuiFunction all test this range.
constexpr int lastPairedFunc = ptUserDefinedFunc - 1;
// The value 1 written for every HUI fader function and every knob function; value 2 is then the
// function's own index.
constexpr int huiFaderValue1 = 32, huiKnobValue1 = 64;

// A missing property reads as fallback; val1 and val2 are read with -1 so that an unset half of a
// HUI pair is told apart from zone 0.
int intOf (const juce::ValueTree& t, const juce::Identifier& id, int fallback = 0) { return t.getProperty (id, fallback); }

// Masks to the low byte and pads to two upper-case digits: 28 gives "0x1C" and 5 gives "0x05".
juce::String hex (int v) { return "0x" + juce::String::toHexString (v & 0xFF).paddedLeft ('0', 2).toUpperCase(); }

// The index of a value 2 in PtBtnV2, negative when it is not listed; this index is what the value
// box selects.
int v2Index (int second) { return getIndexFor() (second, PtBtnV2); }

// Value 1 is valid from 0 to maxHuiValue1, the same range chanItems lists, so an item index there
// equals the value.
bool isValue1 (int first) { return inRange() (first, 0, maxHuiValue1); }

// The name a HUI button's function gives it, for telling a typed name from it.
juce::String functionName (const juce::ValueTree& node)
{
    const int f = intOf (node, Tags::value);
    // A user-defined function's name comes from the stored pair, and a paired function's from its
    // table; "(blank)" and any value out of range give an empty string.
    if (f == ptUserDefinedFunc)
        return v1v2toPtDiyFnName() (intOf (node, Tags::val1, -1), intOf (node, Tags::val2, -1));
    return inRange() (f, firstPairedFunc, lastPairedFunc) ? PtBtnFunc()[(size_t) f] : juce::String();
}

// The function of a HUI button's value pair: its own, or the user-defined one named after the pair.
void setPair (juce::ValueTree& next, int first, int second)
{
    // Any function index outside the paired range falls to the user-defined function, named after
    // the pair.
    int f = v1v2toFnIndex() (first, second);
    juce::String name;
    if (f < firstPairedFunc || f > lastPairedFunc)
    {
        f = ptUserDefinedFunc;
        name = v1v2toPtDiyFnName() (first, second);
    }
    else
    {
        name = PtBtnFunc()[(size_t) f];
    }
    // All four properties are written together so that the pair, the function and the name agree.
    next.setProperty (Tags::val1, first, nullptr);
    next.setProperty (Tags::val2, second, nullptr);
    next.setProperty (Tags::value, f, nullptr);
    next.setProperty (Tags::name, name, nullptr);
}

// The whole message becomes the control's mapping.
void settle (juce::ValueTree& next, int cid, bool mackie)
{
    const int kind = ctlTypeForCid (cid);
    // Read before valueType is overwritten, so the name is cleared only when the kind of mapping
    // changes.
    const CtlValueType before (next.getProperty (Tags::valueType).toString());
    // A HUI fader or knob keeps the form of its factory mapping, which the device link sends as
    // that fader's or knob's message; "hui" would go out as a button's.
    const CtlValueType vt = mackie ? CtlValueType::midi : kind == CtlType::button ? CtlValueType::hui : CtlValueType::func;
    next.setProperty (Tags::valueType, vt.getSlug(), nullptr);
    // The HUI face stops here: the chosen function or pair has already set the name.
    if (! mackie)
        return;

    // The name of what the control did before goes; an LCD button keeps the name it shows.
    if (before != vt && ! controlIsLcdButton (cid))
        next.setProperty (Tags::name, juce::String(), nullptr);
    // What the page shows is what the device gets: pitch bend has no value, a knob a pattern.
    if (MsgType (next.getProperty (Tags::type).toString()).getType() == MsgType::pitch)
        next.setProperty (Tags::value, 0, nullptr);
    // Rotation ids run from 1 to the number of patterns; anything else, such as an unset 0,
    // becomes 1.
    if (kind == CtlType::knob && ! inRange() (intOf (next, Tags::rotate), 1, (int) RotationPats.size()))
        next.setProperty (Tags::rotate, 1, nullptr);
}

// Each case rejects an index past its list with an empty Outcome and leaves next untouched. A
// choice that applies is complete only once the channel and the value are both valid, and pitch
// bend needs no value. For example, choosing value 60 on a node with no chan also sets chan to 1,
// so the outcome is { true, true }.
Outcome chooseMidi (juce::ValueTree& next, Box box, int index)
{
    switch (box)
    {
        case Box::type:
            // The type items run from note to null, so any index above null is past the list.
            if (index > MsgType::null)
                return {};
            next.setProperty (Tags::type, MsgType::slugForType (index), nullptr);
            if (! inRange() (intOf (next, Tags::chan), 1, numOfChannels))
                next.setProperty (Tags::chan, 1, nullptr);
            break;
        case Box::chan:
            if (index >= numOfChannels)
                return {};
            // Item index 0 is channel 1.
            next.setProperty (Tags::chan, index + 1, nullptr);
            break;
        case Box::value:
            if (index > 127)
                return {};
            next.setProperty (Tags::value, index, nullptr);
            // Half a message would change what a function sends; a value comes with a channel.
            if (! inRange() (intOf (next, Tags::chan), 1, numOfChannels))
                next.setProperty (Tags::chan, 1, nullptr);
            break;
        case Box::rota:
            if (index >= (int) RotationPats.size())
                return {};
            next.setProperty (Tags::rotate, index + 1, nullptr);
            break;
    }
    const int value = intOf (next, Tags::value);
    const bool pitch = MsgType (next.getProperty (Tags::type).toString()).getType() == MsgType::pitch;
    return { true, inRange() (intOf (next, Tags::chan), 1, numOfChannels) && (pitch || inRange() (value, 0, 127)) };
}

// Faders and knobs have one list each with a fixed value 1, so item m writes value 1 (32 or 64)
// and value 2 = m. For example, knob item 3 gives val1 64, val2 3 and value 3. These choices are
// complete at once.
Outcome chooseHuiFunction (juce::ValueTree& next, int index, int cid)
{
    const int kind = ctlTypeForCid (cid);
    if (kind == CtlType::fader || kind == CtlType::knob)
    {
        const bool fader = kind == CtlType::fader;
        if (index >= (fader ? numOfPtFadFuncs : numOfPtKnoFuncs))
            return {};
        next.setProperty (Tags::val1, fader ? huiFaderValue1 : huiKnobValue1, nullptr);
        next.setProperty (Tags::val2, index, nullptr);
        next.setProperty (Tags::name, fader ? PtFadFunc()[(size_t) index] : PtKnoFunc()[(size_t) index], nullptr);
        next.setProperty (Tags::value, index, nullptr);
        return { true, true };
    }

    if (index == 0)
    {
        // "(blank)": no function, and no function's name; a name typed for the button stays.
        const auto name = next.getProperty (Tags::name).toString();
        // Only a name equal to the current function's own name is cleared. The comparison must
        // come before val1, val2 and value are reset, because functionName reads them.
        if (name == functionName (next))
            next.setProperty (Tags::name, juce::String(), nullptr);
        // -1 in both halves marks no pair; huiPair then reports { -1, -1 }, since value 0 is
        // outside the paired range.
        next.setProperty (Tags::val1, -1, nullptr);
        next.setProperty (Tags::val2, -1, nullptr);
        next.setProperty (Tags::value, 0, nullptr);
        return { true, true };
    }
    // "(user define)" is reached through the two values only.
    if (index > lastPairedFunc)
        return {};
    // The function's fixed pair: its zone becomes value 1 and its port value 2.
    const auto& pair = PtBtnValuePair[(size_t) index];
    next.setProperty (Tags::val1, (int) pair.zone, nullptr);
    next.setProperty (Tags::val2, (int) pair.port, nullptr);
    next.setProperty (Tags::name, PtBtnFunc()[(size_t) index], nullptr);
    next.setProperty (Tags::value, index, nullptr);
    return { true, true };
}

Outcome chooseHui (juce::ValueTree& next, Box box, int index, int cid)
{
    // In the HUI face the type box is the function list for every kind; the two value boxes apply
    // only to buttons, and there is no rotation row.
    if (box == Box::type)
        return chooseHuiFunction (next, index, cid);
    if (! controlIsButton (cid) || box == Box::rota)
        return {};

    // The other half comes from the node, so a pair can be built one box at a time, in either
    // order.
    auto [first, second] = huiPair (next);
    if (box == Box::chan)
    {
        if (! isValue1 (index))
            return {};
        first = index;
        next.setProperty (Tags::val1, first, nullptr);
    }
    else
    {
        if (index >= (int) PtBtnV2.size())
            return {};
        second = PtBtnV2[(size_t) index];
        next.setProperty (Tags::val2, second, nullptr);
    }
    // Half a pair is kept until the other half is chosen.
    if (! isValue1 (first) || v2Index (second) < 0)
        return { true, false };
    // With both halves valid, setPair resolves the function and the name; the complete outcome
    // then lets settle mark the button's mapping as hui.
    setPair (next, first, second);
    return { true, true };
}
} // namespace

bool mackieFace (CtlMode mode, int cid) { return mode.isMack() || controlIsPedal (cid); }

std::pair<int, int> huiPair (const juce::ValueTree& node)
{
    // If either half is present, the node carries its own pair, even when the other half is -1.
    const int first = intOf (node, Tags::val1, -1), second = intOf (node, Tags::val2, -1);
    if (first >= 0 || second >= 0)
        return { first, second };
    const CtlValueType vt (node.getProperty (Tags::valueType).toString());
    const int f = intOf (node, Tags::value);
    // Otherwise, a func or hui mapping of a paired function takes that function's fixed pair.
    if ((vt == CtlValueType::func || vt == CtlValueType::hui) && inRange() (f, firstPairedFunc, lastPairedFunc))
        return { PtBtnValuePair[(size_t) f].zone, PtBtnValuePair[(size_t) f].port };
    return { -1, -1 };
}

Shown shown (const juce::ValueTree& node, int cid, CtlMode mode)
{
    Shown s;
    s.mackie = mackieFace (mode, cid);
    s.kind = ctlTypeForCid (cid);
    s.lcd = controlIsLcdButton (cid);
    // Faders and knobs in the HUI face show only the function row.
    s.valueRows = s.mackie || s.kind == CtlType::button;
    // The rotation row depends on the Mackie mode itself, not on mackieFace.
    s.rotationRow = mode.isMack() && controlIsKnob (cid);
    s.name = node.getProperty (Tags::name).toString();
    const int value = intOf (node, Tags::value);

    if (s.mackie)
    {
        // tyva2index maps the stored type to its item. A negative result leaves the type box
        // empty, while valueList falls back to list 0.
        s.typeIndex = tyva2index() (MsgType (node.getProperty (Tags::type).toString()).getTypeValue());
        s.valueList = juce::jmax (0, s.typeIndex);
        const int chan = intOf (node, Tags::chan);
        s.chanIndex = inRange() (chan, 1, numOfChannels) ? chan - 1 : -1;
        // Pitch bend has no value: item 0 is shown, disabled.
        if (s.typeIndex == MsgType::pitch)
        {
            s.valueIndex = 0;
            s.valueEnabled = false;
        }
        else
        {
            s.valueIndex = inRange() (value, 0, 127) ? value : -1;
        }
        const int rotate = intOf (node, Tags::rotate);
        // 0 means no selection, since ComboBox item ids start at 1.
        s.rotaId = inRange() (rotate, 1, (int) RotationPats.size()) ? rotate : 0;
        // A Mackie name can be stored only when the channel and the value both resolve; for pitch
        // bend valueIndex is 0, so the channel alone decides.
        s.nameable = s.chanIndex >= 0 && s.valueIndex >= 0;
        return s;
    }

    // A MIDI value, a hotkey or a wheel action is no HUI function.
    const CtlValueType vt (node.getProperty (Tags::valueType).toString());
    const bool function = vt != CtlValueType::hotkey && vt != CtlValueType::midi && vt != CtlValueType::mouse;
    const int n = getNumOfFuncs (CtlMode::proTools, s.kind);
    // typeIndex stays -1 unless the mapping is of a function kind and its value is a valid
    // function index for this kind of control.
    s.typeIndex = function && inRange() (value, 0, n - 1) ? value : -1;
    if (s.kind == CtlType::button)
    {
        const auto [first, second] = huiPair (node);
        s.chanIndex = isValue1 (first) ? first : -1;
        s.valueIndex = v2Index (second);
        // A button can be named on "(blank)" or with a function whose whole pair resolves; faders
        // and knobs in the HUI face never can.
        s.nameable = s.typeIndex == 0 || (s.typeIndex > 0 && s.chanIndex >= 0 && s.valueIndex >= 0);
    }
    return s;
}

juce::StringArray typeItems (bool mackie, int kind)
{
    juce::StringArray items;
    if (mackie)
    {
        // The Mackie type list runs from note through null, the same bound chooseMidi checks.
        for (int i = MsgType::note; i <= MsgType::null; ++i)
            items.add (MsgType::nameForType (i));
        return items;
    }
    const int n = getNumOfFuncs (CtlMode::proTools, kind);
    for (int m = 0; m < n; ++m)
    {
        const auto& name = kind == CtlType::knob    ? PtKnoFunc()[(size_t) m]
                           : kind == CtlType::fader ? PtFadFunc()[(size_t) m]
                                                    : PtBtnFunc()[(size_t) m];
        // Items read "m) name" and are numbered from 0, like the stored function index.
        items.add (juce::String (m) + ") " + name);
    }
    return items;
}

juce::StringArray chanItems (bool mackie)
{
    juce::StringArray items;
    // Mackie channels are 1-16; HUI value 1 is listed in hex from 0x00 to 0x1C, so the item index
    // equals the value.
    if (mackie)
        for (int c = 1; c <= numOfChannels; ++c)
            items.add (juce::String (c));
    else
        for (int v = 0; v <= maxHuiValue1; ++v)
            items.add (hex (v));
    return items;
}

juce::StringArray valueItems (bool mackie, int valueList)
{
    juce::StringArray items;
    if (mackie)
    {
        // The value names depend on the message type chosen for valueList.
        const auto& names = NCPP (valueList);
        for (int n = 0; n < (int) names.size(); ++n)
            items.add (juce::String (n) + ") " + names[(size_t) n]);
    }
    else
    {
        // Value 2 items are in PtBtnV2's order; v2Index maps a stored value back to this index.
        for (auto v : PtBtnV2)
            items.add (hex (v));
    }
    return items;
}

juce::StringArray rotaItems()
{
    juce::StringArray items;
    for (size_t i = 0; i < RotationPats.size(); ++i)
        items.add (juce::String ((int) i + 1) + ") " + RotationPats[i]);
    return items;
}

Outcome choose (juce::ValueTree& next, Box box, int index, int cid, CtlMode mode)
{
    // A negative index or a cid that checkCid rejects gives an empty Outcome and leaves next
    // untouched.
    if (index < 0 || ! checkCid() (cid))
        return {};
    const bool mackie = mackieFace (mode, cid);
    const auto outcome = mackie ? chooseMidi (next, box, index) : chooseHui (next, box, index, cid);
    // Only a complete message is settled; a half-chosen HUI pair keeps the old valueType.
    if (outcome.complete)
        settle (next, cid, mackie);
    return outcome;
}

bool commitName (juce::ValueTree& next, const juce::String& text, int cid, CtlMode mode)
{
    if (! controlIsLcdButton (cid))
        return false;
    // Overlong text is cut to maxNameLength characters first; any character outside nameCharacters
    // rejects the whole name rather than being stripped.
    const auto name = text.substring (0, maxNameLength);
    if (! name.containsOnly (nameCharacters))
        return false;
    // Read from next, so the name is checked against the message as already edited.
    const auto s = shown (next, cid, mode);
    if (! s.nameable)
        return false;

    // A named LCD button becomes a mapping of its face: settled in Mackie, or valueType hui in the
    // HUI face, "(blank)" included.
    if (s.mackie)
        settle (next, cid, true);
    else
        next.setProperty (Tags::valueType, CtlValueType (CtlValueType::hui).getSlug(), nullptr);
    next.setProperty (Tags::name, name, nullptr);
    return true;
}
} // namespace korvel::MidiRules
