/*
 * Paints the surface view and the LCD-button layers into any Graphics as the editor's components
 * paint them, so the setup sheet and the editor show the same pixels. drawSurface lays out
 * MixerLayout for the given size, fills the background and picture, then draws each control in the
 * order the view's children paint, through the InPlace-scoped button and label helpers. Texts come
 * from the scene's textOf callback when set, else from textOfControl for the scene's slot. The
 * editor-only controls (DAW label, slot, send and layer buttons, track box) appear only with
 * editorControls. drawLcdLayer draws one layer's coloured frame and its row of buttons.
 */
#include "SurfaceDrawing.h"

#include "ControlText.h"
#include "LabelFit.h"
#include "MixerLayout.h"
#include "SurfaceFaces.h"
#include "model/ControlIds.h"

namespace korvel
{
namespace
{
using Rect = juce::Rectangle<int>;

// Each control is drawn in its own coordinates, clipped to itself, as a component paints: the same
// pixels, down to the rounding of the curves.
struct InPlace
{
    // Members initialise in declaration order, so state saves the Graphics before the body moves
    // the origin and shrinks the clip; when InPlace goes out of scope state restores both.
    InPlace (juce::Graphics& gr, Rect r) : g (gr), state (gr), local (r.withZeroOrigin())
    {
        g.setOrigin (r.getPosition());
        g.reduceClipRegion (local);
    }
    juce::Graphics& g;
    juce::Graphics::ScopedSaveState state;
    Rect local;
};

// A button of the view with nothing selected: its face, then its text.
void button (juce::Graphics& g, const Typefaces& typefaces, Rect r, const ButtonFace& face, juce::Colour colour,
             const juce::String& text, juce::Colour textColour, bool toggled = false, bool enabled = true)
{
    const InPlace at (g, r);
    ButtonState state;
    state.toggled = toggled;
    state.enabled = enabled;
    drawButtonFace (g, face, at.local.toFloat(), colour, state);
    drawLabel (g, typefaces.regular (maxLabelFontHeight), text, buttonTextBox (at.local).toFloat(),
               textColour.withMultipliedAlpha (enabled ? 1.0f : 0.5f));
}

void label (juce::Graphics& g, const Typefaces& typefaces, Rect r, const juce::String& text, juce::Colour colour)
{
    const InPlace at (g, r);
    drawLabel (g, typefaces.regular (maxLabelFontHeight), text, at.local.toFloat(), colour);
}

// The track selector as the framework's default look draws a combo box.
void trackBox (juce::Graphics& g, const Typefaces& typefaces, Rect r, const juce::String& text)
{
    const auto box = r.toFloat();
    g.setColour (juce::Colour (0xff263238));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colour (ButtonFace::defaultOutline));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);

    // The arrow takes 20 pixels ending 10 short of the right edge, and the text box loses the
    // 1-pixel border plus padding: for a 100 x 24 box at x 0 the arrow spans 70-90 and the text
    // gets x 6, width 60, height 20.
    const Rect arrowZone (r.getRight() - 30, r.getY(), 20, r.getHeight());
    juce::Path arrow;
    arrow.startNewSubPath ((float) arrowZone.getX() + 3.0f, (float) arrowZone.getCentreY() - 2.0f);
    arrow.lineTo ((float) arrowZone.getCentreX(), (float) arrowZone.getCentreY() + 3.0f);
    arrow.lineTo ((float) arrowZone.getRight() - 3.0f, (float) arrowZone.getCentreY() - 2.0f);
    g.setColour (SurfaceFaces::defaultText.withAlpha (0.9f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));

    g.setColour (SurfaceFaces::defaultText);
    // Font height is 85% of the box height, capped at 16: a 24-high box gets 16, a 14-high one
    // 11.9.
    g.setFont (typefaces.regular (std::min (16.0f, (float) r.getHeight() * 0.85f)));
    const Rect textArea (r.getX() + 1 + 5, r.getY() + 1 + 1, r.getWidth() - 30 - 10, r.getHeight() - 2 - 2);
    g.drawFittedText (text, textArea, juce::Justification::centredRight, 1);
}

// Indexed by the clamped track 0-8, so track 8 shows "M".
const char* const tracks[] = { "1", "2", "3", "4", "5", "6", "7", "8", "M" };
} // namespace

juce::String slotSelectorText (const CtlStore& store, int slot)
{
    // Line breaks are removed so the name fits one button line; an empty name falls back to the
    // 1-based slot, so slot 0 shows "1".
    auto name = CtlMode (store.getModeOfSlot (slot)).getName().removeCharacters ("\r\n");
    return name.isEmpty() ? juce::String (slot + 1) : name;
}

void drawSurfaceBackground (juce::Graphics& g, const juce::Image& picture, Rect view)
{
    g.setColour (bkgGrey);
    g.fillRect (view);
    // With no valid picture only the grey fill remains.
    if (picture.isValid())
        g.drawImage (picture, view.toFloat());
}

void drawSurface (juce::Graphics& g, const Typefaces& typefaces, const SurfaceScene& s, int width, int height)
{
    const auto l = MixerLayout::compute (width, height);
    const auto& store = s.store;
    // The scene's 1-based layer is clamped to 1-5, then made a 0-5 index into knob1Cids and
    // mon1Cids: a layer of 0 draws layer 1 and a layer of 7 draws layer 5.
    const int layer = juce::jlimit (1, 5, s.layer) - 1;
    const int track = juce::jlimit (0, 8, s.track);
    const auto text = [&] (int cid) { return s.textOf ? s.textOf (cid) : textOfControl (store, cid, s.slot); };
    const auto slotNode = store.getSlot (s.slot);
    const auto white = SurfaceFaces::defaultText;

    drawSurfaceBackground (g, s.picture, { width, height });

    // In the order the view's children paint.
    if (s.editorControls)
    {
        label (g, typefaces, l.modeLabel, "DAW", surfaceTextColour);
        for (int i = 0; i < 3; ++i)
            button (g, typefaces, l.slotBtns[(size_t) i], SurfaceFaces::round(), buttonGrey, slotSelectorText (store, i), white, i == s.slot);
        for (int i = 0; i < 3; ++i)
            button (g, typefaces, l.sendBtns[(size_t) i], SurfaceFaces::dot(), buttonGrey, {}, white, (int) slotNode.getProperty (Tags::daw (i)) != 0);
        for (int i = 0; i < 5; ++i)
            button (g, typefaces, l.layerBtns[(size_t) i], SurfaceFaces::layer (i), buttonGrey, juce::String (i + 1), white, i == layer);
    }
    for (int i = 0; i < 8; ++i)
        label (g, typefaces, l.trackLabels[(size_t) i], text (knob1Cids[(size_t) layer] + i), juce::Colours::white);
    // Knobs, like the fader below, get a fully transparent fill, so only the face is drawn over
    // the picture.
    for (int i = 0; i < 8; ++i)
        button (g, typefaces, l.knobBtns[(size_t) i], SurfaceFaces::knob(), buttonGrey.withAlpha (0.0f), {}, white);
    for (int i = 0; i < 8; ++i)
        button (g, typefaces, l.monBtns[(size_t) i], SurfaceFaces::plain(), bkgGrey, text (mon1Cids[(size_t) layer] + i), white);
    label (g, typefaces, l.faderLabel, text (faderCidOfTrack (track)), juce::Colours::white);
    button (g, typefaces, l.faderBtn, SurfaceFaces::flat(), buttonGrey.withAlpha (0.0f), {}, white);
    button (g, typefaces, l.faderKeyBtn, SurfaceFaces::plain(), bkgGrey, text (faderKeyCidOfTrack (track)), white);
    for (int i = 0; i < 6; ++i)
        button (g, typefaces, l.sideBtns[(size_t) i], SurfaceFaces::flat(), buttonGrey, text (207 + i), surfaceTextColour);
    if (s.editorControls)
        trackBox (g, typefaces, l.trackBox, tracks[track]);
    // Pedals are drawn enabled only when the slot's mode isMack; otherwise their text is at half
    // alpha.
    const bool pedals = modeOfSlot (store, s.slot).isMack();
    for (int i = 0; i < 2; ++i)
    {
        label (g, typefaces, l.pedalLabels[(size_t) i], juce::String ("PEDAL ") + (i == 0 ? "A" : "B"), juce::Colours::white);
        button (g, typefaces, l.pedalBtns[(size_t) i], SurfaceFaces::round(), buttonGrey, text (213 + i), white, false, pedals);
    }
}

void drawLcdLayerBackground (juce::Graphics& g, int layer, Rect view)
{
    g.setColour (bkgGrey);
    g.fillRect (view);
    // The colour index is clamped to 0-4, but the frame comes from ButtonLayerLayout, not from
    // view.
    g.setColour (lcdLayerColours[(size_t) juce::jlimit (0, 4, layer)]);
    g.drawRoundedRectangle (ButtonLayerLayout::frame().toFloat(), 12.0f, 1.0f);
}

void drawLcdLayer (juce::Graphics& g, const Typefaces& typefaces, const CtlStore& store, int slot, int layer, Rect view)
{
    drawLcdLayerBackground (g, layer, view);
    // Layer n shows the lcdColumns controls starting at firstLcdCid + lcdColumns * n, with texts
    // taken directly from textOfControl.
    for (int i = 0; i < lcdColumns; ++i)
        button (g, typefaces, ButtonLayerLayout::button (i), SurfaceFaces::plain(), buttonGrey,
                textOfControl (store, firstLcdCid + lcdColumns * layer + i, slot), SurfaceFaces::defaultText);
}
} // namespace korvel
