#include "model/PlineFlat.h"

#include "PlineTestShapes.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr Extended Tol = 1e-9L;

class PlineFlatTest : public ListTest {
protected:
    Adresa Make(const Shape& s) { return MakePline(s, First, Last, 4); }

    // The centre line Axis appends, checked to be the only record appended, on layer La.
    const TPlineRec* CentreLine(Adresa src, Adresa limits, bool right, Extended maxDist) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        TEnPline::Axis(src, limits, nullptr, right, maxDist, 9, f, l);
        Result = f;
        ResultLast = l;
        if (f == nullptr) {
            return nullptr;
        }
        EXPECT_EQ(f, l);
        EXPECT_EQ(f->Kind, ekPline);
        EXPECT_EQ(f->Layer, 9);
        return f->Kind == ekPline ? AsPline(f) : nullptr;
    }

    // The same with the limiting polylines given as shapes, in a list of their own.
    const TPlineRec* CentreLine(Adresa src, const std::vector<Shape>& limits, bool right,
                                Extended maxDist) {
        Adresa limFirst = nullptr;
        Adresa limLast = nullptr;
        for (const Shape& s : limits) {
            MakePline(s, limFirst, limLast, 2);
        }
        const TPlineRec* axis = CentreLine(src, limFirst, right, maxDist);
        ListFree(limFirst, limLast);
        return axis;
    }

    void TearDown() override {
        ListFree(Result, ResultLast);
        ListTest::TearDown();
    }

    Adresa Result = nullptr;
    Adresa ResultLast = nullptr;
};

void ExpectPoints(const TPlineRec& p, const std::vector<Osy>& pts, Extended tol,
                  const std::string& what) {
    ASSERT_EQ(p.V.size() + 1, pts.size()) << what;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Osy q = i == 0 ? p.Start : p.V[i - 1].P;
        EXPECT_NEAR(double(q.x), double(pts[i].x), double(tol)) << what << ", point " << i;
        EXPECT_NEAR(double(q.y), double(pts[i].y), double(tol)) << what << ", point " << i;
    }
}

// ---- ArcToLine

TEST_F(PlineFlatTest, ArcsBecomeTheFewestChordsWithinTheDeviation) {
    struct Case {
        const char* name;
        Osy centre;
        Extended radius;
        Extended from;  // polar angle of the arc's start
        Extended sweep; // signed
        Extended os;
        std::size_t chords;
    };
    // Chord angle 2 arccos(1 - OS / R): R 10, OS 0.1 gives 0.2836 rad, so a quarter turn needs
    // 5.54 -> 6 chords and a half turn 11.08 -> 12; R 5, OS 0.01 gives 0.1265 rad, a quarter
    // 12.4 -> 13; R 10, OS 1e-6 gives 8.944e-4 rad, a quarter 1756.2 -> 1757.
    const std::vector<Case> cases = {
        {"quarter arc, R 10, OS 0.1", {0, 0}, 10, 0, HalfPi, 0.1L, 6},
        {"the same clockwise", {0, 0}, 10, HalfPi, -HalfPi, 0.1L, 6},
        {"half turn off the origin", {30, -20}, 10, 1, Pi, 0.1L, 12},
        {"quarter arc, R 5, OS 0.01", {0, 0}, 5, Pi, HalfPi, 0.01L, 13},
        {"deviation far below the radius", {0, 0}, 10, 0, HalfPi, 1e-6L, 1757},
        {"deviation above the radius", {0, 0}, 0.5L, 0, Pi, 1, 1},
        {"deviation equal to the radius", {0, 0}, 2, 0, HalfPi, 2, 1},
    };
    for (const Case& c : cases) {
        const Osy s = PolarOsy(c.centre, c.radius, c.from);
        const Osy e = PolarOsy(c.centre, c.radius, c.from + c.sweep);
        Adresa src = Make({s, {{c.sweep, e}}});
        Adresa flat = TEnPline::ArcToLine(src, c.os);
        ASSERT_NE(flat, nullptr) << c.name;
        Adresa fl = flat;
        ListAppend(flat, First, Last);
        const TPlineRec& p = *AsPline(fl);
        ASSERT_EQ(p.V.size(), c.chords) << c.name;
        EXPECT_TRUE(SamePoint(p.Start, s)) << c.name;
        EXPECT_TRUE(SamePoint(p.V.back().P, e)) << c.name;
        Osy q = p.Start;
        for (const TVertex& v : p.V) {
            EXPECT_TRUE(IsStraight(v.Angle)) << c.name;
            EXPECT_NEAR(double(Dist(c.centre, v.P)), double(c.radius), double(Tol)) << c.name;
            // The arc lies farthest from a chord at the chord's middle, by the sagitta.
            const Osy m{(q.x + v.P.x) / 2, (q.y + v.P.y) / 2};
            const Extended dev = c.radius - Dist(c.centre, m);
            EXPECT_LE(double(dev), double(c.os + Tol)) << c.name;
            EXPECT_GT(double(dev), 0) << c.name;
            q = v.P;
        }
        // One chord fewer would leave the arc too far.
        if (c.chords > 1) {
            const Extended fewer = std::fabs(c.sweep) / static_cast<Extended>(c.chords - 1);
            EXPECT_GT(double(c.radius * (1 - std::cos(fewer / 2))), double(c.os)) << c.name;
        }
    }
}

TEST_F(PlineFlatTest, FlatCopyKeepsStraightSegmentsLayerAndDirection) {
    // A 10 x 10 slot with semicircular ends of radius 5: two straight sides and two half turns.
    Adresa src = Make({{0, 0}, {{0, {10, 0}}, {Pi, {10, 10}}, {0, {0, 10}}, {Pi, {0, 0}}}});
    ASSERT_EQ(State(src), DirClosed);
    AsPline(src)->DirFlags = DirClosed; // what the copy must carry
    Adresa flat = TEnPline::ArcToLine(src, 0.1L);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Next, nullptr);
    EXPECT_EQ(flat->Prev, nullptr);
    ListAppend(flat, First, Last);
    const TPlineRec& p = *AsPline(flat);
    EXPECT_EQ(flat->Layer, 4);
    EXPECT_EQ(p.DirFlags, DirClosed);
    // A half turn of radius 5 at 0.1: chord angle 2 arccos(0.98) = 0.4027, 7.8 -> 8 chords.
    ASSERT_EQ(p.V.size(), 1 + 8 + 1 + 8u);
    EXPECT_TRUE(SamePoint(p.V[0].P, {10, 0}));
    EXPECT_TRUE(SamePoint(p.V[9].P, {0, 10}));
    EXPECT_TRUE(SamePoint(p.V.back().P, p.Start));
    // The chords cut a little off the two half discs.
    const Extended area = SignedArea(flat);
    EXPECT_LT(double(area), double(100 + 25 * Pi));
    EXPECT_GT(double(area), double(100 + 25 * Pi - 2 * 0.1 * 5 * Pi));
    // The source is left alone.
    EXPECT_EQ(AsPline(src)->V.size(), 4u);
    EXPECT_FALSE(PlineBuilding());
}

TEST_F(PlineFlatTest, ArcToLineRefusesWhatItCannotFlatten) {
    const Shape quarter{{10, 0}, {{HalfPi, {0, 10}}}};
    struct Case {
        const char* name;
        Shape shape;
        Extended os;
        const char* log; // the line logged, or none
    };
    const std::vector<Case> cases = {
        {"zero deviation", quarter, 0, "Err:ArcToLine: deviation must be above 0 (0.0)"},
        {"negative deviation", quarter, -1, "Err:ArcToLine: deviation must be above 0 (-1.0)"},
        {"no deviation at all", quarter, std::numeric_limits<Extended>::quiet_NaN(),
         "Err:ArcToLine: deviation must be above 0 (nan)"},
        // R 10 at 1e-10 asks for 175 600 chords of a quarter turn.
        {"more chords than memory", quarter, 1e-10L,
         "Err:ArcToLine: deviation too small for the arcs (0.0000000001)"},
        {"only a zero-length segment", Shape{{1, 1}, {{0, {1, 1}}}}, 0.1L, nullptr},
    };
    for (const Case& c : cases) {
        const std::size_t before = LogMessages().size();
        EXPECT_EQ(TEnPline::ArcToLine(Make(c.shape), c.os), nullptr) << c.name;
        EXPECT_FALSE(PlineBuilding()) << c.name;
        const auto log = LogMessages();
        if (c.log != nullptr) {
            ASSERT_EQ(log.size(), before + 1) << c.name;
            EXPECT_EQ(log.back(), c.log) << c.name;
        } else {
            EXPECT_EQ(log.size(), before) << c.name;
        }
    }
    // A small deviation that stays within bounds still works.
    Adresa flat = TEnPline::ArcToLine(Make(quarter), 1e-4L);
    ASSERT_NE(flat, nullptr);
    ListAppend(flat, First, Last);
    Adresa point = EntNewPoint(1, {0, 0});
    ListAppend(point, First, Last);
    EXPECT_EQ(TEnPline::ArcToLine(point, 0.1L), nullptr);
}

// ---- Axis

TEST_F(PlineFlatTest, StraightStrokeCentreLine) {
    const Shape stroke = Straight({{0, 0}, {100, 0}});
    struct Case {
        const char* name;
        bool right;
        std::vector<Shape> limits;
        Extended y;
    };
    const std::vector<Case> cases = {
        {"limit at y 3 halves the distance", false, {Straight({{-10, 3}, {110, 3}})}, 1.5L},
        {"limit at y 10 is out of reach", false, {Straight({{-10, 10}, {110, 10}})}, 2},
        {"no limits", false, {}, 2},
        {"on the right", true, {Straight({{-10, -3}, {110, -3}})}, -1.5L},
        {"limit on the other side is not seen", true, {Straight({{-10, 3}, {110, 3}})}, -2},
        {"the nearer of two limits",
         false,
         {Straight({{-10, 3.5L}, {110, 3.5L}}), Straight({{-10, 3}, {110, 3}})},
         1.5L},
        // The stroke itself passes through every vertex: crossings at the probe's origin do
        // not count, else the centre line would fall onto the stroke.
        {"a limit through the vertices", false, {stroke, Straight({{-10, 3}, {110, 3}})}, 1.5L},
    };
    for (const Case& c : cases) {
        ListFree(First, Last);
        ListFree(Result, ResultLast);
        const TPlineRec* axis = CentreLine(Make(stroke), c.limits, c.right, 2);
        ASSERT_NE(axis, nullptr) << c.name;
        ExpectPoints(*axis, {{0, c.y}, {100, c.y}}, Tol, c.name);
    }
}

TEST_F(PlineFlatTest, CornersLieOnTheOffsetOrHalfwayToTheLimit) {
    struct Case {
        const char* name;
        Shape source;
        std::vector<Shape> limits;
        bool right;
        std::vector<Osy> centre;
    };
    const Shape square = Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const std::vector<Case> cases = {
        // Unobstructed, the corner probe reaches the offset by 4 at (16, 4).
        {"left turn, inside",
         Straight({{0, 0}, {20, 0}, {20, 20}}),
         {},
         false,
         {{0, 2}, {18, 2}, {18, 20}}},
        {"left turn, outside",
         Straight({{0, 0}, {20, 0}, {20, 20}}),
         {},
         true,
         {{0, -2}, {22, -2}, {22, 20}}},
        {"repeated vertex is no corner",
         Straight({{0, 0}, {20, 0}, {20, 0}, {20, 20}}),
         {},
         false,
         {{0, 2}, {18, 2}, {18, 20}}},
        // A closed outline starts at the corner of its start point and closes.
        {"closed square, inside", square, {}, false, {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}},
        {"closed square, limit at 3",
         square,
         {Straight({{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}})},
         false,
         {{1.5L, 1.5L}, {8.5L, 1.5L}, {8.5L, 8.5L}, {1.5L, 8.5L}, {1.5L, 1.5L}}},
    };
    for (const Case& c : cases) {
        ListFree(First, Last);
        ListFree(Result, ResultLast);
        const TPlineRec* axis = CentreLine(Make(c.source), c.limits, c.right, 2);
        ASSERT_NE(axis, nullptr) << c.name;
        ExpectPoints(*axis, c.centre, Tol, c.name);
    }
}

TEST_F(PlineFlatTest, CentreLineOfACircleIsTheOffsetCircle) {
    Adresa circle = TEnPline::CircleAdd({0, 0}, 10, 4, First, Last);
    ASSERT_NE(circle, nullptr);
    const TPlineRec* axis = CentreLine(circle, nullptr, false, 2);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->DirFlags & (DirClosed | DirClockwise), DirClosed);
    EXPECT_TRUE(SamePoint(axis->Start, axis->V.back().P));
    // Flattened within 0.001 the chords turn by h = 0.01414 at each vertex; the probe's middle
    // then lies 2 / cos h = 2.0002 inside the circle.
    EXPECT_GT(axis->V.size(), 200u);
    for (const TVertex& v : axis->V) {
        EXPECT_NEAR(double(Dist({0, 0}, v.P)), 8, 1e-3);
    }
}

// A turn of nearly a half turn made the corner probe 1 / |cos h| long, about 80 000 mm here,
// and its middle landed far off the stroke. It is now held at ten end probes (40 mm).
TEST_F(PlineFlatTest, HairpinProbeIsCapped) {
    struct Case {
        const char* name;
        Shape source;
        bool right;
        Extended corner; // distance of the middle centre-line point from the turning vertex
    };
    const std::vector<Case> cases = {
        {"nearly a half turn, inside", Straight({{0, 0}, {10, 0}, {0, 0.001L}}), false, 20},
        {"nearly a half turn, outside", Straight({{0, 0}, {10, 0}, {0, 0.001L}}), true, 20},
        {"an exact half turn", Straight({{0, 0}, {10, 0}, {0, 0}}), false, 20},
        {"a right angle is below the cap", Straight({{0, 0}, {10, 0}, {10, 10}}), false,
         2 * std::sqrt(2.0L)},
    };
    for (const Case& c : cases) {
        ListFree(First, Last);
        ListFree(Result, ResultLast);
        const TPlineRec* axis = CentreLine(Make(c.source), nullptr, c.right, 2);
        ASSERT_NE(axis, nullptr) << c.name;
        ASSERT_EQ(axis->V.size(), 2u) << c.name;
        EXPECT_NEAR(double(Dist({10, 0}, axis->V[0].P)), double(c.corner), 1e-6) << c.name;
    }
}

TEST_F(PlineFlatTest, AxisAppendsNothingForBadInput) {
    const Shape stroke = Straight({{0, 0}, {100, 0}});
    struct Case {
        const char* name;
        Shape source;
        Extended maxDist;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"zero half width", stroke, 0, "Err:Axis: stroke half width must be above 0 (0.0)"},
        {"negative half width", stroke, -2, "Err:Axis: stroke half width must be above 0 (-2.0)"},
        {"only a zero-length segment", Shape{{1, 1}, {{0, {1, 1}}}}, 2, nullptr},
    };
    for (const Case& c : cases) {
        const std::size_t before = LogMessages().size();
        EXPECT_EQ(CentreLine(Make(c.source), nullptr, false, c.maxDist), nullptr) << c.name;
        EXPECT_FALSE(PlineBuilding()) << c.name;
        const auto log = LogMessages();
        ASSERT_EQ(log.size(), before + (c.log ? 1 : 0)) << c.name;
        if (c.log) {
            EXPECT_EQ(log.back(), c.log) << c.name;
        }
    }
}

} // namespace
