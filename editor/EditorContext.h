#pragma once

#include "EditorSession.h"
#include "drawing/ControlText.h"
#include "link/DeviceLink.h"

namespace korvel
{
// What the editor's sections and pages are built with: the mapping document they edit, the device
// link, and the session (selection, slot, layer, track). Pages write to the document; they never
// refresh each other: the editor page refreshes every view from the document and the session.
class EditorContext
{
public:
    EditorContext (MappingDocument& document, DeviceLink& link, EditorSession& session);

    MappingDocument& document;
    DeviceLink& link;
    EditorSession& session;

    // A store handle on the current tree (ask again after the tree was replaced).
    CtlStore store() const { return document.getStore(); }
    CtlMode currentMode() const { return session.mode(); }
    juce::UndoManager& undoManager() const { return document.getUndoManager(); }

    // The control's node in the current slot and mode, and the node an edit of it goes to: its
    // owner's when it is locked to another LCD button.
    juce::ValueTree controlNode (int cid) const { return store().getControl (cid); }
    juce::ValueTree writeNode (int cid) const;
    // cid is an LCD button the HUI mode keeps fixed, and the current mode is the HUI mode.
    bool isFixed (int cid) const { return controlIsHuiFixedButton (cid, currentMode()); }

    // `target` takes the properties of `edited` as one undoable user action named `action`.
    void applyEdit (juce::ValueTree target, const juce::ValueTree& edited, const juce::String& action) const;
    // Starts one undoable user action; edits made until the next one are undone together.
    void beginAction (const juce::String& name) const { undoManager().beginNewTransaction (name); }

    // How an edit of several controls went: how many were edited, how many fixed buttons were kept.
    struct EditCount
    {
        int edited = 0, fixed = 0;
    };
    // Edits each control (its owner when it is locked; an owner once) through a copy of its node,
    // writing the copies `edit` returns true for, as one undoable step named `action`, with the count
    // when there are several ("Set MIDI type on 8 knobs"). The HUI mode's fixed buttons are skipped.
    // `position` is the control's place in `cids`.
    EditCount editEach (const juce::Array<int>& cids, const juce::String& action,
                        const std::function<bool (juce::ValueTree& next, int cid, int position)>& edit) const;
    // Says in the status line how many fixed buttons an edit of several controls left alone.
    void noteSkipped (const EditCount& count) const;

    // Edits that `write` makes (through the undo manager it is given) as one undoable step named `action`.
    void editAsOne (const juce::String& action, const std::function<void (juce::UndoManager&)>& write) const;
    // The current slot goes to the device again, though nothing in it changed (a hotkey recorded anew).
    void sendSlotAgain() const;
    // The views show the document again, though it did not change (a refused edit's field shows the
    // old value); they follow in the editor's one refresh, after the current message.
    void viewsChanged() const
    {
        if (refreshViews)
            refreshViews();
    }
    std::function<void()> refreshViews;

    // Tells the musician why an action was refused (the editor page shows it in a message box).
    std::function<void (const juce::String&)> refuse;
    // A short note about the last edit, for the status line ("2 fixed buttons left unchanged").
    std::function<void (const juce::String&)> note;
    // Why nothing of a slot's mapping can be edited before it has a DAW.
    static constexpr const char* noDawReason = "Choose the slot's DAW on the FUNCTION page";
};
} // namespace korvel
