#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's colours, named once.
namespace NsDorna
{
inline const juce::Colour buttonGrey { 0xff484848 };
inline const juce::Colour outlineGrey = buttonGrey;
inline const juce::Colour bkgGrey { 0xff252525 };
inline const juce::Colour g_textColor { 0xffeeeeee };
// Page tabs: the others, and the selected one.
inline const std::array<juce::Colour, 2> commonTabColor { juce::Colours::cadetblue, juce::Colours::skyblue };
// The five knob layers.
inline const std::array<juce::Colour, 5> g_layerColors { juce::Colours::lightskyblue, juce::Colours::green,
                                                         juce::Colours::yellow, juce::Colours::mediumpurple,
                                                         juce::Colours::red };
} // namespace NsDorna
