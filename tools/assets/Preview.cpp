#include "Preview.h"

#include "Panel.h"
#include "editor/KorvelLookAndFeel.h"
#include "drawing/MixerLayout.h"

namespace korvel::assets
{
namespace
{
// Fill for most buttons; knob and fader buttons use a fully transparent copy of it, so the picture
// shows through them.
const juce::Colour buttonGrey { 0xff484848 };
using Panel::bkgGrey;

// The whole mock view: every child is created in the constructor and owned by `parts`, and the
// look-and-feel members must stay alive while any child still points at them.
struct Mock : juce::Component
{
    juce::Image picture;
    korvel::KorvelLookAndFeel flat, round, dot, mon, knob;
    // One look per layer button, so that each can carry its own outline-on colour.
    korvel::KorvelLookAndFeel layer[5];
    // Owns every label, button and the combo box, and deletes them with the component.
    juce::OwnedArray<juce::Component> parts;

    Mock (const juce::Image& pic, int w, int h) : picture (pic)
    {
        flat.setOutlineColor (juce::Colours::transparentWhite);
        round.setCornerRadius (7.0f);
        round.setOutlineThick (2.0f);
        dot.setCornerRadius (7.0f);
        dot.setOutlineThick (2.0f);
        dot.setCenterDot (true);
        dot.setOutlineOnColor (juce::Colours::red);
        knob.setOutlineColor (juce::Colours::transparentWhite);
        // Layer i takes Panel::layerColours[i], so that array needs at least five entries.
        for (int i = 0; i < 5; ++i)
        {
            layer[i].setOutlineThick (2.0f);
            layer[i].setCornerRadius (7.0f);
            layer[i].setOutlineOnColor (Panel::layerColours[i]);
        }

        // The same width and height as the picture, so each control lands on the spot where the
        // picture draws it.
        const auto l = korvel::MixerLayout::compute (w, h);
        setSize (w, h);
        addLabel (l.modeLabel, "DAW");
        const char* modes[] = { "Cubase", "Live", "Logic Pro" };
        for (size_t i = 0; i < 3; ++i)
        {
            // Only the first mode button and the first send button start toggled on, so the
            // preview shows one control of each kind in its on state.
            addButton (l.slotBtns[i], modes[i], buttonGrey, round, i == 0);
            addButton (l.sendBtns[i], "", buttonGrey, dot, i == 0);
        }
        for (size_t i = 0; i < 5; ++i)
            addButton (l.layerBtns[i], juce::String ((int) i + 1), buttonGrey, layer[i], i == 0);
        const char* knobTexts[] = { "Pan", "Send A", "Send B", "EQ Gain", "EQ Freq", "Width", "Input", "Master" };
        for (size_t i = 0; i < 8; ++i)
        {
            addLabel (l.trackLabels[i], knobTexts[i]);
            addButton (l.knobBtns[i], "", buttonGrey.withAlpha (0.0f), knob, false);
            addButton (l.monBtns[i], "Mute", bkgGrey, mon, false);
        }
        addLabel (l.faderLabel, "Volume");
        addButton (l.faderBtn, "", buttonGrey.withAlpha (0.0f), flat, false);
        addButton (l.faderKeyBtn, "Select", bkgGrey, mon, false);
        const char* sides[] = { "Undo", "Redo", "Save", "Marker", "Zoom", "Click" };
        for (size_t i = 0; i < 6; ++i)
            addButton (l.sideBtns[i], sides[i], buttonGrey, flat, false);
        // Fully transparent as well: only the picture shows where this button sits.
        addButton (l.funcLinkBtn, "", juce::Colours::transparentBlack, flat, false);
        // One item with id 1, selected without notification, so the box shows "1" and nothing
        // reacts to the selection.
        auto* box = new juce::ComboBox();
        box->addItem ("1", 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setBounds (l.trackBox);
        addAndMakeVisible (parts.add (box));
        for (size_t i = 0; i < 2; ++i)
        {
            addLabel (l.pedalLabels[i], i == 0 ? "PEDAL A" : "PEDAL B");
            addButton (l.pedalBtns[i], "Sustain", buttonGrey, round, false);
        }
    }

    // Detaches every child from its look-and-feel before the members are torn down.
    ~Mock() override
    {
        for (auto* c : parts)
            c->setLookAndFeel (nullptr);
    }

    // Adds a centred white label over rectangle r; `parts` takes ownership.
    void addLabel (juce::Rectangle<int> r, const juce::String& text)
    {
        auto* label = new juce::Label ({}, text);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setBounds (r);
        addAndMakeVisible (parts.add (label));
    }

    // Both colour ids get the same colour, so the fill does not change when the button is toggled;
    // laf must outlive the button.
    void addButton (juce::Rectangle<int> r, const juce::String& text, juce::Colour colour, juce::LookAndFeel& laf, bool on)
    {
        auto* b = new juce::TextButton (text);
        b->setColour (juce::TextButton::buttonColourId, colour);
        b->setColour (juce::TextButton::buttonOnColourId, colour);
        b->setLookAndFeel (&laf);
        b->setToggleState (on, juce::dontSendNotification);
        b->setBounds (r);
        addAndMakeVisible (parts.add (b));
    }

    // Grey goes down first and the picture is stretched over the whole bounds whatever its pixel
    // size, so a picture drawn at twice the view size still fits and any transparency shows grey.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (bkgGrey);
        g.drawImage (picture, getLocalBounds().toFloat());
    }
};
} // namespace

namespace Preview
{
// The snapshot is clipped to the component's bounds and scaled by `scale`: a 100 x 50 view at
// scale 2 gives about a 200 x 100 image.
juce::Image render (const juce::Image& picture, int width, int height, float scale)
{
    Mock mock (picture, width, height);
    return mock.createComponentSnapshot (mock.getLocalBounds(), true, scale);
}
} // namespace Preview
} // namespace korvel::assets
