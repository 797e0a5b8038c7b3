/*
 * Turns a control's mapping into readable words and into a JSON object. mappingWords picks its
 * words from the control's value type. controlLine and controlJson first follow an LCD button's
 * lock to the owner whose mapping it carries, then put the words for the control itself in front.
 * controlJson also copies every property, turning digit-only texts into numbers except in
 * properties that always hold text. Nothing here validates; absent properties read as defaults.
 */
#include "MappingWords.h"

#include "ControlIds.h"
#include "ControlNames.h"
#include "DisplayTexts.h"
#include "FactoryTables.h"
#include "FuncNames.h"
#include "Tags.h"

namespace korvel
{
namespace
{
// An absent property gives the fallback; a text value converts through juce::var's int conversion.
int intOf (const juce::ValueTree& node, const juce::Identifier& id, int fallback = 0)
{
    return (int) node.getProperty (id, fallback);
}

juce::String withName (const juce::String& words, const juce::String& name, WordStyle style)
{
    if (name.isEmpty())
        return words;
    // A full line reads ', name "Mix"', a brief one ' "Mix"'.
    return words + (style == WordStyle::full ? ", name " : " ") + "\"" + name + "\"";
}

juce::String hotkeyWords (const juce::ValueTree& ctl)
{
    juce::StringArray combos;
    for (int n = 0; n < 3; ++n)
    {
        const auto& hk = Tags::hotkey (n);
        const int key = intOf (ctl, hk.key);
        // A hotkey whose key code is 0 or less, or absent, is skipped. When all three are skipped,
        // the words say the hotkey has no key.
        if (key <= 0)
            continue;
        combos.add (getHotkey (intOf (ctl, hk.ctrl) != 0, intOf (ctl, hk.shift) != 0, intOf (ctl, hk.alt) != 0,
                                     intOf (ctl, hk.cmd) != 0, goodNameForUsbKeycode (key), 1));
    }
    return "hotkey " + (combos.isEmpty() ? juce::String ("without a key") : combos.joinIntoString (", "));
}

juce::String midiWords (const juce::ValueTree& ctl, WordStyle style)
{
    const bool full = style == WordStyle::full;
    const int value = intOf (ctl, Tags::value);
    juce::String words;
    switch (MsgType (ctl.getProperty (Tags::type).toString()).getType())
    {
        case MsgType::note: words = "note " + juce::String (value); break;
        case MsgType::cc: words = "CC " + juce::String (value); break;
        case MsgType::program: words = "program " + juce::String (value); break;
        case MsgType::pitch: words = "pitch bend"; break;
        default: words = "no message"; break;
    }
    words << (full ? ", channel " : " ch ") << intOf (ctl, Tags::chan);
    // Brief lines leave out the knobs' usual incremental rotation.
    if (const int rotate = intOf (ctl, Tags::rotate); rotate == 2 || (full && rotate != 0))
        words << (full ? ", rotation " : " rotation ") << rotate;
    return words;
}

// The pair the device gets: a function's own, or the node's values for a user-defined one.
juce::String huiPairWords (const juce::ValueTree& ctl)
{
    const int value = intOf (ctl, Tags::value);
    int zone = intOf (ctl, Tags::val1, -1), port = intOf (ctl, Tags::val2, -1);
    // A function with a fixed pair shows that pair. The user-defined function, or a value without
    // a pair, shows val1 and val2, or -1 where they are absent.
    if (const auto* pair = ptBtnValuePairFor (value); pair != nullptr && value != ptUserDefinedFunc)
    {
        zone = pair->zone;
        port = pair->port;
    }
    return "HUI pair " + juce::String (zone) + " " + juce::String (port);
}

juce::String funcWords (const juce::ValueTree& ctl, CtlMode mode)
{
    const auto name = ctl.getProperty (Tags::name).toString();
    const int value = intOf (ctl, Tags::value);
    // The number is a note in a Mackie mode and a HUI function otherwise. The name is quoted
    // inline rather than through withName.
    const auto number = mode.isMack() ? "note " + juce::String (value) : "HUI " + juce::String (value);
    return name.isEmpty() ? "function, " + number : "function \"" + name + "\", " + number;
}

// The owner whose mapping a locked LCD button carries, or the control itself.
int ownerOf (const juce::ValueTree& modeNode, int cid)
{
    const int lock = modeNode.getChild (cid - 1).getProperty (Tags::lockBy, noControl);
    // A lock outside 1 to the number of controls is ignored, and the control speaks for itself.
    // Only one step is taken.
    return lock != noControl && inRange() (lock, 1, modeNode.getNumChildren()) ? lock : cid;
}

juce::String lineWords (const juce::ValueTree& modeNode, int cid, CtlMode mode, WordStyle style)
{
    const int owner = ownerOf (modeNode, cid);
    const auto words = mappingWords (modeNode.getChild (owner - 1), mode, style);
    // A locked button's line starts with "locked to" and its owner, then gives the owner's
    // mapping.
    return owner != cid ? "locked to " + controlWords (owner) + ", " + words : words;
}

// Texts stay texts; a whole number read from a file becomes a number.
juce::var jsonValue (const juce::var& v)
{
    if (! v.isString())
        return v;
    const auto text = v.toString();
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    // At most nine digits, so the number fits an int: "-42" becomes -42 and "0123" becomes 123,
    // while "1e3", "-" and "" stay texts.
    if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
        return v;
    return text.getIntValue();
}

bool isTextProperty (const juce::Identifier& id)
{
    using namespace Tags;
    // These stay texts in JSON even when they hold digits, e.g. a name "123".
    for (const auto* t : { &kind, &valueType, &name, &keyName, &keyName2, &keyName3, &type })
        if (id == *t)
            return true;
    return false;
}
} // namespace

bool wheelIsUp (const juce::String& keyName)
{
    // "Wheel Up" and "wheelup" both count as up; any other text, including empty text, means down.
    return keyName.removeCharacters (" ").equalsIgnoreCase ("WheelUp");
}

juce::String mappingWords (const juce::ValueTree& ctl, CtlMode mode, WordStyle style)
{
    // Trimmed, so surrounding spaces do not make a known type read as unknown.
    const auto vtText = ctl.getProperty (Tags::valueType).toString().trim();
    const CtlValueType vt (vtText);
    const auto name = ctl.getProperty (Tags::name).toString();
    switch (vt.getType())
    {
        case CtlValueType::func: return funcWords (ctl, mode);
        case CtlValueType::hotkey: return withName (hotkeyWords (ctl), name, style);
        case CtlValueType::midi: return withName (midiWords (ctl, style), name, style);
        case CtlValueType::mouse:
            return withName (wheelIsUp (ctl.getProperty (Tags::keyName).toString()) ? "mouse wheel up" : "mouse wheel down", name, style);
        case CtlValueType::hui: return withName (huiPairWords (ctl), name, style);
        default: break;
    }
    // "nil" and unknown texts leave the device's factory record in place; "null" clears it.
    return withName (vtText == vt.getSlug() ? "nothing" : "unset", name, style);
}

juce::String controlLine (const juce::ValueTree& modeNode, int cid, CtlMode mode, WordStyle style)
{
    return controlWords (cid) + ": " + lineWords (modeNode, cid, mode, style);
}

juce::var controlJson (const juce::ValueTree& modeNode, int cid, CtlMode mode)
{
    // The DynamicObject is reference-counted, and the returned var owns it.
    auto* object = new juce::DynamicObject();
    const auto shortName = controlShortName (cid);
    // A control without a short name is named by its number.
    object->setProperty ("control", shortName.isNotEmpty() ? shortName : juce::String (cid));
    object->setProperty ("words", lineWords (modeNode, cid, mode, WordStyle::full));
    const auto node = modeNode.getChild (cid - 1);
    // Every property is copied under its own name, so the object's keys follow the node.
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto id = node.getPropertyName (i);
        const auto& v = node.getProperty (id);
        object->setProperty (id, isTextProperty (id) ? juce::var (v.toString()) : jsonValue (v));
    }
    return juce::var (object);
}
} // namespace korvel
