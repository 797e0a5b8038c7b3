#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel::assets
{
// Drawing pieces shared by the pictures: surfaces, wells, keys, knobs and lights.
namespace Paint
{
using RectF = juce::Rectangle<float>;
using PointF = juce::Point<float>;

// Dark panel with fine horizontal grain; the same seed gives the same grain.
void brushedPanel (juce::Graphics&, RectF area, float radius, juce::Colour top, juce::Colour bottom, int seed);
// A recessed area: darker floor, shadow along its top edge, light along its bottom edge.
void well (juce::Graphics&, RectF area, float radius, juce::Colour floor);
// A raised rubber key.
void key (juce::Graphics&, RectF area, float radius, juce::Colour face);
// A knob filling the square `box`: knurled skirt, satin cap and a pointer at `angle` (0 = twelve o'clock).
void knob (juce::Graphics&, RectF box, float angle, juce::Colour accent);
// A round light.
void led (juce::Graphics&, PointF centre, float radius, juce::Colour colour, float glow);
// A soft shadow under a shape.
void shadow (juce::Graphics&, const juce::Path&, float blur, PointF offset, float alpha);

// A transparent width x height picture, drawn by `draw` in its own units at 2^halvings times the size
// and brought down by halving: smoother edges than drawing at the final size.
juce::Image supersampled (int width, int height, int halvings, const std::function<void (juce::Graphics&)>& draw);

juce::Colour mix (juce::Colour a, juce::Colour b, float amountOfB);
} // namespace Paint
} // namespace korvel::assets
