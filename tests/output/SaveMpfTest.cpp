#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/UniGroup.h"
#include "output/OutFixture.h"
#include "output/SinumericDgState.h"
#include "output/UniSinumeric802.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class MpfTest : public OutTest {
protected:
    // Layer la gets tool Tnum, correction Dnum, named D6 with the note rough.
    static TTool& Tool(int la, int Tnum, int Dnum, std::initializer_list<TPassDef> passes) {
        TTool& t = SetTool(la, 2, passes);
        t.Tnum = Tnum;
        t.Dnum = Dnum;
        t.JmNastroje = "D6";
        t.Poznamka = "rough";
        return t;
    }
    std::filesystem::path Mpf() const { return ProgramDir / "out" / "PART1.MPF"; }
    Lines Export() const {
        SaveMPF(Mpf().string(), true);
        return ProgramLines(Mpf());
    }
    // The blocks after the first tool change ("M6" of the 802S), up to the end blocks.
    Lines Body() const {
        const Lines all = Export();
        Lines body;
        bool in = false;
        for (const std::string& l : all) {
            if (l == "G75 X0 Y0 Z0" && in) {
                break;
            }
            if (in) {
                body.push_back(l);
            }
            in = in || l == "M6";
        }
        return body;
    }
};

// The header and tool change of the 802S, with block numbers.
TEST_F(MpfTest, The802SProgramStartsWithItsElevenLines) {
    SinumericDialog.ChBoxLineCount = true;
    Tool(1, 3, 1, {{3, 2, 10, 1000}});
    AddPoint(1, {10, 20});
    const Lines lines = Export();
    const Lines start = {"%_N_PART1_MPF",
                         ";$PATH=/_N_MPF_DIR",
                         "N10 ;Lumenarch 2.5 beta 12",
                         "N20 ;Dne: 27.12.2026",
                         "N30 G90",
                         "N40 G17",
                         "N50 G54",
                         "N60 G75 X0 Y0 Z0",
                         "N70 M0",
                         "N80 T3 D1 ;D6,rough",
                         "N90 M6"};
    ASSERT_GE(lines.size(), start.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 11), start);
    const Lines log = LogMessages();
    EXPECT_EQ(log.front(), "Sys:Save MPF Start (" + Mpf().string() + ")");
    EXPECT_EQ(log.back(), "Sys:Save MPF End");
}

// The hole of the worked example: eight blocks, then the end with the spindle stopped. The
// 808D has no program name line and no reference-point blocks, and changes by "T3 M6".
TEST_F(MpfTest, TheHoleExampleOnBothControls) {
    TTool& t = Tool(1, 3, 1, {{3, 2, 10, 1000}});
    t.Chlaz = Proud;
    AddPoint(1, {10, 20});
    const Lines hole = {"S1000 M3", "G0 X10 Y20", "G0 Z1", "M8", "F120", "G1 Z-3", "G0 Z5", "M9"};
    Lines s802 = {"%_N_PART1_MPF",
                  ";$PATH=/_N_MPF_DIR",
                  ";Lumenarch 2.5 beta 12",
                  ";Dne: 27.12.2026",
                  "G90",
                  "G17",
                  "G54",
                  "G75 X0 Y0 Z0",
                  "M0",
                  "T3 D1 ;D6,rough",
                  "M6"};
    s802.insert(s802.end(), hole.begin(), hole.end());
    s802.insert(s802.end(), {"M5", "G75 X0 Y0 Z0", "M2"});
    EXPECT_EQ(Export(), s802);

    Glob.SinumVer = 1;
    Glob.SinumTChange = 1;
    SinumericDialog.ZeroPoint = 2;
    Lines s808 = {";$PATH=/_N_MPF_DIR",
                  ";Lumenarch 2.5 beta 12",
                  ";Dne: 27.12.2026",
                  "G90",
                  "G17",
                  "G56",
                  "T3 M6 ;D6,rough",
                  "D1"};
    s808.insert(s808.end(), hole.begin(), hole.end());
    s808.insert(s808.end(), {"M5", "M2"});
    EXPECT_EQ(Export(), s808);
}

// After a tool change the position is not known: a first move to X0 Y0 is written on both
// controls (the "0" texts the change used to leave made the 808D drop it).
TEST_F(MpfTest, TheFirstMoveAfterAToolChangeIsWrittenEvenToZero) {
    for (const int ver : {0, 1}) {
        Glob.SinumVer = ver;
        Tool(1, 3, 1, {{3, 2, 10, 1000}});
        AddPoint(1, {0, 0});
        const Lines lines = Export();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "G0 X0 Y0"), lines.end()) << ver;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "G0 Z1"), lines.end()) << ver;
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

TEST_F(MpfTest, HoleRetractsAndCoolant) {
    struct TCase {
        const char* Name;
        TVyjezd Retract;
        Extended Dwell;
        bool CoolantTravel;
        std::vector<TPassDef> Passes;
        Lines Expected;
    };
    const std::vector<TCase> cases = {
        {"rapid, three passes: coolant once around the hole",
         Rychloposuv,
         0,
         false,
         {{1, 2, 10, 1000}, {2, 2, 10, 1000}, {3, 2, 10, 1000}},
         {"S1000 M3", "G0 X10 Y20", "G0 Z1", "M8", "F120", "G1 Z-1", "G0 Z5", "G0 Z0", "F120",
          "G1 Z-2", "G0 Z5", "G0 Z-1", "F120", "G1 Z-3", "G0 Z5", "M9"}},
        {"at feed: only the first pass descends at rapid",
         Zapich,
         0,
         false,
         {{3, 2, 10, 1000}, {6, 2, 10, 1000}},
         {"S1000 M3", "G0 X10 Y20", "G0 Z1", "M8", "F120", "G1 Z-3", "G1 Z5", "F120", "G1 Z-6",
          "G1 Z5", "M9"}},
        {"reversed spindle, with dwells",
         Revers,
         0.5L,
         false,
         {{3, 2, 10, 1000}},
         {"S1000 M3", "G4 F0.5", "G0 X10 Y20", "G0 Z1", "M8", "F120", "G1 Z-3", "M5", "G4 F0.5",
          "S1000 M4", "G4 F0.5", "G1 Z5", "M5", "G4 F0.5", "S1000 M3", "G4 F0.5", "M9"}},
        {"tapping cycle",
         CyklG63,
         0,
         false,
         {{3, 2, 10, 1000}},
         {"S1000 M3", "G0 X10 Y20", "G0 Z1", "M8", "F120", "G63 Z-3", "M4", "G63 Z5", "M3", "M9"}},
        {"coolant over the traverses: switched by the layer, not by the hole",
         Rychloposuv,
         0,
         true,
         {{3, 2, 10, 1000}},
         {"M8", "S1000 M3", "G0 X10 Y20", "G0 Z1", "F120", "G1 Z-3", "G0 Z5", "M9", "M5"}},
    };
    for (const TCase& c : cases) {
        TTool& t = Tool(1, 3, 1, {});
        int k = 1;
        for (const TPassDef& p : c.Passes) {
            t.Pruchod[k++] = {p.Depth, p.Zapich, p.Posuv, p.Otacky};
        }
        t.Chlaz = Proud;
        t.VyjezdZapichem = c.Retract;
        t.VretTime = c.Dwell;
        t.ChlazPrejezd = c.CoolantTravel;
        AddPoint(1, {10, 20});
        Lines body = Body();
        if (!c.CoolantTravel) {
            ASSERT_FALSE(body.empty()) << c.Name;
            EXPECT_EQ(body.back(), "M5") << c.Name;
            body.pop_back();
        }
        EXPECT_EQ(body, c.Expected) << c.Name;
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

// A tapping tool machines holes only: a polyline inside a group refuses the export before
// anything is written; the same layer hidden is not examined.
TEST_F(MpfTest, ATappingLayerWithAPathRefusesTheExport) {
    TTool& t = Tool(2, 3, 1, {{3, 2, 10, 1000}});
    t.VyjezdZapichem = Revers;
    Tool(1, 1, 1, {{1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    AddPoint(2, {5, 5});
    Adresa sq = EntNewPline(2, {0, 0}, {{0, {10, 0}}, {0, {10, 10}}});
    ListAppend(EntNewGroup(2, sq, sq, 1), TMainVars.DataStart, TMainVars.DataEnd);
    SaveMPF(Mpf().string(), true);
    EXPECT_FALSE(std::filesystem::exists(Mpf()));
    EXPECT_EQ(Ui.Messages, Lines{Msg[62] + "2" + Msg[63]});
    EXPECT_EQ(Ui.Messages.front(), "Export error: závitování - hladina T2neobsahuje jenom body");
    EXPECT_EQ(LogMessages(),
              (Lines{"Sys:Save MPF Start (" + Mpf().string() + ")",
                     "Err:Thread cuting layer must be only points (La:2)", "Sys:Save MPF End"}));

    Glob.TabLayer[2].Show = false;
    Ui.Messages.clear();
    SaveMPF(Mpf().string(), true);
    EXPECT_TRUE(std::filesystem::exists(Mpf()));
    EXPECT_TRUE(Ui.Messages.empty());
}

// T0 is no tool and D0 no offset on these controls: a written layer with either refuses the
// export; a hidden one does not count.
TEST_F(MpfTest, AToolNumberOrCorrectionOfZeroRefusesTheExport) {
    for (const auto& [tnum, dnum] : std::vector<std::pair<int, int>>{{0, 1}, {3, 0}}) {
        Tool(1, 1, 1, {{1, 2, 10, 1000}});
        Tool(4, tnum, dnum, {{1, 2, 10, 1000}});
        AddPoint(1, {0, 0});
        AddPoint(4, {5, 5});
        Ui.Messages.clear();
        SaveMPF(Mpf().string(), true);
        EXPECT_FALSE(std::filesystem::exists(Mpf()));
        EXPECT_EQ(Ui.Messages, Lines{"Export error: hladina T4 má nástroj T0 nebo korekci D0"});
        const Lines log = LogMessages();
        EXPECT_EQ(log[log.size() - 2], "Err:Tool or correction number 0 (La:4)");
        Glob.TabLayer[4].Show = false;
        SaveMPF(Mpf().string(), true);
        EXPECT_TRUE(std::filesystem::exists(Mpf()));
        std::filesystem::remove(Mpf());
        Glob.TabLayer[4].Show = true;
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

// Layers with one tool key share the tool: no change between them, a program stop instead
// when asked for; a new key changes the tool, the running spindle stopped first.
TEST_F(MpfTest, ToolChangesAndProgramStopsBetweenLayers) {
    Glob.SinumTChange = 1;
    Tool(1, 3, 1, {{1, 2, 10, 1000}});
    TTool& same = Tool(2, 3, 1, {{1, 2, 10, 1000}});
    same.JmNastroje = "other name";
    Tool(3, 4, 2, {{1, 2, 10, 2000}});
    AddPoint(1, {0, 0});
    AddPoint(2, {1, 0});
    AddPoint(3, {2, 0});
    const auto between = [&](const Lines& l, const std::string& from, const std::string& to) {
        const auto a = std::find(l.begin(), l.end(), from);
        const auto b = std::find(a, l.end(), to);
        return a == l.end() || b == l.end() ? Lines{"missing"} : Lines(a + 1, b);
    };
    for (const auto& [use, type, stop] : std::vector<std::tuple<bool, int, std::string>>{
             {false, 0, ""}, {true, 0, "M0"}, {true, 1, "M1"}}) {
        SinumericDialog.ChBoxProgStop = use;
        Glob.SinumProgStopType = type;
        const Lines l = Export();
        Lines expected = {"G0 Z1", "F120", "G1 Z-1", "G0 Z5"};
        if (!stop.empty()) {
            expected.push_back(stop);
        }
        EXPECT_EQ(between(l, "G0 X0 Y0", "G0 X1 Y0"), expected) << stop;
        EXPECT_EQ(between(l, "G0 X1 Y0", "T4 D2 ;D6,rough"),
                  (Lines{"G0 Z1", "F120", "G1 Z-1", "G0 Z5", "M5", "G75 X0 Y0 Z0"}))
            << stop;
        EXPECT_EQ(std::count(l.begin(), l.end(), "M6"), 2);
        EXPECT_EQ(l.back(), "M2");
    }
}

TEST_F(MpfTest, NumbersHaveAtMostThreeDecimals) {
    const std::vector<std::pair<Extended, const char*>> cases = {{2, "2"},
                                                                 {10, "10"},
                                                                 {1.5L, "1.5"},
                                                                 {-0.25L, "-0.25"},
                                                                 {0.0004L, "0"},
                                                                 {-0.0004L, "0"},
                                                                 {0.0006L, "0.001"},
                                                                 {123.4567L, "123.457"},
                                                                 {-7.1006L, "-7.101"},
                                                                 {100.1L, "100.1"},
                                                                 {0, "0"}};
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(FormatMpfNumber(v), text) << static_cast<double>(v);
    }
}

TEST_F(MpfTest, BlockNumbersFollowTheIncrementText) {
    struct TCase {
        const char* Text;
        std::int64_t Incr;
    };
    for (const TCase& c : std::vector<TCase>{
             {"10", 10}, {"1.5", 0}, {"abc", 0}, {"0", 0}, {"-5", -5}, {"", 0}, {"7x", 0}}) {
        EXPECT_EQ(MpfBlockIncrement(c.Text), c.Incr) << c.Text;
    }
    // A counter past 32 bits numbers on.
    TMpfDialect d;
    d.BlockIncr = 10;
    d.BlockNo = 4294967290LL;
    d.Block("G90");
    d.Block("");
    d.Block("G17");
    EXPECT_EQ(d.Text, "N4294967300 G90\r\nN4294967310 G17\r\n");
    // Numbering off: no numbers at all.
    SinumericDialog.ChBoxLineCount = true;
    SinumericDialog.EditInkrement = "1.5";
    Tool(1, 3, 1, {{1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    for (const std::string& l : Export()) {
        EXPECT_NE(l.front(), 'N') << l;
    }
}

// Only a comment loses its end at 39 characters; an arc that does not fit goes as chords that
// do; any other block that does not fit refuses the export.
TEST_F(MpfTest, BlocksFitIntoThirtyNineCharacters) {
    SinumericDialog.ChBoxLineCount = true;
    SinumericDialog.EditInkrement = "100";
    Glob.SinumTChange = 1;
    TTool& t = Tool(1, 3, 1, {{1, 2, 10, 1000}});
    t.JmNastroje = "end mill six mm";
    t.Poznamka = "roughing the pocket";
    AddPoint(1, {0, 0});
    const Lines l = Export();
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[8], "N700 T3 D1 ;end mill six mm,roughing th");

    TMpfDialect d;
    d.BlockIncr = 10;
    d.BlockNo = 90;
    const Osy C{11123.456L, 1123.456L};
    const Extended R = 12.345L;
    // "N100 G2 X11111.111 Y1123.456 I-12.345 J0" would be 40 characters.
    d.Arc({C.x + R, C.y}, {C.x - R, C.y}, -Pi);
    const Lines chords = [&] {
        std::ofstream(ProgramDir / "chords.mpf", std::ios::binary) << d.Text;
        return ProgramLines(ProgramDir / "chords.mpf");
    }();
    const Extended q = (R - 0.01L) / R;
    const auto n = static_cast<std::size_t>(std::trunc(Pi / (2 * std::acos(q)))) + 1;
    ASSERT_EQ(chords.size(), n);
    for (const std::string& c : chords) {
        EXPECT_LE(c.size(), MpfBlockLength) << c;
        EXPECT_NE(c.find(" G1 X"), std::string::npos) << c;
    }
    EXPECT_NE(chords.back().find("G1 X11111.111 Y1123.456"), std::string::npos);
    EXPECT_TRUE(d.Failed.empty());

    TMpfDialect plain;
    plain.Arc({C.x + R, C.y}, {C.x - R, C.y}, -Pi);
    EXPECT_EQ(plain.Text, "G2 X11111.111 Y1123.456 I-12.345 J0\r\n");

    d.Block("G1 X123456789.123 Y123456789.123 Z-1.5");
    d.Block("M2");
    EXPECT_EQ(d.Failed, "G1 X123456789.123 Y123456789.123 Z-1.5");
    EXPECT_EQ(d.Text.find("M2"), std::string::npos);
}

TEST_F(MpfTest, ABlockThatCannotFitLeavesTheTargetAsItWas) {
    SinumericDialog.ChBoxLineCount = true;
    Tool(1, 3, 1, {{1, 2, 10, 1000}});
    AddPoint(1, {12345678901.123L, 12345678901.123L});
    std::ofstream(Mpf(), std::ios::binary) << "old";
    SaveMPF(Mpf().string(), true);
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(Mpf(), kept));
    EXPECT_EQ(kept, "old");
    EXPECT_EQ(Ui.Messages, Lines{"Export error: blok delší než 39 znaků: G0 X12345678901.123 "
                                 "Y12345678901.123"});
    const Lines log = LogMessages();
    EXPECT_EQ(log[log.size() - 2], "Err:Block longer than 39 characters (G0 X12345678901.123 "
                                   "Y12345678901.123)");
}

// A line break in the name or note must not split the tool block; a long name with ";" and
// Czech letters is cut by characters, and written in the code page.
TEST_F(MpfTest, ToolNamesStayOnTheirBlock) {
    TTool& t = Tool(1, 3, 1, {{1, 2, 10, 1000}});
    t.JmNastroje = "  D6\r\nmill ";
    t.Poznamka = "rough\tnote";
    AddPoint(1, {0, 0});
    Lines l = Export();
    EXPECT_NE(std::find(l.begin(), l.end(), "T3 D1 ;D6  mill,rough note"), l.end());

    t.JmNastroje = "Fréza; čelní šestimilimetrová, žlutá řada ěščřžýáíé 12345678";
    l = Export();
    const auto block = std::find_if(l.begin(), l.end(),
                                    [](const std::string& s) { return s.rfind("T3 D1", 0) == 0; });
    ASSERT_NE(block, l.end());
    EXPECT_EQ(*block, "T3 D1 ;Fréza; čelní šestimilimetrová, ž");
    std::string raw;
    ASSERT_TRUE(ReadWholeFile(Mpf(), raw));
    EXPECT_NE(raw.find(Utf8ToAnsi("T3 D1 ;Fréza; čelní šestimilimetrová, ž\r\n")),
              std::string::npos);
}

// An arc of radius 0.001 mm, which a control refuses, goes as the line to its end; one of
// 0.01 mm stays an arc.
TEST_F(MpfTest, AnArcBelowAControlsSmallestRadiusGoesAsItsChord) {
    TMpfDialect d;
    d.XY(false, {3, -0.001L});
    d.Arc({3, -0.001L}, {3.001L, 0}, Pi / 2);
    d.Arc({3.001L, 0}, {3.011L, 0.01L}, -Pi / 2);
    EXPECT_EQ(d.Text, "G1 X3 Y-0.001\r\nG1 X3.001 Y0\r\nG2 X3.011 Y0.01 I0.01 J0\r\n");
}

TEST_F(MpfTest, SpindleCoolantAndArcEmitters) {
    TMpfDialect d;
    d.Spindle(0, 1);     // nothing was running: no "M5"
    d.Spindle(1000, 0);  // "S1000 M3"
    d.Spindle(1000, 2);  // the same speed: no block, no dwell
    d.Spindle(-500, 2);  // "S500 M4", "G4 F2"
    d.Spindle(0, 0);     // "M5"
    d.Coolant(Zadne, 0); // off already: nothing
    d.Coolant(Proud, 0);
    d.Coolant(Proud, 1.5L);
    d.Coolant(Vzduch, 0);
    d.Coolant(Zadne, 3);
    d.Feed(true, 2);
    d.Feed(false, 10.5L);
    EXPECT_EQ(d.Text, "S1000 M3\r\nS500 M4\r\nG4 F2\r\nM5\r\nM8\r\nM8\r\nG4 F1.5\r\nM7\r\nM9\r\n"
                      "F120\r\nF630\r\n");

    TMpfDialect a;
    a.XY(false, {10, 0});
    a.Arc({10, 0}, {0, 10}, Pi / 2);
    a.Arc({0, 10}, {0, 10}, -Pi / 2);            // ends where the tool stands: nothing
    a.HelixArc({0, 10, 0}, {0, 10, -1}, Pi / 2); // the same, though Z differs
    a.HelixArc({0, 10, 0}, {-10, 0, -1}, Pi / 2);
    a.XYZ(true, {-10, 0, -1}); // all three texts as written: nothing
    EXPECT_EQ(a.Text, "G1 X10 Y0\r\nG3 X0 Y10 I-10 J0\r\nG3 X-10 Y0 Z-1 I0 J-10\r\n");

    // Chords: a chord error of at least the radius makes one chord, to the computed end.
    TMpfDialect c;
    c.ArcToLines = true;
    c.ArcErr = 20;
    c.Arc({10, 0}, {-10, 0}, Pi);
    EXPECT_EQ(c.Text, "G1 X-10 Y0\r\n");
    c.ArcErr = 0.01L;
    c.HelixArc({-10, 0, 0}, {10, 0, -2}, Pi);
    const Extended q = (10 - 0.01L) / 10;
    const auto n = static_cast<long long>(std::trunc(Pi / (2 * std::acos(q)))) + 1;
    EXPECT_EQ(std::count(c.Text.begin(), c.Text.end(), '\n'), n + 1);
    EXPECT_NE(c.Text.find("G1 X10 Y0 Z-2\r\n"), std::string::npos);
}

// The corner rule in the three modes, as one table: each row a call and what every mode writes.
TEST_F(MpfTest, CornerRuleInTheThreeModes) {
    struct TCall {
        const char* Name;
        bool Force;
        Extended In, Out;
        const char* Written[3];
    };
    const std::vector<TCall> calls = {
        {"forced 90-degree corner", true, 0, Pi / 2, {"G60", "G60", "G64"}},
        {"corner in exact stop", false, Pi / 2, Pi, {"", "", ""}},
        {"smooth vertex", false, Pi, Pi + 0.01L, {"G64", "G60", "G64"}},
        {"smooth again", false, Pi, Pi, {"", "", ""}},
        {"end of the path, continuous", false, Pi, -10, {"G60", "G60", "G64"}},
        {"end again: the state stays", false, Pi, -10, {"G60", "G60", "G64"}},
        {"corner from continuous", false, 0, Pi / 2, {"G60", "G60", "G64"}},
        {"end of the path, exact", false, 0, -10, {"", "", ""}},
        {"forced smooth vertex", true, 0, 2 * Pi - 0.01L, {"G64", "G60", "G64"}},
        {"forced smooth in continuous", true, 0, 0, {"G64", "G60", "G64"}},
    };
    for (int mode = 0; mode < 3; ++mode) {
        TMpfDialect d;
        d.StopMode = mode;
        for (const TCall& c : calls) {
            d.Text.clear();
            d.PathMode(c.Force, c.In, c.Out);
            const std::string w = c.Written[mode];
            EXPECT_EQ(d.Text, w.empty() ? "" : w + "\r\n") << c.Name << ", mode " << mode;
        }
    }
}

// Polylines: coolant around the whole object when it is closed, around every pass when open;
// a retract at feed means no rapid descent and a "G1" retract; the vertical plunge stops
// exactly before the first side and the corners need no further block.
TEST_F(MpfTest, PolylinePassesCoolantAndPathModes) {
    TTool& t = Tool(1, 3, 1, {{1, 2, 10, 1000}, {2, 2, 10, 1000}});
    t.Chlaz = Proud;
    AddSquare(1, {0, 0}, 10);
    EXPECT_EQ(Body(), (Lines{"S1000 M3",  "G0 X0 Y0", "G0 Z1", "M8",        "F120",
                             "G1 Z-1",    "F600",     "G60",   "G1 X10 Y0", "G1 X10 Y10",
                             "G1 X0 Y10", "G1 X0 Y0", "G0 Z5", "G0 Z0",     "F120",
                             "G1 Z-2",    "F600",     "G60",   "G1 X10 Y0", "G1 X10 Y10",
                             "G1 X0 Y10", "G1 X0 Y0", "G0 Z5", "M9",        "M5"}));
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    t.VyjezdZapichem = Zapich;
    AddPline(1, {0, 0}, {{0, {10, 0}}});
    EXPECT_EQ(Body(), (Lines{"S1000 M3", "G0 X0 Y0", "M8", "F120", "G1 Z-1", "F600", "G1 X10 Y0",
                             "G1 Z5", "M9", "G0 X0 Y0", "M8", "F120", "G1 Z-2", "F600", "G1 X10 Y0",
                             "G1 Z5", "M9", "M5"}));
}

// 3-D polylines: a rectangle at one depth stops exactly once; a straight chain runs as one
// path and stops exactly before and after its last segment.
TEST_F(MpfTest, SpacePathModes) {
    Tool(1, 3, 1, {{1, 2, 10, 1000}});
    AddSpace(1, {0, 0, -1},
             {{0, {10, 0, -1}}, {0, {10, 10, -1}}, {0, {0, 10, -1}}, {0, {0, 0, -1}}});
    EXPECT_EQ(Body(), (Lines{"S1000 M3", "G0 X0 Y0", "G0 Z1", "F120", "G1 Z-1", "F600", "G60",
                             "G1 X10 Y0", "G1 X10 Y10", "G1 X0 Y10", "G1 X0 Y0", "G0 Z5", "M5"}));
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    AddSpace(1, {0, 0, -1}, {{0, {10, 0, -1}}, {0, {20, 0, -1}}, {0, {30, 0, -1}}});
    EXPECT_EQ(Body(), (Lines{"S1000 M3", "G0 X0 Y0", "G0 Z1", "F120", "G1 Z-1", "F600", "G64",
                             "G1 X10 Y0", "G1 X20 Y0", "G60", "G1 X30 Y0", "G60", "G0 Z5", "M5"}));
}

// The helix of a milled hole stops exactly on its straight moves and runs its arcs as a path.
TEST_F(MpfTest, HoleHelixStopsExactlyOnItsStraightMoves) {
    TTool& t = Tool(1, 3, 1, {{1, 2, 10, 1000}});
    TToolPlunge& pl = t.Material.Zapich[pkPoint];
    pl.Method = pmHeli;
    pl.SpiralPitch = 1;
    pl.SpiralRad = 2;
    pl.SpiralRadPercent = false;
    pl.SpiralDownStep = true;
    pl.SpiralLeft = true;
    AddPoint(1, {0, 0});
    const Lines b = Body();
    const auto at = [&](const std::string& s) { return std::find(b.begin(), b.end(), s); };
    ASSERT_NE(at("G60"), b.end());
    EXPECT_EQ(*(at("G60") + 1), "G1 X1 Y0");
    EXPECT_EQ(*(at("G60") + 2), "G64");
    EXPECT_EQ(std::count(b.begin(), b.end(), "G60"), 2);
    const auto back = std::find(at("G64"), b.end(), "G60");
    ASSERT_NE(back, b.end());
    EXPECT_EQ(*(back + 1), "G1 X0 Y0");
    EXPECT_EQ(std::count_if(b.begin(), b.end(),
                            [](const std::string& s) { return s.rfind("G3 ", 0) == 0; }),
              4);
}

// The ramp's debug comment is a block like any other: numbered.
TEST_F(MpfTest, RampCommentIsANumberedBlock) {
    MainForm.Debug = true;
    SinumericDialog.ChBoxLineCount = true;
    TTool& t = Tool(1, 3, 1, {{1, 2, 10, 1000}});
    t.Material.Zapich[pkOpen].Method = pmRamp;
    t.Material.Zapich[pkOpen].RampAngle = 10;
    AddPline(1, {0, 0}, {{0, {50, 0}}});
    const Lines l = Export();
    const auto c = std::find_if(l.begin(), l.end(), [](const std::string& s) {
        return s.find("; první sestup") != std::string::npos;
    });
    ASSERT_NE(c, l.end());
    EXPECT_EQ(c->rfind("N", 0), 0u) << *c;
    MainForm.Debug = false;
}

} // namespace

namespace {

// The contour helix and its finish stop exactly before their first segments (the corner rule,
// forced there); the corners of the square then need no further block.
TEST_F(MpfTest, ContourHelixAndFinishFollowTheCornerRule) {
    TTool& t = Tool(1, 3, 1, {{1, 2, 10, 1000}});
    t.Material.Zapich[pkOpen].Method = pmHeli;
    t.Material.Zapich[pkCont].SpiralAngle = 5;
    AddSquare(1, {0, 0}, 10);
    const Lines b = Body();
    // One lap (a descent of 2 over a lap that drops 40 tan 5 degrees, about 3.5), then the finish.
    EXPECT_EQ(std::count(b.begin(), b.end(), "G60"), 2);
    EXPECT_EQ(std::count(b.begin(), b.end(), "G64"), 0);
    const auto first = std::find(b.begin(), b.end(), "G60");
    ASSERT_NE(first, b.end());
    EXPECT_EQ(*(first - 1), "F120");
    EXPECT_EQ((first + 1)->rfind("G1 X10 Y0 Z", 0), 0u) << *(first + 1);
    const auto second = std::find(first + 1, b.end(), "G60");
    ASSERT_NE(second, b.end());
    EXPECT_EQ(*(second - 1), "F600");
}

} // namespace
