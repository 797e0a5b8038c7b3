#pragma once

#include "Typefaces.h"
#include "model/CtlStore.h"

#include <functional>

#include <juce_graphics/juce_graphics.h>

// The pieces the setup sheet is drawn from, in both of its inks (SetupSheet.h).
namespace korvel::SheetParts
{
using TextOf = std::function<juce::String (int cid)>;

// Where the sheet writes the jog wheel's text: on the wheel the surface picture draws (the same
// numbers as tools/assets' picture: under the LCD area, above the pedals).
juce::Rectangle<int> jogLabel (int width, int height);

// A button drawn in its own coordinates, clipped to itself, its text by the labels' rule.
void button (juce::Graphics&, const Typefaces&, juce::Rectangle<int> r, juce::Colour fill, juce::Colour outline,
             const juce::String& text, juce::Colour textColour, bool enabled = true);
// A text by the labels' rule, in its box.
void label (juce::Graphics&, const Typefaces&, juce::Rectangle<int> r, const juce::String& text, juce::Colour colour);

// The surface in outlines and dark text on white, laid out as the editor's view (MixerLayout): the
// knobs with their texts and MON buttons, the fader with its text and touch key, the side buttons,
// the LCD area, the jog wheel and the pedals.
void drawLightSurface (juce::Graphics&, const Typefaces&, const TextOf& textOf, bool pedalsWork, int width, int height);
} // namespace korvel::SheetParts
