/*
 * Checks MixerLayout::compute, which turns a surface width and height into the rectangles of every
 * control, and ButtonLayerLayout, which places a four-by-four button grid and its layers in a
 * section. One table checks the controls whose sizes come from fractions and truncating divisions
 * at two sizes. Other checks cover rows and columns at the editor size, show that no two of the 51
 * rectangles overlap, and confirm that each one fits inside the surface.
 */
#include "drawing/MixerLayout.h"

#include <gtest/gtest.h>

using korvel::ButtonLayerLayout;
using korvel::MixerLayout;
using R = juce::Rectangle<int>;

// The rules with fractions and truncating divisions, at the size the editor gives the surface view
// (850 x 720 less the margins, the top band, the bottom bar and the outer tabs' bar, outline and indent)
// and at a larger one.
TEST (MixerLayout, SingleControlsAtTwoSizes)
{
    // One row per surface size: the expected gap and the rectangles that depend most on rounding.
    const struct
    {
        int w, h, gap;
        // At 594 x 595 the fader column starts at 87 + 51 = 138, just under both bands, and runs
        // to the bottom (138 + 457 = 595); at 800 x 700 it is 203 + 497 = 700.
        R faderColumn, modeLabel, fader, faderLabel, faderKey, funcLink, trackBox, pedalLabel1, pedalBtn0;
    } cases[] = {
        // g = (73 - 42) / 2; x0 = 99; F less 15 all round = (15, 153, 42, 427): 427 * 0.19 = 81.13,
        // 42 * 1.07 = 44.94; 0.566 W = 336.2, 0.299 H = 177.9, 0.359 H = 213.6.
        { 594, 595, 15, { 0, 138, 72, 457 }, { 55, 2, 36, 26 }, { 15, 153, 44, 81 }, { 11, 128, 52, 25 },
          { 11, 236, 52, 25 }, { 336, 177, 213, 213 }, { 6, 503, 72, 25 }, { 336, 569, 54, 25 }, { 198, 569, 70, 25 } },
        // g = (99 - 42) / 2 = 28; x0 = 176, 176 - 36.4 - 14 = 125.6; 441 * 0.19 = 83.79.
        { 800, 700, 28, { 0, 203, 98, 497 }, { 125, 2, 36, 26 }, { 28, 231, 44, 83 }, { 24, 206, 52, 25 },
          { 24, 316, 52, 25 }, { 452, 209, 251, 251 }, { 6, 581, 72, 25 }, { 472, 674, 54, 25 }, { 266, 674, 70, 25 } },
    };
    for (const auto& c : cases)
    {
        // Labels any failure with the size under test, since both rows share the same assertions.
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto l = MixerLayout::compute (c.w, c.h);
        EXPECT_EQ (l.gap, c.gap);
        EXPECT_EQ (l.faderColumn, c.faderColumn);
        EXPECT_EQ (l.modeLabel, c.modeLabel);
        EXPECT_EQ (l.faderBtn, c.fader);
        EXPECT_EQ (l.faderLabel, c.faderLabel);
        EXPECT_EQ (l.faderKeyBtn, c.faderKey);
        EXPECT_EQ (l.funcLinkBtn, c.funcLink);
        EXPECT_EQ (l.trackBox, c.trackBox);
        EXPECT_EQ (l.pedalLabels[1], c.pedalLabel1);
        EXPECT_EQ (l.pedalBtns[0], c.pedalBtn0);
    }
}

TEST (MixerLayout, RowsAndColumnsAtEditorSize)
{
    const auto l = MixerLayout::compute (594, 595);
    EXPECT_EQ (l.topBand, R (0, 0, 594, 87));
    EXPECT_EQ (l.secondBand, R (0, 87, 594, 51));

    // The slots step by 142, so each one starts 30 past the end of the one before.
    const R slots[] = { { 99, 2, 112, 24 }, { 241, 2, 112, 24 }, { 383, 2, 112, 24 } };
    // Integer division makes 17 / 3 = 5, so the first send sits at 99 + 112 + 5 = 216, five past
    // its slot's right edge.
    const R sends[] = { { 216, 7, 13, 13 }, { 358, 7, 13, 13 }, { 500, 7, 13, 13 } };  // + 112 + 17 / 3
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (l.slotBtns[i], slots[i]) << i;
        EXPECT_EQ (l.sendBtns[i], sends[i]) << i;
    }

    const R layers[] = { { 147, 237, 30, 30 }, { 147, 273, 30, 30 }, { 147, 309, 30, 30 },
                         { 198, 180, 45, 45 }, { 257, 180, 45, 45 } };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (l.layerBtns[i], layers[i]) << i;

    for (size_t i = 0; i < 8; ++i)
    {
        // Knobs step by 72 (42 wide plus twice the gap of 15). The label and MON button under each
        // one are 10 wider and start 5 to the left, so they stay centred on it.
        const int c = 18 + 72 * (int) i;  // 3 + 42 i + 15 (2 i + 1); 3.8 * 15 = 57
        EXPECT_EQ (l.knobBtns[i], R (c, 57, 42, 42)) << i;
        EXPECT_EQ (l.trackLabels[i], R (c - 5, 32, 52, 25)) << i;
        EXPECT_EQ (l.monBtns[i], R (c - 5, 101, 52, 25)) << i;
    }

    const R sides[] = { { 199, 235, 45, 45 }, { 258, 235, 45, 45 }, { 199, 288, 45, 45 },
                        { 258, 288, 45, 45 }, { 199, 341, 45, 45 }, { 258, 341, 45, 45 } };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (l.sideBtns[i], sides[i]) << i;
    EXPECT_EQ (l.pedalLabels[0], R (138, 569, 54, 25));
    EXPECT_EQ (l.pedalBtns[1], R (396, 569, 70, 25));

    // At another size the knob row moves with the gap (3.8 * 28 = 106.4), the fixed keys stay.
    const auto wide = MixerLayout::compute (800, 700);
    EXPECT_EQ (wide.knobBtns[7], R (717, 106, 42, 42));
    EXPECT_EQ (wide.monBtns[0], R (26, 150, 52, 25));
    EXPECT_EQ (wide.sendBtns[0].getX(), 302);  // 176 + 112 + 43 / 3
    // The side buttons do not depend on the size, so the larger surface must give the same
    // rectangle as the editor size.
    EXPECT_EQ (wide.sideBtns[5], sides[5]);
}

TEST (MixerLayout, EditorSizeHasNoOverlaps)
{
    const auto l = MixerLayout::compute (594, 595);
    // Six single controls plus 3 + 3 + 5 + 8 + 8 + 8 + 6 + 2 + 2 = 45 from the arrays make the 51
    // checked below.
    juce::Array<R> all { l.modeLabel, l.faderBtn, l.faderLabel, l.faderKeyBtn, l.funcLinkBtn, l.trackBox };
    all.addArray (l.slotBtns.data(), 3);
    all.addArray (l.sendBtns.data(), 3);
    all.addArray (l.layerBtns.data(), 5);
    all.addArray (l.knobBtns.data(), 8);
    all.addArray (l.trackLabels.data(), 8);
    all.addArray (l.monBtns.data(), 8);
    all.addArray (l.sideBtns.data(), 6);
    all.addArray (l.pedalLabels.data(), 2);
    all.addArray (l.pedalBtns.data(), 2);
    ASSERT_EQ (all.size(), 51);  // one per child of the view

    // A rectangle at the origin the size of the surface; every control must lie wholly inside it.
    const R section (594, 595);
    for (int i = 0; i < all.size(); ++i)
    {
        EXPECT_TRUE (section.contains (all[i])) << all[i].toString();
        // Starting j after i checks each unordered pair once: 51 * 50 / 2 = 1275 checks.
        for (int j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE (all[i].intersects (all[j])) << all[i].toString() << " / " << all[j].toString();
    }
}

TEST (ButtonLayerLayout, FourByFourButtonsAndFiveLayers)
{
    EXPECT_EQ (ButtonLayerLayout::button (0), R (6, 6, 60, 35));
    // Index 5 sits one step right and one down from index 0: 66 across (60 + 6) and 41 down (35 +
    // 6). Index 15 is three steps each way, at 6 + 198 = 204 and 6 + 123 = 129.
    EXPECT_EQ (ButtonLayerLayout::button (5), R (72, 47, 60, 35));
    EXPECT_EQ (ButtonLayerLayout::button (15), R (204, 129, 60, 35));
    EXPECT_EQ (ButtonLayerLayout::frame(), R (1, 1, 269, 168));
    EXPECT_TRUE (ButtonLayerLayout::frame().contains (ButtonLayerLayout::button (15)));

    // 600 wide: 592 inside the margin, (592 - 544) / 3 + 4 = 20 beside each layer.
    EXPECT_EQ (ButtonLayerLayout::layerInSection (0, 600, 560), R (20, 4, 272, 171));
    // The second layer starts at 20 + 272 + 20 = 312, with the same 20 between the layers as at
    // the edge.
    EXPECT_EQ (ButtonLayerLayout::layerInSection (1, 600, 560), R (312, 4, 272, 171));
    // Rows step by 171 + 4 = 175, so index 4 lands two rows down at 4 + 350 = 354, in the first
    // column. This fits two layers to a row.
    EXPECT_EQ (ButtonLayerLayout::layerInSection (4, 600, 560), R (20, 354, 272, 171));
}
