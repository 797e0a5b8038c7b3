#include "MidiTraffic.h"

#include <cstring>
#include <thread>

namespace korvel::ports
{
static_assert (std::is_trivially_copyable_v<MidiTraffic::Entry>);

void MidiTraffic::record (bool outgoing, const juce::String& port, const juce::MidiMessage& message)
{
    Entry e;
    e.timeMs = juce::Time::getMillisecondCounterHiRes();
    e.outgoing = outgoing;
    e.size = message.getRawDataSize();
    std::memcpy (e.bytes.data(), message.getRawData(), (size_t) e.keptBytes());
    port.copyToUTF8 (e.port.data(), e.port.size());

    const auto n = claimed.fetch_add (1);
    e.number = n;
    auto& slot = slots[(size_t) (n % capacity)];

    // Take the slot. Only a writer a whole lap behind can still be in it: wait for that one; a
    // newer message that already took it makes this one overwritten before anyone could read it.
    auto sequence = slot.sequence.load (std::memory_order_acquire);
    for (;;)
    {
        if (sequence >= 2 * n + 2)
            return;
        if (sequence % 2 == 1)
        {
            std::this_thread::yield();
            sequence = slot.sequence.load (std::memory_order_acquire);
            continue;
        }
        if (slot.sequence.compare_exchange_weak (sequence, 2 * n + 1, std::memory_order_acq_rel))
            break;
    }

    // Release stores: a reader that sees any of these words sees the odd sequence number too.
    Words w;
    std::memcpy (w.data(), &e, sizeof (Entry));
    for (size_t i = 0; i < entryWords; ++i)
        slot.words[i].store (w[i], std::memory_order_release);

    slot.sequence.store (2 * n + 2, std::memory_order_release);
    markWritten (n);
}

void MidiTraffic::markWritten (juce::uint64 n)
{
    // The count of finished messages only grows: a later one may finish first.
    auto done = written.load();
    while (done < n + 1 && ! written.compare_exchange_weak (done, n + 1))
    {
    }
}

std::vector<MidiTraffic::Entry> MidiTraffic::readFrom (juce::uint64& next) const
{
    const auto end = written.load (std::memory_order_acquire);
    if (end > next + capacity)
        next = end - capacity;
    std::vector<Entry> out;
    for (; next < end; ++next)
    {
        const auto& slot = slots[(size_t) (next % capacity)];
        const auto sequence = slot.sequence.load (std::memory_order_acquire);
        if (sequence < 2 * next + 2)
            break; // still being written: read again next time
        if (sequence != 2 * next + 2)
            continue; // already overwritten by a newer message

        Words w;
        for (size_t i = 0; i < entryWords; ++i)
            w[i] = slot.words[i].load (std::memory_order_acquire);
        // Unchanged: no writer touched the words while they were copied.
        if (slot.sequence.load (std::memory_order_relaxed) != sequence)
            continue;
        auto& e = out.emplace_back();
        std::memcpy (static_cast<void*> (&e), w.data(), sizeof (Entry)); // trivially copyable
    }
    return out;
}
} // namespace korvel::ports
