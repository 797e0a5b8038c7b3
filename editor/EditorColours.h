#pragma once

#include "drawing/SurfaceColours.h"

#include <array>

// The editor's colours, named once (the surface's own are in drawing/SurfaceColours.h).
namespace korvel
{
inline const juce::Colour outlineGrey = buttonGrey;
// Page tabs: the others, and the selected one.
inline const std::array<juce::Colour, 2> commonTabColor { juce::Colours::cadetblue, juce::Colours::skyblue };
} // namespace korvel
