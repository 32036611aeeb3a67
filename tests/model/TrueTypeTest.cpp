#include "model/Entity.h"
#include "model/Geom.h"
#include "model/TextParams.h"
#include "model/TrueTypeText.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using TrueTypeText::TTrueTypeFont;

// Positions computed from the same glyph points agree to round-off; the text frame is a few
// millimetres across.
constexpr Extended PosTol = 1e-9L;

// DejaVu Sans and DejaVu Sans Mono: Windows ascent 1901 + descent 483 font units make the
// 1000-unit cell.
constexpr Extended DejaVuCell = 1901 + 483;
Extended DejaVuUnits(Extended fontUnits) {
    return fontUnits * 1000 / DejaVuCell;
}

// Owns an outline group, which stands in no list.
class TGroup {
public:
    explicit TGroup(Adresa g) : G(g) {}
    ~TGroup() {
        Adresa f = G;
        Adresa l = G;
        if (G != nullptr) {
            EntDelete(G, f, l);
        }
    }
    TGroup(const TGroup&) = delete;
    TGroup& operator=(const TGroup&) = delete;

    Adresa Get() const { return G; }
    std::vector<Adresa> Children() const {
        std::vector<Adresa> out;
        for (Adresa a = AsGroup(G)->First; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }

private:
    Adresa G;
};

struct TBox {
    Osy Min, Max;
    Extended Width() const { return Max.x - Min.x; }
    Extended Height() const { return Max.y - Min.y; }
};

TBox PlineBox(Adresa a) {
    TBox b;
    TEnPline::Envelope(a, b.Min, b.Max);
    return b;
}

TBox GroupBox(Adresa g) {
    TBox b;
    TEnGroup::Envelope(g, b.Min, b.Max);
    return b;
}

TBox BoxOf(const std::vector<Adresa>& recs, std::size_t from, std::size_t to) {
    TBox b = PlineBox(recs[from]);
    for (std::size_t i = from + 1; i < to; ++i) {
        const TBox c = PlineBox(recs[i]);
        b.Min = {std::min(b.Min.x, c.Min.x), std::min(b.Min.y, c.Min.y)};
        b.Max = {std::max(b.Max.x, c.Max.x), std::max(b.Max.y, c.Max.y)};
    }
    return b;
}

ParText TrueTypePar(const std::string& font, const std::string& text, std::uint8_t style = 0) {
    ParText p;
    p.JmFontu = font;
    p.Text = text;
    p.Vyska = 10;
    p.Justify = JustifyTrueType | style;
    return p;
}

void ExpectClosed(Adresa a) {
    ASSERT_EQ(a->Kind, ekPline);
    EXPECT_NE(AsPline(a)->DirFlags & DirClosed, 0);
    EXPECT_TRUE(SamePoint(AsPline(a)->Start, AsPline(a)->V.back().P));
}

class TrueTypeTest : public LumenarchTest {
protected:
    // The fonts without a letter E are the tests' own; fontconfig offers them from here on.
    static void SetUpTestSuite() {
        for (const char* f : {"/fonts/NoCapitalE.ttf", "/fonts/NoCapitalEEm.ttf"}) {
            const std::string path = std::string(LUMENARCH_TEST_DATA) + f;
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
    }
};

// FreeSerif comes as OpenType with cubic outlines; the others are TrueType (quadratic).
const std::vector<std::string> Families = {"DejaVu Sans",     "DejaVu Sans Mono", "Arial",
                                           "Times New Roman", "Courier New",      "FreeSerif"};

TEST_F(TrueTypeTest, LetterEIsAsHighAsTheTextAndStandsOnTheBaseLine) {
    for (const std::string& family : Families) {
        for (std::uint8_t style : {std::uint8_t{0}, JustifyBold, JustifyItalic}) {
            SCOPED_TRACE(family + " style " + std::to_string(style));
            const TGroup g(TrueTypeText::OutlineGroup(TrueTypePar(family, "E", style), 7));
            ASSERT_NE(g.Get(), nullptr);
            const std::vector<Adresa> e = g.Children();
            ASSERT_EQ(e.size(), 1u);
            ExpectClosed(e[0]);
            EXPECT_EQ(e[0]->Layer, 7);
            EXPECT_EQ(g.Get()->Next, nullptr);
            const TBox b = PlineBox(e[0]);
            EXPECT_NEAR(static_cast<double>(b.Min.y), 0, PosTol);
            EXPECT_NEAR(static_cast<double>(b.Max.y), 10, PosTol);
        }
    }
}

TEST_F(TrueTypeTest, WindowsFamiliesResolveToTheirMetricTwins) {
    const std::vector<std::pair<std::string, std::string>> twins = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [asked, got] : twins) {
        const TTrueTypeFont f(asked, false, false);
        ASSERT_TRUE(f.Valid()) << asked;
        EXPECT_EQ(f.FamilyName(), got);
    }
}

TEST_F(TrueTypeTest, BoldAndItalicAreChosenThroughTheStyle) {
    const std::vector<std::pair<std::uint8_t, std::string>> styles = {
        {0, "Book"},
        {JustifyBold, "Bold"},
        {JustifyItalic, "Oblique"},
        {JustifyBold | JustifyItalic, "Bold Oblique"},
    };
    for (const auto& [bits, name] : styles) {
        ParText p = TrueTypePar("DejaVu Sans", "I", bits);
        const TTrueTypeFont f(p.JmFontu, IsBoldText(p), IsItalicText(p));
        EXPECT_EQ(f.StyleName(), name);
        // The family has the face: nothing is made up on top of it.
        EXPECT_FALSE(f.SyntheticBold()) << name;
        EXPECT_FALSE(f.SyntheticItalic()) << name;
    }
    // Italic bits without the TrueType bit mean nothing.
    ParText plain = TrueTypePar("DejaVu Sans", "I", JustifyItalic);
    plain.Justify &= static_cast<std::uint8_t>(~JustifyTrueType);
    EXPECT_FALSE(IsItalicText(plain));
}

TEST_F(TrueTypeTest, BoldStemIsWiderAndItalicStemLeansRight) {
    // The letter I of DejaVu Sans is one upright bar: its outline shows the weight and slant.
    auto stem = [](std::uint8_t style) {
        const TGroup g(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "I", style), 1));
        const std::vector<Adresa> c = g.Children();
        EXPECT_EQ(c.size(), 1u);
        const TPlineRec& p = *AsPline(c[0]);
        const TBox b = PlineBox(c[0]);
        Extended top = b.Min.x; // rightmost x on the top edge minus that on the bottom edge
        Extended bottom = b.Min.x;
        for (const TVertex& v : p.V) {
            if (std::fabs(v.P.y - b.Max.y) < PosTol) {
                top = std::max(top, v.P.x);
            }
            if (std::fabs(v.P.y - b.Min.y) < PosTol) {
                bottom = std::max(bottom, v.P.x);
            }
        }
        return std::pair{b.Width(), top - bottom};
    };
    const auto [regularWidth, regularLean] = stem(0);
    const auto [boldWidth, boldLean] = stem(JustifyBold);
    const auto [italicWidth, italicLean] = stem(JustifyItalic);
    EXPECT_NEAR(static_cast<double>(regularLean), 0, PosTol);
    EXPECT_NEAR(static_cast<double>(boldLean), 0, PosTol);
    EXPECT_GT(boldWidth, regularWidth * 1.3L);
    // The oblique slants by about 11 degrees: over 10 mm the top moves some 2 mm right.
    EXPECT_GT(italicLean, 1.5L);
    EXPECT_LT(italicLean, 2.5L);
}

// The vertices of an outline group's polylines, contour by contour.
std::vector<std::vector<Osy>> Contours(const TGroup& g) {
    std::vector<std::vector<Osy>> out;
    for (Adresa a : g.Children()) {
        std::vector<Osy> c{AsPline(a)->Start};
        for (const TVertex& v : AsPline(a)->V) {
            c.push_back(v.P);
        }
        out.push_back(c);
    }
    return out;
}

// x leant by Shear times y, vertex by vertex, within Tol.
void ExpectSheared(const std::vector<std::vector<Osy>>& upright,
                   const std::vector<std::vector<Osy>>& leant, Extended Shear, Extended Tol) {
    ASSERT_EQ(leant.size(), upright.size());
    for (std::size_t c = 0; c < upright.size(); ++c) {
        ASSERT_EQ(leant[c].size(), upright[c].size());
        for (std::size_t i = 0; i < upright[c].size(); ++i) {
            const Osy& u = upright[c][i];
            EXPECT_NEAR(static_cast<double>(leant[c][i].y), static_cast<double>(u.y), Tol);
            EXPECT_NEAR(static_cast<double>(leant[c][i].x), static_cast<double>(u.x + Shear * u.y),
                        Tol);
        }
    }
}

TEST_F(TrueTypeTest, StyleWithoutAFaceIsMadeFromTheRegularOne) {
    // The test font has only a regular face; bold and italic texts came out plain. Its O is an
    // outer square from (50, -10) to (550, 700) font units with a hole from (150, 90) to
    // (450, 600); the capital height of 600 units is 10 mm. Bold widens every stroke by a
    // twenty-fourth of the em (1000 units) away from the left and bottom edges, and advances the
    // pen by as much more; italic leans the outline by some 12 degrees, the base line fixed.
    const std::string family = "Lumenarch No E";
    constexpr Extended mm = 10.0L / 600;
    constexpr Extended bold = 1000.0L / 24;
    // The made-up styles move the outline's points in whole 64ths of a font unit.
    constexpr Extended tol = mm / 64;
    auto outlines = [&](std::uint8_t style) {
        return TGroup(TrueTypeText::OutlineGroup(TrueTypePar(family, "OO", style), 1));
    };
    for (auto [style, synthBold, synthItalic] :
         {std::tuple{std::uint8_t{0}, false, false},
          {JustifyBold, true, false},
          {JustifyItalic, false, true},
          {std::uint8_t(JustifyBold | JustifyItalic), true, true}}) {
        const TTrueTypeFont f(family, (style & JustifyBold) != 0, (style & JustifyItalic) != 0);
        EXPECT_EQ(f.FamilyName(), family);
        EXPECT_EQ(f.SyntheticBold(), synthBold) << int(style);
        EXPECT_EQ(f.SyntheticItalic(), synthItalic) << int(style);
    }

    const TGroup regular = outlines(0);
    const TGroup heavy = outlines(JustifyBold);
    ASSERT_EQ(regular.Children().size(), 4u);
    ASSERT_EQ(heavy.Children().size(), 4u);
    const std::vector<Adresa> r = regular.Children();
    const std::vector<Adresa> b = heavy.Children();
    struct TEdge {
        std::string Name;
        Extended Got, Want;
    };
    const std::vector<TEdge> edges = {
        {"regular outer right", PlineBox(r[0]).Max.x, 550 * mm},
        {"regular hole left", PlineBox(r[1]).Min.x, 150 * mm},
        {"bold outer left", PlineBox(b[0]).Min.x, 50 * mm},
        {"bold outer bottom", PlineBox(b[0]).Min.y, -10 * mm},
        {"bold outer right", PlineBox(b[0]).Max.x, (550 + bold) * mm},
        {"bold outer top", PlineBox(b[0]).Max.y, (700 + bold) * mm},
        {"bold hole left", PlineBox(b[1]).Min.x, (150 + bold) * mm},
        {"bold hole bottom", PlineBox(b[1]).Min.y, (90 + bold) * mm},
        {"bold hole right", PlineBox(b[1]).Max.x, 450 * mm},
        {"bold hole top", PlineBox(b[1]).Max.y, 600 * mm},
        {"regular advance", PlineBox(r[2]).Min.x - PlineBox(r[0]).Min.x, 600 * mm},
        {"bold advance", PlineBox(b[2]).Min.x - PlineBox(b[0]).Min.x, (600 + bold) * mm},
    };
    for (const TEdge& e : edges) {
        EXPECT_NEAR(static_cast<double>(e.Got), static_cast<double>(e.Want), tol) << e.Name;
    }

    // The lean is one shear of the whole upright outline, the same for the bold one.
    const std::vector<std::vector<Osy>> upright = Contours(regular);
    const std::vector<std::vector<Osy>> leant = Contours(outlines(JustifyItalic));
    ASSERT_EQ(leant.size(), 4u);
    const Osy top = upright[0][1]; // the outer square's upper left corner
    const Extended shear = (leant[0][1].x - top.x) / top.y;
    EXPECT_GT(shear, std::tan(10 * Pi / 180));
    EXPECT_LT(shear, std::tan(14 * Pi / 180));
    ExpectSheared(upright, leant, shear, tol);
    ExpectSheared(Contours(heavy), Contours(outlines(JustifyBold | JustifyItalic)), shear, tol);
}

TEST_F(TrueTypeTest, LetterOGivesAnOuterAndAnInnerOutlineTurningOpposite) {
    for (const std::string& family : Families) {
        SCOPED_TRACE(family);
        const TGroup g(TrueTypeText::OutlineGroup(TrueTypePar(family, "O"), 1));
        ASSERT_NE(g.Get(), nullptr);
        const std::vector<Adresa> o = g.Children();
        ASSERT_EQ(o.size(), 2u);
        ExpectClosed(o[0]);
        ExpectClosed(o[1]);
        EXPECT_NE(AsPline(o[0])->DirFlags & DirClockwise, AsPline(o[1])->DirFlags & DirClockwise);
        const TBox a = PlineBox(o[0]);
        const TBox b = PlineBox(o[1]);
        const TBox& outer = a.Width() > b.Width() ? a : b;
        const TBox& inner = a.Width() > b.Width() ? b : a;
        EXPECT_LT(outer.Min.x, inner.Min.x);
        EXPECT_GT(outer.Max.x, inner.Max.x);
        EXPECT_LT(outer.Min.y, inner.Min.y);
        EXPECT_GT(outer.Max.y, inner.Max.y);
        // Round letters overshoot the base line and the capital height a little.
        EXPECT_LT(outer.Min.y, 0);
        EXPECT_GT(outer.Max.y, 10);
        EXPECT_LT(outer.Max.y, 10.5L);
        // The curves come out as arcs, not as chains of short lines.
        const TPlineRec& p = *AsPline(o[0]);
        const auto arcs = std::count_if(p.V.begin(), p.V.end(),
                                        [](const TVertex& v) { return !IsStraight(v.Angle); });
        EXPECT_GT(arcs, 4);
        EXPECT_LT(p.V.size(), 200u);
    }
}

// In glyph units: where the polylines of the last character of Text begin, relative to where
// they begin when that character stands alone.
Extended LastCharShift(const TTrueTypeFont& f, const std::string& text, const std::string& last,
                       Extended spacing) {
    const TGroup whole(TrueTypeText::TextToOutlines(f, text, TrueTypeText::OutlineTol, spacing));
    const TGroup alone(TrueTypeText::TextToOutlines(f, last, TrueTypeText::OutlineTol, 0));
    const std::vector<Adresa> w = whole.Children();
    const std::vector<Adresa> a = alone.Children();
    return BoxOf(w, w.size() - a.size(), w.size()).Min.x - BoxOf(a, 0, a.size()).Min.x;
}

TEST_F(TrueTypeTest, KerningPairMovesTheSecondLetter) {
    // The kerning table of DejaVu Sans holds A-V at -131 font units; A advances 1401 units.
    const TTrueTypeFont sans("DejaVu Sans", false, false);
    EXPECT_NEAR(static_cast<double>(LastCharShift(sans, "AV", "V", 0)),
                static_cast<double>(DejaVuUnits(1401 - 131)), 1e-9);
    EXPECT_NEAR(static_cast<double>(sans.Kerning(U'A', U'V')),
                static_cast<double>(DejaVuUnits(-131)), 1e-12);
    // DejaVu Sans Mono has no kerning: V follows at the full advance of 1233 units.
    const TTrueTypeFont mono("DejaVu Sans Mono", false, false);
    EXPECT_NEAR(static_cast<double>(LastCharShift(mono, "AV", "V", 0)),
                static_cast<double>(DejaVuUnits(1233)), 1e-9);

    // In the text frame "AV" is narrower than A and V set apart by their advance.
    const TGroup av(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "AV"), 1));
    const TGroup a(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "A"), 1));
    EXPECT_LT(GroupBox(av.Get()).Width(), 2 * GroupBox(a.Get()).Width());
}

TEST_F(TrueTypeTest, BlankAdvancesWithoutAnOutline) {
    const TTrueTypeFont sans("DejaVu Sans", false, false);
    // E advances 1294 units, the blank 651; no kerning pairs involve the blank.
    EXPECT_NEAR(static_cast<double>(LastCharShift(sans, "E E", "E", 0)),
                static_cast<double>(DejaVuUnits(1294 + 651)), 1e-9);
    const TGroup spaced(TrueTypeText::TextToOutlines(sans, "E E", TrueTypeText::OutlineTol, 0));
    EXPECT_EQ(spaced.Children().size(), 2u);
    EXPECT_EQ(TrueTypeText::TextToOutlines(sans, "   ", TrueTypeText::OutlineTol, 0), nullptr);
    EXPECT_EQ(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", " "), 1), nullptr);
    EXPECT_EQ(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", ""), 1), nullptr);
}

TEST_F(TrueTypeTest, ExtraSpacingComesBeforeEveryCharacter) {
    const TTrueTypeFont sans("DejaVu Sans", false, false);
    // 70 units before each of the two characters: the second moves by 140 beyond its advance.
    EXPECT_NEAR(static_cast<double>(LastCharShift(sans, "EE", "E", 70)),
                static_cast<double>(DejaVuUnits(1294) + 140), 1e-9);

    // In the text frame Zkos is percent of the capital height: 10 % of 10 mm is 1 mm per
    // character, so the first E moves by 1 mm and the second by 2 mm.
    const TGroup plain(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "EE"), 1));
    ParText p = TrueTypePar("DejaVu Sans", "EE");
    p.Zkos = 10;
    const TGroup spaced(TrueTypeText::OutlineGroup(p, 1));
    const std::vector<Adresa> a = plain.Children();
    const std::vector<Adresa> b = spaced.Children();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(static_cast<double>(PlineBox(b[0]).Min.x - PlineBox(a[0]).Min.x), 1, PosTol);
    EXPECT_NEAR(static_cast<double>(PlineBox(b[1]).Min.x - PlineBox(a[1]).Min.x), 2, PosTol);
}

// A negative factor also mirrors the letters across the vertical through the origin.
TEST_F(TrueTypeTest, WidthFactorStretchesOnlyAcross) {
    const TGroup plain(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "E"), 1));
    const TBox a = GroupBox(plain.Get());
    for (const Extended factor : {2.0L, -1.0L, -2.0L}) {
        SCOPED_TRACE(static_cast<double>(factor));
        ParText p = TrueTypePar("DejaVu Sans", "E");
        p.WidthFactor = factor;
        const TGroup wide(TrueTypeText::OutlineGroup(p, 1));
        ASSERT_NE(wide.Get(), nullptr);
        const TBox b = GroupBox(wide.Get());
        const Extended left = factor > 0 ? a.Min.x : a.Max.x;
        EXPECT_NEAR(static_cast<double>(b.Width()),
                    static_cast<double>(std::fabs(factor) * a.Width()), PosTol);
        EXPECT_NEAR(static_cast<double>(b.Min.x), static_cast<double>(factor * left), PosTol);
        EXPECT_NEAR(static_cast<double>(b.Height()), 10, PosTol);
    }
}

// The mirrored L: every corner at (-x, y) of the plain one, and its direction state turned with
// the geometry (a mirror reverses the way round), so that contours are cut on the right side.
TEST_F(TrueTypeTest, ANegativeWidthFactorMirrorsTheOutline) {
    ParText p = TrueTypePar("DejaVu Sans", "L");
    const TGroup plain(TrueTypeText::OutlineGroup(p, 1));
    p.WidthFactor = -1;
    const TGroup mirrored(TrueTypeText::OutlineGroup(p, 1));
    ASSERT_EQ(plain.Children().size(), 1u);
    ASSERT_EQ(mirrored.Children().size(), 1u);
    const TPlineRec& a = *AsPline(plain.Children()[0]);
    const TPlineRec& b = *AsPline(mirrored.Children()[0]);
    ASSERT_EQ(a.V.size(), b.V.size());
    for (const TVertex& v : a.V) {
        const bool found = std::any_of(b.V.begin(), b.V.end(), [&](const TVertex& w) {
            return std::fabs(w.P.x + v.P.x) < PosTol && std::fabs(w.P.y - v.P.y) < PosTol;
        });
        EXPECT_TRUE(found) << double(v.P.x) << " " << double(v.P.y);
    }
    EXPECT_NE(a.DirFlags & DirClockwise, b.DirFlags & DirClockwise);
}

TEST_F(TrueTypeTest, MissingFamilyTakesTheFontOfferedInstead) {
    // As with any font machinery, a family that is not installed is replaced by the nearest
    // installed one; the text is still made, at its height.
    const TTrueTypeFont f("No Such Family Anywhere", false, false);
    ASSERT_TRUE(f.Valid());
    EXPECT_FALSE(f.FamilyName().empty());
    const TGroup g(TrueTypeText::OutlineGroup(TrueTypePar("No Such Family Anywhere", "E"), 1));
    ASSERT_NE(g.Get(), nullptr);
    EXPECT_NEAR(static_cast<double>(GroupBox(g.Get()).Height()), 10, PosTol);
}

TEST_F(TrueTypeTest, FontWithoutLetterETakesItsCapitalHeightOrEm) {
    // The height of E set the scale; a font without E divided by zero. Both test fonts have an
    // O from y = -10 to 700 units in a 1000-unit em that is also the cell; one states a capital
    // height of 600, the other none, so its em of 1000 is taken.
    struct TCase {
        std::string Family;
        Extended Units; // what 10 mm stands for
    };
    for (const TCase& k : {TCase{"Lumenarch No E", 600}, TCase{"Lumenarch No E Em", 1000}}) {
        SCOPED_TRACE(k.Family);
        const TTrueTypeFont f(k.Family, false, false);
        ASSERT_EQ(f.FamilyName(), k.Family);
        EXPECT_FALSE(f.HasGlyph(U'E'));
        const TGroup g(TrueTypeText::OutlineGroup(TrueTypePar(k.Family, "O"), 1));
        ASSERT_NE(g.Get(), nullptr);
        const TBox b = GroupBox(g.Get());
        EXPECT_NEAR(static_cast<double>(b.Min.y), static_cast<double>(-10 * 10 / k.Units), PosTol);
        EXPECT_NEAR(static_cast<double>(b.Max.y), static_cast<double>(700 * 10 / k.Units), PosTol);
        EXPECT_EQ(g.Children().size(), 2u);
    }
    // A font with an E still measures it (the sibling of the fall-back).
    const TGroup e(TrueTypeText::OutlineGroup(TrueTypePar("Liberation Sans", "E"), 1));
    EXPECT_NEAR(static_cast<double>(GroupBox(e.Get()).Height()), 10, PosTol);
}

TEST_F(TrueTypeTest, TextIsReadAsUnicode) {
    // Č is C with a caron above the capital height; a byte-wise reading would ask for two
    // meaningless characters.
    const TGroup g(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "Č"), 1));
    ASSERT_NE(g.Get(), nullptr);
    const std::vector<Adresa> c = g.Children();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_GT(GroupBox(g.Get()).Max.y, 11);
    // A byte that starts no character does not stop the text.
    const TGroup bad(TrueTypeText::OutlineGroup(TrueTypePar("DejaVu Sans", "E\xff"
                                                                           "E"),
                                                1));
    ASSERT_NE(bad.Get(), nullptr);
    EXPECT_GE(bad.Children().size(), 2u);
}

} // namespace
