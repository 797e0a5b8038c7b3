#pragma once

#include <atomic>

// The answers of a device in firmware-upgrade mode, written by the MIDI input thread and polled by the
// transfer.
namespace arvix
{
inline std::atomic<bool> resetBit { false };
inline std::atomic<bool> programBit { false };
inline std::atomic<bool> eraseBit { false };
inline std::atomic<bool> connectBit { false };
inline std::atomic<bool> errorBit { false };
inline std::atomic<bool> openBit { false };
inline std::atomic<bool> reqPassBit { false };
// A bootloader-tool device answered the upgrade request: it switches into its bootloader.
inline std::atomic<bool> hidBit { false };

inline void resetStatusBits()
{
    for (auto* b : { &resetBit, &programBit, &eraseBit, &connectBit, &errorBit, &openBit, &reqPassBit, &hidBit })
        *b = false;
}
} // namespace arvix
