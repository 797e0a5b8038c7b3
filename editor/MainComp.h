#pragma once

#include "EditorChanges.h"
#include "EditorCommands.h"
#include "EditorContext.h"
#include "EditorTabs.h"
#include "FileChoice.h"
#include "FocusRing.h"
#include "HelpPanel.h"
#include "HoverTooltips.h"
#include "MappingClipboard.h"
#include "MidiMonitor.h"
#include "ShortcutsPanel.h"
#include "StatusLine.h"
#include "SurfaceKeys.h"
#include "WizardLinkPause.h"
#include "drawing/SetupSheet.h"
#include "wizard/FirmwareUpgrade.h"
#include "pages/FuncPage.h"
#include "pages/FuncSection.h"
#include "pages/HotkeyPage.h"
#include "pages/MidiPage.h"
#include "surface/ArvixLogo.h"
#include "surface/MixerSection.h"

namespace korvel
{
// The editor's page: the surface view and the LCD-button layers under two outer tabs, the pages
// that edit the selected control under the page tabs, the maker's logo and the product picture,
// and the bar with FIRMWARE UPGRADE, LOCK, SAVE FILE and LOAD FILE.
//
// It is built with the mapping document and the device link, and owns the session (selection, slot,
// layer, track) its parts share. It listens to the document, the session and the link, and brings
// every part in line with them once per message-loop turn, whatever changed them: a page, undo,
// LOAD FILE, paste, an import. Its keys and menu items are the commands of EditorCommands.
class MainComp : public juce::Component, public juce::ApplicationCommandTarget
{
public:
    // `simulation`, when given, is the simulated Dorna the help panel offers to try the editor with.
    // `wizards`, when given, keeps the firmware wizard the page opens (the application asks it
    // before quitting); else the page keeps it itself.
    MainComp (MappingDocument& document, DeviceLink& link, int pid = 2054, SimulatedDevice* simulation = nullptr,
              FirmwareUpgrade::WizardHolder* wizards = nullptr);
    ~MainComp() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    // Brings every selector, page and the bar in line with the document and the session; runs
    // once per message-loop turn after any change.
    void stabilizeControls();
    // Runs the refresh now if a change is waiting for it (tests, and before a screenshot).
    void refreshNow() { changes.refreshNow(); }

    // The commands: keys, menu texts, enabled states, actions.
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    bool invoke (juce::CommandID command) { return commandManager.invokeDirectly (command, false); }
    ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override;
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
    bool perform (const InvocationInfo&) override;

    // The zoom kept in the settings (none: the desktop's scale). A zoom command keeps the one chosen
    // and then calls onZoomChosen, with which the window applies it.
    std::optional<double> getZoomChoice();
    std::function<void()> onZoomChosen;

    // The context menu, at the mouse.
    void showMenu();
    juce::PopupMenu buildMenu();

    // Selecting as a click does: a plain click selects one control, Ctrl (Cmd) adds or removes one,
    // Shift selects the run from the last one clicked.
    void clickControl (int cid, juce::ModifierKeys mods);

    void startFirmwareUpgrade();
    void doLoading();
    void doSaving();
    // The LOCK button: the LCD buttons at the selected one's place on all five layers follow it.
    void doLock();
    // Undo and redo: what changed comes into view (its slot, layer or track, selected) and the status
    // line names it ("Undid: channel of knob 3, slot 1").
    void undoOrRedo (bool redo);
    // The context menu's actions. "Reset to default" asks first, saying what it resets.
    void confirmResetToDefault();
    void resetToDefault();
    void removeThisDaw();
    void clearCurrentButton();
    // "Reset to factory": the selected controls take the factory mapping of the slot's DAW.
    void resetControls();
    // Loads or saves a chosen file as LOAD FILE and SAVE FILE do, reporting the outcome.
    void loadFile (const juce::File& file);
    void saveFile (const juce::File& file);

    // Copy and paste of the selected control's mapping; a refused paste says why.
    void copySelected();
    void pasteOnSelected();
    // The current slot's DAW mapping into another slot, which gets the same DAW.
    void copyDawToSlot (int slot);
    // The current slot as SysEx messages in a .syx file (asks where).
    void doExportSysex();
    juce::Result exportSysex (const juce::File& file);
    // A slot from a .syx file into the current slot, as one undoable step (asks which file).
    void doImportSysex();
    juce::Result importSysex (const juce::File& file);
    // The setup sheet of the current slot as a PNG picture (asks where).
    void doExportPicture (SheetStyle style = SheetStyle::dark);
    juce::Result exportPicture (const juce::File& file, juce::Time date = juce::Time::getCurrentTime(), SheetStyle style = SheetStyle::dark);
    // What the two exports do with the file chosen: write the current slot there (a name without an
    // extension gets the kind's own) and say where it went, or why it failed.
    void exportSysexTo (const juce::File& file);
    void exportPictureTo (const juce::File& file, SheetStyle style = SheetStyle::dark);
    // Where the file choosers open: the folder last used, else the documents or home folder.
    juce::File chooserFolder();
    // The file chooser last opened, or null; false: JUCE's own box even where the desktop has a
    // chooser (tests).
    FileChoice* getFileChoice() const noexcept { return chooser.get(); }
    void setUseDesktopChooser (bool use) noexcept { useDesktopChooser = use; }
    void showMidiMonitor();
    // The first-run help: what to do when no Dorna is found, and the simulated one to try.
    void showHelp();
    HelpWindow* getHelpWindow() noexcept { return help.get(); }
    juce::Button& getHelpLink() noexcept { return helpLink; }
    MidiMonitorWindow* getMidiMonitor() noexcept { return monitor.get(); }
    // Every key, from the commands (F1, and the help panel's link).
    void showShortcuts();
    ShortcutsWindow* getShortcutsWindow() noexcept { return shortcuts.get(); }
    // The selected control's page in front, its first field with the keyboard focus (Return).
    void openSelectedPage();

    // Tab and Shift+Tab: the surface (one stop, the selected control), the fields of the page shown,
    // the bar's buttons.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    FocusRing& getFocusRing() noexcept { return *focusRing; }
    SurfaceKeys& getSurfaceKeys() noexcept { return *surfaceKeys; }

    // The bar's line about the device and the slots, and the window title (with "*" while a slot
    // waits to be sent).
    juce::String getStatusText() const { return statusLabel.getText(); }
    juce::String currentTitle() const;
    StatusLine currentStatus() const;
    static juce::String windowTitle();
    // Decodes the page's pictures into the image cache; any thread, before the page is made.
    static void preloadPictures();
    // The text of the last message box the page showed, and how many it showed.
    juce::String getLastMessage() const { return lastMessage; }
    int getMessageCount() const noexcept { return messageCount; }

    EditorSession& getSession() noexcept { return session; }
    FirmwareUpgrade::WizardHolder& getWizards() noexcept { return wizards; }
    EditorContext& getContext() noexcept { return context; }

    // The parts, for the shell and tests.
    MixerSection& getMixerSection() noexcept { return mixerSection; }
    FuncSection& getFuncSection() noexcept { return funcSection; }
    FuncPage& getFuncPage() noexcept { return funcPage; }
    MidiPage& getMidiPage() noexcept { return midiPage; }
    HotkeyPage& getHotkeyPage() noexcept { return hotkeyPage; }
    PageTabs& getPageTabs() noexcept { return pageTabs; }
    SectionTabs& getOuterTabs() noexcept { return outerTabs; }
    juce::TextButton& getFirmwareButton() noexcept { return firmwareButton; }
    juce::TextButton& getLockButton() noexcept { return lockBtn; }
    juce::TextButton& getSaveButton() noexcept { return saveBtn; }
    juce::TextButton& getLoadButton() noexcept { return loadBtn; }
    ArvixLogo& getLogo() noexcept { return logo; }
    // The button of the surface view or the LCD layers that shows control cid (the knob and fader
    // of the layer and track shown), or null.
    MappableButton* buttonFor (int cid);

private:
    void globalFocusChanged (juce::Component* focused);
    void takeKeyboardFocusSoon();
    std::vector<juce::Component*> tabStops();
    juce::Component* surfaceStop();
    bool showsWithin (const juce::Component* c) const;
    // The page tabs for the control: FUNCTION, HOTKEY, MIDI for an LCD button, else FUNCTION, MIDI.
    void updSubTabs (int cid);
    void updLockBtn();
    void updateStatus();
    void showMessage (const juce::String& text);
    void chooseZoom (std::optional<double> zoom);
    // Physical pixels per logical pixel where the page shows now.
    double shownScale() const;
    // A file chooser in the folder last used; `chosen` gets the file, and its folder is kept.
    void choose (const juce::String& title, const juce::String& pattern, const juce::String& suggestedName, bool saving,
                 std::function<void (const juce::File&)> chosen);
    void rememberFolderOf (const juce::File& chosen);
    void surfaceMouseDown (const juce::MouseEvent&);
    void showChanged (const struct UndoTrail&);
    // What the edits of the selection act on: " (knob 3)", " (8 knobs)"; empty without a selection.
    juce::String selectionSuffix() const;
    // The current slot has a DAW; else the musician is told why nothing happens.
    bool hasDawOrSay();
    // Asks where to write the current slot as a file of `extension` (asynchronously) and hands the
    // file to `exportTo`.
    void exportSlotAs (const juce::String& title, const juce::String& extension, std::function<void (const juce::File&)> exportTo);
    void sayExported (const juce::String& done, const juce::File& file, const juce::Result& written);
    struct SurfaceMouse;

    // Whatever changed, the views follow once the current message is handled.
    void changed() { changes.changed(); }
    struct ControlClicks;
    struct FocusReturn;

    MappingDocument& document;
    DeviceLink& link;
    EditorSession session;
    EditorContext context;
    juce::ApplicationCommandManager commandManager;

    PageTabs pageTabs { juce::TabbedButtonBar::TabsAtTop };
    FuncPage funcPage;
    HotkeyPage hotkeyPage;
    MidiPage midiPage;
    SectionTabs outerTabs { juce::TabbedButtonBar::TabsAtTop };
    FuncSection funcSection;
    MixerSection mixerSection;
    HoverTooltips tooltips { *this, 333 };
    juce::Image productPicture;
    ArvixLogo logo;
    juce::ImageComponent productImage { juce::String() };
    juce::TextButton firmwareButton, lockBtn, saveBtn, loadBtn;
    std::unique_ptr<FileChoice> chooser;
    bool useDesktopChooser = true;
    std::unique_ptr<SurfaceMouse> surfaceMouse;
    std::unique_ptr<WizardLinkPause> linkPause;
    FirmwareUpgrade::WizardHolder ownWizards;
    FirmwareUpgrade::WizardHolder& wizards;
    bool hotkeyTabShown = true;
    juce::String lastMessage;
    int messageCount = 0;
    juce::String editNote; // about the last edit of several controls, until the selection changes
    juce::Label statusLabel;
    juce::HyperlinkButton helpLink { "Help", {} };
    SimulatedDevice* simulation;
    std::unique_ptr<HelpWindow> help;
    MappingClipboard clipboard;
    std::unique_ptr<MidiMonitorWindow> monitor;
    std::unique_ptr<ShortcutsWindow> shortcuts;
    std::unique_ptr<SurfaceKeys> surfaceKeys;
    std::unique_ptr<FocusRing> focusRing;

    std::unique_ptr<ControlClicks> controlClicks;
    std::unique_ptr<FocusReturn> focusReturn;
    // Last: it may call stabilizeControls until it is gone.
    EditorChanges changes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
} // namespace korvel
