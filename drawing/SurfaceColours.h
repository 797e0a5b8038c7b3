#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The colours of the surface view and the LCD-button layers, named once: the editor and the setup
// sheet draw with them.
namespace korvel
{
inline const juce::Colour buttonGrey { 0xff484848 };
inline const juce::Colour bkgGrey { 0xff252525 };
inline const juce::Colour surfaceTextColour { 0xffeeeeee };
// The five knob and LCD layers.
inline const std::array<juce::Colour, 5> lcdLayerColours { juce::Colours::lightskyblue, juce::Colours::green,
                                                         juce::Colours::yellow, juce::Colours::mediumpurple,
                                                         juce::Colours::red };
} // namespace korvel
