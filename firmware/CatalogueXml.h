#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The firmware catalogue read with the project's bounded XML reader: one pass, no recursion, limits
// checked as it reads. A catalogue is a root element holding one element per image (which may hold
// a level of its own); anything deeper, a document type declaration or more than a catalogue could
// hold is refused with its reason before anything is built.
namespace korvel
{
// Every element becomes a tree node of that type and every attribute a string property, as
// ValueTree::fromXml makes them. The failure's message is the reason.
juce::Result catalogueFromText (const char* text, size_t numBytes, juce::ValueTree& tree);
} // namespace korvel
