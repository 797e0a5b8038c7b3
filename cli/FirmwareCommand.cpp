#include "Commands.h"

#include "device/Product.h"
#include "device/ProductState.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"
#include "firmware/FirmwareState.h"
#include "firmware/FirmwareTexts.h"
#include "firmware/ToolRunner.h"
#include "firmware/UpgradeSteps.h"
#include "ports/MidiPorts.h"
#include "sim/ScriptedUpgradeUi.h"
#include "sim/SimDorna.h"
#include "sim/SimDornaBootloader.h"
#include "sim/SimMidiProduct.h"

#include <iostream>

// korvel-cli firmware list | download [VERSION] | upgrade FILE --virtual [--midi]
namespace KorvelCli
{
namespace
{
using namespace NsDorna;
constexpr int dornaPid = arvix::Product::dorna;

int fetchCatalogue (juce::ValueTree& firmwares)
{
    firmwares = juce::ValueTree ("firmwares");
    const auto result = arvix::Product::fetchAvailableFirmwares (arvix::pid2QueryPid (dornaPid), firmwares);
    return result.failed() ? fail (result.getErrorMessage()) : ok;
}

int runList (const juce::StringArray& args)
{
    if (! args.isEmpty())
        return usageError ("firmware list: unexpected argument '" + args[0] + "'");
    juce::ValueTree firmwares;
    if (const auto status = fetchCatalogue (firmwares); status != ok)
        return status;
    for (const auto& entry : firmwares)
        std::cout << entry.getProperty ("version").toString() << " " << entry.getProperty ("fw").toString() << "\n";
    return ok;
}

int runDownload (const juce::StringArray& args)
{
    if (args.size() > 1)
        return usageError ("firmware download: unexpected argument '" + args[1] + "'");
    juce::ValueTree firmwares;
    if (const auto status = fetchCatalogue (firmwares); status != ok)
        return status;

    int index = 0;
    if (args.isEmpty())
    {
        const auto newest = arvix::getFirstMaxVerFwNameFromVtree (firmwares);
        for (int i = 0; i < firmwares.getNumChildren(); ++i)
            if (firmwares.getChild (i).getProperty ("fw").toString() == newest)
            {
                index = i;
                break;
            }
    }
    else if ((index = arvix::indexOfVersion (firmwares, args[0])) < 0)
        return fail ("no firmware " + args[0] + " in the catalogue");

    juce::String why;
    const auto file = arvix::downloadToCaches (arvix::downloadUrlForEntry (firmwares.getChild (index)), nullptr, &why);
    if (file == juce::File())
        return fail (juce::String (arvix::Texts::StrDownloadFailed) + " (" + why + ")");
    std::cout << "saved " << file.getFullPathName() << std::endl;
    return ok;
}

// The simulated device an upgrade runs against, and what its flash holds.
struct VirtualTarget
{
    int pid = dornaPid;
    juce::String toolPath;
    std::function<int (juce::int64)> flashDigest;
    std::unique_ptr<sim::SimDorna> dorna;
    std::unique_ptr<sim::SimDornaBootloader> bootloader;
    std::unique_ptr<sim::SimMidiProduct> product;
};

juce::String startTarget (VirtualTarget& t, bool midi)
{
    auto ports = ports::useVirtualPorts();
    if (midi)
    {
        sim::SimMidiProduct::registerProduct();
        t.product = std::make_unique<sim::SimMidiProduct> (ports);
        t.pid = sim::SimMidiProductOptions().pid;
        t.flashDigest = [&t] (juce::int64 n) { return t.product->flashDigest ((size_t) n); };
        return "simulated MIDI product \"" + t.product->appPortName() + "\" (product " + juce::String (t.pid) + ")";
    }
    t.dorna = sim::SimDorna::startOnVirtualPorts();
    t.bootloader = std::make_unique<sim::SimDornaBootloader> (*t.dorna);
    if (! t.bootloader->isUsable())
        return {};
    t.toolPath = t.bootloader->toolPath();
    t.flashDigest = [&t] (juce::int64 n) { return t.bootloader->flashDigest (n); };
    return "simulated Dorna on " + t.dorna->portNames().joinIntoString (", ") + "; stand-in tool " + t.toolPath;
}

int runUpgrade (const juce::StringArray& args)
{
    for (const auto& a : args)
        if (a.startsWith ("--") && a != "--virtual" && a != "--midi")
            return usageError ("firmware upgrade: unknown option '" + a + "'");
    const auto files = positionals (args, {});
    if (files.size() != 1)
        return usageError ("firmware upgrade needs one FILE");
    if (! hasFlag (args, "--virtual"))
        return usageError ("firmware upgrade runs against the simulated devices only: add --virtual");
    const auto image = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    if (! image.existsAsFile())
        return fail (arvix::Texts::StrNoFirmwareFile);

    VirtualTarget target;
    const auto what = startTarget (target, hasFlag (args, "--midi"));
    if (what.isEmpty())
        return fail ("the stand-in bootloader tool is missing: " + sim::SimDornaBootloader::standInProgram().getFullPathName());
    std::cout << what << std::endl;

    sim::ScriptedUpgradeUi ui;
    ui.fileToPick = image;
    ui.onEvent = [] (const juce::String& line) { std::cout << line << std::endl; };
    arvix::setToolLog ([] (const juce::String& line, const juce::String&) {
        std::cout << "  tool " << line.fromFirstOccurrenceOf (" -u ", true, false).trim() << std::endl;
    });

    {
        arvix::UpgradeSteps steps (target.pid, false, ui, { target.toolPath, arvix::UpgradeSteps::UiThreading::direct });
        if (! arvix::bAuto)
            steps.toggleAuto();
        int stepsDone = 0;
        ui.onStepEnded = [&] (int step) {
            if (step < 5 && steps.getCurrentStep() == step - 1)
                stepsDone = step;
        };
        for (int step = 1; step <= 5 && ! ui.hasFinished(); ++step)
        {
            if (stepsDone >= step)
                continue;
            steps.runStep (step);
            steps.waitUntilIdle();
            if (stepsDone < step && ! ui.hasFinished())
                break;
        }
    }
    arvix::setToolLog (nullptr);

    std::cout << "flash digest " << target.flashDigest (image.getSize()) << std::endl;
    if (ui.hasFinished() && (ui.getFinalResult().wasOk() || ui.getFinalResult().getErrorMessage() == arvix::Texts::StrResetFailed))
        return ok;
    const auto boxes = ui.getBoxes();
    return fail (ui.hasFinished() ? ui.getFinalResult().getErrorMessage()
                                  : boxes.empty() ? juce::String ("the upgrade stopped") : boxes.back().text);
}

int runFirmware (const juce::StringArray& args)
{
    auto rest = args;
    rest.remove (0);
    if (args[0] == "list")
        return runList (rest);
    if (args[0] == "download")
        return runDownload (rest);
    if (args[0] == "upgrade")
        return runUpgrade (rest);
    return usageError (args.isEmpty() ? juce::String ("firmware needs list, download or upgrade")
                                      : "firmware: unknown subcommand '" + args[0] + "'");
}

const Registrar registrar { { "firmware", "firmware list | download [VERSION] | upgrade FILE --virtual [--midi]",
                              "the Dorna's firmware catalogue (one line per entry: version and path), a download "
                              "of the newest (or the given) version into the caches folder, or an upgrade with "
                              "FILE run through all five steps against the simulated Dorna and the stand-in tool "
                              "(--midi: against a simulated product that takes its firmware over MIDI), ending "
                              "with the digest of what the simulated flash holds",
                              runFirmware } };
} // namespace
} // namespace KorvelCli
