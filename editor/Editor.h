#pragma once

#include "EditorState.h"
#include "link/Host.h"

namespace NsDorna
{
class MappableButton;

// The main editor as its sections and pages see it (the editor's g_app): its state, the host, and
// what they ask of it after an edit.
class Editor
{
public:
    virtual ~Editor() = default;

    EditorState state;

    // The host of the running editor; the editor exists only while there is one.
    Host& host() const { return *Host::getInstance(); }
    CtlStore store() const { return host().getCtlStore(); }
    CtlMode currentMode() const { return store().getCtlMode(); }
    juce::UndoManager& undoManager() const { return host().getUndoManager(); }
    // Begins one undoable user action.
    void beginAction (const juce::String& name) const { undoManager().beginNewTransaction (name); }

    // Selectors, pages and selection in line with the store.
    virtual void stabilizeControls() = 0;
    virtual void showMenu() = 0;
    // Enables (or disables) the function page's button of the function called `name`.
    virtual void setEnaForFuncBtn (const juce::String& name, bool enable) = 0;
    // Fills one combo box of the MIDI page from the button's control.
    virtual void updWith (MappableButton* button, juce::ComboBox* box) = 0;
    // Refreshes the hotkey page from the selection.
    virtual void mainUpdate() = 0;

    // Marks the current slot changed: for the edits that write nothing the device would not see
    // anyway (the tree's own edits mark their slot by themselves).
    void markCurrentSlotChanged() const { host().getDeviceLink().markChanged (host().getCurrSlotIndex()); }

    // The control's node in the current slot and mode, and the node an edit of it goes to: its
    // owner's when it is locked to another LCD button.
    juce::ValueTree controlNode (int cid) const { return store().getControl (cid); }
    juce::ValueTree writeNode (int cid) const;
    // The LCD buttons at cid's place on all five layers show their texts anew.
    void refreshColumnGroup (int cid) const;
    // cid is an LCD button the HUI mode keeps fixed, and the current mode is the HUI mode.
    bool isFixed (int cid) const { return controlIsHuiFixedButton (cid, currentMode()); }
};
} // namespace NsDorna
