#pragma once

#include "Typefaces.h"
#include "model/CtlStore.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace korvel
{
// The surface picture among the assets.
inline constexpr const char* surfacePictureName = "bkg/Dorna G2.jpg";

// What the surface view shows: the mapping, the slot whose texts it shows (its selector on), the
// knob layer (1-5) and the fader's track (0-8, 8 the master).
struct SurfaceScene
{
    CtlStore store;
    int slot = 0;
    int layer = 1;
    int track = 0;
    juce::Image picture; // the surface picture; nothing drawn under the buttons without it
    // The editor's own controls: the slot buttons with their send dots, the layer buttons and the
    // track box. A printed sheet leaves them out: they are not on the device.
    bool editorControls = true;
    // The text shown for a control, when not the editor's (textOfControl).
    std::function<juce::String (int cid)> textOf {};
};

// The view's own background: its grey, the picture stretched over it.
void drawSurfaceBackground (juce::Graphics&, const juce::Image& picture, juce::Rectangle<int> view);

// The surface view as the editor draws it with nothing selected, hovered or pressed: the picture
// and every button and label on it, in the view's coordinates (0, 0, width, height), its texts in
// `typefaces` as the editor's look draws them.
void drawSurface (juce::Graphics&, const Typefaces&, const SurfaceScene&, int width, int height);

// The text of slot selector `slot`: the DAW of that slot, or its number without one.
juce::String slotSelectorText (const CtlStore& store, int slot);

// An LCD layer's own background (0-4): its grey and its frame in the layer's colour.
void drawLcdLayerBackground (juce::Graphics&, int layer, juce::Rectangle<int> view);

// LCD layer 0-4 as the editor's BUTTON FUNCTIONS tab draws it, in the layer's coordinates
// (ButtonLayerLayout): the frame and the sixteen buttons with the slot's texts.
void drawLcdLayer (juce::Graphics&, const Typefaces&, const CtlStore& store, int slot, int layer, juce::Rectangle<int> view);
} // namespace korvel
