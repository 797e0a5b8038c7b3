/*
 * Paints the lower half of the surface picture: the glass display with its sixteen soft keys, the
 * six-key transport block, the jog wheel and the pedal jacks. Each public function draws at fixed
 * sizes in surface-view units. It takes its position from MixerLayout rectangles (funcLinkBtn,
 * pedalBtns) or from the area or centre passed to it. The drawing is built from Paint's well, key,
 * led and shadow routines plus two local helpers: transportIcon draws the key symbols, and
 * spunMetal renders the jog platter's texture pixel by pixel into an image. All random detail uses
 * fixed seeds, so every run paints the same picture.
 */
#include "Panel.h"

#include "Paint.h"

namespace korvel::assets
{
using Paint::PointF;
using Paint::RectF;

namespace Panel
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void transportIcon (juce::Graphics& g, int which, PointF c, juce::Colour colour)
{
    juce::Path p;
    // s is half the height of each triangle. The lambda adds one triangle with a vertical base at
    // x and its tip 1.5s = 9 units away, pointing right for dir 1 and left for dir -1.
    const float s = 6.0f;
    const auto triangle = [&] (float x, float dir) {
        p.addTriangle (x, c.y - s, x, c.y + s, x + dir * s * 1.5f, c.y);
    };
    switch (which)
    {
        case 0:  // loop
        {
            juce::Path ring;
            // The arc runs from 0.15π to 1.85π clockwise from twelve o'clock, which leaves a gap
            // at the top. The ring is stroked immediately, while the arrowhead goes into p for the
            // shared fill below.
            ring.addCentredArc (c.x, c.y, s * 1.2f, s * 0.85f, 0.0f, 0.15f * pi, 1.85f * pi, true);
            g.setColour (colour);
            g.strokePath (ring, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            // The arrowhead sits at the top of the ring, right of centre at the arc's start, and
            // points right.
            const auto tip = c.translated (s * 0.37f, -s * 0.85f);
            p.addTriangle (tip.x - 1.0f, tip.y - 3.6f, tip.x - 1.0f, tip.y + 3.6f, tip.x + 4.0f, tip.y);
            break;
        }
        // The first tip lands at c.x - 9. The second base is at c.x + 9, which puts the second tip
        // exactly on the first base, so the two triangles touch.
        case 1: triangle (c.x, -1.0f); triangle (c.x + s * 1.5f, -1.0f); break;          // rewind
        case 2: triangle (c.x, 1.0f); triangle (c.x - s * 1.5f, 1.0f); break;            // forward
        case 3: p.addRoundedRectangle (RectF (s * 1.8f, s * 1.8f).withCentre (c), 1.5f); break;  // stop
        // The base moves 3.6 to the left, so the triangle spans c.x - 3.6 to c.x + 5.4 instead of
        // starting at the centre.
        case 4: triangle (c.x - s * 0.6f, 1.0f); break;                                   // play
        default: break;
    }
    // Record is drawn as a red light of radius s with no halo. It returns early, so the shared
    // fill below never runs for it; any other unknown value leaves p empty.
    if (which == 5)  // record
    {
        Paint::led (g, c, s, juce::Colour (0xffe8322b), 0.0f);
        return;
    }
    g.setColour (colour);
    g.fillPath (p);
}

// A disc of spun metal, as an image of `radius` logical pixels drawn at three pixels per unit.
juce::Image spunMetal (float radius)
{
    // The image has three pixels per logical unit across the diameter: radius 84 gives 504 pixels
    // square.
    const int n = (int) std::ceil (radius * 2.0f * 3.0f);
    juce::Image image (juce::Image::ARGB, n, n, true);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const float half = (float) n * 0.5f;
    // The fixed seed means every call produces the same ring pattern.
    juce::Random random (31);
    // There is one random offset per whole-pixel distance from the centre. d never exceeds half,
    // so the index always stays below n.
    std::vector<float> rings ((size_t) n);
    for (auto& v : rings)
        v = random.nextFloat() - 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Distances are measured from pixel centres, so the disc is symmetric about the middle
            // of the image.
            const float dx = (float) x + 0.5f - half, dy = (float) y + 0.5f - half;
            const float d = std::sqrt (dx * dx + dy * dy);
            // Pixels outside the circle are skipped and stay transparent from the cleared image.
            if (d > half)
                continue;
            const float a = std::atan2 (dy, dx);
            // cos(2·angle) gives two bright and two dark lobes around the disc, and the
            // cos(4·angle) term adds finer variation. The 0.8 shift rotates the pattern away from
            // the axes.
            const float sweep = std::cos (2.0f * (a + 0.8f));
            float v = 0.50f + 0.20f * sweep + 0.05f * std::cos (4.0f * (a + 0.8f));
            // Pixels at the same whole distance share one offset of up to ±0.0175, which produces
            // concentric turned lines.
            v += 0.035f * rings[(size_t) d];
            // This darkens the disc towards its rim, by up to 0.1 at d = half.
            v -= 0.10f * (d / half) * (d / half);
            const float edge = juce::jlimit (0.0f, 1.0f, half - d);  // soft outer edge
            // Alpha ramps from 0 at the circle to full one pixel inward. v stays between about
            // 0.13 and 0.77, so no channel leaves 0..1. Blue is kept slightly above red and green.
            data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (v * 0.96f, v * 0.98f, v, edge));
        }
    return image;
}
} // namespace

void display (juce::Graphics& g, const korvel::MixerLayout& l)
{
    // The whole display block is sized by the layout's funcLinkBtn rectangle.
    const auto area = f (l.funcLinkBtn);
    juce::Path bezel;
    bezel.addRoundedRectangle (area, 9.0f);
    Paint::shadow (g, bezel, 5.0f, { 0.0f, 2.0f }, 0.7f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34373c), 0.0f, area.getY(), juce::Colour (0xff17191c), 0.0f, area.getBottom(), false));
    g.fillPath (bezel);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.strokePath (bezel, juce::PathStrokeType (1.0f));

    // The glass is inset 7 from the bezel, and the keys are inset a further 6 from the glass.
    const auto glass = area.reduced (7.0f);
    Paint::well (g, glass, 5.0f, juce::Colour (0xff05080b));

    // Sixteen soft keys, each with a small backlit window.
    const auto keys = glass.reduced (6.0f);
    const float gap = 6.0f;
    // Four columns share three 6-unit gaps, so a 258-wide key area gives cells of (258 - 18) / 4 =
    // 60. Rows use the same pitch, so the cells are square and the grid's height follows from the
    // width.
    const float cell = (keys.getWidth() - 3.0f * gap) / 4.0f;
    for (int k = 0; k < 16; ++k)
    {
        // k % 4 picks the column and k / 4 the row, so keys fill left to right, then top to
        // bottom.
        const RectF r (keys.getX() + (cell + gap) * (float) (k % 4), keys.getY() + (cell + gap) * (float) (k / 4), cell, cell);
        Paint::key (g, r, 4.0f, juce::Colour (0xff202328));
        // The window is inset 4 on every side, then cut at the bottom by a further 30% of the key
        // height.
        const auto window = r.reduced (4.0f).withTrimmedBottom (r.getHeight() * 0.30f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff12394d), window.getX(), window.getY(),
                                                 juce::Colour (0xff0a2230), window.getRight(), window.getBottom(), false));
        g.fillRoundedRectangle (window, 2.0f);
        g.setColour (juce::Colour (0x5581d4f5));
        g.drawRoundedRectangle (window, 2.0f, 0.6f);
        // Two faint lines of characters.
        juce::Random random (100 + k);
        for (int line = 0; line < 2; ++line)
        {
            const float y = window.getY() + 4.0f + (float) line * 6.5f;
            // Each line is 45% to 95% of the window width less 8, centred in the window. The first
            // line is drawn more opaque than the second.
            const float len = (window.getWidth() - 8.0f) * (0.45f + 0.5f * random.nextFloat());
            g.setColour (juce::Colour (0xff9fe3ff).withAlpha (line == 0 ? 0.42f : 0.22f));
            g.fillRoundedRectangle (window.getCentreX() - len * 0.5f, y, len, 2.4f, 1.0f);
        }
    }

    // Reflection across the upper left of the glass.
    juce::Graphics::ScopedSaveState state (g);
    // The save state above lasts to the end of the function, so this clip is undone when display
    // returns.
    juce::Path glassPath;
    glassPath.addRoundedRectangle (glass, 5.0f);
    g.reduceClipRegion (glassPath);
    juce::Path sheen;
    // The sheen is a triangle from the glass's top-left corner to 75% along the top edge and 62%
    // down the left edge.
    sheen.startNewSubPath (glass.getTopLeft());
    sheen.lineTo (glass.getX() + glass.getWidth() * 0.75f, glass.getY());
    sheen.lineTo (glass.getX(), glass.getY() + glass.getHeight() * 0.62f);
    sheen.closeSubPath();
    // The gradient fades from 7% white at the corner to nothing at 40% across and 30% down, so the
    // triangle's far edge is already invisible.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), glass.getX(), glass.getY(),
                                             juce::Colours::transparentWhite, glass.getX() + glass.getWidth() * 0.4f,
                                             glass.getY() + glass.getHeight() * 0.3f, false));
    g.fillPath (sheen);
}

void transport (juce::Graphics& g, RectF area)
{
    Paint::well (g, area, 9.0f, juce::Colour (0xff1a1c1f));
    // Keys have a fixed size. The 3x2 block measures 3·58 + 2·12 = 198 by 2·42 + 12 = 96 and is
    // centred in area whatever its size.
    const float keyW = 58.0f, keyH = 42.0f, gap = 12.0f;
    const float x0 = area.getCentreX() - (3.0f * keyW + 2.0f * gap) * 0.5f;
    const float y0 = area.getCentreY() - (2.0f * keyH + gap) * 0.5f;
    for (int k = 0; k < 6; ++k)
    {
        // k % 3 gives the column and k / 3 the row. The top row holds icons 0 to 2 (loop, rewind,
        // forward) and the bottom row holds 3 to 5 (stop, play, record).
        const RectF r (x0 + (keyW + gap) * (float) (k % 3), y0 + (keyH + gap) * (float) (k / 3), keyW, keyH);
        // Each key sits in its own darker well, 2.5 larger on every side. The well is drawn first
        // so the key covers its middle.
        Paint::well (g, r.expanded (2.5f), 8.0f, juce::Colour (0xff0e0f11));
        Paint::key (g, r, 6.0f, keyFace);
        // The icon's centre is raised one unit above the key's centre.
        transportIcon (g, k, r.getCentre().translated (0.0f, -1.0f), juce::Colour (0xffd3d7dc));
    }
}

void jogWheel (juce::Graphics& g, PointF c, float r)
{
    // Ring of position lights around the wheel.
    for (int i = 0; i < 32; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 32.0f;
        // The 32 dots are 11.25 degrees apart, with i = 0 at twelve o'clock. Dots 0 to 4 and 30 to
        // 31 are lit: seven dots from 22.5 degrees left of the top to 45 degrees right of it. The
        // rest are shown dim.
        const bool lit = i < 5 || i > 29;
        // The dots sit 7 units outside the wheel's edge.
        const auto p = c.getPointOnCircumference (r + 7.0f, a);
        g.setColour (lit ? amber : amber.withAlpha (0.16f));
        g.fillEllipse (RectF (2.2f, 2.2f).withCentre (p));
    }

    const auto outer = RectF (r * 2, r * 2).withCentre (c);
    juce::Path disc;
    disc.addEllipse (outer);
    // The shadow is drawn before the well and the grip, so only its spread beyond them stays
    // visible.
    Paint::shadow (g, disc, 8.0f, { 0.0f, 4.0f }, 0.9f);
    // A radius of r + 2.5 equals half the expanded side, so the rounded rectangle becomes a circle
    // 2.5 wider than the disc.
    Paint::well (g, outer.expanded (2.5f), r + 2.5f, juce::Colour (0xff0b0c0e));

    // Rubber grip ring.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2c2f33), c.x, outer.getY(), juce::Colour (0xff111214), c.x, outer.getBottom(), false));
    g.fillPath (disc);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (disc);
        // 120 short radial ribs run from 0.86r to the rim. They are brightest towards angle -0.7
        // and clipped to the disc.
        for (int i = 0; i < 120; ++i)
        {
            const float a = juce::MathConstants<float>::twoPi * (float) i / 120.0f;
            const float light = 0.5f + 0.5f * std::cos (a + 0.7f);
            g.setColour (juce::Colours::white.withAlpha (0.03f + 0.07f * light));
            g.drawLine ({ c.getPointOnCircumference (r * 0.86f, a), c.getPointOnCircumference (r, a) }, 0.9f);
        }
    }

    // Metal platter: spun aluminium, two soft highlights that sweep round, fine turned rings.
    const float pr = r * 0.84f;
    const auto platter = RectF (pr * 2, pr * 2).withCentre (c);
    // The texture has about three pixels per unit, so drawing it into platter scales it down by
    // roughly three.
    g.drawImage (spunMetal (pr), platter);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (platter, 1.2f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawEllipse (platter.reduced (1.2f), 0.6f);

    // Finger dimple.
    const auto dimple = c.getPointOnCircumference (pr * 0.62f, 0.3f * pi);
    // The dimple sits at 0.62 of the platter radius, 0.3π (54 degrees) clockwise from the top.
    const float dr = r * 0.13f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d3035), dimple.translated (-dr * 0.4f, -dr * 0.4f),
                                             juce::Colour (0xff8e949c), dimple.translated (dr, dr), true));
    g.fillEllipse (RectF (dr * 2, dr * 2).withCentre (dimple));
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawEllipse (RectF (dr * 2, dr * 2).withCentre (dimple), 0.8f);

    // Hub.
    const float hr = r * 0.12f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3b3f45), c.x, c.y - hr, juce::Colour (0xff1a1c1f), c.x, c.y + hr, false));
    g.fillEllipse (RectF (hr * 2, hr * 2).withCentre (c));
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.drawEllipse (RectF (hr * 2, hr * 2).withCentre (c), 0.7f);
}

void pedalJacks (juce::Graphics& g, const korvel::MixerLayout& l, float width)
{
    // A groove runs 6 units above the first pedal button, inset 8 from each side of the view
    // width. It is a dark 0.8 line with a faint light 0.6 line beneath it.
    const float y = (float) l.pedalBtns[0].getY() - 6.0f;
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (8.0f, y, width - 16.0f, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (8.0f, y + 0.8f, width - 16.0f, 0.6f);

    for (auto& b : l.pedalBtns)
    {
        // Each jack sits 20 units right of its button's right edge, on the button's vertical
        // centre.
        const PointF c ((float) b.getRight() + 20.0f, b.toFloat().getCentreY());
        juce::Path nut;
        // A hexagon of radius 9.5 with its first corner rotated π/6 from the top, so it has flat
        // edges at the top and bottom.
        nut.addPolygon (c, 6, 9.5f, pi / 6.0f);
        Paint::shadow (g, nut, 2.0f, { 0.0f, 1.0f }, 0.7f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb8bdc4), c.x - 8.0f, c.y - 8.0f, juce::Colour (0xff4a4e54), c.x + 8.0f, c.y + 8.0f, false));
        g.fillPath (nut);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (nut, juce::PathStrokeType (0.7f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff7d838b), c.x, c.y - 6.0f, juce::Colour (0xff30343a), c.x, c.y + 6.0f, false));
        // Inside the nut come a 12-wide bush and then a 7-wide near-black hole, both centred.
        g.fillEllipse (RectF (12.0f, 12.0f).withCentre (c));
        g.setColour (juce::Colour (0xff050505));
        g.fillEllipse (RectF (7.0f, 7.0f).withCentre (c));
    }
}
} // namespace Panel
} // namespace korvel::assets
