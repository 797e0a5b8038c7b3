#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace korvel
{
// The device-link timer: each tick reconnects the device when needed, announces the host platform
// and runs the automatic sender. Ticks every 333 ms while idle, every 2000 ms while a slot is
// pending. The device link owns it.
class LinkTimer : public juce::Timer
{
public:
    static constexpr int slowMs = 2000;
    static constexpr int fastMs = 333;

    explicit LinkTimer (std::function<void()> tick) : onTick (std::move (tick)) {}
    void timerCallback() override { onTick(); }

private:
    std::function<void()> onTick;
};
} // namespace korvel
