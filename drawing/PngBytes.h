#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// The image as the bytes of a PNG file: 8 bits per channel, RGB (RGBA for an image with alpha).
// Written for speed: each row as its difference from the pixel to the left, compressed by zlib at
// level `level` (1-9). Large flat areas, as on a setup sheet, shrink to almost nothing either way.
juce::MemoryBlock pngBytes (const juce::Image&, int level = 3);
} // namespace korvel
