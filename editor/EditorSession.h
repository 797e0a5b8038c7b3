#pragma once

#include "document/MappingDocument.h"

#include <juce_events/juce_events.h>

namespace korvel
{
// What the musician is looking at: the selected controls, the knob layer and the fader's track. The
// current slot is the tree's own (it is kept with the mapping), read from the document, never copied.
// Message thread only; every change is told to the listeners.
class EditorSession
{
public:
    explicit EditorSession (MappingDocument& document);

    MappingDocument& getDocument() const noexcept { return document; }

    // The current slot (0-2) and its DAW mode (invalid when the slot has none).
    int slot() const;
    void setSlot (int slot);
    CtlMode mode() const;

    // The knob layer shown, 1-5, and the fader's track, 0-8 (8: master).
    int layer() const noexcept { return knobLayer; }
    void setLayer (int layer);
    int track() const noexcept { return faderTrack; }
    void setTrack (int track);

    // The selection holds controls of one kind, in the order they were added; the pages show the first.
    const juce::Array<int>& selection() const noexcept { return selected; }
    // The first selected control, or 0.
    int selectedControl() const noexcept { return selected.isEmpty() ? 0 : selected.getFirst(); }
    bool isSelected (int cid) const { return selected.contains (cid); }
    // The selection in reading order (what a series or a paste walks).
    juce::Array<int> selectionInReadingOrder() const;

    // A plain click: cid alone.
    void select (int cid);
    // A Ctrl (Cmd) click: cid joins the selection or leaves it; a control of another kind is refused
    // (whyCannotJoin says why) and the selection stays.
    void toggle (int cid);
    // Why cid cannot join the selection with a Ctrl click; empty when it can.
    juce::String whyCannotJoin (int cid) const;
    // Why a Shift click on cid selects it alone instead of a run; empty when it makes a run.
    juce::String whyNoRun (int cid) const;
    // The selection counted: "8 knobs", "1 LCD button"; empty when nothing is selected.
    juce::String selectionWords() const;
    // A Shift click: the run of controls from the last one clicked to cid, when both lie in the same
    // row (or LCD layer); otherwise cid alone.
    void extendTo (int cid);
    void clearSelection();

    // Controls of one kind: knobs, faders, buttons, LCD buttons, pedals, jog wheel.
    static int kindOf (int cid);
    // "knob" or "knobs", "LCD button" or "LCD buttons", ... for `count` controls of cid's kind.
    static juce::String kindWord (int cid, int count = 1);
    // The row a control is shown in (its run for Shift clicks), or 0 for none.
    static int rowOf (int cid);

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void sessionChanged() = 0;
    };
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

private:
    void setSelection (juce::Array<int> cids, int anchorCid);
    void changed();

    MappingDocument& document;
    int knobLayer = 1, faderTrack = 0;
    juce::Array<int> selected;
    int anchor = 0;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (EditorSession)
};
} // namespace korvel
