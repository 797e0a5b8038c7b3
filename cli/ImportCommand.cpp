#include "MappingArgs.h"

#include "link/SlotSysex.h"
#include "link/SysexImport.h"

#include <iostream>

// korvel-cli import FILE.syx --into MAP.korvel --slot N: a slot's SysEx into a mapping file.
namespace korvel::cli
{
namespace
{
int runImport (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--into", CommandOption::value }, { "--slot", CommandOption::value }, { "--force" } });
    if (const auto status = refusedArgs ("import", args))
        return *status;
    const auto files = args.positionals();
    const auto into = args.value ("--into"), slotText = args.value ("--slot");
    if (files.size() != 1 || into.isEmpty() || slotText.isEmpty())
        return usageError ("import: give one .syx file, --into MAP.korvel and --slot N");
    const auto slot = wholeNumberIn (slotText, firstSlot, lastSlot);
    if (! slot)
        return usageError ("import: --slot takes a slot index 0, 1 or 2");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto syx = cwd.getChildFile (files[0]), target = cwd.getChildFile (into);
    // The mapping file is replaced, as encode replaces its output: never a folder, a link or a
    // device, nor the .syx file itself.
    if (const auto r = korvel::files::checkOutput (target, syx); r.failed())
        return fail ("cannot write " + target.getFullPathName() + ": " + r.getErrorMessage());

    const auto decoding = korvel::readSlotSysexFile (syx);
    if (decoding.result.failed())
        return fail ("cannot import " + syx.getFullPathName() + ": " + decoding.result.getErrorMessage());
    // Locked from reading to writing: another Korvel program's edit is never lost in between.
    int status = ok;
    auto mapping = readMappingFile (target, true, status);
    if (! mapping)
        return status;

    korvel::applyDecodedSlot (mapping->tree, *slot, decoding.decoded, nullptr);
    juce::String notice;
    if (const auto r = korvel::MappingFile::write (mapping->tree, target, korvel::writeBytesToFile, replaceOptions (args, notice));
        r.failed())
        return writeFailed (target, r);
    tellNotice (notice);

    // What encode would now print for the slot.
    const auto sysex = korvel::encodeSlotSysex (korvel::CtlStore (mapping->tree), *slot);
    std::cout << "slot " << *slot << " mode " << sysex.mode << " digest " << sysex.digest << std::endl;
    return ok;
}

} // namespace

Command importCommand()
{
    return { "import", "import FILE.syx --into MAP.korvel --slot N [--force]",
             "put the slot that the SysEx file FILE.syx carries into slot N (0-2) of the mapping file "
             "MAP.korvel, selecting its DAW there; every other slot and mode stays as it is; --force replaces a "
             "read-only file",
             runImport };
}
} // namespace korvel::cli
