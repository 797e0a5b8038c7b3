#include "ControlArgs.h"

#include "model/MappingEdit.h"
#include "model/MappingWords.h"

#include <iostream>

// korvel-cli set MAP --slot N [--mode M] --control C KEY=VALUE...: changes one control's mapping.
namespace KorvelCli
{
namespace
{
int runSet (const juce::StringArray& args)
{
    const juce::StringArray withValue { "--slot", "--mode", "--control" };
    if (const auto status = unknownOption ("set", args, withValue))
        return *status;
    int status = ok;
    const auto choice = readControlChoice ("set", args, status);
    if (! choice)
        return status;

    // Every KEY=VALUE is read before the file.
    juce::StringArray assignments;
    auto named = positionals (args, withValue);
    if (named.size() < 2)
        return usageError ("set: give a mapping file and at least one KEY=VALUE");
    std::vector<NsDorna::PropertyEdit> edits;
    for (int i = 1; i < named.size(); ++i)
    {
        NsDorna::PropertyEdit edit;
        if (const auto r = NsDorna::parsePropertyEdit (named[i], edit); r.failed())
            return refuse ("set: " + r.getErrorMessage());
        for (const auto& e : edits)
            if (e.property == edit.property)
                return refuse ("set: '" + edit.property.toString() + "' is given twice");
        edits.push_back (edit);
    }

    const auto mapping = readMappingArgs ("set", args, withValue, status, &assignments);
    if (! mapping)
        return status;
    const auto mode = modeToUse ("set", *choice, *mapping, status);
    if (! mode)
        return status;

    // The tree is the file's, read afresh: a refused edit never reaches the file.
    int edited = choice->cid;
    if (const auto r = NsDorna::applyPropertyEdits (mapping->tree, mapping->slot, *mode, choice->cid, edits, edited); r.failed())
        return refuse ("set: " + r.getErrorMessage());
    if (const auto r = NsDorna::MappingFile::write (mapping->tree, mapping->file); r.failed())
        return fail ("cannot write " + mapping->file.getFullPathName() + ": " + r.getErrorMessage());

    const auto modeNode = mapping->tree.getChild (mapping->slot).getChild (*mode - 1);
    if (edited != choice->cid)
        std::cout << NsDorna::controlWords (choice->cid) << " follows " << NsDorna::controlWords (edited)
                  << ": the edit went to " << NsDorna::controlWords (edited) << std::endl;
    std::cout << NsDorna::controlLine (modeNode, edited, *mode) << std::endl;
    return ok;
}

const Registrar registrar { { "set", "set MAP --slot N [--mode M] --control C KEY=VALUE...",
                              "change properties of one control's mapping in the mapping file MAP (checked as LOAD FILE "
                              "checks a file; a locked LCD button's edit goes to the button it follows)",
                              runSet } };
} // namespace
} // namespace KorvelCli
