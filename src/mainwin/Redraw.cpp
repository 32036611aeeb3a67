#include "mainwin/Redraw.h"

#include "mainwin/FormHost.h"
#include "mainwin/FormState.h"
#include "mainwin/Osnap.h"
#include "mainwin/Panels.h"
#include "mainwin/Preview.h"
#include "mainwin/ViewMap.h"
#include "mainwin/ViewPrim.h"
#include "model/EntIndex.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniGroup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

namespace {

constexpr int ClearColor = 0x000000;

// Glob.DrawHighLight values of the preview polygons.
constexpr int HighlightOutline = 1;
constexpr int HighlightFilled = 2;
constexpr int HighlightFilledToo = 5;

// Screen densities whose view rectangle the program scales, and their factors.
constexpr int DensityMedium = 120;
constexpr int DensityHigh = 144;
constexpr Extended DensityMediumScale = 0.8L;
constexpr Extended DensityHighScale = 0.7L;

int Trunc(Extended v) {
    return static_cast<int>(v);
}

void FillSolid(Canvas& Canv, int color, int x1, int y1, int x2, int y2) {
    Canv.State.PenColor = color;
    Canv.State.BrushColor = color;
    Canv.State.Brush = BrushStyle::Solid;
    Canv.FillRect(x1, y1, x2, y2);
}

void DrawBackground(Canvas& Canv) {
    FillSolid(Canv, ClearColor, 0, 0, MainForm.ClientWidth, MainForm.ClientHeight);
    FillSolid(Canv, Glob.BackColor, 0, 0, MainForm.ClientWidth, MainForm.ClientHeight);
}

// The order view numbers the entities of the active layer; a group counts once.
bool CountsForOrder(Adresa a) {
    if (a->Kind == ekGroup) {
        return TEnGroup::Contents(Glob.LayerDraw, a);
    }
    return a->Layer == Glob.LayerDraw;
}

void ResetWalkState(int sortIndex) {
    Glob.Sort.Index = sortIndex;
    TMainVars.LastPos = {0, 0};
    Glob.Sort.InGroup = false;
}

void HighlightLayerWalk(Adresa start, std::uint8_t layer, Canvas& Canv) {
    for (Adresa a = start; a != nullptr; a = a->Next) {
        // A group on the layer is highlighted as a whole after its members on the layer.
        if (a->Kind == ekGroup) {
            HighlightLayerWalk(AsGroup(a)->First, layer, Canv);
        }
        if (a->Layer == layer) {
            HighlightAdr(a, Canv);
        }
    }
}

bool IsToolLayer(int layer) {
    return layer >= 1 && layer <= ToolLayerCount;
}

// A point on a tool layer whose tool plunges points by a helix shows the helix while its layer
// is shown: a circle of the helix radius and one radius, in the pen the point was drawn with.
void DrawPlungeHelix(const TPointRec& p, Canvas& Canv) {
    if (!IsToolLayer(p.Layer) || !Glob.TabLayer[p.Layer].Show) {
        return;
    }
    const TTool& tool = Glob.Tool[p.Layer];
    const TToolPlunge& plunge = tool.Material.Zapich[pkPoint];
    if (plunge.Method != pmHeli) {
        return;
    }
    const Extended diameter =
        plunge.SpiralRadPercent ? tool.SpodniPrumer / 100 * plunge.SpiralRad : plunge.SpiralRad;
    const Extended r = diameter / 2;
    DrawCircle(p.P, Canv, r, 0, 1.0f);
    DrawSegment(p.P, {p.P.x + r, p.P.y}, Canv, 0, 1.0f);
}

void SetHighlightPen(Canvas& Canv) {
    Canv.State.Pen = PenStyle::Solid;
    Canv.State.Brush = BrushStyle::Clear;
    Canv.State.PenWidth = Glob.PrevSelContWidth;
    Canv.State.Opacity = Glob.PrevSelContOpac;
}

// The children of a group take its flags when it is drawn; a group left out of the repaint
// still hands them down, so that nothing but the pixels depends on where the view is.
void PassGroupFlags(Adresa group) {
    for (Adresa c = AsGroup(group)->First; c != nullptr; c = c->Next) {
        c->Flags = group->Flags;
        if (c->Kind == ekGroup) {
            PassGroupFlags(c);
        }
    }
}

// Whole entities whose box lies beyond the view are not handed to their Draw: each of their
// pieces would be clipped away, and one box test is far cheaper than clipping every piece.
class TViewCull {
public:
    TViewCull() {
        // The order view joins every entity to the previous one by a rapid move and numbers
        // them all, so there every entity is drawn.
        enabled_ = Glob.View != vSort;
        // The pieces are clipped to the view widened by half their stroke width: the widest
        // tool's, with the kernel's slack for the chord ends of arcs.
        Extended widest = 0;
        for (int layer = 1; layer <= ToolLayerCount; ++layer) {
            widest = std::max(widest, EntityStyle::ToolWidth(static_cast<std::uint8_t>(layer)));
        }
        const Extended margin = widest / 2 + Epsilon;
        min_ = {Glob.ZoomMin.x - margin, Glob.ZoomMin.y - margin};
        max_ = {Glob.ZoomMax.x + margin, Glob.ZoomMax.y + margin};
        if (enabled_) {
            DrawingBoxes();
            boxes_ = TMainVars.ViewBoxes;
        }
    }

    // Selected entities draw with a wider stroke of their own and are few: never left out.
    // Points are cheap to draw and may carry a plunge helix beyond their position. Pos is the
    // entity's position in the drawing list, where the kept boxes find it.
    bool Outside(Adresa a, std::size_t Pos) const {
        if (!enabled_ || a->Kind == ekPoint || EntityOps::IsSelected(a)) {
            return false;
        }
        Osy lo, hi;
        if (!boxes_->Box(Pos, a, lo, hi)) {
            return false;
        }
        return hi.x < min_.x || lo.x > max_.x || hi.y < min_.y || lo.y > max_.y;
    }

private:
    bool enabled_ = false;
    Osy min_, max_;
    // Held, so that nothing drawn during the walk can free them.
    std::shared_ptr<const TListBoxes> boxes_;
};

void DrawWhole(Adresa a, Canvas& Canv) {
    EntityOps::Draw(a, Canv);
    if (a->Kind == ekPoint) {
        DrawPlungeHelix(*AsPoint(a), Canv);
    }
}

void DrawEntity(Adresa a, std::size_t Pos, const TViewCull& cull, Canvas& Canv) {
    if (cull.Outside(a, Pos)) {
        if (a->Kind == ekGroup) {
            PassGroupFlags(a);
        }
        return;
    }
    DrawWhole(a, Canv);
}

void DrawBackgroundPicture(Canvas& Canv) {
    const Extended width = MainForm.PodsviceniWidth;
    const Extended height = MainForm.PodsviceniHeight;
    // An empty picture control has no aspect to keep.
    if (!Glob.BitmapUse || width <= 0 || height <= 0) {
        return;
    }
    const Extended size = Glob.BitmapSize;
    const Osy extent =
        height <= width ? Osy{size, height * size / width} : Osy{width * size / height, size};
    Canv.StretchDraw(PixelX(0), PixelY(extent.y), PixelX(extent.x), PixelY(0));
}

void DrawPreviewChains(Canvas& Canv) {
    const auto& chains = TMainVars.PolyPoints;
    const auto count =
        std::min(static_cast<std::size_t>(std::max(TMainVars.PolyIndex, 0)), chains.size());
    for (std::size_t i = 0; i < count; ++i) {
        Canv.Polygon(chains[i].PtArr);
    }
}

void ShowClientSize() {
    MainForm.LabCsize1 = "Client size X:" + std::to_string(MainForm.ClientWidth) +
                         " Y:" + std::to_string(MainForm.ClientHeight);
}

} // namespace

void ComRedraw() {
    if (!MainForm.Ready) {
        return;
    }
    if (TFormHost* host = FormHost()) {
        host->RepaintView();
    }
}

void ComRedraw(Canvas& Canv) {
    if (!MainForm.Ready) {
        return;
    }
    DrawBackground(Canv);
    DrawOutsideLimits(Canv);
    DrawBackgroundPicture(Canv);
    DrawGrid(Canv);
    ResetWalkState(1);
    const std::vector<TLeftToHighlight> leftOut = DrawDrawingList(Canv);
    DrawViewList(Canv);
    ResetWalkState(0);
    DrawHighlightPolygons(Canv);
    // The snap search measures from the cursor, so it must see this move's position, not the
    // previous repaint's.
    UpdateCursorPosition();
    DrawOsnap(Canv);
    RedrawCursor(Canv);
    DrawHoveredLayer(Canv);
    DrawNoLongerHighlighted(leftOut, Canv);
    DrawHighlightList(Canv);
    if (MainForm.Debug) {
        ShowClientSize();
    }
}

void DrawOutsideLimits(Canvas& Canv) {
    const int xv0 = Trunc(Glob.OknoStart.x);
    const int yv0 = Trunc(Glob.OknoStart.y);
    const int xv1 = Trunc(Glob.Okno.x + Glob.OknoStart.x);
    const int yv1 = Trunc(Glob.Okno.y + Glob.OknoStart.y);
    const int color = Glob.OutLimColor;
    if (Glob.ZoomMin.x < Glob.MinLim.x) {
        const int xL = std::min(PixelX(Glob.MinLim.x), xv1);
        FillSolid(Canv, color, xv0, yv0, xL, yv1);
    }
    if (Glob.ZoomMin.y < Glob.MinLim.y) {
        const int yB = std::max(PixelY(Glob.MinLim.y), -1);
        FillSolid(Canv, color, xv0, yB + 1, xv1, yv1);
    }
    if (Glob.ZoomMax.x > Glob.MaxLim.x) {
        const int xR = std::max(PixelX(Glob.MaxLim.x), -1);
        FillSolid(Canv, color, xR + 1, yv0, xv1, yv1);
    }
    if (Glob.ZoomMax.y > Glob.MaxLim.y) {
        int yT = RoundPixel(Glob.Okno.y - (Glob.MaxLim.y - Glob.ZoomMin.y) * Glob.BoduNaMm);
        if (yT > Glob.Okno.y) {
            yT = Trunc(Glob.Okno.y) + 1;
        }
        FillSolid(Canv, color, xv0, yv0, xv1, yT - 1 + yv0);
    }
}

void DrawGrid(Canvas& Canv) {
    const Osy dist = Glob.GridDist;
    const Extended scale = Glob.BoduNaMm;
    // A spacing of zero or less in either axis would never end the loops below.
    if (!MainForm.GridOnMnu || !(dist.x > 0 && dist.y > 0) || dist.x * scale < GridMinPixels) {
        return;
    }
    // Thinned in both axes, so that a small Y spacing cannot flood the view with nodes.
    Osy d = dist;
    while (d.x * scale < GridThinPixels || d.y * scale < GridThinPixels) {
        d.x *= 2;
        d.y *= 2;
    }
    // Measured from the grid origin, so that a far origin does not start the walk far away.
    const Osy& m = Glob.ZoomMin;
    const Osy& M = Glob.ZoomMax;
    const Osy& s = Glob.GridStart;
    const Extended x0 = static_cast<Extended>(RoundHalfEven((m.x - s.x) / d.x)) * d.x + s.x - d.x;
    const Extended y0 = static_cast<Extended>(RoundHalfEven((m.y - s.y) / d.y)) * d.y + s.y - d.y;
    const auto column = [&](long long i) { return x0 + static_cast<Extended>(i) * d.x; };
    const auto row = [&](long long j) { return y0 + static_cast<Extended>(j) * d.y; };

    Canv.State.PenColor = Glob.GridColor;
    Canv.State.Pen = PenStyle::Solid;
    const int width = Glob.RasterWidth;
    const float opac = Glob.RasterOpac;
    switch (Glob.GridType) {
    case 0:
    case 2:
        for (long long i = 0; column(i) <= M.x; ++i) {
            for (long long j = 0; row(j) <= M.y; ++j) {
                const Osy node{column(i), row(j)};
                if (Glob.GridType == 0) {
                    DrawGridDot(node, width, Canv, opac);
                } else {
                    DrawGridCross(node, width, Canv, opac);
                }
            }
        }
        break;
    case 1:
        Canv.State.PenWidth = width;
        for (long long i = 0; column(i) <= M.x; ++i) {
            DrawSegment({column(i), y0}, {column(i), M.y}, Canv, width, opac);
        }
        for (long long j = 0; row(j) <= M.y; ++j) {
            DrawSegment({x0, row(j)}, {M.x, row(j)}, Canv, width, opac);
        }
        break;
    default:
        break;
    }
}

std::vector<TLeftToHighlight> DrawDrawingList(Canvas& Canv) {
    // A set, not the array, so that a large highlighted window does not make the walk quadratic.
    const std::unordered_set<Adresa> highlighted(Glob.HighLightAdrArr.begin(),
                                                 Glob.HighLightAdrArr.end());
    std::vector<TLeftToHighlight> leftOut;
    const TViewCull cull;
    std::size_t pos = 0;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next, ++pos) {
        if (highlighted.contains(a)) {
            leftOut.push_back({a, Glob.Sort.Index, TMainVars.LastPos});
        } else {
            DrawEntity(a, pos, cull, Canv);
        }
        if (CountsForOrder(a)) {
            ++Glob.Sort.Index;
        }
    }
    return leftOut;
}

// The cursor's preview rebuilds the highlight after the drawing pass: what it let go (the
// pointer has left it, the window has taken it) is drawn here, as the pass would have drawn it,
// or the view would miss it until the next repaint.
void DrawNoLongerHighlighted(const std::vector<TLeftToHighlight>& LeftOut, Canvas& Canv) {
    if (LeftOut.empty()) {
        return;
    }
    const std::unordered_set<Adresa> highlighted(Glob.HighLightAdrArr.begin(),
                                                 Glob.HighLightAdrArr.end());
    const int sortIndex = Glob.Sort.Index;
    const Osy lastPos = TMainVars.LastPos;
    for (const TLeftToHighlight& e : LeftOut) {
        if (!highlighted.contains(e.Entity)) {
            Glob.Sort.Index = e.SortIndex;
            TMainVars.LastPos = e.LastPos;
            DrawWhole(e.Entity, Canv);
        }
    }
    Glob.Sort.Index = sortIndex;
    TMainVars.LastPos = lastPos;
}

void DrawViewList(Canvas& Canv) {
    for (Adresa a = TMainVars.ViewStart; a != nullptr; a = a->Next) {
        EntityOps::Draw(a, Canv);
    }
}

// The screen polygons of TMainVars.PolyPoints: outlined (1), or filled with the surface colour
// and then outlined (2 and 5).
void DrawHighlightPolygons(Canvas& Canv) {
    const int mode = Glob.DrawHighLight;
    if (mode != HighlightOutline && mode != HighlightFilled && mode != HighlightFilledToo) {
        return;
    }
    if (mode != HighlightOutline) {
        Canv.State.Pen = PenStyle::Clear;
        Canv.State.Brush = BrushStyle::Solid;
        Canv.State.BrushColor = Glob.PrevSelSurfColor;
        Canv.State.Opacity = Glob.PrevSelSurfOpac;
        DrawPreviewChains(Canv);
    }
    Canv.State.PenColor = Glob.PrevSelContColor;
    SetHighlightPen(Canv);
    DrawPreviewChains(Canv);
}

void DrawHoveredLayer(Canvas& Canv) {
    if (Glob.DrawHighLight < LayerHoverBase) {
        return;
    }
    SetHighlightPen(Canv);
    HighlightLayerWalk(TMainVars.DataStart,
                       static_cast<std::uint8_t>(Glob.DrawHighLight - LayerHoverBase), Canv);
}

void DrawHighlightList(Canvas& Canv) {
    Canv.State.PenColor = Glob.PrevSelContColor;
    SetHighlightPen(Canv);
    for (Adresa a : Glob.HighLightAdrArr) {
        HighlightAdr(a, Canv);
    }
    const TMouseMove move = TMainVars.Mouse.Move;
    if (move != mmSel && move != mmCross && move != mmWin) {
        Glob.HighLightAdrArr.clear();
    }
}

void HighlightAdr(Adresa ahl, Canvas& Canv) {
    if (ahl == nullptr) {
        return;
    }
    if (ahl->Kind != ekGroup) {
        Canv.State.PenColor = Glob.TabLayer[ahl->Layer].Color;
    }
    EntityOps::RawDraw(ahl, Canv);
}

void RecalcOkno() {
    Osy okno{static_cast<Extended>(MainForm.ClientWidth),
             static_cast<Extended>(MainForm.ClientHeight)};
    Osy start{0, 0};
    if (MainForm.LayPanel.Visible) {
        okno.x -= EdgePanelSize(MainForm.LayPanel);
    }
    okno.y -= MainForm.ComPanelHeight;
    if (MainForm.IconsPanel.Visible) {
        start.y = EdgePanelSize(MainForm.IconsPanel);
    }
    if (MainForm.OpsPanel.Visible) {
        start.x = EdgePanelSize(MainForm.OpsPanel);
    }
    okno.x -= start.x;
    okno.y -= start.y;
    Extended scale = 1;
    if (Glob.PxPerInch == DensityMedium) {
        scale = DensityMediumScale;
    } else if (Glob.PxPerInch == DensityHigh) {
        scale = DensityHighScale;
    }
    Glob.Okno = {okno.x * scale, okno.y * scale};
    Glob.OknoStart = {start.x * scale, start.y * scale};
}
