#pragma once

#include <juce_core/juce_core.h>

// Texts as a mapping file keeps them: in an attribute value, with every character that is not
// plain ASCII written as an entity (as JUCE's XML writer does), and at most maxWrittenBytes long
// as written, which is what the file's reader takes. The validator refuses any text that could not
// be read back once written, so whatever it accepts survives a save.
namespace korvel::storedText
{
inline constexpr size_t maxWrittenBytes = 256;

// Writes `text` as an attribute value holds it, without the quotes.
void writeEscaped (juce::OutputStream& out, const juce::String& text);

// Empty when `text` can be kept; otherwise why not, e.g. "holds the character U+D800, which a
// mapping file cannot hold" or "is 300 bytes long as a mapping file writes it, must be at most 256".
juce::String problem (const juce::String& text);
} // namespace korvel::storedText
