/*
 * Types drawing commands through Enter as a user would, then compares the prompt, the mouse mode,
 * the entities created and the log lines. A command's inputs build on one another: a point typed
 * with "@" is taken relative to an earlier point, and an empty or unreadable input can end the
 * command. Results are read back from the linked list that starts at TMainVars.DataStart, mostly
 * through Entities(). Tests that run a table of inputs call Restart before each case, so that the
 * drawing and the log hold that case alone. Where such a test checks the layer, it sets
 * Glob.LayerDraw again after Restart.
 */
#include "commands/DrawCmds.h"

#include "commands/DrawCmdFixture.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Selection.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Absolute tolerance for coordinates, radii and sweeps in radians. The circle's length has its
// own, looser limit of 1e-6.
constexpr Extended Tol = 1e-9L;
class DrawCmdsTest : public DrawCommandTest {
protected:
    // Walks the top-level list in drawing order. Members of a group hang on the group's own list
    // and are not visited. The addresses are borrowed from the drawing, so take them again after a
    // Restart.
    static std::vector<Adresa> Entities() {
        std::vector<Adresa> out;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }

    // Uses EXPECT rather than ASSERT, so a wrong x does not hide a wrong y; the label tells which
    // point of the entity failed.
    static void ExpectPoint(const Osy& P, const Osy& Q, const std::string& what) {
        EXPECT_NEAR(P.x, Q.x, Tol) << what;
        EXPECT_NEAR(P.y, Q.y, Tol) << what;
    }
};

// Signed area of a polyline of straight segments (shoelace).
Extended StraightArea(const TPlineRec& p) {
    // Holds twice the area until the return. For the square (0,0), (4,0), (4,4), (0,4) the edges
    // add 0, 16, 16 and 0, giving 16: positive because the outline runs counter-clockwise. Vertex
    // angles are ignored, so an arc would count as its chord.
    Extended a = 0;
    Osy q = p.Start;
    for (const TVertex& v : p.V) {
        a += q.x * v.P.y - v.P.x * q.y;
        q = v.P;
    }
    // The closing edge back to Start. If the last vertex already equals Start, this term is zero,
    // so both ways of storing a closed outline give the same area.
    a += q.x * p.Start.y - p.Start.x * q.y;
    return a / 2;
}

// Each end point becomes the start of the next segment, and every segment is an entity of its own,
// not a further vertex of the first one.
TEST_F(DrawCmdsTest, LineMakesOneSegmentPolylinesUntilAnEmptyInput) {
    Enter("LINE");
    EXPECT_EQ(MainForm.ComLine2, "Odkud>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmCross);
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdCoord);
    EXPECT_TRUE(TMainVars.Mouse.OsnapAuto.Search);
    Enter("0 0");
    EXPECT_EQ(MainForm.ComLine2, "Kam>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmLine);
    Enter("10 0");
    EXPECT_EQ(MainForm.ComLine2, "Kam>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmLine);
    EXPECT_TRUE(TMainVars.Mouse.OsnapAuto.Search);
    // Relative to the last point (10,0), so the second segment ends at (10,10).
    Enter("@0 10");
    // Ends the command, but is still logged as a wrong pickpoint with empty text, which the last
    // check of this test expects.
    Enter("");
    EXPECT_TRUE(Idle());

    const std::vector<Adresa> e = Entities();
    // Must stop the test on a mismatch: the loop below indexes ends by entity, and that array has
    // just two rows.
    ASSERT_EQ(e.size(), 2U);
    const Osy ends[][2] = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}};
    for (std::size_t i = 0; i < e.size(); ++i) {
        ASSERT_EQ(e[i]->Kind, ekPline);
        EXPECT_EQ(e[i]->Layer, ActiveLayer);
        const TPlineRec& p = *AsPline(e[i]);
        ASSERT_EQ(p.V.size(), 1U);
        EXPECT_TRUE(IsStraight(p.V[0].Angle));
        EXPECT_EQ(p.DirFlags, 0);
        ExpectPoint(p.Start, ends[i][0], "start " + std::to_string(i));
        ExpectPoint(p.V[0].P, ends[i][1], "end " + std::to_string(i));
    }
    EXPECT_FALSE(TMainVars.FileSaved);
    // One Start is matched by two End lines in this run, so the number of End lines does not tell
    // how many commands were typed.
    EXPECT_EQ(
        LinesWith("Sys:ComLine"),
        (std::vector<std::string>{"Sys:ComLine Start", "Sys:ComLine End", "Sys:ComLine End"}));
    // The log carries absolute coordinates, also for the point typed as "@0 10".
    EXPECT_EQ(LinesWith("Sys:LineTo"),
              (std::vector<std::string>{"Sys:LineTo La:5 X:10 Y:0", "Sys:LineTo La:5 X:10 Y:10"}));
    EXPECT_EQ(LinesWith("Err:"), (std::vector<std::string>{"Err:Wrong pickpoint ()"}));
}

// "@0 0" resolves to (1,1) again, and a segment of no length is dropped without ending the
// command. The next input still draws from (1,1).
TEST_F(DrawCmdsTest, LineToTheSamePointMakesNothingAndGoesOn) {
    Type({"LINE", "1 1", "@0 0", "2 1", ""});
    const std::vector<Adresa> e = Entities();
    ASSERT_EQ(e.size(), 1U);
    ExpectPoint(AsPline(e[0])->Start, {1, 1}, "start");
    ExpectPoint(AsPline(e[0])->V[0].P, {2, 1}, "end");
}

TEST_F(DrawCmdsTest, PointMakesOnePointOrNothing) {
    Type({"POINT"});
    EXPECT_EQ(MainForm.ComLine2, "Bod>");
    Type({"3 4"});
    EXPECT_TRUE(Idle());
    ASSERT_NE(TMainVars.DataStart, nullptr);
    // Head and tail being the same record proves that exactly one entity was made.
    EXPECT_EQ(TMainVars.DataStart, TMainVars.DataEnd);
    EXPECT_EQ(TMainVars.DataStart->Kind, ekPoint);
    EXPECT_EQ(TMainVars.DataStart->Layer, ActiveLayer);
    ExpectPoint(AsPoint(TMainVars.DataStart)->P, {3, 4}, "point");
    EXPECT_EQ(LinesWith("Sys:ComPoint"),
              (std::vector<std::string>{"Sys:ComPoint Start", "Sys:ComPoint End"}));
    EXPECT_EQ(LinesWith("Sys:PointTo"), (std::vector<std::string>{"Sys:PointTo La:5 X:3 Y:4"}));

    // Clears the first half's point and log lines; otherwise the null check and the exact error
    // list below would see them.
    Restart();
    Type({"POINT", ""});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    EXPECT_EQ(LinesWith("Err:"), (std::vector<std::string>{"Err:Wrong pickpoint ()"}));
}

TEST_F(DrawCmdsTest, ArcSweepFromRadiusOrDirection) {
    // Chord 10 and radius 10 put the centre sqrt(100 - 25) = sqrt(75) from the chord. Half the
    // sweep is atan(5 / 8.66) = 30 degrees, so the whole is 60 degrees, about 1.0472 radians.
    const Extended shorter = 2 * std::atan(10 / (2 * std::sqrt(75.0L)));
    struct TCase {
        const char* Name;
        const char* Third;
        Extended Sweep;
    };
    // A bare number is a radius whose sign picks the turning; one too small to span the chord of
    // 10 gives a half circle. A relative point is the direction in which the arc leaves its start:
    // the sweep is twice the angle from that direction to the chord, so straight up, 90 degrees
    // off, gives -Pi. A direction pointing backwards is held at a half circle too.
    const TCase cases[] = {
        {"radius at half the chord: half circle", "5", Pi},
        {"radius below half the chord: half circle", "2", Pi},
        {"radius 10: the shorter arc", "10", shorter},
        {"negative radius: clockwise", "-10", -shorter},
        {"direction straight ahead: no turn", "@10 0", 0},
        {"direction straight up: clockwise half circle", "@0 5", -Pi},
        {"direction behind the start: half circle", "@-5 0", -Pi},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        Glob.LayerDraw = ActiveLayer;
        Enter("ARC");
        EXPECT_EQ(MainForm.ComLine2, "Počátek>");
        Enter("0 0");
        EXPECT_EQ(MainForm.ComLine2, "Konec>");
        EXPECT_EQ(TMainVars.Mouse.NextMove, mmLine);
        Enter("10 0");
        EXPECT_EQ(MainForm.ComLine2, "Rádius>");
        EXPECT_EQ(TMainVars.Mouse.NextMove, mmArc);
        Enter(c.Third);
        EXPECT_TRUE(Idle());
        const std::vector<Adresa> e = Entities();
        ASSERT_EQ(e.size(), 1U);
        EXPECT_EQ(e[0]->Layer, ActiveLayer);
        const TPlineRec& p = *AsPline(e[0]);
        ASSERT_EQ(p.V.size(), 1U);
        ExpectPoint(p.Start, {0, 0}, "start");
        ExpectPoint(p.V[0].P, {10, 0}, "end");
        // An arc is a single vertex with a signed sweep in radians, positive for
        // counter-clockwise, so this one value covers both size and turning.
        EXPECT_NEAR(p.V[0].Angle, c.Sweep, Tol);
        EXPECT_EQ(LinesWith("Sys:ArcTo").size(), 1U);
        EXPECT_EQ(LinesWith("Usr:PickPoint1"),
                  (std::vector<std::string>{"Usr:PickPoint1 La:5 X:0 Y:0"}));
        EXPECT_EQ(LinesWith("Sys:ComArc End").size(), 1U);
    }
}

// Unlike LINE, ARC gives up at an end point equal to its start. For the third input the leading
// "@" decides the message: "X" fails as a radius, "@1 Y" as an angle.
TEST_F(DrawCmdsTest, ArcRefusesBadInputWithoutAnArc) {
    struct TCase {
        std::vector<std::string> Inputs;
        const char* Error;
    };
    const TCase cases[] = {
        {{"ARC", "0 0", "@0 0"}, "Err:Wrong pickpoint (@0 0)"},
        {{"ARC", "0 0", "10 0", "X"}, "Err:Wrong radius (X)"},
        {{"ARC", "0 0", "10 0", "@1 Y"}, "Err:Wrong angle (@1 Y)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Error);
        Restart();
        Type(c.Inputs);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(TMainVars.DataStart, nullptr);
        EXPECT_EQ(LinesWith("Err:"), (std::vector<std::string>{c.Error}));
        // A refused command must also switch off the automatic snap search that drawing commands
        // turn on while they wait for a point.
        EXPECT_FALSE(TMainVars.Mouse.OsnapAuto.Search);
    }
}

TEST_F(DrawCmdsTest, CircleByRadiusDiameterOrPoint) {
    // Six spellings of radius 5: the sign is dropped, D in either case halves a diameter of 10,
    // and a relative point counts by its distance from the centre, sqrt(9 + 16) = 5.
    const char* inputs[] = {"5", "-5", "D10", "d-10", "@3 4", "@-3 -4"};
    for (const char* third : inputs) {
        SCOPED_TRACE(third);
        Restart();
        Glob.LayerDraw = ActiveLayer;
        Enter("CIRCLE");
        EXPECT_EQ(MainForm.ComLine2, "Střed kružnice>");
        Enter("2 1");
        EXPECT_EQ(MainForm.ComLine2, "Rádius>");
        EXPECT_EQ(TMainVars.Mouse.NextMove, mmCircle);
        Enter(third);
        EXPECT_TRUE(Idle());
        const std::vector<Adresa> e = Entities();
        ASSERT_EQ(e.size(), 1U);
        EXPECT_EQ(e[0]->Layer, ActiveLayer);
        Osy c;
        Extended r = 0;
        ASSERT_TRUE(TEnPline::IsCircle(e[0], c, r));
        EXPECT_NEAR(r, 5, Tol);
        ExpectPoint(c, {2, 1}, "centre");
        // The outline starts at the right of the centre, (2 + 5, 1), even when the radius was
        // given by a point lying in another direction.
        ExpectPoint(AsPline(e[0])->Start, {7, 1}, "start");
        // Compared as a whole, so a clockwise bit would fail here as well.
        EXPECT_EQ(AsPline(e[0])->DirFlags, DirClosed);
        EXPECT_NEAR(TEnPline::Length(e[0]), 10 * Pi, 1e-6L);
        EXPECT_EQ(LinesWith("Sys:CircleTo").size(), 1U);
    }
}

TEST_F(DrawCmdsTest, CircleRefusesABadRadius) {
    // A malformed relative point is reported as a wrong radius here, whereas ARC calls it a wrong
    // angle. Empty input is refused too; there is no default radius.
    for (const char* third : {"X", "", "@1 Y"}) {
        SCOPED_TRACE(third);
        Restart();
        Type({"CIRCLE", "0 0", third});
        EXPECT_TRUE(Idle());
        EXPECT_EQ(TMainVars.DataStart, nullptr);
        EXPECT_EQ(LinesWith("Err:"),
                  (std::vector<std::string>{std::string("Err:Wrong radius (") + third + ")"}));
    }
}

TEST_F(DrawCmdsTest, RectangleFromACornerAndARelativeCorner) {
    Enter("RECTANGLE");
    EXPECT_EQ(MainForm.ComLine2, "První roh>");
    Enter("10 10");
    EXPECT_EQ(MainForm.ComLine2, "Druhý roh>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmRect);
    // Gives (5,5), below and left of the first corner, so the command must cope with corners typed
    // in descending order.
    Enter("@-5 -5");
    EXPECT_TRUE(Idle());
    const std::vector<Adresa> e = Entities();
    ASSERT_EQ(e.size(), 1U);
    EXPECT_EQ(e[0]->Layer, ActiveLayer);
    const TPlineRec& p = *AsPline(e[0]);
    ASSERT_EQ(p.V.size(), 4U);
    Osy lo, hi;
    TEnPline::Envelope(e[0], lo, hi);
    ExpectPoint(lo, {5, 5}, "lower left");
    ExpectPoint(hi, {10, 10}, "upper right");
    // The absolute value leaves the direction of the outline open; 5 x 5 gives 25 either way.
    EXPECT_NEAR(std::fabs(StraightArea(p)), 25, Tol);
    EXPECT_NE(p.DirFlags & DirClosed, 0);
    // The direction state agrees with the turning of the outline.
    EXPECT_EQ((p.DirFlags & DirClockwise) != 0, StraightArea(p) < 0);
    EXPECT_EQ(LinesWith("Usr:PickPoint"),
              (std::vector<std::string>{"Usr:PickPoint La:5 X:10 Y:10"}));
    EXPECT_EQ(LinesWith("Sys:RectangleTo"),
              (std::vector<std::string>{"Sys:RectangleTo La:5 X:5 Y:5"}));
}

TEST_F(DrawCmdsTest, PointToCircleMarksTheCentresOfSelectedCircles) {
    // The group's members are built on a list of their own, so that they enter the drawing only
    // inside the group.
    Adresa gf = nullptr;
    Adresa gl = nullptr;
    TEnPline::CircleAdd({20, 20}, 3, 1, gf, gl);
    TEnPline::LineAdd({0, 0}, {1, 0}, 1, gf, gl);
    Adresa group = EntNewGroup(1, gf, gl, 2);
    ListAppend(group, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa circle = TEnPline::CircleAdd({5, 5}, 2, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa unselected = TEnPline::CircleAdd({50, 50}, 2, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa rect = TEnPline::RectangleAdd({0, 0}, {4, 4}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    // The rectangle is selected to show that a closed outline which is no circle gets no point;
    // the second loose circle stays unselected to show that it is left out.
    for (Adresa a : {group, circle, rect}) {
        a->Flags |= FlagSelected;
    }

    Enter("POINTTOCIR");
    EXPECT_EQ(MainForm.ComLine2, PrSelObject);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmSel);
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdSel);
    Enter("");
    EXPECT_TRUE(Idle());

    std::vector<Osy> points;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        // Checked on every top-level entity, new points included: the command must leave nothing
        // selected.
        EXPECT_EQ(a->Flags & FlagSelected, 0);
        if (a->Kind == ekPoint) {
            EXPECT_EQ(a->Layer, ActiveLayer);
            points.push_back(AsPoint(a)->P);
        }
    }
    // The points follow the order of the drawing, where the group comes before the loose circle.
    ASSERT_EQ(points.size(), 2U);
    ExpectPoint(points[0], {20, 20}, "centre in the group");
    ExpectPoint(points[1], {5, 5}, "selected circle");
    // The group still has just its circle and line, so the centre point went to the top level and
    // not into the group.
    EXPECT_EQ(ListCount(AsGroup(group)->First), 2);
    EXPECT_EQ(unselected->Kind, ekPline);
}

TEST_F(DrawCmdsTest, SelectPreviousAsksForTheSelectionAgain) {
    Adresa circle = TEnPline::CircleAdd({5, 5}, 2, 1, TMainVars.DataStart, TMainVars.DataEnd);
    // Marks the circle as selected last time, not now; "P" has to carry that mark over to Flags.
    circle->SavedFlags |= FlagSelected;
    Type({"POINTTOCIR", "P"});
    // "P" does not count as an input of the command: the count stays at 0 and the same prompt
    // waits for the selection to be confirmed.
    EXPECT_EQ(TMainVars.ComCnt, 0);
    EXPECT_EQ(MainForm.ComLine2, PrSelObject);
    EXPECT_NE(circle->Flags & FlagSelected, 0);
    EXPECT_EQ(LinesWith("Usr:Select previous").size(), 1U);
    Enter("");
    EXPECT_TRUE(Idle());
    // Guards the next check: the tail must be a new record, not the circle added during setup.
    ASSERT_NE(TMainVars.DataEnd, circle);
    EXPECT_EQ(TMainVars.DataEnd->Kind, ekPoint);
}

} // namespace
