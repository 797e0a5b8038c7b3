/*
 * Holds the device's answer bits and lets a transfer block until one is set. set and
 * resetStatusBits write under the mutex and then notify, while waitFor checks the bit under that
 * same mutex, so a change can't fall between a waiter's check and its wait.
 */
#include "UpgradeStatus.h"

#include <chrono>

namespace korvel
{
void UpgradeStatus::resetStatusBits()
{
    {
        std::lock_guard<std::mutex> l (lock);
        for (auto* b : { &resetBit, &programBit, &eraseBit, &connectBit, &errorBit, &openBit, &reqPassBit, &hidBit })
            *b = false;
    }
    // Notified after the lock is released, so woken waiters don't block on it at once.
    changed.notify_all();
}

void UpgradeStatus::set (std::atomic<bool>& bit, bool value)
{
    {
        // Under the lock, so that a waiter between its check and its wait cannot miss the change.
        std::lock_guard<std::mutex> l (lock);
        bit = value;
    }
    changed.notify_all();
}

bool UpgradeStatus::waitFor (const std::atomic<bool>& bit, double timeoutMs, const std::function<bool()>& giveUp)
{
    using Clock = std::chrono::steady_clock;
    // The timeout becomes whole microseconds: 2.5 ms gives 2500 µs, and anything under a
    // microsecond is dropped.
    const auto end = Clock::now() + std::chrono::microseconds ((long long) (timeoutMs * 1000.0));
    std::unique_lock<std::mutex> l (lock);
    while (! bit)
    {
        // giveUp is asked before the deadline; either way the bit is returned as it stands.
        if ((giveUp && giveUp()) || Clock::now() >= end)
            return bit;
        // Wakes at most 5 ms later even without a notify, so giveUp is polled; min keeps the sleep
        // from passing the deadline.
        changed.wait_until (l, std::min (end, Clock::now() + std::chrono::milliseconds (5)));
    }
    return true;
}
} // namespace korvel
