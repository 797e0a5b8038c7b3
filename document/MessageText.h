#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// Text from a file or the command line, fit for a message: control characters (C0, DEL, C1)
// appear as "\x1b" and never reach a terminal or a dialog raw.
juce::String printable (const juce::String& text);

// printable, in single quotes.
juce::String quotedPrintable (const juce::String& text);

// The system's words for an error number, e.g. "No space left on device".
juce::String errorText (int errorNumber);
} // namespace korvel
