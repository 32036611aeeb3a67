// Segment intersection costs: the inner loop of trimming, self-crossing tests and offset
// cleaning, which try every pair of segments. Each case runs a crossing pair and a pair that
// the early rejections throw out, as the quadratic callers see mostly the latter.
#include "model/Intersect.h"

#include <benchmark/benchmark.h>

namespace {

struct Seg {
    Osy a;
    Osy b;
    Extended alfa;
};

Seg Arc(Osy C, Extended R, Extended start, Extended alfa) {
    return {PolarOsy(C, R, start), PolarOsy(C, R, start + alfa), alfa};
}

void Run(benchmark::State& state, const Seg& s1, const Seg& s2) {
    Osy I1;
    Osy I2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            IntersectSegments(s1.a, s1.b, s1.alfa, s2.a, s2.b, s2.alfa, I1, I2));
        benchmark::DoNotOptimize(I1);
        benchmark::DoNotOptimize(I2);
    }
}

const Seg LineA{{0, 0}, {10, 3}, 0};
const Seg LineCrossing{{2, 5}, {7, -4}, 0};
const Seg LineFar{{50, 50}, {60, 52}, 0};
const Seg ArcA = Arc({5, 0}, 4, 0.3L, 2.5L);
const Seg ArcCrossing = Arc({7, 1}, 3, 1.5L, 3);
const Seg ArcFar = Arc({80, 80}, 3, 0, 2);

} // namespace

BENCHMARK_CAPTURE(Run, LineLineCrossing, LineA, LineCrossing);
BENCHMARK_CAPTURE(Run, LineLineRejected, LineA, LineFar);
BENCHMARK_CAPTURE(Run, LineArcCrossing, LineCrossing, ArcA);
BENCHMARK_CAPTURE(Run, ArcLineCrossing, ArcA, LineCrossing);
BENCHMARK_CAPTURE(Run, LineArcRejected, LineA, ArcFar);
BENCHMARK_CAPTURE(Run, ArcArcCrossing, ArcA, ArcCrossing);
BENCHMARK_CAPTURE(Run, ArcArcRejected, ArcA, ArcFar);
