#include "commands/UndoRing.h"

#include "cam/CamOp.h"
#include "commands/CommandFixture.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/Selection.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class UndoRingTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // What the main form's creation does: an empty ring and a disabled undo item.
        ClearUndoTab();
        // Two undoable test commands that each append one point at x = its number in the
        // drawing, so that every state of the drawing is told apart by its x values.
        for (const char* keyword : {"POINT", "LINE"}) {
            RegisterComProc(keyword, [] {
                // The count is taken before the append: with two points in the drawing, the new
                // one gets x = 3. After an undo the numbering therefore continues from the
                // restored drawing.
                AppendPoint(static_cast<Extended>(ListCount(TMainVars.DataStart) + 1));
                // Ends the command at once. Without it the command would stay active and take the
                // next typed line as its input.
                TMainVars.ComCnt = -1;
            });
        }
    }

    static Adresa AppendPoint(Extended x) {
        Adresa p = EntNewPoint(68, {x, 0});
        ListAppend(p, TMainVars.DataStart, TMainVars.DataEnd);
        return p;
    }

    static std::vector<Extended> DrawingXs() {
        std::vector<Extended> xs;
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            // A record that is not a point becomes -1, a value Xs never yields, so a stray record
            // fails the comparison.
            xs.push_back(e->Kind == ekPoint ? AsPoint(e)->P.x : -1);
        }
        return xs;
    }

    static std::vector<Extended> Xs(int n) {
        std::vector<Extended> xs;
        for (int k = 1; k <= n; ++k) {
            xs.push_back(static_cast<Extended>(k));
        }
        return xs;
    }

    // The log lines from index first on; first must not exceed the current number of lines, or the
    // range would start past the end.
    static std::vector<std::string> UndoLogFrom(std::size_t first) {
        const std::vector<std::string> all = LogMessages();
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
    }
};

// The fifth command wraps round to slot 0, so four undos lead from five points back to one.
// Captions carry the name as typed, "L" and not "LINE".
TEST_F(UndoRingTest, FourSlotsUndoFourOfFiveCommands) {
    ASSERT_EQ(Glob.MaxUndo, 4);
    for (const char* typed : {"POINT", "L", "POINT", "L", "POINT"}) {
        Enter(typed);
    }
    ASSERT_EQ(DrawingXs(), Xs(5));
    EXPECT_EQ(TMainVars.UndoCount, 4);
    EXPECT_TRUE(MainForm.UndoMnuEnabled);
    EXPECT_EQ(MainForm.UndoMnuCaption, StrUndo + "POINT");

    // Each UNDO goes one command back and names the command before it; the first command's
    // snapshot was overwritten by the fifth's.
    struct TStep {
        int Points;
        bool Enabled;
        std::string Caption;
    };
    const TStep steps[] = {
        {4, true, StrUndo + "L"},
        {3, true, StrUndo + "POINT"},
        {2, true, StrUndo + "L"},
        {1, false, StrUndo},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Points);
        Enter("UNDO");
        EXPECT_EQ(DrawingXs(), Xs(s.Points));
        EXPECT_EQ(MainForm.UndoMnuEnabled, s.Enabled);
        EXPECT_EQ(MainForm.UndoMnuCaption, s.Caption);
        EXPECT_TRUE(Idle());
    }
    EXPECT_TRUE(LinesWith("Err:").empty());
    Enter("UNDO");
    EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:nothing to undo"});
    EXPECT_EQ(DrawingXs(), Xs(1));
    EXPECT_FALSE(MainForm.UndoMnuEnabled);
}

TEST_F(UndoRingTest, UndoAtStartUpHasNothingToUndo) {
    Adresa kept = AppendPoint(7);
    TMainVars.FileSaved = true;
    const std::size_t before = LogMessages().size();
    Enter("undo");
    EXPECT_EQ(UndoLogFrom(before),
              (std::vector<std::string>{"Usr:UNDO", "Sys:ComUndo Start", "Err:nothing to undo",
                                        "Sys:ComUndo End"}));
    // The same record, not merely an equal one: an UNDO with an empty ring must not replace the
    // drawing.
    EXPECT_EQ(TMainVars.DataStart, kept);
    EXPECT_EQ(TMainVars.DataEnd, kept);
    EXPECT_FALSE(MainForm.UndoMnuEnabled);
    EXPECT_FALSE(TMainVars.FileSaved);
    EXPECT_TRUE(Idle());
}

TEST_F(UndoRingTest, CancelledCommandKeepsItsSnapshot) {
    // This handler leaves ComCnt alone, so the command is still running when Escape arrives. The
    // snapshot holds only x = 1, and the later UNDO removes whatever the cancelled command added.
    AppendPoint(1);
    // A command that changes the drawing in its first step and then waits for input.
    RegisterComProc("CIRCLE", [] {
        AppendPoint(50);
        MainForm.ComLine2 = "Střed>";
    });
    Enter("CIRCLE");
    ASSERT_EQ(DrawingXs(), (std::vector<Extended>{1, 50}));
    Enter("1 1");
    EXPECT_EQ(TMainVars.UndoCount, 1); // inputs take no further snapshot
    FormKeyPress(KeyEscape);
    EXPECT_EQ(TMainVars.UndoCount, 1);
    Enter("UNDO");
    EXPECT_EQ(DrawingXs(), (std::vector<Extended>{1}));
}

// UNDO frees the drawing's records; the pick highlight of a selection step still named one of
// them and the next repaint drew the freed record.
TEST_F(UndoRingTest, UndoLeavesNoFreedRecordHighlighted) {
    AppendPoint(1);
    Enter("POINT");
    HighlightAdd(TMainVars.DataEnd);
    ASSERT_EQ(Glob.HighLightAdrArr.size(), 1U);
    Enter("UNDO");
    EXPECT_EQ(DrawingXs(), (std::vector<Extended>{1}));
    EXPECT_TRUE(Glob.HighLightAdrArr.empty());
}

TEST_F(UndoRingTest, CommandsWithoutUndoFlagTakeNoSnapshot) {
    Enter("SCALE"); // undoable
    Enter("REDRAW");
    Enter("HISTORY");
    Enter("PRINT");
    EXPECT_EQ(TMainVars.UndoCount, 1);
    EXPECT_EQ(UndoTab[0].Jmeno, "SCALE");
    // UndoIndex is the slot the next snapshot goes to, here the one after SCALE's.
    EXPECT_EQ(TMainVars.UndoIndex, 1);
}

// An operation refers to its objects by address, while UNDO puts other records in their place. The
// link has to be moved to the restored group's member, which a search of the top-level list alone
// would not find.
TEST_F(UndoRingTest, OperationLinksOfGroupMembersSurviveUndo) {
    InitCamOps();
    Adresa member = EntNewPoint(68, {1, 0});
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(member, first, last);
    ListAppend(EntNewGroup(68, first, last, 1), TMainVars.DataStart, TMainVars.DataEnd);
    TOpList.Cam[0].Name = "Obrys";
    TOpList.Cam[0].OpType = OpTypeContour;
    TOpList.Cam[0].MasterOp = -1;
    TOpList.CamCnt = 1;
    CamOpAddParent(member, 0);

    Enter("POINT");
    Enter("UNDO");
    ASSERT_EQ(ListCount(TMainVars.DataStart), 1);
    ASSERT_EQ(TMainVars.DataStart->Kind, ekGroup);
    ASSERT_EQ(TOpList.CamCnt, 1);
    ASSERT_EQ(TOpList.Cam[0].ParCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Parents[0], AsGroup(TMainVars.DataStart)->First);
    EXPECT_FALSE(LinesWith("Undo:Par Obj=").empty());
}

TEST_F(UndoRingTest, SlotsInUseStayInsideTheRing) {
    struct TCase {
        int MaxUndo;
        int Slots;
    };
    // Slot counts are held between 1 and 101: 0 and -3 give 1, and 500 gives 101.
    const TCase cases[] = {{0, 1}, {1, 1}, {2, 2}, {101, 101}, {500, 101}, {-3, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.MaxUndo);
        Restart();
        Glob.MaxUndo = c.MaxUndo;
        EXPECT_EQ(UndoSlotsInUse(), c.Slots);
        // Runs one command more than there are slots, so the oldest snapshot is overwritten. With
        // 2 slots, 3 commands leave the index at 3 % 2 = 1; with 1 slot it is back at 0.
        for (int k = 0; k <= c.Slots; ++k) {
            Enter("POINT");
        }
        EXPECT_EQ(TMainVars.UndoCount, c.Slots);
        EXPECT_EQ(TMainVars.UndoIndex, 1 % c.Slots);
        for (int k = 0; k < c.Slots; ++k) {
            Enter("UNDO");
        }
        EXPECT_EQ(DrawingXs(), Xs(1));
        EXPECT_TRUE(LinesWith("Err:").empty());
        Enter("UNDO");
        EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:nothing to undo"});
    }
}

// Eight commands in ten slots leave the index at 8, outside the four slots then allowed. The next
// command must bring index and count back into range and still store a snapshot that UNDO finds.
TEST_F(UndoRingTest, SmallerMaxUndoWithoutClearingStaysInsideIt) {
    Glob.MaxUndo = 10;
    for (int k = 0; k < 8; ++k) {
        Enter("POINT");
    }
    Glob.MaxUndo = 4;
    Enter("POINT");
    EXPECT_GE(TMainVars.UndoIndex, 0);
    EXPECT_LT(TMainVars.UndoIndex, 4);
    EXPECT_EQ(TMainVars.UndoCount, 4);
    Enter("UNDO");
    EXPECT_EQ(DrawingXs(), Xs(8));
}

TEST_F(UndoRingTest, ClearingTheRingForgetsEverySnapshot) {
    for (int k = 0; k < 3; ++k) {
        Enter("POINT");
    }
    ClearUndoTab();
    EXPECT_EQ(TMainVars.UndoCount, 0);
    EXPECT_EQ(TMainVars.UndoIndex, 0);
    EXPECT_FALSE(MainForm.UndoMnuEnabled);
    EXPECT_TRUE(std::all_of(UndoTab.begin(), UndoTab.end(), [](const UndoRec& s) {
        return s.StartUndo == nullptr && s.Jmeno.empty();
    }));
    Enter("UNDO");
    EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:nothing to undo"});
    // Clearing drops the snapshots only; the three points stay in the drawing.
    EXPECT_EQ(DrawingXs(), Xs(3));
}

} // namespace
