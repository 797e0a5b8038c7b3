/*
 * Runs the sheet command. It reads one slot of a mapping file, settles the scale, date and style,
 * and checks every page file before any is written. It then loads the surface picture and draws
 * the pages in the program's built-in typefaces. Each page's PNG goes through replaceFileSafely,
 * and a refused file is named in the error. At the end it prints the slot, mode, title, page size
 * in pixels and page count.
 */
#include "MappingArgs.h"

#include "document/Files.h"
#include "drawing/Assets.h"
#include "drawing/ControlText.h"
#include "drawing/SetupSheet.h"
#include "drawing/Typefaces.h"

#include <iostream>

// korvel-cli sheet MAP.korvel --slot N --out FILE.png [--light]: the setup sheet of one slot, drawn as
// the editor's "Export picture..." draws it, without a display.
namespace korvel::cli
{
namespace
{
// The date on the sheet: today, or SOURCE_DATE_EPOCH (seconds) for pictures made again unchanged.
juce::Time sheetDate()
{
    // An unset or malformed SOURCE_DATE_EPOCH gives no number and falls back to now; 86400 gives
    // the second day of 1970, UTC.
    const auto epoch = juce::SystemStats::getEnvironmentVariable ("SOURCE_DATE_EPOCH", {});
    if (const auto seconds = wholeNumberIn (epoch, 0, std::numeric_limits<int>::max()))
        return juce::Time ((juce::int64) *seconds * 1000);
    return juce::Time::getCurrentTime();
}

int runSheet (const juce::StringArray& given)
{
    const CommandArgs args (given, { { "--slot", CommandOption::value }, { "--out", CommandOption::value },
                                     { "--scale", CommandOption::value }, { "--force" }, { "--light" } });
    if (const auto status = refusedArgs ("sheet", args))
        return *status;
    const auto out = args.value ("--out");
    if (out.isEmpty())
        return usageError ("sheet: give --out FILE.png");
    // The default is the sheet's print scale; --scale replaces it only with a whole number 1-4.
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
    // The store is built over a local copy of the file's tree.
    const korvel::CtlStore store (tree);
    const int slot = mapping->slot;
    const auto mode = korvel::modeOfSlot (store, slot);
    if (! mode.isValid())
        return fail ("slot " + juce::String (slot) + " has no DAW: there is nothing to draw");

    korvel::SetupSheet sheet;
    sheet.fileName = mapping->file.getFileName();
    sheet.date = sheetDate();
    sheet.style = args.has ("--light") ? korvel::SheetStyle::light : korvel::SheetStyle::dark;

    // Never a folder, a link or a device turned into a picture, nor the mapping file replaced: every
    // page's file is checked before any is written.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    // The page count is known before drawing, so every page file is derived and checked first: a
    // two-page sheet to out.png checks out-1.png and out-2.png.
    const auto targets = korvel::sheetPageFiles (target, sheet.pageCount());
    for (const auto& file : targets)
        if (const auto r = korvel::files::checkOutput (file, mapping->file); r.failed())
            return fail ("cannot write " + file.getFullPathName() + ": " + r.getErrorMessage());

    const auto pictureFile = getAssetFile (korvel::surfacePictureName);
    const auto picture = getImageFromAssets (korvel::surfacePictureName);
    // Without the surface picture nothing is drawn and no page file is touched.
    if (! picture.isValid())
        return fail ("the surface picture " + pictureFile.getFullPathName() + " is missing or unreadable");
    sheet.surface = { store, slot, 1, 0, picture };

    // In the typefaces built into the program, as the editor draws it on any machine.
    const korvel::Typefaces typefaces;
    juce::File refused;
    // Called once per page. The lambda records which file failed so writeFailed can name it, and
    // shows any notice even when the write fails.
    const auto written = korvel::writeSheetPages (sheet, typefaces, target, (float) scale, [&] (const juce::File& file, const juce::MemoryBlock& png) {
        juce::String notice;
        const auto r = korvel::replaceFileSafely (file, png, korvel::writeBytesToFile, replaceOptions (args, notice));
        if (r.failed())
            refused = file;
        tellNotice (notice);
        return r;
    });
    if (written.failed())
        return writeFailed (refused, written);

    // Page pixels are the page size times the scale, rounded: 1575 x 1165 at scale 2 gives 3150 x
    // 2330.
    const auto pagePixels = (sheet.page.toFloat() * (float) scale).toNearestInt();
    std::cout << "slot " << slot << " mode " << (int) mode << " (" << sheet.title() << ") " << pagePixels.getWidth() << " x "
              << pagePixels.getHeight();
    // The page count is printed only for a sheet of several pages.
    if (targets.size() > 1)
        std::cout << ", " << targets.size() << " pages";
    std::cout << std::endl;
    return ok;
}

} // namespace

Command sheetCommand()
{
    return { "sheet", "sheet MAP --slot N --out FILE.png [--light] [--scale S] [--force]",
             "draw the setup sheet of slot N (0-2) of the mapping file MAP as a PNG picture: a heading, "
             "the surface, every knob layer and fader track, and the five LCD layers, each text with its "
             "channel when that is not the slot's usual one; --light in outlines and dark text on white "
             "for printing; a page is 1575 x 1165 times S (1-4, default 2: 300 dpi on A4 or Letter "
             "landscape); a sheet of several pages goes to FILE-1.png, FILE-2.png, ...",
             runSheet };
}
} // namespace korvel::cli
