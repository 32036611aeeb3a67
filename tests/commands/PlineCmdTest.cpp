/*
 * Feeds the POLYLINE command typed lines and checks the prompt, mouse mode, log and stored
 * geometry they leave in the shared TMainVars. The start is first held as a point entity, which
 * the first finished segment turns into a polyline. In normal mode a segment takes two entries,
 * its end point and then a radius, a direction point or an empty line for a straight one; in the
 * tangent modes the end point alone completes it. Every vertex pairs a segment's end with its
 * signed sweep, positive for counter-clockwise and 0 for straight.
 */
#include "commands/PlineCmd.h"

#include "commands/DrawCmdFixture.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/UniPline.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr Extended Tol = 1e-9L;

// The sweep of the shorter arc of radius 10 over a chord of 10 mm.
const Extended Radius10Sweep = 2 * std::atan(10 / (2 * std::sqrt(75.0L)));

class PlineCmdTest : public DrawCommandTest {
protected:
    // The polyline under construction: the only and last entity of the drawing.
    static const TPlineRec& Pline() {
        // Equal ends of the list mean a single entity, so the start point must not remain beside
        // the polyline.
        EXPECT_EQ(TMainVars.DataStart, TMainVars.DataEnd);
        EXPECT_EQ(TMainVars.DataEnd->Kind, ekPline);
        return *AsPline(TMainVars.DataEnd);
    }

    static void ExpectVertex(const TVertex& v, Extended angle, const Osy& p,
                             const std::string& what) {
        EXPECT_NEAR(v.Angle, angle, Tol) << what;
        EXPECT_NEAR(v.P.x, p.x, Tol) << what;
        EXPECT_NEAR(v.P.y, p.y, Tol) << what;
    }
};

TEST_F(PlineCmdTest, NormalSegmentsStraightOrByRadius) {
    Enter("POLYLINE");
    EXPECT_EQ(MainForm.ComLine2, "Počátek>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmCross);
    Enter("0 0");
    EXPECT_EQ(MainForm.ComLine2, "Kam>");
    EXPECT_EQ(TMainVars.DataEnd->Kind, ekPoint);
    EXPECT_EQ(TMainVars.DataEnd->Layer, ActiveLayer);
    Enter("10 0");
    EXPECT_EQ(MainForm.ComLine2, "Rádius>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmArc);
    Enter("");
    EXPECT_EQ(MainForm.ComLine2, "Kam(t,n,l,u)>");
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmLine);
    // Three point and radius pairs. Chord 10 with radius 10 sweeps 60 degrees, and a negative
    // radius turns the arc clockwise. Radius 2 cannot span the last chord, whose half is 5, so a
    // half circle results.
    Type({"10 10", "10", "@0 10", "-10", "0 20", "2"});
    EXPECT_EQ(TMainVars.ComCnt, 1);

    const TPlineRec& p = Pline();
    EXPECT_EQ(p.Layer, ActiveLayer);
    ASSERT_EQ(p.V.size(), 4U);
    ExpectVertex(p.V[0], 0, {10, 0}, "straight");
    ExpectVertex(p.V[1], Radius10Sweep, {10, 10}, "radius 10");
    ExpectVertex(p.V[2], -Radius10Sweep, {10, 20}, "radius -10");
    ExpectVertex(p.V[3], Pi, {0, 20}, "radius below half the chord");
    EXPECT_EQ(p.DirFlags, 0);

    Enter("");
    EXPECT_TRUE(Idle());
    EXPECT_EQ(AsPline(TMainVars.DataEnd)->V.size(), 4U);
    // One End is logged for each of the four segments and one more for the closing Enter.
    EXPECT_EQ(LinesWith("Sys:ComPoly"),
              (std::vector<std::string>{"Sys:ComPolyline Start", "Sys:ComPolyLine End",
                                        "Sys:ComPolyLine End", "Sys:ComPolyLine End",
                                        "Sys:ComPolyLine End", "Sys:ComPolyLine End"}));
    EXPECT_EQ(LinesWith("Err:"), (std::vector<std::string>{"Err:Wrong pickpoint ()"}));
    // Radius 10 and -10 log the same text: the sign shows only in the vertex angle.
    EXPECT_EQ(LinesWith("Sys:Poly radius:10"),
              (std::vector<std::string>{"Sys:Poly radius:10.0 Length:10.0",
                                        "Sys:Poly radius:10.0 Length:10.0"}));
}

TEST_F(PlineCmdTest, DirectionPointGivesTheLeavingTangent) {
    // Leaving (0,0) straight up towards (10,0) is the clockwise half circle.
    Type({"POLYLINE", "0 0", "10 0", "@0 5"});
    // The sweep is twice the turn from the leaving tangent to the chord: from 90 degrees to 0 is
    // -90, doubled -180.
    ExpectVertex(Pline().V[0], -Pi, {10, 0}, "half circle");
}

TEST_F(PlineCmdTest, TangentArcsContinueTheEndDirection) {
    // The empty radius makes the first segment straight, so the tangent handed to the T mode
    // points along +X.
    Type({"POLYLINE", "0 0", "10 0", "", "T"});
    EXPECT_EQ(LinesWith("Usr:PolyMode:"), (std::vector<std::string>{"Usr:PolyMode:tangent"}));
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmArcTg);
    EXPECT_EQ(MainForm.ComLine2, "Kam(t,n,l,u)>");
    // From (10,0) heading +X to (20,10): the chord turns 45 degrees, the arc 90.
    Enter("20 10");
    ExpectVertex(Pline().V[1], HalfPi, {20, 10}, "quarter arc");
    EXPECT_NEAR(TMainVars.Tangent, HalfPi, Tol);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmArcTg);
    // Heading up at (20,10), the point (15,5) lies 135 degrees to the left: more than a half
    // circle would be needed, a half one is made.
    Enter("15 5");
    ExpectVertex(Pline().V[2], Pi, {15, 5}, "clamped to a half circle");
    // The clamped arc no longer leaves along the old tangent. Its end direction comes from the
    // chord: 225 degrees plus half the sweep, 90, gives 315, not the 270 of old tangent plus
    // sweep.
    EXPECT_NEAR(TMainVars.Tangent, 7 * Pi / 4, Tol);
    EXPECT_EQ(LinesWith("Sys:Poly angle:").size(), 2U);
}

TEST_F(PlineCmdTest, TangentLineRunsAlongTheTangentThenArcsFollow) {
    Type({"POLYLINE", "0 0", "10 0", "", "L"});
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmLineTg);
    // 5 mm off the tangent, 5 mm along it: the segment keeps the direction, the distance is
    // the length.
    Enter("@3 4");
    const TPlineRec& p = Pline();
    ASSERT_EQ(p.V.size(), 2U);
    ExpectVertex(p.V[1], 0, {15, 0}, "along the tangent");
    // The tangent line mode lasts for one segment and then hands over to tangent arcs without
    // another letter.
    EXPECT_TRUE(TMainVars.UseTangArc);
    EXPECT_FALSE(TMainVars.UseTangLine);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmArcTg);
    Enter("25 10");
    ExpectVertex(Pline().V[2], HalfPi, {25, 10}, "tangent arc after the line");
}

TEST_F(PlineCmdTest, UndoRemovesTheLastSegmentButNeverTheFirst) {
    Type({"POLYLINE", "0 0", "10 0", "", "10 10", "", "0 10", "", "U"});
    const TPlineRec& p = Pline();
    ASSERT_EQ(p.V.size(), 2U);
    ExpectVertex(p.V[1], 0, {10, 10}, "end after undo");
    EXPECT_EQ(p.Layer, ActiveLayer);
    // Undo must restore the last pick and the tangent along with the vertices, since relative
    // points and tangent segments start from them; "@-10 0" below reaches (0,10) only if the pick
    // is back at (10,10).
    EXPECT_NEAR(TMainVars.SavePick.x, 10, Tol);
    EXPECT_NEAR(TMainVars.SavePick.y, 10, Tol);
    EXPECT_NEAR(TMainVars.Tangent, HalfPi, Tol);
    // The next segment continues from the new end.
    Type({"@-10 0", ""});
    ExpectVertex(Pline().V[2], 0, {0, 10}, "after undo");

    // Three vertices take two undos to reach the first segment; the third U changes nothing and
    // the command still waits for a point.
    Type({"U", "U", "U"});
    ASSERT_EQ(Pline().V.size(), 1U);
    ExpectVertex(Pline().V[0], 0, {10, 0}, "the first segment stays");
    EXPECT_EQ(TMainVars.ComCnt, 1);
}

TEST_F(PlineCmdTest, EnteringTheStartAgainClosesThePolyline) {
    Type({"POLYLINE", "0 0", "10 0", "", "10 10", "", "0 10", "", "0 0", ""});
    const TPlineRec& p = Pline();
    // The start is kept apart from the vertices, so a closed square has four, the last lying on
    // the start.
    ASSERT_EQ(p.V.size(), 4U);
    // Counter-clockwise square.
    EXPECT_EQ(p.DirFlags, DirClosed);
    // Closing the outline does not end the command; an empty line is still needed.
    Enter("");
    EXPECT_TRUE(Idle());
}

TEST_F(PlineCmdTest, EndingEarlyKeepsWhatWasDrawn) {
    Type({"POLYLINE", "3 4", ""});
    EXPECT_TRUE(Idle());
    ASSERT_NE(TMainVars.DataEnd, nullptr);
    EXPECT_EQ(TMainVars.DataEnd->Kind, ekPoint);
    EXPECT_EQ(LinesWith("Sys:ComPolyLine End").size(), 1U);

    Restart();
    // "@0 0" resolves to the end just reached. Such a zero-length segment is refused and ends the
    // command, but the segment already drawn stays.
    Type({"POLYLINE", "0 0", "5 0", "", "@0 0"});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Pline().V.size(), 1U);
    EXPECT_EQ(LinesWith("Err:"), (std::vector<std::string>{"Err:Wrong pickpoint (@0 0)"}));
}

TEST_F(PlineCmdTest, ModeLettersCountByTheirFirstCharacter) {
    Type({"POLYLINE", "0 0", "tangent", "line", "normal"});
    EXPECT_EQ(LinesWith("Usr:PolyMode:"),
              (std::vector<std::string>{"Usr:PolyMode:tangent", "Usr:PolyMode:line",
                                        "Usr:PolyMode:normal"}));
    EXPECT_FALSE(TMainVars.UseTangArc);
    EXPECT_FALSE(TMainVars.UseTangLine);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmLine);
    // Mode words leave the step count alone, so the command still expects the same point.
    EXPECT_EQ(TMainVars.ComCnt, 1);
    // Before the first segment a tangent arc starts along +X.
    Type({"T", "10 10"});
    ExpectVertex(Pline().V[0], HalfPi, {10, 10}, "first tangent arc");
}

} // namespace
