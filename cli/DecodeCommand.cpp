/*
 * Implements korvel-cli's decode command. It checks the arguments, then reads and decodes one .syx
 * file. It prints the slot, mode, digest and three send flags, plus one entry per control that has
 * a device record, as plain text or as one JSON object. A decoding failure goes through fail, and
 * argument problems go through refusedArgs or usageError.
 */
#include "Commands.h"

#include "document/MessageText.h"
#include "link/SlotSysexDecoder.h"
#include "model/ControlIds.h"
#include "model/ControlNames.h"
#include "model/MappingWords.h"

#include <iostream>

// korvel-cli decode FILE.syx [--json]: a slot's SysEx, checked and told in words.
namespace korvel::cli
{
namespace
{
int runDecode (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--json" } });
    if (const auto status = refusedArgs ("decode", args))
        return *status;
    const auto files = args.positionals();
    if (files.size() != 1)
        return usageError ("decode: give exactly one .syx file");

    // A relative path resolves against the working directory; an absolute one is used as given.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    const auto reading = korvel::readSlotSysexFile (file);
    if (reading.result.failed())
        return fail ("cannot decode " + file.getFullPathName() + ": " + reading.result.getErrorMessage());

    const auto& d = reading.decoded;
    // The controls the messages carry: those with a device record.
    juce::Array<int> controls;
    // Scans ids 1..controlsPerMode; a negative cid2aid leaves the id out of both the JSON list and
    // the text lines.
    for (int cid = 1; cid <= controlsPerMode; ++cid)
        if (korvel::cid2aid (cid) >= 0)
            controls.add (cid);

    if (args.has ("--json"))
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("slot", d.slot);
        object->setProperty ("mode", (int) d.mode);
        object->setProperty ("daw", d.mode.getName());
        object->setProperty ("digest", d.digest);
        auto* flags = new juce::DynamicObject();
        // The send flags become one object keyed by Tags::daw for indexes 0, 1 and 2.
        for (int i = 0; i < 3; ++i)
            flags->setProperty (Tags::daw (i), d.sendFlags[(size_t) i]);
        object->setProperty ("sendFlags", juce::var (flags));
        juce::Array<juce::var> list;
        for (int cid : controls)
            list.add (korvel::controlJson (d.modeNode, cid, d.mode));
        object->setProperty ("controls", list);
        // jsonText already ends its lines in "\n"; std::endl adds the last newline and flushes.
        std::cout << jsonText (juce::var (object)) << std::endl;
        return ok;
    }

    std::cout << "slot " << d.slot << " mode " << (int) d.mode << " (" << d.mode.getName() << ") digest " << d.digest << "\n";
    std::cout << "send flags: daw1 " << d.sendFlags[0] << ", daw2 " << d.sendFlags[1] << ", daw3 " << d.sendFlags[2] << "\n";
    for (int cid : controls)
        std::cout << korvel::printable (korvel::controlLine (d.modeNode, cid, d.mode)) << "\n";
    // The text path uses no std::endl, so it flushes here before returning.
    std::cout << std::flush;
    return ok;
}

} // namespace

Command decodeCommand()
{
    return { "decode", "decode FILE.syx [--json]",
             "check the SysEx messages of one slot (as encode writes them, with or without a transfer's "
             "fillers and digest query) and print its DAW, digest and every control's mapping, in words "
             "or as JSON",
             runDecode };
}
} // namespace korvel::cli
