/*
 * Lays out and draws a printable setup sheet for one slot's mapping and writes it out as PNG
 * pages. There are two blocks: the surface picture with its knob and fader tables, and the five
 * LCD layers. placeBlocks stacks them down the page and starts a new page when one does not fit;
 * every query recomputes this placement from the page size. draw paints one page in the light or
 * dark style using the texts from textOf, render turns a page into an image, and writeSheetPages
 * encodes each page and passes it to a writer supplied by the caller.
 */
#include "SetupSheet.h"

#include "ControlText.h"
#include "MixerLayout.h"
#include "SheetParts.h"
#include "SheetText.h"
#include "SurfaceColours.h"
#include "SurfaceFaces.h"
#include "model/ControlIds.h"

namespace korvel
{
namespace
{
using Rect = juce::Rectangle<int>;
using Place = SetupSheet::Place;

// Spacing in page units: the margin round the page, the heading's height, the gap between blocks,
// and the name line above each LCD layer.
constexpr int margin = 24, headingHeight = 64, gap = 16, nameHeight = 26;
// The tables beside the surface: a caption column, then one column a knob or track.
constexpr int captionWidth = 78, captionHeight = 26, numberHeight = 20, cellHeight = 25, cellGap = 3, rowGap = 10, pad = 6;
const juce::Colour paperColour { juce::Colours::white }, ink { 0xff202020 }, faint { 0xff707070 }, lightLine { 0xff8a8a8a };

int layerWidth() { return ButtonLayerLayout::layerSize().getWidth(); }
int layerHeight() { return ButtonLayerLayout::layerSize().getHeight(); }

// The number-row names of the fader table, indexed by track 0-8.
const char* const trackNames[] = { "1", "2", "3", "4", "5", "6", "7", "8", "M" };

juce::String dateText (juce::Time t)
{
    // Month names in English whatever the locale, like every other text of the editor.
    return juce::String (t.getDayOfMonth()) + " " + juce::Time::getMonthName (t.getMonth(), false) + " " + juce::String (t.getYear());
}

// The parts of a sheet, each a block that goes whole onto a page.
enum Block
{
    surfaceBlock, // the surface, and the knob and fader tables beside it
    lcdBlock,     // the five LCD layers side by side
    // blockCount sizes the placement array and ends the loop in placeBlocks, so any new block must
    // be listed before it.
    blockCount
};

// The surface block is 595 high; the LCD block is the 26-pixel name line plus a 171-pixel layer,
// so 197.
int blockHeight (int block)
{
    return block == surfaceBlock ? MixerLayout::editorHeight : nameHeight + layerHeight();
}

// The tables' places inside the surface block, from its left edge.
int tablesX() { return MixerLayout::editorWidth + 2 * margin; }

struct Tables
{
    Rect knobs, faders; // each with its caption line
    int cellWidthKnob = 0, cellWidthTrack = 0;

    explicit Tables (int width)
    {
        // Callers pass the page width less one margin, so w is what remains to the right of the
        // surface and its two margins, less the right margin.
        const int w = width - margin - tablesX();
        // The number row, five layer rows of label plus MON (2 × 25 + 3 each), 10 pixels between
        // rows, and padding: 20 + 265 + 40 + 12 = 337.
        const int knobBody = numberHeight + 5 * (2 * cellHeight + cellGap) + 4 * rowGap + 2 * pad;
        knobs = { tablesX(), 0, w, captionHeight + knobBody };
        faders = { tablesX(), knobs.getBottom() + 2 * gap, w, captionHeight + numberHeight + 2 * cellHeight + cellGap + 2 * pad };
        // Eight knob columns, or nine track columns, share the width left after the caption column
        // and the padding.
        cellWidthKnob = (w - captionWidth - pad) / 8;
        cellWidthTrack = (w - captionWidth - pad) / 9;
    }

    Rect knobBody() const { return knobs.withTrimmedTop (captionHeight); }
    Rect faderBody() const { return faders.withTrimmedTop (captionHeight); }

    // The knob's label (mon false) or MON button of knob k (0-7) in layer 0-4.
    Rect knobCell (int layer, int k, bool mon) const
    {
        const auto body = knobBody();
        // Each layer row is 63 pixels below the one before it, and the MON cell sits 28 pixels
        // below its label.
        const int y = body.getY() + pad + numberHeight + layer * (2 * cellHeight + cellGap + rowGap) + (mon ? cellHeight + cellGap : 0);
        // The cell is 6 pixels narrower than its column, which leaves a gap between neighbouring
        // cells.
        return { body.getX() + captionWidth + k * cellWidthKnob, y, cellWidthKnob - 6, cellHeight };
    }
    Rect knobNumber (int k) const { return knobCell (0, k, false).withY (knobBody().getY() + pad).withHeight (numberHeight); }
    Rect layerCaption (int layer) const
    {
        const auto top = knobCell (layer, 0, false);
        // The caption spans both rows of its layer, 53 pixels high.
        return { knobBody().getX() + pad, top.getY(), captionWidth - 2 * pad, 2 * cellHeight + cellGap };
    }

    // The fader's label (touch false) or touch key of track t (0-8).
    Rect trackCell (int t, bool touch) const
    {
        const auto body = faderBody();
        const int y = body.getY() + pad + numberHeight + (touch ? cellHeight + cellGap : 0);
        return { body.getX() + captionWidth + t * cellWidthTrack, y, cellWidthTrack - 6, cellHeight };
    }
    Rect trackNumber (int t) const { return trackCell (t, false).withY (faderBody().getY() + pad).withHeight (numberHeight); }
    Rect rowCaption (bool touch) const
    {
        const auto cell = trackCell (0, touch);
        return { faderBody().getX() + pad, cell.getY(), captionWidth - 2 * pad, cellHeight };
    }
};

// Colours for the two sheet styles: light draws on white paper, dark copies the editor's grey
// panels.
struct Ink
{
    bool light;
    juce::Colour panel() const { return light ? paperColour : bkgGrey; }
    juce::Colour text() const { return light ? ink : juce::Colours::white; }
    juce::Colour dim() const { return light ? faint : juce::Colour (0xffa0a0a0); }
    juce::Colour buttonFill (juce::Colour dark) const { return light ? paperColour : dark; }
    juce::Colour outline() const { return light ? lightLine : juce::Colour (ButtonFace::defaultOutline); }
};

void caption (juce::Graphics& g, const Typefaces& typefaces, Rect r, const juce::String& name, const juce::String& explanation)
{
    g.setColour (ink);
    g.setFont (typefaces.bold (16.0f));
    g.drawText (name, r, juce::Justification::centredLeft, true);
    // The explanation starts 12 pixels after the measured width of the bold name.
    const int named = juce::roundToInt (typefaces.bold (16.0f).getStringWidthFloat (name)) + 12;
    g.setColour (faint);
    g.setFont (typefaces.regular (14.0f));
    g.drawText (explanation, r.withTrimmedLeft (named), juce::Justification::centredLeft, true);
}

void panel (juce::Graphics& g, Rect r, const Ink& style)
{
    // Inset by half a pixel so the 1-pixel outline lands on whole pixels.
    const auto box = r.toFloat().reduced (0.5f);
    if (! style.light)
    {
        g.setColour (bkgGrey);
        g.fillRoundedRectangle (box, 8.0f);
    }
    g.setColour (style.light ? lightLine : juce::Colour (0xff505050));
    g.drawRoundedRectangle (box, 8.0f, 1.0f);
}

void swatch (juce::Graphics& g, juce::Rectangle<float> r, int layer)
{
    g.setColour (lcdLayerColours[(size_t) layer]);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (ink);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
}
} // namespace

// Blocks go onto the page in order; one that does not fit below another starts the next page.
static std::array<Place, blockCount> placeBlocks (Rect page)
{
    std::array<Place, blockCount> placed;
    const int top = margin + headingHeight + gap;
    // index is the current page, and y is where the next block's top goes.
    int index = 0, y = top;
    for (int b = 0; b < blockCount; ++b)
    {
        // The y > top test keeps the first block of a page on that page even when it is taller
        // than the page. Example with a page 800 high: the surface block fills 104 to 699, and the
        // LCD block would run from 715 to 912, past 776, so it moves to page 1 at y = 104.
        if (y > top && y + blockHeight (b) > page.getHeight() - margin)
        {
            ++index;
            y = top;
        }
        placed[(size_t) b] = { index, { margin, y, page.getWidth() - 2 * margin, blockHeight (b) } };
        y += blockHeight (b) + gap;
    }
    return placed;
}

// Blocks are placed in order and the page index only grows, so the last block is on the last page.
int SetupSheet::pageCount() const { return placeBlocks (page).back().page + 1; }

Rect SetupSheet::headingArea() const { return { margin, margin, page.getWidth() - 2 * margin, headingHeight }; }

Place SetupSheet::surfaceArea() const
{
    const auto b = placeBlocks (page)[surfaceBlock];
    // Only the editor-sized part of the block; the tables fill the rest of its width.
    return { b.page, { b.area.getX(), b.area.getY(), MixerLayout::editorWidth, MixerLayout::editorHeight } };
}

Place SetupSheet::lcdLayerArea (int layer) const
{
    const auto b = placeBlocks (page)[lcdBlock];
    // Spread over the page's width, as far apart as they fit.
    const int free = b.area.getWidth() - 5 * layerWidth();
    const int between = juce::jmax (gap, free / 4);
    // An out-of-range layer is clamped to 0-4.
    return { b.page, { b.area.getX() + juce::jlimit (0, 4, layer) * (layerWidth() + between), b.area.getY() + nameHeight, layerWidth(), layerHeight() } };
}

// Line breaks are removed so the mode name stays on the heading's single line.
juce::String SetupSheet::title() const { return modeOfSlot (surface.store, surface.slot).getName().removeCharacters ("\r\n"); }

juce::String SetupSheet::details (int index) const
{
    const juce::String dot (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
    // The slot is shown counting from 1. A sheet without a mapping file says so instead of giving
    // a name.
    auto text = "Slot " + juce::String (surface.slot + 1) + dot + dateText (date) + dot + (fileName.isNotEmpty() ? fileName : juce::String ("no mapping file"));
    const int pages = pageCount();
    // The page count appears only on sheets with more than one page, for example "page 2 of 3".
    if (pages > 1)
        text << dot << "page " << (index + 1) << " of " << pages;
    return text;
}

juce::String SetupSheet::textOf (int cid) const { return sheetTextOfControl (surface.store, cid, surface.slot); }

std::vector<Place> SetupSheet::textAreas (int cid) const
{
    std::vector<Place> places;
    const auto s = surfaceArea();
    // Both kinds of place are shifted by the surface area's position, because Tables measures from
    // the block's left edge. One control can collect several places.
    const auto onSurface = [&] (Rect r) { places.push_back ({ s.page, r + s.area.getPosition() }); };
    // Built with the same width as in draw, so these places match what is drawn.
    const Tables tables (page.getWidth() - margin);
    const auto inTable = [&] (Rect r) { places.push_back ({ s.page, r + s.area.getPosition() }); };
    const auto l = MixerLayout::compute (MixerLayout::editorWidth, MixerLayout::editorHeight);

    // An LCD button appears only in its layer: with i counted from firstLcdCid, the layer is i /
    // lcdColumns and the button i % lcdColumns. For example, with 16 columns, i = 21 is button 5
    // of layer 1.
    if (controlIsLcdButton (cid))
    {
        const int i = cid - firstLcdCid;
        const auto layer = lcdLayerArea (i / lcdColumns);
        places.push_back ({ layer.page, ButtonLayerLayout::button (i % lcdColumns) + layer.area.getPosition() });
        return places;
    }
    // Every knob of every layer has a table cell; only layer 0's label and MON button also appear
    // on the surface picture.
    for (int layer = 0; layer < 5; ++layer)
        for (int k = 0; k < 8; ++k)
            for (const bool mon : { false, true })
                if (cid == (mon ? mon1Cids : knob1Cids)[(size_t) layer] + k)
                {
                    inTable (tables.knobCell (layer, k, mon));
                    if (layer == 0)
                        onSurface (mon ? l.monBtns[(size_t) k] : l.trackLabels[(size_t) k]);
                }
    for (int t = 0; t < faderTracks; ++t)
        for (const bool touch : { false, true })
            if (cid == (touch ? faderKeyCidOfTrack (t) : faderCidOfTrack (t)))
            {
                inTable (tables.trackCell (t, touch));
                if (t == 0)
                    onSurface (touch ? l.faderKeyBtn : l.faderLabel);
            }
    if (controlIsJogWhl (cid))
        onSurface (SheetParts::jogLabel (MixerLayout::editorWidth, MixerLayout::editorHeight));
    // Consecutive ids from 207 map to the six side buttons in order, and ids from 213 to the two
    // pedal buttons.
    for (int i = 0; i < 6; ++i)
        if (cid == 207 + i)
            onSurface (l.sideBtns[(size_t) i]);
    for (int i = 0; i < 2; ++i)
        if (cid == 213 + i)
            onSurface (l.pedalBtns[(size_t) i]);
    // Empty when the id is drawn nowhere on the sheet.
    return places;
}

void SetupSheet::draw (juce::Graphics& g, const Typefaces& typefaces, int index) const
{
    // This local style shadows the member, and from here on means the Ink.
    const Ink style { this->style == SheetStyle::light };
    const auto textOfCid = [this] (int cid) { return textOf (cid); };
    // The whole page is painted white first in both styles; only panels, buttons and the surface
    // picture are darker in the dark style.
    g.setColour (paperColour);
    g.fillRect (page);

    // The heading, on every page.
    {
        auto area = headingArea();
        // The top 38 pixels hold the title on the left and the sheet's name on the right, both
        // bottom-aligned. The details and the channel note share the rest of the heading.
        auto top = area.removeFromTop (38);
        g.setColour (ink);
        g.setFont (typefaces.bold (28.0f));
        g.drawText (title(), top, juce::Justification::bottomLeft, true);
        g.setColour (faint);
        g.setFont (typefaces.regular (15.0f));
        g.drawText ("Dorna setup sheet", top, juce::Justification::bottomRight, true);
        g.setColour (ink);
        g.setFont (typefaces.regular (16.0f));
        g.drawText (details (index), area.withTrimmedTop (4), juce::Justification::topLeft, true);
        g.setColour (faint);
        g.setFont (typefaces.regular (14.0f));
        // A key to the "ch N" notation, giving the usual channel of the slot's mode.
        g.drawText ("ch N: on MIDI channel N, not the slot's usual " + juce::String (usualChannel (modeOfSlot (surface.store, surface.slot))),
                    area.withTrimmedTop (4), juce::Justification::topRight, true);
        g.setColour (faint);
        g.fillRect (Rect (headingArea().getX(), headingArea().getBottom() - 1, headingArea().getWidth(), 1));
    }

    if (const auto s = surfaceArea(); s.page == index)
    {
        {
            // Clip and origin are scoped so the surface picture stays inside its area. Both are
            // restored before the tables, which lie to its right, outside that clip.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (s.area);
            g.setOrigin (s.area.getPosition());
            const int w = s.area.getWidth(), h = s.area.getHeight();
            const bool pedalsWork = modeOfSlot (surface.store, surface.slot).isMack();
            if (style.light)
            {
                SheetParts::drawLightSurface (g, typefaces, textOfCid, pedalsWork, w, h);
            }
            else
            {
                // A copy of the surface scene, fixed at layer 1 and track 0, without the
                // editor-only controls and taking its texts from the sheet.
                auto scene = surface;
                scene.layer = 1;
                scene.track = 0;
                scene.editorControls = false;
                scene.textOf = textOfCid;
                drawSurface (g, typefaces, scene, w, h);
                // The jog's text is drawn on a mostly opaque grey patch so it stays readable over
                // the picture beneath.
                const auto jog = SheetParts::jogLabel (w, h);
                g.setColour (bkgGrey.withAlpha (0.85f));
                g.fillRoundedRectangle (jog.toFloat(), 4.0f);
                SheetParts::label (g, typefaces, jog, textOf (9), juce::Colours::white);
            }
        }

        juce::Graphics::ScopedSaveState state (g);
        // Origin only, with no clip, because Tables places its boxes from the surface block's left
        // edge.
        g.setOrigin (s.area.getPosition());
        const Tables t (page.getWidth() - margin);
        const auto text = style.text();
        caption (g, typefaces, t.knobs.withHeight (captionHeight), "Knob layers", "each knob's text above its MON button");
        panel (g, t.knobBody(), style);
        for (int k = 0; k < 8; ++k)
            SheetParts::label (g, typefaces, t.knobNumber (k), "knob " + juce::String (k + 1), style.dim());
        for (int layer = 0; layer < 5; ++layer)
        {
            const auto c = t.layerCaption (layer);
            // A 14-pixel colour swatch, then the layer's name 18 pixels in.
            swatch (g, c.withWidth (14).withSizeKeepingCentre (14, 14).toFloat(), layer);
            SheetParts::label (g, typefaces, c.withTrimmedLeft (18), "Layer " + juce::String (layer + 1), text);
            for (int k = 0; k < 8; ++k)
            {
                SheetParts::label (g, typefaces, t.knobCell (layer, k, false), textOf (knob1Cids[(size_t) layer] + k), text);
                SheetParts::button (g, typefaces, t.knobCell (layer, k, true), style.buttonFill (bkgGrey), style.outline(),
                                    textOf (mon1Cids[(size_t) layer] + k), text);
            }
        }

        caption (g, typefaces, t.faders.withHeight (captionHeight), "Fader tracks", "each fader's text above its touch key");
        panel (g, t.faderBody(), style);
        SheetParts::label (g, typefaces, t.rowCaption (false), "Fader", text);
        SheetParts::label (g, typefaces, t.rowCaption (true), "Touch", text);
        for (int track = 0; track < faderTracks; ++track)
        {
            SheetParts::label (g, typefaces, t.trackNumber (track), "track " + juce::String (trackNames[track]), style.dim());
            SheetParts::label (g, typefaces, t.trackCell (track, false), textOf (faderCidOfTrack (track)), text);
            SheetParts::button (g, typefaces, t.trackCell (track, true), style.buttonFill (bkgGrey), style.outline(), textOf (faderKeyCidOfTrack (track)), text);
        }
    }

    for (int layer = 0; layer < 5; ++layer)
    {
        const auto at = lcdLayerArea (layer);
        if (at.page != index)
            continue;
        // The name line sits in the 26 pixels above the layer area, which lcdLayerArea leaves free
        // inside the block.
        auto name = at.area.withY (at.area.getY() - nameHeight).withHeight (nameHeight);
        swatch (g, name.removeFromLeft (16).withSizeKeepingCentre (14, 14).toFloat(), layer);
        g.setColour (ink);
        g.setFont (typefaces.regular (16.0f));
        g.drawText ("LCD layer " + juce::String (layer + 1), name.withTrimmedLeft (6), juce::Justification::centredLeft, true);

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (at.area);
        g.setOrigin (at.area.getPosition());
        const auto own = at.area.withZeroOrigin();
        // The light style leaves the layer white inside a frame in the layer's colour, darkened;
        // the dark style paints the editor's layer background.
        if (style.light)
        {
            g.setColour (paperColour);
            g.fillRect (own);
            g.setColour (lcdLayerColours[(size_t) layer].darker (0.3f));
            g.drawRoundedRectangle (ButtonLayerLayout::frame().toFloat(), 12.0f, 2.0f);
        }
        else
        {
            drawLcdLayerBackground (g, layer, own);
        }
        for (int i = 0; i < lcdColumns; ++i)
            SheetParts::button (g, typefaces, ButtonLayerLayout::button (i), style.buttonFill (buttonGrey), style.outline(),
                                textOf (firstLcdCid + lcdColumns * layer + i), style.light ? ink : SurfaceFaces::defaultText);
    }
}

juce::Image SetupSheet::render (const Typefaces& typefaces, float scale, int index) const
{
    // The image is the page size times the scale, rounded, and cleared when created; a 1000 × 800
    // page at scale 2 gives 2000 × 1600 pixels. The transform lets draw work in page units.
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) page.getWidth() * scale), juce::roundToInt ((float) page.getHeight() * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g, typefaces, index);
    return image;
}

juce::Array<juce::File> sheetPageFiles (const juce::File& out, int pages)
{
    // One page, or none, keeps the given name. More pages get -1, -2 and so on before the
    // extension: sheet.png with 3 pages gives sheet-1.png to sheet-3.png.
    if (pages <= 1)
        return { out };
    juce::Array<juce::File> files;
    for (int i = 1; i <= pages; ++i)
        files.add (out.getSiblingFile (out.getFileNameWithoutExtension() + "-" + juce::String (i) + out.getFileExtension()));
    return files;
}

juce::Result writeSheetPages (const SetupSheet& sheet, const Typefaces& typefaces, const juce::File& out, float scale,
                              const std::function<juce::Result (const juce::File&, const juce::MemoryBlock&)>& write)
{
    const auto files = sheetPageFiles (out, sheet.pageCount());
    // Pages are rendered, encoded and written one at a time. The first failed write stops the loop
    // and its result is returned, and the pages before it stay written.
    for (int i = 0; i < files.size(); ++i)
        if (const auto r = write (files[i], pngBytes (sheet.render (typefaces, scale, i))); r.failed())
            return r;
    return juce::Result::ok();
}
} // namespace korvel
