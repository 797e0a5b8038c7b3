#pragma once

#include "PngBytes.h"
#include "SurfaceDrawing.h"

#include <vector>

namespace korvel
{
// How a sheet is inked: `dark` draws the surface and the LCD layers as the editor shows them;
// `light` draws them as outlines and dark text on white, for printers.
enum class SheetStyle
{
    dark,
    light
};

// A printable picture of one slot: a heading with the DAW, the slot, the date and the mapping file's
// name; the surface with knob layer 1 and fader track 1 in place, the jog wheel, the side buttons and
// the pedals; beside it every knob layer (each knob's text above its MON button) and every fader
// track (the fader's text above its touch key); then the five LCD layers. Every text is the editor's,
// with the channel when it is not the slot's usual one (SheetText.h). The parts run over as many
// pages as they need, each page with the heading.
struct SetupSheet
{
    SurfaceScene surface;  // the mapping, the slot and the surface picture; its layer and track are not used
    juce::String fileName; // the mapping file's name; empty when the mapping is in no file
    juce::Time date;
    SheetStyle style = SheetStyle::dark;
    juce::Rectangle<int> page = paper(); // a page at scale 1

    // Twice the editor's size: a paper page at 300 dpi.
    static constexpr float printScale = 2.0f;

    // A page at scale 1: 1575 x 1165, at printScale 3150 x 2330 pixels, 10.5 x 7.77 inches at
    // 300 dpi, which is inside the printable area of both A4 (11.69 x 8.27) and Letter (11 x 8.5)
    // landscape with a quarter of an inch all round.
    static juce::Rectangle<int> paper() { return { 1575, 1165 }; }

    int pageCount() const;
    // Page `index` (0 first) in `scale` pixels per editor pixel, on an opaque image, its texts in `typefaces`.
    juce::Image render (const Typefaces& typefaces, float scale = printScale, int index = 0) const;
    // Page `index` at scale 1 into `g`, which the caller may have scaled.
    void draw (juce::Graphics&, const Typefaces& typefaces, int index = 0) const;

    // A place on a page, at scale 1.
    struct Place
    {
        int page = 0;
        juce::Rectangle<int> area;
        bool operator== (const Place& o) const { return page == o.page && area == o.area; }
    };
    // Every place the sheet shows control cid's text: its button or label in a table, on the
    // surface, in an LCD layer; none for a control the sheet does not show.
    std::vector<Place> textAreas (int cid) const;
    // The text the sheet shows for control cid.
    juce::String textOf (int cid) const;

    // The heading's two lines; the second names the page when there are several.
    juce::String title() const;
    juce::String details (int index = 0) const;

    // Where the surface and LCD layer 0-4 lie.
    Place surfaceArea() const;
    Place lcdLayerArea (int layer) const;
    // Where the heading lies on each page.
    juce::Rectangle<int> headingArea() const;
};

// The files a sheet of `pages` pages is written to: `out` itself for one page, else NAME-1.EXT,
// NAME-2.EXT, ... beside it.
juce::Array<juce::File> sheetPageFiles (const juce::File& out, int pages);

// The sheet's pages as PNG files (sheetPageFiles); the first failure ends it, and says which file.
juce::Result writeSheetPages (const SetupSheet&, const Typefaces&, const juce::File& out, float scale,
                              const std::function<juce::Result (const juce::File&, const juce::MemoryBlock&)>& write);
} // namespace korvel
