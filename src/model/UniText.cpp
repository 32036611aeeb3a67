#include "model/UniText.h"

#include "mainwin/ViewMap.h"
#include "mainwin/ViewPrim.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/ShapeInterp.h"
#include "model/TrueTypeText.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// A layer without a tool: TextWalk takes the stroke width from the layer's tool, and a
// selected text is stroked with no width.
constexpr std::uint8_t NoToolLayer = 0;

ParText& Par(Adresa adr) {
    return AsText(adr)->Par;
}

Adresa Outline(Adresa adr) {
    return Par(adr).AdrGroup;
}

bool EmptyBox(const Osy& Min, const Osy& Max) {
    return Max.x < Min.x || Max.y < Min.y;
}

bool BoxesOverlap(const Osy& Min1, const Osy& Max1, const Osy& Min2, const Osy& Max2) {
    return Min1.x <= Max2.x && Min2.x <= Max1.x && Min1.y <= Max2.y && Min2.y <= Max1.y;
}

bool BoxInside(const Osy& Min, const Osy& Max, const Osy& BoxMin, const Osy& BoxMax) {
    return EntityOps::InBox(Min, BoxMin, BoxMax) && EntityOps::InBox(Max, BoxMin, BoxMax);
}

// The box of a text that strokes nothing: a unit square at P.
void UnitBoxAt(const Osy& P, Osy& Min, Osy& Max) {
    Min = P;
    Max = {P.x + 1, P.y + 1};
}

// The walker's envelope of the work record; false when it strokes nothing.
bool WalkEnvelope() {
    Adresa none = nullptr;
    Adresa noneLast = nullptr;
    TextWalk(twEnvelope, {}, {}, nullptr, 1.0f, NoToolLayer, none, noneLast);
    return !EmptyBox(WorkText.WinMin, WorkText.WinMax);
}

// The text's flags on its outline group and every polyline of it, which draw and select as
// the text does.
void SyncOutlineFlags(Adresa adr) {
    Adresa g = Outline(adr);
    if (g == nullptr) {
        return;
    }
    g->Flags = adr->Flags;
    for (Adresa c = AsGroup(g)->First; c != nullptr; c = c->Next) {
        c->Flags = adr->Flags;
    }
}

// Placing map of a text built in its own frame: mirror across the base line, then rotate about
// the frame's origin.
Osy Placed(const ParText& t, const Osy& p) {
    const Osy m{p.x, t.MirrorY ? -p.y : p.y};
    return EntityOps::RotatedPoint(m, {0, 0}, t.Rotate);
}

Extended NormalizedRotation(Extended R) {
    if (R > TwoPi) {
        R -= TwoPi;
    } else if (R < 0) {
        R += TwoPi;
    }
    return R;
}

// Maps every point of the work record through f: Origin, the box corners, Base of an SHP text
// (a TrueType text keeps it at (0, 0)), and the envelope as the box of its mapped corners.
void MapPoints(const std::function<Osy(const Osy&)>& f) {
    ParText& t = WorkText;
    t.Origin = f(t.Origin);
    for (Osy* p : {&t.EnvP1, &t.EnvP2, &t.EnvP3, &t.EnvP4}) {
        *p = f(*p);
    }
    if (!IsTrueTypeText(t)) {
        t.Base = f(t.Base);
    }
    const std::array<Osy, 4> c{f(t.WinMin), f(t.WinMax), f({t.WinMin.x, t.WinMax.y}),
                               f({t.WinMax.x, t.WinMin.y})};
    t.WinMin = t.WinMax = c[0];
    for (const Osy& p : c) {
        t.WinMin = {std::min(t.WinMin.x, p.x), std::min(t.WinMin.y, p.y)};
        t.WinMax = {std::max(t.WinMax.x, p.x), std::max(t.WinMax.y, p.y)};
    }
}

// The work record's envelope after a rotation or mirror: the outline group's box, or the walk's
// (a unit square at Base when it strokes nothing).
void RecomputeEnvelope() {
    ParText& t = WorkText;
    if (IsTrueTypeText(t)) {
        if (t.AdrGroup != nullptr) {
            TEnGroup::Envelope(t.AdrGroup, t.WinMin, t.WinMax);
        }
        return;
    }
    if (!WalkEnvelope()) {
        UnitBoxAt(t.Base, t.WinMin, t.WinMax);
    }
}

// Justification point and box corners in the text's own frame from the box Min..Max of what it
// draws (a half-height-wide box at the origin when it draws nothing). The vertical position
// uses the nominal capital height, the horizontal one the drawn extent.
struct TOwnFrame {
    Osy A;
    std::array<Osy, 4> Corner;
};

TOwnFrame OwnFrame(const ParText& t, Osy Min, Osy Max, bool Drawn) {
    if (!Drawn) {
        Min = {0, 0};
        Max = {t.Vyska / 2, t.Vyska};
    }
    TOwnFrame f;
    f.A = {Min.x + (Max.x - Min.x) * JustifyColumn(t) / 2, JustifyRow(t) * t.Vyska / 2};
    f.Corner = {Osy{Min.x, 0}, Osy{Max.x, 0}, Osy{Max.x, t.Vyska}, Osy{Min.x, t.Vyska}};
    return f;
}

// Box corners placed at B + M(corner).
void PlaceCorners(ParText& t, const TOwnFrame& f, const Osy& B) {
    std::array<Osy*, 4> env{&t.EnvP1, &t.EnvP2, &t.EnvP3, &t.EnvP4};
    for (std::size_t i = 0; i < env.size(); ++i) {
        AddOsy(B, Placed(t, f.Corner[i]), *env[i]);
    }
}

Osy PlacingOffset(const ParText& t, const TOwnFrame& f) {
    const Osy a = Placed(t, f.A);
    return {t.Origin.x - a.x, t.Origin.y - a.y};
}

void BuildShp(ParText& t) {
    const Extended rotate = t.Rotate;
    const bool mirror = t.MirrorY;
    t.Base = {0, 0};
    t.Rotate = 0;
    t.MirrorY = false;
    const bool drawn = WalkEnvelope();
    const TOwnFrame f = OwnFrame(t, t.WinMin, t.WinMax, drawn);
    t.Rotate = rotate;
    t.MirrorY = mirror;
    t.Base = PlacingOffset(t, f);
    PlaceCorners(t, f, t.Base);
    if (!WalkEnvelope()) {
        UnitBoxAt(t.Base, t.WinMin, t.WinMax);
    }
    t.AdrGroup = nullptr;
}

void BuildTrueType(ParText& t, std::uint8_t Layer) {
    Adresa g = TrueTypeText::OutlineGroup(t, Layer);
    t.AdrGroup = g;
    Osy Min, Max;
    const bool drawn = g != nullptr && TEnGroup::Envelope(g, Min, Max);
    const TOwnFrame f = OwnFrame(t, Min, Max, drawn);
    const Osy B = PlacingOffset(t, f);
    PlaceCorners(t, f, B);
    t.Base = {0, 0};
    if (g == nullptr) {
        UnitBoxAt(B, t.WinMin, t.WinMax);
        return;
    }
    // The same map as the corners; the group's own mirror also turns the arcs and the
    // direction of the closed outlines.
    if (t.MirrorY) {
        TEnGroup::Mirror(g, {0, 0}, {1, 0});
    }
    TEnGroup::Rotate(g, {0, 0}, t.Rotate);
    TEnGroup::Move(g, B);
    TEnGroup::Envelope(g, t.WinMin, t.WinMax);
}

bool CreatesNothing(const std::string& Text) {
    return Text.empty() || (Text.front() == ' ' && Text.back() == ' ');
}

// Direct entries 1 to 4 take the texts' entry while a TrueType outline is drawn, so that every
// outline polyline has the text's colour; the order view draws it as the direction view in the
// order view's colour. Everything is restored afterwards.
class TOutlineDrawSettings {
public:
    TOutlineDrawSettings() : Direct(Glob.Direct), View(Glob.View), InGroup(Glob.Sort.InGroup) {
        // Shown: the texts' colour counts whether its entry is shown or not.
        const TDirStyle text{true, Glob.Direct[EntityStyle::DirText - 1].Color};
        for (int e = EntityStyle::DirLeftTurning; e <= EntityStyle::DirSelfCrossing; ++e) {
            Glob.Direct[static_cast<std::size_t>(e - 1)] = text;
        }
        if (Glob.View == vSort) {
            const int color = Glob.Sort.InGroup ? Glob.Sort.GroupColor : Glob.Sort.TextColor;
            Glob.View = vDir;
            for (int e = EntityStyle::DirLeftTurning; e <= EntityStyle::DirSelfCrossing; ++e) {
                Glob.Direct[static_cast<std::size_t>(e - 1)].Color = color;
            }
        }
    }
    ~TOutlineDrawSettings() {
        Glob.Direct = Direct;
        Glob.View = View;
        Glob.Sort.InGroup = InGroup;
    }
    TOutlineDrawSettings(const TOutlineDrawSettings&) = delete;
    TOutlineDrawSettings& operator=(const TOutlineDrawSettings&) = delete;

private:
    std::array<TDirStyle, 5> Direct;
    TView View;
    bool InGroup;
};

void DrawOutline(Adresa adr, Canvas& Canv) {
    SyncOutlineFlags(adr);
    if (Outline(adr) != nullptr) {
        TOutlineDrawSettings settings;
        TEnGroup::Draw(Outline(adr), Canv);
    }
}

// The characters in the current pen: the outline group of a TrueType text, the strokes of an
// SHP text walked with Opac and the stroke width of WidthLayer's tool.
void DrawCharacters(Adresa adr, Canvas& Canv, float Opac, std::uint8_t WidthLayer) {
    if (IsTrueTypeText(Par(adr))) {
        DrawOutline(adr, Canv);
        return;
    }
    TEnText::ReadParamText(adr, WorkText);
    Adresa none = nullptr;
    Adresa noneLast = nullptr;
    TextWalk(twDraw, {}, {}, &Canv, Opac, WidthLayer, none, noneLast);
}

// The pen colour of the display mode: the texts' direction entry whether shown or not.
int TextColor(Adresa adr) {
    switch (Glob.View) {
    case vDir:
        return Glob.Direct[EntityStyle::DirText - 1].Color;
    case vSort:
        return EntityStyle::SortColor(adr);
    default:
        return EntityStyle::EntityColor(adr, EntityStyle::DirText);
    }
}

// The frame of the text box with Arrow cleared, then the insertion point's dot in the current
// pen colour when it lies in the view.
void DrawTextBox(const ParText& t, Canvas& Canv, Extended Width, float Opac) {
    const bool arrow = Glob.Arrow;
    Glob.Arrow = false;
    DrawSegment(t.EnvP1, t.EnvP2, Canv, Width, Opac);
    DrawSegment(t.EnvP2, t.EnvP3, Canv, Width, Opac);
    DrawSegment(t.EnvP3, t.EnvP4, Canv, Width, Opac);
    DrawSegment(t.EnvP4, t.EnvP1, Canv, Width, Opac);
    Glob.Arrow = arrow;
}

void DrawOriginDot(const ParText& t, Canvas& Canv) {
    if (!EntityOps::InBox(t.Origin, Glob.ZoomMin, Glob.ZoomMax)) {
        return;
    }
    Canv.State.Pen = PenStyle::Solid;
    Canv.State.Brush = BrushStyle::Solid;
    EntityStyle::DrawDot(Canv, t.Origin);
}

bool InView(const ParText& t) {
    return BoxesOverlap(t.WinMin, t.WinMax, Glob.ZoomMin, Glob.ZoomMax);
}

// The crossing test beyond the envelope: the strokes of an SHP text, the outline polylines of a
// TrueType text.
bool CrossingHit(Adresa adr, const Osy& Min, const Osy& Max) {
    if (IsTrueTypeText(Par(adr))) {
        return Outline(adr) != nullptr && TEnGroup::RawSelect(Outline(adr), Min, Max, false);
    }
    TEnText::ReadParamText(adr, WorkText);
    Adresa none = nullptr;
    Adresa noneLast = nullptr;
    return TextWalk(twSelect, Min, Max, nullptr, 1.0f, adr->Layer, none, noneLast);
}

bool Hit(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    const ParText& t = Par(adr);
    if (BoxInside(t.WinMin, t.WinMax, Min, Max)) {
        return true;
    }
    return !Window && CrossingHit(adr, Min, Max);
}

void ForOutlinePolylines(Adresa adr, const std::function<void(Adresa)>& f) {
    if (Outline(adr) == nullptr) {
        return;
    }
    for (Adresa c = AsGroup(Outline(adr))->First; c != nullptr; c = c->Next) {
        if (c->Kind == ekPline) {
            f(c);
        }
    }
}

void DeletePointRecords(Adresa& First, Adresa& Last) {
    for (Adresa c = First; c != nullptr;) {
        Adresa next = c->Next;
        if (c->Kind == ekPoint) {
            EntDelete(c, First, Last);
        }
        c = next;
    }
}

// A transform of the work record loaded from adr: Map changes the points, Group the outline
// group; the record is written back afterwards.
void Transform(Adresa adr, const std::function<Osy(const Osy&)>& Map,
               const std::function<void(Adresa)>& Group) {
    TEnText::ReadParamText(adr, WorkText);
    MapPoints(Map);
    if (WorkText.AdrGroup != nullptr) {
        Group(WorkText.AdrGroup);
    }
}

} // namespace

namespace TEnText {

void ReadParamText(Adresa adr, ParText& ParamText) {
    const Extended lineSpacing = ParamText.MeziRadky;
    ParamText = Par(adr);
    ParamText.MeziRadky = lineSpacing;
    if (ParamText.JmFontu.size() > FontNameMax) {
        ParamText.JmFontu.resize(FontNameMax);
    }
}

void WriteParamText(Adresa adr) {
    ParText& t = Par(adr);
    t = WorkText;
    t.MeziRadky = 0;
    if (t.JmFontu.size() > FontNameMax) {
        t.JmFontu.resize(FontNameMax);
    }
}

Adresa Add(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr, bool DrawIt) {
    if (CreatesNothing(WorkText.Text)) {
        return nullptr;
    }
    if (IsTrueTypeText(WorkText)) {
        BuildTrueType(WorkText, Layer);
    } else {
        BuildShp(WorkText);
    }
    Adresa adr = EntNewText(Layer, ParText{});
    ListAppend(adr, StartAdr, EndAdr);
    WriteParamText(adr);
    if (DrawIt) {
        Draw(adr, EntityStyle::FormCanvas());
    }
    return adr;
}

void EditTextParam(Adresa adr) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    Adresa built = Add(adr->Layer, first, last, true);
    if (built == nullptr) {
        return;
    }
    Adresa old = Outline(adr);
    if (old != nullptr) {
        Adresa of = old;
        Adresa ol = old;
        EntDelete(old, of, ol);
    }
    adr->Layer = built->Layer;
    adr->Flags = built->Flags;
    adr->SavedFlags = built->SavedFlags;
    Par(adr) = Par(built);
    Par(built).AdrGroup = nullptr;
    EntDelete(built, first, last);
    EntityOps::ClearSelected(adr);
    SyncOutlineFlags(adr);
}

void Draw(Adresa adr, Canvas& Canv) {
    using namespace EntityStyle;
    if (!Drawn(adr)) {
        return;
    }
    const ParText& t = Par(adr);
    const int color = TextColor(adr);
    Canv.State.PenColor = color;
    Canv.State.BrushColor = color;
    DrawRapid(Canv, t.Origin);
    TMainVars.LastPos = t.Origin;
    if (!InView(t)) {
        return;
    }
    if (Glob.TextEnv) {
        Canv.State.PenColor = TEnText::TextBoxColor;
        Canv.State.PenWidth = 1;
        DrawTextBox(t, Canv, 0, 1.0f);
        Canv.State.PenColor = color;
        Canv.State.BrushColor = color;
        DrawOriginDot(t, Canv);
    }
    const bool selected = EntityOps::IsSelected(adr);
    Canv.State.PenWidth = PenPixels(selected ? 0 : ToolWidth(adr->Layer));
    float opac = 1.0f;
    if (selected) {
        Canv.State.PenColor = Glob.SelObjColor;
        Canv.State.PenWidth = Glob.SelObjWidth;
        Canv.State.BrushColor = Glob.BackColor;
        opac = Glob.SelObjOpac;
    }
    DrawCharacters(adr, Canv, opac, selected ? NoToolLayer : adr->Layer);
    DrawOrderNumber(Canv, adr, t.Origin, false, TNumberPlace::RightOf);
}

void RawDraw(Adresa adr, Canvas& Canv) {
    using namespace EntityStyle;
    if (!Drawn(adr)) {
        return;
    }
    const ParText& t = Par(adr);
    const TSegmentStyle raw = RawStyle();
    if (Glob.View == vSort && Glob.Sort.Prejezdy) {
        DrawSegment(TMainVars.LastPos, t.Origin, Canv, raw.Width, raw.Opac);
    }
    TMainVars.LastPos = t.Origin;
    if (!InView(t)) {
        return;
    }
    if (Glob.TextEnv) {
        DrawTextBox(t, Canv, raw.Width, raw.Opac);
        DrawOriginDot(t, Canv);
    }
    DrawCharacters(adr, Canv, 1.0f, adr->Layer);
    DrawOrderNumber(Canv, adr, t.Origin, true, TNumberPlace::RightOf);
}

void PrevDraw(Canvas& Canv, int ClipWidth, int ClipHeight) {
    PrevTextWalk(Canv, ClipWidth, ClipHeight);
}

bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (!EntityStyle::LayerShown(adr->Layer)) {
        return false;
    }
    const ParText& t = Par(adr);
    if (!BoxesOverlap(Min, Max, t.WinMin, t.WinMax)) {
        return EntityOps::IsSelected(adr);
    }
    if (Hit(adr, Min, Max, Window)) {
        EntityOps::ToggleSelected(adr);
        SyncOutlineFlags(adr);
        Draw(adr, EntityStyle::FormCanvas());
    }
    return EntityOps::IsSelected(adr);
}

bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (EntityOps::IsSelected(adr)) {
        return EntityStyle::LayerShown(adr->Layer);
    }
    return Hits(adr, Min, Max, Window);
}

bool Hits(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (!EntityStyle::LayerShown(adr->Layer)) {
        return false;
    }
    const ParText& t = Par(adr);
    return BoxesOverlap(Min, Max, t.WinMin, t.WinMax) && Hit(adr, Min, Max, Window);
}

void Envelope(Adresa adr, Osy& Min, Osy& Max) {
    Min = Par(adr).WinMin;
    Max = Par(adr).WinMax;
}

void ChangeLayer(Adresa adr, std::uint8_t Layer) {
    adr->Layer = Layer;
    if (Outline(adr) != nullptr) {
        TEnGroup::ChangeLayer(Outline(adr), Layer);
        Outline(adr)->Layer = Layer;
    }
    EntityOps::ClearSelected(adr);
    Draw(adr, EntityStyle::FormCanvas());
}

void Move(Adresa adr, const Osy& Rel) {
    EntityOps::ClearSelected(adr);
    Transform(
        adr,
        [&](const Osy& p) {
            return Osy{p.x + Rel.x, p.y + Rel.y};
        },
        [&](Adresa g) { TEnGroup::Move(g, Rel); });
    WriteParamText(adr);
}

void RawMove(Adresa adr, const Osy& Rel) {
    const std::uint8_t flags = adr->Flags;
    Move(adr, Rel);
    adr->Flags = flags; // the preview keeps the selection
    RawDraw(adr, EntityStyle::FormCanvas());
}

void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr) {
    EntityOps::ClearSelected(adr);
    Draw(adr, EntityStyle::FormCanvas());
    Adresa copy = EntClone(adr);
    Move(copy, Rel);
    copy->SavedFlags = 0;
    ListAppend(copy, StartAdr, EndAdr);
    Draw(copy, EntityStyle::FormCanvas());
}

void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    EntityOps::ClearSelected(adr);
    ListAppend(EntClone(adr), StartAdr, EndAdr);
}

void Rotate(Adresa adr, const Osy& RotBase, Extended Angle) {
    EntityOps::ClearSelected(adr);
    Transform(
        adr, [&](const Osy& p) { return EntityOps::RotatedPoint(p, RotBase, Angle); },
        [&](Adresa g) { TEnGroup::Rotate(g, RotBase, Angle); });
    WorkText.Rotate = NormalizedRotation(WorkText.Rotate + Angle);
    RecomputeEnvelope();
    WriteParamText(adr);
    Draw(adr, EntityStyle::FormCanvas());
}

void RawRotate(Adresa adr, const Osy& RotBase, Extended Angle) {
    Rotate(adr, RotBase, Angle);
}

void Scale(Adresa adr, const Osy& ScBase, Extended Scale) {
    EntityOps::ClearSelected(adr);
    Transform(
        adr, [&](const Osy& p) { return EntityOps::ScaledPoint(p, ScBase, Scale); },
        [&](Adresa g) { TEnGroup::Scale(g, ScBase, Scale); });
    WorkText.Vyska *= Scale;
    WriteParamText(adr);
}

void RawScale(Adresa adr, const Osy& ScBase, Extended Scale) {
    TEnText::Scale(adr, ScBase, Scale);
    Draw(adr, EntityStyle::FormCanvas());
}

void NpropScale(Adresa adr, const Osy& ScBase, const Osy& Scale, Adresa& Adr) {
    EntityOps::ClearSelected(adr);
    ReadParamText(adr, WorkText);
    ParText& t = WorkText;
    t.Origin = EntityOps::NpropScaledPoint(t.Origin, ScBase, Scale);
    // Height and width follow the factors along the text's up and base-line directions.
    const Extended up = t.Rotate + HalfPi;
    const Extended width = t.Vyska * t.WidthFactor *
                           std::hypot(Scale.x * std::cos(t.Rotate), Scale.y * std::sin(t.Rotate));
    t.Vyska *= std::hypot(Scale.x * std::cos(up), Scale.y * std::sin(up));
    if (t.Vyska > Epsilon) {
        t.WidthFactor = width / t.Vyska;
    }
    WriteParamText(adr);
    EditTextParam(adr);
    Adr = adr;
}

void Mirror(Adresa adr, const Osy& P1, const Osy& P2) {
    EntityOps::ClearSelected(adr);
    Transform(
        adr, [&](const Osy& p) { return EntityOps::MirroredPoint(p, P1, P2); },
        [&](Adresa g) { TEnGroup::Mirror(g, P1, P2); });
    WorkText.MirrorY = !WorkText.MirrorY;
    WorkText.Rotate = NormalizedRotation(2 * DirAngle(P1, P2) - WorkText.Rotate);
    RecomputeEnvelope();
    WriteParamText(adr);
    Draw(adr, EntityStyle::FormCanvas());
}

void RawMirror(Adresa adr, const Osy& P1, const Osy& P2) {
    const std::uint8_t flags = adr->Flags;
    Mirror(adr, P1, P2);
    adr->Flags = flags; // the preview keeps the selection
    RawDraw(adr, EntityStyle::FormCanvas());
}

void Explode(Adresa adr, bool Erase, Adresa& StartAdr, Adresa& EndAdr) {
    if (IsTrueTypeText(Par(adr))) {
        ForOutlinePolylines(adr, [&](Adresa c) { TEnPline::CopyIdent(c, StartAdr, EndAdr); });
    } else {
        ReadParamText(adr, WorkText);
        Adresa first = nullptr;
        Adresa last = nullptr;
        TextWalk(twExplode, {}, {}, nullptr, 1.0f, adr->Layer, first, last);
        DeletePointRecords(first, last);
        ListConcat(StartAdr, EndAdr, first, last);
    }
    if (Erase) {
        EntDelete(adr, StartAdr, EndAdr);
    }
}

void ForEachPolyline(Adresa adr, const std::function<void(Adresa)>& f) {
    if (IsTrueTypeText(Par(adr))) {
        ForOutlinePolylines(adr, f);
        return;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    Explode(adr, false, first, last);
    for (Adresa c = first; c != nullptr; c = c->Next) {
        f(c);
    }
    ListFree(first, last);
}

Extended Length(Adresa adr) {
    Extended sum = 0;
    ForEachPolyline(adr, [&](Adresa p) { sum += TEnPline::Length(p); });
    return sum;
}

void StartEndPt(Adresa adr, Osy& S, Osy& E) {
    S = E = Osy{0, 0};
    bool first = true;
    ForEachPolyline(adr, [&](Adresa p) {
        if (first) {
            S = TEnPline::StartPt(p);
            first = false;
        }
        E = TEnPline::EndPt(p);
    });
}

} // namespace TEnText
