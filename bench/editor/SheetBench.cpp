#include "document/MappingFile.h"
#include "drawing/Assets.h"
#include "drawing/SetupSheet.h"
#include "drawing/Typefaces.h"

#include <benchmark/benchmark.h>

// The setup sheet of a slot (Cubase in the factory mapping), as "Export picture..." and korvel-cli
// sheet make it.
namespace
{
using namespace korvel;

SetupSheet cubaseSheet (CtlStore store)
{
    store.getSlot (0).setProperty (Tags::current, (int) CtlMode::cubase, nullptr);
    SetupSheet sheet;
    sheet.surface = { store, 0, 1, 0, getImageFromAssets (surfacePictureName) };
    sheet.fileName = "studio.korvel";
    sheet.date = juce::Time::getCurrentTime();
    return sheet;
}
} // namespace

// A page drawn at twice the editor's size, in the dark ink (0) and the light one (1).
static void BM_SheetRender (benchmark::State& state)
{
    auto sheet = cubaseSheet (CtlStore());
    sheet.style = state.range (0) == 0 ? SheetStyle::dark : SheetStyle::light;
    const Typefaces typefaces;
    for (auto _ : state)
        benchmark::DoNotOptimize (sheet.render (typefaces).getWidth());
}
BENCHMARK (BM_SheetRender)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Drawn and encoded as PNG: the editor's whole work after the file is chosen, but for the write.
static void BM_SheetPng (benchmark::State& state)
{
    const auto sheet = cubaseSheet (CtlStore());
    const Typefaces typefaces;
    for (auto _ : state)
        benchmark::DoNotOptimize (pngBytes (sheet.render (typefaces)).getSize());
}
BENCHMARK (BM_SheetPng)->Unit (benchmark::kMillisecond);

// korvel-cli sheet from its start to its end: a full mapping file read, the sheet drawn, encoded and written.
static void BM_CliSheet (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-bench-sheet", "");
    folder.createDirectory();
    const auto mapping = folder.getChildFile ("cubase.korvel");
    MappingFile::write (cubaseSheet (CtlStore()).surface.store.getState(), mapping);
    const juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("korvel-cli").getFullPathName(),
                                      "sheet", mapping.getFullPathName(), "--slot", "0", "--out", folder.getChildFile ("sheet.png").getFullPathName() };
    for (auto _ : state)
    {
        juce::ChildProcess process;
        if (! process.start (command, 0) || ! process.waitForProcessToFinish (10000) || process.getExitCode() != 0)
            state.SkipWithError ("korvel-cli sheet failed");
    }
    folder.deleteRecursively();
}
BENCHMARK (BM_CliSheet)->Unit (benchmark::kMillisecond)->UseRealTime();
