// The structural edits (CHANGELAYER, GROUP, UNGROUP, ORIGTOFRONT) and the machining order
// commands, typed on the command line, with the operation links they keep.
#include "commands/EditCmds.h"
#include "commands/EditCmdsFixture.h"
#include "model/UniGroup.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Lines made by Five are told apart by their y, which is also their number, so Order can compare a
// drawing as a list of integers.
class StructCmdsTest : public EditCmdsTest {
protected:
    // Five lines 1..5 (y = 1..5) on layer 1, the active layer.
    std::vector<Adresa> Five() {
        Glob.LayerDraw = 1;
        std::vector<Adresa> l;
        for (int i = 1; i <= 5; ++i) {
            l.push_back(Line(i));
        }
        return l;
    }

    // The drawing as the numbers (y of the start) of its lines.
    static std::vector<int> Order() {
        std::vector<int> out;
        for (Adresa a : Drawing()) {
            out.push_back(static_cast<int>(StartY(a)));
        }
        return out;
    }

    // The members hang on a chain of their own that starts at First and goes on through Next, so
    // Drawing does not list them. g must be a group.
    static std::vector<Adresa> Members(Adresa g) {
        std::vector<Adresa> out;
        for (Adresa m = AsGroup(g)->First; m != nullptr; m = m->Next) {
            out.push_back(m);
        }
        return out;
    }

    static bool Linked(Adresa a) { return !CamOpLinksOf(a).empty(); }
};

// ---- GROUP

TEST_F(StructCmdsTest, GroupTakesEveryMembersLinksInTheirRoles) {
    // Before the mend only the last operation of the last member got the group: operation 1
    // lost its source and operation 2 its path.
    const Adresa a = Line(1, 3);
    const Adresa b = Line(2);
    const Adresa path = Line(3, 2);
    const Adresa keep = Line(4);
    // The three members share two operations in different roles: a is a source of op1, b a source
    // and path a path of op2, while keep stays outside the group.
    const int op1 = AddOp({a, keep}, {});
    const int op2 = AddOp({b}, {path});
    Type({a, b, path}, {"G", ""});
    EXPECT_TRUE(Idle());
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 2u);
    const Adresa g = d[1];
    ASSERT_EQ(g->Kind, ekGroup);
    EXPECT_EQ(Members(g), (std::vector{a, b, path}));
    EXPECT_EQ(AsGroup(g)->Count, 3);
    EXPECT_EQ(g->Layer, 3); // its first member's
    EXPECT_EQ(g->SavedFlags, 0);
    // The member's link is taken out and the group is added at the end, so {a, keep} becomes
    // {keep, g} rather than {g, keep}.
    EXPECT_EQ(Parents(op1), (std::vector{keep, g}));
    EXPECT_EQ(Parents(op2), std::vector{g});
    EXPECT_EQ(Childs(op2), std::vector{g});
    for (Adresa m : {a, b, path}) {
        EXPECT_FALSE(Linked(m));
        EXPECT_FALSE(EntityOps::IsSelected(m));
    }
    // Both lost sources and are queued: without AutoRegen that marks them not current.
    EXPECT_EQ(TOpList.Cam[op1].Status, OpStatusSourcesEdited);
    EXPECT_EQ(TOpList.Cam[op2].Status, OpStatusSourcesEdited);
    EXPECT_FALSE(LinesWith("Sys:ComGRoup End").empty());
}

TEST_F(StructCmdsTest, GroupOfAllSourcesOfOneOperationIsItsSingleSource) {
    const Adresa a = Line(1);
    const Adresa b = Line(2);
    const int op = AddOp({a, b}, {});
    Type({a, b}, {"G", ""});
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(Parents(op), std::vector{Drawing()[0]});
}

TEST_F(StructCmdsTest, GroupOfNothingAddsNothingAndEmptyDrawingIsRefused) {
    const Adresa a = Line(1);
    Enter("G");
    Enter("");
    EXPECT_EQ(Drawing(), std::vector{a});
    EXPECT_TRUE(LinesWith("Err:").empty());
    // With a record present but none selected, G ended silently above; with no record at all it
    // reports an error. The drawing is emptied here, so a must not be used afterwards.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Enter("G");
    Enter("");
    EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:no objects to group"});
    EXPECT_TRUE(Drawing().empty());
    EXPECT_TRUE(Idle());
}

// ---- UNGROUP

TEST_F(StructCmdsTest, UngroupGivesTheGroupsLinksToEveryMemberInOrder) {
    const Adresa a = Line(1);
    const Adresa b = Line(2);
    const Adresa c = Line(3);
    const Adresa other = Line(4);
    // Once grouped, the two roles merge on the group and cannot be told apart again, so after
    // ungrouping c is also a source and a and b are also paths.
    const int op = AddOp({a, b}, {c});
    Type({a, b, c}, {"G", ""});
    const Adresa g = Drawing()[1];
    ASSERT_EQ(g->Kind, ekGroup);
    Type({g}, {"UG", ""});
    EXPECT_TRUE(Idle());
    // The members follow the rest of the drawing, in their order.
    EXPECT_EQ(Drawing(), (std::vector{other, a, b, c}));
    // The group was a source and a path of op: each member now is both.
    EXPECT_EQ(Parents(op), (std::vector{a, b, c}));
    EXPECT_EQ(Childs(op), (std::vector{a, b, c}));
    EXPECT_FALSE(LinesWith("Sys:ComUngroup End").empty());
}

TEST_F(StructCmdsTest, UngroupDissolvesASelectedGroupAmongTheMembersToo) {
    const Adresa a = Line(1);
    const Adresa b = Line(2);
    Type({a, b}, {"G", ""});
    Adresa inner = Drawing()[0];
    const Adresa c = Line(3);
    Type({inner, c}, {"G", ""});
    Adresa outer = Drawing()[0];
    const int op = AddOp({outer}, {});
    // Grouping cleared the members' selection, so the flag is set again by hand. Dissolving outer
    // gives inner, c; inner, being selected, is then dissolved in turn and its members go to the
    // end, hence c, a, b.
    inner->Flags |= FlagSelected;
    Type({outer}, {"UG", ""});
    EXPECT_EQ(Drawing(), (std::vector{c, a, b}));
    EXPECT_EQ(Parents(op), (std::vector{c, a, b}));
}

// ---- CHANGELAYER

TEST_F(StructCmdsTest, ChangeLayerByNameInAnyCaseTheHighestNumberWinning) {
    Glob.TabLayer[7].Name = "Frezka";
    Glob.TabLayer[9].Name = "FREZKA";
    const Adresa a = Line(1);
    const Adresa b = Line(2);
    const Adresa c = Line(3);
    Type({b, c}, {"G", ""});
    const Adresa g = Drawing()[1];
    const int op = AddOp({a}, {});
    // The typed name fits layers 7 and 9 once case is ignored, and 9 is taken. Selecting g carries
    // the change down to b and c.
    Type({a, g}, {"CL", "", "frezka"});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(a->Layer, 9);
    EXPECT_EQ(b->Layer, 9);
    EXPECT_EQ(c->Layer, 9);
    EXPECT_EQ(LinesWith("Usr:Change layer to:"), std::vector<std::string>{"Usr:Change layer to:9"});
    EXPECT_EQ(Parents(op), std::vector{a});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
}

TEST_F(StructCmdsTest, ChangeLayerToAnUnknownNameChangesNothing) {
    const Adresa a = Line(1, 4);
    Type({a}, {"CL", "", "nic"});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(a->Layer, 4);
    // A name that matches no layer comes out as number 0, which is refused, so a stays on layer 4.
    EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:Wrong layer (0)"});
}

// ---- ORIGTOFRONT

TEST_F(StructCmdsTest, OrigToFrontMovesLayer68ObjectsLastKeepingBothOrders) {
    const Adresa o1 = Line(1, LayerOrig);
    const Adresa x = Line(2);
    const Adresa o2 = Line(3, LayerOrig);
    const Adresa y = Line(4);
    const Adresa m = Line(5, LayerOrig);
    Type({m}, {"G", ""}); // a group on layer 68 stays where it is
    const Adresa g = Drawing().back();
    const Adresa z = Line(6);
    const int op = AddOp({o1, x}, {});
    // This command takes no selection, so no empty line follows. From o1, x, o2, y, g, z the two
    // loose records on the layer go behind z in their old order.
    Enter("OF");
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Drawing(), (std::vector{x, y, g, z, o1, o2}));
    // The moved source now stands last; the operation is not queued.
    EXPECT_EQ(Parents(op), (std::vector{x, o1}));
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
}

// ---- Machining order

struct OrderCase {
    const char* name;
    std::vector<const char*> lines; // after the selection
    std::vector<int> selected;      // numbers of the selected lines
    std::vector<int> order;         // the drawing afterwards
};

TEST_F(StructCmdsTest, OrderCommandsTable) {
    // TOSTART and TOPOS leave several selected records reversed (3 and 5 end up as 5, 3), while
    // TOEND and the one-place commands keep them in order.
    const OrderCase cases[] = {
        {"TOSTART 3rd and 5th: the 5th first", {"TS", ""}, {3, 5}, {5, 3, 1, 2, 4}},
        {"TOSTART of the first stays", {"TS", ""}, {1, 4}, {4, 1, 2, 3, 5}},
        {"TOEND 1st and 2nd in order", {"TE", ""}, {1, 2}, {3, 4, 5, 1, 2}},
        {"ONETOSTART two adjacent each one up", {"OS", ""}, {2, 3}, {2, 3, 1, 4, 5}},
        // Walked from the end, two adjacent records each move one place; walked from the start
        // they exchanged twice and stayed.
        {"ONETOEND two adjacent each one down", {"OE", ""}, {2, 3}, {1, 4, 2, 3, 5}},
        {"ONETOEND of the last stays", {"OE", ""}, {5}, {1, 2, 3, 4, 5}},
        {"TOPOS 1 to the very start", {"TP", "", "1"}, {3, 4}, {4, 3, 1, 2, 5}},
        {"TOPOS 3", {"TP", "", "3"}, {1}, {2, 3, 1, 4, 5}},
        {"TOPOS past the end after the last", {"TP", "", "99"}, {1, 2}, {3, 4, 5, 2, 1}},
        {"TOPOS x refused", {"TP", "", "x"}, {1}, {1, 2, 3, 4, 5}},
        {"TOPOS 0 refused", {"TP", "", "0"}, {4}, {1, 2, 3, 4, 5}},
        {"TOPOS -3 refused", {"TP", "", "-3"}, {4}, {1, 2, 3, 4, 5}},
        {"TOPOS 2.5 refused", {"TP", "", "2.5"}, {4}, {1, 2, 3, 4, 5}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        InitCamOps();
        const std::vector<Adresa> l = Five();
        for (int n : c.selected) {
            l[static_cast<std::size_t>(n - 1)]->Flags |= FlagSelected;
        }
        for (const char* line : c.lines) {
            Enter(line);
        }
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Order(), c.order);
        // A refusal is recognised by an unchanged order after three typed lines, which in this
        // table means TP; ONETOEND of the last has two. A TP row that rightly moves nothing would
        // be mistaken for a refusal.
        const bool refused = c.order == std::vector<int>{1, 2, 3, 4, 5} && c.lines.size() == 3;
        EXPECT_EQ(LinesWith("Err:Wrong position (").size(), refused ? 1u : 0u);
    }
}

TEST_F(StructCmdsTest, OneToStartOfAnotherLayersRecordUsesTheNearestActiveObject) {
    Glob.LayerDraw = 1;
    const Adresa a = Line(1);
    const Adresa other = Line(2, 5);
    const Adresa moved = Line(3, 5);
    // The step goes to the nearest earlier record on the active layer 1, so moved passes over
    // other, on layer 5, and lands before a: two places in one command.
    Type({moved}, {"OS", ""});
    EXPECT_EQ(Drawing(), (std::vector{moved, other, a}));
}

TEST_F(StructCmdsTest, ToPosCountsGroupsHoldingTheActiveLayer) {
    Glob.LayerDraw = 1;
    const Adresa a = Line(1);
    const Adresa inGroup = Line(2);
    Type({inGroup}, {"G", ""});
    const Adresa g = Drawing().back();
    const Adresa off = Line(3, 5);
    const Adresa b = Line(4);
    // On layer 1 the countable records are a, g (through its member) and b, so position 2 is g's
    // place and b lands before it; off is not counted.
    Type({b}, {"TP", "", "2"});
    EXPECT_EQ(Drawing(), (std::vector{a, b, g, off}));
}

TEST_F(StructCmdsTest, ToPosWithOneObjectOnTheLayerChangesNothing) {
    Glob.LayerDraw = 1;
    const Adresa a = Line(1, 5);
    const Adresa b = Line(2);
    // b is the one record on the active layer, so position 1 has nothing to be measured against
    // and b is not put before a.
    Type({b}, {"TP", "", "1"});
    EXPECT_EQ(Drawing(), (std::vector{a, b}));
    EXPECT_EQ(LinesWith("Sys:Low objects count"),
              std::vector<std::string>{"Sys:Low objects count, nothing to change"});
}

TEST_F(StructCmdsTest, MovedSourceStaysButStandsLastAndIsNotQueued) {
    const std::vector<Adresa> l = Five();
    const int op = AddOp({l[0], l[1], l[2]}, {l[4]});
    // Moving l[0] last in the drawing also moves it last among the sources; l[4] is the single
    // path, so its list looks the same.
    Type({l[0], l[4]}, {"TE", ""});
    EXPECT_EQ(Parents(op), (std::vector{l[1], l[2], l[0]}));
    EXPECT_EQ(Childs(op), std::vector{l[4]});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
}

TEST_F(StructCmdsTest, SelectPreviousAtTheSelectionStepAsksAgain) {
    const std::vector<Adresa> l = Five();
    Type({l[2]}, {"TS", ""});
    Enter("TE");
    Enter("P");
    EXPECT_EQ(LinesWith("Usr:Select previous").size(), 1u);
    EXPECT_FALSE(Idle());
    Enter("");
    EXPECT_EQ(Order(), (std::vector{1, 2, 4, 5, 3}));
}

} // namespace
