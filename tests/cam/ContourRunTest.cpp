// One contour run end to end without the Qt form: the dialog's values answered through its
// state, the operation recorded and linked, the status and messages of the outcomes, the
// dialog's checks, loading an operation back, and regeneration from the stored record.
#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/ContourFixture.h"
#include "cam/UniCAM.h"
#include "commands/CamCmds.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/PlineDir.h"
#include "model/TextParams.h"
#include "model/UniPline.h"
#include "model/UniText.h"
#include "tools/ToolData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ContourRunTest : public ContourToolTest {
protected:
    void SetUp() override {
        ContourToolTest::SetUp();
        Glob.LayerDraw = 1;
        SetContourDgShow([this] {
            ++Shown;
            if (Answer) {
                Answer(ContourCtl);
            }
            return DialogResult;
        });
    }

    // A selected square of the drawing, side 10 at the origin.
    static Adresa AddSquare(Extended x = 0, Extended side = 10) {
        Adresa a = TEnPline::RectangleAdd({x, 0}, {x + side, side}, 68, TMainVars.DataStart,
                                          TMainVars.DataEnd);
        a->Flags |= 2;
        return a;
    }

    // CONTOUR as the command runs it on the current selection.
    static void RunContour() {
        TMainVars.ComCnt = 1;
        TMainVars.Command[1].clear();
        ComContour();
    }

    static std::vector<Adresa> PathsOnLayer(int la) {
        std::vector<Adresa> out;
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            if (e->Layer == la) {
                out.push_back(e);
            }
        }
        return out;
    }

    int Shown = 0;
    int DialogResult = mrOk;
    std::function<void(TContourDgCtl&)> Answer;
};

TEST_F(ContourRunTest, NewOperationIsRecordedWithItsSourcesAndPaths) {
    Adresa src = AddSquare();
    Answer = [](TContourDgCtl& c) {
        c.EditOpConName = "Kontura1";
        c.EditPridavek = "0,5";
        c.EditDepth = "1";
    };
    RunContour();
    EXPECT_EQ(Shown, 1);
    ASSERT_EQ(TOpList.CamCnt, 1);
    const TCamOp& op = TOpList.Cam[0];
    EXPECT_EQ(op.OpType, OpTypeContour);
    EXPECT_EQ(op.Name, "Kontura1");
    EXPECT_EQ(op.La1, 1);
    EXPECT_EQ(op.Status, OpStatusOk);
    EXPECT_NEAR(static_cast<double>(op.Pridavek), 0.5, 1e-15);
    ASSERT_EQ(op.ParCnt, 1);
    EXPECT_EQ(op.Parents[0], src);
    const std::vector<Adresa> paths = PathsOnLayer(1);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(op.ChilCnt, 1);
    EXPECT_EQ(op.Childs[0], paths[0]);
    // Outside, offset 1.5: the square grown by 1.5 with rounded corners.
    EXPECT_NEAR(static_cast<double>(TEnPline::Length(paths[0])), 40 + 2 * Pi * 1.5, 1e-9);
    EXPECT_FALSE(Glob.OpNew);
    EXPECT_EQ(src->Flags & 2, 0);
}

TEST_F(ContourRunTest, RegenerationReproducesThePathsFromTheRecord) {
    AddSquare();
    Answer = [](TContourDgCtl& c) {
        c.RBtnOutside = false;
        c.RBtnBoth = true;
        c.RBtnSousledne = false;
        c.PlungeMethod = pmTang;
        c.ChBoxTgIn = c.ChBoxTgOut = true;
        c.EditTangRad = "2";
        c.EditTangAngle = "60";
    };
    RunContour();
    ASSERT_EQ(TOpList.CamCnt, 1);
    std::vector<TPlineRec> before;
    for (Adresa p : PathsOnLayer(1)) {
        before.push_back(*AsPline(p));
    }
    ASSERT_EQ(before.size(), 2u);
    // Whatever the dialog holds now, the stored operation decides.
    ContourCtl = TContourDgCtl{};
    ContourCtl.PlungeMethod = pmVert;
    RegenContourOp(0);
    EXPECT_EQ(Shown, 1);
    const std::vector<Adresa> after = PathsOnLayer(1);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(AsPline(after[k])->Start, before[k].Start);
        EXPECT_EQ(AsPline(after[k])->V, before[k].V);
    }
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, 2);
    EXPECT_EQ(TOpList.CamCnt, 1);
    EXPECT_FALSE(Glob.OpRegen);
    EXPECT_FALSE(Glob.OpEdit);
}

TEST_F(ContourRunTest, LoadingAnOperationBringsBackItsLeads) {
    TCamOp& op = TOpList.Cam[0];
    TOpList.CamCnt = 1;
    op.OpType = OpTypeContour;
    op.Name = "K";
    op.La1 = 3;
    op.Inside = op.Outside = true;
    op.TgIn = true;
    op.TgPolomer = 2.5;
    op.TgUhel = Pi / 6;
    op.Corner3DUhel = Pi / 2;
    op.Depth = 1.5;
    op.Pridavek = -0.25;
    CamOpToDg(0);
    EXPECT_EQ(ContourVars.ContourLa, 3);
    EXPECT_TRUE(ContourCtl.RBtnBoth);
    EXPECT_FALSE(ContourCtl.RBtnInside);
    EXPECT_EQ(ContourCtl.PlungeMethod, pmTang);
    EXPECT_TRUE(ContourCtl.ChBoxTgIn);
    EXPECT_FALSE(ContourCtl.ChBoxTgOut);
    EXPECT_EQ(ContourCtl.EditTangRad, "2.5");
    EXPECT_EQ(ContourCtl.EditTangAngle, "30");
    EXPECT_EQ(ContourCtl.Edit3DAngle, "90");
    EXPECT_EQ(ContourCtl.EditDepth, "1.5");
    EXPECT_EQ(ContourCtl.EditPridavek, "-0.25");
    // A number beyond the list is refused with its log line.
    CamOpToDg(1);
    EXPECT_EQ(LogMessages().back(), "Err:CamOpToDg FAILED, OpNum > OpCount (OpNum:1OpCount:0)");
}

TEST_F(ContourRunTest, TooSmallSourceIsReportedAndMarked) {
    AddSquare(0, 1.5);
    Answer = [](TContourDgCtl& c) {
        c.RBtnOutside = false;
        c.RBtnInside = true;
    };
    RunContour();
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusWithErrors);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0],
              Msg[45] + "1\r\n" + Msg[46] + "0\r\nProhlédněte si důkladně výsledek");
}

TEST_F(ContourRunTest, CrossingSourcesAskOnceAndCrossingPathsMarkTheOperation) {
    AddSquare(0);
    AddSquare(5);
    AddSquare(8);
    Ui.Answers.push_back(mrYes);
    RunContour();
    EXPECT_EQ(Ui.Messages.front(), Msg[70]);
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusWithErrors);
    EXPECT_EQ(Ui.Messages.size(), 2u); // the question once, then the report

    // Declined: nothing recorded, the caller marks the operation failed.
    Ui.Messages.clear();
    AddSquare(0);
    AddSquare(5);
    Ui.Answers.push_back(mrNo);
    RunContour();
    EXPECT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[1].Status, OpStatusFailed);
}

TEST_F(ContourRunTest, CancelledEditLeavesTheStatus) {
    AddSquare();
    RunContour();
    ASSERT_EQ(TOpList.CamCnt, 1);
    TOpList.Cam[0].Status = OpStatusSourcesEdited;
    const int pathsBefore = TOpList.Cam[0].ChilCnt;
    DialogResult = mrCancel;
    TOpList.Index = 0;
    Glob.OpEdit = true;
    TOpList.Cam[0].Parents[0]->Flags |= 2;
    ComContour();
    Glob.OpEdit = false;
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusSourcesEdited);
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, pathsBefore);
}

TEST_F(ContourRunTest, FullListRefusesANewOperation) {
    TOpList.CamCnt = CamOpCapacity;
    AddSquare();
    RunContour();
    EXPECT_EQ(Shown, 0);
    EXPECT_EQ(TOpList.CamCnt, CamOpCapacity);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_TRUE(PathsOnLayer(1).empty());
}

TEST_F(ContourRunTest, OperationLayerIsAlwaysAToolLayer) {
    for (const int drawLayer : {68, 0, 65, 7}) {
        SCOPED_TRACE(drawLayer);
        Glob.LayerDraw = static_cast<std::uint8_t>(drawLayer);
        Glob.Tool[7] = Glob.Tool[1];
        AddSquare();
        RunContour();
        EXPECT_EQ(ContourVars.ContourLa, drawLayer == 7 ? 7 : 1);
        EXPECT_EQ(TOpList.Cam[TOpList.CamCnt - 1].La1, drawLayer == 7 ? 7 : 1);
    }
}

struct TCheckCase {
    std::string Name;
    std::function<void(TContourDgCtl&)> Set;
    std::string Log; // the expected Err line's start, empty when the check passes
};

TEST_F(ContourRunTest, DialogChecksRefuseBadValuesWithTheirMessages) {
    const std::vector<TCheckCase> cases = {
        {"defaults", [](TContourDgCtl&) {}, ""},
        {"plunge feed text", [](TContourDgCtl& c) { c.EditToolPlungeFeed = "x"; },
         "Err:Plunge feed value wrong (x)"},
        {"plunge feed zero", [](TContourDgCtl& c) { c.EditToolPlungeFeed = "0.01"; },
         "Err:Plunge feed value zero (0.01)"},
        {"tangent radius 0.01",
         [](TContourDgCtl& c) {
             c.PlungeMethod = pmTang;
             c.EditTangRad = "0.01";
         },
         "Err:Tangent radius value zero (0.01)"},
        {"tangent radius 0.02",
         [](TContourDgCtl& c) {
             c.PlungeMethod = pmTang;
             c.EditTangRad = "0.02";
         },
         ""},
        {"allowance text", [](TContourDgCtl& c) { c.EditPridavek = "a"; },
         "Err:Addition value wrong (a)"},
        {"allowance eats the radius", [](TContourDgCtl& c) { c.EditPridavek = "-1"; },
         "Err:Addition value too small (-1)"},
        {"allowance just inside", [](TContourDgCtl& c) { c.EditPridavek = "-0.9"; }, ""},
        {"3d angle zero",
         [](TContourDgCtl& c) {
             c.ChBox3DCorner = true;
             c.Edit3DAngle = "0";
         },
         "Err:3d angle value zero (0)"},
    };
    ToolCopy = Glob.Tool; // the dialog checks against its working copy
    for (const TCheckCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        Ui.Messages.clear();
        TContourDgCtl c;
        c.EditToolPlungeFeed = "5";
        tc.Set(c);
        const std::size_t logBefore = LogMessages().size();
        EXPECT_EQ(CheckContourDgParam(c, 1), tc.Log.empty());
        if (!tc.Log.empty()) {
            ASSERT_GT(LogMessages().size(), logBefore);
            EXPECT_EQ(LogMessages().back(), tc.Log);
            EXPECT_EQ(Ui.Messages.size(), 1u);
        }
    }
}

TEST_F(ContourRunTest, OperationLayerFollowsTheDepthWithAutomaticLayers) {
    // LastLa 3 is in use by an operation with the same tool: a new depth needs a layer of its
    // own, the depth at open shares LastLa again.
    Glob.AutoLayNum = true;
    TOpList.CamCnt = 1;
    TOpList.Cam[0].OpType = OpTypeContour;
    TOpList.Cam[0].La1 = 3;
    TOpList.LastLa = 3;
    TOpList.LastTID = 7;
    ContourVars.ContourTID = 7;
    ContourVars.ContourOrigDepth = 1;
    int La = 3;
    ContourVars.ContourDepth = 2;
    ChooseOpLayer(La);
    EXPECT_EQ(La, 4);
    ContourVars.ContourDepth = 1;
    ChooseOpLayer(La);
    EXPECT_EQ(La, 3);
    // Another tool than the last one used: the next layer. At the last tool layer there is no
    // next one, and the operation stays on a tool layer.
    ContourVars.ContourTID = 8;
    ChooseOpLayer(La);
    EXPECT_EQ(La, 4);
    TOpList.LastLa = 64;
    ChooseOpLayer(La);
    EXPECT_EQ(La, 64);
    // Without automatic layers: the drawing layer, or layer 1 for one that holds no tool.
    Glob.AutoLayNum = false;
    Glob.LayerDraw = 68;
    ChooseOpLayer(La);
    EXPECT_EQ(La, 1);
}

// CONTOUR of nothing (nothing selected, or only a clamp outline, which is never contoured) once
// made an operation that cut nothing and stood in the list as finished: the user is told
// instead, and no dialog or operation follows.
TEST_F(ContourRunTest, NothingToContourMakesNoOperation) {
    for (const bool clampOnly : {false, true}) {
        SCOPED_TRACE(clampOnly ? "a clamp outline selected" : "nothing selected");
        Ui.Messages.clear();
        if (clampOnly) {
            AddSquare()->Layer = LayerUpin;
        }
        RunContour();
        EXPECT_EQ(Shown, 0);
        EXPECT_EQ(TOpList.CamCnt, 0);
        EXPECT_EQ(TOpList.Cam[0].Status, OpStatusOk);
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[107]});
        EXPECT_FALSE(Glob.OpNew);
        EXPECT_EQ(TMainVars.ComCnt, -1);
    }
    // With something to contour the same command makes its operation.
    AddSquare(20);
    RunContour();
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(TOpList.CamCnt, 1);
}

// A selected text is contoured through the polylines it is made of: the outline of a TrueType
// letter, the stroke of a shape-font letter. The text stays in the drawing and is the operation's
// one source, so that regeneration explodes it again.
TEST_F(ContourRunTest, TextIsContouredThroughItsOutlines) {
    const struct {
        const char* Name;
        const char* Font;
        bool TrueType;
        bool BothSides;
    } cases[] = {
        {"TrueType I, outside", "DejaVu Sans", true, false},
        {"shape-font I, both sides", InternalFontName, false, true},
    };
    LoadInternalFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        InitCamOps();
        WorkText = TextStyle;
        WorkText.Text = "I";
        WorkText.Vyska = 10;
        WorkText.WidthFactor = 1;
        WorkText.Origin = {20, 30};
        WorkText.JmFontu = c.Font;
        WorkText.Justify = c.TrueType ? JustifyTrueType : 0;
        Adresa text = TEnText::Add(68, TMainVars.DataStart, TMainVars.DataEnd, false);
        text->Flags |= 2;
        // The letter's own polylines: one closed outline (TrueType) or one open stroke.
        Adresa lf = nullptr;
        Adresa ll = nullptr;
        TEnText::Explode(text, false, lf, ll);
        ASSERT_NE(lf, nullptr);
        ASSERT_EQ(lf, ll);
        const Extended letter = TEnPline::Length(lf);
        EXPECT_EQ(!TEnPline::OpenPline(lf), c.TrueType);
        ListFree(lf, ll);
        Answer = [&c](TContourDgCtl& d) {
            d.RBtnOutside = !c.BothSides;
            d.RBtnBoth = c.BothSides;
        };
        RunContour();
        ASSERT_EQ(TOpList.CamCnt, 1);
        const TCamOp& op = TOpList.Cam[0];
        EXPECT_EQ(op.Status, OpStatusOk);
        ASSERT_EQ(op.ParCnt, 1);
        EXPECT_EQ(op.Parents[0], text);
        EXPECT_EQ(PathsOnLayer(68), std::vector<Adresa>{text});
        std::vector<Adresa> paths = PathsOnLayer(1);
        ASSERT_EQ(paths.size(), 1u);
        ASSERT_EQ(op.ChilCnt, 1);
        EXPECT_EQ(op.Childs[0], paths[0]);
        // Offset 1 mm: round the convex outline its length and a full turn of radius 1; round
        // the stroke both its sides and two half turns.
        const Extended expected = c.TrueType ? letter + 2 * Pi : 2 * letter + 2 * Pi;
        EXPECT_NEAR(static_cast<double>(TEnPline::Length(paths[0])), static_cast<double>(expected),
                    1e-6);
        EXPECT_FALSE(TEnPline::OpenPline(paths[0]));

        RegenContourOp(0);
        paths = PathsOnLayer(1);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_NEAR(static_cast<double>(TEnPline::Length(paths[0])), static_cast<double>(expected),
                    1e-6);
        EXPECT_EQ(TOpList.Cam[0].ChilCnt, 1);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
    FontFreeMem();
}

TEST_F(ContourRunTest, NewOperationNameCountsTheContours) {
    TOpList.CamCnt = 3;
    TOpList.Cam[0].OpType = OpTypeContour;
    TOpList.Cam[1].OpType = OpTypePocket;
    TOpList.Cam[2].OpType = OpTypeContour;
    EXPECT_EQ(NewContourName(), "Kontura3");
}

} // namespace
