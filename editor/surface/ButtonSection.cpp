/*
 * Builds the LCD-button area out of five ButtonLayer panels, each owning sixteen
 * MappableDragButtons. Every button of every layer shares the section's single LcdDrag, so a
 * button can be dropped onto a button of another layer. Control ids run sixteen per layer upward
 * from 101. refresh passes the store's mappings and the session's selection down to each button,
 * and buttonFor turns a control id back into its button.
 */
#include "ButtonSection.h"

#include "drawing/MixerLayout.h"
#include "drawing/SurfaceDrawing.h"
#include "drawing/SurfaceFaces.h"
#include "editor/EditorContext.h"
#include "editor/EditorColours.h"
#include "model/ControlIds.h"

namespace korvel
{
ButtonLayer::ButtonLayer (EditorContext& c, LcdDrag& drag, int id) : context (c), layerId (id)
{
    laf.setFace (SurfaceFaces::plain());
    for (int i = 0; i < 16; ++i)
    {
        auto b = std::make_unique<MappableDragButton> (context, drag);
        b->setColour (juce::TextButton::buttonColourId, buttonGrey);
        b->setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        b->setLookAndFeel (&laf);
        // Layer 0 gets ids 101-116 and layer 4 gets 165-180; layer 2's first button, for example,
        // is 101 + 32 = 133.
        b->setControlId (101 + 16 * layerId + i);
        b->setGroupId (MappableButton::surfaceControl);
        // Selected as the press starts, so that a drag starts from the button it selected.
        b->setTriggeredOnMouseDown (true);
        addAndMakeVisible (*b);
        buttons[(size_t) i] = std::move (b);
    }
}

ButtonLayer::~ButtonLayer()
{
    // Detaches laf from each button so that no button still refers to it once the layer goes.
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void ButtonLayer::paint (juce::Graphics& g)
{
    drawLcdLayerBackground (g, layerId, getLocalBounds());
}

void ButtonLayer::refresh()
{
    // Fetched once and shared by all sixteen buttons of the layer.
    const auto store = context.store();
    for (auto& b : buttons)
    {
        b->showMapping (store);
        b->showSelected (context.session.isSelected (b->getControlId()));
    }
}

void ButtonLayer::resized()
{
    for (int i = 0; i < 16; ++i)
        buttons[(size_t) i]->setBounds (ButtonLayerLayout::button (i));
}

//==============================================================================
ButtonSection::ButtonSection (EditorContext& context)
{
    for (int i = 0; i < 5; ++i)
    {
        // Every layer gets the same drag object, which is what lets a drop cross from one layer to
        // another.
        layers[(size_t) i] = std::make_unique<ButtonLayer> (context, drag, i);
        addAndMakeVisible (*layers[(size_t) i]);
    }
    // Done here so that the first view already shows the document and the selection.
    refresh();
}

MappableDragButton* ButtonSection::buttonFor (int cid)
{
    // Any id outside the LCD range gives null, so callers must check the result.
    if (! controlIsLcdButton (cid))
        return nullptr;
    const int i = cid - firstLcdCid;
    // The offset from firstLcdCid splits into the layer (quotient) and the button within it
    // (remainder).
    return &layers[(size_t) (i / lcdColumns)]->getButton (i % lcdColumns);
}

void ButtonSection::refresh()
{
    for (auto& layer : layers)
        layer->refresh();
}

void ButtonSection::paint (juce::Graphics& g) { g.fillAll (bkgGrey); }

void ButtonSection::resized()
{
    for (int i = 0; i < 5; ++i)
        layers[(size_t) i]->setBounds (ButtonLayerLayout::layerInSection (i, getWidth(), getHeight()));
}
} // namespace korvel
