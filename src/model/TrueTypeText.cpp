#include "model/TrueTypeText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "formats/UniBezier.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/PlineBuild.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <cerrno>
#include <cmath>
#include <iconv.h>
#include <string_view>
#include <vector>

namespace {

constexpr const char* FontNotOpenedErr = "Err:TrueType font could not be opened: ";
// The letter whose height is the text's capital height.
constexpr char32_t CapitalLetter = U'E';
// What an undecodable byte of a text stands for.
constexpr char32_t ReplacementChar = 0xFFFD;
// The curves are flattened this much finer than they are fitted.
constexpr Extended FineTolDivisor = 100;
// A style the font has no face for is made from the face fontconfig offers, as the platform's
// glyph outlines do: bold widens every stroke by a twenty-fourth of the em (as FreeType's own
// emboldening), italic leans the outline by 12 degrees (its tangent shears x by y).
constexpr long SyntheticBoldDivisor = 24;
constexpr double SyntheticSlant = 0.21255656167002; // tan 12 degrees
// Glyph outlines are worked on in 1/64 font units, so that the emboldening keeps fractions.
constexpr long SubUnits = 64;
constexpr FT_Fixed FixedOne = 0x10000;
// Faces at least this heavy (OS/2 weight class: semibold) count as bold.
constexpr int BoldWeightClass = 600;

// One FreeType instance for the run; faces are closed before it goes at exit.
FT_Library Library() {
    struct TLibrary {
        FT_Library Lib = nullptr;
        TLibrary() {
            if (FT_Init_FreeType(&Lib) != 0) {
                Lib = nullptr;
            }
        }
        ~TLibrary() {
            if (Lib != nullptr) {
                FT_Done_FreeType(Lib);
            }
        }
    };
    static TLibrary library;
    return library.Lib;
}

struct TPatternCloser {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternCloser>;

struct TMatch {
    std::string File;
    int Index = 0;
};

// The installed scalable font that fontconfig offers for the family and style; false when it
// offers none. (Its answer names the style asked for even when the face lacks it.)
bool MatchFont(const std::string& Family, bool Bold, bool Italic, TMatch& Match) {
    TPattern want(FcPatternCreate());
    if (!want) {
        return false;
    }
    FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddInteger(want.get(), FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want.get(), FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    TPattern found(FcFontMatch(nullptr, want.get(), &result));
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return false;
    }
    Match.File = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &Match.Index);
    return true;
}

// The face's own weight, as its style bits or its OS/2 weight class state it.
bool FaceIsBold(FT_Face f) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    return (f->style_flags & FT_STYLE_FLAG_BOLD) != 0 ||
           (os2 != nullptr && os2->usWeightClass >= BoldWeightClass);
}

bool FaceIsItalic(FT_Face f) {
    return (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

// Font units of the cell that GlyphToPlines maps to CellUnits: the Windows ascent and descent
// of the OS/2 table where the font has them, else its own ascender and descender, else its em.
Extended CellFontUnits(FT_Face f) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        return os2->usWinAscent + os2->usWinDescent;
    }
    if (f->ascender - f->descender > 0) {
        return f->ascender - f->descender;
    }
    return f->units_per_EM;
}

std::u32string CodePoints(const std::string& Utf8) {
    std::u32string out;
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return out;
    }
    std::string in = Utf8;
    char* src = in.data();
    std::size_t srcLeft = in.size();
    std::vector<char> buf(4 * in.size() + 4);
    while (srcLeft > 0) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        for (const char* p = buf.data(); p + 4 <= dst; p += 4) {
            const auto* b = reinterpret_cast<const unsigned char*>(p);
            out.push_back(char32_t{b[0]} | char32_t{b[1]} << 8 | char32_t{b[2]} << 16 |
                          char32_t{b[3]} << 24);
        }
        if (r == static_cast<std::size_t>(-1)) {
            // A byte that starts no character (or a character cut off at the end) is skipped.
            out.push_back(ReplacementChar);
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}

// Walks one glyph's outline into closed polylines through the build buffer.
struct TOutlineWalk {
    Extended Scale;
    Extended Tol;
    Adresa& First;
    Adresa& Last;
    bool Open = false;
    Osy ContourStart;
    Osy Current;

    Osy Map(const FT_Vector* v) const {
        return {static_cast<Extended>(v->x) * Scale, static_cast<Extended>(v->y) * Scale};
    }

    void Begin(const Osy& P) {
        Finish();
        PlineBegin(P);
        Open = true;
        ContourStart = P;
        Current = P;
    }
    void Line(const Osy& P) {
        PlineAddVertex(P, Epsilon, 0);
        Current = P;
    }
    void Cubic(const Osy& C1, const Osy& C2, const Osy& P) {
        UniBezier::BezierToArcs(Current, C1, C2, P, Tol, Tol / FineTolDivisor);
        Current = P;
    }
    // A quadratic curve as the cubic that traces it.
    void Quadratic(const Osy& Q, const Osy& P) {
        const Osy c1{Current.x + 2 * (Q.x - Current.x) / 3, Current.y + 2 * (Q.y - Current.y) / 3};
        const Osy c2{Q.x + (P.x - Q.x) / 3, Q.y + (P.y - Q.y) / 3};
        Cubic(c1, c2, P);
    }
    // Closes the contour onto its start; a contour that shrank to a point is no outline.
    void Finish() {
        if (!Open) {
            return;
        }
        Open = false;
        PlineAddVertex(ContourStart, Epsilon, 0);
        Adresa rec = PlineEnd(TrueTypeText::OutlineLayer, First, Last);
        if (rec != nullptr && rec->Kind != ekPline) {
            EntDelete(rec, First, Last);
        }
    }
    void Drop() {
        if (!Open) {
            return;
        }
        Open = false;
        Adresa f = nullptr;
        Adresa l = nullptr;
        PlineEnd(TrueTypeText::OutlineLayer, f, l);
        ListFree(f, l);
    }
};

TOutlineWalk& Walk(void* user) {
    return *static_cast<TOutlineWalk*>(user);
}

int MoveTo(const FT_Vector* to, void* user) {
    Walk(user).Begin(Walk(user).Map(to));
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    Walk(user).Line(Walk(user).Map(to));
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    TOutlineWalk& w = Walk(user);
    w.Quadratic(w.Map(control), w.Map(to));
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    TOutlineWalk& w = Walk(user);
    w.Cubic(w.Map(c1), w.Map(c2), w.Map(to));
    return 0;
}

struct TCapital {
    Extended Bottom = 0;
    Extended Height = 0;
};

// The capital height measured on the letter E; a font without one gives its own capital height
// or, failing that, its em, standing on the base line.
TCapital CapitalOf(const TrueTypeText::TTrueTypeFont& Font) {
    if (Font.HasGlyph(CapitalLetter)) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        TrueTypeText::GlyphToPlines(Font, CapitalLetter, TrueTypeText::OutlineTol, first, last);
        TCapital e;
        if (first != nullptr && first->Kind == ekPline) {
            Osy lo;
            Osy hi;
            TEnPline::Envelope(first, lo, hi);
            e = {lo.y, hi.y - lo.y};
        }
        ListFree(first, last);
        if (e.Height > Epsilon) {
            return e;
        }
    }
    const Extended cap = Font.CapHeight();
    return {0, cap > Epsilon ? cap : Font.EmSize()};
}

} // namespace

namespace TrueTypeText {

void TTrueTypeFont::TCloser::operator()(FT_FaceRec_* f) const {
    FT_Done_Face(f);
}

TTrueTypeFont::TTrueTypeFont(const std::string& Family, bool Bold, bool Italic) {
    TMatch match;
    FT_Face face = nullptr;
    if (Library() != nullptr && MatchFont(Family, Bold, Italic, match) &&
        FT_New_Face(Library(), match.File.c_str(), match.Index, &face) == 0) {
        Face.reset(face);
        MakeBold = Bold && !FaceIsBold(face);
        MakeItalic = Italic && !FaceIsItalic(face);
    }
    if (Face && FT_IS_SCALABLE(face) && CellFontUnits(face) > 0) {
        Scale = CellUnits / CellFontUnits(face);
    } else {
        Face.reset();
        LogAdd(FontNotOpenedErr + Family);
    }
}

TTrueTypeFont::~TTrueTypeFont() = default;

std::string TTrueTypeFont::FamilyName() const {
    return Face && Face->family_name ? Face->family_name : "";
}

std::string TTrueTypeFont::StyleName() const {
    return Face && Face->style_name ? Face->style_name : "";
}

bool TTrueTypeFont::HasGlyph(char32_t Code) const {
    return Face && FT_Get_Char_Index(Face.get(), Code) != 0;
}

Extended TTrueTypeFont::Kerning(char32_t Prev, char32_t Code) const {
    if (!Face || !FT_HAS_KERNING(Face.get())) {
        return 0;
    }
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(Face.get(), FT_Get_Char_Index(Face.get(), Prev),
                       FT_Get_Char_Index(Face.get(), Code), FT_KERNING_UNSCALED, &k) != 0) {
        return 0;
    }
    return static_cast<Extended>(k.x) * Scale;
}

Extended TTrueTypeFont::CapHeight() const {
    if (!Face) {
        return 0;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face.get(), FT_SFNT_OS2));
    if (os2 == nullptr || os2->version < 2 || os2->sCapHeight <= 0) {
        return 0;
    }
    return os2->sCapHeight * Scale;
}

Extended TTrueTypeFont::EmSize() const {
    return Face ? Face->units_per_EM * Scale : 0;
}

namespace {

// The loaded glyph's outline in 1/64 font units, made bold and leant where the font has no face
// of the style; returns the advance in the same units.
FT_Pos StyledOutline(const TTrueTypeFont& Font, FT_GlyphSlot Glyph) {
    FT_Outline& outline = Glyph->outline;
    FT_Matrix scale{SubUnits * FixedOne, 0, 0, SubUnits * FixedOne};
    FT_Outline_Transform(&outline, &scale);
    FT_Pos advance = Glyph->metrics.horiAdvance * SubUnits;
    if (Font.SyntheticBold()) {
        const FT_Pos strength = Glyph->face->units_per_EM * SubUnits / SyntheticBoldDivisor;
        if (FT_Outline_Embolden(&outline, strength) == 0) {
            advance += strength;
        }
    }
    if (Font.SyntheticItalic()) {
        FT_Matrix shear{FixedOne, static_cast<FT_Fixed>(std::lrint(SyntheticSlant * FixedOne)), 0,
                        FixedOne};
        FT_Outline_Transform(&outline, &shear);
    }
    return advance;
}

} // namespace

Extended GlyphToPlines(const TTrueTypeFont& Font, char32_t Code, Extended Tol, Adresa& First,
                       Adresa& Last) {
    FT_Face f = Font.Handle();
    if (f == nullptr) {
        return 0;
    }
    // Font units, unhinted: the outline as designed, scaled here in full precision.
    constexpr FT_Int32 load = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(f, FT_Get_Char_Index(f, Code), load) != 0 ||
        f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return 0;
    }
    const FT_Pos advance = StyledOutline(Font, f->glyph);
    const Extended scale = Font.UnitScale() / SubUnits;
    TOutlineWalk walk{scale, Tol, First, Last, false, {}, {}};
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(&f->glyph->outline, &funcs, &walk) != 0) {
        walk.Drop();
        return 0;
    }
    walk.Finish();
    return static_cast<Extended>(advance) * scale;
}

Adresa TextToOutlines(const TTrueTypeFont& Font, const std::string& Text, Extended Tol,
                      Extended Spacing) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    Extended pen = 0;
    const std::u32string codes = CodePoints(Text);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        Adresa glyphFirst = nullptr;
        Adresa glyphLast = nullptr;
        const Extended advance = GlyphToPlines(Font, codes[i], Tol, glyphFirst, glyphLast);
        const Extended kerning = i > 0 ? Font.Kerning(codes[i - 1], codes[i]) : 0;
        pen += kerning + Spacing;
        for (Adresa a = glyphFirst; a != nullptr; a = a->Next) {
            EntityOps::Move(a, {pen, 0});
        }
        ListConcat(first, last, glyphFirst, glyphLast);
        pen += advance;
    }
    return GroupFromList(false, first, last);
}

Adresa OutlineGroup(const ParText& Par, std::uint8_t Layer) {
    const TTrueTypeFont font(Par.JmFontu, IsBoldText(Par), IsItalicText(Par));
    if (!font.Valid()) {
        return nullptr;
    }
    const TCapital e = CapitalOf(font);
    if (e.Height <= Epsilon) {
        return nullptr;
    }
    Adresa group = TextToOutlines(font, Par.Text, OutlineTol, e.Height * Par.Zkos / 100);
    if (group == nullptr) {
        return nullptr;
    }
    TEnGroup::ChangeLayer(group, Layer);
    group->Layer = Layer;
    TEnGroup::Move(group, {0, -e.Bottom});
    TEnGroup::Scale(group, {0, 0}, Par.Vyska / e.Height);
    Adresa replaced = nullptr;
    TEnGroup::NpropScale(group, {0, 0}, {std::fabs(Par.WidthFactor), 1}, false, replaced);
    // A negative width factor mirrors the letters across the vertical, as the shape fonts draw
    // them; the stretch itself takes positive factors only.
    if (Par.WidthFactor < 0) {
        TEnGroup::Mirror(group, {0, 0}, {0, 1});
    }
    return group;
}

} // namespace TrueTypeText
