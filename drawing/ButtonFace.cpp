/*
 * Paints a button's rounded background and outline from a face style and the button's state at
 * that moment, with square corners on edges joined to a neighbour.
 */
#include "ButtonFace.h"

namespace korvel
{
void drawButtonFace (juce::Graphics& g, const ButtonFace& face, juce::Rectangle<float> buttonBounds,
                     juce::Colour background, const ButtonState& s)
{
    const bool active = s.down || s.highlighted || s.toggled;
    const float thickness = active ? face.outlineOnThick : face.outlineThick;
    // Inset by half the stroke so the outline stays inside the button's rectangle: a 2-pixel
    // outline insets 1 pixel on each side.
    const auto bounds = buttonBounds.reduced (thickness * 0.5f);

    // Focus multiplies saturation by 1.3, otherwise by 0.9. A disabled button is drawn half
    // transparent.
    auto baseColour = background.withMultipliedSaturation (s.focused ? 1.3f : 0.9f).withMultipliedAlpha (s.enabled ? 1.0f : 0.5f);
    if (s.down || s.highlighted)
        baseColour = baseColour.contrasting (s.down ? 0.2f : 0.05f);

    const auto fillColour = face.centreDot && active ? face.outlineOn : baseColour;

    if (s.left || s.right || s.top || s.bottom)
    {
        juce::Path path;
        // A corner is rounded only when neither of its two edges is joined. With left set, the
        // top-left and bottom-left corners are square.
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), face.cornerRadius,
                                  face.cornerRadius, ! (s.left || s.top), ! (s.right || s.top), ! (s.left || s.bottom),
                                  ! (s.right || s.bottom));
        g.setColour (fillColour);
        g.fillPath (path);
        g.setColour (active ? face.outlineOn : face.outline);
        g.strokePath (path, juce::PathStrokeType (thickness));
        return;
    }

    g.setColour (fillColour);
    g.fillRoundedRectangle (bounds, face.cornerRadius);
    if (active)
        g.setColour (face.centreDot ? baseColour : face.outlineOn);
    else
        g.setColour (face.outline);
    g.drawRoundedRectangle (bounds, face.cornerRadius, thickness);
}
} // namespace korvel
