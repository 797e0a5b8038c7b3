#include "MappingArgs.h"

#include "link/SlotSysex.h"

#include <iostream>

// korvel-cli encode FILE --slot N --out OUT.syx: the messages that carry one slot to the device.
namespace korvel::cli
{
namespace
{
int runEncode (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--slot", CommandOption::value }, { "--out", CommandOption::value }, { "--force" } });
    if (const auto status = refusedArgs ("encode", args))
        return *status;
    const auto out = args.value ("--out");
    if (out.isEmpty())
        return usageError ("encode: give --out OUT.syx");

    int status = ok;
    const auto mapping = readMappingArgs ("encode", args, status);
    if (! mapping)
        return status;
    // Never a folder, a link or a device turned into a file, nor the mapping replaced by SysEx.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    if (const auto r = korvel::files::checkOutput (target, mapping->file); r.failed())
        return fail ("cannot write " + target.getFullPathName() + ": " + r.getErrorMessage());

    // The device takes no slot without a DAW, and decode and import refuse such messages.
    auto tree = mapping->tree;
    if (! korvel::CtlStore (tree).getModeOfSlot (mapping->slot).isValid())
        return fail ("slot " + juce::String (mapping->slot) + " has no DAW: there is nothing the Dorna would take "
                     "(choose one with korvel-cli set " + mapping->file.getFileName() + " --slot " + juce::String (mapping->slot)
                     + " --daw NAME)");

    // Data parts, text parts, then the digest store: what a transfer sends, without filler or query.
    const auto sysex = korvel::encodeSlotSysex (korvel::CtlStore (tree), mapping->slot);
    const int slot = mapping->slot, mode = sysex.mode, digest = sysex.digest;

    juce::String notice;
    if (const auto r = korvel::replaceFileSafely (target, sysex.bytes, korvel::writeBytesToFile, replaceOptions (args, notice)); r.failed())
        return writeFailed (target, r);
    tellNotice (notice);

    std::cout << "slot " << slot << " mode " << mode << " digest " << digest << std::endl;
    return ok;
}

} // namespace

Command encodeCommand()
{
    return { "encode", "encode FILE --slot N --out OUT.syx [--force]",
             "write the SysEx messages that carry slot N (0-2) of the mapping file FILE to the "
             "Dorna: data parts 1-6, text parts 1-5 and the digest store",
             runEncode };
}
} // namespace korvel::cli
