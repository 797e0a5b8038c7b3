#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvel
{
// `text` with line breaks added so that no line is wider than `width` in `font`: at spaces first,
// then after the separators of paths and lists (/ \ : ; ,), then anywhere. JUCE's text layout
// breaks at spaces only, so a long path would stretch a message box past the screen's edge. The
// breaks already in the text stay; a line that fits is left as it is.
juce::String wrapToWidth (const juce::String& text, const juce::Font& font, float width);
} // namespace korvel
