// The fills of one island group: a 300 x 200 mm rectangle cleared by meander strokes 0.9 mm
// apart, and by offset rings 0.9 mm apart for a 1 mm tool.
#include "cam/UniCAMFill.h"
#include "model/Nesting.h"
#include "model/UniPline.h"

#include <benchmark/benchmark.h>

namespace {

void Board(Adresa& first, Adresa& last) {
    TEnPline::RectangleAdd({0, 0}, {300, 200}, 1, first, last);
}

void BM_MeanderRectangle300x200Step09(benchmark::State& state) {
    for (auto _ : state) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        Board(f, l);
        Adresa of = nullptr;
        Adresa ol = nullptr;
        CreateMeanderPath(f, l, of, 1, 0.9L, 0, ol);
        benchmark::DoNotOptimize(of);
        ListFree(of, ol);
    }
}
BENCHMARK(BM_MeanderRectangle300x200Step09)->Unit(benchmark::kMillisecond);

void BM_OffsetsRectangle300x200Step09(benchmark::State& state) {
    for (auto _ : state) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        Board(f, l);
        NestContours(f, l, 1);
        Adresa of = nullptr;
        Adresa ol = nullptr;
        CreateOffsets(f, of, ol, 1, 1, 0.9L);
        benchmark::DoNotOptimize(of);
        ListFree(of, ol);
        ListFree(f, l);
    }
}
BENCHMARK(BM_OffsetsRectangle300x200Step09)->Unit(benchmark::kMillisecond);

} // namespace
