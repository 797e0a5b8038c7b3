#pragma once

#include "model/MappingValidator.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvel
{
// Reads the text of a mapping (a mapping file, the settings' state) straight into a tree, with
// the reader of XmlReader.h under a mapping's limits, and checks it (validateMappingTree). The
// tree holds what juce::ValueTree::fromXml would make of the same XML. The message of a refusal
// is the reason alone, e.g. "the file is not well-formed XML (line 3: …)" or the validator's.
// `tree` is set only when the result is ok.
juce::Result mappingFromText (const char* text, size_t numBytes, juce::ValueTree& tree, SlotNaming naming = SlotNaming::shown);
} // namespace korvel
