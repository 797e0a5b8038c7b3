#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Process-wide state of the firmware upgrade, kept together so tests can reset it. The wizard sets
// what it needs when it opens; its steps run on a worker thread, so every flag that the window writes
// while a step runs (Escape, serial mode, protection) is atomic. The other flags change only between
// steps.
namespace arvix
{
// Serial mode: after a successful upgrade the wizard starts over for the next unit, up to 20.
inline std::atomic<bool> bSerial { false };
// The firmware dialog waits for the user even in automatic mode.
inline bool g_manualSelectQ = false;
// Firmware comes from the server (true) or only from a local file (false).
inline bool g_downloadQ = true;
// Path of the bootloader tool; empty: no tool.
inline juce::String g_blhost;
// The image that step 5 writes.
inline juce::String firmwareFilePath;
// The user pressed Escape: waits that poll it give up.
inline std::atomic<bool> bEsc { false };
// Accept any identified product of the maker, not only the one the wizard was opened for.
inline bool bForAnyArvix = false;
// A device sits in its bootloader and must be reset when the wizard closes.
inline std::atomic<bool> bToReset { false };
// The wizard's controls are protected during a long operation.
inline std::atomic<bool> protectUiQ { false };
// Step 1 clears the title part after its waits.
inline bool bResetTitle = true;
// Successful upgrades in automatic mode.
inline std::atomic<int> _num_UpgradeSuccess { 0 };
// Physical devices of the target product last counted.
inline int g_pureTarNum = 0;
// Selects the first image layout of the tool transfer (macOS 10.15 and later).
inline bool newMacQ = false;

// ---- Knobs for stand-ins and tests ----------------------------------------------------------

// Device-pacing waits (tool waits, polls for answers, bounded waits for a device) are multiplied by
// this. The MIDI byte pacing is never scaled.
inline std::atomic<double> g_fwWaitScale { 1.0 };
// Replaces the processor model the upgrade refusals test (see SystemChecks.h); empty: none set.
inline juce::String g_cpuModelOverride;
// Replaces the caches folder; a default File: the platform's (see CacheFolder.h).
inline juce::File g_cachesFolderOverride;
// After a read-back mismatch the tool transfer tries once more in the other image layout. Only the
// Mac's bootloader path is known to need it.
#if JUCE_MAC
constexpr bool layoutRetryByDefault = true;
#else
constexpr bool layoutRetryByDefault = false;
#endif
inline bool g_layoutRetryQ = layoutRetryByDefault;

inline void resetFirmwareState()
{
    bSerial = false;
    g_manualSelectQ = false;
    g_downloadQ = true;
    g_blhost.clear();
    firmwareFilePath.clear();
    bEsc = false;
    bForAnyArvix = false;
    bToReset = false;
    protectUiQ = false;
    bResetTitle = true;
    _num_UpgradeSuccess = 0;
    g_pureTarNum = 0;
    newMacQ = false;
    g_fwWaitScale = 1.0;
    g_cpuModelOverride.clear();
    g_cachesFolderOverride = juce::File();
    g_layoutRetryQ = layoutRetryByDefault;
}

// A device-pacing wait in milliseconds, scaled (at least 0).
inline int scaledMs (int ms) { return juce::jmax (0, juce::roundToInt (ms * g_fwWaitScale.load())); }
} // namespace arvix
