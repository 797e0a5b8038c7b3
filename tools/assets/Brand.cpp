/*
 * Draws the mark and builds three images from it. drawMark scales everything from the radius r: a
 * 270-degree arc stroked with a diagonal gradient, an open chevron stroked with the same width,
 * and a dot in the arc's gap. logo, icon and iconTemplate each paint through Paint::supersampled
 * with a lambda that calls drawMark. logo centres the mark and the stroked wordmark side by side;
 * icon sets the mark on a shaded rounded tile; iconTemplate draws it all in black.
 */
#include "Brand.h"

#include "Paint.h"
#include "StrokeFont.h"

namespace korvel::assets
{
namespace Brand
{
// Declared extern in the header, so logo, icon and any other caller share one set of colours.
const juce::Colour amber { 0xffffa033 }, amberDeep { 0xffe2620f }, charcoal { 0xff24282d };

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
}

void drawMark (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour ringFrom, juce::Colour ringTo,
               juce::Colour chevron)
{
    // The ring and the chevron share this stroke, so their width scales with r: for r = 100 both
    // are 17 px wide.
    const float weight = r * 0.17f;
    const juce::PathStrokeType stroke (weight, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // The travel ring: 270 degrees, open at the bottom like a knob's scale.
    juce::Path ring;
    // JUCE measures arc angles clockwise from twelve o'clock, so -0.75 pi to 0.75 pi spans 270
    // degrees with the gap centred at the bottom. A radius of 0.82 r plus half the stroke (0.085
    // r) keeps the ring inside r.
    ring.addCentredArc (c.x, c.y, r * 0.82f, r * 0.82f, 0.0f, -0.75f * pi, 0.75f * pi, true);
    // The gradient runs across the mark's bounding square, from its top-left corner to its
    // bottom-right.
    g.setGradientFill (juce::ColourGradient (ringFrom, c.x - r, c.y - r, ringTo, c.x + r, c.y + r, false));
    g.strokePath (ring, stroke);

    // The open A, its apex reaching toward the ring's top.
    juce::Path a;
    // The chevron's feet sit 0.36 r either side of centre at +0.40 r, and its apex is at -0.40 r,
    // so it is as tall as it is wide.
    a.startNewSubPath (c.x - r * 0.36f, c.y + r * 0.40f);
    a.lineTo (c.x, c.y - r * 0.40f);
    a.lineTo (c.x + r * 0.36f, c.y + r * 0.40f);
    g.setColour (chevron);
    g.strokePath (a, stroke);

    // The pointer at rest, in the ring's opening.
    g.setColour (ringTo);
    const float dot = weight * 0.62f;
    // The dot's radius is 0.62 of the stroke (0.105 r). Its centre at +0.80 r lies near the ring's
    // radius, inside the gap at the bottom.
    g.fillEllipse (c.x - dot, c.y + r * 0.80f - dot, dot * 2.0f, dot * 2.0f);
}

juce::Image logo (int width, int height)
{
    // The third argument is 2 for the logo and 1 for both icons.
    return Paint::supersampled (width, height, 2, [&] (juce::Graphics& g) {
        const float h = (float) height;
        const float r = h * 0.46f;

        StrokeFont::Style style;
        style.capHeight = h * 0.44f;
        style.weight = 0.17f;
        style.tracking = 0.30f;
        style.openA = true;
        const float textW = StrokeFont::width ("ARVIX", style);
        const float gap = h * 0.16f;
        // Centres the mark, the gap and the text as one group. For 300 x 84: r = 38.64, gap =
        // 13.44, so x0 = (300 - 90.72 - textW) / 2.
        const float x0 = ((float) width - (2.0f * r + gap + textW)) * 0.5f;

        drawMark (g, { x0 + r, h * 0.5f }, r, amber, amberDeep, charcoal);
        g.setColour (charcoal);
        // A top of (h - capHeight) / 2 centres the capitals vertically: at h = 84 the cap height
        // is 36.96 and the top is 23.52.
        g.fillPath (StrokeFont::text ("ARVIX", { x0 + 2.0f * r + gap, (h - style.capHeight) * 0.5f }, style));
    });
}

juce::Image icon (int size)
{
    return Paint::supersampled (size, size, 1, [&] (juce::Graphics& g) {
        const float s = (float) size;
        // The tile is inset by 1/16 on each side: at 256 px that is a 224 px square starting at
        // 16.
        const juce::Rectangle<float> tile (s * 0.0625f, s * 0.0625f, s * 0.875f, s * 0.875f);
        juce::Path p;
        p.addRoundedRectangle (tile, s * 0.2f);
        // The shadow is painted before the fill, so the tile covers all of it except the spread
        // and offset.
        Paint::shadow (g, p, s * 0.02f, { 0.0f, s * 0.012f }, 0.5f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff363b42), 0.0f, tile.getY(),
                                                 juce::Colour (0xff131619), 0.0f, tile.getBottom(), false));
        g.fillPath (p);
        {
            // The saved state confines the sheen to the rounded tile. The clip is restored at the
            // end of the block, so the outline and the mark are not clipped by it.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (p);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.10f), 0.0f, tile.getY(),
                                                     juce::Colours::transparentWhite, 0.0f, tile.getCentreY(), false));
            g.fillRect (tile);
        }
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.strokePath (p, juce::PathStrokeType (s * 0.006f));
        // A radius of 0.33 s (84.5 px at 256) keeps the mark within the tile's 112 px half-width.
        drawMark (g, tile.getCentre(), s * 0.33f, amber, amberDeep, juce::Colour (0xfff3f4f5));
    });
}

juce::Image iconTemplate (int size)
{
    return Paint::supersampled (size, size, 1, [&] (juce::Graphics& g) {
        const float s = (float) size;
        // With all three colours black, the ring's gradient is flat.
        drawMark (g, { s * 0.5f, s * 0.5f }, s * 0.42f, juce::Colours::black, juce::Colours::black, juce::Colours::black);
    });
}
} // namespace Brand
} // namespace korvel::assets
