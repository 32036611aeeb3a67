#include "model/PlineFillet.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineBuild.h"
#include "model/PlineTestShapes.h"
#include "model/UniPline.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

using PlineTest::Reversed;
using PlineTest::Shape;
using PlineTest::SignedArea;
using PlineTest::State;
using PlineTest::Straight;

constexpr Extended GeoTol = 1e-9L;
constexpr std::uint8_t Layer = 3;

// asin(1/4): where a fillet of radius 2 touches a circle of radius 10 from inside along a line
// through its centre (see the quarter-disc cases).
const Extended A4 = std::asin(0.25L);
const Extended Sqrt60 = std::sqrt(60.0L);
const Extended Sqrt5 = std::sqrt(5.0L);
// Polar angle of (sqrt 5, 2): where a fillet of radius 2 touches the circle of radius 5 from
// inside with its centre 2 above that circle's horizontal diameter.
const Extended B5 = std::atan2(2.0L, Sqrt5);

Extended ArcRadius(const Osy& a, const Osy& b, Extended alfa) {
    return Dist(a, b) / (2 * std::sin(std::fabs(alfa) / 2));
}

void ExpectNear(const Osy& got, const Osy& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, GeoTol) << what;
    EXPECT_NEAR(got.y, want.y, GeoTol) << what;
}

Shape Rect10x6() {
    return Straight({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}});
}

// The closed outline walked from its vertex j.
Shape FromVertex(const Shape& s, std::size_t j) {
    Shape r{s.v[j].P, {}};
    for (std::size_t i = 1; i <= s.v.size(); ++i) {
        r.v.push_back(s.v[(j + i) % s.v.size()]);
    }
    return r;
}

// ---- One corner

struct Seg {
    Osy s;
    Osy e;
    Extended alfa = 0;
};

// A fillet that fits: its tangent points and angle, and the angles left to the two segments.
struct Fit {
    Osy fs;
    Osy fe;
    Extended fAlfa;
    Extended alfa1;
    Extended alfa2;
};

struct CornerCase {
    std::string name;
    Extended radius;
    Seg a;
    Seg b;
    std::optional<Fit> fit;
};

TEST(GenFillet, CornerTable) {
    const Seg down{{0, 10}, {0, 0}};
    const Seg east{{0, 0}, {10, 0}};
    const std::vector<CornerCase> cases = {
        // Down the Y axis, then along X: a left turn, the centre at (2, 2).
        {"line-line left turn", 2, down, east, Fit{{0, 2}, {2, 0}, HalfPi, 0, 0}},
        {"line-line right turn",
         2,
         {{10, 0}, {0, 0}},
         {{0, 0}, {0, 10}},
         Fit{{2, 0}, {0, 2}, -HalfPi, 0, 0}},
        {"negative radius: its magnitude", -2, down, east, Fit{{0, 2}, {2, 0}, HalfPi, 0, 0}},
        // The radius reaching both far ends exactly still fits: both segments are used up.
        {"radius the segments' length", 10, down, east, Fit{{0, 10}, {10, 0}, HalfPi, 0, 0}},
        {"radius too large", 20, down, east, std::nullopt},
        {"zero radius", 0, down, east, std::nullopt},
        {"collinear", 1, {{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, std::nullopt},
        {"runs back over itself", 1, east, {{10, 0}, {5, 0}}, std::nullopt},
        {"zero-length first", 1, {{0, 0}, {0, 0}}, east, std::nullopt},
        {"zero-length second", 1, down, {{0, 0}, {0, 0}}, std::nullopt},
        // A line continued tangentially by an arc (centre (0, 5) above the joint): no corner.
        {"tangent line-arc", 1, {{-10, 0}, {0, 0}}, {{0, 0}, {5, 5}, HalfPi}, std::nullopt},
        // Along X to the circle of radius 10 about the origin, then its quarter to (0, 10): the
        // centre lies 2 above the line and 8 from the origin, (sqrt 60, 2).
        {"line-arc",
         2,
         east,
         {{10, 0}, {0, 10}, HalfPi},
         Fit{{Sqrt60, 0}, {1.25L * Sqrt60, 2.5L}, HalfPi + A4, 0, HalfPi - A4}},
        {"arc-line",
         2,
         {{0, 10}, {10, 0}, -HalfPi},
         {{10, 0}, {0, 0}},
         Fit{{1.25L * Sqrt60, 2.5L}, {Sqrt60, 0}, -(HalfPi + A4), -(HalfPi - A4), 0}},
        // Three quarters of that circle from (0, -10) to (-10, 0), then along X: what is left of
        // the arc is more than a half turn and keeps its way round.
        {"long arc-line",
         2,
         {{0, -10}, {-10, 0}, ThreeHalfPi},
         {{-10, 0}, {0, 0}},
         Fit{{-1.25L * Sqrt60, 2.5L}, {-Sqrt60, 0}, HalfPi + A4, ThreeHalfPi - A4, 0}},
        // Along X into a half circle of radius 5 about (-5, 0) turning back: the offsets (y = 2
        // and the circle of radius 3) cross at x = -5 -+ sqrt 5; the centre is the crossing
        // nearer the corner.
        {"line into a half circle",
         2,
         {{-20, 0}, {0, 0}},
         {{0, 0}, {-10, 0}, Pi},
         Fit{{-5 + Sqrt5, 0}, {-5 + Sqrt5 * 5 / 3, 10 / 3.0L}, HalfPi + B5, 0, Pi - B5}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Extended a1 = c.a.alfa;
        Extended a2 = c.b.alfa;
        Osy fs{-99, -99};
        Osy fe{-99, -99};
        Extended fa = -99;
        const bool ok =
            TEnPline::GenFillet(c.radius, c.a.s, c.a.e, a1, c.b.s, c.b.e, a2, fs, fe, fa);
        ASSERT_EQ(ok, c.fit.has_value());
        if (!ok) {
            EXPECT_EQ(a1, c.a.alfa);
            EXPECT_EQ(a2, c.b.alfa);
            continue;
        }
        ExpectNear(fs, c.fit->fs, "FS");
        ExpectNear(fe, c.fit->fe, "FE");
        EXPECT_NEAR(fa, c.fit->fAlfa, GeoTol);
        EXPECT_NEAR(ArcRadius(fs, fe, fa), std::fabs(c.radius), GeoTol);
        EXPECT_NEAR(a1, c.fit->alfa1, GeoTol);
        EXPECT_NEAR(a2, c.fit->alfa2, GeoTol);
    }
}

// ---- Whole polylines

class FilletTest : public PlineTest::ListTest {
protected:
    Adresa Make(const Shape& s) { return MakePline(s, First, Last, Layer); }

    // The result, checked to stand in a list of its own on the source's layer, then moved into
    // the test's list to be freed with it.
    Adresa Keep(Adresa r) {
        if (r != nullptr) {
            EXPECT_EQ(r->Next, nullptr);
            EXPECT_EQ(r->Prev, nullptr);
            EXPECT_EQ(r->Layer, Layer);
            EXPECT_EQ(r->Kind, ekPline);
            ListAppend(r, First, Last);
        }
        EXPECT_FALSE(PlineBuilding());
        return r;
    }
};

struct Expect {
    std::size_t vertices;
    std::size_t arcs;
    Extended area; // signed; for an open result the area closed back by a chord
    Extended length;
    std::uint8_t state;
    std::optional<Osy> start;
    Extended arcRadius = 0; // of every arc of the result
};

void ExpectShape(Adresa r, const Expect& e) {
    ASSERT_NE(r, nullptr);
    const TPlineRec& p = *AsPline(r);
    ASSERT_EQ(p.V.size(), e.vertices);
    std::size_t arcs = 0;
    Osy q = p.Start;
    for (const TVertex& v : p.V) {
        if (!IsStraight(v.Angle)) {
            ++arcs;
            EXPECT_NEAR(ArcRadius(q, v.P, v.Angle), e.arcRadius, GeoTol);
        }
        q = v.P;
    }
    EXPECT_EQ(arcs, e.arcs);
    EXPECT_NEAR(SignedArea(r), e.area, GeoTol);
    EXPECT_NEAR(TEnPline::Length(r), e.length, GeoTol);
    EXPECT_EQ(State(r), e.state);
    if (e.start) {
        ExpectNear(p.Start, *e.start, "start");
    }
}

struct AllCase {
    std::string name;
    Shape shape;
    Extended radius;
    bool chamfer;
    Expect expect;
};

const Extended Sqrt2 = std::sqrt(2.0L);

TEST_F(FilletTest, FilletAllTable) {
    const Shape rect = Rect10x6();
    const Shape el = Straight({{0, 10}, {0, 0}, {10, 0}});
    const Shape u = Straight({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    // Clockwise, with the right angle at (-16, 0) and repeated vertices at (0, 0).
    const Shape tri = Straight({{-16, -16}, {-16, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-16, -16}});
    // Clockwise, legs 10 about the apex (0, 0) with tan(apex / 2) = 1 / 2: a chamfer of 5 there
    // uses both legs up. The base angle at (6, 8) is 90 degrees less half the apex; its chamfer
    // of 5 takes 5 / tan(base / 2) = 2.5 (sqrt 5 + 1) of both its sides.
    const Shape apex = Straight({{10, 0}, {0, 0}, {6, 8}, {10, 0}});
    const Extended apexCut = 2.5L * (Sqrt5 + 1);
    const Extended apexChamfer = 2 * apexCut * std::sin((HalfPi - std::atan(0.5L)) / 2);
    const std::vector<AllCase> cases = {
        // Each corner loses a square of 1 less a quarter disc; each side loses 2.
        {"rectangle", rect, 1, false, {8, 4, 56 + Pi, 24 + 2 * Pi, DirClosed, Osy{1, 0}, 1}},
        {"rectangle chamfered", rect, 1, true, {8, 0, 58, 24 + 4 * Sqrt2, DirClosed, Osy{1, 0}}},
        // The reversed arcs are centred on the corners: each takes a quarter disc away.
        {"rectangle negative radius",
         rect,
         -1,
         false,
         {8, 4, 60 - Pi, 24 + 2 * Pi, DirClosed, Osy{1, 0}, 1}},
        {"rectangle clockwise",
         Reversed(rect),
         1,
         false,
         {8, 4, -(56 + Pi), 24 + 2 * Pi, DirClosed | DirClockwise, Osy{0, 1}, 1}},
        // Radius 3 uses the short sides up: the zero-length pieces left are not kept.
        {"rectangle radius half the short side",
         rect,
         3,
         false,
         {6, 4, 24 + 9 * Pi, 8 + 6 * Pi, DirClosed, Osy{3, 0}, 3}},
        // Radius 4 fits at (10, 0) and (0, 6); the 2 mm left of each short side is too little for
        // the corner after it, which stays sharp.
        {"rectangle radius too large for two corners",
         rect,
         4,
         false,
         {6, 2, 60 - 2 * (16 - 4 * Pi), 32 - 16 + 4 * Pi, DirClosed, Osy{0, 0}, 4}},
        {"rectangle radius too large", rect, 7, false, {4, 0, 60, 32, DirClosed, Osy{0, 0}}},
        {"rectangle zero radius", rect, 0, false, {4, 0, 60, 32, DirClosed, Osy{0, 0}}},
        {"open U", u, 1, false, {5, 2, 60 - 2 * (1 - Pi / 4), 22 + Pi, 0, Osy{0, 0}, 1}},
        {"open U chamfered", u, 1, true, {5, 0, 59, 22 + 2 * Sqrt2, 0, Osy{0, 0}}},
        // The L of the worked example: a quarter arc centred on (2, 2).
        {"L", el, 2, false, {3, 1, 46 + Pi, 16 + Pi, 0, Osy{0, 10}, 2}},
        {"L chamfered", el, 2, true, {3, 0, 48, 16 + 2 * Sqrt2, 0, Osy{0, 10}}},
        {"L radius too large", el, 20, false, {2, 0, 50, 20, 0, Osy{0, 10}}},
        {"L zero radius", el, 0, false, {2, 0, 50, 20, 0, Osy{0, 10}}},
        {"collinear joint stays",
         Straight({{0, 0}, {5, 0}, {10, 0}, {10, 5}}),
         1,
         false,
         {4, 1, 25 - (1 - Pi / 4), 13 + HalfPi, 0, Osy{0, 0}, 1}},
        {"zero-length segment passed over",
         Straight({{0, 10}, {0, 0}, {0, 0}, {10, 0}}),
         2,
         false,
         {3, 1, 46 + Pi, 16 + Pi, 0, Osy{0, 10}, 2}},
        {"closing point doubled",
         Straight({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {0, 0}}),
         1,
         false,
         {8, 4, 56 + Pi, 24 + 2 * Pi, DirClosed, Osy{1, 0}, 1}},
        // A chamfer of 16 at the right angle of this triangle runs from end to end of its two
        // legs, on top of the third side: nothing of the outline would be left but a line
        // walked there and back, so that corner stays sharp (the others are too narrow). A
        // fillet there leaves a closed segment of a circle.
        {"chamfer would lie on the third side",
         tri,
         16,
         true,
         {3, 0, -128, 32 + 16 * Sqrt2, DirClosed | DirClockwise, Osy{-16, -16}}},
        {"fillet where a chamfer would lie on the third side",
         tri,
         16,
         false,
         {2, 1, -(64 * Pi - 128), 8 * Pi + 16 * Sqrt2, DirClosed | DirClockwise, Osy{-16, -16},
          16}},
        // The sharp corner leaves the next one room: its chamfer is made instead.
        {"next corner chamfered instead",
         apex,
         5,
         true,
         {4, 0, -(40 - apexCut * apexCut / Sqrt5),
          10 + (10 - apexCut) + apexChamfer + (4 * Sqrt5 - apexCut), DirClosed | DirClockwise,
          Osy{10, 0}}},
    };
    for (const AllCase& c : cases) {
        SCOPED_TRACE(c.name);
        Adresa src = Make(c.shape);
        ExpectShape(Keep(TEnPline::FilletAll(src, c.radius, c.chamfer)), c.expect);
    }
}

// A quarter disc of radius 10 about the origin: its two corners between a line and the arc get
// fillets of radius 2 centred at (sqrt 60, 2) and (2, sqrt 60), touching the arc where the rays
// from the origin through those centres meet it; the right angle at the start gets one centred
// at (2, 2).
const Shape Pie{{0, 0}, {{0, {10, 0}}, {HalfPi, {0, 10}}, {0, {0, 0}}}};
// Each line-arc corner loses the sector of the disc up to the tangent point (50 A4) less the
// triangle O, (sqrt 60, 0), centre and the fillet's sector; the right angle loses 4 - pi.
const Extended PieArea = 25 * Pi - (4 - Pi) - 2 * (50 * A4 - Sqrt60 - 2 * (HalfPi + A4));
const Extended PieLength =
    2 * (Sqrt60 - 2) + 10 * (HalfPi - 2 * A4) + 2 * 2 * (HalfPi + A4) + 2 * HalfPi;

TEST_F(FilletTest, CornersBetweenLinesAndArcs) {
    Adresa r = Keep(TEnPline::FilletAll(Make(Pie), 2, false));
    ASSERT_NE(r, nullptr);
    const TPlineRec& p = *AsPline(r);
    const std::vector<TVertex> want = {
        {0, {Sqrt60, 0}},
        {HalfPi + A4, {1.25L * Sqrt60, 2.5L}},
        {HalfPi - 2 * A4, {2.5L, 1.25L * Sqrt60}},
        {HalfPi + A4, {0, Sqrt60}},
        {0, {0, 2}},
        {HalfPi, {2, 0}},
    };
    ExpectNear(p.Start, {2, 0}, "start");
    ASSERT_EQ(p.V.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectNear(p.V[k].P, want[k].P, "vertex");
        EXPECT_NEAR(p.V[k].Angle, want[k].Angle, GeoTol);
    }
    EXPECT_NEAR(SignedArea(r), PieArea, GeoTol);
    EXPECT_NEAR(TEnPline::Length(r), PieLength, GeoTol);
    EXPECT_EQ(State(r), DirClosed);

    // Chamfered, only the shortened quarter arc is left of the arcs.
    Adresa c = Keep(TEnPline::FilletAll(Make(Pie), 2, true));
    ExpectShape(c, {6, 1, PieArea - 2 * (2 * (HalfPi + A4) - 2 * std::sin(HalfPi + A4)) - (Pi - 2),
                    2 * (Sqrt60 - 2) + 10 * (HalfPi - 2 * A4) +
                        2 * 4 * std::sin((HalfPi + A4) / 2) + 2 * Sqrt2,
                    DirClosed, Osy{2, 0}, 10});
}

// A closed outline gives the same fillets whichever vertex it starts at and whichever way it
// runs: the count, length and area (its sign with the direction) stay.
TEST_F(FilletTest, EveryStartAndDirection) {
    struct Case {
        std::string name;
        Shape shape;
        Extended radius;
        std::size_t vertices;
        Extended area;
        Extended length;
    };
    const std::vector<Case> cases = {
        {"rectangle", Rect10x6(), 1, 8, 56 + Pi, 24 + 2 * Pi},
        {"rectangle, two corners too tight", Rect10x6(), 4, 6, 60 - 2 * (16 - 4 * Pi), 16 + 4 * Pi},
        {"rectangle, short sides used up", Rect10x6(), 3, 6, 24 + 9 * Pi, 8 + 6 * Pi},
        {"quarter disc", Pie, 2, 6, PieArea, PieLength},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            const Shape base = reversed ? Reversed(c.shape) : c.shape;
            for (std::size_t j = 0; j < base.v.size(); ++j) {
                SCOPED_TRACE(c.name + (reversed ? " reversed" : "") + " from vertex " +
                             std::to_string(j));
                Adresa r = Keep(TEnPline::FilletAll(Make(FromVertex(base, j)), c.radius, false));
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(AsPline(r)->V.size(), c.vertices);
                EXPECT_NEAR(SignedArea(r), reversed ? -c.area : c.area, GeoTol);
                EXPECT_NEAR(TEnPline::Length(r), c.length, GeoTol);
                EXPECT_EQ(State(r), reversed ? DirClosed | DirClockwise : DirClosed);
            }
        }
    }
}

// The turn from one direction to the next, in (-pi, pi].
Extended TurnOf(Extended from, Extended to) {
    return std::remainder(to - from, TwoPi);
}

// Direction of travel at the start (End false) or end of the segment a -> b with angle alfa.
Extended Tangent(const Osy& a, const Osy& b, Extended alfa, bool End) {
    const Extended chord = std::atan2(b.y - a.y, b.x - a.x);
    return End ? chord + alfa / 2 : chord - alfa / 2;
}

// A "D": a line of 100 and an arc back to its start, every sign and either first. Both corners
// are sharp (the arc meets the line at half its angle), so each gets a fillet: the result is
// line, fillet, arc, fillet, smooth all round, with the fillets of the radius asked for. The
// crossing of the offsets at the closing corner lies at the start of the arc already trimmed
// by the first fillet; it once sorted last, and the first fillet's centre was taken again.
TEST_F(FilletTest, DShapesGetBothCornersRounded) {
    for (const Extended angle : {0.5L, 1.0L, 2.0L, 3.0L}) {
        for (const Extended sign : {1.0L, -1.0L}) {
            for (const bool arcFirst : {false, true}) {
                for (const Extended radius : {0.1L, 1.0L}) {
                    SCOPED_TRACE(std::to_string(double(sign * angle)) +
                                 (arcFirst ? " arc first, r " : " line first, r ") +
                                 std::to_string(double(radius)));
                    const Shape d = arcFirst
                                        ? Shape{{0, 100}, {{sign * angle, {0, 0}}, {0, {0, 100}}}}
                                        : Shape{{0, 0}, {{0, {0, 100}}, {sign * angle, {0, 0}}}};
                    Adresa src = Make(d);
                    Adresa r = Keep(TEnPline::FilletAll(src, radius, false));
                    ASSERT_NE(r, nullptr);
                    const TPlineRec& p = *AsPline(r);
                    ASSERT_EQ(p.V.size(), 4u);
                    EXPECT_EQ(State(r), State(src));
                    Osy q = p.Start;
                    std::size_t fillets = 0;
                    for (std::size_t k = 0; k < p.V.size(); ++k) {
                        const TVertex& v = p.V[k];
                        const Osy& next0 = k + 1 < p.V.size() ? v.P : p.Start;
                        const TVertex& nv = p.V[(k + 1) % p.V.size()];
                        EXPECT_NEAR(TurnOf(Tangent(q, v.P, v.Angle, true),
                                           Tangent(next0, nv.P, nv.Angle, false)),
                                    0, GeoTol);
                        if (IsStraight(v.Angle)) {
                            EXPECT_NEAR(q.x, 0, GeoTol); // what is left of the line
                            EXPECT_NEAR(v.P.x, 0, GeoTol);
                        } else if (ArcRadius(q, v.P, v.Angle) < 2 * radius) {
                            ++fillets;
                            EXPECT_NEAR(ArcRadius(q, v.P, v.Angle), radius, GeoTol);
                        }
                        q = v.P;
                    }
                    EXPECT_EQ(fillets, 2u);
                    EXPECT_LT(std::fabs(SignedArea(r)), std::fabs(SignedArea(src)));
                    EXPECT_LT(TEnPline::Length(r), TEnPline::Length(src));
                }
            }
        }
    }
    // A D narrower than the fillet's diameter keeps its sharp corners: an unchanged copy.
    Adresa narrow = Make({{0, 0}, {{0, {0, 100}}, {-0.5L, {0, 0}}}});
    Adresa r = Keep(TEnPline::FilletAll(narrow, 5, false));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(AsPline(r)->V.size(), 2u);
    EXPECT_NEAR(TEnPline::Length(r), TEnPline::Length(narrow), GeoTol);
}

TEST_F(FilletTest, FilletOneTable) {
    struct Case {
        std::string name;
        Shape shape;
        Extended radius;
        Osy pt;
        bool chamfer;
        std::optional<Expect> expect; // none: no result
        std::optional<Osy> firstVertex = std::nullopt;
    };
    const Shape rect = Rect10x6();
    const Shape u = Straight({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    // Clockwise, with the right angle at (-16, 0) and repeated vertices at (0, 0).
    const Shape tri = Straight({{-16, -16}, {-16, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-16, -16}});
    // One corner of the rectangle or of the U rounded with radius 1, the start where given.
    const auto rectArc = [](Osy start) {
        return Expect{5, 1, 60 - (1 - Pi / 4), 30 + HalfPi, DirClosed, start, 1};
    };
    const Expect uArc{4, 1, 60 - (1 - Pi / 4), 24 + HalfPi, 0, Osy{0, 0}, 1};
    const std::vector<Case> cases = {
        {"rectangle, corner (10, 0)", rect, 1, {9.5L, 0.2L}, false, rectArc({0, 0}), Osy{9, 0}},
        {"rectangle, start point", rect, 1, {0.1L, 0.1L}, false, rectArc({1, 0}), Osy{10, 0}},
        // (5, 0) is as far from the start as from (10, 0): the start point wins.
        {"rectangle, tie with the start", rect, 1, {5, 0}, false, rectArc({1, 0}), Osy{10, 0}},
        {"rectangle, chamfer at (0, 6)",
         rect,
         1,
         {0, 6},
         true,
         Expect{5, 0, 59.5L, 30 + Sqrt2, DirClosed, Osy{0, 0}},
         Osy{10, 0}},
        {"rectangle, radius too large",
         rect,
         7,
         {10, 6},
         false,
         Expect{4, 0, 60, 32, DirClosed, Osy{0, 0}},
         Osy{10, 0}},
        {"open, start point", u, 1, {0, 0.5L}, false, std::nullopt},
        // (10, 3) is halfway between the corners (10, 0) and (10, 6): the earlier one.
        {"open, tie between corners", u, 1, {10, 3}, false, uArc, Osy{9, 0}},
        {"open, later corner", u, 1, {9, 5}, false, uArc, Osy{10, 0}},
        {"one segment", Straight({{0, 0}, {10, 0}}), 1, {10, 0}, false, std::nullopt},
        {"triangle, chamfer that would lie on the third side",
         tri,
         16,
         {-16, 0},
         true,
         Expect{3, 0, -128, 32 + 16 * Sqrt2, DirClosed | DirClockwise, Osy{-16, -16}},
         Osy{-16, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adresa r = Keep(TEnPline::FilletOne(Make(c.shape), c.radius, c.pt, c.chamfer));
        if (!c.expect) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ExpectShape(r, *c.expect);
        if (c.firstVertex && r != nullptr && !AsPline(r)->V.empty()) {
            ExpectNear(AsPline(r)->V[0].P, *c.firstVertex, "first vertex");
        }
    }
}

// The source stays as it was, apart from losing its selected bit; both operations make a new
// record each time.
TEST_F(FilletTest, SourceKeptButDeselected) {
    const Shape rect = Rect10x6();
    Adresa src = Make(rect);
    src->Flags = FlagNew | FlagSelected;
    const std::uint8_t dir = AsPline(src)->DirFlags;
    Adresa a = Keep(TEnPline::FilletAll(src, 1, false));
    EXPECT_EQ(src->Flags, FlagNew);
    src->Flags |= FlagSelected;
    Adresa b = Keep(TEnPline::FilletOne(src, 1, {10, 0}, false));
    EXPECT_EQ(src->Flags, FlagNew);
    EXPECT_NE(a, src);
    EXPECT_NE(b, src);
    EXPECT_NE(a, b);
    const TPlineRec& p = *AsPline(src);
    EXPECT_EQ(p.Start, rect.start);
    ASSERT_EQ(p.V.size(), rect.v.size());
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        EXPECT_EQ(p.V[k].P, rect.v[k].P);
        EXPECT_EQ(p.V[k].Angle, rect.v[k].Angle);
    }
    EXPECT_EQ(AsPline(src)->DirFlags, dir);
}

// Damaged and degenerate input ends with a result or none, never with a build left running.
TEST_F(FilletTest, DamagedInput) {
    EXPECT_EQ(TEnPline::FilletAll(nullptr, 1, false), nullptr);
    EXPECT_EQ(TEnPline::FilletOne(nullptr, 1, {0, 0}, false), nullptr);
    Adresa pt = EntNewPoint(Layer, {1, 1});
    ListAppend(pt, First, Last);
    EXPECT_EQ(Keep(TEnPline::FilletAll(pt, 1, false)), nullptr);
    EXPECT_EQ(Keep(TEnPline::FilletOne(pt, 1, {1, 1}, false)), nullptr);

    struct NoResult {
        std::string name;
        Shape shape;
    };
    const std::vector<NoResult> none = {
        {"no segment", Shape{{1, 1}, {}}},
        {"one segment", Straight({{0, 0}, {10, 0}})},
        {"only zero-length segments", Straight({{1, 1}, {1, 1}, {1, 1}})},
        {"one segment with length", Straight({{0, 0}, {10, 0}, {10, 0}})},
    };
    for (const NoResult& c : none) {
        SCOPED_TRACE(c.name);
        Adresa src = EntNewPline(Layer, c.shape.start, c.shape.v);
        ListAppend(src, First, Last);
        EXPECT_EQ(Keep(TEnPline::FilletAll(src, 1, false)), nullptr);
        EXPECT_EQ(Keep(TEnPline::FilletOne(src, 1, {10, 0}, false)), nullptr);
    }

    // Each 45-degree corner of the crossed outline takes 1 / tan(pi / 8) of both its sides and
    // gets an arc of three eighths of a turn.
    const Extended tangent = 1 / std::tan(Pi / 8);
    const Shape bowtie = Straight({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}});
    ExpectShape(Keep(TEnPline::FilletAll(Make(bowtie), 1, false)),
                {8, 4, 0, 20 + 20 * Sqrt2 - 8 * tangent + 3 * Pi, 2,
                 Osy{tangent / Sqrt2, tangent / Sqrt2}, 1});
    // Running back over itself, the outline has no corner to round.
    ExpectShape(Keep(TEnPline::FilletAll(Make(Straight({{0, 0}, {10, 0}, {0, 0}})), 1, false)),
                {2, 0, 0, 20, 0, Osy{0, 0}});
    // The rectangle walked twice: every one of its eight corners is rounded.
    const Shape twice =
        Straight({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}});
    Adresa r = Keep(TEnPline::FilletAll(Make(twice), 1, false));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(AsPline(r)->V.size(), 16u);
    EXPECT_NEAR(TEnPline::Length(r), 2 * (24 + 2 * Pi), GeoTol);
}

} // namespace
