/*
 * Carries out the context menu's edits, undo and redo, and copy and paste for MainComp. Edits take
 * the selection from session in reading order and change the store through context, either as one
 * undoable step with editAsOne or control by control with editEach. The controls editEach skips
 * are passed to noteSkipped. Undo and redo run inside UndoTrail.follow, which records what
 * changed, so showChanged can switch to that slot, layer, track, tab and controls. Copy fills
 * clipboard from the written nodes, and paste only edits after clipboard.check accepts the
 * selection and mode.
 */
#include "MainComp.h"

#include "AlertBox.h"
#include "UndoTrail.h"
#include "model/ControlNames.h"

// The context menu's edits, and copy and paste.
namespace korvel
{
void MainComp::undoOrRedo (bool redo)
{
    auto& um = document.getUndoManager();
    // When there is nothing to undo or redo, it returns without changing anything or writing a
    // note.
    if (! (redo ? um.canRedo() : um.canUndo()))
        return;
    // The description is read before the step runs, because afterwards the undo manager describes
    // the next transaction. It is used when the trail can describe nothing.
    const auto name = redo ? um.getRedoDescription() : um.getUndoDescription();
    const auto trail = UndoTrail::follow (document.getTree(), [&] { redo ? um.redo() : um.undo(); });
    showChanged (trail);
    const auto what = trail.describe();
    context.note ((redo ? "Redid: " : "Undid: ") + (what.isNotEmpty() ? what : name));
}

void MainComp::showChanged (const UndoTrail& trail)
{
    // A negative slot means the trail found no change to show.
    if (trail.slot < 0)
        return;
    session.setSlot (trail.slot);
    // Controls of a DAW the slot no longer has cannot be shown; the status line still names them.
    if (trail.controls.isEmpty() || trail.mode != (int) session.mode())
        return;
    // The first changed control alone decides the layer, the track and the tab. The other changed
    // controls join the selection only where whyCannotJoin returns an empty reason.
    const int first = trail.controls.getFirst();
    if (const int layer = UndoTrail::layerShowing (first); layer > 0)
        session.setLayer (layer);
    if (const int track = UndoTrail::trackShowing (first); track >= 0)
        session.setTrack (track);
    // Tab 1 holds the LCD buttons and tab 0 the rest of the surface.
    outerTabs.setCurrentTabIndex (controlIsLcdButton (first) ? 1 : 0);
    session.select (first);
    for (int cid : trail.controls)
        if (cid != first && session.whyCannotJoin (cid).isEmpty())
            session.toggle (cid);
}

juce::String MainComp::selectionSuffix() const
{
    const auto& selected = session.selection();
    if (selected.isEmpty())
        return {};
    // One selected control is named with controlWords, for example " (<that control>)". Several
    // use the session's wording for the whole selection.
    return " (" + (selected.size() == 1 ? controlWords (selected.getFirst()) : session.selectionWords()) + ")";
}

void MainComp::confirmResetToDefault()
{
    const auto mode = session.mode();
    if (! mode.isValid())
        return;
    const int slot = session.slot();
    const auto text = "Reset " + mode.getName() + " in slot " + juce::String (slot + 1)
                      + " to the factory mapping?\n\nEvery knob, fader, button, LCD button, pedal and the jog wheel of this DAW "
                        "takes its factory mapping, and the slot sends as the factory set it. Undo brings it back.";
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        showMessage (text); // no display to ask on (tests): said, not done
        return;
    }
    // The answer arrives asynchronously, so the callback holds a SafePointer and does nothing if
    // MainComp has been deleted. It also checks that the slot and mode captured now still apply.
    AlertBox::show (this, "Reset to default", text, juce::MessageBoxIconType::QuestionIcon, { "Reset", "Cancel" },
                    [safe = juce::Component::SafePointer<MainComp> (this), slot, mode] (int answer) {
                        // Only what was asked about: the slot or its DAW may have changed meanwhile.
                        if (answer == 1 && safe != nullptr && safe->session.slot() == slot && safe->session.mode() == mode)
                            safe->resetToDefault();
                    });
}

void MainComp::resetToDefault()
{
    auto store = context.store();
    const int slot = session.slot();
    auto slotNode = store.getSlot (slot);
    if (! slotNode.isValid())
        return;
    // Worked out on copies, applied as one undoable step.
    context.editAsOne ("Reset to Default", [&] (juce::UndoManager& um) {
        // The send flags are reset on a detached copy and then copied back with the undo manager,
        // so the change is recorded inside this one transaction.
        juce::ValueTree flags (slotNode.getType());
        flags.copyPropertiesFrom (slotNode, nullptr);
        CtlStore::setDefaSendFlags (flags, slot);
        slotNode.copyPropertiesFrom (flags, &um);

        const int mode = store.getModeOfSlot (slot);
        if (checkModeIndex() (mode))
        {
            // Mode subtrees are stored zero-based under the slot, so mode n is child n - 1.
            // checkModeIndex guards that index first.
            auto live = slotNode.getChild (mode - 1);
            auto factory = live.createCopy();
            CtlStore::setDefaValueForModeNode (factory, mode, store.getHostPlatform());
            live.copyPropertiesFrom (factory, &um);
            // Children are paired by position up to the shorter of the two counts, so an extra
            // child on either side is left untouched.
            for (int i = 0; i < live.getNumChildren() && i < factory.getNumChildren(); ++i)
                live.getChild (i).copyPropertiesFrom (factory.getChild (i), &um);
        }
    });
    // Sent even when the slot was as the factory made it already.
    context.sendSlotAgain();
}

void MainComp::removeThisDaw()
{
    const int slot = session.slot();
    // Only the slot's current property is set to 0. The mode subtrees stay in the tree, and the
    // change can be undone as one step.
    context.editAsOne ("Remove DAW", [&] (juce::UndoManager& um) { context.store().getSlot (slot).setProperty (Tags::current, 0, &um); });
    // Without a mode the slot has nothing to send.
    link.clearChanged (slot);
}

void MainComp::clearCurrentButton()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty() || ! hasDawOrSay())
        return;
    // A follower shows its owner's mapping, and that is what is cleared; the fixed HUI buttons keep
    // their function, as everywhere else.
    context.noteSkipped (context.editEach (cids, "Clear", [] (juce::ValueTree& next, int, int) {
        clearProps (next);
        return true;
    }));
}

void MainComp::resetControls()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty() || ! hasDawOrSay())
        return;
    // The factory mapping of this slot's mode, worked out on a copy.
    const int slot = session.slot();
    const auto mode = session.mode();
    // mode - 1 is safe here because hasDawOrSay has just confirmed the mode is valid.
    auto factory = context.store().getSlot (slot).getChild (mode - 1).createCopy();
    CtlStore::setDefaValueForModeNode (factory, mode, context.store().getHostPlatform());
    context.noteSkipped (context.editEach (cids, "Reset to Factory", [&factory] (juce::ValueTree& next, int, int) {
        // Factory controls are matched by their id property. A control with no factory counterpart
        // is reported as skipped by returning false.
        const auto made = factory.getChildWithProperty (Tags::id, next.getProperty (Tags::id));
        if (! made.isValid())
            return false;
        // Each keeps its lock.
        const auto lock = next.getProperty (Tags::lockBy);
        next.copyPropertiesFrom (made, nullptr);
        if (! lock.isVoid())
            next.setProperty (Tags::lockBy, lock, nullptr);
        return true;
    }));
}

void MainComp::doLock()
{
    const int c = session.selectedControl();
    // Only LCD buttons lock: the others have no column group.
    if (! controlIsLcdButton (c) || ! hasDawOrSay() || context.isFixed (c))
        return;

    const int current = context.controlNode (c).getProperty (Tags::lockBy, noControl);
    // A positive lockBy means the button is locked, so this press unlocks by writing 0. Otherwise
    // every button in the column is locked to c.
    const int lock = current <= 0 ? c : 0;
    context.editAsOne (lock > 0 ? "Lock" : "Unlock", [&] (juce::UndoManager& um) {
        context.controlNode (c).setProperty (Tags::lockBy, lock, &um);
        // With lcdColumns columns per row, for example c = firstLcdCid + lcdColumns + 3 gives
        // column 3. The loop then visits column 3 on all five rows.
        const int column = (c - firstLcdCid) % lcdColumns;
        for (int k = 0; k < 5; ++k)
        {
            const int o = firstLcdCid + lcdColumns * k + column;
            if (o != c && ! context.isFixed (o))
                context.controlNode (o).setProperty (Tags::lockBy, lock, &um);
        }
    });
}

//==============================================================================
void MainComp::copySelected()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty())
        return;
    juce::Array<juce::ValueTree> nodes;
    for (int cid : cids)
        nodes.add (context.writeNode (cid));
    // The first control and the mode are stored with the nodes so that clipboard.check can compare
    // them with the target at paste time.
    clipboard.copy (nodes, cids.getFirst(), session.mode());
}

void MainComp::pasteOnSelected()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty())
        return;
    // The check also considers whether the first target is a fixed control. Its error message is
    // shown as it stands.
    const auto ok = clipboard.check (cids, session.mode(), context.isFixed (cids.getFirst()));
    if (ok.failed())
    {
        showMessage (ok.getErrorMessage());
        return;
    }
    // In reading order; a follower's mapping is its owner's.
    context.noteSkipped (context.editEach (cids, "Paste", [this] (juce::ValueTree& next, int, int position) {
        // position is the control's index in reading order, which pastedOnto uses to choose which
        // copied mapping goes where.
        next = clipboard.pastedOnto (next, position);
        return true;
    }));
}

void MainComp::copyDawToSlot (int target)
{
    auto store = context.store();
    const int slot = session.slot();
    const auto mode = store.getModeOfSlot (slot);
    // Copying needs a DAW in this slot, a different target and a target index that passes
    // checkSlotIndex.
    if (! mode.isValid() || target == slot || ! checkSlotIndex() (target))
        return;
    context.editAsOne ("Copy DAW to Slot " + juce::String (target + 1), [&] (juce::UndoManager& um) {
        auto from = store.getSlot (slot).getChild (mode - 1);
        auto to = store.getSlot (target).getChild (mode - 1);
        to.copyPropertiesFrom (from, &um);
        for (int i = 0; i < to.getNumChildren() && i < from.getNumChildren(); ++i)
            to.getChild (i).copyPropertiesFrom (from.getChild (i), &um);
        // Setting current gives the target slot this DAW, inside the same undoable step as the
        // copied mapping.
        store.getSlot (target).setProperty (Tags::current, (int) mode, &um);
    });
}
} // namespace korvel
