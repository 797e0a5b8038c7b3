/*
 * Checks a mapping, either as an in-memory ValueTree or as the XML it would be read from, and
 * reports only the first problem found, prefixed by where it is. One Checker walks the root, then
 * the slots, modes and controls in order. It keeps the current slot, mode and control in members,
 * so a failure builds its place only when it happens. Control properties are checked by a rule
 * looked up in a table keyed by identifier. Each public function builds a fresh Checker;
 * mappingFromXml first walks the raw XML to refuse text, binary attributes and nested elements,
 * and only then converts the XML into a tree and validates that tree.
 */
#include "MappingValidator.h"

#include "ControlIds.h"
#include "CtlEnums.h"
#include "DisplayTexts.h"
#include "FuncNames.h"
#include "StoredText.h"
#include "Tags.h"

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace korvel
{
namespace
{
// Builds a range for messages. Equal bounds give one number, a non-negative low bound is joined
// with the en dash ("0–16"), and a negative low bound is joined with words ("-1 to 127"), so no
// minus sign sits next to a dash.
juce::String rangeText (int lo, int hi)
{
    static const juce::String enDash = juce::String::fromUTF8 ("\xe2\x80\x93");
    if (lo == hi)
        return juce::String (lo);
    return lo < 0 ? juce::String (lo) + " to " + juce::String (hi) : juce::String (lo) + enDash + juce::String (hi);
}

// Values come from files: a long one is shown by its start.
juce::String quoted (const juce::String& s)
{
    // A longer value is cut to its first 40 characters with a mark after them, so a message stays
    // short whatever a file holds.
    constexpr int shown = 40;
    if (s.length() <= shown)
        return "'" + s + "'";
    return "'" + s.substring (0, shown) + juce::String::fromUTF8 ("\xe2\x80\xa6") + "'";
}
juce::String quoted (const juce::Identifier& id) { return quoted (id.toString()); }

// A whole number written plainly: an optional minus and digits. One too large for any property
// reads as the nearest of +-10^18, so that a range check names it as out of range rather than as
// no number at all.
std::optional<juce::int64> parseWholeNumber (const juce::String& text)
{
    // No plus sign, space or decimal point is accepted. Once the value reaches 10^17, any further
    // digit saturates it at 10^18, so "99999999999999999999" reads as 10^18 and
    // "-99999999999999999999" as -10^18, and the multiplication never overflows. Empty text and a
    // lone "-" are no number.
    constexpr juce::int64 largest = 1000000000000000000LL;
    const char* p = text.toRawUTF8();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (*p == 0)
        return {};
    juce::int64 value = 0;
    for (; *p != 0; ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            return {};
        value = value >= largest / 10 ? largest : value * 10 + (juce::int64) (c - '0');
    }
    return negative ? -value : value;
}

// Property values are texts when read from XML, numbers or bools when set in memory.
std::optional<juce::int64> wholeNumber (const juce::var& v)
{
    // Ints, 64-bit ints and bools pass straight through, a bool as 0 or 1, so checkFlag accepts
    // true and false.
    if (v.isInt() || v.isBool() || v.isInt64())
        return (juce::int64) v;
    if (v.isDouble())
    {
        // Only a whole number converts; anything else (0.5, NaN) is refused. Beyond +-10^18 every
        // double is whole, and far out of every range.
        const double d = v;
        if (std::isnan (d))
            return {};
        if (d <= -1.0e18 || d >= 1.0e18)
            return d < 0 ? -1000000000000000000LL : 1000000000000000000LL;
        // 3.0 becomes 3; 2.5 truncates to 2, no longer equals the double and is refused.
        const auto n = (juce::int64) d;
        if ((double) n != d)
            return {};
        return n;
    }
    if (v.isString())
        return parseWholeNumber (v.toString());
    return {};
}

// A number as a message shows it: as read, unless it was too large to read.
juce::String numberText (const juce::var& v, juce::int64 n)
{
    // A saturated ±10^18 would hide what the file held, so the original text is quoted instead,
    // e.g. '99999999999999999999'.
    return n > -1000000000000000000LL && n < 1000000000000000000LL ? juce::String (n) : quoted (v.toString());
}

// Lists the slugs of ids first to last in order, and appends "nil" when a fresh tree's placeholder
// counts as accepted.
juce::StringArray slugList (int first, int last, juce::String (*slugFor) (int), bool withNil)
{
    juce::StringArray a;
    for (int i = first; i <= last; ++i)
        a.add (slugFor (i));
    if (withNil)
        a.add ("nil");
    return a;
}

// "nil" is what a fresh tree holds; it reads as "null" (value type) or "note" (message type).
const juce::StringArray& kindSlugs()
{
    // Kinds do not take "nil".
    static const auto a = slugList (CtlType::keyboard, CtlType::other, CtlType::slugForType, false);
    return a;
}
const juce::StringArray& valueTypeSlugs()
{
    static const auto a = slugList (CtlValueType::func, CtlValueType::null, CtlValueType::slugForType, true);
    return a;
}
const juce::StringArray& msgTypeSlugs()
{
    static const auto a = slugList (MsgType::note, MsgType::null, MsgType::slugForType, true);
    return a;
}

// How each property of a control is checked.
enum class Rule
{
    other, // kept as it is
    id,
    kind,
    valueType,
    msgType,
    value,
    chan,
    key,
    rotate,
    huiByte,
    flag,
    lockBy,
    name
};

// The rule of a property, found by its identifier (pooled: one text, one address).
class ControlRules
{
public:
    // Each listed property, and the four modifier flags and the key code of each of the three
    // hotkeys, gets its rule once. A property that is never added reads as Rule::other and passes
    // unchecked.
    ControlRules()
    {
        using namespace Tags;
        for (const auto& [property, rule] : { std::pair { id, Rule::id }, { kind, Rule::kind }, { valueType, Rule::valueType },
                                              { type, Rule::msgType }, { value, Rule::value }, { chan, Rule::chan },
                                              { rotate, Rule::rotate }, { val1, Rule::huiByte }, { val2, Rule::huiByte },
                                              { usesOwnName, Rule::flag }, { lockBy, Rule::lockBy }, { name, Rule::name } })
            add (property, rule);
        for (int c = 0; c < 3; ++c)
        {
            const auto& k = hotkey (c);
            for (const auto* flag : { &k.ctrl, &k.shift, &k.alt, &k.cmd })
                add (*flag, Rule::flag);
            add (k.key, Rule::key);
        }
    }

    // The lookup hashes and compares the address of the pooled text, not its characters, so equal
    // identifiers always find the same entry.
    Rule operator() (const juce::Identifier& property) const
    {
        const auto found = rules.find (property.getCharPointer().getAddress());
        return found == rules.end() ? Rule::other : found->second;
    }

private:
    void add (const juce::Identifier& property, Rule rule) { rules[property.getCharPointer().getAddress()] = rule; }

    std::unordered_map<const void*, Rule> rules;
};

const ControlRules& controlRules()
{
    // Built once, on first use, and shared by every Checker.
    static const ControlRules rules;
    return rules;
}

// Walks the tree and stops at the first problem. The place of a problem is built only then.
class Checker
{
public:
    explicit Checker (SlotNaming slotNaming) : naming (slotNaming) {}

    juce::Result checkTree (const juce::ValueTree& root)
    {
        // The root must be "slots". Its only checked property is the current slot, which must lie
        // in firstSlot to lastSlot.
        if (root.getType() != Tags::slots)
            return fail ("the root element is " + quoted (root.getType().toString()) + ", must be " + quoted (Tags::slots));

        if (! checkProperties (root, [this] (const juce::Identifier& name, const juce::var& v) {
                return name == Tags::current ? checkInt (name, v, firstSlot, lastSlot) : true;
            }))
            return result;
        if (! checkChildren (root, Tags::slot, slotCount, "slots"))
            return result;

        // The member slot is the loop counter, so place() names the slot being checked when a
        // deeper check fails.
        for (slot = 0; slot < slotCount; ++slot)
            if (! checkSlot (root.getChild (slot)))
                return result;
        return juce::Result::ok();
    }

    // One node on its own, at the place given (cid -1 for a mode node).
    juce::Result checkNode (const juce::ValueTree& node, int slotIndex, int modeValue, int cidValue)
    {
        // The place is set before checking, so messages name the node's slot, mode and control. A
        // cid of -1 checks a mode node together with all its controls and lock owners.
        slot = slotIndex;
        mode = modeValue;
        cid = cidValue;
        const auto& type = cid < 0 ? Tags::mode : Tags::ctl;
        if (node.getType() != type)
            fail ("is " + quoted (node.getType().toString()) + ", must be " + quoted (type), false);
        else if (cid < 0 ? checkMode (node) : checkControl (node))
            return juce::Result::ok();
        return result;
    }

    juce::Result checkText (const juce::XmlElement& root)
    {
        // Every index starts unset, so a problem in the root is named "Mapping". Slots are counted
        // from 0 and modes and controls from 1, as in the tree checks. Counts are not limited
        // here; the tree check that follows does that.
        slot = mode = cid = -1;
        int s = 0;
        if (! plainElement (root))
            return result;
        for (auto* slotXml : root.getChildIterator())
        {
            slot = s++;
            if (! plainElement (*slotXml))
                return result;
            int m = 1;
            for (auto* modeXml : slotXml->getChildIterator())
            {
                mode = m++;
                if (! plainElement (*modeXml))
                    return result;
                int c = 1;
                for (auto* ctlXml : modeXml->getChildIterator())
                {
                    cid = c++;
                    if (! plainElement (*ctlXml))
                        return result;
                    // Nothing below a control is ever read: deeper XML is refused before it is walked.
                    if (const int n = ctlXml->getNumChildElements(); n > 0)
                    {
                        fail (hasChildrenProblem (n), false);
                        return result;
                    }
                }
                // Cleared after a mode's controls, and mode after a slot's modes, so a problem in
                // the next element is not named with a stale control or mode.
                cid = -1;
            }
            mode = -1;
        }
        return juce::Result::ok();
    }

private:
    // Reads the current slot, mode and cid, so it is right only while they point at the node being
    // checked.
    juce::String place() const { return placeInMapping (slot, mode, cid, naming); }

    // Returns false, so bool checks can end with "return fail (...)". atRoot leaves out the place
    // prefix.
    bool fail (const juce::String& what, bool atRoot)
    {
        result = juce::Result::fail (atRoot ? what : place() + ": " + what);
        return false;
    }
    // Used for the root-level messages of checkTree, which carry no place.
    juce::Result fail (const juce::String& what)
    {
        fail (what, true);
        return result;
    }

    // No text and no binary attribute: nothing that a tree cannot hold, or that JUCE would decode.
    bool plainElement (const juce::XmlElement& e)
    {
        // Runs on every element down to the controls before ValueTree::fromXml sees the XML, so a
        // binary attribute is refused before anything decodes it.
        for (int i = 0; i < e.getNumAttributes(); ++i)
        {
            const auto name = e.getAttributeName (i);
            if (isBinaryAttributeName (name.toStdString()))
                return fail (binaryAttributeProblem (name), false);
        }
        for (auto* child : e.getChildIterator())
            if (child->isTextElement())
                return fail (holdsTextProblem (child->getText()), false);
        return true;
    }

    // Calls `check` for every property; refuses binary values and properties given twice.
    template <typename Check>
    bool checkProperties (const juce::ValueTree& node, Check&& check)
    {
        const int n = node.getNumProperties();
        // clearQuick keeps the array's storage, so checking the controls one after another does
        // not reallocate for each node.
        names.clearQuick();
        for (int i = 0; i < n; ++i)
        {
            names.add (node.getPropertyName (i));
            // Each name is compared with all earlier ones, so a duplicate is reported before any
            // value is checked.
            for (int j = 0; j < i; ++j)
                if (names.getReference (j) == names.getReference (i))
                    return fail (appearsTwiceProblem (names.getReference (i)), false);
        }
        for (int i = 0; i < n; ++i)
        {
            const auto& name = names.getReference (i);
            // ValueTree reads an XML attribute "base64:x" as a binary x, which the editor never writes.
            const auto& v = node.getProperty (name);
            if (v.isBinaryData())
                return fail (quoted (name) + " holds binary data, which a mapping never has", false);
            // Whatever passes must read back the same once written.
            if (v.isString())
                if (const auto why = storedText::problem (v.toString()); why.isNotEmpty())
                    return fail (quoted (name) + " " + quoted (v.toString()) + " " + why, false);
            // `check` reports its own failure through fail, so its false is passed on unchanged.
            if (! check (name, v))
                return false;
        }
        return true;
    }

    bool checkChildren (const juce::ValueTree& parent, const juce::Identifier& type, int count, const char* plural)
    {
        const int n = parent.getNumChildren();
        // The count is checked before the types, so a node with the wrong number of children is
        // named by its count alone. Element positions in messages are counted from 1.
        if (n != count)
            return fail ("has " + juce::String (n) + " " + plural + ", must have " + juce::String (count), false);
        for (int i = 0; i < n; ++i)
        {
            const auto t = parent.getChild (i).getType();
            if (t != type)
                return fail ("element " + juce::String (i + 1) + " is " + quoted (t.toString()) + ", must be " + quoted (type), false);
        }
        return true;
    }

    bool checkInt (const juce::Identifier& name, const juce::var& v, int lo, int hi, int* out = nullptr)
    {
        const auto n = wholeNumber (v);
        // When lo equals hi, the message gives only the expected number, e.g. "'id' is 'x', must
        // be 5".
        if (! n)
            return fail (quoted (name) + " is " + quoted (v.toString()) + ", must be "
                             + (lo == hi ? juce::String() : juce::String ("a whole number ")) + rangeText (lo, hi), false);
        // For example, a chan of 19 against 0 to 16 gives "'chan' is 19, must be 0–16".
        if (*n < lo || *n > hi)
            return fail (quoted (name) + " is " + numberText (v, *n) + ", must be " + rangeText (lo, hi), false);
        if (out != nullptr)
            *out = (int) *n;
        return true;
    }

    bool checkFlag (const juce::Identifier& name, const juce::var& v)
    {
        const auto n = wholeNumber (v);
        // Accepts 0 and 1 as an int, a bool, a whole double or text such as "1". Anything else,
        // including 2, is refused.
        if (n && (*n == 0 || *n == 1))
            return true;
        return fail (quoted (name) + " is " + quoted (v.toString()) + ", must be 0 or 1", false);
    }

    bool checkSlug (const juce::Identifier& name, const juce::var& v, const juce::StringArray& slugs)
    {
        // Only a string that is exactly one of the slugs passes; case and spaces count.
        if (v.isString() && slugs.contains (v.toString()))
            return true;
        return fail (quoted (name) + " is " + quoted (v.toString()) + ", must be one of " + slugs.joinIntoString (", "), false);
    }

    bool checkId (const juce::ValueTree& node, int expected)
    {
        // Only presence is checked here. The value was already compared with the expected id by
        // the property rule, which never runs for a missing property.
        if (! node.hasProperty (Tags::id))
            return fail (quoted (Tags::id) + " is missing, must be " + juce::String (expected), false);
        return true;
    }

    bool checkSlot (const juce::ValueTree& node)
    {
        // Clears mode and cid, so a slot-level problem is named by its slot alone.
        mode = cid = -1;
        if (! checkProperties (node, [this] (const juce::Identifier& name, const juce::var& v) {
                if (name == Tags::id)
                    return checkInt (name, v, slot, slot);
                if (name == Tags::current)
                    return checkInt (name, v, 0, modeCount);
                if (name == Tags::daw1 || name == Tags::daw2 || name == Tags::daw3)
                    return checkFlag (name, v);
                return true;
            }))
            return false;
        if (! checkId (node, slot) || ! checkChildren (node, Tags::mode, modeCount, "modes"))
            return false;

        // Modes are numbered from 1, so child mode - 1 holds mode `mode`.
        for (mode = 1; mode <= modeCount; ++mode)
            if (! checkMode (node.getChild (mode - 1)))
                return false;
        return true;
    }

    bool checkMode (const juce::ValueTree& node)
    {
        cid = -1;
        const auto slug = CtlMode::slugForType (mode);
        // The id must be the mode's number and the "mode" text must be that number's slug, so a
        // mode node cannot stand in another's place.
        if (! checkProperties (node, [&] (const juce::Identifier& name, const juce::var& v) {
                if (name == Tags::id)
                    return checkInt (name, v, mode, mode);
                if (name == Tags::mode && v.toString() != slug)
                    return fail (quoted (name) + " is " + quoted (v.toString()) + ", must be " + quoted (slug), false);
                return true;
            }))
            return false;
        if (! checkId (node, mode) || ! checkChildren (node, Tags::ctl, controlsPerMode, "controls"))
            return false;

        for (cid = 1; cid <= controlsPerMode; ++cid)
            if (! checkControl (node.getChild (cid - 1)))
                return false;
        // Runs only after every control has passed, so each lockBy value is by then a whole number
        // that lockOf can read.
        return checkLockOwners (node);
    }

    // A locked button follows a button that follows no other: an edit goes one step, to the
    // button whose mapping the device gets, and two buttons never follow each other.
    bool checkLockOwners (const juce::ValueTree& modeNode)
    {
        // Only LCD buttons are walked, since checkLockBy refuses a nonzero lock on anything else.
        // A lock to itself counts as none. If A follows B and B follows C, A is refused. cid stays
        // on the refused button so place() names it, and it is cleared after the loop.
        for (cid = firstLcdCid; cid <= lastLcdCid; ++cid)
        {
            const int lock = lockOf (modeNode, cid);
            if (lock == noControl || lock == cid)
                continue;
            if (const int ownersLock = lockOf (modeNode, lock); ownersLock != noControl && ownersLock != lock)
                return fail (quoted (Tags::lockBy) + " is " + juce::String (lock) + ", but control " + juce::String (lock) + " follows "
                                 + juce::String (ownersLock) + ": a button follows only a button that follows no other",
                             false);
        }
        cid = -1;
        return true;
    }

    // Already checked to be a whole number, or absent.
    static int lockOf (const juce::ValueTree& modeNode, int id)
    {
        // An absent lockBy reads as noControl.
        return (int) wholeNumber (modeNode.getChild (id - 1).getProperty (Tags::lockBy, noControl)).value_or (noControl);
    }

    bool checkControl (const juce::ValueTree& node)
    {
        if (! checkProperties (node, [this] (const juce::Identifier& name, const juce::var& v) { return checkControlProperty (name, v); }))
            return false;
        if (! checkId (node, cid))
            return false;
        if (node.getNumChildren() > 0)
            return fail (hasChildrenProblem (node.getNumChildren()), false);
        // The value is checked after all properties, because its range depends on the value type
        // read from the same node.
        if (node.hasProperty (Tags::value))
            return checkValue (node.getProperty (Tags::valueType).toString(), node.getProperty (Tags::value));
        return true;
    }

    bool checkControlProperty (const juce::Identifier& name, const juce::var& v)
    {
        switch (controlRules() (name))
        {
            case Rule::id:        return checkInt (name, v, cid, cid);
            case Rule::kind:      return checkSlug (name, v, kindSlugs());
            case Rule::valueType: return checkSlug (name, v, valueTypeSlugs());
            case Rule::msgType:   return checkSlug (name, v, msgTypeSlugs());
            // Only that the value is whole; checkValue then checks its range against the value
            // type.
            case Rule::value:     return wholeNumber (v) ? true : fail (quoted (name) + " is " + quoted (v.toString()) + ", must be a whole number", false);
            // The fields the device reads: channel 0 to 16, key code and HUI bytes -1 to 127,
            // rotation 0 to 2.
            case Rule::chan:      return checkInt (name, v, 0, 16);
            case Rule::key:       return checkInt (name, v, -1, 127);
            case Rule::rotate:    return checkInt (name, v, 0, 2);
            case Rule::huiByte:   return checkInt (name, v, -1, 127);
            case Rule::flag:      return checkFlag (name, v);
            case Rule::lockBy:    return checkLockBy (name, v);
            case Rule::name:      return checkName (name, v.toString());
            // Properties with no rule pass unchecked.
            case Rule::other:     break;
        }
        return true;
    }

    bool checkLockBy (const juce::Identifier& name, const juce::var& v)
    {
        const auto lock = wholeNumber (v);
        if (! lock)
            return fail (quoted (name) + " is " + quoted (v.toString()) + ", must be a whole number", false);
        // A zero lock passes on any control.
        if (*lock == noControl)
            return true;
        if (! controlIsLcdButton (cid))
            return fail (quoted (name) + " is " + juce::String (*lock) + ", must be 0: only LCD buttons are locked", false);

        // The column is the offset from the first LCD button modulo the column count, so buttons
        // in one column differ by a multiple of lcdColumns.
        const int column = (cid - firstLcdCid) % lcdColumns;
        // A lock outside the LCD ids is treated as no owner.
        const int owner = *lock >= firstLcdCid && *lock <= lastLcdCid ? (int) *lock : noControl;
        // A lock to the button itself lies in its own column and passes, unless a fixed HUI button
        // is involved.
        if (controlIsLcdButton (owner) && (owner - firstLcdCid) % lcdColumns == column)
        {
            // The fixed buttons of the HUI mode neither lock nor follow a lock: an edit through a
            // lock would reach them.
            for (const int fixed : { cid, owner })
                if (controlIsHuiFixedButton (fixed, mode))
                    return fail (quoted (name) + " is " + juce::String (*lock) + ", must be 0: LCD button " + juce::String (fixed)
                                     + " keeps its function in the " + CtlMode (mode).getName() + " mode and neither locks nor follows a lock",
                                 false);
            return true;
        }

        // The refusal lists every LCD id in this button's column, as the values the lock may take.
        juce::StringArray group;
        for (int c = firstLcdCid + column; c <= lastLcdCid; c += lcdColumns)
            group.add (juce::String (c));
        return fail (quoted (name) + " is " + juce::String (*lock) + ", must be 0 or an LCD button of the same column ("
                         + group.joinIntoString (", ") + ")",
                     false);
    }

    bool checkName (const juce::Identifier& name, const juce::String& text)
    {
        // Each character must be printable ASCII, 32 to 126. The message gives the code of the
        // first one that is not.
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 32 || *p > 126)
                return fail (quoted (name) + " " + quoted (text) + " holds a character other than printable ASCII (code "
                                 + juce::String ((int) *p) + ")",
                             false);
        const int length = text.length();
        // The length is checked after the ASCII test, so it counts plain characters.
        if (length > maxNameLength)
            return fail (quoted (name) + " " + quoted (text) + " is " + juce::String (length) + " characters long, must be at most "
                             + juce::String (maxNameLength),
                         false);
        return true;
    }

    // What the value means follows the value type: a Mackie note, a MIDI number or a HUI function.
    bool checkValue (const juce::String& valueType, const juce::var& v)
    {
        // In a Mackie mode a function value is a note number, 0 to 127. In the HUI mode it indexes
        // the HUI functions of the control's kind.
        const CtlValueType vt (valueType);
        const bool hui = ! CtlMode (mode).isMack();

        if (vt == CtlValueType::midi || (vt == CtlValueType::func && ! hui))
            return checkInt (Tags::value, v, 0, 127);

        if (vt == CtlValueType::func || vt == CtlValueType::hui)
        {
            // The encoder looks a "hui" value up among the button functions in every mode.
            const int kind = hui ? ctlTypeForCid (cid) : (int) CtlType::button;
            const int count = getNumOfFuncs (CtlMode::proTools, kind);
            // A value that is no whole number becomes -1 and is refused with the valid range.
            const auto n = wholeNumber (v).value_or (-1);
            if (n < 0 || n >= count)
                return fail (quoted (Tags::value) + " is " + numberText (v, n) + ", must be a HUI " + CtlType::slugForType (kind)
                                 + " function " + rangeText (0, count - 1),
                             false);
            return true;
        }
        // Unused by the device, but read as an int everywhere.
        return checkInt (Tags::value, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    const SlotNaming naming;
    // The last failure. fail() writes it, and the check functions return it.
    juce::Result result = juce::Result::ok();
    // Where the walk is; -1 means not inside a slot, mode or control. place() reads them.
    int slot = -1, mode = -1, cid = -1;
    juce::Array<juce::Identifier> names; // of the node being checked, reused
};
} // namespace

// For example, slot 1 with mode 0 and cid 0 gives "Slot 2" when shown and "slot 1" as an index. A
// mode or cid of 0 or below is left out.
juce::String placeInMapping (int slot, int mode, int cid, SlotNaming naming)
{
    if (slot < 0)
        return "Mapping";
    auto p = naming == SlotNaming::index ? "slot " + juce::String (slot) : "Slot " + juce::String (slot + 1);
    if (mode > 0)
        p << ", mode " << CtlMode::slugForType (mode);
    if (cid > 0)
        p << ", control " << cid;
    return p;
}

juce::String holdsTextProblem (const juce::String& text)
{
    // Surrounding whitespace is trimmed, and at most the first 20 characters are shown.
    return "holds the text " + quoted (text.trim().substring (0, 20)) + ", a mapping has none";
}

juce::String appearsTwiceProblem (const juce::Identifier& property) { return quoted (property) + " appears twice"; }

juce::String hasChildrenProblem (int count)
{
    return "has " + juce::String (count) + " child elements, must have none";
}

bool isBinaryAttributeName (std::string_view name)
{
    constexpr std::string_view prefix = "base64:";
    // substr clamps to the name's length, so a name shorter than the prefix just compares unequal.
    return name.substr (0, prefix.size()) == prefix;
}

juce::String binaryAttributeProblem (const juce::String& attributeName)
{
    return "the attribute " + quoted (attributeName) + " holds binary data, which a mapping never has";
}

juce::Result validateMappingTree (const juce::ValueTree& root, SlotNaming naming) { return Checker (naming).checkTree (root); }

juce::Result validateModeNode (const juce::ValueTree& modeNode, int slot, int mode, SlotNaming naming)
{
    // The slot and mode are checked first, so messages from the Checker name a place that exists.
    if (! checkSlotIndex() (slot) || ! checkModeIndex() (mode))
        return juce::Result::fail (placeInMapping (slot, mode, 0, naming) + ": no such slot and mode");
    return Checker (naming).checkNode (modeNode, slot, mode, -1);
}

juce::Result validateControlNode (const juce::ValueTree& ctl, int slot, int mode, int cid, SlotNaming naming)
{
    // cid must also lie in 1 to controlsPerMode.
    if (! checkSlotIndex() (slot) || ! checkModeIndex() (mode) || ! inRange() (cid, 1, controlsPerMode))
        return juce::Result::fail (placeInMapping (slot, mode, cid, naming) + ": no such slot, mode and control");
    return Checker (naming).checkNode (ctl, slot, mode, cid);
}

juce::Result mappingFromXml (const juce::XmlElement& xml, juce::ValueTree& tree, SlotNaming naming)
{
    // The text walk runs first, so fromXml never decodes a binary attribute or builds elements
    // below the controls. The tree checks then run on a candidate, and `tree` is replaced only on
    // success; on any failure it is left as it was.
    auto r = Checker (naming).checkText (xml);
    if (r.failed())
        return r;
    auto candidate = juce::ValueTree::fromXml (xml);
    r = validateMappingTree (candidate, naming);
    if (r.wasOk())
        tree = candidate;
    return r;
}
} // namespace korvel
