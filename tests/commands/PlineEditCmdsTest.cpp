// The polyline editing commands typed on the command line: the geometry they leave and the
// operations that follow the records standing for the edited polylines.
#include "commands/PlineEditCmds.h"

#include "cam/CamOp.h"
#include "commands/CommandFixture.h"
#include "commands/FiltrDgState.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/Selection.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "services/SetDgCfg.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class PlineEditCmdsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        std::ofstream(ProgramDir / ComSetFileName, std::ios::binary)
            << "STARTCOM\n"
               "FILLETONE=Zaobl=F1=TRUE\n"
               "FILLETALL=Zaoblvse=FA=TRUE\n"
               "FILLETOFFS=Zaoblofs=FO=TRUE\n"
               "CHAMFERONE=Sraz=C1=TRUE\n"
               "CHAMFERALL=Srazvse=CA=TRUE\n"
               "OFFSET=Offset=O=TRUE\n"
               "EXPLODE=Exploze=X=TRUE\n"
               "JOIN=Spojit=J=TRUE\n"
               "WELD=Svar=W=TRUE\n"
               "DIVIDE=Rozdel=D=TRUE\n"
               "CHANGEDIR=Smer=CD=TRUE\n"
               "CHANGESTART=Start=CS=TRUE\n"
               "FILTR=Filtr=FI=TRUE\n"
               "BREAK=Prerus=B=TRUE\n"
               "TRIM=Strih=T=TRUE\n"
               "EXTEND=Dotah=E=TRUE\n";
        LoadComSet();
        InitCamOps();
        Glob.OpCamOp = true;
        // A large view scale keeps the pick box small: half of 7 pixels at 100 pixels per mm.
        Glob.BoduNaMm = 100;
        // The pick tests see only shown layers.
        Glob.TabLayer[1].Show = true;
    }

    static Adresa Poly(Osy start, std::vector<Osy> pts) {
        std::vector<TVertex> v;
        for (const Osy& p : pts) {
            v.push_back({0, p});
        }
        Adresa a = EntNewPline(1, start, v);
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        TEnPline::FindDir(a);
        return a;
    }
    static Adresa Rect(Extended x0, Extended y0, Extended x1, Extended y1) {
        return Poly({x0, y0}, {{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    }

    // A contour operation of the sources and toolpaths; returns its number.
    static int AddOp(const std::vector<Adresa>& sources, const std::vector<Adresa>& paths) {
        const int n = TOpList.CamCnt++;
        TOpList.Cam[n].Name = "Op" + std::to_string(n);
        TOpList.Cam[n].OpType = OpTypeContour;
        TOpList.Cam[n].MasterOp = -1;
        std::for_each(sources.begin(), sources.end(), [n](Adresa a) { CamOpAddParent(a, n); });
        std::for_each(paths.begin(), paths.end(), [n](Adresa a) { CamOpAddChild(a, n); });
        return n;
    }
    // The used links of operation n: its sources, or its toolpaths.
    static std::vector<Adresa> Links(int n, bool sources) {
        const TCamOp& op = TOpList.Cam[n];
        const TLinkList& l = sources ? op.Parents : op.Childs;
        return {l.begin(), l.begin() + (sources ? op.ParCnt : op.ChilCnt)};
    }
    static std::vector<Adresa> Drawing() {
        std::vector<Adresa> out;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }
    static bool InDrawing(Adresa a) {
        const std::vector<Adresa> d = Drawing();
        return std::find(d.begin(), d.end(), a) != d.end();
    }
    static void Select(std::initializer_list<Adresa> ents) {
        for (Adresa a : ents) {
            a->Flags |= FlagSelected;
        }
    }
    static void Type(std::initializer_list<const char*> lines) {
        for (const char* l : lines) {
            Enter(l);
        }
    }
    static std::size_t Segments(Adresa a) { return AsPline(a)->V.size(); }
    static Extended Len(Adresa a) { return TEnPline::Length(a); }
    static Adresa Last() { return TMainVars.DataEnd; }
    // Signed area (counter-clockwise positive): the chords' shoelace plus each arc's segment.
    static Extended Area(Adresa a) {
        const TPlineRec& p = *AsPline(a);
        Extended area = 0;
        Osy q = p.Start;
        for (const TVertex& v : p.V) {
            area += (q.x * v.P.y - v.P.x * q.y) / 2;
            if (!IsStraight(v.Angle)) {
                Osy c;
                Extended r = 0;
                ArcCenter(q, v.P, v.Angle, c, r);
                area += r * r / 2 * (v.Angle - std::sin(v.Angle));
            }
            q = v.P;
        }
        return area;
    }
    static Extended TotalLength() {
        Extended l = 0;
        for (Adresa a : Drawing()) {
            if (a->Kind == ekPline) {
                l += Len(a);
            }
        }
        return l;
    }
    bool Logged(const std::string& line) const {
        const std::vector<std::string> log = LogMessages();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

constexpr double Tol = 1e-9;

void ExpectNear(Extended got, Extended want, double tol = Tol) {
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), tol);
}

// ---- FILLETONE, CHAMFERONE, FILLETALL, CHAMFERALL

TEST_F(PlineEditCmdsTest, FilletOneReplacesTheRectangleAndItsOperationFollows) {
    Adresa r = Rect(0, 0, 50, 30);
    Adresa path = Rect(-1, -1, 51, 31);
    const int op = AddOp({r}, {path});
    Type({"F1", "5", "49 0"});
    EXPECT_FALSE(InDrawing(r));
    Adresa n = Last();
    ASSERT_EQ(Segments(n), 5U);
    EXPECT_EQ(Links(op, true), std::vector{n});
    EXPECT_EQ(Links(op, false), std::vector{path});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    // The arc of radius 5 is tangent to both sides: its centre lies 5 from each of them.
    const TVertex& arc = AsPline(n)->V[1];
    Osy c;
    Extended rad = 0;
    ArcCenter(AsPline(n)->V[0].P, arc.P, arc.Angle, c, rad);
    ExpectNear(rad, 5);
    ExpectNear(c.x, 45);
    ExpectNear(c.y, 5);
    ExpectNear(arc.Angle, HalfPi);
    // The command waits for the next pick with the value kept.
    EXPECT_EQ(TMainVars.Command[0], "FILLETONE");
    EXPECT_EQ(TMainVars.ComCnt, 1);
}

TEST_F(PlineEditCmdsTest, FilletOneTakesTwoHundredPicksAndEndsOnEnter) {
    Rect(0, 0, 50, 30);
    Enter("F1");
    Enter("1");
    for (int k = 0; k < 200; ++k) {
        Enter("100 100");
    }
    EXPECT_TRUE(LinesWith("Err:").empty());
    EXPECT_EQ(TMainVars.ComCnt, 1);
    Enter("");
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Logged("Err:Wrong pickpoint ()"));
    EXPECT_TRUE(Logged("Sys:ComFillerOne End"));
}

TEST_F(PlineEditCmdsTest, CornerValuesThatChangeNothing) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        const char* logged; // null: nothing logged as an error
    };
    const Case cases[] = {
        {"fillet radius 0", {"F1", "0", "49 0"}, nullptr},
        {"fillet radius too large", {"F1", "40", "49 0"}, nullptr},
        {"fillet value no number", {"F1", "abc", "49 0"}, "Err: Wrong value (ABC)"},
        {"pick on nothing", {"C1", "2", "100 100", ""}, "Err:Wrong pickpoint ()"},
        {"fillet all no number", {"FA", "x", ""}, "Sys:Wrong fillet radius"},
        {"chamfer all no number", {"CA", "x", ""}, "Sys:wrong chamfer len"},
        {"fillet offs no number", {"FO", "x", ""}, "Err:Wrong distance (X)"},
        {"fillet offs 0", {"FO", "0", ""}, "Err:Wrong distance (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Glob.BoduNaMm = 100;
        Glob.TabLayer[1].Show = true;
        Adresa r = Rect(0, 0, 50, 30);
        const int op = AddOp({r}, {});
        r->Flags |= FlagSelected;
        for (const char* l : c.lines) {
            Enter(l);
        }
        EXPECT_EQ(Drawing(), std::vector{r});
        EXPECT_EQ(Segments(r), 4U);
        EXPECT_EQ(Links(op, true), std::vector{r});
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

TEST_F(PlineEditCmdsTest, ChamferAllCutsEveryCornerOfTheSelectedRectanglesOnly) {
    Adresa a = Rect(0, 0, 20, 10);
    Adresa b = Rect(30, 0, 40, 10);
    Adresa other = Rect(50, 0, 60, 10);
    TEnPoint::Add({5, 5}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa point = Last();
    Select({a, b, point});
    Type({"CA", "2", ""});
    EXPECT_FALSE(InDrawing(a));
    EXPECT_FALSE(InDrawing(b));
    EXPECT_TRUE(InDrawing(other));
    EXPECT_TRUE(InDrawing(point));
    const std::vector<Adresa> d = Drawing();
    ASSERT_EQ(d.size(), 4U);
    for (Adresa n : {d[2], d[3]}) {
        EXPECT_EQ(Segments(n), 8U);
        // Each corner loses a right triangle with legs of 2.
        ExpectNear(Area(n), (n == d[2] ? 200 : 100) - 4 * 2);
    }
    EXPECT_FALSE(EntityOps::IsSelected(point));
}

// The corner commands replace what they treat: the previous selection stays the one from before.
TEST_F(PlineEditCmdsTest, TreatingEveryCornerLeavesThePreviousSelectionAsItWas) {
    for (const char* command : {"FA", "CA", "FO"}) {
        SCOPED_TRACE(command);
        Restart();
        Glob.BoduNaMm = 100;
        Glob.TabLayer[1].Show = true;
        Adresa before = Rect(50, 0, 60, 10);
        Select({before});
        SaveSelection();
        before->Flags &= ~FlagSelected;
        Adresa treated = Rect(0, 0, 20, 10);
        TEnPoint::Add({5, 5}, 1, TMainVars.DataStart, TMainVars.DataEnd);
        Adresa untreated = Last();
        Select({treated, untreated});
        Type({command, "2", ""});
        EXPECT_FALSE(InDrawing(treated));
        EXPECT_NE(before->SavedFlags & FlagSelected, 0);
        EXPECT_EQ(untreated->SavedFlags & FlagSelected, 0);
        // "P" at the next selection still brings back the selection from before.
        Type({"DELETE", "P", ""});
        EXPECT_FALSE(InDrawing(before));
        EXPECT_TRUE(InDrawing(untreated));
    }
}

// ---- FILLETOFFS

TEST_F(PlineEditCmdsTest, FilletOffsRoundsEveryCornerOfAnLBothWays) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        Restart();
        Adresa l = Poly({0, 0}, {{40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}, {0, 0}});
        l->Layer = 5;
        if (reversed) {
            TEnPline::ChangeDir(l);
            TEnPline::FindDir(l);
        }
        Select({l});
        Type({"FO", "3", ""});
        ASSERT_EQ(Drawing().size(), 1U);
        Adresa r = Drawing()[0];
        EXPECT_NE(r, l);
        EXPECT_EQ(r->Layer, 5);
        EXPECT_EQ(Segments(r), 12U);
        // Five convex corners each lose 9 - 9 pi / 4; the concave one gains as much.
        const Extended corner = 9 - 9 * Pi / 4;
        ExpectNear(std::fabs(Area(r)), 700 - 5 * corner + corner, 1e-6);
    }
}

TEST_F(PlineEditCmdsTest, FilletOffsOnAToolpathInvertsItsMillingDirection) {
    Adresa src = Rect(0, 0, 20, 20);
    Adresa path = Rect(-2, -2, 22, 22);
    const int op = AddOp({src}, {path});
    TOpList.Cam[op].Sousledne = true;
    Select({path});
    Type({"FO", "1", ""});
    EXPECT_FALSE(InDrawing(path));
    ASSERT_EQ(Links(op, false).size(), 1U);
    EXPECT_EQ(Segments(Links(op, false)[0]), 8U);
    EXPECT_FALSE(TOpList.Cam[op].Sousledne);
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusPathsEdited);
    EXPECT_EQ(Links(op, true), std::vector{src});
}

// ---- OFFSET

TEST_F(PlineEditCmdsTest, OffsetInsideASquareReplacesItAsTheSourceAndComesBack) {
    Adresa sq = Rect(0, 0, 20, 20);
    const int op = AddOp({sq}, {});
    Select({sq});
    Type({"O", "2", "", "10 10"});
    EXPECT_FALSE(InDrawing(sq));
    ASSERT_EQ(Drawing().size(), 1U);
    Adresa off = Drawing()[0];
    ExpectNear(std::fabs(Area(off)), 256);
    ExpectNear(Len(off), 64);
    EXPECT_EQ(Links(op, true), std::vector{off});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    // Back at the selection with the same distance.
    EXPECT_EQ(TMainVars.ComCnt, 1);
    EXPECT_EQ(TMainVars.Command[1], "2");
    EXPECT_EQ(MainForm.ComLine2, PrSelObject);
    Enter("");
    EXPECT_TRUE(Idle());
}

TEST_F(PlineEditCmdsTest, OffsetKeepingTheObjectAddsTheOffsetAsAFurtherPath) {
    SetDialogCtl.RbtnOffLeave = true;
    SetDialogCtl.RbtnOffDel = false;
    Adresa src = Rect(0, 0, 20, 20);
    Adresa path = Rect(30, 0, 50, 20);
    const int op = AddOp({src}, {path});
    TOpList.Cam[op].Status = OpStatusOk;
    Select({src, path});
    Type({"O", "1", "", "10 10"});
    ASSERT_EQ(Drawing().size(), 4U);
    Adresa srcOff = Drawing()[2];
    Adresa pathOff = Drawing()[3];
    EXPECT_EQ(Links(op, true), std::vector{srcOff});
    EXPECT_EQ(Links(op, false), (std::vector{path, pathOff}));
    // The side point lies outside the second square: its offset goes outwards.
    ExpectNear(std::fabs(Area(srcOff)), 18 * 18);
    EXPECT_GT(std::fabs(Area(pathOff)), 400);
    EXPECT_TRUE(InDrawing(src));
}

// An offset that vanishes or splits is reported; the object that got none keeps its place and
// links even when the setting deletes the offset objects (it used to be handed the last entity
// of the drawing); a split offset gives the operation all its pieces, not only the last one.
TEST_F(PlineEditCmdsTest, OffsetThatDoesNotFitKeepsTheObjectAndASplitOneGivesAllPieces) {
    Adresa small = Rect(0, 0, 20, 20);
    const int opSmall = AddOp({small}, {});
    Type({"O", "12"});
    Select({small});
    Type({"", "10 10"});
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{
                               "Neprovedeno, nevejde se:1\nProhlédněte si důkladně výsledek"});
    EXPECT_EQ(Drawing(), std::vector{small});
    EXPECT_EQ(Links(opSmall, true), std::vector{small});
    Enter("");

    // Two 10 x 10 squares joined by a bridge 1 wide: the inward offset by 1 parts at the bridge.
    Adresa bell = Poly({0, 0}, {{10, 0},
                                {10, 4.5L},
                                {20, 4.5L},
                                {20, 0},
                                {30, 0},
                                {30, 10},
                                {20, 10},
                                {20, 5.5L},
                                {10, 5.5L},
                                {10, 10},
                                {0, 10},
                                {0, 0}});
    const int opBell = AddOp({bell}, {});
    Ui.Messages.clear();
    Select({bell});
    Type({"O", "1", "", "5 5"});
    EXPECT_EQ(Ui.Messages.size(), 1U);
    EXPECT_FALSE(InDrawing(bell));
    const std::vector<Adresa> pieces = Links(opBell, true);
    ASSERT_EQ(pieces.size(), 2U);
    // Each piece is its square's 8 x 8 with a small bulge where the bridge began (the points
    // there lie farther than 1 from both of the bridge's corners).
    for (Adresa p : pieces) {
        EXPECT_TRUE(InDrawing(p));
        EXPECT_GT(std::fabs(Area(p)), 64);
        EXPECT_LT(std::fabs(Area(p)), 64.1);
    }
}

TEST_F(PlineEditCmdsTest, OffsetOfAPointAndOfAnOpenLine) {
    TEnPoint::Add({5, 5}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa pt = Last();
    Adresa line = Poly({0, 20}, {{10, 20}});
    Select({pt, line});
    Type({"O", "3", "", "5 25"});
    ASSERT_EQ(Drawing().size(), 2U);
    Osy c;
    Extended r = 0;
    ASSERT_TRUE(TEnPline::IsCircle(Drawing()[0], c, r));
    ExpectNear(r, 3);
    ExpectNear(c.x, 5);
    ExpectNear(c.y, 5);
    // The side point lies left of the line: the offset runs at y = 23.
    const TPlineRec& o = *AsPline(Drawing()[1]);
    ExpectNear(o.Start.y, 23);
    ExpectNear(o.V.back().P.y, 23);
}

TEST_F(PlineEditCmdsTest, OffsetRefusesBadDistancesAndSides) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        const char* logged;
    };
    const Case cases[] = {
        {"distance 0", {"O", "0"}, "Err:Wrong distance (0)"},
        {"negative distance", {"O", "-2"}, "Err:Wrong distance (-2)"},
        {"distance no number", {"O", "abc"}, "Err:Wrong distance (ABC)"},
        // Typed text at the side step is read as a point, not passed over for the last click.
        {"side no point", {"O", "2", "", "abc"}, "Err:Wrong pickpoint (ABC)"},
        {"side Enter", {"O", "2", "", ""}, "Err:Wrong pickpoint ()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Adresa sq = Rect(0, 0, 20, 20);
        Select({sq});
        for (const char* l : c.lines) {
            Enter(l);
        }
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Drawing(), std::vector{sq});
        EXPECT_TRUE(Logged(c.logged));
    }
}

// ---- EXPLODE, JOIN, WELD, DIVIDE, CHANGEDIR, CHANGESTART

TEST_F(PlineEditCmdsTest, ExplodeGivesTheOperationTheFourLines) {
    Adresa r = Rect(0, 0, 50, 30);
    const int op = AddOp({r}, {});
    Select({r});
    Type({"X", ""});
    ASSERT_EQ(Drawing().size(), 4U);
    std::vector<Adresa> expect = Drawing();
    std::reverse(expect.begin(), expect.end());
    EXPECT_EQ(Links(op, true), expect);
    for (Adresa a : Drawing()) {
        EXPECT_EQ(Segments(a), 1U);
    }
    ExpectNear(TotalLength(), 160);
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
}

// The join frees every piece but the first of a chain; an operation that held a freed piece now
// holds the chain instead of a freed record.
TEST_F(PlineEditCmdsTest, JoinMakesOnePolylineAndHandsOverTheLinks) {
    Adresa a = Poly({0, 0}, {{10, 0}});
    Adresa b = Poly({10, 0}, {{10, 10}});
    Adresa c = Poly({20, 10}, {{10, 10}});
    const int op = AddOp({c}, {b});
    Select({a, b, c});
    Type({"J", ""});
    ASSERT_EQ(Drawing().size(), 1U);
    Adresa joined = Drawing()[0];
    EXPECT_EQ(Segments(joined), 3U);
    ExpectNear(Len(joined), 30);
    EXPECT_EQ(Links(op, true), std::vector{joined});
    EXPECT_EQ(Links(op, false), std::vector{joined});
    EXPECT_FALSE(EntityOps::IsSelected(joined));
}

TEST_F(PlineEditCmdsTest, WeldMergesOverlappingSquaresUnlessOneIsUsed) {
    Adresa a = Rect(0, 0, 10, 10);
    Adresa b = Rect(5, 5, 15, 15);
    Select({a, b});
    Type({"W", ""});
    ASSERT_EQ(Drawing().size(), 1U);
    ExpectNear(std::fabs(Area(Drawing()[0])), 175);

    Restart();
    Glob.TabLayer[1].Show = true;
    a = Rect(0, 0, 10, 10);
    b = Rect(5, 5, 15, 15);
    Adresa c = Rect(20, 0, 30, 10);
    AddOp({b}, {});
    Select({a, b});
    Type({"W", ""});
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{
                               "Chyba:objekt je použit v obráběcí operaci, funkci nelze použít"});
    // Nothing moved: the machining order stays.
    EXPECT_EQ(Drawing(), (std::vector{a, b, c}));
}

TEST_F(PlineEditCmdsTest, DivideCutsCrossingLinesAndTheOperationKeepsItsPieces) {
    Adresa h = Poly({0, 5}, {{10, 5}});
    Adresa v = Poly({5, 0}, {{5, 10}});
    Adresa apart = Poly({0, 20}, {{10, 20}});
    const int op = AddOp({h}, {});
    const int opApart = AddOp({apart}, {});
    Select({h, v, apart});
    Type({"D", ""});
    EXPECT_EQ(Drawing().size(), 5U);
    ExpectNear(TotalLength(), 30);
    const std::vector<Adresa> pieces = Links(op, true);
    ASSERT_EQ(pieces.size(), 2U);
    for (Adresa p : pieces) {
        ExpectNear(Len(p), 5);
        ExpectNear(AsPline(p)->Start.y, 5);
    }
    // A polyline that crossed nothing stays its operation's source (as the record that now
    // stands for it), rather than being dropped.
    ASSERT_EQ(Links(opApart, true).size(), 1U);
    EXPECT_TRUE(InDrawing(Links(opApart, true)[0]));
}

TEST_F(PlineEditCmdsTest, ChangeDirNegatesTheAreaAndQueuesNothing) {
    Adresa r = Rect(0, 0, 20, 10);
    const int op = AddOp({r}, {});
    TOpList.Cam[op].Status = OpStatusOk;
    const Extended before = Area(r);
    Select({r});
    Type({"CD", ""});
    ExpectNear(Area(r), -before);
    EXPECT_EQ(Links(op, true), std::vector{r});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
}

TEST_F(PlineEditCmdsTest, ChangeStartNearTheTopMiddle) {
    Adresa r = Rect(0, 0, 50, 30);
    Adresa open = Poly({0, 50}, {{10, 50}});
    const int op = AddOp({r}, {});
    Type({"CS", "25 30"});
    Adresa n = Last();
    ASSERT_NE(n, r);
    EXPECT_FALSE(InDrawing(r));
    EXPECT_EQ(Segments(n), 5U);
    ExpectNear(AsPline(n)->Start.x, 25);
    ExpectNear(AsPline(n)->Start.y, 30);
    ExpectNear(Len(n), 160);
    EXPECT_EQ(Links(op, true), std::vector{n});
    // An open polyline changes nothing; the command waits for the next pick.
    Enter("5 50");
    EXPECT_TRUE(InDrawing(open));
    EXPECT_EQ(Segments(open), 1U);
    EXPECT_EQ(TMainVars.Command[0], "CHANGESTART");
    Enter("");
    EXPECT_TRUE(Idle());
}

// ---- BREAK, TRIM, EXTEND

TEST_F(PlineEditCmdsTest, BreakSplitsTheLineAndTheOperationHoldsBothPieces) {
    Adresa l = Poly({0, 0}, {{20, 0}});
    const int op = AddOp({l}, {});
    Type({"B", "5 0", "12 0"});
    EXPECT_FALSE(InDrawing(l));
    const std::vector<Adresa> pieces = Links(op, true);
    ASSERT_EQ(pieces.size(), 2U);
    ExpectNear(Len(pieces[0]) + Len(pieces[1]), 20);
    ExpectNear(std::min(Len(pieces[0]), Len(pieces[1])), 8);
    // Back at the pick of the next polyline.
    EXPECT_EQ(TMainVars.ComCnt, 0);
    EXPECT_EQ(TMainVars.Command[0], "BREAK");
}

TEST_F(PlineEditCmdsTest, TrimOfACircleCrossedTwiceLeavesOneOpenPolyline) {
    Adresa circle = TEnPline::CircleAdd({0, 0}, 10, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa edge = Poly({-20, 0}, {{20, 0}});
    const int op = AddOp({circle}, {});
    Select({edge});
    Type({"T", "", "0 10"});
    ASSERT_EQ(Drawing().size(), 2U);
    Adresa rest = Drawing()[1];
    EXPECT_TRUE(TEnPline::OpenPline(rest));
    ExpectNear(Len(rest), 10 * Pi);
    EXPECT_EQ(Links(op, true), std::vector{rest});
    EXPECT_EQ(TMainVars.ComCnt, 1);
}

// Two lines lying on each other, cut by two edges: one pick trims both, and each keeps its own
// two pieces (the join used to take every selected polyline of the drawing and make one
// there-and-back polyline of the two start pieces).
TEST_F(PlineEditCmdsTest, TrimOfTwoOverlappingLinesTrimsEachOnItsOwn) {
    Adresa e1 = Poly({10, -5}, {{10, 5}});
    Adresa e2 = Poly({20, -5}, {{20, 5}});
    Adresa a = Poly({0, 0}, {{30, 0}});
    Adresa b = Poly({0, 0}, {{30, 0}});
    const int opA = AddOp({a}, {});
    const int opB = AddOp({}, {b});
    Select({e1, e2});
    Type({"T", "", "15 0"});
    // The two edges and four pieces of 10 are all that is left (a piece may take the freed
    // record of a or b, so the old addresses say nothing).
    ASSERT_EQ(Drawing().size(), 6U);
    for (std::size_t k = 2; k < 6; ++k) {
        EXPECT_EQ(Segments(Drawing()[k]), 1U);
        ExpectNear(Len(Drawing()[k]), 10);
        EXPECT_FALSE(EntityOps::IsSelected(Drawing()[k]));
    }
    EXPECT_EQ(Links(opA, true).size(), 2U);
    EXPECT_EQ(Links(opB, false).size(), 2U);
    EXPECT_EQ(TOpList.Cam[opB].Status, OpStatusPathsEdited);
    // Picks that cut nothing more leave everything as it is, however many there are.
    for (int k = 0; k < 200; ++k) {
        Enter("100 100");
    }
    EXPECT_EQ(Drawing().size(), 6U);
    Enter("");
    EXPECT_TRUE(Idle());
}

TEST_F(PlineEditCmdsTest, ExtendLengthensTheEndThatPointsAtTheBoundary) {
    Adresa boundary = Poly({30, 10}, {{30, 30}});
    Adresa l = Poly({0, 20}, {{10, 20}});
    Adresa away = Poly({0, 50}, {{10, 50}});
    const int op = AddOp({l}, {});
    Select({boundary});
    Type({"E", "", "9 20"});
    Adresa n = Last();
    EXPECT_FALSE(InDrawing(l));
    ExpectNear(AsPline(n)->V.back().P.x, 30);
    ExpectNear(AsPline(n)->Start.x, 0);
    EXPECT_EQ(Links(op, true), std::vector{n});
    // A line that points at nothing stays, and the command goes on.
    Enter("9 50");
    EXPECT_TRUE(InDrawing(away));
    ExpectNear(Len(away), 10);
    EXPECT_EQ(TMainVars.Command[0], "EXTEND");
}

// ---- FILTR

class FiltrTest : public PlineEditCmdsTest {
protected:
    void SetUp() override {
        PlineEditCmdsTest::SetUp();
        SetFiltrDgShow([] {
            FiltrDgOk();
            return 1;
        });
    }
    void TearDown() override {
        SetFiltrDgShow(nullptr);
        PlineEditCmdsTest::TearDown();
    }
    static void RunOnAll() {
        for (Adresa a : Drawing()) {
            a->Flags |= FlagSelected;
        }
        Type({"FI", ""});
    }
};

TEST_F(FiltrTest, DuplicatesWithinALayerOrAcrossLayers) {
    struct Case {
        const char* name;
        int layer2;
        bool anyLayer;
        std::size_t left;
    };
    const Case cases[] = {
        {"same layer", 5, false, 1},
        {"two layers, same-layer rule", 6, false, 2},
        {"two layers, any layer", 6, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetFiltrDgShow([] {
            FiltrDgOk();
            return 1;
        });
        Adresa a = Rect(0, 0, 20, 10);
        Adresa b = Poly({20, 10}, {{0, 10}, {0, 0}, {20, 0}, {20, 10}}); // reversed, other start
        a->Layer = 5;
        b->Layer = static_cast<std::uint8_t>(c.layer2);
        const int op = AddOp({b}, {});
        FiltrCtl.RBtnEqLayer = !c.anyLayer;
        FiltrCtl.ChBoxSmall = false;
        RunOnAll();
        EXPECT_EQ(Drawing().size(), c.left);
        // The operation of a deleted twin now holds the one that stays.
        ASSERT_EQ(Links(op, true).size(), 1U);
        EXPECT_TRUE(InDrawing(Links(op, true)[0]));
    }
}

TEST_F(FiltrTest, ShortSegmentLengths) {
    struct Case {
        const char* name;
        const char* length;
        Extended gap;
        std::size_t segments;
    };
    const Case cases[] = {
        {"five thousandths, default length", "0,01", 0.005L, 2},
        {"5 is taken as 1 mm", "5", 0.5L, 2},
        {"1.5 mm gap stays under 5", "5", 1.5L, 3},
        {"0 is taken as the tolerance", "0", 0.005L, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetFiltrDgShow([] {
            FiltrDgOk();
            return 1;
        });
        Adresa p = Poly({0, 0}, {{10, 0}, {10 + c.gap, 0}, {20, 0}});
        const int op = AddOp({p}, {});
        FiltrCtl.EditSmall = c.length;
        RunOnAll();
        ASSERT_EQ(Drawing().size(), 1U);
        Adresa n = Drawing()[0];
        EXPECT_EQ(Segments(n), c.segments);
        ExpectNear(AsPline(n)->V.back().P.x, 20);
        EXPECT_EQ(Links(op, true), std::vector{n});
    }
}

// A length that does not evaluate used to stop the OK after the duplicates had gone, with the
// queue unsolved; now it is told and nothing is filtered.
TEST_F(FiltrTest, ALengthThatIsNoNumberFiltersNothing) {
    Adresa a = Rect(0, 0, 20, 10);
    Adresa b = Rect(0, 0, 20, 10);
    FiltrCtl.EditSmall = "abc";
    RunOnAll();
    EXPECT_EQ(Drawing(), (std::vector{a, b}));
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Špatné zadání císla"});
}

// Only an arc that had a spoke goes with it (every one-segment arc used to be deleted); a
// straight line that is no spoke stays.
TEST_F(FiltrTest, ArcsWithSpokes) {
    FiltrCtl.ChBoxArc = true;
    FiltrCtl.ChBoxSmall = false;
    Adresa arc = EntNewPline(1, {10, 0}, {{HalfPi, {0, 10}}});
    ListAppend(arc, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa spoke = Poly({0, 0}, {{10, 0}});
    Adresa lone = EntNewPline(1, {50, 0}, {{HalfPi, {40, 10}}});
    ListAppend(lone, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa line = Poly({60, 0}, {{70, 0}});
    const int op = AddOp({lone, spoke}, {});
    RunOnAll();
    EXPECT_EQ(Drawing(), (std::vector{lone, line}));
    EXPECT_EQ(Links(op, true), std::vector{lone});
}

} // namespace
