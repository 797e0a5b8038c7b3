/*
 * Builds capital letters, a few digits and a hyphen as stroked centre lines, so the pictures' text
 * does not depend on installed fonts. glyph() rebuilds one character's centre-line path and
 * advance width in a one-unit box on every call. text() walks the string, places each glyph's
 * centre line in the caller's space, strokes it with round caps and merges the outlines into one
 * path. width() sums the same advances, so measured widths match what text() lays out.
 */
#include "StrokeFont.h"

namespace korvel::assets
{
namespace StrokeFont
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Strokes of one glyph in a box of height 1 (y down), and the glyph's width.
struct Glyph
{
    juce::Path strokes;
    float width = 0.0f;

    // Starts a new stroke at the first point and joins the others to it; the list must not be
    // empty, since its first element is read unchecked.
    void line (std::initializer_list<juce::Point<float>> points)
    {
        auto p = points.begin();
        strokes.startNewSubPath (*p);
        for (++p; p != points.end(); ++p)
            strokes.lineTo (*p);
    }
    // Angles as JUCE counts them: 0 at twelve o'clock, clockwise.
    void arc (float cx, float cy, float rx, float ry, float from, float to)
    {
        // Each arc starts its own subpath, so it is stroked as a separate piece from the lines
        // around it.
        strokes.addCentredArc (cx, cy, rx, ry, 0.0f, from, to, true);
    }
};

// openA drops the crossbar of A. Characters with no case get no strokes and a 0.30 advance, which
// is how a space is drawn.
Glyph glyph (juce::juce_wchar c, bool openA)
{
    Glyph g;
    switch (c)
    {
        case 'A':
            g.width = 0.74f;
            g.line ({ { 0.0f, 1.0f }, { 0.37f, 0.0f }, { 0.74f, 1.0f } });
            if (! openA)
                g.line ({ { 0.14f, 0.64f }, { 0.60f, 0.64f } });
            break;
        case 'B':
            g.width = 0.60f;
            g.line ({ { 0.34f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.36f, 1.0f } });
            g.arc (0.34f, 0.24f, 0.22f, 0.24f, 0.0f, pi);
            g.line ({ { 0.0f, 0.48f }, { 0.36f, 0.48f } });
            g.arc (0.36f, 0.74f, 0.24f, 0.26f, 0.0f, pi);
            break;
        case 'C':
            g.width = 0.70f;
            // From 135° to 405°, clockwise through the bottom, left and top: the 90° gap left open
            // faces right.
            g.arc (0.42f, 0.5f, 0.42f, 0.5f, 0.75f * pi, 2.25f * pi);
            break;
        case 'D':
            g.width = 0.70f;
            g.line ({ { 0.26f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.26f, 1.0f } });
            g.arc (0.26f, 0.5f, 0.44f, 0.5f, 0.0f, pi);
            break;
        case 'E':
            g.width = 0.58f;
            g.line ({ { 0.58f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.58f, 1.0f } });
            g.line ({ { 0.0f, 0.5f }, { 0.48f, 0.5f } });
            break;
        case 'F':
            g.width = 0.56f;
            g.line ({ { 0.56f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f } });
            g.line ({ { 0.0f, 0.5f }, { 0.46f, 0.5f } });
            break;
        case 'G':
            g.width = 0.80f;
            // From 45° back to -270°, counterclockwise through the top, left and bottom, ending at
            // the middle of the right side (0.84, 0.5) where the bar ends; the later width of 0.84
            // is the one returned.
            g.arc (0.42f, 0.5f, 0.42f, 0.5f, 0.25f * pi, -1.5f * pi);
            g.line ({ { 0.46f, 0.5f }, { 0.84f, 0.5f } });
            g.width = 0.84f;
            break;
        case 'I':
            g.width = 0.0f;
            // Zero advance: only the stroke's own width and the tracking space this letter.
            g.line ({ { 0.0f, 0.0f }, { 0.0f, 1.0f } });
            break;
        case 'K':
            g.width = 0.62f;
            g.line ({ { 0.0f, 0.0f }, { 0.0f, 1.0f } });
            g.line ({ { 0.62f, 0.0f }, { 0.0f, 0.62f } });
            g.line ({ { 0.22f, 0.42f }, { 0.64f, 1.0f } });
            g.width = 0.64f;
            break;
        case 'L':
            g.width = 0.54f;
            g.line ({ { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.54f, 1.0f } });
            break;
        case 'M':
            g.width = 0.84f;
            g.line ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.42f, 0.72f }, { 0.84f, 0.0f }, { 0.84f, 1.0f } });
            break;
        case 'N':
            g.width = 0.70f;
            g.line ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.70f, 1.0f }, { 0.70f, 0.0f } });
            break;
        case 'O':
            g.width = 0.90f;
            // A closed ellipse, so the loop has no start or end cap.
            g.strokes.addEllipse (0.0f, 0.0f, 0.90f, 1.0f);
            break;
        case 'P':
            g.width = 0.60f;
            g.line ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.34f, 0.0f } });
            g.arc (0.34f, 0.27f, 0.26f, 0.27f, 0.0f, pi);
            g.line ({ { 0.34f, 0.54f }, { 0.0f, 0.54f } });
            break;
        case 'R':
            g.width = 0.64f;
            g.line ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.34f, 0.0f } });
            g.arc (0.34f, 0.27f, 0.26f, 0.27f, 0.0f, pi);
            g.line ({ { 0.34f, 0.54f }, { 0.0f, 0.54f } });
            g.line ({ { 0.30f, 0.54f }, { 0.64f, 1.0f } });
            break;
        case 'S':
            g.width = 0.66f;
            // Top bowl from about 65° back to -180°, through the top and left, ending at (0.33,
            // 0.5); the lower bowl starts at that point and runs clockwise through the right and
            // bottom.
            g.arc (0.33f, 0.25f, 0.31f, 0.25f, 0.36f * pi, -pi);
            g.arc (0.33f, 0.75f, 0.33f, 0.25f, 0.0f, 1.36f * pi);
            break;
        case 'T':
            g.width = 0.64f;
            g.line ({ { 0.0f, 0.0f }, { 0.64f, 0.0f } });
            g.line ({ { 0.32f, 0.0f }, { 0.32f, 1.0f } });
            break;
        case 'U':
            g.width = 0.66f;
            g.line ({ { 0.0f, 0.0f }, { 0.0f, 0.67f } });
            // From 270° (0, 0.67) back to 90° (0.66, 0.67), through the bottom, joining the two
            // uprights.
            g.arc (0.33f, 0.67f, 0.33f, 0.33f, 1.5f * pi, 0.5f * pi);
            g.line ({ { 0.66f, 0.67f }, { 0.66f, 0.0f } });
            break;
        case 'V':
            g.width = 0.74f;
            g.line ({ { 0.0f, 0.0f }, { 0.37f, 1.0f }, { 0.74f, 0.0f } });
            break;
        case 'X':
            g.width = 0.68f;
            g.line ({ { 0.0f, 0.0f }, { 0.68f, 1.0f } });
            g.line ({ { 0.68f, 0.0f }, { 0.0f, 1.0f } });
            break;
        case 'Y':
            g.width = 0.68f;
            g.line ({ { 0.0f, 0.0f }, { 0.34f, 0.52f }, { 0.68f, 0.0f } });
            g.line ({ { 0.34f, 0.52f }, { 0.34f, 1.0f } });
            break;
        case '2':
            g.width = 0.64f;
            g.arc (0.31f, 0.29f, 0.31f, 0.29f, -0.42f * pi, 0.62f * pi);
            // These lines continue the arc's subpath, so the curve, diagonal and base form a
            // single stroke.
            g.strokes.lineTo (0.0f, 1.0f);
            g.strokes.lineTo (0.66f, 1.0f);
            g.width = 0.66f;
            break;
        case '-':
            g.width = 0.40f;
            g.line ({ { 0.0f, 0.55f }, { 0.40f, 0.55f } });
            break;
        default:  // space and anything unknown
            g.width = 0.30f;
            break;
    }
    return g;
}
} // namespace

// Tracking is added only between letters, and one weight is added for the half stroke that spills
// past each side. For "AB" with the default style: (0.74 + 0.60 + 0.28 + 0.14) x 10 = 17.6.
float width (const juce::String& s, const Style& style)
{
    float w = 0.0f;
    for (int i = 0; i < s.length(); ++i)
        w += (glyph (s[i], style.openA).width + (i > 0 ? style.tracking : 0.0f));
    return (w + style.weight) * style.capHeight;
}

// An unknown character still advances the pen, but adds nothing to the path.
juce::Path text (const juce::String& s, juce::Point<float> origin, const Style& style)
{
    const float h = style.capHeight, half = style.weight * 0.5f;
    // Stroke width in output units, with curved joins and round caps.
    const juce::PathStrokeType stroke (style.weight * h, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path out;
    float x = 0.0f;
    for (int i = 0; i < s.length(); ++i)
    {
        const auto g = glyph (s[i], style.openA);
        if (! g.strokes.isEmpty())
        {
            // The outline of a stroke of weight w reaches w/2 beyond its centre line: keep it inside the box.
            auto centre = g.strokes;
            // y is squeezed by 1 - weight and moved down by half a weight, and x is moved right by
            // half a weight, so the outline stays inside the box. With cap height 10 and weight
            // 0.14, centre lines span y 0.7 to 9.3 and the 0.7 stroke radius fills 0 to 10.
            centre.applyTransform (juce::AffineTransform::scale (1.0f, 1.0f - style.weight)
                                       .translated (x + half, half)
                                       .scaled (h)
                                       .translated (origin));
            juce::Path outline;
            stroke.createStrokedPath (outline, centre);
            out.addPath (outline);
        }
        // Tracking follows every glyph, the last one too, but only a later glyph would use it.
        x += g.width + style.tracking;
    }
    // Overlapping stroke outlines fill as one shape, with no holes where strokes cross.
    out.setUsingNonZeroWinding (true);
    return out;
}
} // namespace StrokeFont
} // namespace korvel::assets
