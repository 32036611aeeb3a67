/*
 * Tests the services of the operation list: linking entities as sources (parents) or paths
 * (childs), recording an operation's fields, queries by layer, deletion with its renumbering of
 * operations and tool layers, and the link index. They work on the global TOpList, Glob and
 * TMainVars; the fixture empties the operation list before each test, so numbers start at 0 and
 * follow the order of the AddOp and AddSubOp calls. Results are read from the records and, where a
 * refusal or an order matters, from the log lines too.
 */
#include "cam/CamOp.h"

#include "cam/CamOpFixture.h"
#include "model/UniLog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class CamOpLinkTest : public CamOpTest {};

TEST_F(CamOpLinkTest, InitGivesEveryRecordFullListsAndNoCurrentOperation) {
    // Values away from the defaults, in the list's own fields and in one record, so that the
    // checks show the reset reaching both.
    TOpList.Index = 7;
    TOpList.LastLa = 9;
    TOpList.Cam[5].Name = "stará";
    TOpList.Cam[5].Depth = 3;
    TOpList.CamCnt = 6;
    InitCamOps();
    EXPECT_EQ(LogMessages().back(), "Sys:Init CamOps");
    EXPECT_EQ(TOpList.CamCnt, 0);
    EXPECT_EQ(TOpList.Index, -1);
    EXPECT_EQ(TOpList.LastLa, 1);
    EXPECT_EQ(TOpList.LastTID, -1);
    EXPECT_EQ(TOpList.LastHintIndex, -1);
    for (const TCamOp& op : TOpList.Cam) {
        EXPECT_TRUE(op.Name.empty());
        EXPECT_EQ(op.Depth, -1);
        // The link vectors have their full length even when empty; ParCnt and ChilCnt tell how
        // many leading entries are in use. Code that walks the links must stop at the count, not
        // at size().
        EXPECT_EQ(op.Parents.size(), CamLinkCapacity);
        EXPECT_EQ(op.Childs.size(), CamLinkCapacity);
    }
}

TEST_F(CamOpLinkTest, AddingAParentTwiceKeepsOneEntry) {
    const int k = AddOp("Kontura", OpTypeContour, 1);
    Adresa a = AddPoint(1);
    CamOpAddParent(a, k);
    CamOpAddParent(a, k);
    // UsedParents reads the first ParCnt slots, so a single entry also shows that the second call
    // did not raise the count.
    EXPECT_EQ(UsedParents(k), std::vector<Adresa>{a});
    const auto log = LogMessages();
    EXPECT_EQ(log[log.size() - 2],
              "Ops:Adding parent (Adr:" + AdrText(a) + ", OpNum:0, OpName:Kontura)");
    EXPECT_EQ(log.back(), "Ops:Parrent Adr:" + AdrText(a) + " already exist in OpNum:0, exit");
}

TEST_F(CamOpLinkTest, RemovingFromTheMiddleKeepsTheOrderOfTheOthers) {
    const int k = AddOp("Kapsa", OpTypePocket, 2);
    std::vector<Adresa> recs;
    for (int i = 0; i < 4; ++i) {
        recs.push_back(AddPoint(2, i));
        CamOpAddParent(recs.back(), k);
        CamOpAddChild(recs.back(), k);
    }
    CamOpRemoveParent(recs[1], k);
    CamOpRemoveChild(recs[2], k);
    // The later entries close up over the gap: parents 0, 1, 2, 3 without 1 become 0, 2, 3. Moving
    // the last entry into the gap would give 0, 3, 2 and fail here.
    EXPECT_EQ(UsedParents(k), (std::vector<Adresa>{recs[0], recs[2], recs[3]}));
    EXPECT_EQ(UsedChilds(k), (std::vector<Adresa>{recs[0], recs[1], recs[3]}));
    // The entities stay in the drawing.
    EXPECT_EQ(ListCount(TMainVars.DataStart), 4);

    Adresa stranger = AddPoint(2);
    // Counted after the point is made, so that only lines from the removal are compared.
    const auto before = LogMessages().size();
    CamOpRemoveParent(stranger, k);
    EXPECT_EQ(TOpList.Cam[k].ParCnt, 3);
    const auto log = LogMessages();
    // The deleting line is logged even for an entity that is not linked; the unchanged count of 3
    // is what tells that nothing was removed.
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back(),
              "Ops:Deleting parent (Adr:" + AdrText(stranger) + ", OpNum:0, OpName:Kapsa)");
}

TEST_F(CamOpLinkTest, NullEntityOrNegativeNumberDoNothing) {
    const int k = AddOp("K", OpTypeContour, 1);
    Adresa a = AddPoint(1);
    const auto before = LogMessages().size();
    // Each call pairs one bad argument with a good one, so the bad one must be the reason for
    // doing nothing. These refusals are silent, unlike a number past the end of the array, which
    // leaves an Err line.
    CamOpAddParent(nullptr, k);
    CamOpAddChild(a, -1);
    CamOpRemoveParent(nullptr, k);
    CamOpRemoveChild(a, -3);
    EXPECT_EQ(LogMessages().size(), before);
    EXPECT_EQ(TOpList.Cam[k].ParCnt + TOpList.Cam[k].ChilCnt, 0);
}

TEST_F(CamOpLinkTest, NumbersPastTheListAreRefusedWithAnErrLine) {
    Adresa a = AddPoint(1);
    // The capacity is 100, so the valid numbers are 0 to 99 and this is the first one outside.
    CamOpAddParent(a, CamOpCapacity);
    EXPECT_EQ(LogMessages().back(),
              "Err:CamOp number out of range (Adr:" + AdrText(a) + ", OpNum:100)");
    CamOpAddChild(a, 250);
    CamOpRemoveChild(a, 100);
    CamOpDeleteChilds(100);
    // The refused CamOpDeleteChilds must not have touched the drawing either.
    EXPECT_EQ(ListCount(TMainVars.DataStart), 1);
}

// A generator that links more entities than a list holds: the surplus is refused, the list
// keeps its 1000 entries, and the user is told once, not once per entity.
TEST_F(CamOpLinkTest, AFullLinkListRefusesFurtherEntitiesAndSaysSoOnce) {
    const int k = AddOp("Velká", OpTypeContour, 1);
    std::vector<Adresa> recs;
    for (int i = 0; i < CamLinkCapacity + 5; ++i) {
        recs.push_back(AddPoint(1, i));
    }
    // Each of the last five entities is refused twice, once by each list, which makes ten refusals
    // in all.
    for (Adresa a : recs) {
        CamOpAddParent(a, k);
        CamOpAddChild(a, k);
    }
    // A reference, not a copy: the checks after the removal at the end read the changed record
    // through it.
    const TCamOp& op = TOpList.Cam[k];
    EXPECT_EQ(op.ParCnt, CamLinkCapacity);
    EXPECT_EQ(op.ChilCnt, CamLinkCapacity);
    EXPECT_EQ(op.Parents.size(), CamLinkCapacity);
    EXPECT_EQ(op.Childs.size(), CamLinkCapacity);
    EXPECT_EQ(UsedParents(k), std::vector<Adresa>(recs.begin(), recs.begin() + CamLinkCapacity));
    // One message for ten refusals: the child list filling up after the parent list does not bring
    // a second one. The log still gets a line for each refusal.
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_NE(Ui.Messages[0].find("Velká"), std::string::npos);
    const auto log = LogMessages();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.starts_with("Err:Parent list full"); }),
        5);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.starts_with("Err:Child list full"); }),
        5);
    // The child call comes second in the loop, so the last line is about the last entity's child
    // link.
    EXPECT_EQ(log.back(),
              "Err:Child list full (Adr:" + AdrText(recs.back()) + ", OpNum:0, Max:1000)");

    // Room made again: the next entity goes in.
    CamOpRemoveParent(recs[0], k);
    CamOpAddParent(recs[CamLinkCapacity], k);
    EXPECT_EQ(op.ParCnt, CamLinkCapacity);
    // recs[1000] was the first entity refused. Removing recs[0] moved the other 999 down, which
    // left slot 999, the last one, for it.
    EXPECT_EQ(op.Parents.back(), recs[CamLinkCapacity]);
}

TEST_F(CamOpLinkTest, MarksTellParentBeforeChildAndIgnoreSlotsPastTheCount) {
    Adresa both = AddPoint(1);
    Adresa path = AddPoint(1);
    const int a = AddOp("A", OpTypeContour, 1);
    const int b = AddOp("B", OpTypeContour, 1);
    CamOpAddChild(both, a);
    // Linked as a path first and as a source second, so the parent mark must come from a
    // precedence of parents and not from the order of linking.
    CamOpAddParent(both, a);
    CamOpAddChild(path, b);
    CamOpAddParent(path, 2); // slot past CamCnt
    TOpMarks marks{};
    AdrInCamOps(both, marks);
    EXPECT_EQ(marks[a], MarkParent);
    EXPECT_EQ(marks[b], MarkNone);
    // The same array is used again without clearing. marks[a] held MarkParent from the first call
    // and must return to MarkNone, so AdrInCamOps has to write the slots without a link as well.
    AdrInCamOps(path, marks);
    EXPECT_EQ(marks[a], MarkNone);
    EXPECT_EQ(marks[b], MarkChild);
    // A and B are 0 and 1, so slot 2 lies past the count of 2 and must stay unmarked whatever it
    // holds.
    EXPECT_EQ(marks[2], MarkNone);
    EXPECT_EQ(CamOpParentIndex(both, a), 0);
    // path is a child of B and not of A, yet the answer is 0, the same as for a first entry. An
    // index of 0 therefore does not prove a link; use the marks or compare the entry itself.
    EXPECT_EQ(CamOpChildIndex(path, a), 0);
}

class CamOpRecordTest : public CamOpTest {};

TEST_F(CamOpRecordTest, RecordsWriteTheirFieldsAndLogLines) {
    // RecordOpContour, RecordOpPocket and RecordOpSurface write into the record that TOpList.Index
    // selects, so it has to be set before each of them. RecordOpSubOp takes its number as an
    // argument instead.
    TOpList.Index = 0;
    TOpList.Cam[0].Status = OpStatusFailed;
    RecordOpContour("Obrys", 3, 2.5L, true, false, true, true, true, false, 0.5L, 4, 0.1L, false,
                    true, 1.2L);
    const TCamOp& c = TOpList.Cam[0];
    EXPECT_EQ(c.OpType, OpTypeContour);
    EXPECT_EQ(c.La1, 3);
    EXPECT_EQ(c.La2, 0);
    EXPECT_EQ(c.MasterOp, -1);
    EXPECT_EQ(c.Depth, 2.5L);
    EXPECT_EQ(c.TgPolomer, 4);
    EXPECT_EQ(c.Status, OpStatusFailed); // not the record routine's business
    EXPECT_EQ(LogMessages().back(), "CAM:OpContour record (OpName:Obrys, OpNum:0, La:3)");

    TOpList.Index = 1;
    // The allowances are all different, 0.2 to 1.0, so a pair of swapped arguments would show up
    // in the record.
    RecordOpPocket(1, 2, true, 0.2L, 0.3L, 0.4L, 0.5L, 0.6L, 0.7L, 0.8L, 0.9L, 1.0L, true, false, 4,
                   5, "Kapsa", 3, false);
    const TCamOp& p = TOpList.Cam[1];
    EXPECT_EQ(p.OpType, OpTypePocket);
    EXPECT_EQ(p.FillType, 1);
    EXPECT_EQ(p.Strategy, 2);
    EXPECT_EQ(p.RFillPridavek, 0.9L);
    EXPECT_EQ(p.La2, 5);
    EXPECT_EQ(LogMessages().back(), "CAM:OpPocket record (OpName:Kapsa, OpNum:1, La1:4, La2:5)");

    TOpList.Index = 2;
    // Left-overs of an earlier calculation. Recording a surface must clear them, whereas the
    // contour above kept its Status.
    TOpList.Cam[2].Crossing = true;
    TOpList.Cam[2].AllError = 7;
    RecordOpSurface(true, 6, "Povrch", 2, 1.5L, 0.5L, 3, 0, 0.25L);
    const TCamOp& s = TOpList.Cam[2];
    EXPECT_EQ(s.OpType, OpTypeSurface);
    EXPECT_EQ(s.Strategy, 1);
    EXPECT_EQ(s.AllError, 0);
    EXPECT_FALSE(s.Crossing);
    EXPECT_EQ(s.EdgeMode, 2);
    EXPECT_EQ(LogMessages().back(), "CAM:OpSurface record  (OpName:Povrch, OpNum:2, La:6)");

    RecordOpSubOp(3, OpTypeSurfaceRough, "Surface rough", 6, 2);
    // The sub-operation points at the surface recorded just above in slot 2.
    EXPECT_EQ(TOpList.Cam[3].MasterOp, 2);
    // Written by the recording: a record fresh from InitCamOps has a depth of -1.
    EXPECT_EQ(TOpList.Cam[3].Depth, 0);
    EXPECT_EQ(LogMessages().back(),
              "CAM:SubOp record  (OpName:Surface rough, OpNum:3, La:6, MopId:2)");
}

// A full list has no slot for operation 100: asking for one, or recording into it, is refused
// and nothing past the array is written.
TEST_F(CamOpRecordTest, AHundredAndFirstOperationIsRefused) {
    // 99 is the last slot of the 100. A free slot is reported without a message to the user.
    EXPECT_TRUE(CamOpSlotFree(CamOpCapacity - 1));
    EXPECT_TRUE(Ui.Messages.empty());

    EXPECT_FALSE(CamOpSlotFree(CamOpCapacity));
    EXPECT_EQ(LogMessages().back(), "Err:CamOp list full (OpNum:100, Max:100)");
    ASSERT_EQ(Ui.Messages.size(), 1u);

    TOpList.CamCnt = CamOpCapacity;
    // With the list full, the number for a new operation equals the capacity and lies one past the
    // array.
    TOpList.Index = TOpList.CamCnt;
    RecordOpContour("navíc", 1, 1, true, false, false, false, false, false, 0, 0, 0, false, false,
                    0);
    RecordOpSubOp(CamOpCapacity, OpTypePocketFin, "Pocket fin", 1, 98);
    // One message from the slot query and one from each of the two recordings. Unlike a full link
    // list, a full operation list tells the user at each refusal.
    EXPECT_EQ(Ui.Messages.size(), 3u);
    const auto log = LogMessages();
    // The recordings log their "CAM:" line when they write a record, so a count of 0 shows that
    // both gave up before that.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("CAM:"); }),
              0);
    // A negative number is "no operation": refused without bothering the user.
    EXPECT_FALSE(CamOpSlotFree(-1));
    EXPECT_EQ(Ui.Messages.size(), 3u);
}

class CamOpQueryTest : public CamOpTest {};

TEST_F(CamOpQueryTest, LayerQueries) {
    // With no operations the highest layer is reported as 1, not 0.
    EXPECT_EQ(MaxOpLayer(), 1);
    EXPECT_FALSE(LayerHasOps(1));
    // Both layers are the same on purpose, to show that the count goes by layer fields and not by
    // operations.
    const int a = AddOp("A", OpTypePocket, 3, 3);
    const int b = AddOp("B", OpTypeContour, 5);
    AddSubOp("Pocket rough", OpTypePocketRough, a);
    EXPECT_EQ(OpsCountOfLayer(3), 3); // A twice, its sub-operation once
    EXPECT_EQ(OpsCountOfLayer(5), 1);
    EXPECT_EQ(MaxOpLayer(), 5);
    EXPECT_TRUE(LayerHasOps(5));
    EXPECT_FALSE(LayerHasOps(4));
    TOpMarks list{};
    OpsOfLayer(3, list);
    // A slot holds the operation's own number when it is on the layer and NoOpOfLayer otherwise.
    // Since 0 is a valid number, a zeroed array does not mean "none"; slot 3, past the count, must
    // be filled with NoOpOfLayer too.
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], NoOpOfLayer);
    EXPECT_EQ(list[2], 2);
    EXPECT_EQ(list[3], NoOpOfLayer);
    EXPECT_EQ(CountSubOps(a), 1);
    EXPECT_EQ(CountSubOps(b), 0);
    SetOpsDepthOfLayer(5, 2.75L);
    EXPECT_EQ(TOpList.Cam[b].Depth, 2.75L);
    // A lies on layer 3 and keeps the -1 it got from InitCamOps.
    EXPECT_EQ(TOpList.Cam[a].Depth, -1);
}

TEST_F(CamOpQueryTest, OrigOfTextAdrTakesTheLaterEntry) {
    Adresa outline = AddPoint(1);
    Adresa text1 = AddPoint(1);
    Adresa text2 = AddPoint(1);
    // Each entry holds a text and the outlines made from it. The same outline is put in both
    // entries, at different positions, so that the search has to choose.
    Glob.OpTextAdr = {{text1, nullptr, {outline}}, {text2, nullptr, {AddPoint(1), outline}}};
    Glob.OpTextAdrCnt = 2;
    EXPECT_EQ(OrigOfTextAdr(outline), text2);
    // A text is not its own outline, so looking up the text itself finds nothing.
    EXPECT_EQ(OrigOfTextAdr(text1), nullptr);
    // The second entry is still in the vector, but the lowered count hides it and the first one
    // answers.
    Glob.OpTextAdrCnt = 1;
    EXPECT_EQ(OrigOfTextAdr(outline), text1);
}

TEST_F(CamOpQueryTest, SavedFlagsComeBack) {
    Glob.OpNew = true;
    Glob.OpEdit = false;
    Glob.OpRegen = true;
    SaveOpFlags();
    // Each flag is turned to its opposite, so a restore that missed one would be noticed.
    Glob.OpNew = false;
    Glob.OpEdit = true;
    Glob.OpRegen = false;
    RestoreOpFlags();
    EXPECT_TRUE(Glob.OpNew);
    EXPECT_FALSE(Glob.OpEdit);
    EXPECT_TRUE(Glob.OpRegen);
}

class CamOpDeleteTest : public CamOpTest {};

TEST_F(CamOpDeleteTest, DeletingChildsRemovesThePathsWhereverTheyAre) {
    const int k = AddOp("K", OpTypeContour, 2);
    const int other = AddOp("Jiná", OpTypeContour, 2);
    Adresa source = AddPoint(68);
    Adresa top = AddPoint(2);
    Adresa member = EntNewPoint(2, {1, 1});
    Adresa keep = EntNewPoint(2, {2, 2});
    Adresa group = AddGroup(2, {member, keep});
    Adresa nested = EntNewPoint(2, {3, 3});
    Adresa inner = MakeGroup(2, {nested});
    Adresa wholeGroup = AddGroup(2, {inner});
    CamOpAddParent(source, k);
    // Four kinds of path: a point directly in the drawing, one member of a group, a whole group
    // with a group inside, and a point within that inner group. nested is linked after wholeGroup,
    // which contains it, so the routine meets an entity that the group's removal already covers
    // and must not free it twice.
    for (Adresa c : {top, member, wholeGroup, nested}) {
        CamOpAddChild(c, k);
    }
    // keep belongs to the other operation, so its group has to survive the loss of member.
    CamOpAddChild(keep, other);

    CamOpDeleteChilds(k);
    EXPECT_EQ(TOpList.Cam[k].ChilCnt, 0);
    std::unordered_set<Adresa> left;
    CollectTree(TMainVars.DataStart, left);
    EXPECT_EQ(left, (std::unordered_set<Adresa>{source, group, keep}));
    // keep was the second member. With member gone it is both ends of the group's list and has
    // nothing in front of it.
    EXPECT_EQ(AsGroup(group)->First, keep);
    EXPECT_EQ(AsGroup(group)->Last, keep);
    EXPECT_EQ(keep->Prev, nullptr);
    // wholeGroup was the last entity of the drawing, so the end pointer has to move back to group.
    EXPECT_EQ(TMainVars.DataEnd, group);
    EXPECT_EQ(UsedParents(k), std::vector<Adresa>{source});
    EXPECT_EQ(UsedChilds(other), std::vector<Adresa>{keep});
    const auto log = LogMessages();
    // Fifth from the end: this heading line, then one line for each of the four paths, in the
    // order they were linked.
    EXPECT_EQ(log[log.size() - 5], "Ops:Deleting all childs (OpNum:0, OpName:K)");
    EXPECT_EQ(log.back(), "Ops:Deleting child (Adr:" + AdrText(nested) + ")");
}

TEST_F(CamOpDeleteTest, DeletingChildsOfAnOperationWithoutThemOnlyLogs) {
    const int k = AddOp("Prázdná", OpTypeContour, 1);
    AddPoint(1);
    const auto before = LogMessages().size();
    CamOpDeleteChilds(k);
    const auto log = LogMessages();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.back(), "Ops:Deleting all childs (OpNum:0, OpName:Prázdná)");
    EXPECT_EQ(TOpList.Cam[k].ChilCnt, 0);
    EXPECT_EQ(ListCount(TMainVars.DataStart), 1);
}

TEST_F(CamOpDeleteTest, DeletingMovesLaterRecordsDownWithTheirLinks) {
    Adresa a = AddPoint(1);
    Adresa b = AddPoint(1);
    AddOp("Kontura", OpTypeContour, 1);
    const int pocket = AddOp("Kapsa", OpTypePocket, 1);
    const int rough = AddSubOp("Pocket rough", OpTypePocketRough, pocket);
    AddSubOp("Pocket fin", OpTypePocketFin, pocket);
    const int last = AddOp("Poslední", OpTypeContour, 1);
    CamOpAddParent(a, pocket);
    CamOpAddParent(b, last);

    // A sub-operation removed on its own: its sibling behind it still names the same main
    // operation, which lies below the deleted record and does not move.
    DeleteCamOp(rough);
    EXPECT_EQ(TOpList.CamCnt, 4);
    EXPECT_EQ(TOpList.Cam[2].Name, "Pocket fin");
    EXPECT_EQ(TOpList.Cam[2].MasterOp, 1);

    // What is left moves down by one: Kapsa from 1 to 0, Pocket fin from 2 to 1, Poslední from 3
    // to 2. The master number of Pocket fin follows from 1 to 0, while the -1 of a main operation
    // must stay -1 and not be lowered with it.
    DeleteCamOp(0);
    EXPECT_EQ(TOpList.CamCnt, 3);
    EXPECT_EQ(TOpList.Cam[0].Name, "Kapsa");
    EXPECT_EQ(TOpList.Cam[1].MasterOp, 0);
    EXPECT_EQ(TOpList.Cam[2].MasterOp, -1);
    EXPECT_EQ(UsedParents(0), std::vector<Adresa>{a});
    EXPECT_EQ(UsedParents(2), std::vector<Adresa>{b});
    // The freed slot is clean and ready for the next operation.
    EXPECT_TRUE(TOpList.Cam[3].Name.empty());
    EXPECT_EQ(TOpList.Cam[3].ParCnt, 0);
    EXPECT_EQ(TOpList.Cam[3].Parents.size(), CamLinkCapacity);

    // The last one moves nothing.
    DeleteCamOp(TOpList.CamCnt - 1);
    EXPECT_EQ(TOpList.CamCnt, 2);
    EXPECT_EQ(TOpList.Cam[1].Name, "Pocket fin");

    // Two operations are left, so 2 is the first number past the list.
    DeleteCamOp(2);
    DeleteCamOp(-1);
    EXPECT_EQ(TOpList.CamCnt, 2);
    // With this flag off DeleteCamOp does nothing, even for a valid number.
    Glob.OpCamOp = false;
    DeleteCamOp(0);
    EXPECT_EQ(TOpList.CamCnt, 2);
}

// Tool layers 1..64 with a recognisable tool and one point each, plus a point on layer 66.
class AutoLayNumTest : public CamOpTest {
protected:
    // Indexed by layer number, so slot 0 is unused and the size is one more than the number of
    // tool layers.
    std::vector<Adresa> OnLayer = std::vector<Adresa>(ToolLayerCount + 1);
    Adresa Clamp = nullptr;

    void SetUp() override {
        CamOpTest::SetUp();
        // Makes DeleteCamOp close the tool layers that the deleted operation leaves unused.
        Glob.AutoLayNum = true;
        for (int la = 1; la <= ToolLayerCount; ++la) {
            // The tool number names the starting layer, so after a shift it shows where the tool
            // came from: 1005 found on layer 3 started on layer 5.
            Glob.Tool[la].TID = 1000 + la;
            OnLayer[la] = AddPoint(la);
        }
        Clamp = AddPoint(LayerUpin);
    }

    // The layer now holding the point that started on layer la.
    int LayerOfStart(int la) const { return OnLayer[la]->Layer; }
};

TEST_F(AutoLayNumTest, DeletingTheMiddleOperationClosesItsLayer) {
    AddOp("A", OpTypeContour, 2);
    const int b = AddOp("B", OpTypeContour, 3);
    AddOp("C", OpTypeContour, 4);
    // The caller deletes the operation's paths first; layer 3 holds no path of B then.
    ListRemove(OnLayer[3], TMainVars.DataStart, TMainVars.DataEnd);
    // EntDelete takes the two ends of a list. The point is already out of the drawing's list, so
    // these locals serve as a list of just this one entity.
    Adresa f = OnLayer[3];
    Adresa l = OnLayer[3];
    EntDelete(OnLayer[3], f, l);
    // The point is freed, so LayerOfStart(3) must not be called from here on.
    OnLayer[3] = nullptr;

    DeleteCamOp(b);
    EXPECT_EQ(TOpList.CamCnt, 2);
    EXPECT_EQ(TOpList.Cam[0].La1, 2);
    EXPECT_EQ(TOpList.Cam[1].Name, "C");
    EXPECT_EQ(TOpList.Cam[1].La1, 3);
    // With layer 3 closed, entities and tools of layers 4 to 64 move down by one together: the
    // point of layer 4 and tool 1004 are now on layer 3.
    for (int la = 4; la <= ToolLayerCount; ++la) {
        EXPECT_EQ(LayerOfStart(la), la - 1) << "entity of layer " << la;
        EXPECT_EQ(Glob.Tool[la - 1].TID, 1000 + la) << "tool of layer " << la;
    }
    EXPECT_EQ(LayerOfStart(1), 1);
    EXPECT_EQ(LayerOfStart(2), 2);
    // Tool 1064 is now on layer 63 as well; the last slot is not cleared, it keeps its old tool.
    EXPECT_EQ(Glob.Tool[ToolLayerCount].TID, 1000 + ToolLayerCount);
    EXPECT_EQ(Clamp->Layer, LayerUpin);
    // Operation C now lies on layer 3, and the tool that moved there with it is 1004.
    EXPECT_EQ(TOpList.LastLa, 3);
    EXPECT_EQ(TOpList.LastTID, 1004);
}

TEST_F(AutoLayNumTest, ALayerAnotherOperationUsesStays) {
    AddOp("A", OpTypeContour, 3);
    const int b = AddOp("B", OpTypeContour, 3);
    // A still works on layer 3, so the layer is not free and no entity or tool may move.
    DeleteCamOp(b);
    for (int la = 1; la <= ToolLayerCount; ++la) {
        EXPECT_EQ(LayerOfStart(la), la);
        EXPECT_EQ(Glob.Tool[la].TID, 1000 + la);
    }
    EXPECT_EQ(TOpList.LastLa, 3);
    EXPECT_EQ(TOpList.LastTID, 1003);
}

TEST_F(AutoLayNumTest, APocketOnTwoLayersRemovesExactlyBoth) {
    struct Case {
        const char* Name;
        int La1, La2;
    };
    // Closing one layer renumbers those above it: once 3 is closed, the old 4 is 3. Both orders
    // are tried because the result must not depend on which of the two fields holds the higher
    // layer.
    for (const Case& c : {Case{"rest tool above", 3, 4}, Case{"rest tool below", 4, 3}}) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        AddOp("Kapsa", OpTypePocket, c.La1, c.La2);
        const int after = AddOp("Za", OpTypeContour, 7);
        DeleteCamOp(0);
        EXPECT_EQ(LayerOfStart(5), 3);
        EXPECT_EQ(Glob.Tool[3].TID, 1005);
        EXPECT_EQ(LayerOfStart(ToolLayerCount), ToolLayerCount - 2);
        // Za was operation 1 and is now 0. Its layer went from 7 to 5, two closed layers below,
        // and the tool there is 1007.
        EXPECT_EQ(TOpList.Cam[after - 1].La1, 5);
        EXPECT_EQ(TOpList.LastLa, 5);
        EXPECT_EQ(TOpList.LastTID, 1007);
    }
}

TEST_F(AutoLayNumTest, GroupMembersMoveAndTheGroupKeepsItsLayer) {
    Adresa member = EntNewPoint(6, {});
    Adresa group = AddGroup(LayerOrig, {member});
    AddOp("A", OpTypeContour, 5);
    DeleteCamOp(0);
    // The shift has to go into groups: the member on layer 6 moves to 5 although the group around
    // it stays where it was.
    EXPECT_EQ(member->Layer, 5);
    EXPECT_EQ(group->Layer, LayerOrig);
    EXPECT_EQ(TOpList.LastLa, 1); // nothing left
    // With the list empty the last layer falls back to 1, and the last tool is the one on that
    // layer.
    EXPECT_EQ(TOpList.LastTID, 1001);
}

} // namespace

// ---- The link index

class CamLinkIndexTest : public CamOpTest {
protected:
    // The links of adr as the lists hold them, by operation, a source before a path.
    static std::vector<TCamLink> Scanned(Adresa adr) {
        // Reads the lists directly and not through the index, which makes it an independent answer
        // to compare with. The order of the entries matters, because the vectors are compared as a
        // whole.
        std::vector<TCamLink> out;
        for (int k = 0; k < TOpList.CamCnt; ++k) {
            const auto p = UsedParents(k);
            const auto c = UsedChilds(k);
            if (std::find(p.begin(), p.end(), adr) != p.end()) {
                out.push_back({k, false});
            }
            if (std::find(c.begin(), c.end(), adr) != c.end()) {
                out.push_back({k, true});
            }
        }
        return out;
    }
};

TEST_F(CamLinkIndexTest, IndexAnswersAsTheListsDoThroughEveryLinkService) {
    std::vector<Adresa> pts;
    for (int i = 0; i < 6; ++i) {
        pts.push_back(AddPoint(1, i));
    }
    const int a = AddOp("A", OpTypeContour, 1);
    const int b = AddOp("B", OpTypeContour, 1);
    AddOp("C", OpTypeContour, 1);
    Glob.OpCamOp = true;
    // Made while no entity is linked yet, so the links below can reach it only through the link
    // services that follow.
    const TCamLinkIndex index;
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (Adresa p : pts) {
            EXPECT_EQ(CamOpLinksOf(p), Scanned(p));
            TOpMarks marks{};
            AdrInCamOps(p, marks);
            // Checked in one direction: a link found by the scan must have a mark. A mark without
            // a link would not be noticed here.
            for (const TCamLink& l : Scanned(p)) {
                EXPECT_NE(marks[l.Op], MarkNone);
            }
        }
    };
    CamOpAddParent(pts[0], a);
    CamOpAddParent(pts[0], a); // refused: one link
    CamOpAddChild(pts[0], b);
    CamOpAddParent(pts[1], 2);
    CamOpAddChild(pts[1], 2);
    CamOpAddParent(pts[2], b);
    CamOpAddParent(pts[3], 5); // a slot past the count is no operation yet
    check("added");
    CamOpRemoveParent(pts[0], a);
    CamOpRemoveChild(pts[1], 2);
    CamOpRemoveParent(pts[4], a); // not there
    check("removed");
    CamOpAddParent(pts[5], 2);
    CamOpDeleteChilds(b);
    pts.erase(pts.begin()); // pts[0] was b's only path, now freed
    check("paths deleted");
    // A source link of C must now be reported under 1 instead of 2, so the index has to be
    // renumbered along with the records.
    DeleteCamOp(a); // b and C move down one number
    check("operation deleted");
    // Number 0 is B now, and after the erase above pts[4] is the point first made as pts[5],
    // already a source of C. It ends with two links, a path of 0 and a source of 1.
    CamOpAddChild(pts[4], 0);
    check("added after renumbering");
}
