#include "model/PlineOffset.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/PlineTestShapes.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using PlineTest::Reversed;
using PlineTest::Shape;
using PlineTest::Straight;

constexpr Extended GeoTol = 1e-6L;
// Points sampled along each result segment for the distance check.
constexpr int SamplesPerSegment = 16;

// Centre and radius of an arc, worked out here from the chord (not by the kernel).
struct Circle {
    Osy C;
    Extended R = 0;
};

Circle ArcCircle(const Osy& a, const Osy& b, Extended alfa) {
    const Extended chord = std::hypot(b.x - a.x, b.y - a.y);
    const Extended r = chord / (2 * std::sin(std::fabs(alfa) / 2));
    const Extended toCentre = chord / 2 / std::tan(alfa / 2); // signed: left for alfa > 0
    const Osy m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const Osy n{-(b.y - a.y) / chord, (b.x - a.x) / chord};
    return {{m.x + n.x * toCentre, m.y + n.y * toCentre}, r};
}

Extended Norm(Extended a) {
    a = std::fmod(a, TwoPi);
    return a < 0 ? a + TwoPi : a;
}

// Distance from P to the segment a -> b with angle alfa.
Extended SegDist(const Osy& p, const Osy& a, const Osy& b, Extended alfa) {
    if (std::fabs(alfa) <= Epsilon) {
        const Extended dx = b.x - a.x;
        const Extended dy = b.y - a.y;
        const Extended l2 = dx * dx + dy * dy;
        Extended t = l2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
        t = std::clamp<Extended>(t, 0, 1);
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    }
    const Circle c = ArcCircle(a, b, alfa);
    const Extended s = std::atan2(a.y - c.C.y, a.x - c.C.x);
    const Extended th = std::atan2(p.y - c.C.y, p.x - c.C.x);
    const Extended along = alfa > 0 ? Norm(th - s) : Norm(s - th);
    if (along <= std::fabs(alfa)) {
        return std::fabs(std::hypot(p.x - c.C.x, p.y - c.C.y) - c.R);
    }
    return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
}

Extended ShapeDist(const Shape& s, const Osy& p) {
    Extended best = 1e30L;
    Osy q = s.start;
    for (const TVertex& v : s.v) {
        best = std::min(best, SegDist(p, q, v.P, v.Angle));
        q = v.P;
    }
    return best;
}

// The point at fraction u along the segment a -> b with angle alfa.
Osy SegPoint(const Osy& a, const Osy& b, Extended alfa, Extended u) {
    if (std::fabs(alfa) <= Epsilon) {
        return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
    }
    const Circle c = ArcCircle(a, b, alfa);
    const Extended s = std::atan2(a.y - c.C.y, a.x - c.C.x) + u * alfa;
    return {c.C.x + c.R * std::cos(s), c.C.y + c.R * std::sin(s)};
}

Extended ShapeLength(const Shape& s) {
    Extended l = 0;
    Osy q = s.start;
    for (const TVertex& v : s.v) {
        l += std::fabs(v.Angle) <= Epsilon ? std::hypot(v.P.x - q.x, v.P.y - q.y)
                                           : ArcCircle(q, v.P, v.Angle).R * std::fabs(v.Angle);
        q = v.P;
    }
    return l;
}

// The closed outline walked from its vertex k.
Shape StartingAt(const Shape& s, std::size_t k) {
    Shape r{s.v[k].P, {}};
    for (std::size_t i = 1; i <= s.v.size(); ++i) {
        r.v.push_back(s.v[(k + i) % s.v.size()]);
    }
    return r;
}

Shape Rect(Extended x0, Extended y0, Extended w, Extended h) {
    return Straight({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}});
}

Shape RoundedRect(Extended w, Extended h, Extended r) {
    return {{r, 0},
            {{0, {w - r, 0}},
             {HalfPi, {w, r}},
             {0, {w, h - r}},
             {HalfPi, {w - r, h}},
             {0, {r, h}},
             {HalfPi, {0, h - r}},
             {0, {0, r}},
             {HalfPi, {r, 0}}}};
}

Shape CircleShape(Extended r) {
    return {{r, 0}, {{HalfPi, {0, r}}, {HalfPi, {-r, 0}}, {HalfPi, {0, -r}}, {HalfPi, {r, 0}}}};
}

// A convex pentagon (0,0), (50,0), (100, 50 tan t), (100,30), (0,30): counter-clockwise, with a
// corner of turn t at (50, 0) and turns of 80 degrees or more elsewhere.
Shape ShallowCorner(Extended t) {
    return Straight({{0, 0}, {50, 0}, {100, 50 * std::tan(t)}, {100, 30}, {0, 30}, {0, 0}});
}

Extended Deg(Extended d) {
    return d * Pi / 180;
}

struct Expect {
    std::size_t segments;
    Extended area; // of a counter-clockwise source; the sign follows the source
    Extended length;
    Osy lo;
    Osy hi;
};

struct Case {
    std::string name;
    Shape shape;
    Extended dist;
    bool inside;
    std::optional<Expect> result; // nullopt: no offset
    Extended sharpTurn = 0;       // largest corner turn kept sharp (points up to d / cos(t/2))
};

// Offset of a convex polygon outwards by d: every corner rounded but one of turn t kept sharp.
Expect ConvexOutwards(const Shape& s, Extended d, Extended sharpT, std::size_t segments, Osy lo,
                      Osy hi) {
    const Extended a = PlineTest::SignedArea(s.start, s.v);
    const Extended p = ShapeLength(s);
    const Extended arcs = TwoPi - sharpT;
    return {segments, a + p * d + d * d * (arcs / 2 + std::tan(sharpT / 2)),
            p + d * arcs + 2 * d * std::tan(sharpT / 2), lo, hi};
}

// Offset of a convex polygon inwards by d where no edge vanishes: every edge moves in by d and
// each corner of turn t loses 2 d tan(t/2) of length and d^2 tan(t/2) of area less.
Expect ConvexInwards(const Shape& s, Extended d, const std::vector<Extended>& turns, Osy lo,
                     Osy hi) {
    Extended sumTan = 0;
    for (Extended t : turns) {
        sumTan += std::tan(t / 2);
    }
    const Extended a = PlineTest::SignedArea(s.start, s.v);
    const Extended p = ShapeLength(s);
    return {turns.size(), a - p * d + d * d * sumTan, p - 2 * d * sumTan, lo, hi};
}

std::vector<Case> ClosedCases() {
    std::vector<Case> c = {
        {"square in by 1", Rect(0, 0, 10, 10), 1, true, Expect{4, 64, 32, {1, 1}, {9, 9}}},
        {"square in by 4.9", Rect(0, 0, 10, 10), 4.9L, true,
         Expect{4, 0.04L, 0.8L, {4.9L, 4.9L}, {5.1L, 5.1L}}},
        {"square in by 5", Rect(0, 0, 10, 10), 5, true, std::nullopt},
        {"square out by 1", Rect(0, 0, 10, 10), 1, false,
         Expect{8, 100 + 40 + Pi, 40 + TwoPi, {-1, -1}, {11, 11}}},
        {"circle in by 2", CircleShape(5), 2, true, Expect{4, 9 * Pi, 6 * Pi, {-3, -3}, {3, 3}}},
        {"circle out by 2", CircleShape(5), 2, false,
         Expect{4, 49 * Pi, 14 * Pi, {-7, -7}, {7, 7}}},
        {"circle in past its centre", CircleShape(3), 4, true, std::nullopt},
        {"rounded rectangle in by 1", RoundedRect(20, 10, 2), 1, true,
         Expect{8, 18 * 8 - (4 - Pi), 2 * (18 + 8) - 8 + TwoPi, {1, 1}, {19, 9}}},
        // The corner arcs of radius 2 collapse past their centres: what is left is the
        // rectangle of sharp corners 3 inside.
        {"rounded rectangle in past the arc centres", RoundedRect(20, 10, 2), 3, true,
         Expect{4, 14 * 4, 2 * (14 + 4), {3, 3}, {17, 7}}},
        {"rounded rectangle out by 1", RoundedRect(20, 10, 2), 1, false,
         Expect{
             8, 22 * 12 - 4 * (9 - 9 * Pi / 4), 2 * (22 + 12) - 24 + 6 * Pi, {-1, -1}, {21, 11}}},
        {"pentagon in by 1", ShallowCorner(Deg(10)), 1, true,
         ConvexInwards(ShallowCorner(Deg(10)), 1, {Deg(10), Deg(80), HalfPi, HalfPi, HalfPi},
                       {1, 1}, {99, 29})},
    };
    // Convex pentagons: the offset lines of the 10 degree corner meet once lengthened; the
    // 20 degree corner gets an arc like the others.
    c.push_back({"shallow 10 degree corner out by 1", ShallowCorner(Deg(10)), 1, false,
                 ConvexOutwards(ShallowCorner(Deg(10)), 1, Deg(10), 9, {-1, -1}, {101, 31}),
                 Deg(10)});
    c.push_back({"20 degree corner out by 1", ShallowCorner(Deg(20)), 1, false,
                 ConvexOutwards(ShallowCorner(Deg(20)), 1, 0, 10, {-1, -1}, {101, 31})});
    return c;
}

class PlineOffsetTest : public LumenarchTest {
protected:
    void TearDown() override {
        ListFree(First, Last);
        ListFree(OffFirst, OffLast);
        LumenarchTest::TearDown();
    }

    Adresa Add(const Shape& s) {
        Adresa a = EntNewPline(3, s.start, s.v);
        ListAppend(a, First, Last);
        TEnPline::FindDir(a);
        return a;
    }

    static Shape ShapeOf(Adresa a) { return {AsPline(a)->Start, AsPline(a)->V}; }

    // Every sampled point of the result lies at the offset distance from the source, or up to
    // d / cos(t/2) near a corner kept sharp, and nowhere nearer.
    static void ExpectAtDistance(const Shape& src, Adresa off, Extended d, Extended sharpTurn) {
        const Extended far = d / std::cos(sharpTurn / 2) + GeoTol;
        const TPlineRec& p = *AsPline(off);
        Osy q = p.Start;
        for (const TVertex& v : p.V) {
            for (int i = 0; i <= SamplesPerSegment; ++i) {
                const Osy pt = SegPoint(q, v.P, v.Angle, Extended(i) / SamplesPerSegment);
                const Extended dist = ShapeDist(src, pt);
                EXPECT_GE(dist, d - GeoTol) << "(" << double(pt.x) << ", " << double(pt.y) << ")";
                EXPECT_LE(dist, far) << "(" << double(pt.x) << ", " << double(pt.y) << ")";
            }
            q = v.P;
        }
    }

    void RunClosed(const Case& c, const Shape& s, bool ccw) {
        ListFree(First, Last);
        Adresa src = Add(s);
        TEnPline::GenOffsetClose(src, c.dist, c.inside, true, 7, OffFirst, OffLast);
        if (!c.result) {
            EXPECT_EQ(OffFirst, nullptr);
            return;
        }
        ASSERT_EQ(ListCount(OffFirst), 1);
        const Adresa off = OffFirst;
        const Expect& e = *c.result;
        EXPECT_EQ(off->Layer, 7);
        EXPECT_EQ(PlineTest::State(off), ccw ? DirClosed : DirClosed | DirClockwise);
        EXPECT_EQ(AsPline(off)->V.size(), e.segments);
        EXPECT_NEAR(PlineTest::SignedArea(off), ccw ? e.area : -e.area, GeoTol * 100);
        EXPECT_NEAR(TEnPline::Length(off), e.length, GeoTol * 100);
        Osy lo;
        Osy hi;
        TEnPline::Envelope(off, lo, hi);
        EXPECT_NEAR(lo.x, e.lo.x, GeoTol);
        EXPECT_NEAR(lo.y, e.lo.y, GeoTol);
        EXPECT_NEAR(hi.x, e.hi.x, GeoTol);
        EXPECT_NEAR(hi.y, e.hi.y, GeoTol);
        ExpectAtDistance(s, off, c.dist, c.sharpTurn);
        EXPECT_FALSE(PlineBuilding());
    }

    Adresa First = nullptr;
    Adresa Last = nullptr;
    Adresa OffFirst = nullptr;
    Adresa OffLast = nullptr;
};

TEST_F(PlineOffsetTest, ClosedOffsetsInBothDirectionsAndFromEveryStart) {
    for (const Case& c : ClosedCases()) {
        for (const bool reversed : {false, true}) {
            const Shape base = reversed ? Reversed(c.shape) : c.shape;
            for (std::size_t k = 0; k < base.v.size(); ++k) {
                SCOPED_TRACE(c.name + (reversed ? " reversed" : "") + " from vertex " +
                             std::to_string(k));
                RunClosed(c, k + 1 == base.v.size() ? base : StartingAt(base, k), !reversed);
            }
        }
    }
}

TEST_F(PlineOffsetTest, ShallowCornerIsSharpAtDistOverCosOfHalfTheTurn) {
    for (const Extended t : {Deg(10), Deg(15)}) {
        SCOPED_TRACE(double(t));
        Adresa src = Add(ShallowCorner(t));
        TEnPline::GenOffsetClose(src, 2, false, true, 1, OffFirst, OffLast);
        ASSERT_EQ(ListCount(OffFirst), 1);
        const TPlineRec& p = *AsPline(OffFirst);
        Extended nearest = 1e9L;
        for (const TVertex& v : p.V) {
            nearest = std::min(nearest, Dist(v.P, {50, 0}));
        }
        EXPECT_NEAR(nearest, 2 / std::cos(t / 2), GeoTol);
        ListFree(First, Last);
    }
    // Just above the rule's limit the corner is rounded: a vertex lies at exactly Dist.
    Glob.MinOffsArc = Deg(9);
    Adresa src = Add(ShallowCorner(Deg(10)));
    TEnPline::GenOffsetClose(src, 2, false, true, 1, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    EXPECT_EQ(AsPline(OffFirst)->V.size(), 10u);
}

TEST_F(PlineOffsetTest, RawOutwardsOffsetOfASquareHasQuarterArcsAtTheCorners) {
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        ListFree(First, Last);
        const Shape sq = clockwise ? Reversed(Rect(0, 0, 10, 10)) : Rect(0, 0, 10, 10);
        Adresa src = Add(sq);
        TEnPline::GenOffsetClose(src, 1.5L, false, false, 2, OffFirst, OffLast);
        ASSERT_EQ(ListCount(OffFirst), 1);
        const TPlineRec& p = *AsPline(OffFirst);
        ASSERT_EQ(p.V.size(), 8u);
        EXPECT_EQ(p.DirFlags, AsPline(src)->DirFlags);
        int arcs = 0;
        Osy q = p.Start;
        for (const TVertex& v : p.V) {
            if (!IsStraight(v.Angle)) {
                ++arcs;
                EXPECT_NEAR(std::fabs(v.Angle), HalfPi, GeoTol);
                const Circle c = ArcCircle(q, v.P, v.Angle);
                EXPECT_NEAR(c.R, 1.5L, GeoTol);
                EXPECT_NEAR(std::fmod(c.C.x + 0.5L, 10), 0.5L, GeoTol); // a corner of the square
                EXPECT_NEAR(std::fmod(c.C.y + 0.5L, 10), 0.5L, GeoTol);
            }
            q = v.P;
        }
        EXPECT_EQ(arcs, 4);
    }
}

TEST_F(PlineOffsetTest, ConcaveCornerTooShortToCrossRunsThroughTheVertex) {
    // A notch of width 1 at the top of a 10 x 10 square; offsetting inwards by 2 the notch's
    // short walls give offset segments that do not meet.
    const Shape notch = Straight(
        {{0, 0}, {10, 0}, {10, 10}, {5.5L, 10}, {5.5L, 9}, {4.5L, 9}, {4.5L, 10}, {0, 10}, {0, 0}});
    Adresa src = Add(notch);
    TEnPline::GenOffsetClose(src, 2, true, false, 1, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    bool throughVertex = false;
    for (const TVertex& v : AsPline(OffFirst)->V) {
        for (const TVertex& s : notch.v) {
            throughVertex = throughVertex || SamePoint(v.P, s.P);
        }
    }
    EXPECT_TRUE(throughVertex);
    // Cleaned, the pieces through the source vertices are gone: what is left keeps its distance.
    TEnPline::GenOffsetClose(src, 2, true, true, 1, OffFirst, OffLast);
    ASSERT_GE(ListCount(OffFirst), 1);
    for (Adresa r = OffFirst; r != nullptr; r = r->Next) {
        ExpectAtDistance(notch, r, 2, 0);
    }
}

TEST_F(PlineOffsetTest, ArcOffsetPastItsCentreBecomesAStraightSegment) {
    // Arc of radius 3 about the origin from (3, 0) to (0, 3), offset by 4 towards its centre.
    Osy os;
    Osy oe;
    Extended oa = 1;
    UniPline::OffsSect({3, 0}, {0, 3}, HalfPi, HalfPi, 4, os, oe, oa);
    EXPECT_EQ(oa, 0);
    EXPECT_NEAR(os.x, -1, GeoTol);
    EXPECT_NEAR(os.y, 0, GeoTol);
    EXPECT_NEAR(oe.x, 0, GeoTol);
    EXPECT_NEAR(oe.y, -1, GeoTol);
    // Away from the centre the arc stays an arc about the same centre.
    UniPline::OffsSect({3, 0}, {0, 3}, HalfPi, -HalfPi, 4, os, oe, oa);
    EXPECT_EQ(oa, HalfPi);
    EXPECT_NEAR(os.x, 7, GeoTol);
    EXPECT_NEAR(oe.y, 7, GeoTol);
}

TEST_F(PlineOffsetTest, OpenOffsetsToEitherSide) {
    struct OpenCase {
        std::string name;
        Shape shape;
        bool right;
        std::size_t segments;
        Extended length;
    };
    // An L from (0,0) to (10,0) to (10,10): its right side is the outside of the corner.
    const Shape ell = Straight({{0, 0}, {10, 0}, {10, 10}});
    const std::vector<OpenCase> cases = {
        {"line to the right", Straight({{0, 0}, {10, 0}}), true, 1, 10},
        {"line to the left", Straight({{0, 0}, {10, 0}}), false, 1, 10},
        {"L outside", ell, true, 3, 20 + HalfPi},
        {"L inside", ell, false, 2, 18},
        {"arc outside", {{3, 0}, {{HalfPi, {0, 3}}}}, true, 1, 4 * HalfPi},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(First, Last);
        Adresa src = Add(c.shape);
        TEnPline::GenOffsetOpen(src, 1, c.right, 4, OffFirst, OffLast);
        ASSERT_EQ(ListCount(OffFirst), 1);
        EXPECT_EQ(PlineTest::State(OffFirst), 0);
        EXPECT_EQ(AsPline(OffFirst)->V.size(), c.segments);
        EXPECT_NEAR(TEnPline::Length(OffFirst), c.length, GeoTol);
        ExpectAtDistance(c.shape, OffFirst, 1, 0);
    }
}

// The band within the distance of an open source is bounded by the other side's offset and by
// round ends too: a piece of the raw offset that enters it there is cut where it enters.
TEST_F(PlineOffsetTest, OpenOffsetsAreCutWhereTheyEnterTheRoundEndsOrTheOtherSide) {
    // A hook whose end comes back over its first segment: the offset inside the hook stops
    // where it comes within 2 of the end point (50, 3), at x = 50 - sqrt 3; the rest of it
    // lies nearer to the source. Outside, the offset runs round the hook.
    const Shape hook = Straight({{0, 0}, {100, 0}, {100, 3}, {50, 3}});
    Adresa h = Add(hook);
    TEnPline::GenOffsetOpen(h, 2, false, 4, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    ASSERT_EQ(AsPline(OffFirst)->V.size(), 1u);
    EXPECT_NEAR(AsPline(OffFirst)->Start.x, 0, GeoTol);
    EXPECT_NEAR(AsPline(OffFirst)->Start.y, 2, GeoTol);
    EXPECT_NEAR(AsPline(OffFirst)->V[0].P.x, 50 - std::sqrt(3.0L), GeoTol);
    EXPECT_NEAR(AsPline(OffFirst)->V[0].P.y, 2, GeoTol);
    TEnPline::GenOffsetOpen(h, 2, true, 4, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    EXPECT_NEAR(TEnPline::Length(OffFirst), 100 + 3 + 50 + TwoPi, GeoTol);
    ExpectAtDistance(hook, OffFirst, 2, 0);

    // An arc over a line that ends under it: to the right the offset of the arc ends on the
    // round end about (0, 0), and the pocket between arc and line gives a closed offset.
    const Shape cap{{-20, -5}, {{-0.5L, {200, 0}}, {0, {0, 0}}}};
    Adresa c = Add(cap);
    TEnPline::GenOffsetOpen(c, 2, true, 4, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 2);
    EXPECT_EQ(PlineTest::State(OffFirst), 0);
    EXPECT_NEAR(Dist(TEnPline::EndPt(OffFirst), {0, 0}), 2, GeoTol);
    EXPECT_EQ(PlineTest::State(OffFirst->Next) & DirClosed, DirClosed);
    for (Adresa r = OffFirst; r != nullptr; r = r->Next) {
        ExpectAtDistance(cap, r, 2, 0);
    }
    // To the left nothing comes near: one piece round the outside of the arc and the line.
    TEnPline::GenOffsetOpen(c, 2, false, 4, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    ExpectAtDistance(cap, OffFirst, 2, 0);
}

// A zigzag whose first segment is an arc of radius about 2.4e7 m: the offset of that arc touches
// the round end about the start point, where the two stay within Epsilon of each other over a
// millimetre or two. Their computed crossings scatter along that stretch; cutting at each one
// again once made some two thousand specks and an offset of a thousand vertices. The offset is
// a few long segments at the distance.
TEST_F(PlineOffsetTest, OffsetTouchingItsRoundEndIsNotCutIntoSpecks) {
    const Shape zigzag{{-204, -3074}, {{-1e-6L, {-2062, 21108}}, {0, {-2, -2}}, {0, {446, 3496}}}};
    Adresa src = Add(zigzag);
    TEnPline::GenOffsetOpen(src, 800, true, 4, OffFirst, OffLast);
    ASSERT_NE(OffFirst, nullptr);
    for (Adresa r = OffFirst; r != nullptr; r = r->Next) {
        EXPECT_LE(AsPline(r)->V.size(), 3u);
        ExpectAtDistance(zigzag, r, 800, 0);
    }
}

// Random open polylines of lines and arcs, both sides: whatever the open offset keeps lies at
// the distance from the source, nowhere nearer (no piece gouges into the source's band).
TEST_F(PlineOffsetTest, RandomOpenOffsetsKeepTheirDistance) {
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> coord(0, 100);
    std::uniform_real_distribution<double> angle(-2.5, 2.5);
    std::uniform_real_distribution<double> dist(0.5, 15);
    int kept = 0;
    for (int it = 0; it < 300; ++it) {
        Shape s{{coord(rng), coord(rng)}, {}};
        const int n = 2 + static_cast<int>(rng() % 5);
        for (int k = 0; k < n; ++k) {
            const bool arc = rng() % 2 == 1;
            s.v.push_back({arc ? Extended(angle(rng)) : 0, {coord(rng), coord(rng)}});
        }
        const Extended d = dist(rng);
        ListFree(First, Last);
        Adresa src = Add(s);
        for (const bool right : {false, true}) {
            SCOPED_TRACE(std::to_string(it) + (right ? " right" : " left"));
            TEnPline::GenOffsetOpen(src, d, right, 4, OffFirst, OffLast);
            for (Adresa r = OffFirst; r != nullptr; r = r->Next, ++kept) {
                ExpectAtDistance(s, r, d, Glob.MinOffsArc);
            }
        }
    }
    EXPECT_GT(kept, 200); // most sources cross themselves and have no open offset
}

// A smooth closed curve of straight segments offset inwards close to where its offset vanishes:
// the cleaning keeps the true pieces and a short "bubble" of two pieces beside one of them, with
// the same two ends. The bubble's first piece is a dead branch; its second one once lent its end
// to the chain, which came out open and was dropped, and the offset was lost. Scanned over
// distances and over starts and directions, the offset is one closed outline whose area shrinks
// as the distance grows.
TEST_F(PlineOffsetTest, InwardOffsetNearItsEndIsNotLost) {
    const auto curve = [](int n, Extended a, Extended b, std::size_t first, bool reversed) {
        std::vector<Osy> pts;
        for (int k = 0; k < n; ++k) {
            const Extended t = TwoPi * k / n;
            const Extended r = 40 + 4 * std::sin(3 * t) + a * std::cos(5 * t + 0.7L) +
                               b * std::sin(11 * t + 1.3L) + 0.5L * std::cos(23 * t);
            pts.push_back({r * std::cos(t), r * std::sin(t)});
        }
        std::vector<Osy> walk;
        for (int k = 0; k <= n; ++k) {
            walk.push_back(pts[(first + (reversed ? n - k : k)) % n]);
        }
        return Straight(walk);
    };
    // The curve as found at three starts and directions, and a second curve, each across the
    // distance where the bubble appeared (each offset of the 500 segments takes a while).
    const struct {
        Extended a;
        Extended b;
        std::size_t first;
        bool reversed;
    } variants[] = {{3, 1.5L, 0, false}, {3, 1.5L, 250, true}, {2, 1, 100, false}};
    for (const auto& c : variants) {
        ListFree(First, Last);
        Adresa src = Add(curve(500, c.a, c.b, c.first, c.reversed));
        Extended lastArea = 1e9L;
        for (const Extended d : {27.95L, 28.0L, 28.05L}) {
            SCOPED_TRACE(std::to_string(double(c.a)) + " from " + std::to_string(c.first) +
                         (c.reversed ? " reversed" : "") + " by " + std::to_string(double(d)));
            TEnPline::GenOffsetClose(src, d, true, true, 1, OffFirst, OffLast);
            ASSERT_EQ(ListCount(OffFirst), 1);
            EXPECT_EQ(PlineTest::State(OffFirst), PlineTest::State(src));
            const Extended area = std::fabs(PlineTest::SignedArea(OffFirst));
            EXPECT_LT(area, lastArea);
            lastArea = area;
        }
    }
    // The case as found: by exactly 28 the area lies between those by 27.95 and 28.05.
    ListFree(First, Last);
    Adresa src = Add(curve(500, 3, 1.5L, 0, false));
    TEnPline::GenOffsetClose(src, 28, true, true, 1, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    EXPECT_NEAR(PlineTest::SignedArea(OffFirst), 178.4L, 0.1L);
}

TEST_F(PlineOffsetTest, SelfCrossingAndDamagedInputsEnd) {
    const Shape eight = Straight({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}});
    Adresa src = Add(eight);
    TEnPline::GenOffsetClose(src, 0.1L, true, true, 1, OffFirst, OffLast);
    EXPECT_EQ(OffFirst, nullptr);
    Adresa open = Add(Straight({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    TEnPline::GenOffsetOpen(open, 0.1L, true, 1, OffFirst, OffLast);
    EXPECT_EQ(OffFirst, nullptr);

    // Repeated vertices (zero-length segments) are passed over: the offset is that of the
    // outline without them.
    const Shape dup = Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}});
    Adresa d = Add(dup);
    TEnPline::GenOffsetClose(d, 1, true, true, 1, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    EXPECT_EQ(PlineTest::State(OffFirst), PlineTest::State(d));
    EXPECT_NEAR(TEnPline::Length(OffFirst), 32, GeoTol);
    ExpectAtDistance(dup, OffFirst, 1, 0);
    Adresa dupOpen = Add(Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}}));
    TEnPline::GenOffsetOpen(dupOpen, 1, true, 1, OffFirst, OffLast);
    ASSERT_EQ(ListCount(OffFirst), 1);
    EXPECT_NEAR(TEnPline::Length(OffFirst), 20 + HalfPi, GeoTol);
    EXPECT_FALSE(PlineBuilding());

    // A comb whose teeth are narrower than twice the distance: the raw offset crosses itself
    // all over; the cleaning keeps only the part that keeps its distance.
    std::vector<Osy> comb = {{0, 0}, {40, 0}, {40, 10}};
    for (int k = 19; k >= 0; --k) {
        comb.push_back({2.0L * k + 1.5L, 10});
        comb.push_back({2.0L * k + 1.5L, 4});
        comb.push_back({2.0L * k + 0.5L, 4});
        comb.push_back({2.0L * k + 0.5L, 10});
    }
    comb.push_back({0, 10});
    comb.push_back({0, 0});
    const Shape combShape = Straight(comb);
    Adresa cs = Add(combShape);
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        TEnPline::GenOffsetClose(cs, 1, inside, true, 1, OffFirst, OffLast);
        ASSERT_GE(ListCount(OffFirst), 1);
        for (Adresa r = OffFirst; r != nullptr; r = r->Next) {
            EXPECT_EQ(PlineTest::State(r) & DirClosed, DirClosed);
            ExpectAtDistance(combShape, r, 1, 0);
        }
    }
}

// A chain of offsets, each level the offset of the one before, run once with the proof handed
// from level to level and once without: the same results bit for bit, the same direction state
// of every source. A result proved simple is the raw offset of its source vertex for vertex,
// and that raw offset does not cross itself.
TEST_F(PlineOffsetTest, ChainedOffsetsHandOverOnlyWhatTheSelfCrossingTestFound) {
    std::vector<Osy> comb = {{0, 0}, {40, 0}, {40, 10}};
    for (int k = 9; k >= 0; --k) {
        comb.push_back({4.0L * k + 3, 10});
        comb.push_back({4.0L * k + 3, 4});
        comb.push_back({4.0L * k + 1, 4});
        comb.push_back({4.0L * k + 1, 10});
    }
    comb.push_back({0, 10});
    comb.push_back({0, 0});
    struct Chain {
        std::string name;
        Shape shape;
        Extended dist;
        bool inside;
    };
    const std::vector<Chain> chains = {
        {"rectangle in by 1", Rect(0, 0, 30, 20), 1, true},
        {"rectangle clockwise in by 0.7", Reversed(Rect(0, 0, 30, 20)), 0.7L, true},
        {"rectangle out by 1", Rect(0, 0, 30, 20), 1, false},
        {"rounded rectangle in by 0.5", RoundedRect(20, 10, 2), 0.5L, true},
        {"circle in by 0.9", CircleShape(5), 0.9L, true},
        // Its raw offsets cross themselves until the teeth are gone.
        {"comb in by 0.6", Straight(comb), 0.6L, true},
        {"figure eight", Straight({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}), 0.1L, true},
    };
    int proved = 0;
    int unproved = 0;
    for (const Chain& c : chains) {
        Adresa plain = Add(c.shape);
        Adresa chained = Add(c.shape);
        TEnPline::TOffsetProof proof;
        for (int level = 0; level < 40; ++level) {
            SCOPED_TRACE(c.name + " level " + std::to_string(level));
            Adresa pf = nullptr;
            Adresa pl = nullptr;
            Adresa rf = nullptr;
            Adresa rl = nullptr;
            // The direction state by the full rules, for both sources.
            Adresa ef = nullptr;
            Adresa el = nullptr;
            TEnPline::CopyIdent(plain, ef, el);
            TEnPline::FindDir(ef);
            TEnPline::GenOffsetClose(plain, c.dist, c.inside, true, 1, pf, pl);
            const bool sourceSimple = proof.ResultSimple;
            proof.SourceSimple = sourceSimple;
            TEnPline::GenOffsetCloseChained(chained, c.dist, c.inside, true, 1, OffFirst, OffLast,
                                            proof);
            EXPECT_EQ(AsPline(plain)->DirFlags, AsPline(ef)->DirFlags);
            EXPECT_EQ(AsPline(chained)->DirFlags, AsPline(ef)->DirFlags);
            ListFree(ef, el);
            PlineTest::ExpectIdenticalLists(OffFirst, pf);
            TEnPline::GenOffsetClose(chained, c.dist, c.inside, false, 1, rf, rl);
            if (proof.ResultSimple) {
                ++proved;
                Osy p1;
                Osy p2;
                TSegRef seg = 0;
                ASSERT_NE(rf, nullptr);
                EXPECT_EQ(TEnPline::LoopTest(rf, p1, p2, seg), 0);
                PlineTest::ExpectIdenticalLists(rf, OffFirst);
            } else if (OffFirst != nullptr) {
                ++unproved;
            }
            ListFree(rf, rl);
            const bool more = OffFirst != nullptr && OffFirst == OffLast && pf == pl;
            if (more) {
                // The results become the next level's sources, kept with the fixture's list.
                plain = pf;
                chained = OffFirst;
                ListRemove(plain, pf, pl);
                ListAppend(plain, First, Last);
                ListRemove(chained, OffFirst, OffLast);
                ListAppend(chained, First, Last);
            }
            ListFree(pf, pl);
            ListFree(OffFirst, OffLast);
            if (!more) {
                break;
            }
        }
    }
    // Both kinds of level occur: the proof is used, and withheld where it does not hold.
    EXPECT_GT(proved, 20);
    EXPECT_GT(unproved, 0);
}

class PlineJoinTest : public PlineOffsetTest {
protected:
    Adresa Piece(const Shape& s) {
        Adresa a = EntNewPline(5, s.start, s.v);
        ListAppend(a, InF, InL);
        TEnPline::FindDir(a);
        return a;
    }
    void TearDown() override {
        ListFree(InF, InL);
        ListFree(OutF, OutL);
        PlineOffsetTest::TearDown();
    }
    Adresa InF = nullptr;
    Adresa InL = nullptr;
    Adresa OutF = nullptr;
    Adresa OutL = nullptr;
};

TEST_F(PlineJoinTest, OffsPlineJoinTakesTheContinuationThatTurnsMostOrTheLast) {
    // From (0,0) to (10,0); continuations: straight on, up 45 degrees, and up 90 degrees.
    struct JoinCase {
        bool cont;
        Osy expectEnd;
    };
    for (const JoinCase& c : {JoinCase{false, {10, 10}}, JoinCase{true, {20, 0}}}) {
        SCOPED_TRACE(c.cont);
        ListFree(InF, InL);
        ListFree(OutF, OutL);
        Piece(Straight({{0, 0}, {10, 0}}));
        Piece(Straight({{10, 0}, {15, 5}}));
        Piece(Straight({{10, 0}, {10, 10}}));
        Piece(Straight({{10, 0}, {20, 0}}));
        TEnPline::OffsPlineJoin(c.cont, InF, InL, OutF, OutL);
        EXPECT_EQ(OutF, nullptr);
        ASSERT_EQ(ListCount(InF), 3);
        const Adresa joined = InL;
        EXPECT_EQ(joined->Layer, 5);
        EXPECT_TRUE(SamePoint(TEnPline::StartPt(joined), {0, 0}));
        EXPECT_TRUE(SamePoint(TEnPline::EndPt(joined), c.expectEnd));
    }
    // A continuation with exactly the same tangent is never taken by the turn rule.
    ListFree(InF, InL);
    Piece(Straight({{0, 0}, {10, 0}}));
    Piece(Straight({{10, 0}, {20, 0}}));
    TEnPline::OffsPlineJoin(false, InF, InL, OutF, OutL);
    EXPECT_EQ(ListCount(InF), 2);
}

TEST_F(PlineJoinTest, JoinedClosedOutlinesGoOutAndOpenOnesStay) {
    Piece(Straight({{0, 0}, {10, 0}, {10, 10}}));
    Piece(Straight({{50, 50}, {60, 50}}));
    Piece(Straight({{10, 10}, {0, 10}, {0, 0}}));
    TEnPline::OffsPlineJoin(false, InF, InL, OutF, OutL);
    ASSERT_EQ(ListCount(OutF), 1);
    EXPECT_EQ(PlineTest::State(OutF), DirClosed);
    EXPECT_NEAR(PlineTest::SignedArea(OutF), 100, GeoTol);
    ASSERT_EQ(ListCount(InF), 1);
    EXPECT_TRUE(SamePoint(TEnPline::StartPt(InF), {50, 50}));
}

// A lone piece has nothing to join: a closed one (a circle of arcs too) moves to Out as it is,
// the same record with the same vertices, and an open one stays in In, for every joining.
TEST_F(PlineJoinTest, LonePieceMovesWhenClosedAndStaysWhenOpen) {
    struct LoneCase {
        const char* name;
        Shape shape;
        bool closed;
    };
    const LoneCase cases[] = {
        {"square", PlineTest::BoxShape({0, 0}, {10, 10}), true},
        {"circle", PlineTest::CircleAbout({5, 5}, 3), true},
        {"open line", Straight({{0, 0}, {10, 0}}), false},
        {"open hook", Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), false},
    };
    const std::function<void()> joins[] = {
        [&] { TEnPline::OffsPlineJoin(false, InF, InL, OutF, OutL); },
        [&] { TEnPline::OffsPlineJoin(true, InF, InL, OutF, OutL); },
        [&] { TEnPline::SpecOffsPlineJoin(InF, InL, OutF, OutL); },
    };
    for (const LoneCase& c : cases) {
        for (std::size_t j = 0; j < std::size(joins); ++j) {
            SCOPED_TRACE(std::string(c.name) + ", joining " + std::to_string(j));
            ListFree(InF, InL);
            ListFree(OutF, OutL);
            const Adresa piece = Piece(c.shape);
            const std::uint8_t state = PlineTest::State(piece);
            joins[j]();
            EXPECT_EQ(c.closed ? OutF : InF, piece);
            EXPECT_EQ(ListCount(c.closed ? OutF : InF), 1);
            EXPECT_EQ(c.closed ? InF : OutF, nullptr);
            EXPECT_EQ(PlineTest::State(piece), state);
            ASSERT_EQ(AsPline(piece)->V.size(), c.shape.v.size());
            for (std::size_t k = 0; k < c.shape.v.size(); ++k) {
                EXPECT_EQ(AsPline(piece)->V[k].P, c.shape.v[k].P);
                EXPECT_EQ(AsPline(piece)->V[k].Angle, c.shape.v[k].Angle);
            }
        }
    }
}

// A square of pieces with a dead branch at one corner, in the list where it once misled the
// joining: a piece starting where (10, 0) -> (10, 10) starts that nothing continues, or one
// ending where it ends that nothing leads into. Left in, the latter took (10, 10) -> (0, 10) ->
// (0, 0) and the square stayed open. Either way the branch goes and the square closes.
TEST_F(PlineJoinTest, SpecOffsPlineJoinPrunesDeadBranches) {
    for (const Shape& branch : {Straight({{10, 0}, {12, -5}}), Straight({{12, 5}, {10, 10}})}) {
        SCOPED_TRACE(double(branch.start.x + branch.start.y));
        ListFree(OutF, OutL);
        Piece(Straight({{0, 0}, {10, 0}}));
        Piece(branch);
        Piece(Straight({{10, 0}, {10, 10}}));
        Piece(Straight({{10, 10}, {0, 10}, {0, 0}}));
        TEnPline::SpecOffsPlineJoin(InF, InL, OutF, OutL);
        EXPECT_EQ(InF, nullptr);
        ASSERT_EQ(ListCount(OutF), 1);
        EXPECT_NEAR(std::fabs(PlineTest::SignedArea(OutF)), 100, GeoTol);
        EXPECT_EQ(AsPline(OutF)->V.size(), 4u);
    }

    // Neither branch continued: both go, and many pieces sharing one start all end up pruned.
    ListFree(OutF, OutL);
    for (int k = 0; k < 50; ++k) {
        Piece(Straight({{0, 0}, {std::cos(k * 0.1L), std::sin(k * 0.1L)}}));
    }
    TEnPline::SpecOffsPlineJoin(InF, InL, OutF, OutL);
    EXPECT_EQ(InF, nullptr);
    EXPECT_EQ(OutF, nullptr);

    // Two pieces ending at one point, both led into: both stay (the join takes the first).
    ListFree(OutF, OutL);
    Piece(Straight({{0, 0}, {10, 0}}));
    Piece(Straight({{10, 0}, {10, 10}}));
    Piece(Straight({{20, 10}, {15, 5}}));
    Piece(Straight({{15, 5}, {10, 10}}));
    Piece(Straight({{10, 10}, {0, 10}, {0, 0}}));
    TEnPline::SpecOffsPlineJoin(InF, InL, OutF, OutL);
    EXPECT_EQ(ListCount(InF), 1); // the branch from (20, 10), led into and so kept
    ASSERT_EQ(ListCount(OutF), 1);
    EXPECT_NEAR(std::fabs(PlineTest::SignedArea(OutF)), 100, GeoTol);
}

} // namespace
