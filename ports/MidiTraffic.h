#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

// A record of every MIDI message sent or delivered through the ports one MidiPorts object opened, for
// the MIDI monitor. Written from any thread (the MIDI input thread, the device link's worker, the
// message thread) without locks or allocation, and never waiting on a reader; read by whoever shows
// it, at its own pace.
namespace korvel::ports
{
class MidiTraffic
{
public:
    static constexpr int capacity = 1024;
    static constexpr int maxBytes = 336;     // a whole data part (330 bytes) fits
    static constexpr int maxNameChars = 47;

    struct Entry
    {
        juce::uint64 number = 0;   // counts every message recorded, from 0
        double timeMs = 0;         // juce::Time::getMillisecondCounterHiRes
        bool outgoing = false;     // sent by us, or received from the port
        int size = 0;              // the message's length; bytes beyond maxBytes are not kept
        std::array<juce::uint8, maxBytes> bytes {};
        std::array<char, maxNameChars + 1> port {};

        juce::String portName() const { return juce::String::fromUTF8 (port.data()); }
        int keptBytes() const { return juce::jmin (size, maxBytes); }
    };

    // Any thread; never waits.
    void record (bool outgoing, const juce::String& port, const juce::MidiMessage& message);

    // The entries recorded since `next` (a message count), oldest first, at most the last
    // `capacity`; `next` moves past them. Entries overwritten while being read are left out.
    std::vector<Entry> readFrom (juce::uint64& next) const;
    juce::uint64 recordedCount() const { return written.load(); }

private:
    // An entry is kept as atomic words: a reader may copy a slot while a writer refills it, and
    // tells from the sequence number afterwards whether its copy is whole.
    static constexpr size_t entryWords = (sizeof (Entry) + sizeof (juce::uint64) - 1) / sizeof (juce::uint64);
    using Words = std::array<juce::uint64, entryWords>;

    struct Slot
    {
        std::atomic<juce::uint64> sequence { 0 }; // 2n + 1 while message n is written, 2n + 2 once it is
        std::array<std::atomic<juce::uint64>, entryWords> words {};
    };

    void markWritten (juce::uint64 n);

    std::atomic<juce::uint64> claimed { 0 }, written { 0 };
    std::array<Slot, capacity> slots;
};
} // namespace korvel::ports
