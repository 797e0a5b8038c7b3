#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// JUCE reads every font file it can find (in the folders of JUCE_FONT_PATH, else in every folder
// fontconfig names) the first time it makes a typeface, even one made from data in memory: tens of
// milliseconds at start-up with a hundred fonts, seconds with thousands. The editor draws only the
// typefaces built into it (drawing/Typefaces.h), so unless JUCE_FONT_PATH says otherwise JUCE looks
// only in the program's own `resources` folder, which holds no fonts. Call before the first typeface
// is made.
void narrowFontSearch (const juce::File& resources);
} // namespace korvel
