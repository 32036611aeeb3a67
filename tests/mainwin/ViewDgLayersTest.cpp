// Deleting, inserting and swapping tool layers: entities, tools and the operations that use them
// move together; bad answers change nothing.
#include "mainwin/ViewDgLayers.h"

#include "ViewFixture.h"
#include "cam/CamOp.h"
#include "commands/UndoRing.h"
#include "mainwin/Texts.h"

#include <algorithm>

namespace {

// One point on every tool layer and on layer 0, each tool named after its layer, and a contour
// on layer 10 whose source lies on Orig and whose path is the point of layer 10.
class ViewDgLayersTest : public ViewTest {
protected:
    // Indexed by the layer each point starts on. The pointer stays with its entity, so after an
    // operation Pt[12]->Layer tells where the point that began on layer 12 is now.
    std::array<Adresa, ToolLayerCount + 1> Pt{};
    Adresa Source = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        InitCamOps();
        for (int la = 0; la <= ToolLayerCount; ++la) {
            Pt[static_cast<std::size_t>(la)] =
                Add(EntNewPoint(static_cast<std::uint8_t>(la), {Extended(la), 0}));
            // Layer 0 gets a point but no tool name, as the tools checked here start at 1.
            if (la >= 1) {
                Glob.Tool[la].JmNastroje = "N" + std::to_string(la);
            }
        }
        Source = Add(EntNewPoint(LayerOrig, {0, 5}));
    }

    static Adresa Add(Adresa e) {
        ListAppend(e, TMainVars.DataStart, TMainVars.DataEnd);
        return e;
    }

    // The new operation takes the next free slot and CamCnt is raised before the links are made.
    // La1 is set apart from the child's own layer, so callers must pass the layer the child lies
    // on.
    static int AddOp(const std::string& name, int la, Adresa parent, Adresa child) {
        const int k = TOpList.CamCnt++;
        TCamOp& op = TOpList.Cam[k];
        op.Name = name;
        op.OpType = OpTypeContour;
        op.MasterOp = -1;
        op.La1 = la;
        CamOpAddParent(parent, k);
        CamOpAddChild(child, k);
        return k;
    }

    // Compares addresses and reads only entities still in the list, so it can be asked about a
    // point that has been removed, where reading Pt[10]->Layer could not.
    static bool InDrawing(Adresa a) {
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            if (e == a) {
                return true;
            }
        }
        return false;
    }

    static std::string ToolName(int la) { return Glob.Tool[la].JmNastroje; }
};

// A valid answer is T or t and a number from 1 to 64, without spaces, leading zeros or trailing
// characters; 0 stands for a refused answer.
TEST_F(ViewDgLayersTest, LayerAnswers) {
    const std::pair<const char*, int> cases[] = {
        {"T5", 5}, {"t5", 5},  {"T64", 64}, {"T1", 1}, {" T5", 0}, {"T5 ", 0}, {"T05", 0},
        {"T0", 0}, {"T65", 0}, {"", 0},     {"5", 0},  {"T", 0},   {"T1x", 0}, {"T100", 0},
    };
    for (const auto& [answer, layer] : cases) {
        EXPECT_EQ(LayerOfAnswer(answer), layer) << '"' << answer << '"';
    }
}

TEST_F(ViewDgLayersTest, DeletingALayerTakesItsOperationsAndMovesTheOthersWithTheirLayers) {
    const int onTen = AddOp("Na T10", 10, Source, Pt[10]);
    (void)onTen;
    AddOp("Na T12", 12, Pt[3], Pt[12]);
    // Gives the undo ring something to lose, so that the zero UndoCount below shows the deletion
    // emptying it.
    TakeUndoSnapshot();
    Ui.Inputs.push_back("T10");
    Ui.Answers.push_back(mrYes);
    DeleteToolLayer();
    EXPECT_FALSE(InDrawing(Pt[10]));
    EXPECT_TRUE(InDrawing(Source));
    // The operation on T10 goes with its path, though its source on Orig stays. The one on T12
    // moves down to slot 0 and its La1 from 12 to 11.
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Name, "Na T12");
    EXPECT_EQ(TOpList.Cam[0].La1, 11);
    EXPECT_EQ(Pt[12]->Layer, 11);
    EXPECT_EQ(Pt[64]->Layer, 63);
    EXPECT_EQ(Pt[9]->Layer, 9);
    EXPECT_EQ(Pt[0]->Layer, 0);
    EXPECT_EQ(ToolName(10), "N11");
    EXPECT_EQ(ToolName(63), "N64");
    // Tools above the deleted layer shift down by one; nothing lies above 64, so it keeps its name
    // and N64 appears twice.
    EXPECT_EQ(ToolName(64), "N64");
    EXPECT_EQ(TMainVars.UndoCount, 0);
    EXPECT_FALSE(MainForm.UndoMnuEnabled);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{StrNotEmptyLayer});
}

// Inserting at T1 is the widest case: layers 1 to 63 all move up, and what was on 64 is deleted
// with its operation. Tool 1 keeps its name as well as passing it to tool 2.
TEST_F(ViewDgLayersTest, InsertingMovesLayersUpAndEmptiesLayer64) {
    AddOp("Na T64", 64, Source, Pt[64]);
    AddOp("Na T1", 1, Pt[2], Pt[1]);
    Ui.Inputs.push_back("T1");
    Ui.Answers.push_back(mrYes);
    InsertToolLayer();
    EXPECT_FALSE(InDrawing(Pt[64]));
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].La1, 2);
    EXPECT_EQ(Pt[1]->Layer, 2);
    EXPECT_EQ(Pt[63]->Layer, 64);
    EXPECT_EQ(ToolName(1), "N1");
    EXPECT_EQ(ToolName(2), "N1");
    EXPECT_EQ(ToolName(64), "N63");
}

// Two passes, 2 to 3 and then 3 to 2, would gather both points on layer 2. The check of layer 0
// would catch a swap that uses it as a temporary place and mixes in its own point.
TEST_F(ViewDgLayersTest, SwappingIsOnePassAndLeavesLayerZeroAlone) {
    AddOp("Na T2", 2, Source, Pt[2]);
    Ui.Inputs.push_back("T2");
    Ui.Inputs.push_back("t3");
    SwapToolLayers();
    EXPECT_EQ(Pt[2]->Layer, 3);
    EXPECT_EQ(Pt[3]->Layer, 2);
    EXPECT_EQ(Pt[0]->Layer, 0);
    EXPECT_EQ(TOpList.Cam[0].La1, 3);
    EXPECT_EQ(ToolName(2), "N3");
    EXPECT_EQ(ToolName(3), "N2");
    // A layer with itself changes nothing.
    Ui.Inputs.push_back("T4");
    Ui.Inputs.push_back("T4");
    SwapToolLayers();
    EXPECT_EQ(Pt[4]->Layer, 4);
    EXPECT_EQ(Pt[0]->Layer, 0);
}

TEST_F(ViewDgLayersTest, BadAnswersAndRefusedQuestionsChangeNothing) {
    AddOp("Na T10", 10, Source, Pt[10]);
    // Point 11 and tool 10 are watched because a deletion at T10 or an insertion at T1 would shift
    // both.
    const auto unchanged = [this] {
        EXPECT_TRUE(InDrawing(Pt[10]));
        EXPECT_EQ(Pt[11]->Layer, 11);
        EXPECT_EQ(TOpList.CamCnt, 1);
        EXPECT_EQ(ToolName(10), "N10");
    };
    for (const char* bad : {" T5", "T05", "T0", "T65", ""}) {
        Ui.Inputs.push_back(bad);
        DeleteToolLayer();
        unchanged();
    }
    DeleteToolLayer(); // cancelled
    unchanged();
    // From here the layer is valid and it is the confirmation that is refused.
    Ui.Inputs.push_back("T10");
    Ui.Answers.push_back(mrNo);
    DeleteToolLayer();
    unchanged();
    Ui.Inputs.push_back("T1");
    Ui.Answers.push_back(mrNo);
    InsertToolLayer();
    unchanged();
    // The first swap has no answer queued at all, the second only its first layer.
    SwapToolLayers();
    Ui.Inputs.push_back("T2");
    SwapToolLayers();
    unchanged();
    // The counts are totals over all the calls above, so adding or removing a refused call can
    // change them.
    const auto log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Err:Invalid layer, T0"), 6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Err:Invalid layer2, T0"), 2);
    EXPECT_EQ(Ui.Messages.back(), StrInvalidLayer);
    EXPECT_EQ(Ui.Messages[Ui.Messages.size() - 2], Msg[30]);
}

} // namespace
