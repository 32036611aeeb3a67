#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/UniNcp.h"
#include "support/Rs274Judge.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class NcpTest : public OutTest {
protected:
    std::filesystem::path Ncp() const { return ProgramDir / "out" / "job.ncp"; }
    Lines Export() const {
        SaveNCP(Ncp().string(), true);
        return ProgramLines(Ncp());
    }
    // The lines after the header (from the first tool line), "PROGEND" left out.
    Lines Body() const {
        const Lines all = Export();
        if (all.size() < 8) {
            return {};
        }
        return Lines(all.begin() + 7, all.end() - 1);
    }
};

TEST_F(NcpTest, AnEmptyDrawingGivesTheHeaderAndTheEnd) {
    Glob.JmSouboru = "sign";
    Glob.SpolParObr.Rychloposuv = 50;
    const Lines l = Export();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], "; Vytvoreno programem Lumenarch 2.5 beta 12");
    EXPECT_EQ(l[1], "; Datum 27.12.2026");
    EXPECT_EQ(l[2].rfind("; Cas ", 0), 0u);
    EXPECT_EQ(l[3], "; Zdrojovy soubor sign");
    EXPECT_EQ(l[4], ";Pouzite nastroje");
    EXPECT_EQ(l[5], "FASTVEL 50000");
    EXPECT_EQ(l[6], "PLANE XY");
    EXPECT_EQ(l[7], "PROGEND");
    EXPECT_EQ(LogMessages(), Lines{"Sys:Save NCP End"});
}

// The point of the worked case, drilled in two passes: every pass repeats its rapid XY line;
// a negative coordinate has its minus and no leading zeros.
TEST_F(NcpTest, APointInTwoPasses) {
    SetTool(1, 2, {{0.5L, 2, 10, 1000}, {1, 2, 10, 1000}});
    AddPoint(1, {-1.5L, 2});
    EXPECT_EQ(Body(), (Lines{"GETTOOL 1 ;Tool 1", "SPINDLE CW RPM1000", "FASTABS X-1500 Y2000",
                             "FASTABS Z500", "VEL 2000", "MOVEABS Z-500", "FASTABS Z5000",
                             "SPINDLE CW RPM1000", "FASTABS X-1500 Y2000", "FASTABS Z0", "VEL 2000",
                             "MOVEABS Z-1000", "FASTABS Z5000", "COOLANT OFF", "SPINDLE OFF"}));
}

// A circle of four quarter arcs: each arc line has the centre as I and J; pass by pass the
// layer writes the spindle and coolant blocks, with their dwells in milliseconds.
TEST_F(NcpTest, ArcsPassByPassWithDwells) {
    TTool& t = SetTool(1, 2, {{1, 2, 10, 12000}});
    t.Obrob = CelyPruchod;
    t.VretTime = 1.5L;
    t.Chlaz = Proud;
    t.ChlazTime = 0.25L;
    AddPline(1, {15, 5},
             {{HalfPi, {5, 15}}, {HalfPi, {-5, 5}}, {HalfPi, {5, -5}}, {HalfPi, {15, 5}}});
    EXPECT_EQ(Body(), (Lines{"GETTOOL 1 ;Tool 1", "SPINDLE CW RPM12000", "WAIT1500", "COOLANT ON",
                             "WAIT250", "FASTABS X15000 Y5000", "FASTABS Z500",
                             "VEL 2000 ;zapich.rychl.", "MOVEABS Z-1000", "VEL 10000 ;posuv.rychl",
                             "CCWABS I5000 J5000 X5000 Y15000", "CCWABS I5000 J5000 X-5000 Y5000",
                             "CCWABS I5000 J5000 X5000 Y-5000", "CCWABS I5000 J5000 X15000 Y5000",
                             "FASTABS Z5000 ;na prejezd.hladinu", "COOLANT OFF", "SPINDLE OFF"}));
}

// Mended: a last pass at speed 0 still ends the layer with its coolant off; a plunge feed of -1
// takes the plunge settings; a tool name keeps to its line.
TEST_F(NcpTest, CoolantPlungeFeedAndNamesAsMended) {
    TTool& t = SetTool(1, 2, {{1, -1, 10, 1000}, {2, -1, 10, 0}});
    t.Chlaz = Vzduch;
    t.JmNastroje = "mill;\r\n6 mm";
    t.Material.Zapich[pkPoint].FeedPercent = true;
    t.Material.Zapich[pkPoint].FeedPct = 50;
    AddPoint(1, {0, 0});
    const Lines b = Body();
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.front(), "GETTOOL 1 ;mill;  6 mm");
    EXPECT_EQ(std::count(b.begin(), b.end(), "VEL 5000"), 2);
    EXPECT_EQ(b[b.size() - 2], "FASTABS Z5000");
    EXPECT_EQ(b.back(), "COOLANT OFF");
    EXPECT_EQ(std::count(b.begin(), b.end(), "SPINDLE OFF"), 1);
}

// A clamp between two holes lifts the rapid over it; a hole under it is refused with its
// message; a point beyond the format's integers is refused with a message, the rest written.
TEST_F(NcpTest, ClampsAndNumbersBeyondTheFormat) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPline(LayerUpin, {10, -5}, {{0, {20, -5}}, {0, {20, 5}}, {0, {10, 5}}, {0, {10, -5}}});
    AddPoint(1, {0, 0});
    AddPoint(1, {30, 0});
    AddPoint(1, {15, 0});
    AddPoint(1, {1e9L, 0});
    const Lines b = Body();
    const auto at = std::find(b.begin(), b.end(), "FASTABS X30000 Y0");
    ASSERT_NE(at, b.end());
    EXPECT_EQ(*(at - 1), "FASTABS Z20000");
    EXPECT_EQ(std::count(b.begin(), b.end(), "FASTABS X15000 Y0"), 0);
    ASSERT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages[0], Msg[37]);
    EXPECT_EQ(Ui.Messages[1].rfind(MsgObjectsNotWritten, 0), 0u);
    EXPECT_NE(Ui.Messages[1].find(RefuseBeyondNumbers), std::string::npos);
}

// An arc of radius 0.001 mm cannot be told in whole micrometres (its centre lies a rounding away
// from its ends): it goes as the straight move to its end; one of 0.01 mm stays an arc.
TEST_F(NcpTest, AnArcTooSmallForItsNumbersGoesAsItsChord) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddTinyArcPath();
    EXPECT_EQ(LinesAfter(Body(), "VEL 10000 ;posuv.rychl", 3),
              (Lines{"MOVEABS X3001 Y0", "MOVEABS X3001 Y1000", "CWABS I3011 J1000 X3011 Y1010"}));
}

// A layer without passes is reported, not passed over in silence: its tool has no depth to
// build the clamp zones from, so the export stops with message 39 and leaves no file.
TEST_F(NcpTest, ALayerWithoutPassesIsReported) {
    SetTool(1, 2, {{-1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    SaveNCP(Ncp().string(), true);
    EXPECT_FALSE(std::filesystem::exists(Ncp()));
    EXPECT_EQ(Ui.Messages, Lines{Msg[39]});
    EXPECT_EQ(LogMessages(), (Lines{"Err:Wrong def. of tool or clamp (La:1)", "Sys:Save NCP End"}));
}

// The program read back: FASTABS and MOVEABS moves in X and Y or in Z (or all three), arcs
// with their absolute centre; every cut lies on the drawing at the pass depths and every arc
// ends on its circle.
std::vector<TCanonMove> ReadMoves(const Lines& l) {
    constexpr Extended Micro = 1000;
    std::vector<TCanonMove> moves;
    Osy3D at{0, 0, 0};
    for (const std::string& line : l) {
        std::istringstream in(line.substr(0, line.find(';')));
        std::string word;
        in >> word;
        TCanonMove m;
        m.From = at;
        m.To = at;
        if (word == "FASTABS" || word == "MOVEABS") {
            m.Kind = word == "FASTABS" ? TCanonMove::Traverse : TCanonMove::Feed;
        } else if (word == "CWABS" || word == "CCWABS") {
            m.Kind = TCanonMove::Arc;
            m.Rotation = word == "CCWABS" ? 1 : -1;
        } else {
            continue;
        }
        std::string w;
        while (in >> w) {
            const Extended v = std::strtold(w.c_str() + 1, nullptr) / Micro;
            switch (w[0]) {
            case 'X':
                m.To.x = v;
                break;
            case 'Y':
                m.To.y = v;
                break;
            case 'Z':
                m.To.z = v;
                break;
            case 'I':
                m.Centre.x = v;
                break;
            case 'J':
                m.Centre.y = v;
                break;
            default:
                ADD_FAILURE() << "unknown word in " << line;
            }
        }
        at = m.To;
        moves.push_back(m);
    }
    return moves;
}

// A 3-D polyline in the material (a contour path with pulled-out corners) cut in a pass deeper
// than its stored Z: the plunge leaves the tool at the pass depth, so the first arc is cut as an
// arc there, not as the straight move across its chord; the vertex on the surface is reached by
// a straight move.
TEST_F(NcpTest, ASpacePolylineInTheMaterialKeepsItsFirstArc) {
    SetTool(1, 2, {{0.5L, 2, 10, 1000}});
    AddSpace(1, {0, 0, -0.2L}, {{HalfPi, {10, 10, -0.2L}}, {0, {20, 10, 0}}});
    EXPECT_EQ(Body(),
              (Lines{"GETTOOL 1 ;Tool 1", "SPINDLE CW RPM1000", "FASTABS X0 Y0", "FASTABS Z500",
                     "VEL 2000 ;zapich.rychl.", "MOVEABS Z-500", "VEL 10000 ;posuv.rychl",
                     "CCWABS I0 J10000 X10000 Y10000", "MOVEABS X20000 Y10000 Z0",
                     "FASTABS Z5000 ;na prejezd.hladinu", "COOLANT OFF", "SPINDLE OFF"}));
}

TEST_F(NcpTest, TheProgramReadBackLiesOnTheDrawing) {
    for (const bool byPass : {false, true}) {
        SCOPED_TRACE(byPass ? "pass by pass" : "object by object");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        std::vector<Adresa> paths = AddReadBackJob(byPass);
        // A 3-D polyline at the surface is cut at the pass depth, its arc as an arc.
        AddSpace(1, {0, 50, 0}, {{0, {10, 50, 0}}, {-HalfPi, {20, 60, 0}}});
        Adresa first = nullptr;
        Adresa last = nullptr;
        paths.push_back(TEnPline::LineAdd({0, 50}, {10, 50}, 1, first, last));
        paths.push_back(TEnPline::ArcAdd({10, 50}, {20, 60}, -HalfPi, 1, first, last));
        ExpectCutsOnPaths(ReadMoves(Export()), paths, 16, {-0.5L, -1.25L});
        ListFree(first, last);
    }
}

} // namespace
