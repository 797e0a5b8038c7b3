#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace korvel
{
// A row added to the main catalogue at run time, after its own rules (a simulated product of the maker).
struct ExtraProductRow
{
    int pid;
    juce::String name;
    juce::String portPattern;      // wildcard over the lower-cased, trimmed port name, case ignored
    juce::String firmwareNameRule; // empty: every image name fits
};

// What the device-identity code reads besides its compiled-in tables: which catalogue is active, the
// upgrade's modes, and rows added at run time. A firmware upgrade's session owns one; the editor
// identifies its Dorna with a default one (the main catalogue, every mode off).
//
// The modes change from the window while the upgrade's worker reads them, so they are atomics. Rows are
// added before the first step runs and only read afterwards.
struct ProductState
{
    // 1 selects the special catalogue, any other value the main one.
    std::atomic<int> catalogueSwitch { 0 };
    // The upgrade's current target is written with the bootloader tool.
    std::atomic<bool> usesBootloaderTool { false };
    // Test mode: generic ports of the maker count as firmware-mode ports.
    std::atomic<bool> testMode { false };
    // Automatic mode.
    std::atomic<bool> automaticMode { false };

    std::vector<ExtraProductRow> extraProducts;

    // Adds a row, replacing one of the same product.
    void addProduct (ExtraProductRow row)
    {
        extraProducts.erase (std::remove_if (extraProducts.begin(), extraProducts.end(), [&] (const auto& r) { return r.pid == row.pid; }),
                             extraProducts.end());
        extraProducts.push_back (std::move (row));
    }
};
} // namespace korvel
