#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvel
{
// Writes a value tree as the XML text that tree.createXml()->writeTo (out, format) writes, byte for
// byte, without building the XmlElement copy of the tree first (for a whole mapping that copy is
// most of the time a save takes). Only the header, the DTD, the new-line characters and the line
// wrap of `format` are read, as XmlElement reads them.
void writeTreeAsXml (const juce::ValueTree& tree, juce::OutputStream& out, const juce::XmlElement::TextFormat& format);
} // namespace korvel
