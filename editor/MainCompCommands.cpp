#include "MainComp.h"

#include "MidiEntryDialog.h"
#include "ProcessorName.h"
#include "wizard/FirmwareUpgrade.h"
#include "wizard/SettingsToolChoice.h"
#include "device/Product.h"
#include "link/SlotSysex.h"

namespace NsDorna
{
namespace
{
const juce::String mappingPattern { "*.korvel" };

enum MenuItem
{
    resetItem = 1,
    removeDawItem = 2,
    clearButtonItem = 3,
    undoItem = 10,
    redoItem,
    copyItem,
    pasteItem,
    copyDawItem = 20, // + slot index
    exportItem = 30,
    monitorItem
};

#if JUCE_MAC
const juce::String commandKey { "Cmd" };
#else
const juce::String commandKey { "Ctrl" };
#endif

juce::PopupMenu::Item item (int id, const juce::String& text, bool enabled, const juce::String& shortcut = {})
{
    juce::PopupMenu::Item i (text);
    i.itemID = id;
    i.isEnabled = enabled;
    i.shortcutKeyDescription = shortcut;
    return i;
}
} // namespace

void MainComp::showMessage (const juce::String& text)
{
    lastMessage = text;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return; // nowhere to show it (a page without a display, in tests)
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withTitle ({})
                                      .withMessage (text)
                                      .withButton ("OK")
                                      .withAssociatedComponent (this),
                                  nullptr);
}

//==============================================================================
void MainComp::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showMenu();
}

void MainComp::surfaceMouseDown (const juce::MouseEvent& e)
{
    auto* b = dynamic_cast<MappableButton*> (e.eventComponent);
    if (! e.mods.isPopupMenu() || b == nullptr || b->getGroupId() != MappableButton::surfaceControl)
        return;
    select (*b);
    showMenu();
}

void MainComp::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem (resetItem, "Reset to default");
    menu.addItem (removeDawItem, "Remove this DAW");
    menu.addItem (clearButtonItem, "Clear current button");

    auto& um = undoManager();
    const bool selected = state.g_lastMappable != nullptr && checkCid() (state.g_lastMappable->getControlId());
    menu.addSeparator();
    menu.addItem (item (undoItem, um.canUndo() ? "Undo " + um.getUndoDescription() : juce::String ("Undo"), um.canUndo(), commandKey + "+Z"));
    menu.addItem (item (redoItem, um.canRedo() ? "Redo " + um.getRedoDescription() : juce::String ("Redo"), um.canRedo(),
                        commandKey + "+Shift+Z"));
    menu.addSeparator();
    menu.addItem (item (copyItem, "Copy", selected, commandKey + "+C"));
    menu.addItem (item (pasteItem, "Paste", selected && ! clipboard.isEmpty(), commandKey + "+V"));
    const int slot = host().getCurrSlotIndex();
    const bool hasMode = currentMode().isValid();
    for (int s = 0; s < 3; ++s)
        menu.addItem (item (copyDawItem + s, "Copy this DAW to slot " + juce::String (s + 1), hasMode && s != slot));
    menu.addSeparator();
    menu.addItem (item (exportItem, "Export SysEx...", hasMode));
    menu.addItem (item (monitorItem, "MIDI Monitor...", true, "N"));

    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [safe = juce::Component::SafePointer<MainComp> (this)] (int chosen) {
                            if (safe == nullptr)
                                return;
                            switch (chosen)
                            {
                                case resetItem: safe->resetToDefault(); break;
                                case removeDawItem: safe->removeThisDaw(); break;
                                case clearButtonItem: safe->clearCurrentButton(); break;
                                case undoItem: safe->doUndo(); break;
                                case redoItem: safe->doRedo(); break;
                                case copyItem: safe->copySelected(); break;
                                case pasteItem: safe->pasteOnSelected(); break;
                                case exportItem: safe->doExportSysex(); break;
                                case monitorItem: safe->showMidiMonitor(); break;
                                default:
                                    if (chosen >= copyDawItem && chosen < copyDawItem + 3)
                                        safe->copyDawToSlot (chosen - copyDawItem);
                                    break;
                            }
                        });
}

void MainComp::resetToDefault()
{
    auto store = this->store();
    const int slot = store.getSlotIndex();
    auto slotNode = store.getSlot (slot);
    if (! slotNode.isValid())
        return;
    auto& um = undoManager();
    beginAction ("Reset to Default");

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
    beginAction ({});
    markCurrentSlotChanged();
    stabilizeControls();
    repaint();
}

void MainComp::removeThisDaw()
{
    const int slot = host().getCurrSlotIndex();
    beginAction ("Remove DAW");
    store().getSlot (slot).setProperty (Tags::current, 0, &undoManager());
    beginAction ({});
    // Without a mode the slot has nothing to send.
    host().getDeviceLink().clearChanged (slot);
    stabilizeControls();
    repaint();
}

void MainComp::clearCurrentButton()
{
    auto* selected = state.g_lastMappable;
    if (selected == nullptr)
        return;
    const int cid = selected->getControlId();
    // The fixed HUI buttons keep their function, as everywhere else.
    if (! checkCid() (cid) || isFixed (cid))
        return;
    const auto text = selected->getLabelText();

    // A follower shows its owner's mapping, and that is what is cleared.
    auto node = writeNode (cid);
    auto cleared = node.createCopy();
    clearProps (cleared);
    beginAction ("Clear");
    node.copyPropertiesFrom (cleared, &undoManager());
    beginAction ({});
    setEnaForFuncBtn (text, true);
    stabilizeControls();
    repaint();
}

void MainComp::doLock()
{
    auto* selected = state.g_lastMappable;
    if (selected == nullptr)
        return;
    const int c = selected->getControlId();
    // Only LCD buttons lock: the others have no column group.
    if (! controlIsLcdButton (c) || isFixed (c))
        return;

    const int current = controlNode (c).getProperty (Tags::lockBy, MyConf::CidNil);
    const int lock = current <= 0 ? c : 0;
    auto& um = undoManager();
    beginAction (lock > 0 ? "Lock" : "Unlock");
    controlNode (c).setProperty (Tags::lockBy, lock, &um);
    updLockBtn (c, lock);
    const int column = (c - 101) % 16;
    for (int k = 0; k < 5; ++k)
    {
        const int o = 101 + 16 * k + column;
        if (o == c || isFixed (o))
            continue;
        if (auto* other = state.g_LcdMappable[(size_t) (column + 16 * k)])
            setEnaForFuncBtn (other->getLabelText(), true);
        controlNode (o).setProperty (Tags::lockBy, lock, &um);
    }
    beginAction ({});
    markCurrentSlotChanged();
    refreshColumnGroup (c);
    repaint();
    mainUpdate();
}

//==============================================================================
void MainComp::doUndo()
{
    // Each undo marks the slots it touches changed, so the device follows.
    if (undoManager().undo())
        stabilizeControls();
}

void MainComp::doRedo()
{
    if (undoManager().redo())
        stabilizeControls();
}

void MainComp::copySelected()
{
    auto* selected = state.g_lastMappable;
    if (selected == nullptr || ! checkCid() (selected->getControlId()))
        return;
    const int cid = selected->getControlId();
    clipboard.copy (writeNode (cid), cid, currentMode());
}

void MainComp::pasteOnSelected()
{
    auto* selected = state.g_lastMappable;
    if (selected == nullptr || ! checkCid() (selected->getControlId()))
        return;
    const int cid = selected->getControlId();
    const auto ok = clipboard.check (cid, currentMode(), isFixed (cid));
    if (ok.failed())
    {
        showMessage (ok.getErrorMessage());
        return;
    }
    // A follower's mapping is its owner's.
    auto node = writeNode (cid);
    const auto oldText = selected->getLabelText();
    beginAction ("Paste");
    node.copyPropertiesFrom (clipboard.pastedOnto (node), &undoManager());
    beginAction ({});
    setEnaForFuncBtn (oldText, true);
    refreshColumnGroup (cid);
    stabilizeControls();
}

void MainComp::copyDawToSlot (int target)
{
    auto store = this->store();
    const int slot = store.getSlotIndex();
    const auto mode = store.getModeOfSlot (slot);
    if (! mode.isValid() || target == slot || ! checkSlotIndex() (target))
        return;
    auto& um = undoManager();
    beginAction ("Copy DAW to Slot " + juce::String (target + 1));
    auto from = store.getSlot (slot).getChild (mode - 1);
    auto to = store.getSlot (target).getChild (mode - 1);
    to.copyPropertiesFrom (from, &um);
    for (int i = 0; i < to.getNumChildren() && i < from.getNumChildren(); ++i)
        to.getChild (i).copyPropertiesFrom (from.getChild (i), &um);
    store.getSlot (target).setProperty (Tags::current, (int) mode, &um);
    beginAction ({});
    stabilizeControls();
}

void MainComp::doExportSysex()
{
    if (! currentMode().isValid())
        return;
    const auto slot = host().getCurrSlotIndex();
    const auto suggested = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                               .getChildFile ("Dorna slot " + juce::String (slot + 1) + " " + currentMode().getSlug() + ".syx");
    chooser = std::make_unique<juce::FileChooser> ("Export SysEx", suggested, "*.syx");
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<MainComp> (this)] (const juce::FileChooser& fc) {
                              if (safe == nullptr || fc.getResult() == juce::File())
                                  return;
                              const auto r = safe->exportSysex (fc.getResult());
                              safe->showMessage (r.wasOk() ? juce::String ("SysEx exported.") : "Error: " + r.getErrorMessage());
                          });
}

juce::Result MainComp::exportSysex (const juce::File& chosen)
{
    const auto file = chosen.hasFileExtension ({}) ? chosen.withFileExtension ("syx") : chosen;
    const auto sysex = encodeSlotSysex (store(), host().getCurrSlotIndex(), host().getDeviceLink().getProductId());
    return replaceFileSafely (file, sysex.bytes);
}

void MainComp::showMidiMonitor()
{
    if (monitor == nullptr)
    {
        const int pid = host().getDeviceLink().getProductId();
        monitor = std::make_unique<MidiMonitorWindow> ([pid] (const juce::String& port) {
            return (int) arvix::Product::pidFromDeviceName (port) == pid;
        });
        monitor->centreAroundComponent (this, monitor->getWidth(), monitor->getHeight());
    }
    monitor->setVisible (true);
    monitor->toFront (true);
}

//==============================================================================
bool MainComp::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    const bool none = ! mods.isAnyModifierKeyDown();
    const auto upper = (code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code;

    const bool command = mods.isCommandDown() && ! mods.isAltDown();
    if (command && upper == 'Z')
        mods.isShiftDown() ? doRedo() : doUndo();
    else if (command && ! mods.isShiftDown() && upper == 'C')
        copySelected();
    else if (command && ! mods.isShiftDown() && upper == 'V')
        pasteOnSelected();
    else if (none && upper == 'N')
        showMidiMonitor();
    else if (none && upper == 'F')
        doFwug();
    else if (none && upper == 'I')
        showMessage ("CPU model: " + getCpuName() + "\n\n" + juce::SystemStats::getCpuModel());
    else if (none && upper == 'L')
        doLoading();
    else if (none && upper == 'S')
        doSaving();
    else if (mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isShiftDown() && (upper == '1' || upper == '2'))
        outerTabs.setCurrentTabIndex (upper - '1');
    else if (mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isShiftDown() && upper == 'Q')
        quit();
    else if (mods.isAltDown() && ! mods.isCtrlDown() && ! mods.isShiftDown() && upper >= '1' && upper <= '3')
    {
        if (upper - '1' < pageTabs.getNumTabs())
            pageTabs.setCurrentTabIndex (upper - '1');
    }
    else if (upper == 'M')
        MidiEntryDialog::open (*this, this);
    // Offered to the parent as well.
    return false;
}

//==============================================================================
void MainComp::doFwug()
{
    if (arvix::FirmwareUpgrade::getOpenWizard() != nullptr)
        return;
    if (linkPause == nullptr)
        linkPause = std::make_unique<WizardLinkPause> (host().getDeviceLink());
    arvix::FirmwareUpgrade::runWizardDialogModal (host().getDeviceLink().getProductId(), this, true, true, false,
                                                  linkPause.get(), [] (int) {},
                                                  std::make_shared<arvix::SettingsToolChoice> (host().getDocument()));
}

void MainComp::doLoading()
{
    chooser = std::make_unique<juce::FileChooser> ("Load Mapping", juce::File(), mappingPattern);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<MainComp> (this)] (const juce::FileChooser& fc) {
                              if (safe != nullptr && fc.getResult() != juce::File())
                                  safe->loadFile (fc.getResult());
                          });
}

void MainComp::doSaving()
{
    chooser = std::make_unique<juce::FileChooser> ("Save Mapping", juce::File(), mappingPattern);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<MainComp> (this)] (const juce::FileChooser& fc) {
                              if (safe != nullptr && fc.getResult() != juce::File())
                                  safe->saveFile (fc.getResult());
                          });
}

void MainComp::loadFile (const juce::File& file)
{
    const auto r = host().openFile (file);
    if (r.failed())
    {
        // The mapping stays as it was; the user is told why.
        showMessage ("Error: " + r.getErrorMessage());
        return;
    }
    stabilizeControls();
    repaint();
}

void MainComp::saveFile (const juce::File& chosen)
{
    // A name typed without an extension gets the mapping files' own.
    const auto file = chosen.hasFileExtension ({}) ? chosen.withFileExtension ("korvel") : chosen;
    const auto r = host().saveCurrentMapping (file);
    showMessage (r.wasOk() ? saveBtn->getButtonText() + " successfully!" : "Error: " + r.getErrorMessage());
}
} // namespace NsDorna
