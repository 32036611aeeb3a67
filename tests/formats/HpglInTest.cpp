// The HPGL import: pens and layers, pen-up and pen-down paths, arcs, scaling points, and damaged
// files that must neither crash nor hang.
#include "MdfFixture.h"
#include "formats/FormatTexts.h"
#include "formats/HPIn.h"
#include "formats/UniHPGL.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "services/SetDgCfg.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>

namespace {

// One plotter step at the 80 steps per mm most tests use is 0.0125 mm, so a coordinate that is off
// by even a thousandth of a step fails.
constexpr double Tol = 1e-9;

// Each axis is held to the tolerance by itself, so a diagonal miss may be up to sqrt(2) times tol.
// The casts are there because EXPECT_NEAR works in double.
void ExpectNear(const Osy& a, const Osy& b, double tol = Tol) {
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), tol);
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), tol);
}

class HpglInTest : public MdfTest {
protected:
    void SetUp() override {
        MdfTest::SetUp();
        // The dialog keeps its scales as text. With 80 steps per mm, the 800 of a test file
        // becomes 10 mm in the drawing.
        HPInputCtl.EditXscale = "80";
        HPInputCtl.EditYscale = "80";
    }
    // The drawing hangs on the global list in TMainVars, which outlives the fixture object, so it
    // is emptied here before the base class tears down its own part.
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    // Writes the text to a file and runs the real import on it. The list and the messages are
    // emptied first, so a table of cases can call this repeatedly and see just its own result.
    // Entities returned by an earlier call are freed by the next one, so their pointers must not
    // be kept.
    std::vector<Adresa> Import(const std::string& text) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        // Binary mode keeps control bytes such as the ETX of a label, and the temporary stream
        // closes at the end of this statement, before the import opens the file.
        std::ofstream(File("in.plt"), std::ios::binary) << text;
        // A start box that no test expects as a result: a drawing from (0, 0) to (10, 10) must
        // replace it, not grow it, and a refused import must leave -7 in place.
        Min = {-7, -7};
        Max = {7, 7};
        LoadHPGL(File("in.plt"), Min, Max);
        return Drawing();
    }
    // The start and then the end of each segment, so n segments give n + 1 points. Sweep angles
    // are dropped, and the entity must be a polyline.
    static std::vector<Osy> Points(Adresa a) {
        std::vector<Osy> out{AsPline(a)->Start};
        for (const TVertex& v : AsPline(a)->V) {
            out.push_back(v.P);
        }
        return out;
    }
    Osy Min, Max;
};

TEST_F(HpglInTest, PenPathBecomesAPolylineOnThePenLayer) {
    // Two coordinate pairs after one PD make two segments of a single polyline, and 800 / 80 gives
    // the 10 mm of the expected corners.
    const auto d = Import("IN;SP1;PU0,0;PD800,0,800,800;PU;");
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0]->Kind, ekPline);
    EXPECT_EQ(d[0]->Layer, 1);
    const auto p = Points(d[0]);
    ASSERT_EQ(p.size(), 3u);
    ExpectNear(p[0], {0, 0});
    ExpectNear(p[1], {10, 0});
    ExpectNear(p[2], {10, 10});
    ExpectNear(Min, {0, 0});
    ExpectNear(Max, {10, 10});
    EXPECT_TRUE(Ui.Messages.empty());
}

// What each file makes: kind and layer of each entity, and its last point.
TEST_F(HpglInTest, CommandsAndTheirEdgeCases) {
    // Layer 68 is what a file gets with no pen chosen, or with pen 0, 9, -1 or one too large to
    // hold. Relative pairs add up: (1, 1), then 1 in x, then 1 in y, ends at (2, 2). With scaling
    // points, 100 user units span 8000 steps, so 50 units are 4000 steps or 50 mm. A trailing X
    // without its Y is dropped, which is why the file ending in ",8" stops at (1, 0) while the one
    // ending in ",80,80" reaches (1, 1).
    const struct {
        const char* Name;
        std::string Text;
        std::vector<std::pair<TEntityKind, int>> Entities;
        std::optional<Osy> LastEnd; // of the last entity
    } cases[] = {
        {"pen-down dot is a point", "PU400,400;PD;PU;", {{ekPoint, 68}}, Osy{5, 5}},
        {"SP9 is Orig", "SP9;PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"SP0 is Orig", "SP3;SP0;PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"SP; keeps the layer", "SP3;SP;PU0,0;PD80,0;", {{ekPline, 3}}, Osy{1, 0}},
        {"SP-1", "SP-1;PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"SP99999999999", "SP99999999999;PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"no SP", "PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"PD continues, SP ends",
         "SP1;PU0,0;PD80,0;PD160,0;SP2;PD240,0;",
         {{ekPline, 1}, {ekPline, 2}},
         Osy{3, 0}},
        {"a letter ends the list", "PA10,20PD;", {{ekPoint, 68}}, Osy{0.125L, 0.25L}},
        {"a lone X is dropped", "PA10PD;", {{ekPoint, 68}}, Osy{0, 0}},
        {"relative pairs", "PU80,80;PR;PD80,0,0,80;", {{ekPline, 68}}, Osy{2, 2}},
        {"unknown commands skipped", "LT;VS10;PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"number at the very end", "PU0,0;PD80,0,80,80", {{ekPline, 68}}, Osy{1, 1}},
        {"lower-case letters", "sp2;pu0,0;pd80,0;", {{ekPline, 2}}, Osy{1, 0}},
        {"scaling points and user units",
         "IP0,0,8000,8000;SC0,100,0,100;PU0,0;PD50,100;",
         {{ekPline, 68}},
         Osy{50, 100}},
        {"SC before IP changes nothing", "SC0,100,0,100;PU0,0;PD80,0;", {{ekPline, 68}}, Osy{1, 0}},
        {"SC with a zero range",
         "IP0,0,8000,8000;SC0,0,0,100;PU0,0;PD80,0;",
         {{ekPline, 68}},
         Osy{1, 0}},
        {"SC; turns the scaling off",
         "IP0,0,8000,8000;SC0,100,0,100;SC;PU0,0;PD80,0;",
         {{ekPline, 68}},
         Osy{1, 0}},
        {"10 MB without a letter", std::string(10 << 20, '7'), {}, std::nullopt},
        {"ends inside a mnemonic", "PU0,0;PD80,0;P", {{ekPline, 68}}, Osy{1, 0}},
        {"ends inside a number", "PU0,0;PD80,0,8", {{ekPline, 68}}, Osy{1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto d = Import(c.Text);
        // The loop below indexes the expected list by the entities found, so a different count has
        // to end the test here.
        ASSERT_EQ(d.size(), c.Entities.size());
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i]->Kind, c.Entities[i].first);
            EXPECT_EQ(d[i]->Layer, c.Entities[i].second);
        }
        // The case without a letter expects an empty drawing, where d.back() would be undefined;
        // its missing LastEnd skips the check.
        if (c.LastEnd) {
            const Adresa last = d.back();
            // A point has no segments, so its own position stands in for the last end.
            ExpectNear(last->Kind == ekPoint ? AsPoint(last)->P : Points(last).back(), *c.LastEnd);
        }
        EXPECT_TRUE(Ui.Messages.empty());
    }
}

// A label's text is no commands, whatever letters it holds, up to its terminator (ETX, or the
// one DT sets). Drawing commands the reader does not take are named in the log and in one
// message; the rest of the file is imported.
TEST_F(HpglInTest, LabelsAndCommandsNotReadLeaveTheRestAsDrawn) {
    // While DT has set the star, the ETX inside the first label is plain text and so is the PD99
    // after it; the bare DT brings ETX back for the second label. Two labels give one log line
    // with the count 2, and the message carries the name without the count. When adding a case,
    // mind that a digit or a letter from A to F straight after \x03 would be read as part of the
    // escape.
    const struct {
        const char* Name;
        std::string Text;
        std::size_t Polylines;
        std::vector<std::string> NotRead; // the log lines
        std::string Names;                // in the message
    } cases[] = {
        {"label text with pen commands",
         "IN;SP1;PU0,0;PD80,0;PU;LBPD 800,800 PA0,0\x03;PU160,0;PD240,0;PU;",
         2,
         {"Err:HPGL command LB not read (1)"},
         "LB"},
        {"terminator set by DT",
         "DT*;PU0,0;LBSPD10,10\x03PD99*;PD80,0;PU;DT;LBPD80,80\x03PU;",
         1,
         {"Err:HPGL command LB not read (2)"},
         "LB"},
        {"label never ended",
         "PU0,0;PD80,0;PU;LBPD800,800",
         1,
         {"Err:HPGL command LB not read (1)"},
         "LB"},
        {"circles and rectangles",
         "PU400,400;CI80;PD480,400;PU;CI40;ER80,80;",
         1,
         {"Err:HPGL command CI not read (2)", "Err:HPGL command ER not read (1)"},
         "CI, ER"},
        {"commands that draw nothing", "IN;LT;VS10;PW0.3;PU0,0;PD80,0;", 1, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Import clears the messages but not the log, and the log lines are compared as a complete
        // list below.
        LogReset();
        const auto d = Import(c.Text);
        EXPECT_EQ(d.size(), c.Polylines);
        for (Adresa a : d) {
            EXPECT_EQ(a->Kind, ekPline);
        }
        const std::vector<std::string> log = LogMessages();
        std::vector<std::string> notRead;
        // Keeps the lines that begin with this prefix, so other things the import may log do not
        // disturb the comparison. The counts in brackets are part of the comparison.
        std::copy_if(log.begin(), log.end(), std::back_inserter(notRead),
                     [](const std::string& l) { return l.rfind("Err:HPGL command", 0) == 0; });
        EXPECT_EQ(notRead, c.NotRead);
        // With no command to name there must be no message at all, not one with an empty list.
        EXPECT_EQ(Ui.Messages, c.Names.empty()
                                   ? std::vector<std::string>{}
                                   : std::vector<std::string>{MsgHpglNotRead + c.Names});
    }
}

// All cases start at (10, 0) mm on a circle of radius 10 about the origin; the relative centre
// -800,0 leads to the same place. A sweep of 270 degrees comes as two equal pieces and one of 180
// stays whole. For 1000 degrees, 1000 / 360 gives 2 full turns, so three pieces of 333.33 degrees
// are expected, ending where 280 degrees would.
TEST_F(HpglInTest, ArcsAboutAbsoluteAndRelativeCentres) {
    const struct {
        const char* Name;
        std::string Text;
        std::vector<double> AnglesDeg;
        Osy End;
    } cases[] = {
        {"270 degrees in two", "PU800,0;PD;AA0,0,270;", {135, 135}, {0, -10}},
        {"clockwise", "PU800,0;PD;AA0,0,-90;", {-90}, {0, -10}},
        {"relative centre", "PU800,0;PD;AR-800,0,90;", {90}, {0, 10}},
        {"half a turn in one", "PU800,0;PD;AA0,0,180;", {180}, {-10, 0}},
        {"over two turns in three",
         "PU800,0;PD;AA0,0,1000;",
         {1000.0 / 3, 1000.0 / 3, 1000.0 / 3},
         {10 * std::cos(1000 * M_PI / 180), 10 * std::sin(1000 * M_PI / 180)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto d = Import(c.Text);
        ASSERT_EQ(d.size(), 1u);
        ASSERT_EQ(d[0]->Kind, ekPline);
        const TPlineRec* p = AsPline(d[0]);
        ASSERT_EQ(p->V.size(), c.AnglesDeg.size());
        for (std::size_t i = 0; i < p->V.size(); ++i) {
            // Segments store their sweep in radians with its sign: positive is counter-clockwise,
            // so AA with -90 must give -pi / 2.
            EXPECT_NEAR(static_cast<double>(p->V[i].Angle), c.AnglesDeg[i] * M_PI / 180, 1e-12);
        }
        ExpectNear(p->V.back().P, c.End, 1e-9);
    }
    // The box holds the arc's far side: a half circle from (10, 0) through (0, 10).
    Import("PU800,0;PD;AA0,0,180;");
    // The two ends alone would give a box without height, as both lie on y = 0.
    ExpectNear(Min, {-10, 0});
    ExpectNear(Max, {10, 10});
}

// A sweep beyond HP-GL's clamped range is drawn as the range's limit, as a plotter draws it; a
// damaged file's sweep of billions of degrees imports at once instead of turn by turn.
TEST_F(HpglInTest, SweepBeyondTheRangeIsClampedToIt) {
    // The limits are those of a signed 16-bit number, so they differ by one between the two
    // directions: 32767 one way and 32768 the other.
    const struct {
        const char* Sweep;
        double ClampedDeg;
    } cases[] = {
        {"32767", 32767},
        {"50000", 32767},
        {"-40000", -32768},
        {"99999999999999", 32767},
        {"-99999999999999", -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sweep);
        const auto d = Import(std::string("PU800,0;PD;AA0,0,") + c.Sweep + ";");
        ASSERT_EQ(d.size(), 1u);
        ASSERT_EQ(d[0]->Kind, ekPline);
        const TPlineRec* p = AsPline(d[0]);
        // 32767 / 360 is 91.02, which makes 92 pieces of about 356.2 degrees each, so no piece
        // reaches a full turn. The negative limit also gives 92.
        const std::size_t pieces = static_cast<std::size_t>(std::fabs(c.ClampedDeg) / 360) + 1;
        ASSERT_EQ(p->V.size(), pieces);
        for (const TVertex& v : p->V) {
            EXPECT_NEAR(static_cast<double>(v.Angle), c.ClampedDeg / pieces * M_PI / 180, 1e-12);
        }
        // fmod keeps the sign of the sweep: 32767 leaves 7 degrees after 91 turns, and -32768
        // leaves -8.
        const double end = std::fmod(c.ClampedDeg, 360) * M_PI / 180;
        ExpectNear(p->V.back().P, {10 * std::cos(end), 10 * std::sin(end)}, 1e-9);
        EXPECT_TRUE(Ui.Messages.empty());
    }
}

// Each case expects exactly one message, and the entity begun before the damage stays in the
// drawing. The 5000 nines are too large even for an 80-bit long double, which ends near 1.19e4932,
// so they turn into infinity. The arc has a message of its own, since with 80 and 40 steps per mm
// a circle in steps would be an ellipse in mm.
TEST_F(HpglInTest, DamagedFilesStopWithTheirMessage) {
    const struct {
        const char* Name;
        std::string Text;
        bool UnequalScales;
        int Message;
        std::size_t Entities; // what was read before stays
    } cases[] = {
        {"malformed number", "PU0,0;PD80,0,1.2.3,4;", false, 26, 1},
        {"minus inside", "PU0,0;PD8-0,0;", false, 26, 1},
        {"AA with too few numbers", "PU80,0;PD;AA0,0;", false, 26, 1},
        {"AA without numbers", "PU80,0;PD;AA;PD0,0;", false, 26, 1},
        {"overflow to infinity", "PU0,0;PD" + std::string(5000, '9') + ",0;", false, 26, 1},
        {"arc with unequal scales", "PU0,0;PD80,0;AA0,0,90;PD0,0;", true, 27, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set in both directions on each turn, because the field keeps the value of the case
        // before.
        HPInputCtl.EditYscale = c.UnequalScales ? "40" : "80";
        const auto d = Import(c.Text);
        EXPECT_EQ(d.size(), c.Entities);
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[c.Message]});
    }
    // Unequal scales alone import as they are.
    HPInputCtl.EditYscale = "40";
    const auto d = Import("PU0,0;PD80,80;");
    ASSERT_EQ(d.size(), 1u);
    // The same 80 steps are 80 / 80 = 1 mm in x and 80 / 40 = 2 mm in y. Straight segments stay
    // straight under unequal scales, so this needs no message.
    ExpectNear(Points(d[0]).back(), {1, 2});
    EXPECT_TRUE(Ui.Messages.empty());
}

// A scale must be a number above 0 (once 0 divided by zero); nothing is read and the box
// stays as the caller gave it.
TEST_F(HpglInTest, WrongDialogValuesReadNothing) {
    // The log quotes the field's text as typed, so a zero, a negative number and a word each have
    // a line of their own.
    const struct {
        const char* X;
        const char* Y;
        const char* Log;
    } cases[] = {{"0", "80", "Err:Wrong scale X (0)"},
                 {"-5", "80", "Err:Wrong scale X (-5)"},
                 {"80", "abc", "Err:Wrong scale Y (abc)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Log);
        HPInputCtl.EditXscale = c.X;
        HPInputCtl.EditYscale = c.Y;
        EXPECT_TRUE(Import("PU0,0;PD80,0;").empty());
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[28]});
        ExpectNear(Min, {-7, -7});
        const std::vector<std::string> log = LogMessages();
        // The log is not reset between the cases, so the line is searched for anywhere in it; the
        // three texts differ, so one case cannot pass on the line of another.
        EXPECT_NE(std::find(log.begin(), log.end(), c.Log), log.end());
    }
    // Both scales are made valid again, so that the unfinished sum in the field below is the one
    // thing left to refuse.
    HPInputCtl.EditXscale = "80";
    HPInputCtl.EditYscale = "80";
    HPInputDialog.EditXdest = "1+";
    EXPECT_TRUE(Import("PU0,0;PD80,0;").empty());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[28]});
}

TEST_F(HpglInTest, MissingFileIsReported) {
    Osy mn{1, 2}, mx{3, 4};
    // Calls the import directly, as the helper would create the file first. The box goes in with
    // values of its own and must come out unchanged.
    LoadHPGL(File("none.plt"), mn, mx);
    ExpectNear(mn, {1, 2});
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[29]});
}

} // namespace

namespace {

// Plotter files of other programs: pstoedit's HPGL driver (IN;SC;, PW, truncated coordinates at
// 40 steps per mm, "EC;PG1;EC1;OE" at the end) of a 50 mm square from (20, 30) mm, and hp2xx's
// own HPGL (decimal coordinates, the pen lifted and put down again every few chords) of arcs.plt's
// half circle of radius 10 about (10, 10) with its line to (0, 0) on pen 1 and a clockwise
// quarter about (30, 10) from (30, 0) on pen 3.
TEST_F(HpglInTest, FilesOfOtherProgramsLandOnTheirGeometry) {
    HPInputCtl.EditXscale = "40";
    HPInputCtl.EditYscale = "40";
    // Truncated coordinates can lose nearly a whole step, and at 40 steps per mm that is 0.025 mm,
    // the tolerance of the first file. The decimal coordinates of the second allow 0.01 mm.
    const struct {
        const char* File;
        std::map<int, std::pair<Osy, Osy>> Boxes; // per layer
        Extended Tol;
    } cases[] = {
        {"pstoedit-square.plt", {{1, {{20, 30}, {70, 80}}}}, 0.025L},
        {"hp2xx-arcs.plt", {{1, {{0, 0}, {20, 20}}}, {3, {{20, 0}, {30, 10}}}}, 0.01L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        LoadHPGL(std::string(LUMENARCH_TEST_DATA) + "/hpgl/" + c.File, Min, Max);
        EXPECT_TRUE(Ui.Messages.empty());
        // One box per layer, joined over its entities: a pen lifted every few chords splits one
        // arc into several polylines, so their number says little, while their common box is that
        // of the arc.
        std::map<int, std::pair<Osy, Osy>> got;
        for (Adresa a : Drawing()) {
            Osy lo, hi;
            ASSERT_TRUE(EntityOps::Envelope(a, lo, hi));
            // The first entity of a layer sets the box as it is; try_emplace leaves an existing
            // box alone, and then the branch below widens it.
            auto [it, fresh] = got.try_emplace(a->Layer, std::pair{lo, hi});
            if (!fresh) {
                it->second.first = {std::min(it->second.first.x, lo.x),
                                    std::min(it->second.first.y, lo.y)};
                it->second.second = {std::max(it->second.second.x, hi.x),
                                     std::max(it->second.second.y, hi.y)};
            }
        }
        // Equal sizes here, with each expected layer found below, mean that no other layer
        // received anything.
        ASSERT_EQ(got.size(), c.Boxes.size());
        for (const auto& [layer, box] : c.Boxes) {
            SCOPED_TRACE("layer " + std::to_string(layer));
            ASSERT_EQ(got.count(layer), 1u);
            ExpectNear(got[layer].first, box.first, static_cast<double>(c.Tol));
            ExpectNear(got[layer].second, box.second, static_cast<double>(c.Tol));
        }
    }
}

} // namespace
