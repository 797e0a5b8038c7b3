/*
 * Reads a firmware catalogue held as a ValueTree whose children carry "name", "version" and "fw"
 * properties. It ranks entries by a version parsed leniently from text, finds and lists versions
 * by their exact text, and labels entries for a selection list. It also checks an image file name
 * against the product's wildcard rule.
 */
#include "FirmwareCatalogue.h"

#include "device/Product.h"

namespace korvel
{
float getNameStringVersionFloat (const juce::String& text)
{
    const auto dot = text.indexOfChar ('.');
    if (dot <= 0)
        return 0.0f;
    // The range starts one character before the dot and ends three after it, and substring clamps
    // at the end of the text: for "V1.5" the dot is at 2, so substring (1, 6) gives "1.5", which
    // reads as 1.5.
    return text.substring (dot - 1, dot + 4).getFloatValue();
}

juce::String getFirstMaxVerFwNameFromVtree (const juce::ValueTree& firmwares)
{
    float best = -1.0f;
    juce::String fw;
    for (const auto& entry : firmwares)
    {
        const auto v = getNameStringVersionFloat (entry.getProperty ("version").toString());
        // The strict greater-than keeps the first of equal versions: for entries 1.05, 1.10, 1.10
        // the second entry's "fw" is returned.
        if (v > best)
        {
            best = v;
            fw = entry.getProperty ("fw").toString();
        }
    }
    return fw;
}

juce::String entryLabel (const juce::ValueTree& entry)
{
    return entry.getProperty ("name").toString() + " V" + entry.getProperty ("version").toString();
}

int indexOfVersion (const juce::ValueTree& firmwares, const juce::String& version)
{
    for (int i = 0; i < firmwares.getNumChildren(); ++i)
        if (firmwares.getChild (i).getProperty ("version").toString() == version)
            return i;
    return -1;
}

juce::StringArray versionsOnOffer (const juce::ValueTree& firmwares)
{
    juce::StringArray versions;
    for (const auto& entry : firmwares)
        versions.add (entry.getProperty ("version").toString());
    return versions;
}

bool isValidFmwName (juce::String name, unsigned int pid, const ProductState& state)
{
    const auto rule = firmwareNameRule ((int) pid, state);
    // An empty rule accepts any name, and the wildcard match ignores case.
    return rule.isEmpty() || name.matchesWildcard (rule, true);
}
} // namespace korvel
