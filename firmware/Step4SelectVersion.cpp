/*
 * Obtains the firmware image for the upgrade, either by downloading it from the firmware server or
 * from a file the user picks. run first clears the image state left by any earlier run. It then
 * calls the download path that matches the session: obtainImageForTool for the bootloader tool, or
 * obtainImageOverMidi. Each path records what happened in one ImageOutcome. When that outcome has
 * error or pick set, but nothing was obtained, cancelled or ended, run falls through to pickFile.
 * run then turns the outcome into its return value: 5 only in automatic mode with an image in
 * hand, otherwise 0.
 */
#include "Step4SelectVersion.h"
#include "FirmwareCatalogue.h"
#include "FirmwareTexts.h"
#include "StepTexts.h"

namespace korvel
{
void StepSelectVersion::sayWhatFailed (StepContext& c, const char* title, const ServerFailure& failure)
{
    // Clearing the title also removes any "being downloaded" notice set before the download began.
    c.setWizardTitle ({});
    c.box (BoxKind::warning, title, failure.boxText());
}

void StepSelectVersion::obtainImageForTool (StepContext& c, ImageOutcome& o)
{
    auto& s = c.session();
    s.firmwares = juce::ValueTree ("firmwares");
    ServerFailure failure;
    // The server is asked for the product id mapped by pid2QueryPid, while the MIDI path passes
    // currPid unchanged; the list fills s.firmwares, which was just reset so no earlier list
    // survives.
    const auto fetched = fetchAvailableFirmwares (pid2QueryPid (s.currPid), s.firmwares, &c.fetchCancel(), &failure);
    // Escape or shutdown during the fetch leaves every flag of o unset, so run opens no file
    // chooser.
    if (c.escapedOrEnding())
        return;
    if (fetched.failed())
    {
        sayWhatFailed (c, Texts::StrUpgradeTitle, failure);
        // pick makes run open the file chooser once this box is closed.
        o.pick = true;
        return;
    }

    const auto device = getNameStringVersionFloat (s.getDeviceName());
    const auto first = s.firmwares.getChild (0);
    // Example: with the device at 1.2 and the first entry's fw at 1.3, the title announces the
    // download. With the first entry at 1.2 and only one entry, the user must choose. With more
    // entries and no version above 1.2, the device is up to date and nothing is offered.
    if (! (getNameStringVersionFloat (first.getProperty ("fw").toString()) <= device))
        c.setWizardTitle (first.getProperty ("name").toString() + " " + first.getProperty ("version").toString() + Texts::StrBeingDownloaded);
    else if (s.firmwares.getNumChildren() == 1)
    {
        // The same version again only when the user says so.
        o.message = Texts::StrUpToDate;
        // waitsForFirmwareChoice turns off autoAccept in the chooseFirmware call below.
        s.waitsForFirmwareChoice = true;
    }
    else if (device >= getNameStringVersionFloat (getFirstMaxVerFwNameFromVtree (s.firmwares)))
    {
        o.message = Texts::StrUpToDate;
        // run shows an info box for upToDate and returns 0.
        o.upToDate = true;
        return;
    }
    else
        s.waitsForFirmwareChoice = true;

    // Index 0 preselects the first entry; the choice is accepted without asking only in automatic
    // mode and when no branch above required a choice.
    const auto choice = c.chooseFirmware (0, s.catalogue.automaticMode && ! s.waitsForFirmwareChoice);
    if (! choice.ok)
    {
        o.cancelled = true;
        return;
    }

    c.protectUI (true);
    // The URL comes from the entry the user chose; on failure, failure holds the server's reason
    // for the box.
    const auto file = downloadToCaches (downloadUrlForEntry (s.firmwares.getChild (choice.index)), s.cachesFolder(), &c.fetchCancel(), &failure);
    c.protectUI (false);
    c.updateProgress (2);
    // An empty File means no image reached the caches folder.
    if (file == juce::File())
    {
        // message is set even on Escape; run's tool branch shows it in a box when Escape was
        // pressed.
        if (! c.escapedOrEnding())
        {
            sayWhatFailed (c, Texts::StrUpgradeTitle, failure);
            o.pick = true;
        }
        o.message = Texts::StrDownloadFailed;
        return;
    }
    s.setFirmwareFilePath (file.getFullPathName());
    // downloadedFile marks the image as the wizard's own, so the upgrade step deletes it after
    // writing.
    s.downloadedFile = file;
    c.updateProgress (3);
    // Buttons 0 and 1 stay disabled until the progress changes again.
    c.disableButtons ({ 0, 1 });
    o.obtained = true;
}

void StepSelectVersion::obtainImageOverMidi (StepContext& c, ImageOutcome& o)
{
    auto& s = c.session();
    s.firmwares = juce::ValueTree ("firmwares");
    ServerFailure failure;
    if (fetchAvailableFirmwares (s.currPid, s.firmwares, &c.fetchCancel(), &failure).failed())
    {
        // error is set even on Escape; run's fall-through to pickFile checks escapedOrEnding
        // itself.
        if (! c.escapedOrEnding())
            sayWhatFailed (c, Texts::StrUpgradeTitle, failure);
        o.error = true;
        return;
    }
    const auto choice = c.chooseFirmware (0, s.catalogue.automaticMode && ! s.waitsForFirmwareChoice);
    if (! choice.ok)
    {
        o.cancelled = true;
        return;
    }

    c.protectUI (true);
    // juce::TemporaryFile deletes its file when destroyed, so the handler must open the image
    // before this function returns.
    const juce::TemporaryFile temp;
    const auto url = downloadUrlForEntry (s.firmwares.getChild (choice.index));
    // An empty URL becomes a failure too, so a single branch below reports every way the image can
    // be missing.
    auto got = url.isEmpty() ? HttpOutcome::fail (HttpOutcome::Problem::status, "the catalogue names no image file")
                             : httpDownload (url, temp.getFile(), imageLimits(), &c.fetchCancel());
    c.protectUI (false);
    c.updateProgress (2);
    if (got.wasOk())
        if (const auto opened = s.handlerOrNew().openProgram (temp.getFile()); opened.failed())
            got = HttpOutcome::fail (HttpOutcome::Problem::local, opened.getErrorMessage());
    if (got.failed())
    {
        // This failure sets neither error nor pick, so run offers no file chooser afterwards.
        c.box (BoxKind::warning, Texts::StrDownloadTitle, ServerFailure { Texts::StrDownloadFailed, got.reason }.boxText());
        return;
    }
    c.updateProgress (3);
    c.disableButtons ({ 0, 1 });
    o.obtained = true;
}

void StepSelectVersion::pickFile (StepContext& c, ImageOutcome& o)
{
    auto& s = c.session();
    // The chooser starts at the last picked file; an empty File means the user cancelled.
    const auto file = c.chooseFile (s.imageFile);
    if (file == juce::File())
    {
        o.cancelled = true;
        return;
    }
    // The file is remembered even if it is rejected below, so the next chooser starts there.
    s.imageFile = file;
    const bool tool = s.catalogue.usesBootloaderTool;
    // The product the wizard is upgrading now decides which names fit.
    const bool fits = isValidFmwName (file.getFileNameWithoutExtension().toLowerCase().trim(), (unsigned int) s.currPid.load(), s.catalogue);
    // Only a regular file is taken: a FIFO or a device would hold the transfer up for ever.
    auto readable = checkImageFile (file);
    // With the tool the file is only checked here; over MIDI the handler also opens it now.
    if (fits && ! tool && readable.wasOk())
        readable = s.handlerOrNew().openProgram (file);
    if (! fits || readable.failed())
    {
        o.error = true;
        // An unfitting name reports StrNotMatching; otherwise the reason comes from the check or
        // the open.
        o.message = fits ? readable.getErrorMessage() : juce::String (Texts::StrNotMatching);
        // With the tool no box appears here; run's tool branch shows o.message unless in serial
        // mode.
        if (! tool)
            c.box (BoxKind::warning, Texts::StrLoadFileTitle, o.message);
        return;
    }
    // Only the tool reads the image from a path; over MIDI the handler has already opened it.
    if (tool)
        s.setFirmwareFilePath (file.getFullPathName());
    c.updateProgress (3);
    c.disableButtons ({ 0, 1 });
    o.obtained = true;
}

int StepSelectVersion::run (StepContext& c)
{
    // A second run while one is under way returns 0 at once, except in automatic mode.
    if (step4Running && ! c.session().catalogue.automaticMode)
        return 0;
    const UpgradeHelpers::ScopedFlag guard (step4Running);

    auto& s = c.session();
    c.updateProgress (2);
    c.disableButtons ({ 0, 1 });
    // handlerOrNew makes sure a handler exists before either path uses it.
    s.handlerOrNew();
    s.waitsForFirmwareChoice = false;
    s.downloadedFile = juce::File();
    // The image is the one obtained now; nothing left over from an earlier run is written.
    s.setFirmwareFilePath ({});
    const bool tool = s.catalogue.usesBootloaderTool;

    ImageOutcome o;
    if (s.downloadsFirmware)
    {
        if (tool)
            obtainImageForTool (c, o);
        else
            obtainImageOverMidi (c, o);
    }
    else
        o.pick = true;

    // error is cleared before the file chooser, so only pickFile's own result decides what happens
    // next.
    if ((o.error || o.pick) && ! o.obtained && ! o.cancelled && ! c.escapedOrEnding())
    {
        o.error = false;
        pickFile (c, o);
    }
    // Whatever the title said about a download is over unless the image is here.
    if (! o.obtained)
        c.setWizardTitle ({});

    if (o.cancelled)
        return 0;
    // Over MIDI, the 5 to go on is returned only in automatic mode, with no unresolved error and
    // no Escape or ending.
    if (! tool)
        return s.catalogue.automaticMode && ! (o.error && ! o.obtained) && ! c.escapedOrEnding() ? 5 : 0;

    // The checks run in order: error, then Escape, then up to date, then an image obtained in
    // automatic mode.
    if (o.error)
    {
        if (! s.serialMode)
            c.box (BoxKind::warning, Texts::StrUpgradeTitle, o.message);
        return 0;
    }
    if (s.escapePressed)
    {
        c.box (BoxKind::warning, Texts::StrUpgradeTitle, o.message);
        return 0;
    }
    if (o.upToDate)
    {
        c.box (BoxKind::info, Texts::StrUpgradeTitle, o.message);
        return 0;
    }
    if (s.catalogue.automaticMode && o.obtained)
        return 5;
    // The box shows o.message, which is still "OK" unless a branch above set it.
    c.box (BoxKind::warning, Texts::StrUpgradeTitle, o.message);
    return 0;
}
} // namespace korvel
