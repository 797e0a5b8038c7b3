/*
 * Applies edits to the current slot's controls as undoable transactions. Each edit begins a named
 * transaction, writes through the undo manager, then begins an empty one so that a later change is
 * not merged into it. editEach copies each target, lets the callback change the copy, and writes
 * back only the copies the callback accepted.
 */
#include "EditorContext.h"

#include "model/MappingDiff.h"
#include "model/MappingEdit.h"

namespace korvel
{
EditorContext::EditorContext (MappingDocument& d, DeviceLink& l, EditorSession& s) : document (d), link (l), session (s) {}

juce::ValueTree EditorContext::writeNode (int cid) const
{
    const auto store = this->store();
    // The slot's child for the current mode sits at mode - 1; editTargetOf may give another cid,
    // and the store's node for that cid is the target.
    return store.getControl (editTargetOf (store.getSlot (session.slot()).getChild (currentMode() - 1), cid));
}

void EditorContext::applyEdit (juce::ValueTree target, const juce::ValueTree& edited, const juce::String& action) const
{
    beginAction (action);
    target.copyPropertiesFrom (edited, &undoManager());
    beginAction ({});
}

void EditorContext::editAsOne (const juce::String& action, const std::function<void (juce::UndoManager&)>& write) const
{
    beginAction (action);
    write (undoManager());
    beginAction ({});
}

void EditorContext::sendSlotAgain() const { link.markChanged (session.slot()); }

EditorContext::EditCount EditorContext::editEach (const juce::Array<int>& cids, const juce::String& action,
                                                 const std::function<bool (juce::ValueTree&, int, int)>& edit) const
{
    EditCount count;
    juce::Array<juce::ValueTree> targets, edited;
    for (int position = 0; position < cids.size(); ++position)
    {
        const int cid = cids[position];
        if (isFixed (cid))
        {
            ++count.fixed;
            continue;
        }
        auto target = writeNode (cid);
        // Several cids may resolve to the same node; only the first of them is edited, and an
        // invalid node is skipped.
        if (! target.isValid() || targets.contains (target))
            continue;
        auto next = target.createCopy();
        if (edit (next, cid, position))
        {
            targets.add (target);
            edited.add (next);
        }
    }
    count.edited = targets.size();
    if (targets.isEmpty())
        return count;
    // Named by what it changes: fixed buttons and controls already so are not counted.
    int changing = 0;
    for (int i = 0; i < targets.size(); ++i)
        changing += sameProperties (targets.getReference (i), edited.getReference (i)) ? 0 : 1;
    // Example: action "Clear" with three targets, two of them changed, is named "Clear on 2 "
    // followed by the kind word of the first cid for two.
    beginAction (changing > 1 ? action + " on " + juce::String (changing) + " " + EditorSession::kindWord (cids.getFirst(), changing) : action);
    for (int i = 0; i < targets.size(); ++i)
        targets.getReference (i).copyPropertiesFrom (edited.getReference (i), &undoManager());
    beginAction ({});
    return count;
}

void EditorContext::noteSkipped (const EditCount& count) const
{
    if (count.fixed > 0 && session.selection().size() > 1 && note)
        note (juce::String (count.fixed) + " fixed button" + (count.fixed == 1 ? "" : "s") + " left unchanged");
}
} // namespace korvel
