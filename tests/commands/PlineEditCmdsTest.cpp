// The polyline editing commands typed on the command line: the geometry they leave and the
// operations that follow the records standing for the edited polylines.
#include "commands/PlineEditCmds.h"

#include "cam/CamOp.h"
#include "commands/CommandFixture.h"
#include "commands/FiltrDgState.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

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

} // namespace
