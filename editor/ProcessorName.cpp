/*
 * Reduces the processor model string the system reports to a short name by matching substrings.
 * Intel and AMD are checked first, then the base Apple chips, then the Pro, Max or Ultra variant.
 */
#include "ProcessorName.h"

namespace korvel
{
juce::String getCpuName (const juce::String& model)
{
    if (model.containsIgnoreCase ("Intel"))
        return "intel";
    if (model.containsIgnoreCase ("AMD"))
        return "AMD";

    // A model such as "Apple M2 Pro" holds both "M2" and "Pro", so a base name is returned only
    // when no variant word is present.
    const bool bigger = model.contains ("Pro") || model.contains ("Max") || model.contains ("Ultra");
    if ((model.contains ("M1") || model.contains ("VirtualApple")) && ! bigger)
        return "M1";
    if (model.contains ("M2") && ! bigger)
        return "M2";
    if (model.contains ("M3") && ! bigger)
        return "M3";
    if (model.contains ("M1") || model.contains ("M2") || model.contains ("M3"))
        for (const char* word : { "Pro", "Max", "Ultra" })
            if (model.contains (word))
                return word;
    return {};
}

juce::String getCpuName() { return getCpuName (juce::SystemStats::getCpuModel()); }
} // namespace korvel
