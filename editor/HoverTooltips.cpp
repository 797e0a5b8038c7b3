#include "HoverTooltips.h"

namespace korvel
{

HoverTooltips::HoverTooltips (juce::Component& o, int delay) : owner (o), delayMs (delay)
{
    owner.addMouseListener (this, true);
}

HoverTooltips::~HoverTooltips() { owner.removeMouseListener (this); }

void HoverTooltips::mouseEnter (const juce::MouseEvent&)
{
    if (! window)
        window.emplace (&owner, delayMs);
}

void HoverTooltips::mouseExit (const juce::MouseEvent& e)
{
    // Moving from one child to the next also exits; only leaving the whole tree ends the tooltips.
    if (window && ! owner.getScreenBounds().contains (e.getScreenPosition()))
        window.reset();
}

} // namespace korvel
