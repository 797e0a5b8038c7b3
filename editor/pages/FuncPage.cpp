#include "FuncPage.h"

#include "editor/Editor.h"
#include "editor/EditorColours.h"
#include "model/FuncNames.h"

namespace NsDorna
{
namespace
{
const juce::String JstrMode { "DAW" };
const juce::String modeItem (int m) { return juce::String (m) + ") " + CtlMode (m).getName().removeCharacters ("\r\n"); }
} // namespace

//==============================================================================
FuncLayer::FuncLayer (Editor& e) : editor (e)
{
    laf.setCornerRadius (2.0f);
    for (int i = 0; i < numBtns; ++i)
    {
        auto& b = funcBtns[(size_t) i];
        b.setControlId (i);
        b.getIntValueObject() = i;
        b.setColour (juce::TextButton::buttonColourId, buttonGrey);
        b.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        b.setLookAndFeel (&laf);
        b.addListener (this);
        addChildComponent (b);
    }
}

FuncLayer::~FuncLayer()
{
    for (auto& b : funcBtns)
        b.setLookAndFeel (nullptr);
}

void FuncLayer::paint (juce::Graphics& g)
{
    g.fillAll (bkgGrey);
    update();
}

void FuncLayer::resized()
{
    for (int i = 0; i < numBtns; ++i)
        funcBtns[(size_t) i].setBounds (2 + 69 * (i % 3), 3 + 30 * (i / 3), 70, 27);
}

void FuncLayer::stabilizeControls() { editor.stabilizeControls(); }

void FuncLayer::buttonClicked (juce::Button* button)
{
    auto* clicked = dynamic_cast<MappableButton*> (button);
    auto* selected = editor.state.g_lastMappable;
    if (clicked == nullptr || selected == nullptr || clicked->getRadioGroupId() != 0)
        return;
    const int c = selected->getControlId();
    if (! checkCid() (c) || editor.isFixed (c))
        return;

    if (selFuncBtn != nullptr && selFuncBtn->getToggleState())
    {
        selFuncBtn->setToggleState (false, juce::dontSendNotification);
        selFuncBtn->setEnabled (true);
    }
    selFuncBtn = clicked;
    clicked->setToggleState (true, juce::dontSendNotification);
    clicked->setEnabled (false);

    const auto mode = editor.currentMode();
    if (! mode.isValid())
        return;
    const int f = clicked->getIntValue();
    const int kind = mode.isMack() ? MsgType (MsgType::note).getTypeValue() : ctlTypeForCid (c);
    const auto name = Defa::getNamedFuncForMidi (mode, kind, f, 0).trim();

    auto& um = editor.undoManager();
    editor.beginAction ("Assign Function");
    auto t = editor.writeNode (c);
    // The mapping is cleared first, then the function written: one undoable step.
    auto cleared = t.createCopy();
    clearProps (cleared);
    cleared.setProperty (Tags::type, "note", nullptr);
    cleared.setProperty (Tags::chan, 0, nullptr);
    cleared.setProperty (Tags::value, f, nullptr);
    cleared.setProperty (Tags::name, name, nullptr);
    cleared.setProperty (Tags::valueType, CtlValueType::slugForType (CtlValueType::func), nullptr);
    t.copyPropertiesFrom (cleared, &um);

    if ((int) editor.controlNode (c).getProperty (Tags::lockBy, MyConf::CidNil) > MyConf::CidNil)
        editor.refreshColumnGroup (c);
    selected->updateText();
    stabilizeControls();
}

void FuncLayer::update()
{
    // Only what differs is changed, so an idle page does not repaint itself over and over.
    juce::Button* wanted = nullptr;
    int wantedValue = -1;
    if (auto* selected = editor.state.g_lastMappable)
    {
        const auto t = editor.writeNode (selected->getControlId());
        if (t.isValid() && selected->getLabelText().isNotEmpty()
            && CtlValueType (t.getProperty (Tags::valueType).toString()) == CtlValueType::func)
            wantedValue = t.getProperty (Tags::value);
    }
    for (auto& b : funcBtns)
    {
        const bool on = wantedValue >= 0 && b.isVisible() && b.getIntValue() == wantedValue;
        if (b.getToggleState() != on)
            b.setToggleState (on, juce::dontSendNotification);
        if (on)
            wanted = &b;
    }
    selFuncBtn = wanted;
}

void FuncLayer::disableFuncBtns()
{
    const auto& used = editor.host().g_usedFuncStrings;
    if (used.isEmpty())
        return;
    const int n = juce::jmin (226, used.size());
    for (auto& b : funcBtns)
    {
        const auto text = b.getButtonText().trim();
        bool inUse = false;
        for (int i = 0; i < n && ! inUse; ++i)
            inUse = text.equalsIgnoreCase (used[i].trim());
        b.setEnabled (! inUse);
    }
}

void FuncLayer::setEnaForFuncBtn (const juce::String& name, bool flag)
{
    const auto wanted = name.trim();
    for (auto& b : funcBtns)
        if (b.getButtonText().trim().equalsIgnoreCase (wanted))
        {
            b.setEnabled (flag);
            return;
        }
}

//==============================================================================
ModeComboBox::ModeComboBox (Editor& e) : juce::ComboBox (juce::String()), editor (e) {}

void ModeComboBox::mouseDown (const juce::MouseEvent& e)
{
    // The selected slot's selector shows its mode's name anew.
    editor.state.g_updDawText = true;
    juce::ComboBox::mouseDown (e);
}

//==============================================================================
FuncPage::FuncPage (Editor& e) : editor (e), modeBox (e), layer (e)
{
    for (int m = 1; m <= MyConf::numOfModes; ++m)
        modeBox.addItem (modeItem (m), m);
    showModeOfCurrentSlot();
    modeBox.addListener (this);
    modeBox.setTooltip ("The DAW of the current slot");

    tabs.setTabBarDepth (0);
    tabs.setOutline (0);
    tabs.setIndent (1);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, bkgGrey);
    tabs.setColour (juce::TabbedComponent::outlineColourId, bkgGrey);
    view.setViewedComponent (&layer, false);
    view.setScrollBarsShown (true, false);
    tabs.addTab ("Functions", bkgGrey, &view, false);

    dawLabel.setText (JstrMode, juce::dontSendNotification);
    dawLabel.setJustificationType (juce::Justification::centred);
    funcLabel.setText ("Function", juce::dontSendNotification);
    funcLabel.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (modeBox);
    addAndMakeVisible (tabs);
    addAndMakeVisible (dawLabel);
    addAndMakeVisible (funcLabel);
}

FuncPage::~FuncPage()
{
    tabs.clearTabs();
    modeBox.removeListener (this);
}

void FuncPage::paint (juce::Graphics& g) { g.fillAll (buttonGrey); }

void FuncPage::resized()
{
    const int W = getWidth(), H = getHeight();
    const double bw = 0.8 * W;
    const int x = (int) ((W - bw) / 2);
    dawLabel.setBounds (x, 5, (int) bw, 28);
    modeBox.setBounds (x, 33, (int) bw, 28);
    funcLabel.setBounds (x, 67, (int) bw, 28);
    tabs.setBounds (getLocalBounds().withTrimmedTop (95));
    layer.setSize (W - 10, (int) (2.9148936 * (H - 95)));
}

void FuncPage::stabilizeControls() { editor.stabilizeControls(); }

void FuncPage::setEnaForFuncBtn (const juce::String& name, bool flag) { layer.setEnaForFuncBtn (name, flag); }

void FuncPage::showModeOfCurrentSlot()
{
    const int m = editor.state.g_daw_indexes[(size_t) editor.state.g_iSlot];
    if (m >= 1 && m <= MyConf::numOfModes)
        modeBox.setSelectedId (m, juce::dontSendNotification);
    else
        modeBox.setSelectedId (0, juce::dontSendNotification);
}

void FuncPage::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &modeBox)
        return;
    // A box that shows nothing chooses nothing: no slot ever gets mode 0 from here.
    const int index = modeBox.getSelectedItemIndex();
    if (index < 0)
        return;
    const int newMode = index + 1;
    auto& s = editor.state;
    if (newMode == (int) editor.host().getCtlModeOfSlot (s.g_iSlot))
        return;

    editor.beginAction ("Mode Change");
    editor.host().getCurrentMap().getChild (s.g_iSlot).setProperty (Tags::current, newMode, &editor.undoManager());
    s.g_daw_indexes[(size_t) s.g_iSlot] = newMode;
    stabilizeControls();
    if (auto* grand = getParentComponent() != nullptr ? getParentComponent()->getParentComponent() : nullptr)
        grand->repaint();
}

void FuncPage::updDawBtnNames()
{
    for (auto& b : layer.getChildren())
    {
        b->setVisible (false);
        b->setEnabled (true);
    }
    const int m = editor.state.g_daw_indexes[(size_t) editor.state.g_iSlot];
    if (m < 1 || m > MyConf::numOfModes)
        return;

    const auto& names = *DAWs()[(size_t) m - 1];
    const bool mackie = CtlMode (m).isMack();
    const int first = mackie ? 0 : 1;
    const int last = juce::jmin (mackie ? numOfFuncNames - 1 : numOfPtBtnFuncs - 2, FuncLayer::numBtns - 1);
    int k = 0;
    for (int i = first; i <= last && k < FuncLayer::numBtns; ++i)
    {
        const auto text = names[(size_t) i].trim();
        if (text.isEmpty())
            continue;
        auto& b = layer.getFuncButton (k++);
        b.getIntValueObject() = i;
        b.setButtonText (text);
        b.setVisible (true);
    }
    // Buttons left over keep no name of another mode, which showing the grid would bring back.
    for (; k < FuncLayer::numBtns; ++k)
    {
        auto& b = layer.getFuncButton (k);
        b.getIntValueObject() = -1;
        b.setButtonText ({});
    }
}

void FuncPage::showFunctionButtons (bool show)
{
    for (int i = 0; i < FuncLayer::numBtns; ++i)
    {
        auto& b = layer.getFuncButton (i);
        b.setVisible (show && i < numOfFuncNames && b.getButtonText().isNotEmpty());
    }
}

void FuncPage::scrollToFunction (int value)
{
    for (int i = 0; i < FuncLayer::numBtns; ++i)
    {
        auto& b = layer.getFuncButton (i);
        if (b.isVisible() && b.getIntValue() == value)
        {
            // The row of the button, with the row above it still in view.
            view.setViewPosition (0, juce::jmax (0, b.getY() - 33));
            return;
        }
    }
}
} // namespace NsDorna
