/*
 * Turns entities into the text blocks of a drawing file and reads such blocks back into entity
 * lists. Reading is driven by the cursor and flags in TBlockRead: ReadEntityBlocks picks a reader
 * by keyword, which consumes lines up to its end line, appends the entity and records its
 * operation links as plain numbers for the caller to resolve. Polylines go through the shared
 * Begin, AddVertex and End builders and texts through the shared WorkText, so blocks are read
 * strictly one after another. Nested groups are held on explicit stacks in both directions.
 * Damaged input is read as far as it goes and noted in flags.
 */
#include "formats/UniMDFBlocks.h"

#include "mainwin/FormState.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniSpace.h"
#include "model/UniText.h"
#include "tools/ToolFileText.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

using namespace std::string_view_literals;

namespace {

constexpr const char* IndentStep = "  ";
constexpr std::string_view ParentKey = "OPPARRENT=";
constexpr std::string_view ChildKey = "OPCHILD=";
// Further numbers of a list are ignored, which bounds what a damaged block can add.
constexpr std::size_t MaxLinkNumbers = 100; // per list and block
constexpr std::size_t TextMaxChars = 255;
constexpr std::size_t FontNameMaxChars = 37;
// The upper four bits of Justify, which are cleared when the font has to be replaced.
constexpr std::uint8_t JustifyStyleBits = 0xF0;
constexpr const char* SubstituteFont = "MF01.SHP";
constexpr Extended DegPerRad = 180 / Pi;
constexpr Extended RadPerDeg = Pi / 180;
// Start values of a text block.
constexpr Extended TextDefaultHeight = 10;
// Digits a decimal mantissa may have to be read exactly in 64 bits; longer numbers go to strtold.
constexpr int FastDigits = 19;
constexpr int FastExponent = 27; // 10^27 is still exact in long double

std::string Num(Extended v) {
    std::string s;
    FloatToTrimText(v, s);
    return s;
}

// ---- Writing

void AddOut(std::string& out, const std::string& indent, std::string_view text) {
    out += indent;
    out += text;
    out += "\r\n";
}

// Writes nothing without an index or for an entity that no operation names, so plain geometry gets
// no link lines.
void WriteLinks(std::string& out, Adresa a, const std::string& indent, const TLinkIndex* links) {
    if (links == nullptr) {
        return;
    }
    const std::vector<TBlockLink>* found = links->Find(a);
    if (found == nullptr) {
        return;
    }
    for (const TBlockLink& l : *found) {
        // Upper-cased, these keys must equal ParentKey and ChildKey, so their spelling is part of
        // the file format and has to change on both sides or not at all. The number is the
        // operation's zero-based place in the list.
        AddOut(out, indent, (l.Child ? "OpChild=" : "OpParrent=") + std::to_string(l.Op));
    }
}

void WriteLayer(std::string& out, Adresa a, const std::string& indent) {
    // The layer goes out by name, not by number, and ReadLayer looks that name up in the table in
    // force when the file is read.
    AddOut(out, indent, "  Layer=" + Glob.TabLayer[a->Layer].Name);
}

std::string PointText(const Osy& p) {
    // The blanks are separators the reader relies on: ReadBlockCoord takes a number up to the next
    // blank.
    return " x=" + Num(p.x) + " y=" + Num(p.y);
}

std::string PointText(const Osy3D& p) {
    return " x=" + Num(p.x) + " y=" + Num(p.y) + " z=" + Num(p.z);
}

std::string Segment(Extended angle, const std::string& point) {
    if (IsStraight(angle)) {
        return "  LineTo" + point;
    }
    // Angles are radians in memory and degrees in the file, so a quarter circle is written as a=90
    // and multiplied by RadPerDeg when read.
    return "  ArcTo " + point + "  a=" + Num(angle * DegPerRad);
}

void WritePointBlock(std::string& out, Adresa a, const std::string& in, const TLinkIndex* l) {
    AddOut(out, in, "POINT");
    WriteLinks(out, a, in, l);
    WriteLayer(out, a, in);
    AddOut(out, in, "  Start" + PointText(AsPoint(a)->P));
    AddOut(out, in, "ENDPOINT");
}

// PLINE and PLINE3D: the same lines, the 3-D points with their Z.
template <typename Rec>
void WritePolyBlock(std::string& out, Adresa a, const Rec* p, std::string_view keyword,
                    const std::string& in, const TLinkIndex* l) {
    AddOut(out, in, keyword);
    WriteLinks(out, a, in, l);
    WriteLayer(out, a, in);
    AddOut(out, in, "  Start" + PointText(p->Start));
    for (const auto& v : p->V) {
        AddOut(out, in, Segment(v.Angle, PointText(v.P)));
    }
    // Gives ENDPLINE or ENDPLINE3D, which must match the EndLine of the same row in PrimDefs.
    AddOut(out, in, "END" + std::string(keyword));
}

// Texts carry their links too: without them an operation made from a text loses its source
// when the drawing is saved and opened, and its next regeneration deletes it.
void WriteTextBlock(std::string& out, Adresa a, const std::string& in, const TLinkIndex* l) {
    ParText t;
    // Read into a local record, since WorkText is the one the block reader fills.
    TEnText::ReadParamText(a, t);
    AddOut(out, in, "TEXT");
    WriteLinks(out, a, in, l);
    WriteLayer(out, a, in);
    AddOut(out, in, "  Text=" + t.Text);
    AddOut(out, in, "  Font=" + t.JmFontu);
    AddOut(out, in, "  Heigth=" + Num(t.Vyska));
    AddOut(out, in, "  WidthFactor=" + Num(t.WidthFactor));
    AddOut(out, in, "  Rotate=" + Num(t.Rotate * DegPerRad));
    // Zkos is written unchanged for a TrueType text and as degrees for the others. The different
    // keys tell ReadTextValue whether to convert it back, so they must not be merged.
    if (IsTrueTypeText(t)) {
        AddOut(out, in, "  Interleave=" + Num(t.Zkos));
    } else {
        AddOut(out, in, "  Angle=" + Num(t.Zkos * DegPerRad));
    }
    AddOut(out, in, std::string("  MirrorY=") + (t.MirrorY ? "TRUE" : "FALSE"));
    AddOut(out, in, "  OriginX=" + Num(t.Origin.x));
    AddOut(out, in, "  OriginY=" + Num(t.Origin.y));
    AddOut(out, in, "  Justify=" + std::to_string(t.Justify));
    AddOut(out, in, "ENDTEXT");
}

void WriteOneBlock(std::string& out, Adresa a, const std::string& in, const TLinkIndex* l) {
    switch (a->Kind) {
    case ekPoint:
        WritePointBlock(out, a, in, l);
        break;
    case ekPline:
        WritePolyBlock(out, a, AsPline(a), "PLINE", in, l);
        break;
    case ekSpace:
        WritePolyBlock(out, a, AsSpace(a), "PLINE3D", in, l);
        break;
    case ekText:
        WriteTextBlock(out, a, in, l);
        break;
    // Groups do not come here; WriteEntityBlock opens them itself and passes on their members.
    default:
        break;
    }
}

// ---- Reading

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The caller must have checked AtEnd, as the index is not tested here. Pos is advanced first, so
// after the call it is also the one-based number of the line just read, which the log messages
// use.
std::string_view NextLine(TBlockRead& r) {
    std::string_view raw = (*r.Lines)[r.Pos++];
    std::size_t b = 0;
    std::size_t e = raw.size();
    while (b < e && IsBlank(raw[b])) {
        ++b;
    }
    // Trailing blanks stay unless TrimBoth is set, because they may belong to the value of a Text
    // line.
    if (r.TrimBoth) {
        while (e > b && IsBlank(raw[e - 1])) {
            --e;
        }
    }
    return raw.substr(b, e - b);
}

// The next line upper-cased into r.Up, which holds it until the next call.
const std::string& NextUpperLine(TBlockRead& r) {
    const std::string_view line = NextLine(r);
    r.Up.assign(line.data(), line.size());
    // Only ASCII letters change and the length stays the same, so bytes of the code page or of
    // UTF-8 pass through intact and can still be converted afterwards.
    for (char& c : r.Up) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return r.Up;
}

bool AtEnd(const TBlockRead& r) {
    return r.Pos >= r.Lines->size();
}

// A text of a line as the program keeps it (UTF-8).
std::string Utf8Of(const TBlockRead& r, std::string_view s) {
    return r.Ansi ? DecodeUnicodeEscapes(AnsiToUtf8(s)) : std::string(s);
}

std::string Upper(const std::string& s) {
    std::string u;
    UpperAscii(s, u);
    return u;
}

// A decimal number with a point: sign, digits, point, digits. Numbers the writer makes (at most
// 19 digits) are read exactly by one correctly rounded division; others go to strtold. One too
// long for any float is no number: infinity would reach the geometry as if it had been read.
bool ParseDecimal(std::string_view s, Extended& v) {
    std::size_t i = 0;
    // Steps over either sign, but is true only for the minus. The order matters: the increment
    // runs only once a sign has been seen.
    const bool neg = i < s.size() && (s[i] == '-' || s[i] == '+') && s[i++] == '-';
    unsigned long long mant = 0;
    int digits = 0;
    int scale = 0;
    bool point = false;
    bool any = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            any = true;
            // Leading zeros do not use up the 19 digits, but those behind the point still count in
            // the scale. "0.05" arrives at mantissa 5 and scale 2, which is 5 / 100.
            if (digits == 0 && c == '0') {
                scale += point ? 1 : 0;
                continue;
            }
            // Nineteen nines still fit in 64 bits, while a twentieth digit could overflow. The
            // loop stops with digits at 20, which sends the whole text to strtold below.
            if (++digits > FastDigits) {
                break;
            }
            mant = mant * 10 + static_cast<unsigned>(c - '0');
            scale += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Refuses an empty text, a lone sign and a lone point, which the loop lets through.
    if (!any) {
        return false;
    }
    if (digits <= FastDigits && scale <= FastExponent) {
        static const std::array<Extended, FastExponent + 1> pow10 = [] {
            std::array<Extended, FastExponent + 1> p{};
            p[0] = 1;
            for (int k = 1; k <= FastExponent; ++k) {
                p[static_cast<std::size_t>(k)] = p[static_cast<std::size_t>(k - 1)] * 10;
            }
            return p;
        }();
        // "-12.5" has mantissa 125 and scale 1: 125 / 10 = 12.5, then the sign. Dividing once by
        // an exact power rounds once, where multiplying by 0.1 would add an error of its own.
        v = static_cast<Extended>(mant) / pow10[static_cast<std::size_t>(scale)];
        v = neg ? -v : v;
        return true;
    }
    // A view has no terminating zero, which strtold needs, hence the copy.
    const std::string text(s);
    char* end = nullptr;
    v = std::strtold(text.c_str(), &end);
    // The whole text must have been used, since the loop may have stopped before an invalid
    // character further on.
    return end == text.c_str() + text.size() && std::isfinite(v);
}

// Of two equal names the higher layer wins; layer 0 is never chosen.
void ReadLayer(TBlockRead& r, const std::string& name, std::uint8_t& layer) {
    // Filled at the first layer line and kept in r, so later blocks need one lookup each. The
    // names are those of the table at that moment; a change to the table during the reading would
    // not be noticed.
    if (r.LayerNames.empty()) {
        for (int k = 1; k < LayerCount; ++k) {
            r.LayerNames[Upper(Glob.TabLayer[static_cast<std::size_t>(k)].Name)] =
                static_cast<std::uint8_t>(k);
        }
    }
    std::string n = Upper(name);
    while (!n.empty() && IsBlank(n.back())) {
        n.pop_back();
    }
    const auto it = r.LayerNames.find(n);
    // An unknown name leaves the caller's start value, LayerOrig, in place.
    if (it != r.LayerNames.end()) {
        layer = it->second;
    }
}

struct TLinkNums {
    std::vector<int> Parents;
    std::vector<int> Childs;
};

void ReadLinkNumber(const std::string& text, std::vector<int>& list) {
    Extended v = 0;
    // The limit of 1e9 keeps the cast within int and also turns away a NaN, for which the
    // comparison is false. Text that gives no value adds nothing. Whether the operation exists is
    // left to whoever resolves the links.
    if (list.size() < MaxLinkNumbers && EvalExpr(text, v, false) && std::fabs(v) < 1e9L) {
        list.push_back(static_cast<int>(RoundHalfEven(v)));
    }
}

// A link line of an upper-cased line: true when it was one.
bool ReadLinkLine(const std::string& up, TLinkNums& nums) {
    std::size_t p = up.find(ParentKey);
    if (p != std::string::npos) {
        ReadLinkNumber(up.substr(p + ParentKey.size()), nums.Parents);
        // True even when the number was refused: the line was a link line and must not be tried as
        // anything else.
        return true;
    }
    p = up.find(ChildKey);
    if (p != std::string::npos) {
        ReadLinkNumber(up.substr(p + ChildKey.size()), nums.Childs);
        return true;
    }
    return false;
}

void ApplyLinks(TBlockRead& r, Adresa a, const TLinkNums& nums) {
    // A block that made no entity has nothing to attach the links to, so they are dropped with it.
    if (a == nullptr || !r.ReadLinks) {
        return;
    }
    for (int n : nums.Parents) {
        r.Links.push_back({a, n, false});
    }
    for (int n : nums.Childs) {
        r.Links.push_back({a, n, true});
    }
}

void Widen(TBlockRead& r, const Osy& p) {
    if (!r.Box) {
        return;
    }
    r.MinPt.x = std::min(r.MinPt.x, p.x);
    r.MinPt.y = std::min(r.MinPt.y, p.y);
    r.MaxPt.x = std::max(r.MaxPt.x, p.x);
    r.MaxPt.y = std::max(r.MaxPt.y, p.y);
}

void DebugLoadLine(TBlockRead& r, const char* what, Adresa first, Adresa last) {
    ++r.Count;
    if (MainForm.Debug) {
        LogAdd(std::string("Sys:Load ") + what + ", Cnt:" + std::to_string(r.Count) +
               " StartAdr:" + AdrText(first) + " EndAdr:" + AdrText(last));
    }
}

enum class TPrimKind { Point, Pline, Space };

struct TPrimDef {
    std::string_view Keyword;
    std::string_view EndLine;
    const char* DebugName;
};
// Indexed with the value of TPrimKind, so the rows must keep the order of that enum.
constexpr std::array<TPrimDef, 3> PrimDefs = {{
    {"POINT", "ENDPOINT", "point"},
    {"PLINE", "ENDPLINE", "Pline"},
    {"PLINE3D", "ENDPLINE3D", "space"},
}};

Osy3D ReadXYZ(TBlockRead& r, const std::string& up, bool z) {
    // A coordinate missing from the line reads as 0. The braces fix the order of the calls, so X
    // is the first to report a wrong number.
    return {ReadBlockCoord(r, up, 'X'), ReadBlockCoord(r, up, 'Y'),
            z ? ReadBlockCoord(r, up, 'Z') : 0};
}

// POINT, PLINE and PLINE3D, up to their end line.
void ReadPrimBlock(TBlockRead& r, TPrimKind kind, Adresa& First, Adresa& Last) {
    // A point is added as soon as its Start line is read. The other two kinds collect vertices in
    // the shared builder and become entities after the loop, when the layer is known wherever it
    // stood in the block.
    const TPrimDef& def = PrimDefs[static_cast<std::size_t>(kind)];
    DebugLoadLine(r, def.DebugName, First, Last);
    std::uint8_t layer = LayerOrig;
    TLinkNums nums;
    bool started = false;
    Adresa made = nullptr;
    const bool z = kind == TPrimKind::Space;
    bool ended = false;
    while (!AtEnd(r)) {
        const std::string& up = NextUpperLine(r);
        if (up == def.EndLine) {
            ended = true;
            break;
        }
        std::size_t p = up.find("LAYER="sv);
        // Must be tested first, as the keywords are searched anywhere in the line: "Layer=START"
        // would otherwise be taken for a start point. The 6 is the length of "LAYER=".
        if (p != std::string::npos) {
            ReadLayer(r, Utf8Of(r, std::string_view(up).substr(p + 6)), layer);
        } else if (ReadLinkLine(up, nums)) {
        } else if (up.find("START"sv) != std::string::npos) {
            // The first Start counts; another would begin the builder again and lose the vertices
            // already added.
            if (started) {
                continue;
            }
            started = true;
            const Osy3D s = ReadXYZ(r, up, z);
            if (kind == TPrimKind::Point) {
                TEnPoint::Add({s.x, s.y}, layer, First, Last);
                made = Last;
                Widen(r, {s.x, s.y});
            } else if (kind == TPrimKind::Pline) {
                PlineBegin({s.x, s.y});
            } else {
                SpaceBegin(s);
            }
        } else if (kind != TPrimKind::Point && started &&
                   (up.find("LINETO"sv) != std::string::npos ||
                    up.find("ARCTO"sv) != std::string::npos)) {
            const bool arc = up.find("LINETO"sv) == std::string::npos;
            const Osy3D e = ReadXYZ(r, up, z);
            // An ArcTo line without "a=" gets the angle 0 and so becomes a straight segment.
            const Extended a = arc ? ReadBlockCoord(r, up, 'A') * RadPerDeg : 0;
            if (kind == TPrimKind::Pline) {
                PlineAddVertex({e.x, e.y}, Epsilon, a);
            } else {
                SpaceAddVertex(e, Epsilon, a);
            }
        }
    }
    r.CutShort = r.CutShort || !ended;
    // Also runs when the end line is missing, so the vertices read before the break are kept.
    // Without a Start line the builder was never begun and must not be ended.
    if (kind != TPrimKind::Point && started) {
        made = kind == TPrimKind::Space ? SpaceEnd(layer, First, Last)
               : r.FindDirs             ? PlineEnd(layer, First, Last)
                                        : PlineEndWithDir(layer, 0, First, Last);
        Osy mn, mx;
        // The builder can hand back a point instead of a polyline, and may hand back nothing, so
        // the kind of the result is checked rather than the keyword of the block.
        if (made != nullptr && made->Kind == ekPoint) {
            Widen(r, AsPoint(made)->P);
        } else if (made != nullptr && r.Box) {
            if (made->Kind == ekPline) {
                TEnPline::Envelope(made, mn, mx);
            } else {
                TEnSpace::Envelope(made, mn, mx);
            }
            // Two opposite corners are enough to take in the whole envelope.
            Widen(r, mn);
            Widen(r, mx);
        }
    }
    ApplyLinks(r, made, nums);
}

bool FontAvailable(const ParText& t) {
    // A TrueType family is always found: fontconfig offers the nearest installed face.
    return IsTrueTypeText(t) || FindFont(t.JmFontu) != nullptr;
}

void ReadTextValue(TBlockRead& r, const std::string& key, const std::string& value,
                   std::uint8_t& layer, TLinkNums& nums) {
    // The shared text record: ReadTextBlock sets its start values, the calls here overwrite them
    // line by line, and TEnText::Add makes the entity from it.
    ParText& t = WorkText;
    Extended v = 0;
    if (key == "LAYER") {
        ReadLayer(r, value, layer);
    } else if (key == "TEXT") {
        t.Text = Utf8Prefix(value, TextMaxChars);
    } else if (key == "FONT") {
        t.JmFontu = Utf8Prefix(value, FontNameMaxChars);
    } else if (key == "HEIGTH" || key == "WIDTHFACTOR" || key == "ORIGINX" || key == "ORIGINY") {
        // A value that cannot be evaluated leaves the start value standing, so one damaged line
        // does not cost the whole text.
        if (EvalExpr(value, v, false)) {
            Extended& f = key == "HEIGTH"        ? t.Vyska
                          : key == "WIDTHFACTOR" ? t.WidthFactor
                          : key == "ORIGINX"     ? t.Origin.x
                                                 : t.Origin.y;
            f = v;
        }
    } else if (key == "ROTATE" || key == "ANGLE") {
        if (EvalExpr(value, v, false)) {
            (key == "ROTATE" ? t.Rotate : t.Zkos) = v * RadPerDeg;
        }
    } else if (key == "INTERLEAVE") {
        if (EvalExpr(value, v, false)) {
            t.Zkos = v;
        }
    } else if (key == "MIRRORY") {
        t.MirrorY = Upper(value) == "TRUE";
    } else if (key == "JUSTIFY") {
        // Three digits at most are let through, so stoi can neither throw nor overflow. "255" is
        // taken; "256" and "-1" leave Justify at its start value.
        const bool digits =
            !value.empty() && value.size() <= 3 &&
            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && std::stoi(value) <= 255) {
            t.Justify = static_cast<std::uint8_t>(std::stoi(value));
        }
    } else if (key == "OPPARRENT") {
        ReadLinkNumber(value, nums.Parents);
    } else if (key == "OPCHILD") {
        ReadLinkNumber(value, nums.Childs);
    }
}

void ReadTextBlock(TBlockRead& r, Adresa& First, Adresa& Last) {
    DebugLoadLine(r, "text", First, Last);
    ParText& t = WorkText;
    // Every field is set again, since the record still holds the previous text and a block may
    // omit any line.
    t.Text.clear();
    t.JmFontu = SubstituteFont;
    t.Vyska = TextDefaultHeight;
    t.WidthFactor = 1;
    t.Rotate = 0;
    t.Zkos = 0;
    t.MirrorY = false;
    t.Justify = 0;
    t.Origin = {0, 0};
    std::uint8_t layer = LayerOrig;
    TLinkNums nums;
    bool ended = false;
    while (!AtEnd(r)) {
        // Not upper-cased, because the text and the font name must keep their case. The end line
        // is therefore recognised only as ENDTEXT in capitals.
        const std::string line = Utf8Of(r, NextLine(r));
        if (line == "ENDTEXT") {
            ended = true;
            break;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        // Split at the first equals sign, so "Text=a=b" gives the key TEXT and the value "a=b".
        // Only the key is upper-cased.
        ReadTextValue(r, Upper(line.substr(0, eq)), line.substr(eq + 1), layer, nums);
    }
    r.CutShort = r.CutShort || !ended;
    // Waits for the end of the block, since the check depends on fields whose lines may come in
    // any order.
    if (!FontAvailable(t)) {
        t.JmFontu = SubstituteFont;
        // Clears the style bits and keeps the lower four: 0x25 becomes 0x05.
        t.Justify &= static_cast<std::uint8_t>(~JustifyStyleBits);
        r.MissingFont = true;
    }
    Adresa made = TEnText::Add(layer, First, Last, false);
    if (made != nullptr && r.Box) {
        Osy mn, mx;
        TEnText::Envelope(made, mn, mx);
        Widen(r, mn);
        Widen(r, mx);
    }
    ApplyLinks(r, made, nums);
}

// An open GROUP block: its member list and its own links.
struct TGroupFrame {
    // First, Last and Count describe the direct members only; a nested group counts as one.
    Adresa First = nullptr;
    Adresa Last = nullptr;
    int Count = 0;
    TLinkNums Links;
};

void CloseGroup(TBlockRead& r, std::vector<TGroupFrame>& open, Adresa& First, Adresa& Last) {
    // The frame is moved out and popped before f and l are bound, so that they refer to the
    // enclosing group's list, or to the caller's list for an outermost group.
    TGroupFrame frame = std::move(open.back());
    open.pop_back();
    Adresa& f = open.empty() ? First : open.back().First;
    Adresa& l = open.empty() ? Last : open.back().Last;
    DebugLoadLine(r, "group", f, l);
    Adresa g = EntNewGroup(Glob.LayerDraw, frame.First, frame.Last, frame.Count);
    ListAppend(g, f, l);
    if (!open.empty()) {
        // The closed group is itself a member of the one around it and has to be counted there.
        ++open.back().Count;
    }
    ApplyLinks(r, g, frame.Links);
}

} // namespace

TLinkIndex::TLinkIndex(const TOpListRec& ops) {
    // The stored counts are clamped to the tables' sizes here and below, so a wrong count cannot
    // lead past the end of an array.
    const int count = std::clamp(ops.CamCnt, 0, CamOpCapacity);
    for (int k = 0; k < count; ++k) {
        const TCamOp& op = ops.Cam[static_cast<std::size_t>(k)];
        const auto add = [&](const TLinkList& list, int used, bool child) {
            used = std::clamp<int>(used, 0, static_cast<int>(list.size()));
            for (int i = 0; i < used; ++i) {
                Adresa a = list[static_cast<std::size_t>(i)];
                if (a == nullptr) {
                    continue;
                }
                std::vector<TBlockLink>& links = Links[a];
                // Operations are visited in rising order, so a repeat for the same operation can
                // only be the last entry. An entity named twice by operation 3 gets one link, and
                // one that is both its parent and its child stays a parent, since parents are
                // added first.
                if (links.empty() || links.back().Op != k) {
                    links.push_back({k, child});
                }
            }
        };
        add(op.Parents, op.ParCnt, false);
        add(op.Childs, op.ChilCnt, true);
    }
}

const std::vector<TBlockLink>* TLinkIndex::Find(Adresa a) const {
    const auto it = Links.find(a);
    return it == Links.end() ? nullptr : &it->second;
}

void WriteEntityBlock(std::string& out, Adresa a, const std::string& indent,
                      const TLinkIndex* links) {
    // Everything but a group is a single block and needs no stack.
    if (a->Kind != ekGroup) {
        WriteOneBlock(out, a, indent, links);
        return;
    }
    // Groups are walked with a stack of their own, so that no nesting depth reaches the call
    // stack.
    struct TOpen {
        Adresa Group;
        Adresa Next;
        std::string Indent;
    };
    std::vector<TOpen> open;
    const auto start = [&](Adresa g, const std::string& in) {
        AddOut(out, in, "GROUP");
        WriteLinks(out, g, in, links);
        open.push_back({g, AsGroup(g)->First, in + IndentStep});
    };
    start(a, indent);
    while (!open.empty()) {
        // This reference is good only until start pushes another group, which may move the
        // vector's elements.
        TOpen& top = open.back();
        if (top.Next == nullptr) {
            // The stored indent is that of the members; one step less puts ENDGROUP under its
            // GROUP.
            AddOut(out, top.Indent.substr(std::string_view(IndentStep).size()), "ENDGROUP");
            open.pop_back();
            continue;
        }
        Adresa m = top.Next;
        // Advanced before start is called, because top may no longer be valid afterwards. The walk
        // then resumes here once the inner group is closed.
        top.Next = m->Next;
        if (m->Kind == ekGroup) {
            // A copy, as the string inside top may move while start is at work.
            const std::string in = top.Indent;
            start(m, in);
        } else {
            WriteOneBlock(out, m, top.Indent, links);
        }
    }
}

bool ReadEntityBlocks(TBlockRead& r, const std::string& endLine, Adresa& First, Adresa& Last) {
    std::vector<TGroupFrame> open;
    int flattened = 0; // GROUP lines beyond the depth limit still open
    while (!AtEnd(r)) {
        const std::string& up = NextUpperLine(r);
        // New entities go to the innermost open group, or to the caller's list outside any group.
        // Both references are bound anew for each line, since opening or closing a group changes
        // the stack.
        Adresa& f = open.empty() ? First : open.back().First;
        Adresa& l = open.empty() ? Last : open.back().Last;
        // Counts a member only if the end of the list moved, so a block that made no entity leaves
        // Count equal to the real length of the list.
        const auto counted = [&](auto read) {
            Adresa before = l;
            read();
            if (!open.empty() && l != before) {
                ++open.back().Count;
            }
        };
        // The end line is recognised only outside groups. Pos then stands on the line behind it,
        // where the caller goes on.
        if (open.empty() && up == endLine) {
            return true;
        }
        if (up == "POINT" || up == "PLINE" || up == "PLINE3D") {
            const TPrimKind kind = up == "POINT"   ? TPrimKind::Point
                                   : up == "PLINE" ? TPrimKind::Pline
                                                   : TPrimKind::Space;
            counted([&] { ReadPrimBlock(r, kind, f, l); });
        } else if (up == "TEXT") {
            counted([&] { ReadTextBlock(r, f, l); });
        } else if (up == "GROUP") {
            // Beyond the limit no new frame is opened, and the members fall into the deepest group
            // still allowed. The lines are counted so that their ENDGROUP lines can be paired off.
            if (static_cast<int>(open.size()) < MaxGroupDepth) {
                open.emplace_back();
            } else {
                ++flattened;
                if (!r.TooDeep) {
                    r.TooDeep = true;
                    LogAdd("Err:Load MDF, groups nested deeper than " +
                           std::to_string(MaxGroupDepth) + " levels read into one group (line " +
                           std::to_string(r.Pos) + ")");
                }
            }
        } else if (up == "ENDGROUP" && !open.empty()) {
            // The latest GROUP lines close first, and those are the flattened ones. Without this
            // count their ENDGROUP lines would close real groups too early.
            if (flattened > 0) {
                --flattened;
            } else {
                CloseGroup(r, open, First, Last);
            }
        } else if (!open.empty() && r.ReadLinks) {
            // Lines directly inside a group that are not blocks can carry the group's own links;
            // anything else is passed over.
            ReadLinkLine(up, open.back().Links);
        }
    }
    r.CutShort = r.CutShort || !open.empty();
    // Groups left open by a shortened file are closed from the inside out, so each one is complete
    // before it joins its parent and no member is lost.
    while (!open.empty()) {
        CloseGroup(r, open, First, Last);
    }
    return false;
}

Extended ReadBlockCoord(TBlockRead& r, const std::string& upperLine, char letter) {
    const char key[3] = {letter, '=', '\0'};
    const std::size_t p = upperLine.find(std::string_view(key, 2));
    if (p == std::string::npos) {
        return 0;
    }
    const std::size_t b = p + 2;
    std::size_t e = upperLine.find(' ', b);
    e = e == std::string::npos ? upperLine.size() : e;
    std::string_view text(upperLine.data() + b, e - b);
    Extended v = 0;
    if (ParseDecimal(text, v)) {
        return v;
    }
    std::string withPoint(text);
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    // Tried only when a comma was really replaced: "12,5" becomes 12.5, while "1,234.5" would have
    // two points and is refused.
    if (withPoint != text && ParseDecimal(withPoint, v)) {
        // Each kind of number trouble is logged once per reader, with the first line concerned, so
        // a file full of them does not flood the log.
        if (!r.CommaNumber) {
            r.CommaNumber = true;
            LogAdd("Err:Load MDF, number with a decimal comma read as with a point (line " +
                   std::to_string(r.Pos) + ": " + Utf8Of(r, text) + ")");
        }
        return v;
    }
    if (!r.BadNumber) {
        // The line still yields a value, so the block goes on with 0 in this place instead of
        // being dropped.
        r.BadNumber = true;
        LogAdd("Err:Load MDF, wrong number read as 0 (line " + std::to_string(r.Pos) + ": " +
               Utf8Of(r, text) + ")");
    }
    return 0;
}
