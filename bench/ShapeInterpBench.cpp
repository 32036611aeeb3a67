// Exploding texts of the built-in stroke font into polylines, as the machining of lettering
// does: 100 texts of 255 characters (the longest a text holds), plain and distorted.
#include "model/Entity.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/ShapeInterp.h"
#include "model/TextParams.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int TextCount = 100;
constexpr std::size_t TextLength = 255;

void ExplodeTexts(benchmark::State& state, Extended WidthFactor) {
    ResetGlobals();
    LoadInternalFont();
    const std::string sample = "Příliš žluťoučký kůň úpěl ďábelské ódy 0123456789 ";
    std::string text;
    while (text.size() < TextLength) {
        text += sample;
    }
    text.resize(TextLength); // a cut UTF-8 sequence becomes one "?"
    WorkText = ParText{};
    WorkText.JmFontu = InternalFontName;
    WorkText.Vyska = 5;
    WorkText.WidthFactor = WidthFactor;
    WorkText.Text = text;
    for (auto _ : state) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (int i = 0; i < TextCount; ++i) {
            TextWalk(twExplode, {}, {}, nullptr, 1.0f, 1, first, last);
        }
        benchmark::DoNotOptimize(first);
        ListFree(first, last);
    }
    ResetGlobals();
}

void BM_ExplodeShpTexts(benchmark::State& state) {
    ExplodeTexts(state, 1);
}
void BM_ExplodeShpTextsNarrow(benchmark::State& state) {
    ExplodeTexts(state, 0.5L);
}

} // namespace

BENCHMARK(BM_ExplodeShpTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplodeShpTextsNarrow)->Unit(benchmark::kMillisecond);
