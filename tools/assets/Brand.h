#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel::assets
{
// The maker's mark (a knob's travel ring around an open A) and its wordmark ARVIX.
namespace Brand
{
// Logo for the editor's top band: mark and wordmark on a transparent ground, width x height.
juce::Image logo (int width, int height);
// Taskbar icon: the mark on a dark rounded tile.
juce::Image icon (int size);
// The same mark in black on transparency, for menu bars that colour it themselves.
juce::Image iconTemplate (int size);

void drawMark (juce::Graphics&, juce::Point<float> centre, float radius, juce::Colour ringFrom,
               juce::Colour ringTo, juce::Colour chevron);

extern const juce::Colour amber, amberDeep, charcoal;
} // namespace Brand
} // namespace korvel::assets
