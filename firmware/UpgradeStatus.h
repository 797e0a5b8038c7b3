#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// The answers of a device in firmware-upgrade mode: written by the MIDI input thread, waited for by the
// transfer. A waiter wakes as soon as an answer arrives, so the pace of a transfer is the device's.
namespace korvel
{
class UpgradeStatus
{
public:
    std::atomic<bool> resetBit { false };
    std::atomic<bool> programBit { false };
    std::atomic<bool> eraseBit { false };
    std::atomic<bool> connectBit { false };
    std::atomic<bool> errorBit { false };
    std::atomic<bool> openBit { false };
    std::atomic<bool> reqPassBit { false };
    // A bootloader-tool device answered the upgrade request: it switches into its bootloader.
    std::atomic<bool> hidBit { false };

    void resetStatusBits();
    // Sets one of the bits above and wakes the waiters.
    void set (std::atomic<bool>& bit, bool value = true);
    // Waits until bit is set, for up to timeoutMs, or until giveUp() says so (asked whenever a bit
    // changes and at least every 5 ms). Whether the bit is set.
    bool waitFor (const std::atomic<bool>& bit, double timeoutMs, const std::function<bool()>& giveUp = {});

private:
    std::mutex lock;
    std::condition_variable changed;
};
} // namespace korvel
