#pragma once

#include "MappableButton.h"

namespace korvel
{
class EditorContext;

// The drag of an LCD button onto another, shared by the buttons of all five layers.
struct LcdDrag
{
    class MappableDragButton* source = nullptr;
    juce::Point<int> home;                // where the source sits when not dragged
    juce::Point<int> releasePosition;     // on the screen, taken before the source moves home
    bool dragging = false;
    bool released = false;                // a drag ended; the next button entered there is the target
};

// An LCD button that can be dragged onto another LCD button: the two controls swap their mappings.
// The source snaps back home when released; the button the mouse then enters at the very place of
// the release is the drop target.
class MappableDragButton : public MappableButton
{
public:
    MappableDragButton (EditorContext& context, LcdDrag& drag);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void dropped (MappableDragButton& source);

    EditorContext& context;
    LcdDrag& drag;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableDragButton)
};

// Swaps every property of the two controls' nodes but `id` and `lockBy`, as one undoable step.
void swapValueTreeOfMappable (EditorContext& context, int cidA, int cidB);
} // namespace korvel
