/*
 * Draws a rounded panel telling the user to choose a DAW for one slot; it is hidden while it has
 * no slot. showFor switches it between slots and hidden, and getText gives the same two lines that
 * paint draws.
 */
#include "NoDawNotice.h"

namespace korvel
{
namespace
{
const juce::String whereTheListIs { "in the DAW list of the FUNCTION page, on the right" };
}

NoDawNotice::NoDawNotice()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void NoDawNotice::showFor (int s)
{
    // A repeated call with the same slot returns early, so refreshes that change nothing cause no
    // repaint.
    if (s == slot)
        return;
    slot = s;
    setVisible (slot >= 0);
    // The title carries the drawn text; for example, slot 2 gives "Choose a DAW for slot 3" plus
    // the line about the list. It is empty when hidden.
    setTitle (getText());
    repaint();
}

juce::String NoDawNotice::getText() const
{
    return slot < 0 ? juce::String() : "Choose a DAW for slot " + juce::String (slot + 1) + "\n" + whereTheListIs;
}

void NoDawNotice::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (0xf0202326));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (juce::Colour (0xffe8a33c));
    g.drawRoundedRectangle (area, 8.0f, 1.5f);

    auto text = getLocalBounds().reduced (12, 8);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    // The top half holds the bold headline and the bottom half the smaller grey line; text that
    // does not fit is cut short with an ellipsis.
    g.drawText ("Choose a DAW for slot " + juce::String (slot + 1), text.removeFromTop (text.getHeight() / 2), juce::Justification::centred, true);
    g.setColour (juce::Colour (0xffd0d0d0));
    g.setFont (juce::Font (13.0f));
    g.drawText (whereTheListIs, text, juce::Justification::centred, true);
}
} // namespace korvel
