#include "FontSearch.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

void narrowFontSearch()
{
#if JUCE_LINUX || JUCE_BSD
    if (std::getenv ("JUCE_FONT_PATH") != nullptr)
        return;

    // The sans-serif families JUCE chooses its default face from, as packaged on common systems.
    const juce::StringArray families { "dejavu", "liberation", "liberation2", "ttf-bitstream-vera", "msttcorefonts",
                                       "dejavu-sans-fonts", "liberation-sans", "bitstream-vera-sans-fonts" };
    juce::StringArray folders;
    for (const char* base : { "/usr/share/fonts", "/usr/share/fonts/truetype", "/usr/local/share/fonts" })
        for (const auto& family : families)
            if (const auto folder = juce::File (base).getChildFile (family); folder.isDirectory())
                folders.addIfNotAlreadyThere (folder.getFullPathName());

    // Nothing known found: JUCE looks everywhere, as it would anyway.
    if (! folders.isEmpty())
        setenv ("JUCE_FONT_PATH", folders.joinIntoString (";").toRawUTF8(), 0);
#endif
}
