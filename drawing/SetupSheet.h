#pragma once

#include "PngBytes.h"
#include "SurfaceDrawing.h"

namespace korvel
{
// A printable picture of one slot: a heading with the DAW, the slot, the date and the mapping file's
// name; the surface view with every text of the knob layer and track shown; then the five LCD layers
// side by side with their names and colours. Drawn by the same code as the editor's views, so what is
// printed is what the editor shows.
struct SetupSheet
{
    SurfaceScene surface;  // the mapping, the slot, the knob layer and track, the surface picture
    juce::String fileName; // the mapping file's name; empty when the mapping is in no file
    juce::Time date;

    // Twice the screen's size: sharp when printed on A4.
    static constexpr float printScale = 2.0f;

    // The sheet's size at scale 1, in the editor's pixels.
    static juce::Rectangle<int> size();
    // The sheet in `scale` pixels per editor pixel, on an opaque image, its texts in `typefaces`.
    juce::Image render (const Typefaces& typefaces, float scale = printScale) const;
    // The sheet at scale 1 into `g`, which the caller may have scaled.
    void draw (juce::Graphics&, const Typefaces& typefaces) const;

    // Where the sheet shows control cid's text at scale 1: its button, or the label that carries a
    // knob's or the fader's text; empty for a control the sheet does not show.
    juce::Rectangle<int> textArea (int cid) const;

    // The heading's two lines.
    juce::String title() const;
    juce::String details() const;

    // Where the parts lie at scale 1.
    static juce::Rectangle<int> surfaceArea();
    static juce::Rectangle<int> lcdLayerArea (int layer);
};
} // namespace korvel
