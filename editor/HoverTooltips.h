#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace korvel
{

// Tooltips for one component tree that cost nothing while the mouse is elsewhere. A
// juce::TooltipWindow polls the mouse eight times a second and, as a global mouse listener, keeps
// JUCE's desktop polling it ten times a second, for as long as it exists; an editor left open beside
// the DAW spends most of its day with the mouse in another window.
class HoverTooltips : private juce::MouseListener
{
public:
    HoverTooltips (juce::Component& owner, int delayMs);
    ~HoverTooltips() override;

    bool isActive() const { return window.has_value(); }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Component& owner;
    const int delayMs;
    std::optional<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE (HoverTooltips)
};

} // namespace korvel
