#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel::assets
{
// A small monoline capital alphabet of our own, so the pictures come out the same on every machine
// whatever fonts it has. Glyphs are drawn in a box one unit high; text() scales them to a cap height.
namespace StrokeFont
{
struct Style
{
    float capHeight = 10.0f;
    float weight = 0.14f;         // stroke width as a share of the cap height
    float tracking = 0.28f;       // space between letters, in cap heights
    bool openA = false;           // an A without its bar, the maker's wordmark
};

// Outline of the text with its top-left corner at `origin`, ready to fill.
juce::Path text (const juce::String& s, juce::Point<float> origin, const Style&);
// Width of the text's outline box.
float width (const juce::String& s, const Style&);
} // namespace StrokeFont
} // namespace korvel::assets
