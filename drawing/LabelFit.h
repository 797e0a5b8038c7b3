#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// The one rule for the texts on the surface's buttons and labels, the LCD buttons and the function
// buttons, on screen and on the setup sheet:
// - the font depends on the size of the box alone, so every box of a size has the same font;
// - a text that does not fit on one line breaks at spaces first, then after hyphens (and slashes),
//   then where a small letter meets a capital ("From" "Template"), into the fewest lines that fit,
//   as even in width as they can be;
// - when the box has too few lines for that, the lines are squeezed sideways to its width, down to
//   0.7; further than that, words break between any two letters, and only a text that fits in no
//   way at all is squeezed more.
struct LabelFit
{
    juce::StringArray lines;
    juce::Font face;      // the typeface the text is set in, at whatever height
    float fontHeight = 0.0f;
    float squeeze = 1.0f; // horizontal scale of the font; below 1 only as the last resort

    // The face at the box's height, squeezed.
    juce::Font font() const;
    bool operator== (const LabelFit& other) const;
    bool operator!= (const LabelFit& other) const { return ! (*this == other); }
};

// The largest font of a label; boxes lower than two lines of it get a smaller one.
constexpr float maxLabelFontHeight = 14.0f;
// Two lines always fit the box.
float labelFontHeight (float boxHeight);

// `face` is the typeface the text is set in (the rule sets its height): one of the program's own
// (Typefaces.h), so that a text breaks the same way on every machine.
LabelFit fitLabel (const juce::Font& face, const juce::String& text, float boxWidth, float boxHeight);

// The lines centred in the box, each on its own, the block centred from top to bottom.
void drawLabel (juce::Graphics&, const LabelFit&, juce::Rectangle<float> box, juce::Colour);
void drawLabel (juce::Graphics&, const juce::Font& face, const juce::String& text, juce::Rectangle<float> box, juce::Colour);

// Where a button's text goes: 3 pixels in from the sides, 1 from top and bottom (a font's height
// holds room above and below its letters).
juce::Rectangle<int> buttonTextBox (juce::Rectangle<int> buttonBounds);
} // namespace korvel
