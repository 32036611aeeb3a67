// The text dialog's plain side: the font list, the fields of a record, what OK commits (a height
// or width factor of 0 and an out-of-range slant refused as non-numbers are), and the shape-font
// preview with its háček probe.
#include "model/TextDgFields.h"

#include "model/Geom.h"
#include "model/IntFont.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

constexpr Extended Deg = Pi / 180;

class TextDgFieldsTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        LoadInternalFont();
    }
    // A shape font in the program folder with one stroke for each of the given codes (hex).
    void WriteFont(const std::string& file, const std::vector<std::string>& codes) {
        std::ofstream out(ProgramDir / file, std::ios::binary);
        out << "*0,4,TEST\n10,2,0,0\n";
        for (const std::string& c : codes) {
            out << "*" << c << ",5,c\n1,8,(5,10),0\n";
        }
        out.close();
        LoadFont(ProgramDir.string(), file);
    }
};

TEST_F(TextDgFieldsTest, FontKindFollowsTheShpEnding) {
    for (const auto& [name, shape] :
         std::vector<std::pair<std::string, bool>>{{"MF01.SHP", true},
                                                   {"font.shp", true},
                                                   {"x.Shp", true},
                                                   {"Arial", false},
                                                   {"SHP", false},
                                                   {".SHP", true},
                                                   {"DejaVu Sans", false},
                                                   {"", false}}) {
        EXPECT_EQ(IsShapeFontName(name), shape) << name;
    }
    EXPECT_EQ(FontRowCaption("FONT.SHP"), "FONT");
    EXPECT_EQ(FontRowCaption("DejaVu Sans"), "DejaVu Sans");
}

TEST_F(TextDgFieldsTest, TheListMixesShapeAndOutlineFontsInOneOrder) {
    const std::vector<std::string> list = BuildTextFontList();
    ASSERT_NE(TextFontRow(list, "mf01.shp"), -1);
    EXPECT_NE(TextFontRow(list, "DejaVu Sans"), -1); // installed by setup.sh
    // The Windows names drawings use, offered through fontconfig's twins.
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        EXPECT_NE(TextFontRow(list, face), -1) << face;
    }
    EXPECT_EQ(TextFontRow(list, "No Such Font"), -1);
    const auto upper = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return s;
    };
    for (std::size_t k = 1; k < list.size(); ++k) {
        EXPECT_LE(upper(list[k - 1]), upper(list[k])) << list[k];
        EXPECT_NE(list[k - 1], list[k]);
    }
}

TEST_F(TextDgFieldsTest, FieldReadersRefuseWhatTheTextCannotTake) {
    const struct {
        const char* text;
        bool height; // also the width factor
        bool slant;  // shape font, -89 < v <= 89
    } cases[] = {{"abc", false, false}, {"", false, false},    {"-", false, false},
                 {"0", false, true},    {"90", true, false},   {"-89", true, false},
                 {"89", true, true},    {"-88.5", true, true}, {"2,5", true, true}};
    for (const auto& c : cases) {
        Extended h = 7, w = 7, z = 7, tt = 7;
        EXPECT_EQ(ReadTextHeight(c.text, h), c.height) << c.text;
        EXPECT_EQ(ReadWidthFactor(c.text, w), c.height) << c.text;
        EXPECT_EQ(ReadSlantOrSpacing(c.text, true, z), c.slant) << c.text;
        if (!c.height) {
            EXPECT_EQ(h, 7);
            EXPECT_EQ(w, 7);
        }
        if (!c.slant) {
            EXPECT_EQ(z, 7);
        }
        // The TrueType spacing in percent has no range.
        Extended v = 0;
        EXPECT_EQ(ReadSlantOrSpacing(c.text, false, tt), ReadPlainNumber(c.text, v)) << c.text;
    }
    Extended z = 0;
    ASSERT_TRUE(ReadSlantOrSpacing("89", true, z));
    EXPECT_NEAR(double(z), double(89 * Deg), 1e-15);
    ASSERT_TRUE(ReadSlantOrSpacing("150", false, z));
    EXPECT_EQ(z, 150);
    Extended w = 0;
    ASSERT_TRUE(ReadWidthFactor("-1", w));
    EXPECT_EQ(w, -1);
}

TEST_F(TextDgFieldsTest, FieldsShowTheSlantInDegreesForAShapeFontOnly) {
    ParText t;
    t.JmFontu = "MF01.SHP";
    t.Zkos = 15 * Deg;
    t.Rotate = 90 * Deg;
    t.Vyska = 2.5L;
    t.Origin = {Epsilon / 2, -3};
    t.Justify = 7 | JustifyTrueType;
    TTextFields f = TextToFields(t);
    EXPECT_EQ(f.Zkoseni, "15");
    EXPECT_EQ(f.Rotace, "90");
    EXPECT_EQ(f.Vyska, "2.5");
    EXPECT_EQ(f.OriginX, "0");
    EXPECT_EQ(f.OriginY, "-3");
    EXPECT_EQ(f.Position, 7);
    t.JmFontu = "DejaVu Sans";
    t.Zkos = 20;
    EXPECT_EQ(TextToFields(t).Zkoseni, "20");

    // OK with the fields unchanged stores the same slant in radians again.
    ParText back = t;
    back.JmFontu = "MF01.SHP";
    back.Zkos = 15 * Deg;
    FieldsToText(TextToFields(back), "", false, false, back);
    EXPECT_NEAR(double(back.Zkos), double(15 * Deg), 1e-15);
    EXPECT_EQ(back.Justify, 7);
}

TEST_F(TextDgFieldsTest, OkCommitsTheFieldsAndKeepsWhatDoesNotRead) {
    ParText t;
    t.JmFontu = "OLD.SHP";
    t.Vyska = 5;
    t.WidthFactor = 1;
    t.Zkos = 0.1L;
    t.Rotate = 0.5L;
    TTextFields f = TextToFields(t);
    f.Text = "";
    f.Vyska = "0";
    f.WidthFactor = "abc";
    f.Zkoseni = "90";
    f.Rotace = "";
    f.OriginX = "10";
    f.OriginY = "2*3";
    f.Position = 4;
    // A font the list lacks stays when no row was picked; the kind comes from its name.
    FieldsToText(f, "", true, true, t);
    EXPECT_EQ(t.JmFontu, "OLD.SHP");
    EXPECT_EQ(t.Text, "");
    EXPECT_EQ(t.Vyska, 5);
    EXPECT_EQ(t.WidthFactor, 1);
    EXPECT_EQ(t.Zkos, 0.1L);
    EXPECT_EQ(t.Rotate, 0.5L);
    EXPECT_EQ(t.Origin.x, 10);
    EXPECT_EQ(t.Origin.y, 6);
    EXPECT_EQ(t.Justify, 4); // bold and italic have no meaning for a shape font

    const struct {
        bool bold, italic;
        int justify;
    } styles[] = {{false, false, 4 + 128},
                  {true, false, 4 + 128 + 64},
                  {false, true, 4 + 128 + 32},
                  {true, true, 4 + 128 + 64 + 32}};
    for (const auto& s : styles) {
        FieldsToText(f, "DejaVu Sans", s.bold, s.italic, t);
        EXPECT_EQ(t.Justify, s.justify);
    }
    f.Text = std::string(300, 'x');
    FieldsToText(f, std::string(50, 'F'), false, false, t);
    EXPECT_EQ(t.Text.size(), 255u);
    EXPECT_EQ(t.JmFontu.size(), 37u);
}

TEST_F(TextDgFieldsTest, APreviewWithoutHacekShowsPlainLetters) {
    // c, Z, l, u, t, o, k, y but no accented letter.
    WriteFont("PLAIN.SHP", {"063", "05A", "06C", "075", "074", "06F", "06B", "079"});
    // The same with č (232 in Windows-1250): the letter and its accent, two strokes.
    WriteFont("ACCENT.SHP", {"063", "05A", "06C", "075", "074", "06F", "06B", "079"});
    {
        std::ofstream out(ProgramDir / "ACCENT.SHP", std::ios::app | std::ios::binary);
        out << "*0E8,12,ccaron\n1,8,(5,10),2,8,(0,5),1,8,(2,2),0\n";
    }
    LoadFont(ProgramDir.string(), "ACCENT.SHP");
    EXPECT_EQ(ShapePreviewText("PLAIN.SHP", "Žluťoučký"), "Zlutoucky");
    EXPECT_EQ(ShapePreviewText("PLAIN.SHP", "ŮŽ"), "ŮZ"); // Ů has no plain letter
    EXPECT_EQ(ShapePreviewText("ACCENT.SHP", "Žluťoučký"), "Žluťoučký");
    EXPECT_EQ(ShapePreviewText("PLAIN.SHP", ""), "Text");
}

TEST_F(TextDgFieldsTest, ThePreviewLeavesTheWorkRecordAsItFoundIt) {
    WorkText = ParText{};
    WorkText.Text = "keep";
    WorkText.Vyska = 3;
    WorkText.JmFontu = "DejaVu Sans";
    const ParText before = WorkText;
    ParText params;
    params.WidthFactor = 1;
    RecordingCanvas canvas;
    DrawShapePreview(canvas, 200, 80, "MF01.SHP", "Ab", params);
    EXPECT_EQ(WorkText.Text, before.Text);
    EXPECT_EQ(WorkText.Vyska, before.Vyska);
    EXPECT_EQ(WorkText.JmFontu, before.JmFontu);
    const auto strokes = canvas.Strokes();
    ASSERT_FALSE(strokes.empty());
    for (const auto& s : strokes) {
        EXPECT_EQ(s.State.PenColor, 0x0000FF);
        EXPECT_EQ(s.State.PenWidth, 2);
    }
}

} // namespace
