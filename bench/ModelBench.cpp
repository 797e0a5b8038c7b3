/*
 * Times building a fresh CtlStore, and turning one store's state tree into XML text and parsing it
 * back, with the text's UTF-8 size as a counter.
 */
#include "model/CtlStore.h"

#include <benchmark/benchmark.h>

static void BM_CtlStoreConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        korvel::CtlStore store;
        // Reading the child count keeps the optimiser from dropping the construction.
        benchmark::DoNotOptimize (store.getState().getNumChildren());
    }
}
BENCHMARK (BM_CtlStoreConstruction)->Unit (benchmark::kMillisecond);

static void BM_TreeToXmlAndBack (benchmark::State& state)
{
    korvel::CtlStore store;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto text = store.getState().toXmlString();
        bytes = (size_t) text.getNumBytesAsUTF8();
        auto back = juce::ValueTree::fromXml (text);
        benchmark::DoNotOptimize (back.getNumChildren());
    }
    state.counters["xml_bytes"] = (double) bytes;
}
BENCHMARK (BM_TreeToXmlAndBack)->Unit (benchmark::kMillisecond);
