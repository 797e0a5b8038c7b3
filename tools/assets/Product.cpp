/*
 * Draws a small oblique picture of the device and its name. Inside a drawing callback passed to
 * Paint::supersampled with factor 2, it lays out a slab from the height alone, adds a soft shadow,
 * fills the front and right faces, and maps the panel picture onto the top face with an affine
 * transform. A thin outline goes over that, then two lines of StrokeFont text to the right of the
 * slab.
 */
#include "Product.h"

#include "Brand.h"
#include "Paint.h"
#include "StrokeFont.h"

namespace korvel::assets
{
namespace Product
{
juce::Image render (const juce::Image& panel, int width, int height)
{
    return Paint::supersampled (width, height, 2, [&] (juce::Graphics& g) {
        // Every size is a fraction of the height; width is passed only to Paint::supersampled. For
        // h = 40: faceW = 78, depth = 22.4, shift = 13.6, thick = 6.
        const float h = (float) height;

        // Oblique view: the top face recedes up and to the right, the front and right faces show.
        const float faceW = h * 1.95f, depth = h * 0.56f, shift = h * 0.34f, thick = h * 0.15f;
        // Near-left corner of the top face; with h = 40 the corners are bl (3, 28), br (81, 28),
        // tl (16.6, 5.6) and tr (94.6, 5.6).
        const juce::Point<float> bl (3.0f, h * 0.70f);
        const auto br = bl.translated (faceW, 0.0f), tl = bl.translated (shift, -depth), tr = tl.translated (faceW, 0.0f);

        // Shadow on the desk.
        juce::Path foot;
        // A 6-unit-high ellipse just under the bottom of the front face, a little wider than the
        // face, as the shadow's shape.
        foot.addEllipse (bl.x + 2.0f, bl.y + thick - 2.0f, faceW + shift * 0.6f, 6.0f);
        Paint::shadow (g, foot, 3.0f, { 1.0f, 0.5f }, 0.55f);

        // Closed four-sided path through the points in the order given.
        const auto quad = [] (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d) {
            juce::Path p;
            p.startNewSubPath (a);
            p.lineTo (b);
            p.lineTo (c);
            p.lineTo (d);
            p.closeSubPath();
            return p;
        };
        const auto down = juce::Point<float> (0.0f, thick);
        // The front face darkens from its top edge to its bottom edge, thick units lower.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2d31), bl.x, bl.y, juce::Colour (0xff111214), bl.x, bl.y + thick, false));
        g.fillPath (quad (bl, br, br + down, bl + down));
        g.setColour (juce::Colour (0xff1a1c1f));
        // Right face: the slanted edge from br to tr, pushed down by thick.
        g.fillPath (quad (br, tr, tr + down, br + down));

        // The panel picture itself on the top face.
        const auto map = juce::AffineTransform::fromTargetPoints (0.0f, 0.0f, tl.x, tl.y,
                                                                  (float) panel.getWidth(), 0.0f, tr.x, tr.y,
                                                                  0.0f, (float) panel.getHeight(), bl.x, bl.y);
        // Maps the picture's top-left, top-right and bottom-left corners to tl, tr and bl; since
        // tr - tl equals br - bl, its fourth corner lands on br, so the picture fills the top face
        // exactly.
        g.drawImageTransformed (panel, map);
        // Light on the front edge, dark outline.
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine ({ bl, br }, 0.35f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        // The top face's outline with the lower edges of the front face added, stroked over the
        // faces and the picture.
        juce::Path outline = quad (bl, tl, tr, br);
        outline.lineTo (br + down);
        outline.lineTo (bl + down);
        outline.closeSubPath();
        g.strokePath (outline, juce::PathStrokeType (0.3f));

        // Name and kind.
        const float textX = tr.x + h * 0.30f;
        StrokeFont::Style name;
        name.capHeight = h * 0.32f;
        name.weight = 0.16f;
        name.tracking = 0.36f;
        const float nameY = h * 0.20f;
        g.setColour (Brand::charcoal);
        g.fillPath (StrokeFont::text ("DORNA", { textX, nameY }, name));
        g.setColour (Brand::amberDeep.darker (0.15f));
        // The second word starts after the first word's outline width plus a gap of 0.45 cap
        // heights, in a darker accent colour.
        g.fillPath (StrokeFont::text ("G2", { textX + StrokeFont::width ("DORNA", name) + name.capHeight * 0.45f, nameY }, name));

        StrokeFont::Style kind;
        kind.capHeight = h * 0.125f;
        kind.weight = 0.18f;
        kind.tracking = 0.55f;
        g.setColour (juce::Colour (0xff5d636b));
        // Set below the name by its cap height plus 0.13 h, with a half-unit nudge to the right.
        g.fillPath (StrokeFont::text ("USB MIDI CONTROLLER", { textX + 0.5f, nameY + name.capHeight + h * 0.13f }, kind));
    });
}
} // namespace Product
} // namespace korvel::assets
