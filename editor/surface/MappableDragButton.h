#pragma once

#include "MappableButton.h"

namespace NsDorna
{
class Editor;

// An LCD button that can be dragged onto another LCD button: the two controls swap their mappings.
// The source snaps back home when released; the button the mouse then enters at the very place of
// the release is the drop target.
class MappableDragButton : public MappableButton
{
public:
    explicit MappableDragButton (Editor& editor);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    Editor& editor;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableDragButton)
};

// Swaps every property of the two controls' nodes but `id` and `lockBy`, as one undoable step.
void swapValueTreeOfMappable (Editor& editor, MappableButton* a, MappableButton* b);
} // namespace NsDorna
