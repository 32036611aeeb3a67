#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/ShapeInterp.h"
#include "model/TextParams.h"
#include "model/UniAddChar.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "platform/SafeFile.h"
#include "support/Fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
// The definition's resolution: every written point lies within half of 0.1 mm of the drawn one.
constexpr Extended HalfTenth = 0.05L + 1e-9L;

class AddCharTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        Glob.ProgramDir = ProgramDir.string();
    }
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        LumenarchTest::TearDown();
    }

    fs::path FontFile() const { return ProgramDir / "FONT" / "Font.shp"; }

    std::string FileText() const {
        std::string s;
        ReadWholeFile(FontFile(), s);
        return s;
    }
    // The lines of the file without their line ends.
    std::vector<std::string> FileLines() const {
        std::vector<std::string> out;
        std::istringstream in(FileText());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            out.push_back(line);
        }
        return out;
    }
    // The definition lines that follow the header of Code, up to the next header.
    std::string Definition(int Code) const {
        std::string body;
        bool in = false;
        for (const std::string& line : FileLines()) {
            if (!line.empty() && line[0] == '*') {
                in = line.rfind("*" + std::to_string(Code) + ",", 0) == 0;
                continue;
            }
            if (in) {
                body += line;
            }
        }
        return body;
    }

    static Adresa Line(Osy S, Osy E, std::uint8_t layer = LayerOrig) {
        return TEnPline::LineAdd(S, E, layer, TMainVars.DataStart, TMainVars.DataEnd);
    }
    static Adresa Pline(Osy S, std::vector<TVertex> v, std::uint8_t layer = LayerOrig) {
        Adresa a = EntNewPline(layer, S, std::move(v));
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        return a;
    }

    // What the font now holds for Code, walked as the text "Code" 10 mm high from the origin:
    // with the user font's 10 units above, one unit is one millimetre.
    static std::vector<TPlineRec> ReadBack(int Code) {
        WorkText = ParText{};
        WorkText.JmFontu = "Font.shp";
        WorkText.Vyska = 10;
        WorkText.WidthFactor = 1;
        WorkText.Text = std::string(1, static_cast<char>(Code));
        Adresa f = nullptr, l = nullptr;
        TextWalk(twExplode, {}, {}, nullptr, 1.0f, 1, f, l);
        std::vector<TPlineRec> out;
        for (Adresa a = f; a != nullptr; a = a->Next) {
            if (a->Kind == ekPline) {
                out.push_back(*AsPline(a));
            }
        }
        ListFree(f, l);
        return out;
    }

    static Extended LengthOf(TPlineRec p) { return TEnPline::Length(&p); }

    // Every number between brackets, to check the byte ranges.
    static std::vector<long> BracketNumbers(const std::string& def) {
        std::vector<long> out;
        const std::regex group(R"(\(([-0-9,]*)\))");
        for (auto it = std::sregex_iterator(def.begin(), def.end(), group);
             it != std::sregex_iterator(); ++it) {
            std::istringstream in((*it)[1].str());
            for (std::string v; std::getline(in, v, ',');) {
                out.push_back(std::stol(v));
            }
        }
        return out;
    }
};

TEST_F(AddCharTest, AStraightStrokeInANewFileIsWrittenAfterAFontHeaderAndReadBack) {
    Line({0, 0}, {10, 0});
    ASSERT_TRUE(UniAddChar::AddCharToFont(65));
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("*0,4,", 0), 0u) << "a new font starts with its header shape";
    EXPECT_EQ(lines[2], "*65,14,comment");
    EXPECT_EQ(lines[3], "3,10,2,1,8,(100,0),2,8,(-100,0),4,10,0");
    // Reloaded at once: the header makes the font drawable and the shape is the one written.
    const TFontSlot* font = FindFont("Font.shp");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->HasShape(0));
    EXPECT_EQ(font->ShapeLen[65], 14);
    const std::vector<std::uint8_t> want{3, 10, 2, 1, 8, 100, 0, 2, 8, 0x9C, 0, 4, 10, 0};
    EXPECT_TRUE(std::equal(want.begin(), want.end(), font->Shape[65].begin()));
    const auto back = ReadBack(65);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(SamePoint(back[0].Start, {0, 0}));
    EXPECT_TRUE(SamePoint(back[0].V.back().P, {10, 0}));
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(AddCharTest, LongStepsSplitIntoPiecesThatAddUpExactly) {
    Line({0, 0}, {30, -30.1L});
    TEnPoint::Add({12, 0}, LayerOrig, TMainVars.DataStart, TMainVars.DataEnd);
    ASSERT_TRUE(UniAddChar::AddCharToFont(66));
    const std::string def = Definition(66);
    // Each piece ends at the rounded point of the exact line: -100.3 and -200.7 round to -100
    // and -201.
    EXPECT_NE(def.find("1,8,(100,-100),8,(100,-101),8,(100,-100),2,"), std::string::npos) << def;
    // The pen lift ends at the point: from (30, -30.1) to (12, 0), 180 left and 301 up.
    EXPECT_NE(def.find("2,8,(-60,100),8,(-60,101),8,(-60,100),4,10,0"), std::string::npos) << def;
    long sx = 0, sy = 0;
    const auto n = BracketNumbers(def);
    for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
        sx += n[i];
        sy += n[i + 1];
    }
    EXPECT_EQ(sx, 120);
    EXPECT_EQ(sy, 0) << "the pen stops at (12, 0)";
}

TEST_F(AddCharTest, ASemicircleIsWrittenAsTwoBulgeArcs) {
    Pline({10, 0}, {{Pi, {-10, 0}}});
    ASSERT_TRUE(UniAddChar::AddCharToFont(67));
    const std::string def = Definition(67);
    EXPECT_NE(def.find("1,12,(-100,100,53),12,(-100,-100,53),2,"), std::string::npos) << def;
    const auto back = ReadBack(67);
    ASSERT_EQ(back.size(), 1u);
    // The bulge byte holds tan(theta / 4) to 1/254: 53 makes each half a little fuller.
    EXPECT_NEAR(double(LengthOf(back[0])), double(10 * Pi), 0.005 * double(10 * Pi));
}

// The piece count of an arc was chosen by its first piece: a piece turned by 45 degrees from it
// had a component of about 170 tenths, beyond the byte range. Every piece must fit, and the arc
// must still read back as the drawn one.
TEST_F(AddCharTest, EveryArcPieceFitsTheByteRange) {
    struct Case {
        const char* Name;
        Osy S;
        Extended Alfa;
        Osy E;
    };
    const Extended r = 40;
    const Case cases[] = {
        {"225 deg from -45 deg",
         {r * std::cos(-Pi / 4), r * std::sin(-Pi / 4)},
         1.25L * Pi,
         {-r, 0}},
        {"clockwise 300 deg",
         {r, 0},
         -300 * Pi / 180,
         {r * std::cos(-300 * Pi / 180), r * std::sin(-300 * Pi / 180)}},
        {"small arc of 350 deg",
         {1, 0},
         350 * Pi / 180,
         {std::cos(350 * Pi / 180), std::sin(350 * Pi / 180)}},
    };
    int code = 100;
    for (const Case& c : cases) {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Adresa a = Pline(c.S, {{c.Alfa, c.E}});
        const Extended length = TEnPline::Length(a);
        ASSERT_TRUE(UniAddChar::AddCharToFont(code)) << c.Name;
        const std::string def = Definition(code);
        for (long v : BracketNumbers(def)) {
            EXPECT_LE(std::labs(v), 127) << c.Name << ": " << def;
        }
        const auto back = ReadBack(code);
        ASSERT_EQ(back.size(), 1u) << c.Name;
        EXPECT_LE(Dist(back[0].Start, c.S), HalfTenth * std::sqrt(2.0L)) << c.Name;
        EXPECT_LE(Dist(back[0].V.back().P, c.E), HalfTenth * std::sqrt(2.0L)) << c.Name;
        Extended backLength = 0;
        for (const TPlineRec& p : back) {
            backLength += LengthOf(p);
        }
        EXPECT_NEAR(double(backLength), double(length), 0.01 * double(length)) << c.Name;
        ++code;
    }
}

// All remainders of a long stroke went to its first pieces: 0.33 mm off the line over 300 mm.
// Every vertex read back lies within the resolution of the drawn line; a short stroke in one
// piece is the sibling.
TEST_F(AddCharTest, LongStrokesStayOnTheirLine) {
    struct Case {
        Osy E;
    };
    int code = 110;
    for (const Case& c : {Case{{300, 2.9L}}, Case{{-60, 23.3L}}, Case{{8.3L, 1.1L}}}) {
        SCOPED_TRACE(double(c.E.x));
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Line({0, 0}, c.E);
        ASSERT_TRUE(UniAddChar::AddCharToFont(code));
        const auto back = ReadBack(code);
        ASSERT_EQ(back.size(), 1u);
        const Extended len = Dist({0, 0}, c.E);
        for (const TVertex& v : back[0].V) {
            const Extended off = std::fabs(v.P.x * c.E.y - v.P.y * c.E.x) / len;
            EXPECT_LE(off, HalfTenth * std::sqrt(2.0L)) << double(v.P.x) << " " << double(v.P.y);
        }
        EXPECT_LE(Dist(back[0].V.back().P, c.E), HalfTenth * std::sqrt(2.0L));
        ++code;
    }
}

// The writer refitted an arc to the rounded pen position and kept its angle: a 357 degree arc
// of radius 2.547 read back with a radius of about 2.04. Every piece read back lies on the drawn
// circle within the resolution; a half circle is the sibling.
TEST_F(AddCharTest, NearlyFullArcsKeepTheirRadius) {
    struct Case {
        Extended R, Deg;
    };
    int code = 120;
    for (const Case& c :
         {Case{2.547L, 357}, Case{2.547L, -359}, Case{5.1L, 358}, Case{2.547L, 180}}) {
        SCOPED_TRACE(double(c.Deg));
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const Extended a = c.Deg * Pi / 180;
        // Centred on (0, 0), from the angle 0.3.
        const Osy S{c.R * std::cos(0.3L), c.R * std::sin(0.3L)};
        const Osy E{c.R * std::cos(0.3L + a), c.R * std::sin(0.3L + a)};
        Pline(S, {{a, E}});
        ASSERT_TRUE(UniAddChar::AddCharToFont(code));
        const auto back = ReadBack(code);
        ASSERT_EQ(back.size(), 1u);
        Osy from = back[0].Start;
        for (const TVertex& v : back[0].V) {
            ASSERT_FALSE(IsStraight(v.Angle));
            Osy C;
            Extended r = 0;
            ArcCenter(from, v.P, v.Angle, C, r);
            // Half a tenth at each end, and the bulge byte's 1/254 of the turn.
            EXPECT_NEAR(double(r), double(c.R), 0.06) << "piece ending at " << double(v.P.x);
            EXPECT_LE(Dist(C, {0, 0}), 0.1L);
            from = v.P;
        }
        ++code;
    }
}

// An arc of a full turn has no circle through its two equal ends (its radius came out negative
// and the writer never ended); a character too large for one shape is refused before its pieces
// are planned (a 1000 km line took 15 s and 4 GB). An arc a little short of a full turn is the
// sibling that is still written.
TEST_F(AddCharTest, FullTurnsAndHugeCharactersAreRefusedAtOnce) {
    struct Case {
        const char* Name;
        Osy S;
        Extended Alfa;
        Osy E;
    };
    const Case cases[] = {
        {"full turn counter-clockwise", {10, 0}, 2 * Pi, {10, 0}},
        {"full turn clockwise", {10, 0}, -2 * Pi, {10, 0}},
        {"1000 km line", {0, 0}, 0, {1e9L, 0}},
        {"354 deg arc of radius 196 m",
         {196000, 0},
         354 * Pi / 180,
         {196000 * std::cos(354 * Pi / 180), 196000 * std::sin(354 * Pi / 180)}},
        {"point beyond any reach", {0, 0}, 0, {1e300L, -1e300L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Ui.Messages.clear();
        Pline(c.S, {{c.Alfa, c.E}});
        EXPECT_FALSE(UniAddChar::AddCharToFont(90));
        EXPECT_EQ(Ui.Messages.size(), 1u);
        EXPECT_FALSE(fs::exists(FontFile()));
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    const Extended a = 2 * Pi - 0.01L;
    Pline({10, 0}, {{a, {10 * std::cos(a), 10 * std::sin(a)}}});
    EXPECT_TRUE(UniAddChar::AddCharToFont(90));
}

TEST_F(AddCharTest, OnlyPolylinesAndPointsOfTheOrigLayerCount) {
    Line({0, 0}, {5, 5}, 3);
    ListAppend(EntNewSpace(LayerOrig, {0, 0, 0}, {{0, {5, 0, 1}}}), TMainVars.DataStart,
               TMainVars.DataEnd);
    TEnPoint::Add({50, 50}, 3, TMainVars.DataStart, TMainVars.DataEnd);
    ParText t;
    t.Text = "A";
    ListAppend(EntNewText(LayerOrig, t), TMainVars.DataStart, TMainVars.DataEnd);
    Adresa gf = nullptr, gl = nullptr;
    TEnPline::LineAdd({0, 0}, {7, 7}, LayerOrig, gf, gl);
    ListAppend(GroupFromList(false, gf, gl), TMainVars.DataStart, TMainVars.DataEnd);
    TMainVars.DataEnd->Layer = LayerOrig;
    ASSERT_TRUE(UniAddChar::AddCharToFont(68));
    EXPECT_EQ(FileLines().back(), "3,10,2,4,10,0");
    EXPECT_EQ(FileLines()[FileLines().size() - 2], "*68,6,comment");
}

TEST_F(AddCharTest, AppendingStartsTheDefinitionOnALineOfItsOwn) {
    fs::create_directories(FontFile().parent_path());
    {
        std::ofstream out(FontFile(), std::ios::binary);
        out << "*0,4,MINE\r\n10,3,0,0\r\n*65,4,A\r\n8,(10,0),0"; // no line break at the end
    }
    Line({0, 0}, {0, 10});
    ASSERT_TRUE(UniAddChar::AddCharToFont(66));
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "8,(10,0),0");
    EXPECT_EQ(lines[4], "*66,14,comment");
    const TFontSlot* font = FindFont("FONT.SHP");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->ShapeLen[65], 4) << "the shape before keeps its bytes";
    EXPECT_EQ(font->ShapeLen[66], 14);
    // A second definition of a code follows the first; the later one is the one read.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ASSERT_TRUE(UniAddChar::AddCharToFont(65));
    EXPECT_EQ(FindFont("FONT.SHP")->ShapeLen[65], 6);
}

TEST_F(AddCharTest, LongDefinitionsSpanManyLinesAndOversizedOnesAreRefused) {
    // 2000 straight steps of 1 mm: about 290 lines of a little over 60 characters.
    std::vector<TVertex> v;
    for (int i = 1; i <= 2000; ++i) {
        v.push_back({0, {Extended(i % 2), Extended(i)}});
    }
    Pline({0, 0}, v);
    ASSERT_TRUE(UniAddChar::AddCharToFont(70));
    const auto lines = FileLines();
    EXPECT_GT(lines.size(), 255u + 3u);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 60u + 12u) << "line " << i;
    }
    const auto back = ReadBack(70);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].V.size(), 2000u);
    EXPECT_TRUE(SamePoint(back[0].V.back().P, {0, 2000}));

    // 22000 steps make 66000 bytes, more than a shape's 16-bit count holds.
    const std::string before = FileText();
    v.clear();
    for (int i = 1; i <= 22000; ++i) {
        v.push_back({0, {Extended(i % 2), 0}});
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Pline({0, 0}, v);
    EXPECT_FALSE(UniAddChar::AddCharToFont(71));
    EXPECT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(FileText(), before) << "the file is left as it was";
}

TEST_F(AddCharTest, CodesTheFontCannotHoldAreRefused) {
    Line({0, 0}, {10, 0});
    for (int code : {0, 256, -1}) {
        EXPECT_FALSE(UniAddChar::AddCharToFont(code)) << code;
    }
    EXPECT_EQ(Ui.Messages.size(), 3u);
    EXPECT_FALSE(fs::exists(FontFile()));
    EXPECT_TRUE(UniAddChar::AddCharToFont(255));
}

} // namespace
