#include "MixerSection.h"

#include "MixerLayout.h"
#include "editor/Assets.h"
#include "editor/Editor.h"
#include "editor/EditorColours.h"
#include "model/ControlIds.h"

namespace NsDorna
{
namespace
{
const juce::String JstrMode { "DAW" };
const char* const tracks[] = { "1", "2", "3", "4", "5", "6", "7", "8", "M" };
} // namespace

MixerSection::MixerSection (Editor& e) : editor (e)
{
    auto& s = editor.state;
    // The device-link timer starts with the surface view: from now on the link keeps the Dorna in
    // step with the mapping.
    editor.host().getDeviceLink().start();
    picture = getImageFromAssets (prodBkgFileName);

    // Children in the order the paint pass walks them (51 in all).
    modeLabel.setText (JstrMode, juce::dontSendNotification);
    modeLabel.setJustificationType (juce::Justification::centred);
    modeLabel.setColour (juce::Label::textColourId, g_textColor);

    lafFlat.setOutlineColor (juce::Colours::transparentWhite);
    lafRound.setCornerRadius (7.0f);
    lafRound.setOutlineThick (2.0f);
    lafDot.setCornerRadius (7.0f);
    lafDot.setOutlineThick (2.0f);
    lafDot.setCenterDot (true);
    lafDot.setOutlineOnColor (juce::Colours::red);
    for (size_t i = 0; i < lafLayer.size(); ++i)
    {
        lafLayer[i].setOutlineThick (2.0f);
        lafLayer[i].setCornerRadius (7.0f);
        lafLayer[i].setOutlineOnColor (g_layerColors[i]);
    }
    lafKnob.setOutlineColor (juce::Colours::transparentWhite);

    for (int i = 0; i < 3; ++i)
    {
        auto& slot = slotBtns[(size_t) i];
        slot.setButtonText (juce::String (i + 1));
        slot.setColour (juce::TextButton::buttonColourId, buttonGrey);
        slot.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        slot.setGroupId (MappableButton::slotSelector);
        slot.setControlId (i);
        slot.getIntValueObject() = s.g_daw_indexes[(size_t) i];
        slot.setLookAndFeel (&lafRound);
        slot.addListener (this);

        auto& send = sendBtns[(size_t) i];
        send.setColour (juce::TextButton::buttonColourId, buttonGrey);
        send.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        send.setGroupId (MappableButton::sendToggle);
        send.setControlId (i);
        send.setLookAndFeel (&lafDot);
        send.addListener (this);
        send.setToggleState (s.g_slotSendSettings[(size_t) s.g_iSlot][(size_t) i] != 0, juce::dontSendNotification);
        send.setTooltip ("Slot " + juce::String (i + 1) + " flag of the current slot");
    }
    currSlotBtn = &slotBtns[(size_t) s.g_iSlot];
    currSlotBtn->setToggleState (true, juce::dontSendNotification);

    for (int i = 0; i < 5; ++i)
    {
        auto& layer = layerBtns[(size_t) i];
        layer.setButtonText (juce::String (i + 1));
        layer.setColour (juce::TextButton::buttonColourId, buttonGrey);
        layer.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        layer.setControlId (i + 1);
        layer.setGroupId (MappableButton::layerSelector);
        layer.setLookAndFeel (&lafLayer[(size_t) i]);
        layer.addListener (this);
        layer.setTooltip ("Knob layer " + juce::String (i + 1));
    }

    const auto store = editor.store();
    for (int i = 0; i < 8; ++i)
    {
        auto& label = trackLabels[(size_t) i];
        label.setText (juce::String (i + 1), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setJustificationType (juce::Justification::centred);
        label.setInterceptsMouseClicks (false, false);

        auto& knob = knobBtns[(size_t) i];
        knob.setColour (juce::TextButton::buttonColourId, buttonGrey.withAlpha (0.0f));
        knob.setColour (juce::TextButton::buttonOnColourId, buttonGrey.withAlpha (0.0f));
        knob.setLookAndFeel (&lafKnob);
        knob.setAlpha (1.0f);
        knob.setLabel (&label);
        knob.setControlId (knob1Cids[(size_t) s.g_layer_id - 1] + i);
        knob.setGroupId (MappableButton::surfaceControl);
        knob.setMapping (store.getControl (knob.getControlId()));

        auto& mon = monBtns[(size_t) i];
        mon.setColour (juce::TextButton::buttonColourId, bkgGrey);
        mon.setColour (juce::TextButton::buttonOnColourId, bkgGrey);
        mon.setLookAndFeel (&lafMon);
        mon.setControlId (mon1Cids[(size_t) s.g_layer_id - 1] + i);
        mon.setGroupId (MappableButton::surfaceControl);
        mon.setMapping (store.getControl (mon.getControlId()));
    }

    faderLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    faderLabel.setJustificationType (juce::Justification::centred);
    faderLabel.setInterceptsMouseClicks (false, false);
    faderBtn.setColour (juce::TextButton::buttonColourId, buttonGrey.withAlpha (0.0f));
    faderBtn.setColour (juce::TextButton::buttonOnColourId, buttonGrey.withAlpha (0.0f));
    faderBtn.setLookAndFeel (&lafFlat);
    faderBtn.setLabel (&faderLabel);
    faderBtn.setGroupId (MappableButton::surfaceControl);
    faderBtn.setControlId (19);
    faderBtn.setMapping (store.getControl (19));
    faderKeyBtn.setColour (juce::TextButton::buttonColourId, bkgGrey);
    faderKeyBtn.setColour (juce::TextButton::buttonOnColourId, bkgGrey);
    faderKeyBtn.setLookAndFeel (&lafMon);
    faderKeyBtn.setGroupId (MappableButton::surfaceControl);
    faderKeyBtn.setControlId (28);
    faderKeyBtn.setMapping (store.getControl (28));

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
        side.setColour (juce::TextButton::textColourOffId, g_textColor);
        side.setColour (juce::TextButton::textColourOnId, g_textColor);
        side.setControlId (207 + i);
        side.setGroupId (MappableButton::surfaceControl);
        side.setLookAndFeel (&lafFlat);
        side.addListener (this);
    }

    funcLinkBtn.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    funcLinkBtn.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    funcLinkBtn.setLookAndFeel (&lafFlat);
    funcLinkBtn.addListener (this);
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
        pedal.setControlId (213 + i);
        pedal.setMapping (store.getControl (213 + i));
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
    jassert (getNumChildComponents() == numChildren);

    layerBtns[(size_t) s.g_layer_id - 1].setToggleState (true, juce::dontSendNotification);
}

MixerSection::~MixerSection()
{
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void MixerSection::paint (juce::Graphics& g)
{
    g.fillAll (bkgGrey);
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());

    auto& s = editor.state;
    if (currSlotBtn != nullptr)
    {
        const int slot = currSlotBtn->getControlId();
        const int m = s.g_daw_indexes[(size_t) slot];
        if (m >= 1 && (currSlotBtn->getIntValue() != m || s.g_updDawText))
        {
            currSlotBtn->getIntValueObject() = m;
            slotBtns[(size_t) slot].setButtonText (CtlMode (m).getName().removeCharacters ("\r\n"));
            s.g_updDawText = false;
        }
    }

    // Texts and tooltips are pulled from the store on every paint; an unchanged text repaints nothing.
    for (auto* child : getChildren())
        if (auto* b = dynamic_cast<MappableButton*> (child); b != nullptr && b->getGroupId() == MappableButton::surfaceControl)
        {
            b->updateText();
            setMappableToolTip (b);
        }
}

void MixerSection::resized()
{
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
    trackBox.setBounds (l.trackBox);
    for (size_t i = 0; i < 2; ++i)
    {
        pedalLabels[i].setBounds (l.pedalLabels[i]);
        pedalBtns[i].setBounds (l.pedalBtns[i]);
    }
}

void MixerSection::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showMenu();
}

void MixerSection::stabilizeControls() { editor.stabilizeControls(); }

void MixerSection::showMenu() { editor.showMenu(); }

void MixerSection::buttonClicked (juce::Button* button)
{
    auto& s = editor.state;
    if (button == &funcLinkBtn)
    {
        if (auto* tabs = findParentComponentOfClass<juce::TabbedComponent>())
            tabs->setCurrentTabIndex (1, true);
        return;
    }

    auto* b = dynamic_cast<MappableButton*> (button);
    if (b == nullptr)
        return;

    switch (b->getGroupId())
    {
        case MappableButton::slotSelector:
        {
            if (currSlotBtn != nullptr)
                currSlotBtn->setToggleState (false, juce::dontSendNotification);
            currSlotBtn = b;
            currSlotBtn->setToggleState (true, juce::dontSendNotification);
            s.g_iSlot = b->getControlId();
            editor.host().setSlotIndex (s.g_iSlot);
            stabilizeControls();
            if (auto* grand = getParentComponent() != nullptr ? getParentComponent()->getParentComponent() : nullptr)
                grand->repaint();
            break;
        }
        case MappableButton::sendToggle:
        {
            const int i = b->getControlId();
            if (i == s.g_iSlot)
            {
                // A slot's own flag cannot be cleared.
                b->setToggleState (s.g_slotSendSettings[(size_t) s.g_iSlot][(size_t) i] != 0, juce::dontSendNotification);
                break;
            }
            auto& flag = s.g_slotSendSettings[(size_t) s.g_iSlot][(size_t) i];
            flag = flag != 0 ? 0 : 1;
            editor.beginAction ("Send Flag");
            editor.store().getSlot (s.g_iSlot).setProperty (Tags::daw (i), flag, &editor.undoManager());
            b->setToggleState (flag != 0, juce::dontSendNotification);
            break;
        }
        case MappableButton::layerSelector:
            selectLayer (b->getControlId());
            break;
        default:
            break; // the main editor selects surface controls
    }
}

void MixerSection::selectLayer (int d)
{
    auto& s = editor.state;
    layerBtns[(size_t) s.g_layer_id - 1].setToggleState (false, juce::dontSendNotification);
    s.g_layer_id = d;
    layerBtns[(size_t) d - 1].setToggleState (true, juce::dontSendNotification);
    const auto store = editor.store();
    for (int i = 0; i < 8; ++i)
    {
        knobBtns[(size_t) i].setMapping (store.getControl (knob1Cids[(size_t) d - 1] + i));
        monBtns[(size_t) i].setMapping (store.getControl (mon1Cids[(size_t) d - 1] + i));
    }
    if (s.g_lastMappable != nullptr)
        s.g_lastMappable->triggerClick();
}

void MixerSection::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &trackBox)
        return;
    const int p = trackBox.getSelectedItemIndex();
    if (p < 0)
        return;
    faderBtn.setControlId (19 + p);
    faderKeyBtn.setControlId (28 + p);
    repaint();
}
} // namespace NsDorna
