#include "document/MappingDocument.h"
#include "document/MappingFile.h"
#include "model/MappingValidator.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace
{
// A mapping document whose settings live in a folder of its own, removed afterwards.
struct ScratchDocument
{
    ScratchDocument()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-bench", "")),
          document (std::make_unique<MappingDocument> (SettingsLocation::inFolder (folder)))
    {
    }
    ~ScratchDocument()
    {
        document.reset(); // it saves when it closes
        folder.deleteRecursively();
    }

    // Every save writes: a property of the last control changes each time.
    void touch (int i) { document->getStore().getControlOfSlot (226, 2).setProperty (Tags::value, i % 100, nullptr); }

    juce::File folder;
    std::unique_ptr<MappingDocument> document;
};
} // namespace

// A whole save on the calling thread (what closing the editor costs).
static void BM_SettingsSave (benchmark::State& state)
{
    ScratchDocument s;
    int i = 0;
    for (auto _ : state)
    {
        s.touch (++i);
        if (s.document->saveSettings().failed())
            state.SkipWithError ("save failed");
    }
    state.counters["file_bytes"] = (double) s.document->getSettings().getSettingsFile().getSize();
}
BENCHMARK (BM_SettingsSave)->Unit (benchmark::kMillisecond);

// The message thread's share of an autosave: the copy; the rest runs on the writer thread.
static void BM_AutosaveMessageThreadTime (benchmark::State& state)
{
    ScratchDocument s;
    int i = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        s.touch (++i);
        state.ResumeTiming();
        s.document->saveSettingsInBackground();
        state.PauseTiming();
        s.document->finishBackgroundSave();
        state.ResumeTiming();
    }
    if (s.document->hasUnsavedChanges())
        state.SkipWithError ("the background save did not write");
}
BENCHMARK (BM_AutosaveMessageThreadTime)->Unit (benchmark::kMillisecond)->UseRealTime();

// The same after the whole tree changed (a new tree; the first save of a run): everything is copied.
static void BM_AutosaveMessageThreadTimeWholeTree (benchmark::State& state)
{
    ScratchDocument s;
    const auto tree = s.document->getTree();
    for (auto _ : state)
    {
        state.PauseTiming();
        s.document->replaceTree (tree, true);
        state.ResumeTiming();
        s.document->saveSettingsInBackground();
        state.PauseTiming();
        s.document->finishBackgroundSave();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_AutosaveMessageThreadTimeWholeTree)->Unit (benchmark::kMillisecond)->UseRealTime();

// A new document reading the full tree from its settings (start-up).
static void BM_SettingsRestore (benchmark::State& state)
{
    ScratchDocument s;
    s.touch (1);
    s.document->saveSettings();
    const auto where = SettingsLocation::inFolder (s.folder);
    for (auto _ : state)
    {
        MappingDocument restored (where);
        benchmark::DoNotOptimize (restored.wasRestored());
    }
}
BENCHMARK (BM_SettingsRestore)->Unit (benchmark::kMillisecond);

static void BM_MappingFileSave (benchmark::State& state)
{
    ScratchDocument s;
    const auto file = s.folder.getChildFile ("bench.korvel");
    for (auto _ : state)
        if (s.document->saveToFile (file).failed())
            state.SkipWithError ("save failed");
    state.counters["file_bytes"] = (double) file.getSize();
}
BENCHMARK (BM_MappingFileSave)->Unit (benchmark::kMillisecond);

// LOAD FILE: read, checked, moved into the live tree as one undoable step.
static void BM_MappingFileLoad (benchmark::State& state)
{
    ScratchDocument s;
    const auto file = s.folder.getChildFile ("bench.korvel");
    s.document->saveToFile (file);
    for (auto _ : state)
        if (s.document->loadFile (file).failed())
            state.SkipWithError ("load failed");
}
BENCHMARK (BM_MappingFileLoad)->Unit (benchmark::kMillisecond);

// The parts of a load: turning XML into a tree, and checking a full tree read from XML.
static void BM_ValidateFullMapping (benchmark::State& state)
{
    const auto tree = juce::ValueTree::fromXml (*CtlStore().getState().createXml());
    for (auto _ : state)
        benchmark::DoNotOptimize (validateMappingTree (tree).wasOk());
}
BENCHMARK (BM_ValidateFullMapping)->Unit (benchmark::kMillisecond);

static void BM_TreeFromXml (benchmark::State& state)
{
    const auto xml = CtlStore().getState().createXml();
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::ValueTree::fromXml (*xml).getNumChildren());
}
BENCHMARK (BM_TreeFromXml)->Unit (benchmark::kMillisecond);
