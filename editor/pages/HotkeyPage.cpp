/*
 * Shows and edits the hotkey of the selected control. refresh reads the control's write node into
 * the key line and the name editor, and showPartsFor enables each part or explains why it cannot
 * be used. The change button opens a KeyEntryWindow, and its callback, guarded by a SafePointer,
 * calls keysEntered. keysEntered converts each captured press with recordedKeyFor and writes all
 * three combinations as one undoable edit, or shows a refusal in the key line. Committed name
 * edits go through nameEdited as a "Rename" edit.
 */
#include "HotkeyPage.h"

#include "editor/EditorContext.h"
#include "editor/EditorColours.h"
#include "model/ControlIds.h"
#include "model/DisplayTexts.h"

namespace korvel
{
namespace
{
const juce::String JstrCurrKeyMap { "Hotkey:" };

// A missing property reads as false, so an unset modifier is off.
bool flag (const juce::ValueTree& t, const juce::Identifier& id) { return (bool) t.getProperty (id, false); }
// A missing property gives an empty string.
juce::String text (const juce::ValueTree& t, const juce::Identifier& id) { return t.getProperty (id).toString(); }

bool isHotkey (const juce::ValueTree& t) { return text (t, Tags::valueType) == CtlValueType::slugForType (CtlValueType::hotkey); }

// Mouse-wheel mappings carry their wheel in keyName and keep their type when renamed.
bool isWheel (const juce::ValueTree& t)
{
    // Compared without regard to case, so "wheel up" matches as well.
    const auto k = text (t, Tags::keyName);
    return k.equalsIgnoreCase ("Wheel Up") || k.equalsIgnoreCase ("Wheel Down");
}

// Only these reach the device's LCD and pass the settings file's check.
bool isStorableName (const juce::String& name)
{
    // Every character must lie in 32 to 126: "Vol 1" passes, while a tab or an accented letter
    // fails.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 32 || *p > 126)
            return false;
    // The limit is inclusive, so a name exactly maxNameLength long is storable.
    return name.length() <= maxNameLength;
}

// One combination per line, as "CTRL+SHIFT+PAGEUP".
juce::String keysText (const juce::ValueTree& t)
{
    juce::StringArray lines;
    // Three combination slots, each read from its own property set; an unset key property reads as
    // code 0.
    for (int i = 0; i < 3; ++i)
    {
        const auto& k = Tags::hotkey (i);
        lines.add (getHotkey (flag (t, k.ctrl), flag (t, k.shift), flag (t, k.alt), flag (t, k.cmd),
                                    nameForUsbKeyCode (t.getProperty (k.key, 0)), 1));
    }
    // Modifiers and key names are upper-cased alike.
    return lines.joinIntoString ("\n").toUpperCase();
}
} // namespace

HotkeyPage::HotkeyPage (EditorContext& c) : context (c)
{
    nameLabel.setText ("Name:", juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameEditor.setJustificationType (juce::Justification::centred);
    // A single click opens the editor, and losing focus keeps the typed text instead of discarding
    // it.
    nameEditor.setEditable (true, false, false);
    nameEditor.setColour (juce::Label::outlineColourId, juce::Colours::lightgrey);
    nameEditor.setTooltip ("The name the LCD shows; empty shows the hotkey");
    // The label makes a fresh text editor for each edit, so the limits are applied each time one
    // is shown: typing cannot pass maxNameLength or leave nameCharacters.
    nameEditor.onEditorShow = [this] {
        if (auto* ed = nameEditor.getCurrentTextEditor())
        {
            ed->setInputRestrictions (maxNameLength, nameCharacters);
            ed->setJustification (juce::Justification::centredBottom);
        }
    };
    // A Label reports its text change when an edit is committed, not on each keystroke.
    nameEditor.onTextChange = [this] { nameEdited(); };
    keyCaption.setText (JstrCurrKeyMap, juce::dontSendNotification);
    keyCaption.setJustificationType (juce::Justification::centredLeft);
    currKeyLabel.setJustificationType (juce::Justification::centred);
    changeBtn.addListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { &nameLabel, &nameEditor, &keyCaption, &currKeyLabel, &changeBtn })
        addAndMakeVisible (c);
    // Fills the page from the current selection once it is constructed.
    refresh();
}

HotkeyPage::~HotkeyPage()
{
    changeBtn.removeListener (this);
    // A capture still open has nowhere to go.
    if (keyWindow != nullptr)
        delete keyWindow.getComponent();
}

void HotkeyPage::paint (juce::Graphics& g) { g.fillAll (buttonGrey); }

void HotkeyPage::resized()
{
    const int W = getWidth(), H = getHeight();
    const int bw = (int) (0.8 * W);
    const int x = (W - bw) / 2;
    // Example: a page 300 by 400 gives bw 240, x 30 and t 80; the rows then sit at 47, 80, 122,
    // 155 and 225.
    const int t = (int) (0.2 * H);
    nameLabel.setBounds (x, t - 33, bw, 28);
    nameEditor.setBounds (x, t, bw, 28);
    keyCaption.setBounds (x, t + 42, bw, 28);
    // The key line is 1.2 times as wide as the other rows (288 in that example, x 6) and 56 high,
    // which gives room for the three combination lines.
    currKeyLabel.setBounds ((int) ((W - 1.2 * bw) / 2), t + 75, (int) (1.2 * bw), 56);
    changeBtn.setBounds (x, t + 145, bw, 28);
}

//==============================================================================
void HotkeyPage::refresh()
{
    const int cid = context.session.selectedControl();
    juce::String keys, name;
    // When several controls are selected, the key line explains why and the name stays empty.
    if (context.session.selection().size() > 1)
        keys = "Several controls are selected:\nhotkeys go to one control at a time";
    else if (checkCid() (cid) && context.currentMode().isValid())
    {
        const auto t = context.writeNode (cid);
        // A control whose type is not hotkey leaves both the key line and the name empty.
        if (isHotkey (t))
        {
            keys = keysText (t);
            // A typed name shows as typed; without one the hotkey's own text stands in.
            name = text (t, Tags::name).isNotEmpty() ? text (t, Tags::name) : getFormattedSendingText (t).trim();
        }
    }
    // A refusal shown in the key line stays until the next recording or selection.
    if (cid != refusedFor)
        refusal.clear();
    // While a refusal stands, the key line is left alone so the stored keys do not overwrite it.
    // Text is set only when it differs.
    if (refusal.isEmpty() && currKeyLabel.getText() != keys)
        currKeyLabel.setText (keys, juce::dontSendNotification);
    // A name still being typed is not overwritten by a refresh in the middle of the edit.
    if (! nameEditor.isBeingEdited() && nameEditor.getText() != name)
        nameEditor.setText (name, juce::dontSendNotification);
    showPartsFor (cid);
}

void HotkeyPage::showPartsFor (int cid)
{
    const bool lcd = controlIsLcdButton (cid);
    nameLabel.setVisible (lcd);
    nameEditor.setVisible (lcd);

    const bool several = context.session.selection().size() > 1;
    // Editing needs a valid control id, a valid mode, a control that is not fixed and a single
    // selection. The tooltips below name the first of these that fails, in the order id, mode,
    // several, fixed.
    const bool editable = checkCid() (cid) && context.currentMode().isValid() && ! context.isFixed (cid) && ! several;
    changeBtn.setEnabled (editable);
    nameEditor.setEnabled (editable);
    if (! checkCid() (cid))
        changeBtn.setTooltip ("Select an LCD button first");
    else if (! context.currentMode().isValid())
        changeBtn.setTooltip (EditorContext::noDawReason);
    else if (several)
        changeBtn.setTooltip ("Hotkeys go to one control at a time");
    else
        changeBtn.setTooltip (editable ? juce::String() : juce::String ("This button keeps its function in this DAW"));
}

//==============================================================================
void HotkeyPage::buttonClicked (juce::Button* button)
{
    // Clicks while a window is open are ignored, and the SafePointer becomes null once that window
    // is gone, so at most one capture window exists.
    if (button != &changeBtn || keyWindow != nullptr)
        return;
    // The callback holds a SafePointer to this page, so closing the window after the page is
    // deleted calls nothing.
    keyWindow = KeyEntryWindow::open (getTopLevelComponent(),
                                      [safe = juce::Component::SafePointer<HotkeyPage> (this)] (int result, const KeyCapture& capture) {
                                          if (safe != nullptr)
                                              safe->keysEntered (result, capture);
                                      });
}

KeyEntryWindow* HotkeyPage::getKeyEntryWindow() const { return keyWindow.getComponent(); }

void HotkeyPage::keysEntered (int result, const KeyCapture& capture)
{
    const int c = context.session.selectedControl();
    // Checked again at close because the selection or mode can change while the window is open.
    // Cancel (result 0) returns here without resending the slot.
    if (result != 1 || ! checkCid() (c) || ! context.currentMode().isValid() || context.session.selection().size() > 1)
        return;

    // A new recording clears any earlier refusal.
    refusal.clear();
    // When nothing was captured the type stays null: no edit is made, but the slot is still
    // resent.
    if (capture.lastValueType == CtlValueType::hotkey)
    {
        // All three presses are converted before anything is written, so one unknown key refuses
        // the whole recording. After only two presses the third KeyPress is invalid;
        // recordedKeyFor turns it into an empty combination with code 0, and that slot is stored
        // as no key.
        std::array<RecordedKey, 3> combos;
        for (size_t i = 0; i < combos.size(); ++i)
        {
            const auto r = recordedKeyFor (capture.lastKeys[i]);
            if (! r.has_value())
            {
                // Never stored as an unknown key: the device would get a code it has no key for.
                refusal = capture.lastKeys[i].getTextDescription().toUpperCase() + "\n" + "is not a key the Dorna can send";
                // Remembering the control keeps the refusal visible through refreshes until the
                // selection moves to another control.
                refusedFor = c;
                currKeyLabel.setText (refusal, juce::dontSendNotification);
                return;
            }
            combos[i] = *r;
        }

        // A fixed control's capture is converted but not stored.
        if (! context.isFixed (c))
        {
            auto t = context.writeNode (c);
            // Edits a copy and passes the old and new trees to applyEdit as one undoable "Record
            // Hotkey" step.
            auto n = t.createCopy();
            n.setProperty (Tags::valueType, CtlValueType::slugForType (CtlValueType::hotkey), nullptr);
            for (int i = 0; i < 3; ++i)
            {
                const auto& k = Tags::hotkey (i);
                const auto& r = combos[(size_t) i];
                n.setProperty (k.shift, r.shift ? 1 : 0, nullptr);
                n.setProperty (k.ctrl, r.ctrl ? 1 : 0, nullptr);
                n.setProperty (k.alt, r.alt ? 1 : 0, nullptr);
                n.setProperty (k.cmd, r.cmd ? 1 : 0, nullptr);
                n.setProperty (k.key, r.code, nullptr);
                n.setProperty (k.keyName, r.name, nullptr);
            }
            // Without a typed name the hotkey's own text stands in for it.
            if (! flag (t, Tags::usesOwnName))
                n.setProperty (Tags::name, juce::String(), nullptr);
            // The name is cleared only when usesOwnName is unset, so a name the user typed
            // survives a new recording.
            context.applyEdit (t, n, "Record Hotkey");
        }
    }

    // Sent again even when nothing was recorded.
    context.sendSlotAgain();
    context.viewsChanged();
}

void HotkeyPage::nameEdited()
{
    // Truncated first, so isStorableName can refuse only because of a character that is out of
    // range.
    const auto name = nameEditor.getText().substring (0, maxNameLength);
    const int c = context.session.selectedControl();
    // These are the same guards as in keysEntered: a valid control, a valid mode and a single
    // selection.
    if (! checkCid() (c) || ! context.currentMode().isValid() || context.session.selection().size() > 1)
        return;

    // A fixed control, or a name containing a character such as "é", writes nothing.
    if (! context.isFixed (c) && isStorableName (name))
    {
        auto t = context.writeNode (c);
        auto n = t.createCopy();
        // The name makes it a hotkey; a mouse-wheel mapping keeps its type.
        if (! isWheel (t))
            n.setProperty (Tags::valueType, CtlValueType::slugForType (CtlValueType::hotkey), nullptr);
        // Type, name and usesOwnName change together in one "Rename" step, so a single undo
        // reverts all three.
        n.setProperty (Tags::name, name, nullptr);
        // An emptied name lets the hotkey's text stand in again.
        n.setProperty (Tags::usesOwnName, name.isNotEmpty() ? 1 : 0, nullptr);
        context.applyEdit (t, n, "Rename");
    }
    // A refused name gives way to the one kept.
    context.viewsChanged();
}
} // namespace korvel
