/*
 * Exercises ports::MidiTraffic, the record of messages passing through a ports::MidiPorts object,
 * and describeDornaMessage, which labels messages as text. In the first test several writer
 * threads record while a reader polls readFrom with a cursor it keeps. The port test then sends
 * through virtual ports in both directions and checks that each MidiPorts object records only its
 * own traffic.
 */
#include "link/MidiMeaning.h"
#include "ports/MidiPortsVirtual.h"
#include "ports/MidiTraffic.h"

#include <gtest/gtest.h>

#include <thread>

using namespace korvel;

TEST (MidiTraffic, RecordsFromManyThreadsWithoutTearingAndKeepsTheLastThousand)
{
    ports::MidiTraffic traffic;
    constexpr int threads = 4, perThread = 600;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back ([&traffic, t] {
            for (int i = 0; i < perThread; ++i)
            {
                // Each message carries its writer, and its number repeated, so a torn one shows.
                juce::uint8 body[40];
                for (auto& b : body)
                    b = (juce::uint8) (i & 0x7F);
                body[0] = (juce::uint8) t;
                // Even-numbered writers record as outgoing, so each entry's direction can also be
                // checked against its writer.
                traffic.record (t % 2 == 0, "Port " + juce::String (t), juce::MidiMessage::createSysExMessage (body, (int) sizeof (body)));
            }
        });

    juce::uint64 next = 0;
    std::vector<ports::MidiTraffic::Entry> seen;
    // The reader polls while the writers run, with next as its cursor, so each pass returns only
    // entries it has not seen. Entries overwritten before they are read are simply absent, so the
    // test checks order and integrity, not completeness.
    while (traffic.recordedCount() < (juce::uint64) (threads * perThread))
        for (auto& e : traffic.readFrom (next))
            seen.push_back (e);
    for (auto& w : writers)
        w.join();
    // Picks up whatever the writers added after the last poll.
    for (auto& e : traffic.readFrom (next))
        seen.push_back (e);

    ASSERT_FALSE (seen.empty());
    for (size_t i = 1; i < seen.size(); ++i)
        ASSERT_LT (seen[i - 1].number, seen[i].number);
    for (const auto& e : seen)
    {
        // 42 bytes are the 40-byte body plus the SysEx start and end bytes, so bytes[1] holds the
        // writer and bytes[2..40] hold its repeated number.
        ASSERT_EQ (e.size, 42);
        for (int k = 3; k < 41; ++k)
            ASSERT_EQ (e.bytes[(size_t) k], e.bytes[2]) << "torn message " << e.number;
        const int writer = e.bytes[1];
        ASSERT_EQ (e.portName(), "Port " + juce::String (writer)) << "torn message " << e.number;
        ASSERT_EQ (e.outgoing, writer % 2 == 0) << "torn message " << e.number;
    }

    // A late reader gets the last `capacity` messages only.
    juce::uint64 fromStart = 0;
    const auto last = traffic.readFrom (fromStart);
    EXPECT_EQ ((int) last.size(), ports::MidiTraffic::capacity);
    // 4 × 600 = 2400 messages were recorded, numbered from 0, so the newest is 2399.
    EXPECT_EQ (last.back().number, (juce::uint64) (threads * perThread - 1));
}

TEST (MidiTraffic, ThePortLayerRecordsBothDirections)
{
    ports::MidiPorts midiPorts, others;
    auto ports = midiPorts.useVirtualPorts();
    others.setBackend (ports); // the same device, through another object with its own record
    auto device = ports->publish ("Dorna Port 4", [] (const juce::MidiMessage&) {});
    juce::uint64 next = 0;

    struct Sink : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override { ++count; }
        std::atomic<int> count { 0 };
    } sink;
    auto out = midiPorts.openOutput ("Dorna Port 4");
    auto in = midiPorts.openInput ("Dorna Port 4", &sink);
    ASSERT_NE (out, nullptr);
    ASSERT_NE (in, nullptr);
    in->start();
    out->sendMessageNow (juce::MidiMessage (0xEC, 0x2A, 0x01));
    device->sendToHost (juce::MidiMessage (0x9A, 0x22, 0x01));
    // Waits until the virtual backend has delivered both messages before the record is read.
    ports->waitUntilDelivered();

    const auto entries = midiPorts.traffic().readFrom (next);
    ASSERT_EQ (entries.size(), 2u);
    // The host's send comes first and is recorded as outgoing; the device's message to the host is
    // recorded as incoming.
    EXPECT_TRUE (entries[0].outgoing);
    EXPECT_EQ (entries[0].portName(), "Dorna Port 4");
    EXPECT_FALSE (entries[1].outgoing);
    EXPECT_EQ (sink.count.load(), 1);
    EXPECT_EQ (others.traffic().recordedCount(), 0u) << "each object records only its own ports' traffic";
    in.reset();
}

TEST (MidiMeaning, SaysWhatEachMessageIs)
{
    // Each case gives the raw bytes, the direction and the exact text expected; SysEx that is not
    // recognised gets a generic description with its size.
    const struct { std::vector<juce::uint8> bytes; bool out; const char* meaning; } cases[] = {
        { { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x21, 0x01, 0x74, 0xF7 }, true, "slot 1 digest query" },
        { { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x24, 0x52, 0x74, 0xF7 }, true, "slot 3 digest store" },
        { { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x25, 0x23, 0x03, 0x28, 0xF7 }, true, "slot 2 data part 3" },
        { { 0xF0, 0x1D, 0x03, 0x10, 0x06, 0x26, 0x01, 0x05, 0x10, 0xF7 }, true, "slot 1 text part 5" },
        { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }, false, "SysEx, 6 bytes" },
        { { 0xEF, 0x7F, 0x7F }, true, "filler" },
        { { 0xEC, 0x2A, 0x01 }, true, "host announcement: macOS" },
        { { 0xEC, 0x2A, 0x00 }, true, "host announcement: not macOS" },
        { { 0x9A, 0x21, 0x01 }, false, "reply: held (digest query)" },
        { { 0x9A, 0x21, 0x7F }, false, "reply: not held (digest query)" },
        { { 0x9A, 0x22, 0x01 }, false, "reply: ok (data part)" },
        { { 0x9A, 0x22, 0x7F }, false, "reply: refused (data part)" },
        { { 0x9A, 0x23, 0x7F }, false, "reply: refused (text part or digest store)" },
        { { 0x9A, 0x30, 0x01 }, false, "reply: ok" },
        { { 0x9A, 0x25, 0x7F }, false, "reply without meaning" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (describeDornaMessage (c.bytes.data(), (int) c.bytes.size(), c.out), c.meaning);
    const juce::uint8 cc[] = { 0xB0, 0x07, 0x64 };
    // A message outside the recognised set gets JUCE's own description.
    EXPECT_EQ (describeDornaMessage (cc, 3, false), juce::MidiMessage (0xB0, 0x07, 0x64).getDescription());
    // hexBytes writes upper-case hex pairs separated by single spaces.
    EXPECT_EQ (hexBytes (cc, 3), "B0 07 64");
}
