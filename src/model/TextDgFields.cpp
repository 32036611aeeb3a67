/*
 * Lists the usable fonts, turns a text record into field texts and back, and draws the shape-font
 * preview, all without touching a widget. Values go out through TextToFields and return through
 * FieldsToText, and both tell slant from spacing by the ending of the font name. The preview
 * functions borrow the global WorkText, because the TEnText calls work from it, and put it back
 * before they return. EditTextParams reaches the dialog only through an installed callback.
 */
#include "model/TextDgFields.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/IntFont.h"
#include "model/TypedInput.h"
#include "model/UniText.h"
#include "platform/Canvas.h"
#include "platform/Ui.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <utility>

TTextDgTexts TextDgTexts;

namespace {

constexpr const char* ShapeSuffix = ".SHP";
constexpr std::size_t TextMaxChars = 255;
constexpr const char* EmptyPreviewText = "Text";
constexpr Extended SlantLimit = 89; // degrees, either way
constexpr std::uint8_t PreviewLayer = 1;
constexpr Extended ProbeHeight = 10;
constexpr int PreviewPenColor = 0x0000FF; // red
constexpr int PreviewBackColor = 0xFFFFFF;
constexpr int PreviewPenWidth = 2;

std::string Upper(std::string s) {
    // The lambda takes unsigned char because bytes of a UTF-8 letter are negative where char is
    // signed, and std::toupper is undefined for such values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Names that fold alike are ordered by their exact spelling, "ARIAL" before "Arial", so identical
// names end up adjacent, which std::unique relies on.
bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string ua = Upper(a);
    const std::string ub = Upper(b);
    return ua != ub ? ua < ub : a < b;
}

std::vector<std::string>& FontListStore() {
    static std::vector<std::string> list;
    return list;
}

std::string Number(Extended v) {
    return FloatToGeneralText(v);
}

std::string Coordinate(Extended v) {
    // A residue within Epsilon of zero shows as a plain 0 instead of a tiny number.
    return std::fabs(v) <= Epsilon ? std::string("0") : Number(v);
}

// The records a one-letter text in the font makes when it is exploded into polylines.
int ExplodedRecords(const char* Letter) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    // WorkText.Text stays overwritten on return, so the caller has to save and restore the record.
    WorkText.Text = Letter;
    Adresa text = TEnText::Add(PreviewLayer, first, last, false);
    if (text != nullptr) {
        TEnText::Explode(text, false, first, last);
    }
    const int count = ListCount(first);
    ListFree(first, last);
    return count;
}

// Accented letters and their plain ones; Ů has none and stays.
constexpr std::array<std::pair<const char*, const char*>, 29> PlainLetters = {{
    {"á", "a"}, {"č", "c"}, {"ď", "d"}, {"é", "e"}, {"ě", "e"}, {"í", "i"}, {"ň", "n"}, {"ó", "o"},
    {"ř", "r"}, {"š", "s"}, {"ť", "t"}, {"ú", "u"}, {"ů", "u"}, {"ý", "y"}, {"ž", "z"}, {"Á", "A"},
    {"Č", "C"}, {"Ď", "D"}, {"É", "E"}, {"Ě", "E"}, {"Í", "I"}, {"Ň", "N"}, {"Ó", "O"}, {"Ř", "R"},
    {"Š", "S"}, {"Ť", "T"}, {"Ú", "U"}, {"Ý", "Y"}, {"Ž", "Z"},
}};

// Matches whole UTF-8 sequences: "č" takes two bytes in and puts one out. Bytes that match nothing
// are copied singly, so other multi-byte letters come through intact.
std::string WithoutAccents(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [accented, plain] : PlainLetters) {
            const std::string_view a(accented);
            if (text.compare(i, a.size(), a) == 0) {
                out += plain;
                i += a.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

std::vector<std::string> OutlineFamilies() {
    std::vector<std::string> out;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                    FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects) {
        return out;
    }
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts) {
        return out;
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // Only the family's first name (index 0) is taken. The string belongs to the font set, so
        // it is copied before the set is destroyed.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
            family != nullptr) {
            out.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    return out;
}

bool IsShapeFontName(const std::string& Name) {
    const std::string_view suffix(ShapeSuffix);
    // The length test comes first, since the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    return Name.size() >= suffix.size() &&
           Upper(Name.substr(Name.size() - suffix.size())) == suffix;
}

std::vector<std::string> BuildTextFontList() {
    std::vector<std::string> list;
    for (int i = 0; i < FontSlotCount; ++i) {
        if (const TFontSlot& slot = FontSlot(i); !slot.Name.empty()) {
            list.push_back(slot.Name);
        }
    }
    for (std::string& family : OutlineFamilies()) {
        list.push_back(std::move(family));
    }
    // The Windows faces drawings name most: fontconfig offers their metric twins for them.
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        list.emplace_back(face);
    }
    std::sort(list.begin(), list.end(), LessNoCase);
    // Only exact repeats go, such as a face that is both installed and added above; spellings that
    // differ in case each keep a row.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

const std::vector<std::string>& TextFontList() {
    return FontListStore();
}

void SetTextFontList(std::vector<std::string> List) {
    FontListStore() = std::move(List);
}

int TextFontRow(const std::vector<std::string>& List, const std::string& Name) {
    const std::string wanted = Upper(Name);
    for (std::size_t k = 0; k < List.size(); ++k) {
        if (Upper(List[k]) == wanted) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

std::string FontRowCaption(const std::string& Name) {
    return IsShapeFontName(Name)
               ? Name.substr(0, Name.size() - std::string_view(ShapeSuffix).size())
               : Name;
}

TTextFields TextToFields(const ParText& T) {
    TTextFields f;
    f.Text = T.Text;
    f.Vyska = Number(T.Vyska);
    f.WidthFactor = Number(T.WidthFactor);
    // A shape font's slant of pi/6 shows as 30, while a TrueType spacing of 10 shows as 10.
    f.Zkoseni = Number(IsShapeFontName(T.JmFontu) ? T.Zkos * 180 / Pi : T.Zkos);
    f.Rotace = Number(T.Rotate * 180 / Pi);
    f.MeziRadky = Number(T.MeziRadky);
    f.OriginX = Coordinate(T.Origin.x);
    f.OriginY = Coordinate(T.Origin.y);
    f.Mirror = T.MirrorY;
    // The position mask lets through 0 to 15, but only 0 to 8 are positions; 9 and above fall back
    // to 0.
    f.Position = JustifyPosition(T) <= 8 ? JustifyPosition(T) : 0;
    return f;
}

bool ReadPlainNumber(const std::string& Text, Extended& Value) {
    Extended v = 0;
    // Finiteness is tested after narrowing to double, so a value beyond that range is refused too.
    // Reading into a local keeps Value untouched on failure.
    if (!EvalExpr(Text, v, false) || !std::isfinite(static_cast<double>(v))) {
        return false;
    }
    Value = v;
    return true;
}

bool ReadTextHeight(const std::string& Text, Extended& Value) {
    Extended v = 0;
    // Negative numbers pass; only values within Epsilon of zero are refused, as the layout divides
    // by the result.
    if (!ReadPlainNumber(Text, v) || std::fabs(v) <= Epsilon) {
        return false;
    }
    Value = v;
    return true;
}

bool ReadWidthFactor(const std::string& Text, Extended& Value) {
    return ReadTextHeight(Text, Value);
}

bool ReadSlantOrSpacing(const std::string& Text, bool ShapeFont, Extended& Value) {
    Extended v = 0;
    if (!ReadPlainNumber(Text, v)) {
        return false;
    }
    if (!ShapeFont) {
        Value = v;
        return true;
    }
    // The range is open below and closed above: 89 is accepted and stored as about 1.553 radians,
    // -89 is refused.
    if (v <= -SlantLimit || v > SlantLimit) {
        return false;
    }
    Value = v * Pi / 180;
    return true;
}

bool ReadRotation(const std::string& Text, Extended& Value) {
    Extended v = 0;
    if (!ReadPlainNumber(Text, v)) {
        return false;
    }
    Value = v * Pi / 180;
    return true;
}

void FieldsToText(const TTextFields& F, const std::string& FontName, bool Bold, bool Italic,
                  ParText& T) {
    // The font name must be settled before the kind is read from it, because the kind decides how
    // the Zkoseni field is interpreted.
    if (!FontName.empty()) {
        T.JmFontu = FontName.substr(0, FontNameMax);
    }
    const bool shape = IsShapeFontName(T.JmFontu);
    T.Text = Utf8Prefix(F.Text, TextMaxChars);
    // The readers' results are ignored on purpose: a field that does not read keeps the value T
    // already had, and the other fields are still committed.
    ReadTextHeight(F.Vyska, T.Vyska);
    ReadWidthFactor(F.WidthFactor, T.WidthFactor);
    ReadSlantOrSpacing(F.Zkoseni, shape, T.Zkos);
    ReadRotation(F.Rotace, T.Rotate);
    ReadPlainNumber(F.OriginX, T.Origin.x);
    ReadPlainNumber(F.OriginY, T.Origin.y);
    ReadPlainNumber(F.MeziRadky, T.MeziRadky);
    T.MirrorY = F.Mirror;
    const int position = F.Position >= 0 && F.Position <= 8 ? F.Position : 0;
    // Plain assignment clears the old style bits before new ones are added. Position 4 in bold
    // TrueType gives 0x04 | 0x80 | 0x40 = 0xC4; a shape font ends with the bare position.
    T.Justify = static_cast<std::uint8_t>(position);
    if (!shape) {
        T.Justify |= JustifyTrueType;
        if (Bold) {
            T.Justify |= JustifyBold;
        }
        if (Italic) {
            T.Justify |= JustifyItalic;
        }
    }
}

std::string ShapePreviewText(const std::string& FontName, const std::string& Text) {
    const ParText saved = WorkText;
    // The probe only counts records: any plain size does.
    WorkText = ParText{};
    WorkText.JmFontu = FontName.substr(0, FontNameMax);
    WorkText.Vyska = ProbeHeight;
    // A font that draws the háček needs more records for "č" than for "c"; an equal count means
    // the mark is missing.
    const bool hacek = ExplodedRecords("č") > ExplodedRecords("c");
    WorkText = saved;
    const std::string text =
        Text.empty() ? std::string(EmptyPreviewText) : Utf8Prefix(Text, TextMaxChars);
    return hacek ? text : WithoutAccents(text);
}

void DrawShapePreview(Canvas& Canv, int Width, int Height, const std::string& FontName,
                      const std::string& Text, const ParText& Params) {
    const ParText saved = WorkText;
    const std::string text = ShapePreviewText(FontName, Text);
    WorkText = Params;
    // The copied pointer refers to an outline group owned by the Params record, so the borrowed
    // record drops it.
    WorkText.AdrGroup = nullptr;
    WorkText.JmFontu = FontName.substr(0, FontNameMax);
    // The letters scale with the canvas: at Height 40 they are 20 high with the insertion point at
    // y = 10.
    WorkText.Vyska = Height / 2.0L;
    WorkText.Origin = {1, Height / 4.0L};
    // Zero selects the bottom left position and also clears the TrueType, bold and italic bits.
    WorkText.Justify = 0;
    WorkText.Text = text;
    Canv.State.PenColor = PreviewBackColor;
    Canv.State.BrushColor = PreviewBackColor;
    Canv.State.Pen = PenStyle::Solid;
    Canv.State.Brush = BrushStyle::Solid;
    Canv.FillRect(0, 0, Width, Height);
    Canv.State.PenWidth = PreviewPenWidth;
    Canv.State.PenColor = PreviewPenColor;
    TEnText::PrevDraw(Canv, Width, Height);
    WorkText = saved;
}

TTextDialogForm& TextDialogForm() {
    static TTextDialogForm form;
    return form;
}

bool EditTextParams(bool OriginEnabled) {
    // The first test covers an empty callback, since calling an empty std::function throws.
    return TextDialogForm().Show && TextDialogForm().Show(OriginEnabled) == mrOk;
}
