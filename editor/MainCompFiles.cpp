/*
 * Lets the user pick files through one shared chooser, hands each pick to a load, save, import or
 * export step, and reports the outcome in a message box. Every chooser opens in the folder of the
 * last file picked, which is kept in the document's settings; without one it opens in Documents,
 * or in the home folder when there is no Documents folder. Exports suggest a name made from the
 * current slot and DAW mode. The picture export draws a SetupSheet of the session's slot, layer
 * and track. The MIDI monitor and help windows are made on first use and reused afterwards.
 */
#include "MainComp.h"

#include "KeyText.h"
#include "KorvelLookAndFeel.h"
#include "device/Product.h"
#include "drawing/Assets.h"
#include "drawing/SetupSheet.h"
#include "link/SlotSysex.h"
#include "link/SysexImport.h"
#include "wizard/FirmwareUpgrade.h"
#include "wizard/SettingsToolChoice.h"

// The files the editor reads and writes (mappings, SysEx, the setup sheet), and the windows it opens.
namespace korvel
{
namespace
{
// The one pattern for both loading and saving mappings.
const juce::String mappingPattern { "*.korvel" };
// The settings' key for the folder the file choosers last used.
const juce::String lastFolderKey { "lastFolder" };

// A name typed without an extension gets the kind's own.
juce::File withExtension (const juce::File& chosen, const char* extension)
{
    // An empty argument asks whether the file has no extension at all: "mine" becomes "mine.syx",
    // while "mine.txt" keeps its own.
    return chosen.hasFileExtension ({}) ? chosen.withFileExtension (extension) : chosen;
}
} // namespace

juce::File MainComp::chooserFolder()
{
    const auto kept = document.getSetting (lastFolderKey);
    // A kept path is used only while it is absolute and still names a folder, so a relative,
    // deleted or moved folder falls through to the defaults.
    if (kept.isNotEmpty() && juce::File::isAbsolutePath (kept) && juce::File (kept).isDirectory())
        return juce::File (kept);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void MainComp::rememberFolderOf (const juce::File& chosen)
{
    // The parent folder is kept, not the file, so the next chooser opens beside it whatever kind
    // it looks for.
    document.storeSetting (lastFolderKey, chosen.getParentDirectory().getFullPathName());
}

void MainComp::choose (const juce::String& title, const juce::String& pattern, const juce::String& suggestedName, bool saving,
                       std::function<void (const juce::File&)> chosen)
{
    const auto folder = chooserFolder();
    // A suggested name is put inside the folder, so the chooser opens there with the name already
    // filled in.
    chooser = std::make_unique<FileChoice> (this, title, suggestedName.isEmpty() ? folder : folder.getChildFile (suggestedName), pattern);
    chooser->setUseDesktopChooser (useDesktopChooser);
    const int flags = (saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                      | juce::FileBrowserComponent::canSelectFiles;
    // The chooser is held in a member, so a second choose replaces the first. The SafePointer
    // drops the answer when the editor is gone by then. A cancelled chooser gives an empty File,
    // which records no folder and never reaches `chosen`.
    chooser->launch (flags, [safe = juce::Component::SafePointer<MainComp> (this), chosen = std::move (chosen)] (const juce::File& file) {
        if (safe == nullptr || file == juce::File())
            return;
        safe->rememberFolderOf (file);
        chosen (file);
    });
}

void MainComp::doExportSysex()
{
    exportSlotAs ("Export SysEx", "syx", [this] (const juce::File& file) { exportSysexTo (file); });
}

void MainComp::exportSlotAs (const juce::String& title, const juce::String& extension, std::function<void (const juce::File&)> exportTo)
{
    if (! hasDawOrSay())
        return;
    // The slot is shown counting from 1: slot index 0 in a mode with slug "x" suggests "Dorna slot
    // 1 x.syx".
    const auto name = "Dorna slot " + juce::String (session.slot() + 1) + " " + session.mode().getSlug() + "." + extension;
    choose (title, "*." + extension, name, true, std::move (exportTo));
}

void MainComp::exportSysexTo (const juce::File& chosen)
{
    const auto file = withExtension (chosen, "syx");
    // exportSysex applies the same extension rule again, and that changes nothing the second time.
    sayExported ("SysEx exported.", file, exportSysex (file));
}

void MainComp::exportPictureTo (const juce::File& chosen, SheetStyle style)
{
    const auto file = withExtension (chosen, "png");
    const auto written = exportPicture (file, juce::Time::getCurrentTime(), style);
    // A sheet of several pages is written beside the name chosen: the message names the first.
    sayExported ("Picture exported.", sheetPageFiles (file, SetupSheet().pageCount())[0], written);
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
    // The bytes are encoded from the store's slot for the product the link reports, then written
    // through replaceFileSafely.
    const auto sysex = encodeSlotSysex (context.store(), session.slot(), link.getProductId());
    return replaceFileSafely (file, sysex.bytes);
}

void MainComp::doExportPicture (SheetStyle style)
{
    exportSlotAs (style == SheetStyle::light ? "Export picture (light)" : "Export picture", "png",
                  [this, style] (const juce::File& file) { exportPictureTo (file, style); });
}

juce::Result MainComp::exportPicture (const juce::File& chosen, juce::Time date, SheetStyle style)
{
    // Without a valid DAW mode there is nothing to draw, so it fails before any file is touched.
    if (! session.mode().isValid())
        return juce::Result::fail (EditorContext::noDawReason);
    const auto file = withExtension (chosen, "png");
    SetupSheet sheet;
    // The sheet draws the current slot, layer and track over the surface picture taken from the
    // assets.
    sheet.surface = { context.store(), session.slot(), session.layer(), session.track(), getImageFromAssets (surfacePictureName) };
    sheet.fileName = document.getFile().getFileName();
    sheet.date = date;
    sheet.style = style;
    // The texts in the typefaces the editor shows them in (its default look's), as korvel-cli draws them.
    const auto* typefaces = defaultTypefaces();
    // No page is written when the look's typefaces are missing.
    if (typefaces == nullptr)
        return juce::Result::fail ("no typefaces to draw the texts in: the editor's look is not set");
    // Each page goes through replaceFileSafely, and its result is the one this call passes on.
    return writeSheetPages (sheet, *typefaces, file, SetupSheet::printScale,
                            [] (const juce::File& page, const juce::MemoryBlock& png) { return replaceFileSafely (page, png); });
}

void MainComp::showMidiMonitor()
{
    if (monitor == nullptr)
    {
        const int pid = link.getProductId();
        // The product id is captured when the monitor is first made: only ports whose names give
        // that id are shown.
        monitor = std::make_unique<MidiMonitorWindow> (link.getPorts().traffic(), [pid] (const juce::String& port) {
            return (int) korvel::Product::pidFromDeviceName (port) == pid;
        }, this);
    }
    // A monitor closed earlier was only hidden, so this shows the same window, with the rows it
    // already holds.
    monitor->setVisible (true);
    monitor->toFront (true);
}

void MainComp::showHelp()
{
    if (help == nullptr)
    {
        help = std::make_unique<HelpWindow> (simulation, this);
        // The shortcut list is offered once, when the window is made.
        help->getPanel().offerShortcuts (commandKeys (commandManager, EditorCommands::keyboardShortcuts), [this] { showShortcuts(); });
    }
    help->showCentred();
}

//==============================================================================
void MainComp::startFirmwareUpgrade()
{
    // A wizard that is already open makes a second request do nothing.
    if (wizards.get() != nullptr)
        return;
    // The pause is made on the first upgrade and reused by every later one.
    if (linkPause == nullptr)
        linkPause = std::make_unique<WizardLinkPause> (link);
    korvel::FirmwareUpgrade::runWizardDialogModal (link.getPorts(), wizards, link.getProductId(), this, true, true, false, linkPause.get(), [] (int) {},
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
    // The success message uses the save button's own text.
    showMessage (r.wasOk() ? saveBtn.getButtonText() + " successfully!" : "Error: " + r.getErrorMessage());
}
} // namespace korvel
