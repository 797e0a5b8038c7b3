/*
 * Compares two mapping files named on the command line and prints one line per difference, with
 * diff's exit codes. Both paths are taken relative to the working directory. The trees are read in
 * argument order and passed to diffMappings in that order, and each difference goes through
 * differenceLine and printable.
 */
#include "Commands.h"

#include "document/MappingFile.h"
#include "document/MessageText.h"
#include "model/MappingDiff.h"

#include <iostream>

// korvel-cli diff A.korvel B.korvel: what differs between two mapping files, as diff exits.
namespace korvel::cli
{
namespace
{
// The exit codes follow diff: trouble is returned only when a file cannot be read, while argument
// errors return whatever usageError or refusedArgs gives.
constexpr int equal = 0, differ = 1, trouble = 2;

int runDiff (const juce::StringArray& given)
{
    const CommandArgs args (given, {});
    if (const auto status = refusedArgs ("diff", args))
        return *status;
    const auto files = args.positionals();
    if (files.size() != 2)
        return usageError ("diff: give two mapping files");

    std::array<juce::ValueTree, 2> trees;
    for (int i = 0; i < 2; ++i)
    {
        // Slots are named by their index. The first file that fails to read stops the command
        // before the second is read.
        auto reading = korvel::MappingFile::read (juce::File::getCurrentWorkingDirectory().getChildFile (files[i]), korvel::SlotNaming::index);
        if (reading.result.failed())
        {
            fail (reading.result.getErrorMessage());
            return trouble;
        }
        trees[(size_t) i] = reading.tree;
    }

    const auto differences = korvel::diffMappings (trees[0], trees[1]);
    for (const auto& d : differences)
        std::cout << korvel::printable (korvel::differenceLine (d)) << "\n";
    std::cout << std::flush;
    // Example: two identical files give an empty list, so nothing is printed and the exit code is
    // 0.
    return differences.empty() ? equal : differ;
}

} // namespace

Command diffCommand()
{
    return { "diff", "diff A.korvel B.korvel",
             "list each control whose mapping differs between two mapping files, one line each, by slot "
             "and DAW; exit status 0 when they are equal, 1 when they differ, 2 when one cannot be read",
             runDiff };
}
} // namespace korvel::cli
