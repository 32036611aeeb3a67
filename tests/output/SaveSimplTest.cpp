#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "output/OutFixture.h"
#include "output/OutTexts.h"
#include "output/UniSimpl.h"
#include "support/Rs274Judge.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string LongRapid = std::string(12, ' ') + "# na hladinu prejezdu";
const std::string ShortRapid = std::string(6, ' ') + "# na hladinu prejezdu";
const std::string ApproachFeed = "Feed Approach" + std::string(12, ' ') + "# priblizeni";
const std::string PlungeFeedLine = "Feed Plunge" + std::string(14, ' ') + "# zapich";
const std::string CutFeedLine = "Feed finishing" + std::string(14, ' ') + "# posuv";
const Lines SequenceHead = {"", "###############################"};

class SimplTest : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        // No tool but those a case sets has passes, so that the workpiece's depth is the case's.
        for (int la = 1; la <= 64; ++la) {
            SetTool(la, 2, {});
        }
    }
    std::filesystem::path Simpl() const { return ProgramDir / "out" / "job.simpl"; }
    Lines Export() const {
        SaveSimpl(Simpl().string(), true);
        return ProgramLines(Simpl());
    }
    // The lines from the first of the sequences on.
    static Lines Sequences(const Lines& l) {
        const auto at = std::find(l.begin(), l.end(), SequenceHead[1]);
        return at == l.end() ? Lines{} : Lines(at - 1, l.end());
    }
    static Lines Starting(const Lines& l, const std::string& head) {
        Lines out;
        std::copy_if(l.begin(), l.end(), std::back_inserter(out),
                     [&head](const std::string& s) { return s.rfind(head, 0) == 0; });
        return out;
    }
};

// The box of a drawing without shown entities keeps its start values; the module takes the
// file's name up to its first dot.
TEST_F(SimplTest, AnEmptyDrawing) {
    const std::filesystem::path target = ProgramDir / "out" / "Part.A.simpl";
    SaveSimpl(target.string(), true);
    const Lines l = ProgramLines(target);
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(Lines(l.begin(), l.begin() + 4),
              (Lines{"module Part", "", "@ MeasuringSystem = \"Metric\" @",
                     "@ Author = \"Lumenarch v2.5\" @"}));
    EXPECT_EQ(l[4].rfind("@ Comment = \"Export dne:27.12.2026 ", 0), 0u);
    EXPECT_EQ(l[4].substr(l[4].size() - 3), "\" @");
    EXPECT_EQ(Lines(l.begin() + 5, l.end()),
              (Lines{"@ WorkpieceGeometry :\"MinEdge\":{\"X\":10000,\"Y\":10000,\"Z\":10000},"
                     "\"MaxEdge\":{\"X\":-10000,\"Y\":-10000,\"Z\":0.0} @",
                     "", "using Base", "", "export program Main", "  SpraySystem Off",
                     "  Spindle Off", "  MoveToParkPosition", "endprogram", "", "end", ""}));
    EXPECT_TRUE(LogMessages().empty());
    // The parts are put together in memory: nothing is left in the current folder.
    for (const char* part : {"_Module.$$$", "_Prog.$$$", "_Oper.$$$", "_Seq.$$$"}) {
        EXPECT_FALSE(std::filesystem::exists(part)) << part;
    }
}

// A polyline that runs a quarter arc counter-clockwise and back clockwise, then a point, object
// by object: the whole module worked out by hand.
TEST_F(SimplTest, TheModuleOfTwoObjects) {
    SetTool(3, 2, {{1, 2, 10, 12000}});
    AddPline(3, {10, 0}, {{HalfPi, {0, 10}}, {-HalfPi, {10, 0}}});
    AddPoint(3, {20, 5});
    const std::string feeds = "  SetFeedTechnology finishing=600 approach=600 plunge=120";
    const Lines l = Export();
    ASSERT_GT(l.size(), 5u);
    EXPECT_EQ(l[5], "@ WorkpieceGeometry :\"MinEdge\":{\"X\":0,\"Y\":0,\"Z\":-1},"
                    "\"MaxEdge\":{\"X\":20,\"Y\":10,\"Z\":0.0} @");
    EXPECT_EQ(Lines(l.begin() + 6, l.end()),
              (Lines{"",
                     "using Base",
                     "sequence SEQUENCE_LAYER3_OBJECT1_CYCLE1",
                     "sequence SEQUENCE_LAYER3_OBJECT2_CYCLE1",
                     "",
                     "export program Main",
                     "  Operation_3",
                     "  SpraySystem Off",
                     "  Spindle Off",
                     "  MoveToParkPosition",
                     "endprogram",
                     "",
                     "program Operation_3",
                     "  BeginBlock name=\"Layer 3\"",
                     "  Smoothing On",
                     "  Tool name=\"Tool 3\" newRpm=12000 skipRestoring",
                     feeds,
                     "  Coolant Alcohol",
                     "  SpraySystem On",
                     "  ZAxisOffset=0",
                     "  Rpm=12000",
                     feeds,
                     "  SEQUENCE_LAYER3_OBJECT1_CYCLE1",
                     "  Rpm=12000",
                     feeds,
                     "  SEQUENCE_LAYER3_OBJECT2_CYCLE1",
                     "  EndBlock",
                     "endprogram",
                     "",
                     "end",
                     "",
                     "",
                     "###############################",
                     "$$$ SEQUENCE_LAYER3_OBJECT1_CYCLE1",
                     "Spindle On",
                     "Rapid X=10 Y=0 Z=5" + LongRapid,
                     ApproachFeed,
                     "Line X=10 Y=0 Z=1",
                     PlungeFeedLine,
                     "Line X=10 Y=0 Z=-1",
                     CutFeedLine,
                     "Arc CCW X=0 Y=10 Z=-1 dX=-10 dY=0",
                     "Arc CW X=10 Y=0 Z=-1 dX=0 dY=-10",
                     "Rapid X=10 Y=0 Z=5" + ShortRapid,
                     "",
                     "###############################",
                     "$$$ SEQUENCE_LAYER3_OBJECT2_CYCLE1",
                     "Spindle On",
                     "Rapid X=20 Y=5 Z=5" + LongRapid,
                     ApproachFeed,
                     "Line X=20 Y=5 Z=1",
                     PlungeFeedLine,
                     "Line X=20 Y=5 Z=-1",
                     "Rapid X=20 Y=5 Z=5" + ShortRapid}));
}

// Three passes over two polylines: one sequence per pass with both polylines pass by pass, one
// per object and pass object by object; an object on another layer takes no number.
TEST_F(SimplTest, SequenceNamesInBothOrders) {
    TTool& t = SetTool(3, 2, {{1, 2, 10, 12000}, {2, 2, 10, 14000}, {3, 2, 10, 16000}});
    AddSquare(3, {0, 0}, 10);
    AddPoint(4, {50, 50});
    AddSquare(3, {20, 0}, 10);
    SetTool(4, 2, {{1, 2, 10, 12000}});
    t.Obrob = CelyPruchod;
    Lines l = Export();
    EXPECT_EQ(
        Starting(l, "sequence "),
        (Lines{"sequence SEQUENCE_LAYER3_CYCLE1", "sequence SEQUENCE_LAYER3_CYCLE2",
               "sequence SEQUENCE_LAYER3_CYCLE3", "sequence SEQUENCE_LAYER4_OBJECT1_CYCLE1"}));
    EXPECT_EQ(Starting(l, "  Rpm="),
              (Lines{"  Rpm=12000", "  Rpm=14000", "  Rpm=16000", "  Rpm=12000"}));
    // Each pass sequence holds both squares at its depth.
    const Lines seq = Sequences(l);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "Rapid X=0 Y=0 Z=5" + ShortRapid), 6);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "Line X=30 Y=10 Z=-2"), 1);
    // The plunge and the last vertex of the first pass, the descent before the third.
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "Line X=20 Y=0 Z=-1"), 3);

    t.Obrob = CelyObjekt;
    l = Export();
    EXPECT_EQ(Starting(l, "$$$ "),
              (Lines{"$$$ SEQUENCE_LAYER3_OBJECT1_CYCLE1", "$$$ SEQUENCE_LAYER3_OBJECT1_CYCLE2",
                     "$$$ SEQUENCE_LAYER3_OBJECT1_CYCLE3", "$$$ SEQUENCE_LAYER3_OBJECT2_CYCLE1",
                     "$$$ SEQUENCE_LAYER3_OBJECT2_CYCLE2", "$$$ SEQUENCE_LAYER3_OBJECT2_CYCLE3",
                     "$$$ SEQUENCE_LAYER4_OBJECT1_CYCLE1"}));
    EXPECT_EQ(Starting(l, "  Operation_"), (Lines{"  Operation_3", "  Operation_4"}));
}

// The box covers the shown clamp and the tool layer's polyline, not a hidden layer's; a shown
// tool layer without entities still lowers the depth, a hidden one does not.
TEST_F(SimplTest, TheWorkpieceBox) {
    SetTool(1, 2, {{1, 2, 10, 12000}});
    SetTool(2, 2, {{4, 2, 10, 12000}});
    SetTool(5, 2, {{9, 2, 10, 12000}});
    Glob.TabLayer[5].Show = false;
    Glob.TabLayer[LayerUpin].Show = true;
    AddSquare(1, {0, 0}, 10);
    AddSquare(LayerUpin, {-20, 30}, 5);
    AddPoint(5, {500, 500});
    Osy mn, mx;
    Extended minZ = 0;
    GetSimplWorkpiece(mn, mx, minZ);
    EXPECT_EQ(mn, (Osy{-20, 0}));
    EXPECT_EQ(mx, (Osy{10, 35}));
    EXPECT_EQ(minZ, -4);
}

// A tool of 60 passes gives sequences for 50 of them (and the depth of the 50th); the passes
// left out are reported, not passed over in silence (mended).
TEST_F(SimplTest, SixtyPassesGiveFiftyAndAReport) {
    TTool& t = SetTool(1, 2, {});
    for (int k = 1; k <= 60; ++k) {
        t.Pruchod[k] = {0.1L * k, 2, 10, 12000};
    }
    AddPoint(1, {0, 0});
    const Lines l = Export();
    const Lines seq = Starting(l, "sequence ");
    ASSERT_EQ(seq.size(), 50u);
    EXPECT_EQ(seq.back(), "sequence SEQUENCE_LAYER1_OBJECT1_CYCLE50");
    EXPECT_NE(l[5].find("\"Z\":-5}"), std::string::npos) << l[5];
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].rfind(MsgObjectsNotWritten, 0), 0u);
    EXPECT_NE(Ui.Messages[0].find(std::string(RefusePassesBeyond) + " 50 (La:1)"),
              std::string::npos);
    EXPECT_EQ(LogMessages(),
              Lines{"Err:Passes not written, " + std::string(RefusePassesBeyond) + " 50 (La:1)"});
}

// A clamp between two objects: the move over it rises at its start and travels to the next
// object at the clamp height (mended: it crossed the clamp at the travel height); an object
// under it is refused with its message and takes no number, as does one beyond the numbers,
// whose place the box holds at the format's largest number.
TEST_F(SimplTest, ClampsLiftTheRapidAndRefuseObjects) {
    SetTool(1, 2, {{1, 2, 10, 12000}});
    AddPline(LayerUpin, {10, -5}, {{0, {20, -5}}, {0, {20, 5}}, {0, {10, 5}}, {0, {10, -5}}});
    AddPoint(1, {0, 0});
    AddPline(1, {12, 0}, {{0, {18, 0}}});
    AddPoint(1, {30, 0});
    AddPoint(1, {1e9L, 0});
    const Lines l = Export();
    const Lines seq = Sequences(l);
    const auto at = std::find(seq.begin(), seq.end(), "Rapid X=30 Y=0 Z=5" + LongRapid);
    ASSERT_NE(at, seq.end());
    ASSERT_GT(at - seq.begin(), 2);
    EXPECT_EQ(*(at - 2), "Rapid X=0 Y=0 Z=20      # nad upinky");
    EXPECT_EQ(*(at - 1), "Rapid X=30 Y=0 Z=20      # nad upinky");
    EXPECT_EQ(Starting(l, "sequence "), (Lines{"sequence SEQUENCE_LAYER1_OBJECT1_CYCLE1",
                                               "sequence SEQUENCE_LAYER1_OBJECT2_CYCLE1"}));
    // A point beyond the format's numbers is refused too, listed at the end.
    ASSERT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages[0], Msg[38]);
    EXPECT_NE(Ui.Messages[1].find(RefuseBeyondNumbers), std::string::npos);
    EXPECT_NE(l[5].find("\"MaxEdge\":{\"X\":2147483.647,"), std::string::npos) << l[5];
    // The move to the first object crosses nothing: no rise.
    EXPECT_EQ(std::count_if(seq.begin(), seq.end(),
                            [](const std::string& s) { return s.find("nad upinky") != s.npos; }),
              2);
}

// Mended: a plunge feed of -1 takes the plunge settings of the object's kind, never a negative
// feed; beside it a pass with its own plunge feed keeps it.
TEST_F(SimplTest, PlungeFeedFromThePlungeSettings) {
    TTool& t = SetTool(1, 2, {{1, -1, 10, 12000}, {2, 3, 10, 12000}});
    t.Material.Zapich[pkPoint].FeedPercent = true;
    t.Material.Zapich[pkPoint].FeedPct = 50;
    AddPoint(1, {0, 0});
    const Lines l = Export();
    EXPECT_EQ(Starting(l, "  SetFeedTechnology"),
              (Lines{"  SetFeedTechnology finishing=600 approach=1500 plunge=300",
                     "  SetFeedTechnology finishing=600 approach=1500 plunge=300",
                     "  SetFeedTechnology finishing=600 approach=900 plunge=180"}));
}

// The plunge settings of a -1 plunge feed follow the object's kind: object by object each
// sequence has its object's; pass by pass the pass's one feed line has those of the layer's
// first object (an object of another layer before it does not count).
TEST_F(SimplTest, PlungeSettingsByTheObjectsKind) {
    TTool& t = SetTool(1, 2, {{1, -1, 10, 12000}});
    t.Material.Zapich[pkPoint].FeedPercent = true;
    t.Material.Zapich[pkPoint].FeedPct = 50;
    t.Material.Zapich[pkCont].FeedPercent = false;
    t.Material.Zapich[pkCont].FeedTime = 7;
    SetTool(2, 2, {{1, 2, 10, 12000}});
    AddPoint(2, {50, 50});
    AddSquare(1, {0, 0}, 10);
    AddPoint(1, {20, 0});
    const std::string square = "  SetFeedTechnology finishing=600 approach=2100 plunge=420";
    const std::string point = "  SetFeedTechnology finishing=600 approach=1500 plunge=300";
    Lines l = Export();
    Lines feeds = Starting(l, "  SetFeedTechnology");
    ASSERT_EQ(feeds.size(), 5u);
    EXPECT_EQ(Lines(feeds.begin(), feeds.begin() + 3), (Lines{square, square, point}));

    t.Obrob = CelyPruchod;
    l = Export();
    feeds = Starting(l, "  SetFeedTechnology");
    ASSERT_EQ(feeds.size(), 4u);
    EXPECT_EQ(Lines(feeds.begin(), feeds.begin() + 2), (Lines{square, square}));
}

// Mended: the tool name keeps to its quotes and its line; Czech letters pass in the file's code
// page; a very long name is cut so that the line keeps its speed.
TEST_F(SimplTest, ToolNamesKeepToTheirQuotes) {
    TTool& t = SetTool(1, 2, {{1, 2, 10, 12000}});
    t.JmNastroje = "fréza \"6\"\r\nmm";
    AddPoint(1, {0, 0});
    Lines l = Export();
    EXPECT_EQ(Starting(l, "  Tool name="),
              Lines{"  Tool name=\"fréza  6   mm\" newRpm=12000 skipRestoring"});
    t.JmNastroje = std::string(300, 'x');
    l = Export();
    const Lines tool = Starting(l, "  Tool name=");
    ASSERT_EQ(tool.size(), 1u);
    EXPECT_EQ(tool[0].size(), 255u);
    EXPECT_EQ(tool[0].substr(tool[0].size() - 29), "x\" newRpm=12000 skipRestoring");
}

// Mended: a 3-D polyline is written by the Z rule of the Datron words: a segment that changes
// height is a straight line, an arc included; the others are cut at the pass depth. Also
// mended: a start in the material stands at the pass depth, where the plunge left the tool, so
// the first arc is an arc, not a line across its chord.
TEST_F(SimplTest, SpacePolylinesByTheZRule) {
    SetTool(1, 2, {{0.5L, 2, 10, 12000}});
    AddSpace(1, {0, 0, -2},
             {{HalfPi, {10, 10, -2}},
              {0, {20, 10, 0}},
              {0, {30, 10, 0}},
              {HalfPi, {40, 0, -1}},
              {-HalfPi, {50, 10, -1}}});
    const Lines seq = Sequences(Export());
    EXPECT_EQ(
        Lines(seq.begin() + 4, seq.end()),
        (Lines{"Rapid X=0 Y=0 Z=5" + LongRapid, ApproachFeed, "Line X=0 Y=0 Z=1", PlungeFeedLine,
               "Line X=0 Y=0 Z=-0.5", CutFeedLine, "Arc CCW X=10 Y=10 Z=-0.5 dX=0 dY=10",
               "Line X=20 Y=10 Z=0", "Line X=30 Y=10 Z=-0.5", "Line X=40 Y=0 Z=-0.5",
               "Arc CW X=50 Y=10 Z=-0.5 dX=10 dY=0", "Rapid X=50 Y=10 Z=5" + ShortRapid}));
}

// A tool without passes stops the export with the writer's text and the log line the other
// writers write (mended: nothing was logged), leaving no file; a folder that cannot be
// written gives message 25, and the target stays as it was.
TEST_F(SimplTest, FailuresLeaveNoFile) {
    AddPoint(1, {0, 0});
    SaveSimpl(Simpl().string(), true);
    EXPECT_FALSE(std::filesystem::exists(Simpl()));
    EXPECT_EQ(Ui.Messages, Lines{"+Špatně definovaný nástroj nebo upínka"});
    EXPECT_EQ(LogMessages(), Lines{"Err:Wrong def. of tool or clamp (La:1)"});

    SetTool(1, 2, {{1, 2, 10, 12000}});
    Ui.Messages.clear();
    const std::filesystem::path missing = ProgramDir / "missing" / "job.simpl";
    SaveSimpl(missing.string(), true);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(Ui.Messages, Lines{Msg[MsgNotWritten]});
}

// The program read back: Rapid, Line and Arc moves, an arc's centre from its start and dX, dY;
// every cut lies on the drawing at the pass depths and every arc ends on its circle.
std::vector<TCanonMove> ReadMoves(const Lines& l) {
    std::vector<TCanonMove> moves;
    Osy3D at{0, 0, 0};
    for (const std::string& line : l) {
        std::string t = line.substr(0, line.find('#'));
        for (const char* w : {"dX=", "dY=", "X=", "Y=", "Z="}) {
            for (std::size_t p = t.find(w); p != std::string::npos; p = t.find(w, p)) {
                t.replace(p, std::string(w).size(), " ");
            }
        }
        std::istringstream in(t);
        std::string word;
        in >> word;
        TCanonMove m;
        m.From = at;
        if (word == "Rapid" || word == "Line") {
            in >> m.To.x >> m.To.y >> m.To.z;
            m.Kind = word == "Rapid" ? TCanonMove::Traverse : TCanonMove::Feed;
        } else if (word == "Arc") {
            std::string dir;
            Extended dx = 0, dy = 0;
            in >> dir >> m.To.x >> m.To.y >> m.To.z >> dx >> dy;
            m.Kind = TCanonMove::Arc;
            m.Centre = {at.x + dx, at.y + dy};
            m.Rotation = dir == "CCW" ? 1 : -1;
        } else {
            continue;
        }
        at = m.To;
        moves.push_back(m);
    }
    return moves;
}

TEST_F(SimplTest, TheProgramReadBackLiesOnTheDrawing) {
    for (const bool byPass : {false, true}) {
        SCOPED_TRACE(byPass ? "pass by pass" : "object by object");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const std::vector<Adresa> paths = AddReadBackJob(byPass);
        ExpectCutsOnPaths(ReadMoves(Export()), paths, 14, {-0.5L, -1.25L});
    }
}

// An arc of one vertex that nearly closes (its angle texts equal) goes round as its two halves:
// it was left out as an arc of no length.
TEST_F(SimplTest, AnArcThatNearlyClosesGoesRound) {
    SetTool(1, 2, {{1, 2, 10, 1000}});
    // From 90 degrees to 2e-6 rad short of it: both angles are 90 in the program.
    const Extended sweep = 2 * Pi - 2e-6L;
    AddPline(1, {0, 10}, {{sweep, PolarOsy({0, 0}, 10, HalfPi + sweep)}});
    EXPECT_EQ(Starting(Export(), "Arc "),
              (Lines{"Arc CCW X=-0 Y=-10 Z=-1 dX=0 dY=-10", "Arc CCW X=0 Y=10 Z=-1 dX=0 dY=10"}));
}

} // namespace
