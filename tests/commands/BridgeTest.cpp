// BRIDGE typed on the command line: gaps cut into tool-layer polylines, and the operations that
// hold a bridged polyline given up whole after the question.
#include "cam/CamOp.h"
#include "commands/CommandFixture.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "tools/ToolData.h"

#include <gtest/gtest.h>

namespace {

class BridgeTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        InitCamOps();
        Glob.BoduNaMm = 10;
        for (TLayer& layer : Glob.TabLayer) {
            layer.Show = true;
        }
        for (int la : {2, 3}) {
            TTool& t = Glob.Tool[la];
            t.ToolType = CylindricalToolType;
            t.SpodniPrumer = 6;
            t.HorniPrumer = 6;
            ClearPasses(t.Pruchod);
            t.Pruchod[1].Hloubka = 1;
        }
    }

    static Adresa AddLine(int layer, Extended y = 0) {
        return TEnPline::LineAdd({0, y}, {40, y}, static_cast<std::uint8_t>(layer),
                                 TMainVars.DataStart, TMainVars.DataEnd);
    }

    static int AddOp(const std::string& name, int la, int master = -1) {
        const int n = TOpList.CamCnt++;
        TCamOp& op = TOpList.Cam[n];
        op.Name = name;
        op.OpType = master < 0 ? OpTypeContour : OpTypePocketRough;
        op.La1 = la;
        op.MasterOp = master;
        return n;
    }

    static std::vector<TPlineRec> PlinesOn(int layer) {
        std::vector<TPlineRec> out;
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            if (e->Kind == ekPline && e->Layer == layer) {
                out.push_back(*AsPline(e));
            }
        }
        return out;
    }
};

TEST_F(BridgeTest, GapIsTheWidthWidenedByTheToolOnBothSides) {
    // A 6 mm tool and a width of 4: a gap of 10 centred on the pick's foot on the path.
    AddLine(2);
    Enter("BRIDGE");
    Enter("4");
    Enter("20 0.1");
    const std::vector<TPlineRec> pieces = PlinesOn(2);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(SamePoint(pieces[0].V.back().P, {15, 0}) ||
                SamePoint(pieces[1].V.back().P, {15, 0}));
    EXPECT_TRUE(SamePoint(pieces[0].Start, {25, 0}) || SamePoint(pieces[1].Start, {25, 0}));
    // The command asks for the next position; a pick near the end of a segment beyond it is
    // centred on the end.
    EXPECT_EQ(MainForm.ComLine2, "Poloha můstku>");
}

TEST_F(BridgeTest, OnlyToolLayersAreCut) {
    AddLine(68);
    AddLine(3);
    Enter("BRIDGE");
    Enter("4");
    Enter("20 0");
    EXPECT_EQ(PlinesOn(68).size(), 1u);
    EXPECT_EQ(PlinesOn(3).size(), 2u);
}

TEST_F(BridgeTest, EveryOperationHoldingThePathIsGivenUpWhole) {
    // The path is a source of the first operation and a path of the sub-operation of the
    // second: both main operations go, the sub-operation with its own, and the later
    // operation is not skipped by the renumbering.
    Glob.AutoLayNum = true;
    Adresa line = AddLine(2);
    const int first = AddOp("A", 2);
    const int second = AddOp("B", 3);
    const int sub = AddOp("B1", 3, second);
    const int keep = AddOp("C", 4);
    CamOpAddParent(line, first);
    CamOpAddChild(line, sub);
    Ui.Answers = {mrYes, mrYes};
    Enter("BRIDGE");
    Enter("4");
    Enter("20 0");
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Name, "C");
    (void)keep;
    ASSERT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages[0], "Operaci:A\nnebude možné editovat ani regenerovat.");
    EXPECT_EQ(Ui.Messages[1], "Operaci:B\nnebude možné editovat ani regenerovat.");
    // The paths stay on their own layer, whose tool is kept.
    EXPECT_EQ(PlinesOn(2).size(), 2u);
    EXPECT_EQ(Glob.Tool[2].SpodniPrumer, 6);
}

TEST_F(BridgeTest, AnsweringNoKeepsOperationAndPath) {
    Adresa line = AddLine(2);
    CamOpAddChild(line, AddOp("A", 2));
    Ui.Answers = {mrNo};
    Enter("BRIDGE");
    Enter("4");
    Enter("20 0");
    EXPECT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(PlinesOn(2).size(), 1u);
    EXPECT_EQ(TMainVars.ComCnt, -1);
}

TEST_F(BridgeTest, BadWidthEndsTheCommand) {
    Enter("BRIDGE");
    Enter("x");
    EXPECT_EQ(TMainVars.ComCnt, -1);
    EXPECT_FALSE(LinesWith("Err:Wrong pickpoint (X)").empty());
}

} // namespace
