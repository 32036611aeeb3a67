// The pocket and surfacing drivers as the commands run them: the operation with its
// sub-operations, the checks of the geometry and of the parameters with their messages, the
// faults they must not repeat, and regeneration from the stored operation.

#include "cam/CamOp.h"
#include "cam/FillDgState.h"
#include "cam/MeaRepDgState.h"
#include "cam/SurfaceDgState.h"
#include "cam/UniCAM.h"
#include "commands/CamCmds.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"
#include "output/ErrorDgState.h"
#include "platform/Ui.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

// GCC 12 reports a false -Wrestrict when a one-letter literal is assigned to a string inside the
// inlined lambdas of the parameter table (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A cylindrical tool of diameter D on layer La, one pass 1 mm deep: its radius at depth D/2.
void SetTool(int La, Extended D) {
    TTool& t = Glob.Tool[La];
    t.ToolType = CylindricalToolType;
    t.SpodniPrumer = D;
    t.HorniPrumer = D;
    t.DelkaBritu = 10;
    ClearPasses(t.Pruchod);
    t.Pruchod[1].Hloubka = 1;
}

class PocketRunTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitCamOps();
        SetTool(1, 6);
        SetTool(2, 2);
        // The dialog answered OK with what the test put into its controls.
        SetFillDgShow([] { return mrOk; });
        SetSurfaceDgShow([] { return mrOk; });
        FillCtl.EditAllError = "0";
        FillCtl.EditPridSrafMm = "0";
        FillCtl.EditPresahSrafMm = "0.6";
        FillCtl.EditOpPockName = "Kapsa";
        Glob.LayerDraw = 1;
    }
    void TearDown() override {
        SetFillDgShow({});
        SetSurfaceDgShow({});
        LumenarchTest::TearDown();
    }

    // A closed rectangle in the drawing, selected.
    static Adresa Rect(const Osy& a, const Osy& b) {
        Adresa r = TEnPline::RectangleAdd(a, b, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
        r->Flags |= FlagSelected;
        return r;
    }

    // The pocket command's generator on copies of the selected polylines, as MEANDR runs it.
    bool RunPocket(bool checkOpen = true) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            if (e->Kind == ekPline && (e->Flags & FlagSelected) != 0) {
                TEnPline::CopyIdent(e, f, l);
            }
        }
        Glob.OpNew = true;
        const bool ok =
            CreatePocketToolpath(f, l, checkOpen, TMainVars.DataStart, TMainVars.DataEnd);
        Glob.OpNew = false;
        return ok;
    }

    static std::vector<std::string> Errors() { return ErrorDialog().ErrorList; }
};

TEST_F(PocketRunTest, RectangleMeanderMakesOneGroupWithItsFinishingContour) {
    Rect({0, 0}, {20, 10});
    ASSERT_TRUE(RunPocket());
    ASSERT_EQ(TOpList.CamCnt, 3);
    const TCamOp& op = TOpList.Cam[0];
    EXPECT_EQ(op.OpType, OpTypePocket);
    EXPECT_EQ(op.Name, "Kapsa");
    EXPECT_EQ(op.Status, OpStatusOk);
    EXPECT_EQ(op.ParCnt, 1);
    ASSERT_EQ(op.ChilCnt, 1);
    Adresa group = op.Childs[0];
    ASSERT_EQ(group->Kind, ekGroup);
    const TCamOp& rough = TOpList.Cam[1];
    const TCamOp& fin = TOpList.Cam[2];
    EXPECT_EQ(rough.Name, "Pocket rough");
    EXPECT_EQ(rough.MasterOp, 0);
    EXPECT_EQ(fin.Name, "Pocket fin");
    EXPECT_EQ(fin.OpType, OpTypePocketFin);
    ASSERT_EQ(fin.ChilCnt, 1);
    // The finishing contour runs 3 mm inside the rectangle: a 14 x 4 rectangle.
    Osy lo;
    Osy hi;
    TEnPline::Envelope(fin.Childs[0], lo, hi);
    EXPECT_NEAR(static_cast<double>(lo.x), 3, 1e-6);
    EXPECT_NEAR(static_cast<double>(lo.y), 3, 1e-6);
    EXPECT_NEAR(static_cast<double>(hi.x), 17, 1e-6);
    EXPECT_NEAR(static_cast<double>(hi.y), 7, 1e-6);
    // The group holds the strokes first and the finishing contour last.
    EXPECT_EQ(AsGroup(group)->Last, fin.Childs[0]);
    EXPECT_GE(rough.ChilCnt, 1);
    EXPECT_TRUE(Errors().empty());
}

// One pair of sub-operations holds the paths of every island group, so that many letters do
// not run the list out of slots.
TEST_F(PocketRunTest, SeveralGroupsShareOnePairOfSubOperations) {
    Rect({0, 0}, {20, 20});
    Rect({30, 0}, {50, 20});
    Rect({60, 0}, {80, 20});
    ASSERT_TRUE(RunPocket());
    EXPECT_EQ(TOpList.CamCnt, 3);
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, 3);
    EXPECT_EQ(TOpList.Cam[2].ChilCnt, 3);
}

struct TParamCase {
    const char* Name;
    std::function<void()> Set;
    int Msg;
};

// Each wrong parameter refuses the run with its message in the error list; no operation is
// added.
TEST_F(PocketRunTest, WrongParametersRefuseTheRun) {
    const std::vector<TParamCase> cases = {
        {"overlap equal to the diameter", [] { FillCtl.EditPresahSrafMm = "6"; }, 75},
        {"overlap not a number", [] { FillCtl.EditPresahSrafMm = "x"; }, 74},
        {"depth not a number", [] { FillCtl.EditDepth = "a"; }, 108},
        {"widening as large as the radius", [] { FillCtl.EditAllError = "3"; }, 72},
        {"layer whose tool is unknown", [] { Glob.Tool[1].ToolType = -1; }, 40},
        {"two tools on one layer",
         [] {
             FillCtl.RBtnSingleTool = false;
             FillCtl.RBtnDoubleTool = true;
             Glob.LayerDraw = 64;
             SetTool(64, 6);
         },
         76},
        {"rest tool as large as the main one",
         [] {
             FillCtl.RBtnSingleTool = false;
             FillCtl.RBtnDoubleTool = true;
             SetTool(2, 6);
         },
         77},
    };
    for (const TParamCase& c : cases) {
        SetUp();
        Rect({0, 0}, {20, 10});
        c.Set();
        EXPECT_FALSE(RunPocket()) << c.Name;
        EXPECT_EQ(TOpList.CamCnt, 0) << c.Name;
        const std::vector<std::string> e = Errors();
        EXPECT_NE(std::find(e.begin(), e.end(), Msg[c.Msg]), e.end()) << c.Name;
        EXPECT_EQ(ErrorDialog().Caption, Msg[78]) << c.Name;
        TearDown();
    }
}

// A stored negative overlap spaces the strokes wider than the tool: refused, not cut.
TEST_F(PocketRunTest, RegenerationRefusesAStoredNegativeOverlap) {
    Rect({0, 0}, {20, 10});
    ASSERT_TRUE(RunPocket());
    TOpList.Cam[0].MFillPresah = -1;
    RegenPocketOp(0);
    const std::vector<std::string> e = Errors();
    EXPECT_NE(std::find(e.begin(), e.end(), Msg[138]), e.end());
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusFailed);
}

TEST_F(PocketRunTest, AnglesAreBroughtIntoHalfATurn) {
    const std::vector<std::pair<const char*, Extended>> cases = {
        {"-30", 150}, {"200", 20}, {"90", 90}, {"0", 0}};
    for (const auto& [text, degrees] : cases) {
        TPocketParams p;
        std::vector<std::string> errors;
        FillCtl.EditUhelSraf = text;
        PocketParamsFromDg(FillCtl, FillVars, p, errors);
        EXPECT_NEAR(static_cast<double>(p.MFillUhel * 180 / Pi), static_cast<double>(degrees), 1e-9)
            << text;
    }
}

TEST_F(PocketRunTest, PocketNarrowerThanTheToolIsReported) {
    Rect({0, 0}, {30, 4});
    ASSERT_TRUE(RunPocket());
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusWithErrors);
    const std::vector<std::string> e = Errors();
    EXPECT_NE(std::find(e.begin(), e.end(), Msg[80] + "1" + Msg[81]), e.end());
}

TEST_F(PocketRunTest, ThinErrorStrategyReportsTheThinPartInsteadOfFailing) {
    Rect({0, 0}, {30, 4});
    FillCtl.RBtnSingleTool = false;
    FillCtl.RBtnSingleToolErr = true;
    ReportCounts() = TReportCounts{};
    ASSERT_TRUE(RunPocket());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusOk);
    EXPECT_EQ(ReportCounts().ClosedAreas, 0);
}

// Answering No to the join question changes nothing; Yes and Yes closes the polyline in the
// working copy and in the drawing, so that the pocket is made.
TEST_F(PocketRunTest, OpenPolylineIsJoinedAndClosedOnRequest) {
    Adresa l1 =
        TEnPline::LineAdd({0, 0}, {20, 0}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa l2 =
        TEnPline::LineAdd({20, 0}, {20, 10}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa l3 =
        TEnPline::LineAdd({20, 10}, {0, 10}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
    for (Adresa a : {l1, l2, l3}) {
        a->Flags |= FlagSelected;
    }
    Ui.Answers = {mrNo};
    EXPECT_FALSE(RunPocket());
    EXPECT_EQ(TOpList.CamCnt, 0);
    EXPECT_EQ(ListCount(TMainVars.DataStart), 3);
    EXPECT_EQ(Ui.Messages.back(), Msg[15]);
    EXPECT_EQ(Ui.Messages.front(), Msg[64] + ": 3, " + Msg[65]);

    Ui.Answers = {mrYes, mrYes};
    EXPECT_TRUE(RunPocket());
    EXPECT_EQ(TOpList.CamCnt, 3);
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusOk);
}

// The join of the selected sources frees the pieces it chains: a piece that another operation
// uses hands its link to the chain, and that operation is marked out of date.
TEST_F(PocketRunTest, JoinedSourceOfAnotherOperationHandsItsLinkToTheChain) {
    Adresa l1 =
        TEnPline::LineAdd({0, 0}, {20, 0}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa l2 =
        TEnPline::LineAdd({20, 0}, {20, 10}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
    for (Adresa a : {l1, l2}) {
        a->Flags |= FlagSelected;
    }
    TOpList.CamCnt = 1;
    TOpList.Cam[0].Name = "Kontura1";
    TOpList.Cam[0].OpType = 1;
    TOpList.Cam[0].MasterOp = -1;
    CamOpAddParent(l2, 0);
    Ui.Answers = {mrYes, mrYes};
    EXPECT_TRUE(RunPocket());
    ASSERT_EQ(TOpList.Cam[0].ParCnt, 1);
    Adresa chain = TOpList.Cam[0].Parents[0];
    bool inDrawing = false;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        inDrawing = inDrawing || e == chain;
    }
    EXPECT_TRUE(inDrawing);
    EXPECT_EQ(chain->Kind, ekPline);
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusSourcesEdited);
}

TEST_F(PocketRunTest, CrossingPolylinesStopTheRun) {
    Rect({0, 0}, {20, 10});
    Rect({10, 5}, {30, 15});
    EXPECT_FALSE(RunPocket());
    EXPECT_EQ(TOpList.CamCnt, 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{Msg[46] + "1"});
    EXPECT_EQ(ErrorDialog().Caption, Msg[71]);
}

// Each fault the check finds is marked in the view by rings of 5 and 4 pixels about its point:
// an open polyline's start, the first self-crossing, a crossing with another outline. A clean
// check leaves no rings of an earlier one.
TEST_F(PocketRunTest, CheckMarksEachFaultInTheView) {
    Glob.BoduNaMm = 2;
    const auto bowtie = [] {
        PlineBegin({0, 0});
        for (const Osy p : {Osy{20, 10}, Osy{20, 0}, Osy{0, 10}, Osy{0, 0}}) {
            PlineAddVertex(p, Epsilon, 0);
        }
        PlineEnd(LayerOrig, TMainVars.DataStart, TMainVars.DataEnd)->Flags |= FlagSelected;
    };
    const struct {
        const char* Name;
        std::function<void()> Make;
        std::vector<Osy> Marks;
    } cases[] = {
        {"open polyline",
         [] {
             TEnPline::LineAdd({3, 4}, {20, 0}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd)
                 ->Flags |= FlagSelected;
         },
         {{3, 4}}},
        {"self-crossing", bowtie, {{10, 5}}},
        {"two outlines crossing",
         [this] {
             Rect({0, 0}, {20, 10});
             Rect({10, 5}, {30, 15});
         },
         {{20, 5}}},
        {"clean",
         [this] {
             Rect({0, 0}, {20, 10});
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        c.Make();
        Ui.Answers = {mrNo};
        RunPocket();
        std::vector<std::pair<Osy, Extended>> rings;
        for (Adresa a = TMainVars.ViewStart; a != nullptr; a = a->Next) {
            Osy centre;
            Extended r = 0;
            ASSERT_TRUE(TEnPline::IsCircle(a, centre, r));
            rings.emplace_back(centre, r);
        }
        ASSERT_EQ(rings.size(), 2 * c.Marks.size());
        for (std::size_t k = 0; k < rings.size(); ++k) {
            EXPECT_NEAR(rings[k].first.x, c.Marks[k / 2].x, 1e-9L);
            EXPECT_NEAR(rings[k].first.y, c.Marks[k / 2].y, 1e-9L);
            EXPECT_NEAR(rings[k].second, k % 2 == 0 ? 2.5L : 2.0L, 1e-12L);
        }
    }
}

TEST_F(PocketRunTest, EmptySelectionMakesNoOperation) {
    EXPECT_TRUE(RunPocket());
    EXPECT_EQ(TOpList.CamCnt, 0);
}

// A new pocket takes three slots: with two left it is refused before anything is asked.
TEST_F(PocketRunTest, FullListRefusesANewPocket) {
    Rect({0, 0}, {20, 10});
    TOpList.CamCnt = CamOpCapacity - 2;
    bool asked = false;
    SetFillDgShow([&asked] {
        asked = true;
        return mrOk;
    });
    RunPocket();
    EXPECT_FALSE(asked);
    EXPECT_EQ(TOpList.CamCnt, CamOpCapacity - 2);
    EXPECT_FALSE(Ui.Messages.empty());
}

// Regeneration rewrites the operation in place with the same paths, keeps its two
// sub-operations (rewritten, not added again) and leaves the user's selection as it was.
TEST_F(PocketRunTest, RegenerationReproducesThePathsFromTheRecord) {
    Adresa src = Rect({0, 0}, {20, 10});
    ASSERT_TRUE(RunPocket());
    src->Flags &= static_cast<std::uint8_t>(~FlagSelected);
    Adresa other = TEnPline::RectangleAdd({40, 0}, {60, 10}, LayerOrig, TMainVars.DataStart,
                                          TMainVars.DataEnd);
    other->Flags |= FlagSelected;
    const int roughPaths = TOpList.Cam[1].ChilCnt;
    // The dialog's controls now say something else: regeneration must not read them.
    FillCtl.RBtnSousl = false;
    FillCtl.EditPresahSrafMm = "5.9";
    RegenPocketOp(0);
    EXPECT_EQ(TOpList.CamCnt, 3);
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusOk);
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, 1);
    EXPECT_TRUE(TOpList.Cam[0].Sousledne);
    EXPECT_EQ(TOpList.Cam[1].ChilCnt, roughPaths);
    EXPECT_EQ(TOpList.Cam[2].ChilCnt, 1);
    EXPECT_EQ(TOpList.Cam[1].MasterOp, 0);
    EXPECT_NE(other->Flags & FlagSelected, 0);
    EXPECT_EQ(src->Flags & FlagSelected, 0);
}

TEST_F(PocketRunTest, OperationWithoutSourcesIsKeptAndMarked) {
    Rect({0, 0}, {20, 10});
    ASSERT_TRUE(RunPocket());
    TOpList.Cam[0].ParCnt = 0;
    RegenOpByNum(0);
    EXPECT_EQ(TOpList.CamCnt, 3);
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusSourcesEdited);
}

TEST_F(PocketRunTest, RegenerationByLayerFindsTheRestToolLayer) {
    Rect({0, 0}, {40, 30});
    FillCtl.RBtnSingleTool = false;
    FillCtl.RBtnDoubleTool = true;
    FillCtl.EditSmPresahSraf = "0.2";
    ASSERT_TRUE(RunPocket());
    ASSERT_EQ(TOpList.Cam[0].La2, 2);
    const std::size_t before = LogMessages().size();
    RegenOpsByLayer(2);
    const std::vector<std::string> log = LogMessages();
    const auto regens = std::count(log.begin() + static_cast<std::ptrdiff_t>(before), log.end(),
                                   std::string("Ops:Regen PocketOp Start"));
    EXPECT_EQ(regens, 1);
    // Both tool groups are paths of the operation.
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, 2);
}

TEST_F(PocketRunTest, LoadingAnOperationBeyondTheListLogsAndLoadsNothing) {
    CamOpToDg(0);
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(log.back(), "Err:CamOpToDg FAILED, OpNum > OpCount (OpNum:0OpCount:-1)");
}

class SurfaceRunTest : public PocketRunTest {
protected:
    bool RunSurface() {
        Adresa f = nullptr;
        Adresa l = nullptr;
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            if (e->Kind == ekPline && (e->Flags & FlagSelected) != 0) {
                TEnPline::CopyIdent(e, f, l);
            }
        }
        Glob.OpNew = true;
        const bool ok = CreateSurfaceToolpath(f, l, true, TMainVars.DataStart, TMainVars.DataEnd);
        Glob.OpNew = false;
        return ok;
    }
};

TEST_F(SurfaceRunTest, OnTheEdgeRunsJustOutsideTheContourAlongY) {
    Rect({0, 0}, {20, 10});
    SurfaceCtl.RbtnAlongX = false;
    SurfaceCtl.EditPresahSraf = "1";
    ASSERT_TRUE(RunSurface());
    ASSERT_EQ(TOpList.CamCnt, 2);
    const TCamOp& op = TOpList.Cam[0];
    EXPECT_EQ(op.OpType, OpTypeSurface);
    EXPECT_EQ(op.EdgeMode, 1);
    EXPECT_NEAR(static_cast<double>(op.MFillUhel), static_cast<double>(Pi / 2), 1e-6);
    EXPECT_EQ(TOpList.Cam[1].OpType, OpTypeSurfaceRough);
    ASSERT_EQ(op.ChilCnt, 1);
    // The strokes run along Y (to the single-precision angle the operation keeps): the first
    // one starts and ends at one x.
    const TPlineRec& stroke = *AsPline(AsGroup(op.Childs[0])->First);
    ASSERT_FALSE(stroke.V.empty());
    EXPECT_NEAR(static_cast<double>(stroke.V.front().P.x), static_cast<double>(stroke.Start.x),
                1e-5);
    // The boundary runs 0.001 mm outside the contour: the strokes end on it.
    EXPECT_NEAR(static_cast<double>(std::min(stroke.Start.y, stroke.V.front().P.y)), -0.001, 1e-5);
}

TEST_F(SurfaceRunTest, OverlapAsLargeAsTheToolIsRefused) {
    Rect({0, 0}, {20, 10});
    SurfaceCtl.EditPresahSraf = "6";
    EXPECT_FALSE(RunSurface());
    EXPECT_EQ(TOpList.CamCnt, 0);
    const std::vector<std::string> e = Errors();
    EXPECT_NE(std::find(e.begin(), e.end(), Msg[75]), e.end());
}

} // namespace

namespace {

// OPDELETE of a pocket followed by a contour leaves exactly the contour, as operation 0.
TEST_F(PocketRunTest, OpDeleteRemovesThePocketWithItsSubOperations) {
    Rect({0, 0}, {20, 10});
    ASSERT_TRUE(RunPocket());
    TOpList.Cam[3].Name = "Kontura1";
    TOpList.Cam[3].OpType = OpTypeContour;
    TOpList.Cam[3].MasterOp = -1;
    TOpList.CamCnt = 4;
    TOpList.Index = 0;
    ComCamOpDelete();
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Name, "Kontura1");
    EXPECT_EQ(TOpList.Index, -1);
    EXPECT_EQ(TMainVars.LastCom, "OPDELETE");
}

TEST_F(PocketRunTest, OpEditOfAnObjectInNoOperationSaysSo) {
    Rect({0, 0}, {20, 10});
    TMainVars.ComCnt = 1;
    TMainVars.Command[1] = "";
    ComCamOpEdit();
    EXPECT_EQ(LogMessages().back(), "Sys:ComCamOpEdit End;");
    EXPECT_EQ(Ui.Messages.back(), Msg[85]);
}

} // namespace
