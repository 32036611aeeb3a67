/*
 * Checks the planar geometry kernel: angles brought into one turn, direction angles, sine and
 * cosine, and arcs given by two end points and a signed sweep. Tables hold results worked out by
 * hand. ConstructedArcs goes the other way: it starts from a known centre, radius and start angle,
 * hands the kernel the end points and the sweep, and expects the known values back. Elsewhere two
 * routes to one result are compared for exact equality, so a change to one route has to be made in
 * the other as well. The cases keep no state between them, but the ArcGeometry test looks for
 * state kept by the kernel itself.
 */
#include "model/Geom.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// Results are compared with this tolerance unless a case needs exact equality: the kernel's
// round-off in long double stays many orders below it.
constexpr Extended Tol = 1e-12L;

Extended Deg(Extended d) {
    return d * Pi / 180;
}

// EXPECT_NEAR works in double, so both values are rounded before they are subtracted. With a
// tolerance of 1e-15 that rounding counts: around 4.7 neighbouring doubles lie 8.9e-16 apart, so
// one step of difference passes and two fail.
void ExpectNear(const Osy& got, const Osy& want, Extended tol = Tol) {
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), static_cast<double>(tol));
}

// A mismatch is reported at the line in this helper and not at the caller's, so loops over cases
// set SCOPED_TRACE to tell which case failed.
void ExpectNear(Extended got, Extended want, Extended tol = Tol) {
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), static_cast<double>(tol));
}

// Difference of two angles brought into (-pi, pi]: for comparing angles modulo a full turn.
Extended AngleGap(Extended a, Extended b) {
    // fmod keeps the sign of a - b and leaves a size below a full turn, so one correction is
    // enough. For a = 0.1 and b = 6.2 the difference -6.1 becomes about 0.183.
    Extended d = std::fmod(a - b, TwoPi);
    if (d > Pi) {
        d -= TwoPi;
    } else if (d <= -Pi) {
        d += TwoPi;
    }
    return d;
}

TEST(NormalizeAngle, BringsIntoOneTurnWithSingleCorrectionAndSnaps) {
    struct Case {
        const char* name;
        Extended in;
        Extended want;
        // Asks for equality instead of closeness: set where the result must be one of the named
        // constants or the untouched input, clear where adding or subtracting a turn may round.
        bool exact;
    };
    // The input 4 * Pi + 1 comes out as TwoPi + 1, still above one turn, so an angle further out
    // than one turn beyond the range is not fully reduced. The offsets 5e-16 and 1e-13 enclose the
    // snap window: the first must snap, the second must come through unchanged.
    const std::vector<Case> cases = {
        {"minus a quarter", -HalfPi, ThreeHalfPi, false},
        {"a full turn", TwoPi, 0, true},
        {"five quarters", 5 * HalfPi, HalfPi, false},
        {"beyond two turns: one subtraction only", 4 * Pi + 1, TwoPi + 1, false},
        {"below minus a turn: one addition only", -TwoPi - 1, -1, false},
        {"hair above a quarter snaps", HalfPi + 5e-16L, HalfPi, true},
        {"hair below a half snaps", Pi - 5e-16L, Pi, true},
        {"hair above three quarters snaps", ThreeHalfPi + 5e-16L, ThreeHalfPi, true},
        {"tiny positive snaps to zero", 5e-16L, 0, true},
        {"tiny negative wraps and snaps to zero", -5e-16L, 0, true},
        {"outside the snap window stays", HalfPi + 1e-13L, HalfPi + 1e-13L, true},
        {"inside the range stays", 1.25L, 1.25L, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // NormalizeAngle changes its argument in place, so it gets a copy, and c.in is still the
        // raw angle when NormalizedAngle is checked below.
        Extended a = c.in;
        NormalizeAngle(a);
        if (c.exact) {
            EXPECT_EQ(a, c.want);
        } else {
            ExpectNear(a, c.want, 1e-15L);
        }
        EXPECT_EQ(NormalizedAngle(c.in), a);
    }
}

TEST(DirAngle, TableOfDirections) {
    struct Case {
        const char* name;
        Osy to;
        Extended want;
    };
    // The true angle of {1, -1e-20} is a hair under a full turn and must be given as 0, which
    // keeps results below TwoPi. When both differences are within Epsilon there is no direction,
    // and 0 is wanted even where a plain arctangent would say 315 degrees.
    const std::vector<Case> cases = {
        {"diagonal", {1, 1}, Pi / 4},
        {"west", {-1, 0}, Pi},
        {"south", {0, -1}, ThreeHalfPi},
        {"north", {0, 1}, HalfPi},
        {"south-west", {-1, -1}, 5 * Pi / 4},
        {"steep", {1, 3}, std::atan2(3.0L, 1.0L)},
        {"hair below east wraps to zero", {1, -1e-20L}, 0},
        {"within Epsilon on both axes", {Epsilon / 2, -Epsilon / 2}, 0},
        {"the same point", {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Extended a = DirAngle({0, 0}, c.to);
        ExpectNear(a, c.want, 1e-15L);
        // The second variant must return the same value exactly, not merely one within the
        // tolerance.
        EXPECT_EQ(DirAngleB({0, 0}, c.to), a);
    }
}

TEST(DirAngle, AxisParallelDirectionsAreTheArctangentsOfTheirQuotients) {
    // Each direction as the arctangent of the smaller difference over the larger, worked out
    // in full: directions on an axis and a hair off it, at every length, must give the same
    // angle to the last bit.
    const auto byQuotient = [](Extended dx, Extended dy) {
        const Extended ax = std::fabs(dx);
        const Extended ay = std::fabs(dy);
        // Dividing the smaller difference by the larger keeps the quotient at 1 or below. A tie
        // takes the second branch, HalfPi - atan(1), which is Pi / 4.
        Extended t = ay < ax ? std::atan(ay / ax) : HalfPi - std::atan(ax / ay);
        // The first-quadrant angle is mirrored for a negative x first and for a negative y second,
        // and the order matters. For (-1, -1) Pi / 4 becomes 3 * Pi / 4 and then 5 * Pi / 4; the
        // other way round it would end at -3 * Pi / 4.
        t = dx < 0 ? Pi - t : t;
        t = dy < 0 ? TwoPi - t : t;
        return t > TwoPi - AngleSnap ? 0 : t;
    };
    const Osy from{-7.25L, 3};
    // The shortest length is 2 * Epsilon, so the larger difference stays clear of zero and
    // byQuotient does not divide zero by zero.
    for (const Extended len : {2 * Epsilon, 0.5L, 1.0L, 3.0L, 299.0L, 1e6L}) {
        for (const Extended off : {0.0L, -0.0L, 1e-300L, 1e-12L, Epsilon / 2, 2 * Epsilon}) {
            for (const Extended sign : {1.0L, -1.0L}) {
                SCOPED_TRACE(double(len) * double(sign));
                SCOPED_TRACE(double(off));
                for (const Osy d : {Osy{sign * len, off}, Osy{off, sign * len},
                                    Osy{sign * len, -off}, Osy{-off, sign * len}}) {
                    // The differences are taken again from the two points because adding to from
                    // rounds: 3 + 1e-300 is just 3, so DirAngle sees no offset there, and the
                    // reference must be given the same.
                    const Osy to{from.x + d.x, from.y + d.y};
                    EXPECT_EQ(DirAngle(from, to), byQuotient(to.x - from.x, to.y - from.y));
                }
            }
        }
    }
}

TEST(DirAngle, StaysInOneTurnAndReversesByHalfTurn) {
    const Osy from{3, -2};
    // Steps of 7 degrees end at 357 and, apart from 0, miss the axes, so these are mostly slanted
    // directions; the axis cases have their own test above.
    for (int deg = 0; deg < 360; deg += 7) {
        SCOPED_TRACE(deg);
        const Extended want = Deg(deg);
        const Osy to = PolarOsy(from, 5, want);
        const Extended a = DirAngle(from, to);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, TwoPi);
        ExpectNear(AngleGap(a, want), 0, 1e-15L);
        // a + Pi may pass a full turn: for 357 degrees it is 537, while the way back is 177.
        // AngleGap takes out the 360 between them.
        ExpectNear(AngleGap(DirAngle(to, from), a + Pi), 0, 1e-15L);
    }
}

TEST(SamePoint, ComparesEachAxisWithEpsilonInclusive) {
    struct Case {
        const char* name;
        Osy b;
        bool want;
    };
    // The rule is a square and not a circle: {Epsilon, Epsilon} lies about 1.41 * Epsilon away and
    // still counts as the same point. Measuring from {0, 0} keeps the differences exact, which the
    // cases right on the limit need.
    const std::vector<Case> cases = {
        {"exactly Epsilon on x", {Epsilon, 0}, true},
        {"exactly Epsilon on y", {0, -Epsilon}, true},
        {"Epsilon on both axes", {Epsilon, Epsilon}, true},
        {"twice Epsilon on x", {2 * Epsilon, 0}, false},
        {"twice Epsilon on y only", {0, 2 * Epsilon}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SamePoint({0, 0}, c.b), c.want);
        EXPECT_EQ(SamePoint(c.b, {0, 0}), c.want);
    }
}

TEST(Distances, EuclideanIn2DAnd3DAndAddition) {
    // The sides 3, 4, 5 here and 1, 2, 2 with length 3 below have whole roots, so exact equality
    // can be asked for.
    EXPECT_EQ(Dist({1, 1}, {4, 5}), 5);
    EXPECT_EQ(Dist({4, 5}, {1, 1}), 5);
    EXPECT_EQ(Dist3D({1, 1, 1}, {2, 3, 3}), 3);
    Osy r;
    AddOsy({1.5, -2}, {0.25, 4}, r);
    EXPECT_EQ(r, (Osy{1.75, 2}));
}

// An arc built from its centre, radius, start angle and signed sweep: what the kernel must
// recover from the end points and the sweep alone.
struct ArcCase {
    std::string name;
    Osy C;
    Extended R;
    Extended start;
    // Positive turns counter-clockwise. The end points alone do not fix an arc: from start 0,
    // sweeps of HalfPi and -3 * HalfPi share both A and B, and only this value tells them apart.
    Extended alfa;

    Osy A() const { return PolarOsy(C, R, start); }
    // start + alfa may be negative or beyond a turn: a start of 300 degrees with a sweep of 300
    // puts B at 600, the same place as 240.
    Osy B() const { return PolarOsy(C, R, start + alfa); }
};

// Covers both ways of turning with sweeps below, at and above a half turn. A full turn can't be in
// the list: its end points would coincide, and many circles pass through one point.
std::vector<ArcCase> ConstructedArcs() {
    return {
        {"ccw quarter in first quadrant", {0, 0}, 1, 0, HalfPi},
        {"ccw half", {2, -1}, 3, Deg(30), Pi},
        {"cw half", {-4, 5}, 0.5, Deg(100), -Pi},
        {"ccw small", {10, 10}, 7, Deg(80), Deg(20)},
        {"cw small across zero", {0, 0}, 2, Deg(10), Deg(-20)},
        {"ccw large across zero", {1, 1}, 1, Deg(300), Deg(300)},
        {"cw three quarters", {0, 0}, 1, 0, -3 * HalfPi},
        {"ccw nearly full", {-3, 2}, 4, Deg(200), Deg(359)},
        {"cw nearly full", {5, 0}, 1.5, Deg(45), Deg(-350)},
    };
}

TEST(ArcCenter, GivenCases) {
    struct Case {
        const char* name;
        Osy A;
        Osy B;
        Extended alfa;
        Osy wantC;
        Extended wantR;
    };
    // These arcs share one chord of length 2, running west from {1, 0}, so left of it is south.
    // The centre lies half the chord over tan(alfa / 2) to the left of the chord's middle: 1 for
    // HalfPi, giving {0, -1}; -1 for 3 * HalfPi, giving {0, 1}; and 0 for a half circle.
    const std::vector<Case> cases = {
        {"ccw half circle", {1, 0}, {-1, 0}, Pi, {0, 0}, 1},
        {"cw half circle", {1, 0}, {-1, 0}, -Pi, {0, 0}, 1},
        {"ccw quarter: centre left of the chord",
         {1, 0},
         {-1, 0},
         HalfPi,
         {0, -1},
         std::sqrt(2.0L)},
        {"cw quarter: centre right of the chord",
         {1, 0},
         {-1, 0},
         -HalfPi,
         {0, 1},
         std::sqrt(2.0L)},
        {"ccw three quarters: centre right of the chord",
         {1, 0},
         {-1, 0},
         3 * HalfPi,
         {0, 1},
         std::sqrt(2.0L)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Osy C;
        Extended R = 0;
        ArcCenter(c.A, c.B, c.alfa, C, R);
        ExpectNear(C, c.wantC);
        ExpectNear(R, c.wantR);
        Osy CB;
        Extended RB = 0;
        ArcCenterB(c.A, c.B, c.alfa, CB, RB);
        EXPECT_EQ(CB, C);
        EXPECT_EQ(RB, R);
    }
}

TEST(ArcCenter, RecoversConstructedArcsAndTheirReverses) {
    for (const ArcCase& arc : ConstructedArcs()) {
        SCOPED_TRACE(arc.name);
        Osy C;
        Extended R = 0;
        ArcCenter(arc.A(), arc.B(), arc.alfa, C, R);
        // A short chord magnifies rounding in the end points: the arc of 359 degrees has radius 4
        // but a chord of only about 0.07. The tolerance is wider than Tol to leave room for that.
        ExpectNear(C, arc.C, 1e-11L);
        ExpectNear(R, arc.R, 1e-11L);
        // The reversed arc is the same piece of the same circle.
        Osy Crev;
        Extended Rrev = 0;
        ArcCenter(arc.B(), arc.A(), -arc.alfa, Crev, Rrev);
        // Compared with the forward result instead of the constructed centre, and under the
        // tighter Tol: the two directions must agree with each other more closely than with the
        // construction.
        ExpectNear(Crev, C);
        ExpectNear(Rrev, R);
    }
}

TEST(ArcAngles, GivenQuarterAndThreeQuarterArcs) {
    const Osy A{1, 0};
    const Osy B{0, 1};
    // Exact equality also rules out an angle just under TwoPi, which would be the same direction
    // but the wrong end of the range.
    EXPECT_EQ(ArcStartAngle(A, B, HalfPi), 0);
    ExpectNear(ArcEndAngle(A, B, HalfPi), HalfPi, 1e-15L);
    EXPECT_EQ(ArcStartAngle(A, B, -3 * HalfPi), 0);
    // Going 270 degrees clockwise from 0 gives -270, which must be reported as 90, the same end
    // angle as for the short arc.
    ExpectNear(ArcEndAngle(A, B, -3 * HalfPi), HalfPi, 1e-15L);
    Osy C;
    Extended R = 0;
    ArcCenter(A, B, -3 * HalfPi, C, R);
    ExpectNear(C, {0, 0});
    ExpectNear(R, 1);
}

TEST(ArcAngles, StartAndEndOfConstructedArcs) {
    for (const ArcCase& arc : ConstructedArcs()) {
        SCOPED_TRACE(arc.name);
        const Extended S = ArcStartAngle(arc.A(), arc.B(), arc.alfa);
        const Extended E = ArcEndAngle(arc.A(), arc.B(), arc.alfa);
        // Both angles must be wrapped into one turn, even where start plus sweep leaves it: 10
        // degrees with a sweep of -20 ends at 350, not at -10.
        for (const Extended a : {S, E}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, TwoPi);
        }
        ExpectNear(AngleGap(S, arc.start), 0, 1e-11L);
        ExpectNear(AngleGap(E, S + arc.alfa), 0, 1e-11L);
        // Reversing the arc exchanges its start and end angles.
        ExpectNear(AngleGap(ArcStartAngle(arc.B(), arc.A(), -arc.alfa), E), 0, 1e-11L);
        ExpectNear(AngleGap(ArcEndAngle(arc.B(), arc.A(), -arc.alfa), S), 0, 1e-11L);
    }
}

TEST(ArcMidPoint, GivenCasesAndConstructedArcs) {
    const Extended h = std::sqrt(0.5L);
    Osy M;
    ArcMidPoint({1, 0}, {0, 1}, HalfPi, M);
    ExpectNear(M, {h, h});
    // With no sweep the arc is its chord, and the middle of the chord is wanted exactly.
    ArcMidPoint({1, 0}, {0, 1}, 0, M);
    EXPECT_EQ(M, (Osy{0.5, 0.5}));
    ArcMidPoint({1, 0}, {0, 1}, Epsilon / 2, M); // still straight
    EXPECT_EQ(M, (Osy{0.5, 0.5}));
    // Half of -270 degrees is -135, so the middle of the long arc lies opposite that of the
    // quarter arc between the same points.
    ArcMidPoint({1, 0}, {0, 1}, -3 * HalfPi, M);
    ExpectNear(M, {-h, -h});

    for (const ArcCase& arc : ConstructedArcs()) {
        SCOPED_TRACE(arc.name);
        ArcMidPoint(arc.A(), arc.B(), arc.alfa, M);
        ExpectNear(M, PolarOsy(arc.C, arc.R, arc.start + arc.alfa / 2), 1e-11L);
        Osy reversed;
        ArcMidPoint(arc.B(), arc.A(), -arc.alfa, reversed);
        ExpectNear(reversed, M, 1e-11L);
    }
}

TEST(ArcEnvelope, ArcsAcrossQuadrantBoundaries) {
    struct Case {
        const char* name;
        ArcCase arc;
        Osy wantMin;
        Osy wantMax;
    };
    const Extended c10 = std::cos(Deg(10));
    const Extended s10 = std::sin(Deg(10));
    const Extended h = std::sqrt(0.5L);
    // A side of the box is set by an end point unless the arc passes the axis direction on that
    // side. From 200 to 300 degrees about {5, -3} with radius 2 it passes 270, so the lowest y is
    // -5, while the highest is that of the start, about -3.68. The two ways between 10 and 350
    // degrees differ likewise: only the one through 0 reaches x = 1.
    const std::vector<Case> cases = {
        {"ccw upper half", {"", {0, 0}, 1, 0, Pi}, {-1, 0}, {1, 1}},
        {"cw lower half", {"", {0, 0}, 1, 0, -Pi}, {-1, -1}, {1, 0}},
        {"ccw 350 to 10 passes zero", {"", {0, 0}, 1, Deg(350), Deg(20)}, {c10, -s10}, {1, s10}},
        {"cw 10 to 350 passes zero", {"", {0, 0}, 1, Deg(10), Deg(-20)}, {c10, -s10}, {1, s10}},
        {"ccw 10 to 350 the long way", {"", {0, 0}, 1, Deg(10), Deg(340)}, {-1, -1}, {c10, 1}},
        {"ccw 45 to 135 over the top", {"", {0, 0}, 1, Deg(45), HalfPi}, {-h, h}, {h, 1}},
        {"ccw 200 to 300 under the bottom",
         {"", {5, -3}, 2, Deg(200), Deg(100)},
         {5 + 2 * std::cos(Deg(200)), -5},
         {5 + 2 * std::cos(Deg(300)), -3 + 2 * std::sin(Deg(200))}},
        {"ccw 300 to 100 passes zero and the top",
         {"", {0, 0}, 1, Deg(300), Deg(160)},
         {std::cos(Deg(100)), std::sin(Deg(300))},
         {1, 1}},
        {"ccw 100 to 260 passes the left only",
         {"", {1, 1}, 1, Deg(100), Deg(160)},
         {0, 1 + std::sin(Deg(260))},
         {1 + std::cos(Deg(100)), 1 + std::sin(Deg(100))}},
        {"exact quarter ends at the top", {"", {0, 0}, 1, 0, HalfPi}, {0, 0}, {1, 1}},
        {"ccw three quarters from the top", {"", {0, 0}, 2, HalfPi, 3 * HalfPi}, {-2, -2}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArcCase& arc = c.arc;
        Osy Min;
        Osy Max;
        ArcEnvelope(arc.A(), arc.B(), arc.alfa, Min, Max);
        ExpectNear(Min, c.wantMin, 1e-11L);
        ExpectNear(Max, c.wantMax, 1e-11L);
        // The reversed arc covers the same points.
        Osy revMin;
        Osy revMax;
        ArcEnvelope(arc.B(), arc.A(), -arc.alfa, revMin, revMax);
        ExpectNear(revMin, Min);
        ExpectNear(revMax, Max);
    }
}

TEST(ArcEnvelope, HoldsEveryPointOfTheArc) {
    for (const ArcCase& arc : ConstructedArcs()) {
        SCOPED_TRACE(arc.name);
        Osy Min;
        Osy Max;
        ArcEnvelope(arc.A(), arc.B(), arc.alfa, Min, Max);
        constexpr int steps = 90;
        Osy seenMin = arc.A();
        Osy seenMax = arc.A();
        for (int i = 0; i <= steps; ++i) {
            // alfa is multiplied by i before the division, so the arithmetic stays in Extended and
            // no integer quotient is formed; i = steps lands on the end of the arc.
            const Osy p = PolarOsy(arc.C, arc.R, arc.start + arc.alfa * i / steps);
            EXPECT_GE(p.x, Min.x - Tol);
            EXPECT_GE(p.y, Min.y - Tol);
            EXPECT_LE(p.x, Max.x + Tol);
            EXPECT_LE(p.y, Max.y + Tol);
            seenMin = {std::min(seenMin.x, p.x), std::min(seenMin.y, p.y)};
            seenMax = {std::max(seenMax.x, p.x), std::max(seenMax.y, p.y)};
        }
        // And it is tight: no side lies farther out than the sag between two samples.
        const Extended sag = arc.R * (1 - std::cos(std::fabs(arc.alfa) / steps / 2)) + Tol;
        // An extreme lies at most half a step from the nearest sample, which therefore falls short
        // by no more than R * (1 - cos(step / 2)). For the half circle of radius 0.5 a step is 2
        // degrees and the allowance about 7.6e-5.
        ExpectNear(Min, seenMin, sag);
        ExpectNear(Max, seenMax, sag);
    }
}

// Against the library's own long-double sine and cosine: at quadrant boundaries, next to
// multiples of pi/2 (where the reduction cancels most bits), at several turns either way and
// past the quick reduction's limit.
TEST(SinCos, AgreesWithTheLibraryToTheLastBits) {
    // This is the spacing of values just above 1. Sines and cosines don't exceed 1 in size, so 2 *
    // ulp serves below as an absolute bound; close to zero it says little about relative error.
    const Extended ulp = std::numeric_limits<Extended>::epsilon();
    std::vector<Extended> angles = {0,
                                    Pi / 4,
                                    -Pi / 4,
                                    HalfPi,
                                    Pi,
                                    ThreeHalfPi,
                                    TwoPi,
                                    -TwoPi,
                                    -7.5L,
                                    100.25L,
                                    1e5L + 0.3L,
                                    0x1p20L * HalfPi - 1,
                                    0x1p20L * HalfPi + 1,
                                    1e7L,
                                    -1e9L};
    // Quarter turns reach four turns either way, eighths two. The odd eighths lie midway between
    // the axes, where sine and cosine are equal in size.
    for (int k = -16; k <= 16; ++k) {
        for (Extended d : {-1e-15L, -1e-9L, 0.0L, 1e-9L, 1e-15L}) {
            angles.push_back(k * HalfPi + d);
            angles.push_back(k * Pi / 4 + d);
        }
    }
    for (Extended a : angles) {
        // No sine or cosine is 2, so an output that SinCos left unwritten would fail the
        // comparison.
        Extended s = 2;
        Extended c = 2;
        SinCos(a, s, c);
        EXPECT_LE(std::fabs(s - std::sin(a)), 2 * ulp) << "sine of " << double(a);
        EXPECT_LE(std::fabs(c - std::cos(a)), 2 * ulp) << "cosine of " << double(a);
    }
    // These have no sine or cosine, and both outputs must become NaN; they start at 0 so that an
    // untouched one is noticed.
    for (Extended bad :
         {std::numeric_limits<Extended>::quiet_NaN(), std::numeric_limits<Extended>::infinity()}) {
        Extended s = 0;
        Extended c = 0;
        SinCos(bad, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c));
    }
}

// The angles whose sine and cosine SinCos knows (no turn, the directions along the axes as
// DirAngle gives them, a quarter turn either way) and their neighbours a bit away: the very
// bits, zero's sign included, that the reduction works out.
TEST(SinCos, KnownAnglesGiveTheBitsOfTheReduction) {
    std::vector<Extended> known = {0.0L, -0.0L, HalfPi, -HalfPi, Pi, -Pi, ThreeHalfPi, TwoPi};
    for (const Osy& d : {Osy{1, 0}, Osy{0, 1}, Osy{-1, 0}, Osy{0, -1}, Osy{0, -1e-30L}}) {
        known.push_back(DirAngle({0, 0}, d));
    }
    // == takes 0.0 and -0.0 as equal, so the sign bit is compared separately.
    const auto sameBits = [](Extended a, Extended b) {
        return a == b && std::signbit(a) == std::signbit(b);
    };
    for (Extended k : known) {
        // nextafter moves by one representable step. A known angle matched too loosely would hand
        // its own result to these neighbours and show up here.
        for (Extended a : {k, std::nextafter(k, 10.0L), std::nextafter(k, -10.0L)}) {
            Extended s = 2;
            Extended c = 2;
            // The start values differ from those of s and c, so the comparison can't pass if
            // neither function writes its outputs.
            Extended ws = 3;
            Extended wc = 3;
            SinCos(a, s, c);
            SinCosWorkedOut(a, ws, wc);
            EXPECT_TRUE(sameBits(s, ws)) << "sine of " << std::hexfloat << a;
            EXPECT_TRUE(sameBits(c, wc)) << "cosine of " << std::hexfloat << a;
        }
    }
}

// An arc's centre, radius, angles and midpoint are the same to the last bit whatever arc was
// worked out before it: arcs of one angle share the sine and cosine of their half angle, and
// angles a few bits apart, of either sign or on another chord must not.
TEST(ArcGeometry, DoesNotDependOnTheArcWorkedOutBefore) {
    struct TArc {
        Osy A;
        Osy B;
        Extended Alfa;
    };
    // A few bits apart: the radius then differs in its last bits too.
    const Extended ulp = std::numeric_limits<Extended>::epsilon();
    // Neighbouring values near HalfPi are one ulp apart, so 16 * ulp of it shifts the angle by
    // about 25 steps: far too little for a tolerance to see, enough for an exact comparison.
    const Extended up = HalfPi * (1 + 16 * ulp);
    const Extended down = HalfPi * (1 - 16 * ulp);
    // Some rows share the chord and differ in angle, others share the angle and differ in chord.
    // Half the sweep of the last row is exactly the whole sweep of the second, so mixing up half
    // and whole angles would show too.
    const std::vector<TArc> arcs = {
        {{0, 0}, {3, 1}, HalfPi},  {{0, 0}, {3, 1}, up},        {{0, 0}, {3, 1}, down},
        {{0, 0}, {3, 1}, -HalfPi}, {{0, 0}, {3, 1.5L}, HalfPi}, {{5, 2}, {-1, 7}, HalfPi},
        {{0, 0}, {3, 1}, Pi / 3},  {{0, 0}, {3, 1}, 2e-9L},     {{0, 0}, {3, 1}, 3},
        {{0, 0}, {3, 1}, -6.2L},   {{1e6L, 0}, {1e6L, 1}, Pi},  {{0, 0}, {3, 1}, 2 * up}};
    struct TGot {
        TArcGeom G;
        Osy Mid;
    };
    const auto work = [](const TArc& a) {
        TGot got{ArcGeomOf(a.A, a.B, a.Alfa), {}};
        ArcMidPoint(a.A, a.B, a.Alfa, got.Mid);
        return got;
    };
    // In a thread of its own, so that nothing was worked out before: each arc once, then each
    // right after each other one, both checked.
    std::vector<TGot> alone;
    // The thread is joined at once, so alone is not used from two threads at the same time and is
    // complete when read afterwards.
    std::thread([&] {
        for (const TArc& a : arcs) {
            alone.push_back(work(a));
        }
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            for (std::size_t j = 0; j < arcs.size(); ++j) {
                // Working out i first leaves behind whatever the kernel keeps, and j follows
                // directly. With 12 arcs that makes 144 ordered pairs, including an arc followed
                // by itself.
                for (const std::size_t k : {i, j}) {
                    const TGot got = work(arcs[k]);
                    // Traces belong to the thread that sets them, so this one has to be set inside
                    // the lambda.
                    SCOPED_TRACE("arc " + std::to_string(k) + " of the pair " + std::to_string(i) +
                                 ", " + std::to_string(j));
                    EXPECT_EQ(got.G.C, alone[k].G.C);
                    EXPECT_EQ(got.G.R, alone[k].G.R);
                    EXPECT_EQ(got.G.S, alone[k].G.S);
                    EXPECT_EQ(got.G.E, alone[k].G.E);
                    EXPECT_EQ(got.Mid, alone[k].Mid);
                }
            }
        }
    }).join();
    // Angles a bit apart give radii apart: the comparison above can tell them.
    EXPECT_NE(alone[0].G.R, alone[1].G.R);
    // For this chord the radius is about 2.236, and the slightly smaller sweep makes it larger by
    // roughly 14 representable steps.
    EXPECT_NE(alone[0].G.R, alone[2].G.R);
}

TEST(ArcParts, TurnTheWayOfTheArcAndStayWithinIt) {
    struct Case {
        // D is an angle measured from the arc's start and Alfa the arc's sweep. Turn is D moved by
        // a full turn where needed to run the way of Alfa, and Within is that turn held inside the
        // arc.
        Extended D, Alfa, Turn, Within;
    };
    // A turn outside the arc goes to the nearer end. With Alfa = 1, D = -0.1 turns into about
    // 6.18, which is 5.18 past the end but only 0.1 short of the start, so 0 is wanted; D = 1.2 is
    // 0.2 past the end and gives 1. With Alfa = 4, D = -3 turns into about 3.28, which lies inside
    // and stays.
    const Case cases[] = {
        {0.5L, 1, 0.5L, 0.5L},         // inside a counter-clockwise arc
        {-0.5L, -1, -0.5L, -0.5L},     // inside a clockwise one
        {-0.1L, 1, TwoPi - 0.1L, 0},   // just before the start: the start
        {0.1L, -1, 0.1L - TwoPi, 0},   // the same, clockwise
        {1.2L, 1, 1.2L, 1},            // just past the end: the end
        {-1.3L, -1, -1.3L, -1},        // the same, clockwise
        {0, 1, 0, 0},                  // at the start
        {-3, 4, TwoPi - 3, TwoPi - 3}, // a long arc holds a wrapped turn
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(double(TurnLike(c.D, c.Alfa)), double(c.Turn), 1e-15) << double(c.D);
        EXPECT_NEAR(double(SweepWithin(c.D, c.Alfa)), double(c.Within), 1e-15) << double(c.D);
    }
}

TEST(IsStraight, DecidesByEpsilonInclusive) {
    EXPECT_TRUE(IsStraight(0));
    EXPECT_TRUE(IsStraight(Epsilon));
    EXPECT_TRUE(IsStraight(-Epsilon));
    EXPECT_FALSE(IsStraight(2 * Epsilon));
    // The size of the sweep decides, not its sign: a plain comparison with Epsilon would take this
    // clockwise half circle for a straight line.
    EXPECT_FALSE(IsStraight(-Pi));
}

} // namespace
