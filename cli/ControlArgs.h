#pragma once

#include "MappingArgs.h"

#include "model/ControlNames.h"
#include "model/CtlStore.h"

// What get and set share: --control C and --mode M, on top of a mapping file and --slot N.
namespace korvel::cli
{
struct ControlChoice
{
    int cid = 0;
    std::optional<int> mode; // none: the slot's own DAW
};

// Reads --control (an id or a short name) and --mode (a number or a DAW name), before any file is
// read; on a failure returns the exit status in `status`.
inline std::optional<ControlChoice> readControlChoice (const char* command, const CommandArgs& args, int& status)
{
    const juce::String name (command);
    const auto controlText = args.value ("--control");
    if (controlText.isEmpty())
    {
        status = usageError (name + ": give --control C");
        return std::nullopt;
    }
    ControlChoice choice;
    if (const auto cid = korvel::controlForName (controlText))
        choice.cid = *cid;
    else
    {
        status = refuse (name + ": unknown control '" + controlText + "': give an id 1-226 or a short name (knob1, mon1, fader1, faderM, lcd101, pedalA ...)");
        return std::nullopt;
    }
    if (args.has ("--mode"))
    {
        const auto modeText = args.value ("--mode");
        choice.mode = korvel::modeForName (modeText);
        if (! choice.mode)
        {
            status = refuse (name + ": a slot has no mode '" + modeText + "': give 1-18 or a DAW name (cubase, \"Pro tools\" ...)");
            return std::nullopt;
        }
    }
    return choice;
}

// The mode a command works in: the chosen one, else the slot's DAW; a slot without one is refused.
inline std::optional<int> modeToUse (const char* command, const ControlChoice& choice, const MappingArgs& mapping, int& status)
{
    if (choice.mode)
        return choice.mode;
    auto tree = mapping.tree;
    const auto mode = korvel::CtlStore (tree).getModeOfSlot (mapping.slot);
    if (mode.isValid())
        return (int) mode;
    status = refuse (juce::String (command) + ": slot " + juce::String (mapping.slot) + " has no DAW: give --mode M");
    return std::nullopt;
}
} // namespace korvel::cli
