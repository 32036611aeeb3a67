/*
 * Draws small figures into the shared drawing list, runs the snap search and compares the point
 * and kind left in TMainVars.Mouse.OsnapAuto with expected ones. The search reads its input from
 * shared state, so the modes, the cursor and the pick point have to be set before the call, and
 * the result is read back from the same structure. Single modes are tested first, then how
 * candidates compete, the aperture, the stored result, the marker and the buttons. At the end
 * random drawings check that the indexed scan and the plain walk of the list agree exactly, also
 * after the drawing has changed.
 */
#include "mainwin/Osnap.h"
#include "mainwin/ViewMap.h"

#include "ViewFixture.h"
#include "mainwin/ViewPrim.h"
#include "model/EntIndex.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "platform/RecordingCanvas.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Extended Tol = 1e-9L;
constexpr std::uint8_t Shown = 1;
constexpr std::uint8_t Hidden = 2;
// The two roots are const, not constexpr, because std::sqrt is not a constant expression in
// standard C++ of this style. A circle of radius 10 has its 45 degree point at (7.071, 7.071),
// which is 10 * Sqrt2Half on both axes.
const Extended Sqrt2Half = std::sqrt(2.0L) / 2;
// Used for tangents from (20, 0) to a circle of radius 10 about the origin: the cosine at the
// centre is 10 / 20, so the angle is 60 degrees and the points are (5, 8.66) and (5, -8.66).
const Extended Sqrt3Half = std::sqrt(3.0L) / 2;

// A 1000 x 800 pixel view from (-50, -50) at 10 pixels per millimetre: the aperture of 17
// pixels is 0.85 mm. Layer 1 is shown, layer 2 hidden; snap is on and a command waits for a
// point.
class OsnapTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Pixel x is (x + 50) * 10 and pixel y is 800 - (y + 50) * 10, since pixels count
        // downwards. World point (40, 0) is therefore pixel (900, 300), which the marker test
        // relies on.
        SetView(1000, 800, {-50, -50}, 10);
        Glob.TabLayer[Shown].Show = true;
        Glob.TabLayer[Hidden].Show = false;
        TMainVars.Mouse.OsnapAuto.Enabled = true;
        TMainVars.Mouse.OsnapAuto.Search = true;
    }

    static void ClearDrawing() {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // Tells the drawing index that the list has changed; otherwise it could go on answering
        // from entities that have just been freed.
        DrawingChanged();
    }

    static Adresa Line(Osy a, Osy b, std::uint8_t layer = Shown) {
        return TEnPline::LineAdd(a, b, layer, TMainVars.DataStart, TMainVars.DataEnd);
    }
    // alfa is the swept angle in radians, positive counter-clockwise: from (10, 0) to (-10, 0)
    // with Pi the arc passes through (0, 10).
    static Adresa Arc(Osy a, Osy b, Extended alfa) {
        return TEnPline::ArcAdd(a, b, alfa, Shown, TMainVars.DataStart, TMainVars.DataEnd);
    }
    static Adresa Circle(Osy c, Extended r) {
        return TEnPline::CircleAdd(c, r, Shown, TMainVars.DataStart, TMainVars.DataEnd);
    }
    // A vertex holds the angle of the segment leading to it and then its end point; angle 0 makes
    // the segment straight. The first segment begins at start.
    static Adresa Pline(Osy start, std::vector<TVertex> v) {
        Adresa a = EntNewPline(Shown, start, std::move(v));
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        return a;
    }
    static Adresa Point(Osy p, std::uint8_t layer = Shown) {
        Adresa a = EntNewPoint(layer, p);
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        return a;
    }
    static Adresa Text(Osy origin) {
        ParText par;
        par.Origin = origin;
        Adresa a = EntNewText(Shown, par);
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        return a;
    }
    // A group on groupLayer holding the line a-b on lineLayer.
    static void GroupedLine(Osy a, Osy b, std::uint8_t groupLayer, std::uint8_t lineLayer) {
        // The line is built in a list of its own and handed to the group. If it also stood in the
        // drawing list, it would be found directly and the group's part in the search would go
        // untested.
        Adresa first = nullptr;
        Adresa last = nullptr;
        TEnPline::LineAdd(a, b, lineLayer, first, last);
        ListAppend(EntNewGroup(groupLayer, first, last, 1), TMainVars.DataStart, TMainVars.DataEnd);
    }

    // Switches on exactly the modes named by their letters: E M C I P T.
    static void Modes(const std::string& m) {
        // All six buttons are set on each call, to on or to off, so no mode is left over from the
        // case before.
        const auto on = [&m](char c) { return m.find(c) != std::string::npos; };
        SpdBtnEndClick(on('E'));
        SpdBtnMidClick(on('M'));
        SpdBtnCenClick(on('C'));
        SpdBtnIntClick(on('I'));
        SpdBtnPerClick(on('P'));
        SpdBtnTanClick(on('T'));
    }

    // The search takes the cursor and the pick point from TMainVars, so both are written first.
    // The pick point matters to the perpendicular and tangent modes, which start from it; the
    // other cases leave it at the origin.
    static bool Snap(Osy cursor, Osy from = {0, 0}, TOsnapScan scan = TOsnapScan::Index) {
        TMainVars.PosMouse = cursor;
        TMainVars.PickPoint = from;
        return OsnapSearch(scan);
    }

    // Index describes the current search, LastIndex and LastPoint the stored result. After a
    // successful search they must agree, while a skipped search may leave them different.
    static void ExpectSnap(std::uint8_t index, Osy p) {
        const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
        EXPECT_TRUE(os.PointFound);
        EXPECT_EQ(os.Index, index);
        EXPECT_EQ(os.LastIndex, index);
        EXPECT_NEAR(double(os.LastPoint.x), double(p.x), double(Tol));
        EXPECT_NEAR(double(os.LastPoint.y), double(p.y), double(Tol));
    }

    static void ExpectNoSnap() {
        const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
        EXPECT_FALSE(os.PointFound);
        EXPECT_EQ(os.Index, 0);
        EXPECT_EQ(os.LastIndex, 0);
        // The empty mark is a fixed value and not a computed one, so it is compared exactly,
        // without a tolerance.
        EXPECT_EQ(os.LastPoint, OsnapNoPoint);
    }
};

// Draw is a function and not a finished drawing, so each case can build its entities after the
// list has been cleared.
struct TSnapCase {
    std::string Name;
    std::function<void()> Draw;
    std::string Modes;
    Osy Cursor;
    Osy From;
    // The kinds are 1 centre, 2 midpoint, 3 end, 4 perpendicular, 5 tangent and 6 crossing.
    std::uint8_t Index; // 0: no snap point
    Osy Point;
};

TEST_F(OsnapTest, EachModeFindsItsPoint) {
    const auto line40 = [] { Line({0, 0}, {40, 0}); };
    const auto circle10 = [] { Circle({0, 0}, 10); };
    // From (0, -10) counter-clockwise through (10, 0) to (0, 10), centred on the origin.
    const auto rightHalf = [] { Arc({0, -10}, {0, 10}, Pi); };
    const Osy at45{10 * Sqrt2Half, 10 * Sqrt2Half};
    // For most kinds the aperture of 0.85 mm limits the distance to the entity, not to the snap
    // point. With the cursor at (25, 0.3) the line is 0.3 mm away and its end (40, 0) is taken
    // from 15 mm. At x = 20 both ends are equally far and the segment's end wins over its start.
    const std::vector<TSnapCase> cases = {
        {"end point within the aperture", line40, "E", {39.9L, 0.05L}, {}, 3, {40, 0}},
        {"nearer end of a long segment", line40, "E", {25, 0.3L}, {}, 3, {40, 0}},
        {"segment's end on equal distance", line40, "E", {20, 0.3L}, {}, 3, {40, 0}},
        {"points are not end points",
         [] {
             Point({5, 5});
         },
         "E",
         {5.1L, 5},
         {},
         0,
         {}},
        {"midpoint of a line", line40, "M", {12, 0.5L}, {}, 2, {20, 0}},
        {"midpoint of an arc",
         [] {
             // The cursor (7.3, 7) is 10.11 mm from the centre and so 0.11 mm from the arc,
             // although the midpoint (0, 10) is far away.
             Arc({10, 0}, {-10, 0}, Pi);
         },
         "M",
         {7.3L, 7},
         {},
         2,
         {0, 10}},
        {"midpoint of the segment projected onto",
         [] {
             // The cursor projects onto the second segment, from (10, 0) to (10, 10), so the
             // result is the middle of that segment and not of the whole polyline.
             Pline({0, 0}, {{0, {10, 0}}, {0, {10, 10}}});
         },
         "M",
         {10.2L, 6},
         {},
         2,
         {10, 5}},
        {"centre of a circle far from the cursor", circle10, "C", {10.3L, 0.4L}, {}, 1, {0, 0}},
        {"centre of a point",
         [] {
             Point({5, 5});
         },
         "C",
         {5.3L, 5.2L},
         {},
         1,
         {5, 5}},
        {"centre of a text at any distance",
         [] {
             // The cursor is about 92 mm from the text, far outside the aperture, which does not
             // limit this candidate.
             Text({30, 20});
         },
         "C",
         {-40, -40},
         {},
         1,
         {30, 20}},
        {"no centre without arcs", line40, "C", {12, 0.5L}, {}, 0, {}},
        {"crossing of two lines",
         [] {
             // Both lines pass 0.21 mm from the cursor, so both are inside the aperture.
             Line({0, 0}, {20, 20});
             Line({0, 20}, {20, 0});
         },
         "I",
         {10.3L, 10},
         {},
         6,
         {10, 10}},
        {"crossing nearest to the cursor",
         [] {
             // The line cuts the circle at x = -10 and x = 10; the second crossing is 0.5 mm from
             // the cursor and the first almost 20 mm.
             Circle({0, 0}, 10);
             Line({-20, 0}, {20, 0});
         },
         "I",
         {9.6L, 0.3L},
         {},
         6,
         {10, 0}},
        {"crossing nearest to the cursor on a long polyline",
         [] {
             // 40 segments zig-zagging over y = 1, which they cross at x = 0.5, 1.5, ...
             std::vector<TVertex> v;
             // Odd k gives y = 2 and even k gives y = 0, so segment k crosses y = 1 at x = k -
             // 0.5. The expected point belongs to k = 11: 10.5, about 0.11 mm from the cursor.
             for (int k = 1; k <= 40; ++k) {
                 v.push_back({0, {Extended(k), Extended(k % 2 * 2)}});
             }
             Pline({0, 0}, v);
             Line({0, 1}, {40, 1});
         },
         "I",
         {10.4L, 1.05L},
         {},
         6,
         {10.5L, 1}},
        {"no crossing of parallel lines",
         [] {
             // Both lines are 0.5 mm from the cursor, inside the aperture, so it is the missing
             // crossing that leaves the result empty.
             Line({0, 0}, {10, 0});
             Line({0, 1}, {10, 1});
         },
         "I",
         {5, 0.5L},
         {},
         0,
         {}},
        {"perpendicular foot on a line", line40, "P", {30, 0.2L}, {10, 30}, 4, {10, 0}},
        {"perpendicular foot beyond the line", line40, "P", {30, 0.2L}, {50, 30}, 0, {}},
        {"perpendicular to an arc, near side", circle10, "P", {7.2L, 7}, {30, 30}, 4, at45},
        {"perpendicular to an arc, far side", circle10, "P", {7.2L, 7}, {-30, -30}, 4, at45},
        {"tangent point nearer to the cursor, below",
         rightHalf,
         "T",
         {5.2L, -8.5L},
         {20, 0},
         5,
         {5, -10 * Sqrt3Half}},
        {"tangent point nearer to the cursor, above",
         rightHalf,
         "T",
         {5.2L, 8.5L},
         {20, 0},
         5,
         {5, 10 * Sqrt3Half}},
        {"no tangent from inside the circle", rightHalf, "T", {5.2L, 8.5L}, {1, 1}, 0, {}},
        {"no tangent to a straight segment", line40, "T", {30, 0.2L}, {10, 30}, 0, {}},
        {"a group is entered whatever its layer",
         [] {
             // The layer of the group itself is hidden, yet its child on the shown layer is found:
             // visibility is decided by the child's layer.
             GroupedLine({0, 0}, {40, 0}, Hidden, Shown);
         },
         "E",
         {39.9L, 0.05L},
         {},
         3,
         {40, 0}},
        {"a group's child on a hidden layer",
         [] {
             GroupedLine({0, 0}, {40, 0}, Shown, Hidden);
         },
         "E",
         {39.9L, 0.05L},
         {},
         0,
         {}},
        {"hidden layer 68",
         [] {
             // All modes are on, so the case shows that none of them picks up an entity on a
             // hidden layer.
             Line({0, 0}, {40, 0}, LayerOrig);
         },
         "EMCIPT",
         {39.9L, 0.05L},
         {},
         0,
         {}},
    };
    for (const TSnapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearDrawing();
        c.Draw();
        Modes(c.Modes);
        const bool found = Snap(c.Cursor, c.From);
        // The return value and the stored state are checked separately, because callers can use
        // either of them.
        EXPECT_EQ(found, c.Index != 0);
        if (c.Index != 0) {
            ExpectSnap(c.Index, c.Point);
        } else {
            ExpectNoSnap();
        }
    }
}

TEST_F(OsnapTest, ShownLayer68TakesPart) {
    // This is the figure and cursor of the last table case; only the layer's Show flag differs,
    // and now the end point is found.
    Glob.TabLayer[LayerOrig].Show = true;
    Line({0, 0}, {40, 0}, LayerOrig);
    Modes("E");
    Snap({39.9L, 0.05L});
    ExpectSnap(3, {40, 0});
}

// The centre does not compete by plain distance. At the second cursor it is about 10.3 mm away,
// farther than the midpoint, and is still chosen, because the midpoint lies outside the aperture.
// At the first cursor the midpoint is inside it and replaces the centre.
TEST_F(OsnapTest, CentreIsKeptUnlessAnotherCandidateLiesWithinTheAperture) {
    Circle({0, 0}, 10);
    Modes("CM");
    // The first quarter's midpoint is 0.08 mm from the cursor.
    Snap({7, 7.1L});
    ExpectSnap(2, {10 * Sqrt2Half, 10 * Sqrt2Half});
    // The midpoint of the quarter under the cursor is 7.6 mm away: the centre stays.
    Snap({10.3L, 0.4L});
    ExpectSnap(1, {0, 0});
}

TEST_F(OsnapTest, EndPointOfAnArcPolylineReplacesItsCentre) {
    // A line to (10, 0), then a half circle about (15, 0) below the axis to (20, 0).
    Pline({0, 0}, {{0, {10, 0}}, {Pi, {20, 0}}});
    Modes("CE");
    // The cursor is 0.22 mm from the start of the polyline, so that end point is inside the
    // aperture and takes the place of the centre.
    Snap({0.2L, 0.1L});
    ExpectSnap(3, {0, 0});
    // With the end mode off, the centre (15, 0) comes from the polyline's arc, although the cursor
    // rests on the straight segment.
    Modes("C");
    Snap({0.2L, 0.1L});
    ExpectSnap(1, {15, 0});
}

TEST_F(OsnapTest, NearestCandidateWinsAndTheLowerSlotOnEqualDistance) {
    Line({0, 0}, {2, 0});
    Modes("ME");
    // The midpoint (1, 0) and the end (2, 0) lie 0.51 mm from the cursor, both.
    Snap({1.5L, 0.1L});
    ExpectSnap(2, {1, 0});
    // Now the distances differ: 0.22 mm to the end and 0.81 mm to the midpoint, so the higher slot
    // wins.
    Snap({1.8L, 0.1L});
    ExpectSnap(3, {2, 0});
}

TEST_F(OsnapTest, CandidatesTenMetresAwayGiveNoSnapPoint) {
    Line({0, 0}, {30000, 0});
    Modes("P");
    // An old result is planted here so that ExpectNoSnap shows it being cleared and not just
    // absent from the start.
    TMainVars.Mouse.OsnapAuto.LastIndex = 3;
    TMainVars.Mouse.OsnapAuto.LastPoint = {1, 1};
    // The foot (25000, 0) is found but lies 25 m from the cursor.
    EXPECT_FALSE(Snap({1, 0.1L}, {25000, 100}));
    ExpectNoSnap();
    // Sibling: a foot near the cursor is taken.
    Snap({1, 0.1L}, {3, 100});
    ExpectSnap(4, {3, 0});
}

TEST_F(OsnapTest, CandidateAtTheEmptyMarkCountsAsAbsent) {
    // A point entity at exactly the coordinates that mean "no point" cannot be told from an empty
    // slot. The cursor is only 0.1 mm away, so distance is not why nothing is found.
    Point({OsnapNoCoord, OsnapNoCoord});
    Modes("C");
    EXPECT_FALSE(Snap({OsnapNoCoord + 0.1L, OsnapNoCoord}));
    ExpectNoSnap();
}

TEST_F(OsnapTest, PointFoundByTheCentreSearchStaysNearestForTheModesAfterIt) {
    Point({1, 0.3L});
    Line({0, 0}, {10, 0});
    Modes("CM");
    // The point is nearest and has no midpoint: the centre (its position) is all there is.
    Snap({1, 0.2L});
    ExpectSnap(1, {1, 0.3L});
    // Without the centre mode the point entity is passed over, so the line at 0.2 mm becomes the
    // nearest and its midpoint is found.
    Modes("M");
    Snap({1, 0.2L});
    ExpectSnap(2, {5, 0});
}

// The second search of one scan met the nearest entity again and took it as the second nearest
// too, so the perpendicular found nothing on either and never reached the second line.
TEST_F(OsnapTest, SecondNearestEntitySurvivesTheNextModesSearch) {
    Line({0, 0}, {10, 0}); // nearest; the foot from (20, 5) lies beyond its end
    Line({0, 1}, {30, 1}); // second nearest; the foot lies on it
    // "CP" makes two searches within one scan and "P" only one, and both must reach the second
    // line. The lines are 0.3 and 0.7 mm from the cursor, so both are inside the aperture.
    for (const std::string modes : {"CP", "P"}) {
        SCOPED_TRACE(modes);
        Modes(modes);
        Snap({5, 0.3L}, {20, 5});
        ExpectSnap(4, {20, 1});
    }
}

TEST_F(OsnapTest, ApertureIsOsnapSizePixelsAcross) {
    struct TCase {
        Extended Scale;
        std::uint8_t Size;
        Extended Inside, Outside; // distances from the line just within and beyond half the size
    };
    // Half the size divided by the scale gives the limits 0.85, 2, 8.5 and 2.5 mm; the two
    // distances of each case lie on either side of its limit.
    const std::vector<TCase> cases = {
        {10, 17, 0.8L, 0.9L}, {10, 40, 1.9L, 2.1L}, {1, 17, 8, 9}, {2, 10, 2.4L, 2.6L}};
    Line({0, 0}, {40, 0});
    Modes("E");
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(double(c.Scale)) + " px/mm, " + std::to_string(c.Size));
        Glob.BoduNaMm = c.Scale;
        Glob.OsnapSize = c.Size;
        EXPECT_DOUBLE_EQ(double(OsnapAperture()), double(c.Size / (2 * c.Scale)));
        // x = 25 keeps the cursor over the line, so its distance from the line is exactly the
        // second coordinate.
        Snap({25, c.Inside});
        ExpectSnap(3, {40, 0});
        Snap({25, c.Outside});
        ExpectNoSnap();
    }
}

TEST_F(OsnapTest, NothingIsSearchedWithoutEnabledAndSearch) {
    Line({0, 0}, {40, 0});
    Modes("E");
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "no command waits" : "snap off");
        TMainVars.Mouse.OsnapAuto.Enabled = true;
        TMainVars.Mouse.OsnapAuto.Search = true;
        Snap({39.9L, 0.05L});
        ExpectSnap(3, {40, 0});
        // Exactly one of the two switches is off in each round, which shows that either of them
        // alone stops the search.
        TMainVars.Mouse.OsnapAuto.Enabled = enabled;
        TMainVars.Mouse.OsnapAuto.Search = !enabled;
        RecordingCanvas canvas;
        DrawOsnap(canvas);
        const TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
        EXPECT_TRUE(canvas.Drawn.empty());
        EXPECT_FALSE(os.PointFound);
        EXPECT_EQ(os.Index, 0);
        // The stored point of the last search stays.
        EXPECT_EQ(os.LastIndex, 3);
        EXPECT_EQ(os.LastPoint, (Osy{40, 0}));
    }
}

TEST_F(OsnapTest, NoCandidateClearsTheStoredPoint) {
    Line({0, 0}, {40, 0});
    Modes("E");
    Snap({39.9L, 0.05L});
    ExpectSnap(3, {40, 0});
    // The cursor is 5 mm from the line. Unlike a search that is switched off, one that runs and
    // finds nothing resets the stored point.
    EXPECT_FALSE(Snap({20, 5}));
    ExpectNoSnap();
}

TEST_F(OsnapTest, RepaintDrawsTheMarkerOfTheChosenKind) {
    Line({0, 0}, {40, 0});
    Modes("E");
    // The repaint takes the cursor from the pointer's pixel before it searches.
    TMainVars.NewPosPix = WorldToPixel({39.9L, 0.05L});
    ComRedraw();
    ASSERT_EQ(Host.Repaints, 1);
    // (40, 0) is pixel (900, 300); the square of half-size 10 and the ring on the point.
    const auto has = [this](PrimitiveKind kind, TPoint a, TPoint b) {
        for (const Primitive& p : Host.Canvas.Drawn) {
            // The number of points is tested before they are read, and the pen colour tells the
            // marker from other shapes with the same corners.
            if (p.Kind == kind && p.Points.size() == 2 && p.Points[0] == a && p.Points[1] == b &&
                p.State.PenColor == Glob.OSnapColor) {
                return true;
            }
        }
        return false;
    };
    // The second corner lies one pixel beyond the shape: 900 - 10 = 890 and 900 + 10 + 1 = 911.
    // The ring has half-size 3, which gives 897 and 904.
    EXPECT_TRUE(has(PrimitiveKind::Rectangle, {890, 290}, {911, 311}));
    EXPECT_TRUE(has(PrimitiveKind::Ellipse, {897, 297}, {904, 304}));
}

TEST_F(OsnapTest, SnapButtonsSetTheirModesAndTheSwitchRepaints) {
    // Each button function is paired with a pointer to the flag it must set, so one loop can check
    // all six.
    const std::vector<std::pair<void (*)(bool), bool TOsnapAuto::*>> buttons = {
        {SpdBtnEndClick, &TOsnapAuto::osEnd}, {SpdBtnMidClick, &TOsnapAuto::osMid},
        {SpdBtnCenClick, &TOsnapAuto::osCen}, {SpdBtnIntClick, &TOsnapAuto::osInt},
        {SpdBtnPerClick, &TOsnapAuto::osPer}, {SpdBtnTanClick, &TOsnapAuto::osTan}};
    TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    EXPECT_TRUE(os.osNone);
    for (const auto& [click, mode] : buttons) {
        click(true);
        EXPECT_TRUE(os.*mode);
        EXPECT_FALSE(os.osNone);
        click(false);
        EXPECT_FALSE(os.*mode);
        EXPECT_TRUE(os.osNone);
    }
    SpdBtnEndClick(true);
    SpdBtnTanClick(true);
    // The tangent mode is still on after this, so osNone has to stay false: switching one mode off
    // must take the others into account.
    SpdBtnEndClick(false);
    EXPECT_FALSE(os.osNone);

    SbtnOsnapSwitchClick(false);
    EXPECT_FALSE(os.Enabled);
    // The count is 1 after all the mode clicks above, so those cause no repaint and only the
    // switch does.
    EXPECT_EQ(Host.Repaints, 1);
    SbtnOsnapSwitchClick(true);
    EXPECT_TRUE(os.Enabled);
    EXPECT_EQ(Host.Repaints, 2);
}

// A random drawing of lines, arcs, circles, points, texts and groups over 0..100 mm, partly on
// the hidden layer.
class RandomDrawing {
public:
    // A fixed seed makes a run repeatable, so a failing cursor number can be found again.
    explicit RandomDrawing(unsigned seed) : Gen(seed) {}

    // Braces guarantee that x is drawn before y, which keeps the point the same for the same seed.
    Osy Pt() { return {U(0, 100), U(0, 100)}; }
    Extended U(Extended lo, Extended hi) {
        return std::uniform_real_distribution<double>(double(lo), double(hi))(Gen);
    }
    // About four entities in five are on the shown layer; the rest check that both scans leave out
    // hidden ones.
    std::uint8_t Layer() { return U(0, 1) < 0.8 ? Shown : Hidden; }

    // The limits on pick give 35% lines, 20% arcs, 10% each of circles, polylines, points and
    // groups, and 5% texts. A group calls this method again for its children with a greater depth.
    // At depth 2 no further group is made, so a pick of 0.9 or more adds nothing there.
    void AddOne(Adresa& first, Adresa& last, int depth) {
        const Extended pick = U(0, 1);
        const Osy a = Pt();
        const Osy b{a.x + U(-15, 15), a.y + U(-15, 15)};
        if (pick < 0.35) {
            TEnPline::LineAdd(a, b, Layer(), first, last);
        } else if (pick < 0.55) {
            // The sweep is 0.2 to 3 radians in either direction, so an arc is never flat and stays
            // below a half circle.
            const Extended alfa = U(0.2L, 3) * (U(0, 1) < 0.5 ? 1 : -1);
            TEnPline::ArcAdd(a, b, alfa, Layer(), first, last);
        } else if (pick < 0.65) {
            TEnPline::CircleAdd(a, U(1, 10), Layer(), first, last);
        } else if (pick < 0.75) {
            std::vector<TVertex> v;
            // q begins at the polyline's start and each vertex steps at most 8 mm per axis from
            // the one before, so the four segments stay close together.
            for (Osy q = a; v.size() < 4;) {
                q = {q.x + U(-8, 8), q.y + U(-8, 8)};
                v.push_back({U(0, 1) < 0.5 ? 0 : U(-2, 2), q});
            }
            ListAppend(EntNewPline(Layer(), a, std::move(v)), first, last);
        } else if (pick < 0.85) {
            ListAppend(EntNewPoint(Layer(), a), first, last);
        } else if (pick < 0.9) {
            ParText par;
            par.Origin = a;
            ListAppend(EntNewText(Layer(), par), first, last);
        } else if (depth < 2) {
            Adresa gFirst = nullptr;
            Adresa gLast = nullptr;
            for (int k = 0; k < 4; ++k) {
                AddOne(gFirst, gLast, depth + 1);
            }
            // The children are counted and not assumed to be four, because a call at the greatest
            // depth may have added none.
            ListAppend(EntNewGroup(Layer(), gFirst, gLast, ListCount(gFirst)), first, last);
        }
    }

    std::mt19937 Gen;
};

// Both scans over the same cursors give the same snap, exactly.
void ExpectIndexAgreesWithWalk(RandomDrawing& r, int cursors) {
    TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    int found = 0;
    for (int i = 0; i < cursors; ++i) {
        TMainVars.PosMouse = r.Pt();
        TMainVars.PickPoint = r.Pt();
        // The nearest-two search is compared under both values of its flag, before the snap built
        // on it is compared.
        for (const bool skip : {true, false}) {
            // Slot 0 belongs to the walk and slot 1 to the index. Both start from the far distance
            // and null addresses, so nothing from the previous cursor is carried over.
            Extended d1[2] = {OsnapFarDistance, OsnapFarDistance};
            Extended d2[2] = {OsnapFarDistance, OsnapFarDistance};
            Adresa a1[2] = {nullptr, nullptr};
            Adresa a2[2] = {nullptr, nullptr};
            NearestTwoEntities(TMainVars.DataStart, skip, d1[0], d2[0], a1[0], a2[0]);
            NearestTwoIndexed(DrawingIndex(), skip, d1[1], d2[1], a1[1], a2[1]);
            EXPECT_EQ(a1[0], a1[1]) << "cursor " << i;
            EXPECT_EQ(a2[0], a2[1]) << "cursor " << i;
        }
        const bool walked = OsnapSearch(TOsnapScan::Walk);
        // The walk's result is copied now, because the indexed search below overwrites the same
        // stored fields.
        const std::uint8_t index = os.LastIndex;
        const Osy point = os.LastPoint;
        EXPECT_EQ(OsnapSearch(TOsnapScan::Index), walked) << "cursor " << i;
        EXPECT_EQ(os.LastIndex, index) << "cursor " << i;
        // Equality is exact, without Tol: the index may only narrow down the entities looked at,
        // not change the computed point.
        EXPECT_EQ(os.LastPoint, point) << "cursor " << i;
        found += walked ? 1 : 0;
    }
    // The drawing is dense enough that the comparison is not one of empty results.
    EXPECT_GT(found, cursors / 10);
}

TEST_F(OsnapTest, IndexGivesTheSameSnapsAsAWalkOfTheDrawing) {
    RandomDrawing r(20240611);
    for (int k = 0; k < 250; ++k) {
        r.AddOne(TMainVars.DataStart, TMainVars.DataEnd, 0);
    }
    // With the size of 17 pixels the aperture is 0.85 mm at the first scale and 4.25 mm at the
    // second, so few and then many entities compete.
    for (const Extended scale : {10.0L, 2.0L}) {
        SCOPED_TRACE(std::to_string(double(scale)) + " px/mm");
        Glob.BoduNaMm = scale;
        for (const std::string modes : {"EMCIPT", "I", "CM", "PT"}) {
            SCOPED_TRACE(modes);
            Modes(modes);
            ExpectIndexAgreesWithWalk(r, 60);
        }
    }
}

TEST_F(OsnapTest, IndexFollowsChangesOfTheDrawing) {
    RandomDrawing r(7);
    for (int k = 0; k < 200; ++k) {
        r.AddOne(TMainVars.DataStart, TMainVars.DataEnd, 0);
    }
    Glob.BoduNaMm = 2;
    Modes("EMCIPT");
    // This first comparison also gets the index built before the drawing changes, so an index that
    // was not renewed would show up in the later ones.
    ExpectIndexAgreesWithWalk(r, 50);

    // Entities moved in place and one deleted from the middle of the list: only the change
    // count tells.
    int k = 0;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next, ++k) {
        if (k % 3 == 0) {
            EntityOps::Move(a, {r.U(-20, 20), r.U(-20, 20)});
        }
    }
    // The third entity is deleted, so DataStart and DataEnd keep their values and the list looks
    // unchanged from its ends. That is why DrawingChanged has to follow before the next search.
    EntDelete(TMainVars.DataStart->Next->Next, TMainVars.DataStart, TMainVars.DataEnd);
    DrawingChanged();
    ExpectIndexAgreesWithWalk(r, 50);

    // Appended entities move the list's end.
    for (int n = 0; n < 100; ++n) {
        r.AddOne(TMainVars.DataStart, TMainVars.DataEnd, 0);
    }
    // The test makes no DrawingChanged call after appending, so here the index has to notice the
    // longer list without one.
    ExpectIndexAgreesWithWalk(r, 50);
}

} // namespace
