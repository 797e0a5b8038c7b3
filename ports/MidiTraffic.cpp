#include "MidiTraffic.h"

namespace NsDorna::ports
{
void MidiTraffic::record (bool outgoing, const juce::String& port, const juce::MidiMessage& message)
{
    const auto n = claimed.fetch_add (1);
    auto& slot = slots[(size_t) (n % capacity)];
    slot.sequence.store (2 * n + 1, std::memory_order_release);

    auto& e = slot.entry;
    e.number = n;
    e.timeMs = juce::Time::getMillisecondCounterHiRes();
    e.outgoing = outgoing;
    e.size = message.getRawDataSize();
    std::memcpy (e.bytes.data(), message.getRawData(), (size_t) e.keptBytes());
    e.port.fill (0);
    port.copyToUTF8 (e.port.data(), e.port.size());

    slot.sequence.store (2 * n + 2, std::memory_order_release);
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
        Entry copy = slot.entry;
        if (slot.sequence.load (std::memory_order_acquire) == 2 * next + 2)
            out.push_back (copy);
    }
    return out;
}

MidiTraffic& traffic()
{
    static MidiTraffic instance;
    return instance;
}
} // namespace NsDorna::ports
