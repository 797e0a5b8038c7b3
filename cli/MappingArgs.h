#pragma once

#include "Commands.h"

#include "document/FileEditLock.h"
#include "document/MappingFile.h"
#include "document/MessageText.h"
#include "model/MappingShape.h"

#include <iostream>
#include <memory>
#include <optional>

// What the commands that read a mapping file share: the file, a slot index, and for the commands
// that change the file, the lock they hold from reading to writing.
namespace korvel::cli
{
// How long a command that changes a file waits for another Korvel program changing it.
inline constexpr std::chrono::milliseconds editPatience { 5000 };

struct MappingArgs
{
    juce::ValueTree tree;
    int slot = 0;
    juce::File file; // the mapping file read
    std::unique_ptr<korvel::FileEditLock> lock; // held until written, for a command that edits
};

// Reads `file` as a mapping (slots named by their index); with `forEdit`, first takes the file's
// edit lock, so that the tree read is the one the command's write replaces. On a failure prints the
// reason and returns the exit status in `status`.
inline std::optional<MappingArgs> readMappingFile (const juce::File& file, bool forEdit, int& status)
{
    MappingArgs mapping;
    mapping.file = file;
    if (forEdit)
    {
        mapping.lock = std::make_unique<korvel::FileEditLock> (file, editPatience);
        if (mapping.lock->result().failed())
        {
            status = fail (mapping.lock->result().getErrorMessage());
            return std::nullopt;
        }
    }
    auto reading = korvel::MappingFile::read (file, korvel::SlotNaming::index);
    if (reading.result.failed())
    {
        status = fail (reading.result.getErrorMessage());
        return std::nullopt;
    }
    mapping.tree = reading.tree;
    return mapping;
}

// Reads FILE and --slot N (the slot index 0–2); on a failure returns the exit status in `status`.
// With `rest`, the positional arguments after FILE go there instead of being refused.
inline std::optional<MappingArgs> readMappingArgs (const char* command, const CommandArgs& args, int& status,
                                                   juce::StringArray* rest = nullptr, bool forEdit = false)
{
    auto files = args.positionals();
    if (rest != nullptr && ! files.isEmpty())
    {
        *rest = files;
        rest->remove (0);
        files.removeRange (1, files.size());
    }
    const auto slotText = args.value ("--slot");
    if (files.size() != 1 || slotText.isEmpty())
    {
        status = usageError (juce::String (command) + ": give one mapping file and --slot N");
        return std::nullopt;
    }
    const auto slot = wholeNumberIn (slotText, firstSlot, lastSlot);
    if (! slot)
    {
        status = usageError (juce::String (command) + ": --slot takes a slot index 0, 1 or 2");
        return std::nullopt;
    }

    auto mapping = readMappingFile (juce::File::getCurrentWorkingDirectory().getChildFile (files[0]), forEdit, status);
    if (mapping)
        mapping->slot = *slot;
    return mapping;
}

// How a command replaces a file: --force replaces a read-only one.
inline korvel::ReplaceOptions replaceOptions (const CommandArgs& args, juce::String& notice)
{
    korvel::ReplaceOptions options;
    options.evenIfReadOnly = args.has ("--force");
    options.notice = &notice;
    return options;
}

// Says on stderr what the user should know about a replacement that worked.
inline void tellNotice (const juce::String& notice)
{
    if (notice.isNotEmpty())
        std::cerr << "korvel-cli: note: " << korvel::printable (notice) << std::endl;
}

// A refused replacement: the reason, and how to replace a read-only file anyway.
inline int writeFailed (const juce::File& file, const juce::Result& r)
{
    const auto message = r.getErrorMessage();
    return fail ("cannot write " + file.getFullPathName() + ": " + message
                 + (message.endsWith ("it is read-only") ? " (give --force to replace it anyway)" : ""));
}
} // namespace korvel::cli
