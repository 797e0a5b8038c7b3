#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// JUCE's own step of its message loop: one pending message, or false when there is none. The build
// allows no modal loops, so tests and benchmarks, which drive the loop from their own thread, step it.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace korvel::test
{
// Dispatches messages for ms milliseconds (0: what is pending now).
inline void pump (int ms = 50)
{
    const auto until = juce::Time::getMillisecondCounterHiRes() + ms;
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
            if (juce::Time::getMillisecondCounterHiRes() >= until)
                return;
        if (juce::Time::getMillisecondCounterHiRes() < until)
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < until);
}

// How many times longer the waits for a condition may be: KORVEL_TEST_TIME_SCALE, set by builds that
// run many times slower than Release (ThreadSanitizer).
inline int timeScale()
{
    return juce::jlimit (1, 100, juce::SystemStats::getEnvironmentVariable ("KORVEL_TEST_TIME_SCALE", "1").getIntValue());
}

// Dispatches messages until `done` holds or `timeoutMs` (times timeScale) passed; true when it holds.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) (timeoutMs * timeScale());
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > until)
            return false;
        pump (2);
    }
    return true;
}
} // namespace korvel::test
