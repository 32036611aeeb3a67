#include "model/PlineDir.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "support/Fixture.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Extended PosTol = 1e-9L;
constexpr TSegRef Untouched = 9999;

struct Shape {
    Osy start;
    std::vector<TVertex> v;
};

Shape Straight(std::vector<Osy> pts) {
    Shape s{pts.front(), {}};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        s.v.push_back({0, pts[i]});
    }
    return s;
}

// The same outline walked the other way: arcs change their sign.
Shape Reversed(const Shape& s) {
    Shape r{s.v.back().P, {}};
    for (std::size_t k = s.v.size(); k-- > 0;) {
        r.v.push_back({-s.v[k].Angle, k == 0 ? s.start : s.v[k - 1].P});
    }
    return r;
}

// A circle of n equal arcs about the origin, counter-clockwise from (r, 0).
Shape ArcCircle(int n, Extended r) {
    Shape s{{r, 0}, {}};
    for (int k = 1; k <= n; ++k) {
        const Extended a = TwoPi * k / n;
        s.v.push_back({TwoPi / n, k == n ? Osy{r, 0} : Osy{r * std::cos(a), r * std::sin(a)}});
    }
    return s;
}

// A zigzag of 100 segments between y = 0 and y = 1 from (0, 0) to (100, 0), then the tail:
// segments 100 and on, the only ones that can cross an earlier one.
Shape ZigzagWithTail(const std::vector<Osy>& tail) {
    std::vector<Osy> pts;
    for (int i = 0; i <= 100; ++i) {
        pts.push_back({Extended(i), Extended(i % 2)});
    }
    pts.insert(pts.end(), tail.begin(), tail.end());
    return Straight(pts);
}

std::uint8_t State(Adresa a) {
    return AsPline(a)->DirFlags & 3;
}

class PlineDirTest : public DrawingListTest {
protected:
    Adresa Make(const Shape& s, std::uint8_t flags = 0) {
        Adresa a = EntNewPline(1, s.start, s.v);
        AsPline(a)->DirFlags = flags;
        ListAppend(a, First, Last);
        return a;
    }
};

const Shape CcwSquare = Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

// The shape with its first `count` vertices each written twice (a zero-length straight segment
// after each).
Shape Repeating(Shape s, std::size_t count) {
    std::vector<TVertex> v;
    for (std::size_t k = 0; k < s.v.size(); ++k) {
        v.push_back(s.v[k]);
        if (k < count) {
            v.push_back({0, s.v[k].P});
        }
    }
    s.v = v;
    return s;
}

// From (10, 0) at 170 degrees to the y axis.
const Osy B170{0, 10 * std::tan(Pi / 18)};
const Extended Deg200 = Pi * 200 / 180;
const Shape FigureEight = Straight({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}});

TEST_F(PlineDirTest, OpenPlineDecidesClosure) {
    struct Case {
        const char* name;
        Shape shape;
        bool open;
    };
    const std::vector<Case> cases = {
        {"one segment", Straight({{0, 0}, {10, 0}}), true},
        {"there and back, ends meet", Straight({{0, 0}, {10, 0}, {0, 0}}), true},
        {"arc there and back", Shape{{0, 0}, {{1, {10, 0}}, {-1, {0, 0}}}}, true},
        {"there and back with a repeated vertex", Straight({{0, 0}, {10, 0}, {10, 0}, {0, 0}}),
         true},
        {"two half circles with a repeated vertex",
         Shape{{5, 0}, {{Pi, {-5, 0}}, {0, {-5, 0}}, {Pi, {5, 0}}}}, false},
        {"open L", Straight({{0, 0}, {10, 0}, {10, 10}}), true},
        {"triangle", Straight({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), false},
        {"two half circles", Shape{{5, 0}, {{Pi, {-5, 0}}, {Pi, {5, 0}}}}, false},
        {"gap within Epsilon", Straight({{0, 0}, {10, 0}, {10, 10}, {Epsilon / 2, 0}}), false},
        {"gap of twice Epsilon", Straight({{0, 0}, {10, 0}, {10, 10}, {2 * Epsilon, 0}}), true},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        EXPECT_EQ(TEnPline::OpenPline(a), c.open) << c.name;
        EXPECT_EQ(State(a), c.open ? 0 : DirClosed) << c.name;
    }
}

TEST_F(PlineDirTest, OpenPlineKeepsTheDirectionStateConsistent) {
    // Regression: OpenPline only set or cleared the closed bit, so a self-crossing polyline
    // (state 2) became "closed clockwise" (3) and an opened clockwise one (3) became
    // "self-crossing" (2).
    struct Case {
        const char* name;
        Shape shape;
        std::uint8_t before;
        std::uint8_t after;
    };
    const std::vector<Case> cases = {
        {"closed, marked self-crossing", CcwSquare, 2, 2},
        {"closed, marked clockwise", CcwSquare, 3, 3},
        {"closed, marked open", CcwSquare, 0, 1},
        {"open, marked clockwise", Straight({{0, 0}, {10, 0}, {10, 10}}), 3, 0},
        {"open, marked self-crossing", Straight({{0, 0}, {10, 0}, {10, 10}}), 2, 0},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape, c.before);
        TEnPline::OpenPline(a);
        EXPECT_EQ(State(a), c.after) << c.name;
    }
}

TEST_F(PlineDirTest, FindDirGivesTheDirectionState) {
    // Centre (10, -5), radius 5: a half circle from (10, 0) to (10, -10) bulging to x = 5 cut
    // out of the clockwise outline. The outline doubles back at (10, 0), where the arc leaves
    // along the line it came in on; summed with the arc the turning is 0, with its chord -2 pi.
    const Shape notched = Shape{{0, 0},
                                {{0, {10, 0}},
                                 {Pi, {10, -10}},
                                 {0, {20, -10}},
                                 {0, {20, -20}},
                                 {0, {0, -20}},
                                 {0, {0, 0}}}};
    struct Case {
        const char* name;
        Shape shape;
        std::uint8_t state;
    };
    const std::vector<Case> cases = {
        {"counter-clockwise square", CcwSquare, 1},
        {"clockwise square", Reversed(CcwSquare), 3},
        {"four counter-clockwise quarter arcs", ArcCircle(4, 5), 1},
        {"two half circles", ArcCircle(2, 5), 1},
        {"400 arcs", ArcCircle(400, 50), 1},
        {"L with a concave corner",
         Straight({{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}, {0, 0}}), 1},
        {"outline with a spike summed by chords", notched, 3},
        // Repeated vertices (zero-length segments, as damaged files have them) are passed over.
        {"square with a repeated vertex",
         Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 1},
        {"square with a repeated start",
         Straight({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 1},
        {"square ending on its start twice",
         Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}}), 1},
        {"two half circles with a repeated vertex", Repeating(ArcCircle(2, 5), 1), 1},
        {"400 arcs with every vertex repeated", Repeating(ArcCircle(400, 50), 400), 1},
        // The corner at the repeated vertex turns from 170 to 200 degrees.
        {"triangle turning across a half turn at a repeated vertex",
         Straight({{10, 0},
                   B170,
                   B170,
                   {B170.x + 5 * std::cos(Deg200), B170.y + 5 * std::sin(Deg200)},
                   {10, 0}}),
         1},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            const std::string name = std::string(c.name) + (reversed ? ", reversed" : "");
            const std::uint8_t want = reversed ? (c.state ^ DirClockwise) : c.state;
            Adresa a = Make(reversed ? Reversed(c.shape) : c.shape);
            EXPECT_EQ(TEnPline::FindDir(a), want == 3) << name;
            EXPECT_EQ(State(a), want) << name;
        }
    }
}

TEST_F(PlineDirTest, FindDirMarksAndClearsSelfCrossing) {
    Adresa a = Make(FigureEight);
    EXPECT_FALSE(TEnPline::FindDir(a));
    EXPECT_EQ(AsPline(a)->DirFlags, 2);

    // The crossing is edited away (same start point, the square's vertices): the record must
    // get a real direction again, not stay marked nor read "clockwise" because its closed bit
    // was set on top of the mark.
    AsPline(a)->V = CcwSquare.v;
    EXPECT_FALSE(TEnPline::FindDir(a));
    EXPECT_EQ(State(a), 1);

    AsPline(a)->V = FigureEight.v;
    TEnPline::FindDir(a);
    ASSERT_EQ(AsPline(a)->DirFlags, 2);
    AsPline(a)->V = Reversed(CcwSquare).v;
    EXPECT_TRUE(TEnPline::FindDir(a));
    EXPECT_EQ(State(a), 3);
}

// A line, a bend of 118 degrees and an arc of radius 1.1e9 mm closing the outline, which leaves
// the bend's end 0.015 rad inside the bend's circle and crosses the bend again 1.8 m on: the
// outline crosses itself (its turning sums to 0). The joint of the closing arc and the bend was
// lost to round-off and the far crossing taken for it: FindDir said counter-clockwise for a
// clockwise area. Bent the other way the closing arc stays outside and the outline is simple.
TEST_F(PlineDirTest, FindDirSeesAShallowCrossingBesideAHugeClosingArc) {
    const Osy A{81912, -261912}, B{83968, -16392}, C{186440, 2024};
    const auto outline = [&](Extended closingAngle) {
        return Shape{A, {{0, B}, {2.06109460808939743163L, C}, {closingAngle, A}}};
    };
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const Shape crossing = outline(0.000247L);
        Adresa a = Make(reversed ? Reversed(crossing) : crossing);
        EXPECT_FALSE(TEnPline::FindDir(a));
        EXPECT_EQ(AsPline(a)->DirFlags, 2);
        const Shape simple = outline(-0.1L);
        Adresa b = Make(reversed ? Reversed(simple) : simple);
        EXPECT_EQ(TEnPline::FindDir(b), !reversed);
        EXPECT_EQ(State(b), reversed ? 1 : 3);
    }
}

TEST_F(PlineDirTest, FindDirOnAnOpenPolylineIsFalseAndOpen) {
    Adresa a = Make(Straight({{0, 0}, {10, 0}, {10, -10}}), 3);
    EXPECT_FALSE(TEnPline::FindDir(a));
    EXPECT_EQ(State(a), 0);
}

TEST_F(PlineDirTest, LoopTestFindsTheFirstCrossingPair) {
    // A circle through (0,0), (8,0) and (6,5): centre (4, 1.3). The closing arc from (6,5)
    // clockwise to the start crosses the first segment at (8,0) and ends on it at (0,0).
    const Extended closingArc = std::atan2(-1.3L, -4.0L) - std::atan2(3.7L, 2.0L);
    struct Case {
        const char* name;
        Shape shape;
        int n;
        Osy p1;
        TSegRef ref;
    };
    const std::vector<Case> cases = {
        {"figure eight", FigureEight, 1, {5, 5}, 0},
        {"later segment through the start",
         Straight({{0, 0}, {10, 0}, {10, 10}, {-5, -5}}),
         1,
         {0, 0},
         2},
        {"closing arc crossing the first segment",
         Shape{{0, 0}, {{0, {10, 0}}, {0, {10, 5}}, {0, {6, 5}}, {closingArc, {0, 0}}}},
         2,
         {8, 0},
         0},
        {"spike running back over a segment",
         Straight({{0, 0}, {10, 0}, {10, 10}, {10, 4}}),
         2,
         {10, 4},
         1},
        // Segment k of the zigzag runs from (k, k % 2) to (k + 1, (k + 1) % 2).
        {"many segments, lower segment first",
         ZigzagWithTail({{100, 5}, {60.5L, 5}, {60.5L, -1}, {37.5L, -1}, {37.5L, 0.7L}}),
         1,
         {37.5L, 0.5L},
         37},
        {"many segments, earlier crossing segment first",
         ZigzagWithTail({{100, 5}, {37.5L, 5}, {37.5L, -1}, {37.8L, -1}, {37.8L, 0.9L}}),
         1,
         {37.5L, 0.5L},
         37},
        {"many segments, later segment through the start",
         ZigzagWithTail({{100, 5}, {0, 5}, {0, -1}}),
         1,
         {0, 0},
         102},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        Osy p1;
        Osy p2;
        TSegRef ref = Untouched;
        EXPECT_EQ(TEnPline::LoopTest(a, p1, p2, ref), c.n) << c.name;
        EXPECT_EQ(ref, c.ref) << c.name;
        EXPECT_NEAR(static_cast<double>(p1.x), static_cast<double>(c.p1.x), PosTol) << c.name;
        EXPECT_NEAR(static_cast<double>(p1.y), static_cast<double>(c.p1.y), PosTol) << c.name;
    }
}

// A repeated vertex hides no crossing: one on a crossing, or where the outline passes through
// it again, is still found; one elsewhere makes none.
TEST_F(PlineDirTest, LoopTestAtRepeatedVertices) {
    struct Case {
        const char* name;
        Shape shape;
        bool crossing;
    };
    const std::vector<Case> cases = {
        {"figure of eight with a repeated vertex",
         Straight({{0, 0}, {10, 10}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}), true},
        {"outline passing again through a repeated vertex",
         Straight({{0, 0}, {10, 0}, {5, 5}, {5, 5}, {10, 10}, {0, 10}, {5, 5}, {0, 0}}), true},
        {"open zigzag with repeated vertices", Repeating(ZigzagWithTail({{100, 5}}), 60), false},
        {"open zigzag crossing back", Repeating(ZigzagWithTail({{100, 5}, {50, -1}}), 60), true},
        {"only repeated vertices", Straight({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), false},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        Osy p1;
        Osy p2;
        TSegRef ref = Untouched;
        EXPECT_EQ(TEnPline::LoopTest(a, p1, p2, ref) > 0, c.crossing) << c.name;
    }
}

TEST_F(PlineDirTest, LoopTestFindsNoCrossing) {
    struct Case {
        const char* name;
        Shape shape;
        TSegRef ref; // past the last segment, or untouched for the trivial shapes
    };
    const std::vector<Case> cases = {
        {"one segment", Straight({{0, 0}, {10, 0}}), Untouched},
        {"two half circles", ArcCircle(2, 5), Untouched},
        {"square, first and last meet at the start", CcwSquare, 4},
        {"open zigzag", ZigzagWithTail({{100, 5}, {-3, 5}, {-3, -1}}), 103},
        {"400 arcs", ArcCircle(400, 50), 400},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        Osy p1;
        Osy p2;
        TSegRef ref = Untouched;
        EXPECT_EQ(TEnPline::LoopTest(a, p1, p2, ref), 0) << c.name;
        EXPECT_EQ(ref, c.ref) << c.name;
    }
}

// The turning sum worked out in double must give the long double answer whenever it gives one:
// on outlines at every scale and distance from the origin, with arcs of any sweep, repeated
// vertices, turns at and about a cusp, and sums of nothing (outlines that wind both ways).
TEST_F(PlineDirTest, QuickTurningGivesTheFullSumsAnswer) {
    std::mt19937_64 rng(3917);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto sweep = [&]() -> Extended {
        static const std::vector<Extended> sweeps = {0, 1e-9L, -2e-9L, HalfPi, -Pi,  Pi,
                                                     3, -6,    TwoPi,  -TwoPi, 6.5L, 1e-6L};
        return pick(3) == 0 ? sweeps[pick(static_cast<int>(sweeps.size()))]
                            : (pick(2) == 0 ? 0 : uniform(-3, 3));
    };
    std::vector<Shape> shapes;
    for (int it = 0; it < 4000; ++it) {
        const Extended scale = std::pow(10.0L, pick(16) - 6);
        const Osy shift = pick(3) == 0 ? Osy{scale * 1e6L, -scale * 3e5L} : Osy{0, 0};
        const int n = 3 + pick(it % 10 == 0 ? 400 : 30);
        // A star (simple), or the same points in a random order (winding any way, often not
        // at all), or a star on a grid (axis-parallel and repeated points).
        const int kind = pick(3);
        std::vector<Extended> turn(n);
        for (int k = 0; k < n; ++k) {
            turn[k] = kind == 1 ? uniform(0, 6.283) : TwoPi * k / n;
        }
        Shape s;
        for (int k = 0; k <= n; ++k) {
            const Extended r = scale * (kind == 2 ? 1 : uniform(0.2, 1));
            Osy pt{shift.x + r * std::cos(turn[k % n]), shift.y + r * std::sin(turn[k % n])};
            if (kind == 2) {
                pt = {shift.x + scale * std::round(4 * std::cos(turn[k % n])),
                      shift.y + scale * std::round(4 * std::sin(turn[k % n]))};
            }
            if (k == 0) {
                s.start = pt;
            } else {
                s.v.push_back({sweep(), k == n ? s.start : pt});
            }
        }
        shapes.push_back(pick(2) == 0 ? s : Reversed(s));
    }
    // Spikes whose tip turns back by a half turn less Delta: on both sides of the cusp window,
    // straight or arriving on an arc, at several sizes.
    const std::vector<Extended> deltas = {0,         1e-12L, 1e-10L, 9.99e-10L, 1e-9L,
                                          1.001e-9L, 2e-9L,  1e-8L,  1e-6L,     0.1L};
    for (Extended delta : deltas) {
        for (Extended size : {1e-3L, 1.0L, 1e5L}) {
            for (Extended tipSweep : {0.0L, 0.5L, -0.5L}) {
                for (int sign : {1, -1}) {
                    const Extended back = Pi - sign * delta;
                    const Osy tip{size, 0};
                    const Osy home{size - size / 2 * std::cos(back), -size / 2 * std::sin(back)};
                    Shape s{{0, 0}, {{0, {0, -size}}, {tipSweep, tip}, {0, home}, {0, {0, 0}}}};
                    shapes.push_back(s);
                    shapes.push_back(Reversed(s));
                }
            }
        }
    }
    shapes.push_back(FigureEight);
    shapes.push_back(Straight({{0, 0}, {10, 0}, {0, 0}, {10, 0}, {0, 0}}));
    shapes.push_back(Straight({{1e300L, 0}, {-1e300L, 1e300L}, {-1e300L, -1e300L}, {1e300L, 0}}));
    shapes.push_back(Straight({{0, 0}, {NAN, 1}, {1, 1}, {0, 0}}));
    int answered = 0;
    int left = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Adresa a = Make(shapes[i]);
        const TPlineRec& p = *AsPline(a);
        const std::optional<bool> quick = TEnPline::TurnsClockwiseQuick(p);
        if (quick) {
            ++answered;
            ASSERT_EQ(*quick, TEnPline::TurnsClockwise(p)) << "shape " << i;
        } else {
            ++left;
        }
        EntDelete(a, First, Last);
    }
    // Both ways are taken: many outlines are answered in double, the doubtful ones are not.
    EXPECT_GT(answered, static_cast<int>(shapes.size()) / 3);
    EXPECT_GT(left, 100);
}

} // namespace
