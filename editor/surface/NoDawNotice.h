#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvel
{
// Over a view of the surface while the slot has no DAW: the view is blank then, so it says in place
// what to do, and where. Clicks pass through to the controls beneath.
class NoDawNotice : public juce::Component
{
public:
    NoDawNotice();

    // Shown for slot (0-2) without a DAW; hidden for -1.
    void showFor (int slot);
    // The two lines it shows: "Choose a DAW for slot 1", and where the DAW list is.
    juce::String getText() const;
    // Its size; the view centres it.
    static constexpr int width = 330, height = 62;

    void paint (juce::Graphics&) override;

private:
    int slot = -1;
};
} // namespace korvel
