// The DXF text import: styles and their fonts, the mapping of heights, angles, mirroring and
// justification onto the text record, the code pages of the texts and the end messages.
#include "MdfFixture.h"
#include "formats/UniDXF.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/IntFont.h"
#include "model/TextParams.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

using TPairs = std::vector<std::pair<std::string, std::string>>;

// Codes are written without padding and lines end with a bare LF, so the import is also shown to
// accept this looser form. Values go in as they are and must not contain a line break.
std::string PairText(const TPairs& pairs) {
    std::string s;
    for (const auto& [code, value] : pairs) {
        s += code + "\n" + value + "\n";
    }
    return s;
}

// A file with a STYLE table of the given entries (name, font file, fixed height) and the
// entities.
std::string DxfWith(const std::vector<std::tuple<std::string, std::string, std::string>>& styles,
                    const TPairs& entities, const TPairs& header = {}) {
    // The HEADER section is there even when it is empty, and stands before the texts whose version
    // and code page it gives.
    std::string s = "0\nSECTION\n2\nHEADER\n" + PairText(header) + "0\nENDSEC\n";
    // Without styles the whole TABLES section is left out; MissingStyleGivesTheBuiltInFont needs a
    // file of that kind.
    if (!styles.empty()) {
        s += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n" + std::to_string(styles.size()) +
             "\n";
        for (const auto& [name, file, height] : styles) {
            s += PairText({{"0", "STYLE"},
                           {"2", name},
                           {"70", "0"},
                           {"40", height},
                           {"41", "1.0"},
                           {"50", "0.0"},
                           {"3", file}});
        }
        s += "0\nENDTAB\n0\nENDSEC\n";
    }
    // The entities are given as flat pairs, and a new entity begins at each code 0.
    return s + "0\nSECTION\n2\nENTITIES\n" + PairText(entities) + "0\nENDSEC\n0\nEOF\n";
}

// A test builds a small DXF file as a string, imports it through LoadDXF and inspects the entities
// in the global drawing. Drawing, messages and log last for the whole test, so a loop over cases
// must clear what it goes on to count.
class DxfTextTest : public MdfTest {
protected:
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        MdfTest::TearDown();
    }
    std::vector<Adresa> Import(const std::string& bytes) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // complete and closed before LoadDXF opens it. Binary mode keeps the bytes of the code
        // page tests unchanged.
        std::ofstream(File("in.dxf"), std::ios::binary) << bytes;
        Osy mn, mx;
        LoadDXF(File("in.dxf"), mn, mx);
        // The result is the whole drawing, not just what this call added, so the loops free the
        // drawing before each case.
        return Drawing();
    }
    // The one text the file gives.
    std::optional<ParText> OneText(const std::string& bytes) {
        const std::vector<Adresa> d = Import(bytes);
        // No entity, several entities or another kind all give nullopt, which the caller's
        // ASSERT_TRUE turns into a failure. The parameters are returned as a copy and stay valid
        // when the drawing is freed.
        if (d.size() != 1 || d[0]->Kind != ekText) {
            return std::nullopt;
        }
        return AsText(d[0])->Par;
    }
    bool FontMessageShown() const {
        // Both lines stand in one message. The count must be exactly 1, so a message shown twice
        // fails just like a missing one.
        return std::count(Ui.Messages.begin(), Ui.Messages.end(), Msg[35] + "\r\n" + Msg[36]) == 1;
    }
};

constexpr double Tol = 1e-9;

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A failure is reported at these lines and not at the caller's, so the loops that use it set
// SCOPED_TRACE to name the case.
void ExpectNear(const Osy& a, const Osy& b, double tol) {
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), tol);
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), tol);
}

// A TEXT at 1,2 with height 2.5 and no code 7, which makes it use the style STANDARD. The extra
// pairs come after the basic ones.
TPairs Text(TPairs extra) {
    TPairs t = {{"0", "TEXT"}, {"8", "T2"}, {"10", "1"}, {"20", "2"}, {"40", "2.5"}, {"1", "Abc"}};
    t.insert(t.end(), extra.begin(), extra.end());
    return t;
}

// The point 4,5, height 3 and layer T3 differ from those of Text, so a mix-up of the two kinds
// would show.
TPairs MText(TPairs extra) {
    TPairs t = {{"0", "MTEXT"}, {"8", "T3"}, {"10", "4"}, {"20", "5"}, {"40", "3"}, {"1", "m"}};
    t.insert(t.end(), extra.begin(), extra.end());
    return t;
}

// Position codes and points for the justification codes (second alignment point at 11, 21).
TEST_F(DxfTextTest, JustificationGivesThePositionCode) {
    // The position code is row times 3 plus column: right top is 2 * 3 + 2 = 8, centre middle 1 *
    // 3 + 1 = 4. The second point counts only when 11 and 21 are both there; without 21 the text
    // falls back to code 0 at its first point 1,2. Fit on the baseline is centred halfway between
    // the points, (1 + 11) / 2 = 6. Unknown codes give 0 but keep the second point.
    const struct {
        const char* Name;
        TPairs Extra;
        int Position;
        Osy Origin;
    } cases[] = {
        {"no codes", {}, 0, {1, 2}},
        {"centre middle", {{"72", "1"}, {"73", "2"}, {"11", "5"}, {"21", "6"}}, 4, {5, 6}},
        {"centre middle without 21", {{"72", "1"}, {"73", "2"}, {"11", "5"}}, 0, {1, 2}},
        {"right top", {{"72", "2"}, {"73", "3"}, {"11", "5"}, {"21", "6"}}, 8, {5, 6}},
        {"right bottom", {{"72", "2"}, {"73", "1"}, {"11", "5"}, {"21", "6"}}, 2, {5, 6}},
        {"centre baseline", {{"72", "1"}, {"11", "5"}, {"21", "6"}}, 1, {5, 6}},
        {"aligned middle", {{"72", "3"}, {"73", "2"}, {"11", "5"}, {"21", "6"}}, 3, {5, 6}},
        {"middle", {{"72", "4"}, {"11", "5"}, {"21", "6"}}, 4, {5, 6}},
        {"middle on the bottom row",
         {{"72", "4"}, {"73", "1"}, {"11", "5"}, {"21", "6"}},
         0,
         {5, 6}},
        {"fit", {{"72", "5"}, {"11", "11"}, {"21", "2"}}, 1, {6, 2}},
        {"fit on the top row", {{"72", "5"}, {"73", "3"}, {"11", "11"}, {"21", "2"}}, 6, {11, 2}},
        {"unknown codes", {{"72", "7"}, {"73", "9"}, {"11", "5"}, {"21", "6"}}, 0, {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const auto t = OneText(DxfWith({{"STANDARD", "mf01", "0"}}, Text(c.Extra)));
        ASSERT_TRUE(t);
        EXPECT_EQ(JustifyPosition(*t), c.Position);
        EXPECT_NEAR(static_cast<double>(t->Origin.x), static_cast<double>(c.Origin.x), Tol);
        EXPECT_NEAR(static_cast<double>(t->Origin.y), static_cast<double>(c.Origin.y), Tol);
        // The style names its font in lower case and without extension; the text must carry the
        // full name of the loaded font.
        EXPECT_EQ(t->JmFontu, "MF01.SHP");
    }
    // Stands after the loop because messages are not cleared in between: no case may have raised
    // one.
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(DxfTextTest, HeightsAnglesAndMirroring) {
    // The record mirrors in one direction only, so backward text becomes MirrorY plus half a turn:
    // 30 + 180 = 210. Backward and upside down together cancel the mirroring and leave the half
    // turn. Angles are brought into one full turn, so 270 + 180 = 450 gives 90 and -90 gives 270.
    const struct {
        const char* Name;
        TPairs Entity;
        // The style's height applies when the entity has no code 40, and 0 means that the style
        // fixes none. If neither gives a height, the text is still imported, with height 0.
        const char* StyleHeight;
        double Height, Width, RotateDeg, SlantDeg;
        bool MirrorY;
        // Given for the cases about the viewing side, where the position matters; the others leave
        // it out and it is not checked.
        std::optional<Osy> Origin = std::nullopt;
    } cases[] = {
        {"own height over the style's", Text({}), "5", 2.5, 1, 0, 0, false},
        {"the style's fixed height",
         {{"0", "TEXT"}, {"8", "T2"}, {"1", "Abc"}},
         "5",
         5,
         1,
         0,
         0,
         false},
        {"no height anywhere", {{"0", "TEXT"}, {"8", "T2"}, {"1", "Abc"}}, "0", 0, 1, 0, 0, false},
        {"backward at 30 degrees", Text({{"50", "30"}, {"71", "2"}}), "0", 2.5, 1, 210, 0, true},
        {"backward and upside down", Text({{"50", "30"}, {"71", "6"}}), "0", 2.5, 1, 210, 0, false},
        {"upside down", Text({{"71", "4"}}), "0", 2.5, 1, 0, 0, true},
        {"backward at 270 wraps", Text({{"50", "270"}, {"71", "2"}}), "0", 2.5, 1, 90, 0, true},
        {"negative rotation", Text({{"50", "-90"}}), "0", 2.5, 1, 270, 0, false},
        {"width and slant", Text({{"41", "0.8"}, {"51", "15"}}), "0", 2.5, 0.8, 0, 15, false},
        {"too narrow a width is 1", Text({{"41", "0.05"}}), "0", 2.5, 1, 0, 0, false},
        // Seen from behind (extrusion -Z) a text reads mirrored. A TEXT's point lies in its own
        // plane and is mirrored with it; an MTEXT's insertion point is a world point and stays.
        {"TEXT seen from behind", Text({{"230", "-1"}}), "0", 2.5, 1, 180, 0, true, Osy{-1, 2}},
        {"MTEXT seen from behind", MText({{"230", "-1"}}), "0", 3, 1, 180, 0, true, Osy{4, 5}},
        {"MTEXT seen from the front", MText({}), "0", 3, 1, 0, 0, false, Osy{4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const auto t = OneText(DxfWith({{"STANDARD", "MF01", c.StyleHeight}}, c.Entity));
        ASSERT_TRUE(t);
        EXPECT_NEAR(static_cast<double>(t->Vyska), c.Height, Tol);
        EXPECT_NEAR(static_cast<double>(t->WidthFactor), c.Width, Tol);
        // The table is in degrees, the record in radians.
        EXPECT_NEAR(static_cast<double>(t->Rotate), c.RotateDeg * M_PI / 180, 1e-12);
        EXPECT_NEAR(static_cast<double>(t->Zkos), c.SlantDeg * M_PI / 180, 1e-12);
        EXPECT_EQ(t->MirrorY, c.MirrorY);
        if (c.Origin) {
            ExpectNear(t->Origin, *c.Origin, Tol);
        }
    }
}

// The style's font file: a loaded shape font, else an installed face, else the built-in font
// with one message at the end of the import.
TEST_F(DxfTextTest, FontsResolveToShapeTrueTypeOrTheBuiltIn) {
    // The file lies in the folder during all cases, but only the first one loads it. The second
    // shows that a shape font must be loaded to be found; lying on disk is not enough.
    std::filesystem::copy_file(std::string(LUMENARCH_TEST_DATA) + "/shp/rules.shp",
                               ProgramDir / "TXT.SHP");
    const struct {
        const char* Name;
        const char* File;
        bool LoadTxt;
        const char* Font;
        bool TrueType;
        bool Missing;
    } cases[] = {
        {"txt, TXT.SHP loaded", "txt", true, "TXT.SHP", false, false},
        {"txt, nothing of that name", "txt", false, "MF01.SHP", false, true},
        {"arial.ttf in a folder", "C:\\FONTS\\arial.ttf", false, "Arial", true, false},
        {"the face of a fontconfig family", "DejaVu Sans.ttf", false, "DejaVu Sans", true, false},
        {"no font file", "", false, "MF01.SHP", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // Removes the TXT.SHP of an earlier case. The built-in font has to be loaded again right
        // after, because the cases without a match fall back to it.
        FontFreeMem();
        LoadInternalFont();
        if (c.LoadTxt) {
            LoadFont(ProgramDir.string(), "TXT.SHP");
        }
        // FontMessageShown counts over the whole list, so a message from the case before would
        // spoil this one.
        Ui.Messages.clear();
        const auto t = OneText(DxfWith({{"STANDARD", c.File, "0"}}, Text({{"72", "1"}})));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->JmFontu, c.Font);
        EXPECT_EQ(IsTrueTypeText(*t), c.TrueType);
        EXPECT_EQ(FontMessageShown(), c.Missing);
    }
}

// A text without its style, or in a file without a STYLE table, keeps its text in the built-in
// font: once the import dropped every such text silently.
TEST_F(DxfTextTest, MissingStyleGivesTheBuiltInFont) {
    // The two rounds differ in the file: no TABLES section at all, then a table that holds another
    // style. The text names NOSUCH in both.
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "style not in the table" : "no STYLE table");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        // Both branches spell out the vector type because a conditional expression cannot take
        // bare braces.
        const auto t = OneText(DxfWith(
            table ? std::vector<std::tuple<std::string, std::string, std::string>>{{"OTHER", "mf01",
                                                                                    "0"}}
                  : std::vector<std::tuple<std::string, std::string, std::string>>{},
            Text({{"7", "NOSUCH"}})));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Text, "Abc");
        EXPECT_EQ(t->JmFontu, "MF01.SHP");
        EXPECT_TRUE(FontMessageShown());
    }
    const std::vector<std::string> log = LogMessages();
    // The log is not cleared between the rounds, so it holds one entry from each.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Err:missing font, using MF01.shp"), 2);
}

// Two texts without fonts give one message; a later text with its font does not hide it.
TEST_F(DxfTextTest, OneFontMessagePerImport) {
    // Two texts use style A, whose font does not exist, and the last uses B, whose font does. With
    // the good one last, an import that remembered only the state of its latest text would show no
    // message.
    const TPairs texts = {{"0", "TEXT"}, {"7", "A"}, {"1", "one"},   {"40", "1"},
                          {"0", "TEXT"}, {"7", "A"}, {"1", "two"},   {"40", "1"},
                          {"0", "TEXT"}, {"7", "B"}, {"1", "three"}, {"40", "1"}};
    EXPECT_EQ(Import(DxfWith({{"A", "none", "0"}, {"B", "mf01", "0"}}, texts)).size(), 3u);
    // Compares the whole list, so a second copy or another message would fail too. The three texts
    // come in although they have no position codes.
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[35] + "\r\n" + Msg[36]});
}

TEST_F(DxfTextTest, TextValuesKeepWhatTheyHold) {
    // A leading blank is kept, but an empty value or one with blanks at both ends gives no entity.
    // Of 300 characters 255 remain. The caret value is split into two literals because a hex
    // escape takes as many hex digits as follow, and the letter b would become part of it.
    const struct {
        const char* Name;
        std::string Value;
        std::optional<std::string> Text; // none: no entity
    } cases[] = {
        {"leading blank, lower case, comma", " ab,c.", " ab,c."},
        {"empty", "", std::nullopt},
        {"blanks at both ends", " x ", std::nullopt},
        {"caret A grave",
         "a^\xC3\x80"
         "b",
         "a€b"},
        {"unicode escape", "\\U+03A9 ok", "Ω ok"},
        {"longer than 255", std::string(300, 'x'), std::string(255, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // Import rather than OneText, because no entity at all is a valid result here and must be
        // told apart from a wrong one.
        const std::vector<Adresa> d = Import(DxfWith(
            {{"STANDARD", "mf01", "0"}},
            {{"0", "TEXT"}, {"8", "T1"}, {"40", "1"}, {"1", c.Value}, {"10", "0"}, {"20", "0"}}));
        // There is no text to compare in these cases; the empty drawing is the whole check.
        if (!c.Text) {
            EXPECT_TRUE(d.empty());
            continue;
        }
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(AsText(d[0])->Par.Text, *c.Text);
    }
}

// Texts before AC1021 are in the code page of $DWGCODEPAGE, Windows-1250 without it; a value
// that is valid UTF-8 is UTF-8; from AC1021 everything is UTF-8.
TEST_F(DxfTextTest, CodePagesOfTheTexts) {
    // The same word in two encodings. The Windows-1250 bytes do not form valid UTF-8, so the
    // import cannot take them for it and has to turn to the code page.
    const std::string czech1250 = "\x8Elu\x9Do\x75\xE8k\xFD";
    const std::string czechUtf8 = "Žluťoučký";
    // The 1252 case ends in a lone byte that UTF-8 would not allow. The UTF-8 word under the
    // header ANSI_1252 shows the opposite: valid UTF-8 wins over the code page named there. A code
    // page with an unknown name is treated as if none were given.
    const struct {
        const char* Name;
        TPairs Header;
        std::string Value;
        std::string Text;
    } cases[] = {
        {"no code page: Windows-1250", {}, czech1250, czechUtf8},
        {"ANSI_1250", {{"9", "$DWGCODEPAGE"}, {"3", "ANSI_1250"}}, czech1250, czechUtf8},
        {"ANSI_1252", {{"9", "$DWGCODEPAGE"}, {"3", "ANSI_1252"}}, "caf\xE9", "café"},
        {"UTF-8 despite the code page",
         {{"9", "$DWGCODEPAGE"}, {"3", "ANSI_1252"}},
         czechUtf8,
         czechUtf8},
        {"AC1021", {{"9", "$ACADVER"}, {"1", "AC1021"}}, czechUtf8, czechUtf8},
        {"unknown code page", {{"9", "$DWGCODEPAGE"}, {"3", "NOSUCH_9"}}, czech1250, czechUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const auto t = OneText(DxfWith({{"STANDARD", "mf01", "0"}},
                                       {{"0", "TEXT"}, {"40", "1"}, {"1", c.Value}}, c.Header));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Text, c.Text);
    }
}

TEST_F(DxfTextTest, MTextAttachmentChunksAndFont) {
    // Attachment points count from the top left, position codes from the bottom left: 5 is the
    // centre and becomes 1 * 3 + 1 = 4, 9 is bottom right and becomes 2. A value beyond 9 counts
    // as none and gives 0. Chunks under code 3 are joined in front of code 1, whereas a second
    // code 1 replaces the first.
    const struct {
        const char* Name;
        TPairs Extra;
        int Position;
        std::string Text;
    } cases[] = {
        {"attachment 5", {{"71", "5"}, {"1", "mid"}}, 4, "mid"},
        {"no attachment: bottom left", {{"1", "x"}}, 0, "x"},
        {"bottom right", {{"71", "9"}, {"1", "br"}}, 2, "br"},
        {"out of range", {{"71", "12"}, {"1", "x"}}, 0, "x"},
        {"chunks before code 1",
         {{"3", "Dlouhý "}, {"3", "text "}, {"1", "konec"}},
         0,
         "Dlouhý text konec"},
        {"last code 1 counts", {{"1", "first"}, {"1", "second"}}, 0, "second"},
        {"caret A grave",
         {{"1", "a^\xC3\x80"
                "b"}},
         0,
         "a?b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // Built here and not with MText, whose own code 1 would be in the way of the cases about
        // codes 1 and 3.
        TPairs m = {{"0", "MTEXT"}, {"8", "T3"}, {"10", "4"}, {"20", "5"}, {"40", "3"}};
        m.insert(m.end(), c.Extra.begin(), c.Extra.end());
        const auto t =
            OneText(DxfWith({{"STANDARD", "mf01", "0"}}, m, {{"9", "$ACADVER"}, {"1", "AC1021"}}));
        ASSERT_TRUE(t);
        EXPECT_EQ(JustifyPosition(*t), c.Position);
        EXPECT_EQ(t->Text, c.Text);
        // The attachment changes the position code but leaves the insertion point at 4,5.
        EXPECT_NEAR(static_cast<double>(t->Origin.x), 4, Tol);
        EXPECT_NEAR(static_cast<double>(t->Vyska), 3, Tol);
    }
    // Chunks of 250 characters and more: the text is cut to 255.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // The chunks add up to 250 + 250 + 1 = 501 characters. The cut at 255 keeps the first chunk
    // whole and 5 characters of the second; the last one is lost.
    const auto t = OneText(DxfWith(
        {{"STANDARD", "mf01", "0"}},
        {{"0", "MTEXT"}, {"3", std::string(250, 'a')}, {"3", std::string(250, 'b')}, {"1", "c"}}));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text, std::string(250, 'a') + std::string(5, 'b'));
    // An MTEXT's font is only ever a shape font.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    // The text before may have left messages; the check below must count those of this import
    // alone.
    Ui.Messages.clear();
    // The same font file gives a TEXT the face Arial in the font test above, so the fallback here
    // comes from the kind of entity and not from a font that is not installed.
    const auto arial = OneText(
        DxfWith({{"STANDARD", "arial.ttf", "0"}}, {{"0", "MTEXT"}, {"40", "1"}, {"1", "x"}}));
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->JmFontu, "MF01.SHP");
    EXPECT_TRUE(FontMessageShown());
}

// Texts of a block come with every insertion, placed as the INSERT says.
TEST_F(DxfTextTest, TextsInBlocks) {
    // Written out by hand because DxfWith makes no BLOCKS section. The second INSERT is turned by
    // 90 degrees.
    const std::string file = "0\nSECTION\n2\nBLOCKS\n" +
                             PairText({{"0", "BLOCK"},
                                       {"2", "B"},
                                       {"10", "0"},
                                       {"20", "0"},
                                       {"0", "TEXT"},
                                       {"8", "T1"},
                                       {"40", "2"},
                                       {"1", "in block"},
                                       {"10", "1"},
                                       {"20", "0"},
                                       {"0", "ENDBLK"}}) +
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                             PairText({{"0", "INSERT"},
                                       {"2", "B"},
                                       {"10", "100"},
                                       {"20", "50"},
                                       {"0", "INSERT"},
                                       {"2", "B"},
                                       {"10", "0"},
                                       {"20", "0"},
                                       {"50", "90"}}) +
                             "0\nENDSEC\n0\nEOF\n";
    const std::vector<Adresa> d = Import(file);
    ASSERT_EQ(d.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // An insertion becomes a group, and the text is its first child. These checks stop the
        // test before a cast or a null pointer could go wrong.
        ASSERT_EQ(d[i]->Kind, ekGroup);
        Adresa t = AsGroup(d[i])->First;
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Kind, ekText);
        EXPECT_EQ(AsText(t)->Par.Text, "in block");
        // The text lies at 1,0 in the block. The first insertion moves it by 100,50 to 101,50; the
        // second turns it about the block's base point to 0,1.
        const Osy want = i == 0 ? Osy{101, 50} : Osy{0, 1};
        EXPECT_NEAR(static_cast<double>(AsText(t)->Par.Origin.x), static_cast<double>(want.x),
                    1e-9);
        EXPECT_NEAR(static_cast<double>(AsText(t)->Par.Origin.y), static_cast<double>(want.y),
                    1e-9);
    }
    // The text has no rotation of its own, so what it ends up with is the insertion's quarter
    // turn.
    EXPECT_NEAR(static_cast<double>(AsText(AsGroup(d[1])->First)->Par.Rotate), M_PI / 2, 1e-12);
}

} // namespace

namespace {

// One file of the ezdxf fixtures and what its manifest says it must import to.
struct TManifestFile {
    // The file's name, relative to the fixture folder.
    std::string Name;
    // Number of entities by layer and kind name, where a group counts once as GROUP.
    std::map<std::pair<int, std::string>, int> Counts;
    // The box of the geometry without the texts; none when the file has nothing but texts.
    std::optional<std::pair<Osy, Osy>> Extents;
    struct TText {
        int Layer, Position;
        Osy At;
        std::string Font, Content;
    };
    std::vector<TText> Texts;
};

// The first word of a line says what it holds. A `file` line opens a new record and the lines
// after it fill that record, so it must come first. Lines with another first word are skipped, and
// a file that cannot be opened gives an empty list.
std::vector<TManifestFile> ReadManifest(const std::string& file) {
    std::vector<TManifestFile> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "file") {
            out.emplace_back();
            s >> out.back().Name;
        } else if (word == "count") {
            int layer = 0, n = 0;
            std::string kind;
            s >> layer >> kind >> n;
            out.back().Counts[{layer, kind}] = n;
        } else if (word == "extents") {
            double x0, y0, x1, y1;
            s >> x0 >> y0 >> x1 >> y1;
            out.back().Extents = std::pair{Osy{x0, y0}, Osy{x1, y1}};
        } else if (word == "text") {
            TManifestFile::TText t{};
            double x, y;
            s >> t.Layer >> t.Position >> x >> y;
            t.At = {x, y};
            std::string rest;
            // The rest of the line is taken whole, since fonts and texts may contain blanks. It
            // begins with the blank after y: from ` MF01.SHP|Abc def` the bar is at 9, the font is
            // the 8 characters from 1 on, and the content is what follows the bar.
            std::getline(s, rest);
            const std::size_t bar = rest.find('|');
            t.Font = rest.substr(1, bar - 1);
            t.Content = rest.substr(bar + 1);
            out.back().Texts.push_back(t);
        }
    }
    return out;
}

// The names must be spelled as in the manifest, because they are part of the key under which the
// counts are compared. Kinds without a name here fall together under OTHER.
const char* KindName(TEntityKind k) {
    switch (k) {
    case ekPoint:
        return "POINT";
    case ekPline:
        return "PLINE";
    case ekGroup:
        return "GROUP";
    case ekText:
        return "TEXT";
    default:
        return "OTHER";
    }
}

// The box of every entity but the texts, group members included.
void WidenByGeometry(Adresa first, std::optional<std::pair<Osy, Osy>>& box) {
    // Groups are entered recursively, so geometry at any depth widens the same box.
    for (Adresa a = first; a != nullptr; a = a->Next) {
        if (a->Kind == ekGroup) {
            WidenByGeometry(AsGroup(a)->First, box);
            continue;
        }
        Osy mn, mx;
        // Texts are left out because their box depends on the font; the test compares their
        // origins instead. An entity without an envelope adds nothing.
        if (a->Kind == ekText || !EntityOps::Envelope(a, mn, mx)) {
            continue;
        }
        // The first entity sets the box, so no artificial start value can get into it. With no
        // geometry the box stays empty, which the test compares as well.
        if (!box) {
            box = std::pair{mn, mx};
        }
        box->first = {std::min(box->first.x, mn.x), std::min(box->first.y, mn.y)};
        box->second = {std::max(box->second.x, mx.x), std::max(box->second.y, mx.y)};
    }
}

// Files ezdxf wrote (tests/judges/make_dxf_fixtures.py), R12 to AC1021, and a few by hand.
TEST_F(DxfTextTest, EzdxfFixturesImportToTheirManifest) {
    const std::string folder = std::string(LUMENARCH_TEST_DATA) + "/dxf/ezdxf/";
    const std::vector<TManifestFile> files = ReadManifest(folder + "manifest.txt");
    // A manifest that was not found gives an empty list, and the loop below would then pass
    // without checking anything.
    ASSERT_EQ(files.size(), 12u);
    for (const TManifestFile& f : files) {
        SCOPED_TRACE(f.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const std::vector<Adresa> d = Import(ReadBytes(folder + f.Name));
        std::map<std::pair<int, std::string>, int> counts;
        std::vector<Adresa> texts;
        // Goes through the top level of the drawing only: texts inside groups are neither counted
        // nor gathered here, whereas the box below includes the members of groups.
        for (Adresa a : d) {
            ++counts[{a->Layer, KindName(a->Kind)}];
            if (a->Kind == ekText) {
                texts.push_back(a);
            }
        }
        // The maps must match as a whole, so an unexpected layer or kind fails just like a missing
        // one.
        EXPECT_EQ(counts, f.Counts);
        std::optional<std::pair<Osy, Osy>> box;
        WidenByGeometry(TMainVars.DataStart, box);
        // Stops unless both boxes are there or both are missing, so the manifest's box can be read
        // below whenever ours exists.
        ASSERT_EQ(box.has_value(), f.Extents.has_value());
        if (box) {
            ExpectNear(box->first, f.Extents->first, 1e-6);
            ExpectNear(box->second, f.Extents->second, 1e-6);
        }
        // Texts are compared by index, so the manifest must list them in the order in which they
        // are imported.
        ASSERT_EQ(texts.size(), f.Texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const ParText& t = AsText(texts[i])->Par;
            EXPECT_EQ(texts[i]->Layer, f.Texts[i].Layer);
            EXPECT_EQ(JustifyPosition(t), f.Texts[i].Position) << t.Text;
            ExpectNear(t.Origin, f.Texts[i].At, 1e-6);
            EXPECT_EQ(t.JmFontu, f.Texts[i].Font);
            EXPECT_EQ(t.Text, f.Texts[i].Content);
        }
    }
}

} // namespace
