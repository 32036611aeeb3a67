#include "cam/OpSnapshot.h"

#include "cam/CamOpFixture.h"
#include "model/UniLog.h"
#include "support/TreeText.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Pairs each record of one list with the record at the same place of a copy of it, group
// members and text outlines included.
void PairTrees(Adresa a, Adresa b, std::map<Adresa, Adresa>& out) {
    for (; a != nullptr && b != nullptr; a = a->Next, b = b->Next) {
        out[a] = b;
        if (a->Kind == ekGroup) {
            PairTrees(AsGroup(a)->First, AsGroup(b)->First, out);
        } else if (a->Kind == ekText) {
            PairTrees(AsText(a)->Par.AdrGroup, AsText(b)->Par.AdrGroup, out);
        }
    }
}

// Every used link of every operation, in a fixed order.
std::vector<Adresa> AllLinks(const TOpListRec& ops) {
    std::vector<Adresa> out;
    for (int k = 0; k < ops.CamCnt; ++k) {
        const TCamOp& op = ops.Cam[k];
        out.insert(out.end(), op.Parents.begin(), op.Parents.begin() + op.ParCnt);
        out.insert(out.end(), op.Childs.begin(), op.Childs.begin() + op.ChilCnt);
    }
    return out;
}

class OpSnapshotTest : public CamOpTest {
protected:
    UndoRec Slot;
    static constexpr int SlotId = 3;

    // The drawing: a top-level source, a group holding a source and a nested group holding a
    // toolpath, an entity that is source and toolpath of one operation, a text whose outline
    // is a toolpath, and an entity no operation knows.
    Adresa Top = nullptr, Member = nullptr, NestedPath = nullptr, Both = nullptr;
    Adresa OutlinePath = nullptr, Loose = nullptr;

    void SetUp() override {
        CamOpTest::SetUp();
        Top = AddPoint(68, 1);
        Member = EntNewPoint(68, {2, 0});
        NestedPath = EntNewPoint(1, {3, 0});
        AddGroup(68, {Member, MakeGroup(1, {NestedPath})});
        Both = AddPoint(2, 4);
        OutlinePath = EntNewPoint(2, {5, 0});
        ParText par;
        par.AdrGroup = MakeGroup(2, {OutlinePath});
        ListAppend(EntNewText(2, par), TMainVars.DataStart, TMainVars.DataEnd);
        Loose = AddPoint(68, 6);

        const int contour = AddOp("Obrys", OpTypeContour, 1);
        const int pocket = AddOp("Kapsa", OpTypePocket, 2);
        CamOpAddParent(Top, contour);
        CamOpAddParent(Member, contour);
        CamOpAddChild(NestedPath, contour);
        CamOpAddParent(Both, pocket);
        CamOpAddChild(Both, pocket);
        CamOpAddChild(OutlinePath, pocket);
    }

    void TearDown() override {
        ClearUndoSlot(Slot);
        CamOpTest::TearDown();
    }

    // Each link of after must be the counterpart of the link at the same place in before.
    static void ExpectLinksMoved(const std::vector<Adresa>& before, const TOpListRec& after,
                                 const std::map<Adresa, Adresa>& counterpart) {
        const std::vector<Adresa> moved = AllLinks(after);
        ASSERT_EQ(moved.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_TRUE(counterpart.contains(before[i])) << "link " << i;
            EXPECT_EQ(moved[i], counterpart.at(before[i])) << "link " << i;
        }
    }
};

TEST_F(OpSnapshotTest, TheSnapshotLinksPointAtItsOwnCopies) {
    const std::vector<Adresa> live = AllLinks(TOpList);
    DrawingToUndo(Slot, SlotId);

    EXPECT_EQ(ListCount(Slot.StartUndo), ListCount(TMainVars.DataStart));
    std::map<Adresa, Adresa> toSlot;
    PairTrees(TMainVars.DataStart, Slot.StartUndo, toSlot);
    ExpectLinksMoved(live, Slot.Ops, toSlot);
    EXPECT_EQ(AllLinks(TOpList), live); // the live list is left as it was
    EXPECT_EQ(Slot.Ops.Cam[1].Name, "Kapsa");
    EXPECT_EQ(Slot.Ops.Cam[5].Parents.size(), CamLinkCapacity);
}

// Links to members of groups (and to text outlines) used to stay on the entities the snapshot
// was taken from, so after UNDO they pointed at records that had been freed. Top-level links
// must move as before.
TEST_F(OpSnapshotTest, UndoMovesEveryLinkToTheRestoredEntities) {
    std::map<Adresa, TOpMarks> marksBefore;
    std::unordered_set<Adresa> all;
    CollectTree(TMainVars.DataStart, all);
    for (Adresa e : all) {
        AdrInCamOps(e, marksBefore[e]);
    }
    const std::vector<Adresa> live = AllLinks(TOpList);
    DrawingToUndo(Slot, SlotId);
    std::map<Adresa, Adresa> toSlot;
    PairTrees(TMainVars.DataStart, Slot.StartUndo, toSlot);

    // The command then changes the drawing and the list.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    InitCamOps();
    TOpList.Index = 1;
    TOpList.LastLa = 5;
    TOpList.LastTID = 77;
    TOpList.LastHintIndex = 0;

    UndoToDrawing(Slot, SlotId);
    std::map<Adresa, Adresa> fromSlot;
    PairTrees(Slot.StartUndo, TMainVars.DataStart, fromSlot);
    std::map<Adresa, Adresa> liveToRestored;
    for (const auto& [orig, inSlot] : toSlot) {
        liveToRestored[orig] = fromSlot.at(inSlot);
    }
    EXPECT_EQ(TOpList.CamCnt, 2);
    ExpectLinksMoved(live, TOpList, liveToRestored);
    for (const auto& [orig, restored] : liveToRestored) {
        TOpMarks marks{};
        AdrInCamOps(restored, marks);
        EXPECT_EQ(marks, marksBefore.at(orig));
    }

    // Nothing refers to the slot's copy, which the ring frees when it reuses the slot.
    ClearUndoSlot(Slot);
    std::unordered_set<Adresa> drawing;
    CollectTree(TMainVars.DataStart, drawing);
    for (Adresa link : AllLinks(TOpList)) {
        EXPECT_TRUE(drawing.contains(link));
    }
    EXPECT_EQ(TOpList.Index, 1);
    EXPECT_EQ(TOpList.LastLa, 5);
    EXPECT_EQ(TOpList.LastTID, 77);
    EXPECT_EQ(TOpList.LastHintIndex, 0);
}

// A slot taken again holds the copy of the drawing as it is now, whatever its old copy held:
// the old copy's records are made into the new one where they fit, and the links must follow
// the new copies all the same. UNDO then brings back exactly that drawing.
TEST_F(OpSnapshotTest, ASlotTakenAgainHoldsTheDrawingAsItIsNow) {
    const auto addPline = [](int vertices) {
        std::vector<TVertex> v;
        for (int i = 1; i <= vertices; ++i) {
            v.push_back({i % 3 == 0 ? -0.25L : 0, {Extended(i), Extended(i * i) / 7}});
        }
        ListAppend(EntNewPline(1, {0, 0}, v), TMainVars.DataStart, TMainVars.DataEnd);
    };
    struct Case {
        const char* Name;
        std::function<void()> Change; // between the two snapshots
    };
    const std::vector<Case> cases = {
        {"unchanged", [] {}},
        {"an entity fewer", [this] { EntDelete(Loose, TMainVars.DataStart, TMainVars.DataEnd); }},
        {"more entities with longer vertex lists",
         [this, addPline] {
             addPline(3);
             addPline(50);
             AsPoint(Top)->P = {-1, -2};
             AddGroup(68, {EntNewPoint(68, {9, 9}), MakeGroup(1, {EntNewPoint(1, {8, 8})})});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        addPline(20);
        DrawingToUndo(Slot, SlotId);
        c.Change();
        const std::string drawing = DescribeTree(TMainVars.DataStart);
        const std::vector<Adresa> live = AllLinks(TOpList);

        DrawingToUndo(Slot, SlotId);
        EXPECT_EQ(DescribeTree(Slot.StartUndo), drawing);
        EXPECT_EQ(Slot.EndUndo->Next, nullptr);
        std::map<Adresa, Adresa> toSlot;
        PairTrees(TMainVars.DataStart, Slot.StartUndo, toSlot);
        ExpectLinksMoved(live, Slot.Ops, toSlot);

        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        UndoToDrawing(Slot, SlotId);
        EXPECT_EQ(DescribeTree(TMainVars.DataStart), drawing);
        EXPECT_EQ(TMainVars.DataEnd->Next, nullptr);
        std::map<Adresa, Adresa> fromSlot;
        PairTrees(Slot.StartUndo, TMainVars.DataStart, fromSlot);
        std::map<Adresa, Adresa> liveToRestored;
        for (const auto& [orig, inSlot] : toSlot) {
            liveToRestored[orig] = fromSlot.at(inSlot);
        }
        ExpectLinksMoved(live, TOpList, liveToRestored);
    }
}

TEST_F(OpSnapshotTest, TheSnapshotLogsEachEntityAndEachMovedLink) {
    LogReset();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    DrawingToUndo(Slot, SlotId);
    std::map<Adresa, Adresa> toSlot;
    PairTrees(TMainVars.DataStart, Slot.StartUndo, toSlot);
    const auto log = LogMessages();
    const auto has = [&log](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    const auto name = [&toSlot](Adresa a) {
        return AdrText(a) + " -> obj:" + AdrText(toSlot.at(a));
    };
    EXPECT_EQ(log.front(), "Sys:Init UndoCamOps");
    EXPECT_TRUE(has("Undo:Obj=" + name(Top)));
    EXPECT_TRUE(has("Undo:Obj=" + name(Loose)));
    EXPECT_TRUE(has("Undo:Par Obj=" + AdrText(Top) +
                    " in CamOp:0 -> obj:" + AdrText(toSlot.at(Top)) + " UndoId:3"));
    EXPECT_TRUE(has("Undo:Par Obj=" + AdrText(Member) +
                    " in CamOp:0 -> obj:" + AdrText(toSlot.at(Member)) + " UndoId:3"));
    EXPECT_TRUE(has("Undo:Chil Obj=" + AdrText(NestedPath) +
                    " in CamOp:0 -> obj:" + AdrText(toSlot.at(NestedPath)) + " UndoId:3"));
    // Source and toolpath of the same operation: both entries move.
    const std::string both = AdrText(Both) + " in CamOp:1 -> obj:" + AdrText(toSlot.at(Both));
    const auto par = std::find(log.begin(), log.end(), "Undo:Par Obj=" + both + " UndoId:3");
    ASSERT_NE(par, log.end());
    EXPECT_EQ(*(par + 1), "Undo:Chil Obj=" + both + " UndoId:3");
    // One line per top-level entity, one per link.
    const auto count = [&log](const char* prefix) {
        return std::count_if(log.begin(), log.end(),
                             [prefix](const std::string& l) { return l.starts_with(prefix); });
    };
    EXPECT_EQ(count("Undo:Obj="), ListCount(TMainVars.DataStart));
    EXPECT_EQ(count("Undo:Par Obj=") + count("Undo:Chil Obj="), 6);
}

TEST_F(OpSnapshotTest, WithoutOperationsTheDrawingIsCopiedSilently) {
    InitCamOps();
    LogReset();
    DrawingToUndo(Slot, SlotId);
    DrawingToUndo(Slot, SlotId); // reusing the slot frees its old copy
    EXPECT_EQ(ListCount(Slot.StartUndo), ListCount(TMainVars.DataStart));
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"Sys:Init UndoCamOps", "Sys:Init UndoCamOps"}));
}

TEST_F(OpSnapshotTest, IndexLookupsAnswerZeroForTheFirstEntryAndForAbsentEntities) {
    DrawingToUndo(Slot, SlotId);
    std::map<Adresa, Adresa> toSlot;
    PairTrees(TMainVars.DataStart, Slot.StartUndo, toSlot);
    EXPECT_EQ(UndoCamOpParentIndex(toSlot.at(Top), 0, Slot), 0);
    EXPECT_EQ(UndoCamOpParentIndex(toSlot.at(Member), 0, Slot), 1);
    EXPECT_EQ(UndoCamOpParentIndex(toSlot.at(Loose), 0, Slot), 0);
    EXPECT_EQ(UndoCamOpChildIndex(toSlot.at(OutlinePath), 1, Slot), 1);
    TOpMarks marks{};
    AdrInUndoCamOps(toSlot.at(Both), Slot, marks);
    EXPECT_EQ(marks[1], MarkParent);
    AdrInUndoCamOps(Top, Slot, marks); // the live entity is not in the snapshot
    EXPECT_EQ(marks[0], MarkNone);
}

TEST_F(OpSnapshotTest, ClearingASlotReleasesItsLists) {
    DrawingToUndo(Slot, SlotId);
    Slot.Jmeno = "MOVE";
    ClearUndoCamOps(Slot);
    EXPECT_EQ(Slot.Ops.CamCnt, 0);
    EXPECT_TRUE(Slot.Ops.Cam[0].Parents.empty());
    EXPECT_TRUE(Slot.Ops.Cam[0].Name.empty());
    ClearUndoSlot(Slot);
    EXPECT_EQ(Slot.StartUndo, nullptr);
    EXPECT_EQ(Slot.EndUndo, nullptr);
    EXPECT_TRUE(Slot.Jmeno.empty());
}

class RegenListTest : public CamOpTest {
protected:
    std::vector<std::string> Regenerated;

    void SetUp() override {
        CamOpTest::SetUp();
        Regenerated.clear();
        for (const char* n : {"A", "B", "C", "D"}) {
            const int k = AddOp(n, OpTypeContour, 1);
            CamOpAddParent(AddPoint(68, k), k);
        }
    }

    // Stands for the regeneration of the tool side: an operation that lost its sources is
    // deleted with its toolpaths, any other is rewritten in place.
    TRegenOp Regen() {
        return [this](int n) {
            Regenerated.push_back(TOpList.Cam[n].Name);
            if (TOpList.Cam[n].ParCnt == 0) {
                CamOpDeleteChilds(n);
                DeleteCamOp(n);
            }
        };
    }
};

TEST_F(RegenListTest, TheListTakesEachMainOperationOnce) {
    AddSubOp("Pocket rough", OpTypePocketRough, 0);
    TOpsArray list;
    AddCamOpToRegen(4, list);
    EXPECT_TRUE(list.empty());
    AddCamOpToRegen(2, list);
    AddCamOpToRegen(0, list);
    AddCamOpToRegen(2, list);
    EXPECT_EQ(list, (TOpsArray{2, 0}));
    EXPECT_TRUE(IsInIntArray(0, list));
    EXPECT_FALSE(IsInIntArray(1, list));
}

TEST_F(RegenListTest, WithoutAutoRegenTheOperationsAreMarked) {
    SolveCamOpRegen({1, 3}, Regen());
    EXPECT_TRUE(Regenerated.empty());
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusOk);
    EXPECT_EQ(TOpList.Cam[1].Status, OpStatusSourcesEdited);
    EXPECT_EQ(TOpList.Cam[3].Status, OpStatusSourcesEdited);
}

TEST_F(RegenListTest, NothingHappensWhileANewOperationIsMadeOrForAnEmptyList) {
    for (bool autoRegen : {false, true}) {
        Glob.AutoRegen = autoRegen;
        Glob.OpNew = true;
        SolveCamOpRegen({0, 2}, Regen());
        Glob.OpNew = false;
        SolveCamOpRegen({}, Regen());
    }
    EXPECT_TRUE(Regenerated.empty());
    EXPECT_EQ(TOpList.Cam[0].Status, OpStatusOk);
    EXPECT_EQ(TOpList.Cam[2].Status, OpStatusOk);
}

// Regenerating B, which has lost its sources, deletes it and moves C and D down; in list order
// the walk then regenerated D where C was asked for. Without a deletion every listed operation
// is regenerated once.
TEST_F(RegenListTest, AutoRegenDoesTheListedOperationsEvenWhenOneIsDeleted) {
    Glob.AutoRegen = true;
    struct Case {
        const char* Name;
        TOpsArray List;
        std::vector<std::string> Expected; // in any order
        int CamCntAfter;
    };
    const std::vector<Case> cases = {
        {"deletion", {1, 2}, {"B", "C"}, 3},
        {"deletion, listed late", {2, 0, 1}, {"A", "B", "C"}, 3},
        {"no deletion", {3, 0}, {"A", "D"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        Glob.AutoRegen = true;
        CamOpRemoveParent(TOpList.Cam[1].Parents[0], 1);
        if (c.CamCntAfter == 4) {
            CamOpAddParent(AddPoint(68), 1);
        }
        SolveCamOpRegen(c.List, Regen());
        std::vector<std::string> got = Regenerated;
        std::vector<std::string> expected = c.Expected;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(TOpList.CamCnt, c.CamCntAfter);
    }
}

} // namespace
