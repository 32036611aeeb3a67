// The DXF export: the file's layout line by line, its options, its failures, and every file it
// writes read back by an independent reader (ezdxf) and by our own import.
#include "formats/DxfOut.h"

#include "MdfFixture.h"
#include "formats/UniDXF.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniText.h"
#include "support/CommaLocale.h"
#include "support/DxfJudge.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Binary mode leaves the CR LF pairs as they are on disk, which LinesOf depends on. A file that
// cannot be opened gives an empty string, so the failure shows in the caller's comparison.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's lines; every one must end with CR LF.
std::vector<std::string> LinesOf(const std::string& bytes) {
    // The bytes `  0`, CR LF, `EOF`, CR LF give the two lines `  0` and `EOF`, without their line
    // ends. Empty input gives no lines and no failure.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        // EXPECT rather than ASSERT, because the ASSERT macros return nothing and so do not
        // compile in a function that returns a value.
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        // Going on would set start to npos + 2, which wraps around to 1, and the scan would begin
        // again near the top of the file. The unfinished line is left out of the result.
        if (end == std::string::npos) {
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The run must appear unbroken and in order, but it may start at any line, a value as well as a
// group code. Tests therefore begin a run with a distinctive pair, such as `  0` and the entity's
// name.
bool Contains(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

// Compares whole lines and does not tell group codes from values, so a zero count proves that the
// word stands nowhere as a line of its own.
long CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// The lines from the first `  0`/name pair up to the next `  0` line.
std::vector<std::string> EntityAt(const std::vector<std::string>& lines, std::size_t at) {
    // The caller must pass the index of a group code that has a value line after it; both are read
    // unchecked.
    std::vector<std::string> out{lines[at], lines[at + 1]};
    // Steps of two keep i on group codes, so a value that happens to read `  0` does not end the
    // entity. Codes are compared with their padding to three characters.
    for (std::size_t i = at + 2; i + 1 < lines.size() && lines[i] != "  0"; i += 2) {
        out.push_back(lines[i]);
        out.push_back(lines[i + 1]);
    }
    return out;
}

// The value after a group code within an entity's lines; empty when absent.
std::string ValueOf(const std::vector<std::string>& entity, const std::string& code) {
    // Starts behind the `  0`/name pair and returns the first match, so a repeated code shows its
    // first value. The code must be given padded, as in ` 40`. An absent code and an empty value
    // look the same to the caller.
    for (std::size_t i = 2; i + 1 < entity.size(); i += 2) {
        if (entity[i] == code) {
            return entity[i + 1];
        }
    }
    return {};
}

std::vector<std::vector<std::string>> EntitiesNamed(const std::vector<std::string>& lines,
                                                    const std::string& name) {
    // A name counts only as the value of code 0. The `LAYER` that names the table stands after
    // code 2 and is passed over, so the count for LAYER is the number of table entries. The walk
    // relies on the file being pairs from its first line on.
    std::vector<std::vector<std::string>> out;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0" && lines[i + 1] == name) {
            out.push_back(EntityAt(lines, i));
        }
    }
    return out;
}

// The tests build a drawing in the global list of TMainVars, set the options in DxfOutDialog,
// export to one file and look at it twice: as raw lines, then through Judged. Options must be set
// before Export, which does the writing.
class DxfOutTest : public MdfTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so whatever it does to the layers cannot undo the flags set
        // below.
        MdfTest::SetUp();
        // Entities on a hidden layer are not exported, so every layer is shown here; a test that
        // needs a hidden one clears its flag itself.
        for (TLayer& l : Glob.TabLayer) {
            l.Show = true;
        }
    }
    void TearDown() override {
        // The drawing is global and would otherwise still be there for the next test. It goes
        // before the base class tears down its part.
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    // With all set to false only selected entities are written. Each call writes to the same file
    // name, so a test that loops over cases reads the latest export.
    std::vector<std::string> Export(bool all = true) {
        SaveDXF(File(Name), all);
        return LinesOf(ReadBytes(File(Name)));
    }
    // A polyline is a start point and a list of segments; each TVertex holds the arc angle of its
    // segment, 0 for a straight one, and the segment's end point.
    static Adresa Pline(std::uint8_t layer, Osy start, std::vector<TVertex> v) {
        return Add(EntNewPline(layer, start, std::move(v)));
    }
    static Adresa Text(std::uint8_t layer, const std::string& text, const std::string& font,
                       std::uint8_t justify, Osy at = {10, 20}) {
        // TEnText::Add is handed no text data, it works from the global WorkText. Starting from
        // TextStyle each time keeps the values of an earlier call out of this text.
        WorkText = TextStyle;
        WorkText.Text = text;
        WorkText.JmFontu = font;
        WorkText.Vyska = 5;
        WorkText.Origin = at;
        // The value is a position code from 0 to 8, with JustifyTrueType or-ed in for a TrueType
        // font.
        WorkText.Justify = justify;
        return TEnText::Add(layer, TMainVars.DataStart, TMainVars.DataEnd, false);
    }
    // The judge's verdict on the file, which must read without audit errors or fixes.
    TDxfVerdict Judged() {
        TDxfVerdict v = JudgeDxf(File(Name));
        // Without ezdxf there is nothing to check, and the verdict goes back as it is. A caller
        // that looks into it must first go through SKIP_WITHOUT_JUDGE.
        if (v.Available) {
            EXPECT_TRUE(v.Read) << v.Why;
            EXPECT_EQ(v.Errors, 0);
            EXPECT_EQ(v.Fixes, 0);
            // One failure per problem, so the test output lists what the audit found and not just
            // a number.
            for (const std::string& p : v.Problems) {
                ADD_FAILURE() << "audit: " << p;
            }
        }
        return v;
    }
    // Export writes this file and Judged reads it, so both must use the same name.
    std::string Name = "out.dxf";
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would run on. It comes after the checks on the raw lines, so those
// count even where ezdxf is absent.
#define SKIP_WITHOUT_JUDGE(v)                                                                      \
    if (!(v).Available) {                                                                          \
        GTEST_SKIP() << "ezdxf (python3-ezdxf) cannot be had";                                     \
    }

TEST(DxfNumberTest, TwelveDecimalsTrailingZerosDropped) {
    // One decimal stays even for whole numbers, and large values are written out without an
    // exponent. 1e-13 rounds to zero at twelve decimals and must lose its minus sign too, while
    // 1e-12 is the smallest step that still shows. 1234567.000000000001 has 19 significant digits,
    // more than a double can hold, so the conversion must stay in Extended throughout.
    const struct {
        Extended X;
        const char* Text;
    } cases[] = {{10, "10.0"},
                 {0.1L, "0.1"},
                 {1.0L / 3, "0.333333333333"},
                 {-2.5L, "-2.5"},
                 {1e-13L, "0.0"},
                 {-1e-13L, "0.0"},
                 {0, "0.0"},
                 {123456.5L, "123456.5"},
                 {-1e-12L, "-0.000000000001"},
                 {1234567.000000000001L, "1234567.000000000001"},
                 {1e7L, "10000000.0"},
                 {-25e8L, "-2500000000.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DxfNumber(c.X), c.Text) << static_cast<double>(c.X);
    }
    // The program runs in the user's locale: one that writes a decimal comma changes nothing,
    // also for the numbers beyond the quick format (from 9e6 on), which took the comma.
    std::string why;
    // An empty name means that no comma locale could be had, and why then tells the reason. The
    // loop above has run by then, so its checks stand even when the rest is skipped.
    const std::string comma = CommaLocale(why);
    if (comma.empty()) {
        GTEST_SKIP() << why;
    }
    // It needs a name to live through the loop below; a temporary would be destroyed at the end of
    // its own statement.
    const TNumericLocale locale(comma);
    for (const auto& c : cases) {
        EXPECT_EQ(DxfNumber(c.X), c.Text) << static_cast<double>(c.X) << " in " << comma;
    }
}

TEST_F(DxfOutTest, EmptyDrawingHasTheSectionsAndNoEntries) {
    // The list runs in pairs of code and value. Codes are padded to three characters and integers
    // to six, and the comparison holds the padding too. The LAYER table gives 10 under code 70
    // although it has no entry, and without texts there is no STYLE table.
    const std::vector<std::string> expected = {
        "  0", "SECTION",      "  2", "HEADER",     "  9", "$ACADVER", "  1", "AC1006",
        "  9", "$DWGCODEPAGE", "  3", "ANSI_1250",  "  9", "$LIMMIN",  " 10", "0.0",
        " 20", "0.0",          "  9", "$LIMMAX",    " 10", "300.0",    " 20", "200.0",
        "  0", "ENDSEC",       "  0", "SECTION",    "  2", "TABLES",   "  0", "TABLE",
        "  2", "LTYPE",        " 70", "     2",     "  0", "LTYPE",    "  2", "CONTINUOUS",
        " 70", "    64",       "  3", "Solid line", " 72", "    65",   " 73", "     0",
        " 40", "0.0",          "  0", "ENDTAB",     "  0", "TABLE",    "  2", "LAYER",
        " 70", "    10",       "  0", "ENDTAB",     "  0", "ENDSEC",   "  0", "SECTION",
        "  2", "ENTITIES",     "  0", "ENDSEC",     "  0", "EOF"};
    EXPECT_EQ(Export(), expected);
    const std::vector<std::string> log = LogMessages();
    // The check below steps back two entries from the end, which needs at least two to be there.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(
        std::vector<std::string>(log.end() - 2, log.end()),
        (std::vector<std::string>{"Sys:Save DXF Start (" + File(Name) + ")", "Sys:Save DXF End"}));
    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    EXPECT_TRUE(v.Counts.empty());
}

// Layer names as the layer table holds them; colours 1..8 by number, 7 beyond; the table
// upper-cases, the entities do not.
TEST_F(DxfOutTest, PointsAndTheLayerTable) {
    // Layer 3 has colour 3, while layer 12 is beyond 8 and gets 7. Layer 68 has a name instead of
    // a number: `Orig` at the entity, `ORIG` in the table.
    Add(EntNewPoint(3, {1.5L, -2}));
    Add(EntNewPoint(12, {4, 5}));
    Add(EntNewPoint(68, {-1, 7}));
    Add(EntNewPoint(6, {100, 100}));
    Glob.TabLayer[6].Show = false; // hidden: listed, not written
    const std::vector<std::string> l = Export();
    EXPECT_TRUE(Contains(l, {"  0", "POINT", "  8", "T3", " 10", "1.5", " 20", "-2.0"}));
    EXPECT_TRUE(Contains(l, {"  0", "POINT", "  8", "Orig", " 10", "-1.0", " 20", "7.0"}));
    for (const auto& [name, colour] : std::vector<std::pair<std::string, std::string>>{
             {"T3", "     3"}, {"T6", "     6"}, {"T12", "     7"}, {"ORIG", "     7"}}) {
        // Comparing the whole entry pins the order of its codes as well as the name and colour.
        EXPECT_TRUE(Contains(
            l, {"  0", "LAYER", "  2", name, " 70", "    64", " 62", colour, "  6", "CONTINUOUS"}))
            << name;
    }
    // Four entries but three points: the hidden layer 6 keeps its entry in the table. The counts
    // also catch entries that the runs above would not notice.
    EXPECT_EQ(EntitiesNamed(l, "LAYER").size(), 4u);
    EXPECT_EQ(EntitiesNamed(l, "POINT").size(), 3u);

    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    // The judge reports the layer as `ORIG`, although the entity's own line in the file reads
    // `Orig`.
    EXPECT_EQ(v.Counts, (std::map<std::pair<std::string, std::string>, int>{
                            {{"POINT", "T3"}, 1}, {{"POINT", "T12"}, 1}, {{"POINT", "ORIG"}, 1}}));
    ASSERT_TRUE(v.Extents);
    // The three visible points span x from -1 to 4 and y from -2 to 7. The hidden point at 100,100
    // would push the upper corner out to 100.
    EXPECT_NEAR(static_cast<double>(v.Extents->first.x), -1, 1e-9);
    EXPECT_NEAR(static_cast<double>(v.Extents->first.y), -2, 1e-9);
    EXPECT_NEAR(static_cast<double>(v.Extents->second.x), 4, 1e-9);
    EXPECT_NEAR(static_cast<double>(v.Extents->second.y), 7, 1e-9);
}

// The closed flag stands for the closing segment, whose bulge sits on the last vertex written.
TEST_F(DxfOutTest, PolylinesClosedOpenAndTheirBulges) {
    // A bulge is the tangent of a quarter of the arc angle: Pi gives tan 45° = 1.0, HalfPi gives
    // tan 22.5° = 0.414213562373. A negative angle gives the same value with a minus sign, an arc
    // that turns clockwise.
    const Extended q = HalfPi;
    // An open polyline writes its start and one vertex per segment, so four segments give 5
    // vertices. When the last segment ends on the start, that point is not repeated, code 70
    // becomes 1 and 4 vertices remain. An end at 0,0.5 does not count as closed.
    const struct {
        const char* Name;
        Osy Start;
        std::vector<TVertex> V;
        const char* Closed;
        std::size_t Vertices;
        std::vector<std::string> Bulges;
    } cases[] = {
        {"closed square",
         {0, 0},
         {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 0}}},
         "     1",
         4,
         {}},
        {"square ending at 0,0.5",
         {0, 0},
         {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}, {0, {0, 0.5L}}},
         "     0",
         5,
         {}},
        {"half circle", {0, 0}, {{Pi, {10, 0}}}, "     0", 2, {"1.0"}},
        {"quarter circles",
         {10, 0},
         {{q, {0, 10}}, {-q, {-10, 20}}},
         "     0",
         3,
         {"0.414213562373", "-0.414213562373"}},
        {"four half circles closed",
         {0, 0},
         {{Pi, {10, 0}}, {Pi, {10, 10}}, {Pi, {0, 10}}, {Pi, {0, 0}}},
         "     1",
         4,
         {"1.0", "1.0", "1.0", "1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one fixture, so the polyline of the case before must go first, or two
        // would be exported.
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Pline(2, c.Start, c.V);
        const std::vector<std::string> l = Export();
        const auto plines = EntitiesNamed(l, "POLYLINE");
        // Must stop the test when it fails, because plines[0] is read next.
        ASSERT_EQ(plines.size(), 1u);
        // The entity is compared whole, so an additional code in the POLYLINE header would fail
        // here.
        EXPECT_EQ(plines[0], (std::vector<std::string>{"  0", "POLYLINE", "  8", "T2", " 66",
                                                       "     1", " 70", c.Closed}));
        const auto vertices = EntitiesNamed(l, "VERTEX");
        EXPECT_EQ(vertices.size(), c.Vertices);
        std::vector<std::string> bulges;
        for (const auto& v : vertices) {
            EXPECT_EQ(ValueOf(v, "  8"), "T2");
            // Straight segments write no code 42. ValueOf then gives an empty string and the
            // vertex adds nothing to the list, which is why the squares expect no bulges.
            if (const std::string b = ValueOf(v, " 42"); !b.empty()) {
                bulges.push_back(b);
            }
        }
        EXPECT_EQ(bulges, c.Bulges);
        // The run goes on into ENDSEC, which shows that SEQEND closes the last entity and nothing
        // follows it in the section.
        EXPECT_TRUE(Contains(l, {"  0", "SEQEND", "  8", "T2", "  0", "ENDSEC"}));
        EXPECT_EQ(ValueOf(plines[0], " 40"), ""); // no widths with the box clear

        const TDxfVerdict v = Judged();
        SKIP_WITHOUT_JUDGE(v);
        ASSERT_EQ(v.Plines.size(), 1u);
        EXPECT_EQ(v.Plines[0].Closed, std::string(c.Closed) == "     1");
        EXPECT_EQ(v.Plines[0].Vertices, static_cast<int>(c.Vertices));
        // The envelope of the drawing is what the judge finds.
        Osy mn, mx;
        // The drawing holds a single polyline here, so the envelope of its first entity is that of
        // the whole drawing.
        ASSERT_TRUE(EntityOps::Envelope(TMainVars.DataStart, mn, mx));
        ASSERT_TRUE(v.Extents);
        // ezdxf bounds arcs by flattening them: within its default distance of 0.01.
        EXPECT_NEAR(static_cast<double>(v.Extents->first.x), static_cast<double>(mn.x), 0.02);
        EXPECT_NEAR(static_cast<double>(v.Extents->first.y), static_cast<double>(mn.y), 0.02);
        EXPECT_NEAR(static_cast<double>(v.Extents->second.x), static_cast<double>(mx.x), 0.02);
        EXPECT_NEAR(static_cast<double>(v.Extents->second.y), static_cast<double>(mx.y), 0.02);
    }
}

// Widths from the tool of every tool layer, also beyond the twelfth; none off them.
TEST_F(DxfOutTest, WidthsFromTheLayerTools) {
    for (int layer : {2, 20}) {
        TTool& t = Glob.Tool[static_cast<std::size_t>(layer)];
        t.ToolType = 1; // cylinder: the radius at every depth is half the lower diameter
        // The expected width is the full lower diameter, twice the radius: 3.0 on layer 2 and 4.0
        // on layer 20. Different values show that each polyline takes the tool of its own layer.
        t.SpodniPrumer = layer == 2 ? 3 : 4;
    }
    Pline(2, {0, 0}, {{0, {10, 0}}});
    Pline(20, {0, 5}, {{0, {10, 5}}});
    // Layer 66 has no tool to take a width from. Codes 40 and 41 are still written, with 0.0,
    // unlike an export with the option off, which leaves them out.
    Pline(66, {0, 9}, {{0, {10, 9}}});
    DxfOutDialog.ChBoxPlineWidth = true;
    // The entities come in the order in which they were added, so the indices below match the
    // three calls above.
    const auto plines = EntitiesNamed(Export(), "POLYLINE");
    ASSERT_EQ(plines.size(), 3u);
    EXPECT_EQ(ValueOf(plines[0], " 40"), "3.0");
    EXPECT_EQ(ValueOf(plines[0], " 41"), "3.0");
    EXPECT_EQ(ValueOf(plines[1], " 40"), "4.0");
    EXPECT_EQ(ValueOf(plines[2], " 40"), "0.0");
    EXPECT_EQ(ValueOf(plines[2], " 41"), "0.0");
    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    EXPECT_EQ(v.Plines.size(), 3u);
}

TEST_F(DxfOutTest, TextsWithTheirStylesAndPositions) {
    // The position code is row times 3 plus column, rows counted from the bottom and columns from
    // the left. Code 1 is bottom centre and becomes 72 = 1, 73 = 0; code 8 = 2 * 3 + 2 is top
    // right and becomes 72 = 2, 73 = 3.
    ASSERT_NE(Text(4, "Bottom centre", "MF01.SHP", 1), nullptr);
    ASSERT_NE(Text(4, "Top right", "Arial", 8 | JustifyTrueType, {50, 60}), nullptr);
    ASSERT_NE(Text(5, "Left", "MF01.SHP", 0, {0, 0}), nullptr);
    const std::vector<std::string> l = Export();
    // Three texts but two styles: MF01 is used twice and listed once. A style is named after the
    // font, for a shape font without its extension.
    EXPECT_TRUE(Contains(l, {"  0", "TABLE", "  2", "STYLE", " 70", "     2"}));
    for (const std::string n : {"MF01", "Arial"}) {
        EXPECT_TRUE(Contains(l, {"  0", "STYLE", "  2", n,     " 70", "     0", " 40",
                                 "0.0", " 41",   "1.0", " 50", "0.0", " 71",    "     0",
                                 " 42", "10.0",  "  3", n,     "  4", ""}))
            << n;
    }
    const auto texts = EntitiesNamed(l, "TEXT");
    ASSERT_EQ(texts.size(), 3u);
    // X11 and Y11 are the alignment point, codes 11 and 21, where the text's own origin is
    // expected whatever its justification.
    const struct {
        const char* Style;
        const char* H;
        const char* V;
        const char* X11;
        const char* Y11;
    } expected[] = {{"MF01", "     1", "     0", "10.0", "20.0"},
                    {"Arial", "     2", "     3", "50.0", "60.0"},
                    {"MF01", "     0", "     0", "0.0", "0.0"}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ValueOf(texts[i], "  7"), expected[i].Style);
        EXPECT_EQ(ValueOf(texts[i], " 72"), expected[i].H);
        EXPECT_EQ(ValueOf(texts[i], " 73"), expected[i].V);
        EXPECT_EQ(ValueOf(texts[i], " 11"), expected[i].X11);
        EXPECT_EQ(ValueOf(texts[i], " 21"), expected[i].Y11);
        // Code 40 is the height that Text sets for each of them, and 71 = 0 says that the text is
        // not mirrored.
        EXPECT_EQ(ValueOf(texts[i], " 40"), "5.0");
        EXPECT_EQ(ValueOf(texts[i], " 71"), "     0");
    }
    // The TrueType text has no base point of its own: its insertion point is its origin.
    EXPECT_EQ(ValueOf(texts[1], " 10"), "50.0");
    EXPECT_EQ(ValueOf(texts[1], " 20"), "60.0");

    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    ASSERT_EQ(v.Texts.size(), 3u);
    // The judge lists the texts in file order, so its indices are those of the calls above.
    EXPECT_EQ(v.Texts[0].Content, "Bottom centre");
    EXPECT_EQ(v.Texts[1].Style, "Arial");
    EXPECT_EQ(v.Texts[1].Content, "Top right");
    EXPECT_NEAR(static_cast<double>(v.Texts[1].At.x), 50, 1e-9);
    EXPECT_EQ(v.Texts[2].Layer, "T5");
}

// The file is Windows-1250; a character it lacks is written as its escape.
TEST_F(DxfOutTest, CzechTextsInTheFileCodePage) {
    ASSERT_NE(Text(1, "Žluťoučký kůň Ω", "MF01.SHP", 0), nullptr);
    // The comma operator makes the export run before the file name goes to ReadBytes. The bytes
    // are searched raw, since the encoding itself is under test.
    const std::string bytes = ReadBytes((SaveDXF(File(Name), true), File(Name)));
    // In the file an accented letter takes one byte, where the UTF-8 of this source takes two. Ω
    // has no place in the code page and becomes the seven plain characters of its escape.
    EXPECT_NE(bytes.find("\x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2 \\U+03A9"), std::string::npos);
    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    ASSERT_EQ(v.Texts.size(), 1u);
    // The reader decodes the code page and resolves the escape, so the text comes back with its Ω.
    EXPECT_EQ(v.Texts[0].Content, "Žluťoučký kůň Ω");
}

TEST_F(DxfOutTest, ExplodedTextsArePolylinesAndNoStyleTable) {
    // One text in a shape font and one in a TrueType font, on layers of their own, so that the
    // judge's counts tell the two kinds of outline apart.
    ASSERT_NE(Text(7, "AB", "MF01.SHP", 0), nullptr);
    ASSERT_NE(Text(8, "C", "DejaVu Sans", JustifyTrueType), nullptr);
    DxfOutDialog.ChBoxExplodeText = true;
    const std::vector<std::string> l = Export();
    // No line may read STYLE, neither as the table's name nor as an entry in it.
    EXPECT_EQ(CountOf(l, "STYLE"), 0);
    EXPECT_TRUE(EntitiesNamed(l, "TEXT").empty());
    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    // Both keys must exist before the calls to at() below, which throw for a missing one.
    ASSERT_TRUE(v.Counts.count({"POLYLINE", "T7"}) && v.Counts.count({"POLYLINE", "T8"}));
    EXPECT_GT(v.Counts.at({"POLYLINE", "T7"}), 1);
    EXPECT_GE(v.Counts.at({"POLYLINE", "T8"}), 1);
    // Two keys in the map mean polylines on T7 and T8 and nothing else in the file.
    EXPECT_EQ(v.Counts.size(), 2u);
    // Outline polylines lie within the texts' boxes.
    Osy mn{1e9, 1e9}, mx{-1e9, -1e9};
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        Osy a0, a1;
        ASSERT_TRUE(EntityOps::Envelope(a, a0, a1));
        mn = {std::min(mn.x, a0.x), std::min(mn.y, a0.y)};
        mx = {std::max(mx.x, a1.x), std::max(mx.y, a1.y)};
    }
    ASSERT_TRUE(v.Extents);
    // The export must leave the texts of the drawing as they were, since their boxes are measured
    // after it. The margin of 0.05 allows for curves and rounding.
    EXPECT_GE(v.Extents->first.x, mn.x - 0.05);
    EXPECT_GE(v.Extents->first.y, mn.y - 0.05);
    EXPECT_LE(v.Extents->second.x, mx.x + 0.05);
    EXPECT_LE(v.Extents->second.y, mx.y + 0.05);
}

// EXPORTSEL: the selected group with all its children; the tables still describe the whole
// drawing.
TEST_F(DxfOutTest, SelectedGroupWithItsChildren) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    // ListAppend keeps f and l at the first and last entity. The finished list is handed to the
    // group, and only the outermost group is added to the drawing.
    ListAppend(EntNewPoint(3, {1, 1}), f, l);
    ListAppend(EntNewPline(4, {0, 0}, {{0, {5, 0}}}), f, l);
    Adresa gf = nullptr;
    Adresa gl = nullptr;
    ListAppend(EntNewPoint(5, {2, 2}), gf, gl);
    // The last argument is the number of direct children: 1 for this inner group, 3 for the outer
    // one, which counts the inner group as one.
    ListAppend(EntNewGroup(9, gf, gl, 1), f, l);
    Adresa g = Add(EntNewGroup(9, f, l, 3));
    Add(EntNewPoint(10, {50, 50})); // not selected
    // The flag is set on the outer group alone. Its children carry none of their own, the inner
    // group's point included, and must still be written.
    g->Flags |= FlagSelected;
    ASSERT_NE(Text(11, "unselected", "MF01.SHP", 0), nullptr);
    const std::vector<std::string> out = Export(false);
    // The points on layers 3 and 5; the one at 50,50 on layer 10 stays out.
    EXPECT_EQ(EntitiesNamed(out, "POINT").size(), 2u);
    EXPECT_EQ(EntitiesNamed(out, "POLYLINE").size(), 1u);
    EXPECT_TRUE(EntitiesNamed(out, "TEXT").empty());
    EXPECT_EQ(EntitiesNamed(out, "LAYER").size(), 5u); // 3, 4, 5, 10, 11: a group holds none itself
    // The style belongs to the text on layer 11, which is not selected and not written, yet its
    // font is still listed.
    EXPECT_EQ(EntitiesNamed(out, "STYLE").size(), 1u);
    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    EXPECT_EQ(v.Counts, (std::map<std::pair<std::string, std::string>, int>{
                            {{"POINT", "T3"}, 1}, {{"POINT", "T5"}, 1}, {{"POLYLINE", "T4"}, 1}}));
}

// Its horizontal segments only, as a 2-D polyline.
TEST_F(DxfOutTest, SpacePolylineAsItsPlanForm) {
    // The path goes 10 along x at height 0, straight down to -2, then 10 along y. The middle
    // segment has no length in plan, so the plan form stays one connected polyline.
    Add(EntNewSpace(6, {0, 0, 0}, {{0, {10, 0, 0}}, {0, {10, 0, -2}}, {0, {10, 10, -2}}}));
    const std::vector<std::string> l = Export();
    const auto vertices = EntitiesNamed(l, "VERTEX");
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(EntitiesNamed(l, "POLYLINE").size(), 1u);
    const TDxfVerdict v = Judged();
    SKIP_WITHOUT_JUDGE(v);
    EXPECT_EQ(v.Counts.size(), 1u);
    ASSERT_TRUE(v.Extents);
    EXPECT_NEAR(static_cast<double>(v.Extents->second.x), 10, 1e-9);
}

TEST_F(DxfOutTest, InchesDivideCoordinatesAndLengths) {
    // 25.4 mm is one inch, so the point becomes 1.0,2.0 and the text's origin at 254 becomes 10.0.
    Add(EntNewPoint(1, {25.4L, 50.8L}));
    ASSERT_NE(Text(1, "in", "MF01.SHP", 0, {254, 0}), nullptr);
    DxfOutDialog.ChBoxToInch = true;
    const std::vector<std::string> l = Export();
    EXPECT_TRUE(Contains(l, {"  0", "POINT", "  8", "T1", " 10", "1.0", " 20", "2.0"}));
    const auto texts = EntitiesNamed(l, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ValueOf(texts[0], " 11"), "10.0");
    // The height 5 and the limit 300 give no round number of inches, so the expected text comes
    // from DxfNumber, which has its own test above.
    EXPECT_EQ(ValueOf(texts[0], " 40"), DxfNumber(5 / 25.4L));
    EXPECT_TRUE(Contains(l, {"$LIMMAX", " 10", DxfNumber(300 / 25.4L)}));
}

// A target that cannot be replaced: message 25, nothing left behind, the old file unchanged.
TEST_F(DxfOutTest, TargetNotWritableLeavesItAndReports) {
    Add(EntNewPoint(1, {1, 1}));
    const std::filesystem::path dir = ProgramDir / "target";
    // A folder of the same name cannot be replaced by a file, and unlike a permission this also
    // holds when the tests run with full rights.
    std::filesystem::create_directories(dir / "out.dxf"); // a folder where the file should be
    SaveDXF((dir / "out.dxf").string(), true);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out.dxf"));
    // The temporary file must be gone after the failure too.
    EXPECT_FALSE(std::filesystem::exists(ProgramDir / "TEMP.$$$"));
    // Comparing the whole list shows that the user gets this one message and no second one.
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[MsgNotWritten]});
    const std::vector<std::string> log = LogMessages();
    // rfind with position 0 tests for a prefix; what the entry says after it is left open.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& s) {
        return s.rfind("Err:FAILED Save DXF", 0) == 0;
    }));
    // The closing entry is logged after a failure as well, so a start in the log has its end.
    EXPECT_EQ(log.back(), "Sys:Save DXF End");
}

// Export, then import into an empty drawing: the same entities on the same layers.
TEST_F(DxfOutTest, ImportGivesTheGeometryBack) {
    Add(EntNewPoint(3, {1.5L, -2}));
    Pline(2, {0, 0}, {{Pi, {10, 0}}, {Pi, {10, 10}}, {Pi, {0, 10}}, {Pi, {0, 0}}});
    Pline(65, {0, 0}, {{0, {5, 0}}, {HalfPi, {5, 5}}, {-0.3L, {9, 9}}});
    ASSERT_NE(Text(4, "Zpět", "MF01.SHP", 4, {30, 40}), nullptr);
    ASSERT_NE(Text(5, "Arial", "Arial", 2 | JustifyTrueType, {-30, 40}), nullptr);
    // These are pointers to the entities, not copies, so the originals must stay alive until the
    // comparison is done.
    std::vector<Adresa> before = Drawing();
    SaveDXF(File(Name), true);
    // Keep the originals aside while the import fills the empty drawing.
    Adresa keptFirst = TMainVars.DataStart;
    Adresa keptLast = TMainVars.DataEnd;
    // Detaching the list makes the import start from an empty drawing. It also means that TearDown
    // no longer reaches the originals, which is why they are freed at the end of this test.
    TMainVars.DataStart = TMainVars.DataEnd = nullptr;
    Osy mn, mx;
    LoadDXF(File(Name), mn, mx);
    const std::vector<Adresa> after = Drawing();
    // Both lists are read with the same index below, so a different length must stop the test.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        // The casts below rely on both entities being of the same kind, so this too has to stop
        // the test.
        ASSERT_EQ(after[i]->Kind, before[i]->Kind);
        EXPECT_EQ(after[i]->Layer, before[i]->Layer);
        Osy b0, b1, a0, a1;
        ASSERT_TRUE(EntityOps::Envelope(before[i], b0, b1));
        ASSERT_TRUE(EntityOps::Envelope(after[i], a0, a1));
        EXPECT_TRUE(SamePoint(a0, b0) && SamePoint(a1, b1));
        if (after[i]->Kind == ekPline) {
            const TPlineRec* a = AsPline(after[i]);
            const TPlineRec* b = AsPline(before[i]);
            ASSERT_EQ(a->V.size(), b->V.size());
            for (std::size_t k = 0; k < a->V.size(); ++k) {
                // The angle travels through the file as a bulge rounded to twelve decimals, so it
                // comes back close but not bit for bit.
                EXPECT_NEAR(static_cast<double>(a->V[k].Angle), static_cast<double>(b->V[k].Angle),
                            1e-9);
                EXPECT_TRUE(SamePoint(a->V[k].P, b->V[k].P));
            }
        }
        if (after[i]->Kind == ekText) {
            const ParText& a = AsText(after[i])->Par;
            const ParText& b = AsText(before[i])->Par;
            EXPECT_EQ(a.Text, b.Text);
            // Justify holds the position code together with the TrueType mark, so this also shows
            // that the kind of font survives.
            EXPECT_EQ(a.Justify, b.Justify);
            // MF01.SHP is written as style MF01 and must come back with its extension.
            EXPECT_EQ(a.JmFontu, b.JmFontu);
            EXPECT_TRUE(SamePoint(a.Origin, b.Origin));
            EXPECT_NEAR(static_cast<double>(a.Vyska), static_cast<double>(b.Vyska), 1e-9);
        }
    }
    ListFree(keptFirst, keptLast);
}

} // namespace
