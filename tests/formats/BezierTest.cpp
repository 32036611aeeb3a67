#include "formats/UniBezier.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The control-point distance that puts the midpoint of a cubic quarter circle on the circle.
const Extended Kappa = 4 * (std::sqrt(2.0L) - 1) / 3;

// The EPS import's fine tolerance: its pieces lie far closer to the curve than any fit tolerance.
constexpr Extended FineTol = 1e-9L;
// Measuring against sampled curves and segments: chords of 4000 samples lie within this of the
// true shape at these sizes (sagitta l^2 / 8R with l ~ 0.005 mm). What was built is measured
// at about 500 points.
constexpr int Samples = 4000;
constexpr int BuiltSampleCount = 500;
constexpr Extended MeasureTol = 1e-5L;

struct TCurve {
    Osy P0, P1, P2, P3;
};

Osy CurvePoint(const TCurve& c, Extended t) {
    const Extended u = 1 - t;
    const Extended a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * c.P0.x + b * c.P1.x + d * c.P2.x + e * c.P3.x,
            a * c.P0.y + b * c.P1.y + d * c.P2.y + e * c.P3.y};
}

std::vector<Osy> CurveSamples(const TCurve& c) {
    std::vector<Osy> pts;
    for (int i = 0; i <= Samples; ++i) {
        pts.push_back(CurvePoint(c, static_cast<Extended>(i) / Samples));
    }
    return pts;
}

// Distance from P to the straight segment A-B.
Extended LineDistance(const Osy& P, const Osy& A, const Osy& B) {
    const Extended dx = B.x - A.x, dy = B.y - A.y;
    const Extended len2 = dx * dx + dy * dy;
    const Extended t =
        len2 > 0 ? std::clamp(((P.x - A.x) * dx + (P.y - A.y) * dy) / len2, 0.0L, 1.0L) : 0;
    return Dist(P, {A.x + t * dx, A.y + t * dy});
}

// Distance from P to the segment A->B (straight or arc), end points included.
Extended SegmentDistance(const Osy& P, const Osy& A, const TVertex& v) {
    if (IsStraight(v.Angle)) {
        return LineDistance(P, A, v.P);
    }
    Extended d = 0;
    Osy near;
    const bool inside = ProjectToArc(P, A, v.P, v.Angle, d, near);
    return inside ? d : std::min(Dist(P, A), Dist(P, v.P));
}

struct TBuilt {
    Osy Start;
    std::vector<TVertex> V;
};

Extended DistanceToBuilt(const Osy& P, const TBuilt& b) {
    Extended best = Dist(P, b.Start);
    Osy q = b.Start;
    for (const TVertex& v : b.V) {
        best = std::min(best, SegmentDistance(P, q, v));
        q = v.P;
    }
    return best;
}

Extended DistanceToChain(const Osy& P, const std::vector<Osy>& chain) {
    Extended best = Dist(P, chain.front());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        best = std::min(best, LineDistance(P, chain[i - 1], chain[i]));
    }
    return best;
}

// Points along every produced segment, arcs walked about their centres.
std::vector<Osy> BuiltSamples(const TBuilt& b) {
    std::vector<Osy> pts{b.Start};
    Osy q = b.Start;
    const int perSegment = std::max<int>(2, BuiltSampleCount / std::max<int>(1, b.V.size()));
    for (const TVertex& v : b.V) {
        Osy c;
        Extended r = 0;
        Extended a0 = 0;
        if (!IsStraight(v.Angle)) {
            ArcCenter(q, v.P, v.Angle, c, r);
            a0 = ArcStartAngle(q, v.P, v.Angle);
        }
        for (int i = 1; i <= perSegment; ++i) {
            const Extended t = static_cast<Extended>(i) / perSegment;
            pts.push_back(IsStraight(v.Angle)
                              ? Osy{q.x + t * (v.P.x - q.x), q.y + t * (v.P.y - q.y)}
                              : PolarOsy(c, r, a0 + t * v.Angle));
        }
        q = v.P;
    }
    return pts;
}

// The largest distance either way between the curve and what was built (both sampled).
Extended Deviation(const TCurve& c, const TBuilt& b) {
    const std::vector<Osy> curve = CurveSamples(c);
    Extended worst = 0;
    for (const Osy& p : curve) {
        worst = std::max(worst, DistanceToBuilt(p, b));
    }
    for (const Osy& p : BuiltSamples(b)) {
        worst = std::max(worst, DistanceToChain(p, curve));
    }
    return worst;
}

enum class TConvert { Arcs, Lines };

TBuilt Convert(const TCurve& c, Extended FitTol, TConvert how) {
    PlineBegin(c.P0);
    if (how == TConvert::Arcs) {
        UniBezier::BezierToArcs(c.P0, c.P1, c.P2, c.P3, FitTol, FineTol);
    } else {
        UniBezier::BezierToLines(c.P0, c.P1, c.P2, c.P3, FitTol, FineTol);
    }
    TBuilt b{PlineBuildStart(), {}};
    for (std::size_t i = 0; i < PlineBuildCount(); ++i) {
        b.V.push_back(PlineBuildVertex(i));
    }
    return b;
}

int CountArcs(const TBuilt& b, int sign) {
    return static_cast<int>(std::count_if(b.V.begin(), b.V.end(), [&](const TVertex& v) {
        return !IsStraight(v.Angle) && (v.Angle > 0) == (sign > 0);
    }));
}

struct TCase {
    std::string Name;
    TCurve Curve;
    Extended FitTol;
    std::optional<int> Segments; // exactly, when the shape fixes it
    int MinSegments;
    int MinCcwArcs;
    int MinCwArcs;
};

const Extended K10 = 10 * Kappa;
const std::vector<TCase> Cases = {
    // Control points on the chord, between its ends: the half point lies on the chord.
    {"StraightCubic", {{0, 0}, {3, 1.5L}, {7, 3.5L}, {10, 5}}, 0.01L, 1, 1, 0, 0},
    // A quarter circle of radius 10, counter-clockwise: with a loose tolerance one arc, 0.95 of
    // the quarter turn; tighter, the 5 % shortfall of the flattened arc forces halving.
    {"QuarterCircleLoose", {{10, 0}, {10, K10}, {K10, 10}, {0, 10}}, 0.5L, 1, 1, 1, 0},
    {"QuarterCircleTight", {{10, 0}, {10, K10}, {K10, 10}, {0, 10}}, 0.01L, {}, 4, 4, 0},
    // The same quarter clockwise, from (0, 10) to (10, 0).
    {"QuarterCircleClockwise", {{0, 10}, {K10, 10}, {10, K10}, {10, 0}}, 0.01L, {}, 4, 0, 4},
    // An S bending left then right: no single arc fits, each half bends one way.
    {"SCurve", {{0, 0}, {6, 6}, {4, -2}, {10, 0}}, 0.01L, {}, 2, 1, 1},
    // A symmetric S: its half point lies on the chord, so it comes out as straight pieces.
    {"SymmetricSCurve", {{0, 0}, {5, 5}, {5, -5}, {10, 0}}, 0.01L, {}, 2, 0, 0},
};

class BezierTest : public LumenarchTest {};

TEST_F(BezierTest, ArcsStayWithinTheFitToleranceOfTheCurve) {
    for (const TCase& k : Cases) {
        SCOPED_TRACE(k.Name);
        const TBuilt b = Convert(k.Curve, k.FitTol, TConvert::Arcs);
        ASSERT_FALSE(b.V.empty());
        if (k.Segments) {
            EXPECT_EQ(static_cast<int>(b.V.size()), *k.Segments);
        }
        EXPECT_GE(static_cast<int>(b.V.size()), k.MinSegments);
        EXPECT_GE(CountArcs(b, 1), k.MinCcwArcs);
        EXPECT_GE(CountArcs(b, -1), k.MinCwArcs);
        EXPECT_TRUE(SamePoint(b.V.back().P, k.Curve.P3));
        EXPECT_LE(static_cast<double>(Deviation(k.Curve, b)),
                  static_cast<double>(k.FitTol + MeasureTol));
    }
}

TEST_F(BezierTest, ReversedCurveGivesTheSamePiecesTurningTheOtherWay) {
    for (const TCase& k : Cases) {
        SCOPED_TRACE(k.Name);
        const TCurve& c = k.Curve;
        const TBuilt fwd = Convert(c, k.FitTol, TConvert::Arcs);
        const TBuilt back = Convert({c.P3, c.P2, c.P1, c.P0}, k.FitTol, TConvert::Arcs);
        ASSERT_EQ(fwd.V.size(), back.V.size());
        // The fine approximation is not symmetric (its flatness test takes one diagonal of the
        // control polygon), so the half points, and the angles, agree only closely.
        for (std::size_t i = 0; i < fwd.V.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(fwd.V[i].Angle),
                        -static_cast<double>(back.V[back.V.size() - 1 - i].Angle), 1e-3);
        }
    }
}

TEST_F(BezierTest, LooseQuarterCircleIsOneArcOfNineteenTwentiethsOfAQuarterTurn) {
    // The cubic's midpoint lies on the circle, so the arc through it would sweep pi/2 exactly.
    const TBuilt b = Convert(Cases[1].Curve, 0.5L, TConvert::Arcs);
    ASSERT_EQ(b.V.size(), 1u);
    EXPECT_NEAR(static_cast<double>(b.V[0].Angle), static_cast<double>(0.95L * HalfPi), 1e-9);
}

TEST_F(BezierTest, LinesAreStraightAndWithinTheFitTolerance) {
    for (const TCase& k : Cases) {
        SCOPED_TRACE(k.Name);
        const TBuilt b = Convert(k.Curve, k.FitTol, TConvert::Lines);
        ASSERT_FALSE(b.V.empty());
        EXPECT_EQ(CountArcs(b, 1) + CountArcs(b, -1), 0);
        EXPECT_TRUE(SamePoint(b.V.back().P, k.Curve.P3));
        EXPECT_LE(static_cast<double>(Deviation(k.Curve, b)),
                  static_cast<double>(k.FitTol + MeasureTol));
    }
}

TEST_F(BezierTest, LinesMeasureFromTheInfiniteChordLine) {
    // Runs from (0, 0) past (10, 0) to x = 12.5 and back, always on the x axis: it fits one
    // segment, the overshoot lying on the line through the ends.
    const TBuilt b = Convert({{0, 0}, {20, 0}, {20, 0}, {10, 0}}, 0.01L, TConvert::Lines);
    ASSERT_EQ(b.V.size(), 1u);
    EXPECT_TRUE(SamePoint(b.V[0].P, {10, 0}));
}

TEST_F(BezierTest, CurveThatRunsOutAndBackToItsStartIsKept) {
    // Start and end coincide, so the chord has no direction. Measured from a line through the
    // coincident ends, this thin loop out to x = 7.5 (never more than 0.001 off the x axis) was
    // taken as fitting, and the whole curve vanished into the dropped end point.
    const TCurve loop{{0, 0}, {10, 0.001L}, {10, -0.001L}, {0, 0}};
    const TBuilt b = Convert(loop, 0.01L, TConvert::Arcs);
    ASSERT_GE(b.V.size(), 2u);
    Extended reach = 0;
    for (const TVertex& v : b.V) {
        reach = std::max(reach, v.P.x);
    }
    EXPECT_NEAR(static_cast<double>(reach), 7.5, 0.01);
    EXPECT_LE(static_cast<double>(Deviation(loop, b)), static_cast<double>(0.01L + MeasureTol));
    // A loop that leaves the axis was never affected.
    const TCurve drop{{0, 0}, {10, 10}, {-10, 10}, {0, 0}};
    EXPECT_LE(static_cast<double>(Deviation(drop, Convert(drop, 0.01L, TConvert::Arcs))),
              static_cast<double>(0.01L + MeasureTol));
}

TEST_F(BezierTest, CurveOnItsStartPointAppendsNothing) {
    for (TConvert how : {TConvert::Arcs, TConvert::Lines}) {
        const TBuilt b = Convert({{3, 4}, {3, 4}, {3, 4}, {3, 4}}, 0.01L, how);
        EXPECT_TRUE(b.V.empty());
    }
}

TEST_F(BezierTest, BoxCoversTheCurveAndLastPointIsItsEnd) {
    // The box holds what was produced; the start point is the caller's (the import widens it by
    // the path's first point).
    UniBezier::UpdateEpsBox(Cases[2].Curve.P0);
    Convert(Cases[2].Curve, 0.01L, TConvert::Arcs);
    const TEpsBox& box = TMainVars.EpsBox;
    EXPECT_NEAR(static_cast<double>(box.Min.x), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.Min.y), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.Max.x), 10, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.Max.y), 10, 1e-9);
    EXPECT_EQ(TMainVars.EpsLastPoint, (Osy{0, 10}));
}

TEST_F(BezierTest, TempPlineLeavesTheBuildAsItWas) {
    PlineBegin({-5, -5});
    PlineAddVertex({0, 0}, Epsilon, 0.25L);
    const TCurve c = Cases[2].Curve;
    Adresa t = UniBezier::BezierToTempPline(c.P0, c.P1, c.P2, c.P3, 1e-6L);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PlineBuildCount(), 1u);
    EXPECT_EQ(PlineBuildStart(), (Osy{-5, -5}));
    EXPECT_EQ(PlineLastVertex().Angle, 0.25L);
    ASSERT_EQ(t->Kind, ekPline);
    const TPlineRec& p = *AsPline(t);
    EXPECT_EQ(p.Start, c.P0);
    EXPECT_TRUE(SamePoint(p.V.back().P, c.P3));
    EXPECT_GT(p.V.size(), 10u);
    for (const TVertex& v : p.V) {
        EXPECT_TRUE(IsStraight(v.Angle));
        EXPECT_NEAR(static_cast<double>(Dist(v.P, {0, 0})), 10, 0.003); // the cubic's own error
    }
    Adresa first = t;
    Adresa last = t;
    ListFree(first, last);

    Adresa still = UniBezier::BezierToTempPline({1, 1}, {1, 1}, {1, 1}, {1, 1}, 1e-6L);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->Kind, ekPoint);
    first = last = still;
    ListFree(first, last);
}

TEST_F(BezierTest, NonFiniteCurveOrToleranceAppendsNothingAndIsLogged) {
    const Extended nan = std::nan("");
    const Extended inf = HUGE_VALL;
    const std::vector<std::pair<TCurve, Extended>> bad = {
        {{{0, 0}, {nan, 1}, {2, 2}, {3, 0}}, 0.01L},
        {{{0, 0}, {1, 1}, {2, inf}, {3, 0}}, 0.01L},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 0}}, inf},
    };
    for (const auto& [c, tol] : bad) {
        for (TConvert how : {TConvert::Arcs, TConvert::Lines}) {
            EXPECT_TRUE(Convert(c, tol, how).V.empty());
        }
    }
    const std::vector<std::string> log = LogMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Err:Bezier curve with non-finite values skipped");
}

TEST_F(BezierTest, ZeroToleranceStillEnds) {
    // No piece of a curved cubic fits within 0: the halving stops at its depth limit and takes
    // the tiny pieces as they are. A finer point filter keeps every one of them.
    Glob.InputFiltr = 1e-6L;
    const TCurve c = Cases[2].Curve;
    const TBuilt b = Convert(c, 0, TConvert::Arcs);
    ASSERT_FALSE(b.V.empty());
    EXPECT_LE(b.V.size(), 1u << 14);
    EXPECT_TRUE(SamePoint(b.V.back().P, c.P3));
    for (const TVertex& v : b.V) {
        // The cubic itself strays up to 0.027 % of the radius from the circle.
        EXPECT_NEAR(static_cast<double>(Dist(v.P, {0, 0})), 10, 0.003);
    }
}

} // namespace
