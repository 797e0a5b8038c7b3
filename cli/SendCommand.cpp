/*
 * Runs the send command. It reads a mapping file and slot, and can start a simulated Dorna on
 * virtual ports with fault switches set. It then loads the mapping into an EditorCore, whose link
 * sends that slot. The link's progress reaches a StepPrinter listener, and a LoopStopper timer
 * ends the message loop once the printer holds an outcome or the deadline passes. With the
 * simulation, the device's memory is then compared with the link's encoding. The exit status is ok
 * only when the transfer ended without error, was answered and confirmed, and, with --virtual, the
 * memory matches.
 */
#include "MappingArgs.h"

#include "core/EditorCore.h"
#include "ports/MidiPorts.h"
#include "sim/SimDorna.h"

#include <iostream>

// korvel-cli send FILE --slot N [--port NAME] [--virtual [--sim-fault LIST]]: one full transfer of a
// slot to the Dorna, through the editor's own device link.
namespace korvel::cli
{
namespace
{
using namespace korvel;

// How long the message loop may wait for the slot's outcome; past it the send ends with a timeout
// reported in whole seconds (20 s).
constexpr int transferTimeoutMs = 20000;
// Upper bound of the late fault's delay, so a delay always stays inside any reasonable wait.
constexpr int maxLateMs = 60000;

// --sim-fault: the simulated Dorna's fault switches by name, comma-separated.
bool applyFaults (const juce::String& list, sim::SimDorna& dorna, juce::String& error)
{
    for (const auto& item : juce::StringArray::fromTokens (list, ",", ""))
    {
        const auto name = item.upToFirstOccurrenceOf (":", false, false).trim();
        const auto arg = item.fromFirstOccurrenceOf (":", false, false).trim();
        const bool hasArg = item.contains (":");
        // A part number is digits only and at most six of them, so "+3", "-1" or "1.5" never count
        // and getIntValue cannot overflow; "refuse-data:4" gives n = 4.
        const bool number = hasArg && arg.isNotEmpty() && arg.length() <= 6 && arg.containsOnly ("0123456789");
        const int n = number ? arg.getIntValue() : 0;
        // Writes the usage message when n is outside 1..max. Returning false lets the if-chain
        // fall through to the final else, which keeps that message instead of the unknown-fault
        // one.
        const auto needsPart = [&] (int max) {
            if (! number || n < 1 || n > max)
                error = "--sim-fault " + name + " takes a part number 1-" + juce::String (max);
            return error.isEmpty();
        };

        // silent and stray take no argument, so "silent:1" falls through to the unknown-fault
        // error.
        if (name == "silent" && ! hasArg)
            dorna.setSilent (true);
        else if (name == "stray" && ! hasArg)
            dorna.setStrayIntervalMs (5);
        else if (name == "refuse-data" && needsPart (dataPartCount))
            dorna.setNegativeDataPart (n);
        else if (name == "refuse-text" && needsPart (textPartCount))
            dorna.setNegativeTextPart (n);
        else if (name == "vanish-after" && needsPart (dataPartCount))
            dorna.setVanishOnDataPart (n);
        else if (name == "late")
        {
            // Whole milliseconds only: "1.5" or "-1" is not a delay, and a minute is longer than any wait.
            const auto ms = wholeNumberIn (arg, 0, maxLateMs);
            // The late fault needs an argument that wholeNumberIn accepts in 0..maxLateMs; both
            // "late" alone and "late:70000" land here.
            if (! hasArg || ! ms)
            {
                error = "--sim-fault late takes a delay in whole milliseconds, 0-" + juce::String (maxLateMs);
                return false;
            }
            dorna.setReplyDelayMs (*ms);
        }
        else
        {
            // A message already written by needsPart for a known name is kept.
            if (error.isEmpty())
                error = "--sim-fault: unknown fault '" + item.trim() + "'";
            return false;
        }
    }
    // Every item was recognised; the switches stay set on the simulated device for the whole
    // transfer.
    return true;
}

// Prints the link's steps as it reports them, and keeps the outcome of the slot's transfer.
// Ends the message loop once `done` holds, checked every 10 ms.
struct LoopStopper : juce::Timer
{
    // The timer starts at construction, so the stopper must exist before runDispatchLoop is
    // entered, or nothing would end the loop.
    explicit LoopStopper (std::function<bool()> d) : done (std::move (d)) { startTimer (10); }
    void timerCallback() override
    {
        if (! done())
            return;
        // Stops its own timer first, so the loop is asked to stop only once.
        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }
    std::function<bool()> done;
};

// Hears the link's reports for every slot but keeps only its own; a later transferFinished for the
// slot replaces the outcome kept.
struct StepPrinter : DeviceLink::Listener
{
    explicit StepPrinter (int s) : slot (s) {}
    void transferStep (int s, const juce::String& step) override
    {
        if (s == slot)
            std::cout << "  " << step << std::endl;
    }
    void transferFinished (int s, const TransferOutcome& o) override
    {
        if (s == slot)
            outcome = o;
    }

    const int slot;
    // Stays empty until the slot's transfer finishes; the loop's done test and the final checks
    // both read it.
    std::optional<TransferOutcome> outcome;
};

// Does the simulated device hold exactly what was encoded?
bool deviceHoldsEncoding (const sim::SimDorna& dorna, const DeviceLink& link, int slot)
{
    // The texts are joined as their UTF-8 bytes in order, with nothing between them, to compare
    // with the device's single text block.
    const auto held = dorna.getSlot (slot);
    const auto& block = link.encodedBlock (slot);
    juce::MemoryBlock texts;
    for (const auto& t : link.encodedTexts (slot))
        texts.append (t.toRawUTF8(), (size_t) t.getNumBytesAsUTF8());

    const bool sameBlock = held.mappingBlock == juce::MemoryBlock (block.data(), block.size());
    const bool sameTexts = held.textBlock == texts;
    std::cout << "device holds: slot " << slot << " mode " << held.mode << " digest " << held.digest
              << "; mapping block " << (sameBlock ? "equals" : "differs from") << " the encoding"
              << "; texts " << (sameTexts ? "equal" : "differ from") << " the encoding" << std::endl;
    if (dorna.getMalformedCount() > 0)
        std::cout << "device saw " << dorna.getMalformedCount() << " malformed messages: "
                  << dorna.getMalformedProblems().joinIntoString ("; ") << std::endl;
    // Only the low seven bits of the link's digest are compared with the held digest: a digest of
    // 200 matches a held 72.
    return sameBlock && sameTexts && held.digest == (link.currentDigest (slot) & 0x7F);
}

int runSend (const juce::StringArray& given, ports::MidiPorts& midiPorts)
{
    // --virtual is a plain flag; the other three options take a value.
    const CommandArgs args (given, { { "--slot", CommandOption::value }, { "--port", CommandOption::value },
                                     { "--sim-fault", CommandOption::value }, { "--virtual" } });
    if (const auto status = refusedArgs ("send", args))
        return *status;
    const bool virtualPorts = args.has ("--virtual");
    const auto faults = args.value ("--sim-fault");
    // Faults only apply to the simulated device, and an empty fault list is refused rather than
    // ignored.
    if (args.has ("--sim-fault") && ! virtualPorts)
        return usageError ("send: --sim-fault goes with --virtual");
    if (args.has ("--sim-fault") && faults.isEmpty())
        return usageError ("send: --sim-fault takes a list of faults");

    int status = ok;
    const auto mapping = readMappingArgs ("send", args, status);
    if (! mapping)
        return status;
    const int slot = mapping->slot;

    std::unique_ptr<sim::SimDorna> dorna;
    if (virtualPorts)
    {
        // Virtual ports are switched on before the simulated device starts on them.
        midiPorts.useVirtualPorts();
        dorna = sim::SimDorna::startOnVirtualPorts (midiPorts);
        juce::String error;
        // A bad fault list ends the command before any transfer; the simulated device is destroyed
        // on return.
        if (faults.isNotEmpty() && ! applyFaults (faults, *dorna, error))
            return usageError ("send: " + error);
        std::cout << "simulated Dorna on " << dorna->portNames().joinIntoString (", ") << std::endl;
    }

    const auto port = args.value ("--port");
    // A given port name must be among the output names as listed at this point.
    if (port.isNotEmpty() && ! midiPorts.getOutputNames().contains (port))
        return fail (port + ": device does not exist");

    // The editor's core, with its settings in a folder of its own, never the editor's.
    const juce::TemporaryFile settingsFolder;
    // The folder is created here and deleted after the core's block ends, so the core never writes
    // into the editor's settings.
    settingsFolder.getFile().createDirectory();
    std::optional<TransferOutcome> outcome;
    bool deviceMatches = true;
    {
        // The core lives only in this block, so it is destroyed before its settings folder is
        // removed.
        EditorCore core (SettingsLocation::inFolder (settingsFolder.getFile()), midiPorts);
        core.document.replaceTree (mapping->tree, false);
        core.link.setPortOverride (port);

        const auto mode = core.document.getStore().getModeOfSlot (slot);
        if (! mode.isValid())
            return fail ("slot " + juce::String (slot) + " has no mode chosen: nothing to send");

        // The slot is marked changed and its data rebuilt before printing, so the digest shown is
        // that of the fresh encoding.
        core.link.markChanged (slot);
        core.link.updateArrayOfDataAndTexts();
        std::cout << "slot " << slot << " mode " << (int) mode << " (" << mode.getSlug() << ") digest "
                  << core.link.currentDigest (slot) << std::endl;

        StepPrinter printer (slot);
        // The listener is in place before updateAndSend, so the first step reported is printed.
        core.link.addListener (&printer);
        core.link.updateAndSend();
        // The message loop runs until the transfer ends or its time is up; the CLI runs it once.
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) transferTimeoutMs;
        LoopStopper stopper ([&] { return printer.outcome.has_value() || juce::Time::getMillisecondCounter() >= until; });
        juce::MessageManager::getInstance()->runDispatchLoop();
        // The listener is removed before printer goes out of scope at the end of the block.
        core.link.removeListener (&printer);
        outcome = printer.outcome;

        if (dorna != nullptr)
        {
            // Lets the simulated device finish handling what it received before its memory is
            // read.
            dorna->waitUntilIdle();
            deviceMatches = deviceHoldsEncoding (*dorna, core.link, slot);
        }
    }
    settingsFolder.getFile().deleteRecursively();

    // The checks run in this order: timeout, link error, no answer, no confirmation, then a memory
    // mismatch. The first that holds gives the message and status.
    if (! outcome)
        return fail ("transfer failed: it did not end within " + juce::String (transferTimeoutMs / 1000) + " s");
    if (outcome->result.failed())
        return fail ("transfer failed: " + outcome->result.getErrorMessage());
    if (! outcome->answered)
        return fail ("no answer from the device");
    if (! outcome->confirmed)
        return fail ("the device did not confirm the transfer");
    if (! deviceMatches)
        return fail ("the device's memory differs from the encoding");
    std::cout << "transfer ok" << std::endl;
    return ok;
}

} // namespace

Command sendCommand()
{
    return { "send", "send FILE --slot N [--port NAME] [--virtual [--sim-fault LIST]]",
             "send slot N (0-2) of the mapping file FILE to the Dorna (or the port NAME), printing each step; exit "
             "status 0 only when the device confirmed it. --virtual: to a simulated Dorna, then check what it holds. "
             "--sim-fault: the simulated Dorna's faults, comma-separated: silent (never answers), refuse-data:N (refuses "
             "data part N, 1-6), refuse-text:N (refuses text part N, 1-5), late:MS (answers MS whole milliseconds late, "
             "0-60000), vanish-after:N (its ports vanish when data part N arrives, 1-6), stray (sends unrelated MIDI all "
             "the time)",
             runSend };
}
} // namespace korvel::cli
