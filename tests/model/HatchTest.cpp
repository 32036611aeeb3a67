#include "model/Hatch.h"

#include "PlineTestShapes.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Nesting.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr Extended Tol = 1e-9L;
constexpr std::uint8_t DrawLayer = 5;
constexpr std::uint8_t BoundaryLayer = 1;
constexpr const char* SpacingErr = "Err:Hatch: spacing must be above 0 (";
constexpr const char* BoundaryErr = "Err:Hatch: boundary with a point that is not a number";
constexpr const char* CountErr = "Err:Hatch: spacing too small for the boundary (";

Shape Rect(Extended x0, Extended y0, Extended x1, Extended y1) {
    return Straight({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A circle of Parts equal arcs, counter-clockwise from (C.x + R, C.y).
Shape Circle(const Osy& C, Extended R, int Parts) {
    Shape s{{C.x + R, C.y}, {}};
    for (int k = 1; k <= Parts; ++k) {
        s.v.push_back({TwoPi / Parts, PolarOsy(C, R, k * TwoPi / Parts)});
    }
    s.v.back().P = s.start;
    return s;
}

struct Piece {
    Osy S;
    Osy E;
    std::uint8_t Layer = 0;
};

// A hatch line y = Y expected to leave the pieces from X[0] to X[1], X[2] to X[3] ... (right to
// left).
struct LineCut {
    Extended Y;
    std::vector<Extended> X;
};

class HatchTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        Glob.LayerDraw = DrawLayer;
    }

    // An island group in the fixture's list: the outer contour, then its islands.
    Adresa Group(const std::vector<Shape>& Contours) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        for (const Shape& s : Contours) {
            MakePline(s, f, l, BoundaryLayer);
        }
        Adresa g = EntNewGroup(BoundaryLayer, f, l, static_cast<int>(Contours.size()));
        ListAppend(g, First, Last);
        return g;
    }

    // The drawing list's pieces in order (after the record After), the children of a hatch group
    // included; every record must be a one-segment straight polyline.
    static std::vector<Piece> Pieces(const std::string& Name, Adresa After = nullptr) {
        std::vector<Piece> out;
        const auto take = [&](Adresa a) {
            if (a->Kind != ekPline || AsPline(a)->V.size() != 1 ||
                !IsStraight(AsPline(a)->V[0].Angle)) {
                ADD_FAILURE() << Name << ": a record that is not a hatch line";
                return;
            }
            out.push_back({AsPline(a)->Start, AsPline(a)->V[0].P, a->Layer});
        };
        for (Adresa a = After != nullptr ? After->Next : TMainVars.DataStart; a != nullptr;
             a = a->Next) {
            if (a->Kind == ekGroup) {
                for (Adresa c = AsGroup(a)->First; c != nullptr; c = c->Next) {
                    take(c);
                }
            } else {
                take(a);
            }
        }
        return out;
    }

    // The pieces of horizontal lines, expected line by line; a line's pieces need not follow
    // each other in the list.
    static void ExpectHorizontalCuts(const std::vector<LineCut>& Lines, const std::string& Name) {
        const std::vector<Piece> got = Pieces(Name);
        std::size_t matched = 0;
        for (const LineCut& line : Lines) {
            std::vector<Piece> row;
            for (const Piece& p : got) {
                if (std::fabs(p.S.y - line.Y) <= Tol) {
                    row.push_back(p);
                }
            }
            matched += row.size();
            std::sort(row.begin(), row.end(),
                      [](const Piece& a, const Piece& b) { return a.S.x > b.S.x; });
            ASSERT_EQ(row.size() * 2, line.X.size()) << Name << ": pieces on y = " << line.Y;
            for (std::size_t i = 0; i < row.size(); ++i) {
                EXPECT_NEAR(row[i].S.x, line.X[2 * i], Tol) << Name << " y = " << line.Y;
                EXPECT_NEAR(row[i].E.x, line.X[2 * i + 1], Tol) << Name << " y = " << line.Y;
                EXPECT_NEAR(row[i].E.y, line.Y, Tol) << Name;
            }
        }
        EXPECT_EQ(matched, got.size()) << Name << ": pieces on lines not expected";
    }
};

// The difference of two directions, whole turns apart counting as none.
Extended AngleGap(Extended A, Extended B) {
    return std::fabs(std::remainder(A - B, TwoPi));
}

// Distance from P to the boundary of the axis-parallel square 0..10.
Extended OffSquareEdge(const Osy& P) {
    const Extended dx = std::min(std::fabs(P.x), std::fabs(P.x - 10));
    const Extended dy = std::min(std::fabs(P.y), std::fabs(P.y - 10));
    const bool withinX = P.x >= -Tol && P.x <= 10 + Tol;
    const bool withinY = P.y >= -Tol && P.y <= 10 + Tol;
    return withinX && withinY ? std::min(dx, dy) : std::numeric_limits<Extended>::infinity();
}

// The square 0..10 hatched at several angles and spacings. The lines step from the start corner A
// of the box enlarged by 1 along N (the line direction a turned clockwise); line i lies i
// spacings from A. Worked out by hand: the lines whose offset passes through the square's
// interior, each leaving one piece from boundary to boundary, in line order, running a + pi.
TEST_F(HatchTest, SquareLinesCountOrderAndDirection) {
    struct Case {
        const char* name;
        Extended angle;
        Extended spacing;
        Extended reduced; // the angle brought into [0, pi]
        Osy a;            // start corner of the enlarged box
        int firstLine;
        int pieces;
    };
    const Case cases[] = {
        // y = 11 - 1.5 i; y = 11 and y = -1 miss the square: 7 pieces y = 9.5 .. 0.5.
        {"angle 0, spacing 1.5", 0, 1.5L, 0, {-1, 11}, 1, 7},
        // Vertical lines x = -1 + 1.5 i stepping to the right, from the top-left corner.
        {"angle pi/2, spacing 1.5", HalfPi, 1.5L, HalfPi, {-1, 11}, 1, 7},
        {"angle 3pi/2 becomes pi/2", ThreeHalfPi, 1.5L, HalfPi, {-1, 11}, 1, 7},
        // From the bottom-left corner upwards, y = -1 + 1.5 i.
        {"angle pi, spacing 1.5", Pi, 1.5L, Pi, {-1, -1}, 1, 7},
        // y = 11 - 0.7 i: y = 10.3 misses, 9.6 .. 0.5 hit (i = 2 .. 15), -0.2 misses.
        {"angle 0, spacing 0.7", 0, 0.7L, 0, {-1, 11}, 2, 14},
        // -30 degrees is 150; N = (cos 60, sin 60) from (-1, -1). The square's corners lie at
        // offsets 1.366 .. 15.026, so lines i = 1 .. 7 (offsets 2 .. 14) of spacing 2 cross it.
        {"angle -pi/6 becomes 5pi/6", -Pi / 6, 2, 5 * Pi / 6, {-1, -1}, 1, 7},
        // 45 degrees: N = (cos -45, sin -45) from (-1, 11); corners at offsets 1.414 (the
        // corner (0, 10)) to 15.556 (the corner (10, 0)): i = 1 .. 10 at spacing 1.5.
        {"angle pi/4, spacing 1.5", Pi / 4, 1.5L, Pi / 4, {-1, 11}, 1, 10},
        // Two turns and a third beyond: reduced modulo pi, like pi/3. N = (cos -30, sin -30)
        // from (-1, 11): corners at offsets 1.366 .. 15.026; spacing 4: i = 1 .. 3.
        {"angle 4pi + pi/3 reduced modulo pi", 4 * Pi + Pi / 3, 4, Pi / 3, {-1, 11}, 1, 3},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        Glob.LayerDraw = DrawLayer;
        const Adresa g = Group({Rect(0, 0, 10, 10)});
        TEnGroup::Hatch(g, c.spacing, c.angle);
        const std::vector<Piece> got = Pieces(c.name);
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.pieces)) << c.name;
        const Osy n = PolarOsy({0, 0}, 1, c.reduced - HalfPi);
        for (std::size_t k = 0; k < got.size(); ++k) {
            const Piece& p = got[k];
            const Extended expected = (c.firstLine + static_cast<Extended>(k)) * c.spacing;
            EXPECT_NEAR((p.S.x - c.a.x) * n.x + (p.S.y - c.a.y) * n.y, expected, Tol)
                << c.name << " piece " << k;
            EXPECT_NEAR((p.E.x - c.a.x) * n.x + (p.E.y - c.a.y) * n.y, expected, Tol)
                << c.name << " piece " << k;
            EXPECT_LE(AngleGap(DirAngle(p.S, p.E), c.reduced + Pi), Tol)
                << c.name << " piece " << k;
            // Both ends on the boundary of the convex square: the piece is the whole chord.
            EXPECT_LE(OffSquareEdge(p.S), Tol) << c.name << " piece " << k;
            EXPECT_LE(OffSquareEdge(p.E), Tol) << c.name << " piece " << k;
            EXPECT_EQ(p.Layer, DrawLayer) << c.name;
        }
    }
}

// Islands cut the lines: horizontal lines y = 21 - 2 i over the 30 x 20 rectangle with a
// rectangular island 5..10 x 4..16 and a circle of radius 4 about (20, 10); the piece across a
// circle line at y leaves the circle at 20 -/+ w, w = sqrt(16 - (y - 10)^2). The triangle's
// lines y = 21 - 2.5 i keep the piece right of the hypotenuse x = 20 - y, which lies inside the
// island's envelope but outside the island.
TEST_F(HatchTest, IslandsCutTheLines) {
    const auto w = [](Extended y) { return std::sqrt(16 - (y - 10) * (y - 10)); };
    const auto full = [](Extended y, Extended x) { return LineCut{y, {x, 0}}; };
    const auto rect = [](Extended y) { return LineCut{y, {30, 10, 5, 0}}; };
    const auto both = [&](Extended y) { return LineCut{y, {30, 20 + w(y), 20 - w(y), 10, 5, 0}}; };
    const auto tri = [](Extended y) { return LineCut{y, {20, 20 - y, 5, 0}}; };
    struct Case {
        const char* name;
        std::vector<Shape> contours;
        Extended spacing;
        std::vector<LineCut> lines;
    };
    const Case cases[] = {
        {"rectangle and circle islands",
         {Rect(0, 0, 30, 20), Rect(5, 4, 10, 16), Circle({20, 10}, 4, 4)},
         2,
         {full(19, 30), full(17, 30), rect(15), both(13), both(11), both(9), both(7), rect(5),
          full(3, 30), full(1, 30)}},
        {"circle island of two half-circle arcs",
         {Rect(0, 0, 30, 20), Rect(5, 4, 10, 16), Circle({20, 10}, 4, 2)},
         2,
         {full(19, 30), full(17, 30), rect(15), both(13), both(11), both(9), both(7), rect(5),
          full(3, 30), full(1, 30)}},
        {"piece inside the island's envelope but outside the island is kept",
         {Rect(0, 0, 20, 20), Straight({{5, 5}, {15, 5}, {5, 15}, {5, 5}})},
         2.5L,
         {full(18.5L, 20), full(16, 20), tri(13.5L), tri(11), tri(8.5L), tri(6), full(3.5L, 20),
          full(1, 20)}},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        TEnGroup::Hatch(Group(c.contours), c.spacing, 0);
        ExpectHorizontalCuts(c.lines, c.name);
    }
}

// Arcs in the outer boundary, and lines through its vertices or touching it: a circle of
// radius 5 about (5, 5) under the lines y = 11 - i. The lines y = 10 and y = 0 touch it (cut at
// the touching point or not at all, their pieces reach beyond the box); y = 5 runs through the
// vertices (10, 5) and (0, 5) and is cut there and nowhere else. With two half-circle arcs every
// other line crosses one arc twice and is cut at both crossings in turn.
TEST_F(HatchTest, ArcBoundaryAndLinesThroughVertices) {
    std::vector<LineCut> lines;
    for (int y = 9; y >= 1; --y) {
        const Extended h = std::sqrt(25 - Extended((y - 5) * (y - 5)));
        lines.push_back({Extended(y), {5 + h, 5 - h}});
    }
    const Shape diamond = Straight({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}});
    std::vector<LineCut> diamondLines;
    for (int y = 9; y >= 1; --y) {
        const Extended h = 5 - std::fabs(Extended(y - 5));
        diamondLines.push_back({Extended(y), {5 + h, 5 - h}});
    }
    struct Case {
        const char* name;
        Shape outer;
        std::vector<LineCut> lines;
    };
    const Case cases[] = {
        {"circle of four quarter arcs", Circle({5, 5}, 5, 4), lines},
        {"circle of two half-circle arcs", Circle({5, 5}, 5, 2), lines},
        {"circle walked clockwise", Reversed(Circle({5, 5}, 5, 4)), lines},
        // Lines through the left and right vertices (y = 5) and touching the top and bottom ones.
        {"diamond", diamond, diamondLines},
        {"diamond walked clockwise", Reversed(diamond), diamondLines},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        TEnGroup::Hatch(Group({c.outer}), 1, 0);
        ExpectHorizontalCuts(c.lines, c.name);
    }
}

// Where the hatch goes: loose after the entities already in the drawing, or one new group with
// Count equal to its pieces; on the active layer or on the dimension layer 67. The boundaries are
// only read.
TEST_F(HatchTest, LayerAndGroupingOptions) {
    struct Case {
        const char* name;
        bool group;
        bool layerKot;
        std::uint8_t layer;
    };
    const Case cases[] = {
        {"loose on the drawing layer", false, false, DrawLayer},
        {"loose on the dimension layer", false, true, LayerKoty},
        {"grouped on the drawing layer", true, false, DrawLayer},
        {"grouped on the dimension layer", true, true, LayerKoty},
    };
    constexpr std::size_t SquarePieces = 7; // the square 0..10 at spacing 1.5, as above
    for (const Case& c : cases) {
        ResetGlobals();
        Glob.LayerDraw = DrawLayer;
        Glob.HatchGroup = c.group;
        Glob.HatchLayerKot = c.layerKot;
        const Adresa existing = EntNewPoint(2, {50, 50});
        ListAppend(existing, TMainVars.DataStart, TMainVars.DataEnd);
        const Adresa g = Group({Rect(0, 0, 10, 10), Rect(2, 3, 3, 4)});
        const TPlineRec before = *AsPline(AsGroup(g)->First);
        TEnGroup::Hatch(g, 1.5L, 0);

        ASSERT_EQ(TMainVars.DataStart, existing) << c.name;
        const int records = ListCount(TMainVars.DataStart);
        ASSERT_EQ(records, c.group ? 2 : 1 + static_cast<int>(SquarePieces) + 1)
            << c.name << ": the island splits the line y = 3.5 in two";
        if (c.group) {
            const Adresa h = existing->Next;
            ASSERT_EQ(h->Kind, ekGroup) << c.name;
            EXPECT_EQ(h, TMainVars.DataEnd) << c.name;
            EXPECT_EQ(h->Layer, c.layer) << c.name;
            EXPECT_EQ(h->Flags, FlagNew) << c.name;
            EXPECT_EQ(h->SavedFlags, 0) << c.name;
            EXPECT_EQ(AsGroup(h)->Count, ListCount(AsGroup(h)->First)) << c.name;
        }
        const std::vector<Piece> got = Pieces(c.name, existing);
        EXPECT_EQ(got.size(), SquarePieces + 1) << c.name;
        for (const Piece& p : got) {
            EXPECT_EQ(p.Layer, c.layer) << c.name;
        }
        EXPECT_EQ(ListCount(AsGroup(g)->First), 2) << c.name;
        EXPECT_EQ(AsPline(AsGroup(g)->First)->V.size(), before.V.size()) << c.name;
        EXPECT_EQ(AsPline(AsGroup(g)->First)->Start, before.Start) << c.name;
    }
}

// A spacing of 0 or less divided by zero or never ended the line count: it is refused, as is
// one so fine that the count would not fit; a sound spacing beside them still hatches.
TEST_F(HatchTest, RefusesSpacingsThatCannotBeCounted) {
    struct Case {
        const char* name;
        Extended spacing;
        Extended angle;
        std::size_t pieces;
        std::optional<std::string> log;
    };
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Case cases[] = {
        {"zero", 0, 0, 0, std::string(SpacingErr) + "0.0)"},
        {"negative", -1.5L, 0, 0, std::string(SpacingErr) + "-1.5)"},
        {"not a number", nan, 0, 0, std::nullopt},
        {"finer than the count limit", 1e-9L, 0, 0, std::string(CountErr) + "0.000000001)"},
        {"angle not a number", 1.5L, nan, 0, std::string("Err:Hatch: angle is not a number")},
        // Only the line through the start corner outside the boundary: nothing survives.
        {"infinite", inf, 0, 0, std::nullopt},
        {"sound spacing", 1.5L, 0, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        const std::size_t logBefore = LogMessages().size();
        TEnGroup::Hatch(Group({Rect(0, 0, 10, 10)}), c.spacing, c.angle);
        EXPECT_EQ(Pieces(c.name).size(), c.pieces) << c.name;
        const std::vector<std::string> log = LogMessages();
        if (c.log) {
            ASSERT_EQ(log.size(), logBefore + 1) << c.name;
            EXPECT_EQ(log.back(), *c.log) << c.name;
        } else if (std::string(c.name) != "not a number") {
            EXPECT_EQ(log.size(), logBefore) << c.name;
        } else {
            ASSERT_EQ(log.size(), logBefore + 1) << c.name;
            EXPECT_EQ(log.back().rfind(SpacingErr, 0), 0U) << c.name << ": " << log.back();
        }
    }
}

// Nothing is added, not even an empty group, when no piece survives.
TEST_F(HatchTest, BoundaryNarrowerThanTheSpacingAddsNothing) {
    Glob.HatchGroup = true;
    // The box -1..2 gives the lines y = 2 and y = -3, both outside the unit square.
    TEnGroup::Hatch(Group({Rect(0, 0, 1, 1)}), 5, 0);
    EXPECT_EQ(TMainVars.DataStart, nullptr);
}

// Damaged boundaries: every pass ends, and what is left are hatch lines within the boundary's
// reach. Where the damage leaves a sound outline the hatch is that outline's.
TEST_F(HatchTest, DamagedBoundariesEnd) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Shape> contours;
        std::optional<std::size_t> pieces;
        bool refused = false; // logged as a boundary that is not a number
    };
    const Case cases[] = {
        // Repeated vertices (zero-length segments) are passed over: the square's own hatch.
        {"zero-length segment",
         {Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {0, 0}})},
         7},
        {"the same square without them", {Rect(0, 0, 10, 10)}, 7},
        // The island is the outer contour again: every piece lies inside it.
        {"island duplicating the outer contour", {Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)}, 0},
        // An open outline has no inside.
        {"open outer boundary", {Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}, 0},
        {"self-crossing outer boundary",
         {Straight({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}})},
         std::nullopt},
        {"island crossing the outer boundary",
         {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)},
         std::nullopt},
        // The lines y = 10 and y = 0 run along the top and bottom sides.
        {"lines along the sides", {Rect(0, 0, 10, 10)}, std::nullopt},
        // Refused with a log line: cut points and inside tests would be meaningless.
        {"vertex not a number", {Straight({{0, 0}, {10, 0}, {nan, 10}, {0, 10}, {0, 0}})}, 0, true},
        {"island vertex not a number",
         {Rect(0, 0, 10, 10), Straight({{2, 2}, {3, 2}, {3, nan}, {2, 2}})},
         0,
         true},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        const Extended spacing = std::string(c.name) == "lines along the sides" ? 1 : 1.5L;
        TEnGroup::Hatch(Group(c.contours), spacing, 0);
        const std::vector<Piece> got = Pieces(c.name);
        if (c.pieces) {
            EXPECT_EQ(got.size(), *c.pieces) << c.name;
        }
        EXPECT_EQ(LogLastLine().find(BoundaryErr) != std::string::npos, c.refused) << c.name;
        for (const Piece& p : got) {
            EXPECT_GE(std::min(p.S.x, p.E.x), -0.5L - Tol) << c.name;
            EXPECT_LE(std::max(p.S.x, p.E.x), 15.5L + Tol) << c.name;
        }
    }
}

// A group whose first child is no polyline, an empty group and no group at all add nothing.
TEST_F(HatchTest, NoBoundaryAddsNothing) {
    const Adresa point = EntNewPoint(1, {1, 1});
    Adresa f = point;
    Adresa l = point;
    const Adresa withPoint = EntNewGroup(1, f, l, 1);
    ListAppend(withPoint, First, Last);
    const Adresa empty = EntNewGroup(1, nullptr, nullptr, 0);
    ListAppend(empty, First, Last);
    for (const Adresa a : {withPoint, empty, Adresa{nullptr}, point}) {
        TEnGroup::Hatch(a, 1, 0);
    }
    EXPECT_EQ(TMainVars.DataStart, nullptr);
}

} // namespace
