/*
 * Edits the selected control's MIDI mapping through type, channel, value and optional rotation
 * boxes plus a name editor; MidiRules decides each box's items, the indexes shown and what a
 * choice writes. refresh either empties everything with a hint, when there is no valid control or
 * no mode, or fills each box from shownFor. It then marks boxes whose value differs across a
 * multi-selection. A choice for one control is written to a copy and passed to applyEdit. A choice
 * for several goes through chooseForAll and editEach, where a value choice in the mackieFace case
 * fills a numbered series.
 */
#include "MidiPage.h"

#include "editor/EditorContext.h"
#include "editor/EditorColours.h"
#include "model/DisplayTexts.h"
#include "model/FuncNames.h"

namespace korvel
{
namespace
{
const juce::String StrTypeBox { "Message Type" }, StrChanBox { "Channel" }, StrValueBox { "Message Value" },
    StrRotaPatBox { "Rotation Pattern" }, StrFunc { "Function" }, StrHuiValue1 { "Value 1" }, StrHuiValue2 { "Value 2" },
    StrName { "Name" };
const juce::String StrNoSelection { "Select a control on the surface" };
const juce::String StrNoMode { "Choose the slot's DAW on the FUNCTION page" };
const juce::String StrNameNeedsMessage { "The name goes with a whole message: choose the message first" };
const juce::String StrFixedButton { "In the Pro tools mode this button keeps its fixed function" };
const juce::String StrSeries { "Fill series from here" };
const juce::String StrOneName { "Names are given one control at a time" };
const juce::String StrMixed { "mixed" };

// Row k's caption sits at 33.6 + 89.6 * k and its box at 61.6 + 89.6 * k, so row 2 has its caption
// at y 212 and its box at 240. captionTop also bounds the hint strip above row 0.
constexpr double rowPitch = 89.6, captionTop = 33.6, boxTop = 61.6;
constexpr int rowHeight = 28;
// addItemList numbers items from 1, so the user-defined entry at index ptUserDefinedFunc has id
// ptUserDefinedFunc + 1.
constexpr int userDefinedItemId = ptUserDefinedFunc + 1;
} // namespace

MidiPage::MidiPage (EditorContext& c) : context (c)
{
    // All four boxes report to comboBoxChanged.
    for (auto* box : { &typeBox, &chanBox, &valueBox, &rotaBox })
    {
        box->setName ({});
        box->addListener (this);
        addAndMakeVisible (box);
    }
    // The name editor goes through the same loop with empty text, so it gets the captions' centred
    // justification.
    const std::pair<juce::Label*, juce::String> captions[] = { { &typeLabel, StrTypeBox }, { &chanLabel, StrChanBox },
                                                               { &valueLabel, StrValueBox }, { &rotaLabel, StrRotaPatBox },
                                                               { &nameLabel, StrName }, { &nameEditor, {} } };
    for (const auto& [label, text] : captions)
    {
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    }
    // A single click opens the editor; losing focus keeps the typed text.
    nameEditor.setEditable (true, false, false);
    nameEditor.setColour (juce::Label::outlineColourId, juce::Colours::lightgrey);
    nameEditor.addListener (this);
    // The rotation row stays hidden until a shown mapping sets rotationRow.
    rotaBox.setVisible (false);
    rotaLabel.setVisible (false);

    // The type box is given the button items before the first refresh runs.
    setItems (typeBox, MidiRules::typeItems (true, CtlType::button), -1);
    refresh();
}

MidiPage::~MidiPage()
{
    for (auto* box : { &typeBox, &chanBox, &valueBox, &rotaBox })
        box->removeListener (this);
    nameEditor.removeListener (this);
}

void MidiPage::paint (juce::Graphics& g)
{
    g.fillAll (buttonGrey);
    if (hint.isNotEmpty())
    {
        // Wrapped at spaces onto two lines above the first caption, never cut off.
        g.setColour (juce::Colours::lightgrey);
        g.setFont (13.0f);
        // The hint area is the top captionTop pixels (33), inset 6 horizontally and 1 vertically.
        // A minimum scale of 1.0 keeps the font from being squashed.
        g.drawFittedText (hint, getLocalBounds().withHeight ((int) captionTop).reduced (6, 1), juce::Justification::centred, 2, 1.0f);
    }
}

//==============================================================================
MidiPage::Row MidiPage::rowAt (int width, int row)
{
    // Rows take 80% of the width and are centred: a width of 300 gives w 240 and x 30.
    const double w = 0.8 * width;
    const int x = (int) ((width - w) / 2);
    return { { x, (int) (captionTop + rowPitch * row), (int) w, rowHeight },
             { x, (int) (boxTop + rowPitch * row), (int) w, rowHeight } };
}

void MidiPage::resized() { layOut(); }

void MidiPage::layOut()
{
    const int w = getWidth();
    const std::pair<juce::Label*, juce::Component*> rows[] = { { &typeLabel, &typeBox }, { &chanLabel, &chanBox },
                                                               { &valueLabel, &valueBox } };
    int k = 0;
    for (const auto& [caption, box] : rows)
    {
        // The name row follows as row 3, or as row 4 when the rotation row is shown.
        const auto r = rowAt (w, k++);
        caption->setBounds (r.caption);
        box->setBounds (r.box);
    }
    if (rotationRow)
    {
        const auto r = rowAt (w, k++);
        rotaLabel.setBounds (r.caption);
        rotaBox.setBounds (r.box);
    }
    const auto r = rowAt (w, k);
    nameLabel.setBounds (r.caption);
    nameEditor.setBounds (r.box);
}

void MidiPage::setCaptions (bool mackieFace)
{
    typeLabel.setText (mackieFace ? StrTypeBox : StrFunc, juce::dontSendNotification);
    chanLabel.setText (mackieFace ? StrChanBox : StrHuiValue1, juce::dontSendNotification);
    valueLabel.setText (mackieFace ? StrValueBox : StrHuiValue2, juce::dontSendNotification);
}

//==============================================================================
void MidiPage::setItems (juce::ComboBox& box, const juce::StringArray& items, int selectedIndex)
{
    // Refilled only when the list itself changes: selecting a control refills every box.
    auto& held = listed[(size_t) (&box == &typeBox ? 0 : &box == &chanBox ? 1 : &box == &valueBox ? 2 : 3)];
    // listed keeps the last list put into each box at indexes 0 to 3, and any other box maps to 3.
    // Comparing with it avoids a clear(), which would drop the current selection.
    if (held != items)
    {
        box.clear (juce::dontSendNotification);
        box.addItemList (items, 1);
        held = items;
    }
    // An index outside the list, such as 5 for three items, becomes -1, and -1 selects id 0, which
    // shows nothing.
    if (! juce::isPositiveAndBelow (selectedIndex, items.size()))
        selectedIndex = -1;
    // Set without notification, so a refill never reaches comboBoxChanged.
    if (box.getSelectedItemIndex() != selectedIndex)
    {
        if (selectedIndex < 0)
            box.setSelectedId (0, juce::dontSendNotification);
        else
            box.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
    }
}

// 0 means there is nothing to edit: no valid selected control, or no valid mode.
int MidiPage::target() const
{
    const int c = context.session.selectedControl();
    return checkCid() (c) && context.currentMode().isValid() ? c : 0;
}

void MidiPage::refresh()
{
    const int c = context.session.selectedControl();
    // The captions follow the mackie face for the current mode or for pedals; fill sets them again
    // from each shown mapping.
    setCaptions (context.currentMode().isMack() || controlIsPedal (c));
    if (! checkCid() (c))
        showNothing (StrNoSelection);
    else if (! context.currentMode().isValid())
        showNothing (StrNoMode);
    else
    {
        // Each fill call recomputes shownFor for the same control and sets the visibility and
        // enabled state again.
        for (auto* box : { &typeBox, &chanBox, &valueBox, &rotaBox })
            fill (c, box);
        // Runs after the fills so a differing box's "mixed" state replaces the first control's
        // value.
        markMixed();
        // Several controls: the boxes show the first and set them all; a value starts a series.
        if (context.session.selection().size() > 1)
        {
            // The series caption appears only where the value box can fill a series.
            if (MidiRules::mackieFace (context.currentMode(), c))
                valueLabel.setText (StrSeries, juce::dontSendNotification);
            nameEditor.setEnabled (false);
            nameEditor.setTooltip (StrOneName);
        }
    }
}

MidiRules::Shown MidiPage::shownFor (int selected) const
{
    // A locked control shows its owner's mapping.
    int c = selected;
    // lockBy holds the owner's id, or noControl. A control locked by control 12 shows control 12's
    // mapping, and MidiRules::shown is given 12.
    const int owner = context.controlNode (c).getProperty (Tags::lockBy, noControl);
    if (owner != noControl)
        c = owner;
    return MidiRules::shown (context.controlNode (c), c, context.currentMode());
}

void MidiPage::markMixed()
{
    const auto& selected = context.session.selection();
    std::array<bool, 4> differs {}; // type, channel, value, rotation
    // With an empty selection control 0 is read and the loop does not run, so no box is marked.
    const auto first = shownFor (selected.isEmpty() ? 0 : selected.getFirst());
    for (int i = 1; i < selected.size(); ++i)
    {
        const auto s = shownFor (selected[i]);
        differs[0] = differs[0] || s.typeIndex != first.typeIndex;
        differs[1] = differs[1] || s.chanIndex != first.chanIndex;
        // The value also counts as different when the value lists differ, because the same index
        // can name a different value in another list.
        differs[2] = differs[2] || s.valueIndex != first.valueIndex || s.valueList != first.valueList;
        differs[3] = differs[3] || s.rotaId != first.rotaId;
    }
    // A box whose value differs among the selected controls shows so; whatever is chosen then goes to all.
    const std::array<juce::ComboBox*, 4> boxes { &typeBox, &chanBox, &valueBox, &rotaBox };
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        auto& box = *boxes[i];
        // The "mixed" placeholder is also the marker isMixed reads, so it is cleared on every box
        // that agrees.
        box.setTextWhenNothingSelected (differs[i] ? StrMixed : juce::String());
        if (! differs[i])
            continue;
        // Clearing the selection makes the placeholder show.
        box.setSelectedId (0, juce::dontSendNotification);
        // Only enabled boxes get this tooltip, so a disabled box keeps its fixed-function reason.
        if (box.isEnabled())
            box.setTooltip ("Not the same for the " + context.session.selectionWords() + " selected: a choice here sets it for all");
    }
}

bool MidiPage::isMixed (const juce::ComboBox& box) const
{
    // Id 0 on its own is also the empty state; the placeholder text tells the two apart.
    return box.getSelectedId() == 0 && box.getTextWhenNothingSelected() == StrMixed;
}

void MidiPage::fill (int selected, juce::ComboBox* box)
{
    const auto s = shownFor (selected);

    // The layout is redone only when the rotation row appears or disappears.
    if (rotationRow != s.rotationRow)
    {
        rotationRow = s.rotationRow;
        layOut();
    }

    if (box == &typeBox)
    {
        setItems (typeBox, MidiRules::typeItems (s.mackie, s.kind), s.typeIndex);
        // The user-defined entry stays listed but cannot be picked.
        typeBox.setItemEnabled (userDefinedItemId, false);
        setCaptions (s.mackie);
        // In the mackie face, filling the type box also refills the value box from the same shown
        // mapping.
        if (s.mackie)
            setItems (valueBox, MidiRules::valueItems (true, s.valueList), s.valueIndex);
    }
    else if (box == &chanBox)
    {
        setItems (chanBox, MidiRules::chanItems (s.mackie), s.chanIndex);
    }
    else if (box == &valueBox)
    {
        setItems (valueBox, MidiRules::valueItems (s.mackie, s.valueList), s.valueIndex);
    }
    else if (box == &rotaBox)
    {
        // Rotation ids start at 1, so rotaId 1 selects index 0 and rotaId 0 selects nothing.
        // Outside the mackie face the list is empty.
        setItems (rotaBox, s.mackie ? MidiRules::rotaItems() : juce::StringArray(), s.rotaId - 1);
    }
    // Whether the boxes can be edited depends on the selected control itself, not on its lock
    // owner.
    showRows (s, ! context.isFixed (selected));
}

void MidiPage::showRows (const MidiRules::Shown& s, bool editable)
{
    for (juce::Component* c : { (juce::Component*) &chanBox, (juce::Component*) &chanLabel, (juce::Component*) &valueBox,
                                (juce::Component*) &valueLabel })
        c->setVisible (s.valueRows);
    rotaBox.setVisible (s.rotationRow);
    rotaLabel.setVisible (s.rotationRow);
    nameLabel.setVisible (s.lcd);
    nameEditor.setVisible (s.lcd);
    if (nameEditor.getText() != s.name)
        nameEditor.setText (s.name, juce::dontSendNotification);

    typeBox.setEnabled (editable);
    chanBox.setEnabled (editable);
    // The value box needs both an editable control and a mapping whose value can be chosen.
    valueBox.setEnabled (editable && s.valueEnabled);
    rotaBox.setEnabled (editable);
    nameEditor.setEnabled (editable && s.nameable);
    const auto why = ! editable ? StrFixedButton : juce::String();
    for (auto* box : { &typeBox, &chanBox, &valueBox, &rotaBox })
        box->setTooltip (why);
    // A fixed button's reason comes before the reason that the name needs a message.
    nameEditor.setTooltip (! editable ? StrFixedButton : s.nameable ? juce::String() : StrNameNeedsMessage);
    // Clears any hint left by showNothing, now that a control is shown.
    showHint ({});
}

void MidiPage::showHint (const juce::String& text)
{
    // Repaints only when the hint actually changes.
    if (hint != text)
    {
        hint = text;
        repaint();
    }
}

void MidiPage::showNothing (const juce::String& why)
{
    // Empty boxes: nothing of the control shown before stays to be picked.
    for (auto* box : { &typeBox, &chanBox, &valueBox, &rotaBox })
    {
        // An empty list with -1 leaves nothing selected, and clearing the placeholder removes any
        // stale "mixed".
        setItems (*box, {}, -1);
        box->setEnabled (false);
        box->setTextWhenNothingSelected ({});
    }
    nameEditor.setText ({}, juce::dontSendNotification);
    nameEditor.setEnabled (false);
    showHint (why);
}

//==============================================================================
void MidiPage::comboBoxChanged (juce::ComboBox* box)
{
    const int c = target();
    if (c == 0)
    {
        // With nothing to edit, the views are still refreshed so the box shows the stored state
        // again.
        context.viewsChanged();
        return;
    }
    const auto which = box == &typeBox    ? MidiRules::Box::type
                       : box == &chanBox  ? MidiRules::Box::chan
                       : box == &valueBox ? MidiRules::Box::value
                                          : MidiRules::Box::rota;
    // A box emptied by a refill has index -1 here.
    const int index = box->getSelectedItemIndex();
    // A box emptied by a refill chooses nothing.
    if (index < 0)
        return;

    // Several selected controls go to chooseForAll without the isFixed check made here for a
    // single control.
    if (context.session.selection().size() > 1)
        chooseForAll (which, index);
    else if (! context.isFixed (c))
    {
        const auto mode = context.currentMode();
        auto node = context.writeNode (c);
        auto next = node.createCopy();
        // applies reports whether the choice is valid for this control; when it is not, no edit is
        // recorded.
        if (MidiRules::choose (next, which, index, c, mode).applies)
            context.applyEdit (node, next, MidiRules::mackieFace (mode, c) ? "Set MIDI Message" : "Set HUI Function");
    }
    // A choice that changes nothing in the tree still shows the stored mapping again.
    context.viewsChanged();
}

void MidiPage::chooseForAll (MidiRules::Box which, int index)
{
    const auto cids = context.session.selectionInReadingOrder();
    const auto mode = context.currentMode();
    // The face is decided by the first control in reading order.
    const bool mackie = MidiRules::mackieFace (mode, cids.getFirst());
    const bool series = mackie && which == MidiRules::Box::value;
    // In a series the control at position i gets index + i. Suppose the box has 128 items: index
    // 120 over 10 controls needs 130, so nothing is written.
    if (series && index + cids.size() > valueBox.getNumItems())
    {
        // Refused whole: no part of a series is written.
        if (context.refuse)
            context.refuse ("A series from " + valueBox.getItemText (index) + " over " + juce::String (cids.size()) + " "
                            + EditorSession::kindWord (cids.getFirst(), cids.size()) + " would pass 127.");
        return;
    }
    // The action name is the undo step's label, chosen by the box and the face.
    const auto action = series                          ? "Fill series"
                        : which == MidiRules::Box::type ? (mackie ? "Set MIDI type" : "Set HUI function")
                        : which == MidiRules::Box::chan ? (mackie ? "Set MIDI channel" : "Set HUI value 1")
                        : which == MidiRules::Box::rota ? "Set rotation"
                                                        : "Set HUI value 2";
    // editEach runs the lambda with each control's tree, id and position in cids; what it returns
    // goes to noteSkipped.
    context.noteSkipped (context.editEach (cids, action, [&] (juce::ValueTree& next, int cid, int position) {
        return MidiRules::choose (next, which, series ? index + position : index, cid, mode).applies;
    }));
}

void MidiPage::editorShown (juce::Label* label, juce::TextEditor& ed)
{
    if (label != &nameEditor)
        return;
    // These are the same input limits as the hotkey page's name editor.
    ed.setInputRestrictions (maxNameLength, nameCharacters);
    ed.setJustification (juce::Justification::centred);
}

void MidiPage::labelTextChanged (juce::Label* label)
{
    if (label != &nameEditor)
        return;
    const int c = target();
    // The HUI mode's fixed buttons keep their names.
    if (c != 0 && ! context.isFixed (c))
    {
        auto node = context.writeNode (c);
        auto next = node.createCopy();
        // When commitName refuses the name, nothing is stored and the slot is sent again instead.
        if (MidiRules::commitName (next, nameEditor.getText(), c, context.currentMode()))
            context.applyEdit (node, next, "Name Control");
        else
            context.sendSlotAgain();
    }
    context.viewsChanged();
}

} // namespace korvel
