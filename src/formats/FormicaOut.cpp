/*
 * Writes polylines of the drawing as a text layout of lines, pads and quarter arcs. The dialog
 * functions keep the type ranges in FormicaOutDialog as text in millimetres, and the export reads
 * them back from there. SaveFormica runs one TFormicaWriter in a fixed order: MapLayers turns the
 * grids into tables by layer, FormicaCollect uses them to sort the drawing into three lists, and
 * Text prints the lists. Lengths stay in millimetres until Text rounds them to whole steps.
 */
#include "formats/FormicaOut.h"

#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "output/OutProgram.h"
#include "tools/ToolPasses.h"

#include <cmath>
#include <vector>

TFormicaOutState FormicaOutDialog;
TFormicaOutTexts FormicaOutTexts;

namespace {

// A layer that no Formica layer or pad search names.
constexpr int NotMapped = 255;
// The mark that MapLayerNames puts in the pad map for the layers named in EditPadLayer. It must
// differ from NotMapped.
constexpr int PadLayer = 1;
// The largest distance of a chord from the arc it stands for.
constexpr Extended ChordError = 0.0127L;
// Inch steps over metric steps, 0.0254 / 0.025.
constexpr Extended InchPerMetricStep = 127.0L / 125.0L;
constexpr const char* LineEnd = "\r\n";

// A built-in type: its width or diameter and its range, in steps.
struct TFormicaType {
    int Size;
    int Min;
    int Max;
};

// The index is the type number written to the file. Each range starts where the one before ends
// and holds its Min but not its Max, so a width of 14 steps is type 5, not type 4.
constexpr std::array<TFormicaType, FormicaLineTypes> LineTypes = {{{4, 0, 5},
                                                                   {6, 5, 7},
                                                                   {8, 7, 9},
                                                                   {10, 9, 11},
                                                                   {12, 11, 14},
                                                                   {16, 14, 18},
                                                                   {20, 18, 22},
                                                                   {24, 22, 28},
                                                                   {32, 28, 36},
                                                                   {40, 36, 46},
                                                                   {52, 46, 56},
                                                                   {60, 56, 70},
                                                                   {80, 70, 90},
                                                                   {100, 90, 110},
                                                                   {120, 110, 160},
                                                                   {200, 160, 240}}};

constexpr std::array<TFormicaType, FormicaPadTypes> PadTypes = {{{32, 0, 36},
                                                                 {40, 36, 44},
                                                                 {48, 44, 50},
                                                                 {52, 50, 56},
                                                                 {60, 56, 62},
                                                                 {64, 62, 68},
                                                                 {72, 68, 76},
                                                                 {80, 76, 88},
                                                                 {96, 88, 108},
                                                                 {120, 108, 136},
                                                                 {152, 136, 176},
                                                                 {200, 176, 240}}};

Extended StepOfButtons() {
    return FormicaOutDialog.RBtnInch ? FormicaInchStep : FormicaMetricStep;
}

// An infinite or NaN result counts as no number, so it cannot reach a comparison or be written
// back by ScaleRanges.
bool CellNumber(const std::string& Cell, Extended& Value) {
    return EvalExpr(Cell, Value, false) && std::isfinite(Value);
}

// Column 0 of a type grid: each type with its size in millimetres for the step.
template <typename TGrid, std::size_t N>
void TypeNames(TGrid& Grid, const std::array<TFormicaType, N>& Types, Extended Step) {
    for (std::size_t k = 0; k < Types.size(); ++k) {
        Grid[0][k + 1] =
            std::to_string(k) + "  (" + FormatDecimal(Types[k].Size * Step, "0.000") + " mm)";
    }
}

// Cells are addressed as Grid[column][row]. Row 0 holds the titles, so type k sits in row k + 1.
// Line type 1 runs from 5 to 7 steps, which is 0.127 to 0.1778 mm at the inch step.
template <typename TGrid, std::size_t N>
void FillTypeGrid(TGrid& Grid, const std::array<TFormicaType, N>& Types, const std::string& Title,
                  Extended Step) {
    Grid[0][0] = Title;
    Grid[1][0] = FormicaOutTexts.StrMin;
    Grid[2][0] = FormicaOutTexts.StrMax;
    TypeNames(Grid, Types, Step);
    for (std::size_t k = 0; k < Types.size(); ++k) {
        FloatToTrimText(Types[k].Min * Step, Grid[1][k + 1]);
        FloatToTrimText(Types[k].Max * Step, Grid[2][k + 1]);
    }
}

template <typename TGrid>
void ScaleRanges(TGrid& Grid, Extended Factor) {
    for (std::size_t c = 1; c < FormicaTypeColumns; ++c) {
        for (std::size_t r = 1; r < Grid[c].size(); ++r) {
            Extended v = 0;
            // A cell that holds no number stays as it was typed.
            if (CellNumber(Grid[c][r], v)) {
                FloatToTrimText(v * Factor, Grid[c][r]);
            }
        }
    }
}

// Whether type row k (from 0) has a range of two numbers that holds D.
template <typename TGrid>
bool TypeHolds(const TGrid& Grid, std::size_t k, Extended D) {
    // The range is half open, so a size on a shared border goes to the upper type. A cell without
    // a number takes its type out of the choice.
    Extended mn = 0;
    Extended mx = 0;
    return CellNumber(Grid[1][k + 1], mn) && CellNumber(Grid[2][k + 1], mx) && mn <= D && D < mx;
}

using TLayerMap = std::array<int, LayerCount>;

// Each layer, from 68 down to 1, whose upper-cased name occurs in Text and which is not mapped
// yet gets Value, and that occurrence is taken out of the text: so T1 in "T10, T1" finds its
// own name after T10 took its part.
void MapLayerNames(const std::string& Text, int Value, TLayerMap& Map) {
    std::string s;
    UpperAscii(Text, s);
    for (int la = LayerCount - 1; la >= 1; --la) {
        std::string name;
        UpperAscii(Glob.TabLayer[static_cast<std::size_t>(la)].Name, name);
        int& m = Map[static_cast<std::size_t>(la)];
        // An empty name would be found at position 0 of any text, so it is ruled out first.
        const std::size_t at = name.empty() ? std::string::npos : s.find(name);
        // A layer that already has a value keeps it, so of two rows that name the same layer the
        // earlier one wins.
        if (m == NotMapped && at != std::string::npos) {
            m = Value;
            s.erase(at, name.size());
        }
    }
}

struct TFormicaSegment {
    Osy S;
    Osy E;
    std::uint8_t Layer;
};

// Only quarter circles that start on an axis direction are stored here, because the file describes
// an arc by a quadrant number, a centre and a radius. Other arcs are stored as chords among the
// lines.
struct TFormicaArc {
    Osy S;
    Osy E;
    Extended Alfa; // counter-clockwise
    std::uint8_t Layer;
};

struct TFormicaPad {
    Osy C;
    Extended R;
    std::uint8_t Layer;
};

// One export: the step, the layer maps and what the drawing gives of lines, pads and arcs.
class TFormicaWriter {
public:
    explicit TFormicaWriter(Extended Step) : step_(Step) {
        // Line type 0 is also the fallback for a layer without a tool distance or without a range
        // that holds its width.
        lineType_.fill(0);
        formicaLayer_.fill(NotMapped);
        padLayer_.fill(NotMapped);
    }

    void MapLayers();
    void FormicaCollect(Adresa First, bool All);
    std::string Text() const;

private:
    void FormicaSplitPline(Adresa Adr);
    void AddLine(const Osy& S, const Osy& E, std::uint8_t Layer);
    void AddArc(const Osy& P, const Osy& Q, Extended Alfa, std::uint8_t Layer);
    void FormicaWriteLines(std::string& Out) const;
    void FormicaWritePads(std::string& Out) const;
    void FormicaWriteArcs(std::string& Out) const;
    // Each coordinate is rounded on its own: 2.54 mm gives 100 inch steps, or 102 metric steps
    // from 101.6.
    std::string Steps(Extended Mm) const { return std::to_string(RoundHalfEven(Mm / step_)); }
    std::string Point(const Osy& P) const { return Steps(P.x) + " " + Steps(P.y); }
    // Gives the line type and then the Formica layer. FormicaSplitPline drops unmapped layers
    // before anything is stored for them, so NotMapped does not get into the file.
    std::string Kind(std::uint8_t Layer) const {
        return std::to_string(lineType_[Layer]) + " " + std::to_string(formicaLayer_[Layer]);
    }

    Extended step_;
    TLayerMap lineType_{};
    TLayerMap formicaLayer_{};
    TLayerMap padLayer_{};
    std::vector<TFormicaSegment> lines_;
    std::vector<TFormicaPad> pads_;
    std::vector<TFormicaArc> arcs_;
};

// Must run before FormicaCollect, which decides by these maps what becomes a pad and what is
// dropped.
void TFormicaWriter::MapLayers() {
    const TFormicaOutState& s = FormicaOutDialog;
    for (int la = 1; la <= ToolLayerCount; ++la) {
        Extended r = 0;
        if (!ToolDistLa(la, r, DeepestPassDepth, false)) {
            continue;
        }
        for (std::size_t k = 0; k < FormicaLineTypes; ++k) {
            // The line width is twice the tool distance, and the first range that holds it wins. A
            // distance of 0.15 mm gives 0.3 mm, which at the inch step lies between 0.2794 and
            // 0.3556 mm, so the layer gets type 4.
            if (TypeHolds(s.StrGridLineType, k, 2 * r)) {
                lineType_[static_cast<std::size_t>(la)] = static_cast<int>(k);
                break;
            }
        }
    }
    // Rows are taken upwards, so a layer named in several rows goes to the lowest Formica layer
    // number.
    for (std::size_t row = 0; row < FormicaLayers; ++row) {
        MapLayerNames(s.StrGridLayer[1][row + 1], static_cast<int>(row), formicaLayer_);
    }
    MapLayerNames(s.EditPadLayer, PadLayer, padLayer_);
}

void TFormicaWriter::FormicaCollect(Adresa First, bool All) {
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (!All && !EntityOps::IsSelected(a)) {
            continue;
        }
        if (a->Kind == ekPline) {
            FormicaSplitPline(a);
        } else if (a->Kind == ekGroup) {
            // A group is taken or left as a whole: once it is accepted, its members, nested groups
            // included, are not asked for their own selection.
            FormicaCollect(AsGroup(a)->First, true);
        }
    }
}

void TFormicaWriter::FormicaSplitPline(Adresa Adr) {
    const std::uint8_t la = Adr->Layer;
    if (la == 0) {
        return;
    }
    Osy c;
    Extended r = 0;
    // A circle on a pad layer is a pad, never lines or arcs.
    if (padLayer_[la] == PadLayer && TEnPline::IsCircle(Adr, c, r)) {
        pads_.push_back({c, r, la});
        return;
    }
    if (formicaLayer_[la] == NotMapped) {
        return;
    }
    const TPlineRec& p = *AsPline(Adr);
    Osy from = p.Start;
    // The angle of a vertex belongs to the segment that ends there, so from carries the start
    // point along.
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            AddLine(from, v.P, la);
        } else if (v.Angle < 0) {
            // A negative angle runs clockwise. Swapping the ends and the sign describes the same
            // curve counter-clockwise, as AddArc expects.
            AddArc(v.P, from, -v.Angle, la);
        } else {
            AddArc(from, v.P, v.Angle, la);
        }
        from = v.P;
    }
}

void TFormicaWriter::AddLine(const Osy& S, const Osy& E, std::uint8_t Layer) {
    // A segment whose ends coincide would have no length in the file, so it is dropped.
    if (!SamePoint(S, E)) {
        lines_.push_back({S, E, Layer});
    }
}

bool OnAxisAngle(Extended A) {
    // A full turn is listed beside 0 because rounding can put a start on the positive x axis just
    // below it.
    for (const Extended axis : {Extended{0}, HalfPi, Pi, ThreeHalfPi, TwoPi}) {
        if (std::fabs(A - axis) <= Epsilon) {
            return true;
        }
    }
    return false;
}

// A counter-clockwise arc from P to Q: a quarter circle that starts on an axis direction as it
// is, any other as chords that stay within ChordError of it.
void TFormicaWriter::AddArc(const Osy& P, const Osy& Q, Extended Alfa, std::uint8_t Layer) {
    Extended a = ArcStartAngle(P, Q, Alfa);
    if (std::fabs(Alfa - HalfPi) <= Epsilon && OnAxisAngle(a)) {
        arcs_.push_back({P, Q, Alfa, Layer});
        return;
    }
    Osy c;
    Extended r = 0;
    ArcCenter(P, Q, Alfa, c, r);
    long long n = 1;
    // A radius up to ChordError gets a single chord. The test also keeps t above zero for the
    // division below.
    if (r > ChordError && std::isfinite(r)) {
        // t is the cosine of half the angle whose chord lies ChordError from the arc, and theta is
        // that whole angle. For a radius of 1 mm t is 0.9873 and theta about 0.319, so a half
        // circle needs 9.85 chords, rounded up to 10.
        const Extended t = (r - ChordError) / r;
        const Extended theta = 2 * std::atan(std::sqrt(1 - t * t) / t);
        n = static_cast<long long>(std::ceil(Alfa / theta));
    }
    Osy from = P;
    for (long long k = 0; k < n; ++k) {
        // The arc is cut into n equal parts, so no part exceeds theta and the last one ends at the
        // arc's end.
        a += Alfa / static_cast<Extended>(n);
        const Osy to{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        AddLine(from, to, Layer);
        from = to;
    }
}

void TFormicaWriter::FormicaWriteLines(std::string& Out) const {
    Out += std::string("  Lines (") + LineEnd;
    for (const TFormicaSegment& l : lines_) {
        Out += "    (" + Point(l.S) + " " + Point(l.E) + " " + Kind(l.Layer) + ")" + LineEnd;
    }
    Out += std::string("  )") + LineEnd;
}

void TFormicaWriter::FormicaWritePads(std::string& Out) const {
    Out += std::string("  Pads (") + LineEnd;
    for (const TFormicaPad& p : pads_) {
        Extended tool = 0;
        // The pad's size depends on the tool, so a pad on a layer without a tool distance is left
        // out.
        if (!ToolDistLa(p.Layer, tool, DeepestPassDepth, false)) {
            continue;
        }
        // The circle is the tool's path round the pad.
        const Extended copper = 2 * (p.R + tool);
        // A pad whose size lies in none of the ranges is not written.
        for (std::size_t k = 0; k < FormicaPadTypes; ++k) {
            if (TypeHolds(FormicaOutDialog.StrGridPadType, k, copper)) {
                Out += "    (" + Point(p.C) + " " + std::to_string(k) + ")" + LineEnd;
            }
        }
    }
    Out += std::string("  )") + LineEnd;
}

void TFormicaWriter::FormicaWriteArcs(std::string& Out) const {
    Out += std::string("  Arcs (") + LineEnd;
    for (const TFormicaArc& a : arcs_) {
        Osy c;
        Extended r = 0;
        ArcCenter(a.S, a.E, a.Alfa, c, r);
        // The quadrant comes from the start direction: 0 for the positive x axis, 1 for positive
        // y, and so on. A start just below a full turn rounds to 4, which the remainder brings
        // back to 0.
        const long long q = RoundHalfEven(ArcStartAngle(a.S, a.E, a.Alfa) / HalfPi) % 4;
        Out += "    (" + std::to_string(q) + " " + Point(c) + " " + Steps(r) + " " + Kind(a.Layer) +
               ")" + LineEnd;
    }
    Out += std::string("  )") + LineEnd;
}

std::string TFormicaWriter::Text() const {
    std::string out = std::string("Layout (") + LineEnd;
    // A section is left out altogether when its list is empty. The order is lines, pads, arcs.
    if (!lines_.empty()) {
        FormicaWriteLines(out);
    }
    if (!pads_.empty()) {
        FormicaWritePads(out);
    }
    if (!arcs_.empty()) {
        FormicaWriteArcs(out);
    }
    return out + ")" + LineEnd;
}

} // namespace

void FormicaOutDgShow() {
    LogAdd("Sys:FormicaOutDg Open");
    TFormicaOutState& s = FormicaOutDialog;
    s.FormicaStep = StepOfButtons();
    s.StrGridLayer[0][0] = FormicaOutTexts.StrFormicaLayer;
    s.StrGridLayer[1][0] = FormicaOutTexts.StrLumenLayer;
    for (std::size_t k = 0; k < FormicaLayers; ++k) {
        s.StrGridLayer[0][k + 1] = std::to_string(k);
    }
    // Each opening puts the built-in ranges back, so edited ranges last only until the next one.
    // The layer names in column 1 and the pad layer text are left alone.
    FillTypeGrid(s.StrGridLineType, LineTypes, FormicaOutTexts.StrLineType, s.FormicaStep);
    FillTypeGrid(s.StrGridPadType, PadTypes, FormicaOutTexts.StrPadType, s.FormicaStep);
}

// Must run once for each change between inch and metric, since it scales the text now in the
// cells: a second call would scale it again. Going to inch, 5 steps change from 0.125 to 0.127 mm.
// Edited ranges are scaled too, not reset.
void FormicaOutDgAktualizace() {
    TFormicaOutState& s = FormicaOutDialog;
    s.FormicaStep = StepOfButtons();
    TypeNames(s.StrGridLineType, LineTypes, s.FormicaStep);
    TypeNames(s.StrGridPadType, PadTypes, s.FormicaStep);
    const Extended factor = s.RBtnInch ? InchPerMetricStep : 1 / InchPerMetricStep;
    ScaleRanges(s.StrGridLineType, factor);
    ScaleRanges(s.StrGridPadType, factor);
}

void FormicaOutDgOk() {
    LogAdd("Usr:ok");
}

void FormicaOutDgCancel() {
    LogAdd("Usr:cancel");
}

void SaveFormica(const std::string& FileName, bool All) {
    // The step is taken from the buttons again, so the writer does not depend on an earlier dialog
    // call for it.
    FormicaOutDialog.FormicaStep = StepOfButtons();
    TFormicaWriter w(FormicaOutDialog.FormicaStep);
    w.MapLayers();
    w.FormicaCollect(TMainVars.DataStart, All);
    WriteProgramFile(FileName, w.Text(), "Formica");
}
