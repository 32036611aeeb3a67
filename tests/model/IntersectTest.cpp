#include "model/Intersect.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected points are worked out by hand; the kernel's round-off in long double stays many
// orders below this.
constexpr Extended Tol = 1e-12L;

const Extended H = std::sqrt(0.5L);    // cos 45 degrees
const Extended R75 = std::sqrt(0.75L); // sin 60 degrees

using Points = std::vector<Osy>;

struct Seg {
    Osy a;
    Osy b;
    Extended alfa = 0;

    Seg Reversed() const { return {b, a, -alfa}; }
};

Seg Line(Osy a, Osy b) {
    return {a, b, 0};
}

// An arc from its centre, radius, start angle and signed sweep, angles in degrees.
Seg Arc(Osy C, Extended R, Extended startDeg, Extended sweepDeg) {
    const Extended s = startDeg * Pi / 180;
    const Extended alfa = sweepDeg * Pi / 180;
    return {PolarOsy(C, R, s), PolarOsy(C, R, s + alfa), alfa};
}

Points Take(int count, const Osy& I1, const Osy& I2) {
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 2);
    Points out;
    if (count >= 1) {
        out.push_back(I1);
    }
    if (count >= 2) {
        out.push_back(I2);
    }
    return out;
}

Points Segments(const Seg& s1, const Seg& s2) {
    Osy I1;
    Osy I2;
    return Take(IntersectSegments(s1.a, s1.b, s1.alfa, s2.a, s2.b, s2.alfa, I1, I2), I1, I2);
}

Points LineLine(const Seg& s1, const Seg& s2) {
    Osy I1;
    Osy I2;
    return Take(IntersectLineLine(s1.a, s1.b, s2.a, s2.b, I1, I2), I1, I2);
}

Points LineArc(const Seg& line, const Seg& arc) {
    Osy I1;
    Osy I2;
    return Take(IntersectLineArc(line.a, line.b, arc.a, arc.b, arc.alfa, I1, I2), I1, I2);
}

Points ArcLine(const Seg& line, const Seg& arc) {
    Osy I1;
    Osy I2;
    return Take(IntersectArcLine(line.a, line.b, arc.a, arc.b, arc.alfa, I1, I2), I1, I2);
}

Points ArcArc(const Seg& s1, const Seg& s2) {
    Osy I1;
    Osy I2;
    return Take(IntersectArcArc(s1.a, s1.b, s1.alfa, s2.a, s2.b, s2.alfa, I1, I2), I1, I2);
}

bool Near(const Osy& p, const Osy& q, Extended tol) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

std::string Show(const Points& pts) {
    std::string s = "[";
    for (const Osy& p : pts) {
        s += " (" + std::to_string(static_cast<double>(p.x)) + ", " +
             std::to_string(static_cast<double>(p.y)) + ")";
    }
    return s + " ]";
}

void ExpectOrdered(const Points& got, const Points& want, Extended tol = Tol) {
    bool same = got.size() == want.size();
    for (std::size_t i = 0; same && i < got.size(); ++i) {
        same = Near(got[i], want[i], tol);
    }
    EXPECT_TRUE(same) << "got " << Show(got) << ", want " << Show(want);
}

void ExpectSameSet(const Points& got, const Points& want, Extended tol = Tol) {
    bool same = got.size() == want.size();
    if (same && got.size() == 2 && !Near(got[0], want[0], tol)) {
        same = Near(got[0], want[1], tol) && Near(got[1], want[0], tol);
    } else {
        for (std::size_t i = 0; same && i < got.size(); ++i) {
            same = Near(got[i], want[i], tol);
        }
    }
    EXPECT_TRUE(same) << "got " << Show(got) << ", want in any order " << Show(want);
}

Points Reversed(Points pts) {
    return {pts.rbegin(), pts.rend()};
}

// Whether p lies on the segment, within tol of it and inside its extent or sweep.
bool OnSegment(const Osy& p, const Seg& s, Extended tol) {
    Extended d = 0;
    Osy foot;
    const bool inside = IsStraight(s.alfa) ? ProjectToLine(p, s.a, s.b, d, foot)
                                           : ProjectToArc(p, s.a, s.b, s.alfa, d, foot);
    return inside && d <= tol;
}

void ExpectOnBoth(const Points& pts, const Seg& s1, const Seg& s2, Extended tol = Tol) {
    for (const Osy& p : pts) {
        EXPECT_TRUE(OnSegment(p, s1, tol)) << Show({p}) << " not on segment 1";
        EXPECT_TRUE(OnSegment(p, s2, tol)) << Show({p}) << " not on segment 2";
    }
}

TEST(InSweep, RangesWithAndWithoutTheAngleZero) {
    struct Case {
        const char* name;
        Extended theta;
        Extended S;
        Extended E;
        bool want;
    };
    const std::vector<Case> cases = {
        {"inside", 1, 0.5, 2, true},
        {"a hair before the start", 0.5L - Epsilon / 2, 0.5, 2, true},
        {"clearly before the start", 0.5L - 2 * Epsilon, 0.5, 2, false},
        {"a hair after the end", 2 + Epsilon / 2, 0.5, 2, true},
        {"beyond the end", 3, 0.5, 2, false},
        {"passing zero, above the start", 6, 5, 1, true},
        {"passing zero, below the end", 0.5, 5, 1, true},
        {"passing zero, in the gap", 3, 5, 1, false},
        {"passing zero, a hair before the start", 5 - Epsilon / 2, 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InSweep(c.theta, c.S, c.E), c.want);
    }
}

TEST(ProjectToLine, FootDistanceAndExtent) {
    struct Case {
        const char* name;
        Seg seg;
        Osy P;
        bool within;
        Extended dist;
        Osy foot;
    };
    const Seg x10 = Line({0, 0}, {10, 0});
    const std::vector<Case> cases = {
        {"above the middle", x10, {4, 3}, true, 3, {4, 0}},
        {"beyond B: foot on the extended line", x10, {12, -2}, false, 2, {12, 0}},
        {"before A", x10, {-1, 1}, false, 1, {-1, 0}},
        {"exactly on A", x10, {0, 0}, true, 0, {0, 0}},
        {"a hair beyond B", x10, {10 + Epsilon / 2, 0}, true, 0, {10 + Epsilon / 2, 0}},
        {"slanted segment", Line({1, 1}, {4, 5}), {0.9L, 4.2L}, true, 2, {2.5L, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Extended d = -1;
        Osy foot;
        EXPECT_EQ(ProjectToLine(c.P, c.seg.a, c.seg.b, d, foot), c.within);
        EXPECT_NEAR(static_cast<double>(d), static_cast<double>(c.dist), 1e-12);
        ExpectOrdered({foot}, {c.foot});
    }
}

TEST(ProjectToArc, NearestCirclePointAndSweep) {
    struct Case {
        const char* name;
        Seg arc;
        Osy P;
        bool within;
        Extended dist;
        Osy nearest;
    };
    const Seg upper = Arc({0, 0}, 1, 0, 180);
    const Seg lowerCw = Arc({0, 0}, 1, 0, -180);
    const std::vector<Case> cases = {
        {"outside over the middle", upper, {0, 3}, true, 2, {0, 1}},
        {"inside under the middle", upper, {0, 0.25L}, true, 0.75L, {0, 1}},
        {"off the sweep", upper, {0, -3}, false, 2, {0, -1}},
        {"level with the start", upper, {2, 0}, true, 1, {1, 0}},
        {"the centre: circle point at angle zero", upper, {0, 0}, true, 1, {1, 0}},
        {"clockwise arc, on its side", lowerCw, {0, -3}, true, 2, {0, -1}},
        {"clockwise arc, off its side", lowerCw, {0, 3}, false, 2, {0, 1}},
        {"off-centre arc",
         Arc({5, 5}, 2, 0, 90),
         {5 + 3 * H, 5 + 3 * H},
         true,
         1,
         {5 + 2 * H, 5 + 2 * H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Extended d = -1;
        Osy nearest;
        EXPECT_EQ(ProjectToArc(c.P, c.arc.a, c.arc.b, c.arc.alfa, d, nearest), c.within);
        EXPECT_NEAR(static_cast<double>(d), static_cast<double>(c.dist), 1e-12);
        ExpectOrdered({nearest}, {c.nearest});
    }
}

struct PairCase {
    const char* name;
    Seg s1;
    Seg s2;
    Points want; // ordered along segment 1 from its start
};

std::vector<PairCase> LineLineCases() {
    const Seg x10 = Line({0, 0}, {10, 0});
    return {
        {"crossing", x10, Line({5, -5}, {5, 5}), {{5, 0}}},
        {"slanted crossing", Line({0, 0}, {4, 4}), Line({0, 4}, {4, 0}), {{2, 2}}},
        {"joined end to start at a corner", x10, Line({10, 0}, {10, 5}), {{10, 0}}},
        {"joined end of 2 to start of 1", x10, Line({3, 4}, {0, 0}), {{0, 0}}},
        {"end of 2 on the inside of 1", x10, Line({4, 3}, {4, 0}), {{4, 0}}},
        {"lines cross beyond segment 2", x10, Line({5, 1}, {6, 3}), {}},
        {"lines cross beyond segment 1", x10, Line({12, -1}, {12, 1}), {}},
        {"parallel", x10, Line({0, 1}, {10, 1}), {}},
        {"boxes apart", x10, Line({20, 5}, {30, 6}), {}},
        {"collinear overlap", x10, Line({4, 0}, {20, 0}), {{4, 0}, {10, 0}}},
        {"collinear overlap, 2 reversed", x10, Line({20, 0}, {4, 0}), {{4, 0}, {10, 0}}},
        {"collinear overlap before the start", x10, Line({-5, 0}, {4, 0}), {{0, 0}, {4, 0}}},
        {"2 covers 1", x10, Line({-5, 0}, {15, 0}), {{0, 0}, {10, 0}}},
        {"2 runs back over 1", x10, Line({10, 0}, {0, 0}), {{0, 0}, {10, 0}}},
        {"2 within 1", x10, Line({3, 0}, {6, 0}), {{3, 0}, {6, 0}}},
        {"2 within 1, reversed", x10, Line({6, 0}, {3, 0}), {{3, 0}, {6, 0}}},
        {"2 starts where 1 ends and runs back", x10, Line({10, 0}, {6, 0}), {{6, 0}, {10, 0}}},
        {"collinear end to start", x10, Line({10, 0}, {20, 0}), {{10, 0}}},
        {"collinear start to start, away", x10, Line({0, 0}, {-5, 0}), {{0, 0}}},
        {"collinear end of 2 at start of 1", x10, Line({-5, 0}, {0, 0}), {{0, 0}}},
        {"collinear disjoint", x10, Line({12, 0}, {20, 0}), {}},
        {"slanted collinear overlap",
         Line({0, 0}, {3, 4}),
         Line({6, 8}, {1.5L, 2}),
         {{1.5L, 2}, {3, 4}}},
    };
}

using PairFn = Points (*)(const Seg&, const Seg&);

// Each case gives its points in order, through the named function and through the dispatch;
// they lie on both segments, and exchanging the segments gives the same points.
void ExpectPairCases(const std::vector<PairCase>& cases, PairFn fn) {
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Points got = fn(c.s1, c.s2);
        ExpectOrdered(got, c.want);
        ExpectOrdered(Segments(c.s1, c.s2), c.want);
        ExpectOnBoth(got, c.s1, c.s2);
        ExpectSameSet(fn(c.s2, c.s1), got);
    }
}

TEST(IntersectLineLine, CasesAndSwap) {
    ExpectPairCases(LineLineCases(), LineLine);
}

TEST(IntersectLineLine, OrderFollowsSegmentOneOnly) {
    for (const PairCase& c : LineLineCases()) {
        SCOPED_TRACE(c.name);
        const Points got = LineLine(c.s1, c.s2);
        ExpectOrdered(LineLine(c.s1, c.s2.Reversed()), got);
        ExpectOrdered(LineLine(c.s1.Reversed(), c.s2), Reversed(got));
    }
}

// A segment 2 nearly parallel to segment 1, one end within Epsilon of its line and the other
// just beyond: the crossing formula extrapolated to a point 4 mm past segment 2's end.
TEST(IntersectLineLine, NearlyParallelEndWithinToleranceMeetsAtThatEnd) {
    const Seg s1 = Line({0, 0}, {10, 0});
    const Seg s2 = Line({0, 2 * Epsilon}, {5, 0.9L * Epsilon});
    const Points got = LineLine(s1, s2);
    ExpectOrdered(got, {{5, 0}}, 2 * Epsilon);
    // Seen from the short segment the long one is crossed beyond its end, so nothing may come
    // out; but never a point away from either segment.
    ExpectOnBoth(LineLine(s2, s1), s1, s2, 2 * Epsilon);
    // A real crossing close to the line is still found where it is.
    ExpectOrdered(LineLine(s1, Line({0, 2 * Epsilon}, {5, -2 * Epsilon})), {{2.5L, 0}},
                  2 * Epsilon);
}

struct LineArcCase {
    const char* name;
    Seg line;
    Seg arc;
    Points alongLine;
    Points alongArc;
};

std::vector<LineArcCase> LineArcCases() {
    const Seg upper = Arc({0, 0}, 1, 0, 180); // (1,0) -> (-1,0) over the top
    const Points chord{{-R75, 0.5L}, {R75, 0.5L}};
    return {
        {"crossing twice", Line({-2, 0.5L}, {2, 0.5L}), upper, chord, Reversed(chord)},
        {"through both arc ends",
         Line({-2, 0}, {2, 0}),
         upper,
         {{-1, 0}, {1, 0}},
         {{1, 0}, {-1, 0}}},
        {"circle hit off the arc", Line({-2, -0.5L}, {2, -0.5L}), upper, {}, {}},
        {"tangent at the top", Line({-2, 1}, {2, 1}), upper, {{0, 1}}, {{0, 1}}},
        {"tangent within Epsilon",
         Line({-2, 1 + Epsilon / 2}, {2, 1 + Epsilon / 2}),
         upper,
         {{0, 1 + Epsilon / 2}},
         {{0, 1 + Epsilon / 2}}},
        {"tangent to the circle off the arc", Line({-2, -1}, {2, -1}), upper, {}, {}},
        {"misses the circle", Line({-2, 3}, {2, 3}), upper, {}, {}},
        {"ends before the circle", Line({-5, 0.5L}, {-2, 0.5L}), upper, {}, {}},
        {"ends inside the circle",
         Line({-2, 0.5L}, {0, 0.5L}),
         upper,
         {{-R75, 0.5L}},
         {{-R75, 0.5L}}},
        {"line ends at the arc start from outside",
         Line({3, 0}, {1, 0}),
         upper,
         {{1, 0}},
         {{1, 0}}},
        {"line ends at the arc start from inside its sector",
         Line({0, 1}, {1, 0}),
         upper,
         {{0, 1}, {1, 0}},
         {{1, 0}, {0, 1}}},
        {"line starts at the arc end", Line({-1, 0}, {-3, 0}), upper, {{-1, 0}}, {{-1, 0}}},
        {"diagonal through three quarters",
         Line({-2, -2}, {2, 2}),
         Arc({0, 0}, 1, 0, 270),
         {{-H, -H}, {H, H}},
         {{H, H}, {-H, -H}}},
        {"clockwise three quarters",
         Line({-2, -2}, {2, 2}),
         Arc({0, 0}, 1, 270, -270),
         {{-H, -H}, {H, H}},
         {{-H, -H}, {H, H}}},
        {"arc passing the angle zero",
         Line({0.8L, -2}, {0.8L, 2}),
         Arc({0, 0}, 1, 300, 120),
         {{0.8L, -0.6L}, {0.8L, 0.6L}},
         {{0.8L, -0.6L}, {0.8L, 0.6L}}},
        {"off-centre arc",
         Line({0, 4}, {10, 4}),
         Arc({5, 5}, 2, 180, 180),
         {{5 - std::sqrt(3.0L), 4}, {5 + std::sqrt(3.0L), 4}},
         {{5 - std::sqrt(3.0L), 4}, {5 + std::sqrt(3.0L), 4}}},
        {"off-centre arc, tangent",
         Line({0, 3}, {10, 3}),
         Arc({5, 5}, 2, 180, 180),
         {{5, 3}},
         {{5, 3}}},
    };
}

TEST(IntersectLineArc, OrderedAlongTheLine) {
    for (const LineArcCase& c : LineArcCases()) {
        SCOPED_TRACE(c.name);
        ExpectOrdered(LineArc(c.line, c.arc), c.alongLine);
        ExpectOrdered(Segments(c.line, c.arc), c.alongLine);
    }
}

TEST(IntersectArcLine, OrderedAlongTheArc) {
    for (const LineArcCase& c : LineArcCases()) {
        SCOPED_TRACE(c.name);
        ExpectOrdered(ArcLine(c.line, c.arc), c.alongArc);
        // With the arc as segment 1 the operands are exchanged for IntersectArcLine.
        ExpectOrdered(Segments(c.arc, c.line), c.alongArc);
    }
}

TEST(IntersectLineArc, InvariantsUnderReversal) {
    for (const LineArcCase& c : LineArcCases()) {
        SCOPED_TRACE(c.name);
        const Points got = LineArc(c.line, c.arc);
        ExpectOnBoth(got, c.line, c.arc, 2 * Epsilon);
        ExpectOrdered(LineArc(c.line, c.arc.Reversed()), got);
        ExpectOrdered(LineArc(c.line.Reversed(), c.arc), Reversed(got));
        ExpectOrdered(ArcLine(c.line, c.arc.Reversed()), Reversed(ArcLine(c.line, c.arc)));
        ExpectOrdered(ArcLine(c.line.Reversed(), c.arc), ArcLine(c.line, c.arc));
    }
}

// A line through the arc's start point and on through the arc: the start comes first along the
// arc, also where round-off puts its polar angle a hair before the arc's start angle (it then
// read as nearly a full turn on). Every start angle, both ways, small and large radii.
TEST(IntersectArcLine, CrossingAtTheArcsStartComesFirst) {
    const Osy C{3.7L, -1.2L};
    for (int k = 0; k < 24; ++k) {
        for (const Extended sweep : {150.0L, -150.0L}) {
            for (const Extended R : {1.0L, 7.3L, 202.0L}) {
                SCOPED_TRACE(std::to_string(k) + " " + std::to_string(double(sweep)) + " " +
                             std::to_string(double(R)));
                const Seg arc = Arc(C, R, 15 * k + 5.7L, sweep);
                const Osy mid = PolarOsy(C, R, (15 * k + 5.7L + sweep / 2) * Pi / 180);
                const Osy d{mid.x - arc.a.x, mid.y - arc.a.y};
                const Seg line = Line({arc.a.x - d.x / 2, arc.a.y - d.y / 2},
                                      {mid.x + d.x / 2, mid.y + d.y / 2});
                ExpectOrdered(Segments(arc, line), {arc.a, mid}, 1e-10L);
                ExpectOrdered(ArcLine(line, arc), {arc.a, mid}, 1e-10L);
            }
        }
    }
}

// Two arcs ordered along arc 1, which past a half turn differs from the order of distance
// from its start: arc 1 turns 324 degrees, arc 2 joins its points at 144 and 306 degrees.
TEST(IntersectArcArc, OrderedAlongArcOnePastAHalfTurn) {
    const Osy O{0, 0};
    const Osy at144 = PolarOsy(O, 10, 0.8L * Pi);
    const Osy at306 = PolarOsy(O, 10, 1.7L * Pi);
    const Seg arc2{at144, at306, HalfPi};
    ExpectOrdered(ArcArc(Arc(O, 10, 0, 324), arc2), {at144, at306}, 1e-10L);
    // Clockwise from 0 the point at 306 degrees comes first, and is the nearer one too.
    ExpectOrdered(ArcArc(Arc(O, 10, 0, -324), arc2), {at306, at144}, 1e-10L);
    // Arcs of one circle: the overlap's ends in the order along arc 1 as well.
    const Seg within{PolarOsy(O, 10, 0.5L * Pi), PolarOsy(O, 10, 1.9L * Pi), 1.4L * Pi};
    ExpectOrdered(ArcArc(Arc(O, 10, 0, 350), within),
                  {PolarOsy(O, 10, 0.5L * Pi), PolarOsy(O, 10, 1.9L * Pi)}, 1e-10L);
}

// A long line ending where an arc of large radius starts, nearly along it, the arc crossing
// the line again 9.8 (or 3.3) mm from the joint. Nearly touching, the joint's place computed
// along the line hangs on the last digits of the centre's distance, and it was dropped a hair
// beyond the line's end: the self-crossing test then took the other crossing for the joint. The
// joint is always a crossing of joined segments. Every turn of the figure, both ways, either
// segment first.
TEST(IntersectLineArc, NearlyTouchingJoinedSegmentsKeepTheJoint) {
    for (const Extended R : {804000.0L, 50000.0L, 3000.0L}) {
        for (const Extended x0 : {9.8L, 3.3L}) {
            for (const Extended side : {1.0L, -1.0L}) {
                for (int turn = 0; turn < 12; ++turn) {
                    SCOPED_TRACE(std::to_string(double(R)) + " " + std::to_string(double(x0)) +
                                 " " + std::to_string(double(side)) + " " + std::to_string(turn));
                    // The circle through the origin that meets the x axis again at x0.
                    const Extended phi = std::asin(x0 / (2 * R));
                    const Osy C{R * std::sin(phi), side * R * std::cos(phi)};
                    const Extended th = turn * Pi / 6 + 0.1L;
                    const auto rot = [&](const Osy& p) {
                        return Osy{p.x * std::cos(th) - p.y * std::sin(th),
                                   p.x * std::sin(th) + p.y * std::cos(th)};
                    };
                    const Extended sweep = side * 1500 / R;
                    const Extended a0 = std::atan2(-C.y, -C.x);
                    const Seg arc{
                        {0, 0},
                        rot({C.x + R * std::cos(a0 + sweep), C.y + R * std::sin(a0 + sweep)}),
                        sweep};
                    const Seg line = Line(rot({20, 0}), {0, 0});
                    const Points want = {{0, 0}, rot({x0, 0})};
                    ExpectOrdered(Segments(line, arc), Reversed(want), 1e-6L);
                    ExpectOrdered(Segments(arc, line), want, 1e-6L);
                    // A line too short to reach the second crossing meets the arc at the joint.
                    const Seg shortLine = Line(rot({x0 / 2, 0}), {0, 0});
                    ExpectOrdered(Segments(shortLine, arc), {{0, 0}}, 1e-6L);
                }
            }
        }
    }
}

// Two joined arcs meeting at a shallow angle (0.015 rad), one of radius 60 m, the other of
// 1.1e6 m closing an outline, crossing again 1.8 m from the joint. Worked out from the circles,
// the joint lies 9 nm beyond the small arc's end and was dropped, and the self-crossing test
// took the far crossing for the joint. Joined arcs always meet at the joint, either order; an
// ordinary pair touching at the joint, and one crossing again, keep their crossings.
TEST(IntersectArcArc, JoinedArcsKeepTheJoint) {
    const Osy A{83968, -16392}, B{186440, 2024}, C{81912, -261912};
    const Seg bend{A, B, 2.06109460808939743163L};
    const Seg closing{B, C, 0.000247L};
    const auto expectJointAndFar = [&](const Points& got, bool jointFirst) {
        ASSERT_EQ(got.size(), 2u);
        const Osy& joint = jointFirst ? got[0] : got[1];
        const Osy& far = jointFirst ? got[1] : got[0];
        EXPECT_EQ(joint.x, B.x);
        EXPECT_EQ(joint.y, B.y);
        EXPECT_NEAR(double(Dist(far, B)), 1794, 5);
    };
    expectJointAndFar(Segments(closing, bend), true);
    expectJointAndFar(Segments(bend, closing), false);
    const Osy O{0, 0};
    ExpectOrdered(Segments(Arc(O, 1, 0, 90), Arc({0, 2}, 1, 270, 90)), {{0, 1}}, Tol);
    ExpectOrdered(Segments(Arc(O, 1, 0, 180), Arc({-1, 1}, 1, 270, 180)), {{0, 1}, {-1, 0}}, Tol);
}

// An arc of enormous radius is taken within Epsilon of length beyond its ends, not Epsilon of
// angle, which there is metres; and where it crosses an ordinary arc the point lies on both.
TEST(IntersectSegments, ArcsOfEnormousRadiusCrossOnlyWhereTheyAre) {
    // Radius about 1.6e8: a line crossing its circle 0.06 mm before its start misses it.
    const Seg huge{{1.000001L, 2}, {4, 1}, 1e-8L};
    EXPECT_TRUE(Segments(huge, Line({0.9L, 1.7L}, {1.0L, 2.3L})).empty());
    EXPECT_TRUE(Segments(Line({0.9L, 1.7L}, {1.0L, 2.3L}), huge).empty());
    // Its crossing with a quarter arc of radius about 2.5 lies on both circles.
    const Seg big{{4, 4}, {1, 1}, 1e-8L};
    const Seg quarter{{1, 1}, {3, 4}, HalfPi};
    const Points got = Segments(big, quarter);
    ASSERT_EQ(got.size(), 2u); // the shared end (1, 1) and the crossing
    const auto centre = [](const Seg& s) {
        const Extended chord = Dist(s.a, s.b);
        const Extended toCentre = chord / 2 / std::tan(s.alfa / 2);
        return Osy{(s.a.x + s.b.x) / 2 - (s.b.y - s.a.y) / chord * toCentre,
                   (s.a.y + s.b.y) / 2 + (s.b.x - s.a.x) / chord * toCentre};
    };
    const Osy cq = centre(quarter);
    const Extended rq = Dist(cq, quarter.a);
    for (const Osy& p : got) {
        EXPECT_NEAR(Dist(cq, p), rq, 1e-9L);
        EXPECT_NEAR(std::fabs(p.x - p.y), 0, 1e-6L); // the huge arc is within 4e-6 of y = x
    }
}

std::vector<PairCase> ArcArcCases() {
    const Osy O{0, 0};
    return {
        {"crossing once", Arc(O, 1, 0, 180), Arc({1, 0}, 1, 0, 180), {{0.5L, R75}}},
        {"crossing twice",
         Arc(O, 1, -90, 180),
         Arc({1, 0}, 1, 90, 180),
         {{0.5L, -R75}, {0.5L, R75}}},
        {"crossing twice, clockwise arcs",
         Arc(O, 1, 90, -180),
         Arc({1, 0}, 1, 270, -180),
         {{0.5L, R75}, {0.5L, -R75}}},
        {"circles cross off arc 1", Arc(O, 1, 90, 180), Arc({1, 0}, 1, 90, 180), {}},
        {"touching from outside", Arc(O, 1, -90, 180), Arc({2, 0}, 1, 90, 180), {{1, 0}}},
        {"touching from outside off arc 2", Arc(O, 1, -90, 180), Arc({2, 0}, 1, -90, 180), {}},
        {"touching from inside", Arc(O, 2, -90, 180), Arc({1, 0}, 1, -90, 180), {{2, 0}}},
        {"circles apart", Arc(O, 1, 0, 180), Arc({5, 0}, 1, 0, 180), {}},
        {"one circle inside the other", Arc(O, 3, 0, 180), Arc({0.5L, 0}, 1, 0, 180), {}},
        {"concentric", Arc(O, 1, 0, 90), Arc(O, 2, 0, 90), {}},
        {"same circle, continuing the same way", Arc(O, 1, 0, 90), Arc(O, 1, 90, 90), {{0, 1}}},
        {"same circle, closing it the same way",
         Arc(O, 1, 0, 180),
         Arc(O, 1, 180, 180),
         {{1, 0}, {-1, 0}}},
        {"same circle, same start, opposite ways", Arc(O, 1, 0, 90), Arc(O, 1, 0, -90), {{1, 0}}},
        {"same circle, closing it opposite ways",
         Arc(O, 1, 0, 180),
         Arc(O, 1, 0, -180),
         {{1, 0}, {-1, 0}}},
        {"same circle, same end, opposite ways", Arc(O, 1, 0, 90), Arc(O, 1, 180, -90), {{0, 1}}},
        {"overlap the same way", Arc(O, 1, 0, 90), Arc(O, 1, 45, 90), {{H, H}, {0, 1}}},
        {"overlap opposite ways", Arc(O, 1, 0, 90), Arc(O, 1, 135, -90), {{H, H}, {0, 1}}},
        {"overlap at the start", Arc(O, 1, 0, 90), Arc(O, 1, -45, 90), {{1, 0}, {H, H}}},
        {"overlap of clockwise arcs", Arc(O, 1, 90, -90), Arc(O, 1, 45, -90), {{H, H}, {1, 0}}},
        {"2 within 1", Arc(O, 1, 0, 180), Arc(O, 1, 45, 90), {{H, H}, {-H, H}}},
        {"2 within 1, opposite way", Arc(O, 1, 0, 180), Arc(O, 1, 135, -90), {{H, H}, {-H, H}}},
        {"1 within 2", Arc(O, 1, 45, 90), Arc(O, 1, 0, 180), {{H, H}, {-H, H}}},
        {"disjoint on one circle", Arc(O, 1, 0, 45), Arc(O, 1, 90, 90), {}},
    };
}

TEST(IntersectArcArc, CasesAndSwap) {
    ExpectPairCases(ArcArcCases(), ArcArc);
}

TEST(IntersectArcArc, ReversingAnArcKeepsThePoints) {
    for (const PairCase& c : ArcArcCases()) {
        SCOPED_TRACE(c.name);
        const Points got = ArcArc(c.s1, c.s2);
        ExpectSameSet(ArcArc(c.s1.Reversed(), c.s2), got);
        ExpectSameSet(ArcArc(c.s1, c.s2.Reversed()), got);
    }
}

// Circles touching where one of them is seen at the polar angle 0 (its centre straight left of
// the other's): the touching point came out at an angle of a full turn, which fails the sweep
// test of an arc starting at 0, so the touch was missed.
TEST(IntersectArcArc, TouchAtPolarAngleZeroIsFound) {
    const Seg leftUpper = Arc({0, 0}, 1, 0, 180);   // starts at (1,0), angle 0
    const Seg rightUpper = Arc({2, 0}, 1, 0, 180);  // ends at (1,0), angle pi
    const Seg bigQuarter = Arc({0, 0}, 2, 0, 90);   // starts at (2,0), angle 0
    const Seg smallQuarter = Arc({1, 0}, 1, 0, 90); // starts at (2,0), angle 0
    ExpectOrdered(ArcArc(rightUpper, leftUpper), {{1, 0}});
    ExpectOrdered(ArcArc(smallQuarter, bigQuarter), {{2, 0}});
    // The mirrored pairs, where the touch is at angle pi of the arc at the angle-0 side, always
    // worked and must still.
    ExpectOrdered(ArcArc(leftUpper, rightUpper), {{1, 0}});
    ExpectOrdered(ArcArc(bigQuarter, smallQuarter), {{2, 0}});
}

TEST(IntersectSegments, DispatchesOnStraightness) {
    const Seg line = Line({-2, 0.5L}, {2, 0.5L});
    const Seg nearlyStraight{{-2, 0.4L}, {2, 0.6L}, Epsilon / 2};
    const Seg arc = Arc({0, 0}, 1, 0, 180);
    // An angle within Epsilon is a straight segment.
    ExpectOrdered(Segments(line, nearlyStraight), LineLine(line, nearlyStraight));
    ExpectOrdered(Segments(nearlyStraight, arc), LineArc(nearlyStraight, arc));
    ExpectOrdered(Segments(arc, nearlyStraight), ArcLine(nearlyStraight, arc));
}

} // namespace
