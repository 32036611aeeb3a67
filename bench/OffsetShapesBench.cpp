// Offsets of the shapes CAM work chains them on: a wavy contour of lines and arcs, rounded
// rectangles, a pocket cleared by the pocket's chain of offsets and a smooth curve at growing
// sizes.
#include "cam/UniCAMFill.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Nesting.h"
#include "model/PlineDir.h"
#include "model/PlineOffset.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

Adresa Closed(const std::vector<TVertex>& v) {
    Adresa p = EntNewPline(1, v.back().P, v);
    TEnPline::FindDir(p);
    return p;
}

void Free(Adresa p) {
    Adresa first = p;
    Adresa last = p;
    ListFree(first, last);
}

// A closed contour of Segments segments about the origin, radius 500 with a wave of amplitude
// 8 and 300 periods (about 10 mm long), lines and arcs of 0.2 alternating: half lines, half arcs.
Adresa Wavy(int Segments) {
    std::vector<TVertex> v;
    for (int k = 1; k <= Segments; ++k) {
        const Extended t = TwoPi * (k % Segments) / Segments;
        const Extended r = 500 + 8 * std::sin(300 * t);
        v.push_back({k % 2 == 0 ? 0.2L : 0, {r * std::cos(t), r * std::sin(t)}});
    }
    return Closed(v);
}

// A smooth closed curve of Segments straight segments, about 40 across, with a few harmonics.
Adresa Smooth(int Segments) {
    std::vector<TVertex> v;
    for (int k = 1; k <= Segments; ++k) {
        const Extended t = TwoPi * (k % Segments) / Segments;
        const Extended r = 40 + 4 * std::sin(3 * t) + 3 * std::cos(5 * t + 0.7L) +
                           1.5L * std::sin(11 * t + 1.3L) + 0.5L * std::cos(23 * t);
        v.push_back({0, {r * std::cos(t), r * std::sin(t)}});
    }
    return Closed(v);
}

// A 20 x 10 rectangle with corners of radius 2, its lower left corner at (x, y).
Adresa RoundedRect(Extended x, Extended y) {
    return Closed({{0, {x + 18, y}},
                   {HalfPi, {x + 20, y + 2}},
                   {0, {x + 20, y + 8}},
                   {HalfPi, {x + 18, y + 10}},
                   {0, {x + 2, y + 10}},
                   {HalfPi, {x, y + 8}},
                   {0, {x, y + 2}},
                   {HalfPi, {x + 2, y}}});
}

// Offsets Source by Dist each iteration; counters give what the last one made.
void OffsetOf(benchmark::State& state, Adresa source, Extended dist, bool inside) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (auto _ : state) {
        TEnPline::GenOffsetClose(source, dist, inside, true, 1, first, last);
        benchmark::DoNotOptimize(first);
    }
    state.counters["results"] = ListCount(first);
    ListFree(first, last);
    Free(source);
}

void BM_WavyOffsetOut1(benchmark::State& state) {
    OffsetOf(state, Wavy(static_cast<int>(state.range(0))), 1, false);
}
void BM_WavyOffsetIn1(benchmark::State& state) {
    OffsetOf(state, Wavy(static_cast<int>(state.range(0))), 1, true);
}
// Deep enough that the wave's troughs close: many loops.
void BM_WavyOffsetIn10(benchmark::State& state) {
    OffsetOf(state, Wavy(static_cast<int>(state.range(0))), 10, true);
}

void BM_SmoothCurveIn9(benchmark::State& state) {
    OffsetOf(state, Smooth(static_cast<int>(state.range(0))), 9, true);
}

void BM_RoundedRectanglesIn05(benchmark::State& state) {
    std::vector<Adresa> rects;
    for (int k = 0; k < 100; ++k) {
        rects.push_back(RoundedRect(25.0L * (k % 10), 15.0L * (k / 10)));
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (auto _ : state) {
        for (Adresa r : rects) {
            TEnPline::GenOffsetClose(r, 0.5L, true, true, 1, first, last);
            benchmark::DoNotOptimize(first);
        }
    }
    ListFree(first, last);
    for (Adresa r : rects) {
        Free(r);
    }
}

// A 300 x 200 pocket cleared from its outline inwards by the pocket's offset fill, 1 apart for
// a tool of flat radius 1.5: each level is the offset of the level before, 99 levels, each
// handed what the level before proved of it.
void BM_PocketChainedOffsets(benchmark::State& state) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(Closed({{0, {300, 0}}, {0, {300, 200}}, {0, {0, 200}}, {0, {0, 0}}}), first, last);
    NestContours(first, last, 1);
    int levels = 0;
    for (auto _ : state) {
        Adresa of = nullptr;
        Adresa ol = nullptr;
        CreateOffsets(first, of, ol, 1, 1.5L, 1);
        levels = 0;
        for (Adresa r = of; r != nullptr; r = r->Next) {
            ++levels;
        }
        ListFree(of, ol);
    }
    state.counters["levels"] = levels;
    ListFree(first, last);
}

} // namespace

BENCHMARK(BM_WavyOffsetOut1)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavyOffsetIn1)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavyOffsetIn10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothCurveIn9)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundedRectanglesIn05)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketChainedOffsets)->Unit(benchmark::kMillisecond);
