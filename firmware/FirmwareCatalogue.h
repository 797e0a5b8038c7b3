#pragma once

#include "device/ProductState.h"

#include <juce_data_structures/juce_data_structures.h>

// Reading the firmware catalogue's entries and checking image file names.
namespace korvel
{
// The version in a text: the digit before the first "." and up to three characters after it (1.05 from
// "Dorna V1.05"); 0 when there is no "." or it comes first.
float getNameStringVersionFloat (const juce::String& text);
// "fw" of the first entry with the greatest "version"; empty for no entries.
juce::String getFirstMaxVerFwNameFromVtree (const juce::ValueTree& firmwares);
// What the selection list shows for an entry: its "name", " V" and its "version".
juce::String entryLabel (const juce::ValueTree& entry);
// Index of the first entry whose "version" is exactly the text version; -1 when none is. (The lenient
// reading of getNameStringVersionFloat only ranks entries: "11.07" would read as 1.07.)
int indexOfVersion (const juce::ValueTree& firmwares, const juce::String& version);
// Every entry's "version" as written, in order.
juce::StringArray versionsOnOffer (const juce::ValueTree& firmwares);

// Whether an image file name (without extension, lower-cased, trimmed) fits the product.
bool isValidFmwName (juce::String name, unsigned int pid, const ProductState& state);
} // namespace korvel
