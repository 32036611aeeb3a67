// The Formica PCB export: layers mapped by name, line and pad types chosen by diameter, quarter
// arcs kept and other arcs as chords, the step of inch and metric mode, the selection of
// EXPORTSEL, the writer's failures, and the round trip through the import.
#include "formats/FormicaOut.h"

#include "MdfFixture.h"
#include "formats/FormicaIn.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/TypedInput.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "platform/SafeFile.h"
#include "tools/ToolRec.h"

#include <cmath>

namespace {

constexpr double Tol = 1e-9;

class FormicaOutTest : public MdfTest {
protected:
    void SetUp() override {
        MdfTest::SetUp();
        for (int la = 1; la <= ToolLayerCount; ++la) {
            NoTool(la);
        }
        FormicaOutDgShow();
    }
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    // Layer la without a pass in use: no tool the export can measure.
    static void NoTool(int la) {
        for (TToolPass& p : Glob.Tool[static_cast<std::size_t>(la)].Pruchod) {
            p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
        }
    }
    // Layer la gets a cylindrical tool of the diameter with one pass 1 mm deep.
    static void SetTool(int la, Extended diameter) {
        TTool& t = Glob.Tool[static_cast<std::size_t>(la)];
        t.ToolType = CylindricalToolType;
        t.SpodniPrumer = diameter;
        t.HorniPrumer = diameter;
        NoTool(la);
        t.Pruchod[1] = {1, 100, 100, 10000};
    }
    static Adresa Line(int la, Osy s, Osy e) {
        return Add(EntNewPline(static_cast<std::uint8_t>(la), s, {{0, e}}));
    }
    // The lines of the written file, each checked to end in CR LF.
    std::vector<std::string> Export(bool All = true) {
        const auto file = ProgramDir / "out.pcb";
        SaveFormica(file.string(), All);
        std::string text;
        if (!ReadWholeFile(file, text)) {
            return {"<missing>"};
        }
        std::vector<std::string> out;
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t end = text.find("\r\n", from);
            EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
            if (end == std::string::npos) {
                break;
            }
            out.push_back(text.substr(from, end - from));
            from = end + 2;
        }
        return out;
    }
    // The body lines of one list ("Lines", "Pads", "Arcs"), without its brackets.
    static std::vector<std::string> List(const std::vector<std::string>& file,
                                         const std::string& name) {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& l : file) {
            if (l == "  " + name + " (") {
                in = true;
            } else if (in && l == "  )") {
                break;
            } else if (in) {
                out.push_back(l);
            }
        }
        return out;
    }
};

TEST_F(FormicaOutTest, EmptyOrUnmappedDrawingGivesTheBareLayout) {
    const std::vector<std::string> bare = {"Layout (", ")"};
    EXPECT_EQ(Export(), bare);
    Line(1, {0, 0}, {25.4L, 0});
    EXPECT_EQ(Export(), bare) << "no row names T1";
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(FormicaOutTest, LineWithTheTypeOfItsToolInInchAndMetricSteps) {
    SetTool(1, 0.254L);
    FormicaOutDialog.StrGridLayer[1][1] = "T1";
    Line(1, {0, 0}, {25.4L, 0});
    EXPECT_EQ(Export(), (std::vector<std::string>{"Layout (", "  Lines (", "    (0 0 1000 0 3 0)",
                                                  "  )", ")"}));
    FormicaOutDialog.RBtnInch = false;
    FormicaOutDgShow(); // reopened: the ranges reset for the metric step
    EXPECT_EQ(List(Export(), "Lines"), std::vector<std::string>{"    (0 0 1016 0 3 0)"});
}

TEST_F(FormicaOutTest, LayerNamesFindTheirRows) {
    const struct {
        const char* Name;
        std::vector<std::pair<int, std::string>> Rows; // grid row 0..15 and its text
        std::string Expected;                          // the Formica layers of T1 and T10
    } cases[] = {
        {"own rows", {{0, "T1"}, {1, "T10"}}, "0 1"},
        {"one row for both", {{4, "T10, T1"}}, "4 4"},
        {"lower case", {{2, "t1 t10"}}, "2 2"},
        {"first row wins", {{3, "T1"}, {5, "T1 T10"}}, "3 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        for (auto& cell : FormicaOutDialog.StrGridLayer[1]) {
            cell.clear();
        }
        for (const auto& [row, text] : c.Rows) {
            FormicaOutDialog.StrGridLayer[1][static_cast<std::size_t>(row) + 1] = text;
        }
        Line(1, {0, 0}, {1, 0});
        Line(10, {0, 0}, {1, 0});
        const auto lines = List(Export(), "Lines");
        ASSERT_EQ(lines.size(), 2u);
        const auto layer = [](const std::string& l) {
            return l.substr(l.rfind(' ') + 1, l.size() - l.rfind(' ') - 2);
        };
        EXPECT_EQ(layer(lines[0]) + " " + layer(lines[1]), c.Expected);
    }
}

TEST_F(FormicaOutTest, CircleOnAPadLayerIsAPadOfItsCopperDiameter) {
    SetTool(2, 0.5L);
    FormicaOutDialog.EditPadLayer = "T2";
    FormicaOutDialog.StrGridLayer[1][1] = "T2 T3";
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnPline::CircleAdd({2.54L, 5.08L}, 0.5L, 2, first, last);
    TEnPline::CircleAdd({2.54L, 5.08L}, 0.5L, 3, first, last);
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
    const auto file = Export();
    // Copper 2 x (0.5 + 0.25) = 1.5 mm, 59.06 steps: type 4 (56 to 62).
    EXPECT_EQ(List(file, "Pads"), std::vector<std::string>{"    (100 200 4)"});
    // The same circle on T3, mapped but no pad layer: its four quarters from the axes.
    EXPECT_EQ(List(file, "Arcs"),
              (std::vector<std::string>{"    (0 100 200 20 0 0)", "    (1 100 200 20 0 0)",
                                        "    (2 100 200 20 0 0)", "    (3 100 200 20 0 0)"}));
    EXPECT_TRUE(List(file, "Lines").empty());
}

TEST_F(FormicaOutTest, PadWithoutAToolIsNotWritten) {
    FormicaOutDialog.EditPadLayer = "T2";
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnPline::CircleAdd({0, 0}, 0.5L, 2, first, last);
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
    EXPECT_TRUE(List(Export(), "Pads").empty());
}

// Arcs: how many lines and arcs each one gives.
TEST_F(FormicaOutTest, ArcsAsQuartersOrChords) {
    FormicaOutDialog.StrGridLayer[1][1] = "T1";
    const Extended r60 = 1;
    const struct {
        const char* Name;
        Osy Start;
        TVertex V;
        std::size_t Lines;
        std::vector<std::string> Arcs;
    } cases[] = {
        {"clockwise quarter from the y axis",
         {0, 10},
         {-HalfPi, {10, 0}},
         0,
         {"    (0 0 0 394 0 0)"}},
        {"counter-clockwise quarter", {10, 0}, {HalfPi, {0, 10}}, 0, {"    (0 0 0 394 0 0)"}},
        {"quarter off the axes (radius 14.14)", {10, 0}, {HalfPi, {-10, 0}}, 19, {}},
        {"half circle of radius 10", {10, 0}, {Pi, {-10, 0}}, 32, {}},
        {"60 degrees of radius 1",
         {r60, 0},
         {Pi / 3, {r60 * std::cos(Pi / 3), r60 * std::sin(Pi / 3)}},
         4,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Add(EntNewPline(1, c.Start, {c.V}));
        const auto file = Export();
        EXPECT_EQ(List(file, "Lines").size(), c.Lines);
        EXPECT_EQ(List(file, "Arcs"), c.Arcs);
    }
}

TEST_F(FormicaOutTest, ChordsStayWithinTheirErrorOfTheArc) {
    FormicaOutDialog.StrGridLayer[1][1] = "T1";
    FormicaOutDialog.RBtnInch = false;
    Add(EntNewPline(1, {25, 0}, {{Pi, {-25, 0}}}));
    const auto lines = List(Export(), "Lines");
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines) {
        long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "    (%ld %ld %ld %ld", &x1, &y1, &x2, &y2), 4);
        // The chord's middle lies within 0.0127 mm (and half a step of rounding) inside the arc.
        const double mx = (x1 + x2) / 2.0 * 0.025;
        const double my = (y1 + y2) / 2.0 * 0.025;
        EXPECT_LE(25 - std::hypot(mx, my), 0.0127 + 0.025) << l;
        EXPECT_NEAR(std::hypot(x1 * 0.025, y1 * 0.025), 25, 0.025) << l;
    }
}

TEST_F(FormicaOutTest, OnlyPolylinesAreWrittenAndGroupsOpened) {
    FormicaOutDialog.StrGridLayer[1][1] = "T1";
    Add(EntNewPoint(1, {1, 1}));
    Add(EntNewSpace(1, {0, 0, 0}, {{0, {1, 0, -1}}}));
    Adresa gf = nullptr;
    Adresa gl = nullptr;
    ListAppend(EntNewPline(1, {0, 0}, {{0, {2.54L, 0}}}), gf, gl);
    Add(EntNewGroup(1, gf, gl, 1));
    Line(0, {0, 0}, {1, 0}); // layer 0 is never written
    EXPECT_EQ(List(Export(), "Lines"), std::vector<std::string>{"    (0 0 100 0 0 0)"});
}

// EXPORTSEL writes the selection alone; EXPORT writes everything whatever is selected.
TEST_F(FormicaOutTest, SelectionOnlyWhenAsked) {
    FormicaOutDialog.StrGridLayer[1][1] = "T1";
    Line(1, {0, 0}, {2.54L, 0});
    Adresa b = Line(1, {0, 2.54L}, {2.54L, 2.54L});
    b->Flags |= FlagSelected;
    EXPECT_EQ(List(Export(false), "Lines"), std::vector<std::string>{"    (0 100 100 100 0 0)"});
    EXPECT_EQ(List(Export(true), "Lines").size(), 2u);
}

TEST_F(FormicaOutTest, UnwritableTargetIsReportedAndLeftAlone) {
    FormicaOutDialog.StrGridLayer[1][1] = "T1";
    Line(1, {0, 0}, {1, 0});
    SaveFormica((ProgramDir / "no-folder" / "out.pcb").string(), true);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Soubor se nepodarilo zapsat"});
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(ProgramDir / TempFileName, ec));
}

TEST_F(FormicaOutTest, DialogShowsTheTypesForTheStepAndConvertsTheRanges) {
    const auto& g = FormicaOutDialog.StrGridLineType;
    EXPECT_EQ(FormicaOutDialog.StrGridLayer[0][0], "Hladina Formicy");
    EXPECT_EQ(FormicaOutDialog.StrGridLayer[0][16], "15");
    EXPECT_EQ(g[0][0], "Line Type");
    EXPECT_EQ(g[1][0], "Min.");
    EXPECT_EQ(g[0][4], "3  (0.254 mm)");
    EXPECT_EQ(g[1][4], "0.2286");
    EXPECT_EQ(g[2][4], "0.2794");
    EXPECT_EQ(FormicaOutDialog.StrGridPadType[0][12], "11  (5.080 mm)");
    EXPECT_EQ(FormicaOutDialog.StrGridPadType[2][12], "6.096");
    // To metric: the ranges keep their steps, so they shrink by 125/127; a word stays.
    FormicaOutDialog.StrGridLineType[1][5] = "abc";
    FormicaOutDialog.RBtnInch = false;
    FormicaOutDgAktualizace();
    EXPECT_EQ(g[0][4], "3  (0.250 mm)");
    EXPECT_NEAR(std::stod(g[1][4]), 0.225, 1e-12);
    EXPECT_NEAR(std::stod(g[2][4]), 0.275, 1e-12);
    EXPECT_EQ(g[1][5], "abc");
    FormicaOutDialog.RBtnInch = true;
    FormicaOutDgAktualizace();
    EXPECT_NEAR(std::stod(g[1][4]), 0.2286, 1e-12);
}

// Export then import: the lines and arcs come back as centre lines (no DIMENSIONS is written),
// at their coordinates, on the layer of their Formica layer (0 to T24).
TEST_F(FormicaOutTest, ExportThenImportGivesBackLinesAndArcs) {
    FormicaOutDialog.StrGridLayer[1][1] = "T5";
    FormicaOutDialog.StrGridLayer[1][4] = "T7";
    Add(EntNewPline(5, {2.54L, 2.54L}, {{0, {12.7L, 2.54L}}, {HalfPi, {15.24L, 5.08L}}}));
    Line(7, {25.4L, 0}, {25.4L, 25.4L});
    Line(7, {5, 0}, {-5, 0}); // its minus sign reads as 0, and so does the rest of its line
    Export();
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Osy mn, mx;
    LoadFormica((ProgramDir / "out.pcb").string(), mn, mx);
    std::vector<std::string> got;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        ASSERT_EQ(a->Kind, ekPline);
        const TPlineRec& p = *AsPline(a);
        std::string s = "L" + std::to_string(a->Layer) + " " + FloatTrimmed(p.Start.x) + "," +
                        FloatTrimmed(p.Start.y);
        for (const TVertex& v : p.V) {
            s += std::string(IsStraight(v.Angle) ? " -" : " a") + FloatTrimmed(v.P.x) + "," +
                 FloatTrimmed(v.P.y);
        }
        got.push_back(s);
    }
    // The line and its quarter (written as quarter 3 about (12.7, 5.08)) are joined again; the
    // line with the minus sign ends at (0, 0) on PCB layer 0, that is T24.
    EXPECT_EQ(got, (std::vector<std::string>{"L3 25.4,0.0 -25.4,25.4",
                                             "L24 2.54,2.54 -12.7,2.54 a15.24,5.08",
                                             "L24 5.0038,0.0 -0.0,0.0"}));
    (void)mn;
    (void)mx;
}

} // namespace
