#include "drawing/Typefaces.h"

#include <benchmark/benchmark.h>

// Reading the three built-in faces from the program's data: the editor does it once at start, before
// its window, and korvel-cli sheet once per run.
static void BM_TypefacesLoad (benchmark::State& state)
{
    for (auto _ : state)
    {
        const korvel::Typefaces typefaces;
        benchmark::DoNotOptimize (typefaces.regular (14.0f).getHeight());
    }
}
BENCHMARK (BM_TypefacesLoad)->Unit (benchmark::kMillisecond);
