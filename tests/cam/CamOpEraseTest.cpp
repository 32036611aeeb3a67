/*
 * Tests what happens to the operation list and the drawing when an operation is deleted whole or
 * when entities are erased from under the operations. SetUp builds five operations with linked
 * sources and paths; each test then makes its deletions and compares the remaining operation names
 * and the remaining entities with what it expects. Both sides are checked because the operations
 * hold plain addresses: an entity freed in the drawing must also vanish from the lists.
 */
#include "cam/CamOp.h"
#include "cam/CamOpFixture.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A drawing with a contour "K" (sources s1, s2 on layer 68, path kp on layer 1), a pocket "P"
// (source ps, one path group pg on layer 2 whose members are the roughing and finishing paths of
// its two sub-operations) and a contour "L" behind them (source ls, path lp on layer 3).
class CamOpEraseTest : public CamOpTest {
protected:
    Adresa S1 = nullptr, S2 = nullptr, Kp = nullptr;
    Adresa Ps = nullptr, Pg = nullptr, Rough = nullptr, Fin = nullptr;
    Adresa Ls = nullptr, Lp = nullptr;

    void SetUp() override {
        CamOpTest::SetUp();
        S1 = AddPoint(68, 1);
        S2 = AddPoint(68, 2);
        Kp = AddPoint(1, 3);
        Ps = AddPoint(68, 4);
        // Made with EntNewPoint and not AddPoint, because AddGroup links its members into the
        // group's own list and they must not already be in the drawing's.
        Rough = EntNewPoint(2, {5, 0});
        Fin = EntNewPoint(2, {6, 0});
        Pg = AddGroup(2, {Rough, Fin});
        Ls = AddPoint(68, 7);
        Lp = AddPoint(3, 8);
        // The numbers follow the order of these calls: K 0, P 1, Pocket rough 2, Pocket fin 3, L
        // 4. The deletions by number and the expected log lines depend on it.
        const int k = AddOp("K", OpTypeContour, 1);
        const int p = AddOp("P", OpTypePocket, 2);
        const int r = AddSubOp("Pocket rough", OpTypePocketRough, p);
        const int f = AddSubOp("Pocket fin", OpTypePocketFin, p);
        const int l = AddOp("L", OpTypeContour, 3);
        CamOpAddParent(S1, k);
        CamOpAddParent(S2, k);
        CamOpAddChild(Kp, k);
        CamOpAddParent(Ps, p);
        // The pocket links the group while its two sub-operations link the members, so erasing Pg
        // also takes away the paths of operations 2 and 3.
        CamOpAddChild(Pg, p);
        CamOpAddChild(Rough, r);
        CamOpAddChild(Fin, f);
        CamOpAddParent(Ls, l);
        CamOpAddChild(Lp, l);
    }

    static std::vector<std::string> OpNames() {
        std::vector<std::string> names;
        for (int k = 0; k < TOpList.CamCnt; ++k) {
            names.push_back(TOpList.Cam[k].Name);
        }
        return names;
    }

    // Group members count as well as the group itself, so Rough and Fin appear here beside Pg.
    static std::unordered_set<Adresa> Drawing() {
        std::unordered_set<Adresa> left;
        CollectTree(TMainVars.DataStart, left);
        return left;
    }

    // Gives log.size() for a line that is missing.
    static std::size_t LogIndex(const std::vector<std::string>& log, const std::string& line) {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
};

TEST_F(CamOpEraseTest, DeletingAnOperationWholeTakesItsSubOperationsHighestFirst) {
    CamOpDeleteWhole(1);
    EXPECT_EQ(OpNames(), (std::vector<std::string>{"K", "L"}));
    // L has moved from number 4 to 1. Its own child and a master of -1 show that the whole record
    // moved, not just the name.
    EXPECT_EQ(TOpList.Cam[1].MasterOp, -1);
    EXPECT_EQ(UsedChilds(1), std::vector<Adresa>{Lp});
    // The pocket's source Ps stays in the drawing; its path group and both members are gone.
    EXPECT_EQ(Drawing(), (std::unordered_set<Adresa>{S1, S2, Kp, Ps, Ls, Lp}));
    const auto log = LogMessages();
    const auto fin = LogIndex(log, "Sys:Delete CamOp (OpNum:3, OpName:Pocket fin)");
    const auto rough = LogIndex(log, "Sys:Delete CamOp (OpNum:2, OpName:Pocket rough)");
    const auto main = LogIndex(log, "Sys:Delete CamOp:1");
    // Together with the two comparisons below this gives fin < rough < main < size, so it also
    // proves that none of the three lines is missing.
    ASSERT_LT(main, log.size());
    EXPECT_LT(fin, rough);
    EXPECT_LT(rough, main);

    // A number outside the list changes nothing.
    CamOpDeleteWhole(2);
    CamOpDeleteWhole(-1);
    EXPECT_EQ(TOpList.CamCnt, 2);
}

TEST_F(CamOpEraseTest, OperationsLeftWithoutSourcesOrPathsGoWithTheirOwnPaths) {
    // Entities are given by name because each case builds the fixture again and gets new
    // addresses.
    struct Case {
        const char* name;
        std::vector<std::string> erase;
        std::vector<std::string> opsLeft;
        std::vector<std::string> drawingLeft;
    };
    const std::vector<Case> cases = {
        {"one of two sources",
         {"S1"},
         {"K", "P", "Pocket rough", "Pocket fin", "L"},
         {"S2", "Kp", "Ps", "Pg", "Rough", "Fin", "Ls", "Lp"}},
        {"every source",
         {"S1", "S2"},
         {"P", "Pocket rough", "Pocket fin", "L"},
         {"Ps", "Pg", "Rough", "Fin", "Ls", "Lp"}},
        {"the only path",
         {"Kp"},
         {"P", "Pocket rough", "Pocket fin", "L"},
         {"Ps", "Pg", "Rough", "Fin", "Ls", "Lp", "S1", "S2"}},
        {"the pocket's path group with its stage paths",
         {"Pg"},
         {"K", "L"},
         {"S1", "S2", "Kp", "Ps", "Ls", "Lp"}},
        // A stage left without paths counts for its pocket, which goes whole.
        {"a stage's only path", {"Rough"}, {"K", "L"}, {"S1", "S2", "Kp", "Ps", "Ls", "Lp"}},
        // The second operation found sits behind a deleted one and is still the one deleted.
        {"first and last operation, the middle one stays",
         {"Kp", "Ls"},
         {"P", "Pocket rough", "Pocket fin"},
         {"S1", "S2", "Ps", "Pg", "Rough", "Fin"}},
        {"found last first",
         {"Ls", "S1", "S2"},
         {"P", "Pocket rough", "Pocket fin"},
         {"Ps", "Pg", "Rough", "Fin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the untouched drawing. The first round drops the set-up the framework
        // made, and the last one is left for the framework to tear down.
        TearDown();
        SetUp();
        const auto ent = [this](const std::string& n) {
            const std::vector<std::pair<std::string, Adresa>> all = {
                {"S1", S1},       {"S2", S2},   {"Kp", Kp}, {"Ps", Ps}, {"Pg", Pg},
                {"Rough", Rough}, {"Fin", Fin}, {"Ls", Ls}, {"Lp", Lp}};
            return std::find_if(all.begin(), all.end(), [&](auto& p) { return p.first == n; })
                ->second;
        };
        std::vector<Adresa> erase;
        for (const auto& n : c.erase) {
            erase.push_back(ent(n));
        }
        std::unordered_set<Adresa> left;
        for (const auto& n : c.drawingLeft) {
            left.insert(ent(n));
        }
        CamOpsEraseEntities(erase);
        EXPECT_EQ(OpNames(), c.opsLeft);
        EXPECT_EQ(Drawing(), left);
        // No surviving operation keeps a link to a freed entity, and every sub-operation names
        // the main operation in front of it.
        for (int k = 0; k < TOpList.CamCnt; ++k) {
            for (Adresa a : UsedParents(k)) {
                EXPECT_TRUE(left.contains(a)) << TOpList.Cam[k].Name;
            }
            for (Adresa a : UsedChilds(k)) {
                EXPECT_TRUE(left.contains(a)) << TOpList.Cam[k].Name;
            }
            if (TOpList.Cam[k].MasterOp >= 0) {
                // P is the one operation with sub-operations. When K goes, P moves from 1 to 0 and
                // the master numbers must follow it.
                EXPECT_EQ(TOpList.Cam[TOpList.Cam[k].MasterOp].Name, "P");
            }
        }
    }
}

TEST_F(CamOpEraseTest, ErasingUnlinkedEntitiesTouchesNoOperation) {
    Adresa loose = AddPoint(5);
    // The null entry must be passed over, and the loose point is removed although no operation
    // links it.
    CamOpsEraseEntities({loose, nullptr});
    EXPECT_EQ(TOpList.CamCnt, 5);
    EXPECT_FALSE(Drawing().contains(loose));
    CamOpsEraseEntities({});
    EXPECT_EQ(TOpList.CamCnt, 5);
}

} // namespace
