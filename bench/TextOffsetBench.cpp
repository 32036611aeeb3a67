// Offsets of a text-like set of 100 contours: every outline inwards and every counter outwards,
// as a pocket of engraved text is cleared, with the cleaning.
#include "TextLikeContours.h"
#include "model/Entity.h"
#include "model/PlineOffset.h"

#include <benchmark/benchmark.h>

namespace {

void OffsetTextLike(benchmark::State& state, Extended Dist) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    TextLike::Contours(1, first, last);
    Adresa offsFirst = nullptr;
    Adresa offsLast = nullptr;
    long results = 0;
    for (auto _ : state) {
        results = 0;
        bool outline = true; // the list alternates outline, counter
        for (Adresa a = first; a != nullptr; a = a->Next, outline = !outline) {
            TEnPline::GenOffsetClose(a, Dist, outline, true, 1, offsFirst, offsLast);
            results += ListCount(offsFirst);
            ListFree(offsFirst, offsLast);
        }
    }
    state.counters["results"] = static_cast<double>(results);
    ListFree(first, last);
}

// A tool radius well inside the strokes (1.5 mm wide): one offset per contour.
void BM_TextLikeOffset(benchmark::State& state) {
    OffsetTextLike(state, 0.2L);
}
// Beyond the corner radii (2 mm outside, 1 mm inside): the outlines' corner arcs collapse.
void BM_TextLikeOffsetPastCornerRadius(benchmark::State& state) {
    OffsetTextLike(state, 2.5L);
}

} // namespace

BENCHMARK(BM_TextLikeOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLikeOffsetPastCornerRadius)->Unit(benchmark::kMillisecond);
