#include "FontSearch.h"

#include <cstdlib>

namespace korvel
{
void narrowFontSearch (const juce::File& resources)
{
#if JUCE_LINUX || JUCE_BSD
    setenv ("JUCE_FONT_PATH", resources.getFullPathName().toRawUTF8(), 0);
#else
    // Elsewhere JUCE asks the system for a font by name and reads no font files itself.
    juce::ignoreUnused (resources);
#endif
}
} // namespace korvel
