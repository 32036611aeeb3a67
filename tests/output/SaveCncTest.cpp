#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/UniPelmarit.h"
#include "support/Rs274Judge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class CncTest : public OutTest {
protected:
    std::filesystem::path Part() const { return ProgramDir / "out" / "part.cnc"; }
    std::filesystem::path FileOf(int la) const { return CncToolFileName(Part().string(), la); }
    Lines Export(int la) const {
        SaveCNC(Part().string(), true);
        return ProgramLines(FileOf(la));
    }
    static long Count(const Lines& l, const std::string& s) {
        return std::count(l.begin(), l.end(), s);
    }
    static long CountStarting(const Lines& l, const std::string& s) {
        return std::count_if(l.begin(), l.end(),
                             [&s](const std::string& x) { return x.rfind(s, 0) == 0; });
    }
};

// The moves' point: X and Y of a line such as "G1X1.000Y2.000F60.0".
Osy XYOf(const std::string& line) {
    const std::size_t x = line.find('X');
    const std::size_t y = line.find('Y');
    return {std::strtold(line.c_str() + x + 1, nullptr),
            std::strtold(line.c_str() + y + 1, nullptr)};
}

TEST(CncFileName, TheLayerGoesBeforeTheExtension) {
    EXPECT_EQ(CncToolFileName("/job/part.cnc", 3), "/job/part_T3.cnc");
    EXPECT_EQ(CncToolFileName("/job/part.A.cnc", 12), "/job/part.A_T12.cnc");
}

// Objects on the shown layers 2, 5 and 7 give three files, each its tool line first and M30
// last; a shown layer without objects and a hidden one get none, nor does the target itself.
TEST_F(CncTest, AFilePerWrittenLayer) {
    for (int la : {2, 4, 5, 7}) {
        SetTool(la, 2, {{1, 2, 10, 1000}});
        AddPoint(la, {10, 10});
    }
    Glob.TabLayer[4].Show = false;
    SaveCNC(Part().string(), true);
    for (int la : {2, 5, 7}) {
        const Lines l = ProgramLines(FileOf(la));
        ASSERT_FALSE(l.empty()) << la;
        EXPECT_EQ(l.front(), "T" + std::to_string(la) + "M6");
        EXPECT_EQ(l.back(), "M30");
    }
    for (int la : {1, 3, 4}) {
        EXPECT_FALSE(std::filesystem::exists(FileOf(la))) << la;
    }
    EXPECT_FALSE(std::filesystem::exists(Part()));
    EXPECT_TRUE(LogMessages().empty());
    EXPECT_TRUE(Ui.Messages.empty());
}

// The point in two passes: in the second the tool stands over it already, so its XY move is
// left out and descends to just above the first pass.
TEST_F(CncTest, APointInTwoPasses) {
    Glob.SpolParObr.DepthToPlunge = 0.5L;
    SetTool(1, 2, {{0.5L, 2, 10, 1000}, {1, 2, 10, 1000}});
    AddPoint(1, {10, 5});
    EXPECT_EQ(Export(1), (Lines{"T1M6", "G0X10.000Y5.000", "G0Z0.500", "G1Z-0.500F120.0",
                                "G0Z5.000", "G0Z0.000", "G1Z-1.000F120.0", "G0Z5.000", "M30"}));
}

// A quarter circle of radius 10 as 18 chords and one of radius 1 as 6, each ending on its
// circle; the cutting feed of 0.5 mm/s as F30.0 on the first move; the plunge from 1 mm above
// the surface to the first pass.
TEST_F(CncTest, ArcsAsChords) {
    SetTool(1, 2, {{2, 2, 0.5L, 1000}});
    AddPline(1, {20, 0}, {{HalfPi, {10, 10}}, {0, {10, 12}}, {HalfPi, {9, 13}}});
    const Lines l = Export(1);
    ASSERT_EQ(l.size(), 31u);
    EXPECT_EQ(Lines(l.begin(), l.begin() + 4),
              (Lines{"T1M6", "G0X20.000Y0.000", "G0Z1.000", "G1Z-2.000F120.0"}));
    EXPECT_EQ(l[4].rfind("G1X", 0), 0u);
    EXPECT_EQ(l[4].substr(l[4].size() - 5), "F30.0");
    for (std::size_t i = 4; i < 22; ++i) {
        EXPECT_NEAR(Dist(XYOf(l[i]), {10, 0}), 10, 0.001) << l[i];
    }
    EXPECT_EQ(l[21], "X10.000Y10.000");
    EXPECT_EQ(l[22], "X10.000Y12.000");
    for (std::size_t i = 23; i < 29; ++i) {
        EXPECT_EQ(l[i].rfind("X", 0), 0u) << l[i];
        EXPECT_NEAR(Dist(XYOf(l[i]), {9, 12}), 1, 0.001) << l[i];
    }
    EXPECT_EQ(l[28], "X9.000Y13.000");
    EXPECT_EQ(Lines(l.end() - 2, l.end()), (Lines{"G0Z5.000", "M30"}));
}

// An arc of radius 0.01 mm or less is one move to its end on the circle.
TEST_F(CncTest, ATinyArcIsOneMove) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPline(1, {0, 0}, {{HalfPi, {-0.005L, 0.005L}}, {0, {-1, 1}}});
    const Lines l = Export(1);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[4], "G1X-0.005Y0.005F600.0");
    EXPECT_EQ(l[5], "X-1.000Y1.000");
}

// A closed polyline of a tool that stays down, object by object: one approach, three plunges
// each followed by the contour, one retract; an open polyline of the same tool approaches and
// retracts at every pass.
TEST_F(CncTest, StayingDownOnAClosedPolyline) {
    for (int la : {1, 2}) {
        SetTool(la, 2, {{1, 2, 10, 1000}, {2, 2, 10, 1000}, {3, 2, 10, 1000}}).BezVyjezdu = true;
    }
    AddSquare(1, {0, 0}, 10);
    AddPline(2, {0, 0}, {{0, {10, 0}}, {0, {10, 10}}});
    const Lines square = {"G1X10.000Y0.000F600.0", "X10.000Y10.000", "X0.000Y10.000",
                          "X0.000Y0.000"};
    Lines want = {"T1M6", "G0X0.000Y0.000", "G0Z1.000"};
    for (const char* plunge : {"G1Z-1.000F120.0", "G1Z-2.000F120.0", "G1Z-3.000F120.0"}) {
        want.push_back(plunge);
        want.insert(want.end(), square.begin(), square.end());
    }
    want.insert(want.end(), {"G0Z5.000", "M30"});
    EXPECT_EQ(Export(1), want);
    const Lines open = ProgramLines(FileOf(2));
    EXPECT_EQ(Count(open, "G0Z5.000"), 3);
    EXPECT_EQ(Count(open, "G0X0.000Y0.000"), 3);
}

// A 3-D polyline starts from the approach height: its first vertex on the surface is reached by
// a move in Z as well, the next one off the surface goes to the pass depth.
TEST_F(CncTest, SpacePolylineHeights) {
    SetTool(1, 2, {{2, 2, 10, 1000}});
    AddSpace(1, {0, 0, 0}, {{0, {10, 0, 0}}, {0, {10, 10, -1}}, {HalfPi, {0, 20, -1}}});
    const Lines l = Export(1);
    ASSERT_GT(l.size(), 8u);
    EXPECT_EQ(Lines(l.begin(), l.begin() + 6),
              (Lines{"T1M6", "G0X0.000Y0.000", "G0Z1.000", "G1Z-2.000F120.0",
                     "G1X10.000Y0.000Z0.000F600.0", "X10.000Y10.000Z-2.000"}));
    // The arc at one height is written as chords in XY.
    EXPECT_EQ(l[l.size() - 3], "X0.000Y20.000");
    EXPECT_EQ(Lines(l.end() - 2, l.end()), (Lines{"G0Z5.000", "M30"}));
}

// A 3-D polyline in the material starting with a quarter arc: after the plunge the tool stands
// at the pass depth, so the arc is cut in XY as chords on its circle, not as one straight move
// from the approach height across the chord.
TEST_F(CncTest, ASpacePolylineInTheMaterialKeepsItsFirstArc) {
    SetTool(1, 2, {{2, 2, 10, 1000}});
    AddSpace(1, {10, 0, -0.2L}, {{HalfPi, {0, 10, -0.2L}}});
    const Lines l = Export(1);
    const auto plunge = std::find(l.begin(), l.end(), "G1Z-2.000F120.0");
    ASSERT_NE(plunge, l.end());
    const auto retract = std::find(plunge, l.end(), "G0Z5.000");
    ASSERT_NE(retract, l.end());
    ASSERT_GT(retract - plunge, 2);
    for (auto at = plunge + 1; at != retract; ++at) {
        EXPECT_EQ(at->find('Z'), std::string::npos) << *at;
        const Osy p = XYOf(*at);
        EXPECT_NEAR(std::hypot(p.x, p.y), 10, 0.01) << *at;
    }
    EXPECT_EQ(*(retract - 1), "X0.000Y10.000");
}

// Mended: polylines object by object get every pass of the table, as points and 3-D
// polylines do, not the first 50 only.
TEST_F(CncTest, SixtyPassesForEveryKind) {
    for (int la : {1, 2, 3}) {
        TTool& t = SetTool(la, 2, {});
        for (int k = 1; k <= 60; ++k) {
            t.Pruchod[k] = {0.1L * k, 2, 10, 1000};
        }
    }
    AddPoint(1, {0, 0});
    AddSquare(2, {0, 0}, 10);
    AddSpace(3, {0, 0, 0}, {{0, {10, 0, 0}}});
    SaveCNC(Part().string(), true);
    for (int la : {1, 2, 3}) {
        const Lines l = ProgramLines(FileOf(la));
        EXPECT_EQ(CountStarting(l, "G1Z-"), 60) << la;
        EXPECT_EQ(Count(l, "G1Z-6.000F120.0"), 1) << la;
    }
}

// Mended: every file starts with nothing written, so the next tool's file keeps its move to an
// object where the previous file ended.
TEST_F(CncTest, EveryFileStartsAfresh) {
    for (int la : {1, 2}) {
        SetTool(la, 2, {{1, 2, 10, 1000}});
        AddPoint(la, {10, 5});
    }
    SaveCNC(Part().string(), true);
    for (int la : {1, 2}) {
        const Lines l = ProgramLines(FileOf(la));
        ASSERT_GT(l.size(), 2u);
        EXPECT_EQ(l[1], "G0X10.000Y5.000") << la;
    }
}

// Mended: the clamp zones are built at every written layer: the rapid over a clamp rises to the
// clamp height first, a point under it is refused with its message; a tool whose zones cannot
// be built stops the export, and the files of the layers before it stay.
TEST_F(CncTest, Clamps) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPline(LayerUpin, {10, -5}, {{0, {20, -5}}, {0, {20, 5}}, {0, {10, 5}}, {0, {10, -5}}});
    AddPoint(1, {0, 0});
    AddPoint(1, {15, 0});
    AddPoint(1, {30, 0});
    SetTool(2, 2, {});
    AddPoint(2, {50, 0});
    SetTool(3, 2, {{1, 2, 10, 1000}});
    AddPoint(3, {60, 0});
    SaveCNC(Part().string(), true);
    const Lines l = ProgramLines(FileOf(1));
    const auto at = std::find(l.begin(), l.end(), "G0X30.000Y0.000");
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at - 1), "G0Z20.000");
    EXPECT_EQ(CountStarting(l, "G0X15.000"), 0);
    EXPECT_EQ(Count(l, "G0Z20.000"), 1);
    EXPECT_EQ(Ui.Messages, (Lines{Msg[37], Msg[39]}));
    EXPECT_EQ(LogMessages(), Lines{"Err:Wrong def. of tool or clamp (La:2)"});
    EXPECT_FALSE(std::filesystem::exists(FileOf(2)));
    EXPECT_FALSE(std::filesystem::exists(FileOf(3)));
}

// A pass table with a leading gap has no passes in use: object by object the hole is left out,
// pass by pass the export stops; either way with its log line and in the message at the end
// (mended: the stop was logged only), and the layer before keeps its file.
TEST_F(CncTest, APassTableWithALeadingGap) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    TTool& gap = SetTool(2, 2, {{-1, 2, 10, 1000}, {1, 2, 10, 1000}});
    AddPoint(2, {10, 0});
    for (const TObrob order : {CelyObjekt, CelyPruchod}) {
        SCOPED_TRACE(order == CelyObjekt ? "object by object" : "pass by pass");
        gap.Obrob = order;
        Ui.Messages.clear();
        std::filesystem::remove(FileOf(2));
        SaveCNC(Part().string(), true);
        EXPECT_TRUE(std::filesystem::exists(FileOf(1)));
        const Lines log = LogMessages();
        EXPECT_NE(std::find(log.begin(), log.end(), "Err:No pass in layer (La:2)"), log.end());
        EXPECT_EQ(std::filesystem::exists(FileOf(2)), order == CelyObjekt);
        ASSERT_EQ(Ui.Messages.size(), 1u);
        const std::string listed = std::string(MsgObjectsNotWritten) + "\n" + RefuseNoPass + " " +
                                   (order == CelyObjekt ? "(Adr:" : "(La:2)");
        EXPECT_EQ(Ui.Messages[0].rfind(listed, 0), 0u) << Ui.Messages[0];
    }
}

// A folder that cannot be written: message 25 and no file.
TEST_F(CncTest, AnUnwritableFolder) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    const std::filesystem::path missing = ProgramDir / "missing" / "part.cnc";
    SaveCNC(missing.string(), true);
    EXPECT_FALSE(std::filesystem::exists(CncToolFileName(missing.string(), 1)));
    EXPECT_EQ(Ui.Messages, Lines{Msg[MsgNotWritten]});
    EXPECT_EQ(LogMessages(), Lines{"Err:FAILED Save CNC"});
}

// The files are plain G-code: LinuxCNC's interpreter reads each without an error, and every
// horizontal feed move lies on the drawing's polylines at a pass depth, chords within 0.01 mm.
TEST_F(CncTest, LinuxCncReadsEveryFile) {
    std::string why;
    const std::filesystem::path rs274 = Rs274Program(why);
    if (rs274.empty()) {
        GTEST_SKIP() << "the G-code judge rs274 cannot be had: " << why;
    }
    Adresa extra = nullptr;
    Adresa extraLast = nullptr;
    std::vector<Adresa> paths;
    // The second pass plunges at the plunge settings' feed.
    for (TToolPlunge& p : SetTool(1, 2, {{1, 2, 10, 10000}, {2, -1, 10, 10000}}).Material.Zapich) {
        p.FeedPercent = false;
        p.FeedTime = 1;
    }
    paths.push_back(AddPline(
        1, {10, 10},
        {{0, {40, 10}}, {HalfPi, {50, 20}}, {-Pi, {70, 20}}, {0, {70, 40}}, {-2.5L, {10, 10}}}));
    TTool& loops = SetTool(2, 2, {{0.5L, 2, 10, 12000}, {1.5L, 2, 10, 12000}});
    loops.Obrob = CelyPruchod;
    Adresa a = nullptr;
    Adresa b = nullptr;
    paths.push_back(TEnPline::CircleAdd({100, 15}, 10, 2, a, b));
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, a, b);
    paths.push_back(AddSquare(2, {120, 0}, 10));
    SetTool(3, 2, {{1, 2, 10, 8000}, {2, 2, 10, 8000}, {3, 2, 10, 8000}}).BezVyjezdu = true;
    paths.push_back(AddSquare(3, {0, 60}, 20));
    SetTool(4, 2, {{1, 2, 10, 8000}, {2.5L, 2, 10, 8000}});
    AddPoint(4, {50, 60});
    SetTool(5, 2, {{1, 2, 10, 8000}});
    AddSpace(5, {0, 90, 0}, {{0, {10, 90, -1}}, {0, {20, 90, -1}}, {HalfPi, {30, 100, -1}}});
    // The tool plunges to the pass depth at the start, so the first segment is cut there too.
    paths.push_back(TEnPline::LineAdd({0, 90}, {20, 90}, 5, extra, extraLast));
    paths.push_back(TEnPline::ArcAdd({20, 90}, {30, 100}, HalfPi, 5, extra, extraLast));
    SaveCNC(Part().string(), true);
    EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front();

    const std::vector<std::vector<Extended>> depths = {
        {-1, -2}, {-0.5L, -1.5L}, {-1, -2, -3}, {}, {-1}};
    for (int la = 1; la <= 5; ++la) {
        SCOPED_TRACE("layer " + std::to_string(la));
        const TRs274Run run = RunRs274(rs274, FileOf(la), {la}, ProgramDir / "rs274home");
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Errors.find("rror"), std::string::npos) << run.Errors;
        ASSERT_FALSE(run.Moves.empty());
        const std::vector<std::string> off = OffPathFeeds(run, paths, 0.012L);
        EXPECT_TRUE(off.empty()) << off.size() << " moves off the paths, first: " << off.front();
        for (const Extended z : depths[static_cast<std::size_t>(la - 1)]) {
            EXPECT_TRUE(HasHorizontalFeedAt(run, z, 0.002L)) << static_cast<double>(z);
        }
    }
    ListFree(extra, extraLast);
}

} // namespace
