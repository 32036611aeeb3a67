/*
 * Draws a polyline, turns it into a screen polygon and tests it against a selection box, in each
 * case walking the vertices from Start. A vertex holds only its end point and angle, so the walks
 * carry the previous point in q and pick straight or arc handling by IsStraight. Drawing updates
 * TMainVars.LastPos, while GetPoints fills the TMainVars.PolyPoints entry at PolyIndex and then
 * moves the index on.
 */
#include "mainwin/ViewMap.h"
#include "mainwin/ViewPrim.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/UniPline.h"

#include <cmath>
#include <string>

namespace {

using EntityStyle::TSegmentStyle;

// The entry of Glob.Direct that shows a polyline's direction state.
int DirEntryOf(std::uint8_t dirFlags) {
    // Other flag bits are masked off first. Clockwise without closed is not a turning direction
    // here but the code for a self-crossing polyline.
    switch (dirFlags & (DirClosed | DirClockwise)) {
    case DirClosed:
        return EntityStyle::DirLeftTurning;
    case DirClosed | DirClockwise:
        return EntityStyle::DirRightTurning;
    case DirClockwise:
        return EntityStyle::DirSelfCrossing;
    default:
        return EntityStyle::DirOpen;
    }
}

void DrawPieces(const TPlineRec& p, Canvas& Canv, const TSegmentStyle& st) {
    DrawPolylinePieces(p.Start, p.V, Canv, st.Width, st.Opac);
}

// The order number stands at the midpoint of the first segment.
Osy NumberRef(const TPlineRec& p) {
    if (p.V.empty()) {
        return p.Start;
    }
    Osy m;
    ArcMidPoint(p.Start, p.V[0].P, p.V[0].Angle, m);
    return m;
}

void FinishDraw(Adresa adr, Canvas& Canv, bool Raw) {
    // LastPos is left at the polyline's end point, in raw drawing too.
    TMainVars.LastPos = TEnPline::EndPt(adr);
    EntityStyle::DrawOrderNumber(Canv, adr, NumberRef(*AsPline(adr)), Raw);
}

// Cnt is reset from the array on every append, so points added through here keep the two equal.
void AddScreenPoint(RPolyPoints& pp, const Osy& P) {
    pp.PtArr.push_back(WorldToPixel(P));
    pp.Cnt = static_cast<int>(pp.PtArr.size());
}

// Chords of an arc of radius R so that none lies farther than GetPointsTol from the arc.
long long PolygonChords(Extended R, Extended Alfa) {
    // Also keeps R = 0 out of the division below.
    if (R <= TEnPline::GetPointsTol) {
        return 1;
    }
    const Extended perChord = 2 * std::acos((R - TEnPline::GetPointsTol) / R);
    // The angle is signed, so fabs keeps the count positive for either turning sense.
    return static_cast<long long>(std::ceil(std::fabs(Alfa / perChord)));
}

bool StraightHit(const Osy& Min, const Osy& Max, const Osy& Q, const Osy& P, bool Window) {
    Osy pl, pb, pr, pt;
    bool cl = false, cb = false, cr = false, ct = false, qIn = false, pIn = false;
    ClipSegmentToWindow(Min, Max, Q, P, pl, pb, pr, pt, cl, cb, cr, ct, qIn, pIn);
    // The box is convex, so both ends inside put the whole segment inside. A crossing test also
    // accepts a segment that merely cuts a side.
    return Window ? qIn && pIn : qIn || pIn || cl || cb || cr || ct;
}

bool ArcInside(const Osy& Min, const Osy& Max, const Osy& Q, const TVertex& v) {
    Osy lo;
    Osy hi;
    ArcEnvelope(Q, v.P, v.Angle, lo, hi);
    // An envelope that just touches the box edge still counts as inside.
    return !(lo.x < Min.x || lo.y < Min.y || hi.x > Max.x || hi.y > Max.y);
}

bool ArcTouches(const Osy& Min, const Osy& Max, const Osy& Q, const TVertex& v) {
    // With the start outside, an arc can enter the box only through a side, so the four side tests
    // below settle the rest, including an end point inside.
    if (EntityOps::InBox(Q, Min, Max)) {
        return true;
    }
    const Osy sides[4][2] = {{{Min.x, Min.y}, {Max.x, Min.y}},
                             {{Min.x, Max.y}, {Max.x, Max.y}},
                             {{Min.x, Min.y}, {Min.x, Max.y}},
                             {{Max.x, Min.y}, {Max.x, Max.y}}};
    for (const auto& side : sides) {
        Osy i1;
        Osy i2;
        if (IntersectArcLine(side[0], side[1], Q, v.P, v.Angle, i1, i2) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace TEnPline {

void Draw(Adresa adr, Canvas& Canv) {
    if (adr == nullptr || !EntityStyle::Drawn(adr)) {
        return;
    }
    const TPlineRec& p = *AsPline(adr);
    const int color = EntityStyle::EntityColor(adr, DirEntryOf(p.DirFlags));
    // BeginDraw is evaluated as an argument, so it has run before the first piece is drawn.
    DrawPieces(p, Canv, EntityStyle::BeginDraw(adr, Canv, color, p.Start));
    FinishDraw(adr, Canv, false);
}

void RawDraw(Adresa adr, Canvas& Canv) {
    if (adr == nullptr || !EntityStyle::Drawn(adr)) {
        return;
    }
    const TPlineRec& p = *AsPline(adr);
    EntityStyle::DrawStartDot(Canv, p.Start, true);
    DrawPieces(p, Canv, EntityStyle::RawStyle());
    FinishDraw(adr, Canv, true);
}

// The polygon is complete in its own entry; nothing is prepared beyond it, so the array is
// never written past its end whatever the operation's parent count.
void GetPoints(Adresa A, int /*OpIndex*/) {
    if (A == nullptr) {
        return;
    }
    std::vector<RPolyPoints>& all = TMainVars.PolyPoints;
    const auto index = static_cast<std::size_t>(TMainVars.PolyIndex);
    // Grows the array to hold this entry and drops entries after it. The reference is taken only
    // afterwards, since resizing may move the elements. PolyIndex must not be negative.
    all.resize(index + 1);
    RPolyPoints& pp = all[index];
    pp = RPolyPoints{};
    const TPlineRec& p = *AsPline(A);
    AddScreenPoint(pp, p.Start);
    Osy q = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            AddScreenPoint(pp, v.P);
        } else {
            Osy c;
            Extended r = 0;
            ArcCenter(q, v.P, v.Angle, c, r);
            const Extended a0 = ArcStartAngle(q, v.P, v.Angle);
            const long long n = PolygonChords(r, v.Angle);
            // Starts at 1 because the previous piece already added the arc's start; at i = n, t is
            // exactly 1 and the arc's end is reached. The signed angle makes the points follow the
            // arc's own direction.
            for (long long i = 1; i <= n; ++i) {
                const Extended t = static_cast<Extended>(i) / static_cast<Extended>(n);
                AddScreenPoint(pp, PolarOsy(c, r, a0 + t * v.Angle));
            }
        }
        q = v.P;
    }
    ++TMainVars.PolyIndex;
}

// The address must not be null: unlike the drawing routines, this reads it unchecked.
bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (!EntityStyle::LayerShown(adr->Layer)) {
        return false;
    }
    const TPlineRec& p = *AsPline(adr);
    Osy q = p.Start;
    for (const TVertex& v : p.V) {
        const bool hit = IsStraight(v.Angle) ? StraightHit(Min, Max, q, v.P, Window)
                         : Window            ? ArcInside(Min, Max, q, v)
                                             : ArcTouches(Min, Max, q, v);
        if (hit != Window) {
            return hit; // a piece outside ends a window test, a piece hit ends a crossing one
        }
        q = v.P;
    }
    // Reached when no piece decided: for a window test all were inside, for a crossing test none
    // was hit.
    return Window;
}

bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window) {
    if (!EntityStyle::LayerShown(adr->Layer)) {
        return false; // also when its selected bit is set: a hidden entity is not selectable
    }
    // RawSelect only reports the hit; the selection change is left to ToggleOnHit, which receives
    // Draw as its drawing routine.
    return ToggleOnHit(adr, RawSelect(adr, Min, Max, Window), Draw);
}

} // namespace TEnPline
