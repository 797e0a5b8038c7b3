#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// The background of a button of the surface view and the function pages: a rounded rectangle with
// its corner, outline widths and colours. An active button (down, hovered or toggled on) gets the
// thicker outline in the "on" colour or, with the centre dot, is filled with that colour.
struct ButtonFace
{
    // The outline colour of the framework's default look (its combo-box outline).
    static constexpr juce::uint32 defaultOutline = 0xff8e989b;

    bool centreDot = false;
    float cornerRadius = 5.0f;
    float outlineThick = 1.0f;
    float outlineOnThick = 2.0f;
    juce::Colour outline { defaultOutline };
    juce::Colour outlineOn { juce::Colours::skyblue };
};

// How a button is drawn at a moment.
struct ButtonState
{
    bool toggled = false, highlighted = false, down = false;
    bool focused = false, enabled = true;
    // Joined to a neighbour on that edge: the corners there are square.
    bool left = false, right = false, top = false, bottom = false;
};

// The face in `bounds` (the button's own rectangle) with `background` as the button's colour.
void drawButtonFace (juce::Graphics&, const ButtonFace&, juce::Rectangle<float> bounds, juce::Colour background,
                     const ButtonState&);
} // namespace korvel
