/*
 * Shared drawing routines paint surfaces, recessed wells, raised keys, knobs, lights and soft
 * shadows into a juce::Graphics, and a supersampler renders a drawing at a power-of-two scale and
 * averages it back down. key and knob call shadow before filling, so the shadow ends up under the
 * part. brushedPanel and well do their clipping inside a ScopedSaveState, so the caller's clip is
 * back in place when they return. The grain in brushedPanel comes from a juce::Random seeded by
 * the caller, so calls with the same seed draw identical streaks.
 */
#include "Paint.h"

namespace korvel::assets
{
namespace Paint
{
// Linear blend with alpha included: amountOfB 0 gives a, 1 gives b, and 0.25 gives three parts a
// to one part b.
juce::Colour mix (juce::Colour a, juce::Colour b, float amountOfB) { return a.interpolatedWith (b, amountOfB); }

namespace
{
// Half the size, each pixel the mean of four.
juce::Image halve (const juce::Image& src)
{
    // Integer division drops an odd last row or column. A 5x3 source gives 2x1, and its column 4
    // and row 2 are ignored.
    const int w = src.getWidth() / 2, h = src.getHeight() / 2;
    // The output has the source's format and starts cleared, so it can replace the input in
    // supersampled's loop.
    juce::Image out (src.getFormat(), w, h, true);
    const juce::Image::BitmapData in (src, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Average in premultiplied form so transparent pixels add no colour.
            float a = 0, r = 0, gr = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    // Each output pixel (x, y) reads the 2x2 block that starts at (2x, 2y).
                    const auto c = in.getPixelColour (2 * x + dx, 2 * y + dy);
                    const float alpha = c.getFloatAlpha();
                    a += alpha;
                    r += c.getFloatRed() * alpha;
                    gr += c.getFloatGreen() * alpha;
                    b += c.getFloatBlue() * alpha;
                }
            // Worked case: one opaque white pixel among three fully transparent ones sums to a = 1
            // and r = g = b = 1, which gives white at alpha 0.25. Averaging the raw channels
            // instead would pull the colour towards the transparent pixels' black. When all four
            // pixels are transparent, a is 0, so the division is skipped and the result is
            // transparent black.
            const auto mean = a > 0.0f ? juce::Colour::fromFloatRGBA (r / a, gr / a, b / a, a / 4.0f)
                                       : juce::Colours::transparentBlack;
            dst.setPixelColour (x, y, mean);
        }
    return out;
}
} // namespace

juce::Image supersampled (int width, int height, int halvings, const std::function<void (juce::Graphics&)>& draw)
{
    // halvings 2 gives scale 4: a 100x50 request is drawn on a 400x200 canvas and halved twice.
    // The canvas is an exact multiple of the final size, so each halving divides evenly and the
    // result is exactly width x height. halvings 0 draws at the final size and skips the loop.
    const int scale = 1 << halvings;
    juce::Image image (juce::Image::ARGB, width * scale, height * scale, true);
    {
        // The Graphics exists only inside this block, so it is destroyed before the loop below
        // reads and replaces image.
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The transform lets draw work in final-size units while still covering the whole enlarged
        // canvas.
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        draw (g);
    }
    // Each pass replaces image with a new half-size copy.
    for (int i = 0; i < halvings; ++i)
        image = halve (image);
    return image;
}

void brushedPanel (juce::Graphics& g, RectF area, float radius, juce::Colour top, juce::Colour bottom, int seed)
{
    // Restores the caller's clip when the function returns, which undoes the rounded-rectangle
    // clip below.
    juce::Graphics::ScopedSaveState state (g);
    juce::Path outline;
    outline.addRoundedRectangle (area, radius);
    // Everything after this, grain included, is confined to the rounded outline, so streaks that
    // run past the corners are cut off.
    g.reduceClipRegion (outline);

    // Both gradient points share the left edge's x, so the colour changes only from top to bottom.
    g.setGradientFill (juce::ColourGradient (top, area.getTopLeft(), bottom, area.getBottomLeft(), false));
    g.fillRect (area);

    // Grain: many faint horizontal streaks of random length, lighter and darker.
    juce::Random random (seed);
    // Density scales with area: a 300x120 panel gets 600 streaks, and an area under 60 square
    // units truncates to none.
    const int streaks = (int) (area.getWidth() * area.getHeight() / 60.0f);
    for (int i = 0; i < streaks; ++i)
    {
        const float x = area.getX() + random.nextFloat() * area.getWidth();
        const float y = area.getY() + random.nextFloat() * area.getHeight();
        // Lengths run from 8 up to 8 plus a quarter of the width. Each streak is centred on x and
        // is half a unit tall.
        const float len = 8.0f + random.nextFloat() * area.getWidth() * 0.25f;
        const bool light = random.nextBool();
        // Alpha stays between 0.012 and 0.032, so single streaks are barely visible and the
        // texture comes from their overlap.
        g.setColour ((light ? juce::Colours::white : juce::Colours::black).withAlpha (0.012f + random.nextFloat() * 0.02f));
        g.fillRect (x - len * 0.5f, y, len, 0.5f);
    }

    // A broad, soft sheen across the upper half.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), area.getCentreX(), area.getY(),
                                             juce::Colours::transparentWhite, area.getCentreX(), area.getCentreY(), false));
    // Past the gradient's end point at the vertical centre the colour stays transparent, which is
    // why filling all of area leaves the lower half untouched.
    g.fillRect (area);
}

void well (juce::Graphics& g, RectF area, float radius, juce::Colour floor)
{
    juce::Path p;
    p.addRoundedRectangle (area, radius);
    g.setColour (floor);
    // The floor is filled before any clip is set. The later steps are clipped to the same path, so
    // they cannot spill outside the well.
    g.fillPath (p);

    // The state is saved after the floor fill, so the clip below is dropped on return.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (p);
    // The wall's shadow falls on the floor from above.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, area.getY(),
                                             juce::Colours::transparentBlack, 0.0f, area.getY() + juce::jmin (6.0f, area.getHeight() * 0.4f), false));
    // The shadow fades out over min(6, 0.4 × height). A 40-high well gets the full 6, but a
    // 10-high well gets only 4, so short wells are not darkened all the way down.
    g.fillRect (area);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The stroke is centred on the outline, but the clip keeps only its inner half, which leaves a
    // dark rim about 0.6 wide inside the edge.
    g.strokePath (p, juce::PathStrokeType (1.2f));
    // The lower lip catches the light.
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // The ends are inset by radius so the line stays on the straight part of the bottom edge. It
    // sits 0.4 above the edge so it lands inside the clip.
    g.drawLine (area.getX() + radius, area.getBottom() - 0.4f, area.getRight() - radius, area.getBottom() - 0.4f, 0.8f);
}

void key (juce::Graphics& g, RectF area, float radius, juce::Colour face)
{
    juce::Path p;
    p.addRoundedRectangle (area, radius);
    // The shadow is drawn first so the key's fill covers the part directly beneath it. The 1.2
    // downward offset makes it show mostly below the key.
    shadow (g, p, 3.0f, { 0.0f, 1.2f }, 0.6f);

    g.setGradientFill (juce::ColourGradient (face.brighter (0.18f), 0.0f, area.getY(),
                                             face.darker (0.25f), 0.0f, area.getBottom(), false));
    g.fillPath (p);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // There is no clip here, so this faint light outline straddles the key's edge.
    g.strokePath (p, juce::PathStrokeType (0.8f));
    // Top highlight on the key's face.
    juce::Path top;
    // The highlight is inset 1.5, then cut to 45% of the full key height. Its radius is one
    // smaller, but never below 0, so its corners sit inside the key's corners.
    top.addRoundedRectangle (area.reduced (1.5f).withHeight (area.getHeight() * 0.45f), juce::jmax (0.0f, radius - 1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillPath (top);
}

void knob (juce::Graphics& g, RectF box, float angle, juce::Colour accent)
{
    const auto c = box.getCentre();
    // r comes from the width alone while the skirt follows box. The skirt and the radius-based
    // ribs and cap stay concentric circles only when box is square.
    const float r = box.getWidth() * 0.5f;

    juce::Path skirt;
    skirt.addEllipse (box.reduced (r * 0.02f));
    // Blur and drop both scale with r, so a knob twice as large gets a shadow twice as soft and
    // twice as far down.
    shadow (g, skirt, r * 0.25f, { 0.0f, r * 0.10f }, 0.8f);

    // Knurled skirt: dark body with fine radial ribs.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d42), c.x, box.getY(),
                                             juce::Colour (0xff121315), c.x, box.getBottom(), false));
    g.fillPath (skirt);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (skirt);
        // 48 ribs means one every 7.5 degrees.
        const int ribs = 48;
        for (int i = 0; i < ribs; ++i)
        {
            const float a = juce::MathConstants<float>::twoPi * (float) i / (float) ribs;
            const PointF outer = c.getPointOnCircumference (r, a), inner = c.getPointOnCircumference (r * 0.80f, a);
            // Ribs are brightest towards angle -0.6, up and to the left of twelve o'clock, and
            // dimmest opposite it. Their alpha ranges from 0.04 to 0.14.
            const float lightness = 0.5f + 0.5f * std::cos (a + 0.6f);
            g.setColour (juce::Colours::white.withAlpha (0.04f + 0.10f * lightness));
            // Each rib runs from 0.8r to the rim, and the clip trims its outer end to the skirt.
            g.drawLine ({ inner, outer }, r * 0.035f);
        }
    }
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // This dark outline uses the same 0.02r inset as the skirt path, so it lies exactly on the
    // skirt's edge.
    g.drawEllipse (box.reduced (r * 0.02f), r * 0.04f);

    // Thin accent ring between skirt and cap.
    const float ringR = r * 0.80f;
    g.setColour (accent.withAlpha (0.55f));
    // The ring's radius of 0.8r matches the inner end of the ribs.
    g.drawEllipse (RectF (ringR * 2, ringR * 2).withCentre (c), r * 0.03f);

    // Satin cap: conical sheen faked with a tilted linear gradient, then a soft rim.
    const float capR = r * 0.70f;
    const auto cap = RectF (capR * 2, capR * 2).withCentre (c);
    // The gradient runs diagonally from top-left to bottom-right. The two close stops at 0.45 and
    // 0.52 squeeze a sharp change of tone into a thin band across the middle.
    juce::ColourGradient sheen (juce::Colour (0xff8d929a), cap.getX(), cap.getY(), juce::Colour (0xff2b2e33), cap.getRight(), cap.getBottom(), false);
    sheen.addColour (0.45, juce::Colour (0xff5b6068));
    sheen.addColour (0.52, juce::Colour (0xff6c7179));
    g.setGradientFill (sheen);
    g.fillEllipse (cap);
    // The last argument true makes this a radial gradient, running from transparent at the centre
    // to 35% black at the cap's edge, so the cap darkens towards its rim.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, c.x, c.y, juce::Colours::black.withAlpha (0.35f), c.x + capR, c.y, true));
    g.fillEllipse (cap);
    // The cap's concave top.
    const auto dish = cap.reduced (capR * 0.14f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff40444a), dish.getX(), dish.getY(), juce::Colour (0xff60656c), dish.getRight(), dish.getBottom(), false));
    g.fillEllipse (dish);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawEllipse (cap.reduced (0.3f), r * 0.025f);

    // Pointer.
    const auto from = c.getPointOnCircumference (capR * 0.30f, angle), to = c.getPointOnCircumference (capR * 0.92f, angle);
    juce::Path pointer;
    pointer.startNewSubPath (from);
    pointer.lineTo (to);
    g.setColour (juce::Colour (0xfff2f2f2));
    // The pointer runs from 0.3 to 0.92 of the cap radius along angle. For r = 20 the cap radius
    // is 14, so the pointer spans about 4.2 to 12.9 units from the centre. Rounded caps soften
    // both ends.
    g.strokePath (pointer, juce::PathStrokeType (r * 0.085f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void led (juce::Graphics& g, PointF centre, float radius, juce::Colour colour, float glow)
{
    // glow 0 skips the halo entirely; otherwise the halo's peak alpha is 0.45 × glow.
    if (glow > 0.0f)
    {
        // The halo reaches 3.2 radii, so radius 2.6 gives a halo of about 8.3.
        const float halo = radius * 3.2f;
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.45f * glow), centre, colour.withAlpha (0.0f),
                                                 centre.translated (halo, 0.0f), true));
        // The radial gradient ends one halo radius from the centre and the fill covers a circle of
        // that radius, so the halo fades to nothing exactly at the circle's edge.
        g.fillEllipse (RectF (halo * 2, halo * 2).withCentre (centre));
    }
    const auto body = RectF (radius * 2, radius * 2).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A dark ring 0.35 radius wider than the body sits behind it.
    g.fillEllipse (body.expanded (radius * 0.35f));
    // The radial highlight is centred up and to the left of the middle and darkens towards the
    // lower right, so the lens looks lit from the upper left.
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.6f), centre.translated (-radius * 0.3f, -radius * 0.3f),
                                             colour.darker (0.3f), centre.translated (radius, radius), true));
    g.fillEllipse (body);
}

void shadow (juce::Graphics& g, const juce::Path& path, float blur, PointF offset, float alpha)
{
    // A stack of growing, fading copies: a blur that follows the graphics' scale instead of pixelating.
    const int steps = 6;
    // Counting down draws the largest, faintest copy first and the smallest, strongest copy last.
    // With steps 6 and alpha 0.6, i = 6 grows by the full blur at alpha 0.01, and i = 1 grows by
    // blur/6 at alpha about 0.093.
    for (int i = steps; i >= 1; --i)
    {
        const float t = (float) i / (float) steps;
        juce::Path p (path);
        const auto b = p.getBounds();
        const float grow = blur * t;
        // Scaling about the bounds' centre adds grow on every side. jmax keeps a zero-width or
        // zero-height path from dividing by zero. The whole copy is then shifted by offset.
        p.applyTransform (juce::AffineTransform::scale ((b.getWidth() + grow * 2) / juce::jmax (1.0f, b.getWidth()),
                                                        (b.getHeight() + grow * 2) / juce::jmax (1.0f, b.getHeight()),
                                                        b.getCentreX(), b.getCentreY())
                              .translated (offset));
        g.setColour (juce::Colours::black.withAlpha (alpha / (float) steps * (1.1f - t)));
        g.fillPath (p);
    }
}
} // namespace Paint
} // namespace korvel::assets
