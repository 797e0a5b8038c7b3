#pragma once

#include "model/SineFold.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Digests by which the device tells whether it already holds a slot, and the
// marker byte in front of each LCD text.
namespace korvel
{
// Folded from our own sines unless told otherwise (model/SineFold.h).
int digestForData (const std::vector<uint8_t>& bytes, Sines sines = Sines::portable);
int digestForData (const std::vector<int>& values, Sines sines = Sines::portable);
int digestForString (const juce::String& text, Sines sines = Sines::portable);
int digestForTexts (const juce::StringArray& texts, Sines sines = Sines::portable);
// The slot digest: of the mapping block's digest and the text block's digest.
int digestForSlot (const std::vector<uint8_t>& mappingBlock, const juce::StringArray& texts, Sines sines = Sines::portable);
inline int getFinalDigest (int digest) { return digest & 0x7F; }

bool isJstrLinesNumEvenP (const juce::String& text);
bool isJstrLine1EvenP (const juce::String& text);
bool isJstrLine2EvenP (const juce::String& text);
// The marker character (1..7) followed by the 16-character LCD text.
juce::String addFrontByteForText (const juce::String& text);
} // namespace korvel
