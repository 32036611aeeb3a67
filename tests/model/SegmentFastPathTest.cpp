// The early rejections, shortcuts and prepared segments of the intersections, the projections
// and the self-crossing scan must give exactly what the rules worked through as written give.
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/PlineCross.h"
#include "model/PlineDir.h"
#include "model/SegIndex.h"
#include "support/Fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Bounds far beyond any test shape: an index of such boxes offers every pair.
constexpr Extended Everywhere = 1e30L;

// Turns between two segments leaving a common end: the same direction, nearly collinear,
// running back over each other and clearly apart.
constexpr std::array<Extended, 12> EndTurns = {
    0, 1e-15L, -1e-12L, 1e-9L, -1e-7L, 1e-4L, 0.3L, -2, Pi, Pi - 1e-9L, Pi + 1e-12L, -Pi};

class SegmentFastPathTest : public DrawingListTest {
protected:
    std::mt19937_64 Rng{20240611};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng); }
    Extended Uniform(Extended lo, Extended hi) {
        return std::uniform_real_distribution<double>(static_cast<double>(lo),
                                                      static_cast<double>(hi))(Rng);
    }

    // Grid points make shared ends, collinear and overlapping segments and equal circles common.
    Osy GridPoint() { return {Extended(Pick(5)), Extended(Pick(5))}; }
    Osy AnyPoint() { return Pick(2) == 0 ? GridPoint() : Osy{Uniform(-1, 5), Uniform(-1, 5)}; }
    // A grid point now and then, else anywhere within Scale of the origin.
    Osy GridOrScaledPoint(Extended Scale) {
        return Pick(3) == 0 ? GridPoint() : Osy{Scale * Uniform(-1, 1), Scale * Uniform(-1, 1)};
    }

    // A power of ten from 10^Lowest on, over Decades decades.
    Extended AnyScale(int Lowest, int Decades) {
        return std::pow(Extended(10), Lowest + Pick(Decades));
    }
    // A point within Scale of the origin or of a place up to 10^7 Scale from it, and a point
    // within Scale of another.
    Osy ScaledPoint(Extended Scale) {
        const Extended shift = Pick(3) == 0 ? 0 : Scale * std::pow(Extended(10), Pick(8));
        return {shift + Scale * Uniform(-1, 1), shift / 2 + Scale * Uniform(-1, 1)};
    }
    Osy Beside(const Osy& P, Extended Scale) {
        return {P.x + Scale * Uniform(-1, 1), P.y + Scale * Uniform(-1, 1)};
    }
    // A centre within Scale of the origin or of a place up to 10^7 Scale from it, for a circle of
    // a radius about Scale.
    Osy CentreAt(Extended Scale) {
        static constexpr std::array<Extended, 4> Shifts = {0, 1e3L, 1e5L, 1e7L};
        const Extended shift = Shifts[Pick(Shifts.size())] * Scale;
        return {shift + Scale * Uniform(-1, 1), shift / 3 + Scale * Uniform(-1, 1)};
    }
    // Sizes of shapes from a micrometre to a hundred metres.
    Extended AnyShapeScale() {
        static constexpr std::array<Extended, 5> Scales = {1e-3L, 1, 30, 1e3L, 1e5L};
        return Scales[Pick(Scales.size())];
    }

    // Straight, barely an arc, quarter, half, beyond a half and nearly full turns, and any.
    Extended AnyAngle() {
        static constexpr std::array<Extended, 15> Angles = {
            0, HalfPi, -HalfPi, Pi, -Pi, 1e-9L, 2e-9L, -3e-9L, 0.5L, -0.5L, 3, -3, 5, -6.2L, 1e-6L};
        if (Pick(2) == 0) {
            return 0;
        }
        return Pick(3) == 0 ? Uniform(-6.2L, 6.2L) : Angles[Pick(Angles.size())];
    }

    Adresa Make(const Osy& start, const std::vector<TVertex>& v) {
        Adresa a = EntNewPline(1, start, v);
        ListAppend(a, First, Last);
        return a;
    }

    // A closed star about the origin with a random radius and bulge per segment.
    Adresa Star(int n) {
        const Osy start{Uniform(5, 10), 0};
        std::vector<TVertex> v;
        for (int k = 1; k <= n; ++k) {
            const Osy p = k == n ? start : PolarOsy({0, 0}, Uniform(5, 10), TwoPi * k / n);
            v.push_back({Pick(2) == 0 ? 0 : Uniform(-2, 2), p});
        }
        return Make(start, v);
    }

    // A gear: per tooth an outer arc, a radial line in, an inner arc and a radial line out.
    Adresa Gear(int teeth) {
        const Extended outer = Uniform(8, 10);
        const Extended inner = outer - Uniform(0.1L, 3);
        const Extended pitch = TwoPi / teeth;
        const Extended tooth = pitch * Uniform(0.2L, 0.8L);
        const Osy start = PolarOsy({0, 0}, outer, 0);
        std::vector<TVertex> v;
        for (int k = 0; k < teeth; ++k) {
            const Extended a = k * pitch;
            v.push_back({tooth, PolarOsy({0, 0}, outer, a + tooth)});
            v.push_back({0, PolarOsy({0, 0}, inner, a + tooth)});
            v.push_back({pitch - tooth, PolarOsy({0, 0}, inner, a + pitch)});
            v.push_back({0, k + 1 == teeth ? start : PolarOsy({0, 0}, outer, a + pitch)});
        }
        return Make(start, v);
    }

    // Random grid walks, crossing themselves often; closed or open.
    Adresa Walk(int n, bool closed) {
        const Osy start = GridPoint();
        std::vector<TVertex> v;
        for (int k = 0; k < n; ++k) {
            TVertex x{AnyAngle(), AnyPoint()};
            if (closed && k + 1 == n) {
                x.P = start;
            }
            if (x.P != (v.empty() ? start : v.back().P)) {
                v.push_back(x);
            }
        }
        return Make(start, v);
    }
};

void ExpectSameResult(int n, const Osy& a1, const Osy& a2, int m, const Osy& b1, const Osy& b2,
                      const std::string& what) {
    ASSERT_EQ(n, m) << what;
    if (n >= 1) {
        EXPECT_EQ(a1, b1) << what;
    }
    if (n >= 2) {
        EXPECT_EQ(a2, b2) << what;
    }
}

std::string Describe(const Osy& p) {
    return "(" + std::to_string(static_cast<double>(p.x)) + "," +
           std::to_string(static_cast<double>(p.y)) + ")";
}

std::string Describe(const TSegment& s) {
    return Describe(s.A) + "->" + Describe(s.B) + " " + std::to_string(static_cast<double>(s.Alfa));
}

// IntersectSegments of the prepared pair against the rules as written; gives the rules' count
// and points.
int ExpectPreparedAsPlain(const TSegment& s1, const TSegment& s2, const std::string& what, Osy& I1,
                          Osy& I2) {
    const int n = IntersectSegmentsPlain(s1.A, s1.B, s1.Alfa, s2.A, s2.B, s2.Alfa, I1, I2);
    Osy f1;
    Osy f2;
    const int m = IntersectSegments(s1, s2, f1, f2);
    ExpectSameResult(n, I1, I2, m, f1, f2, what);
    return n;
}

// ExpectPreparedAsPlain of the pair taken both ways round; gives in how many of the two it
// reported at least MinPoints points.
int ExpectBothWaysAsPlain(const TSegment& s1, const TSegment& s2, int MinPoints = 1) {
    int met = 0;
    for (const bool swap : {false, true}) {
        const TSegment& u = swap ? s2 : s1;
        const TSegment& v = swap ? s1 : s2;
        Osy i1;
        Osy i2;
        met += ExpectPreparedAsPlain(u, v, Describe(u) + " / " + Describe(v), i1, i2) >= MinPoints
                   ? 1
                   : 0;
    }
    return met;
}

TEST_F(SegmentFastPathTest, IntersectionsMatchThePlainRules) {
    // A pool of prepared segments, each met many times so that its kept arc geometry is reused.
    std::vector<TSegment> pool;
    for (int k = 0; k < 400; ++k) {
        const Osy a = AnyPoint();
        const Osy b = AnyPoint();
        pool.emplace_back(a, b, AnyAngle());
        // Its reverse and a segment joined to its end: the joined-end shortcuts.
        pool.emplace_back(b, a, -pool.back().Alfa);
        pool.emplace_back(b, AnyPoint(), AnyAngle());
    }
    int met = 0;
    for (int t = 0; t < 60000; ++t) {
        const TSegment& s1 = pool[Pick(static_cast<int>(pool.size()))];
        const TSegment& s2 = pool[Pick(static_cast<int>(pool.size()))];
        const std::string what = Describe(s1) + " / " + Describe(s2);
        Osy p1;
        Osy p2;
        const int n = ExpectPreparedAsPlain(s1, s2, what, p1, p2);
        Osy g1;
        Osy g2;
        const int k = IntersectSegments(s1.A, s1.B, s1.Alfa, s2.A, s2.B, s2.Alfa, g1, g2);
        ExpectSameResult(n, p1, p2, k, g1, g2, what);
        met += n > 0 ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // The pairs must exercise both outcomes, or the comparison proves little.
    EXPECT_GT(met, 6000);
    EXPECT_LT(met, 54000);
}

// Lines whose ends lie a few Epsilon to either side of the other's line, some of them only a
// few Epsilon long: where the one-sided rejections, taken either way round, are closest to
// deciding what the frame test decides. The entry that takes no rejections gives the same.
TEST_F(SegmentFastPathTest, LineCrossingsNearTheToleranceMatchThePlainRules) {
    const auto offLine = [&](const Osy& A, const Osy& B, Extended along, Extended side) {
        const Extended a = DirAngle(A, B);
        const Osy p = PolarOsy(A, along * Dist(A, B), a);
        return PolarOsy(p, side * Epsilon, a + HalfPi);
    };
    static constexpr std::array<Extended, 6> Lengths = {2e-9L, 5e-9L, 1e-8L, 1e-3L, 1, 7};
    int met = 0;
    for (int t = 0; t < 40000; ++t) {
        const Osy a = AnyPoint();
        const Osy b = PolarOsy(a, Lengths[Pick(Lengths.size())], Uniform(0, TwoPi));
        // Segment 2 from points near segment 1's line, within and just beyond its ends.
        const Osy c = offLine(a, b, Uniform(-0.5L, 1.5L), Uniform(-9, 9));
        const Osy d = Pick(2) == 0 ? offLine(a, b, Uniform(-0.5L, 1.5L), Uniform(-9, 9))
                                   : PolarOsy(c, Lengths[Pick(Lengths.size())], Uniform(0, TwoPi));
        const std::string what =
            Describe(a) + "->" + Describe(b) + " / " + Describe(c) + "->" + Describe(d);
        for (const bool swap : {false, true}) {
            const Osy& p1 = swap ? c : a;
            const Osy& p2 = swap ? d : b;
            const Osy& p3 = swap ? a : c;
            const Osy& p4 = swap ? b : d;
            Osy i1;
            Osy i2;
            const int n = IntersectSegmentsPlain(p1, p2, 0, p3, p4, 0, i1, i2);
            Osy f1;
            Osy f2;
            const int m = IntersectSegments(p1, p2, 0, p3, p4, 0, f1, f2);
            ExpectSameResult(n, i1, i2, m, f1, f2, what);
            // The corner joins' entry for lines expected to cross, whether they do or not.
            const int crossing = IntersectCrossingLines(p1, p2, p3, p4, f1, f2);
            ExpectSameResult(n, i1, i2, crossing, f1, f2, what + " (expected to cross)");
            met += n > 0 ? 1 : 0;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(met, 8000);
    EXPECT_LT(met, 72000);
}

// The same far from the origin, with segments from about Epsilon long (where the direction
// itself is within the tolerance) to hundreds of kilometres: the one-sided rejections, those of
// prepared segments worked out in double, must still decide only what the rules decide.
TEST_F(SegmentFastPathTest, LineRejectionsAtEveryScaleMatchThePlainRules) {
    static constexpr std::array<Extended, 5> Shifts = {0, 1e3L, 1e5L, 1e7L, 1e9L};
    static constexpr std::array<Extended, 9> Lengths = {5e-10L, 1e-9L, 1.3e-9L, 2.5e-9L, 1e-6L,
                                                        1e-2L,  10,    1e5L,    3e8L};
    int met = 0;
    for (int t = 0; t < 40000; ++t) {
        const Extended shift = Shifts[Pick(Shifts.size())];
        const Osy a{shift + Uniform(-2, 2), -shift + Uniform(-2, 2)};
        const Extended length = Lengths[Pick(Lengths.size())];
        const Extended dir = Pick(3) == 0 ? HalfPi * Pick(4) : Uniform(0, TwoPi);
        const Osy b = PolarOsy(a, length, dir);
        // Segment 2 from points a few Epsilon off segment 1's line, or some way off it.
        const auto near = [&] {
            const Extended side = Pick(4) == 0 ? Uniform(-1e3L, 1e3L) : Uniform(-6, 6);
            const Osy p = PolarOsy(a, Uniform(-0.5L, 1.5L) * length, dir);
            return PolarOsy(p, side * Epsilon, dir + HalfPi);
        };
        const Osy c = near();
        const Osy d =
            Pick(2) == 0 ? near() : PolarOsy(c, Lengths[Pick(Lengths.size())], Uniform(0, TwoPi));
        const std::string what =
            Describe(a) + "->" + Describe(b) + " / " + Describe(c) + "->" + Describe(d);
        for (const bool swap : {false, true}) {
            Osy i1;
            Osy i2;
            const int n = swap ? IntersectSegmentsPlain(c, d, 0, a, b, 0, i1, i2)
                               : IntersectSegmentsPlain(a, b, 0, c, d, 0, i1, i2);
            Osy f1;
            Osy f2;
            const int m = swap ? IntersectSegments(c, d, 0, a, b, 0, f1, f2)
                               : IntersectSegments(a, b, 0, c, d, 0, f1, f2);
            ExpectSameResult(n, i1, i2, m, f1, f2, what);
            const TSegment s1(a, b, 0);
            const TSegment s2(c, d, 0);
            const int k =
                swap ? IntersectSegments(s2, s1, f1, f2) : IntersectSegments(s1, s2, f1, f2);
            ExpectSameResult(n, i1, i2, k, f1, f2, what + ", prepared");
            met += n > 0 ? 1 : 0;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(met, 8000);
    EXPECT_LT(met, 72000);
}

// Segments that start a few Epsilon (and a few parts in 10^12 of their size) beyond an end or
// the midpoint of another, lines and arcs, at every scale and both ways round: wherever their
// reach boxes lie apart, which lets the self-crossing scan pass a pair by, the rules as written
// must report nothing; and many pairs only just within the tolerance must meet.
TEST_F(SegmentFastPathTest, ReachesApartMeanNoCrossing) {
    static constexpr std::array<Extended, 12> Gaps = {0,    0.5L, 0.9L, 1,    1.1L, 1.5L,
                                                      1.9L, 2.1L, 3,    3.9L, 4.1L, 6};
    static constexpr std::array<Extended, 6> Scales = {1e-3L, 1, 30, 1e3L, 1e5L, 1e7L};
    int apart = 0;
    int met = 0;
    for (int t = 0; t < 60000; ++t) {
        const Extended scale = Scales[Pick(Scales.size())];
        const Osy a = ScaledPoint(scale);
        const TSegment s1(a, Beside(a, scale), Pick(3) == 0 ? AnyAngle() : 0);
        if (s1.A == s1.B) {
            continue;
        }
        Osy from = Pick(2) == 0 ? s1.A : s1.B;
        if (Pick(3) == 0) {
            ArcMidPoint(s1.A, s1.B, s1.Alfa, from);
        }
        const Extended size = std::max({std::fabs(from.x), std::fabs(from.y), scale});
        const Extended gap = Gaps[Pick(Gaps.size())] * Epsilon + Uniform(0, 4) * 1e-12L * size;
        const Extended dir = Pick(2) == 0 ? HalfPi * Pick(4) : Uniform(0, TwoPi);
        const Osy start = PolarOsy(from, gap, dir);
        const Osy end = PolarOsy(start, scale * Uniform(0.01L, 1), dir + Uniform(-1.4L, 1.4L));
        const TSegment s2(start, end, Pick(3) == 0 ? Uniform(-3, 3) : 0);
        for (const bool swap : {false, true}) {
            const TSegment& u = swap ? s2 : s1;
            const TSegment& v = swap ? s1 : s2;
            Osy i1;
            Osy i2;
            const int n = IntersectSegmentsPlain(u.A, u.B, u.Alfa, v.A, v.B, v.Alfa, i1, i2);
            if (ReachApart(u, v)) {
                EXPECT_EQ(n, 0) << Describe(u) << " / " << Describe(v);
                ++apart;
            }
            met += n > 0 && gap > Epsilon / 2 ? 1 : 0;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(apart, 5000);
    EXPECT_GT(met, 2000);
}

// Pairs of straight segments with an end in common, every way round, leaving it at angles
// from exactly the same direction through nearly collinear and running back to clearly apart,
// some only a few Epsilon long, some far from the origin, some with the other ends within
// Epsilon: wherever the shortcut claims the single meeting point, the rules as written must
// report that point alone.
TEST_F(SegmentFastPathTest, CommonEndShortcutMatchesThePlainRules) {
    static constexpr std::array<Extended, 8> Lengths = {2e-9L, 5e-9L, 1e-8L, 1e-3L,
                                                        1,     7,     1e4L,  3e9L};
    static constexpr std::array<Extended, 6> Scales = {1, 1e3L, 1e5L, 9e5L, 1e7L, 1e10L};
    int claimed = 0;
    int declined = 0;
    for (int t = 0; t < 60000; ++t) {
        const Extended scale = Scales[Pick(Scales.size())];
        const Osy c = GridOrScaledPoint(scale);
        const Extended dir = Uniform(0, TwoPi);
        const Osy q1 = PolarOsy(c, Lengths[Pick(Lengths.size())], dir);
        const Extended turn = Pick(4) == 0 ? Uniform(-Pi, Pi) : EndTurns[Pick(EndTurns.size())];
        Osy q2 = PolarOsy(c, Lengths[Pick(Lengths.size())], dir + turn);
        if (Pick(6) == 0) {
            q2 = {q1.x + Uniform(-1, 1) * Epsilon, q1.y}; // the other ends within Epsilon too
        }
        // Which ends are common: 0 both starts, 1 both ends, 2 end on start, 3 start on end.
        const int way = Pick(4);
        const TSegment s1 = way == 0 || way == 3 ? TSegment(c, q1, 0) : TSegment(q1, c, 0);
        const TSegment s2 = way == 0 || way == 2 ? TSegment(c, q2, 0) : TSegment(q2, c, 0);
        Osy common;
        if (!MeetOnlyAtCommonEnd(s1, s2, common)) {
            ++declined;
            continue;
        }
        ++claimed;
        const std::string what = Describe(s1) + " / " + Describe(s2);
        EXPECT_EQ(common, c) << what;
        Osy i1;
        Osy i2;
        ASSERT_EQ(IntersectSegmentsPlain(s1.A, s1.B, 0, s2.A, s2.B, 0, i1, i2), 1) << what;
        if (way == 1) {
            EXPECT_LE(std::fabs(i1.x - c.x), CommonEndSlack) << what;
            EXPECT_LE(std::fabs(i1.y - c.y), CommonEndSlack) << what;
        } else {
            EXPECT_EQ(i1, c) << what;
        }
        if (HasFailure()) {
            return;
        }
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(claimed, 12000);
    EXPECT_GT(declined, 10000);
}

// Straight segments joined within Epsilon, or a hair beyond it, the way the neighbours of a
// polyline and the corners of a traced offset meet: end on start, start on end, or both (two
// segments closing a loop); and ends or starts in common. Their directions run from the same
// through nearly collinear and back over each other to clearly apart, at every scale and length.
// The fast path asks the joint before its rejections, and must still report what the rules as
// written report.
TEST_F(SegmentFastPathTest, JoinedLinesMatchThePlainRules) {
    static constexpr std::array<Extended, 8> Lengths = {2e-9L, 5e-9L, 1e-8L, 1e-3L,
                                                        1,     7,     1e4L,  3e8L};
    static constexpr std::array<Extended, 5> Scales = {1, 1e3L, 1e5L, 1e7L, 1e9L};
    // Moves of the joint, in Epsilon per axis: within the tolerance, on it and just beyond.
    static constexpr std::array<Extended, 9> Gaps = {0,      0.3L, -0.5L, 0.999L, -1,
                                                     1.001L, 1.5L, -2,    4};
    int joined = 0;
    int met = 0;
    for (int t = 0; t < 60000; ++t) {
        const Extended scale = Scales[Pick(Scales.size())];
        const Osy c = GridOrScaledPoint(scale);
        const auto moved = [&](const Osy& p) {
            return Osy{p.x + Gaps[Pick(Gaps.size())] * Epsilon,
                       p.y + Gaps[Pick(Gaps.size())] * Epsilon};
        };
        const Extended dir = Pick(4) == 0 ? HalfPi * Pick(4) : Uniform(0, TwoPi);
        const Osy q1 = PolarOsy(c, Lengths[Pick(Lengths.size())], dir);
        const Extended turn = Pick(4) == 0 ? Uniform(-Pi, Pi) : EndTurns[Pick(EndTurns.size())];
        const Osy q2 = PolarOsy(c, Lengths[Pick(Lengths.size())], dir + turn);
        // Segment 1 ends at c (ways 0, 2, 4) or starts there; segment 2 starts at c (ways 0, 3)
        // or ends there, its other end in way 2 being segment 1's start: a loop of two.
        const int way = Pick(5);
        const bool endsAtC = way % 2 == 0;
        const TSegment s1(endsAtC ? q1 : c, endsAtC ? c : q1, 0);
        const Osy far = moved(way == 2 ? q1 : q2);
        const Osy near = moved(c);
        const TSegment s2(way == 0 || way == 3 ? near : far, way == 0 || way == 3 ? far : near, 0);
        const std::string what = Describe(s1) + " / " + Describe(s2);
        for (const bool swap : {false, true}) {
            const TSegment& u = swap ? s2 : s1;
            const TSegment& v = swap ? s1 : s2;
            Osy i1;
            Osy i2;
            const int n = IntersectSegmentsPlain(u.A, u.B, 0, v.A, v.B, 0, i1, i2);
            Osy f1;
            Osy f2;
            const int m = IntersectSegments(u.A, u.B, 0, v.A, v.B, 0, f1, f2);
            ExpectSameResult(n, i1, i2, m, f1, f2, what);
            const int k = IntersectSegments(u, v, f1, f2);
            ExpectSameResult(n, i1, i2, k, f1, f2, what + ", prepared");
            joined += SamePoint(u.B, v.A) || SamePoint(v.B, u.A) ? 1 : 0;
            met += n > 0 ? 1 : 0;
        }
        if (HasFailure()) {
            return;
        }
    }
    // Joined and loose pairs, meeting and not, must all be common.
    EXPECT_GT(joined, 12000);
    EXPECT_LT(joined, 90000);
    EXPECT_GT(met, 40000);
    EXPECT_LT(met, 115000);
}

// Neighbours of a polyline: a line or an arc ending at the very point where a line or an arc
// starts, at every scale and length. The second one leaves the joint along the first one's
// directions at the joint (its chord, its tangent, straight on or back over it), a hair to
// either side of them or of the joint test's clear angle, or anywhere; arcs from a sliver to
// nearly a full turn, either way round. Where the shortcut says the pair meets only at the
// joint, the rules must report at most that one point.
TEST_F(SegmentFastPathTest, NeighbourJointShortcutMatchesThePlainRules) {
    static constexpr std::array<Extended, 7> Lengths = {2e-9L, 1e-8L, 1e-3L, 1, 7, 1e4L, 3e8L};
    static constexpr std::array<Extended, 5> Scales = {1, 1e3L, 1e5L, 1e7L, 1e9L};
    static constexpr std::array<Extended, 12> Sweeps = {
        1e-9L, 1e-6L, 1e-3L, 0.3L, 1, HalfPi, 3, Pi - 1e-9L, Pi + 1e-9L, 5, 6.2L, TwoPi - 1e-9L};
    static constexpr std::array<Extended, 15> Nudges = {
        0,          1e-15L, -1e-12L, 1e-9L, -1e-7L, 9.99e-7L, -9.99e-7L, 1.001e-6L,
        -1.001e-6L, 1e-6L,  -1e-6L,  3e-6L, -1e-4L, 0.3L,     -2};
    int claimed = 0;
    int twice = 0;
    for (int t = 0; t < 80000; ++t) {
        const Osy joint = GridOrScaledPoint(Scales[Pick(Scales.size())]);
        // 0: line, line; 1: line, arc; 2: arc, line; 3: arc, arc.
        const int kind = Pick(4);
        const bool firstArc = kind >= 2;
        const bool secondArc = kind % 2 == 1;
        const Extended sweep1 =
            firstArc ? (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())] : 0;
        const Extended sweep2 =
            secondArc ? (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())] : 0;
        // Segment 1 arrives at the joint along its chord's direction dir1; its tangent there
        // turns by half its sweep.
        const Extended dir1 = Pick(4) == 0 ? HalfPi * Pick(4) : Uniform(0, TwoPi);
        const Osy start1 = PolarOsy(joint, Lengths[Pick(Lengths.size())], dir1 + Pi);
        // Segment 2 leaves along its chord's direction dir2: along one of segment 1's directions
        // at the joint, or one of those less half its own sweep (its tangent on them), nudged.
        const std::array<Extended, 4> sides = {dir1, dir1 + sweep1 / 2, dir1 + Pi,
                                               dir1 + Pi + sweep1 / 2};
        const Extended along = sides[Pick(sides.size())] + (Pick(2) == 0 ? sweep2 / 2 : 0);
        const Extended dir2 =
            Pick(5) == 0 ? Uniform(0, TwoPi) : along + Nudges[Pick(Nudges.size())];
        const Osy end2 = PolarOsy(joint, Lengths[Pick(Lengths.size())], dir2);
        const TSegment s1(start1, joint, sweep1);
        const TSegment s2(joint, end2, sweep2);
        if (s1.A == s1.B || s2.A == s2.B) {
            continue;
        }
        Osy i1;
        Osy i2;
        const int n = IntersectSegmentsPlain(s1.A, s1.B, s1.Alfa, s2.A, s2.B, s2.Alfa, i1, i2);
        twice += n == 2 ? 1 : 0;
        if (!NeighboursMeetOnlyAtJoint(s1, s2)) {
            continue;
        }
        ++claimed;
        const std::string what = Describe(s1) + " / " + Describe(s2);
        EXPECT_LE(n, 1) << what;
        EXPECT_LE(IntersectSegments(s1, s2, i1, i2), 1) << what;
        if (HasFailure()) {
            return;
        }
    }
    // The shortcut must decide most pairs, and pairs that meet twice must be common.
    EXPECT_GT(claimed, 30000);
    EXPECT_GT(twice, 5000);
}

// Arcs on circles that touch, or nearly: joined at the touching point as the neighbours of a
// traced offset are, and loose; inside and outside each other, a few Epsilon either way of
// touching, on one circle, and anywhere. The bound must never fall below what the rules find,
// and must decide many of the joined pairs.
TEST_F(SegmentFastPathTest, CrossingsAtMostBoundsWhatTheRulesFind) {
    static constexpr std::array<Extended, 11> Nudges = {0,     1, -1, 0.5L, -0.5L, 1.5L,
                                                        -1.5L, 2, -2, 3,    -3};
    int decided = 0;
    int met = 0;
    for (int t = 0; t < 40000; ++t) {
        const Osy c1 = AnyPoint();
        const Extended r1 = Pick(3) == 0 ? Uniform(0.001L, 0.1L) : Uniform(0.1L, 500);
        const Extended at = Uniform(0, TwoPi);
        const Osy touch = PolarOsy(c1, r1, at);
        // Circle 2 touches circle 1 at the point, from inside, outside, or is circle 1 itself;
        // its centre then moved along the line of centres by a few Epsilon.
        const int kind = Pick(4);
        const Extended r2 = kind == 2 ? r1 : Uniform(0.001L, 2 * r1);
        const Extended towards = kind == 0 ? r2 - r1 : (kind == 1 ? r1 + r2 : 0);
        Osy c2 = kind == 3 ? AnyPoint() : PolarOsy(c1, towards, at);
        c2 = PolarOsy(c2, Nudges[Pick(Nudges.size())] * Epsilon, at);
        const Extended sweep1 = (Pick(2) == 0 ? 1 : -1) * Uniform(1e-6L, 6.2L);
        const Extended sweep2 = (Pick(2) == 0 ? 1 : -1) * Uniform(1e-6L, 6.2L);
        // Arc 1 ends where arc 2 starts (the joint), or they start at points of their own.
        const Extended a2 = kind == 3 ? Uniform(0, TwoPi) : DirAngle(c2, touch);
        const Osy start2 = Pick(4) == 0 ? PolarOsy(c2, r2, a2 + Uniform(-1, 1)) : touch;
        const Osy end1 = Pick(4) == 0 ? PolarOsy(c1, r1, at + Uniform(-1, 1)) : start2;
        const TSegment s1(PolarOsy(c1, r1, at - sweep1), end1, sweep1);
        const TSegment s2(start2, PolarOsy(c2, r2, DirAngle(c2, start2) + sweep2), sweep2);
        if (s1.A == s1.B || s2.A == s2.B) {
            continue;
        }
        for (const bool swap : {false, true}) {
            const TSegment& u = swap ? s2 : s1;
            const TSegment& v = swap ? s1 : s2;
            Osy i1;
            Osy i2;
            const int n = IntersectSegmentsPlain(u.A, u.B, u.Alfa, v.A, v.B, v.Alfa, i1, i2);
            const int bound = CrossingsAtMost(u, v);
            EXPECT_LE(n, bound) << Describe(u) << " / " << Describe(v);
            decided += bound <= 1 && u.B == v.A ? 1 : 0;
            met += n;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(decided, 4000);
    EXPECT_GT(met, 40000);
}

// Pairs with an arc placed where its one-sided rejections in double come closest to what the
// rules decide, at every scale: a line or an arc a few Epsilon either side of touching the
// middle of an arc from its bulging side (arcs bulging back towards it too), arcs of one circle
// ending a fraction of Epsilon of angle apart, and loose pairs nearby. Both ways round, the
// prepared segments must give exactly what the rules worked through as written give, and the
// bound on the crossings must hold for arcs whose circles barely cross or touch.
TEST_F(SegmentFastPathTest, ArcRejectionsAtEveryScaleMatchThePlainRules) {
    static constexpr std::array<Extended, 5> Shifts = {0, 1e3L, 1e5L, 1e6L, 1e8L};
    static constexpr std::array<Extended, 6> Radii = {1e-4L, 0.1L, 1, 100, 1e4L, 1e6L};
    static constexpr std::array<Extended, 8> Sweeps = {1e-6L, 1e-3L, 0.1L, 1, 2, 3, Pi, 4};
    static constexpr std::array<Extended, 9> Nudges = {0,    0.5L,  -0.5L, 0.9L, -0.9L,
                                                       1.5L, -1.5L, 4,     -4};
    const auto arc = [](const Osy& c, Extended r, Extended from, Extended sweep) {
        return TSegment(PolarOsy(c, r, from), PolarOsy(c, r, from + sweep), sweep);
    };
    int met = 0;
    int twice = 0;
    int loose = 0;
    for (int t = 0; t < 40000; ++t) {
        const Extended shift = Shifts[Pick(Shifts.size())];
        const Osy c{shift + Uniform(-2, 2), shift / 3 + Uniform(-2, 2)};
        const Extended r = Radii[Pick(Radii.size())] * Uniform(0.5L, 2);
        const Extended sweep = (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())];
        const Extended from = Pick(4) == 0 ? HalfPi * Pick(4) : Uniform(0, TwoPi);
        const TSegment s1 = arc(c, r, from, sweep);
        // The middle of arc 1 and the outward direction there.
        const Extended mid = from + sweep / 2;
        const Osy top = PolarOsy(c, r, mid);
        const Extended nudge = Nudges[Pick(Nudges.size())] * Epsilon;
        const Extended r2 = Radii[Pick(Radii.size())] * Uniform(0.5L, 2);
        const Extended sweep2 = (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())];
        std::optional<TSegment> s2;
        switch (Pick(5)) {
        case 0: { // a line along the tangent at the middle, moved out or in by the nudge
            const Osy p = PolarOsy(top, nudge, mid);
            const Extended half = r * Uniform(0.01L, 3);
            s2.emplace(PolarOsy(p, half, mid + HalfPi), PolarOsy(p, half, mid - HalfPi), 0);
            break;
        }
        case 1: { // an arc outside, touching the middle from beyond, bulging back towards it
            const Osy c2 = PolarOsy(c, r + r2 + nudge, mid);
            s2 = arc(c2, r2, mid + Pi - sweep2 / 2, sweep2);
            break;
        }
        case 2: { // an arc inside or around, touching the middle from within
            const Osy c2 = PolarOsy(c, r - r2 + nudge, mid);
            s2 = arc(c2, r2, mid - sweep2 / 2, sweep2);
            break;
        }
        case 3: { // the same circle, from a fraction of Epsilon of angle beyond arc 1's end
            const Extended gap = Nudges[Pick(Nudges.size())] * Epsilon;
            s2 = arc(c, r, from + sweep + std::copysign(gap, sweep), sweep2);
            break;
        }
        default: { // a segment of its own somewhere near
            const Osy p = PolarOsy(top, r * Uniform(-3, 3), Uniform(0, TwoPi));
            const Osy q = PolarOsy(p, r * Uniform(0.001L, 4), Uniform(0, TwoPi));
            s2.emplace(p, q, Pick(3) == 0 ? 0 : Uniform(-3.2L, 3.2L));
            ++loose;
            break;
        }
        }
        if (s1.A == s1.B || s2->A == s2->B) {
            continue;
        }
        for (const bool swap : {false, true}) {
            const TSegment& u = swap ? *s2 : s1;
            const TSegment& v = swap ? s1 : *s2;
            const std::string what = Describe(u) + " / " + Describe(v);
            Osy i1;
            Osy i2;
            const int n = ExpectPreparedAsPlain(u, v, what, i1, i2);
            EXPECT_LE(n, CrossingsAtMost(u, v)) << what;
            met += n > 0 ? 1 : 0;
            twice += n == 2 ? 1 : 0;
        }
        if (HasFailure()) {
            return;
        }
    }
    // Both outcomes must be common, or the comparison proves little.
    EXPECT_GT(met, 20000);
    EXPECT_GT(80000 - met, 20000);
    EXPECT_GT(loose, 5000);
    EXPECT_GT(twice, 5000);
}

// Arcs of crossing circles whose ends lie at, just short of or just past the circles' crossings,
// seen from either centre: a crossing on one arc and off the other, on both or on neither, and
// now and then arcs joined at a crossing. The fast path tries the second arc only for crossings
// on the first.
TEST_F(SegmentFastPathTest, ArcsEndingAtTheirCirclesCrossingsMatchThePlainRules) {
    // Ends off a crossing, in units of Epsilon of length along the arc, and as angles.
    static constexpr std::array<Extended, 7> LengthNudges = {0, 0.5L, -0.5L, 2, -2, 1e3L, -1e3L};
    static constexpr std::array<Extended, 5> AngleNudges = {1e-12L, -1e-12L, 0.3L, -0.3L, 2};
    static constexpr std::array<Extended, 6> Sweeps = {1e-4L, 0.2L, 1, 2.5L, Pi, 5};
    // An arc on the circle about c of radius r from near one of the crossings seen at angles
    // t[0] and t[1], over a sweep from the table either way.
    const auto arcNear = [&](const Osy& c, Extended r, const Extended(&t)[2]) {
        const Extended nudge = Pick(2) == 0 ? LengthNudges[Pick(LengthNudges.size())] * Epsilon / r
                                            : AngleNudges[Pick(AngleNudges.size())];
        const Extended sweep = (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())];
        const Extended from = t[Pick(2)] + nudge;
        // Half the time the crossing is the end, not the start.
        return Pick(2) == 0 ? TSegment(PolarOsy(c, r, from), PolarOsy(c, r, from + sweep), sweep)
                            : TSegment(PolarOsy(c, r, from - sweep), PolarOsy(c, r, from), sweep);
    };
    int met = 0;
    int joined = 0;
    for (int t = 0; t < 30000; ++t) {
        const Extended scale = AnyShapeScale();
        const Osy c1 = CentreAt(scale);
        const Extended r1 = scale * Uniform(0.2L, 2);
        const Extended r2 = scale * Uniform(0.2L, 2);
        // Centres apart by a distance strictly between |r1 - r2| and r1 + r2.
        const Extended d =
            std::fabs(r1 - r2) + (r1 + r2 - std::fabs(r1 - r2)) * Uniform(0.02L, 0.98L);
        const Extended phi = Uniform(0, TwoPi);
        const Osy c2 = PolarOsy(c1, d, phi);
        const Extended beta1 = std::acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1));
        const Extended beta2 = std::acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2));
        const Extended seen1[2] = {phi - beta1, phi + beta1};
        const Extended seen2[2] = {phi + Pi + beta2, phi + Pi - beta2};
        const TSegment s1 = arcNear(c1, r1, seen1);
        std::optional<TSegment> s2;
        if (Pick(8) == 0) {
            // Leaving arc 1's end, or arriving at its start, along circle 2.
            const bool atEnd = Pick(2) == 0;
            const Extended sweep = (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())];
            const Extended from = DirAngle(c2, atEnd ? s1.B : s1.A);
            const Osy other = PolarOsy(c2, r2, atEnd ? from + sweep : from - sweep);
            s2.emplace(atEnd ? s1.B : other, atEnd ? other : s1.A, sweep);
            ++joined;
        } else {
            s2 = arcNear(c2, r2, seen2);
        }
        if (s1.A == s1.B || s2->A == s2->B) {
            continue;
        }
        met += ExpectBothWaysAsPlain(s1, *s2);
        if (HasFailure()) {
            return;
        }
    }
    // Both outcomes must be common, or the comparison proves little.
    EXPECT_GT(met, 15000);
    EXPECT_GT(60000 - met, 15000);
    EXPECT_GT(joined, 2000);
}

// Arcs joined end to start at a crossing (or the touching point) of their circles, the circles
// crossing at every angle from nearly touching to nearly one inside the other, at every scale,
// far from the origin and beside radii a million times larger, taken either way round: the fast
// path tells the candidate at the joint from the joint's side of the centres' line where the
// round-off leaves no doubt, and works the points out as the rules do where it does not.
TEST_F(SegmentFastPathTest, JoinedArcsOfCrossingCirclesMatchThePlainRules) {
    // Where the centres' distance lies between |r1 - r2| and r1 + r2.
    static constexpr std::array<Extended, 11> Fractions = {
        0, 1e-12L, 1e-8L, 1e-4L, 0.02L, 0.5L, 0.98L, 1 - 1e-4L, 1 - 1e-8L, 1 - 1e-12L, 1};
    static constexpr std::array<Extended, 6> Sweeps = {1e-6L, 0.01L, 0.5L, 2, Pi, 5};
    const auto sweep = [&] { return (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())]; };
    int twice = 0;
    for (int t = 0; t < 20000; ++t) {
        const Extended scale = AnyShapeScale();
        const Osy c1 = CentreAt(scale);
        const Extended r1 = scale * Uniform(0.2L, 2) * (Pick(6) == 0 ? 1e6L : 1);
        const Extended r2 = scale * Uniform(0.2L, 2);
        const Extended d =
            std::fabs(r1 - r2) + (r1 + r2 - std::fabs(r1 - r2)) * Fractions[Pick(Fractions.size())];
        const Extended phi = Uniform(0, TwoPi);
        const Osy c2 = PolarOsy(c1, d, phi);
        const Extended c = std::clamp((d * d + r1 * r1 - r2 * r2) / (2 * d * r1), -1.0L, 1.0L);
        const Extended x = phi + (Pick(2) == 0 ? 1 : -1) * std::acos(c);
        const Osy joint = PolarOsy(c1, r1, x);
        const Extended sweep1 = sweep();
        const Extended sweep2 = sweep();
        const TSegment s1(PolarOsy(c1, r1, x - sweep1), joint, sweep1);
        const TSegment s2(joint, PolarOsy(c2, r2, DirAngle(c2, joint) + sweep2), sweep2);
        if (s1.A == s1.B || s2.A == s2.B) {
            continue;
        }
        twice += ExpectBothWaysAsPlain(s1, s2, 2);
        if (HasFailure()) {
            return;
        }
    }
    // Joined arcs meet at the joint; a second crossing on both arcs must be common too.
    EXPECT_GT(twice, 2000);
}

// Lines crossing arcs where the arcs end: the crossing's polar angle at, just within and just
// beyond the arc's tolerance of its ends, also across the start of the turn, and lines through
// or a hair beside the centre, whose crossings are seen along the line or a hair below a full
// turn from it, at every scale. The fast path decides the sweep in double where it may.
TEST_F(SegmentFastPathTest, LineCrossingsAtArcEndsMatchThePlainRules) {
    // Ends off the crossing in units of the tolerance there (Epsilon of length along the arc).
    static constexpr std::array<Extended, 9> Nudges = {
        0, 1, -1, 1 + 1e-6L, -1 - 1e-6L, 1 - 1e-6L, -1 + 1e-6L, 300, -300};
    static constexpr std::array<Extended, 5> Sweeps = {1e-4L, 0.2L, 1, 2.5L, 5};
    // Of the line from the centre: through it, or beside it by a hair, or well away.
    static constexpr std::array<Extended, 6> Offsets = {0, 1e-17L, -1e-17L, 1e-15L, -4e-16L, 0.5L};
    int met = 0;
    for (int t = 0; t < 30000; ++t) {
        const Extended scale = AnyShapeScale();
        const Osy c = CentreAt(scale);
        const Extended r = scale * Uniform(0.2L, 2);
        // The line's direction, often along an axis, and its distance from the centre.
        const Extended dir = Pick(3) == 0 ? HalfPi * Pick(4) : Uniform(0, TwoPi);
        const Extended off =
            r * Offsets[Pick(Offsets.size())] * (Pick(4) == 0 ? Uniform(0, 1.9L) : 1);
        const Osy foot = PolarOsy(c, off, dir + HalfPi);
        const Extended half = std::sqrt(r * r - off * off);
        // The crossing on the far or the near side, and the arc ending (or starting) at its polar
        // angle moved by the nudge.
        const Extended seen = DirAngle(c, PolarOsy(foot, Pick(2) == 0 ? half : -half, dir));
        const Extended tol = r > 1 ? Epsilon / r : Epsilon;
        const Extended end = seen + Nudges[Pick(Nudges.size())] * tol;
        const Extended sweep = (Pick(2) == 0 ? 1 : -1) * Sweeps[Pick(Sweeps.size())];
        const bool crossingEnds = Pick(2) == 0;
        const Extended from = crossingEnds ? end - sweep : end;
        const TSegment arc(PolarOsy(c, r, from), PolarOsy(c, r, from + sweep), sweep);
        // The line through both crossings, reaching past them or stopping short of one.
        const Extended reach = half * (Pick(3) == 0 ? Uniform(0.1L, 0.99L) : Uniform(1.01L, 3));
        const TSegment line(PolarOsy(foot, -reach, dir),
                            PolarOsy(foot, half * Uniform(1.01L, 3), dir), 0);
        if (arc.A == arc.B || line.A == line.B) {
            continue;
        }
        met += ExpectBothWaysAsPlain(line, arc);
        if (HasFailure()) {
            return;
        }
    }
    // Both outcomes must be common, or the comparison proves little.
    EXPECT_GT(met, 15000);
    EXPECT_GT(60000 - met, 10000);
}

TEST_F(SegmentFastPathTest, NearnessAgreesWithTheProjections) {
    // Grid points and limits of whole and half millimetres put many feet and distances exactly
    // on the boundaries that the decisions must leave to the projections.
    int decided = 0;
    for (int t = 0; t < 60000; ++t) {
        const TSegment s(AnyPoint(), AnyPoint(), AnyAngle());
        if (s.A == s.B) {
            continue; // an arc between coincident points has no centre
        }
        const Osy p = AnyPoint();
        const Extended limit = Pick(2) == 0 ? Pick(7) / Extended(2) : Uniform(0, 3);
        Extended d = 0;
        Osy near;
        const bool within = s.Straight ? ProjectToLine(p, s.A, s.B, d, near)
                                       : ProjectToArc(p, s.A, s.B, s.Alfa, d, near);
        const TNearness n =
            s.Straight ? LineNearness(p, s.A, s.B, limit) : ArcNearness(p, s, limit);
        const std::string what = Describe(s) + " from " + Describe(p);
        if (n == TNearness::Outside) {
            EXPECT_FALSE(within) << what;
        } else if (n != TNearness::Unclear) {
            EXPECT_TRUE(within) << what;
            EXPECT_EQ(d < limit, n == TNearness::Nearer) << what;
        }
        // An arc is always decided; a line only where its foot and distance are clear.
        EXPECT_TRUE(s.Straight || n != TNearness::Unclear) << what;
        decided += n == TNearness::Unclear ? 0 : 1;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(decided, 50000);
}

TEST_F(SegmentFastPathTest, DoubleMidpointsHoldTheirBound) {
    int bounded = 0;
    for (int t = 0; t < 40000; ++t) {
        const Extended scale = AnyScale(-7, 15);
        const Osy a = ScaledPoint(scale);
        // Ends far apart, close together, or a few units of their last place apart.
        Osy b = Beside(a, scale);
        if (Pick(4) == 0) {
            b = {std::nextafter(a.x, Extended(Pick(2) == 0 ? 1e300 : -1e300)), a.y};
        }
        const Extended alfa = Pick(3) == 0 ? Uniform(-3.2L, 3.2L) : AnyAngle();
        const std::optional<TBoundedPointD> d = ArcMidPointD(a, b, alfa);
        const std::string what = Describe(a) + "->" + Describe(b) + " " +
                                 std::to_string(static_cast<double>(alfa)) + " at " +
                                 std::to_string(static_cast<double>(scale));
        EXPECT_EQ(d.has_value(), std::fabs(alfa) <= MidPointDMaxSweep) << what;
        if (!d || (!IsStraight(alfa) && a == b)) {
            continue; // an arc between coincident points has no midpoint to compare
        }
        Osy m;
        ArcMidPoint(a, b, alfa, m);
        EXPECT_LE(std::fabs(m.x - d->P.x), d->Err) << what;
        EXPECT_LE(std::fabs(m.y - d->P.y), d->Err) << what;
        ++bounded;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(bounded, 25000);
    const Extended huge = 1e308L * 100;
    EXPECT_FALSE(ArcMidPointD({huge, 0}, {0, 0}, 0).has_value());
}

TEST_F(SegmentFastPathTest, SureFarNearnessMeansTheFullTestSaysFarther) {
    // Points placed about the limit from a segment's line or circle, beside its ends, beyond
    // them along the line or the circle by fractions of Epsilon, near a centre; each stood for
    // by a double point up to its bound away. Wherever the double bound is sure, the full test
    // must say the point is not nearer.
    static constexpr std::array<double, 13> Offsets = {
        0, 1e-15, -1e-15, 1e-12, -1e-12, 1e-9, -1e-9, 1e-6, -1e-6, 0.01, -0.01, 0.5, -0.5};
    static constexpr std::array<double, 9> Along = {-3, -1.5, -0.9, -0.5, 0, 0.5, 0.9, 1.5, 3};
    int sure = 0;
    int unsure = 0;
    int nearer = 0;
    for (int t = 0; t < 120000; ++t) {
        const Extended scale = AnyScale(-6, 13);
        const Osy a = ScaledPoint(scale);
        Osy b = Beside(a, scale);
        if (Pick(8) == 0) { // a line or arc barely longer than Epsilon, or shorter
            b = {a.x + Epsilon * Uniform(0, 4), a.y + Epsilon * Uniform(-2, 2)};
        }
        const TSegment s(a, b, Pick(2) == 0 ? 0 : AnyAngle());
        if (s.A == s.B) {
            continue;
        }
        const Extended limit = Pick(10) == 0 ? -scale * Uniform(0, 1) : scale * Uniform(0.001L, 2);
        const Extended dist = std::max<Extended>(limit, 0) * (1 + Offsets[Pick(Offsets.size())]) +
                              Offsets[Pick(Offsets.size())] * Epsilon;
        Osy p;
        const int kind = Pick(4);
        if (kind == 3) { // beside an end, in any direction
            p = PolarOsy(Pick(2) == 0 ? s.A : s.B, dist, Uniform(0, TwoPi));
        } else if (s.Straight) {
            // Along the line in units of its length, or just beyond an end by up to 2 Epsilon.
            const Extended len = Dist(s.A, s.B);
            const Extended at = kind == 0 ? Along[Pick(Along.size())] * len
                                          : (Pick(2) == 0 ? 0 : len) + Epsilon * Uniform(-2, 2);
            const Extended dir = DirAngle(s.A, s.B);
            p = PolarOsy(PolarOsy(s.A, at, dir), Pick(2) == 0 ? dist : -dist, dir + HalfPi);
        } else {
            // On the circle's radius through a point of the sweep, beyond it, or an Epsilon of
            // angle about an end; or near the centre.
            const TArcGeom& g = s.Arc();
            const Extended from = s.Alfa > 0 ? g.S : g.E;
            const Extended sweep = std::fabs(s.Alfa);
            const Extended phi =
                kind == 0 ? from + Along[Pick(Along.size())] * sweep
                          : (Pick(2) == 0 ? from : from + sweep) + Epsilon * Uniform(-3, 3);
            const Extended r = Pick(5) == 0 ? dist : g.R + (Pick(2) == 0 ? dist : -dist);
            p = PolarOsy(g.C, r, phi);
        }
        // The double point: rounded, and moved within its bound, which is now tight, now wide.
        TBoundedPointD m{{static_cast<double>(p.x), static_cast<double>(p.y)}, 0};
        m.Err = Pick(2) == 0 ? 1e-13 * (std::fabs(m.P.x) + std::fabs(m.P.y))
                             : static_cast<double>(scale) * (Pick(2) == 0 ? 1e-9 : 1e-6);
        m.Err += 1e-300;
        const double u = Uniform(-0.7L, 0.7L) * m.Err;
        const double v = Uniform(-0.7L, 0.7L) * m.Err;
        m.P = {m.P.x + u, m.P.y + v};
        const bool full = SegmentNearer(p, s, limit);
        const std::string what = Describe(s) + " from " + Describe(p) + " within " +
                                 std::to_string(limit) + ", bound " + std::to_string(m.Err);
        if (SurelyNotNearer(m, s, limit)) {
            EXPECT_FALSE(full) << what;
            ++sure;
        } else {
            ++unsure;
        }
        EXPECT_FALSE(SurelyNotNearerPoint(m, s.B, limit) && Dist(p, s.B) < limit) << what;
        nearer += full ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // Each answer must be common, or the comparison proves little.
    EXPECT_GT(sure, 20000);
    EXPECT_GT(unsure, 20000);
    EXPECT_GT(nearer, 20000);
}

TEST_F(SegmentFastPathTest, LoopTestMatchesTheScanOfEveryPair) {
    int crossing = 0;
    for (int t = 0; t < 600; ++t) {
        Adresa a = nullptr;
        switch (t % 4) {
        case 0:
            a = Star(3 + Pick(80));
            break;
        case 1:
            a = Gear(3 + Pick(25));
            break;
        default:
            a = Walk(3 + Pick(70), t % 4 == 2);
            break;
        }
        const std::size_t n = AsPline(a)->V.size();
        std::vector<std::pair<TBoxXY, std::size_t>> everywhere;
        for (std::size_t k = 0; k < n; ++k) {
            everywhere.push_back({{{-Everywhere, -Everywhere}, {Everywhere, Everywhere}}, k});
        }
        const TBoxIndex all(everywhere);
        Osy p1;
        Osy p2;
        TSegRef ref = 0;
        const int expected = TEnPline::LoopTestIndexed(a, &all, 0, p1, p2, ref);
        Osy q1;
        Osy q2;
        TSegRef got = 0;
        const int found = TEnPline::LoopTest(a, q1, q2, got);
        const std::string what =
            "shape " + std::to_string(t) + ", " + std::to_string(n) + " segments";
        ExpectSameResult(expected, p1, p2, found, q1, q2, what);
        EXPECT_EQ(ref, got) << what;
        // On segments prepared beforehand, through the grid of their boxes.
        const TPreparedSegments prep(*AsPline(a));
        const int prepared = TEnPline::LoopTestPrepared(a, prep, q1, q2, got);
        ExpectSameResult(expected, p1, p2, prepared, q1, q2, what + ", prepared");
        EXPECT_EQ(ref, got) << what << ", prepared";
        // With the arcs' reach boxes, their geometry worked out only where a pair needs it.
        const TPreparedSegments reach(*AsPline(a), TPreparedSegments::TReachBoxes{});
        const int reached = TEnPline::LoopTestPrepared(a, reach, q1, q2, got);
        ExpectSameResult(expected, p1, p2, reached, q1, q2, what + ", reach boxes");
        EXPECT_EQ(ref, got) << what << ", reach boxes";
        crossing += expected > 0 ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(crossing, 100);
    EXPECT_LT(crossing, 500);
}

// A single polyline has nothing to be cut with: the mutual cutting only moves it behind the
// other records, unchanged; two crossing ones are still cut.
TEST_F(SegmentFastPathTest, MutualCuttingOfOnePolylineOnlyMovesIt) {
    const std::vector<TVertex> square = {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 0}}};
    Adresa pline = Make({0, 0}, square);
    Adresa point = EntNewPoint(1, {5, 5});
    ListAppend(point, First, Last);
    TEnPline::PlineTrunc(First, Last);
    ASSERT_EQ(ListCount(First), 2);
    EXPECT_EQ(First, point);
    EXPECT_EQ(Last, pline);
    EXPECT_EQ(AsPline(pline)->V, square);

    Make({5, -5}, {{0, {5, 15}}});
    TEnPline::PlineTrunc(First, Last);
    // The line crosses the bottom and the top of the square at (5, 0) and (5, 10): both fall
    // into three pieces at those points.
    EXPECT_EQ(ListCount(First), 1 + 3 + 3);
}

} // namespace
