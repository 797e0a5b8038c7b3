#include "tests/support/MessagePump.h"
#include "link/Digest.h"
#include "core/EditorCore.h"
#include "link/MappingEncoder.h"
#include "ports/MidiPorts.h"
#include "sim/SimDorna.h"

#include <benchmark/benchmark.h>

// Encoding the three slots, and one whole transfer to a simulated Dorna that answers at once.
namespace
{
using namespace korvel;

// The pauses the protocol itself asks for in a full transfer: 10 ms before and after each of the
// six data and five text parts, and before the digest store.
constexpr double protocolPausesMs = 11 * 20 + 10;

juce::ValueTree treeWithModes()
{
    auto tree = CtlStore().getState();
    const int modes[] = { 1, 3, 18 };
    for (int s = 0; s < 3; ++s)
        tree.getChild (s).setProperty (Tags::current, modes[s], nullptr);
    return tree;
}
} // namespace

static void BM_EncodeThreeSlots (benchmark::State& state)
{
    auto tree = treeWithModes();
    const CtlStore store (tree);
    std::array<SlotRecords, 3> records {};
    std::array<std::vector<uint8_t>, 3> blocks;
    std::array<juce::StringArray, 3> texts;
    for (int s = 0; s < 3; ++s)
        blocks[(size_t) s].assign ((size_t) mappingBlockBytes, 0);
    for (auto _ : state)
        for (size_t s = 0; s < 3; ++s)
        {
            encodeSlot (store, (int) s, { 1, 0, 0 }, { records[s], blocks[s], texts[s] });
            benchmark::DoNotOptimize (digestForSlot (blocks[s], texts[s]));
        }
}
BENCHMARK (BM_EncodeThreeSlots)->Unit (benchmark::kMillisecond);

// From the request on the message thread to the device's last answer, through the link's worker.
static void BM_FullTransferToSimulatedDorna (benchmark::State& state)
{
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    ports::MidiPorts midiPorts;
    midiPorts.useVirtualPorts();
    auto dorna = sim::SimDorna::startOnVirtualPorts (midiPorts);
    bool allOk = true;
    {
        EditorCore core (SettingsLocation::inFolder (folder.getFile()), midiPorts);
        core.document.replaceTree (treeWithModes(), false);
        struct Done : DeviceLink::Listener
        {
            void transferFinished (int, const TransferOutcome& o) override { outcomes.push_back (o); }
            std::vector<TransferOutcome> outcomes;
        } done;
        core.link.addListener (&done);

        core.link.markChanged (0);
        core.link.updateArrayOfDataAndTexts();
        const int digest = core.link.currentDigest (0);
        for (auto _ : state)
        {
            state.PauseTiming();
            // So the whole slot goes out: the device holds another digest.
            core.link.forgetSentDigest (0);
            dorna->holdDigest (0, 1, (digest + 1) & 0x7F);
            const auto before = done.outcomes.size();
            state.ResumeTiming();
            core.link.markChanged (0);
            core.link.updateAndSend();
            const bool finished = korvel::test::pumpUntil ([&] { return done.outcomes.size() != before; }, 60000);
            allOk = finished && done.outcomes.back().result.wasOk() && done.outcomes.back().confirmed && allOk;
        }
        core.link.removeListener (&done);
    }
    state.counters["protocol_pauses_ms"] = protocolPausesMs;
    state.counters["ok"] = allOk ? 1 : 0;
    state.counters["data_parts_received"] = dorna->count (sim::Inspected::Kind::dataPart);
    dorna.reset();
    folder.getFile().deleteRecursively();
}
BENCHMARK (BM_FullTransferToSimulatedDorna)->Unit (benchmark::kMillisecond)->Iterations (10)->UseRealTime();
