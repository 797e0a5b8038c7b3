#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// The names whose LCD form (getFormattedText) is `text`, the 16 characters of an LCD entry
// without its marker: those of `preferred` that give it first, in their order, then the plainest
// others (blanks around a word trimmed, two words one blank apart). Only names of at most 16
// characters; empty when none gives the text.
juce::StringArray namesForLcdText (const juce::String& text, const juce::StringArray& preferred);

// The same names one at a time, until `take` returns true (it took the name); false when none was
// taken.
bool forEachNameForLcdText (const juce::String& text, const juce::StringArray& preferred,
                            const std::function<bool (const juce::String&)>& take);
} // namespace korvel
