// Offsets of a long closed contour of lines and arcs, inwards and outwards, with the cleaning.
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/PlineOffset.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int Teeth = 2500; // four segments each: 10,000 segments
constexpr Extended OuterR = 500;
constexpr Extended InnerR = 495;

// A gear of Teeth teeth about the origin, counter-clockwise: per tooth an arc on the outer
// circle, a radial line in, an arc on the inner circle and a radial line out; two convex and
// two concave corners of 90 degrees each. Teeth and gaps are about 0.62 mm wide.
Adresa Gear() {
    const Extended pitch = TwoPi / Teeth;
    const Extended half = pitch / 2;
    std::vector<TVertex> v;
    const Osy start = PolarOsy({0, 0}, OuterR, 0);
    for (int k = 0; k < Teeth; ++k) {
        const Extended a = k * pitch;
        v.push_back({half, PolarOsy({0, 0}, OuterR, a + half)});
        v.push_back({0, PolarOsy({0, 0}, InnerR, a + half)});
        v.push_back({half, PolarOsy({0, 0}, InnerR, a + pitch)});
        v.push_back({0, k + 1 == Teeth ? start : PolarOsy({0, 0}, OuterR, a + pitch)});
    }
    Adresa g = EntNewPline(1, start, v);
    TEnPline::FindDir(g);
    return g;
}

void Offset(benchmark::State& state, bool inside, Extended dist) {
    Adresa src = Gear();
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (auto _ : state) {
        TEnPline::GenOffsetClose(src, dist, inside, true, 1, first, last);
        benchmark::DoNotOptimize(first);
    }
    state.counters["results"] = ListCount(first);
    state.counters["segments"] = first != nullptr ? AsPline(first)->V.size() : 0;
    ListFree(first, last);
    Adresa sf = src;
    Adresa sl = src;
    ListFree(sf, sl);
}

// Tool radius well below the tooth width: no piece of the raw offset is thrown away.
void BM_GearOffsetInwards(benchmark::State& state) {
    Offset(state, true, 0.1L);
}
void BM_GearOffsetOutwards(benchmark::State& state) {
    Offset(state, false, 0.1L);
}
// Tool radius above half the gap: every gap closes, the raw offset crosses itself at every
// tooth and the cleaning cuts and drops thousands of pieces.
void BM_GearOffsetOutwardsFillingTheGaps(benchmark::State& state) {
    Offset(state, false, 0.5L);
}

} // namespace

BENCHMARK(BM_GearOffsetInwards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GearOffsetOutwards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GearOffsetOutwardsFillingTheGaps)->Unit(benchmark::kMillisecond);
