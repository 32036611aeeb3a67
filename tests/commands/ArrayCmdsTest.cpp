// ALIGN, RECTARR and POLARARR typed on the command line, their dialogs answered by the values
// set in ArrayDialogs() and a modal result, and the links the copies take.
#include "commands/ArrayCmds.h"

#include "commands/EditCmds.h"
#include "commands/EditCmdsFixture.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

namespace {

// The array commands run here without any window. SetUp() puts lambdas in the place of the three
// Show calls, so a test writes the dialog values into ArrayDialogs() itself and the modal result
// comes from answer.
class ArrayCmdsTest : public EditCmdsTest {
protected:
    void SetUp() override {
        EditCmdsTest::SetUp();
        TArrayDialogs& d = ArrayDialogs();
        // The lambdas capture the fixture and read answer when the command runs, so a test may
        // change it between two Type() calls.
        d.ShowAlign = [this] { return answer; };
        d.ShowArrRect = [this] { return answer; };
        d.ShowArrPolar = [this] { return answer; };
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture. They are emptied before it is destroyed,
        // otherwise a later test would call into a dead object.
        TArrayDialogs& d = ArrayDialogs();
        d.ShowAlign = nullptr;
        d.ShowArrRect = nullptr;
        d.ShowArrPolar = nullptr;
        EditCmdsTest::TearDown();
    }

    // Start points in list order, which is how the tests see the order in which copies were
    // appended. Each entity goes through AsPline(), so the drawing may hold polylines only.
    static std::vector<Osy> Starts() {
        std::vector<Osy> out;
        for (Adresa a : Drawing()) {
            out.push_back(AsPline(a)->Start);
        }
        return out;
    }

    // Modal result handed to the command. The default accepts the dialog; mrCancel stands for the
    // user backing out.
    int answer = mrOk;
};

TEST_F(ArrayCmdsTest, AlignPutsTheReferencePointOfTheEnvelopeOnThePoint) {
    // Two lines (0, 0)-(10, 0) and (0, 5)-(10, 5) aligned to (100, 100): the first one's start.
    struct Case {
        TJustify justify;
        Osy start;
    };
    // The envelope of both lines is (0, 0)-(10, 5). For MiddleCenter its reference point is (5,
    // 2.5), so the move is (95, 97.5) and the first line, which began at the origin, now starts
    // there. TopRight starts from (10, 5) and gives (90, 95).
    const Case cases[] = {
        {TJustify::BottomLeft, {100, 100}},  {TJustify::MiddleCenter, {95, 97.5}},
        {TJustify::TopRight, {90, 95}},      {TJustify::TopCenter, {95, 95}},
        {TJustify::MiddleLeft, {100, 97.5}}, {TJustify::BottomRight, {90, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(JustifyNames[static_cast<std::size_t>(c.justify)]);
        Restart();
        const Adresa a = Line(0);
        const Adresa b = Line(5);
        // Only the first line is a source of the operation. Moving it must set the operation to
        // OpStatusSourcesEdited.
        const int op = AddOp({a}, {});
        ArrayDialogs().Align.Justify = c.justify;
        Type({a, b}, {"AL", "", "100 100"});
        EXPECT_TRUE(Idle());
        ExpectNear(AsPline(a)->Start, c.start);
        // The selection moves as one body, so the second line stays 5 above the first whatever the
        // justification.
        ExpectNear(AsPline(b)->Start, {c.start.x, c.start.y + 5});
        EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
    }
}

TEST_F(ArrayCmdsTest, AlignWithEnvelopeAddsTheRectangleAroundTheMovedSelection) {
    Glob.LayerDraw = 7;
    const Adresa a = Line(0);
    const Adresa b = Line(4);
    // The envelope (0, 0)-(10, 4) has its centre at (5, 2). Bringing that to the origin shifts
    // everything by (-5, -2), hence the corners (-5, -2) and (5, 2) below.
    ArrayDialogs().Align = {TJustify::MiddleCenter, true};
    Type({a, b}, {"AL", "", "0 0"});
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 3u);
    // The rectangle is appended after the two lines and takes the current drawing layer, 7, not
    // the layer of the selection.
    const Adresa rect = d[2];
    EXPECT_EQ(rect->Layer, 7);
    Osy lo;
    Osy hi;
    ASSERT_TRUE(EntityOps::Envelope(rect, lo, hi));
    ExpectNear(lo, {-5, -2});
    ExpectNear(hi, {5, 2});
    ExpectNear(AsPline(a)->Start, {-5, -2});
}

TEST_F(ArrayCmdsTest, AlignRefusalsChangeNothing) {
    // Nothing selected with the envelope asked for: no rectangle; a non-point; a Cancel.
    const Adresa a = Line(0);
    // The flag stays set for all three attempts, so the last look at the drawing also proves that
    // neither the bad point nor the Cancel left a rectangle behind.
    ArrayDialogs().Align.AddEnvelope = true;
    Type({}, {"AL", "", "0 0"});
    EXPECT_EQ(Drawing(), std::vector{a});
    Type({a}, {"AL", "", "x"});
    // The list must match exactly, so the attempt with an empty selection logged no error of its
    // own. The typed x comes back in upper case.
    EXPECT_EQ(LinesWith("Err:"), std::vector<std::string>{"Err:Wrong pickpoint (X)"});
    answer = mrCancel;
    Type({a}, {"AL", "", "50 50"});
    EXPECT_EQ(Drawing(), std::vector{a});
    ExpectNear(AsPline(a)->Start, {0, 0});
    EXPECT_TRUE(Idle());
}

TEST_F(ArrayCmdsTest, RectArrayRunsSerpentineFromTheSecondCell) {
    const Adresa a = Line(0);
    // The fields are row count, column count, row distance and column distance, all as text: 2
    // rows 10 apart and 3 columns 20 apart.
    ArrayDialogs().ArrRect = {"2", "3", "10", "20"};
    Type({a}, {"AR", ""});
    EXPECT_TRUE(Idle());
    const std::vector<Osy> starts = Starts();
    // The first row runs from x 0 to 40, the second starts above its end and runs back to 0. The
    // order matters as well as the positions, since the entities are compared one by one.
    const std::vector<Osy> want = {{0, 0}, {20, 0}, {40, 0}, {40, 10}, {20, 10}, {0, 10}};
    ASSERT_EQ(starts.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ExpectNear(starts[i], want[i]);
    }
    for (Adresa c : Drawing()) {
        EXPECT_FALSE(EntityOps::IsSelected(c));
        EXPECT_EQ(c->Layer, 1);
    }
}

TEST_F(ArrayCmdsTest, RectArrayCountsAndDistances) {
    struct Case {
        const char* name;
        TArrRectDgCtl ctl;
        std::size_t entities; // afterwards, from one line
        const char* err;      // the refusal, or none
        Osy last;             // start of the last entity
    };
    // The serpentine decides the last entity: with 2 x 2 and distances -10 and -20 the cells are
    // (0, 0), (-20, 0), (-20, -10), (0, -10). A half rounds to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4. 1001 x 1000 makes 1001000 cells, and the refusal names the column count
    // although the limit concerns the product.
    const Case cases[] = {
        {"negative distances left and down", {"2", "2", "-10", "-20"}, 4, nullptr, {0, -10}},
        {"1 x 1 does nothing", {"1", "1", "5", "5"}, 1, nullptr, {0, 0}},
        {"2.5 rows round to 2", {"2.5", "1", "10", "0"}, 2, nullptr, {0, 10}},
        {"3.5 rows round to 4", {"3.5", "1", "10", "0"}, 4, nullptr, {0, 30}},
        {"0 rows count as 1", {"0", "2", "0", "7"}, 2, nullptr, {7, 0}},
        {"abc rows", {"abc", "2", "1", "1"}, 1, "Err:Wrong Row Count (abc)", {0, 0}},
        {"abc columns", {"2", "abc", "1", "1"}, 1, "Err:Wrong Col Count (abc)", {0, 0}},
        {"bad row distance", {"2", "2", "x", "1"}, 1, "Err:Wrong Row dist (x)", {0, 0}},
        {"bad column distance", {"2", "2", "1", "?"}, 1, "Err:Wrong Col dist (?)", {0, 0}},
        {"over a million copies",
         {"1001", "1000", "1", "1"},
         1,
         "Err:Wrong Col Count (1000)",
         {0, 0}},
        {"a count beyond rounding",
         {"1000000000000000000000", "2", "1", "1"},
         1,
         "Err:Wrong Col Count (2)",
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const Adresa a = Line(0);
        ArrayDialogs().ArrRect = c.ctl;
        Type({a}, {"AR", ""});
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Drawing().size(), c.entities);
        ExpectNear(Starts().back(), c.last);
        // An accepted array must log no error at all, and a refused one exactly its own line, so a
        // bad field is not reported twice.
        EXPECT_EQ(LinesWith("Err:"),
                  c.err ? std::vector<std::string>{c.err} : std::vector<std::string>{});
    }
}

TEST_F(ArrayCmdsTest, PolarArrayRotatesCopiesByEachIncrement) {
    const Adresa a = Line(0); // (0, 0) to (10, 0)
    // The count includes the original and the angle is the step between neighbours, not the whole
    // sweep: 4 at 90 degrees makes three copies, turned by 90, 180 and 270 degrees.
    ArrayDialogs().ArrPolar = {"4", "90"};
    Type({a}, {"AP", "", "0 0"});
    EXPECT_TRUE(Idle());
    const auto d = Drawing();
    ASSERT_EQ(d.size(), 4u);
    // Ends of the line after each step, counterclockwise around the origin, with the untouched
    // original first.
    const std::vector<Osy> ends = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    for (std::size_t i = 0; i < d.size(); ++i) {
        ExpectNear(EndOf(d[i]), ends[i]);
    }
}

TEST_F(ArrayCmdsTest, PolarArrayRefusals) {
    struct Case {
        TArrPolarDgCtl ctl;
        const char* line;
    };
    // For an unusable count, be it text or 2000000, the line looked for is the echo of what was
    // typed. A count of 1 is a valid number but leaves nothing to copy, and a bad angle has an
    // error of its own.
    const Case cases[] = {
        {{"x", "90"}, "Usr:Count:x"},
        {{"1", "90"}, "Err:no elements to array"},
        {{"3", "y"}, "Err:Wrong angle (y)"},
        {{"2000000", "1"}, "Usr:Count:2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Restart();
        const Adresa a = Line(0);
        ArrayDialogs().ArrPolar = c.ctl;
        Type({a}, {"AP", "", "0 0"});
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Drawing(), std::vector{a});
        EXPECT_EQ(LinesWith(c.line).size(), 1u);
        // A refusal must still leave through the normal end of the command, which logs this line
        // once.
        EXPECT_EQ(LinesWith("Sys:ComArrPolar End").size(), 1u);
    }
}

TEST_F(ArrayCmdsTest, ArrayCopiesJoinTheOperationsOnlyWithCopyCamOps) {
    for (const bool copyOps : {false, true}) {
        SCOPED_TRACE(copyOps ? "CopyCamOps" : "no CopyCamOps");
        Restart();
        Glob.CopyCamOps = copyOps;
        const Adresa src = Line(0);
        const Adresa path = Line(1, 2);
        const int op = AddOp({src}, {path});
        // One row of three columns adds two cells, and each cell copies both selected lines: 2 + 2
        // x 2 = 6 entities.
        ArrayDialogs().ArrRect = {"1", "3", "0", "20"};
        Type({src, path}, {"AR", ""});
        const auto d = Drawing(); // src, path, then per cell a copy of each
        ASSERT_EQ(d.size(), 6u);
        if (copyOps) {
            EXPECT_EQ(Parents(op), (std::vector{src, d[2], d[4]}));
            EXPECT_EQ(Childs(op), (std::vector{path, d[3], d[5]}));
            // Queued for its new sources: the copied paths do not mark it over that.
            EXPECT_EQ(TOpList.Cam[op].Status, OpStatusSourcesEdited);
        } else {
            EXPECT_EQ(Parents(op), std::vector{src});
            EXPECT_EQ(Childs(op), std::vector{path});
            EXPECT_EQ(TOpList.Cam[op].Status, OpStatusOk);
        }
    }
}

TEST_F(ArrayCmdsTest, PolarCopiesOfAPathMarkTheOperationPathsEdited) {
    Glob.CopyCamOps = true;
    const Adresa src = Line(0);
    const Adresa path = Line(1, 2);
    const int op = AddOp({src}, {path});
    ArrayDialogs().ArrPolar = {"3", "120"};
    // Only the path is selected, so its two copies join the children and the parents stay as they
    // were. With no new source in play the status is OpStatusPathsEdited, unlike in the test
    // above, where the copied source decides it.
    Type({path}, {"AP", "", "0 0"});
    EXPECT_EQ(Childs(op).size(), 3u);
    EXPECT_EQ(Parents(op), std::vector{src});
    EXPECT_EQ(TOpList.Cam[op].Status, OpStatusPathsEdited);
}

} // namespace
