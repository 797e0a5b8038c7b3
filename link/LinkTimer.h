#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace korvel
{
// The device-link timer: each tick reconnects the device when needed, announces the host platform
// and runs the automatic sender. Ticks every 2000 ms while a slot is pending; otherwise as often as
// the back-off says. The device link owns it.
class LinkTimer : public juce::Timer
{
public:
    static constexpr int slowMs = 2000;
    static constexpr int fastMs = 333;

    explicit LinkTimer (std::function<void()> tick) : onTick (std::move (tick)) {}
    void timerCallback() override { onTick(); }

    // The pause before the next look at the ports, after `quietMs` in which nothing changed (no
    // port came or went, no edit, no other device port). A Dorna plugged in just after a change is
    // found within a third of a second; one that comes after a long quiet within two seconds, the
    // pace at which pending slots are tried. A person waits that long for a device to show anyway.
    static int backOffInterval (juce::uint32 quietMs)
    {
        if (quietMs < 2000)
            return fastMs;
        if (quietMs < 10000)
            return 1000;
        return slowMs;
    }

private:
    std::function<void()> onTick;
};
} // namespace korvel
