/*
 * Provides the function page: a DAW box for the current slot above a scrolling grid of buttons
 * that assign a DAW function to the selected button control. FuncLayer fills its buttons with the
 * current mode's function names, disables names already in use in the mode and marks the one the
 * control holds. On a click it rewrites the control's mapping as one undoable edit through the
 * context. FuncPage keeps the box in step with the slot's mode, writes a mode chosen in the box,
 * and scrolls the grid to the control's function when the selection changes. Both refresh from the
 * session and the store, changing only what differs.
 */
#include "FuncPage.h"

#include "editor/EditorContext.h"
#include "editor/EditorColours.h"
#include "model/FuncNames.h"

namespace korvel
{
namespace
{
const juce::String JstrMode { "DAW" };
// Line breaks in a mode name are removed so the combo box item stays on one line.
const juce::String modeItem (int m) { return juce::String (m) + ") " + CtlMode (m).getName().removeCharacters ("\r\n"); }
} // namespace

//==============================================================================
FuncLayer::FuncLayer (EditorContext& c) : context (c)
{
    laf.setCornerRadius (2.0f);
    for (int i = 0; i < numBtns; ++i)
    {
        auto& b = funcBtns[(size_t) i];
        // Every button starts with its index as its value; showNamesOf later gives each the number
        // of the function it names.
        b.setControlId (i);
        b.getIntValueObject() = i;
        b.setColour (juce::TextButton::buttonColourId, buttonGrey);
        b.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
        // The buttons use the layer's own look and feel, which the destructor detaches from each
        // button before laf goes.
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

void FuncLayer::paint (juce::Graphics& g) { g.fillAll (bkgGrey); }

void FuncLayer::resized()
{
    for (int i = 0; i < numBtns; ++i)
        funcBtns[(size_t) i].setBounds (2 + 69 * (i % 3), 3 + 30 * (i / 3), 70, 27);
}

void FuncLayer::buttonClicked (juce::Button* button)
{
    auto* clicked = dynamic_cast<MappableButton*> (button);
    const int c = context.session.selectedControl();
    const auto mode = context.currentMode();
    // A click that cannot be assigned (an invalid or fixed control, no valid mode, or several
    // selected) writes nothing.
    if (clicked == nullptr || ! checkCid() (c) || context.isFixed (c) || ! mode.isValid() || context.session.selection().size() > 1)
    {
        // The button clicked shows the stored mapping again.
        context.viewsChanged();
        return;
    }
    const int f = clicked->getIntValue();
    // Mackie modes take note functions; other modes take the type that belongs to this control id.
    const int kind = mode.isMack() ? MsgType (MsgType::note).getTypeValue() : ctlTypeForCid (c);
    const auto name = getNamedFuncForMidi (mode, kind, f, 0).trim();

    // The mapping is cleared first, then the function written: one undoable step.
    auto t = context.writeNode (c);
    // The edited copy and the original both go to applyEdit, so the clearing and the new values
    // make one step, "Assign Function".
    auto cleared = t.createCopy();
    clearProps (cleared);
    cleared.setProperty (Tags::type, "note", nullptr);
    cleared.setProperty (Tags::chan, 0, nullptr);
    cleared.setProperty (Tags::value, f, nullptr);
    cleared.setProperty (Tags::name, name, nullptr);
    cleared.setProperty (Tags::valueType, CtlValueType::slugForType (CtlValueType::func), nullptr);
    context.applyEdit (t, cleared, "Assign Function");
}

void FuncLayer::showNamesOf (CtlMode mode)
{
    // Names are rebuilt only when the mode changes.
    if (namesShown == (int) mode)
        return;
    namesShown = mode;
    int k = 0;
    if (mode.isValid())
    {
        const auto& names = *DAWs()[(size_t) mode - 1];
        const bool mackie = mode.isMack();
        const int first = mackie ? 0 : 1;
        // Mackie lists start at index 0; the others start at 1 and end two before numOfPtBtnFuncs.
        // Neither goes past the last button.
        const int last = juce::jmin (mackie ? numOfFuncNames - 1 : numOfPtBtnFuncs - 2, numBtns - 1);
        for (int i = first; i <= last && k < numBtns; ++i)
        {
            const auto text = names[(size_t) i].trim();
            // Empty names are skipped, so buttons fill in order without gaps while each keeps its
            // name's index as its value.
            if (text.isEmpty())
                continue;
            auto& b = funcBtns[(size_t) k++];
            b.getIntValueObject() = i;
            b.setButtonText (text);
        }
    }
    // Buttons left over keep no name of another mode.
    for (; k < numBtns; ++k)
    {
        auto& b = funcBtns[(size_t) k];
        // -1 matches no stored function value, so a leftover button is never marked selected or
        // scrolled to.
        b.getIntValueObject() = -1;
        b.setButtonText ({});
    }
}

void FuncLayer::refresh()
{
    const auto mode = context.currentMode();
    showNamesOf (mode);

    const int c = context.session.selectedControl();
    // The grid is for buttons; it shows while nothing is selected too. A function goes to one control
    // at a time (each can be used once), so not while several are selected.
    const bool show = mode.isValid() && (c == noControl || controlIsButton (c)) && context.session.selection().size() <= 1;
    const auto modeNode = context.store().getSlot (context.session.slot()).getChild (mode - 1);
    const auto used = mode.isValid() ? usedFunctionNames (modeNode) : juce::StringArray();

    int selectedValue = -1;
    // A control holds a function only when its value type is func and it has a name; its value
    // then marks the matching button.
    if (checkCid() (c) && mode.isValid())
    {
        const auto t = context.writeNode (c);
        if (CtlValueType (t.getProperty (Tags::valueType).toString()) == CtlValueType::func
            && t.getProperty (Tags::name).toString().isNotEmpty())
            selectedValue = t.getProperty (Tags::value);
    }

    // Only what differs changes, so an idle page does not repaint itself.
    for (int i = 0; i < numBtns; ++i)
    {
        auto& b = funcBtns[(size_t) i];
        const auto text = b.getButtonText().trim();
        // i < numOfFuncNames also hides buttons beyond the name table.
        const bool visible = show && i < numOfFuncNames && text.isNotEmpty();
        if (b.isVisible() != visible)
            b.setVisible (visible);
        // The true argument makes the comparison ignore case.
        const bool inUse = used.contains (text, true);
        if (b.isEnabled() == inUse)
            b.setEnabled (! inUse);
        b.showSelected (visible && selectedValue >= 0 && b.getIntValue() == selectedValue);
    }
}

//==============================================================================
FuncPage::FuncPage (EditorContext& c) : context (c), layer (c)
{
    for (int m = 1; m <= modeCount; ++m)
        modeBox.addItem (modeItem (m), m);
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
    refresh();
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
    // The labels and the box take 80% of the width, centred: on a 300-pixel page they are 240 wide
    // at x 30.
    const int x = (int) ((W - bw) / 2);
    dawLabel.setBounds (x, 5, (int) bw, 28);
    modeBox.setBounds (x, 33, (int) bw, 28);
    funcLabel.setBounds (x, 67, (int) bw, 28);
    tabs.setBounds (getLocalBounds().withTrimmedTop (95));
    // The layer is a fixed multiple of the height under the 95-pixel header, so the viewport
    // scrolls it vertically; it is 10 pixels narrower than the page.
    layer.setSize (W - 10, (int) (2.9148936 * (H - 95)));
}

void FuncPage::refresh()
{
    const auto mode = context.currentMode();
    // An invalid mode shows as id 0, which leaves the box empty.
    const int shown = mode.isValid() ? (int) mode : 0;
    if (modeBox.getSelectedId() != shown)
        modeBox.setSelectedId (shown, juce::dontSendNotification);
    funcLabel.setText (context.session.selection().size() > 1 ? "Functions go to one control at a time" : "Function",
                       juce::dontSendNotification);
    layer.refresh();

    // A newly selected control's function comes into view; later refreshes leave the view alone.
    const std::pair<int, int> now { context.session.slot(), context.session.selectedControl() };
    // scrolledFor pairs the slot and the selected control, so scrolling happens once per new
    // selection or slot, not on every refresh.
    if (now == scrolledFor)
        return;
    scrolledFor = now;
    if (! mode.isValid() || ! checkCid() (now.second))
        return;
    const auto t = context.writeNode (now.second);
    // Only a stored function with a value above 0 is scrolled to.
    if (CtlValueType (t.getProperty (Tags::valueType).toString()) == CtlValueType::func && (int) t.getProperty (Tags::value) > 0)
        scrollToFunction (t.getProperty (Tags::value));
}

void FuncPage::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &modeBox)
        return;
    // A box that shows nothing chooses nothing: no slot ever gets mode 0 from here.
    const int index = modeBox.getSelectedItemIndex();
    // The index is -1 while the box shows nothing.
    if (index < 0)
        return;
    const int newMode = index + 1;
    const int slot = context.session.slot();
    auto slotNode = context.store().getSlot (slot);
    // Choosing the mode that is already current writes nothing, so no empty undo step is made.
    if (! slotNode.isValid() || newMode == (int) context.currentMode())
        return;
    // The property is set through editAsOne with the undo manager, as one step named "Mode
    // Change".
    context.editAsOne ("Mode Change", [&] (juce::UndoManager& um) { slotNode.setProperty (Tags::current, newMode, &um); });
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
} // namespace korvel
