#pragma once

#include "UpgradeStatus.h"
#include "ToolLocation.h"
#include "ToolRunner.h"

#include "device/Product.h"
#include "ports/MidiPorts.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <mutex>

// One firmware upgrade: everything its steps and transfers share, owned by whoever runs the upgrade (the
// wizard's window, or korvel-cli). Nothing of it is process-wide: two sessions do not meet.
//
// Threads: the steps run on a worker (UpgradeRunner); the window writes the modes and flags (keys,
// Escape) while a step may run, so those are atomics, and the strings both sides read are behind a lock.
// The members marked "worker" are used by the steps only, one step at a time.
namespace korvel
{
class FirmwarePortHandler;

// After a read-back mismatch the tool transfer tries once more in the other image layout. Only the Mac's
// bootloader path is known to need it.
#if JUCE_MAC
constexpr bool layoutRetryByDefault = true;
#else
constexpr bool layoutRetryByDefault = false;
#endif

// Knobs for stand-ins and tests; set before the first step runs (the wait scale at any time).
struct UpgradeKnobs
{
    // Device-pacing waits (tool waits, polls for answers, bounded waits for a device) are multiplied by
    // this. The MIDI byte pacing is never scaled.
    std::atomic<double> waitScale { 1.0 };
    // Replaces the processor model the refusals test; empty: the system's.
    juce::String cpuModelOverride;
    // Replaces the caches folder; a default File: the platform's.
    juce::File cachesFolderOverride;
    bool retryOtherLayout = layoutRetryByDefault;
};

class UpgradeSession
{
public:
    struct Options
    {
        // The bootloader tool; empty: looked for (ToolLocation.h) when the session opens and at each Start.
        juce::String toolPath;
        // Keeps the tool chosen with "Locate..."; none: the choice lasts as long as the session.
        std::shared_ptr<ToolChoiceStore> toolChoice;
    };

    // Sets what opening the wizard for pid sets: the catalogue switch, the tool mode, automatic mode for
    // bootloader-tool products, downloads, the tool path.
    // The ports must outlive the session.
    UpgradeSession (ports::MidiPorts& ports, int pid, bool download, Options options = {});
    ~UpgradeSession();

    // The MIDI ports the upgrade lists, opens and resets.
    ports::MidiPorts& midiPorts;

    // ---- Knobs ---------------------------------------------------------------------------------
    UpgradeKnobs knobs;
    juce::File cachesFolder() const;
    // A device-pacing wait in milliseconds, scaled (at least 0).
    int scaledMs (int ms) const { return juce::jmax (0, juce::roundToInt (ms * knobs.waitScale.load())); }
    void pause (int ms) const { juce::Thread::sleep (scaledMs (ms)); }
    juce::String cpuModel() const;
    // The message that stops an upgrade on this computer before anything is sent; empty: none.
    juce::String cpuRefusal() const;

    // ---- Product -------------------------------------------------------------------------------
    // The catalogue switch, tool mode (usesBootloaderTool), test mode (testMode), automatic mode (automaticMode) and
    // rows added at run time, as the device-identity code reads them.
    ProductState catalogue;
    std::atomic<int> currPid;
    const int openingPid;
    std::atomic<int> savedPid;
    // The target product (the device's identity, which may differ from currPid in test mode).
    std::atomic<int> product;
    // currPid and the target product become pid.
    void setPidAndProd (int pid);
    Product getProduct() const { return Product (product.load()); }

    // ---- Modes and flags -----------------------------------------------------------------------
    std::atomic<bool> serialMode { false };         // after a success, start over for the next unit (up to 20)
    std::atomic<bool> waitsForFirmwareChoice { false }; // the firmware dialog waits for the user even in automatic mode
    std::atomic<bool> downloadsFirmware;               // firmware from the server (true) or only from a file
    std::atomic<bool> escapePressed { false };            // Escape: waits that poll it give up
    std::atomic<bool> acceptsAnyMakerProduct { true };     // accept any identified product of the maker
    std::atomic<bool> resetOnClose { false };        // a device sits in its bootloader: reset it on closing
    std::atomic<bool> uiProtected { false };      // the step buttons are protected during a long operation
    std::atomic<bool> clearsTitleAfterWaits { true };      // step 1 clears the title part after its waits
    std::atomic<int> successfulUpgrades { 0 };  // successful upgrades in automatic mode
    std::atomic<int> targetDeviceCount { 0 };         // physical devices of the target product last counted
    const bool usesNewMacLayout;                          // selects the first image layout (macOS 10.15 and later)

    // ---- The device's answers and the bootloader tool ------------------------------------------
    UpgradeStatus status;
    ToolRunner tool; // chosenToolPath, the command log

    // Looks for the tool again (unless the session was given one) and takes what is found.
    ToolLocation locateTool();
    // "Locate...": the tool the user chose, kept in the store; then looked for again.
    ToolLocation chooseTool (const juce::String& path);
    bool hasFixedTool() const { return fixedToolPath.isNotEmpty(); }

    // ---- The device and the image --------------------------------------------------------------
    // The device's name as the list showed it, and the port behind it (the port: worker).
    void setDevice (const juce::String& shown, const juce::String& port);
    juce::String getDeviceName() const;
    juce::String devicePort;   // worker
    juce::String firmwarePortName; // worker: the firmware-mode port (MIDI products)

    // The image step 5 writes.
    juce::String getFirmwareFilePath() const;
    void setFirmwareFilePath (const juce::String& path);
    juce::File imageFile;      // worker: the file last picked
    juce::File downloadedFile; // worker: an image this session downloaded into the caches folder
    juce::ValueTree firmwares; // worker: the catalogue's entries

    // Worker: the MIDI side of the upgrade, created on demand; released by the closing rules.
    std::unique_ptr<FirmwarePortHandler> handler;
    FirmwarePortHandler& handlerOrNew();
    FirmwarePortHandler& newHandler();

private:
    const juce::String fixedToolPath;
    const std::shared_ptr<ToolChoiceStore> toolChoice;
    mutable std::mutex lock;
    juce::String firmwareFilePath, deviceName, chosenTool;

    JUCE_DECLARE_NON_COPYABLE (UpgradeSession)
};
} // namespace korvel
