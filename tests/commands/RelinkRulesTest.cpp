// The re-linking rules of the editing commands as one table: command x role of the edited
// entity (source, path, both) x CopyCamOps x AutoRegen -> the operations' links in order, what is
// regenerated and each operation's status.
#include "commands/ArrayCmds.h"
#include "commands/EditCmds.h"
#include "commands/EditCmdsFixture.h"
#include "commands/EditRelink.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// E is the edited entity (a rectangle), O another source of operation 0, P another path of
// operation 1, C the copy a command makes of E (the last record of the drawing).
using TNames = std::vector<std::string>;

struct TCommandRule {
    const char* name;
    std::vector<const char*> inputs; // after E is selected
    bool copyLeave;                  // ROTATE with RotateLeave
    // What operation 0 (E a source) and operation 1 (E a path) hold afterwards, and whether the
    // first is queued and the second marked "paths edited", with CopyCamOps off and on.
    TNames sources[2];
    TNames paths[2];
    bool queued[2];
    bool marked[2];
};

const TCommandRule Rules[] = {
    {"MOVE",
     {"M", "", "0 0", "@5 5"},
     false,
     {{"E", "O"}, {"E", "O"}},
     {{"E", "P"}, {"E", "P"}},
     {true, true},
     {false, false}},
    {"COPY to one destination",
     {"CO", "", "0 0", "@5 5", ""},
     false,
     {{"E", "O"}, {"E", "O", "C"}},
     {{"E", "P"}, {"E", "P", "C"}},
     {false, true},
     {false, false}},
    {"ROTATE in place",
     {"RO", "", "0 0", "90"},
     false,
     {{"E", "O"}, {"E", "O"}},
     {{"E", "P"}, {"E", "P"}},
     {true, true},
     {true, true}},
    {"ROTATE leaving the original",
     {"RO", "", "0 0", "90"},
     true,
     {{"E", "O"}, {"E", "O", "C"}},
     {{"E", "P"}, {"E", "P", "C"}},
     {false, true},
     {false, true}},
    {"SCALE by a factor",
     {"SC", "", "0 0", "2"},
     false,
     {{"O", "E"}, {"O", "E"}},
     {{"P", "E"}, {"P", "E"}},
     {true, true},
     {true, true}},
    {"RECTARR of two columns",
     {"AR", ""},
     false,
     {{"E", "O"}, {"E", "O", "C"}},
     {{"E", "P"}, {"E", "P", "C"}},
     {false, true},
     {false, true}},
    {"POLARARR of two",
     {"AP", "", "0 0"},
     false,
     {{"E", "O"}, {"E", "O", "C"}},
     {{"E", "P"}, {"E", "P", "C"}},
     {false, true},
     {false, true}},
    {"TOSTART",
     {"TS", ""},
     false,
     {{"O", "E"}, {"O", "E"}},
     {{"P", "E"}, {"P", "E"}},
     {false, false},
     {false, false}},
};

enum class TRole { Source, Path, Both };

class RelinkRulesTest : public EditCmdsTest {
protected:
    void SetUp() override {
        EditCmdsTest::SetUp();
        ArrayDialogs().ArrRect = {"1", "2", "0", "50"};
        ArrayDialogs().ArrPolar = {"2", "90"};
        ArrayDialogs().ShowArrRect = [] { return mrOk; };
        ArrayDialogs().ShowArrPolar = [] { return mrOk; };
        regenerated.clear();
        saved_ = EditRegenHook();
        EditRegenHook() = [this](int opNum) {
            regenerated.push_back(opNum);
            TOpList.Cam[opNum].Status = OpStatusOk;
        };
    }
    void TearDown() override {
        ArrayDialogs().ShowArrRect = nullptr;
        ArrayDialogs().ShowArrPolar = nullptr;
        EditRegenHook() = saved_;
        EditCmdsTest::TearDown();
    }

    std::vector<int> regenerated;

private:
    TRegenOp saved_;
};

TEST_F(RelinkRulesTest, CommandByRoleByCopyCamOpsByAutoRegen) {
    for (const TCommandRule& rule : Rules) {
        for (const TRole role : {TRole::Source, TRole::Path, TRole::Both}) {
            for (const int copyOps : {0, 1}) {
                for (const bool autoRegen : {false, true}) {
                    const char* roleName = role == TRole::Source ? "source"
                                           : role == TRole::Path ? "path"
                                                                 : "both";
                    SCOPED_TRACE(std::string(rule.name) + ", " + roleName +
                                 (copyOps ? ", CopyCamOps" : "") +
                                 (autoRegen ? ", AutoRegen" : ""));
                    Restart();
                    Glob.CopyCamOps = copyOps == 1;
                    Glob.AutoRegen = autoRegen;
                    SetDialogCtl.RBtnRotLeave = rule.copyLeave;
                    // O first, so that TOSTART has a record to put E before.
                    const Adresa o = Line(1);
                    // A box, so that SCALE has a width and a height to scale.
                    const Adresa e = TEnPline::RectangleAdd({0, 2}, {10, 4}, 1, TMainVars.DataStart,
                                                            TMainVars.DataEnd);
                    const Adresa p = Line(3, 2);
                    const bool asSource = role != TRole::Path;
                    const bool asPath = role != TRole::Source;
                    const int op0 = AddOp(asSource ? std::vector{e, o} : std::vector{o}, {});
                    const int op1 = AddOp({}, asPath ? std::vector{e, p} : std::vector{p});
                    Type({e}, {});
                    for (const char* in : rule.inputs) {
                        Enter(in);
                    }
                    EXPECT_TRUE(Idle());
                    const Adresa c = TMainVars.DataEnd;
                    const std::map<std::string, Adresa> named = {
                        {"E", e}, {"O", o}, {"P", p}, {"C", c}};
                    const auto resolve = [&named](const TNames& names) {
                        std::vector<Adresa> out;
                        for (const std::string& n : names) {
                            out.push_back(named.at(n));
                        }
                        return out;
                    };
                    if (asSource) {
                        EXPECT_EQ(Parents(op0), resolve(rule.sources[copyOps]));
                        const bool queued = rule.queued[copyOps];
                        EXPECT_EQ(regenerated,
                                  queued && autoRegen ? std::vector{op0} : std::vector<int>{});
                        EXPECT_EQ(TOpList.Cam[op0].Status,
                                  queued && !autoRegen ? OpStatusSourcesEdited : OpStatusOk);
                    } else {
                        EXPECT_EQ(Parents(op0), std::vector{o});
                    }
                    if (asPath) {
                        EXPECT_EQ(Childs(op1), resolve(rule.paths[copyOps]));
                        EXPECT_EQ(TOpList.Cam[op1].Status,
                                  rule.marked[copyOps] ? OpStatusPathsEdited : OpStatusOk);
                    } else {
                        EXPECT_EQ(Childs(op1), std::vector{p});
                        EXPECT_EQ(TOpList.Cam[op1].Status, OpStatusOk);
                    }
                }
            }
        }
    }
}

} // namespace
