/*
 * Runs the firmware subcommands. list and download fetch the Dorna's catalogue from the firmware
 * server into a ValueTree, then print it or download one entry into the caches folder. upgrade
 * checks the image file, starts a simulated target on virtual MIDI ports and drives an
 * UpgradeRunner through its five steps, with a scripted UI standing in for the wizard. It then
 * prints the digest of the simulated flash. The VirtualTarget is declared before the session's
 * block so its flashDigest can still be called after that block ends.
 */
#include "Commands.h"

#include "device/Product.h"
#include "document/MessageText.h"
#include "firmware/CacheFolder.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"
#include "firmware/FirmwareTexts.h"
#include "firmware/ImageFiles.h"
#include "firmware/UpgradeRunner.h"
#include "ports/MidiPorts.h"
#include "sim/ScriptedUpgradeUi.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"
#include "sim/SimMidiProduct.h"

#include <iostream>

// korvel-cli firmware list | download [VERSION] | upgrade FILE --virtual [--midi]
namespace korvel::cli
{
namespace
{
using namespace korvel;
// Used both as the product queried in the catalogue and as the default pid of the upgrade target.
constexpr int dornaPid = korvel::Product::dorna;

int fetchCatalogue (juce::ValueTree& firmwares)
{
    // Starts from a fresh tree, so no entry left from an earlier fetch stays in the list. On
    // failure the server's one-line reason goes through fail and its status is returned.
    firmwares = juce::ValueTree ("firmwares");
    korvel::ServerFailure failure;
    const auto result = korvel::fetchAvailableFirmwares (korvel::pid2QueryPid (dornaPid), firmwares, nullptr, &failure);
    return result.failed() ? fail (failure.oneLine()) : ok;
}

// A catalogue text on one line of the terminal, whatever it holds.
juce::String shown (const juce::var& text)
{
    // An empty text is shown as "" so that it stays visible in a comma-separated list.
    const auto s = text.toString();
    return s.isEmpty() ? juce::String ("\"\"") : printable (s);
}

int runList (const juce::StringArray& given)
{
    const CommandArgs args (given, {});
    if (const auto status = refusedArgs ("firmware list", args))
        return *status;
    if (! args.positionals().isEmpty())
        return usageError ("firmware list: unexpected argument " + quotedPrintable (args.positionals()[0]));
    juce::ValueTree firmwares;
    if (const auto status = fetchCatalogue (firmwares); status != ok)
        return status;
    // Prints each catalogue child on its own line, the version first and then the fw path.
    for (const auto& entry : firmwares)
        std::cout << printable (entry.getProperty ("version").toString()) << " " << printable (entry.getProperty ("fw").toString()) << "\n";
    return ok;
}

int runDownload (const juce::StringArray& given)
{
    const CommandArgs args (given, {});
    if (const auto status = refusedArgs ("firmware download", args))
        return *status;
    const auto& typed = args.positionals();
    if (typed.size() > 1)
        return usageError ("firmware download: unexpected argument " + quotedPrintable (typed[1]));
    // An empty VERSION is refused before any network fetch.
    if (typed.size() == 1 && typed[0].isEmpty())
        return usageError ("firmware download: VERSION is empty");
    juce::ValueTree firmwares;
    if (const auto status = fetchCatalogue (firmwares); status != ok)
        return status;

    // With no VERSION, index stays 0 unless some entry's fw equals the newest name, so if nothing
    // matches, the first entry is downloaded.
    int index = 0;
    if (typed.isEmpty())
    {
        const auto newest = korvel::getFirstMaxVerFwNameFromVtree (firmwares);
        for (int i = 0; i < firmwares.getNumChildren(); ++i)
            if (firmwares.getChild (i).getProperty ("fw").toString() == newest)
            {
                index = i;
                // If several entries carry the newest name, the first one wins.
                break;
            }
    }
    else if ((index = korvel::indexOfVersion (firmwares, typed[0])) < 0)
    {
        juce::StringArray offered;
        for (const auto& v : korvel::versionsOnOffer (firmwares))
            offered.add (shown (v));
        return fail ("no firmware " + typed[0] + " in the catalogue; versions on offer: " + offered.joinIntoString (", "));
    }

    korvel::ServerFailure failure;
    const auto file = korvel::downloadToCaches (korvel::downloadUrlForEntry (firmwares.getChild (index)), korvel::cachesFolder(), nullptr, &failure);
    // A default-constructed File means the download failed, and failure holds the reason.
    if (file == juce::File())
        return fail (failure.oneLine());
    std::cout << "saved " << file.getFullPathName() << std::endl;
    return ok;
}

// The simulated device an upgrade runs against, and what its flash holds.
struct VirtualTarget
{
    // Stays the Dorna unless startTarget, with --midi, replaces it with the simulated product's
    // pid.
    int pid = dornaPid;
    juce::String toolPath;
    // Set by startTarget as a lambda that captures the struct by reference, so the struct must
    // stay where it is for as long as the lambda is used. It is read only after the upgrade.
    std::function<int (juce::int64)> flashDigest;
    // In Dorna mode dorna and bootloader are filled; with --midi only product is.
    std::unique_ptr<sim::SimDorna> dorna;
    std::unique_ptr<sim::SimDornaBootloader> bootloader;
    std::unique_ptr<sim::SimMidiProduct> product;
};

juce::String startTarget (ports::MidiPorts& midiPorts, VirtualTarget& t, bool midi)
{
    // Switches to virtual ports first, so the simulated devices appear on the ports the session
    // opens.
    auto ports = midiPorts.useVirtualPorts();
    if (midi)
    {
        t.product = std::make_unique<sim::SimMidiProduct> (ports);
        t.pid = sim::SimMidiProductOptions().pid;
        t.flashDigest = [&t] (juce::int64 n) { return t.product->flashDigest ((size_t) n); };
        return "simulated MIDI product \"" + t.product->appPortName() + "\" (product " + juce::String (t.pid) + ")";
    }
    t.dorna = sim::SimDorna::startOnVirtualPorts (midiPorts);
    t.bootloader = std::make_unique<sim::SimDornaBootloader> (*t.dorna);
    if (! t.bootloader->isUsable())
        return {};
    t.toolPath = t.bootloader->toolPath();
    // The digest comes from the bootloader, which wraps the simulated Dorna.
    t.flashDigest = [&t] (juce::int64 n) { return t.bootloader->flashDigest (n); };
    return "simulated Dorna on " + t.dorna->portNames().joinIntoString (", ") + "; stand-in tool " + t.toolPath;
}

// Runs the five steps as the wizard does with one click on "Start" in automatic mode; a step that does
// not chain on by itself (the MIDI products' steps 3 and 4 wait for their own buttons) is started next.
void runAllSteps (korvel::UpgradeRunner& runner, sim::ScriptedUpgradeUi& ui)
{
    int stepsDone = 0;
    // A step below 5 counts as done only if it ends while the runner's current step is the one
    // before it. The end of step 5 is seen through ui.hasFinished instead.
    ui.onStepEnded = [&] (int step) {
        if (step < 5 && runner.getCurrentStep() == step - 1)
            stepsDone = step;
    };
    // Steps the runner already chained into are skipped; every other step is started and waited
    // on. Example: if step 1 chains through steps 2 and 3, stepsDone becomes 3, so step 4 is the
    // next one started.
    for (int step = 1; step <= 5 && ! ui.hasFinished(); ++step)
    {
        if (stepsDone >= step)
            continue;
        runner.runStep (step);
        runner.waitUntilIdle();
        // Stops when a step neither counted as done nor finished the UI, which happens when a
        // message box halts the run.
        if (stepsDone < step && ! ui.hasFinished())
            break;
    }
}

int runUpgrade (const juce::StringArray& given, ports::MidiPorts& midiPorts)
{
    const CommandArgs args (given, { { "--virtual" }, { "--midi" } });
    if (const auto status = refusedArgs ("firmware upgrade", args))
        return *status;
    const auto files = args.positionals();
    if (files.size() != 1)
        return usageError ("firmware upgrade needs one FILE");
    if (! args.has ("--virtual"))
        return usageError ("firmware upgrade runs against the simulated devices only: add --virtual");
    const auto image = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    // The file must exist before checkImageFile examines it.
    if (! image.exists())
        return fail (korvel::Texts::StrNoFirmwareFile);
    // A FIFO or a device would hold the transfer up for ever.
    if (const auto check = korvel::checkImageFile (image); check.failed())
        return fail (check.getErrorMessage());

    const bool midi = args.has ("--midi");
    VirtualTarget target;
    const auto what = startTarget (midiPorts, target, midi);
    if (what.isEmpty())
        return fail ("the stand-in bootloader tool is missing: " + sim::SimDornaBootloader::standInProgram().getFullPathName());
    std::cout << what << std::endl;

    sim::ScriptedUpgradeUi ui;
    ui.fileToPick = image;
    // Each UI event is printed on its own line.
    ui.onEvent = [] (const juce::String& line) { std::cout << printable (line) << std::endl; };

    {
        // The block ends the runner and the session before the flash digest is read.
        korvel::UpgradeSession session (midiPorts, target.pid, false, { target.toolPath, nullptr });
        if (midi)
            sim::SimMidiProduct::registerProduct (session.catalogue);
        session.tool.setLog ([] (const juce::String& line, const juce::String&) {
            // Each tool log line is shown from " -u " onward, trimmed. A line without " -u "
            // prints as just "tool".
            std::cout << "  tool " << printable (line.fromFirstOccurrenceOf (" -u ", true, false).trim()) << std::endl;
        });
        korvel::UpgradeRunner runner (session, ui, korvel::UpgradeRunner::UiThreading::direct);
        // Switches the runner to automatic mode so steps chain on as after one click on Start.
        if (! session.catalogue.automaticMode)
            runner.toggleAuto();
        runAllSteps (runner, ui);
    }

    std::cout << "flash digest " << target.flashDigest (image.getSize()) << std::endl;
    // A finish whose only error is StrResetFailed still counts as success.
    if (ui.hasFinished() && (ui.getFinalResult().wasOk() || ui.getFinalResult().getErrorMessage() == korvel::Texts::StrResetFailed))
        return ok;
    // Otherwise the reason is the final error if the UI finished, else the last box's text, else a
    // generic line. Example: "Step 2\n\nNo reply" becomes "Step 2: No reply".
    const auto boxes = ui.getBoxes();
    return fail (ui.hasFinished() ? ui.getFinalResult().getErrorMessage()
                                  : boxes.empty() ? juce::String ("the upgrade stopped")
                                                  : boxes.back().text.replace ("\n\n", ": ").replace ("\n", " "));
}

int runFirmware (const juce::StringArray& args, ports::MidiPorts& midiPorts)
{
    auto rest = args;
    rest.remove (0);
    // With no arguments, JUCE's StringArray yields an empty string for args[0], so no subcommand
    // matches and the message asks for one.
    if (args[0] == "list")
        return runList (rest);
    if (args[0] == "download")
        return runDownload (rest);
    if (args[0] == "upgrade")
        return runUpgrade (rest, midiPorts);
    return usageError (args.isEmpty() ? juce::String ("firmware needs list, download or upgrade")
                                      : "firmware: unknown subcommand '" + args[0] + "'");
}

} // namespace

Command firmwareCommand()
{
    return { "firmware", "firmware list | download [VERSION] | upgrade FILE --virtual [--midi]",
             "the Dorna's firmware catalogue (one line per entry: version and path), a download "
             "of the newest (or the given) version into the caches folder, or an upgrade with "
             "FILE run through all five steps against the simulated Dorna and the stand-in tool "
             "(--midi: against a simulated product that takes its firmware over MIDI), ending "
             "with the digest of what the simulated flash holds; step 5 prints how much is written",
             runFirmware };
}
} // namespace korvel::cli
