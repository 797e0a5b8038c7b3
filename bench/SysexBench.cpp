#include "document/MappingFile.h"
#include "link/SlotSysex.h"
#include "link/SysexImport.h"
#include "model/CtlStore.h"
#include "model/MappingDiff.h"

#include <benchmark/benchmark.h>

using namespace korvel;

// A slot's SysEx read back, imported into a mapping file, and two mapping files compared: in the
// process, and as korvel-cli runs them end to end.
namespace
{
// Slot 1 in Cubase with every `every`-th control given another mapping than the factory's
// (0: none): LCD buttons hotkeys with names, the others CCs.
juce::ValueTree editedTree (int every)
{
    auto tree = CtlStore().getState();
    tree.getChild (1).setProperty (Tags::current, 2, nullptr);
    auto modeNode = tree.getChild (1).getChild (1);
    for (int cid = 1; every > 0 && cid <= 214; cid += every)
    {
        auto ctl = modeNode.getChild (cid - 1);
        clearProps (ctl);
        if (controlIsLcdButton (cid))
        {
            ctl.setProperty (Tags::valueType, "hotkey", nullptr);
            ctl.setProperty (Tags::ctrl, 1, nullptr);
            ctl.setProperty (Tags::key, 4 + cid % 26, nullptr);
            ctl.setProperty (Tags::keyName, juce::String::charToString ((juce::juce_wchar) ('A' + cid % 26)), nullptr);
            ctl.setProperty (Tags::name, "Key " + juce::String (cid), nullptr);
        }
        else
        {
            ctl.setProperty (Tags::valueType, "midi", nullptr);
            ctl.setProperty (Tags::type, "cc", nullptr);
            ctl.setProperty (Tags::chan, 1 + cid % 16, nullptr);
            ctl.setProperty (Tags::value, cid % 128, nullptr);
        }
    }
    return tree;
}

juce::MemoryBlock slotSysex (juce::ValueTree tree) { return encodeSlotSysex (CtlStore (tree), 1).bytes; }

// A folder of its own with a full mapping file, an edited copy and the edited slot's SysEx.
struct Scratch
{
    Scratch() : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-bench-sysex", ""))
    {
        folder.createDirectory();
        const auto edited = editedTree (3);
        MappingFile::write (CtlStore().getState(), factory);
        MappingFile::write (edited, other);
        const auto bytes = slotSysex (edited);
        syx.replaceWithData (bytes.getData(), bytes.getSize());
    }
    ~Scratch() { folder.deleteRecursively(); }

    juce::File folder;
    juce::File factory = folder.getChildFile ("factory.korvel"), other = folder.getChildFile ("other.korvel");
    juce::File syx = folder.getChildFile ("slot.syx");
};

// korvel-cli beside the benchmark program, run to its end.
bool runCli (const juce::StringArray& args, int expectedExit)
{
    juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("korvel-cli").getFullPathName() };
    command.addArray (args);
    juce::ChildProcess process;
    if (! process.start (command, 0))
        return false;
    return process.waitForProcessToFinish (10000) && (int) process.getExitCode() == expectedExit;
}
} // namespace

// Decoding one slot's messages, every check included. Argument: every how many controls differ
// from the factory's (0: none; 3: a third; 1: all).
static void BM_DecodeSlotSysex (benchmark::State& state)
{
    const auto syx = slotSysex (editedTree ((int) state.range (0)));
    for (auto _ : state)
        if (decodeSlotSysex (syx).result.failed())
            state.SkipWithError ("refused");
}
BENCHMARK (BM_DecodeSlotSysex)->Arg (0)->Arg (3)->Arg (1)->Unit (benchmark::kMicrosecond);

// korvel-cli import's work in the process: the .syx file read and decoded, the full mapping file
// read, the slot put in, the file written whole.
static void BM_ImportIntoMappingFile (benchmark::State& state)
{
    Scratch s;
    for (auto _ : state)
    {
        const auto decoding = readSlotSysexFile (s.syx);
        auto reading = MappingFile::read (s.factory);
        applyDecodedSlot (reading.tree, 0, decoding.decoded, nullptr);
        if (decoding.result.failed() || reading.result.failed() || MappingFile::write (reading.tree, s.factory).failed())
            state.SkipWithError ("import failed");
    }
}
BENCHMARK (BM_ImportIntoMappingFile)->Unit (benchmark::kMillisecond);

// The same as the program, from its start to its end.
static void BM_CliImport (benchmark::State& state)
{
    Scratch s;
    for (auto _ : state)
        if (! runCli ({ "import", s.syx.getFullPathName(), "--into", s.factory.getFullPathName(), "--slot", "0" }, 0))
            state.SkipWithError ("import failed");
}
BENCHMARK (BM_CliImport)->Unit (benchmark::kMillisecond)->UseRealTime();

// korvel-cli diff's work in the process: two full mapping files read and compared (a third of one
// slot's Cubase controls differ).
static void BM_DiffMappingFiles (benchmark::State& state)
{
    Scratch s;
    for (auto _ : state)
    {
        const auto a = MappingFile::read (s.factory), b = MappingFile::read (s.other);
        benchmark::DoNotOptimize (diffMappings (a.tree, b.tree).size());
    }
}
BENCHMARK (BM_DiffMappingFiles)->Unit (benchmark::kMillisecond);

static void BM_CliDiff (benchmark::State& state)
{
    Scratch s;
    for (auto _ : state)
        if (! runCli ({ "diff", s.factory.getFullPathName(), s.other.getFullPathName() }, 1))
            state.SkipWithError ("diff failed");
}
BENCHMARK (BM_CliDiff)->Unit (benchmark::kMillisecond)->UseRealTime();
