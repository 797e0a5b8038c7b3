/*
 * render paints the panel picture into an RGB image scale times the view size, using the
 * rectangles that MixerLayout computes for that view size. It draws the background and the rounded
 * panel, calls the Panel sections in turn, then derives the lower area for the transport, jog
 * wheel and pedal jacks from the layout. renderCheck copies a finished picture and outlines each
 * layout rectangle in a colour chosen by control kind.
 */
#include "Surface.h"

#include "Panel.h"
#include "Paint.h"

namespace korvel::assets
{
using Paint::RectF;
using Panel::f;

namespace Surface
{
juce::Image render (int width, int height, float scale)
{
    const auto l = korvel::MixerLayout::compute (width, height);
    const float w = (float) width, h = (float) height;

    // Pixel size is rounded: width 800 at scale 2 gives 1600 pixels.
    juce::Image image (juce::Image::RGB, juce::roundToInt (w * scale), juce::roundToInt (h * scale), true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // After this transform, every drawing call below works in view units, not pixels.
    g.addTransform (juce::AffineTransform::scale (scale));

    g.setColour (Panel::bkgGrey);
    g.fillRect (0.0f, 0.0f, w, h);
    // Panel inset one unit on each side, leaving a thin strip of background around it.
    const RectF panel (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    Paint::brushedPanel (g, panel, 10.0f, Panel::panelTop, Panel::panelBottom, 7);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // The faint highlight sits 0.8 inside the black edge, with a radius reduced to match.
    g.drawRoundedRectangle (panel.reduced (0.8f), 9.5f, 0.8f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (panel, 10.0f, 1.0f);

    // Sections paint in this order, so a later one covers an earlier one where they overlap.
    Panel::header (g, l, w);
    Panel::knobRow (g, l);
    Panel::brand (g, l);
    Panel::channelStrip (g, l);
    Panel::layerAndSideKeys (g, l);
    Panel::display (g, l);

    // Below the keys and the display: transport on the left, the jog wheel under the display.
    const float lowerTop = (float) juce::jmax (l.sideBtns[5].getBottom(), l.funcLinkBtn.getBottom()) + 10.0f;
    const float lowerBottom = (float) l.pedalBtns[0].getY() - 14.0f;
    const float jogR = (lowerBottom - lowerTop) * 0.5f - 6.0f;
    // Spans from 18 past the track box to 20 before the link button, inset 4 above and below.
    Panel::transport (g, { (float) l.trackBox.getRight() + 18.0f, lowerTop + 4.0f,
                           (float) l.funcLinkBtn.getX() - 20.0f - ((float) l.trackBox.getRight() + 18.0f), lowerBottom - lowerTop - 8.0f });
    // Centred under the link button, halfway down the lower band.
    Panel::jogWheel (g, { f (l.funcLinkBtn).getCentreX(), (lowerTop + lowerBottom) * 0.5f }, jogR);
    Panel::pedalJacks (g, l, w);
    return image;
}

juce::Image renderCheck (const juce::Image& picture, int width, int height, float scale)
{
    const auto l = korvel::MixerLayout::compute (width, height);
    // Sized from the picture's pixels, while the outlines are placed by the layout for width x
    // height, scaled by `scale`.
    juce::Image image (juce::Image::RGB, picture.getWidth(), picture.getHeight(), true);
    juce::Graphics g (image);
    g.drawImageAt (picture, 0, 0);
    g.addTransform (juce::AffineTransform::scale (scale));

    const auto outline = [&] (juce::Rectangle<int> r, juce::Colour c) {
        g.setColour (c);
        // 1 / scale view units is one image pixel after the scale transform.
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
} // namespace korvel::assets
