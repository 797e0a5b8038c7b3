#include "SetupSheet.h"

#include "ControlText.h"
#include "MixerLayout.h"
#include "SurfaceColours.h"
#include "model/ControlIds.h"

namespace korvel
{
namespace
{
using Rect = juce::Rectangle<int>;

constexpr int margin = 24, headingHeight = 64, gap = 16, nameHeight = 26;
const juce::Colour paper { juce::Colours::white }, ink { 0xff202020 }, faint { 0xff707070 };

int layerWidth() { return ButtonLayerLayout::layerSize().getWidth(); }
int layerHeight() { return ButtonLayerLayout::layerSize().getHeight(); }
int sheetWidth() { return 2 * margin + 5 * layerWidth() + 4 * gap; }

Rect headingArea() { return { margin, margin, sheetWidth() - 2 * margin, headingHeight }; }
Rect layerNameArea (int layer) { return SetupSheet::lcdLayerArea (layer).withY (SetupSheet::lcdLayerArea (layer).getY() - nameHeight).withHeight (nameHeight); }

juce::String dateText (juce::Time t)
{
    // Month names in English whatever the locale, like every other text of the editor.
    return juce::String (t.getDayOfMonth()) + " " + juce::Time::getMonthName (t.getMonth(), false) + " " + juce::String (t.getYear());
}

void drawHeading (juce::Graphics& g, const Typefaces& typefaces, const SetupSheet& sheet)
{
    auto area = headingArea();
    auto top = area.removeFromTop (38);
    g.setColour (ink);
    g.setFont (typefaces.bold (28.0f));
    g.drawText (sheet.title(), top, juce::Justification::bottomLeft, true);
    g.setColour (faint);
    g.setFont (typefaces.regular (15.0f));
    g.drawText ("Dorna setup sheet", top, juce::Justification::bottomRight, true);

    g.setColour (ink);
    g.setFont (typefaces.regular (16.0f));
    g.drawText (sheet.details(), area.withTrimmedTop (4), juce::Justification::topLeft, true);

    g.setColour (faint);
    g.fillRect (Rect (headingArea().getX(), headingArea().getBottom() - 1, headingArea().getWidth(), 1));
}

void drawLayerName (juce::Graphics& g, const Typefaces& typefaces, int layer)
{
    auto area = layerNameArea (layer);
    const auto swatch = area.removeFromLeft (16).withSizeKeepingCentre (14, 14).toFloat();
    g.setColour (lcdLayerColours[(size_t) layer]);
    g.fillRoundedRectangle (swatch, 3.0f);
    g.setColour (ink);
    g.drawRoundedRectangle (swatch, 3.0f, 1.0f);
    g.setFont (typefaces.regular (16.0f));
    g.drawText ("LCD layer " + juce::String (layer + 1), area.withTrimmedLeft (6), juce::Justification::centredLeft, true);
}
} // namespace

Rect SetupSheet::surfaceArea()
{
    const int w = MixerLayout::editorWidth, h = MixerLayout::editorHeight;
    return { (sheetWidth() - w) / 2, headingArea().getBottom() + gap, w, h };
}

Rect SetupSheet::lcdLayerArea (int layer)
{
    const int y = surfaceArea().getBottom() + gap + nameHeight;
    return { margin + juce::jlimit (0, 4, layer) * (layerWidth() + gap), y, layerWidth(), layerHeight() };
}

Rect SetupSheet::size() { return { sheetWidth(), lcdLayerArea (0).getBottom() + margin }; }

juce::String SetupSheet::title() const { return modeOfSlot (surface.store, surface.slot).getName().removeCharacters ("\r\n"); }

juce::String SetupSheet::details() const
{
    const juce::String dot (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
    const auto track = surface.track == 8 ? juce::String ("M") : juce::String (surface.track + 1);
    return "Slot " + juce::String (surface.slot + 1) + dot + "knob layer " + juce::String (surface.layer) + dot + "fader track " + track
           + dot + dateText (date) + dot + (fileName.isNotEmpty() ? fileName : juce::String ("no mapping file"));
}

void SetupSheet::draw (juce::Graphics& g, const Typefaces& typefaces) const
{
    g.setColour (paper);
    g.fillRect (size());
    drawHeading (g, typefaces, *this);

    {
        juce::Graphics::ScopedSaveState s (g);
        const auto area = surfaceArea();
        g.reduceClipRegion (area);
        g.setOrigin (area.getPosition());
        drawSurface (g, typefaces, surface, area.getWidth(), area.getHeight());
    }
    for (int layer = 0; layer < 5; ++layer)
    {
        drawLayerName (g, typefaces, layer);
        juce::Graphics::ScopedSaveState s (g);
        const auto area = lcdLayerArea (layer);
        g.reduceClipRegion (area);
        g.setOrigin (area.getPosition());
        drawLcdLayer (g, typefaces, surface.store, surface.slot, layer, { area.getWidth(), area.getHeight() });
    }
}

juce::Image SetupSheet::render (const Typefaces& typefaces, float scale) const
{
    const auto area = size();
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) area.getWidth() * scale),
                       juce::roundToInt ((float) area.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g, typefaces);
    return image;
}

Rect SetupSheet::textArea (int cid) const
{
    if (controlIsLcdButton (cid))
    {
        const int i = cid - firstLcdCid;
        return ButtonLayerLayout::button (i % lcdColumns) + lcdLayerArea (i / lcdColumns).getPosition();
    }
    const auto l = MixerLayout::compute (MixerLayout::editorWidth, MixerLayout::editorHeight);
    const int layer = juce::jlimit (1, 5, surface.layer) - 1, track = juce::jlimit (0, 8, surface.track);
    Rect r;
    for (int i = 0; i < 8; ++i)
    {
        if (cid == knob1Cids[(size_t) layer] + i)
            r = l.trackLabels[(size_t) i];
        if (cid == mon1Cids[(size_t) layer] + i)
            r = l.monBtns[(size_t) i];
    }
    if (cid == 19 + track)
        r = l.faderLabel;
    if (cid == 28 + track)
        r = l.faderKeyBtn;
    for (int i = 0; i < 6; ++i)
        if (cid == 207 + i)
            r = l.sideBtns[(size_t) i];
    for (int i = 0; i < 2; ++i)
        if (cid == 213 + i)
            r = l.pedalBtns[(size_t) i];
    return r.isEmpty() ? r : r + surfaceArea().getPosition();
}
} // namespace korvel
