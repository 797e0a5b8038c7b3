#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// What each fuzzing harness does with one input: the code paths the editor and korvel-cli take on
// files and messages from outside, and what must hold afterwards. A check returns what went wrong,
// empty when everything held; a crash, a sanitizer report or an exception is a finding as well.
// The harnesses (fuzz/FuzzMain.cpp) stop on a problem; FuzzFindingsTest runs every input that once
// made one fail.
namespace korvel::fuzz
{
// `scratch` is an empty folder of the caller's that the check may fill (it is emptied again).
using Check = juce::String (*) (const uint8_t* data, size_t size, const juce::File& scratch);

struct Harness
{
    const char* name; // also its folder under fuzz/corpus/ and tests/data/fuzz-findings/
    Check check;
};

const std::vector<Harness>& harnesses();
const Harness* findHarness (const juce::String& name);

juce::String checkSysexDecoder (const uint8_t* data, size_t size, const juce::File& scratch);
juce::String checkXmlReader (const uint8_t* data, size_t size, const juce::File& scratch);
juce::String checkMappingReader (const uint8_t* data, size_t size, const juce::File& scratch);
juce::String checkMappingRoundTrip (const uint8_t* data, size_t size, const juce::File& scratch);
juce::String checkSettings (const uint8_t* data, size_t size, const juce::File& scratch);
juce::String checkFirmwareCatalogue (const uint8_t* data, size_t size, const juce::File& scratch);
} // namespace korvel::fuzz
