#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/UniMcr.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class McrTest : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        Glob.SpolParObr.DepthToPlunge = 0.5L;
    }
    std::filesystem::path Mcr() const { return ProgramDir / "out" / "job.mcr"; }
    Lines Export() const {
        SaveMCR(Mcr().string(), true);
        return ProgramLines(Mcr());
    }
    // The lines after the header and the tool block of the first layer, the footer left out.
    Lines Body() const {
        const Lines all = Export();
        if (all.size() < 8) {
            return {};
        }
        return Lines(all.begin() + 7, all.end() - 1);
    }
};

TEST(McrNumber, ThreeDecimalsWithoutTrailingZeros) {
    const std::vector<std::pair<long double, std::string>> cases = {{1, "1"},
                                                                    {0.05L, "0.05"},
                                                                    {-2.5L, "-2.5"},
                                                                    {0, "0"},
                                                                    {-0.0001L, "-0"},
                                                                    {100, "100"},
                                                                    {12.345L, "12.345"},
                                                                    {2.0625L, "2.062"},
                                                                    {2.0635L, "2.064"},
                                                                    {-0.5L, "-0.5"},
                                                                    {1234567.25L, "1234567.25"}};
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(FormatMcrNumber(v), text) << static_cast<double>(v);
    }
}

TEST(McrToolNumber, DigitsAfterACapitalN) {
    const std::vector<std::tuple<std::string, int, bool>> cases = {
        {"N12 fréza", 12, true}, {"N5", 5, true},    {"T5", 0, true},
        {"", 0, true},           {"N", 0, true},     {"n5", 0, true},
        {"N255", 255, true},     {"N300", 0, false}, {"N007x9", 7, true}};
    for (const auto& [name, n, valid] : cases) {
        bool ok = !valid;
        EXPECT_EQ(ParseMcrToolNumber(name, ok), n) << name;
        EXPECT_EQ(ok, valid) << name;
    }
}

TEST_F(McrTest, AnEmptyDrawingGivesTheHeaderAndTheFooter) {
    Glob.JmSouboru = "sign!\r\nx";
    const Lines l = Export();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "! Vytvoreno programem Lumenarch 2.5 beta 12  !");
    EXPECT_EQ(l[1].rfind("! Datum: 27.12.2026  Cas: ", 0), 0u);
    EXPECT_EQ(l[1].substr(l[1].size() - 2), " !");
    // Mended: a "!" or a line break in the name would end the comment.
    EXPECT_EQ(l[2], "! Zdrojovy soubor:  sign   x !");
    EXPECT_EQ(l[3], "_Sprache 1;");
    EXPECT_EQ(l[4], "! That's all folks !");
    EXPECT_EQ(LogMessages(),
              (Lines{"Sys:Save MCR Start (" + Mcr().string() + ")", "Sys:Save MCR End"}));
}

// The point at the origin in two passes: each pass rises to the clearance, descends to just
// above the previous pass, plunges at the plunge feed in m/min; the spindle once per layer.
TEST_F(McrTest, APointInTwoPasses) {
    SetTool(1, 2, {{0.5L, 2, 10, 1000}, {1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    const Lines l = Export();
    ASSERT_GT(l.size(), 4u);
    EXPECT_EQ(Lines(l.begin() + 4, l.end()),
              (Lines{"! ======================================== !", "! Vymena nastroje, Pozn:  !",
                     "Tool 0, 0, 0, 0; ! Tool 1 !", "Rpm 3, 1, 0, 0;", "Axyz 1, 0, 0, 5, 0, 0;",
                     "Axyz 1, 0, 0, 0.5, 0, 0;", "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !",
                     "Axyz 0, 0, 0, -0.5, 0, 0;", "Axyz 1, 0, 0, 5, 0, 0;",
                     "Axyz 1, 0, 0, 5, 0, 0;", "Axyz 1, 0, 0, 0, 0, 0;",
                     "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !", "Axyz 0, 0, 0, -1, 0, 0;",
                     "Axyz 1, 0, 0, 5, 0, 0;", "Rpm 3, 0, 0, 0;", "! That's all folks !"}));
}

// A circle of four quarter arcs pass by pass, then a clockwise arc and an arc so small that its
// angle texts are equal: it writes nothing and the next line starts from its end.
TEST_F(McrTest, CircleLines) {
    TTool& t = SetTool(1, 2, {{1, 2, 10, 12000}});
    t.Obrob = CelyPruchod;
    AddPline(1, {15, 5},
             {{HalfPi, {5, 15}}, {HalfPi, {-5, 5}}, {HalfPi, {5, -5}}, {HalfPi, {15, 5}}});
    const Extended tiny = 1e-6L;
    AddPline(1, {5, 15},
             {{-HalfPi, {15, 5}},
              {0, {5, 15}},
              {tiny, {5 - 10 * std::sin(tiny), 5 + 10 * std::cos(tiny)}},
              {0, {5, 5}}});
    EXPECT_EQ(Body(), (Lines{"Rpm 3, 12, 0, 0;",
                             "Axyz 1, 15, 5, 5, 0, 0;",
                             "Axyz 1, 15, 5, 0.5, 0, 0;",
                             "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !",
                             "Axyz 0, 15, 5, -1, 0, 0;",
                             "Feed 0.6, 0.6, 0.6, 0.6; ! posuv !",
                             "Circle 20, 0, 0,  0, 0, 90, 0, 0, 2, 1, 0;",
                             "Circle 20, 0, 0,  0, 90, 180, 0, 0, 2, 1, 0;",
                             "Circle 20, 0, 0,  0, 180, 270, 0, 0, 2, 1, 0;",
                             "Circle 20, 0, 0,  0, 270, 0, 0, 0, 2, 1, 0;",
                             "Axyz 1, 15, 5, 5, 0, 0;",
                             "Axyz 1, 5, 15, 5, 0, 0;",
                             "Axyz 1, 5, 15, 0.5, 0, 0;",
                             "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !",
                             "Axyz 0, 5, 15, -1, 0, 0;",
                             "Feed 0.6, 0.6, 0.6, 0.6; ! posuv !",
                             "Circle 20, 0, 0,  -360, 90, 0, 0, 0, 2, 1, 0;",
                             "Axyz 0, 5, 15, -1, 0, 0;",
                             "Axyz 0, 5, 5, -1, 0, 0;",
                             "Axyz 1, 5, 5, 5, 0, 0;",
                             "Rpm 3, 0, 0, 0;"}));
}

// An arc of radius 0.001 mm (the corner of a path a thousandth off its outline) goes as the feed
// move to its end; one of 0.01 mm stays a Circle line.
TEST_F(McrTest, AnArcTooSmallForAControlGoesAsItsChord) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddTinyArcPath();
    EXPECT_EQ(LinesAfter(Body(), "Feed 0.6, 0.6, 0.6, 0.6; ! posuv. !", 3),
              (Lines{"Axyz 0, 3.001, 0, -1, 0, 0;", "Axyz 0, 3.001, 1, -1, 0, 0;",
                     "Circle 0.02, 0, 0,  -360, 180, 90, 0, 0, 2, 1, 0;"}));
}

// Every written layer has its tool block, also with the same tool, and switches the spindle on
// again; the tool number comes from the name, which keeps to its comment (mended).
TEST_F(McrTest, ToolBlocksAtEveryLayer) {
    TTool& t1 = SetTool(1, 2, {{1, 2, 10, 1000}});
    t1.JmNastroje = "N12 fréza";
    t1.Poznamka = "  hrubovani! \t";
    TTool& t2 = SetTool(2, 2, {{1, 2, 10, 1000}});
    t2.JmNastroje = "N300 a!b\r\nc";
    AddPoint(1, {0, 0});
    AddPoint(2, {0, 0});
    const Lines l = Export();
    const auto count = [&l](const std::string& s) { return std::count(l.begin(), l.end(), s); };
    EXPECT_EQ(count("! ======================================== !"), 2);
    EXPECT_EQ(count("! Vymena nastroje, Pozn: hrubovani !"), 1);
    EXPECT_EQ(count("Tool 12, 0, 0, 0; ! N12 fréza !"), 1);
    EXPECT_EQ(count("Tool 0, 0, 0, 0; ! N300 a b  c !"), 1);
    EXPECT_EQ(count("Rpm 3, 1, 0, 0;"), 2);
    EXPECT_EQ(count("Rpm 3, 0, 0, 0;"), 2);
    const Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:Tool number above 255, tool 0 written (La:2)"),
              log.end());
}

// Mended: a plunge feed of -1 takes the plunge settings of the object's kind, never a negative
// feed.
TEST_F(McrTest, PlungeFeedFromThePlungeSettings) {
    TTool& t = SetTool(1, 2, {{1, -1, 10, 1000}});
    t.Material.Zapich[pkPoint].FeedPercent = true;
    t.Material.Zapich[pkPoint].FeedPct = 50;
    AddPoint(1, {0, 0});
    const Lines b = Body();
    EXPECT_EQ(std::count(b.begin(), b.end(), "Feed 0.3, 0.3, 0.3, 0.3; ! zapich !"), 1);
}

// A 3-D polyline whose start and first vertex lie at Z -2, cut at the pass depth -0.5: the
// plunge leaves the tool at that depth, so the first segment stays an arc (mended: it was a
// straight move across the chord); a vertex on the surface is reached by a straight move; a
// segment that keeps the height is written as in a 2-D polyline.
TEST_F(McrTest, SpacePolylineHeights) {
    SetTool(1, 2, {{0.5L, 2, 10, 1000}});
    AddSpace(1, {0, 0, -2},
             {{HalfPi, {10, 10, -2}}, {0, {20, 10, 0}}, {0, {30, 10, 0}}, {0, {30, 0, -1}}});
    EXPECT_EQ(
        Body(),
        (Lines{"Rpm 3, 1, 0, 0;", "Axyz 1, 0, 0, 5, 0, 0;", "Axyz 1, 0, 0, 0.5, 0, 0;",
               "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !", "Axyz 0, 0, 0, -0.5, 0, 0;",
               "Feed 0.6, 0.6, 0.6, 0.6; ! posuv. !", "Circle 20, 0, 0,  0, 270, 0, 0, 0, 2, 1, 0;",
               "Axyz 0, 20, 10, 0, 0, 0;", "Axyz 0, 30, 10, -0.5, 0, 0;",
               "Axyz 0, 30, 0, -0.5, 0, 0;", "Axyz 1, 30, 0, 5, 0, 0;", "Rpm 3, 0, 0, 0;"}));
}

// A clamp between two points: two rapids at the clamp height, over the move's start and end; a
// point under it is refused with its message, one beyond the format's numbers with the message
// at the end.
TEST_F(McrTest, ClampsAndNumbersBeyondTheFormat) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    AddPline(LayerUpin, {10, -5}, {{0, {20, -5}}, {0, {20, 5}}, {0, {10, 5}}, {0, {10, -5}}});
    AddPoint(1, {0, 0});
    AddPoint(1, {15, 0});
    AddPoint(1, {30, 0});
    AddPoint(1, {1e9L, 0});
    const Lines b = Body();
    const auto at = std::find(b.begin(), b.end(), "Axyz 1, 30, 0, 5, 0, 0;");
    ASSERT_NE(at, b.end());
    ASSERT_GT(at - b.begin(), 2);
    EXPECT_EQ(*(at - 2), "Axyz 1, 0, 0, 20, 0, 0; ! nad upinky !");
    EXPECT_EQ(*(at - 1), "Axyz 1, 30, 0, 20, 0, 0; ! nad upinky !");
    EXPECT_EQ(std::count_if(b.begin(), b.end(),
                            [](const std::string& s) { return s.find("Axyz 1, 15,") == 0; }),
              0);
    ASSERT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages[0], Msg[37]);
    EXPECT_EQ(Ui.Messages[1].rfind(MsgObjectsNotWritten, 0), 0u);
    EXPECT_NE(Ui.Messages[1].find(RefuseBeyondNumbers), std::string::npos);
}

// A layer without passes stops the export with message 39 and leaves no file; a folder that
// cannot be written gives message 25 and its log line.
TEST_F(McrTest, FailuresLeaveNoFile) {
    SetTool(1, 2, {{-1, 2, 10, 1000}});
    AddPoint(1, {0, 0});
    SaveMCR(Mcr().string(), true);
    EXPECT_FALSE(std::filesystem::exists(Mcr()));
    EXPECT_EQ(Ui.Messages, Lines{Msg[39]});
    EXPECT_EQ(LogMessages().at(1), "Err:Wrong def. of tool or clamp (La:1)");

    SetTool(1, 2, {{1, 2, 10, 1000}});
    Ui.Messages.clear();
    const std::filesystem::path missing = ProgramDir / "missing" / "job.mcr";
    SaveMCR(missing.string(), true);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(Ui.Messages, Lines{Msg[MsgNotWritten]});
    const Lines log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:FAILED Save MCR"), log.end());
}

// The program read back: the feed moves' ends, a Circle's end found from the position, the
// diameter and the two angles; the cut must follow the drawn vertices at each pass depth.
struct TMcrMove {
    Extended X, Y, Z;
};

std::vector<TMcrMove> ReadFeedMoves(const Lines& l) {
    std::vector<TMcrMove> moves;
    TMcrMove at{0, 0, 0};
    for (const std::string& line : l) {
        std::string t = line.substr(0, line.find(';'));
        std::replace(t.begin(), t.end(), ',', ' ');
        std::istringstream in(t);
        std::string word;
        in >> word;
        if (word == "Axyz") {
            int rapid = 0;
            in >> rapid >> at.X >> at.Y >> at.Z;
            if (rapid == 0) {
                moves.push_back(at);
            }
        } else if (word == "Circle") {
            Extended d = 0, zero = 0, dir = 0, a1 = 0, a2 = 0;
            in >> d >> zero >> zero >> dir >> a1 >> a2;
            const Extended r = d / 2;
            const Extended cx = at.X - r * std::cos(a1 * Pi / 180);
            const Extended cy = at.Y - r * std::sin(a1 * Pi / 180);
            at.X = cx + r * std::cos(a2 * Pi / 180);
            at.Y = cy + r * std::sin(a2 * Pi / 180);
            moves.push_back(at);
        }
    }
    return moves;
}

TEST_F(McrTest, TheProgramReadBackFollowsTheDrawing) {
    SetTool(1, 2, {{0.5L, 2, 10, 1000}, {1.25L, 2, 10, 1000}});
    const std::vector<TVertex> v = {
        {0, {40, 10}}, {HalfPi, {50, 20}}, {-Pi, {70, 20}}, {0, {70, 40}}, {0, {10, 10}}};
    AddPline(1, {10, 10}, v);
    const std::vector<TMcrMove> moves = ReadFeedMoves(Export());
    ASSERT_EQ(moves.size(), 2 * (v.size() + 1));
    for (std::size_t pass = 0; pass < 2; ++pass) {
        const Extended z = pass == 0 ? -0.5L : -1.25L;
        for (std::size_t i = 0; i <= v.size(); ++i) {
            const TMcrMove& m = moves[pass * (v.size() + 1) + i];
            const Osy want = i == 0 ? Osy{10, 10} : v[i - 1].P;
            EXPECT_NEAR(m.X, want.x, 0.002) << pass << " " << i;
            EXPECT_NEAR(m.Y, want.y, 0.002) << pass << " " << i;
            EXPECT_NEAR(m.Z, z, 1e-9) << pass << " " << i;
        }
    }
}

// An arc of one vertex that nearly closes (its angle texts equal) goes round as its two halves,
// in each sense: it was left out as an arc of no length.
TEST_F(McrTest, AnArcThatNearlyClosesGoesRound) {
    for (const Extended sense : {1.0L, -1.0L}) {
        SCOPED_TRACE(sense > 0 ? "counter-clockwise" : "clockwise");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        SetTool(1, 2, {{1, 2, 10, 1000}});
        // From 45 degrees to 2e-6 rad short of it: both angles are 45 in the program.
        const Extended sweep = sense * (2 * Pi - 2e-6L);
        const Osy s = PolarOsy({0, 0}, 10, Pi / 4);
        AddPline(1, s, {{sweep, PolarOsy({0, 0}, 10, Pi / 4 + sweep)}});
        const std::vector<TMcrMove> moves = ReadFeedMoves(Export());
        ASSERT_EQ(moves.size(), 3u);
        EXPECT_NEAR(moves[1].X, -s.x, 0.002);
        EXPECT_NEAR(moves[1].Y, -s.y, 0.002);
        EXPECT_NEAR(moves[2].X, s.x, 0.002);
        EXPECT_NEAR(moves[2].Y, s.y, 0.002);
    }
}

} // namespace
