// The HPGL export: the plotter file line by line, the pen table and its files, the dialog's
// handlers, its failures, and the files read back by our own import and by hp2xx.
#include "MdfFixture.h"
#include "formats/HPIn.h"
#include "formats/HPOut.h"
#include "formats/HpglNum.h"
#include "formats/UniHPGL.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "model/UniSpace.h"
#include "services/SetDgCfg.h"
#include "support/Hp2xxJudge.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// The raw bytes, with CR LF left as it is in the file. A file that cannot be opened gives an empty
// string, just as an empty file does, so tests about a file's absence ask the file system instead.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HpglOutTest : public MdfTest {
protected:
    void SetUp() override {
        MdfTest::SetUp();
        // A hidden layer writes no pen, so all layers start visible whatever the table held
        // before.
        for (TLayer& l : Glob.TabLayer) {
            l.Show = true;
        }
        Scale("80", "80");
    }
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    // Steps per mm as the text of the dialog's fields, so that a test can also pass something that
    // is no number.
    static void Scale(const std::string& x, const std::string& y) {
        HPOutputCtl.EditXscale = x;
        HPOutputCtl.EditYscale = y;
    }
    // A segment with the sweep 0 is straight. The entity is appended to the drawing, which owns it
    // from then on.
    static Adresa Line(std::uint8_t layer, Osy a, Osy b) {
        return Add(EntNewPline(layer, a, {{0, b}}));
    }
    static Adresa Pline(std::uint8_t layer, Osy start, std::vector<TVertex> v) {
        return Add(EntNewPline(layer, start, std::move(v)));
    }
    // The file's lines: each must end with CR LF.
    static std::vector<std::string> LinesOf(const std::string& file) {
        const std::string b = Bytes(file);
        std::vector<std::string> out;
        std::size_t at = 0;
        // Each turn takes the text up to the next CR LF and moves past both bytes, so the position
        // ends at the size of the file only if the file closes with a line end. A lone LF would
        // stay inside its line and fail the comparison with the expected text.
        for (std::size_t e; (e = b.find("\r\n", at)) != std::string::npos; at = e + 2) {
            out.push_back(b.substr(at, e - at));
        }
        EXPECT_EQ(at, b.size()) << "text after the last CR LF";
        return out;
    }
    // Passing false writes the selected entities alone. The messages are cleared first, so that a
    // check after the call sees those of this export.
    std::vector<std::string> Export(bool all = true) {
        Ui.Messages.clear();
        SaveHPGL(File(Name), all);
        return LinesOf(File(Name));
    }
    // Row 0 of the table holds the headers, so the first text goes to row 1, which is pen 1.
    // Columns count from 1 as well, one for each file, and rows beyond those given keep what they
    // had.
    static void Cells(int column, std::vector<std::string> rows) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            HPOutputDialog.Cells[static_cast<std::size_t>(column)][r + 1] = rows[r];
        }
    }
    // A member and not a constant, because one test aims the export at a directory that does not
    // exist.
    std::string Name = "part.plt";
};

// What precedes the first chord of the quarter circle: the opening, pen 1, and the move to its
// start at (10, 0) mm, which is 800 steps.
const std::vector<std::string> QuarterChordsPrefix = {"PU;", "SP1;", "PU;", "PA800,0;", "PD;"};

TEST_F(HpglOutTest, FilesOfTheTableEdgeCases) {
    const Extended r10 = 10;
    // Whole files are compared, so these tables also fix the framing: one PU at the top, SP and PU
    // for each pen, then for each stroke a PA to its start, PD, its segments and a PU.
    const struct {
        const char* Name;
        std::function<void()> Make;
        std::vector<std::string> Lines;
    } cases[] = {
        {"one line on T1",
         [] {
             Line(1, {0, 0}, {10, 5});
         },
         {"PU;", "SP1;", "PU;", "PA0,0;", "PD;", "PA800,400;", "PU;"}},
        {"a line joined to the previous end adds only its PA",
         [] {
             Line(1, {0, 0}, {10, 5});
             Line(1, {10, 5}, {20, 5});
         },
         {"PU;", "SP1;", "PU;", "PA0,0;", "PD;", "PA800,400;", "PA1600,400;", "PU;"}},
        {"ends that meet only in whole steps join too",
         [] {
             Line(1, {0, 0}, {10, 5});
             // 10.004 mm is 800.32 steps and rounds to 800, the step where the first line ended,
             // so the pen stays down although the drawing has a small gap.
             Line(1, {10.004L, 5}, {20, 5});
         },
         {"PU;", "SP1;", "PU;", "PA0,0;", "PD;", "PA800,400;", "PA1600,400;", "PU;"}},
        {"a point on T2 is a dot",
         [] {
             Add(EntNewPoint(2, {1, 1}));
         },
         {"PU;", "SP2;", "PU;", "PA80,80;", "PD;", "PU;"}},
        {"quarter circle as an arc",
         [r10] {
             // The centre in AA is in steps, but the sweep is in degrees and keeps a decimal even
             // when it is whole: 90.0.
             Pline(1, {r10, 0}, {{HalfPi, {0, r10}}});
         },
         {"PU;", "SP1;", "PU;", "PA800,0;", "PD;", "AA0,0,90.0;", "PU;"}},
        {"sweeps with twelve decimals",
         [] {
             // The end is computed on the circle about the origin, so the centre comes out as 0,0.
             // In the second polyline pi / 5.4 is 180 / 5.4 = 33.333 degrees, which shows where
             // the decimals stop.
             Pline(1, {10, 0}, {{-45.5L * Pi / 180, PolarOsy({0, 0}, 10, -45.5L * Pi / 180)}});
             Pline(3, {10, 0}, {{Pi / 5.4L, PolarOsy({0, 0}, 10, Pi / 5.4L)}});
         },
         {"PU;", "SP1;", "PU;", "PA800,0;", "PD;", "AA0,0,-45.5;", "PU;", "SP3;", "PU;", "PA800,0;",
          "PD;", "AA0,0,33.333333333333;", "PU;"}},
        {"an arc centred on the pen position is left out",
         [] {
             // 0.001 mm is 0.08 steps, so the start, the centre and the end of the half circle all
             // round to 0,0. An AA there would have no radius, and the file goes straight on to
             // the line's end at 400,0.
             Pline(1, {0.001L, 0}, {{Pi, {-0.001L, 0}}, {0, {5, 0}}});
         },
         {"PU;", "SP1;", "PU;", "PA0,0;", "PD;", "PA400,0;", "PU;"}},
        {"pens in row order, each layer by its pen",
         [] {
             // Added as layer 8, 3, 3 but written as pen 3, 3, 8: the table's rows decide the
             // order of the pens, and within one pen the drawing's order holds.
             Add(EntNewPoint(8, {0, 1}));
             Add(EntNewPoint(3, {0, 2}));
             Add(EntNewPoint(3, {0, 3}));
         },
         {"PU;", "SP3;", "PU;", "PA0,160;", "PD;", "PU;", "PA0,240;", "PD;", "PU;", "SP8;", "PU;",
          "PA0,80;", "PD;", "PU;"}},
        {"every pen starts with a move, even where the last one ended",
         [] {
             // Both dots lie on the same step. On a single pen such a start would join the
             // previous stroke, but the position does not carry over a change of pen.
             Add(EntNewPoint(1, {1, 1}));
             Add(EntNewPoint(2, {1, 1}));
         },
         {"PU;", "SP1;", "PU;", "PA80,80;", "PD;", "PU;", "SP2;", "PU;", "PA80,80;", "PD;", "PU;"}},
        {"a group's children by their own layers",
         [] {
             // The group itself is on layer 68, which the table does not list, and its children
             // are still written by pens 2 and 5.
             Adresa first = nullptr;
             Adresa last = nullptr;
             ListAppend(EntNewPoint(2, {1, 0}), first, last);
             ListAppend(EntNewPoint(5, {2, 0}), first, last);
             Add(EntNewGroup(68, first, last, 2));
         },
         {"PU;", "SP2;", "PU;", "PA80,0;", "PD;", "PU;", "SP5;", "PU;", "PA160,0;", "PD;", "PU;"}},
        {"a 3-D polyline as its horizontal segments",
         [] {
             // The first segment stays at height -1 and is written; the second goes down to -2 and
             // leaves no line in the file.
             Add(EntNewSpace(4, {0, 0, -1}, {{0, {1, 0, -1}}, {0, {2, 0, -2}}}));
         },
         {"PU;", "SP4;", "PU;", "PA0,0;", "PD;", "PA80,0;", "PU;"}},
        {"a hidden layer writes no pen",
         [] {
             Add(EntNewPoint(1, {1, 1}));
             Add(EntNewPoint(2, {2, 2}));
             Glob.TabLayer[1].Show = false;
         },
         {"PU;", "SP2;", "PU;", "PA160,160;", "PD;", "PU;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // The last case hides a layer, and the table of layers is not part of the drawing that was
        // just emptied, so it has to be restored separately.
        for (TLayer& l : Glob.TabLayer) {
            l.Show = true;
        }
        c.Make();
        EXPECT_EQ(Export(), c.Lines);
        EXPECT_TRUE(Ui.Messages.empty());
    }
}

// Half a step at 80 steps per mm: 0.00625 mm, so each chord of the radius-10 arc spans at most
// 2 arccos(0.999375) = 0.0707 rad and the quarter needs 23 of them.
TEST_F(HpglOutTest, ArcsAsChordsWithinHalfAStep) {
    Pline(1, {10, 0}, {{HalfPi, {0, 10}}});
    // Expects the prefix, one PA for each chord and a closing PU, so the line before the last is
    // the arc's end. Without a tolerance the circle check is left out: it divides both axes by 80,
    // which suits equal scales only.
    const auto check = [&](const char* why, std::size_t chords, const std::string& end,
                           std::optional<Extended> tol) {
        SCOPED_TRACE(why);
        const std::vector<std::string> l = Export();
        // Ends the check on a wrong count before the lines are indexed from the back and compared
        // with the prefix.
        ASSERT_EQ(l.size(), QuarterChordsPrefix.size() + chords + 1);
        EXPECT_TRUE(std::equal(QuarterChordsPrefix.begin(), QuarterChordsPrefix.end(), l.begin()));
        EXPECT_EQ(l[l.size() - 2], end);
        EXPECT_EQ(l.back(), "PU;");
        EXPECT_EQ(std::count_if(l.begin(), l.end(),
                                [](const std::string& s) { return s.rfind("AA", 0) == 0; }),
                  0);
        if (!tol) {
            return;
        }
        // Every chord end lies on the circle, within the step's own rounding.
        for (std::size_t i = QuarterChordsPrefix.size(); i + 1 < l.size(); ++i) {
            long x = 0;
            long y = 0;
            ASSERT_EQ(std::sscanf(l[i].c_str(), "PA%ld,%ld;", &x, &y), 2) << l[i];
            EXPECT_NEAR(std::hypot(x / 80.0, y / 80.0), 10, *tol) << l[i];
        }
    };
    HPOutputDialog.ChBoxExplodeArc = true;
    // Rounding moves each coordinate by at most half a step, 0.00625 mm, so a chord end can be off
    // the circle by that times sqrt(2), about 0.0088 mm.
    check("the box ticked", 23, "PA0,800;", 0.00625 * std::sqrt(2.0) + 1e-9);
    HPOutputDialog.ChBoxExplodeArc = false;
    Scale("80", "40");
    // Half a step is then 1 / (2 sqrt(3200)) mm: 0.00884, so fewer chords.
    const double tol = 1 / (2 * std::sqrt(3200.0));
    // With the box not ticked, the unequal scales alone must turn the arc into chords. One chord
    // spans 2 arccos(0.999116) = 0.0841 rad, and 1.5708 / 0.0841 = 18.7 rounds up to 19. The end
    // is then 10 mm times 40 in y.
    const double step = 2 * std::acos((10 - tol) / 10);
    check("unequal scales", static_cast<std::size_t>(HalfPi / step) + 1, "PA0,400;", std::nullopt);
}

TEST_F(HpglOutTest, StepInformationHeaderComesFirst) {
    Line(1, {0, 0}, {1, 0});
    HPOutputDialog.ChBoxInfoToPlt = true;
    const std::vector<std::string> l = Export();
    ASSERT_GE(l.size(), 6u);
    // The five header lines stand before the usual opening PU. The scales are written with a
    // decimal, and 0.00625 equals half a step in mm, 1 / 160.
    EXPECT_EQ(
        std::vector<std::string>(l.begin(), l.begin() + 6),
        (std::vector<std::string>{"NX0;", "NY0;", "KX80.0;", "KY80.0;", "ES0.00625;", "PU;"}));
}

// tan 10 deg = 0.176327: the point (0, 10) mm goes to x = 141.06 steps.
TEST_F(HpglOutTest, SkewShearsXAndWritesArcsAsChords) {
    Add(EntNewPoint(1, {0, 10}));
    Pline(2, {10, 0}, {{HalfPi, {0, 10}}});
    HPOutputDialog.EditPexlin = "10";
    const std::vector<std::string> l = Export();
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[3], "PA141,800;");
    EXPECT_EQ(std::count_if(l.begin(), l.end(),
                            [](const std::string& s) { return s.rfind("AA", 0) == 0; }),
              0);
    // The quarter's last chord ends at (0, 10) mm, sheared as the point was.
    const auto sp2 = std::find(l.begin(), l.end(), "SP2;");
    ASSERT_NE(sp2, l.end());
    // The start lies at y = 0, where the shear moves nothing.
    EXPECT_EQ(*(sp2 + 2), "PA800,0;");
    EXPECT_EQ(l[l.size() - 2], "PA141,800;");
    // From SP2 to the end there are SP, PU, PA and PD, then the 23 chords of an unskewed quarter,
    // then the closing PU: the skew does not change the number of chords.
    EXPECT_EQ(static_cast<std::size_t>(l.end() - sp2), 4u + 23 + 1);
    // A skew that is no number counts as none.
    HPOutputDialog.EditPexlin = "abc";
    // Without the shear the same point is back at x = 0, and the export still goes through.
    EXPECT_EQ(Export()[3], "PA0,800;");
}

TEST_F(HpglOutTest, ColumnsBecomeFilesWithTheirLetter) {
    Add(EntNewPoint(1, {1, 0}));
    Add(EntNewPoint(9, {2, 0}));
    Add(EntNewPoint(20, {3, 0}));
    // Fills the table column by column, so row r of column c holds layer 8 * (c - 1) + r. Layer 9
    // is then pen 1 of the second file, and layer 20 is row 4 of the third, which explains the SP4
    // in partC.
    HPOutDgFillTab();
    HPOutputDialog.ChBoxOnlyOne = false;
    SaveHPGL(File(Name), true);
    EXPECT_EQ(LinesOf(File("partA.plt")),
              (std::vector<std::string>{"PU;", "SP1;", "PU;", "PA80,0;", "PD;", "PU;"}));
    EXPECT_EQ(LinesOf(File("partB.plt")),
              (std::vector<std::string>{"PU;", "SP1;", "PU;", "PA160,0;", "PD;", "PU;"}));
    EXPECT_EQ(LinesOf(File("partC.plt")),
              (std::vector<std::string>{"PU;", "SP4;", "PU;", "PA240,0;", "PD;", "PU;"}));
    // With a file for each column the plain name is not used, and a column whose layers hold
    // nothing leaves no empty file behind.
    for (const char* none : {"part.plt", "partD.plt", "partH.plt"}) {
        EXPECT_FALSE(std::filesystem::exists(File(none))) << none;
    }
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(HpglOutTest, OneFileTakesTheFirstColumnThatWrites) {
    Add(EntNewPoint(1, {1, 0}));
    Add(EntNewPoint(10, {2, 0}));
    Add(EntNewPoint(17, {3, 0}));
    // The cleared table makes column 1 empty, so layer 1 has no pen. Column 2 is the first with
    // something to write and takes the file under its plain name; column 3 is then passed over
    // although its layer has a point.
    HPOutDgDelTab();
    Cells(2, {"T10"});
    Cells(3, {"T17"});
    EXPECT_EQ(Export(), (std::vector<std::string>{"PU;", "SP1;", "PU;", "PA160,0;", "PD;", "PU;"}));
    EXPECT_FALSE(std::filesystem::exists(File("partB.plt")));
    EXPECT_FALSE(std::filesystem::exists(File("partC.plt")));
}

TEST_F(HpglOutTest, NothingToWriteWritesNoFile) {
    const struct {
        const char* Name;
        std::function<void()> Make;
    } cases[] = {
        {"empty drawing", [] {}},
        {"only layers off the table",
         [] {
             Add(EntNewPoint(9, {1, 1}));
         }},
        {"only hidden layers",
         [] {
             Add(EntNewPoint(2, {1, 1}));
             Glob.TabLayer[2].Show = false;
         }},
        {"cells that name no tool layer",
         [] {
             Add(EntNewPoint(65, {1, 1}));
             // The point's own layer is named in the first row, yet the table's layers end at 64,
             // so no pen takes it. The other rows do not name a layer either.
             Cells(1, {"T65", "Mat", "t2", "T02", " T2", ""});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // A case may rewrite the cells, so the dialog's state and its starting table are rebuilt
        // before each Make and not after it.
        HPOutputDialog = THPOutputState{};
        HPOutDgStartTable();
        c.Make();
        Ui.Messages.clear();
        SaveHPGL(File(Name), true);
        EXPECT_FALSE(std::filesystem::exists(File(Name)));
        EXPECT_TRUE(Ui.Messages.empty());
    }
}

// EXPORTSEL: only the selected top-level entities; a pen whose layer holds entities still gets
// its lines when none of them is selected.
TEST_F(HpglOutTest, SelectionOnly) {
    Add(EntNewPoint(1, {1, 0}));
    Adresa b = Add(EntNewPoint(2, {2, 0}));
    EXPECT_EQ(Export(false), (std::vector<std::string>{"PU;", "SP1;", "PU;", "SP2;", "PU;"}));
    // Selecting the point on layer 2 adds its stroke to pen 2, while pen 1 keeps its bare SP and
    // PU.
    b->Flags |= FlagSelected;
    EXPECT_EQ(Export(false), (std::vector<std::string>{"PU;", "SP1;", "PU;", "SP2;", "PU;",
                                                       "PA160,0;", "PD;", "PU;"}));
}

TEST_F(HpglOutTest, RefusedScalesWriteNothing) {
    Add(EntNewPoint(1, {1, 1}));
    // When both scales are wrong the log names X, as the last case shows.
    const struct {
        const char* X;
        const char* Y;
        const char* Log;
    } cases[] = {
        {"abc", "80", "Err:Wrong scale X (abc)"},
        {"0", "80", "Err:Wrong scale X (0)"},
        {"80", "-40", "Err:Wrong scale Y (-40)"},
        {"-80", "-80", "Err:Wrong scale X (-80)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Log);
        // The log must hold this case alone, because its last line is checked too.
        LogReset();
        Scale(c.X, c.Y);
        Ui.Messages.clear();
        SaveHPGL(File(Name), true);
        EXPECT_FALSE(std::filesystem::exists(File(Name)));
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[MsgNumberNotSaved]});
        const std::vector<std::string> log = LogMessages();
        EXPECT_NE(std::find(log.begin(), log.end(), c.Log), log.end());
        // A refused export still closes its log entry, so this line has to come after the error.
        EXPECT_EQ(log.back(), "Sys:Save HPGL End");
    }
}

// Steps beyond 32 bits stop the export before anything is written: the old file stays.
TEST_F(HpglOutTest, StepsBeyond32BitsLeaveTheTargetUntouched) {
    // In mm this is 26843545.6. The largest 32-bit step is 2^31 - 1, so this is the first positive
    // step that does not fit.
    const Extended beyond = 2147483648.0L / 80; // exactly 2^31 steps
    const struct {
        const char* Name;
        std::function<void()> Make;
    } cases[] = {
        {"a point",
         [=] {
             Add(EntNewPoint(1, {beyond, 0}));
         }},
        {"a negative vertex",
         [=] {
             // On the negative side -2^31 itself still fits, so the vertex goes 1 mm, or 80 steps,
             // further.
             Line(1, {0, 0}, {0, -beyond - 1});
         }},
        {"an arc's centre",
         [=] {
             // Both ends fit easily. A chord of 1 mm with a sweep of 1e-8 rad has a radius of
             // about 1e8 mm, which puts the centre some 8e9 steps away, and AA has to write that
             // centre.
             Pline(1, {0, 0}, {{1e-8L, {1, 0}}});
         }},
        {"on a later pen",
         [=] {
             // The first pen's lines would all fit. The old file must survive even so, which means
             // it may not be replaced pen by pen.
             Add(EntNewPoint(1, {1, 1}));
             Add(EntNewPoint(2, {1, beyond * 2}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        c.Make();
        std::ofstream(File(Name), std::ios::binary) << "old";
        Ui.Messages.clear();
        SaveHPGL(File(Name), true);
        EXPECT_EQ(Bytes(File(Name)), "old");
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[MsgNumberNotSaved]});
        const std::vector<std::string> log = LogMessages();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& s) {
            return s.rfind("Err:FAILED Save HPGL, a coordinate", 0) == 0;
        }));
    }
    // The last step that fits is written.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // The largest and the smallest 32-bit number in one point, so both ends of the range are
    // covered by a single line.
    Add(EntNewPoint(1, {2147483647.0L / 80, -2147483648.0L / 80}));
    EXPECT_EQ(Export()[3], "PA2147483647,-2147483648;");
}

TEST_F(HpglOutTest, TargetNotWrittenShowsOneMessage) {
    Add(EntNewPoint(1, {1, 1}));
    // The directory is not there, so the file cannot be created, whatever the drawing holds.
    Name = "missing/part.plt";
    Ui.Messages.clear();
    SaveHPGL(File(Name), true);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[MsgNotWritten]});
    // A failed export must not leave its temporary file in the program's directory.
    EXPECT_FALSE(std::filesystem::exists(ProgramDir / "TEMP.$$$"));
}

TEST(HpglNumTest, StepsRoundHalfToEvenWithin32Bits) {
    // The halves are chosen so that scaling is exact: 1.25 mm at 2 steps per mm is 2.5 and goes
    // down to 2, while 0.75 mm is 1.5 and goes up to 2. At the lower limit -26843545.6 mm is
    // exactly -2^31, and a hundredth of a mm more rounds to a step that no longer fits. Infinity
    // and NaN are refused in the same way.
    const struct {
        Extended Mm, PerMm;
        std::optional<long> Steps;
    } cases[] = {
        {10, 80, 800},
        {0.25L, 2, 0}, // half a step goes to the even 0
        {0.75L, 2, 2},
        {1.25L, 2, 2},
        {-0.25L, 2, 0},
        {-0.75L, 2, -2},
        {26843545.5875L, 80, 2147483647},
        {-26843545.6L, 80, -2147483648L},
        {26843545.6L, 80, std::nullopt},
        {-26843545.61L, 80, std::nullopt},
        {std::numeric_limits<Extended>::infinity(), 80, std::nullopt},
        {std::numeric_limits<Extended>::quiet_NaN(), 80, std::nullopt},
        {1e300L, 80, std::nullopt},
    };
    for (const auto& c : cases) {
        // A marker value: on refusal the output has to stay as it was, so 12345 is also what the
        // failing cases expect.
        long s = 12345;
        const bool ok = HpglSteps(c.Mm, c.PerMm, s);
        EXPECT_EQ(ok, c.Steps.has_value()) << static_cast<double>(c.Mm);
        EXPECT_EQ(s, c.Steps.value_or(12345)) << static_cast<double>(c.Mm);
    }
    EXPECT_EQ(HpglPa(0, -15), "PA0,-15;");
}

// ---- The dialog's handlers.

TEST_F(HpglOutTest, DialogTableHandlers) {
    // Before the dialog is shown, column 1 already holds T1 to T8 and the second column is empty.
    EXPECT_EQ(HPOutputDialog.Cells[1][1], "T1");
    EXPECT_EQ(HPOutputDialog.Cells[1][8], "T8");
    EXPECT_EQ(HPOutputDialog.Cells[2][1], "");
    // Showing the dialog writes the headers: the files along row 0 and the pens down column 0,
    // with the corner left empty.
    HPOutDgShow();
    EXPECT_EQ(HPOutputDialog.Cells[1][0], "File_A");
    EXPECT_EQ(HPOutputDialog.Cells[8][0], "File_H");
    EXPECT_EQ(HPOutputDialog.Cells[0][1], "SP1");
    EXPECT_EQ(HPOutputDialog.Cells[0][8], "SP8");
    EXPECT_EQ(HPOutputDialog.Cells[0][0], "");
    HPOutDgFillTab();
    EXPECT_EQ(HPOutputDialog.Cells[1][1], "T1");
    EXPECT_EQ(HPOutputDialog.Cells[2][1], "T9");
    EXPECT_EQ(HPOutputDialog.Cells[2][8], "T16");
    EXPECT_EQ(HPOutputDialog.Cells[8][8], "T64");
    HPOutDgDelTab();
    for (std::size_t c = 1; c <= 8; ++c) {
        for (std::size_t r = 1; r <= 8; ++r) {
            EXPECT_EQ(HPOutputDialog.Cells[c][r], "");
        }
    }
    EXPECT_EQ(HPOutputDialog.Cells[3][0], "File_C"); // the headers stay
    HPOutputDialog.ChBoxExplodeArc = true;
    HPOutputDialog.ChBoxOnlyOne = false;
    HPOutDgClose();
    const std::vector<std::string> log = LogMessages();
    // The handlers above are called in the order of these four lines, and the last one reports the
    // dialog's settings as changed just before it: Arcs:lines comes from the ticked box.
    EXPECT_EQ(
        std::vector<std::string>(log.end() - 4, log.end()),
        (std::vector<std::string>{"Sys:HpglOutDg Open", "Usr:AutoFill table", "Usr:Delete table",
                                  "Sys:HpglOutDg Close (StepInfo:false Arcs:lines "
                                  "OneFile:false Steps/mm X:80 Steps/mm Y:80"}));
    // A cell counts only as a capital T and a number from 1 to 64, with no leading zero, sign,
    // blank or other text. Anything else gives 0, which stands for no layer.
    for (const auto& [cell, layer] : std::vector<std::pair<std::string, int>>{{"T1", 1},
                                                                              {"T64", 64},
                                                                              {"T65", 0},
                                                                              {"T0", 0},
                                                                              {"T01", 0},
                                                                              {"t1", 0},
                                                                              {"T", 0},
                                                                              {"T1 ", 0},
                                                                              {"", 0},
                                                                              {"T1x", 0},
                                                                              {"T-1", 0}}) {
        EXPECT_EQ(HPOutDgCellLayer(cell), layer) << cell;
    }
}

// ---- Read back.

// Export then import at the same scale gives the geometry back within half a step; entities
// that join end to start come back as one polyline, as the pen stayed down.
TEST_F(HpglOutTest, ImportGivesTheDrawingBack) {
    // This polyline ends at (20, 20), where the next line on the same layer starts, so four
    // entities go out and three come back. The line's end 25.003 is 2000.24 steps and returns as
    // 25.
    Pline(1, {0.01L, 0.02L}, {{0, {10, 0}}, {HalfPi, {20, 10}}, {0, {20, 20}}});
    Line(1, {20, 20}, {5, 25.003L});
    Pline(2, {-5, -5}, {{-Pi, {-15, -5}}});
    Add(EntNewPoint(3, {7, 7}));
    const Extended halfStep = 1.0L / 160;
    SaveHPGL(File(Name), true);
    // Without this the import would be judged together with the entities it was written from.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // The import has scale fields of its own, separate from the export's, and the sizes return
    // unchanged only if both are the same.
    HPInputCtl.EditXscale = "80";
    HPInputCtl.EditYscale = "80";
    Osy mn, mx;
    LoadHPGL(File(Name), mn, mx);
    const std::vector<Adresa> d = Drawing();
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(d[0]->Kind, ekPline);
    EXPECT_EQ(d[0]->Layer, 1);
    const TPlineRec& a = *AsPline(d[0]);
    const std::vector<std::pair<Extended, Osy>> want = {
        {0, {10, 0}}, {HalfPi, {20, 10}}, {0, {20, 20}}, {0, {5, 25}}};
    EXPECT_NEAR(static_cast<double>(a.Start.x), 0.0125, 1e-9); // 0.01 mm is 0.8 steps: 1 step
    EXPECT_NEAR(static_cast<double>(a.Start.y), 0.025, 1e-9);
    ASSERT_EQ(a.V.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // The sweep is written in degrees with many decimals, so it is held to 1e-9, while the
        // positions may move by half a step.
        EXPECT_NEAR(static_cast<double>(a.V[i].Angle), static_cast<double>(want[i].first), 1e-9);
        EXPECT_NEAR(static_cast<double>(a.V[i].P.x), static_cast<double>(want[i].second.x),
                    static_cast<double>(halfStep));
        EXPECT_NEAR(static_cast<double>(a.V[i].P.y), static_cast<double>(want[i].second.y),
                    static_cast<double>(halfStep));
    }
    ASSERT_EQ(d[1]->Kind, ekPline);
    EXPECT_EQ(d[1]->Layer, 2);
    ASSERT_EQ(AsPline(d[1])->V.size(), 1u);
    // A clockwise half circle keeps its sign and comes back as one segment.
    EXPECT_NEAR(static_cast<double>(AsPline(d[1])->V[0].Angle), -Pi, 1e-9);
    EXPECT_NEAR(static_cast<double>(AsPline(d[1])->V[0].P.x), -15, 1e-9);
    ASSERT_EQ(d[2]->Kind, ekPoint);
    EXPECT_EQ(d[2]->Layer, 3);
    EXPECT_NEAR(static_cast<double>(AsPoint(d[2])->P.x), 7, 1e-9);
}

// ---- hp2xx reads every file at its true size, 40 steps per mm.

constexpr Extended JudgeScale = 40;
constexpr Extended JudgePrint = 0.01L; // the picture's coordinates have two decimals
// hp2xx draws an AA arc in chords of HP-GL's default chord angle, 5 degrees.
constexpr Extended PlotterChordAngle = 5 * Pi / 180;

// One stretch with the pen down. A dot has a single point, and so the length 0.
struct TExpectStroke {
    int Pen = 0;
    std::vector<Osy> Points;
};

Extended Length(const std::vector<Osy>& p) {
    Extended s = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        s += Dist(p[i - 1], p[i]);
    }
    return s;
}

// Widens the box it is given and does not reset it, so several strokes can be gathered into one.
// The caller starts with a lower corner of 1e300 and an upper one of -1e300, which the first point
// replaces.
void Box(const std::vector<Osy>& p, Osy& mn, Osy& mx) {
    for (const Osy& q : p) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
}

// What the pens must draw, worked out from the drawing: the arcs as chords of the writer's
// half-step rule, or as the plotter's 5-degree chords of an AA; a stroke goes on while the next
// polyline starts on the previous end in whole steps.
std::vector<TExpectStroke> ExpectedStrokes(bool arcsAsChords) {
    const Extended tol = 1 / (2 * JudgeScale);
    std::vector<TExpectStroke> out;
    for (int pen = 1; pen <= HpPens; ++pen) {
        // Pens are walked in row order, like the writer does, and only the first column counts. A
        // cell that names no layer gives 0, and the test below then skips all entities.
        const std::uint8_t layer = HPOutDgCellLayer(HPOutputDialog.Cells[1][pen]);
        bool first = true;
        Osy last;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            if (a->Layer != layer || layer == 0) {
                continue;
            }
            const Osy start = a->Kind == ekPoint ? AsPoint(a)->P : AsPline(a)->Start;
            // The comparison is made in whole steps, because the writer joins strokes after
            // rounding and not by exact coordinates.
            const auto steps = [](const Osy& p) {
                return std::pair{RoundHalfEven(p.x * JudgeScale), RoundHalfEven(p.y * JudgeScale)};
            };
            if (first || steps(start) != steps(last)) {
                out.push_back({pen, {start}});
            }
            // From here on the last position is valid for this pen; the next pen starts over and
            // so opens a new stroke even at the same place.
            first = false;
            last = start;
            if (a->Kind != ekPline) {
                continue;
            }
            std::vector<Osy>& pts = out.back().Points;
            for (const TVertex& v : AsPline(a)->V) {
                if (!IsStraight(v.Angle)) {
                    const TArcGeom g = ArcGeomOf(last, v.P, v.Angle);
                    // A chord of angle s leaves the arc by R * (1 - cos(s / 2)); setting this
                    // equal to half a step gives the angle used here.
                    const Extended step =
                        arcsAsChords ? 2 * std::acos((g.R - tol) / g.R) : PlotterChordAngle;
                    // The writer divides the arc into equal chords, while the plotter takes full
                    // 5-degree steps and a shorter last one: pi / 7 is 25.7 degrees, so five full
                    // chords and one of 0.7.
                    const long n = arcsAsChords
                                       ? static_cast<long>(std::fabs(v.Angle) / step) + 1
                                       : static_cast<long>(std::ceil(std::fabs(v.Angle) / step));
                    // The start is already in the list and the end is added below from the vertex
                    // itself, so just the points in between are computed. Both forms carry the
                    // sign of the sweep.
                    for (long k = 1; k < n; ++k) {
                        const Extended at =
                            arcsAsChords ? v.Angle * k / n : std::copysign(step * k, v.Angle);
                        pts.push_back(PolarOsy(g.C, g.R, g.S + at));
                    }
                }
                pts.push_back(v.P);
                last = v.P;
            }
        }
    }
    return out;
}

class HpglJudgeTest : public HpglOutTest {
protected:
    // Exports at 40 steps per mm, lets hp2xx draw the file, and compares its strokes with the
    // expected ones in order. Length and box are compared and not single points, so the two sides
    // need not have the same number of points.
    void Judge(bool arcsAsChords) {
        Scale("40", "40");
        HPOutputDialog.ChBoxExplodeArc = arcsAsChords;
        SaveHPGL(File(Name), true);
        const THp2xxVerdict v = JudgeHpgl(File(Name), ProgramDir);
        if (!v.Available) {
            // Returns from this helper alone, so a test should have nothing to check after calling
            // it.
            GTEST_SKIP() << "hp2xx cannot be had";
        }
        EXPECT_EQ(v.ExitCode, 0);
        for (const std::string& e : v.ErrorLines) {
            ADD_FAILURE() << "hp2xx: " << e;
        }
        const std::vector<TExpectStroke> want = ExpectedStrokes(arcsAsChords);
        // Per pen: the square and the two arcs with their joined line; the circle and its
        // centre; the two arcs and the dot.
        ASSERT_EQ(want.size(), 6u);
        // The loop below indexes both lists together, so their sizes must agree first.
        ASSERT_EQ(v.Strokes.size(), want.size());
        // hp2xx moves the lower-left corner of the pen-down strokes to (0, 0).
        Osy wantMin{1e300L, 1e300L}, wantMax{-1e300L, -1e300L};
        // The corner has to come from all strokes together, since hp2xx shifts the whole picture
        // once and not each stroke.
        for (const TExpectStroke& s : want) {
            Box(s.Points, wantMin, wantMax);
        }
        // 0.01 mm for the printed decimals and half a step, 0.0125 mm, for the rounding in the
        // file: 0.0225 mm in all.
        const Extended tol = JudgePrint + 1 / (2 * JudgeScale);
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("stroke " + std::to_string(i));
            EXPECT_EQ(v.Strokes[i].Pen, want[i].Pen);
            EXPECT_NEAR(static_cast<double>(Length(v.Strokes[i].Points)),
                        static_cast<double>(Length(want[i].Points)), static_cast<double>(tol));
            Osy gMin{1e300L, 1e300L}, gMax{-1e300L, -1e300L};
            Osy eMin{1e300L, 1e300L}, eMax{-1e300L, -1e300L};
            Box(v.Strokes[i].Points, gMin, gMax);
            Box(want[i].Points, eMin, eMax);
            for (const auto& [got, exp] : {std::pair{gMin, eMin}, std::pair{gMax, eMax}}) {
                // The expected corner is shifted by the picture's lower-left corner, while the one
                // from hp2xx is already measured from there.
                EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(exp.x - wantMin.x),
                            static_cast<double>(tol));
                EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(exp.y - wantMin.y),
                            static_cast<double>(tol));
            }
        }
    }
    // Lines, arcs of both turns, a full circle as two halves, a dot and joined polylines on
    // three pens, away from the origin.
    static void Drawing() {
        // In this class the function hides the Drawing() with which other tests list the entities.
        // The square closes at (20, 30) and the arcs start at (45, 25), so they form a second
        // stroke, which the line from (15, 55) then continues.
        Pline(1, {20, 30}, {{0, {70, 30}}, {0, {70, 80}}, {0, {20, 80}}, {0, {20, 30}}});
        Pline(1, {45, 25}, {{Pi, {45, 85}}, {-HalfPi, {15, 55}}});
        Line(1, {15, 55}, {10, 60});
        // Two half turns about (125, 55) with radius 25. The dot on the centre lies apart from the
        // circle's end at (100, 55), so it is a stroke of its own.
        Pline(2, {100, 55}, {{Pi, {150, 55}}, {Pi, {100, 55}}});
        Add(EntNewPoint(2, {125, 55}));
        Pline(3, {5, 10}, {{Pi / 3, {12.5, 10}}, {-Pi / 7, {20.025L, 12.3L}}});
        Add(EntNewPoint(3, {5.3L, 9.875L}));
    }
};

TEST_F(HpglJudgeTest, Hp2xxDrawsTheArcsAsAA) {
    Drawing();
    // With equal scales and the box not ticked the arcs stay AA commands, and the chords are those
    // hp2xx makes.
    Judge(false);
}

TEST_F(HpglJudgeTest, Hp2xxDrawsTheArcsAsChords) {
    Drawing();
    // Here the chords come from the export, and hp2xx sees nothing but straight moves.
    Judge(true);
}

} // namespace
