/*
 * Applies KEY=VALUE edits to one control of a mapping tree. parsePropertyEdit checks the key
 * against editableProperties and types the value. applyPropertyEdits finds the control, follows
 * its lock to the owning control, refuses HUI fixed buttons, sets the properties through the undo
 * manager, fills in missing key names, and finally validates the whole tree.
 */
#include "MappingEdit.h"

#include "ControlIds.h"
#include "ControlNames.h"
#include "DisplayTexts.h"
#include "MappingValidator.h"
#include "Tags.h"

namespace korvel
{
namespace
{
bool isTextProperty (const juce::Identifier& id)
{
    using namespace Tags;
    // These six properties keep their text as given; every other property goes through the number
    // check.
    for (const auto* t : { &valueType, &name, &keyName, &keyName2, &keyName3, &type })
        if (id == *t)
            return true;
    return false;
}

// A whole number written plainly stays a number in the tree, as the editor stores it.
juce::var typedValue (const juce::Identifier& property, const juce::String& text)
{
    if (isTextProperty (property))
        return text;
    // A value becomes an int only if it is an optional '-' followed by 1 to 9 digits. "-12" gives
    // -12 and "007" gives 7, while "1.5" or "" stays text. Nine digits keep the number within int
    // range.
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
        return text; // the validator names what it must be
    return text.getIntValue();
}
} // namespace

int editTargetOf (const juce::ValueTree& modeNode, int cid)
{
    // A control without lockBy reads noControl and is edited itself.
    const int owner = modeNode.getChild (cid - 1).getProperty (Tags::lockBy, noControl);
    // An owner outside 1 to the number of children is ignored, so a lock pointing nowhere edits
    // the control itself.
    return owner != noControl && inRange() (owner, 1, modeNode.getNumChildren()) ? owner : cid;
}

juce::String refusalToEdit (int cid, CtlMode mode)
{
    if (controlIsHuiFixedButton (cid, mode))
        return controlWords (cid) + " keeps its function in the " + mode.getName() + " mode";
    return {};
}

const juce::StringArray& editableProperties()
{
    static const juce::StringArray keys = [] {
        using namespace Tags;
        juce::StringArray k;
        // The control's own properties come first, then six per hotkey for hotkeys 0 to 2; the
        // failure message lists them in this order.
        for (const auto* id : { &valueType, &value, &name, &type, &chan, &rotate, &val1, &val2, &usesOwnName })
            k.add (id->toString());
        for (int n = 0; n < 3; ++n)
        {
            const auto& hk = hotkey (n);
            for (const auto* id : { &hk.ctrl, &hk.shift, &hk.alt, &hk.cmd, &hk.key, &hk.keyName })
                k.add (id->toString());
        }
        return k;
    }();
    return keys;
}

juce::Result parsePropertyEdit (const juce::String& text, PropertyEdit& edit)
{
    const int equals = text.indexOfChar ('=');
    // An index of -1 (no '=') or 0 (empty key) fails. "a=b=c" splits at the first '=', giving the
    // value "b=c".
    if (equals <= 0)
        return juce::Result::fail ("'" + text + "' is no KEY=VALUE");
    const auto key = text.substring (0, equals);
    if (! editableProperties().contains (key))
        return juce::Result::fail ("'" + key + "' is no property a control's mapping has; the properties are "
                                   + editableProperties().joinIntoString (", "));
    edit.property = juce::Identifier (key);
    edit.value = typedValue (edit.property, text.substring (equals + 1));
    return juce::Result::ok();
}

juce::Result applyPropertyEdits (juce::ValueTree root, int slot, int mode, int cid, const std::vector<PropertyEdit>& edits,
                                 int& editedCid, juce::UndoManager* undo, SlotNaming naming)
{
    const auto modeNode = root.getChild (slot).getChild (mode - 1);
    if (! modeNode.isValid() || ! inRange() (cid, 1, modeNode.getNumChildren()))
        return juce::Result::fail ("slot " + juce::String (slot) + " has no mode " + juce::String (mode) + " with a control "
                                   + juce::String (cid));
    if (const auto refusal = refusalToEdit (cid, mode); refusal.isNotEmpty())
        return juce::Result::fail (refusal);

    // The edit lands on the lock owner, so that control is checked again for being a fixed button.
    editedCid = editTargetOf (modeNode, cid);
    // A lock never leads an edit to a fixed button (the validator refuses such a lock too).
    if (const auto refusal = refusalToEdit (editedCid, mode); refusal.isNotEmpty())
        return juce::Result::fail (refusal);
    auto ctl = modeNode.getChild (editedCid - 1);
    // Edits are set in list order, so a property given twice ends with the later value.
    for (const auto& e : edits)
        ctl.setProperty (e.property, e.value, undo);

    for (int n = 0; n < 3; ++n)
    {
        const auto& hk = Tags::hotkey (n);
        const auto setsKey = std::any_of (edits.begin(), edits.end(), [&hk] (const PropertyEdit& e) { return e.property == hk.key; });
        const auto setsName = std::any_of (edits.begin(), edits.end(), [&hk] (const PropertyEdit& e) { return e.property == hk.keyName; });
        // A key set as a whole number without its own keyName gets the name goodNameForUsbKeycode
        // makes for it; a key left as text gets no name.
        if (setsKey && ! setsName && ctl.getProperty (hk.key).isInt())
            ctl.setProperty (hk.keyName, goodNameForUsbKeycode (ctl.getProperty (hk.key)), undo);
    }
    // The edits stay in the tree whatever the validator finds, and its result covers the whole
    // mapping, not only this control.
    return validateMappingTree (root, naming);
}
} // namespace korvel
