// The layer panel's refresh over a drawing of 100,000 entities, half of them in groups of ten:
// the walk that marks the used layers and the rows' recomputation (the view's repaint, which
// the refresh ends with, is measured by the redraw benchmarks).
#include "mainwin/FormState.h"
#include "mainwin/LayerRows.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Entities = 100000;
constexpr int GroupSize = 10;
constexpr int UsedLayers = 60;

void MakeDrawing() {
    ResetGlobals();
    MainForm.Ready = false; // no view to repaint
    for (int i = 0; i < Entities / 2; ++i) {
        const auto layer = static_cast<std::uint8_t>(1 + i % UsedLayers);
        ListAppend(EntNewPoint(layer, {Extended(i), 0}), TMainVars.DataStart, TMainVars.DataEnd);
    }
    for (int g = 0; g < Entities / 2 / GroupSize; ++g) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (int k = 0; k < GroupSize; ++k) {
            const auto layer = static_cast<std::uint8_t>(1 + (g + k) % UsedLayers);
            ListAppend(EntNewPoint(layer, {Extended(g), Extended(k)}), first, last);
        }
        ListAppend(EntNewGroup(LayerOrig, first, last, GroupSize), TMainVars.DataStart,
                   TMainVars.DataEnd);
    }
}

void BM_UpdateLayPanel(benchmark::State& state) {
    MakeDrawing();
    for (auto _ : state) {
        UpdateLayPanel();
        benchmark::DoNotOptimize(MainForm.LayRows);
    }
    ResetGlobals();
}
BENCHMARK(BM_UpdateLayPanel)->Unit(benchmark::kMillisecond);

} // namespace
