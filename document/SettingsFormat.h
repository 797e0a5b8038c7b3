#pragma once

#include <juce_core/juce_core.h>

// The bytes of a settings file: JUCE's properties file formats (compressed binary, binary and,
// from older versions, XML), read in one pass in time linear in their size. JUCE's own reader
// would take minutes on a large XML one, and reads damaged ones in part without saying so.
namespace korvel::SettingsFormat
{
// Fills `values` from the bytes of a properties file; a damaged or unknown file is refused
// whole with the reason. `maxBytes` bounds the unpacked size.
juce::Result parse (const juce::MemoryBlock& bytes, juce::int64 maxBytes, juce::StringPairArray& values);

// The compressed binary form ("CPRP", then the keys and values zipped), as JUCE writes and reads it.
juce::MemoryBlock compressed (const juce::StringPairArray& values);

// A value that JUCE's XML reader would take as XML: it is read only when it passes this check.
bool looksLikeXml (const juce::String& value);
} // namespace korvel::SettingsFormat
