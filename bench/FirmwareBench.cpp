/*
 * Benchmarks one firmware image sent by FirmwarePortHandler over virtual MIDI ports to a
 * SimMidiProduct started in its bootloader. It runs images of 2048 and 16384 bytes, two iterations
 * each. Setup is kept out of the timing, and the send is timed by hand.
 */
#include "firmware/ImageFiles.h"
#include "firmware/MidiFirmwareHandler.h"
#include "firmware/UpgradeSession.h"
#include "ports/MidiPortsVirtual.h"
#include "sim/SimMidiProduct.h"

#include <benchmark/benchmark.h>

// The MIDI firmware transfer against a simulated bootloader that answers at once: its rate per image
// byte beside the protocol's pacing bound (two byte messages, then 1 ms: about 0.5 ms per image byte).
namespace
{
// Discards heading and progress reports so that only the transfer is measured.
struct NoProgress : korvel::TransferProgress
{
    void setHeading (const juce::String&) override {}
    void setStepProgress (int, juce::int64, juce::int64) override {}
};
} // namespace

static void BM_MidiFirmwareTransfer (benchmark::State& state)
{
    const auto size = (size_t) state.range (0);
    korvel::ports::MidiPorts midiPorts;
    auto ports = midiPorts.useVirtualPorts();
    korvel::sim::SimMidiProduct::Options options;
    options.startInBootloader = true;
    korvel::sim::SimMidiProduct product (ports, options);

    const juce::TemporaryFile file (".bin");
    korvel::Bytes image (size);
    // Byte i holds the low eight bits of i * 7, so i = 40 gives 280, stored as 24.
    for (size_t i = 0; i < size; ++i)
        image[i] = (uint8_t) (i * 7);
    korvel::saveBinFile (file.getFile().getFullPathName(), image);

    korvel::UpgradeSession session (midiPorts, options.pid, false, { "/none/blhost", nullptr });
    NoProgress progress;
    double totalMs = 0;
    for (auto _ : state)
    {
        // Each iteration puts the product back in its bootloader and opens the image in a fresh
        // handler, outside the measured time.
        state.PauseTiming();
        product.enterBootloader();
        korvel::FirmwarePortHandler handler (session);
        handler.start (options.firmwarePortName);
        handler.openProgram (file.getFile());
        state.ResumeTiming();

        // Only sendProgram is added to totalMs; a failed transfer marks the run as an error.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = handler.sendProgram (progress);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        if (result.failed())
            state.SkipWithError (result.getErrorMessage().toRawUTF8());
    }
    // Rates count every byte sent: 2048 bytes sent twice in 2000 ms give 2000 / 4096, about 0.49
    // ms per byte, against the 0.5 bound.
    const auto bytes = (double) size * (double) state.iterations();
    state.counters["ms_per_byte"] = totalMs / bytes;
    state.counters["bound_ms_per_byte"] = 0.5;
    state.counters["bytes_per_s"] = bytes / (totalMs / 1000.0);
}
BENCHMARK (BM_MidiFirmwareTransfer)->Arg (2048)->Arg (16384)->Iterations (2)->Unit (benchmark::kMillisecond);
