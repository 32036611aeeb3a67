#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "output/ErrorDgState.h"
#include "output/OutFixture.h"
#include "output/UniGcodeRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string Num(Extended v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string Pt(const Osy& p) {
    return "(" + Num(p.x) + "," + Num(p.y) + ")";
}

// An entity as "POINT 68 (5,5)" or "PLINE 68 (0,0) 0>(10,0) -3.1416>(20,0)", the angle before
// each vertex.
std::string Describe(Adresa a) {
    const std::string layer = std::to_string(a->Layer);
    if (a->Kind == ekPoint) {
        return "POINT " + layer + " " + Pt(AsPoint(a)->P);
    }
    if (a->Kind != ekPline) {
        return "kind " + std::to_string(a->Kind);
    }
    std::string s = "PLINE " + layer + " " + Pt(AsPline(a)->Start);
    for (const TVertex& v : AsPline(a)->V) {
        s += " " + Num(v.Angle) + ">" + Pt(v.P);
    }
    return s;
}

class GcodeReadTest : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        SetErrorDgShow([this] {
            ++Shown;
            ShownList = ErrorDialog().ErrorList;
            ShownCaption = ErrorDialog().Caption;
        });
    }
    void TearDown() override {
        SetErrorDgShow(nullptr);
        OutTest::TearDown();
    }
    std::filesystem::path Nc() const { return ProgramDir / "in.nc"; }
    // The file holding the bytes, read; the entities it added, described.
    Lines Read(const std::string& bytes) {
        std::ofstream(Nc(), std::ios::binary) << bytes;
        Adresa last = TMainVars.DataEnd;
        LoadNC(Nc().string(), Min, Max);
        Lines out;
        for (Adresa a = last == nullptr ? TMainVars.DataStart : last->Next; a != nullptr;
             a = a->Next) {
            out.push_back(Describe(a));
        }
        return out;
    }

    Osy Min{-99, -99};
    Osy Max{-99, -99};
    int Shown = 0;
    Lines ShownList;
    std::string ShownCaption;
};

// The reader's dialect, with the mended readings of the mode (from the G words' values, a dwell
// moving nothing), of incremental arc centres (start plus I and J) and of comments in
// parentheses.
TEST_F(GcodeReadTest, ProgramsAsEntities) {
    struct TCase {
        const char* Name;
        std::string Program;
        Lines Entities;
    };
    const std::vector<TCase> cases = {
        {"lines, ended by a rapid",
         "G0 X0 Y0\r\nG1 X10\r\nG1 Y10\r\nG0 Z5\r\n",
         {"PLINE 68 (0,0) 0>(10,0) 0>(10,10)"}},
        {"a drilled hole is a point", "G0 X5 Y5\nG1 Z-2\nG0 Z5\n", {"POINT 68 (5,5)"}},
        {"half a circle clockwise", "G2 X10 Y0 I5 J0\n", {"PLINE 68 (0,0) -3.1416>(10,0)"}},
        {"a full circle as two halves",
         "G3 X0 Y0 I5 J0\n",
         {"PLINE 68 (0,0) 3.1416>(10,0) 3.1416>(0,0)"}},
        {"three quarters as two arcs",
         "G2 X-5 Y-5 I0 J-5\n",
         {"PLINE 68 (0,0) -2.3562>(3.5355,-8.5355) -2.3562>(-5,-5)"}},
        {"tools pick layers",
         "T3\nG1 X1\nG0 X0\nT0 G1 X2\nG0 X0\nT99\nG1 X3\nT64\n",
         {"PLINE 3 (0,0) 0>(1,0)", "PLINE 68 (0,0) 0>(2,0)", "PLINE 64 (0,0) 0>(3,0)"}},
        {"G17 G0 moves at rapid", "G17 G0 X10\nG1 X20\n", {"PLINE 68 (10,0) 0>(20,0)"}},
        {"a dwell moves nothing",
         "G1 X5\nG04 X2\nX8\nG4 P1.5 Y3\n",
         {"PLINE 68 (0,0) 0>(5,0) 0>(8,0)"}},
        {"lower case and a decimal comma",
         "g1 x1,5\ng1 x2,5 y1,5\n",
         {"PLINE 68 (0,0) 0>(1.5,0) 0>(2.5,1)"}},
        {"bare line feeds, no line end at the end",
         "G1 X1\nG1 Y1",
         {"PLINE 68 (0,0) 0>(1,0) 0>(1,1)"}},
        {"bare carriage returns", "G1 X1\rG1 Y1\r", {"PLINE 68 (0,0) 0>(1,0) 0>(1,1)"}},
        {"incremental moves",
         "G91\nG1 X5\nG1 X5\nG90 G1 X0\n",
         {"PLINE 68 (0,0) 0>(5,0) 0>(10,0) 0>(0,0)"}},
        {"an incremental centre lies at the start plus I and J",
         "G1 X10\nG91 G2 X10 Y0 I5 J0\n",
         {"PLINE 68 (0,0) 0>(10,0) -3.1416>(20,0)"}},
        {"comments in parentheses and after a semicolon",
         "(G81 X9) G1 Y10 (X5)\nG1 X10 (viz G81)\nG1 X12 ; G81\n(unclosed G81 X3\n",
         {"PLINE 68 (0,0) 0>(0,10) 0>(10,10) 0>(12,10)"}},
        {"mended: G91.1 makes arc centres incremental, not X and Y",
         "G91.1\nG1 X10\nG2 X20 Y0 I5 J0\nG90.1 G91 G3 X10 Y0 I25 J0\n",
         {"PLINE 68 (0,0) 0>(10,0) -3.1416>(20,0) 3.1416>(30,0)"}},
        {"G90.1 and G00 to G03 are read",
         "G90.1 G00 X1\nG01 X2\nG02 X4 I3 J0\nG03 X6 I5 J0\n",
         {"PLINE 68 (1,0) 0>(2,0) -3.1416>(4,0) 3.1416>(6,0)"}},
        {"numbers that are none",
         "G1 X-\nG1 X1..2 Y3\nG1 X--1\nG1 Y\nG1 X.5 Y-.5\nG1 X",
         {"PLINE 68 (0,0) 0>(0,3) 0>(0.5,-0.5)"}},
        {"an arc about its own start goes straight",
         "G2 X10 Y0 I0 J0\n",
         {"PLINE 68 (0,0) 0>(10,0)"}},
        {"words without blanks, Z followed",
         "N10G1X1Y2Z-1F100\nG0Z5\nG0X7Y7\n",
         {"PLINE 68 (0,0) 0>(1,2)"}},
        {"no move at all", "%\nM3 S1000\nM30\n", {}},
        // Mended: an arc written with its radius (the radius style of the writer) was a straight
        // move. A positive R is the shorter arc, a negative one the longer; I and J win over R.
        {"arcs by their radius",
         "G2 X10 Y0 R5\nG3 X20 Y0 R5.0\nG3 X30 Y0 R10\nG2 X40 Y0 R10\n",
         {"PLINE 68 (0,0) -3.1416>(10,0) 3.1416>(20,0) 1.0472>(30,0) -1.0472>(40,0)"}},
        {"the longer arc of a negative radius, in two halves",
         "G3 X10 Y0 R-10\n",
         {"PLINE 68 (0,0) 2.618>(5,-18.6603) 2.618>(10,0)"}},
        {"a radius rounded below half the chord, incremental ends, I and J first",
         "G91 G2 X10 R4.999\nG3 X10 R20 I5 J0\n",
         {"PLINE 68 (0,0) -3.1416>(10,0) 3.1416>(20,0)"}},
        {"a radius names no full circle", "G2 X0 Y0 R5\nG1 X1\n", {"PLINE 68 (0,0) 0>(1,0)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        EXPECT_EQ(Read(c.Program), c.Entities);
    }
    EXPECT_EQ(Shown, 0);
}

// The box of all entities read; unchanged when nothing was read, and for a missing file, whose
// error list stays unshown but emptied.
TEST_F(GcodeReadTest, TheBoxOfWhatWasRead) {
    Read("G0 X0 Y0\nG1 X10\nG1 Y10\nG0 Z5\nG0 X-3 Y4\nG1 Z-1\nG0 Z1\n");
    EXPECT_EQ(Min, (Osy{-3, 0}));
    EXPECT_EQ(Max, (Osy{10, 10}));
    Min = Max = {-99, -99};
    Read("");
    EXPECT_EQ(Min, (Osy{-99, -99}));
    ErrorDialog().ErrorList = {"old"};
    LoadNC((ProgramDir / "none.nc").string(), Min, Max);
    EXPECT_EQ(Min, (Osy{-99, -99}));
    EXPECT_TRUE(ErrorDialog().ErrorList.empty());
    EXPECT_EQ(Shown, 0);
    const Lines log = LogMessages();
    EXPECT_EQ(
        Lines(log.end() - 3, log.end()),
        (Lines{"Sys:Load NC Start (" + (ProgramDir / "none.nc").string() + ")",
               "Err:FAILED Load NC, file not found (" + (ProgramDir / "none.nc").string() + ")",
               "Sys:Load NC End"}));
}

// G81 and G21, like every G word outside the dialect, skip their line, which leaves the point
// where it was; they are logged, listed and shown once at the end with the caption of message 83.
TEST_F(GcodeReadTest, UnsupportedLinesAreListed) {
    const Lines got = Read("G0 X1 Y1\nG81 X10 Y10\nG21\nG1 X2 G83 G84\ng1 x3 (g81)\n");
    EXPECT_EQ(got, Lines{"PLINE 68 (1,1) 0>(3,1)"});
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(ShownCaption, Msg[83]);
    EXPECT_EQ(ShownCaption, "Chyby v načtení gkódu");
    const Lines listed = {"Nepodporovaný Gkód: G81 X10 Y10", "Nepodporovaný Gkód: G21",
                          "Nepodporovaný Gkód: G1 X2 G83 G84", "Nepodporovaný Gkód: G1 X2 G83 G84"};
    EXPECT_EQ(ShownList, listed);
    const Lines log = LogMessages();
    const auto start =
        std::find(log.begin(), log.end(), "Sys:Load NC Start (" + Nc().string() + ")");
    ASSERT_LE(start + 6, log.end());
    const Lines errors(start + 1, start + 5);
    EXPECT_EQ(errors, (Lines{"Err:unsuported Gcode (G81 X10 Y10)", "Err:unsuported Gcode (G21)",
                             "Err:unsuported Gcode (G1 X2 G83 G84)",
                             "Err:unsuported Gcode (G1 X2 G83 G84)"}));
    EXPECT_EQ(start[5], "Sys:ErrorDG:Nepodporovaný Gkód: G81 X10 Y10\r\nNepodporovaný Gkód: G21\r\n"
                        "Nepodporovaný Gkód: G1 X2 G83 G84\r\nNepodporovaný Gkód: G1 X2 G83 G84");
    EXPECT_EQ(log.back(), "Sys:Load NC End");
}

// A line skipped for an unsupported word changes nothing but the arc centres' mode, which moves
// nothing: the shipped LinuxCNC header writes G91.1 beside G94, and the relative I and J of the
// program's arcs were read as absolute centres (mended).
TEST_F(GcodeReadTest, ArcCentreModeBesideAnUnsupportedWord) {
    struct TCase {
        std::string Program;
        Lines Entities;
        std::string Skipped;
    };
    const std::vector<TCase> cases = {
        {"G91.1 G94\nG1 X10\nG2 X20 Y0 I5 J0\n",
         {"PLINE 68 (0,0) 0>(10,0) -3.1416>(20,0)"},
         "G91.1 G94"},
        {"G91.1\nG90.1 G94\nG1 X10\nG2 X20 Y0 I15 J0\n",
         {"PLINE 68 (0,0) 0>(10,0) -3.1416>(20,0)"},
         "G90.1 G94"},
        // The distance mode, the motion and the point of such a line stay as they were.
        {"G91 G94 G2 X7\nG1 X5\nG1 X5\n", {"PLINE 68 (0,0) 0>(5,0)"}, "G91 G94 G2 X7"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Program);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ShownList.clear();
        EXPECT_EQ(Read(c.Program), c.Entities);
        EXPECT_EQ(ShownList, Lines{"Nepodporovaný Gkód: " + c.Skipped});
    }
}

// A long run of feed moves is cut at 33,299 vertices and goes on from where it was cut; 10,000
// unsupported lines make one list, shown once.
TEST_F(GcodeReadTest, LongRunsAndLongLists) {
    std::string program;
    for (int i = 1; i <= 40000; ++i) {
        program += "G1 X" + std::to_string(i) + " Y" + std::to_string(i % 2) + "\n";
    }
    for (int i = 0; i < 10000; ++i) {
        program += "G76 X" + std::to_string(i) + "\n";
    }
    const Lines got = Read(program);
    ASSERT_EQ(got.size(), 2u);
    Adresa second = TMainVars.DataEnd;
    Adresa first = second->Prev;
    ASSERT_EQ(first->Kind, ekPline);
    ASSERT_EQ(second->Kind, ekPline);
    EXPECT_EQ(AsPline(first)->V.size(), NcRunVertexLimit);
    EXPECT_EQ(AsPline(second)->V.size(), 40000 - NcRunVertexLimit);
    EXPECT_EQ(AsPline(second)->Start, AsPline(first)->V.back().P);
    EXPECT_EQ(AsPline(second)->V.back().P, (Osy{40000, 0}));
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(ShownList.size(), 10000u);
}

// Damaged input reads what it can and never hangs: binary bytes, a line of a megabyte, a
// program of nothing but control characters.
TEST_F(GcodeReadTest, DamagedInput) {
    std::string mega;
    while (mega.size() < (1u << 20)) {
        mega += "G1 X1 Y2 ";
    }
    EXPECT_EQ(Read(mega + "\n"), Lines{"PLINE 68 (0,0) 0>(1,2)"});
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // Mended: a megabyte of unsupported words is listed 16 times, by its first 200 characters,
    // not 149,797 times in whole.
    std::string bad;
    while (bad.size() < (1u << 20)) {
        bad += "G81 X1 ";
    }
    EXPECT_EQ(Read("G1 X1\n" + bad + "\nG1 X2\n"), Lines{"PLINE 68 (0,0) 0>(1,0) 0>(2,0)"});
    ASSERT_EQ(ShownList.size(), 16u);
    EXPECT_EQ(ShownList[0], "Nepodporovaný Gkód: " + bad.substr(0, 200) + "...");
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 37 + 11) % 256);
    }
    Read(binary);
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    EXPECT_EQ(Read(std::string("\x01\x02\x7f\x00\n\r\nG1\0X4\n", 13)),
              Lines{"PLINE 68 (0,0) 0>(4,0)"});
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // Mended: a number beyond any float is no number (it moved the point to 0); one too small
    // for a float is 0.
    const std::string huge(5000, '9');
    const std::string tiny = "0." + std::string(5000, '0') + "1";
    EXPECT_EQ(Read("G1 X1\nG1 X-" + huge + " Y2\nG1 X" + huge + ".5\nG1 X1 Y" + tiny + "\n"),
              Lines{"PLINE 68 (0,0) 0>(1,0) 0>(1,2) 0>(1,0)"});
}

} // namespace
