/*
 * Makes MainComp the handler for the editor's commands and builds its right-click menu from them.
 * getAllCommands registers a contiguous range of IDs, getCommandInfo gives each one its label,
 * category, default keys and active or ticked state, and perform sends each ID to the MainComp
 * method that does the work. Command state is worked out fresh on each call from the session's
 * selection and mode, the document's undo manager, the clipboard, the tab counts and the stored
 * zoom setting. The popup menu reuses the same command items, so its greyed entries and key texts
 * match the command table. A zoom choice is first stored as a document setting and then announced
 * through onZoomChosen.
 */
#include "MainComp.h"

#include "AlertBox.h"
#include "DisplayScale.h"
#include "KeyText.h"
#include "ProcessorName.h"
#include "MidiEntryDialog.h"
#include "wizard/FirmwareUpgrade.h"

namespace korvel
{
namespace
{
namespace cmd = EditorCommands;
// These are the category strings passed to the setInfo calls below, so each command is filed under
// Edit, File or View.
const juce::String categoryEdit { "Edit" }, categoryFile { "File" }, categoryView { "View" };
} // namespace

void MainComp::showMessage (const juce::String& text)
{
    // These are recorded before the display check, so lastMessage and messageCount count every
    // call, including those where no box can appear.
    lastMessage = text;
    ++messageCount;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return; // nowhere to show it (a page without a display, in tests)
    AlertBox::show (this, {}, text, juce::MessageBoxIconType::NoIcon, { "OK" });
}

// Returns true when the session has a valid mode (a DAW in the slot). Otherwise it explains why
// through showMessage and returns false, so each caller needs only one test before returning.
bool MainComp::hasDawOrSay()
{
    if (session.mode().isValid())
        return true;
    showMessage (EditorContext::noDawReason);
    return false;
}

//==============================================================================
void MainComp::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // This depends on the command IDs being numbered without gaps from resetToDefault to
    // lastCommand, because an ID outside that range would never be registered.
    for (juce::CommandID id = cmd::resetToDefault; id <= cmd::lastCommand; ++id)
        commands.add (id);
}

void MainComp::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    // commandModifier is Cmd on macOS and Ctrl elsewhere, while entries that use ctrlModifier or
    // noModifiers get the same key on every platform.
    const auto command = ModifierKeys::commandModifier;
    const auto& um = document.getUndoManager();
    const int selected = session.selectedControl();
    // checkCid() supplies a predicate, and the primary selected control only counts as a selection
    // when it passes.
    const bool hasSelection = checkCid() (selected);
    const bool hasMode = session.mode().isValid();

    switch (id)
    {
        case cmd::resetToDefault:
            info.setInfo ("Reset to default (whole DAW)...", "Every control of the current DAW in this slot as the factory mapped it, after asking", categoryEdit, 0);
            break;
        case cmd::removeDaw:
            info.setInfo ("Remove this DAW", "The slot has no DAW", categoryEdit, 0);
            break;
        case cmd::clearButton:
            info.setInfo ("Clear current button" + selectionSuffix(), "The selected controls do nothing", categoryEdit, 0);
            // Clearing needs a selection and a DAW in the slot, and clearCurrentButton checks for
            // the DAW again before it edits.
            info.setActive (hasSelection && hasMode);
            break;
        case cmd::resetControls:
            info.setInfo ("Reset to factory" + selectionSuffix(), "The selected controls as the factory mapped them", categoryEdit, 0);
            info.setActive (hasSelection && hasMode);
            break;
        case cmd::undo:
            // The label names the transaction that would be undone, so it changes after every
            // edit, and the menu picks it up each time it is rebuilt.
            info.setInfo (um.canUndo() ? "Undo " + um.getUndoDescription() : juce::String ("Undo"), "Undo the last edit", categoryEdit, 0);
            info.addDefaultKeypress ('z', command);
            info.setActive (um.canUndo());
            break;
        case cmd::redo:
            info.setInfo (um.canRedo() ? "Redo " + um.getRedoDescription() : juce::String ("Redo"), "Redo the last undone edit", categoryEdit, 0);
            info.addDefaultKeypress ('z', command | ModifierKeys::shiftModifier);
            info.addDefaultKeypress ('y', command);
            info.setActive (um.canRedo());
            break;
        case cmd::copy:
            info.setInfo ("Copy", "Copy the selected control's mapping", categoryEdit, 0);
            info.addDefaultKeypress ('c', command);
            info.setActive (hasSelection);
            break;
        case cmd::paste:
            info.setInfo ("Paste", "Paste the copied mapping onto the selected control", categoryEdit, 0);
            info.addDefaultKeypress ('v', command);
            info.setActive (hasSelection && ! clipboard.isEmpty());
            break;
        case cmd::copyDawToSlot1:
        case cmd::copyDawToSlot2:
        case cmd::copyDawToSlot3:
        {
            // The three slot commands are consecutive IDs, so the offset is the zero-based target
            // slot. For example, copyDawToSlot3 gives 2 and is shown as "slot 3". The item is
            // greyed out when that index equals session.slot().
            const int target = (int) (id - cmd::copyDawToSlot1);
            info.setInfo ("Copy this DAW to slot " + juce::String (target + 1), "The slot gets this DAW and its mapping", categoryEdit, 0);
            info.setActive (hasMode && target != session.slot());
            break;
        }
        case cmd::exportSysex:
            info.setInfo ("Export SysEx...", "The current slot as the SysEx messages the Dorna receives", categoryFile, 0);
            info.setActive (hasMode);
            break;
        case cmd::importSysex:
            info.setInfo ("Import SysEx...", "A slot from a .syx file into the current slot", categoryFile, 0);
            break;
        case cmd::exportPicture:
            info.setInfo ("Export picture...", "A picture of the current slot to print: the surface, every knob layer and fader track, and the five LCD layers", categoryFile, 0);
            info.setActive (hasMode);
            break;
        case cmd::exportPictureLight:
            info.setInfo ("Export picture (light)...", "The same picture in outlines and dark text on white, light on ink", categoryFile, 0);
            info.setActive (hasMode);
            break;
        case cmd::midiMonitor:
            info.setInfo ("MIDI Monitor...", "The messages exchanged with the Dorna", categoryView, 0);
            info.addDefaultKeypress ('n', ModifierKeys::noModifiers);
            break;
        case cmd::firmwareUpgrade:
            info.setInfo ("Firmware Upgrade", "Upgrade the firmware of the device", categoryFile, 0);
            info.addDefaultKeypress ('f', ModifierKeys::noModifiers);
            // The upgrade stays disabled while wizards holds a wizard, so a second upgrade cannot
            // start on top of the first.
            info.setActive (wizards.get() == nullptr);
            break;
        case cmd::cpuInfo:
            info.setInfo ("Processor", "The processor model", categoryView, 0);
            info.addDefaultKeypress ('i', ModifierKeys::noModifiers);
            break;
        case cmd::loadFile:
            info.setInfo ("Load File...", "Load a mapping file", categoryFile, 0);
            info.addDefaultKeypress ('l', ModifierKeys::noModifiers);
            break;
        case cmd::saveFile:
            info.setInfo ("Save File...", "Save the whole mapping to a file", categoryFile, 0);
            info.addDefaultKeypress ('s', ModifierKeys::noModifiers);
            break;
        case cmd::sendMidi:
            info.setInfo ("Send MIDI...", "Send MIDI bytes typed in hexadecimal to the Dorna", categoryFile, 0);
            info.addDefaultKeypress ('m', ModifierKeys::noModifiers);
            break;
        case cmd::generalTab:
            info.setInfo ("GENERAL SETTINGS", "The surface", categoryView, 0);
            info.addDefaultKeypress ('1', ModifierKeys::ctrlModifier);
            break;
        case cmd::buttonTab:
            info.setInfo ("BUTTON FUNCTIONS", "The LCD buttons", categoryView, 0);
            info.addDefaultKeypress ('2', ModifierKeys::ctrlModifier);
            break;
        case cmd::functionPage:
        case cmd::hotkeyPage:
        case cmd::midiPage:
        {
            // The three page commands are consecutive, so index runs 0 to 2 and '1' + index gives
            // Alt+1 to Alt+3. A page is active only while pageTabs has that many tabs: with two
            // tabs, midiPage (index 2) is greyed out.
            const int index = (int) (id - cmd::functionPage);
            info.setInfo ("Page " + juce::String (index + 1), "A page of the selected control", categoryView, 0);
            info.addDefaultKeypress ('1' + index, ModifierKeys::altModifier);
            info.setActive (index < pageTabs.getNumTabs());
            break;
        }
        case cmd::selectOne:
            info.setInfo ("Select One", "Only the first selected control stays selected", categoryEdit, 0);
            info.addDefaultKeypress (KeyPress::escapeKey, ModifierKeys::noModifiers);
            // Reducing the selection to one control only makes sense when more than one is
            // selected.
            info.setActive (session.selection().size() > 1);
            break;
        case cmd::quit:
            info.setInfo ("Quit", "Quit Korvel", categoryFile, 0);
            info.addDefaultKeypress ('q', ModifierKeys::ctrlModifier);
            break;
        case cmd::lock:
            // Always clickable: without a DAW it says why nothing happens.
            info.setInfo ("Lock", "The LCD buttons at this place on all five layers follow this one", categoryEdit, 0);
            break;
        case cmd::zoomFollow:
            info.setInfo ("Follow the desktop", "The desktop's scale", categoryView, 0);
            info.addDefaultKeypress ('0', command);
            // The tick shows when no zoom is stored, which means the editor follows the desktop's
            // scale.
            info.setTicked (! getZoomChoice().has_value());
            break;
        case cmd::zoom100:
        case cmd::zoom125:
        case cmd::zoom150:
        case cmd::zoom200:
        {
            // The four fixed zoom commands index Zoom::steps in order, so zoom100 reads steps[0]
            // and zoom200 reads steps[3]. The tick needs the stored choice to equal that step
            // exactly.
            const double step = Zoom::steps[id - cmd::zoom100];
            info.setInfo (Zoom::percent (step), "The editor at this size, whatever the desktop's scale", categoryView, 0);
            info.setTicked (getZoomChoice() == step);
            break;
        }
        case cmd::zoomIn:
            info.setInfo ("Zoom in", "The next larger zoom", categoryView, 0);
            info.addDefaultKeypress ('=', command);
            info.addDefaultKeypress ('+', command);
            // This is judged from the scale actually shown on this component's display rather than
            // the stored choice, so zooming in also works while following the desktop.
            info.setActive (Zoom::stepAbove (shownScale()).has_value());
            break;
        case cmd::zoomOut:
            info.setInfo ("Zoom out", "The next smaller zoom", categoryView, 0);
            info.addDefaultKeypress ('-', command);
            info.setActive (Zoom::stepBelow (shownScale()).has_value());
            break;
        case cmd::keyboardShortcuts:
            info.setInfo ("Keyboard shortcuts...", "Every key of the editor, and what the mouse and the arrows do", categoryView, 0);
            info.addDefaultKeypress (KeyPress::F1Key, ModifierKeys::noModifiers);
            break;
        case cmd::openPage:
            info.setInfo ("Open page", "The page of the selected control: FUNCTION or HOTKEY for an LCD button with a function or a hotkey, else MIDI", categoryView, 0);
            info.addDefaultKeypress (KeyPress::returnKey, ModifierKeys::noModifiers);
            info.setActive (hasSelection);
            break;
        default:
            break;
    }
}

bool MainComp::perform (const InvocationInfo& invocation)
{
    // Unknown IDs return false so the command manager knows this target did not perform them.
    // Every handled case breaks out and returns true.
    switch (invocation.commandID)
    {
        case cmd::resetToDefault: confirmResetToDefault(); break;
        case cmd::removeDaw: removeThisDaw(); break;
        case cmd::clearButton: clearCurrentButton(); break;
        case cmd::resetControls: resetControls(); break;
        case cmd::undo: undoOrRedo (false); break;
        case cmd::redo: undoOrRedo (true); break;
        case cmd::copy: copySelected(); break;
        case cmd::paste: pasteOnSelected(); break;
        case cmd::copyDawToSlot1:
        case cmd::copyDawToSlot2:
        // The same consecutive-ID offset as in getCommandInfo gives the zero-based target slot.
        // copyDawToSlot checks the slot and mode again itself.
        case cmd::copyDawToSlot3: copyDawToSlot ((int) (invocation.commandID - cmd::copyDawToSlot1)); break;
        case cmd::exportSysex: doExportSysex(); break;
        case cmd::importSysex: doImportSysex(); break;
        case cmd::exportPicture: doExportPicture(); break;
        case cmd::exportPictureLight: doExportPicture (SheetStyle::light); break;
        case cmd::midiMonitor: showMidiMonitor(); break;
        case cmd::firmwareUpgrade: startFirmwareUpgrade(); break;
        // The text shows the name from getCpuName next to JUCE's own CPU model string.
        case cmd::cpuInfo: showMessage ("CPU model: " + getCpuName() + "\n\n" + juce::SystemStats::getCpuModel()); break;
        case cmd::loadFile: doLoading(); break;
        case cmd::saveFile: doSaving(); break;
        case cmd::sendMidi: MidiEntryDialog::open (link, this); break;
        case cmd::generalTab:
        // generalTab and buttonTab are consecutive, so the offset is outer tab 0 or 1.
        case cmd::buttonTab: outerTabs.setCurrentTabIndex ((int) (invocation.commandID - cmd::generalTab)); break;
        case cmd::functionPage:
        case cmd::hotkeyPage:
        // The offset 0 to 2 picks the page tab. A missing tab is only greyed out in
        // getCommandInfo, not checked here.
        case cmd::midiPage: pageTabs.setCurrentTabIndex ((int) (invocation.commandID - cmd::functionPage)); break;
        // Selecting the primary selected control on its own drops the rest of the selection.
        case cmd::selectOne: session.select (session.selectedControl()); break;
        case cmd::lock: doLock(); break;
        case cmd::zoomFollow: chooseZoom (std::nullopt); break;
        case cmd::zoom100:
        case cmd::zoom125:
        case cmd::zoom150:
        case cmd::zoom200: chooseZoom (Zoom::steps[invocation.commandID - cmd::zoom100]); break;
        case cmd::zoomIn:
        case cmd::zoomOut:
            // Nothing happens at the smallest or largest step, where stepBelow or stepAbove has no
            // value to give.
            if (const auto next = invocation.commandID == cmd::zoomIn ? Zoom::stepAbove (shownScale()) : Zoom::stepBelow (shownScale()))
                chooseZoom (next);
            break;
        case cmd::keyboardShortcuts: showShortcuts(); break;
        case cmd::openPage: openSelectedPage(); break;
        case cmd::quit:
            // Quitting goes through the application's systemRequestedQuit rather than ending at
            // once, so the application's own quit handling runs.
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
            break;
        default: return false;
    }
    return true;
}

//==============================================================================
void MainComp::mouseDown (const juce::MouseEvent& e)
{
    // A right click on MainComp's own background opens the general menu.
    if (e.mods.isPopupMenu())
        showMenu();
}

void MainComp::surfaceMouseDown (const juce::MouseEvent& e)
{
    // Only popup-menu clicks are handled here; ordinary clicks on the surface are left to the
    // components themselves.
    if (! e.mods.isPopupMenu())
        return;
    // Only a MappableButton in the surfaceControl group takes part in selection; other buttons of
    // that type fall through to the checks below.
    auto* b = dynamic_cast<MappableButton*> (e.eventComponent);
    if (b != nullptr && b->getGroupId() == MappableButton::surfaceControl)
    {
        // A right click on a selected control keeps the selection; on another it selects that one.
        if (! session.isSelected (b->getControlId()))
            session.select (b->getControlId());
        showMenu();
    }
    else if (dynamic_cast<juce::Button*> (e.eventComponent) == nullptr && dynamic_cast<juce::ComboBox*> (e.eventComponent) == nullptr)
    {
        // This branch runs for anything that is neither a surface control nor another button or
        // combo box, so those keep their own right-click behaviour.
        showMenu();
    }
}

juce::PopupMenu MainComp::buildMenu()
{
    // The menu is built anew on every right click, so each command item gets its current active,
    // ticked and label state from getCommandInfo.
    juce::PopupMenu menu;
    for (juce::CommandID id : { cmd::resetToDefault, cmd::removeDaw, cmd::clearButton, cmd::resetControls })
        menu.addCommandItem (&commandManager, id);
    menu.addSeparator();
    for (juce::CommandID id : { cmd::undo, cmd::redo })
        menu.addCommandItem (&commandManager, id);
    menu.addSeparator();
    for (juce::CommandID id : { cmd::copy, cmd::paste, cmd::copyDawToSlot1, cmd::copyDawToSlot2, cmd::copyDawToSlot3 })
        menu.addCommandItem (&commandManager, id);
    menu.addSeparator();
    for (juce::CommandID id : { cmd::exportSysex, cmd::importSysex, cmd::exportPicture, cmd::exportPictureLight, cmd::midiMonitor })
        menu.addCommandItem (&commandManager, id);
    juce::PopupMenu zoom;
    // The Zoom submenu relies on zoomFollow through zoom200 being consecutive IDs, the same
    // assumption getCommandInfo makes when indexing Zoom::steps.
    for (juce::CommandID id = cmd::zoomFollow; id <= cmd::zoom200; ++id)
        zoom.addCommandItem (&commandManager, id);
    menu.addSeparator();
    menu.addSubMenu ("Zoom", zoom);
    // The keys written by the rule the tooltips and the shortcuts panel follow, JUCE's own.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (auto& item = items.getItem(); item.commandManager != nullptr)
            item.shortcutKeyDescription = commandKeys (commandManager, item.itemID);
    return menu;
}

// An empty result means no fixed zoom is stored, the state zoomFollow ticks. Zoom::fromSetting
// turns the stored setting into that optional.
std::optional<double> MainComp::getZoomChoice() { return Zoom::fromSetting (document.getSetting (SettingNames::zoom.toString())); }

void MainComp::chooseZoom (std::optional<double> zoom)
{
    // Kept first: the next start shows the editor at it, even if this one ends at once.
    document.storeSetting (SettingNames::zoom.toString(), Zoom::toSetting (zoom));
    // Applying the new scale is left to whoever set onZoomChosen; without a handler the choice is
    // only stored and used at the next start.
    if (onZoomChosen)
        onZoomChosen();
}

double MainComp::shownScale() const
{
    // The display is looked up from this component's on-screen bounds, so a window moved to
    // another screen reports that screen's scale.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        return display->scale;
    // With no matching display, for example on a machine without a screen, 1.0 is used as the
    // scale.
    return 1.0;
}

void MainComp::showMenu()
{
    // The selection a right click made shows before the menu does.
    stabilizeControls();
    // The menu opens asynchronously at the mouse, so showMenu returns before any item is chosen
    // and perform runs later.
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}
} // namespace korvel
