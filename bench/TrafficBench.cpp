#include "ports/MidiTraffic.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

// The MIDI monitor's record: what one message costs its writer (the MIDI input thread, the device
// link), alone, beside a reader copying the record as fast as it can, and with two writers; and what
// a reader pays for the whole record. Writers never wait on the reader: their time beside it shows it.
namespace
{
juce::MidiMessage messageOf (int bytes)
{
    if (bytes <= 3)
        return juce::MidiMessage (0x9A, 0x22, 0x01);
    std::vector<juce::uint8> body ((size_t) bytes - 2, 0x11);
    return juce::MidiMessage::createSysExMessage (body.data(), (int) body.size());
}

void recordMany (benchmark::State& state, korvel::ports::MidiTraffic& traffic)
{
    const auto message = messageOf ((int) state.range (0));
    const juce::String port ("Dorna Port 4");
    for (auto _ : state)
        traffic.record (true, port, message);
}
} // namespace

static void BM_TrafficRecord (benchmark::State& state)
{
    auto traffic = std::make_unique<korvel::ports::MidiTraffic>();
    recordMany (state, *traffic);
}
BENCHMARK (BM_TrafficRecord)->Arg (3)->Arg (332)->Unit (benchmark::kNanosecond);

static void BM_TrafficRecordBesideReader (benchmark::State& state)
{
    auto traffic = std::make_unique<korvel::ports::MidiTraffic>();
    std::atomic<bool> stop { false };
    std::atomic<juce::uint64> read { 0 };
    std::thread reader ([&] {
        juce::uint64 next = 0;
        while (! stop.load())
            read += traffic->readFrom (next).size();
    });
    recordMany (state, *traffic);
    stop = true;
    reader.join();
    state.counters["read"] = (double) read.load();
}
BENCHMARK (BM_TrafficRecordBesideReader)->Arg (3)->Arg (332)->Unit (benchmark::kNanosecond)->UseRealTime();

static void BM_TrafficRecordTwoWriters (benchmark::State& state)
{
    static korvel::ports::MidiTraffic* shared = nullptr;
    if (state.thread_index() == 0)
        shared = new korvel::ports::MidiTraffic();
    const auto message = messageOf ((int) state.range (0));
    const juce::String port ("Dorna Port 4");
    for (auto _ : state)
        shared->record (state.thread_index() == 0, port, message);
    if (state.thread_index() == 0)
    {
        delete shared;
        shared = nullptr;
    }
}
BENCHMARK (BM_TrafficRecordTwoWriters)->Arg (332)->Threads (2)->Unit (benchmark::kNanosecond)->UseRealTime();

// A reader that fell behind copies the whole record (the last 1,024 messages).
static void BM_TrafficReadWholeRecord (benchmark::State& state)
{
    auto traffic = std::make_unique<korvel::ports::MidiTraffic>();
    const auto message = messageOf ((int) state.range (0));
    for (int i = 0; i < korvel::ports::MidiTraffic::capacity; ++i)
        traffic->record (true, "Dorna Port 4", message);
    for (auto _ : state)
    {
        juce::uint64 next = 0;
        benchmark::DoNotOptimize (traffic->readFrom (next));
    }
}
BENCHMARK (BM_TrafficReadWholeRecord)->Arg (332)->Unit (benchmark::kMicrosecond);
