#pragma once

#include "Editor.h"
#include "EditorTabs.h"
#include "MappingClipboard.h"
#include "MidiMonitor.h"
#include "WizardLinkPause.h"
#include "pages/FuncPage.h"
#include "pages/FuncSection.h"
#include "pages/HotkeyPage.h"
#include "pages/MidiPage.h"
#include "surface/ArvixLogo.h"
#include "surface/MixerSection.h"

namespace NsDorna
{
// The editor's page: the surface view and the LCD-button layers under two outer tabs, the pages
// that edit the selected control under the page tabs, the maker's logo and the product picture,
// and the bar with FIRMWARE UPGRADE, LOCK, SAVE FILE and LOAD FILE. It selects controls, keeps the
// selectors and pages in step with the mapping, locks LCD buttons together, and runs the context
// menu, the keyboard commands and the file commands.
class MainComp : public juce::Component,
                 public juce::Button::Listener,
                 public Editor,
                 private juce::FocusChangeListener,
                 private DeviceLink::Listener
{
public:
    explicit MainComp (int pid);
    ~MainComp() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    // Editor
    void stabilizeControls() override;
    void showMenu() override;
    void setEnaForFuncBtn (const juce::String& name, bool enable) override;
    void updWith (MappableButton* button, juce::ComboBox* box) override;
    void mainUpdate() override;

    void clearToggleStates();
    void setToggleStates (MappableButton* button);
    // The page tabs for the control: FUNCTION, HOTKEY, MIDI for an LCD button, else FUNCTION, MIDI.
    bool updSubTabs (int cid);
    void updLockBtn (int cid, int lock);

    void doFwug();
    void doLoading();
    void doSaving();
    // The LOCK button: the LCD buttons at the selected one's place on all five layers follow it.
    void doLock();
    // The context menu's actions.
    void resetToDefault();
    void removeThisDaw();
    void clearCurrentButton();
    // Loads or saves a chosen file as LOAD FILE and SAVE FILE do, reporting the outcome.
    void loadFile (const juce::File& file);
    void saveFile (const juce::File& file);

    // Undo and redo of mapping edits; one user action is one step.
    void doUndo();
    void doRedo();
    // Copy and paste of the selected control's mapping; a refused paste says why.
    void copySelected();
    void pasteOnSelected();
    // The current slot's DAW mapping into another slot, which gets the same DAW.
    void copyDawToSlot (int slot);
    // The current slot as SysEx messages in a .syx file (asks where).
    void doExportSysex();
    juce::Result exportSysex (const juce::File& file);
    void showMidiMonitor();
    MidiMonitorWindow* getMidiMonitor() noexcept { return monitor.get(); }

    // The bar's line about the device and the slots, and the window title (with "*" while a slot
    // waits to be sent).
    juce::String getStatusText() const { return statusLabel.getText(); }
    juce::String currentTitle() const;
    static juce::String windowTitle();
    // The text of the last message box the page showed.
    juce::String getLastMessage() const { return lastMessage; }

    // The parts, for the shell and tests.
    MixerSection& getMixerSection() noexcept { return mixerSection; }
    FuncSection& getFuncSection() noexcept { return funcSection; }
    FuncPage& getFuncPage() noexcept { return *funcPage; }
    MidiPage& getMidiPage() noexcept { return midiPage; }
    HotkeyPage& getHotkeyPage() noexcept { return hotkeyPage; }
    DistinctTabComp& getPageTabs() noexcept { return pageTabs; }
    MyTabComp& getOuterTabs() noexcept { return outerTabs; }
    juce::TextButton& getFwugButton() noexcept { return *fwugBtn; }
    juce::TextButton& getLockButton() noexcept { return *lockBtn; }
    juce::TextButton& getSaveButton() noexcept { return *saveBtn; }
    juce::TextButton& getLoadButton() noexcept { return *loadBtn; }

    // How many pages were deleted in this process (checked by the close path's tests).
    static int deletedCount();

private:
    void select (MappableButton& button);
    void fitWindow();
    void takeKeyboardFocusSoon();
    void globalFocusChanged (juce::Component* focused) override;
    void updateStatus();
    void slotStateChanged (int, const DeviceLink::SlotState&) override { updateStatus(); }
    void devicePortChanged (const juce::String&) override { updateStatus(); }
    void showMessage (const juce::String& text);
    void surfaceMouseDown (const juce::MouseEvent&);
    struct SurfaceMouse;

    DistinctTabComp pageTabs { juce::TabbedButtonBar::TabsAtTop };
    std::unique_ptr<FuncPage> funcPage;
    HotkeyPage hotkeyPage;
    MidiPage midiPage;
    MyTabComp outerTabs { juce::TabbedButtonBar::TabsAtTop };
    FuncSection funcSection;
    MixerSection mixerSection;
    juce::TooltipWindow tooltipWindow { this, 333 };
    juce::Image logoPicture, productPicture;
    ArvixLogo logo;
    juce::ImageComponent productImage { juce::String() };
    std::unique_ptr<juce::TextButton> fwugBtn, lockBtn, saveBtn, loadBtn;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<SurfaceMouse> surfaceMouse;
    std::unique_ptr<WizardLinkPause> linkPause;
    bool hotkeyTabShown = true;
    juce::String lastMessage;
    juce::Label statusLabel;
    MappingClipboard clipboard;
    std::unique_ptr<MidiMonitorWindow> monitor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
} // namespace NsDorna
