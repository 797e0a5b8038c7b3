#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Firmware image files: reading and writing them whole, the copies the bootloader tool writes, and the
// digest its read-back is checked by. Only regular files are read: a FIFO or a device given as an image
// is refused before it is opened for long, so nothing waits on it.
namespace korvel
{
using Bytes = std::vector<uint8_t>;

// Larger than any image or read-back either transfer handles.
constexpr juce::int64 maxImageFileBytes = 16 << 20;

// Ok for a regular file (links followed); else why it cannot be an image, e.g. "/x/fifo.bin is not a
// regular file (it is a FIFO (named pipe))".
juce::Result checkImageFile (const juce::File& file);

// The whole file; empty when it cannot be read or is not a regular file.
Bytes loadBinFile (const juce::String& path);
// The same, failing with the reason.
juce::Result loadImage (const juce::File& file, Bytes& bytes);
// Creates the parent folder and the file when missing, then replaces the content. False on failure.
bool saveBinFile (const juce::String& path, const Bytes& bytes);

// Copy into cachesFolder + subfolder + name + suffix + extension; the path written, or empty.
juce::String saveFwToStdPath (const juce::String& source, const juce::String& suffix, const juce::String& subfolder,
                              const juce::File& cachesFolder);
// The alternative layout: a 1016-byte block of zeros after every whole 1016-byte block of the image
// (2032 zeros after an image shorter than one block), the rest at the end. The path written, or empty.
juce::String saveFwIntoM1Fmt (const juce::String& source, const juce::String& suffix, const juce::String& subfolder,
                              const juce::File& cachesFolder);
Bytes toM1Layout (const Bytes& image);

// The sine-fold digest over the bytes as unsigned values.
int digestForBytes (const Bytes& bytes);
} // namespace korvel
