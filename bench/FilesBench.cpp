#include "document/MappingFile.h"
#include "document/Settings.h"
#include "model/CtlStore.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace
{
// A folder of its own, removed afterwards, with settings that hold the full factory tree.
struct ScratchSettings
{
    ScratchSettings()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-bench", "")),
          where (SettingsLocation::inFolder (folder))
    {
    }
    ~ScratchSettings() { folder.deleteRecursively(); }

    void saveFullTree()
    {
        Settings settings (where);
        settings.getCommonSettings().setValue ("state", CtlStore().getState().createXml().get());
        settings.saveIfNeeded();
    }

    juce::File folder;
    SettingsLocation where;
};
} // namespace

// The restore as it runs when the state is read with MappingFile::fromText (argument 1): the
// settings file read and its state checked, the state read into a tree and validated, no factory
// tree first. Argument 0: only the settings file read.
static void BM_SettingsRestoreState (benchmark::State& state)
{
    ScratchSettings s;
    s.saveFullTree();
    const bool readTree = state.range (0) != 0;
    for (auto _ : state)
    {
        Settings settings (s.where);
        const auto text = settings.getCommonSettings().getValue ("state");
        if (readTree && MappingFile::fromText (text).result.failed())
            state.SkipWithError ("restore failed");
    }
}
BENCHMARK (BM_SettingsRestoreState)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The same through JUCE's reader, as the restore reads the state today (getXmlValue, fromXml).
static void BM_SettingsRestoreStateThroughJuce (benchmark::State& state)
{
    ScratchSettings s;
    s.saveFullTree();
    for (auto _ : state)
    {
        Settings settings (s.where);
        const auto xml = settings.getCommonSettings().getXmlValue ("state");
        if (xml == nullptr || MappingFile::fromXml (*xml).result.failed())
            state.SkipWithError ("restore failed");
    }
}
BENCHMARK (BM_SettingsRestoreStateThroughJuce)->Unit (benchmark::kMillisecond);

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
    ScratchSettings s;
    juce::XmlElement older ("PROPERTIES");
    auto* value = older.createNewChildElement ("VALUE");
    value->setAttribute ("name", "state");
    value->setAttribute ("val", CtlStore().getState().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    s.where.shared.getParentDirectory().createDirectory();
    older.writeTo (s.where.shared);
    for (auto _ : state)
    {
        Settings settings (s.where);
        if (settings.getCommonSettings().getValue ("state").isEmpty())
            state.SkipWithError ("not read");
    }
    state.counters["file_bytes"] = (double) s.where.shared.getSize();
}
BENCHMARK (BM_SettingsReadOlderXmlFormat)->Unit (benchmark::kMillisecond);

// A mapping file read whole and checked (LOAD FILE, korvel-cli validate).
static void BM_MappingFileRead (benchmark::State& state)
{
    ScratchSettings s;
    const auto file = s.folder.getChildFile ("bench.korvel");
    s.folder.createDirectory();
    MappingFile::write (CtlStore().getState(), file);
    for (auto _ : state)
        if (MappingFile::read (file).result.failed())
            state.SkipWithError ("refused");
    state.counters["file_bytes"] = (double) file.getSize();
}
BENCHMARK (BM_MappingFileRead)->Unit (benchmark::kMillisecond);

// A hostile file, refused: nested 30,000 and 100,000 deep.
static void BM_RefuseDeepFile (benchmark::State& state)
{
    ScratchSettings s;
    s.folder.createDirectory();
    const auto file = s.folder.getChildFile ("deep.korvel");
    const int levels = (int) state.range (0);
    file.replaceWithText ("<slots>" + juce::String::repeatedString ("<a>", levels) + juce::String::repeatedString ("</a>", levels) + "</slots>");
    for (auto _ : state)
        if (MappingFile::read (file).result.wasOk())
            state.SkipWithError ("accepted");
    state.counters["file_bytes"] = (double) file.getSize();
}
BENCHMARK (BM_RefuseDeepFile)->Arg (30000)->Arg (100000)->Unit (benchmark::kMillisecond);
