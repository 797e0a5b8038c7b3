/*
 * Lets an LCD button be dragged onto another one to swap the two controls' mappings. Every press
 * records the source and its home position in the shared LcdDrag, and the release moves the source
 * back home and marks the drag as released. The button that next gets mouseEnter at the release
 * point then calls dropped, which checks the mode and the locks before swapValueTreeOfMappable
 * swaps the nodes in one undoable edit.
 */
#include "MappableDragButton.h"

#include "editor/EditorContext.h"

namespace korvel
{
MappableDragButton::MappableDragButton (EditorContext& c, LcdDrag& d) : MappableButton (juce::String()), context (c), drag (d) {}

void MappableDragButton::mouseDown (const juce::MouseEvent& e)
{
    // Reset on each press, so a released flag left over from an earlier drag cannot pick a target.
    drag.home = getPosition();
    drag.source = this;
    drag.released = false;
    // Brought to the front so that it draws over its neighbours while it moves.
    toFront (false);
    dragger.startDraggingComponent (this, e);
    MappableButton::mouseDown (e);
}

void MappableDragButton::mouseDrag (const juce::MouseEvent& e)
{
    // Set only once the mouse actually moves, so a plain click never counts as a release.
    drag.dragging = true;
    dragger.dragComponent (this, e, nullptr);
    MappableButton::mouseDrag (e);
}

void MappableDragButton::mouseUp (const juce::MouseEvent& e)
{
    // Where the mouse is, taken before the button moves home (the event's own position is relative to it).
    drag.releasePosition = e.getScreenPosition();
    // The source always goes back home; a swap changes mappings, not positions.
    setTopLeftPosition (drag.home);
    if (drag.dragging)
    {
        drag.dragging = false;
        // Only a press that really dragged arms the drop.
        drag.released = true;
    }
    MappableButton::mouseUp (e);
}

void MappableDragButton::mouseEnter (const juce::MouseEvent& e)
{
    if (drag.released)
    {
        drag.released = false;
        // The flag is cleared for the first button entered. That button becomes the target only if
        // it sits exactly at the release point and is not the source itself.
        if (e.getScreenPosition() == drag.releasePosition && drag.source != nullptr && drag.source != this)
            dropped (*drag.source);
    }
    MappableButton::mouseEnter (e);
}

void MappableDragButton::dropped (MappableDragButton& source)
{
    const int a = source.getControlId(), b = getControlId();
    if (! context.currentMode().isValid())
    {
        // Without a DAW there is no mapping to swap; the pages say the same.
        if (context.refuse)
            context.refuse (EditorContext::noDawReason);
        return;
    }
    const int lockA = context.controlNode (a).getProperty (Tags::lockBy, noControl);
    const int lockB = context.controlNode (b).getProperty (Tags::lockBy, noControl);
    // A lock on either control, or a fixed control, ends the drop without any message.
    if (lockA > noControl || lockB > noControl || context.isFixed (a) || context.isFixed (b))
        return;
    swapValueTreeOfMappable (context, a, b);
    // The selection moves to the target, which now holds the dragged mapping.
    context.session.select (b);
}

void swapValueTreeOfMappable (EditorContext& context, int cidA, int cidB)
{
    auto ta = context.controlNode (cidA);
    auto tb = context.controlNode (cidB);
    // A missing node, or both ids naming the same node, leaves nothing to swap.
    if (! ta.isValid() || ! tb.isValid() || ta == tb)
        return;

    // Each keeps its identity and its lock; everything else changes places.
    auto newA = tb.createCopy();
    auto newB = ta.createCopy();
    newA.setProperty (Tags::id, cidA, nullptr);
    newB.setProperty (Tags::id, cidB, nullptr);
    const auto lock = [] (juce::ValueTree& target, const juce::ValueTree& own) {
        if (own.hasProperty (Tags::lockBy))
            target.setProperty (Tags::lockBy, (int) own.getProperty (Tags::lockBy), nullptr);
        else
            target.removeProperty (Tags::lockBy, nullptr);
    };
    lock (newA, ta);
    lock (newB, tb);

    // Both writes go into one undoable step, so a single undo restores both controls.
    context.editAsOne ("Swap", [&] (juce::UndoManager& um) {
        ta.copyPropertiesFrom (newA, &um);
        tb.copyPropertiesFrom (newB, &um);
    });
}
} // namespace korvel
