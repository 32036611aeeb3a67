// The DXF export: the drawing, or its selected entities, as an AC1006 file of points,
// polylines with bulges and texts.
#include "formats/DxfOut.h"
#include "formats/UniDXF.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PointDecimal.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniSpace.h"
#include "model/UniText.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// The file's code page, and its name as the header states it for other readers.
constexpr const char* DxfCodePage = "CP1250";
constexpr const char* DxfCodePageName = "ANSI_1250";
constexpr Extended MmPerInch = 25.4L;
constexpr int DxfDecimals = 12;
constexpr Extended DecimalScale = 1e12L;
// Below it a value in units of 1e-12 fits a 64-bit integer.
constexpr Extended FastNumberLimit = 9e6L;
constexpr int ColourOther = 7;
constexpr int ColouredLayers = 8;

// The style name of a font: an SHP file's name without its extension.
std::string StyleName(const std::string& font) {
    return font.substr(0, font.find('.'));
}

// The file's text while it is written: UTF-8, CR LF line ends.
class TDxfWriter {
public:
    TDxfWriter(bool All, const TDxfOutState& Options)
        : All_(All), Opt_(Options), Unit_(Options.ChBoxToInch ? MmPerInch : 1) {}

    void Header();
    void Tables(const std::vector<std::string>& fonts);
    void Entities();
    const std::string& Text() const { return Out_; }

private:
    void Line(std::string_view s) {
        Out_ += s;
        Out_ += "\r\n";
    }
    // Right-aligned in width characters.
    void Padded(int value, std::size_t width) {
        const std::string v = std::to_string(value);
        Out_.append(v.size() < width ? width - v.size() : 0, ' ');
        Line(v);
    }
    void Code(int code) { Padded(code, 3); }
    void Pair(int code, std::string_view value) {
        Code(code);
        Line(value);
    }
    // A fixed integer, right-aligned in six characters.
    void Int(int code, int value) {
        Code(code);
        Padded(value, 6);
    }
    void Real(int code, Extended v) { Pair(code, DxfNumber(v)); }
    void Length(int code, Extended v) { Real(code, v / Unit_); }
    void Point(int codeX, const Osy& p) {
        Length(codeX, p.x);
        Length(codeX + 10, p.y);
    }
    static const std::string& LayerName(Adresa a) { return Glob.TabLayer[a->Layer].Name; }
    static bool Shown(Adresa a) { return Glob.TabLayer[a->Layer].Show; }

    void Layers();
    void Styles(const std::vector<std::string>& fonts);
    void WriteEntity(Adresa a);
    void WritePoint(Adresa a);
    void WritePline(Adresa a);
    void WriteGroup(Adresa a);
    void WriteText(Adresa a);
    void WriteSpace(Adresa a);
    Extended PlineWidth(Adresa a) const;

    bool All_;
    const TDxfOutState& Opt_;
    Extended Unit_;
    std::string Out_;
};

void TDxfWriter::Header() {
    Pair(0, "SECTION");
    Pair(2, "HEADER");
    Pair(9, "$ACADVER");
    Pair(1, "AC1006");
    Pair(9, "$DWGCODEPAGE");
    Pair(3, DxfCodePageName);
    Pair(9, "$LIMMIN");
    Point(10, Glob.MinLim);
    Pair(9, "$LIMMAX");
    Point(10, Glob.MaxLim);
    Pair(0, "ENDSEC");
}

void TDxfWriter::Tables(const std::vector<std::string>& fonts) {
    Pair(0, "SECTION");
    Pair(2, "TABLES");
    Pair(0, "TABLE");
    Pair(2, "LTYPE");
    Int(70, 2);
    Pair(0, "LTYPE");
    Pair(2, "CONTINUOUS");
    Int(70, 64);
    Pair(3, "Solid line");
    Int(72, 65);
    Int(73, 0);
    Real(40, 0);
    Pair(0, "ENDTAB");
    Layers();
    Styles(fonts);
    Pair(0, "ENDSEC");
}

// Every layer that holds an entity, shown or not, selected or not.
void TDxfWriter::Layers() {
    Pair(0, "TABLE");
    Pair(2, "LAYER");
    Int(70, 10);
    std::string upper;
    for (int l = 1; l < LayerCount; ++l) {
        if (LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(l))) {
            continue;
        }
        UpperAscii(Glob.TabLayer[static_cast<std::size_t>(l)].Name, upper);
        Pair(0, "LAYER");
        Pair(2, upper);
        Int(70, 64);
        Pair(62, "     " + std::to_string(l <= ColouredLayers ? l : ColourOther));
        Pair(6, "CONTINUOUS");
    }
    Pair(0, "ENDTAB");
}

void TDxfWriter::Styles(const std::vector<std::string>& fonts) {
    if (fonts.empty()) {
        return;
    }
    Pair(0, "TABLE");
    Pair(2, "STYLE");
    char count[16];
    std::snprintf(count, sizeof count, "   %3zu", fonts.size());
    Pair(70, count);
    for (const std::string& f : fonts) {
        const std::string n = StyleName(f);
        Pair(0, "STYLE");
        Pair(2, n);
        Int(70, 0);
        Real(40, 0);
        Real(41, 1);
        Real(50, 0);
        Int(71, 0);
        Real(42, 10);
        Pair(3, n);
        Pair(4, "");
    }
    Pair(0, "ENDTAB");
}

void TDxfWriter::Entities() {
    Pair(0, "SECTION");
    Pair(2, "ENTITIES");
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (All_ || EntityOps::IsSelected(a)) {
            WriteEntity(a);
        }
    }
    Pair(0, "ENDSEC");
    Pair(0, "EOF");
}

void TDxfWriter::WriteEntity(Adresa a) {
    switch (a->Kind) {
    case ekPoint:
        WritePoint(a);
        break;
    case ekPline:
        WritePline(a);
        break;
    case ekGroup:
        WriteGroup(a);
        break;
    case ekText:
        WriteText(a);
        break;
    case ekSpace:
        WriteSpace(a);
        break;
    default:
        break;
    }
}

void TDxfWriter::WritePoint(Adresa a) {
    if (!Shown(a)) {
        return;
    }
    Pair(0, "POINT");
    Pair(8, LayerName(a));
    Point(10, AsPoint(a)->P);
}

// Twice the radius of the layer tool at its deepest pass; 0 off the tool layers and when the
// tool gives none.
Extended TDxfWriter::PlineWidth(Adresa a) const {
    Extended r = 0;
    if (a->Layer < 1 || a->Layer > ToolLayerCount ||
        !ToolDistLa(a->Layer, r, DeepestPassDepth, false)) {
        return 0;
    }
    return 2 * r;
}

// The closing vertex of a closed polyline is not written: the closed flag stands for the
// closing segment, whose bulge is the last vertex's.
void TDxfWriter::WritePline(Adresa a) {
    if (!Shown(a)) {
        return;
    }
    const TPlineRec* p = AsPline(a);
    const bool closed = !p->V.empty() && std::fabs(p->V.back().P.x - p->Start.x) < Epsilon &&
                        std::fabs(p->V.back().P.y - p->Start.y) < Epsilon;
    const std::string& layer = LayerName(a);
    Pair(0, "POLYLINE");
    Pair(8, layer);
    Int(66, 1);
    Int(70, closed ? 1 : 0);
    if (Opt_.ChBoxPlineWidth) {
        const Extended w = PlineWidth(a);
        Length(40, w);
        Length(41, w);
    }
    const auto vertex = [&](const Osy& pt) {
        Pair(0, "VERTEX");
        Pair(8, layer);
        Point(10, pt);
    };
    vertex(p->Start);
    for (std::size_t i = 0; i < p->V.size(); ++i) {
        const TVertex& v = p->V[i];
        if (std::fabs(v.Angle) > Epsilon) {
            Real(42, std::tan(v.Angle / 4));
        }
        if (!closed || i + 1 < p->V.size()) {
            vertex(v.P);
        }
    }
    Pair(0, "SEQEND");
    Pair(8, layer);
}

void TDxfWriter::WriteGroup(Adresa a) {
    for (Adresa c = AsGroup(a)->First; c != nullptr; c = c->Next) {
        WriteEntity(c);
    }
}

void TDxfWriter::WriteText(Adresa a) {
    if (Opt_.ChBoxExplodeText) {
        TEnText::ForEachPolyline(a, [this](Adresa c) { WritePline(c); });
        return;
    }
    if (!Shown(a)) {
        return;
    }
    ParText t;
    TEnText::ReadParamText(a, t);
    const bool trueType = IsTrueTypeText(t);
    const int h = JustifyColumn(t);
    const int row = JustifyRow(t);
    const int v = row == 0 ? 0 : row == 1 ? 2 : 3;
    Pair(0, "TEXT");
    Pair(8, LayerName(a));
    // A TrueType text keeps no base point of its own (0, 0): its insertion point is the
    // origin, where the other readers then put a left-aligned text.
    Point(10, trueType ? t.Origin : t.Base);
    Length(40, t.Vyska);
    Real(41, t.WidthFactor);
    Pair(1, t.Text);
    Real(50, t.Rotate * 180 / Pi);
    Real(51, t.Zkos * 180 / Pi);
    Pair(7, trueType ? t.JmFontu : StyleName(t.JmFontu));
    Int(71, t.MirrorY ? 4 : 0);
    Pair(72, "     " + std::to_string(h));
    Pair(73, "     " + std::to_string(v));
    Point(11, t.Origin);
}

// Its horizontal segments, as the 2-D polyline (or point) they make.
void TDxfWriter::WriteSpace(Adresa a) {
    TEnSpace::WithOnly2D(a, [this](Adresa flat) { WriteEntity(flat); });
}

void CollectFonts(Adresa first, std::vector<std::string>& fonts) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        if (a->Kind == ekGroup) {
            CollectFonts(AsGroup(a)->First, fonts);
        } else if (a->Kind == ekText) {
            const std::string& f = AsText(a)->Par.JmFontu;
            if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) {
                fonts.push_back(f);
            }
        }
    }
}

} // namespace

std::string DxfNumber(Extended x) {
    std::string s;
    // The value in units of 1e-12, rounded half to even, printed by hand: the general
    // formatting of a long double is the slowest step of a large export.
    if (std::fabs(x) < FastNumberLimit) {
        const long long units = std::llrint(x * DecimalScale);
        unsigned long long u = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                         : static_cast<unsigned long long>(units);
        char frac[DxfDecimals];
        for (int i = DxfDecimals - 1; i >= 0; --i) {
            frac[i] = static_cast<char>('0' + u % 10);
            u /= 10;
        }
        s = (units < 0 ? "-" : "") + std::to_string(u) + "." + std::string(frac, DxfDecimals);
    } else {
        char buf[80];
        const int n = std::snprintf(buf, sizeof buf, "%.12Lf", x);
        s = WithPointDecimal(
            std::string(buf, n > 0 && static_cast<std::size_t>(n) < sizeof buf ? n : 0));
        if (s.empty()) {
            return "0.0";
        }
    }
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s += '0';
    }
    // A value that rounds to nothing keeps no sign.
    return s == "-0.0" ? "0.0" : s;
}

void DxfCollectFonts(Adresa First, std::vector<std::string>& Fonts) {
    CollectFonts(First, Fonts);
}

void SaveDXF(const std::string& FileName, bool All) {
    LogAdd("Sys:Save DXF Start (" + FileName + ")");
    std::vector<std::string> fonts;
    if (!DxfOutDialog.ChBoxExplodeText) {
        DxfCollectFonts(TMainVars.DataStart, fonts);
    }
    TDxfWriter w(All, DxfOutDialog);
    w.Header();
    w.Tables(fonts);
    w.Entities();
    const WriteResult r = WriteFileViaTemp(
        FileName, Utf8ToCodePage(w.Text(), DxfCodePage, UnicodeEscape), Glob.ProgramDir);
    if (r.Failure == WriteFailure::NoSpace) {
        LogAdd("Err:FAILED Save DXF, not enough free disk space");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
    } else if (!r) {
        LogAdd("Err:FAILED Save DXF (" + r.Message + ")");
        TheUi().ShowMessage(Msg[MsgNotWritten]);
    }
    LogAdd("Sys:Save DXF End");
}
