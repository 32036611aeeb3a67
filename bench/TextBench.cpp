// Creating a TrueType text: the outlines of its characters read, converted to lines and arcs,
// laid out, scaled and stretched into the outline group.
#include "model/Entity.h"
#include "model/TextParams.h"
#include "model/TrueTypeText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Fifty characters of mixed letters, round and straight, with kerned pairs and blanks.
const std::string FiftyChars = "AVANTGARDE Typography, WAVE of Quick Brown Foxes 1";

void TrueTypeOutlines(benchmark::State& state, const std::string& family) {
    ParText p;
    p.JmFontu = family;
    p.Text = FiftyChars;
    p.Vyska = 5;
    p.Justify = JustifyTrueType;
    for (auto _ : state) {
        Adresa g = TrueTypeText::OutlineGroup(p, 1);
        benchmark::DoNotOptimize(g);
        Adresa first = g;
        Adresa last = g;
        EntDelete(g, first, last);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(FiftyChars.size()));
}

void BM_TrueTypeText50Quadratic(benchmark::State& state) {
    TrueTypeOutlines(state, "DejaVu Sans");
}
BENCHMARK(BM_TrueTypeText50Quadratic)->Unit(benchmark::kMillisecond);

void BM_TrueTypeText50Cubic(benchmark::State& state) {
    TrueTypeOutlines(state, "FreeSerif");
}
BENCHMARK(BM_TrueTypeText50Cubic)->Unit(benchmark::kMillisecond);

} // namespace
