/*
 * Runs the validate command. It takes exactly one path, resolves it against the working directory
 * and reads it with slots named by index. It prints "ok" with each slot's description, or the
 * reading's error with a failing status.
 */
#include "Commands.h"

#include "document/MappingFile.h"

#include <iostream>

// korvel-cli validate FILE: checks a mapping file the way the editor's LOAD FILE does.
namespace korvel::cli
{
namespace
{
int runValidate (const juce::StringArray& given)
{
    const CommandArgs args (given, {});
    if (const auto status = refusedArgs ("validate", args))
        return *status;
    const auto files = args.positionals();
    if (files.size() != 1)
        return usageError ("validate: give exactly one mapping file");

    // A relative path is taken from the current directory; an absolute one is used as it stands.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    const auto reading = korvel::MappingFile::read (file, korvel::SlotNaming::index);
    if (reading.result.failed())
        return fail (reading.result.getErrorMessage());

    std::cout << "ok: " << korvel::MappingFile::describeSlots (reading.tree) << std::endl;
    return ok;
}

} // namespace

Command validateCommand()
{
    return { "validate", "validate FILE",
             "check the mapping file FILE as the editor loads it: print \"ok\" and each slot's mode, "
             "or the reason the editor would refuse it",
             runValidate };
}
} // namespace korvel::cli
