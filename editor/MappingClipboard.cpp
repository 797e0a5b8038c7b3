/*
 * Keeps copies of control mappings with their identity and lock properties taken out, and decides
 * whether they may be pasted. copy records the kind word and DAW mode of the source. check tests a
 * selection against these in a fixed order, and its first failing test gives the message.
 * pastedOnto then rebuilds each target from one copy plus the target's own identity.
 */
#include "MappingClipboard.h"

#include "EditorSession.h"
#include "model/ControlIds.h"
#include "model/Tags.h"

namespace korvel
{
namespace
{
// The properties that stay with a control: removed from every copy, and put back from the target
// on paste.
const juce::Identifier* const identity[] = { &Tags::id, &Tags::kind, &Tags::lockBy };

// "an LCD button" is said as it sounds.
juce::String article (const juce::String& word)
{
    // Only a lowercase first vowel counts: "encoder" gives "an encoder", "LCD button" gives "an
    // LCD button", "Encoder" gives "a Encoder".
    return juce::String ("aeiou").containsChar (word[0]) || word.startsWith ("LCD") ? "an " + word : "a " + word;
}
} // namespace

// Kinds that share the session's word accept each other's mappings.
juce::String MappingClipboard::kindOf (int cid) { return EditorSession::kindWord (cid); }

void MappingClipboard::copy (const juce::Array<juce::ValueTree>& nodes, int cid, CtlMode m)
{
    // Each copy replaces whatever was copied before.
    copied.clear();
    for (const auto& node : nodes)
    {
        auto c = node.createCopy();
        for (auto* id : identity)
            c.removeProperty (*id, nullptr);
        copied.add (c);
    }
    // The kind comes from `cid` alone and is taken as the kind of every node.
    kind = kindOf (cid);
    mode = m;
}

juce::Result MappingClipboard::check (const juce::Array<int>& cids, CtlMode m, bool singleIsFixed) const
{
    if (isEmpty())
        return juce::Result::fail ("Nothing is copied yet: select a control and press Ctrl+C.");
    // The fixed-function refusal applies only when a single control is selected.
    if (cids.size() == 1 && singleIsFixed)
        return juce::Result::fail ("This button keeps its fixed function in " + m.getName() + ".");
    for (int cid : cids)
        if (kindOf (cid) != kind)
            return juce::Result::fail ("The copied mapping belongs to " + article (kind) + ": it can only be pasted onto "
                                       + article (kind) + ".");
    if ((int) m != (int) mode)
        return juce::Result::fail ("The copied mapping was made for " + mode.getName() + "; this slot's DAW is "
                                   + (m.isValid() ? m.getName() : juce::String ("not chosen yet")) + ".");
    // The counts must match exactly. With 2 encoders copied and 3 selected, the message reads "2
    // encoders were copied: select as many to paste onto (3 are selected)."
    if (cids.size() != copied.size())
        return juce::Result::fail (juce::String (copied.size()) + " " + kind + (copied.size() == 1 ? " was" : "s were")
                                   + " copied: select as many to paste onto (" + juce::String (cids.size()) + " "
                                   + (cids.size() == 1 ? "is" : "are") + " selected).");
    return juce::Result::ok();
}

juce::ValueTree MappingClipboard::pastedOnto (const juce::ValueTree& node, int position) const
{
    // `position` indexes the copies in the order they were copied.
    auto result = copied[position].createCopy();
    for (auto* id : identity)
        if (node.hasProperty (*id))
            result.setProperty (*id, node.getProperty (*id), nullptr);
    return result;
}
} // namespace korvel
