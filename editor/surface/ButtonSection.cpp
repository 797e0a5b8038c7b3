#include "ButtonSection.h"

#include "MixerLayout.h"
#include "editor/Editor.h"
#include "editor/EditorColours.h"

namespace NsDorna
{
ButtonLayer::ButtonLayer (Editor& e, int id) : editor (e), layerId (id)
{
    for (int i = 0; i < 16; ++i)
    {
        auto b = std::make_unique<MappableDragButton> (editor);
        b->setColour (juce::TextButton::buttonColourId, buttonGrey);
        b->setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        b->setLookAndFeel (&laf);
        b->setControlId (101 + 16 * layerId + i);
        b->setGroupId (MappableButton::surfaceControl);
        editor.state.g_LcdMappable[(size_t) (16 * layerId + i)] = b.get();
        addAndMakeVisible (*b);
        buttons[(size_t) i] = std::move (b);
    }
}

ButtonLayer::~ButtonLayer()
{
    for (auto& b : buttons)
    {
        b->setLookAndFeel (nullptr);
        for (auto& entry : editor.state.g_LcdMappable)
            if (entry == b.get())
                entry = nullptr;
    }
}

void ButtonLayer::paint (juce::Graphics& g)
{
    g.fillAll (bkgGrey);
    g.setColour (g_layerColors[(size_t) layerId]);
    g.drawRoundedRectangle (ButtonLayerLayout::frame().toFloat(), 12.0f, 1.0f);
    // Texts are pulled from the store on every paint; an unchanged text does not repaint.
    for (auto& b : buttons)
    {
        b->updateText();
        setMappableToolTip (b.get());
    }
}

void ButtonLayer::resized()
{
    for (int i = 0; i < 16; ++i)
        buttons[(size_t) i]->setBounds (ButtonLayerLayout::button (i));
}

//==============================================================================
ButtonSection::ButtonSection (Editor& e) : editor (e)
{
    for (int i = 0; i < 5; ++i)
    {
        layers[(size_t) i] = std::make_unique<ButtonLayer> (editor, i);
        addAndMakeVisible (*layers[(size_t) i]);
    }
}

void ButtonSection::paint (juce::Graphics& g) { g.fillAll (bkgGrey); }

void ButtonSection::resized()
{
    for (int i = 0; i < 5; ++i)
        layers[(size_t) i]->setBounds (ButtonLayerLayout::layerInSection (i, getWidth(), getHeight()));
}

void ButtonSection::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showMenu();
}

void ButtonSection::showMenu() { editor.showMenu(); }
} // namespace NsDorna
