#include "MappingArgs.h"

#include "link/SlotSysex.h"

#include <iostream>

// korvel-cli encode FILE --slot N --out OUT.syx: the messages that carry one slot to the device.
namespace KorvelCli
{
namespace
{
int runEncode (const juce::StringArray& args)
{
    const juce::StringArray withValue { "--slot", "--out" };
    for (const auto& a : args)
        if (a.startsWith ("--") && ! withValue.contains (a))
            return usageError ("encode: unknown option '" + a + "'");
    const auto out = optionValue (args, "--out");
    if (out.isEmpty())
        return usageError ("encode: give --out OUT.syx");

    int status = ok;
    const auto mapping = readMappingArgs ("encode", args, withValue, status);
    if (! mapping)
        return status;
    // Never a folder, a link or a device turned into a file, nor the mapping replaced by SysEx.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    if (const auto r = NsDorna::files::checkOutput (target, mapping->file); r.failed())
        return fail ("cannot write " + target.getFullPathName() + ": " + r.getErrorMessage());

    // Data parts, text parts, then the digest store: what a transfer sends, without filler or query.
    auto tree = mapping->tree;
    const auto sysex = NsDorna::encodeSlotSysex (NsDorna::CtlStore (tree), mapping->slot);
    const int slot = mapping->slot, mode = sysex.mode, digest = sysex.digest;

    const auto written = NsDorna::replaceFileSafely (target, sysex.bytes);
    if (written.failed())
        return fail ("could not write " + target.getFullPathName() + ": " + written.getErrorMessage());

    std::cout << "slot " << slot << " mode " << mode << " digest " << digest << std::endl;
    return ok;
}

const Registrar registrar { { "encode", "encode FILE --slot N --out OUT.syx",
                              "write the SysEx messages that carry slot N (0-2) of the mapping file FILE to the "
                              "Dorna: data parts 1-6, text parts 1-5 and the digest store",
                              runEncode } };
} // namespace
} // namespace KorvelCli
