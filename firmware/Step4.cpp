/*
 * Runs the fourth wizard step, which obtains the firmware image to write. doStep4 resets state,
 * then fetches from the server when downloadQ is set: obtainImageForTool for bootloader-tool
 * products, obtainImageOverMidi otherwise. It falls back to pickFile, a local file, when fetching
 * is skipped, reports unavailable or fails. Each path records its result in a shared ImageOutcome
 * (obtained, cancelled, error, pick, upToDate, message), which doStep4 turns into a dialog or the
 * next step, 5.
 */
#include "FirmwareCatalogue.h"
#include "FirmwareServer.h"
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "StepTexts.h"
#include "UpgradeSteps.h"

#include "device/ProductState.h"

// Step 4, Select Version or Load File: obtain the image.
namespace arvix
{
void UpgradeSteps::obtainImageForTool (ImageOutcome& o)
{
    firmwares = juce::ValueTree ("firmwares");
    const auto fetched = fetchAvailableFirmwares (pid2QueryPid (currPid), firmwares, &fetchCancel);
    if (escapedOrEnding())
        return;
    if (fetched.failed())
    {
        // A server reporting "unavailable" leads to picking a local file rather than an error.
        if (fetched.getErrorMessage().containsIgnoreCase ("unavailable"))
            o.pick = true;
        else
        {
            o.error = true;
            o.message = fetched.getErrorMessage();
        }
        return;
    }

    const auto device = getNameStringVersionFloat (getDeviceName());
    const auto first = firmwares.getChild (0);
    // A newer first entry downloads at once. A single entry no newer than the device gives an
    // up-to-date note but still opens the chooser. If the device version is at least the maximum,
    // the step ends as up to date. Otherwise the user chooses. With device 1.2, first entry 1.1
    // and another entry 1.3, the last case applies.
    if (! (getNameStringVersionFloat (first.getProperty ("fw").toString()) <= device))
        SetTitle (first.getProperty ("name").toString() + " " + first.getProperty ("version").toString() + Texts::StrBeingDownloaded);
    else if (firmwares.getNumChildren() == 1)
    {
        // The same version again only when the user says so.
        o.message = Texts::StrUpToDate;
        g_manualSelectQ = true;
    }
    else if (device >= getNameStringVersionFloat (getFirstMaxVerFwNameFromVtree (firmwares)))
    {
        o.message = Texts::StrUpToDate;
        o.upToDate = true;
        return;
    }
    else
        g_manualSelectQ = true;

    // Manual selection withholds automatic mode from the chooser.
    const auto choice = chooseFirmware (0, bAuto && ! g_manualSelectQ);
    if (! choice.ok)
    {
        o.cancelled = true;
        return;
    }

    protectUI (true);
    const auto file = downloadToCaches (downloadUrlForEntry (firmwares.getChild (choice.index)), &fetchCancel);
    protectUI (false);
    updateProgress (2);
    if (file == juce::File())
    {
        o.error = true;
        o.message = Texts::StrDownloadFailed;
        return;
    }
    firmwareFilePath = file.getFullPathName();
    downloadedFile = file;
    updateProgress (3);
    disableButtons ({ 0, 1 });
    o.obtained = true;
}

void UpgradeSteps::obtainImageOverMidi (ImageOutcome& o)
{
    firmwares = juce::ValueTree ("firmwares");
    if (fetchAvailableFirmwares (currPid, firmwares, &fetchCancel).failed())
    {
        o.error = true;
        return;
    }
    const auto choice = chooseFirmware (0, bAuto && ! g_manualSelectQ);
    if (! choice.ok)
    {
        o.cancelled = true;
        return;
    }

    protectUI (true);
    const juce::TemporaryFile temp;
    const auto url = downloadUrlForEntry (firmwares.getChild (choice.index));
    const bool ok = ! url.isEmpty() && httpDownload (url, temp.getFile(), imageLimits(), &fetchCancel).wasOk();
    protectUI (false);
    updateProgress (2);
    if (! ok || ! handlerOrNew().openProgram (temp.getFile()))
    {
        box (BoxKind::warning, Texts::StrDownloadTitle, Texts::StrDownloadFailed);
        return;
    }
    updateProgress (3);
    disableButtons ({ 0, 1 });
    o.obtained = true;
}

void UpgradeSteps::pickFile (ImageOutcome& o)
{
    const auto file = chooseFile (imageFile);
    if (file == juce::File())
    {
        o.cancelled = true;
        return;
    }
    imageFile = file;
    // The product the wizard is upgrading now decides which names fit.
    const bool fits = isValidFmwName (file.getFileNameWithoutExtension().toLowerCase().trim(), (unsigned int) currPid.load());
    // Tool products take the path only when the name fits; MIDI products must also open the file
    // in the handler.
    if (fits && blhostQ)
        firmwareFilePath = file.getFullPathName();
    if (! fits || (! blhostQ && ! handlerOrNew().openProgram (file)))
    {
        o.error = true;
        o.message = Texts::StrNotMatching;
        if (! blhostQ)
            box (BoxKind::warning, Texts::StrLoadFileTitle, Texts::StrNotMatching);
        return;
    }
    updateProgress (3);
    disableButtons ({ 0, 1 });
    o.obtained = true;
}

int UpgradeSteps::doStep4()
{
    // A repeated call while running returns 0 unless in automatic mode.
    if (step4Running && ! bAuto)
        return 0;
    const UpgradeHelpers::ScopedFlag guard (step4Running);

    updateProgress (2);
    disableButtons ({ 0, 1 });
    handlerOrNew();
    g_manualSelectQ = false;
    downloadedFile = juce::File();
    // The image is the one obtained now; nothing left over from an earlier run is written.
    firmwareFilePath.clear();

    ImageOutcome o;
    if (downloadQ)
    {
        if (blhostQ)
            obtainImageForTool (o);
        else
            obtainImageOverMidi (o);
    }
    else
        o.pick = true;

    // An error or pick request with no image and no cancellation falls back to a local file; the
    // error is cleared so pickFile's result decides.
    if ((o.error || o.pick) && ! o.obtained && ! o.cancelled && ! escapedOrEnding())
    {
        o.error = false;
        pickFile (o);
    }

    if (o.cancelled)
        return 0;
    if (! blhostQ)
        return bAuto && ! (o.error && ! o.obtained) && ! escapedOrEnding() ? 5 : 0;

    // Tool path reporting order: error, Escape, up to date, automatic success (5), else a warning.
    if (o.error)
    {
        if (! bSerial)
            box (BoxKind::warning, Texts::StrFwugTitle, o.message);
        return 0;
    }
    if (bEsc)
    {
        box (BoxKind::warning, Texts::StrFwugTitle, o.message);
        return 0;
    }
    if (o.upToDate)
    {
        box (BoxKind::info, Texts::StrFwugTitle, o.message);
        return 0;
    }
    if (bAuto && o.obtained)
        return 5;
    box (BoxKind::warning, Texts::StrFwugTitle, o.message);
    return 0;
}
} // namespace arvix
