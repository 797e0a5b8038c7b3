#pragma once

#include "ButtonFace.h"
#include "SurfaceColours.h"

// The faces of the surface view's buttons, named once: the view hands them to its buttons and the
// setup sheet draws with them.
namespace korvel::SurfaceFaces
{
// The framework's default text colour, which the surface's buttons and labels keep.
inline const juce::Colour defaultText { 0xffffffff };

// The side buttons and the fader: no outline of their own.
inline ButtonFace flat()
{
    ButtonFace f;
    f.outline = juce::Colours::transparentWhite;
    return f;
}

// Slot selectors and pedals.
inline ButtonFace round()
{
    ButtonFace f;
    f.cornerRadius = 7.0f;
    f.outlineThick = 2.0f;
    return f;
}

// The send toggles: filled red when on.
inline ButtonFace dot()
{
    auto f = round();
    f.centreDot = true;
    f.outlineOn = juce::Colours::red;
    return f;
}

// Layer selector 0-4, outlined in its layer's colour when on.
inline ButtonFace layer (int index)
{
    auto f = round();
    f.outlineOn = lcdLayerColours[(size_t) juce::jlimit (0, 4, index)];
    return f;
}

// MON buttons, the fader's key and the LCD buttons.
inline ButtonFace plain() { return {}; }

// The knobs: only their selection shows.
inline ButtonFace knob() { return flat(); }
} // namespace korvel::SurfaceFaces
