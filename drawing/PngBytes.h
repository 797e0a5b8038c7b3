#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// The image as the bytes of a PNG file, written by libpng: 8 bits per channel, RGB (RGBA for an
// image with alpha), no chunks but IHDR, IDAT and IEND. Written for speed: each row as its difference
// from the pixel to the left, compressed by zlib at level `level` (1-9). Large flat areas, as on a
// setup sheet, shrink to almost nothing either way. Empty for a null or empty image, or should
// libpng fail (it fails only when out of memory).
juce::MemoryBlock pngBytes (const juce::Image&, int level = 3);
} // namespace korvel
