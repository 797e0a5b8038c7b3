#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <stdexcept>

namespace korvel::test
{
// A new empty folder under the temporary one, for one test. Tests run side by side in separate
// processes: the folder is claimed by creating it (which fails if it exists), never by looking
// for a free name first, so two tests never share one and remove it under each other.
inline juce::File makeScratchFolder (const juce::String& prefix)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    juce::Random random;
    random.setSeedRandomly();
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const auto candidate = temp.getChildFile (prefix + "-" + juce::String::toHexString (random.nextInt64()));
        std::error_code error;
        if (std::filesystem::create_directory (std::filesystem::path (candidate.getFullPathName().toStdString()), error))
            return candidate;
        if (error)
            throw std::runtime_error ("cannot create a scratch folder in " + temp.getFullPathName().toStdString() + ": "
                                      + error.message());
    }
    throw std::runtime_error ("no free scratch folder name for " + prefix.toStdString());
}
} // namespace korvel::test
