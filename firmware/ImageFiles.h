#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Firmware image files: reading and writing them whole, the copies the bootloader tool writes, and the
// digest its read-back is checked by.
namespace arvix
{
using Bytes = std::vector<uint8_t>;

// The whole file; empty when it cannot be read.
Bytes loadBinFile (const juce::String& path);
// Creates the parent folder and the file when missing, then replaces the content. False on failure.
bool saveBinFile (const juce::String& path, const Bytes& bytes);

// Copy into caches folder + subfolder + name + suffix + extension; the path written, or empty.
juce::String saveFwToStdPath (const juce::String& source, const juce::String& suffix, const juce::String& subfolder);
// The alternative layout: a 1016-byte block of zeros after every whole 1016-byte block of the image
// (2032 zeros after an image shorter than one block), the rest at the end. The path written, or empty.
juce::String saveFwIntoM1Fmt (const juce::String& source, const juce::String& suffix, const juce::String& subfolder);
Bytes toM1Layout (const Bytes& image);

// The sine-fold digest over the bytes as unsigned values.
int digestForBytes (const Bytes& bytes);
} // namespace arvix
