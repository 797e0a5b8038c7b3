#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace korvel
{
// Where every child of the surface view goes, in the view's own coordinates. The surface picture is
// drawn from the same numbers, so the transparent knob and fader buttons sit on their drawn controls.
struct MixerLayout
{
    using Rect = juce::Rectangle<int>;

    // The view's size in the 850 x 720 editor: 834 x 631 are left inside the margins, the top band
    // and the bottom bar; the outer tabs get 604 x 631 less 2 all round, and their 27-pixel tab bar,
    // 1-pixel outline (none on the tab side) and 2-pixel indent leave 594 x 595.
    static constexpr int editorWidth = 594, editorHeight = 595;

    int gap = 0;            // g: half the free space beside each knob
    Rect topBand;           // knob row
    Rect secondBand;        // MON row, below the knob row
    Rect faderColumn;       // F: the strip left of the rest, down to the bottom

    Rect modeLabel;
    std::array<Rect, 3> slotBtns, sendBtns;
    std::array<Rect, 5> layerBtns;
    std::array<Rect, 8> knobBtns, trackLabels, monBtns;
    Rect faderBtn, faderLabel, faderKeyBtn;
    std::array<Rect, 6> sideBtns;
    Rect funcLinkBtn;       // the LCD area
    Rect trackBox;
    std::array<Rect, 2> pedalLabels, pedalBtns;

    static MixerLayout compute (int width, int height);
};

// The LCD-button views: sixteen buttons in a layer, five layers in the section.
struct ButtonLayerLayout
{
    static constexpr float heightRatio = 0.59f;

    static juce::Rectangle<int> button (int index);   // index 0..15
    static juce::Rectangle<int> frame();               // the layer's rounded outline
    static juce::Rectangle<int> layerSize();           // a layer's own bounds, at (0, 0)
    // Layer index 0..4 inside a section of the given size.
    static juce::Rectangle<int> layerInSection (int layer, int sectionWidth, int sectionHeight);
};
} // namespace korvel
