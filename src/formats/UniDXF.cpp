#include "formats/UniDXF.h"

#include "formats/FormatTexts.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/PlineBuild.h"
#include "model/TextDgFields.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniText.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int MsgNoInput = 29;
constexpr int MsgFontMissing = 35; // and 36 below it
constexpr Extended BoxStart = 1'000'000;
constexpr Extended AngleTol = 1e-12L;
constexpr Extended NoAngle = 370;  // an ARC without its angle codes is skipped
constexpr Extended MaxBulge = 1e6; // beyond it the arc's radius outgrows any drawing
constexpr std::string_view BinarySentinel = "AutoCAD Binary DXF";
constexpr Extended DegToRad = std::numbers::pi_v<Extended> / 180;
constexpr const char* DefaultCodePage = "CP1250";
constexpr std::size_t TextMax = 255;
constexpr Extended MinWidthFactor = 0.1L;
constexpr int StandardAttachment = 7; // MTEXT without code 71: bottom left
constexpr int TextBackward = 2;       // generation flags of TEXT and STYLE
constexpr int TextUpsideDown = 4;
constexpr int AlignMiddle = 4;
constexpr int AlignFit = 5;
constexpr int MiddleCentre = 4;
constexpr std::size_t ShortNumber = 15;
constexpr std::size_t MaxTrackedCode = 256; // codes whose presence an entity records
// VERTEX flags: a polyface mesh's record has 128; its own vertices have 64 as well, its face
// records do not.
constexpr int VertexMesh = 64;
constexpr int VertexPolyface = 128;

// ---- Lines and pairs

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlankOrControl(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The line starting at pos, without its end (LF, CR LF or a lone CR); pos moves past it.
std::string_view LineAt(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t i = start;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') {
        ++i;
    }
    pos = i;
    if (pos < text.size()) {
        pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    }
    return text.substr(start, i - start);
}

bool ToInt(std::string_view v, int& r) {
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
    }
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), r);
    return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}

// A whole-line decimal number; the first comma counts as the decimal point. Non-finite values
// do not convert.
bool ToReal(std::string_view v, Extended& r) {
    char buf[96];
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
    }
    if (v.empty() || v.size() >= sizeof buf) {
        return false;
    }
    v.copy(buf, v.size());
    if (const std::size_t comma = v.find(','); comma != std::string_view::npos) {
        buf[comma] = '.';
    }
    // Up to 15 characters a double holds every digit, and its parsing is several times
    // faster than that of a long double.
    if (v.size() <= ShortNumber) {
        double d = 0;
        const auto [end, ec] = std::from_chars(buf, buf + v.size(), d);
        r = d;
        return ec == std::errc() && end == buf + v.size() && std::isfinite(d);
    }
    const auto [end, ec] = std::from_chars(buf, buf + v.size(), r);
    return ec == std::errc() && end == buf + v.size() && std::isfinite(r);
}

// The pair loop: a group code line and its value line at a time.
class TDxfPairs {
public:
    // The file's text is read in place, a line at a time: no copy, no table of lines. Lines
    // are trimmed as they are read, except a text value, whose blanks count.
    explicit TDxfPairs(std::string_view text) : T(text) {}
    // False at the end of the file and when the code line is no integer (BadCode() then).
    bool Next() {
        Bad = false;
        std::size_t p = Pos;
        const std::string_view code = LineAt(T, p);
        if (Pos >= T.size() || p >= T.size()) {
            Pos = T.size();
            return false;
        }
        if (!ToInt(Trimmed(code), Code)) {
            Bad = true;
            return false;
        }
        Raw = LineAt(T, p);
        Value = Trimmed(Raw);
        Prev = Pos;
        Pos = p;
        return true;
    }
    // Next, stepping past damaged code lines; false only at the end of the file.
    bool NextScanning() {
        while (!Next()) {
            if (!Bad) {
                return false;
            }
            SkipLine();
        }
        return true;
    }
    // The pair just read is read again by the next Next().
    void Unread() { Pos = Prev; }
    // Past a damaged code line, to the next line "0" followed by a keyword: a value line "0"
    // would put codes and values out of step again.
    void SkipLine() {
        LineAt(T, Pos);
        while (Pos < T.size()) {
            std::size_t p = Pos;
            const std::string_view line = LineAt(T, p);
            if (p >= T.size()) {
                Pos = T.size();
                return;
            }
            std::size_t q = p;
            const std::string_view k = Trimmed(LineAt(T, q));
            if (Trimmed(line) == "0" && !k.empty() &&
                ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= 'a' && k[0] <= 'z'))) {
                return;
            }
            Pos = p;
        }
    }
    bool BadCode() const { return Bad; }
    bool IsKeyword(std::string_view k) const { return Code == 0 && SameUpper(Value, k); }

    int Code = 0;
    std::string_view Value;
    std::string_view Raw; // the value line untrimmed

private:
    static bool SameUpper(std::string_view v, std::string_view k) {
        if (v.size() != k.size()) {
            return false;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            const char c = v[i];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != k[i]) {
                return false;
            }
        }
        return true;
    }
    std::string_view T;
    std::size_t Pos = 0;  // where the next code line starts
    std::size_t Prev = 0; // where the last pair read started
    bool Bad = false;
};

// ---- Names and their encoding

// Names and texts of a file before AC1021 are in the code page of $DWGCODEPAGE (Windows-1250
// when it is absent); a value that is valid UTF-8 is taken as UTF-8, since many writers ignore
// the code page.
struct TDxfEncoding {
    bool Utf8 = false; // AC1021 and later
    std::string CodePage = DefaultCodePage;
    std::string Decoded(std::string_view v) const {
        return DecodeUnicodeEscapes(Utf8 || IsUtf8(v) ? std::string(v)
                                                      : CodePageToUtf8(v, CodePage.c_str()));
    }
    // "ANSI_1252" and "DOS850" name iconv's CP1252 and CP850.
    void SetCodePage(std::string_view name) {
        std::string upper;
        UpperAscii(std::string(name), upper);
        std::string cp = upper;
        for (std::string_view prefix : {"ANSI_", "DOS"}) {
            if (upper.rfind(prefix, 0) == 0) {
                cp = "CP" + upper.substr(prefix.size());
            }
        }
        if (upper == "UTF-8" || upper == "UTF8") {
            Utf8 = true;
        } else if (!cp.empty() && HasCodePage(cp.c_str())) {
            CodePage = cp;
        } else {
            LogAdd("Err:DXF code page " + std::string(name) + " unknown, Windows-1250 used");
        }
    }
};

// ---- One entity's pairs

struct TDxfVertex {
    Osy P;
    Extended Bulge = 0;
};

struct TDxfEnt {
    std::string Layer;
    std::string Name;
    Osy P1;
    Extended X2 = 0, Y2 = 0;
    Extended R = 0, A1 = NoAngle, A2 = NoAngle;
    Extended C41 = 1, C42 = 0, Rot = 0, ColSpace = 0, RowSpace = 0;
    Extended C72 = 0, C73 = 0;
    std::bitset<MaxTrackedCode> Seen; // the codes read
    std::string Text;                 // code 1, decoded, blanks kept
    std::string Chunks;               // code 3 joined, as code 1 (an MTEXT's start)
    std::string C3;                   // code 3 trimmed (a STYLE's font file)
    std::string Style;                // code 7, upper-case
    std::uint8_t LayerNo = 0;         // the program layer of Layer, once it is known
    Extended Flags = 0, Rows = 1;     // integers, range-checked where used
    Extended Nx = 0, Ny = 0, Nz = 1;
    std::vector<TDxfVertex> V; // LWPOLYLINE's vertices
    Osy P2() const { return {X2, Y2}; }
    bool Has(int code) const { return Seen[static_cast<std::size_t>(code)]; }
    int Flag(int bit) const {
        return Flags >= 0 && Flags < 65536 ? static_cast<int>(Flags) & bit : 0;
    }
};

// The codes read straight into a number of the entity.
struct TRealField {
    int Code;
    Extended TDxfEnt::*Field;
};
const std::array<TRealField, 14> RealFields = {{{11, &TDxfEnt::X2},
                                                {21, &TDxfEnt::Y2},
                                                {40, &TDxfEnt::R},
                                                {41, &TDxfEnt::C41},
                                                {44, &TDxfEnt::ColSpace},
                                                {45, &TDxfEnt::RowSpace},
                                                {51, &TDxfEnt::A2},
                                                {70, &TDxfEnt::Flags},
                                                {71, &TDxfEnt::Rows},
                                                {72, &TDxfEnt::C72},
                                                {73, &TDxfEnt::C73},
                                                {210, &TDxfEnt::Nx},
                                                {220, &TDxfEnt::Ny},
                                                {230, &TDxfEnt::Nz}}};

enum class TRead { Ok, Dropped, BadCode };

// The pairs up to the next code 0, which is left unread. A number that does not convert drops
// the entity (its pairs are still passed over); a code line that is no integer ends it at once.
TRead ReadPairs(TDxfPairs& p, const TDxfEncoding& enc, bool lw, TDxfEnt& e) {
    bool ok = true;
    while (p.Next()) {
        if (p.Code == 0) {
            p.Unread();
            return ok ? TRead::Ok : TRead::Dropped;
        }
        if (p.Code >= 0 && p.Code < static_cast<int>(MaxTrackedCode)) {
            e.Seen.set(static_cast<std::size_t>(p.Code));
        }
        Extended r = 0;
        const bool num = ToReal(p.Value, r);
        switch (p.Code) {
        case 8:
            UpperAscii(enc.Decoded(p.Value), e.Layer);
            continue;
        case 2:
            UpperAscii(enc.Decoded(p.Value), e.Name);
            continue;
        case 1:
            e.Text = enc.Decoded(p.Raw);
            continue;
        case 3:
            e.Chunks += enc.Decoded(p.Raw);
            e.C3 = enc.Decoded(p.Value);
            continue;
        case 7:
            UpperAscii(enc.Decoded(p.Value), e.Style);
            continue;
        case 10:
            if (lw) {
                e.V.push_back({});
            }
            (lw ? e.V.back().P.x : e.P1.x) = r;
            break;
        case 20:
            if (lw && e.V.empty()) {
                e.V.push_back({});
            }
            (lw ? e.V.back().P.y : e.P1.y) = r;
            break;
        case 42:
            if (lw && !e.V.empty()) {
                e.V.back().Bulge = r;
            }
            e.C42 = r;
            break;
        case 50:
            e.A1 = e.Rot = r;
            break;
        default:
            if (const auto f = std::find_if(RealFields.begin(), RealFields.end(),
                                            [&](const TRealField& x) { return x.Code == p.Code; });
                f != RealFields.end()) {
                e.*(f->Field) = r;
                break;
            }
            continue;
        }
        ok = ok && num && std::fabs(r) < 1e15L;
    }
    // The file ended inside the entity: what it holds may be cut short.
    return p.BadCode() ? TRead::BadCode : TRead::Dropped;
}

// ---- The import's state

// Entity types passed over, by name, with their counts.
using TSkipped = std::map<std::string, std::size_t>;

struct TBlock {
    Osy Base;
    Adresa First = nullptr;
    Adresa Last = nullptr;
    std::size_t Count = 0;
    TSkipped Skipped; // missing from every insertion
};

struct TList {
    Adresa& First;
    Adresa& Last;
};

// One text style of the STYLE table.
struct StylPisma {
    std::string Jm;     // upper-case
    std::string JmFile; // font file without folder and extension, upper-case
    Extended Vyska = 0; // 0: not fixed
    Extended Sirka = 1;
    Extended Zkoseni = 0; // degrees
};

struct TDxfImport {
    explicit TDxfImport(std::string_view text) : P(text) {}
    ~TDxfImport() {
        for (auto& [name, b] : Blocks) {
            ListFree(b.First, b.Last);
        }
    }
    TDxfImport(const TDxfImport&) = delete;
    TDxfImport& operator=(const TDxfImport&) = delete;

    TDxfPairs P;
    TDxfEncoding Enc;
    std::map<std::string, TBlock> Blocks;
    std::vector<StylPisma> Styles;
    std::optional<std::vector<std::string>> Faces; // the text dialog's fonts, once asked for
    std::vector<std::pair<std::string, std::uint8_t>> Layers;
    // The entity types this reader does not take, of the drawing; while a block is read, of
    // that block: a block that is never inserted (a template's arrow heads) loses nothing.
    TSkipped Skipped;
    TSkipped* SkipInto = &Skipped;
    int Units = 0; // $INSUNITS: 0 none, 4 millimetres
    std::size_t Created = 0;
    bool LimitHit = false;
    bool Tilted = false;
    bool MissingFont = false;
};

// Records appended to l after before (all of l when before is null).
template <typename F>
void ForAdded(Adresa before, const TList& l, F f) {
    for (Adresa a = before == nullptr ? l.First : before->Next; a != nullptr;) {
        Adresa next = a->Next;
        f(a);
        a = next;
    }
}

constexpr Extended NormalTol = 1e-9L;

// An entity drawn in its own plane: with the extrusion -Z that plane is the drawing seen from
// behind (X mirrored about the vertical through axisX); any other tilt is imported flat, as its
// own plane shows it.
void ApplyExtrusion(TDxfImport& im, const TDxfEnt& e, Adresa before, const TList& l,
                    Extended axisX = 0) {
    const bool flat = std::fabs(e.Nx) < NormalTol && std::fabs(e.Ny) < NormalTol;
    if (!flat) {
        if (!im.Tilted) {
            LogAdd("Err:DXF entity with a tilted extrusion imported flat");
        }
        im.Tilted = true;
        return;
    }
    if (e.Nz < 0) {
        ForAdded(before, l, [&](Adresa a) { EntityOps::Mirror(a, {axisX, 0}, {axisX, 1}); });
    }
}

bool WithinLimit(TDxfImport& im, std::size_t more, const std::string& what) {
    if (im.Created + more <= DxfEntityLimit) {
        im.Created += more;
        return true;
    }
    if (!im.LimitHit) {
        LogAdd("Err:DXF entity limit (" + std::to_string(DxfEntityLimit) + ") reached, " + what +
               " skipped");
    }
    im.LimitHit = true;
    return false;
}

std::uint8_t LayerOf(const TDxfEnt& e) {
    return e.LayerNo;
}

// The program layer of a DXF layer name, each name looked up once per import.
std::uint8_t LayerNumber(TDxfImport& im, const std::string& name) {
    for (const auto& [n, layer] : im.Layers) {
        if (n == name) {
            return layer;
        }
    }
    im.Layers.emplace_back(name, static_cast<std::uint8_t>(DxfLayerNumber(name)));
    return im.Layers.back().second;
}

void AddArc(const TDxfEnt& e, const TList& l) {
    if (e.R < Epsilon || e.A1 > 360 || e.A2 > 360) {
        return;
    }
    const Extended a1 = e.A1 * DegToRad;
    Extended sweep = e.A2 * DegToRad - a1;
    if (sweep < 0) {
        sweep += 2 * std::numbers::pi_v<Extended>;
    }
    const Osy s = PolarOsy(e.P1, e.R, a1);
    const Osy end = PolarOsy(e.P1, e.R, a1 + sweep);
    // A half circle stays in one piece although the degrees did not convert exactly.
    if (sweep > std::numbers::pi_v<Extended> + AngleTol) {
        const Osy m = PolarOsy(e.P1, e.R, a1 + sweep / 2);
        TEnPline::ArcAdd(s, m, sweep / 2, LayerOf(e), l.First, l.Last);
        TEnPline::ArcAdd(m, end, sweep / 2, LayerOf(e), l.First, l.Last);
    } else {
        TEnPline::ArcAdd(s, end, sweep, LayerOf(e), l.First, l.Last);
    }
}

Extended BulgeAngle(Extended b) {
    return b == 0 ? 0 : 4 * std::atan(b);
}

// The segment from From to P with the bulge b. The input filter drops a vertex near the last
// point, but an arc of more than a half turn between near ends is most of a circle, not a speck:
// it goes in as its two halves, unless its middle is near too (a circle below the filter).
void AddBulgeSegment(const Osy& From, const Osy& P, Extended b) {
    const Extended alfa = BulgeAngle(b);
    if (PlineAddVertex(P, Glob.InputFiltr, alfa) ||
        !(std::fabs(alfa) > std::numbers::pi_v<Extended> + AngleTol)) {
        return;
    }
    Osy m;
    ArcMidPoint(From, P, alfa, m);
    if (PlineAddVertex(m, Glob.InputFiltr, alfa / 2)) {
        PlineAddVertex(P, 0, alfa / 2);
    }
}

// The polyline through the vertices, closed when asked: the closing segment takes the last
// vertex's bulge.
void AddPolyline(const std::vector<TDxfVertex>& v, bool closed, std::uint8_t layer,
                 const TList& l) {
    if (v.empty()) {
        return;
    }
    PlineBegin(v[0].P);
    for (std::size_t i = 1; i < v.size(); ++i) {
        AddBulgeSegment(v[i - 1].P, v[i].P, v[i - 1].Bulge);
    }
    Osy lastPt = v.back().P;
    if (closed && v.size() > 1) {
        AddBulgeSegment(v.back().P, v[0].P, v.back().Bulge);
        lastPt = v[0].P;
    }
    PlineAddPointFiltered(lastPt);
    PlineEnd(layer, l.First, l.Last);
}

bool BulgesValid(const std::vector<TDxfVertex>& v) {
    for (const TDxfVertex& x : v) {
        if (std::fabs(x.Bulge) > MaxBulge) {
            return false;
        }
    }
    return true;
}

// POLYLINE: its header read, then its VERTEX entities; SEQEND (or whatever ends the vertices)
// is left for the caller.
TRead ReadPolyline(TDxfImport& im, const TDxfEnt& head, const TList& l) {
    std::vector<TDxfVertex> v;
    while (im.P.Next()) {
        if (!im.P.IsKeyword("VERTEX")) {
            im.P.Unread();
            break;
        }
        TDxfEnt x;
        const TRead r = ReadPairs(im.P, im.Enc, false, x);
        if (r == TRead::BadCode) {
            return r;
        }
        // A polyface mesh's face record holds the indices of its corners, no point: taken as a
        // vertex it would draw a line to the origin.
        if (x.Flag(VertexPolyface) == 0 || x.Flag(VertexMesh) != 0) {
            v.push_back({x.P1, x.C42});
        }
    }
    if (im.P.BadCode()) {
        return TRead::BadCode;
    }
    if (!BulgesValid(v) || !WithinLimit(im, 1, "POLYLINE")) {
        return TRead::Dropped;
    }
    AddPolyline(v, head.Flag(1) != 0, LayerOf(head), l);
    return TRead::Ok;
}

void Insert(TDxfImport& im, const TDxfEnt& e, const TList& l, bool asGroup);

// ---- Texts

// The first count characters of a UTF-8 text.
std::string FirstChars(const std::string& s, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == count) {
            return s.substr(0, i);
        }
    }
    return s;
}

// Cut before a NUL; the pair "^" "À" stands for the code page's "€".
std::string CleanText(std::string s, std::string_view euro) {
    s.erase(std::min(s.find('\0'), s.size()));
    constexpr std::string_view caretA = "^\xC3\x80";
    for (std::size_t at = s.find(caretA); at != std::string::npos;
         at = s.find(caretA, at + euro.size())) {
        s.replace(at, caretA.size(), euro);
    }
    return s;
}

void ReadStyle(TDxfImport& im) {
    TDxfEnt e;
    if (ReadPairs(im.P, im.Enc, false, e) != TRead::Ok || e.Name.empty()) {
        return;
    }
    StylPisma st;
    st.Jm = e.Name;
    std::string file = e.C3;
    file.erase(0, file.find_last_of("\\/") == std::string::npos ? 0 : file.find_last_of("\\/") + 1);
    UpperAscii(FirstChars(file.substr(0, file.find('.')), FontNameMax), st.JmFile);
    st.Vyska = e.Has(40) ? e.R : 0;
    st.Sirka = e.C41 < MinWidthFactor ? 1 : e.C41;
    st.Zkoseni = e.Has(50) ? e.Rot : 0;
    const auto same = [&](const StylPisma& x) { return x.Jm == st.Jm; };
    if (std::none_of(im.Styles.begin(), im.Styles.end(), same)) {
        im.Styles.push_back(st);
    }
}

// The text's style; a missing one is a style without a font file.
StylPisma StyleOf(const TDxfImport& im, const TDxfEnt& e) {
    const std::string name = e.Has(7) ? e.Style : "STANDARD";
    for (const StylPisma& st : im.Styles) {
        if (st.Jm == name) {
            return st;
        }
    }
    return {};
}

// The loaded SHP font of the file name, else (when asked) the installed face of that name in
// capitals, else the built-in font, with the missing-font flag set.
void ChooseFont(TDxfImport& im, const std::string& file, bool faces, ParText& t) {
    if (const TFontSlot* slot = file.empty() ? nullptr : FindFont(file + ".SHP"); slot != nullptr) {
        t.JmFontu = slot->Name;
        return;
    }
    if (faces && !file.empty()) {
        if (!im.Faces) {
            // The text dialog's list, as it was built when the dialog was made.
            im.Faces = TextFontList().empty() ? BuildTextFontList() : TextFontList();
        }
        std::string upper;
        for (const std::string& f : *im.Faces) {
            UpperAscii(f, upper);
            if (!IsShapeFontName(f) && upper == file) {
                t.JmFontu = FirstChars(f, FontNameMax);
                t.Justify |= JustifyTrueType;
                return;
            }
        }
    }
    t.JmFontu = InternalFontName;
    im.MissingFont = true;
}

// The position code and point of a TEXT: the second alignment point with the justification
// codes when it is there, else the insertion point bottom left.
void TextPosition(const TDxfEnt& e, ParText& t) {
    t.Origin = e.P1;
    if (!e.Has(11) || !e.Has(21)) {
        return;
    }
    const Extended h = e.Has(72) ? e.C72 : 0;
    const Extended v = e.Has(73) ? e.C73 : 0;
    const int row = v == 1 || v == 2 || v == 3 ? static_cast<int>(v) - 1 : 0;
    const int column = h == 1 || h == 2 ? static_cast<int>(h) : 0;
    int position = 3 * row + column;
    t.Origin = e.P2();
    if (v == 0 && h == AlignMiddle) {
        position = MiddleCentre;
    } else if (v == 0 && h == AlignFit) {
        position = 1;
        t.Origin = {(e.P1.x + e.X2) / 2, (e.P1.y + e.Y2) / 2};
    }
    t.Justify = static_cast<std::uint8_t>(t.Justify | position);
}

// The position code of an MTEXT attachment point 1..9 (top left .. bottom right).
int AttachmentPosition(Extended a) {
    constexpr std::array<int, 9> positions = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    return a >= 1 && a <= 9 ? positions[static_cast<std::size_t>(a) - 1] : 0;
}

void AddText(TDxfImport& im, const TDxfEnt& e, bool mtext, const TList& l) {
    ParText& t = WorkText;
    const StylPisma st = StyleOf(im, e);
    t.Justify = 0;
    ChooseFont(im, st.JmFile, !mtext, t);
    t.Vyska = e.Has(40) ? e.R : st.Vyska;
    t.WidthFactor = st.Sirka;
    t.Zkos = st.Zkoseni * DegToRad;
    t.Rotate = NormalizedAngle(std::fmod(e.Rot, 360) * DegToRad);
    t.MirrorY = false;
    if (mtext) {
        t.Text = FirstChars(CleanText(e.Chunks + e.Text, "?"), TextMax);
        t.Origin = e.P1;
        t.Justify = static_cast<std::uint8_t>(
            t.Justify | AttachmentPosition(e.Has(71) ? e.Rows : StandardAttachment));
    } else {
        t.Text = FirstChars(CleanText(e.Text, "€"), TextMax);
        if (e.Has(41)) {
            t.WidthFactor = e.C41 < MinWidthFactor ? 1 : e.C41;
        }
        if (e.Has(51)) {
            t.Zkos = e.A2 * DegToRad;
        }
        const int flags = e.Has(71) && e.Rows >= 0 && e.Rows < 256 ? static_cast<int>(e.Rows) : 0;
        t.MirrorY = (flags & TextUpsideDown) != 0;
        if ((flags & TextBackward) != 0) {
            t.MirrorY = !t.MirrorY;
            t.Rotate = NormalizedAngle(t.Rotate + Pi);
        }
        TextPosition(e, t);
    }
    TEnText::Add(LayerOf(e), l.First, l.Last, false);
}

// One entity whose keyword has just been read, into l. BadCode: the pairs are lost.
TRead ReadEntity(TDxfImport& im, std::string_view keyword, const TList& l, bool asGroup) {
    const bool lw = keyword == "LWPOLYLINE";
    TDxfEnt e;
    const TRead r = ReadPairs(im.P, im.Enc, lw, e);
    if (r != TRead::Ok) {
        return r;
    }
    e.LayerNo = LayerNumber(im, e.Layer);
    const Adresa before = l.Last;
    if (keyword == "POLYLINE") {
        const TRead pr = ReadPolyline(im, e, l);
        if (pr != TRead::Ok) {
            return pr;
        }
    } else if (keyword == "INSERT") {
        Insert(im, e, l, asGroup);
        return TRead::Ok;
    } else if (!WithinLimit(im, 2, keyword == "ARC" ? "ARC" : "entity")) {
        return TRead::Dropped;
    } else if (keyword == "POINT") {
        TEnPoint::Add(e.P1, LayerOf(e), l.First, l.Last);
        return TRead::Ok;
    } else if (keyword == "LINE") {
        TEnPline::LineAdd(e.P1, e.P2(), LayerOf(e), l.First, l.Last);
        return TRead::Ok;
    } else if (keyword == "CIRCLE") {
        if (e.R >= Epsilon) {
            TEnPline::CircleAdd(e.P1, e.R, LayerOf(e), l.First, l.Last);
        }
    } else if (keyword == "ARC") {
        AddArc(e, l);
    } else if (keyword == "TEXT" || keyword == "MTEXT") {
        AddText(im, e, keyword == "MTEXT", l);
    } else if (lw) {
        if (!BulgesValid(e.V)) {
            return TRead::Dropped;
        }
        AddPolyline(e.V, e.Flag(1) != 0, LayerOf(e), l);
    }
    // An MTEXT's insertion point is a world point, unlike the points of the other entities
    // drawn in their own plane: only the text's own plane is seen from behind.
    ApplyExtrusion(im, e, before, l, keyword == "MTEXT" ? e.P1.x : 0);
    return TRead::Ok;
}

constexpr std::array<std::string_view, 9> Keywords = {
    "POINT", "LINE", "ARC", "CIRCLE", "POLYLINE", "LWPOLYLINE", "INSERT", "TEXT", "MTEXT"};

void AddSkipped(TSkipped& into, const std::string& name, std::size_t count) {
    // A damaged file can name thousands of "types": the first few tell the user enough.
    constexpr std::size_t MaxTypes = 16;
    if (into.size() < MaxTypes || into.count(name) != 0) {
        into[name] += count;
    }
}

// Counts an entity this reader passes over, so that the user learns what the drawing lacks;
// the records that only frame or close others hold no drawing of their own.
void NoteSkipped(TDxfImport& im) {
    static constexpr std::array<std::string_view, 8> Framing = {
        "SEQEND", "VERTEX", "ENDBLK", "ENDSEC", "EOF", "SECTION", "VIEWPORT", "ATTDEF"};
    if (std::any_of(Framing.begin(), Framing.end(),
                    [&](std::string_view w) { return im.P.IsKeyword(w); })) {
        return;
    }
    std::string name;
    UpperAscii(std::string(im.P.Value.substr(0, 32)), name);
    AddSkipped(*im.SkipInto, name, 1);
}

// Entities up to the end of the file or the keyword stop; readers start only on code-0 pairs.
void ReadEntities(TDxfImport& im, const TList& l, bool asGroup, std::string_view stop) {
    while (im.P.NextScanning()) {
        if (im.P.Code != 0) {
            continue;
        }
        if ((!stop.empty() && im.P.IsKeyword(stop)) || im.P.IsKeyword("ENDSEC")) {
            return;
        }
        const auto k = std::find_if(Keywords.begin(), Keywords.end(),
                                    [&](std::string_view w) { return im.P.IsKeyword(w); });
        if (k != Keywords.end()) {
            ReadEntity(im, *k, l, asGroup);
        } else {
            NoteSkipped(im);
        }
    }
}

// One copy of a block's record placed as the INSERT says: base point to the origin, mirrored
// by negative factors, scaled, moved to its array cell, rotated, moved to the insertion point,
// then seen along the extrusion.
void PlaceCopy(Adresa a, const TDxfEnt& e, const Osy& cell, const TList& l) {
    const Extended sx = e.C41;
    const Extended sy = e.Has(42) ? e.C42 : 1;
    if (sx < 0) {
        EntityOps::Mirror(a, {0, 0}, {0, 1});
    }
    if (sy < 0) {
        EntityOps::Mirror(a, {0, 0}, {1, 0});
    }
    if (std::fabs(sx) != std::fabs(sy)) {
        EntityOps::NpropScale(a, {0, 0}, {std::fabs(sx), std::fabs(sy)}, l.First, l.Last, false, a);
    } else if (std::fabs(sx) != 1) {
        EntityOps::Scale(a, {0, 0}, std::fabs(sx));
    }
    if (cell.x != 0 || cell.y != 0) {
        EntityOps::Move(a, cell);
    }
    if (e.Rot != 0) {
        EntityOps::Rotate(a, {0, 0}, e.Rot * DegToRad);
    }
    EntityOps::Move(a, e.P1);
    if (e.Nz < 0) {
        EntityOps::Mirror(a, {0, 0}, {0, 1});
    }
}

// The entity types the block's definition passed over, once for each copy.
void NoteBlockSkipped(TDxfImport& im, const TBlock& b, std::size_t copies) {
    for (const auto& [name, count] : b.Skipped) {
        AddSkipped(*im.SkipInto, name, count * copies);
    }
}

void Insert(TDxfImport& im, const TDxfEnt& e, const TList& l, bool asGroup) {
    const auto it = im.Blocks.find(e.Name);
    if (e.Name.empty() || it == im.Blocks.end()) {
        return;
    }
    const TBlock& b = it->second;
    // Counts beyond the entity limit are refused below; a count below 1 is one.
    const auto cols =
        static_cast<std::size_t>(std::clamp<Extended>(e.Flags, 1, DxfEntityLimit + 1));
    const auto rows = static_cast<std::size_t>(std::clamp<Extended>(e.Rows, 1, DxfEntityLimit + 1));
    const Extended sy = e.Has(42) ? e.C42 : 1;
    if (std::fabs(e.C41) < Epsilon || std::fabs(sy) < Epsilon) {
        LogAdd("Err:DXF INSERT of " + e.Name + " with a zero scale skipped");
        return;
    }
    const std::size_t copies = cols * rows;
    // A block of entities not read alone makes no group, but still tells what its copies lack.
    if (b.First == nullptr) {
        NoteBlockSkipped(im, b, copies);
        return;
    }
    if (copies > DxfEntityLimit || !WithinLimit(im, b.Count * copies, "INSERT of " + e.Name)) {
        im.LimitHit = true;
        return;
    }
    if (std::fabs(e.Nx) >= NormalTol || std::fabs(e.Ny) >= NormalTol) {
        ApplyExtrusion(im, e, nullptr, l);
    }
    NoteBlockSkipped(im, b, copies);
    const std::uint8_t layer = LayerOf(e);
    const bool anonymous = e.Name.front() == '*';
    Adresa first = nullptr;
    Adresa last = nullptr;
    const TList copy{first, last};
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const Osy cell{static_cast<Extended>(c) * e.ColSpace,
                           static_cast<Extended>(r) * e.RowSpace};
            for (Adresa a = b.First; a != nullptr; a = a->Next) {
                EntityOps::Copy(a, {-b.Base.x, -b.Base.y}, first, last);
                PlaceCopy(last, e, cell, copy);
                if (anonymous) {
                    last->Layer = layer;
                }
            }
        }
    }
    if (!asGroup) {
        ListConcat(l.First, l.Last, first, last);
        return;
    }
    ListAppend(EntNewGroup(layer, first, last, ListCount(first)), l.First, l.Last);
}

// BLOCK: its header, then its entities up to ENDBLK into a list of its own; the first
// definition of a name holds.
void ReadBlock(TDxfImport& im) {
    TDxfEnt head;
    if (ReadPairs(im.P, im.Enc, false, head) != TRead::Ok) {
        return;
    }
    TBlock b;
    b.Base = head.P1;
    const TList l{b.First, b.Last};
    im.SkipInto = &b.Skipped;
    ReadEntities(im, l, false, "ENDBLK");
    im.SkipInto = &im.Skipped;
    b.Count = static_cast<std::size_t>(ListCount(b.First));
    if (head.Name.empty() || !im.Blocks.emplace(head.Name, b).second) {
        ListFree(b.First, b.Last);
    }
}

// Header variables and blocks, up to the ENTITIES section.
void ReadTables(TDxfImport& im) {
    std::string variable;
    while (im.P.NextScanning()) {
        if (im.P.Code == 2 && im.P.Value == "ENTITIES") {
            return;
        }
        if (im.P.Code == 9) {
            variable = std::string(im.P.Value);
        } else if (im.P.Code == 1 && variable == "$ACADVER") {
            im.Enc.Utf8 = im.P.Value >= std::string_view("AC1021");
        } else if (im.P.Code == 3 && variable == "$DWGCODEPAGE") {
            if (!im.Enc.Utf8) {
                im.Enc.SetCodePage(im.P.Value);
            }
        } else if (im.P.Code == 70 && variable == "$INSUNITS") {
            ToInt(Trimmed(im.P.Value), im.Units);
        } else if (im.P.IsKeyword("BLOCK")) {
            ReadBlock(im);
        } else if (im.P.IsKeyword("STYLE")) {
            ReadStyle(im);
        }
    }
}

// Coordinates are read as millimetres whatever units the file declares: a drawing in inches
// comes in 25.4 times too small, and the user must be told so.
void ReportUnits(int units) {
    static constexpr std::array<std::string_view, 21> Names = {
        "",  "in", "ft", "mi", "mm",  "cm", "m",  "km", "µin", "mil", "yd",
        "Å", "nm", "µm", "dm", "dam", "hm", "Gm", "AU", "ly",  "pc"};
    constexpr int Unitless = 0;
    constexpr int Millimetres = 4;
    if (units == Unitless || units == Millimetres) {
        return;
    }
    const std::string name = units > 0 && units < static_cast<int>(Names.size())
                                 ? std::string(Names[static_cast<std::size_t>(units)])
                                 : std::to_string(units);
    LogAdd("Err:DXF drawing units " + name + " read as millimetres");
    TheUi().ShowMessage(MsgDxfUnits + name);
}

// The import's end messages, each once.
void ReportEnd(const TDxfImport& im, bool any) {
    if (!any) {
        LogAdd("Err:nothing imported");
    }
    if (im.MissingFont) {
        LogAdd("Err:missing font, using MF01.shp");
        TheUi().ShowMessage(Msg[MsgFontMissing] + "\r\n" + Msg[MsgFontMissing + 1]);
    }
    if (im.Tilted) {
        TheUi().ShowMessage(MsgDxfTilted);
    }
    if (im.LimitHit) {
        TheUi().ShowMessage(MsgDxfLimit + std::to_string(DxfEntityLimit));
    }
    ReportUnits(im.Units);
    std::string names;
    for (const auto& [name, count] : im.Skipped) {
        LogAdd("Err:DXF entity " + name + " not imported (" + std::to_string(count) + ")");
        names += (names.empty() ? "" : ", ") + name;
    }
    if (!names.empty()) {
        TheUi().ShowMessage(MsgDxfSkipped + names);
    }
}

} // namespace

int DxfLayerNumber(const std::string& Name) {
    std::string upper;
    for (int i = 1; i < LayerCount; ++i) {
        UpperAscii(Glob.TabLayer[static_cast<std::size_t>(i)].Name, upper);
        if (upper == Name) {
            return i;
        }
    }
    std::size_t digits = Name.size();
    while (digits > 0 && Name[digits - 1] >= '0' && Name[digits - 1] <= '9') {
        --digits;
    }
    int n = 0;
    if (digits < Name.size() && ToInt(std::string_view(Name).substr(digits), n) && n >= 1 &&
        n <= ToolLayerCount) {
        return n;
    }
    return LayerCount - 1;
}

void LoadDXF(const std::string& FileName, Osy& Min, Osy& Max) {
    LogAdd("Sys:Load DXF Start (" + FileName + ")");
    std::error_code ec;
    std::string text;
    if (!std::filesystem::is_regular_file(FileName, ec)) {
        LogAdd("Err:FAILED Load DXF, file not found");
        TheUi().ShowMessage(Msg[MsgNoInput]);
    } else if (!ReadWholeFile(FileName, text)) {
        LogAdd("Err:FAILED Load DXF, file not read");
        TheUi().ShowMessage(Msg[MsgNoInput]);
    } else if (std::string_view(text).substr(0, BinarySentinel.size()) == BinarySentinel) {
        LogAdd("Err:FAILED Load DXF, binary DXF not supported");
        LogAdd("Err:nothing imported");
        TheUi().ShowMessage(MsgDxfBinary);
    } else {
        TDxfImport im(WithoutUtf8Bom(text));
        ReadTables(im);
        const Adresa before = TMainVars.DataEnd;
        const TList drawing{TMainVars.DataStart, TMainVars.DataEnd};
        ReadEntities(im, drawing, true, "");
        Min = {BoxStart, BoxStart};
        Max = {-BoxStart, -BoxStart};
        bool any = false;
        ForAdded(before, drawing, [&](Adresa a) {
            any = true;
            Osy mn, mx;
            if (EntityOps::Envelope(a, mn, mx)) {
                Min = {std::min(Min.x, mn.x), std::min(Min.y, mn.y)};
                Max = {std::max(Max.x, mx.x), std::max(Max.y, mx.y)};
            }
        });
        ReportEnd(im, any);
    }
    LogAdd("Sys:Load DXF End");
}
