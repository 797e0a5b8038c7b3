/*
 * Prints one control's mapping from a slot of a mapping file. The control choice, then the file
 * and slot, then the mode are each read in turn, and the first failure returns the status it set.
 * The mode's node is then printed as one line of words, or as a JSON object holding slot, mode and
 * DAW name followed by the control's own fields.
 */
#include "ControlArgs.h"

#include "model/MappingWords.h"

#include <iostream>

// korvel-cli get MAP --slot N [--mode M] --control C [--json]: one control's mapping.
namespace korvel::cli
{
namespace
{
int runGet (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--slot", CommandOption::value }, { "--mode", CommandOption::value },
                                     { "--control", CommandOption::value }, { "--json" } });
    if (const auto status = refusedArgs ("get", args))
        return *status;
    // Shared by the three readers below; each one returns an empty optional and sets this status
    // on failure.
    int status = ok;
    const auto choice = readControlChoice ("get", args, status);
    if (! choice)
        return status;
    const auto mapping = readMappingArgs ("get", args, status);
    if (! mapping)
        return status;
    const auto mode = modeToUse ("get", *choice, *mapping, status);
    if (! mode)
        return status;

    // Modes are counted from 1, so mode M is child M-1 of the slot. For example, --mode 3 reads
    // child 2.
    const auto modeNode = mapping->tree.getChild (mapping->slot).getChild (*mode - 1);
    if (args.has ("--json"))
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("slot", mapping->slot);
        object->setProperty ("mode", *mode);
        object->setProperty ("daw", korvel::CtlMode::nameForType (*mode));
        const auto control = korvel::controlJson (modeNode, choice->cid, *mode);
        // The control's fields are set after slot, mode and daw, so a control field with one of
        // those names replaces it.
        for (const auto& p : control.getDynamicObject()->getProperties())
            object->setProperty (p.name, p.value);
        std::cout << jsonText (juce::var (object)) << std::endl;
    }
    else
    {
        std::cout << korvel::controlLine (modeNode, choice->cid, *mode) << std::endl;
    }
    return ok;
}

} // namespace

Command getCommand()
{
    return { "get", "get MAP --slot N [--mode M] --control C [--json]",
             "print one control's mapping in slot N (0-2) of the mapping file MAP, in words or as "
             "JSON; the mode is the slot's DAW unless --mode names one (1-18 or a DAW name)",
             runGet };
}
} // namespace korvel::cli
