#include "MainComp.h"

#include "AlertBox.h"
#include "KorvelLookAndFeel.h"
#include "MidiEntryDialog.h"
#include "ProcessorName.h"
#include "device/Product.h"
#include "drawing/Assets.h"
#include "drawing/SetupSheet.h"
#include "link/SlotSysex.h"
#include "link/SysexImport.h"
#include "wizard/FirmwareUpgrade.h"
#include "wizard/SettingsToolChoice.h"

namespace korvel
{
namespace
{
const juce::String mappingPattern { "*.korvel" };
namespace cmd = EditorCommands;
const juce::String categoryEdit { "Edit" }, categoryFile { "File" }, categoryView { "View" };
// The settings' key for the folder the file choosers last used.
const juce::String lastFolderKey { "lastFolder" };

// A name typed without an extension gets the kind's own.
juce::File withExtension (const juce::File& chosen, const char* extension)
{
    return chosen.hasFileExtension ({}) ? chosen.withFileExtension (extension) : chosen;
}
} // namespace

juce::File MainComp::chooserFolder()
{
    const auto kept = document.getSetting (lastFolderKey);
    if (kept.isNotEmpty() && juce::File::isAbsolutePath (kept) && juce::File (kept).isDirectory())
        return juce::File (kept);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void MainComp::rememberFolderOf (const juce::File& chosen)
{
    document.storeSetting (lastFolderKey, chosen.getParentDirectory().getFullPathName());
}

void MainComp::choose (const juce::String& title, const juce::String& pattern, const juce::String& suggestedName, bool saving,
                       std::function<void (const juce::File&)> chosen)
{
    const auto folder = chooserFolder();
    chooser = std::make_unique<FileChoice> (this, title, suggestedName.isEmpty() ? folder : folder.getChildFile (suggestedName), pattern);
    chooser->setUseDesktopChooser (useDesktopChooser);
    const int flags = (saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                      | juce::FileBrowserComponent::canSelectFiles;
    chooser->launch (flags, [safe = juce::Component::SafePointer<MainComp> (this), chosen = std::move (chosen)] (const juce::File& file) {
        if (safe == nullptr || file == juce::File())
            return;
        safe->rememberFolderOf (file);
        chosen (file);
    });
}

void MainComp::showMessage (const juce::String& text)
{
    lastMessage = text;
    ++messageCount;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return; // nowhere to show it (a page without a display, in tests)
    AlertBox::show (this, {}, text, juce::MessageBoxIconType::NoIcon, { "OK" });
}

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
    for (juce::CommandID id = cmd::resetToDefault; id <= cmd::quit; ++id)
        commands.add (id);
}

void MainComp::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    const auto command = ModifierKeys::commandModifier;
    const auto& um = document.getUndoManager();
    const int selected = session.selectedControl();
    const bool hasSelection = checkCid() (selected);
    const bool hasMode = session.mode().isValid();

    switch (id)
    {
        case cmd::resetToDefault:
            info.setInfo ("Reset to default", "The current DAW's mapping of this slot as the factory made it", categoryEdit, 0);
            break;
        case cmd::removeDaw:
            info.setInfo ("Remove this DAW", "The slot has no DAW", categoryEdit, 0);
            break;
        case cmd::clearButton:
            info.setInfo ("Clear current button", "The selected controls do nothing", categoryEdit, 0);
            info.setActive (hasSelection && hasMode);
            break;
        case cmd::resetControls:
            info.setInfo ("Reset to factory", "The selected controls as the factory mapped them", categoryEdit, 0);
            info.setActive (hasSelection && hasMode);
            break;
        case cmd::undo:
            info.setInfo (um.canUndo() ? "Undo " + um.getUndoDescription() : juce::String ("Undo"), "Undo the last edit", categoryEdit, 0);
            info.addDefaultKeypress ('z', command);
            info.setActive (um.canUndo());
            break;
        case cmd::redo:
            info.setInfo (um.canRedo() ? "Redo " + um.getRedoDescription() : juce::String ("Redo"), "Redo the last undone edit", categoryEdit, 0);
            info.addDefaultKeypress ('z', command | ModifierKeys::shiftModifier);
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
            info.setInfo ("Export picture...", "A picture of the current slot to print: the surface and the five LCD layers", categoryFile, 0);
            info.setActive (hasMode);
            break;
        case cmd::midiMonitor:
            info.setInfo ("MIDI Monitor...", "The messages exchanged with the Dorna", categoryView, 0);
            info.addDefaultKeypress ('n', ModifierKeys::noModifiers);
            break;
        case cmd::firmwareUpgrade:
            info.setInfo ("Firmware Upgrade", "Upgrade the firmware of the device", categoryFile, 0);
            info.addDefaultKeypress ('f', ModifierKeys::noModifiers);
            info.setActive (korvel::FirmwareUpgrade::getOpenWizard() == nullptr);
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
            const int index = (int) (id - cmd::functionPage);
            info.setInfo ("Page " + juce::String (index + 1), "A page of the selected control", categoryView, 0);
            info.addDefaultKeypress ('1' + index, ModifierKeys::altModifier);
            info.setActive (index < pageTabs.getNumTabs());
            break;
        }
        case cmd::selectOne:
            info.setInfo ("Select One", "Only the first selected control stays selected", categoryEdit, 0);
            info.addDefaultKeypress (KeyPress::escapeKey, ModifierKeys::noModifiers);
            info.setActive (session.selection().size() > 1);
            break;
        case cmd::quit:
            info.setInfo ("Quit", "Quit Korvel", categoryFile, 0);
            info.addDefaultKeypress ('q', ModifierKeys::ctrlModifier);
            break;
        default:
            break;
    }
}

bool MainComp::perform (const InvocationInfo& invocation)
{
    switch (invocation.commandID)
    {
        case cmd::resetToDefault: resetToDefault(); break;
        case cmd::removeDaw: removeThisDaw(); break;
        case cmd::clearButton: clearCurrentButton(); break;
        case cmd::resetControls: resetControls(); break;
        case cmd::undo: document.getUndoManager().undo(); break;
        case cmd::redo: document.getUndoManager().redo(); break;
        case cmd::copy: copySelected(); break;
        case cmd::paste: pasteOnSelected(); break;
        case cmd::copyDawToSlot1:
        case cmd::copyDawToSlot2:
        case cmd::copyDawToSlot3: copyDawToSlot ((int) (invocation.commandID - cmd::copyDawToSlot1)); break;
        case cmd::exportSysex: doExportSysex(); break;
        case cmd::importSysex: doImportSysex(); break;
        case cmd::exportPicture: doExportPicture(); break;
        case cmd::midiMonitor: showMidiMonitor(); break;
        case cmd::firmwareUpgrade: startFirmwareUpgrade(); break;
        case cmd::cpuInfo: showMessage ("CPU model: " + getCpuName() + "\n\n" + juce::SystemStats::getCpuModel()); break;
        case cmd::loadFile: doLoading(); break;
        case cmd::saveFile: doSaving(); break;
        case cmd::sendMidi: MidiEntryDialog::open (link, this); break;
        case cmd::generalTab:
        case cmd::buttonTab: outerTabs.setCurrentTabIndex ((int) (invocation.commandID - cmd::generalTab)); break;
        case cmd::functionPage:
        case cmd::hotkeyPage:
        case cmd::midiPage: pageTabs.setCurrentTabIndex ((int) (invocation.commandID - cmd::functionPage)); break;
        case cmd::selectOne: session.select (session.selectedControl()); break;
        case cmd::quit:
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
    if (e.mods.isPopupMenu())
        showMenu();
}

void MainComp::surfaceMouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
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
        showMenu();
    }
}

juce::PopupMenu MainComp::buildMenu()
{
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
    for (juce::CommandID id : { cmd::exportSysex, cmd::importSysex, cmd::exportPicture, cmd::midiMonitor })
        menu.addCommandItem (&commandManager, id);
    return menu;
}

void MainComp::showMenu()
{
    // The selection a right click made shows before the menu does.
    stabilizeControls();
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

void MainComp::resetToDefault()
{
    auto store = context.store();
    const int slot = session.slot();
    auto slotNode = store.getSlot (slot);
    if (! slotNode.isValid())
        return;
    auto& um = document.getUndoManager();
    context.beginAction ("Reset to Default");

    // Worked out on copies, applied as one undoable step.
    juce::ValueTree flags (slotNode.getType());
    flags.copyPropertiesFrom (slotNode, nullptr);
    CtlStore::setDefaSendFlags (flags, slot);
    slotNode.copyPropertiesFrom (flags, &um);

    const int mode = store.getModeOfSlot (slot);
    if (checkModeIndex() (mode))
    {
        auto live = slotNode.getChild (mode - 1);
        auto factory = live.createCopy();
        CtlStore::setDefaValueForModeNode (factory, mode);
        live.copyPropertiesFrom (factory, &um);
        for (int i = 0; i < live.getNumChildren() && i < factory.getNumChildren(); ++i)
            live.getChild (i).copyPropertiesFrom (factory.getChild (i), &um);
    }
    context.beginAction ({});
    link.markChanged (slot);
}

void MainComp::removeThisDaw()
{
    const int slot = session.slot();
    context.beginAction ("Remove DAW");
    context.store().getSlot (slot).setProperty (Tags::current, 0, &document.getUndoManager());
    context.beginAction ({});
    // Without a mode the slot has nothing to send.
    link.clearChanged (slot);
}

void MainComp::clearCurrentButton()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty() || ! hasDawOrSay())
        return;
    // A follower shows its owner's mapping, and that is what is cleared; the fixed HUI buttons keep
    // their function, as everywhere else.
    context.noteSkipped (context.editEach (cids, "Clear", [] (juce::ValueTree& next, int, int) {
        clearProps (next);
        return true;
    }));
}

void MainComp::resetControls()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty() || ! hasDawOrSay())
        return;
    // The factory mapping of this slot's mode, worked out on a copy.
    const int slot = session.slot();
    const auto mode = session.mode();
    auto factory = context.store().getSlot (slot).getChild (mode - 1).createCopy();
    CtlStore::setDefaValueForModeNode (factory, mode);
    context.noteSkipped (context.editEach (cids, "Reset to Factory", [&factory] (juce::ValueTree& next, int, int) {
        const auto made = factory.getChildWithProperty (Tags::id, next.getProperty (Tags::id));
        if (! made.isValid())
            return false;
        // Each keeps its lock.
        const auto lock = next.getProperty (Tags::lockBy);
        next.copyPropertiesFrom (made, nullptr);
        if (! lock.isVoid())
            next.setProperty (Tags::lockBy, lock, nullptr);
        return true;
    }));
}

void MainComp::doLock()
{
    const int c = session.selectedControl();
    // Only LCD buttons lock: the others have no column group.
    if (! controlIsLcdButton (c) || ! hasDawOrSay() || context.isFixed (c))
        return;

    const int current = context.controlNode (c).getProperty (Tags::lockBy, noControl);
    const int lock = current <= 0 ? c : 0;
    auto& um = document.getUndoManager();
    context.beginAction (lock > 0 ? "Lock" : "Unlock");
    context.controlNode (c).setProperty (Tags::lockBy, lock, &um);
    const int column = (c - firstLcdCid) % lcdColumns;
    for (int k = 0; k < 5; ++k)
    {
        const int o = firstLcdCid + lcdColumns * k + column;
        if (o != c && ! context.isFixed (o))
            context.controlNode (o).setProperty (Tags::lockBy, lock, &um);
    }
    context.beginAction ({});
    link.markChanged (session.slot());
}

//==============================================================================
void MainComp::copySelected()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty())
        return;
    juce::Array<juce::ValueTree> nodes;
    for (int cid : cids)
        nodes.add (context.writeNode (cid));
    clipboard.copy (nodes, cids.getFirst(), session.mode());
}

void MainComp::pasteOnSelected()
{
    const auto cids = session.selectionInReadingOrder();
    if (cids.isEmpty())
        return;
    const auto ok = clipboard.check (cids, session.mode(), context.isFixed (cids.getFirst()));
    if (ok.failed())
    {
        showMessage (ok.getErrorMessage());
        return;
    }
    // In reading order; a follower's mapping is its owner's.
    context.noteSkipped (context.editEach (cids, "Paste", [this] (juce::ValueTree& next, int, int position) {
        next = clipboard.pastedOnto (next, position);
        return true;
    }));
}

void MainComp::copyDawToSlot (int target)
{
    auto store = context.store();
    const int slot = session.slot();
    const auto mode = store.getModeOfSlot (slot);
    if (! mode.isValid() || target == slot || ! checkSlotIndex() (target))
        return;
    auto& um = document.getUndoManager();
    context.beginAction ("Copy DAW to Slot " + juce::String (target + 1));
    auto from = store.getSlot (slot).getChild (mode - 1);
    auto to = store.getSlot (target).getChild (mode - 1);
    to.copyPropertiesFrom (from, &um);
    for (int i = 0; i < to.getNumChildren() && i < from.getNumChildren(); ++i)
        to.getChild (i).copyPropertiesFrom (from.getChild (i), &um);
    store.getSlot (target).setProperty (Tags::current, (int) mode, &um);
    context.beginAction ({});
}

void MainComp::doExportSysex()
{
    exportSlotAs ("Export SysEx", "syx", [this] (const juce::File& file) { exportSysexTo (file); });
}

void MainComp::exportSlotAs (const juce::String& title, const juce::String& extension, std::function<void (const juce::File&)> exportTo)
{
    if (! hasDawOrSay())
        return;
    const auto name = "Dorna slot " + juce::String (session.slot() + 1) + " " + session.mode().getSlug() + "." + extension;
    choose (title, "*." + extension, name, true, std::move (exportTo));
}

void MainComp::exportSysexTo (const juce::File& chosen)
{
    const auto file = withExtension (chosen, "syx");
    sayExported ("SysEx exported.", file, exportSysex (file));
}

void MainComp::exportPictureTo (const juce::File& chosen)
{
    const auto file = withExtension (chosen, "png");
    sayExported ("Picture exported.", file, exportPicture (file));
}

void MainComp::sayExported (const juce::String& done, const juce::File& file, const juce::Result& written)
{
    // Where it went: the chooser may have added to the name, and its folder is easily forgotten.
    showMessage (written.wasOk() ? done + "\n\n" + file.getFullPathName() : "Error: " + written.getErrorMessage());
}

void MainComp::doImportSysex()
{
    choose ("Import SysEx", "*.syx", {}, false, [this] (const juce::File& file) { importSysex (file); });
}

juce::Result MainComp::importSysex (const juce::File& file)
{
    // A refused file changes nothing and says why; an imported one goes to the device by itself.
    const auto r = importSysexFile (document, file, session.slot());
    if (r.failed())
        showMessage ("Error: " + r.getErrorMessage());
    return r;
}

juce::Result MainComp::exportSysex (const juce::File& chosen)
{
    const auto file = withExtension (chosen, "syx");
    const auto sysex = encodeSlotSysex (context.store(), session.slot(), link.getProductId());
    return replaceFileSafely (file, sysex.bytes);
}

void MainComp::doExportPicture()
{
    exportSlotAs ("Export picture", "png", [this] (const juce::File& file) { exportPictureTo (file); });
}

juce::Result MainComp::exportPicture (const juce::File& chosen, juce::Time date)
{
    if (! session.mode().isValid())
        return juce::Result::fail (EditorContext::noDawReason);
    const auto file = withExtension (chosen, "png");
    SetupSheet sheet;
    sheet.surface = { context.store(), session.slot(), session.layer(), session.track(), getImageFromAssets (surfacePictureName) };
    sheet.fileName = document.getFile().getFileName();
    sheet.date = date;
    // The texts in the typefaces the editor shows them in (its default look's), as korvel-cli draws them.
    const auto* typefaces = defaultTypefaces();
    if (typefaces == nullptr)
        return juce::Result::fail ("no typefaces to draw the texts in: the editor's look is not set");
    return replaceFileSafely (file, pngBytes (sheet.render (*typefaces)));
}

void MainComp::showMidiMonitor()
{
    if (monitor == nullptr)
    {
        const int pid = link.getProductId();
        monitor = std::make_unique<MidiMonitorWindow> ([pid] (const juce::String& port) {
            return (int) korvel::Product::pidFromDeviceName (port) == pid;
        }, this);
    }
    monitor->setVisible (true);
    monitor->toFront (true);
}

void MainComp::showHelp()
{
    if (help == nullptr)
        help = std::make_unique<HelpWindow> (simulation, this);
    help->showCentred();
}

//==============================================================================
void MainComp::startFirmwareUpgrade()
{
    if (korvel::FirmwareUpgrade::getOpenWizard() != nullptr)
        return;
    if (linkPause == nullptr)
        linkPause = std::make_unique<WizardLinkPause> (link);
    korvel::FirmwareUpgrade::runWizardDialogModal (link.getProductId(), this, true, true, false, linkPause.get(), [] (int) {},
                                                  std::make_shared<korvel::SettingsToolChoice> (document));
}

void MainComp::doLoading()
{
    choose ("Load Mapping", mappingPattern, {}, false, [this] (const juce::File& file) { loadFile (file); });
}

void MainComp::doSaving()
{
    choose ("Save Mapping", mappingPattern, {}, true, [this] (const juce::File& file) { saveFile (file); });
}

void MainComp::loadFile (const juce::File& file)
{
    // The mapping stays as it was when the file is refused; the user is told why.
    const auto r = document.loadFile (file);
    if (r.failed())
        showMessage ("Error: " + r.getErrorMessage());
}

void MainComp::saveFile (const juce::File& chosen)
{
    // A name typed without an extension gets the mapping files' own.
    const auto file = chosen.hasFileExtension ({}) ? chosen.withFileExtension ("korvel") : chosen;
    const auto r = document.saveToFile (file);
    showMessage (r.wasOk() ? saveBtn.getButtonText() + " successfully!" : "Error: " + r.getErrorMessage());
}
} // namespace korvel
