#pragma once

#include "drawing/MixerLayout.h"

namespace korvel::assets
{
// The parts of the surface picture, each drawn in the surface view's coordinates on its layout.
namespace Panel
{
inline const juce::Colour bkgGrey { 0xff252525 };
inline const juce::Colour panelTop { 0xff2b2e32 }, panelBottom { 0xff1b1d20 };
inline const juce::Colour floorDark { 0xff15171a };
inline const juce::Colour displayFloor { 0xff0a1116 };
inline const juce::Colour keyFace { 0xff33363b };
inline const juce::Colour caption { 0xff8b929b };
inline const juce::Colour amber { 0xffff9a2e };
// The editor's layer colours, repeated by the lights beside the layer keys.
inline const juce::Colour layerColours[] = { juce::Colours::lightskyblue, juce::Colours::green, juce::Colours::yellow,
                                             juce::Colours::mediumpurple, juce::Colours::red };

inline juce::Rectangle<float> f (juce::Rectangle<int> r) { return r.toFloat(); }

// Upper half: slot rail, knob row, name, fader strip, layer and side keys.
void header (juce::Graphics&, const korvel::MixerLayout&, float width);
void knobRow (juce::Graphics&, const korvel::MixerLayout&);
void brand (juce::Graphics&, const korvel::MixerLayout&);
void channelStrip (juce::Graphics&, const korvel::MixerLayout&);
void layerAndSideKeys (juce::Graphics&, const korvel::MixerLayout&);

// Lower half: the LCD keys, transport, jog wheel and pedal inputs.
void display (juce::Graphics&, const korvel::MixerLayout&);
void transport (juce::Graphics&, juce::Rectangle<float> area);
void jogWheel (juce::Graphics&, juce::Point<float> centre, float radius);
void pedalJacks (juce::Graphics&, const korvel::MixerLayout&, float width);
} // namespace Panel
} // namespace korvel::assets
