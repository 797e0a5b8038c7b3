/*
 * Runs the set command. It parses the DAW choice and every KEY=VALUE edit before touching the
 * file. It then reads the mapping file under a lock, sets the DAW, applies the edits to the tree
 * and writes the file back. With --daw and no --control, only the slot's DAW changes, and the tree
 * is validated instead of edited. It prints the chosen DAW and, after a control edit, that
 * control's resulting line.
 */
#include "ControlArgs.h"

#include "model/MappingEdit.h"
#include "model/MappingWords.h"
#include "model/Tags.h"

#include <iostream>

// korvel-cli set MAP --slot N [--daw D] [[--mode M] --control C KEY=VALUE...] [--force]: chooses a
// slot's DAW and changes one control's mapping.
namespace korvel::cli
{
namespace
{
// The DAW to choose: 1-18 or a DAW's name, or 0 / "none" for no DAW.
std::optional<int> dawForName (const juce::String& text)
{
    // "0" and "none" in any case mean no DAW; any other text goes to modeForName, whose empty
    // result means the name is unknown.
    if (text.trim() == "0" || text.trim().equalsIgnoreCase ("none"))
        return 0;
    return korvel::modeForName (text);
}

int runSet (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--slot", CommandOption::value }, { "--mode", CommandOption::value },
                                     { "--control", CommandOption::value }, { "--daw", CommandOption::value }, { "--force" } });
    if (const auto refused = refusedArgs ("set", args))
        return *refused;
    int status = ok;

    std::optional<int> daw;
    if (args.has ("--daw"))
    {
        daw = dawForName (args.value ("--daw"));
        if (! daw)
            return refuse ("set: no DAW is called '" + args.value ("--daw")
                           + "': give 1-18, a DAW name (cubase, \"Pro tools\" ...) or none");
    }
    // A control is edited unless --daw comes alone; with neither option the control choice is
    // still demanded.
    const bool editsControl = ! daw || args.has ("--control");
    std::optional<ControlChoice> choice;
    if (editsControl)
    {
        choice = readControlChoice ("set", args, status);
        if (! choice)
            return status;
    }
    else if (args.has ("--mode"))
        return usageError ("set: --mode goes with --control");

    // Every KEY=VALUE is read before the file.
    auto named = args.positionals();
    // The first positional is the mapping file; every later one is a KEY=VALUE edit.
    if (named.isEmpty())
        return usageError ("set: give a mapping file");
    if (editsControl && named.size() < 2)
        return usageError ("set: give a mapping file and at least one KEY=VALUE");
    if (! editsControl && named.size() > 1)
        return usageError ("set: KEY=VALUE goes with --control C");
    std::vector<korvel::PropertyEdit> edits;
    for (int i = 1; i < named.size(); ++i)
    {
        korvel::PropertyEdit edit;
        if (const auto r = korvel::parsePropertyEdit (named[i], edit); r.failed())
            return refuse ("set: " + r.getErrorMessage());
        // A property named twice is refused, as in KEY=1 KEY=2, rather than letting the later
        // value win.
        for (const auto& e : edits)
            if (e.property == edit.property)
                return refuse ("set: '" + edit.property.toString() + "' is given twice");
        edits.push_back (edit);
    }

    // Locked from reading to writing: another Korvel program's edit is never lost in between.
    juce::StringArray assignments;
    // The file is read only after every argument check has passed, so a usage error never gets as
    // far as the lock.
    auto mapping = readMappingArgs ("set", args, status, &assignments, true);
    if (! mapping)
        return status;

    // The tree is the file's, read afresh: a refused edit never reaches the file.
    if (daw)
        mapping->tree.getChild (mapping->slot).setProperty (Tags::current, *daw, nullptr);

    // edited starts as the chosen control; applyPropertyEdits may change it to the control the
    // edit really went to.
    int edited = 0;
    std::optional<int> mode;
    if (editsControl)
    {
        mode = modeToUse ("set", *choice, *mapping, status);
        if (! mode)
            return status;
        edited = choice->cid;
        if (const auto r = korvel::applyPropertyEdits (mapping->tree, mapping->slot, *mode, choice->cid, edits, edited, nullptr,
                                                        korvel::SlotNaming::index);
            r.failed())
            return refuse ("set: " + r.getErrorMessage());
    }
    else if (const auto r = korvel::validateMappingTree (mapping->tree, korvel::SlotNaming::index); r.failed())
        return refuse ("set: " + r.getErrorMessage());

    juce::String notice;
    // The tree is written only after the DAW, every edit and the checks have succeeded;
    // replaceOptions carries --force and may fill notice, which is shown afterwards.
    if (const auto r = korvel::MappingFile::write (mapping->tree, mapping->file, korvel::writeBytesToFile, replaceOptions (args, notice));
        r.failed())
        return writeFailed (mapping->file, r);
    tellNotice (notice);

    if (daw)
    {
        // When the chosen number is not a valid mode, the line says "no DAW" instead of a name.
        const korvel::CtlMode chosen (*daw);
        std::cout << "slot " << mapping->slot << " mode " << *daw << " ("
                  << (chosen.isValid() ? chosen.getName() : juce::String ("no DAW")) << ")" << std::endl;
    }
    if (! editsControl)
        return ok;
    // Modes count from 1, so mode M is child M - 1 of the slot's node.
    const auto modeNode = mapping->tree.getChild (mapping->slot).getChild (*mode - 1);
    // A different control means the edit was redirected, as a locked LCD button's edit goes to the
    // button it follows.
    if (edited != choice->cid)
        std::cout << korvel::controlWords (choice->cid) << " follows " << korvel::controlWords (edited)
                  << ": the edit went to " << korvel::controlWords (edited) << std::endl;
    std::cout << korvel::controlLine (modeNode, edited, *mode) << std::endl;
    return ok;
}

} // namespace

Command setCommand()
{
    return { "set", "set MAP --slot N [--daw D] [[--mode M] --control C KEY=VALUE...] [--force]",
             "choose the DAW of slot N (1-18, a DAW name, or none) and change properties of one "
             "control's mapping in the mapping file MAP (checked as LOAD FILE checks a file; a locked "
             "LCD button's edit goes to the button it follows); --force replaces a read-only file",
             runSet };
}
} // namespace korvel::cli
