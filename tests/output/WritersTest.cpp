#include "cam/CamOp.h"
#include "model/Geom.h"
#include "model/IntFont.h"
#include "model/UniLog.h"
#include "model/UniText.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/OutWalk.h"
#include "output/UniGcode.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "output/UniOutPline.h"
#include "output/UniPelmarit.h"
#include "output/UniSinumeric802.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class WritersTest : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        WritePlainCfg("SouradniceA=''\r\n");
    }
    static TTool& Tool1(std::initializer_list<TPassDef> passes) {
        TTool& t = SetTool(1, 2, passes);
        t.JmNastroje = "T1";
        return t;
    }
    // The body without the tool change, spindle and the final stop.
    Lines Cut() const {
        Lines b = Body();
        if (b.size() < 5) {
            return b;
        }
        return Lines(b.begin() + 4, b.end() - 1);
    }
    static void ExpectAt(const TRecCall& c, double x, double y) {
        EXPECT_NEAR(static_cast<double>(c.E.x), x, 1e-9);
        EXPECT_NEAR(static_cast<double>(c.E.y), y, 1e-9);
    }
    static int CountOf(const Lines& l, const std::string& s) {
        return static_cast<int>(std::count(l.begin(), l.end(), s));
    }
};

// A closed polyline with stay-down: one approach, no rapid between the passes, one retract.
// Open, it is approached and retracted around every pass.
TEST_F(WritersTest, StayDownKeepsAClosedPolylineInTheMaterial) {
    Tool1({{1, 2, 10, 1000}, {2, 2, 10, 1000}, {3, 2, 10, 1000}}).BezVyjezdu = true;
    AddSquare(1, {0, 0}, 10);
    Lines c = Cut();
    EXPECT_EQ(CountOf(c, "G0 X0.000 Y0.000"), 1);
    EXPECT_EQ(CountOf(c, "G0 Z5.000"), 1);
    EXPECT_EQ(c.back(), "G0 Z5.000");
    for (const char* z : {"G1 Z-1.000", "G1 Z-2.000", "G1 Z-3.000"}) {
        EXPECT_EQ(CountOf(c, z), 1) << z;
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    AddPline(1, {0, 0}, {{0, {10, 0}}, {0, {10, 10}}});
    c = Cut();
    EXPECT_EQ(CountOf(c, "G0 Z5.000"), 3);
    EXPECT_EQ(CountOf(c, "G0 X0.000 Y0.000"), 3);
}

TEST_F(WritersTest, RapidDescentEndsAboveThePreviousPass) {
    TTool& t = Tool1({{3, 2, 10, 1000}, {4, 2, 10, 1000}});
    t.HloubkaRychloposuvem = 2;
    AddPline(1, {0, 0}, {{0, {10, 0}}});
    const Lines c = Cut();
    const Lines expected = {"G0 X0.000 Y0.000",
                            "G0 Z-1.000",
                            "F2.0",
                            "G1 Z-3.000",
                            "F10.0",
                            "G1 X10.000 Y0.000",
                            "G0 Z5.000",
                            "G0 X0.000 Y0.000",
                            "G0 Z-2.000",
                            "F2.0",
                            "G1 Z-4.000",
                            "F10.0",
                            "G1 X10.000 Y0.000",
                            "G0 Z5.000"};
    EXPECT_EQ(c, expected);
    // A dialect of one-line approaches descends while it travels only above the stock: an
    // approach that ends below its top travels first and descends over the entry, as above.
    WritePlainCfg("SouradniceA=''\r\nRozkladRychloposuvu='FALSE'\r\n");
    EXPECT_EQ(Cut(), expected);
    // From the stock's top: the first approach in one line, the second (into the first
    // pass's cut) in two.
    t.HloubkaRychloposuvem = 0;
    const Lines one = Cut();
    ASSERT_EQ(one.size(), 13u);
    EXPECT_EQ(one[0], "G0 X0.000 Y0.000 Z1.000");
    EXPECT_EQ(one[6], "G0 X0.000 Y0.000");
    EXPECT_EQ(one[7], "G0 Z-2.000");
}

// A rapid depth typed deeper than the first pass takes the tool at rapid no lower than just
// above that pass (DepthToPlunge 1), never into the material below the cut: a line, a hole and
// a 3-D polyline, object by object and pass by pass.
TEST_F(WritersTest, ARapidDepthDeeperThanTheCutStopsAboveTheFirstPass) {
    for (const TObrob order : {CelyObjekt, CelyPruchod}) {
        SCOPED_TRACE(order == CelyObjekt ? "object by object" : "pass by pass");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        TTool& t = Tool1({{1, 2, 10, 1000}, {2, 2, 10, 1000}});
        t.HloubkaRychloposuvem = 5;
        t.Obrob = order;
        AddPline(1, {0, 0}, {{0, {10, 0}}});
        AddPoint(1, {20, 0});
        AddSpace(1, {30, 0, 0}, {{0, {40, 0, -1}}});
        const Lines c = Cut();
        // Every rapid down, one per pass of each object, ends at Z 0: DepthToPlunge above the
        // first pass and above the second's predecessor alike. Nothing goes deeper than the
        // second pass.
        int descents = 0;
        for (const std::string& l : c) {
            const std::size_t z = l.find('Z');
            if (z == std::string::npos) {
                continue;
            }
            const double v = std::stod(l.substr(z + 1));
            EXPECT_GE(v, -2.0005) << l;
            if (l.rfind("G0", 0) == 0 && v < 5) {
                EXPECT_EQ(v, 0) << l;
                ++descents;
            }
        }
        EXPECT_EQ(descents, 6);
    }
}

// Without passes the tool's clamp zones cannot be built, so the export stops at the layer; the
// polyline writer itself refuses such a polyline too when it is reached.
TEST_F(WritersTest, NoPassStopsTheExportAndIsRefusedByTheWriter) {
    Tool1({{-0.5L, 2, 10, 1000}});
    Adresa a = AddSquare(1, {0, 0}, 10);
    SaveNC(Target().string(), true);
    EXPECT_FALSE(std::filesystem::exists(Target()));
    EXPECT_EQ(Ui.Messages, Lines{"Chyba:Špatne definovaný nástroj nebo upínka"});

    TRecordingDialect rec;
    TOutRun run(rec);
    WritePline(run, a, 1);
    EXPECT_TRUE(rec.Calls.empty());
    const Lines log = LogMessages();
    EXPECT_EQ(Lines(log.end() - 2, log.end()),
              (Lines{"Out:Pline Start (Adr:" + AdrText(a) + ")", "Err:No pass in layer (La:1)"}));
    EXPECT_EQ(run.ObjCounter, 1);
    // On another layer: nothing at all, not even counted.
    run.CurLayer = 2;
    WritePline(run, a, 1);
    EXPECT_EQ(run.ObjCounter, 1);
}

// Cells that name no strategy, and the contour helix on an open path, take the vertical
// plunge with a log line instead of writing an approach and a retract around nothing.
TEST_F(WritersTest, StrategyChoiceAndItsFallBacks) {
    TTool& t = Tool1({{1, 2, 10, 1000}});
    Adresa closed = AddSquare(1, {0, 0}, 10);
    Adresa open = AddPline(1, {20, 0}, {{0, {30, 0}}});
    TOpList.CamCnt = 2;
    TOpList.Cam[0].OpType = OpTypeContour;
    TOpList.Cam[1].OpType = OpTypePocketRough;
    Adresa contourPath = AddPline(1, {40, 0}, {{0, {50, 0}}});
    Adresa pocketPath = AddSquare(1, {60, 0}, 5);
    CamOpAddChild(contourPath, 0);
    CamOpAddChild(pocketPath, 1);
    TRecordingDialect rec;
    TOutRun run(rec);
    struct TCase {
        const char* Name;
        Adresa Adr;
        int MethodEntry;
        std::uint8_t Method;
        TPlungeStrategy Strategy;
        int Kind;
        bool FallBack;
    };
    using S = TPlungeStrategy;
    const std::vector<TCase> cases = {
        {"free closed, ramp", closed, pkOpen, pmRamp, S::Ramp, pkCont, false},
        {"free closed, spiral", closed, pkOpen, pmHeli, S::SpiralFinish, pkCont, false},
        {"free closed, tangential", closed, pkOpen, pmTang, S::Vertical, pkCont, true},
        {"free open, spiral", open, pkOpen, pmHeli, S::Vertical, pkOpen, true},
        {"open contour path, tangential", contourPath, pkCont, pmTang, S::Vertical, pkOpen, false},
        {"open contour path, spiral", contourPath, pkCont, pmHeli, S::Vertical, pkOpen, true},
        {"pocket roughing, spiral", pocketPath, pkPockRough, pmHeli, S::Spiral, pkPockRough, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (TToolPlunge& p : t.Material.Zapich) {
            p.Method = pmVert;
        }
        t.Material.Zapich[static_cast<std::size_t>(c.MethodEntry)].Method = c.Method;
        const TPlungeChoice got = ChoosePlunge(run, c.Adr);
        EXPECT_EQ(got.Strategy, c.Strategy);
        EXPECT_EQ(got.Kind, c.Kind);
        EXPECT_EQ(got.FallBack != nullptr, c.FallBack);
    }
    // Written: the fallback is logged and the path is cut.
    for (TToolPlunge& p : t.Material.Zapich) {
        p.Method = pmTang;
    }
    TOpList.CamCnt = 0;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Adresa sq = AddSquare(1, {0, 0}, 10);
    const Lines c = Cut();
    EXPECT_EQ(CountOf(c, "G1 Z-1.000"), 1);
    const Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Out:Vertical plunge instead, no plunge strategy for these settings (Adr:" +
                            AdrText(sq) + ", La:1)"),
              log.end());
}

// Settings that cannot be machined leave the object out whole, logged, and listed in one
// message at the end; the other objects are written.
TEST_F(WritersTest, ObjectsThatCannotBeMachinedAreRefusedAndListed) {
    TTool& t = Tool1({{1, 2, 10, 1000}, {2, 2, 10, 1000}});
    t.Material.Zapich[pkOpen].Method = pmRamp;
    t.Material.Zapich[pkCont].RampAngle = 0;
    t.Material.Zapich[pkPoint].Method = pmHeli;
    t.Material.Zapich[pkPoint].SpiralPitch = 0;
    Adresa sq = AddSquare(1, {0, 0}, 10);
    Adresa pt = AddPoint(1, {50, 50});
    Adresa dot = AddPline(1, {70, 70}, {{0, {70, 70}}});
    t.Material.Zapich[pkOpen].RampAngle = 5;
    const Lines c = Cut();
    EXPECT_EQ(CountOf(c, "G0 X0.000 Y0.000"), 0);
    EXPECT_EQ(CountOf(c, "G0 X50.000 Y50.000"), 0);
    const Lines log = LogMessages();
    const std::string sqLine =
        "Err:Object not written, ramp angle not between 0 and 90 degrees (Adr:" + AdrText(sq) +
        ", La:1)";
    EXPECT_NE(std::find(log.begin(), log.end(), sqLine), log.end());
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_NE(Ui.Messages[0].find("helix pitch is 0 (Adr:" + AdrText(pt) + ", La:1)"),
              std::string::npos);
    EXPECT_NE(Ui.Messages[0].find("polyline of zero length (Adr:" + AdrText(dot)),
              std::string::npos);
    EXPECT_EQ(Ui.Messages[0].rfind("Nezapsané objekty", 0), 0u);
}

TEST_F(WritersTest, EachSettingThatCannotBeMachinedHasItsReason) {
    struct TCase {
        const char* Reason;
        int OpType; // of the operation the square is a path of; 0 free
        std::uint8_t Method;
        void (*Set)(TTool&);
    };
    const std::vector<TCase> cases = {
        {"ramp angle not between 0 and 90 degrees", 0, pmRamp,
         [](TTool& t) { t.Material.Zapich[pkCont].RampAngle = 90; }},
        // Rapid down to the pass itself: the ramp would start at its depth.
        {"ramp with nothing to descend", 0, pmRamp,
         [](TTool& t) {
             t.HloubkaRychloposuvem = 1;
             Glob.SpolParObr.DepthToPlunge = 0;
         }},
        {"spiral angle not between 0 and 90 degrees", 0, pmHeli,
         [](TTool& t) { t.Material.Zapich[pkCont].SpiralAngle = 0; }},
        {"Ap of the material is 0", OpTypePocketFin, pmHeli,
         [](TTool& t) {
             t.Material.Zapich[pkPockFin].SpiralAngle = 2;
             t.Material.Tech.Ap = 0;
         }},
        {"helix pitch is 0", OpTypePocketRough, pmHeli,
         [](TTool& t) { t.Material.Zapich[pkPockRough].SpiralPitch = 0; }},
        {"helix radius is 0", OpTypePocketRough, pmHeli,
         [](TTool& t) {
             t.Material.Zapich[pkPockRough].SpiralPitch = 1;
             t.Material.Zapich[pkPoint].SpiralRad = 0;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Reason);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        TOpList.CamCnt = 0;
        Ui.Messages.clear();
        Glob.Tool[1].Material = Glob.Material[0];
        Glob.SpolParObr.DepthToPlunge = 1;
        TTool& t = Tool1({{1, 2, 10, 1000}});
        const int entry = c.OpType == 0                 ? pkOpen
                          : c.OpType == OpTypePocketFin ? pkPockFin
                                                        : pkPockRough;
        t.Material.Zapich[static_cast<std::size_t>(entry)].Method = c.Method;
        c.Set(t);
        Adresa sq = AddSquare(1, {0, 0}, 10);
        if (c.OpType != 0) {
            TOpList.CamCnt = 1;
            TOpList.Cam[0].OpType = c.OpType;
            CamOpAddChild(sq, 0);
        }
        const Lines cut = Cut();
        EXPECT_EQ(CountOf(cut, "G0 X0.000 Y0.000"), 0);
        ASSERT_EQ(Ui.Messages.size(), 1u);
        EXPECT_NE(Ui.Messages[0].find(std::string(c.Reason) + " (Adr:" + AdrText(sq) + ", La:1)"),
                  std::string::npos)
            << Ui.Messages[0];
    }
}

TEST_F(WritersTest, HolesTwoPassesByObjectAndTheHelix) {
    TTool& t = Tool1({{1, 2, 10, 1000}, {3, 2, 10, 1000}});
    AddPoint(1, {10, 20});
    const Lines expected = {"G0 X10.000 Y20.000", "G0 Z1.000", "F2.0", "G1 Z-1.000",
                            "G0 Z5.000",          "G0 Z0.000", "F2.0", "G1 Z-3.000",
                            "G0 Z5.000"};
    EXPECT_EQ(Cut(), expected);
    // The spiral point: helix from the previous pass down, back to the centre, up.
    t.Pruchod[2].Hloubka = UnusedDepth;
    TToolPlunge& p = t.Material.Zapich[pkPoint];
    p.Method = pmHeli;
    p.SpiralPitch = 1;
    p.SpiralRad = 2;
    p.SpiralRadPercent = false;
    p.SpiralDownStep = true;
    p.SpiralLeft = true;
    const Lines h = Cut();
    const Lines helix = {"G0 X10.000 Y20.000",
                         "G0 Z1.000",
                         "F2.0",
                         "G1 Z0.000",
                         "G1 X11.000 Y20.000",
                         "G3 X10.000 Y21.000 Z-0.250 I10.000 J20.000",
                         "G3 X9.000 Y20.000 Z-0.500 I10.000 J20.000",
                         "G3 X10.000 Y19.000 Z-0.750 I10.000 J20.000",
                         "G3 X11.000 Y20.000 Z-1.000 I10.000 J20.000",
                         "G1 X10.000 Y20.000",
                         "G0 Z5.000"};
    EXPECT_EQ(h, helix);
}

// A hole cannot ramp or enter on a tangent (a tool file can still ask for it): the hole is left
// out whole, in either pass order, and named once in the message that ends the export; the
// rest of the layer is written.
TEST_F(WritersTest, AHoleWithAPlungeMadeForPathsIsLeftOutAndReported) {
    for (const TPlungeMethod method : {pmTang, pmRamp}) {
        for (const TObrob order : {CelyObjekt, CelyPruchod}) {
            SCOPED_TRACE(std::to_string(method) + (order == CelyPruchod ? " by pass" : ""));
            ListFree(TMainVars.DataStart, TMainVars.DataEnd);
            Ui.Messages.clear();
            LogReset();
            TTool& t = Tool1({{1, 2, 10, 1000}, {2, 2, 10, 1000}});
            t.Obrob = order;
            t.Material.Zapich[pkPoint].Method = method;
            Adresa hole = AddPoint(1, {10, 20});
            AddSquare(1, {30, 30}, 10);
            const Lines c = Cut();
            for (const std::string& l : c) {
                EXPECT_EQ(l.find("X10.000 Y20.000"), std::string::npos) << l;
            }
            EXPECT_EQ(CountOf(c, "G1 X40.000 Y30.000"), 2);
            const std::string what =
                "hole plunge neither vertical nor helix (Adr:" + AdrText(hole) + ", La:1)";
            ASSERT_EQ(Ui.Messages.size(), 1u);
            EXPECT_EQ(Ui.Messages[0],
                      "Nezapsané objekty (nelze obrobit s tímto nastavením):\n" + what);
            const Lines log = LogMessages();
            EXPECT_EQ(CountOf(log, "Err:Object not written, " + what), 1);
        }
    }
}

TEST_F(WritersTest, ClampsLiftRapidsAndRefuseObjectsUnderThem) {
    Tool1({{1, 2, 10, 1000}});
    // A clamp between two holes: the rapid from one to the other rises first, once.
    AddPline(LayerUpin, {10, -5}, {{0, {12, -5}}, {0, {12, 5}}, {0, {10, 5}}, {0, {10, -5}}});
    AddPoint(1, {0, 0});
    AddPoint(1, {20, 0});
    Lines c = Cut();
    const auto xy = std::find(c.begin(), c.end(), "G0 X20.000 Y0.000");
    ASSERT_NE(xy, c.end());
    EXPECT_EQ(*(xy - 1), "G0 Z20.000");
    EXPECT_EQ(CountOf(c, "G0 Z20.000"), 1);
    // A polyline whose start lies in the grown zone (tool radius 1) is refused.
    AddPline(1, {12.5L, 0}, {{0, {30, 0}}});
    c = Cut();
    EXPECT_EQ(CountOf(c, "G0 X12.500 Y0.000"), 0);
    EXPECT_EQ(Ui.Messages.back(), "Polyline pod upínkou !");
    const Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:Wrong def. of tool or clamp (La:1)"),
              log.end());
}

// A tool of no radius (diameter 0, or below 0 from a tool file) keeps off the clamp itself: the
// rapid across it rises, a hole inside it is refused; one just beside it is drilled. The clamp
// zones were empty (no offset by nothing) or smaller than the clamp (an inward one), so the tool
// ran through the clamp at the travel height and drilled into it.
TEST_F(WritersTest, AToolOfNoRadiusKeepsOffTheClampItself) {
    AddPline(LayerUpin, {10, -5}, {{0, {12, -5}}, {0, {12, 5}}, {0, {10, 5}}, {0, {10, -5}}});
    AddPoint(1, {0, 0});
    AddPoint(1, {20, 0});
    AddPoint(1, {11, 0});
    AddPoint(1, {12.5L, 0});
    for (const Extended diameter : {0.0L, -4.0L}) {
        SCOPED_TRACE(static_cast<double>(diameter));
        TTool& t = Tool1({{1, 2, 10, 1000}});
        t.SpodniPrumer = diameter;
        t.HorniPrumer = diameter;
        Ui.Messages.clear();
        const Lines c = Cut();
        const auto xy = std::find(c.begin(), c.end(), "G0 X20.000 Y0.000");
        ASSERT_NE(xy, c.end());
        EXPECT_EQ(*(xy - 1), "G0 Z20.000");
        EXPECT_EQ(CountOf(c, "G0 X11.000 Y0.000"), 0);
        EXPECT_EQ(Ui.Messages, Lines{"Bod pod upínkou !"});
        EXPECT_EQ(CountOf(c, "G0 X12.500 Y0.000"), 1);
    }
}

// Vertices on the surface are cut at Z 0, others at the pass depth; changes of level are
// straight 3-D moves, even across an arc.
TEST_F(WritersTest, ThreeDPolylineByPassDepths) {
    TToolPlunge& open = Tool1({{1, 2, 10, 1000}, {3, -1, 10, 1000}}).Material.Zapich[pkOpen];
    open.FeedPercent = false;
    open.FeedTime = 4;
    AddSpace(1, {0, 0, -2}, {{0, {10, 0, -2}}, {HalfPi, {20, 10, 0}}, {0, {30, 10, 0}}});
    const Lines expected = {
        "G0 X0.000 Y0.000", "G0 Z1.000", "F2.0", "G1 Z-1.000", "F10.0", "G1 X10.000 Y0.000",
        "G1 X20.000 Y10.000 Z0.000", "G1 X30.000 Y10.000", "G0 Z5.000",
        // pass 2: plunge feed -1 from the open-path settings
        "G0 X0.000 Y0.000", "G0 Z0.000", "F4.0", "G1 Z-3.000", "F10.0", "G1 X10.000 Y0.000",
        "G1 X20.000 Y10.000 Z0.000", "G1 X30.000 Y10.000", "G0 Z5.000"};
    EXPECT_EQ(Cut(), expected);
}

// Groups are looked through, each child on its own layer; a text is written as its outlines
// and stays in the drawing as it was; only the selected objects in a selection export.
TEST_F(WritersTest, GroupsTextsAndTheSelection) {
    Tool1({{1, 2, 10, 1000}});
    LoadInternalFont();
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(EntNewPoint(1, {5, 5}), f, l);
    ListAppend(EntNewPoint(2, {6, 6}), f, l);
    Adresa g = EntNewGroup(3, f, l, 2);
    ListAppend(g, TMainVars.DataStart, TMainVars.DataEnd);
    WorkText = ParText{};
    WorkText.JmFontu = InternalFontName;
    WorkText.Text = "L";
    WorkText.Vyska = 10;
    WorkText.Origin = {20, 0};
    Adresa t = TEnText::Add(1, TMainVars.DataStart, TMainVars.DataEnd, false);
    ASSERT_NE(t, nullptr);
    const int before = ListCount(TMainVars.DataStart);

    TRecordingDialect rec;
    TOutRun run(rec);
    WriteDrawing(run, true, 1);
    EXPECT_EQ(rec.Count("PointPlunge"), 1);
    ExpectAt(rec.Calls[static_cast<std::size_t>(
                 std::find_if(rec.Calls.begin(), rec.Calls.end(),
                              [](const TRecCall& c) { return c.Word == "Approach"; }) -
                 rec.Calls.begin())],
             5, 5);
    EXPECT_GE(rec.Count("Approach"), 2); // the hole and at least one outline of the text
    EXPECT_EQ(ListCount(TMainVars.DataStart), before);

    // The selection: nothing selected, nothing written; the selected group's children whatever
    // their own bits.
    rec.Calls.clear();
    WriteDrawing(run, false, 1);
    EXPECT_TRUE(rec.Calls.empty());
    g->Flags |= FlagSelected;
    WriteDrawing(run, false, 1);
    EXPECT_EQ(rec.Count("PointPlunge"), 1);
    EXPECT_EQ(rec.Count("Approach"), 1);
}

} // namespace
namespace {

// A feed of 0, a pass's cutting or plunge feed or the plunge settings' when the pass leaves it
// to them, stops one control and lets another move at a speed of its own: every writer leaves
// the objects of that tool out, lists them, and writes the rest of the job.
TEST_F(WritersTest, AFeedOfZeroLeavesTheObjectOut) {
    struct TCase {
        const char* What;
        TPassDef Pass;
        TObrob Order;
    };
    const std::vector<TCase> cases = {
        {"cutting feed 0", {1, 2, 0, 10000}, CelyObjekt},
        {"plunge feed 0", {1, 0, 10, 10000}, CelyObjekt},
        {"plunge settings' feed 0", {1, -1, 10, 10000}, CelyObjekt},
        {"cutting feed 0, pass by pass", {1, 2, 0, 10000}, CelyPruchod}};
    using TSave = void (*)(const std::string&, bool);
    const std::vector<std::pair<const char*, TSave>> writers = {{"job.nc", SaveNC},
                                                                {"job.mpf", SaveMPF},
                                                                {"job.ncp", SaveNCP},
                                                                {"job.mcr", SaveMCR},
                                                                {"job.cnc", SaveCNC}};
    for (const TCase& c : cases) {
        TTool& zero = SetTool(1, 2, {c.Pass});
        zero.Obrob = c.Order;
        for (TToolPlunge& pl : zero.Material.Zapich) {
            pl.FeedPercent = false;
            pl.FeedTime = 0;
        }
        SetTool(2, 2, {{0.5L, 2, 10, 10000}});
        for (int la : {1, 2}) {
            Glob.Tool[la].JmNastroje = "T" + std::to_string(la);
            Glob.Tool[la].Tnum = la;
            Glob.Tool[la].Dnum = 1;
        }
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        AddPoint(1, {83.17L, 5});
        AddPline(1, {83.17L, 10}, {{0, {83.17L, 20}}});
        AddSpace(1, {83.17L, 30, 0}, {{0, {83.17L, 40, -1}}});
        AddPline(2, {10, 10}, {{0, {20, 10}}});
        for (const auto& [name, save] : writers) {
            SCOPED_TRACE(std::string(c.What) + ", " + name);
            Ui.Messages.clear();
            const std::filesystem::path file = ProgramDir / "out" / name;
            save(file.string(), true);
            std::string text;
            for (const char* t : {"", "_T1", "_T2"}) {
                std::string part;
                const std::filesystem::path f =
                    file.parent_path() / (file.stem().string() + t + file.extension().string());
                text += ReadWholeFile(f, part) ? part : "";
                std::filesystem::remove(f);
            }
            EXPECT_EQ(text.find("83.17"), std::string::npos) << text;
            EXPECT_EQ(text.find("8317"), std::string::npos) << text;
            // Layer 2's line is cut.
            EXPECT_NE(text.find("20"), std::string::npos) << text;
            ASSERT_EQ(Ui.Messages.size(), 1u);
            std::size_t listed = 0;
            for (std::size_t at = 0;
                 (at = Ui.Messages[0].find(RefuseNoFeed, at)) != std::string::npos; ++at) {
                ++listed;
            }
            EXPECT_EQ(listed, 3u) << Ui.Messages[0];
        }
    }
}

} // namespace
