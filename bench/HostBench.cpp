#include "link/HostImpl.h"
#include "link/MappingFile.h"
#include "model/MappingValidator.h"

#include <benchmark/benchmark.h>

using namespace NsDorna;

namespace
{
// A host whose settings live in a folder of its own, removed afterwards.
struct ScratchHost
{
    ScratchHost()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-bench", "")),
          hostObject (std::make_unique<Host> (SettingsLocation::inFolder (folder))),
          host (*hostObject)
    {
    }
    ~ScratchHost()
    {
        hostObject.reset(); // it saves when it closes
        folder.deleteRecursively();
    }

    // Every save writes: a property of the last control changes each time.
    void touch (int i) { host.getCtlStore().getControlOfSlot (226, 2).setProperty (Tags::value, i % 100, nullptr); }

    // Settings holding the full tree, for the restores.
    SettingsLocation savedSettings()
    {
        touch (1);
        host.saveSettings();
        return SettingsLocation::inFolder (folder);
    }

    juce::File folder;
    std::unique_ptr<Host> hostObject;
    Host& host;
};
} // namespace

static void BM_SettingsSave (benchmark::State& state)
{
    ScratchHost s;
    int i = 0;
    for (auto _ : state)
    {
        s.touch (++i);
        if (s.host.saveSettings().failed())
            state.SkipWithError ("save failed");
    }
    state.counters["file_bytes"] = (double) s.host.getImpl().getSettingsFile().getSize();
}
BENCHMARK (BM_SettingsSave)->Unit (benchmark::kMillisecond);

// A new host reading the full tree from its settings (start-up).
static void BM_SettingsRestore (benchmark::State& state)
{
    ScratchHost s;
    const auto where = s.savedSettings();
    for (auto _ : state)
    {
        Host restored (where);
        benchmark::DoNotOptimize (restored.getCurrSlotIndex());
    }
}
BENCHMARK (BM_SettingsRestore)->Unit (benchmark::kMillisecond);

// The restore as it runs once the host reads the state with MappingFile::fromText (argument 1):
// the settings file read and its state checked, the state read into a tree and validated, no
// factory tree first. Argument 0: only the settings file read.
static void BM_SettingsRestoreState (benchmark::State& state)
{
    ScratchHost s;
    const auto where = s.savedSettings();
    const bool readTree = state.range (0) != 0;
    for (auto _ : state)
    {
        Settings settings (where);
        const auto text = settings.getCommonSettings().getValue ("state");
        if (readTree && MappingFile::fromText (text).result.failed())
            state.SkipWithError ("restore failed");
    }
}
BENCHMARK (BM_SettingsRestoreState)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The factory tree, which the host builds before it restores.
static void BM_FactoryTree (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (CtlStore().getState().getNumChildren());
}
BENCHMARK (BM_FactoryTree)->Unit (benchmark::kMillisecond);

// A settings file in JUCE's older XML format, the mapping escaped in an attribute (JUCE's own
// reader takes seconds on it).
static void BM_SettingsReadOlderXmlFormat (benchmark::State& state)
{
    ScratchHost s;
    const auto where = SettingsLocation::inFolder (s.folder);
    juce::XmlElement older ("PROPERTIES");
    auto* value = older.createNewChildElement ("VALUE");
    value->setAttribute ("name", "state");
    value->setAttribute ("val", s.host.getCurrentMap().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    where.shared.getParentDirectory().createDirectory();
    older.writeTo (where.shared);
    for (auto _ : state)
    {
        Settings settings (where);
        if (settings.getCommonSettings().getValue ("state").isEmpty())
            state.SkipWithError ("not read");
    }
    state.counters["file_bytes"] = (double) where.shared.getSize();
}
BENCHMARK (BM_SettingsReadOlderXmlFormat)->Unit (benchmark::kMillisecond);

// A hostile file, refused: nested 100,000 deep, and a full mapping with a 30,000-deep control.
static void BM_RefuseDeepFile (benchmark::State& state)
{
    ScratchHost s;
    const auto file = s.folder.getChildFile ("deep.korvel");
    const int levels = (int) state.range (0);
    file.replaceWithText ("<slots>" + juce::String::repeatedString ("<a>", levels) + juce::String::repeatedString ("</a>", levels) + "</slots>");
    for (auto _ : state)
        if (MappingFile::read (file).result.wasOk())
            state.SkipWithError ("accepted");
    state.counters["file_bytes"] = (double) file.getSize();
}
BENCHMARK (BM_RefuseDeepFile)->Arg (30000)->Arg (100000)->Unit (benchmark::kMillisecond);

static void BM_MappingFileSave (benchmark::State& state)
{
    ScratchHost s;
    const auto file = s.folder.getChildFile ("bench.korvel");
    for (auto _ : state)
        if (s.host.saveCurrentMapping (file).failed())
            state.SkipWithError ("save failed");
    state.counters["file_bytes"] = (double) file.getSize();
}
BENCHMARK (BM_MappingFileSave)->Unit (benchmark::kMillisecond);

static void BM_MappingFileLoad (benchmark::State& state)
{
    ScratchHost s;
    const auto file = s.folder.getChildFile ("bench.korvel");
    s.host.saveCurrentMapping (file);
    for (auto _ : state)
        if (s.host.openFile (file).failed())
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
