#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Reading the firmware catalogue's entries and checking image file names.
namespace arvix
{
// The version in a text: the digit before the first "." and up to three characters after it (1.05 from
// "Dorna V1.05"); 0 when there is no "." or it comes first.
float getNameStringVersionFloat (const juce::String& text);
// "fw" of the first entry with the greatest "version"; empty for no entries.
juce::String getFirstMaxVerFwNameFromVtree (const juce::ValueTree& firmwares);
// What the selection list shows for an entry: its "name", " V" and its "version".
juce::String entryLabel (const juce::ValueTree& entry);
// Index of the first entry whose "version" reads as version; -1 when none does.
int indexOfVersion (const juce::ValueTree& firmwares, const juce::String& version);

// Whether an image file name (without extension, lower-cased, trimmed) fits the product.
bool isValidFmwName (juce::String name, unsigned int pid);
} // namespace arvix
