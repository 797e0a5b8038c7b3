#include "Surface.h"

#include "Paint.h"
#include "StrokeFont.h"
#include "editor/surface/MixerLayout.h"

using Paint::PointF;
using Paint::RectF;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

const juce::Colour bkgGrey { 0xff252525 };
const juce::Colour panelTop { 0xff2b2e32 }, panelBottom { 0xff1b1d20 };
const juce::Colour floorDark { 0xff15171a };
const juce::Colour displayFloor { 0xff0a1116 };
const juce::Colour keyFace { 0xff33363b };
const juce::Colour caption { 0xff8b929b };
const juce::Colour amber { 0xffff9a2e };
const juce::Colour layerColours[] = { juce::Colours::lightskyblue, juce::Colours::green, juce::Colours::yellow,
                                      juce::Colours::mediumpurple, juce::Colours::red };

RectF f (juce::Rectangle<int> r) { return r.toFloat(); }

void label (juce::Graphics& g, const juce::String& text, PointF centreTop, float cap, juce::Colour colour)
{
    StrokeFont::Style style;
    style.capHeight = cap;
    style.weight = 0.15f;
    style.tracking = 0.42f;
    const float w = StrokeFont::width (text, style);
    g.setColour (colour);
    g.fillPath (StrokeFont::text (text, { centreTop.x - w * 0.5f, centreTop.y }, style));
}

// A small display window behind a label of the view.
void scribble (juce::Graphics& g, juce::Rectangle<int> r)
{
    const auto area = f (r).reduced (2.0f, 1.5f);
    Paint::well (g, area, 3.5f, displayFloor);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1a5fb0d8), area.getCentreX(), area.getY(),
                                             juce::Colour (0x005fb0d8), area.getCentreX(), area.getBottom(), false));
    g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
}

// A key in its well; the view's own button covers the key, the well's rim stays visible around it.
void seatedKey (juce::Graphics& g, juce::Rectangle<int> r, float radius)
{
    Paint::well (g, f (r).expanded (2.5f), radius + 2.0f, juce::Colour (0xff0e0f11));
    Paint::key (g, f (r).reduced (0.5f), radius, keyFace);
}

void drawHeader (juce::Graphics& g, const NsDorna::MixerLayout& l, float width)
{
    const float left = (float) l.modeLabel.getX() - 10.0f, right = (float) l.sendBtns[2].getRight() + 8.0f;
    Paint::well (g, { left, 1.0f, right - left, 28.5f }, 7.0f, floorDark);
    for (auto& s : l.sendBtns)
        Paint::well (g, f (s).expanded (1.5f), 8.0f, juce::Colour (0xff0b0c0e));

    Paint::led (g, { 22.0f, 15.0f }, 2.6f, juce::Colour (0xff54c6ff), 1.0f);
    StrokeFont::Style style;
    style.capHeight = 7.0f;
    style.weight = 0.17f;
    style.tracking = 0.34f;
    style.openA = true;
    const float w = StrokeFont::width ("ARVIX", style);
    g.setColour (caption);
    g.fillPath (StrokeFont::text ("ARVIX", { (right + width) * 0.5f - w * 0.5f, 11.5f }, style));
}

void drawKnobRow (juce::Graphics& g, const NsDorna::MixerLayout& l)
{
    static const float angles[] = { -2.2f, -0.9f, 0.0f, 1.3f, -2.4f, 0.6f, -1.5f, 2.1f };
    for (size_t i = 0; i < 8; ++i)
    {
        scribble (g, l.trackLabels[i]);
        // Travel marks around the knob: a dotted 270-degree scale just outside the skirt.
        const auto knob = f (l.knobBtns[i]);
        const auto c = knob.getCentre();
        for (int t = 0; t <= 10; ++t)
        {
            const float a = -0.75f * pi + 1.5f * pi * (float) t / 10.0f;
            const bool major = t == 0 || t == 5 || t == 10;
            g.setColour (juce::Colours::white.withAlpha (major ? 0.42f : 0.2f));
            const auto p = c.getPointOnCircumference (knob.getWidth() * 0.5f + 4.0f, a);
            g.fillEllipse (RectF (major ? 2.0f : 1.4f, major ? 2.0f : 1.4f).withCentre (p));
        }
        Paint::knob (g, knob, angles[i], amber);
        seatedKey (g, l.monBtns[i], 5.0f);
    }
}

void drawBrand (juce::Graphics& g, const NsDorna::MixerLayout& l)
{
    StrokeFont::Style style;
    style.capHeight = 15.0f;
    style.weight = 0.16f;
    style.tracking = 0.40f;
    const float y = (float) l.monBtns[0].getBottom() + 18.0f;
    const float x = (float) l.layerBtns[0].getX() - 2.0f;
    const auto name = StrokeFont::text ("DORNA", { x, y }, style);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (name, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (juce::Colour (0xffdfe3e7));
    g.fillPath (name);
    const float w = StrokeFont::width ("DORNA", style);
    g.setColour (amber);
    g.fillPath (StrokeFont::text ("G2", { x + w + 9.0f, y }, style));

    // A hairline that runs from the name to the display's right edge.
    const float lineX = x + w + 9.0f + StrokeFont::width ("G2", style) + 10.0f;
    const float lineY = y + style.capHeight * 0.5f;
    const float end = (float) l.funcLinkBtn.getRight();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (lineX, lineY, end - lineX, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (lineX, lineY + 0.8f, end - lineX, 0.6f);
}

void drawChannelStrip (juce::Graphics& g, const NsDorna::MixerLayout& l)
{
    const float left = 4.0f, right = (float) l.trackBox.getRight() + 3.0f;
    // Starts just below the MON keys' wells.
    const float top = (float) l.faderLabel.getY() + 1.0f, bottom = (float) l.trackBox.getBottom() + 6.0f;
    Paint::well (g, { left, top, right - left, bottom - top }, 8.0f, juce::Colour (0xff191b1e));

    scribble (g, l.faderLabel.reduced (0, 1));

    // The fader: a slot with a scale and a cap, all inside the fader button's rectangle.
    const auto box = f (l.faderBtn);
    const float cx = box.getCentreX();
    const RectF slot (cx - 2.5f, box.getY() + 5.0f, 5.0f, box.getHeight() - 10.0f);
    Paint::well (g, slot, 2.5f, juce::Colours::black);
    for (int t = 0; t <= 8; ++t)
    {
        const float y = slot.getY() + 2.0f + (slot.getHeight() - 4.0f) * (float) t / 8.0f;
        const bool major = t % 4 == 0;
        g.setColour (juce::Colours::white.withAlpha (major ? 0.35f : 0.18f));
        const float len = major ? 6.0f : 4.0f;
        g.fillRect (box.getX() + 2.0f, y - 0.4f, len, 0.8f);
        g.fillRect (box.getRight() - 2.0f - len, y - 0.4f, len, 0.8f);
    }
    const RectF cap (cx - 15.0f, box.getY() + box.getHeight() * 0.34f, 30.0f, 17.0f);
    juce::Path capPath;
    capPath.addRoundedRectangle (cap, 2.5f);
    Paint::shadow (g, capPath, 3.0f, { 0.0f, 2.0f }, 0.8f);
    juce::ColourGradient capFill (juce::Colour (0xff6d727a), cap.getX(), cap.getY(), juce::Colour (0xff2a2d32), cap.getX(), cap.getBottom(), false);
    capFill.addColour (0.48, juce::Colour (0xff44484e));
    capFill.addColour (0.52, juce::Colour (0xff2e3136));
    g.setGradientFill (capFill);
    g.fillPath (capPath);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (capPath, juce::PathStrokeType (0.8f));
    g.setColour (juce::Colour (0xfff0f0f0));
    g.fillRect (cap.getX() + 3.0f, cap.getCentreY() - 0.6f, cap.getWidth() - 6.0f, 1.2f);

    seatedKey (g, l.faderKeyBtn, 5.0f);

    // Level meter: two columns of segments under the key, lit at the bottom.
    const float meterTop = (float) l.faderKeyBtn.getBottom() + 16.0f;
    const float meterBottom = (float) l.trackBox.getY() - 20.0f;
    const int segments = 20;
    const float pitch = (meterBottom - meterTop) / (float) segments;
    Paint::well (g, { cx - 12.0f, meterTop - 4.0f, 24.0f, meterBottom - meterTop + 7.0f }, 4.0f, juce::Colour (0xff0b0c0e));
    for (int s = 0; s < segments; ++s)
    {
        const int fromBottom = segments - 1 - s;
        const auto colour = fromBottom >= 18 ? juce::Colour (0xffff4a3d)
                          : fromBottom >= 14 ? amber
                                             : juce::Colour (0xff3ee07a);
        for (int side = 0; side < 2; ++side)
        {
            const bool lit = fromBottom < (side == 0 ? 9 : 7);
            const RectF seg (side == 0 ? cx - 8.0f : cx + 1.0f, meterTop + pitch * (float) s, 7.0f, pitch - 2.5f);
            g.setColour (lit ? colour : colour.withAlpha (0.14f));
            g.fillRoundedRectangle (seg, 1.0f);
            if (lit)
            {
                g.setColour (colour.withAlpha (0.18f));
                g.fillRoundedRectangle (seg.expanded (1.5f), 2.0f);
            }
        }
    }
    label (g, "TRACK", { cx + 3.0f, (float) l.trackBox.getY() - 11.0f }, 6.0f, caption);
}

void drawLayerAndSideKeys (juce::Graphics& g, const NsDorna::MixerLayout& l)
{
    auto area = f (l.layerBtns[0]).getUnion (f (l.layerBtns[4])).getUnion (f (l.sideBtns[5])).expanded (9.0f);
    Paint::well (g, area, 9.0f, juce::Colour (0xff1a1c1f));

    for (size_t i = 0; i < 5; ++i)
    {
        const auto r = l.layerBtns[i];
        Paint::well (g, f (r).expanded (2.5f), 9.0f, juce::Colour (0xff0e0f11));
        Paint::key (g, f (r).reduced (0.5f), 7.0f, keyFace);
        // The layer's colour, as the editor shows it on the selected layer key.
        const PointF dot = i < 3 ? PointF ((float) r.getX() - 6.5f, r.toFloat().getCentreY())
                                 : PointF (r.toFloat().getCentreX(), (float) r.getY() - 6.0f);
        Paint::led (g, dot, 2.1f, layerColours[i], 0.6f);
    }
    label (g, "LAYER", { f (l.layerBtns[0]).getCentreX(), (float) l.layerBtns[0].getY() - 12.0f }, 5.5f, caption);

    for (auto& r : l.sideBtns)
        seatedKey (g, r, 6.0f);
}

void drawDisplay (juce::Graphics& g, const NsDorna::MixerLayout& l)
{
    const auto area = f (l.funcLinkBtn);
    juce::Path bezel;
    bezel.addRoundedRectangle (area, 9.0f);
    Paint::shadow (g, bezel, 5.0f, { 0.0f, 2.0f }, 0.7f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34373c), 0.0f, area.getY(), juce::Colour (0xff17191c), 0.0f, area.getBottom(), false));
    g.fillPath (bezel);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.strokePath (bezel, juce::PathStrokeType (1.0f));

    const auto glass = area.reduced (7.0f);
    Paint::well (g, glass, 5.0f, juce::Colour (0xff05080b));

    // Sixteen soft keys, each with a small backlit window.
    const auto keys = glass.reduced (6.0f);
    const float gap = 6.0f;
    const float cell = (keys.getWidth() - 3.0f * gap) / 4.0f;
    for (int k = 0; k < 16; ++k)
    {
        const RectF r (keys.getX() + (cell + gap) * (float) (k % 4), keys.getY() + (cell + gap) * (float) (k / 4), cell, cell);
        Paint::key (g, r, 4.0f, juce::Colour (0xff202328));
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
            const float len = (window.getWidth() - 8.0f) * (0.45f + 0.5f * random.nextFloat());
            g.setColour (juce::Colour (0xff9fe3ff).withAlpha (line == 0 ? 0.42f : 0.22f));
            g.fillRoundedRectangle (window.getCentreX() - len * 0.5f, y, len, 2.4f, 1.0f);
        }
    }

    // Reflection across the upper left of the glass.
    juce::Graphics::ScopedSaveState state (g);
    juce::Path glassPath;
    glassPath.addRoundedRectangle (glass, 5.0f);
    g.reduceClipRegion (glassPath);
    juce::Path sheen;
    sheen.startNewSubPath (glass.getTopLeft());
    sheen.lineTo (glass.getX() + glass.getWidth() * 0.75f, glass.getY());
    sheen.lineTo (glass.getX(), glass.getY() + glass.getHeight() * 0.62f);
    sheen.closeSubPath();
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), glass.getX(), glass.getY(),
                                             juce::Colours::transparentWhite, glass.getX() + glass.getWidth() * 0.4f,
                                             glass.getY() + glass.getHeight() * 0.3f, false));
    g.fillPath (sheen);
}

void transportIcon (juce::Graphics& g, int which, PointF c, juce::Colour colour)
{
    juce::Path p;
    const float s = 6.0f;
    const auto triangle = [&] (float x, float dir) {
        p.addTriangle (x, c.y - s, x, c.y + s, x + dir * s * 1.5f, c.y);
    };
    switch (which)
    {
        case 0:  // loop
        {
            juce::Path ring;
            ring.addCentredArc (c.x, c.y, s * 1.2f, s * 0.85f, 0.0f, 0.15f * pi, 1.85f * pi, true);
            g.setColour (colour);
            g.strokePath (ring, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            const auto tip = c.translated (s * 0.37f, -s * 0.85f);
            p.addTriangle (tip.x - 1.0f, tip.y - 3.6f, tip.x - 1.0f, tip.y + 3.6f, tip.x + 4.0f, tip.y);
            break;
        }
        case 1: triangle (c.x, -1.0f); triangle (c.x + s * 1.5f, -1.0f); break;          // rewind
        case 2: triangle (c.x, 1.0f); triangle (c.x - s * 1.5f, 1.0f); break;            // forward
        case 3: p.addRoundedRectangle (RectF (s * 1.8f, s * 1.8f).withCentre (c), 1.5f); break;  // stop
        case 4: triangle (c.x - s * 0.6f, 1.0f); break;                                   // play
        default: break;
    }
    if (which == 5)  // record
    {
        Paint::led (g, c, s, juce::Colour (0xffe8322b), 0.0f);
        return;
    }
    g.setColour (colour);
    g.fillPath (p);
}

void drawTransport (juce::Graphics& g, const NsDorna::MixerLayout& l, RectF area)
{
    Paint::well (g, area, 9.0f, juce::Colour (0xff1a1c1f));
    juce::ignoreUnused (l);
    const float keyW = 58.0f, keyH = 42.0f, gap = 12.0f;
    const float x0 = area.getCentreX() - (3.0f * keyW + 2.0f * gap) * 0.5f;
    const float y0 = area.getCentreY() - (2.0f * keyH + gap) * 0.5f;
    for (int k = 0; k < 6; ++k)
    {
        const RectF r (x0 + (keyW + gap) * (float) (k % 3), y0 + (keyH + gap) * (float) (k / 3), keyW, keyH);
        Paint::well (g, r.expanded (2.5f), 8.0f, juce::Colour (0xff0e0f11));
        Paint::key (g, r, 6.0f, keyFace);
        transportIcon (g, k, r.getCentre().translated (0.0f, -1.0f), juce::Colour (0xffd3d7dc));
    }
}

// A disc of spun metal, as an image of `radius` logical pixels drawn at three pixels per unit.
juce::Image spunMetal (float radius)
{
    const int n = (int) std::ceil (radius * 2.0f * 3.0f);
    juce::Image image (juce::Image::ARGB, n, n, true);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const float half = (float) n * 0.5f;
    juce::Random random (31);
    std::vector<float> rings ((size_t) n);
    for (auto& v : rings)
        v = random.nextFloat() - 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float dx = (float) x + 0.5f - half, dy = (float) y + 0.5f - half;
            const float d = std::sqrt (dx * dx + dy * dy);
            if (d > half)
                continue;
            const float a = std::atan2 (dy, dx);
            const float sweep = std::cos (2.0f * (a + 0.8f));
            float v = 0.50f + 0.20f * sweep + 0.05f * std::cos (4.0f * (a + 0.8f));
            v += 0.035f * rings[(size_t) d];
            v -= 0.10f * (d / half) * (d / half);
            const float edge = juce::jlimit (0.0f, 1.0f, half - d);  // soft outer edge
            data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (v * 0.96f, v * 0.98f, v, edge));
        }
    return image;
}

void drawJogWheel (juce::Graphics& g, PointF c, float r)
{
    // Ring of position lights around the wheel.
    for (int i = 0; i < 32; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 32.0f;
        const bool lit = i < 5 || i > 29;
        const auto p = c.getPointOnCircumference (r + 7.0f, a);
        g.setColour (lit ? amber : amber.withAlpha (0.16f));
        g.fillEllipse (RectF (2.2f, 2.2f).withCentre (p));
    }

    const auto outer = RectF (r * 2, r * 2).withCentre (c);
    juce::Path disc;
    disc.addEllipse (outer);
    Paint::shadow (g, disc, 8.0f, { 0.0f, 4.0f }, 0.9f);
    Paint::well (g, outer.expanded (2.5f), r + 2.5f, juce::Colour (0xff0b0c0e));

    // Rubber grip ring.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2c2f33), c.x, outer.getY(), juce::Colour (0xff111214), c.x, outer.getBottom(), false));
    g.fillPath (disc);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (disc);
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
    g.drawImage (spunMetal (pr), platter);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (platter, 1.2f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawEllipse (platter.reduced (1.2f), 0.6f);

    // Finger dimple.
    const auto dimple = c.getPointOnCircumference (pr * 0.62f, 0.3f * pi);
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

void drawPedalJacks (juce::Graphics& g, const NsDorna::MixerLayout& l, float width)
{
    const float y = (float) l.pedalBtns[0].getY() - 6.0f;
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (8.0f, y, width - 16.0f, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (8.0f, y + 0.8f, width - 16.0f, 0.6f);

    for (auto& b : l.pedalBtns)
    {
        const PointF c ((float) b.getRight() + 20.0f, b.toFloat().getCentreY());
        juce::Path nut;
        nut.addPolygon (c, 6, 9.5f, pi / 6.0f);
        Paint::shadow (g, nut, 2.0f, { 0.0f, 1.0f }, 0.7f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb8bdc4), c.x - 8.0f, c.y - 8.0f, juce::Colour (0xff4a4e54), c.x + 8.0f, c.y + 8.0f, false));
        g.fillPath (nut);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (nut, juce::PathStrokeType (0.7f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff7d838b), c.x, c.y - 6.0f, juce::Colour (0xff30343a), c.x, c.y + 6.0f, false));
        g.fillEllipse (RectF (12.0f, 12.0f).withCentre (c));
        g.setColour (juce::Colour (0xff050505));
        g.fillEllipse (RectF (7.0f, 7.0f).withCentre (c));
    }
}
} // namespace

namespace Surface
{
juce::Image render (int width, int height, float scale)
{
    const auto l = NsDorna::MixerLayout::compute (width, height);
    const float w = (float) width, h = (float) height;

    juce::Image image (juce::Image::RGB, juce::roundToInt (w * scale), juce::roundToInt (h * scale), true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.addTransform (juce::AffineTransform::scale (scale));

    g.setColour (bkgGrey);
    g.fillRect (0.0f, 0.0f, w, h);
    const RectF panel (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    Paint::brushedPanel (g, panel, 10.0f, panelTop, panelBottom, 7);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawRoundedRectangle (panel.reduced (0.8f), 9.5f, 0.8f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (panel, 10.0f, 1.0f);

    drawHeader (g, l, w);
    drawKnobRow (g, l);
    drawBrand (g, l);
    drawChannelStrip (g, l);
    drawLayerAndSideKeys (g, l);
    drawDisplay (g, l);

    // Below the keys and the display: transport on the left, the jog wheel under the display.
    const float lowerTop = (float) juce::jmax (l.sideBtns[5].getBottom(), l.funcLinkBtn.getBottom()) + 10.0f;
    const float lowerBottom = (float) l.pedalBtns[0].getY() - 14.0f;
    const float jogR = (lowerBottom - lowerTop) * 0.5f - 6.0f;
    drawTransport (g, l, { (float) l.trackBox.getRight() + 18.0f, lowerTop + 4.0f,
                           (float) l.funcLinkBtn.getX() - 20.0f - ((float) l.trackBox.getRight() + 18.0f), lowerBottom - lowerTop - 8.0f });
    drawJogWheel (g, { f (l.funcLinkBtn).getCentreX(), (lowerTop + lowerBottom) * 0.5f }, jogR);
    drawPedalJacks (g, l, w);
    return image;
}

juce::Image renderCheck (const juce::Image& picture, int width, int height, float scale)
{
    const auto l = NsDorna::MixerLayout::compute (width, height);
    juce::Image image (juce::Image::RGB, picture.getWidth(), picture.getHeight(), true);
    juce::Graphics g (image);
    g.drawImageAt (picture, 0, 0);
    g.addTransform (juce::AffineTransform::scale (scale));

    const auto outline = [&] (juce::Rectangle<int> r, juce::Colour c) {
        g.setColour (c);
        g.drawRect (r.toFloat(), 1.0f / scale);
    };
    outline (l.modeLabel, juce::Colours::white);
    for (auto& r : l.slotBtns) outline (r, juce::Colours::white);
    for (auto& r : l.sendBtns) outline (r, juce::Colours::red);
    for (auto& r : l.layerBtns) outline (r, juce::Colours::deepskyblue);
    for (auto& r : l.knobBtns) outline (r, juce::Colours::cyan);
    for (auto& r : l.trackLabels) outline (r, juce::Colours::lime);
    for (auto& r : l.monBtns) outline (r, juce::Colours::magenta);
    outline (l.faderBtn, juce::Colours::yellow);
    outline (l.faderLabel, juce::Colours::lime);
    outline (l.faderKeyBtn, juce::Colours::magenta);
    for (auto& r : l.sideBtns) outline (r, juce::Colours::orange);
    outline (l.funcLinkBtn, juce::Colours::white);
    outline (l.trackBox, juce::Colours::white);
    for (auto& r : l.pedalLabels) outline (r, juce::Colours::lime);
    for (auto& r : l.pedalBtns) outline (r, juce::Colours::magenta);
    return image;
}
} // namespace Surface
