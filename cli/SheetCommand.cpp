#include "MappingArgs.h"

#include "document/Files.h"
#include "drawing/Assets.h"
#include "drawing/ControlText.h"
#include "drawing/SetupSheet.h"
#include "drawing/Typefaces.h"

#include <iostream>

// korvel-cli sheet MAP.korvel --slot N --out FILE.png: the setup sheet of one slot, drawn as the
// editor's "Export picture..." draws it, without a display.
namespace korvel::cli
{
namespace
{
// The date on the sheet: today, or SOURCE_DATE_EPOCH (seconds) for pictures made again unchanged.
juce::Time sheetDate()
{
    const auto epoch = juce::SystemStats::getEnvironmentVariable ("SOURCE_DATE_EPOCH", {});
    if (const auto seconds = wholeNumberIn (epoch, 0, std::numeric_limits<int>::max()))
        return juce::Time ((juce::int64) *seconds * 1000);
    return juce::Time::getCurrentTime();
}

int runSheet (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--slot", CommandOption::value }, { "--out", CommandOption::value },
                                     { "--scale", CommandOption::value }, { "--force" } });
    if (const auto status = refusedArgs ("sheet", args))
        return *status;
    const auto out = args.value ("--out");
    if (out.isEmpty())
        return usageError ("sheet: give --out FILE.png");
    int scale = (int) korvel::SetupSheet::printScale;
    if (args.has ("--scale"))
    {
        const auto chosen = wholeNumberIn (args.value ("--scale"), 1, 4);
        if (! chosen)
            return usageError ("sheet: --scale takes a whole number 1-4");
        scale = *chosen;
    }

    int status = ok;
    const auto mapping = readMappingArgs ("sheet", args, status);
    if (! mapping)
        return status;
    auto tree = mapping->tree;
    const korvel::CtlStore store (tree);
    const int slot = mapping->slot;
    const auto mode = korvel::modeOfSlot (store, slot);
    if (! mode.isValid())
        return fail ("slot " + juce::String (slot) + " has no DAW: there is nothing to draw");

    // Never a folder, a link or a device turned into a picture, nor the mapping file replaced.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    if (const auto r = korvel::files::checkOutput (target, mapping->file); r.failed())
        return fail ("cannot write " + target.getFullPathName() + ": " + r.getErrorMessage());

    const auto pictureFile = getAssetFile (korvel::surfacePictureName);
    const auto picture = getImageFromAssets (korvel::surfacePictureName);
    if (! picture.isValid())
        return fail ("the surface picture " + pictureFile.getFullPathName() + " is missing or unreadable");

    korvel::SetupSheet sheet;
    sheet.surface = { store, slot, 1, 0, picture };
    sheet.fileName = mapping->file.getFileName();
    sheet.date = sheetDate();
    // In the typefaces built into the program, as the editor draws it on any machine.
    const korvel::Typefaces typefaces;
    const auto image = sheet.render (typefaces, (float) scale);

    juce::String notice;
    if (const auto r = korvel::replaceFileSafely (target, korvel::pngBytes (image), korvel::writeBytesToFile, replaceOptions (args, notice));
        r.failed())
        return writeFailed (target, r);
    tellNotice (notice);

    std::cout << "slot " << slot << " mode " << (int) mode << " (" << sheet.title() << ") " << image.getWidth() << " x "
              << image.getHeight() << std::endl;
    return ok;
}

} // namespace

Command sheetCommand()
{
    return { "sheet", "sheet MAP --slot N --out FILE.png [--scale S] [--force]",
             "draw the setup sheet of slot N (0-2) of the mapping file MAP as a PNG picture: the "
             "surface with knob layer 1, the five LCD layers and a heading; at S (1-4, default 2) "
             "times the editor's size",
             runSheet };
}
} // namespace korvel::cli
