#include "mainwin/Main.h"
#include "model/Geom.h"
#include "output/OutFixture.h"
#include "output/UniGcode.h"
#include "tools/ToolFileText.h"

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct TStyleCut {
    const char* Cfg; // dialect lines besides no A word
    Lines Cut;       // after the cutting feed of 10, up to the retract
};

class SaveNcTest : public OutTest {
protected:
    // The drawing's program in each dialect: its cut as the case says.
    void ExpectCuts(const std::vector<TStyleCut>& cases) const {
        for (const TStyleCut& c : cases) {
            SCOPED_TRACE(c.Cfg);
            WritePlainCfg(std::string("SouradniceA=''\r\n") + c.Cfg);
            const Lines body = Body();
            const auto feed = std::find(body.begin(), body.end(), "F10.0");
            ASSERT_NE(feed, body.end());
            EXPECT_EQ(Lines(feed + 1, body.end() - 2), c.Cut);
        }
    }
};

TEST_F(SaveNcTest, NoDialectFileAndNothingShownGivesTheSevenLineProgram) {
    for (TLayer& l : Glob.TabLayer) {
        l.Show = false;
    }
    AddSquare(1, {0, 0}, 10);
    Glob.JmSouboru = "sign(1)";
    const Lines lines = Export();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::string("N1 ;Vytvoreno programem Lumenarch ") + ProgramVersion);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("N2 ;Datum .+"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("N3 ;Cas .+"))) << lines[2];
    EXPECT_EQ(lines[3], "N4 ;Zdrojovy soubor sign(1)");
    EXPECT_EQ(lines[4], "N5 G90 ;Absolutni souradnice");
    EXPECT_EQ(lines[5], "N6 G17 ;Pracovni rovina XY");
    EXPECT_EQ(lines[6], "N7 M30 ;Konec programu");
    const Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Err:FAILED Load Gcode CFG, file not exist (" +
                            (ProgramDir / "Gcode.cfg").string() + ")"),
              log.end());
    EXPECT_EQ(log.front(), "Sys:Save NC Start (" + Target().string() + ")");
    EXPECT_EQ(log.back(), "Sys:Save NC End");
}

// The default dialect: tool change, spindle, coolant, rapid with the A word, plunge and cut.
TEST_F(SaveNcTest, DefaultDialectWritesToolChangeSpindleRapidAndPlunge) {
    TTool& t = SetTool(1, 2, {{1, 2, 10, 12000}});
    t.JmNastroje = "T12 fréza";
    t.Chlaz = Proud;
    AddSquare(1, {0, 0}, 10);
    const Lines lines = Export();
    const Lines expected = {"N7 T12;T12 fréza",
                            "N8 M6;Nasadit nastroj",
                            "N9 S12000 ",
                            "N10 M3 ",
                            "N11 M8 ",
                            "N12 G0 X0.000 Y0.000 A0.000",
                            "N13 G0 Z1.000",
                            "N14 F2.0;zapich",
                            "N15 G1 Z-1.000",
                            "N16 F10.0;posuv",
                            "N17 G1 X10.000 Y0.000",
                            "N18 G1 X10.000 Y10.000",
                            "N19 G1 X0.000 Y10.000",
                            "N20 G1 X0.000 Y0.000",
                            "N21 G0 Z5.000",
                            "N22 M9 ",
                            "N23 M5 ",
                            "N24 M30 ;Konec programu"};
    ASSERT_EQ(lines.size(), 6 + expected.size());
    EXPECT_EQ(Lines(lines.begin() + 6, lines.end()), expected);
}

TEST_F(SaveNcTest, ToolNumbersComeFromTnumTheNameOrTheLayer) {
    struct TCase {
        const char* Name;
        int Tnum, Dnum, Layer;
        const char* T;
        const char* D;
    };
    const std::vector<TCase> cases = {
        {"T12 end mill", 0, 0, 1, "T12", "D12"},
        {"Mill 6", 0, 0, 5, "T5", "D5"},
        {"Tx3", 0, 0, 2, "T2", "D2"},
        {"t7", 0, 0, 3, "T3", "D3"},
        {"T05", 0, 0, 4, "T05", "D05"},
        {"T9", 4, 0, 6, "T4", "D6"},
        {"Mill", 0, 8, 7, "T7", "D8"},
    };
    WritePlainCfg("KorekceNastroje='D'\r\nSouradniceA=''\r\n");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        TTool& t = SetTool(c.Layer, 2, {{1, 2, 10, 1000}});
        t.JmNastroje = c.Name;
        t.Tnum = c.Tnum;
        t.Dnum = c.Dnum;
        AddPoint(c.Layer, {1, 1});
        const Lines body = Body();
        ASSERT_GE(body.size(), 3u);
        EXPECT_EQ(body[0], c.T);
        EXPECT_EQ(body[1], "M6");
        EXPECT_EQ(body[2], c.D);
    }
}

TEST_F(SaveNcTest, ToolChangeStylesAndTemplates) {
    AddPoint(1, {1, 1});
    SetTool(1, 2, {{1, 2, 10, 1000}}).JmNastroje = "T3 drill";
    { std::ofstream(ProgramDir / "change.txt") << "M0 (check tool)\r\nG43 H3\n"; }
    struct TCase {
        int Style;
        bool Template;
        Lines Head;
    };
    const std::vector<TCase> cases = {
        {0, false, {"T3(T3 drill)", "M6(Nasadit nastroj)", "D3"}},
        {0, true, {"T3(T3 drill)", "M0 (check tool)", "G43 H3", "S1000 "}},
        {1, true, {"T3 M6(T3 drill)", "D3", "M0 (check tool)", "G43 H3", "S1000 "}},
        {2, false, {"M6(Nasadit nastroj)", "T3(T3 drill)", "D3", "S1000 "}},
        {3, false, {"M6 T3", "D3", "S1000 "}},
        {7, false, {"S1000 "}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Style);
        WriteCfg("CislovaniRadku=''\r\nOddelovacKomentare='('\r\nUkonceniKomentare=')'\r\n"
                 "KorekceNastroje='D'\r\nStylVymeny='" +
                 std::to_string(c.Style) + "'\r\n" + (c.Template ? "Vymena='change.txt'\r\n" : ""));
        const Lines all = Export();
        ASSERT_GE(all.size(), 6 + c.Head.size());
        EXPECT_EQ(Lines(all.begin() + 6, all.begin() + 6 + static_cast<long>(c.Head.size())),
                  c.Head);
    }
}

// A dialect file and a header template saved with a UTF-8 byte-order mark (as editors may): the
// dialect's first key counts, and the template's first line reaches the program without the
// mark, which LinuxCNC refuses as a bad character; the program had it in its header.
TEST_F(SaveNcTest, AByteOrderMarkIsNoPartOfADialectOrTemplateFile) {
    const std::string bom = "\xEF\xBB\xBF";
    AddPoint(1, {1, 1});
    SetTool(1, 2, {{1, 2, 10, 1000}}).JmNastroje = "T3";
    {
        std::ofstream(ProgramDir / "Gcode.cfg", std::ios::binary)
            << bom << "CislovaniRadku=''\r\nOddelovacKomentare=''\r\nHlavicka='head.txt'\r\n";
        std::ofstream(ProgramDir / "head.txt", std::ios::binary) << bom << "G21\r\nG40\r\n";
    }
    const Lines all = Export();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(Lines(all.begin(), all.begin() + 4), (Lines{"G21", "G40", "G90 ", "G17 "}));
}

// Two written layers with the same tool: no tool change, the spindle stays on; a hidden layer
// between them does not count.
TEST_F(SaveNcTest, SameToolOnTheNextWrittenLayerWritesNoToolChange) {
    WritePlainCfg("SouradniceA=''\r\n");
    SetTool(1, 2, {{1, 2, 10, 1000}}).JmNastroje = "T1";
    Glob.Tool[3] = Glob.Tool[1];
    Glob.Tool[2] = Glob.Tool[1];
    Glob.Tool[2].JmNastroje = "T2";
    Glob.TabLayer[2].Show = false;
    AddPoint(1, {1, 1});
    AddPoint(2, {2, 2});
    AddPoint(3, {3, 3});
    const Lines body = Body();
    const Lines expected = {"T1",        "M6",   "S1000 ",     "M3 ",       "G0 X1.000 Y1.000",
                            "G0 Z1.000", "F2.0", "G1 Z-1.000", "G0 Z5.000", "G0 X3.000 Y3.000",
                            "G0 Z1.000", "F2.0", "G1 Z-1.000", "G0 Z5.000", "M5 "};
    EXPECT_EQ(body, expected);
}

// With layer 64's tool on the first written layer the program starts without a tool change,
// but holes under a clamp are still refused: its zones are built all the same.
// The same with a tool-change style that writes no tool-change lines.
TEST_F(SaveNcTest, FirstLayerWithLayer64ToolStillHasClampZones) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPline(LayerUpin, {0, 0}, {{0, {4, 0}}, {0, {4, 4}}, {0, {0, 4}}, {0, {0, 0}}});
    AddPoint(1, {2, 2});
    for (const char* style : {"0", "7"}) {
        SCOPED_TRACE(style);
        Ui.Messages.clear();
        WritePlainCfg(std::string("StylVymeny='") + style + "'\r\n");
        Glob.Tool[64] = style[0] == '0' ? Glob.Tool[1] : Glob.Tool[2];
        EXPECT_EQ(Body(), Lines{});
        EXPECT_EQ(Ui.Messages, Lines{"Bod pod upínkou !"});
    }
}

TEST_F(SaveNcTest, ByPassOrderWritesSpindleForEveryPassAndStopsWithoutPasses) {
    WritePlainCfg("SouradniceA=''\r\n");
    TTool& t = SetTool(1, 2, {{1, 2, 10, 1000}, {2, 2, 10, 2000}});
    t.JmNastroje = "T1";
    t.Obrob = CelyPruchod;
    AddPoint(1, {1, 1});
    AddPoint(1, {3, 1});
    const Lines expected = {"T1", "M6", "S1000 ", "M3 ",
                            // pass 1 over both holes
                            "G0 X1.000 Y1.000", "G0 Z1.000", "F2.0", "G1 Z-1.000", "G0 Z5.000",
                            "G0 X3.000 Y1.000", "G0 Z1.000", "F2.0", "G1 Z-1.000", "G0 Z5.000",
                            // pass 2 starts its rapid descent 1 above pass 1
                            "S2000 ", "M3 ", "G0 X1.000 Y1.000", "G0 Z0.000", "F2.0", "G1 Z-2.000",
                            "G0 Z5.000", "G0 X3.000 Y1.000", "G0 Z0.000", "F2.0", "G1 Z-2.000",
                            "G0 Z5.000", "M5 "};
    EXPECT_EQ(Body(), expected);

    // No pass at all stops the export: the target stays as it was.
    std::filesystem::remove(Target());
    t.Pruchod[1].Hloubka = -1;
    SaveNC(Target().string(), true);
    EXPECT_FALSE(std::filesystem::exists(Target()));
    const Lines log = LogMessages();
    EXPECT_EQ(log[log.size() - 2], "Err:No pass in layer (La:1)");
    EXPECT_EQ(log.back(), "Sys:Save NC End");
}

TEST_F(SaveNcTest, FeedStylesAndLineNumbering) {
    SetTool(1, 2, {{1, 2, 10, 1000}}).JmNastroje = "T1";
    AddPline(1, {0, 0}, {{0, {5, 0}}});
    WriteCfg("CislovaniRadku=''\r\nInkrementRadku='10'\r\nOddelovacKomentare=''\r\n"
             "StylPosuvu='1'\r\nSouradniceA=''\r\nNasobitelRychlosti='60'\r\n");
    const Lines one = Body();
    const Lines expected = {"T1",
                            "M6",
                            "S1000 ",
                            "M3 ",
                            "G0 X0.000 Y0.000",
                            "G0 Z1.000",
                            "G1 Z-1.000 F120.0",
                            "G1 X5.000 Y0.000 F600.0",
                            "G0 Z5.000",
                            "M5 "};
    EXPECT_EQ(one, expected);
    WriteCfg("CislovaniRadku=''\r\nOddelovacKomentare=''\r\nStylPosuvu='2'\r\n");
    for (const std::string& l : Body()) {
        EXPECT_EQ(l.find('F'), std::string::npos) << l;
    }
    // Numbering off, increment 10: the counter still runs, so numbering it back on shows it.
    WriteCfg("InkrementRadku='10'\r\nOddelovacKomentare=''\r\n");
    const Lines numbered = Export();
    EXPECT_EQ(numbered.front(), "N10 G90 ");
    EXPECT_EQ(numbered[1], "N20 G17 ");
}

TEST_F(SaveNcTest, ArcStylesChordsAndTheLongArcInRadiusStyle) {
    SetTool(1, 2, {{1, 2, 10, 1000}}).JmNastroje = "T1";
    // A counter-clockwise half circle of radius 5 and a clockwise 270 degree arc back.
    AddPline(1, {0, 0}, {{Pi, {10, 0}}, {-1.5L * Pi, {5, 5}}});
    const std::vector<TStyleCut> cases = {
        {"", {"G3 X10.000 Y0.000 I5.000 J0.000", "G2 X5.000 Y5.000 I5.000 J0.000"}},
        {"StylOblouku='r'\r\n",
         {"G3 X10.000 Y0.000 I5.000 J0.000", "G2 X5.000 Y5.000 I-5.000 J0.000"}},
        // The 270 degree arc in two pieces of 135 degrees: a radius alone names the short arc.
        {"StylOblouku='P'\r\n",
         {"G3 X10.000 Y0.000 R5.000", "G2 X1.464 Y-3.536 R5.000", "G2 X5.000 Y5.000 R5.000"}},
        // No clockwise word: the clockwise arc as chords within 10 mm, here one chord.
        {"ObloukCW=''\r\nOdchylkaSecny='10'\r\n",
         {"G3 X10.000 Y0.000 I5.000 J0.000", "G1 X5.000 Y5.000"}},
    };
    ExpectCuts(cases);
    // Chords within 0.01 mm of radius 5: 2 arccos(4.99 / 5) = 0.1265 rad per chord at most, so
    // 25 chords for the half circle and 38 for the 270 degrees.
    WritePlainCfg("SouradniceA=''\r\nStylOblouku='X'\r\n");
    const Lines body = Body();
    const auto feed = std::find(body.begin(), body.end(), "F10.0");
    ASSERT_NE(feed, body.end());
    EXPECT_EQ(std::count_if(feed, body.end(),
                            [](const std::string& l) { return l.rfind("G1 X", 0) == 0; }),
              25 + 38);
    EXPECT_EQ(*(feed + 25), "G1 X10.000 Y0.000");
}

// An arc too small for a control to take (LinuxCNC refuses radii below 0.002 mm: the corner of
// a path offset by a thousandth) goes as the straight line to its end in every arc style, the
// helix with its height; one of 0.01 mm stays an arc.
TEST_F(SaveNcTest, AnArcBelowAControlsSmallestRadiusGoesAsItsChord) {
    SetTool(1, 2, {{1, 2, 10, 1000}}).JmNastroje = "T1";
    AddTinyArcPath();
    const std::vector<TStyleCut> cases = {
        {"", {"G1 X3.001 Y0.000", "G1 X3.001 Y1.000", "G2 X3.011 Y1.010 I3.011 J1.000"}},
        {"StylOblouku='R'\r\n",
         {"G1 X3.001 Y0.000", "G1 X3.001 Y1.000", "G2 X3.011 Y1.010 I0.010 J0.000"}},
        {"StylOblouku='P'\r\n",
         {"G1 X3.001 Y0.000", "G1 X3.001 Y1.000", "G2 X3.011 Y1.010 R0.010"}},
    };
    ExpectCuts(cases);
    const Extended R = 0.001L;
    WritePlainCfg("SouradniceA=''\r\nStylOblouku='R'\r\n");
    TGcodeConfig cfg;
    LoadGcodeCfg(cfg);
    TNcDialect d(cfg);
    d.XYZ(false, {R, 0, 0});
    d.HelixArc({R, 0, 0}, {0, R, -0.5L}, Pi / 2);
    EXPECT_EQ(d.Text, "G1 X0.001 Y0.000 Z0.000\r\nG1 X0.000 Y0.001 Z-0.500\r\n");
}

TEST_F(SaveNcTest, CommentTextsAreEscaped) {
    WriteCfg("OddelovacKomentare='('\r\nUkonceniKomentare=')'\r\nCislovaniRadku=''\r\n");
    Glob.JmSouboru = "job (copy)";
    TTool& t = SetTool(1, 2, {{1, 2, 10, 1000}});
    t.JmNastroje = "T4 (6mm)\nnew line";
    AddPoint(1, {1, 1});
    const Lines all = Export();
    EXPECT_EQ(all[3], "(Zdrojovy soubor job copy)");
    EXPECT_EQ(all[6], "T4(T4 6mm new line)");
}

TEST_F(SaveNcTest, AFailedWriteLeavesTheTargetAndSaysSo) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPoint(1, {1, 1});
    SaveNC((ProgramDir / "missing" / "job.nc").string(), true);
    EXPECT_FALSE(std::filesystem::exists(ProgramDir / "missing"));
    EXPECT_FALSE(std::filesystem::exists(ProgramDir / "TEMP.$$$"));
    const Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:FAILED Save NC"), log.end());
    EXPECT_EQ(Ui.Messages, Lines{"Soubor se nepodarilo zapsat"});
}

} // namespace
