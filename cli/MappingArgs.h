#pragma once

#include "Commands.h"

#include "document/MappingFile.h"
#include "model/MyConf.h"

#include <optional>

// What encode and send share: a mapping file and a slot index.
namespace KorvelCli
{
struct MappingArgs
{
    juce::ValueTree tree;
    int slot = 0;
    juce::File file; // the mapping file read
};

// Reads FILE and --slot N (the slot index 0–2); on a failure returns the exit status in `status`.
// With `rest`, the positional arguments after FILE go there instead of being refused.
inline std::optional<MappingArgs> readMappingArgs (const char* command, const juce::StringArray& args,
                                                   const juce::StringArray& optionsWithValue, int& status,
                                                   juce::StringArray* rest = nullptr)
{
    auto files = positionals (args, optionsWithValue);
    if (rest != nullptr && ! files.isEmpty())
    {
        *rest = files;
        rest->remove (0);
        files.removeRange (1, files.size());
    }
    const auto slotText = optionValue (args, "--slot");
    if (files.size() != 1 || slotText.isEmpty())
    {
        status = usageError (juce::String (command) + ": give one mapping file and --slot N");
        return std::nullopt;
    }
    const auto slot = wholeNumberIn (slotText, MyConf::baseSlotID, MyConf::maxSlotID);
    if (! slot)
    {
        status = usageError (juce::String (command) + ": --slot takes a slot index 0, 1 or 2");
        return std::nullopt;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    auto reading = NsDorna::MappingFile::read (file);
    if (reading.result.failed())
    {
        status = fail (reading.result.getErrorMessage());
        return std::nullopt;
    }
    return MappingArgs { reading.tree, *slot, file };
}
} // namespace KorvelCli
