// Creating a TrueType text: the outlines of its characters read, converted to lines and arcs,
// laid out, scaled and stretched into the outline group.
#include "model/Entity.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "model/TrueTypeText.h"
#include "model/UniText.h"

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

// A text entity's work record: 5 mm high at (10, 10).
void FillWorkText(const std::string& font, const std::string& text, std::uint8_t justify) {
    WorkText = ParText{};
    WorkText.JmFontu = font;
    WorkText.Text = text;
    WorkText.Vyska = 5;
    WorkText.WidthFactor = 1;
    WorkText.Origin = {10, 10};
    WorkText.Justify = justify;
}

// Creating the text entity: its outlines built, justified and placed.
void BM_TextAddTrueType50(benchmark::State& state) {
    for (auto _ : state) {
        FillWorkText("DejaVu Sans", FiftyChars, JustifyTrueType | 4);
        Adresa first = nullptr;
        Adresa last = nullptr;
        benchmark::DoNotOptimize(TEnText::Add(1, first, last, false));
        ListFree(first, last);
    }
}
BENCHMARK(BM_TextAddTrueType50)->Unit(benchmark::kMillisecond);

void BM_TextExplodeTrueType50(benchmark::State& state) {
    FillWorkText("DejaVu Sans", FiftyChars, JustifyTrueType);
    Adresa textFirst = nullptr;
    Adresa textLast = nullptr;
    Adresa text = TEnText::Add(1, textFirst, textLast, false);
    for (auto _ : state) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        TEnText::Explode(text, false, first, last);
        benchmark::DoNotOptimize(first);
        ListFree(first, last);
    }
    ListFree(textFirst, textLast);
}
BENCHMARK(BM_TextExplodeTrueType50)->Unit(benchmark::kMillisecond);

// 100 texts of 255 characters (the longest a text holds) in the built-in font.
void BM_TextExplodeShp100x255(benchmark::State& state) {
    FontFreeMem();
    LoadInternalFont();
    std::string line;
    while (line.size() < 255) {
        line += FiftyChars;
    }
    line.resize(255);
    Adresa textFirst = nullptr;
    Adresa textLast = nullptr;
    for (int i = 0; i < 100; ++i) {
        FillWorkText(InternalFontName, line, 0);
        WorkText.Origin = {0, 10.0L * i};
        TEnText::Add(1, textFirst, textLast, false);
    }
    for (auto _ : state) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (Adresa t = textFirst; t != nullptr; t = t->Next) {
            TEnText::Explode(t, false, first, last);
        }
        benchmark::DoNotOptimize(first);
        ListFree(first, last);
    }
    ListFree(textFirst, textLast);
    state.SetItemsProcessed(state.iterations() * 100 * 255);
}
BENCHMARK(BM_TextExplodeShp100x255)->Unit(benchmark::kMillisecond);

} // namespace
