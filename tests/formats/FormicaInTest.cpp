// The Formica PCB import: traces outlined at their width, pads by type and layer, quarter arcs,
// texts, the tables that live between imports, and damaged files that must neither crash nor
// hang. The fixtures are written from the file grammar.
#include "formats/FormicaIn.h"

#include "MdfFixture.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniPline.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <random>

namespace {

// Writes small PCB texts to a file, imports them with LoadFormica and checks the resulting
// entities, box and log lines. Dimensions and Layout assemble the text; Import clears the drawing,
// marks the log, writes the file and loads it, after which Errors gives just that import's error
// lines. Pad types and trace widths stay in the global FormicaTables and the layer ticks in
// FormicaInDialog, so loops over cases reset them where one case could disturb the next.
// Coordinates in the file count steps of 0.0254 mm, so 1000 is 25.4 mm.
constexpr double Tol = 1e-9;
// The outline of class 3 (20 steps) less the 5 micrometres it keeps inside the copper.
constexpr double Half20 = 20 * 0.0254 / 2 - 0.005;

void ExpectNear(const Osy& a, const Osy& b, double tol = Tol) {
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), tol);
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), tol);
}

// The distance of P from the segment A-B.
double SegmentDistance(const Osy& P, const Osy& A, const Osy& B) {
    const double dx = static_cast<double>(B.x - A.x);
    const double dy = static_cast<double>(B.y - A.y);
    const double px = static_cast<double>(P.x - A.x);
    const double py = static_cast<double>(P.y - A.y);
    // t is the foot of the perpendicular as a fraction of A-B. Clamping it makes points beyond an
    // end measure to that end, as the half-circle ends of an outline need. A and B must differ,
    // because the squared length is the divisor.
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

// Counts curved segments: an entry of V is the end of one segment and carries its angle, so a
// circle of four quarters gives 4 and an oblong 2.
int Arcs(Adresa a) {
    int n = 0;
    for (const TVertex& v : AsPline(a)->V) {
        n += IsStraight(v.Angle) ? 0 : 1;
    }
    return n;
}

// The envelope includes the bulge of arcs, which the vertices alone would miss: an oblong of 60 x
// 100 steps is 2.54 mm high, though its vertices lie only 40 steps, 1.016 mm, apart in y.
Osy Size(Adresa a) {
    Osy mn, mx;
    EntityOps::Envelope(a, mn, mx);
    return {mx.x - mn.x, mx.y - mn.y};
}

bool Closed(Adresa a) {
    return (AsPline(a)->DirFlags & DirClosed) != 0;
}

// "DIMENSIONS (" with the given blocks, each a keyword line, its lines and ")".
std::string Dimensions(const std::string& Pads, const std::string& Lines) {
    // An empty argument leaves its block out altogether. That is not the same as an empty block,
    // since a LINES block clears the widths of earlier imports.
    std::string s = "DIMENSIONS (\r\n";
    if (!Pads.empty()) {
        s += "  PADS (\r\n" + Pads + "  )\r\n";
    }
    if (!Lines.empty()) {
        s += "  LINES (\r\n" + Lines + "  )\r\n";
    }
    return s + ")\r\n";
}

// "LAYOUT (" with one list block.
std::string Layout(const std::string& Keyword, const std::string& Lines) {
    return "LAYOUT (\r\n  " + Keyword + " (\r\n" + Lines + "  )\r\n)\r\n";
}

// Keeps the box and log position of the latest import, so that one test can import several times
// and judge each result by itself.
class FormicaInTest : public MdfTest {
protected:
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    std::vector<Adresa> Import(const std::string& Text) {
        // The returned drawing must hold this import alone, even when the test has imported
        // before.
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        logMark_ = LogMessages().size();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before LoadFormica opens the file. Binary mode keeps CR LF and lone CR as the test wrote
        // them.
        std::ofstream(File("in.pcb"), std::ios::binary) << Text;
        // Values the import has to replace: a box merely widened from -7 would keep Min at -7
        // where a test expects 25.4.
        Min = {-7, -7};
        Max = {7, 7};
        LoadFormica(File("in.pcb"), Min, Max);
        return Drawing();
    }
    // The error lines of the last import.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        const std::vector<std::string> log = LogMessages();
        // The min keeps the loop in range should the log be shorter than the mark.
        for (std::size_t k = std::min(logMark_, log.size()); k < log.size(); ++k) {
            if (log[k].rfind("Err:", 0) == 0) {
                out.push_back(log[k]);
            }
        }
        return out;
    }
    Osy Min, Max;
    // Length of the log just before the last import; 0 until then, so a test that calls
    // LoadFormica directly gets the errors of the whole log.
    std::size_t logMark_ = 0;
};

// Class 3 is 20 steps wide on layer 1, that is 0.508 mm. A trace line names its class and layer in
// the last two numbers.
const std::string Class3Width20 = "    (3 (1 20))\r\n";

TEST_F(FormicaInTest, TraceBecomesTheClosedOutlineAtHalfItsWidth) {
    const auto d = Import(Dimensions("", Class3Width20) +
                          Layout("LINES", "    (1000 1000 2000 1000 3 1)\r\n"));
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0]->Kind, ekPline);
    EXPECT_EQ(d[0]->Layer, 1);
    EXPECT_TRUE(Closed(d[0]));
    // Two sides and two half-circle ends round the segment (25.4, 25.4) - (50.8, 25.4).
    EXPECT_EQ(AsPline(d[0])->V.size(), 4u);
    EXPECT_EQ(Arcs(d[0]), 2);
    const Osy a{25.4L, 25.4L};
    const Osy b{50.8L, 25.4L};
    // Start is held apart from V, so the loop below does not cover it.
    EXPECT_NEAR(SegmentDistance(AsPline(d[0])->Start, a, b), Half20, 1e-9);
    for (const TVertex& v : AsPline(d[0])->V) {
        EXPECT_NEAR(SegmentDistance(v.P, a, b), Half20, 1e-9);
    }
    // 0.249 mm is added on each side of the segment: 25.898 by 0.498 mm.
    ExpectNear(Size(d[0]), {25.4L + 2 * Half20, 2 * Half20});
    EXPECT_EQ(d[0]->SavedFlags, 0) << "the class mark is cleared";
    // The box is that of the trace's centre line.
    ExpectNear(Min, a);
    ExpectNear(Max, b);
}

TEST_F(FormicaInTest, SingleLinesKeepTheCentreLine) {
    // The class has a width here on purpose: the setting, not a missing width, must be what keeps
    // the centre line.
    FormicaInDialog.ChBoxSingle = true;
    const auto d = Import(Dimensions("", Class3Width20) +
                          Layout("LINES", "    (1000 1000 2000 1000 3 1)\r\n"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->Layer, 1);
    ExpectNear(AsPline(d[0])->Start, {25.4L, 25.4L});
    ASSERT_EQ(AsPline(d[0])->V.size(), 1u);
    ExpectNear(AsPline(d[0])->V[0].P, {50.8L, 25.4L});
    EXPECT_FALSE(EntityOps::IsSelected(d[0]));
}

TEST_F(FormicaInTest, TracesMeetingEndToEndAreOutlinedAsOne) {
    const auto d =
        Import(Dimensions("", Class3Width20) + Layout("LINES", "    (1000 1000 2000 1000 3 1)\r\n"
                                                               "    (2000 1000 2000 2000)\r\n"));
    // The second line stops after its coordinates and takes class 3 and layer 1 from the first.
    // Two separate outlines would give 2 entities.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(Closed(d[0]));
    // Round the corner (50.8, 25.4): from x 25.4 to 50.8 and y 25.4 to 50.8, widened by Half.
    ExpectNear(Size(d[0]), {25.4L + 2 * Half20, 25.4L + 2 * Half20}, 1e-9);
}

// Which layer and box each trace gives: PCB layer 0 goes to T24, an unticked layer drops the
// trace but not its box, a class without a width keeps its centre line.
TEST_F(FormicaInTest, TraceLayersAndTheBox) {
    const struct {
        const char* Name;
        std::string Lines;
        // -1 leaves the ticks at their defaults.
        int UntickedLayer;
        std::vector<int> Layers;
        Osy Min, Max;
    } cases[] = {
        {"layer 0 to T24", "    (0 0 1000 0 0 0)\r\n", -1, {24}, {0, 0}, {25.4L, 0}},
        {"layer 5 unticked",
         "    (0 0 1000 0 0 5)\r\n    (0 1000 1000 1000 0 2)\r\n",
         5,
         {2},
         {0, 0},
         {25.4L, 25.4L}},
        {"fields kept from the line before",
         "    (0 0 1000 0 0 7)\r\n    (0 500 100 500)\r\n",
         -1,
         {7, 7},
         {0, 0},
         {25.4L, 12.7L}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The ticks are global, so an unticked layer would otherwise carry over into the next
        // case.
        FormicaInDialog = TFormicaInState{};
        if (c.UntickedLayer >= 0) {
            FormicaInDialog.CheckListBox[static_cast<std::size_t>(c.UntickedLayer)] = false;
        }
        const auto d = Import(Layout("LINES", c.Lines));
        std::vector<int> layers;
        for (Adresa a : d) {
            layers.push_back(a->Layer);
        }
        // In the last case the line of four numbers takes layer 7 from the one before it, hence 7
        // twice.
        EXPECT_EQ(layers, c.Layers);
        // With layer 5 unticked, Min.y must still be 0 from the dropped trace; the remaining trace
        // alone would give 25.4.
        ExpectNear(Min, c.Min);
        ExpectNear(Max, c.Max);
    }
}

// Each pad type's shape on layer 1 at (25.4, 25.4): its layer, size, vertex count and arcs.
TEST_F(FormicaInTest, PadsByTheirType) {
    // Type is a definition line with the type number first, then layer, shape and size in steps,
    // or just a drill. Code is what the pad line refers to: adding 64 turns the pad, so 65 is type
    // 1 turned and 66 is type 2 turned, while 128 selects type 64.
    const struct {
        const char* Name;
        std::string Type;
        int Code;
        int Layer;
        // In millimetres: 60 x 40 steps is 1.524 x 1.016, and turning the pad swaps the two.
        Osy Size;
        std::size_t Vertices;
        int Arcs;
    } cases[] = {
        {"rectangle 60 x 40 turned (type 65)",
         "    (1 (1 2 60 40))\r\n",
         65,
         1,
         {1.016L, 1.524L},
         4,
         0},
        {"rectangle 60 x 40", "    (1 (1 2 60 40))\r\n", 1, 1, {1.524L, 1.016L}, 4, 0},
        {"upright oblong 60 x 100", "    (2 (1 1 60 100))\r\n", 2, 1, {1.524L, 2.54L}, 4, 2},
        {"lying oblong 100 x 60", "    (2 (1 1 100 60))\r\n", 2, 1, {2.54L, 1.524L}, 4, 2},
        {"upright oblong turned", "    (2 (1 1 60 100))\r\n", 66, 1, {2.54L, 1.524L}, 4, 2},
        {"circle of A only", "    (3 (1 1 50))\r\n", 3, 1, {1.27L, 1.27L}, 4, 4},
        {"no copper, drill 30", "    (4 30)\r\n", 4, 68, {0.762L, 0.762L}, 4, 4},
        {"upper half of the types (type 128 is 64)",
         "    (64 ((1 2) 2 40 40))\r\n",
         128,
         1,
         {1.016L, 1.016L},
         4,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto d = Import(Dimensions(c.Type, "") +
                              Layout("PADS", "    (1000 1000 " + std::to_string(c.Code) + ")\r\n"));
        // At least one, because a type listed on two layers gives a pad on each; the checks below
        // look at the first.
        ASSERT_GE(d.size(), 1u);
        EXPECT_EQ(d[0]->Layer, c.Layer);
        EXPECT_TRUE(Closed(d[0]));
        ExpectNear(Size(d[0]), c.Size, 1e-9);
        EXPECT_EQ(AsPline(d[0])->V.size(), c.Vertices);
        EXPECT_EQ(Arcs(d[0]), c.Arcs);
        Osy mn, mx;
        EntityOps::Envelope(d[0], mn, mx);
        // The middle must stay at (1000, 1000) steps for turned pads too, so a turn about another
        // point would fail here.
        ExpectNear({(mn.x + mx.x) / 2, (mn.y + mx.y) / 2}, {25.4L, 25.4L}, 1e-9);
    }
}

TEST_F(FormicaInTest, PadOnEveryListedLayerAndTheComponentPins) {
    // Type 1 has copper on layers 1 and 2; a component's pin places it as a pad does.
    const auto d = Import(Dimensions("    (1 ((1 2) 1 40))\r\n", "") +
                          "COMPONENTS (\r\n  COMPONENT \"R1\" (\r\n    PINS (\r\n"
                          "      (1 1000 2000 1)\r\n    )\r\n  )\r\n)\r\n");
    // One pad for each listed layer, in the order of the list.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->Layer, 1);
    EXPECT_EQ(d[1]->Layer, 2);
    Osy c;
    Extended r = 0;
    // IsCircle fills c and r, so it has to succeed before they are compared.
    ASSERT_TRUE(TEnPline::IsCircle(d[0], c, r));
    ExpectNear(c, {25.4L, 50.8L});
    // Half of 40 steps: 20 x 0.0254 = 0.508 mm.
    EXPECT_NEAR(static_cast<double>(r), 0.508, Tol);
    // Pads alone: the box is the pads' own, not the empty trace box.
    ExpectNear(Min, {25.4L - 0.508L, 50.8L - 0.508L});
    ExpectNear(Max, {25.4L + 0.508L, 50.8L + 0.508L});
}

TEST_F(FormicaInTest, QuarterArcCounterClockwiseFromItsAxis) {
    // An arc line holds quarter, centre x and y, radius, class and layer. Radius 500 is 12.7 mm,
    // so quarter 0 starts at x = 25.4 + 12.7 = 38.1 and ends at y = 38.1, with a positive angle
    // for counter-clockwise.
    const auto d = Import(Layout("ARCS", "    (0 1000 1000 500 2 1)\r\n"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->Layer, 1);
    const TPlineRec& p = *AsPline(d[0]);
    ExpectNear(p.Start, {38.1L, 25.4L});
    ASSERT_EQ(p.V.size(), 1u);
    ExpectNear(p.V[0].P, {25.4L, 38.1L});
    EXPECT_NEAR(static_cast<double>(p.V[0].Angle), HalfPi, Tol);
}

TEST_F(FormicaInTest, ArcLinesAndTheirQuarters) {
    // Quarters 1 to 3 of radius 500 about (1000, 1000); a radius 0 is skipped, quarter 4 ends the
    // block there, so the line after it is not read.
    const auto d = Import(Layout("ARCS", "    (1 1000 1000 500)\r\n    (2)\r\n    (3)\r\n"
                                         "    (0 0 0 0)\r\n    (4)\r\n    (0 1000 1000 500)\r\n"));
    ASSERT_EQ(d.size(), 1u) << "quarters 1 to 3 join into one";
    const TPlineRec& p = *AsPline(d[0]);
    // The lines with only a quarter number reuse the centre and radius of the line before, so the
    // three arcs lie on one circle and meet end to end.
    EXPECT_EQ(p.V.size(), 3u);
    // Quarters 1 to 3 reach the circle's top, left, bottom and right, so the size is the full
    // diameter, 2 x 12.7 = 25.4 mm, although one quarter is open.
    ExpectNear(Size(d[0]), {25.4L, 25.4L}, 1e-9);
}

TEST_F(FormicaInTest, TextCentredWithItsSizeAndRotation) {
    FormicaInDialog.CheckListBox[2] = false; // texts are not filtered by layer
    const auto d = Import(Layout("TEXT", "    (\"ABC\" 1000 2000 10 1 0 2)\r\n"
                                         "    (\"xy\" 1000 1000 10 5 0 2)\r\n"));
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(d[0]->Kind, ekText);
    const ParText& t = AsText(d[0])->Par;
    EXPECT_EQ(d[0]->Layer, 2);
    EXPECT_EQ(t.Text, "ABC");
    ExpectNear(t.Origin, {25.4L, 50.8L});
    // Size 10 in the file gives 1.524 mm, the length of 60 steps.
    EXPECT_NEAR(static_cast<double>(t.Vyska), 1.524, Tol);
    EXPECT_NEAR(static_cast<double>(t.Rotate), HalfPi, Tol);
    EXPECT_FALSE(t.MirrorY);
    EXPECT_EQ(t.Justify, 4);
    EXPECT_EQ(t.JmFontu, "MF01.shp");
    const ParText& m = AsText(d[1])->Par;
    EXPECT_EQ(m.Text, "xy");
    EXPECT_NEAR(static_cast<double>(m.Rotate), HalfPi, Tol);
    // Rotation code 5 gives the same quarter turn as code 1, but mirrored.
    EXPECT_TRUE(m.MirrorY);
    // Texts do not widen the trace box; alone they give the box.
    Osy mn, mx;
    // The second text adds to the box as well, so the box is only required to enclose this one.
    EntityOps::Envelope(d[0], mn, mx);
    EXPECT_LE(Min.x, mn.x);
    EXPECT_GE(Max.y, mx.y);
}

TEST_F(FormicaInTest, MinusSignReadsAsZeroWithTheRestOfItsLine) {
    const auto d = Import(Layout("LINES", "    (1000 1000 -2000 3000 0 4)\r\n"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->Layer, 24) << "the layer after the minus reads 0 too";
    ExpectNear(AsPline(d[0])->Start, {25.4L, 25.4L});
    // 3000 would have put y at 76.2 mm; after the minus it is not used.
    ExpectNear(AsPline(d[0])->V[0].P, {0, 0});
}

TEST_F(FormicaInTest, TablesLiveBetweenImports) {
    Import(Dimensions("", Class3Width20) + Layout("LINES", "    (0 0 1000 0 3 1)\r\n"));
    // This file has no DIMENSIONS, so the width of class 3 can only come from the import before.
    // Resetting FormicaTables between the two would break the test.
    const auto d = Import(Layout("LINES", "    (0 0 1000 0 3 1)\r\n"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(Closed(d[0])) << "outlined with the width the previous file gave";
    // A new LINES block clears every width.
    const auto e =
        Import(Dimensions("", "    (4 (1 20))\r\n") + Layout("LINES", "    (0 0 1000 0 3 1)\r\n"));
    ASSERT_EQ(e.size(), 1u);
    // The third file defines class 4 alone, so class 3 has lost its width and its trace stays a
    // centre line.
    EXPECT_FALSE(Closed(e[0]));
}

// Numbers beyond the tables: the line is skipped with its log line and changes nothing; the
// valid line beside it still counts.
TEST_F(FormicaInTest, OutOfRangeLinesAreRejected) {
    // Layer 24, width class 16, pad type 128 and a shape, size, width or pad code of 256 must be
    // refused. The list of 25 layers holds valid numbers and fails by its length alone.
    const struct {
        const char* Name;
        std::string Text;
        // A refused pad type leaves nothing to place, so its pad gives 0 entities and no further
        // error, whereas a refused width still leaves the trace, 1 entity.
        std::size_t Entities; // from the valid line
        // Error lines expected. Width class 16 needs 2, as both the definition and the trace that
        // uses it are refused.
        std::size_t Rejected = 1;
    } cases[] = {
        {"pad type 128",
         Dimensions("    (128 (1 1 40))\r\n    (1 (1 1 40))\r\n", "") +
             Layout("PADS", "    (0 0 1)\r\n"),
         1},
        {"pad shape 256",
         Dimensions("    (1 (1 256 40))\r\n", "") + Layout("PADS", "    (0 0 1)\r\n"), 0},
        {"pad size 256",
         Dimensions("    (1 (1 1 256))\r\n", "") + Layout("PADS", "    (0 0 1)\r\n"), 0},
        {"pad layer 24",
         Dimensions("    (1 (24 1 40))\r\n", "") + Layout("PADS", "    (0 0 1)\r\n"), 0},
        {"25 layers in a list",
         Dimensions("    (1 ((0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 1) 1 "
                    "40))\r\n",
                    "") +
             Layout("PADS", "    (0 0 1)\r\n"),
         0},
        {"pad code 256",
         Dimensions("    (1 (1 1 40))\r\n", "") +
             Layout("PADS", "    (0 0 256)\r\n    (0 0 1)\r\n"),
         1},
        {"width class 16",
         Dimensions("", "    (16 (1 20))\r\n") +
             Layout("LINES", "    (0 0 1000 0 16 1)\r\n    (0 0 0 1000 0 1)\r\n"),
         1, 2},
        {"width 256",
         Dimensions("", "    (3 (1 256))\r\n") + Layout("LINES", "    (0 0 1000 0 3 1)\r\n"), 1},
        {"trace layer 24", Layout("LINES", "    (0 0 1000 0 0 24)\r\n    (0 0 0 1000 0 1)\r\n"), 1},
        {"arc class 16", Layout("ARCS", "    (0 0 0 100 16 1)\r\n    (0 0 0 100 0 1)\r\n"), 1},
        {"text layer 24",
         Layout("TEXT", "    (\"A\" 0 0 10 0 0 24)\r\n    (\"B\" 0 0 10 0 0 1)\r\n"), 1},
        {"unclosed quote", Layout("TEXT", "    (\"A 0 0 10 0 0 1)\r\n    (\"B\" 0 0 10 0 0 1)\r\n"),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Tables outlive an import, so a pad type defined by an earlier case would otherwise be
        // placed where 0 entities are expected.
        FormicaTables = TPcbTables{};
        const auto d = Import(c.Text);
        EXPECT_EQ(d.size(), c.Entities);
        const auto errors = Errors();
        // An exact count, so the valid line beside a refused one must log no error.
        ASSERT_EQ(errors.size(), c.Rejected);
        for (const std::string& e : errors) {
            EXPECT_EQ(e.rfind("Err:Formica line skipped, ", 0), 0u) << e;
        }
    }
}

TEST_F(FormicaInTest, RejectedDefinitionLeavesTheTypeAsItWas) {
    // Size 300 is refused after the same type was given 40 in the same block, so 40 must remain.
    Import(Dimensions("    (1 (1 1 40))\r\n    (1 (1 1 300))\r\n", ""));
    EXPECT_EQ(FormicaTables.PcbPadTypes[1].Layers[1].A, 40);
    // The second line names layers 1 and 2 with the refused width 999. Neither may be written
    // before the width is checked, or layer 1 would lose its 20.
    Import(Dimensions("", "    (2 (1 20))\r\n    (2 ((1 2) 999))\r\n"));
    EXPECT_EQ(FormicaTables.PcbLineWidths[2][1], 20);
    EXPECT_EQ(FormicaTables.PcbLineWidths[2][2], 0);
}

// Damaged files: each ends with what it could read and the log lines it earned.
TEST_F(FormicaInTest, DamagedFilesEndCleanly) {
    const struct {
        const char* Name;
        std::string Text;
        // Counts what the readable part yields. An unclosed pad definition still defines its type,
        // for example, so the pad placed after it gives 1.
        std::size_t Entities;
    } cases[] = {
        {"file ends inside DIMENSIONS", "DIMENSIONS (\r\n  LINES (\r\n    (3 (1 20))", 0},
        {"unclosed list and section", "LAYOUT (\r\n  LINES (\r\n    (0 0 1000 0 0 1)", 1},
        {"unclosed line", "LAYOUT (\r\n  LINES (\r\n    (0 0 1000 0 0 1\r\n  )\r\n)\r\n", 1},
        {"unclosed group", Dimensions("    (1 (1 1 40\r\n", "") + Layout("PADS", "    (0 0 1)\r\n"),
         1},
        {"1000-number layer list",
         Dimensions(
             "    (1 ((" +
                 [] {
                     std::string s;
                     // k % 24 keeps the numbers within the valid layers, so only the length of the
                     // list is wrong.
                     for (int k = 0; k < 1000; ++k) {
                         s += std::to_string(k % 24) + " ";
                     }
                     return s;
                 }() +
                 ") 1 40))\r\n",
             "") +
             Layout("PADS", "    (0 0 1)\r\n"),
         0},
        {"layer list of words", Dimensions("    (1 ((1 x 2) 1 40))\r\n", ""), 0},
        {"empty list lines", Layout("LINES", "    ()\r\n    (\r\n"), 0},
        {"components without end", "COMPONENTS (\r\n  C1 (\r\n    PADS (\r\n", 0},
        {"lone CR line ends", "LAYOUT (\r  LINES (\r    (0 0 1000 0 0 1)\r  )\r)\r", 1},
        {"huge numbers", Layout("LINES", "    (99999999999999999999 0 0 0 0 1)\r\n"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A pad type left by an earlier case would hide that the overlong list defined none.
        FormicaTables = TPcbTables{};
        const auto d = Import(c.Text);
        EXPECT_EQ(d.size(), c.Entities);
        for (Adresa a : d) {
            Osy mn, mx;
            // The 20-digit number does not fit in 64 bits. No particular coordinate is expected of
            // it, only a finite box.
            ASSERT_TRUE(EntityOps::Envelope(a, mn, mx));
            EXPECT_TRUE(std::isfinite(static_cast<double>(mx.x)));
        }
    }
}

TEST_F(FormicaInTest, TenMegabytesOfGarbageEnd) {
    // Random bytes with the grammar's words and brackets among them, so that the sections and
    // lists are entered now and then.
    std::mt19937 random(32);
    const std::vector<std::string> words = {
        "DIMENSIONS", "LAYOUT", "COMPONENTS", "PADS", "LINES", "ARCS",   "TEXT", "PINS", "GAPS",
        "(",          ")",      "\r\n",       "\"",   "-",     " 1000 ", " 24 ", " 3 "};
    std::string text;
    text.reserve(10'000'000);
    while (text.size() < 10'000'000) {
        // About one piece in four is a grammar word, since random bytes alone would hardly ever
        // spell a keyword. The fixed seed gives the same text on each run, so a failure can be
        // repeated.
        if (random() % 4 == 0) {
            text += words[random() % words.size()];
        } else {
            text += static_cast<char>(random() % 256);
        }
    }
    // Returning at all is the main check; the number of entities and error lines is left open.
    Import(text);
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        Osy mn, mx;
        // An entity without an envelope is passed over, as garbage may leave one.
        if (EntityOps::Envelope(a, mn, mx)) {
            ASSERT_TRUE(std::isfinite(static_cast<double>(mn.x)) &&
                        std::isfinite(static_cast<double>(mx.y)));
        }
    }
}

TEST_F(FormicaInTest, MissingFileLogsAndImportsNothing) {
    // Import would create the file, so LoadFormica is called directly. Four different values show
    // that neither corner is changed or swapped.
    Min = {1, 2};
    Max = {3, 4};
    LoadFormica(File("none.pcb"), Min, Max);
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    ExpectNear(Min, {1, 2});
    ExpectNear(Max, {3, 4});
    EXPECT_EQ(Errors(), std::vector<std::string>{"Err:FAILEd Load formica file, file not found:" +
                                                 File("none.pcb")});
    // The failure is only logged; the user gets no message.
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(FormicaInTest, TraceThatCannotBeOutlinedStaysItsCentreLine) {
    // A quarter arc of radius 0.127 mm cannot carry an outline 3.2 mm off its centre line on
    // its inner side; the straight trace beside it (another class) still gets its outline.
    const auto d = Import(Dimensions("", "    (1 (1 255))\r\n    (2 (1 20))\r\n") +
                          "LAYOUT (\r\n  ARCS (\r\n    (0 1000 1000 5 1 1)\r\n  )\r\n"
                          "  LINES (\r\n    (0 0 1000 0 2 1)\r\n  )\r\n)\r\n");
    // Class 1 needs an outline 255 x 0.0254 / 2 - 0.005 = 3.2335 mm off the centre line, against
    // an arc radius of 5 x 0.0254 = 0.127 mm.
    ASSERT_EQ(d.size(), 2u);
    const auto errors = Errors();
    // Whether this arc can be outlined depends on the contour generator. If it can, there is no
    // fallback to observe, and the check of the straight trace is skipped as well.
    if (Closed(d[0])) {
        GTEST_SKIP() << "the open-contour generator outlines this arc";
    }
    EXPECT_EQ(AsPline(d[0])->V.size(), 1u);
    EXPECT_NEAR(static_cast<double>(AsPline(d[0])->V[0].Angle), HalfPi, Tol);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(
        errors.back().rfind("Err:FAILED outline of a Formica trace, kept as its centre line", 0),
        0u);
    // The failure in class 1 must not stop class 2, whose outline lies only 0.249 mm off its
    // centre line.
    EXPECT_TRUE(Closed(d[1]));
}

} // namespace
