// The editing commands typed on the command line, and the re-linking of the operations whose
// sources and toolpaths they move, copy, replace or delete.
#include "commands/EditCmds.h"

#include "cam/CamOp.h"
#include "commands/EditCmdsFixture.h"
#include "commands/EditRelink.h"
#include "model/EntityOps.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "services/SetDgCfg.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// ---- RelinkEditedOps: one table of mode x role x path marking x AutoRegen.

struct RelinkCase {
    const char* name;
    TRelinkMode mode;
    // Whether Orig is linked to the operation as a source; otherwise it is one of its toolpaths.
    bool asSource;
    // Handed to RelinkEditedOps; it matters only in the toolpath role, where it lets the operation
    // be marked as edited.
    bool markPaths;
    bool autoRegen;
    bool otherFirst; // the op already holds another entity before Orig
};

// Orig gives way to, or is joined by, two new lines. Each row checks the resulting link order,
// whether the operation is queued for regeneration and which status it ends with.
TEST_F(EditCmdsTest, RelinkTableOfModesAndRoles) {
    const RelinkCase cases[] = {
        {"replace source", TRelinkMode::Replace, true, true, false, true},
        {"add source", TRelinkMode::Add, true, true, false, true},
        {"replace path marked", TRelinkMode::Replace, false, true, false, false},
        {"add path unmarked", TRelinkMode::Add, false, false, false, false},
        {"replace path marked under AutoRegen", TRelinkMode::Replace, false, true, true, false},
    };
    for (const RelinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Glob.AutoRegen = c.autoRegen;
        const Adresa other = Line(5);
        const Adresa orig = Line(0);
        const Adresa n1 = Line(1);
        const Adresa n2 = Line(2);
        const std::vector<Adresa> held =
            c.otherFirst ? std::vector{other, orig} : std::vector{orig};
        // In the toolpath role the operation gets the other line as its source, so that it is not
        // left without one.
        const int op = c.asSource ? AddOp(held, {}) : AddOp({other}, held);
        // The edit table is shared, so rows from an earlier edit would be relinked again along
        // with this one.
        ClearEditTable();
        AddEditEntry(orig, nullptr, {n1, n2});
        TOpsArray queue;
        RelinkEditedOps(c.mode, c.markPaths, queue);

        std::vector<Adresa> expect = held;
        // From {other, orig}, Replace must give {other, n1, n2} and Add {other, orig, n1, n2}: new
        // links go to the end in both modes.
        if (c.mode == TRelinkMode::Replace) {
            std::erase(expect, orig);
        }
        expect.push_back(n1);
        expect.push_back(n2);
        EXPECT_EQ(c.asSource ? Parents(op) : Childs(op), expect);
        // Only a changed source calls for regeneration, so a changed toolpath leaves the queue
        // empty.
        EXPECT_EQ(queue, c.asSource ? TOpsArray{op} : TOpsArray{});
        // Paths edited by hand are shown unless the operation will be regenerated anyway; a
        // path-only operation is never queued, so AutoRegen does not spare it.
        const bool marked = !c.asSource && c.markPaths;
        EXPECT_EQ(TOpList.Cam[op].Status, marked ? OpStatusPathsEdited : OpStatusOk);
    }
}

TEST_F(EditCmdsTest, RelinkInPlaceMovesTheAddressToTheEndInReplaceModeOnly) {
    const Adresa a = Line(0);
    const Adresa b = Line(1);
    const int op = AddOp({a, b}, {});
    ClearEditTable();
    // The entity is its own successor, as after an edit that keeps the record.
    AddEditEntry(a, nullptr, {a});
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Add, true, queue);
    // Add finds the address already linked and neither repeats nor moves it.
    EXPECT_EQ(Parents(op), (std::vector{a, b}));
    RelinkEditedOps(TRelinkMode::Replace, true, queue);
    // Replace takes the address out and appends it, which turns {a, b} into {b, a}.
    EXPECT_EQ(Parents(op), (std::vector{b, a}));
    // The same queue went through both calls, yet the operation stands in it once.
    EXPECT_EQ(queue, TOpsArray{op});
}

// One entity can play both roles. Both links are renewed, but the queue gets only the operation
// that uses it as a source, while the other one is marked as having edited paths.
TEST_F(EditCmdsTest, SourceOfOneAndPathOfAnotherIsRelinkedInBoth) {
    const Adresa a = Line(0);
    const Adresa n = Line(1);
    const int src = AddOp({a}, {});
    const int path = AddOp({Line(2)}, {a});
    ClearEditTable();
    AddEditEntry(a, nullptr, {n});
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Replace, true, queue);
    EXPECT_EQ(Parents(src), std::vector{n});
    EXPECT_EQ(Childs(path), std::vector{n});
    EXPECT_EQ(queue, TOpsArray{src});
    EXPECT_EQ(TOpList.Cam[path].Status, OpStatusPathsEdited);
}

// ---- MOVE and MOVETOCEN

TEST_F(EditCmdsTest, MoveByOffsetQueuesTheSourceOperationAndKeepsLinks) {
    const Adresa a = Line(0);
    const Adresa path = Line(3, 2);
    const int op = AddOp({a}, {path});
    Select({a, path});
    Enter("M");
    Enter("");
    Enter("100 100");
    // Relative to the base point, so the shift is (10,0) and the base's own 100 100 drops out.
    Enter("@10 0");
    EXPECT_TRUE(Idle());
    EXPECT_DOUBLE_EQ(StartX(a), 10);
    EXPECT_DOUBLE_EQ(StartX(path), 10);
    EXPECT_EQ(Parents(op), std::vector{a});
    EXPECT_EQ(Childs(op), std::vector{path});
    // MOVE queues sources only: the status says "sources edited", never "paths edited".
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
}

TEST_F(EditCmdsTest, MoveRefusesANonPointAndChangesNothing) {
    for (const char* steps : {"base", "dest"}) {
        SCOPED_TRACE(steps);
        Restart();
        const Adresa a = Line(0);
        Select({a});
        Enter("M");
        Enter("");
        // With the base already accepted, the bad text arrives as the destination; without it, as
        // the base. Both must end the command the same way.
        if (std::string(steps) == "dest") {
            Enter("0 0");
        }
        Enter("abc");
        EXPECT_TRUE(Idle());
        // The message shows the input in capitals although it was typed in small letters.
        EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:Wrong pickpoint (ABC)"});
        EXPECT_EQ(LinesWith("Sys:ComMove End").size(), 1u);
        EXPECT_DOUBLE_EQ(StartX(a), 0);
    }
}

TEST_F(EditCmdsTest, MoveToCentreMarksPathOperationsAndMovesOntoTheReference) {
    // Its box centre is (110,110). The line's centre (5,0) must land there, a shift of (105,110),
    // which takes the line's start from (0,0) to (105,110).
    const Adresa ref =
        TEnPline::RectangleAdd({100, 100}, {120, 120}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    const Adresa a = Line(0); // its box centre is (5, 0)
    const int op = AddOp({Line(7)}, {a});
    // The command takes two selections, each closed by an empty input: first the reference, then
    // what is to be moved.
    Select({ref});
    Enter("MC");
    Enter("");
    EXPECT_EQ(a->Flags & FlagSelected, 0);
    Select({a});
    Enter("");
    EXPECT_TRUE(Idle());
    EXPECT_DOUBLE_EQ(StartX(a), 105);
    EXPECT_DOUBLE_EQ(StartY(a), 110);
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusPathsEdited);
}

// ---- COPY

TEST_F(EditCmdsTest, CopyToThreeDestinationsEachFromTheSelection) {
    const Adresa a = Line(0);
    Select({a});
    Enter("CO");
    Enter("");
    Enter("0 0");
    // Each copy is measured from the base and the original, not from the copy before it: the
    // second stands at 20, where adding up the steps would give 30.
    for (const char* to : {"10 0", "20 0", "@0 5"}) {
        Enter(to);
    }
    Enter("");
    EXPECT_TRUE(Idle());
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_DOUBLE_EQ(StartX(d[1]), 10);
    EXPECT_DOUBLE_EQ(StartX(d[2]), 20);
    EXPECT_DOUBLE_EQ(StartY(d[3]), 5);
    // The command keeps templates of the selection on a list of its own while it runs; they must
    // be gone once it ends.
    EXPECT_EQ(TMainVars.SaveStart, nullptr); // templates freed
}

TEST_F(EditCmdsTest, CopyJoinsTheOperationsOnlyWithCopyCamOps) {
    for (const bool join : {false, true}) {
        SCOPED_TRACE(join);
        Restart();
        Glob.CopyCamOps = join;
        const Adresa a = Line(0);
        const Adresa p = Line(1, 2);
        const int op = AddOp({a}, {p});
        Select({a, p});
        Enter("CO");
        Enter("");
        Enter("0 0");
        Enter("10 0");
        Enter("20 0");
        // Not a point, so it ends the copying; what was already placed stays.
        Enter("x");
        const auto d = Drawing();
        // The order is a, p and then one pair per destination, so copies of the source stand at 2
        // and 4 and those of the toolpath at 3 and 5.
        ASSERT_EQ(d.size(), 6u);
        if (join) {
            EXPECT_EQ(Parents(op), (std::vector{a, d[2], d[4]}));
            EXPECT_EQ(Childs(op), (std::vector{p, d[3], d[5]}));
            // Two copies joined the operation, but it is put up for regeneration once.
            EXPECT_EQ(LinesWith("Ops:Adding OpNum:0 to regen").size(), 1u);
            EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
        } else {
            EXPECT_EQ(Parents(op), std::vector{a});
            EXPECT_EQ(Childs(op), std::vector{p});
            EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
        }
    }
}

TEST_F(EditCmdsTest, EscapeDuringCopySolvesTheQueueAtOnce) {
    Glob.CopyCamOps = true;
    const Adresa a = Line(0);
    const int op = AddOp({a}, {});
    Select({a});
    Enter("CO");
    Enter("");
    Enter("0 0");
    Enter("10 0");
    // Cancels while the next destination is awaited. The copy already placed keeps its link, and
    // the operation gets its status now, not at some later command.
    FormKeyPress(KeyEscape);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Parents(op).size(), 2u);
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    // The next COPY does not inherit the cancelled one's queue.
    TOpList.Cam[op].Status = OpStatusOk;
    // With the status reset and joining turned off, a changed status at the end could come only
    // from a queue left over by the cancelled command.
    Glob.CopyCamOps = false;
    Select({Drawing().back()});
    Enter("CO");
    Enter("");
    Enter("0 0");
    Enter("x");
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
}

TEST_F(EditCmdsTest, CopyToActivePutsGroupAndDescendantsOnTheActiveLayer) {
    const Adresa a = Line(0, 3);
    Glob.LayerDraw = 5;
    Select({a});
    Enter("CA");
    Enter("");
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(a->Layer, 3);
    EXPECT_EQ(a->Flags & FlagSelected, 0);
    // The copy takes the drawing layer 5, while the original stays on layer 3 and loses its
    // selection.
    EXPECT_EQ(d[1]->Layer, 5);
}

// ---- DELETE

TEST_F(EditCmdsTest, DeleteOfEverySourceDeletesTheOperationItsSubOperationsAndPaths) {
    const Adresa a = Line(0);
    const Adresa b = Line(1);
    const Adresa keep = Line(2);
    const Adresa path = Line(3, 2);
    const Adresa subPath = Line(4, 2);
    const int op = AddOp({a, b}, {path});
    // A sub-operation of the first one, with a toolpath of its own; it has to go along with its
    // master.
    AddOp({a}, {subPath}, op);
    const int other = AddOp({keep}, {Line(5, 2)});
    Select({a, b});
    Enter("E");
    Enter("");
    EXPECT_TRUE(Idle());
    // The count covers the two selected sources, not the two toolpaths removed with the
    // operations.
    EXPECT_EQ(LinesWith("Sys:Deleted:"), std::vector<std::string>{"Sys:Deleted:2 objects"});
    ASSERT_EQ(TOpList.CamCnt, 1);
    // Checked by name because the indexes close up: the surviving operation was number 2 and is
    // now number 0.
    EXPECT_EQ(TOpList.Cam[0].Name, "Op" + std::to_string(other));
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 2u); // keep and the other operation's path
    EXPECT_EQ(d[0], keep);
}

// Covers both ways an entity can vanish: a is deleted by the user, path only because its operation
// loses its last source.
TEST_F(EditCmdsTest, DeletedEntitiesLeaveTheHighlightList) {
    // A pick highlights what it would select; the deleted source and the toolpath that goes with
    // its operation must not be drawn from that list afterwards.
    const Adresa a = Line(0);
    const Adresa path = Line(3, 2);
    const Adresa keep = Line(6);
    AddOp({a}, {path});
    Glob.HighLightAdrArr = {a, path, keep};
    Type({a}, {"E", ""});
    const auto& list = Glob.HighLightAdrArr;
    EXPECT_EQ(std::count(list.begin(), list.end(), a), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), path), 0);
}

// The remaining source keeps the operation alive. Losing one source neither marks it nor queues it
// for regeneration.
TEST_F(EditCmdsTest, DeleteOfOneOfTwoSourcesKeepsTheOperationUnqueued) {
    const Adresa a = Line(0);
    const Adresa b = Line(1);
    const int op = AddOp({a, b}, {Line(2, 2)});
    Select({a});
    Enter("E");
    Enter("");
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(Parents(op), std::vector{b});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
}

TEST_F(EditCmdsTest, DeleteWithNothingSelectedChangesNothing) {
    Line(0);
    // The operation has a source, so it would be lost if an empty selection were taken to mean the
    // whole drawing.
    AddOp({TMainVars.DataStart}, {});
    Enter("E");
    Enter("");
    EXPECT_EQ(LinesWith("Sys:Deleted:"), std::vector<std::string>{"Sys:Deleted:0 objects"});
    EXPECT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(TOpList.CamCnt, 1);
}

// ---- ROTATE and MIRROR

TEST_F(EditCmdsTest, RotateByDegreesOrTowardsAPoint) {
    struct Case {
        const char* angle;
        Osy start; // where the line's start (0, 5) goes about the origin
    };
    // One number is an angle in degrees and may be an expression, so "45*2" turns like "90" and
    // takes (0,5) to (-5,0). Two numbers are a point to turn towards: (0,-3) lies at -90 degrees
    // from the centre, which takes (0,5) to (5,0).
    for (const Case& c : {Case{"90", {-5, 0}}, Case{"0 -3", {5, 0}}, Case{"45*2", {-5, 0}}}) {
        SCOPED_TRACE(c.angle);
        Restart();
        // False turns the selected object itself; true leaves it in place and adds a turned copy.
        SetDialogCtl.RBtnRotLeave = false;
        const Adresa a = Line(5);
        const int op = AddOp({a}, {});
        Type({a}, {"RO", "", "0 0", c.angle});
        EXPECT_TRUE(Idle());
        ASSERT_EQ(Drawing().size(), 1u);
        ExpectNear(AsPline(a)->Start, c.start);
        EXPECT_EQ(Parents(op), std::vector{a});
        EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    }
}

TEST_F(EditCmdsTest, FourQuarterTurnsRestoreTheLine) {
    SetDialogCtl.RBtnRotLeave = false;
    const Adresa a = Line(5);
    for (int i = 0; i < 4; ++i) {
        // The line is selected afresh for each turn. About (3,4) its start goes from (0,5) to
        // (2,1) after the first, and rounding over all four must stay within 1e-9.
        Type({a}, {"RO", "", "3 4", "90"});
    }
    ExpectNear(AsPline(a)->Start, {0, 5});
    ExpectNear(EndOf(a), {10, 5});
}

TEST_F(EditCmdsTest, RotateAndMirrorCopiesJoinTheOperationsOnlyWithCopyCamOps) {
    for (const bool join : {false, true}) {
        for (const bool mirror : {false, true}) {
            SCOPED_TRACE(std::to_string(join) + (mirror ? " mirror" : " rotate"));
            Restart();
            Glob.CopyCamOps = join;
            // Both commands are set to leave the original, so either branch below yields a copy as
            // the second entity.
            SetDialogCtl.RBtnRotLeave = true;
            SetDialogCtl.RBtnMirLeave = true;
            const Adresa a = Line(5);
            const int op = AddOp({a}, {});
            if (mirror) {
                Type({a}, {"MI", "", "0 0", "10 0"});
            } else {
                Type({a}, {"RO", "", "0 0", "90"});
            }
            const auto d = Drawing();
            ASSERT_EQ(d.size(), 2u);
            ExpectNear(AsPline(a)->Start, {0, 5}); // the original stays
            // The mirror axis runs along y = 0 and sends (0,5) to (0,-5); the quarter turn sends
            // it to (-5,0).
            ExpectNear(AsPline(d[1])->Start, mirror ? Osy{0, -5} : Osy{-5, 0});
            EXPECT_EQ(Parents(op), join ? (std::vector{a, d[1]}) : std::vector{a});
            EXPECT_EQ(TOpList.Cam[op].Status, join ? OpStatusSourcesEdited : OpStatusOk);
        }
    }
}

// Mirrored in place, the toolpath keeps its address and its link, but the operation must show that
// its path no longer is the one it made.
TEST_F(EditCmdsTest, MirrorMarksTheOperationWhosePathItMirrors) {
    SetDialogCtl.RBtnMirLeave = false;
    const Adresa path = Line(5, 2);
    const int op = AddOp({Line(9)}, {path});
    Type({path}, {"MI", "", "0 0", "10 0"});
    ExpectNear(AsPline(path)->Start, {0, -5});
    EXPECT_EQ(Childs(op), std::vector{path});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusPathsEdited);
}

// ---- SCALE and SIZE

TEST_F(EditCmdsTest, ProportionalScaleMovesTheSourceToTheEndAndQueues) {
    const Adresa a =
        TEnPline::RectangleAdd({0, 5}, {10, 10}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    const Adresa b = Line(8);
    const int op = AddOp({a, b}, {});
    Type({a}, {"SC", "", "0 0", "2"});
    Osy lo;
    Osy hi;
    ASSERT_TRUE(EntityOps::Envelope(a, lo, hi));
    ExpectNear(lo, {0, 10});
    ExpectNear(hi, {20, 20});
    // The scaled source moves behind b, the same reordering that Replace gives for an entity
    // standing in for itself.
    EXPECT_EQ(Parents(op), (std::vector{b, a}));
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    // Back by 1/2.
    Type({a}, {"SC", "", "0 0", "1/2"});
    ASSERT_TRUE(EntityOps::Envelope(a, lo, hi));
    ExpectNear(lo, {0, 5});
    ExpectNear(hi, {10, 10});
}

TEST_F(EditCmdsTest, TwoFactorScaleLinksTheRecordThatStandsForTheObject) {
    const Adresa rect =
        TEnPline::RectangleAdd({0, 0}, {10, 10}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa pt = nullptr;
    TEnPoint::Add({5, 5}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    // The point was just appended, so the tail of the list is its address.
    pt = TMainVars.DataEnd;
    const int op = AddOp({rect, pt}, {});
    Type({rect, pt}, {"SC", "", "0 0", "2 1"});
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 2u);
    // Whatever record now holds the rectangle, the operation names the two drawing records.
    std::vector<Adresa> got = Parents(op);
    // Sorted because only the set of links matters here, not their order.
    std::sort(got.begin(), got.end());
    std::vector<Adresa> want = d;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    Osy lo;
    Osy hi;
    ASSERT_TRUE(EntityOps::Envelope(d[0], lo, hi));
    // Factors 2 and 1 about the origin stretch x alone: the corner (10,10) goes to (20,10) and the
    // point (5,5) to (10,5).
    ExpectNear(hi, {20, 10});
    ExpectNear(AsPoint(pt)->P, {10, 5});
}

TEST_F(EditCmdsTest, ScaleAndSizeRefuseWhatHasNoResult) {
    struct Case {
        std::vector<const char*> lines;
        // The line's box has no height, so a scale or size that is fine for the square is refused
        // for it.
        bool horizontal; // a single horizontal line instead of a square
        const char* err;
    };
    // The rows cover a zero factor, text that is no number, a missing second size, two question
    // marks with nothing to derive proportions from, and zero or negative sizes. The message names
    // Y alone when only that part is at fault.
    const Case cases[] = {
        {{"SC", "", "0 0", "0"}, false, "Err:Wrong scale (0)"},
        {{"SC", "", "0 0", "x"}, false, "Err:Wrong scale (X)"},
        {{"SC", "", "0 0", "2 0"}, false, "Err:Wrong scale (2 0)"},
        {{"SC", "", "0 0", "2"}, true, "Err:Wrong mirror axis"},
        {{"SI", "", "100"}, false, "Err:wrong size"},
        {{"SI", "", "? ?"}, false, "Err:Wrong size Y (?)"},
        {{"SI", "", "0 50"}, false, "Err:Wrong size (0 50)"},
        {{"SI", "", "? -5"}, false, "Err:Wrong size Y (-5)"},
        {{"SI", "", "100 ?"}, true, "Err:Wrong mirror axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        Restart();
        const Adresa a = c.horizontal
                             ? Line(0)
                             : TEnPline::RectangleAdd({0, 0}, {10, 10}, 1, TMainVars.DataStart,
                                                      TMainVars.DataEnd);
        // A copy by value, since the command could change the record that a points to.
        const TPlineRec before = *AsPline(a);
        const int op = AddOp({a}, {});
        Select({a});
        for (const char* l : c.lines) {
            Enter(l);
        }
        EXPECT_TRUE(Idle());
        EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{c.err});
        // The drawing must hold the very same record, so a refused command may not swap in a
        // replacement either.
        ASSERT_EQ(Drawing(), std::vector{a});
        EXPECT_EQ(AsPline(a)->V.size(), before.V.size());
        ExpectNear(EndOf(a), before.V.back().P);
        EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
    }
}

TEST_F(EditCmdsTest, SizeKeepsProportionsForAQuestionMark) {
    struct Case {
        const char* size;
        Osy lo, hi;
    };
    // A 10 x 20 rectangle centred on (5, 10).
    for (const Case& c :
         {Case{"100 ?", {-45, -90}, {55, 110}}, Case{"? 50", {-7.5, -15}, {17.5, 35}},
          Case{"30 40", {-10, -10}, {20, 30}}, Case{"10 20", {0, 0}, {10, 20}}}) {
        SCOPED_TRACE(c.size);
        Restart();
        TEnPline::RectangleAdd({0, 0}, {10, 20}, 1, TMainVars.DataStart, TMainVars.DataEnd);
        const int op = AddOp({TMainVars.DataStart}, {});
        Type({TMainVars.DataStart}, {"SI", "", c.size});
        ASSERT_EQ(Drawing().size(), 1u);
        Osy lo;
        Osy hi;
        // Reads the head of the list again, as the record holding the rectangle may not be the one
        // created above.
        ASSERT_TRUE(EntityOps::Envelope(TMainVars.DataStart, lo, hi));
        ExpectNear(lo, c.lo);
        ExpectNear(hi, c.hi);
        EXPECT_EQ(Parents(op), std::vector{TMainVars.DataStart});
        // Holds for "10 20" as well, where the size does not change: the command queues the
        // operation without comparing the shapes.
        EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    }
}

} // namespace
