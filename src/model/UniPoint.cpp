/*
 * Edits, draws and picks single points, and builds a circular toolpath around one. The transforms
 * overwrite the stored position in place: the plain ones also clear the selection, and their Raw
 * counterparts redraw on the form canvas afterwards. Both drawing routines leave the point in
 * TMainVars.LastPos, where the next travel line begins, so the order of drawing matters. Offset
 * assembles its path in the shared polyline buffer, which stays in use from PlineBegin to
 * PlineEnd.
 */
#include "model/UniPoint.h"

#include "mainwin/ViewPrim.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/PlineDir.h"

#include <algorithm>

namespace {

Osy& Pos(Adresa adr) {
    return AsPoint(adr)->P;
}

// Halves go to the even neighbour: 0.5 mm at 5 pixels per mm is 2.5 and gives 2, while 0.7 mm is
// 3.5 and gives 4. The lower limit of 1 keeps thin tools visible when zoomed out.
int PenPixelsRounded(Extended W) {
    return std::max(1, static_cast<int>(RoundHalfEven(W * Glob.BoduNaMm)));
}

} // namespace

namespace TEnPoint {

void Add(const Osy& S, std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr) {
    ListAppend(EntNewPoint(Layer, S), StartAdr, EndAdr);
}

void Draw(Adresa adr, Canvas& Canv) {
    using namespace EntityStyle;
    // A point has no direction of its own, so it follows the open-path entry of the direction
    // view. Returning here leaves LastPos alone, so the next travel line skips the hidden point.
    if (!Drawn(adr) || (Glob.View == vDir && !DirShown(DirOpen))) {
        return;
    }
    const Osy P = Pos(adr);
    const Extended W = ToolWidth(adr->Layer);
    Canv.State.PenColor = EntityColor(adr, DirOpen);
    DrawRapid(Canv, P);
    Canv.State.PenWidth = PenPixelsRounded(W);
    if (EntityOps::IsSelected(adr)) {
        Canv.State.PenWidth = Glob.SelObjWidth;
        Canv.State.PenColor = Glob.SelObjColor;
        DrawPointSymbol(P, Canv, 0, Glob.SelObjOpac);
    } else {
        DrawPointSymbol(P, Canv, W, 1.0f);
    }
    TMainVars.LastPos = P;
    DrawOrderNumber(Canv, adr, P, false, TNumberPlace::RightOf);
}

void RawDraw(Adresa adr, Canvas& Canv) {
    using namespace EntityStyle;
    if (!Drawn(adr)) {
        return;
    }
    const Osy P = Pos(adr);
    const TSegmentStyle raw = RawStyle();
    if (Glob.View == vSort && Glob.Sort.Prejezdy) {
        DrawSegment(TMainVars.LastPos, P, Canv, raw.Width, raw.Opac);
    }
    DrawPointSymbol(P, Canv, raw.Width, raw.Opac);
    TMainVars.LastPos = P;
    DrawOrderNumber(Canv, adr, P, true, TNumberPlace::RightOf);
}

bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool /*Window*/) {
    return EntityStyle::LayerShown(adr->Layer) && EntityOps::InBox(Pos(adr), Min, Max);
}

// The result is the selection state after the call, not the hit: a point selected earlier and
// outside the box still gives true, and a hit on a selected point gives false.
bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (!EntityStyle::LayerShown(adr->Layer)) {
        return false;
    }
    if (RawSelect(adr, Min, Max, Window)) {
        EntityOps::ToggleSelected(adr);
        Draw(adr, EntityStyle::FormCanvas());
    }
    return EntityOps::IsSelected(adr);
}

void Move(Adresa adr, const Osy& Rel) {
    AddOsy(Pos(adr), Rel, Pos(adr));
    EntityOps::ClearSelected(adr);
}

void RawMove(Adresa adr, const Osy& Rel) {
    AddOsy(Pos(adr), Rel, Pos(adr));
    RawDraw(adr, EntityStyle::FormCanvas());
}

void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr) {
    // Deselecting comes before the flags are read below, so the copy takes the flags of a
    // deselected point.
    EntityOps::ClearSelected(adr);
    Osy p;
    AddOsy(Pos(adr), Rel, p);
    Adresa copy = EntNewPoint(adr->Layer, p);
    copy->Flags = adr->Flags;
    copy->SavedFlags = 0;
    ListAppend(copy, StartAdr, EndAdr);
}

void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    ListAppend(EntClone(adr), StartAdr, EndAdr);
}

void Rotate(Adresa adr, const Osy& Base, Extended Angle) {
    Pos(adr) = EntityOps::RotatedPoint(Pos(adr), Base, Angle);
    EntityOps::ClearSelected(adr);
}

void RawRotate(Adresa adr, const Osy& Base, Extended Angle) {
    Rotate(adr, Base, Angle);
    RawDraw(adr, EntityStyle::FormCanvas());
}

void Scale(Adresa adr, const Osy& Base, Extended Scale) {
    Pos(adr) = EntityOps::ScaledPoint(Pos(adr), Base, Scale);
    EntityOps::ClearSelected(adr);
}

void RawScale(Adresa adr, const Osy& Base, Extended Scale) {
    // The namespace is spelled out because the parameter Scale hides the function of the same
    // name.
    TEnPoint::Scale(adr, Base, Scale);
    Draw(adr, EntityStyle::FormCanvas());
}

void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& /*Adr*/) {
    Pos(adr) = EntityOps::NpropScaledPoint(Pos(adr), Base, Scale);
    EntityOps::ClearSelected(adr);
}

void RawNpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& Adr) {
    NpropScale(adr, Base, Scale, Adr);
    Draw(adr, EntityStyle::FormCanvas());
}

void Mirror(Adresa adr, const Osy& P1, const Osy& P2) {
    Pos(adr) = EntityOps::MirroredPoint(Pos(adr), P1, P2);
    EntityOps::ClearSelected(adr);
}

void RawMirror(Adresa adr, const Osy& P1, const Osy& P2) {
    Mirror(adr, P1, P2);
    RawDraw(adr, EntityStyle::FormCanvas());
}

Adresa Offset(Adresa adr, bool TgIn, bool TgOut, Extended Dist, Extended TgPolomer,
              Extended TgUhel) {
    const Osy C = Pos(adr);
    Adresa circleFirst = nullptr;
    Adresa circleLast = nullptr;
    TEnPline::CircleAdd(C, Dist, Glob.LayerDraw, circleFirst, circleLast);
    Adresa circle = circleFirst;
    if (circle == nullptr) {
        return nullptr;
    }
    if (TgIn || TgOut) {
        // Either lead alone still makes one path: the build is finished in every case, so the
        // shared buffer is left idle.
        const Osy S{C.x + Dist, C.y};
        // L is the centre of both lead arcs, one lead radius outside S. With C at (0,0), Dist 10,
        // TgPolomer 4 and TgUhel Pi/2, S is (10,0) and L is (14,0); the lead-in runs from (14,-4)
        // to S and the lead-out from S to (14,4).
        const Osy L{C.x + Dist + TgPolomer, C.y};
        if (TgIn) {
            PlineBegin(PolarOsy(L, TgPolomer, Pi + TgUhel));
            PlineAddVertex(S, Epsilon, -TgUhel);
        } else {
            PlineBegin(S);
        }
        PlineAddVertices(AsPline(circle)->V, 0, AsPline(circle)->V.size(), Epsilon);
        if (TgOut) {
            PlineAddVertex(PolarOsy(L, TgPolomer, Pi - TgUhel), Epsilon, -TgUhel);
        }
        // The circle's vertices are already in the buffer, so its record can go before PlineEnd
        // puts the finished path in the same local list.
        ListFree(circleFirst, circleLast);
        circle = PlineEnd(Glob.LayerDraw, circleFirst, circleLast);
        ListRemove(circle, circleFirst, circleLast);
    }
    if (circle != nullptr) {
        circle->SavedFlags = 0;
    }
    return circle;
}

} // namespace TEnPoint
