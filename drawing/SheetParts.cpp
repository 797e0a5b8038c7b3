/*
 * Draws the surface in the sheet's light ink: white ground, grey outlines and dark text, placed by
 * MixerLayout::compute for the given width and height. The local button and label each draw in
 * their own coordinates, clipped to their box, with the shared button face and label fitting.
 * drawLightSurface calls them for each control and gets every text from the textOf callback by
 * control id. jogCentre places the wheel between the side buttons or LCD key block and the pedals,
 * and jogLabel reuses it so the text lands on the drawn wheel.
 */
#include "SheetParts.h"

#include "ButtonFace.h"
#include "LabelFit.h"
#include "MixerLayout.h"

namespace korvel::SheetParts
{
namespace
{
using Rect = juce::Rectangle<int>;

// ink is for texts, line for outlines, and faint for the sixteen LCD keys so they stay behind the
// rest.
const juce::Colour ink { 0xff202020 }, line { 0xff8a8a8a }, faint { 0xff9a9a9a }, white { juce::Colours::white };

juce::Point<float> jogCentre (const MixerLayout& l, float& radius)
{
    // The wheel fills the gap below the lower of the last side button and the LCD block (plus 10)
    // down to 14 above the first pedal, less 6 of radius: top 400 and bottom 600 give radius 94
    // and centre y 500.
    const float top = (float) juce::jmax (l.sideBtns[5].getBottom(), l.funcLinkBtn.getBottom()) + 10.0f;
    const float bottom = (float) l.pedalBtns[0].getY() - 14.0f;
    radius = (bottom - top) * 0.5f - 6.0f;
    return { l.funcLinkBtn.toFloat().getCentreX(), (top + bottom) * 0.5f };
}
} // namespace

Rect jogLabel (int width, int height)
{
    float radius = 0.0f;
    const auto c = jogCentre (MixerLayout::compute (width, height), radius);
    // jogLabel gets only a size, so it computes the layout again; the 84 x 25 box is centred on
    // the same wheel drawLightSurface strokes.
    return Rect (84, 25).withCentre (c.toInt());
}

void button (juce::Graphics& g, const Typefaces& typefaces, Rect r, juce::Colour fill, juce::Colour outline, const juce::String& text,
             juce::Colour textColour, bool enabled)
{
    // The saved state restores the origin and clip on return, so the next control is drawn in
    // surface coordinates again.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (r.getPosition());
    const auto local = r.withZeroOrigin();
    g.reduceClipRegion (local);
    ButtonFace face;
    face.outline = outline;
    ButtonState s;
    s.enabled = enabled;
    drawButtonFace (g, face, local.toFloat(), fill, s);
    drawLabel (g, typefaces.regular (maxLabelFontHeight), text, buttonTextBox (local).toFloat(),
               textColour.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
}

void label (juce::Graphics& g, const Typefaces& typefaces, Rect r, const juce::String& text, juce::Colour colour)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (r.getPosition());
    g.reduceClipRegion (r.withZeroOrigin());
    drawLabel (g, typefaces.regular (maxLabelFontHeight), text, r.withZeroOrigin().toFloat(), colour);
}

void drawLightSurface (juce::Graphics& g, const Typefaces& typefaces, const TextOf& textOf, bool pedalsWork, int width, int height)
{
    const auto l = MixerLayout::compute (width, height);
    g.setColour (white);
    g.fillRect (0, 0, width, height);
    g.setColour (line);
    g.drawRoundedRectangle (Rect (width, height).toFloat().reduced (1.0f), 10.0f, 1.5f);

    for (int i = 0; i < 8; ++i)
    {
        // Knob texts come from ids 1-8 and their MON buttons from 10-17, one of each per column.
        label (g, typefaces, l.trackLabels[(size_t) i], textOf (1 + i), ink);
        g.setColour (line);
        g.drawEllipse (l.knobBtns[(size_t) i].toFloat().reduced (5.0f), 1.5f);
        button (g, typefaces, l.monBtns[(size_t) i], white, line, textOf (10 + i), ink);
    }

    // The fader's travel, a slot with its cap at the bottom.
    const auto travel = l.faderBtn.toFloat();
    g.setColour (line);
    g.drawLine (travel.getCentreX(), travel.getY() + 4.0f, travel.getCentreX(), travel.getBottom() - 4.0f, 2.0f);
    g.drawRoundedRectangle (juce::Rectangle<float> (travel.getWidth() * 0.6f, 9.0f).withCentre ({ travel.getCentreX(), travel.getBottom() - 10.0f }),
                            2.0f, 1.5f);
    label (g, typefaces, l.faderLabel, textOf (19), ink);
    button (g, typefaces, l.faderKeyBtn, white, line, textOf (28), ink);

    for (int i = 0; i < 6; ++i)
        button (g, typefaces, l.sideBtns[(size_t) i], white, line, textOf (207 + i), ink);

    // The LCD keys: their texts are in the LCD layers.
    const auto lcd = l.funcLinkBtn.toFloat();
    g.setColour (line);
    g.drawRoundedRectangle (lcd.reduced (2.0f), 6.0f, 1.0f);
    // Each key's side is a quarter of the block's width inside a 2-pixel border; key i sits in
    // column i % 4 and row i / 4, so with width 204 key 5 starts 52 right and 52 down.
    const float key = (lcd.getWidth() - 4.0f) / 4.0f;
    g.setColour (faint);
    for (int i = 0; i < 16; ++i)
        g.drawRoundedRectangle (juce::Rectangle<float> (lcd.getX() + 2.0f + key * (float) (i % 4), lcd.getY() + 2.0f + key * (float) (i / 4), key, key)
                                    .reduced (6.0f),
                                3.0f, 1.0f);
    float radius = 0.0f;
    const auto centre = jogCentre (l, radius);
    g.setColour (line);
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 1.5f);
    label (g, typefaces, jogLabel (width, height), textOf (9), ink);

    for (int i = 0; i < 2; ++i)
    {
        label (g, typefaces, l.pedalLabels[(size_t) i], juce::String ("PEDAL ") + (i == 0 ? "A" : "B"), ink);
        // With pedalsWork false the pedal buttons are drawn disabled, their text at half alpha.
        button (g, typefaces, l.pedalBtns[(size_t) i], white, line, textOf (213 + i), ink, pedalsWork);
    }
}
} // namespace korvel::SheetParts
