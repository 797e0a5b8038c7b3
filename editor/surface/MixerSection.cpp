/*
 * Lays buttons over the surface picture, one for each control it shows, together with the slot,
 * send-flag and layer selectors, a track box and a link to the functions tab. The knob and MON
 * buttons keep fixed places but take new control ids from the session's layer on each refresh. The
 * fader and its key do the same from the session's track. Clicks on selectors call the session's
 * setters or, for send flags, edit the slot node in the store. Clicks on surface controls are left
 * to the main editor.
 */
#include "MixerSection.h"

#include "drawing/Assets.h"
#include "drawing/MixerLayout.h"
#include "drawing/SurfaceDrawing.h"
#include "drawing/SurfaceFaces.h"
#include "editor/EditorContext.h"
#include "editor/EditorColours.h"
#include "model/ControlIds.h"

namespace korvel
{
namespace
{
const juce::String JstrMode { "DAW" };
// The nine entries of the track box; the ninth, "M", follows tracks 1 to 8.
const char* const tracks[] = { "1", "2", "3", "4", "5", "6", "7", "8", "M" };
} // namespace

MixerSection::MixerSection (EditorContext& c) : context (c)
{
    // Loaded once here; paint only draws it.
    picture = getImageFromAssets (prodBkgFileName);

    // Children in the order the paint pass walks them (51 in all).
    modeLabel.setText (JstrMode, juce::dontSendNotification);
    modeLabel.setJustificationType (juce::Justification::centred);
    modeLabel.setColour (juce::Label::textColourId, surfaceTextColour);

    lafFlat.setFace (SurfaceFaces::flat());
    lafRound.setFace (SurfaceFaces::round());
    lafDot.setFace (SurfaceFaces::dot());
    for (size_t i = 0; i < lafLayer.size(); ++i)
        lafLayer[i].setFace (SurfaceFaces::layer ((int) i));
    lafMon.setFace (SurfaceFaces::plain());
    lafKnob.setFace (SurfaceFaces::knob());
    // The labels' texts follow the buttons' rule.
    modeLabel.setLookAndFeel (&lafFlat);
    faderLabel.setLookAndFeel (&lafFlat);
    for (auto& l : trackLabels)
        l.setLookAndFeel (&lafFlat);
    for (auto& l : pedalLabels)
        l.setLookAndFeel (&lafFlat);

    for (int i = 0; i < 3; ++i)
    {
        auto& slot = slotBtns[(size_t) i];
        slot.setButtonText (juce::String (i + 1));
        slot.setColour (juce::TextButton::buttonColourId, buttonGrey);
        slot.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        slot.setGroupId (MappableButton::slotSelector);
        // A slot selector's control id is the slot index 0-2, which buttonClicked passes straight
        // to setSlot.
        slot.setControlId (i);
        slot.setLookAndFeel (&lafRound);
        slot.addListener (this);

        auto& send = sendBtns[(size_t) i];
        send.setColour (juce::TextButton::buttonColourId, buttonGrey);
        send.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        send.setGroupId (MappableButton::sendToggle);
        // A send toggle's control id is the index of the slot whose flag it flips.
        send.setControlId (i);
        send.setLookAndFeel (&lafDot);
        send.addListener (this);
        send.setTooltip ("Slot " + juce::String (i + 1) + " flag of the current slot");
    }
    for (int i = 0; i < 5; ++i)
    {
        auto& layer = layerBtns[(size_t) i];
        layer.setButtonText (juce::String (i + 1));
        layer.setColour (juce::TextButton::buttonColourId, buttonGrey);
        layer.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        // Layer ids are 1-5, matching session.layer(), which is also 1-based.
        layer.setControlId (i + 1);
        layer.setGroupId (MappableButton::layerSelector);
        layer.setLookAndFeel (&lafLayer[(size_t) i]);
        layer.addListener (this);
        layer.setTooltip ("Knob layer " + juce::String (i + 1));
    }

    for (int i = 0; i < 8; ++i)
    {
        auto& label = trackLabels[(size_t) i];
        label.setText (juce::String (i + 1), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setJustificationType (juce::Justification::centred);
        label.setInterceptsMouseClicks (false, false);

        auto& knob = knobBtns[(size_t) i];
        // Fully transparent colours, so the knob drawn in the picture shows through the button.
        knob.setColour (juce::TextButton::buttonColourId, buttonGrey.withAlpha (0.0f));
        knob.setColour (juce::TextButton::buttonOnColourId, buttonGrey.withAlpha (0.0f));
        knob.setLookAndFeel (&lafKnob);
        knob.setAlpha (1.0f);
        // Because of the label, showMapping writes the mapping onto the track label instead of the
        // button's caption.
        knob.setLabel (&label);
        knob.setGroupId (MappableButton::surfaceControl);

        auto& mon = monBtns[(size_t) i];
        mon.setColour (juce::TextButton::buttonColourId, bkgGrey);
        mon.setColour (juce::TextButton::buttonOnColourId, bkgGrey);
        mon.setLookAndFeel (&lafMon);
        mon.setGroupId (MappableButton::surfaceControl);
    }

    faderLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    faderLabel.setJustificationType (juce::Justification::centred);
    faderLabel.setInterceptsMouseClicks (false, false);
    // Transparent in the same way as the knob buttons; its text goes onto faderLabel.
    faderBtn.setColour (juce::TextButton::buttonColourId, buttonGrey.withAlpha (0.0f));
    faderBtn.setColour (juce::TextButton::buttonOnColourId, buttonGrey.withAlpha (0.0f));
    faderBtn.setLookAndFeel (&lafFlat);
    faderBtn.setLabel (&faderLabel);
    faderBtn.setGroupId (MappableButton::surfaceControl);
    faderKeyBtn.setColour (juce::TextButton::buttonColourId, bkgGrey);
    faderKeyBtn.setColour (juce::TextButton::buttonOnColourId, bkgGrey);
    faderKeyBtn.setLookAndFeel (&lafMon);
    faderKeyBtn.setGroupId (MappableButton::surfaceControl);

    trackBox.setJustificationType (juce::Justification::centredRight);
    trackBox.addListener (this);
    for (int i = 0; i < 9; ++i)
        trackBox.addItem (tracks[i], i + 1);
    trackBox.setSelectedItemIndex (0, juce::dontSendNotification);
    trackBox.setTooltip ("Track of the fader");

    for (int i = 0; i < 6; ++i)
    {
        auto& side = sideBtns[(size_t) i];
        side.setColour (juce::TextButton::buttonColourId, buttonGrey);
        side.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        side.setColour (juce::TextButton::textColourOffId, surfaceTextColour);
        side.setColour (juce::TextButton::textColourOnId, surfaceTextColour);
        // The six side buttons take fixed control ids 207-212, whatever the layer or track.
        side.setControlId (207 + i);
        side.setGroupId (MappableButton::surfaceControl);
        side.setLookAndFeel (&lafFlat);
        // The section listens to these buttons, but buttonClicked leaves surface controls to the
        // main editor.
        side.addListener (this);
    }

    funcLinkBtn.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    funcLinkBtn.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    funcLinkBtn.setLookAndFeel (&lafFlat);
    funcLinkBtn.addListener (this);
    // Its click switches the enclosing tabs (see buttonClicked) and maps no control.
    funcLinkBtn.setTooltip ("BUTTON FUNCTIONS");

    for (int i = 0; i < 2; ++i)
    {
        auto& label = pedalLabels[(size_t) i];
        label.setText (juce::String ("PEDAL ") + (i == 0 ? "A" : "B"), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setJustificationType (juce::Justification::centred);

        auto& pedal = pedalBtns[(size_t) i];
        pedal.setColour (juce::TextButton::buttonColourId, buttonGrey);
        pedal.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        pedal.setLookAndFeel (&lafRound);
        pedal.setGroupId (MappableButton::surfaceControl);
        // The pedals take the fixed ids 213 and 214.
        pedal.setControlId (213 + i);
    }

    // The children in the order the paint pass walks them.
    addAndMakeVisible (modeLabel);
    for (auto* group : { &slotBtns, &sendBtns })
        for (auto& b : *group)
            addAndMakeVisible (b);
    for (auto& b : layerBtns)
        addAndMakeVisible (b);
    for (auto& l : trackLabels)
        addAndMakeVisible (l);
    for (auto* group : { &knobBtns, &monBtns })
        for (auto& b : *group)
            addAndMakeVisible (b);
    addAndMakeVisible (faderLabel);
    addAndMakeVisible (faderBtn);
    addAndMakeVisible (faderKeyBtn);
    for (auto& b : sideBtns)
        addAndMakeVisible (b);
    addAndMakeVisible (funcLinkBtn);
    addAndMakeVisible (trackBox);
    for (auto& l : pedalLabels)
        addAndMakeVisible (l);
    for (auto& b : pedalBtns)
        addAndMakeVisible (b);
    // Added hidden and last, so that when it shows it lies above every control.
    addChildComponent (noDawNotice);
    // Catches any child added or dropped without numChildren being updated.
    jassert (getNumChildComponents() == numChildren);
    refresh();
}

MixerSection::~MixerSection()
{
    // Clears every child's look-and-feel, so that none still refers to one of this section's
    // faces.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void MixerSection::paint (juce::Graphics& g)
{
    drawSurfaceBackground (g, picture, getLocalBounds());
}

juce::Array<MappableButton*> MixerSection::controlButtons()
{
    juce::Array<MappableButton*> all;
    // Only group-4 buttons count: knobs, MON buttons, fader, fader key, side buttons and pedals,
    // in child order. Selectors and the link button are left out.
    for (auto* child : getChildren())
        if (auto* b = dynamic_cast<MappableButton*> (child); b != nullptr && b->getGroupId() == MappableButton::surfaceControl)
            all.add (b);
    return all;
}

void MixerSection::refresh()
{
    const auto& session = context.session;
    const auto store = context.store();
    const int current = session.slot();
    const auto mode = session.mode();

    for (int i = 0; i < 3; ++i)
    {
        auto& slot = slotBtns[(size_t) i];
        slot.setLabelText (slotSelectorText (store, i));
        slot.showSelected (i == current);
        // The send flags belong to the current slot; for example, with slot 1 current, send button
        // 2 shows daw(2) of slot 1's node.
        sendBtns[(size_t) i].showSelected ((int) store.getSlot (current).getProperty (Tags::daw (i)) != 0);
    }
    for (int i = 0; i < 5; ++i)
        layerBtns[(size_t) i].showSelected (i + 1 == session.layer());

    // session.layer() is 1-based, so layer 1 reads element 0 of the id tables; layer 3 gives the
    // knobs knob1Cids[2] through knob1Cids[2] + 7.
    const int layer = session.layer() - 1;
    for (int i = 0; i < 8; ++i)
    {
        // The ids are reassigned before showMapping runs below, so the mappings shown are those of
        // the current layer.
        knobBtns[(size_t) i].setControlId (knob1Cids[(size_t) layer] + i);
        monBtns[(size_t) i].setControlId (mon1Cids[(size_t) layer] + i);
    }
    const int track = session.track();
    faderBtn.setControlId (faderCidOfTrack (track));
    faderKeyBtn.setControlId (faderKeyCidOfTrack (track));
    // Set without notification, so this does not come back through comboBoxChanged.
    if (trackBox.getSelectedItemIndex() != track)
        trackBox.setSelectedItemIndex (track, juce::dontSendNotification);
    for (auto& pedal : pedalBtns)
        pedal.setEnabled (mode.isMack());
    // -1 hides the notice; otherwise it names the current slot that has no DAW.
    noDawNotice.showFor (mode.isValid() ? -1 : current);

    for (auto* b : controlButtons())
    {
        b->showMapping (store);
        // These are the same showMapping and showSelected calls the LCD layers make, applied here
        // to every control button of the picture.
        b->showSelected (session.isSelected (b->getControlId()));
    }
}

void MixerSection::resized()
{
    // Every child's place comes from one computed layout for the current size.
    const auto l = MixerLayout::compute (getWidth(), getHeight());
    modeLabel.setBounds (l.modeLabel);
    for (size_t i = 0; i < 3; ++i)
    {
        slotBtns[i].setBounds (l.slotBtns[i]);
        sendBtns[i].setBounds (l.sendBtns[i]);
    }
    for (size_t i = 0; i < 5; ++i)
        layerBtns[i].setBounds (l.layerBtns[i]);
    for (size_t i = 0; i < 8; ++i)
    {
        knobBtns[i].setBounds (l.knobBtns[i]);
        trackLabels[i].setBounds (l.trackLabels[i]);
        monBtns[i].setBounds (l.monBtns[i]);
    }
    faderBtn.setBounds (l.faderBtn);
    faderLabel.setBounds (l.faderLabel);
    faderKeyBtn.setBounds (l.faderKeyBtn);
    for (size_t i = 0; i < 6; ++i)
        sideBtns[i].setBounds (l.sideBtns[i]);
    funcLinkBtn.setBounds (l.funcLinkBtn);
    // Keeps the notice's fixed size and centres it, whatever size the picture has.
    noDawNotice.setBounds (getLocalBounds().withSizeKeepingCentre (NoDawNotice::width, NoDawNotice::height));
    trackBox.setBounds (l.trackBox);
    for (size_t i = 0; i < 2; ++i)
    {
        pedalLabels[i].setBounds (l.pedalLabels[i]);
        pedalBtns[i].setBounds (l.pedalBtns[i]);
    }
}

void MixerSection::buttonClicked (juce::Button* button)
{
    if (button == &funcLinkBtn)
    {
        // Tab index 1 of the nearest enclosing TabbedComponent; without one, the click does
        // nothing.
        if (auto* tabs = findParentComponentOfClass<juce::TabbedComponent>())
            tabs->setCurrentTabIndex (1, true);
        return;
    }

    // Only MappableButtons carry a group; any other button is ignored.
    auto* b = dynamic_cast<MappableButton*> (button);
    if (b == nullptr)
        return;

    auto& session = context.session;
    switch (b->getGroupId())
    {
        case MappableButton::slotSelector:
            session.setSlot (b->getControlId());
            break;
        case MappableButton::sendToggle:
        {
            // The toggle's control id is the flag's slot, and the flag is read from the current
            // slot's node.
            const int i = b->getControlId();
            const int slot = session.slot();
            auto slotNode = context.store().getSlot (slot);
            // A slot's own flag cannot be cleared.
            if (i != slot && slotNode.isValid())
            {
                context.editAsOne ("Send Flag", [&] (juce::UndoManager& um) {
                    // Flips between 0 and 1; any non-zero value counts as set and becomes 0.
                    slotNode.setProperty (Tags::daw (i), (int) slotNode.getProperty (Tags::daw (i)) != 0 ? 0 : 1, &um);
                });
            }
            break;
        }
        case MappableButton::layerSelector:
            session.setLayer (b->getControlId());
            break;
        default:
            break; // the main editor selects surface controls
    }
}

void MixerSection::comboBoxChanged (juce::ComboBox* box)
{
    // An index of -1, meaning no item is chosen, would not be a track, so it is skipped.
    if (box == &trackBox && trackBox.getSelectedItemIndex() >= 0)
        context.session.setTrack (trackBox.getSelectedItemIndex());
}
} // namespace korvel
