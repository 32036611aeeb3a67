// The reach tests (within, nearer) against the plain distance they stand for: on random open and
// closed polylines with arcs, short and long (with and without the index), for random points and
// for points placed just inside and just outside the reach of a segment or of a corner, where
// DistPoint's choice among equally near segments decides.
#include "cam/PlineReach.h"

#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

class PlineReachTest : public DrawingListTest {};

// A random walk of Segments steps of 0.1 to 2 mm, turning up to 100 degrees a step, a third of
// them arcs; closed ones return to the start along a last straight segment.
Adresa RandomWalk(std::mt19937& Gen, std::uint32_t Segments, bool Closed, Adresa& First,
                  Adresa& Last) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(Gen() % n); };
    static constexpr Extended Bulges[] = {0.2L, 0.7L, 1.5L, -0.2L, -0.7L, -1.5L};
    const Osy start{static_cast<Extended>(pick(21)), static_cast<Extended>(pick(21))};
    std::vector<TVertex> v;
    Osy at = start;
    Extended dir = 0;
    for (std::uint32_t k = 0; k < Segments; ++k) {
        dir += (static_cast<Extended>(pick(201)) - 100) * Pi / 180;
        at = PolarOsy(at, static_cast<Extended>(1 + pick(20)) / 10, dir);
        v.push_back({pick(3) == 0 ? Bulges[pick(6)] : 0, at});
    }
    if (Closed) {
        v.push_back({0, start});
    }
    Adresa p = EntNewPline(1, start, v);
    TEnPline::FindDir(p);
    ListAppend(p, First, Last);
    return p;
}

// Points about the polyline: random ones over its box, and at the reach from the nearest point
// of a segment (inside and outside by a little) and from a vertex along its corner's bisector.
std::vector<Osy> Probes(std::mt19937& Gen, const TPlineRec& p, Extended Reach) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(Gen() % n); };
    static constexpr Extended Offsets[] = {0, 1e-12L, -1e-10L, 2e-9L, -2e-9L, 1e-7L, -1e-3L};
    std::vector<Osy> out;
    for (int k = 0; k < 200; ++k) {
        const TVertex& v = p.V[pick(static_cast<std::uint32_t>(p.V.size()))];
        out.push_back({v.P.x + (static_cast<Extended>(pick(401)) - 200) / 50,
                       v.P.y + (static_cast<Extended>(pick(401)) - 200) / 50});
    }
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const Osy q = TEnPline::SegmentStart(p, k);
        const TVertex& v = p.V[k];
        Osy mid;
        ArcMidPoint(q, v.P, v.Angle, mid);
        const Extended along = DirAngle(q, v.P) + v.Angle / 2;
        const Extended turn = k + 1 < p.V.size() ? DirAngle(v.P, p.V[k + 1].P) : along;
        for (const Extended off : Offsets) {
            for (const Extended side : {HalfPi, -HalfPi}) {
                out.push_back(PolarOsy(mid, Reach + off, along + side));
                out.push_back(PolarOsy(v.P, Reach + off, (along + turn) / 2 + side));
            }
        }
    }
    return out;
}

TEST_F(PlineReachTest, AnswersAsThePlainDistanceDoes) {
    std::mt19937 gen(20261227);
    int inside = 0;
    int outside = 0;
    for (int c = 0; c < 60; ++c) {
        const std::uint32_t segments = c % 3 == 0 ? 8 + c % 20 : 32 + 3 * (c % 40);
        const bool closed = c % 2 == 0;
        const Extended reach = static_cast<Extended>(1 + c % 12) / 4;
        SCOPED_TRACE("case " + std::to_string(c));
        Adresa p = RandomWalk(gen, segments, closed, First, Last);
        const TPlineReach test(p, reach);
        for (const Osy& pt : Probes(gen, *AsPline(p), reach)) {
            TSegRef s = 0;
            const Extended d = TEnPline::DistPoint(p, pt, s);
            const bool want = !(d > reach);
            ASSERT_EQ(test.Within(pt), want)
                << static_cast<double>(pt.x) << " " << static_cast<double>(pt.y);
            ASSERT_EQ(test.Nearer(pt), d < reach)
                << static_cast<double>(pt.x) << " " << static_cast<double>(pt.y);
            ++(want ? inside : outside);
        }
        ListFree(First, Last);
    }
    // Both answers were asked many times.
    EXPECT_GT(inside, 10000);
    EXPECT_GT(outside, 10000);
}

} // namespace
