/*
 * Holds what the editor shows and has selected, apart from the slot, which lives in the document
 * and is read back from it. Each setter rejects values out of range or unchanged, stores the new
 * value and then calls changed() so listeners refresh. Every selection change passes through
 * setSelection, which records the anchor for Shift clicks. kindOf and rowOf sort control ids by
 * fixed tests. toggle uses them to keep one kind per selection, and extendTo uses them to limit
 * runs to one row.
 */
#include "EditorSession.h"

#include "model/ControlIds.h"
#include "model/ControlNames.h"

namespace korvel
{
EditorSession::EditorSession (MappingDocument& d) : document (d) {}

int EditorSession::slot() const { return document.getCurrentSlot(); }

void EditorSession::setSlot (int s)
{
    // An invalid index, or the slot already current, returns without telling listeners.
    if (! checkSlotIndex() (s) || s == slot())
        return;
    document.setCurrentSlot (s);
    changed();
}

CtlMode EditorSession::mode() const { return document.getModeOfSlot (slot()); }

void EditorSession::setLayer (int l)
{
    // Only layers 1 to 5 are taken; an unchanged layer sends no notification.
    if (l < 1 || l > 5 || l == knobLayer)
        return;
    knobLayer = l;
    changed();
}

void EditorSession::setTrack (int t)
{
    // Tracks run 0 to 8 inclusive; anything else, or the same track, is ignored.
    if (t < 0 || t > 8 || t == faderTrack)
        return;
    faderTrack = t;
    changed();
}

int EditorSession::kindOf (int cid)
{
    // The result indexes kindWord's array, and 0 stands for an invalid id. The first test that
    // matches decides, and any valid id that matches none counts as a button (3).
    if (! checkCid() (cid))
        return 0;
    if (controlIsLcdButton (cid)) return 4;
    if (controlIsPedal (cid)) return 5;
    if (controlIsJogWhl (cid)) return 6;
    if (controlIsKnob (cid)) return 1;
    if (controlIsFader (cid)) return 2;
    return 3;
}

juce::String EditorSession::kindWord (int cid, int count)
{
    // The order must match kindOf's numbers. For example, a knob with count 8 gives "knobs". A
    // count of 0 is plural too.
    static constexpr const char* words[] = { "control", "knob", "fader", "button", "LCD button", "pedal", "jog wheel" };
    return juce::String (words[kindOf (cid)]) + (count == 1 ? "" : "s");
}

int EditorSession::rowOf (int cid)
{
    // For l from 0 to 4, each knob and mon1Cids run covers 8 ids from its start, and each LCD
    // layer covers lcdColumns ids. Knob runs are rows 10+l, mon runs 20+l and LCD layers 30+l, so
    // the third layer's knobs are row 12.
    const inRange in;
    for (int l = 0; l < 5; ++l)
    {
        if (in (cid, knob1Cids[(size_t) l], knob1Cids[(size_t) l] + 7)) return 10 + l;
        if (in (cid, mon1Cids[(size_t) l], mon1Cids[(size_t) l] + 7)) return 20 + l;
        if (in (cid, firstLcdCid + lcdColumns * l, firstLcdCid + lcdColumns * l + lcdColumns - 1)) return 30 + l;
    }
    // The faders and their keys each make a row, across the tracks.
    if (in (cid, faderCidOfTrack (0), faderCidOfTrack (faderTracks - 1))) return 40;
    if (in (cid, faderKeyCidOfTrack (0), faderKeyCidOfTrack (faderTracks - 1))) return 41;
    // 0 means no row, so extendTo selects such a control alone.
    if (in (cid, 207, 212)) return 42;
    if (in (cid, 213, 214)) return 43;
    return 0;
}

juce::Array<int> EditorSession::selectionInReadingOrder() const
{
    // Reading order here is ascending id value.
    auto sorted = selected;
    sorted.sort();
    return sorted;
}

void EditorSession::select (int cid)
{
    // An invalid id clears the selection rather than being ignored.
    if (! checkCid() (cid))
    {
        clearSelection();
        return;
    }
    setSelection ({ cid }, cid);
}

void EditorSession::toggle (int cid)
{
    if (! checkCid() (cid))
        return;
    // A control of another kind changes nothing and notifies nobody.
    if (whyCannotJoin (cid).isNotEmpty())
        return;
    if (selected.isEmpty())
    {
        // An empty selection becomes a plain select, which also sets the anchor.
        select (cid);
        return;
    }
    auto next = selected;
    if (next.contains (cid))
        next.removeFirstMatchingValue (cid);
    else
        next.add (cid);
    // The clicked id becomes the anchor even when this click removed it.
    setSelection (next, cid);
}

juce::String EditorSession::whyCannotJoin (int cid) const
{
    // Empty means the join is allowed: the selection is empty, the id is invalid, or the id is the
    // same kind as the first control selected.
    if (selected.isEmpty() || ! checkCid() (cid) || kindOf (cid) == kindOf (selected.getFirst()))
        return {};
    return controlWords (cid) + " cannot join the " + selectionWords() + " selected: a selection holds one kind of control";
}

juce::String EditorSession::whyNoRun (int cid) const
{
    if (anchor == 0 || ! checkCid() (cid) || cid == anchor || (rowOf (cid) != 0 && rowOf (cid) == rowOf (anchor)))
        return {};
    return controlWords (cid) + " is not in the row of " + controlWords (anchor) + ": Shift+click selects a run within one row";
}

juce::String EditorSession::selectionWords() const
{
    if (selected.isEmpty())
        return {};
    // For example, eight knobs selected give "8 knobs".
    return juce::String (selected.size()) + " " + kindWord (selected.getFirst(), selected.size());
}

void EditorSession::extendTo (int cid)
{
    if (! checkCid() (cid))
        return;
    const int row = rowOf (cid);
    // With no anchor, a control in no row, or a control in another row, this falls back to a plain
    // select, and that control becomes the new anchor.
    if (anchor == 0 || row == 0 || rowOf (anchor) != row)
    {
        select (cid);
        return;
    }
    juce::Array<int> run;
    // The first is the control clicked first: the pages keep showing it.
    run.add (anchor);
    // The walk goes from the anchor toward cid in either direction and includes cid. With anchor a
    // and cid a−3, it adds a−1, a−2 and a−3 after a, skipping any of them that lie in another row.
    const int step = cid >= anchor ? 1 : -1;
    for (int c = anchor + step; c != cid + step; c += step)
        if (rowOf (c) == row)
            run.add (c);
    setSelection (run, anchor);
}

void EditorSession::clearSelection() { setSelection ({}, 0); }

void EditorSession::setSelection (juce::Array<int> cids, int anchorCid)
{
    // The anchor moves even when the list is unchanged, so clicking a selected control again
    // silently resets where a Shift run starts.
    anchor = anchorCid;
    if (cids == selected)
        return;
    selected = std::move (cids);
    changed();
}

void EditorSession::changed()
{
    listeners.call ([] (Listener& l) { l.sessionChanged(); });
}
} // namespace korvel
