// The DXF import: entities, layers, blocks and insertions of a small fixture, line ends, and
// damaged input that must neither crash nor hang nor make stray entities.
#include "MdfFixture.h"
#include "formats/FormatTexts.h"
#include "formats/UniDXF.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

namespace {

constexpr Extended Tol = 1e-9L;
constexpr Extended DegToRadTest = std::numbers::pi_v<Extended> / 180;
const std::string Fixture = std::string(LUMENARCH_TEST_DATA) + "/dxf/basic.dxf";

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with every LF replaced by ending.
std::string WithLineEnds(const std::string& lf, const std::string& ending) {
    std::string out;
    for (char c : lf) {
        out += c == '\n' ? ending : std::string(1, c);
    }
    return out;
}

// An ENTITIES section holding the given pairs.
std::string EntitiesOnly(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

class DxfInTest : public MdfTest {
protected:
    std::vector<Adresa> Import(const std::string& text, Osy& mn, Osy& mx) {
        const std::string file = File("in.dxf");
        std::ofstream(file, std::ios::binary) << text;
        LoadDXF(file, mn, mx);
        return Drawing();
    }
    std::vector<Adresa> Import(const std::string& text) {
        Osy mn, mx;
        return Import(text, mn, mx);
    }
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
};

void ExpectNear(const Osy& a, const Osy& b) {
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), 1e-9);
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), 1e-9);
}

TEST_F(DxfInTest, FixtureGivesEveryEntityOnItsLayer) {
    Osy mn, mx;
    const std::vector<Adresa> d = Import(ReadText(Fixture), mn, mx);
    ASSERT_EQ(d.size(), 7u); // the SOLID on layer "LINE" starts no LINE reader

    ASSERT_EQ(d[0]->Kind, ekPoint);
    EXPECT_EQ(d[0]->Layer, 5);
    ExpectNear(AsPoint(d[0])->P, {1, 2});

    ASSERT_EQ(d[1]->Kind, ekPline); // "0,0" reads as 0.0, layer "mat" is "Mat"
    EXPECT_EQ(d[1]->Layer, 65);
    ExpectNear(AsPline(d[1])->Start, {0, 0});
    ExpectNear(AsPline(d[1])->V.back().P, {10, 0});

    ASSERT_EQ(d[2]->Kind, ekPline);
    EXPECT_EQ(d[2]->Layer, 12);
    EXPECT_EQ(AsPline(d[2])->V.size(), 4u);

    // 350 to 10 degrees: one arc of 20 degrees through 0.
    const TPlineRec* arc = AsPline(d[3]);
    EXPECT_EQ(d[3]->Layer, 68);
    ASSERT_EQ(arc->V.size(), 1u);
    const Extended a = 10 * std::numbers::pi_v<Extended> / 180;
    EXPECT_NEAR(static_cast<double>(std::fabs(arc->V[0].Angle)), static_cast<double>(2 * a), 1e-9);
    ExpectNear(arc->Start.x < 9.9L ? arc->Start : arc->V[0].P,
               {10 * std::cos(a), -10 * std::sin(a)});

    // A closed square of four half circles.
    const TPlineRec* sq = AsPline(d[4]);
    EXPECT_EQ(d[4]->Layer, 2);
    ASSERT_EQ(sq->V.size(), 4u);
    for (const TVertex& v : sq->V) {
        EXPECT_NEAR(static_cast<double>(std::fabs(v.Angle)), std::numbers::pi, 1e-9);
    }
    EXPECT_NE(sq->DirFlags & DirClosed, 0);

    // SQ (base 5,5; a line 5,5 - 15,5) scaled 2 and turned 90 degrees at (100, 50).
    ASSERT_EQ(d[5]->Kind, ekGroup);
    const TGroupRec* g = AsGroup(d[5]);
    ASSERT_EQ(ListCount(g->First), 1);
    EXPECT_EQ(g->First->Layer, 68);
    const TPlineRec* line = AsPline(g->First);
    const Osy e0 = line->Start, e1 = line->V.back().P;
    ExpectNear(e0.y < e1.y ? e0 : e1, {100, 50});
    ExpectNear(e0.y < e1.y ? e1 : e0, {100, 70});

    // An anonymous block's content takes the INSERT's layer.
    ASSERT_EQ(d[6]->Kind, ekGroup);
    EXPECT_EQ(AsGroup(d[6])->First->Layer, 3);
    ExpectNear(AsPoint(AsGroup(d[6])->First)->P, {7, 7});

    ExpectNear(mn, {-5, -5}); // the half circles of the square bulge out by 5
    ExpectNear(mx, {100 + 0.0L, 70});
}

TEST_F(DxfInTest, LineEndsDoNotChangeTheDrawing) {
    const std::string lf = ReadText(Fixture);
    for (const char* ending : {"\r\n", "\r"}) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Osy mn, mx;
        EXPECT_EQ(Import(WithLineEnds(lf, ending), mn, mx).size(), 7u) << ending;
        ExpectNear(mx, {100, 70});
    }
}

TEST_F(DxfInTest, LayerNames) {
    const struct {
        const char* Name;
        int Layer;
    } cases[] = {{"T5", 5}, {"MAT", 65}, {"LAYER12", 12}, {"T65", 68},
                 {"0", 68}, {"", 68},    {"ORIG", 68},    {"T64", 64}};
    for (const auto& c : cases) {
        EXPECT_EQ(DxfLayerNumber(c.Name), c.Layer) << c.Name;
    }
}

TEST_F(DxfInTest, ArcsSplitAboveHalfATurn) {
    const struct {
        const char* From;
        const char* To;
        std::size_t Records;
        Extended Each; // degrees
    } cases[] = {{"0", "360", 2, 180},
                 {"0", "270", 2, 135},
                 {"90", "270", 1, 180},
                 {"10", "350", 2, 170},
                 {"0", "90", 1, 90}};
    for (const auto& c : cases) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const auto d = Import(EntitiesOnly(std::string("0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n") +
                                           c.From + "\n51\n" + c.To + "\n"));
        ASSERT_EQ(d.size(), c.Records) << c.From << " " << c.To;
        for (Adresa a : d) {
            EXPECT_NEAR(static_cast<double>(std::fabs(AsPline(a)->V[0].Angle)),
                        static_cast<double>(c.Each * std::numbers::pi_v<Extended> / 180), 1e-9);
        }
    }
}

// The input filter drops a vertex near the last point; an arc of most of a turn between such
// ends is most of a circle and comes in as its two halves, while specks still go.
TEST_F(DxfInTest, NearlyFullBulgeArcOutlivesTheInputFilter) {
    Glob.InputFiltr = 0.1L;
    const struct {
        const char* What;
        Extended Chord;
        Extended Degrees;           // the included angle; negative clockwise
        std::vector<Extended> Kept; // the vertices' included angles, none for a point
    } cases[] = {
        {"350 degrees, ends 0.06 apart", 0.06L, 350, {175, 175}},
        {"the same clockwise", 0.06L, -350, {-175, -175}},
        {"ends apart beyond the filter", 1, 350, {350}},
        {"a short arc within the filter", 0.06L, 20, {}},
        {"a half circle within the filter", 0.06L, 180, {}},
        {"a whole circle within the filter", 0.003L, 350, {}},
    };
    for (const auto& c : cases) {
        for (const char* kind : {"LWPOLYLINE", "POLYLINE"}) {
            ListFree(TMainVars.DataStart, TMainVars.DataEnd);
            const Extended bulge = std::tan(c.Degrees * DegToRadTest / 4);
            std::ostringstream body;
            body.precision(21);
            if (std::string(kind) == "LWPOLYLINE") {
                body << "0\nLWPOLYLINE\n8\n0\n10\n3\n20\n4\n42\n"
                     << bulge << "\n10\n"
                     << 3 + c.Chord << "\n20\n4\n";
            } else {
                body << "0\nPOLYLINE\n8\n0\n0\nVERTEX\n10\n3\n20\n4\n42\n"
                     << bulge << "\n0\nVERTEX\n10\n"
                     << 3 + c.Chord << "\n20\n4\n0\nSEQEND\n";
            }
            const auto d = Import(EntitiesOnly(body.str()));
            ASSERT_EQ(d.size(), 1u) << c.What << " " << kind;
            if (c.Kept.empty()) {
                EXPECT_EQ(d[0]->Kind, ekPoint) << c.What << " " << kind;
                continue;
            }
            ASSERT_EQ(d[0]->Kind, ekPline) << c.What << " " << kind;
            const TPlineRec* p = AsPline(d[0]);
            ASSERT_EQ(p->V.size(), c.Kept.size()) << c.What << " " << kind;
            for (std::size_t k = 0; k < c.Kept.size(); ++k) {
                EXPECT_NEAR(static_cast<double>(p->V[k].Angle),
                            static_cast<double>(c.Kept[k] * DegToRadTest), 1e-9)
                    << c.What << " " << kind;
            }
            ExpectNear(p->Start, {3, 4});
            ExpectNear(p->V.back().P, {3 + c.Chord, 4});
        }
    }
}

TEST_F(DxfInTest, DamagedInputDropsWhatItSpoils) {
    const std::string line = "0\nLINE\n8\n0\n10\n1\n20\n1\n11\n5\n21\n1\n";
    const struct {
        const char* What;
        std::string Text;
        std::size_t Entities;
    } cases[] = {
        {"empty file", "", 0},
        {"no ENTITIES section", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", 0},
        {"truncated mid-entity", "0\nSECTION\n2\nENTITIES\n" + line + "0\nLINE\n8\n0\n10\n1", 1},
        {"truncated mid-pair", "0\nSECTION\n2\nENTITIES\n" + line + "0\nLINE\n8\n0\n10", 1},
        {"comma decimal", EntitiesOnly("0\nPOINT\n10\n1,5\n20\n0\n"), 1},
        {"two commas", EntitiesOnly("0\nPOINT\n10\n1,5,3\n20\n0\n") + line, 0},
        {"out of range", EntitiesOnly("0\nPOINT\n10\n1e999\n20\n0\n" + line), 1},
        {"nan", EntitiesOnly("0\nPOINT\n10\nnan\n20\n0\n" + line), 1},
        {"inf", EntitiesOnly("0\nCIRCLE\n10\n0\n20\n0\n40\ninf\n" + line), 1},
        {"non-integer group code", EntitiesOnly("0\nPOINT\nX1\n1\n20\n0\n" + line), 1},
        {"stray VERTEX", EntitiesOnly("0\nVERTEX\n10\n1\n20\n1\n" + line), 1},
        {"POLYLINE without SEQEND",
         EntitiesOnly("0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n5\n20\n0\n" +
                      line),
         2},
        {"huge bulge",
         EntitiesOnly("0\nLWPOLYLINE\n10\n0\n20\n0\n42\n1e300\n10\n5\n20\n0\n" + line), 1},
        {"ARC without code 51", EntitiesOnly("0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n"), 0},
        {"single VERTEX is a point",
         EntitiesOnly("0\nPOLYLINE\n0\nVERTEX\n10\n3\n20\n4\n0\nSEQEND\n"), 1},
        {"block inserting itself",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nINSERT\n2\nA\n0\nENDBLK\n0\nENDSEC\n" +
             EntitiesOnly("0\nINSERT\n2\nA\n"),
         0},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + line, 0},
        {"long line", EntitiesOnly(std::string(1 << 20, 'x') + "\n" + line), 1},
    };
    for (const auto& c : cases) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        LogReset();
        EXPECT_EQ(Import(c.Text).size(), c.Entities) << c.What;
        const std::vector<std::string> log = LogMessages();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Err:nothing imported"),
                  c.Entities == 0 ? 1 : 0)
            << c.What;
    }
}

// A binary DXF is not read: the user is told why nothing came in; a text DXF that merely
// holds the binary form's sentinel later on (as a layer name) is read as usual.
TEST_F(DxfInTest, BinaryDxfIsNamedToTheUser) {
    const std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n5\n21\n0\n";
    const struct {
        const char* What;
        std::string Text;
        std::size_t Entities;
        std::vector<std::string> Messages;
    } cases[] = {
        {"binary", sentinel + line, 0, {MsgDxfBinary}},
        {"text with the sentinel later on",
         EntitiesOnly(line + "0\nLINE\n8\n" + sentinel.substr(0, 18) + "\n11\n1\n21\n1\n"),
         2,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        EXPECT_EQ(Import(c.Text).size(), c.Entities);
        EXPECT_EQ(Ui.Messages, c.Messages);
    }
}

// A polyface mesh comes in as the polyline through its own vertices; its face records (corner
// indices, no point) are not vertices. A vertex at the origin is kept wherever it is one.
TEST_F(DxfInTest, PolyfaceFaceRecordsAreNoVertices) {
    const auto vertex = [](const std::string& x, const std::string& y, const char* flags) {
        return "0\nVERTEX\n10\n" + x + "\n20\n" + y + "\n70\n" + flags + "\n";
    };
    const std::string face = "0\nVERTEX\n10\n0\n20\n0\n70\n128\n71\n1\n72\n2\n73\n3\n74\n-4\n";
    const auto polyline = [](const char* flags, const std::string& vertices) {
        return EntitiesOnly("0\nPOLYLINE\n66\n1\n70\n" + std::string(flags) + "\n" + vertices +
                            "0\nSEQEND\n");
    };
    const struct {
        const char* What;
        std::string Text;
        std::vector<Osy> Points; // start point, then the vertices
    } cases[] = {
        {"polyface with a face record",
         polyline("64", vertex("10", "10", "192") + vertex("30", "10", "192") +
                            vertex("30", "20", "192") + face),
         {{10, 10}, {30, 10}, {30, 20}}},
        {"face records between the mesh's vertices",
         polyline("64", vertex("10", "10", "192") + face + vertex("30", "10", "192") + face),
         {{10, 10}, {30, 10}}},
        {"mesh vertex at the origin",
         polyline("64", vertex("10", "10", "192") + vertex("0", "0", "192") + face),
         {{10, 10}, {0, 0}}},
        {"2-D polyline through the origin",
         polyline("0", vertex("5", "5", "0") + vertex("0", "0", "1") + vertex("5", "0", "0")),
         {{5, 5}, {0, 0}, {5, 0}}},
        {"3-D polyline through the origin",
         polyline("8", vertex("5", "5", "32") + vertex("0", "0", "32")),
         {{5, 5}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const std::vector<Adresa> d = Import(c.Text);
        ASSERT_EQ(d.size(), 1u);
        ASSERT_EQ(d[0]->Kind, ekPline);
        const TPlineRec* p = AsPline(d[0]);
        ASSERT_EQ(p->V.size() + 1, c.Points.size());
        ExpectNear(p->Start, c.Points[0]);
        for (std::size_t i = 0; i < p->V.size(); ++i) {
            ExpectNear(p->V[i].P, c.Points[i + 1]);
        }
    }
}

TEST_F(DxfInTest, GarbageImportsWithoutHarm) {
    std::mt19937 random(25);
    std::string text(10 << 20, ' ');
    for (char& c : text) {
        c = static_cast<char>(random() % 4 == 0 ? '\n' : '0' + random() % 75);
    }
    Import(text);
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(log.back(), "Sys:Load DXF End");
}

TEST_F(DxfInTest, NestedBlocksStopAtTheEntityLimit) {
    // B0 holds one line; each later block inserts the one before twice: 2^40 lines.
    std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
    for (int i = 1; i <= 40; ++i) {
        const std::string prev = "B" + std::to_string(i - 1);
        blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\n" + prev +
                  "\n10\n0\n20\n0\n0\nINSERT\n2\n" + prev + "\n10\n0\n20\n1\n0\nENDBLK\n";
    }
    blocks += "0\nENDSEC\n";
    const auto d = Import(blocks + EntitiesOnly("0\nINSERT\n2\nB40\n0\nINSERT\n2\nB3\n"));
    ASSERT_EQ(d.size(), 1u); // B40 is refused whole; B3 (8 lines) is inserted
    EXPECT_EQ(ListCount(AsGroup(d[0])->First), 8);
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(
        std::find_if(log.begin(), log.end(),
                     [](const std::string& l) { return l.rfind("Err:DXF entity limit", 0) == 0; }),
        log.end());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{MsgDxfLimit + std::to_string(DxfEntityLimit)});
}

// Tilted planes are imported flat, as their own plane shows them: one log line, one message.
TEST_F(DxfInTest, TiltedExtrusionImportsFlatWithOneMessage) {
    const std::string arc = "0\nARC\n10\n10\n20\n0\n40\n5\n50\n0\n51\n90\n210\n0.6\n230\n0.8\n";
    const auto d = Import(EntitiesOnly(arc + arc + "0\nPOINT\n10\n1\n20\n2\n"));
    ASSERT_EQ(d.size(), 3u);
    ExpectNear(AsPline(d[0])->Start, {15, 0});
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("Err:DXF", 0) == 0; }),
              1);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{MsgDxfTilted});
}

TEST_F(DxfInTest, InsertArraysMirrorsAndExtrusion) {
    const std::string block = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nP\n10\n1\n20\n1\n0\nPOINT\n10\n2"
                              "\n20\n1\n0\nENDBLK\n0\nENDSEC\n";
    const struct {
        const char* What;
        std::string Pairs;
        std::vector<Osy> Points;
    } cases[] = {
        {"array 2 x 3",
         "70\n3\n71\n2\n44\n10\n45\n20\n",
         {{1, 0}, {11, 0}, {21, 0}, {1, 20}, {11, 20}, {21, 20}}},
        {"mirrored in X", "41\n-1\n", {{-1, 0}}},
        {"mirrored in Y", "42\n-1\n", {{1, 0}}},
        {"rotated 45", "50\n45\n", {{std::sqrt(0.5L), std::sqrt(0.5L)}}},
        {"extrusion -Z", "230\n-1\n10\n5\n", {{-6, 0}}},
    };
    for (const auto& c : cases) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const auto d = Import(block + EntitiesOnly("0\nINSERT\n2\nP\n" + c.Pairs));
        ASSERT_EQ(d.size(), 1u) << c.What;
        std::size_t i = 0;
        for (Adresa a = AsGroup(d[0])->First; a != nullptr; a = a->Next, ++i) {
            ASSERT_LT(i, c.Points.size()) << c.What;
            ExpectNear(AsPoint(a)->P, c.Points[i]);
        }
        EXPECT_EQ(i, c.Points.size()) << c.What;
    }
}

TEST_F(DxfInTest, ArcMirroredByExtrusion) {
    // Centre (10, 0) in its own plane seen from behind: (-10, 0); 0..90 becomes 90..180.
    const auto d = Import(EntitiesOnly("0\nARC\n10\n10\n20\n0\n40\n5\n50\n0\n51\n90\n230\n-1\n"));
    ASSERT_EQ(d.size(), 1u);
    const TPlineRec* p = AsPline(d[0]);
    const Osy s = p->Start, e = p->V[0].P;
    ExpectNear(s.y < e.y ? s : e, {-15, 0});
    ExpectNear(s.y < e.y ? e : s, {-10, 5});
}

// Entity types the reader does not take are named once each, with their count, in the log and
// in one message at the end; everything around them is imported as usual. Records that only
// frame others (a polyline's SEQEND, a block's ATTDEF, a paper-space VIEWPORT) are not named,
// nor what only a block that is never inserted holds; an inserted block's count for each copy.
TEST_F(DxfInTest, EntitiesNotReadAreNamedAndTheRestImported) {
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n"
                               "0\nSPLINE\n70\n8\n0\nATTDEF\n1\nX\n0\nPOINT\n10\n1\n20\n1\n"
                               "0\nENDBLK\n0\nBLOCK\n2\nUNUSED\n0\nSOLID\n0\nENDBLK\n"
                               "0\nENDSEC\n";
    const std::string body =
        "0\nLINE\n10\n0\n20\n0\n11\n5\n21\n0\n"
        "0\nellipse\n10\n0\n20\n0\n11\n4\n21\n0\n40\n0.5\n"
        "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"
        "0\nSEQEND\n0\nVIEWPORT\n0\nELLIPSE\n0\nHATCH\n"
        "0\nINSERT\n2\nB\n10\n5\n20\n5\n70\n2\n0\nCIRCLE\n10\n0\n20\n0\n40\n2\n";
    const auto d = Import(blocks + EntitiesOnly(body));
    ASSERT_EQ(d.size(), 4u); // the line, the polyline, the block's point as a group, the circle
    EXPECT_EQ(ListCount(AsGroup(d[2])->First), 2); // two columns of the block
    const std::vector<std::string> log = LogMessages();
    std::vector<std::string> named;
    std::copy_if(log.begin(), log.end(), std::back_inserter(named),
                 [](const std::string& l) { return l.rfind("Err:DXF entity", 0) == 0; });
    EXPECT_EQ(named, (std::vector<std::string>{"Err:DXF entity ELLIPSE not imported (2)",
                                               "Err:DXF entity HATCH not imported (1)",
                                               "Err:DXF entity SPLINE not imported (2)"}));
    EXPECT_EQ(Ui.Messages,
              std::vector<std::string>{MsgDxfSkipped + std::string("ELLIPSE, HATCH, SPLINE")});
}

// A block that holds only entity types the reader does not take inserts nothing, and the user
// is told what its insertions lacked, as for a block that holds other entities too.
TEST_F(DxfInTest, BlockOfEntitiesNotReadNamesThemForEachCopy) {
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nS\n10\n0\n20\n0\n"
                               "0\nSPLINE\n70\n8\n0\nENDBLK\n0\nENDSEC\n";
    const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n5\n21\n0\n";
    const struct {
        const char* What;
        std::string Inserts;
        std::size_t Copies; // 0: not named
    } cases[] = {
        {"inserted once", "0\nINSERT\n2\nS\n", 1},
        {"inserted as two columns", "0\nINSERT\n2\nS\n70\n2\n", 2},
        {"never inserted", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        LogReset();
        Ui.Messages.clear();
        const auto d = Import(blocks + EntitiesOnly(line + c.Inserts));
        ASSERT_EQ(d.size(), 1u); // the line; no empty group
        const std::vector<std::string> log = LogMessages();
        const std::string named =
            "Err:DXF entity SPLINE not imported (" + std::to_string(c.Copies) + ")";
        EXPECT_EQ(std::count(log.begin(), log.end(), named), c.Copies == 0 ? 0 : 1);
        EXPECT_EQ(Ui.Messages,
                  c.Copies == 0 ? std::vector<std::string>{}
                                : std::vector<std::string>{MsgDxfSkipped + std::string("SPLINE")});
    }
}

// The reader takes every number as millimetres; a file declaring other units says so, once.
TEST_F(DxfInTest, DeclaredUnitsOtherThanMillimetresAreReported) {
    const struct {
        const char* Units;
        std::string Named; // in the log line and the message; empty: none
    } cases[] = {{"1", "in"}, {"6", "m"}, {"99", "99"}, {"4", ""}, {"0", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Units == nullptr ? "no $INSUNITS" : c.Units);
        LogReset();
        Ui.Messages.clear();
        const std::string header = c.Units == nullptr
                                       ? ""
                                       : "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" +
                                             std::string(c.Units) + "\n0\nENDSEC\n";
        const auto d = Import(header + EntitiesOnly("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"));
        ASSERT_FALSE(d.empty());
        ExpectNear(AsPline(d.back())->V.back().P, {1, 0}); // not scaled
        const std::vector<std::string> log = LogMessages();
        const std::string line = "Err:DXF drawing units " + c.Named + " read as millimetres";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), c.Named.empty() ? 0 : 1);
        EXPECT_EQ(Ui.Messages, c.Named.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{MsgDxfUnits + c.Named});
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

// A byte-order mark that an editor wrote before the first line leaves the header readable: the
// drawing's units are still reported, and a file starting with its entities still imports.
TEST_F(DxfInTest, ByteOrderMarkKeepsTheHeader) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string line = EntitiesOnly("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n");
    const std::string inches = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n" + line;
    const std::vector<std::string> told = {std::string(MsgDxfUnits) + "in"};
    const struct {
        const char* What;
        std::string Text;
        std::vector<std::string> Messages;
    } cases[] = {
        {"mark, LF", bom + inches, told},
        {"mark, CR LF", bom + WithLineEnds(inches, "\r\n"), told},
        {"no mark", inches, told},
        {"mark before the entities", bom + line, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        EXPECT_EQ(Import(c.Text).size(), 1u);
        EXPECT_EQ(Ui.Messages, c.Messages);
    }
}

TEST_F(DxfInTest, MissingFileIsReported) {
    Osy mn{1, 2}, mx{3, 4};
    LoadDXF(File("none.dxf"), mn, mx);
    ExpectNear(mn, {1, 2});
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Err:FAILED Load DXF, file not found"), log.end());
    ASSERT_EQ(Ui.Messages.size(), 1u);
}

} // namespace
