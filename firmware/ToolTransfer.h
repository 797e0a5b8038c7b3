#pragma once

#include <juce_core/juce_core.h>

// Writing an image through the bootloader tool: erase, write, read back and compare, reset.
namespace korvel
{
class TransferProgress;
class UpgradeSession;

// Image sizes the tool transfer accepts (bytes).
constexpr juce::int64 minToolImageBytes = 512;
constexpr juce::int64 maxToolImageBytes = 1048576;

// The device's image becomes imagePath's content, written in the alternative layout when m1Layout is
// set. After a read-back mismatch it tries once more per retriesLeft in the other layout (where the
// session's knobs allow it). Any failure after the erase has begun ends with the first 4096 bytes
// erased, so the half-written image never starts. Escape is honoured until the erase begins. Each
// command is reported to progress (when given) as a heading and a quarter of step 5.
juce::Result writeFirmware (UpgradeSession& session, const juce::String& imagePath, bool m1Layout, int retriesLeft,
                            TransferProgress* progress = nullptr);

// Where the tool's read-back of an image lands: cachesFolder + "local/" + name + ".dat".
juce::File readBackFileFor (const juce::File& image, const juce::File& cachesFolder);
} // namespace korvel
