#include "MappableDragButton.h"

#include "editor/Editor.h"

namespace NsDorna
{
MappableDragButton::MappableDragButton (Editor& e) : MappableButton (juce::String()), editor (e) {}

void MappableDragButton::mouseDown (const juce::MouseEvent& e)
{
    auto& s = editor.state;
    setToggleState (true, juce::sendNotification);
    s.g_lastPoint = getPosition();
    s.g_lastBtn = this;
    toFront (false);
    dragger.startDraggingComponent (this, e);
    MappableButton::mouseDown (e);
}

void MappableDragButton::mouseDrag (const juce::MouseEvent& e)
{
    editor.state.g_dragging = true;
    dragger.dragComponent (this, e, nullptr);
    MappableButton::mouseDrag (e);
}

void MappableDragButton::mouseUp (const juce::MouseEvent& e)
{
    auto& s = editor.state;
    // Where the mouse is, taken before the button moves home (the event's own position is relative to it).
    s.g_lastMouseUpPosition = e.getScreenPosition();
    setTopLeftPosition (s.g_lastPoint);
    if (s.g_dragging)
    {
        s.g_dragging = false;
        s.g_dragged = true;
    }
    MappableButton::mouseUp (e);
}

void MappableDragButton::mouseEnter (const juce::MouseEvent& e)
{
    auto& s = editor.state;
    if (s.g_dragged)
    {
        auto* source = s.g_lastBtn;
        if (e.getScreenPosition() == s.g_lastMouseUpPosition && source != nullptr && source != this)
        {
            const int a = source->getControlId(), b = getControlId();
            const int lockA = editor.controlNode (a).getProperty (Tags::lockBy, MyConf::CidNil);
            const int lockB = editor.controlNode (b).getProperty (Tags::lockBy, MyConf::CidNil);
            if (lockA <= MyConf::CidNil && lockB <= MyConf::CidNil && ! editor.isFixed (a) && ! editor.isFixed (b))
            {
                swapValueTreeOfMappable (editor, source, this);
                source->updateText();
                if (auto* grand = getParentComponent() != nullptr ? getParentComponent()->getParentComponent() : nullptr)
                    grand->repaint();
                updateText();
                triggerClick();
            }
        }
        s.g_dragged = false;
    }
    MappableButton::mouseEnter (e);
}

void swapValueTreeOfMappable (Editor& editor, MappableButton* a, MappableButton* b)
{
    auto ta = editor.controlNode (a->getControlId());
    auto tb = editor.controlNode (b->getControlId());
    if (! ta.isValid() || ! tb.isValid() || ta == tb)
        return;

    // Each keeps its identity and its lock; everything else changes places.
    auto newA = tb.createCopy();
    auto newB = ta.createCopy();
    newA.setProperty (Tags::id, a->getControlId(), nullptr);
    newB.setProperty (Tags::id, b->getControlId(), nullptr);
    const auto lock = [] (juce::ValueTree& target, const juce::ValueTree& own) {
        if (own.hasProperty (Tags::lockBy))
            target.setProperty (Tags::lockBy, (int) own.getProperty (Tags::lockBy), nullptr);
        else
            target.removeProperty (Tags::lockBy, nullptr);
    };
    lock (newA, ta);
    lock (newB, tb);

    editor.beginAction ("Swap");
    ta.copyPropertiesFrom (newA, &editor.undoManager());
    tb.copyPropertiesFrom (newB, &editor.undoManager());
}
} // namespace NsDorna
