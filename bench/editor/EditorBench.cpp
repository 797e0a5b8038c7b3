#include "editor/MainComp.h"
#include "core/EditorCore.h"

#include <benchmark/benchmark.h>

// The editor page without a window: a mode change and a selection, with the page painted after.
namespace
{
using namespace korvel;

struct ScratchEditor
{
    ScratchEditor()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("korvel-bench", "")),
          core (std::make_unique<EditorCore> (SettingsLocation::inFolder (folder), midiPorts)),
          page (std::make_unique<MainComp> (core->document, core->link, 2054))
    {
        page->setSize (850, 720);
        core->document.setAutosaveDelays (60000, 60000); // no save in the middle of a measurement
    }
    ~ScratchEditor()
    {
        page.reset();
        core.reset();
        folder.deleteRecursively();
    }

    void paint()
    {
        juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
        juce::Graphics g (image);
        page->paintEntireComponent (g, false);
    }

    juce::File folder;
    ports::MidiPorts midiPorts;
    std::unique_ptr<EditorCore> core;
    std::unique_ptr<MainComp> page;
};
} // namespace

// Another DAW for the current slot: the grid rebuilt, the views refreshed, the page painted.
static void BM_ModeChange (benchmark::State& state)
{
    ScratchEditor e;
    auto& box = e.page->getFuncPage().getModeBox();
    int i = 0;
    for (auto _ : state)
    {
        box.setSelectedId ((i++ % 2) == 0 ? 4 : 1, juce::sendNotificationSync);
        e.page->refreshNow();
        e.paint();
    }
}
BENCHMARK (BM_ModeChange)->Unit (benchmark::kMillisecond);

// The same without the paint: what the change itself costs.
static void BM_ModeChangeWithoutPaint (benchmark::State& state)
{
    ScratchEditor e;
    auto& box = e.page->getFuncPage().getModeBox();
    int i = 0;
    for (auto _ : state)
    {
        box.setSelectedId ((i++ % 2) == 0 ? 4 : 1, juce::sendNotificationSync);
        e.page->refreshNow();
    }
}
BENCHMARK (BM_ModeChangeWithoutPaint)->Unit (benchmark::kMillisecond);

// Selecting a control and refilling the views from it.
static void BM_SelectControl (benchmark::State& state)
{
    ScratchEditor e;
    e.page->getFuncPage().getModeBox().setSelectedId (1, juce::sendNotificationSync);
    const int controls[] = { 104, 3, 141, 19 };
    int i = 0;
    for (auto _ : state)
    {
        e.page->clickControl (controls[i++ % 4], {});
        e.page->refreshNow();
    }
}
BENCHMARK (BM_SelectControl)->Unit (benchmark::kMillisecond);

// One MIDI type for all 80 LCD buttons at once, as one undoable step, with the views refreshed.
static void BM_MultiEditOf80LcdButtons (benchmark::State& state)
{
    ScratchEditor e;
    e.page->getFuncPage().getModeBox().setSelectedId (1, juce::sendNotificationSync);
    auto& session = e.page->getSession();
    session.select (101);
    for (int cid = 102; cid <= 180; ++cid)
        session.toggle (cid);
    e.page->refreshNow();
    auto& type = e.page->getMidiPage().typeBox;
    int i = 0;
    for (auto _ : state)
    {
        type.setSelectedItemIndex ((i++ % 2) == 0 ? 0 : 1, juce::sendNotificationSync);
        e.page->refreshNow();
    }
}
BENCHMARK (BM_MultiEditOf80LcdButtons)->Unit (benchmark::kMillisecond);
