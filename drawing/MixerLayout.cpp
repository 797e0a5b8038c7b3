/*
 * Computes the pixel rectangles of the surface view's children and of the LCD-button layers. The
 * surface positions come from one gap value g taken from the width, plus fixed sizes and fractions
 * of the width and height. Floating-point fractions are truncated to whole pixels.
 */
#include "MixerLayout.h"

namespace korvel
{
MixerLayout MixerLayout::compute (int W, int H)
{
    MixerLayout l;
    // Eight 42-pixel knobs share the width less 7. At 594 wide: 587 / 8 = 73, less 42 is 31,
    // halved to 15. Widths under 343 make g negative.
    const int g = ((W - 7) / 8 - 42) / 2;
    l.gap = g;

    l.topBand = { 0, 0, W, 3 * g + 42 };
    l.secondBand = { 0, l.topBand.getBottom(), W, 21 + 2 * g };
    const int restTop = l.secondBand.getBottom();
    l.faderColumn = { 0, restTop, 42 + 2 * g, H - restTop };

    // Fractional rules are computed in floating point and truncated where they become a coordinate.
    const auto trunc = [] (double v) { return (int) v; };

    // Centres the three slot buttons and their gaps. At width 594 with g = 15, x0 = (594 − 396) /
    // 2 = 99, so the slots start at x = 99, 241 and 383.
    const int x0 = (W - (336 + 4 * g)) / 2;
    l.modeLabel = { trunc (x0 - 36.4 - 0.5 * g), 2, 36, 26 };
    for (int i = 0; i < 3; ++i)
    {
        const int xi = x0 + (2 * g + 112) * i;
        l.slotBtns[(size_t) i] = { xi, 2, 112, 24 };
        l.sendBtns[(size_t) i] = { xi + 112 + (2 * g - 13) / 3, 7, 13, 13 };
    }

    for (int j = 0; j < 3; ++j)
        l.layerBtns[(size_t) j] = { 147, 237 + 36 * j, 30, 30 };
    for (int k = 3; k < 5; ++k)
        l.layerBtns[(size_t) k] = { 198 + 59 * (k - 3), 180, 45, 45 };

    const int knobY = trunc (3.8 * g);
    for (int i = 0; i < 8; ++i)
    {
        // Knob i starts g into its own share, plus 3: with g = 15, knob 0 is at x = 18 and knob 1
        // at x = 90.
        const int ci = 3 + 42 * i + g * (2 * i + 1);
        l.knobBtns[(size_t) i] = { ci, knobY, 42, 42 };
        l.trackLabels[(size_t) i] = { ci - 5, trunc (3.8 * g - 25), 52, 25 };
        l.monBtns[(size_t) i] = { ci - 5, trunc (3.8 * g + 44), 52, 25 };
    }

    const auto fader = l.faderColumn.reduced (g);
    // The fader button is 19% of the inset column's height and 7% wider than the column. Its label
    // sits above it and its key below, both on 52-pixel boxes centred on it.
    l.faderBtn = fader.withHeight (trunc (fader.getHeight() * 0.19)).withWidth (trunc (fader.getWidth() * 1.07));
    const int fx = l.faderBtn.getX(), fy = l.faderBtn.getY(), fw = l.faderBtn.getWidth();
    l.faderLabel = { fx - (52 - fw) / 2, fy - 25, 52, 25 };
    l.faderKeyBtn = { fx - (52 - fw) / 2, l.faderBtn.getBottom() + 2, 52, 25 };

    for (int m = 0; m < 6; ++m)
        l.sideBtns[(size_t) m] = { 199 + 59 * (m % 2), 235 + 53 * (m / 2), 45, 45 };

    const int lcdSide = trunc (0.359 * H);
    l.funcLinkBtn = { trunc (0.566 * W), trunc (0.299 * H), lcdSide, lcdSide };
    l.trackBox = { 6, fy + 350, 72, 25 };

    for (int n = 0; n < 2; ++n)
    {
        const int x = (W / 3) * (n + 1);
        l.pedalLabels[(size_t) n] = { x - 60, H - 26, 54, 25 };
        l.pedalBtns[(size_t) n] = { x, H - 26, 70, 25 };
    }
    return l;
}

juce::Rectangle<int> ButtonLayerLayout::button (int index)
{
    // Rows are 60 × 0.59 = 35.4, truncated to 35 pixels, with 6 pixels between them: button 5 is
    // at (72, 47).
    const int h = (int) (60 * heightRatio);
    return { 6 + 66 * (index % 4), 6 + (h + 6) * (index / 4), 60, h };
}

juce::Rectangle<int> ButtonLayerLayout::frame()
{
    return { 1, 1, 269, (int) (240 * heightRatio + 30 - 3) };
}

juce::Rectangle<int> ButtonLayerLayout::layerSize()
{
    // Four 68-pixel columns give a width of 272 and a height of (int) (272 × 0.63) = 171.
    const int lw = 4 * (60 + 8);
    return { lw, (int) (lw * 0.63) };
}

juce::Rectangle<int> ButtonLayerLayout::layerInSection (int layer, int sectionWidth, int sectionHeight)
{
    const auto area = juce::Rectangle<int> (sectionWidth, sectionHeight).reduced (4);
    const int lw = layerSize().getWidth();
    const int lh = layerSize().getHeight();
    // Two layers per row, with the spare width split into thirds around them, plus the 4-pixel
    // inset. Layer 3 is the second column of the second row.
    const int x0 = (area.getWidth() - 2 * lw) / 3 + 4;
    return { x0 + (lw + x0) * (layer % 2), 4 + (lh + 4) * (layer / 2), lw, lh };
}
} // namespace korvel
