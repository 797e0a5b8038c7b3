/*
 * Paints the upper half of the surface picture. That covers the top rail with its send wells and
 * caption, the row of eight knobs with their display strips and MON keys, the name plate, the
 * fader strip with its level meter, and the layer and side key block. Most positions come from the
 * rectangles in MixerLayout, so moving a control in the layout moves its painting too. Text is
 * drawn as StrokeFont paths, measured with the same Style they are drawn with, which is how label
 * and header centre their text. The local helpers draw the small display strips behind view labels
 * and the well-plus-key pairs that the view's own buttons sit on.
 */
#include "Panel.h"

#include "Paint.h"
#include "StrokeFont.h"

namespace korvel::assets
{
using Paint::PointF;
using Paint::RectF;

namespace Panel
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void label (juce::Graphics& g, const juce::String& text, PointF centreTop, float cap, juce::Colour colour)
{
    StrokeFont::Style style;
    style.capHeight = cap;
    style.weight = 0.15f;
    style.tracking = 0.42f;
    // The width is measured with the drawing style, and the text is shifted left by half of it so
    // it centres on centreTop.x. centreTop.y is passed straight through as the text's position.
    const float w = StrokeFont::width (text, style);
    g.setColour (colour);
    g.fillPath (StrokeFont::text (text, { centreTop.x - w * 0.5f, centreTop.y }, style));
}

// A small display window behind a label of the view.
void scribble (juce::Graphics& g, juce::Rectangle<int> r)
{
    // The strip is inset 2 horizontally and 1.5 vertically, so it sits inside the label's
    // rectangle.
    const auto area = f (r).reduced (2.0f, 1.5f);
    Paint::well (g, area, 3.5f, displayFloor);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1a5fb0d8), area.getCentreX(), area.getY(),
                                             juce::Colour (0x005fb0d8), area.getCentreX(), area.getBottom(), false));
    // A faint tint fades from the top to nothing at the bottom. It is inset 1 so the well's rim
    // stays clear.
    g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
}

// A key in its well; the view's own button covers the key, the well's rim stays visible around it.
void seatedKey (juce::Graphics& g, juce::Rectangle<int> r, float radius)
{
    // The well is 2.5 larger on every side with a radius 2 larger, which keeps its corners close
    // to concentric with the key's.
    Paint::well (g, f (r).expanded (2.5f), radius + 2.0f, juce::Colour (0xff0e0f11));
    Paint::key (g, f (r).reduced (0.5f), radius, keyFace);
}

} // namespace

void header (juce::Graphics& g, const korvel::MixerLayout& l, float width)
{
    // The rail spans from 10 left of the mode label to 8 right of the third send button. It sits a
    // fixed 1 from the top and is 28.5 high.
    const float left = (float) l.modeLabel.getX() - 10.0f, right = (float) l.sendBtns[2].getRight() + 8.0f;
    Paint::well (g, { left, 1.0f, right - left, 28.5f }, 7.0f, floorDark);
    for (auto& s : l.sendBtns)
        Paint::well (g, f (s).expanded (1.5f), 8.0f, juce::Colour (0xff0b0c0e));

    // A light at the fixed position (22, 15) with full glow.
    Paint::led (g, { 22.0f, 15.0f }, 2.6f, juce::Colour (0xff54c6ff), 1.0f);
    StrokeFont::Style style;
    style.capHeight = 7.0f;
    style.weight = 0.17f;
    style.tracking = 0.34f;
    style.openA = true;
    // The caption is centred on the midpoint between the rail's right end and the view width. For
    // example, right 600 and width 800 centre it on 700.
    const float w = StrokeFont::width ("ARVIX", style);
    g.setColour (caption);
    g.fillPath (StrokeFont::text ("ARVIX", { (right + width) * 0.5f - w * 0.5f, 11.5f }, style));
}

void knobRow (juce::Graphics& g, const korvel::MixerLayout& l)
{
    // Each knob gets its own fixed pointer angle, in radians with 0 at twelve o'clock. All eight
    // angles differ.
    static const float angles[] = { -2.2f, -0.9f, 0.0f, 1.3f, -2.4f, 0.6f, -1.5f, 2.1f };
    for (size_t i = 0; i < 8; ++i)
    {
        // Each column is drawn in order: display strip, scale dots, knob, then MON key.
        scribble (g, l.trackLabels[i]);
        // Travel marks around the knob: a dotted 270-degree scale just outside the skirt.
        const auto knob = f (l.knobBtns[i]);
        const auto c = knob.getCentre();
        for (int t = 0; t <= 10; ++t)
        {
            // Eleven dots run from -0.75π to +0.75π, 27 degrees apart. t = 0, 5 and 10 (both ends
            // and twelve o'clock) are larger and brighter.
            const float a = -0.75f * pi + 1.5f * pi * (float) t / 10.0f;
            const bool major = t == 0 || t == 5 || t == 10;
            g.setColour (juce::Colours::white.withAlpha (major ? 0.42f : 0.2f));
            // The dots sit 4 units outside the knob's half width.
            const auto p = c.getPointOnCircumference (knob.getWidth() * 0.5f + 4.0f, a);
            g.fillEllipse (RectF (major ? 2.0f : 1.4f, major ? 2.0f : 1.4f).withCentre (p));
        }
        Paint::knob (g, knob, angles[i], amber);
        seatedKey (g, l.monBtns[i], 5.0f);
    }
}

void brand (juce::Graphics& g, const korvel::MixerLayout& l)
{
    StrokeFont::Style style;
    style.capHeight = 15.0f;
    style.weight = 0.16f;
    style.tracking = 0.40f;
    // The name is placed 18 below the first MON key and 2 left of the first layer key.
    const float y = (float) l.monBtns[0].getBottom() + 18.0f;
    const float x = (float) l.layerBtns[0].getX() - 2.0f;
    const auto name = StrokeFont::text ("DORNA", { x, y }, style);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A copy one unit lower in 60% black is drawn first as a drop shadow under the light text.
    g.fillPath (name, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (juce::Colour (0xffdfe3e7));
    g.fillPath (name);
    const float w = StrokeFont::width ("DORNA", style);
    g.setColour (amber);
    // The second word starts 9 units after the first, in the accent colour.
    g.fillPath (StrokeFont::text ("G2", { x + w + 9.0f, y }, style));

    // A hairline that runs from the name to the display's right edge.
    const float lineX = x + w + 9.0f + StrokeFont::width ("G2", style) + 10.0f;
    // The hairline starts 10 after the second word, at half the capital height, and ends at the
    // display's right edge. The dark line is drawn first with a lighter line just beneath it.
    const float lineY = y + style.capHeight * 0.5f;
    const float end = (float) l.funcLinkBtn.getRight();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (lineX, lineY, end - lineX, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (lineX, lineY + 0.8f, end - lineX, 0.6f);
}

void channelStrip (juce::Graphics& g, const korvel::MixerLayout& l)
{
    // The strip's well runs from x 4 to 3 past the track box, and down to 6 below the track box.
    const float left = 4.0f, right = (float) l.trackBox.getRight() + 3.0f;
    // Starts just below the MON keys' wells.
    const float top = (float) l.faderLabel.getY() + 1.0f, bottom = (float) l.trackBox.getBottom() + 6.0f;
    Paint::well (g, { left, top, right - left, bottom - top }, 8.0f, juce::Colour (0xff191b1e));

    scribble (g, l.faderLabel.reduced (0, 1));

    // The fader: a slot with a scale and a cap, all inside the fader button's rectangle.
    const auto box = f (l.faderBtn);
    const float cx = box.getCentreX();
    // The slot is 5 wide, centred on the fader, and inset 5 at top and bottom.
    const RectF slot (cx - 2.5f, box.getY() + 5.0f, 5.0f, box.getHeight() - 10.0f);
    Paint::well (g, slot, 2.5f, juce::Colours::black);
    for (int t = 0; t <= 8; ++t)
    {
        // Nine ticks are spread evenly over the slot less 2 at each end. t = 0, 4 and 8 (the ends
        // and the middle) are longer and brighter, and every tick is drawn on both sides of the
        // fader box.
        const float y = slot.getY() + 2.0f + (slot.getHeight() - 4.0f) * (float) t / 8.0f;
        const bool major = t % 4 == 0;
        g.setColour (juce::Colours::white.withAlpha (major ? 0.35f : 0.18f));
        const float len = major ? 6.0f : 4.0f;
        g.fillRect (box.getX() + 2.0f, y - 0.4f, len, 0.8f);
        g.fillRect (box.getRight() - 2.0f - len, y - 0.4f, len, 0.8f);
    }
    // The 30x17 cap has its top a third of the way down the box, a fixed position.
    const RectF cap (cx - 15.0f, box.getY() + box.getHeight() * 0.34f, 30.0f, 17.0f);
    juce::Path capPath;
    capPath.addRoundedRectangle (cap, 2.5f);
    Paint::shadow (g, capPath, 3.0f, { 0.0f, 2.0f }, 0.8f);
    juce::ColourGradient capFill (juce::Colour (0xff6d727a), cap.getX(), cap.getY(), juce::Colour (0xff2a2d32), cap.getX(), cap.getBottom(), false);
    // The close stops at 0.48 and 0.52 put a sharp step in the shading at mid-height, where the
    // white index line below is drawn.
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
    // pitch is the span divided by 20. Each segment is pitch - 2.5 tall, which leaves a 2.5 gap
    // between segments.
    const float pitch = (meterBottom - meterTop) / (float) segments;
    // The meter's well is 24 wide around the fader's centre line and starts 4 above the first
    // segment.
    Paint::well (g, { cx - 12.0f, meterTop - 4.0f, 24.0f, meterBottom - meterTop + 7.0f }, 4.0f, juce::Colour (0xff0b0c0e));
    for (int s = 0; s < segments; ++s)
    {
        // s counts from the top, so fromBottom turns it round: s = 0 is fromBottom 19. The top two
        // segments are red, the next four amber and the lower fourteen green.
        const int fromBottom = segments - 1 - s;
        const auto colour = fromBottom >= 18 ? juce::Colour (0xffff4a3d)
                          : fromBottom >= 14 ? amber
                                             : juce::Colour (0xff3ee07a);
        for (int side = 0; side < 2; ++side)
        {
            // The left column lights its lowest 9 segments and the right its lowest 7, a fixed
            // reading. Unlit segments keep a 14% ghost of their colour.
            const bool lit = fromBottom < (side == 0 ? 9 : 7);
            const RectF seg (side == 0 ? cx - 8.0f : cx + 1.0f, meterTop + pitch * (float) s, 7.0f, pitch - 2.5f);
            g.setColour (lit ? colour : colour.withAlpha (0.14f));
            g.fillRoundedRectangle (seg, 1.0f);
            if (lit)
            {
                // Lit segments get a faint halo 1.5 larger.
                g.setColour (colour.withAlpha (0.18f));
                g.fillRoundedRectangle (seg.expanded (1.5f), 2.0f);
            }
        }
    }
    // The caption is centred 3 right of the fader's centre, 11 above the track box.
    label (g, "TRACK", { cx + 3.0f, (float) l.trackBox.getY() - 11.0f }, 6.0f, caption);
}

void layerAndSideKeys (juce::Graphics& g, const korvel::MixerLayout& l)
{
    // The backing well covers the union of the first and fifth layer keys and the sixth side key,
    // grown by 9.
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
        // The first three layer keys have their light 6.5 to the left at mid-height. The last two
        // have it 6 above, at their horizontal centre.
        Paint::led (g, dot, 2.1f, layerColours[i], 0.6f);
    }
    // The caption is centred over the first layer key, 12 above it.
    label (g, "LAYER", { f (l.layerBtns[0]).getCentreX(), (float) l.layerBtns[0].getY() - 12.0f }, 5.5f, caption);

    for (auto& r : l.sideBtns)
        seatedKey (g, r, 6.0f);
}
} // namespace Panel
} // namespace korvel::assets
