/*
 * Builds polylines, transforms them in place and measures them. A record holds a start point and
 * vertices, each giving the end of its segment and the signed included angle of the arc that leads
 * there, with 0 for a straight one, so the start of a segment comes from the vertex before it.
 * Lines, arcs, circles and rectangles reach the caller's list through one helper. Moving,
 * rotating, even scaling and mirroring map the points, while unequal scaling rebuilds the
 * vertices, because an arc does not stay circular under it. The Raw forms run the plain transform
 * first and then draw the result.
 */
#include "model/UniPline.h"

#include "mainwin/FormState.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/SegIndex.h"
#include "model/UniLog.h"

#include <algorithm>
#include <cmath>

namespace {

// Most pieces one arc is split into by a non-proportional scale: factors of very different size
// would otherwise ask for millions of pieces.
constexpr long long MaxNpropPieces = 4096;

constexpr const char* NpropScaleFactorErr = "Err:NpropScale: scale factors must be above 0";

// Included angle of the arc through Q, M and P, where M is the arc's midpoint: the angle at Q
// between the chord and the way to M is a quarter of the arc's sweep. Sign from Sign.
Extended ArcAngleThrough(const Osy& Q, const Osy& M, const Osy& P, Extended Sign) {
    // The law of cosines gives the angle at Q. For the half circle (1,0), (0,1), (-1,0) the sides
    // are a = 2 and b = c = 1.414, so cosQ = 0.707, the angle is pi/4 and four times that is the
    // sweep pi.
    const Extended a = Dist(Q, P);
    const Extended b = Dist(Q, M);
    const Extended c = Dist(M, P);
    // With Q on P or on M there is no angle to measure and the division below would be by nearly
    // 0; the value passed as Sign comes back whole, so NpropArcAngle then keeps the arc's old
    // angle.
    if (a <= Epsilon || b <= Epsilon) {
        return Sign;
    }
    // Rounding can push the quotient just past 1 for a very flat arc, and acos would then return
    // NaN.
    const Extended cosQ = std::clamp((b * b + a * a - c * c) / (2 * a * b), -1.0L, 1.0L);
    const Extended alfa = 4 * std::acos(cosQ);
    return Sign < 0 ? -alfa : alfa;
}

// Leaves the included angles alone, which is right only for maps that keep shape and turning
// sense. Mirror therefore negates the angles itself, and NpropScale does not use this.
template <class F>
void MapPoints(TPlineRec& p, F map) {
    p.Start = map(p.Start);
    for (TVertex& v : p.V) {
        v.P = map(v.P);
    }
}

// Min and Max must already hold a real point, since they only ever grow from there.
void Widen(Osy& Min, Osy& Max, const Osy& P) {
    if (P.x < Min.x) {
        Min.x = P.x;
    }
    if (P.x > Max.x) {
        Max.x = P.x;
    }
    if (P.y < Min.y) {
        Min.y = P.y;
    }
    if (P.y > Max.y) {
        Max.y = P.y;
    }
}

// The list ends in StartAdr and EndAdr are references because appending may change them.
Adresa AppendNew(std::uint8_t Layer, const Osy& S, std::vector<TVertex> v, std::uint8_t dirFlags,
                 Adresa& StartAdr, Adresa& EndAdr) {
    Adresa a = EntNewPline(Layer, S, std::move(v));
    AsPline(a)->DirFlags = dirFlags;
    ListAppend(a, StartAdr, EndAdr);
    return a;
}

} // namespace

namespace TEnPline {

Osy SegmentStart(const TPlineRec& p, TSegRef k) {
    // Vertices store only segment ends, so segment 0 needs the record's Start. k must not exceed
    // the number of vertices.
    return k == 0 ? p.Start : p.V[k - 1].P;
}

// A polyline without segments counts as keeping them all.
bool KeepsEveryVertex(const TPlineRec& p) {
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        if (SamePoint(SegmentStart(p, k), p.V[k].P)) {
            return false;
        }
    }
    return true;
}

Extended SegmentLength(const Osy& Q, const TVertex& v) {
    if (IsStraight(v.Angle)) {
        return Dist(Q, v.P);
    }
    // An arc's length is its sweep times its radius: a quarter arc of radius 10 measures 1.5708 *
    // 10 = 15.708. The sign of the angle gives only the direction, hence fabs.
    Osy c;
    Extended r = 0;
    ArcCenter(Q, v.P, v.Angle, c, r);
    return std::fabs(v.Angle) * r;
}

// ---- Pieces shared with the 3-D polyline ----------------------------------------------------

bool NpropScaleValid(const Osy& Scale) {
    // A NaN factor fails this comparison too and is refused like 0 or a negative one.
    if (Scale.x > 0 && Scale.y > 0) {
        return true;
    }
    LogAdd(NpropScaleFactorErr);
    return false;
}

// Both factors must have passed NpropScaleValid, or the division could be by 0. Factors 2 and 1
// give k = 0.5 and a limit of pi/8; equal factors give pi/4.
Extended NpropMaxSweep(const Osy& Scale) {
    const Extended k = Scale.y > Scale.x ? Scale.x / Scale.y : Scale.y / Scale.x;
    return k * Pi / 4;
}

std::vector<Osy> ArcPieceEnds(const Osy& Q, const Osy& P, Extended Alfa, Extended MaxSweep) {
    if (!(std::fabs(Alfa) > MaxSweep)) {
        return {P};
    }
    // The cap is tested before rounding, so a huge quotient never reaches the conversion to an
    // integer. A quarter arc with a limit of pi/8 gives (pi/2) / (pi/8) = 4 pieces. Rounding goes
    // to the nearest count, so a quotient of 4.4 also gives 4, each piece then sweeping a little
    // more than MaxSweep.
    const Extended wanted = std::fabs(Alfa) / MaxSweep;
    const long long n =
        wanted >= MaxNpropPieces ? MaxNpropPieces : std::max(1LL, RoundHalfEven(wanted));
    const Extended step = Alfa / static_cast<Extended>(n);
    Osy c;
    Extended r = 0;
    ArcCenter(Q, P, Alfa, c, r);
    const Extended a0 = ArcStartAngle(Q, P, Alfa);
    std::vector<Osy> ends;
    ends.reserve(static_cast<std::size_t>(n));
    // Only the n - 1 inner ends are computed; step carries the sign of Alfa, so they run in the
    // arc's own direction.
    for (long long i = 1; i < n; ++i) {
        ends.push_back(PolarOsy(c, r, a0 + static_cast<Extended>(i) * step));
    }
    ends.push_back(P);
    return ends;
}

Extended NpropArcAngle(const Osy& Q, const Osy& P, Extended Alfa, const Osy& Base,
                       const Osy& Scale) {
    // The midpoint is taken on the unscaled arc and scaled with the ends, so it lies on the
    // ellipse. It is the middle of the new arc only approximately when the factors differ, which
    // is why the pieces must be short.
    Osy m;
    ArcMidPoint(Q, P, Alfa, m);
    return ArcAngleThrough(EntityOps::NpropScaledPoint(Q, Base, Scale),
                           EntityOps::NpropScaledPoint(m, Base, Scale),
                           EntityOps::NpropScaledPoint(P, Base, Scale), Alfa);
}

bool ToggleOnHit(Adresa adr, bool Hit, void (*Redraw)(Adresa, Canvas&)) {
    // The bit is toggled before the redraw, so Redraw already sees the new state. A miss changes
    // nothing and just reports the present state.
    if (Hit) {
        EntityOps::ToggleSelected(adr);
        Redraw(adr, EntityStyle::FormCanvas());
        if (MainForm.Debug) {
            MainForm.MemoDebugOps.push_back(AdrText(adr));
        }
    }
    return EntityOps::IsSelected(adr);
}

// ---- Construction -------------------------------------------------------------------------

Adresa LineAdd(const Osy& S, const Osy& E, std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr) {
    return ArcAdd(S, E, 0, Layer, StartAdr, EndAdr);
}

Adresa ArcAdd(const Osy& S, const Osy& E, Extended Alfa, std::uint8_t Layer, Adresa& StartAdr,
              Adresa& EndAdr) {
    // Coincident ends leave an arc without a chord, from which its centre could not be found.
    if (SamePoint(S, E)) {
        return nullptr;
    }
    return AppendNew(Layer, S, {{Alfa, E}}, 0, StartAdr, EndAdr);
}

Adresa CircleAdd(const Osy& C, Extended R, std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr) {
    // Written as a negation so that a NaN radius is refused as well.
    if (!(R > Epsilon)) {
        return nullptr;
    }
    // The same point serves as start and as last vertex, so the outline closes exactly. The four
    // positive quarter turns add up to 2pi, the sum IsCircle looks for.
    const Osy e{C.x + R, C.y};
    return AppendNew(
        Layer, e,
        {{HalfPi, {C.x, C.y + R}}, {HalfPi, {C.x - R, C.y}}, {HalfPi, {C.x, C.y - R}}, {HalfPi, e}},
        DirClosed, StartAdr, EndAdr);
}

Adresa RectangleAdd(const Osy& S, const Osy& E, std::uint8_t Layer, Adresa& StartAdr,
                    Adresa& EndAdr) {
    if (!(std::fabs(S.x - E.x) > Epsilon) || !(std::fabs(S.y - E.y) > Epsilon)) {
        return nullptr;
    }
    // The turning direction depends on how the corners lie: S = (0,0), E = (4,3) runs
    // counter-clockwise, S = (0,3), E = (4,0) clockwise. The flags therefore start at 0 and
    // FindDir sets them from the finished record.
    Adresa a = AppendNew(Layer, S, {{0, {E.x, S.y}}, {0, E}, {0, {S.x, E.y}}, {0, S}}, 0, StartAdr,
                         EndAdr);
    FindDir(a);
    return a;
}

// ---- Transforms ---------------------------------------------------------------------------

void Move(Adresa adr, const Osy& Rel) {
    EntityOps::ClearSelected(adr);
    MapPoints(*AsPline(adr), [&](const Osy& P) { return Osy{P.x + Rel.x, P.y + Rel.y}; });
}

void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr) {
    // Cleared before cloning, so the copy starts unselected too.
    EntityOps::ClearSelected(adr);
    Adresa c = EntClone(adr);
    c->SavedFlags = 0;
    MapPoints(*AsPline(c), [&](const Osy& P) { return Osy{P.x + Rel.x, P.y + Rel.y}; });
    ListAppend(c, StartAdr, EndAdr);
}

void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    // Nothing is cleared here: a selected source gives a selected copy.
    ListAppend(EntClone(adr), StartAdr, EndAdr);
}

void Rotate(Adresa adr, const Osy& Base, Extended Angle) {
    EntityOps::ClearSelected(adr);
    MapPoints(*AsPline(adr), [&](const Osy& P) { return EntityOps::RotatedPoint(P, Base, Angle); });
}

void Scale(Adresa adr, const Osy& Base, Extended Scale) {
    EntityOps::ClearSelected(adr);
    MapPoints(*AsPline(adr), [&](const Osy& P) { return EntityOps::ScaledPoint(P, Base, Scale); });
}

void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& /*StartAdr*/,
                Adresa& /*EndAdr*/, bool /*Draw*/, Adresa& Adr) {
    // Set before the check, so the caller has a usable record even when the factors are refused.
    Adr = adr;
    if (!NpropScaleValid(Scale)) {
        return;
    }
    EntityOps::ClearSelected(adr);
    TPlineRec& p = *AsPline(adr);
    const Extended maxSweep = NpropMaxSweep(Scale);
    // The record keeps its address: the rebuilt vertices replace the old ones in place, so
    // references held elsewhere (operations, highlights) stay valid.
    std::vector<TVertex> out;
    out.reserve(p.V.size());
    // q walks the unscaled points: arcs are cut in the old geometry and points are scaled only as
    // they are written out.
    Osy q = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            out.push_back({0, EntityOps::NpropScaledPoint(v.P, Base, Scale)});
            q = v.P;
            continue;
        }
        const std::vector<Osy> ends = ArcPieceEnds(q, v.P, v.Angle, maxSweep);
        // Must match the step ArcPieceEnds used, hence the division by the number of ends it
        // returned. With factors 2 and 1 a quarter arc becomes four pieces of pi/8, each then
        // given its own new angle.
        const Extended step = v.Angle / static_cast<Extended>(ends.size());
        for (const Osy& e : ends) {
            out.push_back({NpropArcAngle(q, e, step, Base, Scale),
                           EntityOps::NpropScaledPoint(e, Base, Scale)});
            q = e;
        }
    }
    // The direction flags stay as they are, since two positive factors cannot reverse the turning
    // sense.
    p.Start = EntityOps::NpropScaledPoint(p.Start, Base, Scale);
    // Splitting an arc shifts the numbers of the segments after it, so a segment index taken
    // before the scale may name another segment now.
    p.V = std::move(out);
}

void RawNpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                   Adresa& Adr) {
    // A refused scale still leaves Adr set, so the unchanged polyline is drawn.
    NpropScale(adr, Base, Scale, StartAdr, EndAdr, false, Adr);
    Draw(Adr, EntityStyle::FormCanvas());
}

void Mirror(Adresa adr, const Osy& P1, const Osy& P2) {
    EntityOps::ClearSelected(adr);
    TPlineRec& p = *AsPline(adr);
    MapPoints(p, [&](const Osy& P) { return EntityOps::MirroredPoint(P, P1, P2); });
    // Reflection reverses the sense of each arc; with the old sign it would bulge to the other
    // side of its chord.
    for (TVertex& v : p.V) {
        v.Angle = -v.Angle;
    }
    // A mirror image turns the other way: a closed outline's clockwise bit must follow, or
    // everything that reads the direction (offsets, inside tests) would work on the wrong side.
    if ((p.DirFlags & DirClosed) != 0) {
        p.DirFlags ^= DirClockwise;
    }
}

void RawMove(Adresa adr, const Osy& Rel) {
    const std::uint8_t flags = adr->Flags;
    Move(adr, Rel);
    adr->Flags = flags; // the preview keeps the selection
    Draw(adr, EntityStyle::FormCanvas());
}

void RawRotate(Adresa adr, const Osy& Base, Extended Angle) {
    // Unlike RawMove, this does not restore the flags, so the polyline is left unselected.
    Rotate(adr, Base, Angle);
    RawDraw(adr, EntityStyle::FormCanvas());
}

void RawScale(Adresa adr, const Osy& Base, Extended Scale) {
    // Qualified because the parameter Scale hides the function of that name.
    TEnPline::Scale(adr, Base, Scale);
    Draw(adr, EntityStyle::FormCanvas());
}

void RawMirror(Adresa adr, const Osy& P1, const Osy& P2) {
    Mirror(adr, P1, P2);
    RawDraw(adr, EntityStyle::FormCanvas());
}

void ChangeDir(Adresa adr) {
    TPlineRec& p = *AsPline(adr);
    if (!p.V.empty()) {
        std::vector<TVertex> rev;
        rev.reserve(p.V.size());
        // Walked from the back, each segment ends at its old start and turns the other way. Start
        // A with (a1, B), (a2, C) becomes start C with (-a2, B), (-a1, A).
        for (std::size_t k = p.V.size(); k-- > 0;) {
            rev.push_back({-p.V[k].Angle, SegmentStart(p, k)});
        }
        // Start may change only after the loop, which still reads the old one as the end of the
        // last reversed segment.
        p.Start = p.V.back().P;
        p.V = std::move(rev);
    }
    EntityOps::ClearSelected(adr);
    if ((p.DirFlags & DirClosed) != 0) {
        p.DirFlags ^= DirClockwise;
    }
}

void Explode(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    const TPlineRec& p = *AsPline(adr);
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        // The pieces take over the layer but no direction flags, as a single segment is not a
        // closed outline.
        AppendNew(p.Layer, SegmentStart(p, k), {p.V[k]}, 0, StartAdr, EndAdr);
    }
    // Deleted last because p refers into this record.
    EntDelete(adr, StartAdr, EndAdr);
}

Adresa AppendPlineRecord(Adresa& A1, Adresa& A2, Adresa& StartAdr, Adresa& EndAdr) {
    // Without this test the record would be appended to itself and then deleted.
    if (A1 == A2) {
        return A1;
    }
    std::vector<TVertex>& v1 = AsPline(A1)->V;
    const std::vector<TVertex>& v2 = AsPline(A2)->V;
    // A2's own start point is dropped, so its first segment now begins wherever A1 ends; a gap
    // would silently change that segment's shape. A1's direction flags are not recomputed, even
    // when the join brings it back to its start.
    v1.insert(v1.end(), v2.begin(), v2.end());
    EntDelete(A2, StartAdr, EndAdr);
    A2 = nullptr;
    return A1;
}

// ---- Measures -----------------------------------------------------------------------------

Osy StartPt(Adresa A) {
    return AsPline(A)->Start;
}

Osy EndPt(Adresa A) {
    const TPlineRec& p = *AsPline(A);
    // Without segments the polyline is just its start point.
    return p.V.empty() ? p.Start : p.V.back().P;
}

Extended TanStart(Adresa A) {
    const TPlineRec& p = *AsPline(A);
    if (p.V.empty()) {
        return 0;
    }
    // An arc's tangent at its start lies half the sweep before the chord's direction, and at its
    // end half the sweep after it. The quarter arc from (1,0) to (0,1) has a chord at 3pi/4, so it
    // leaves at pi/2 and arrives at pi.
    return NormalizedAngle(DirAngle(p.Start, p.V[0].P) - p.V[0].Angle / 2);
}

Extended TanEnd(Adresa A) {
    const TPlineRec& p = *AsPline(A);
    if (p.V.empty()) {
        return 0;
    }
    const std::size_t n = p.V.size() - 1;
    return NormalizedAngle(DirAngle(SegmentStart(p, n), p.V[n].P) + p.V[n].Angle / 2);
}

namespace {

// The envelope of the polyline, the box of its arc segment k (from Q to V) given by ArcBox.
template <class TArcBox>
void EnvelopeWith(const TPlineRec& p, Osy& Min, Osy& Max, const TArcBox& ArcBox) {
    // Starting from a real point gives Widen valid limits, and a polyline without segments a box
    // of zero size.
    Min = Max = p.Start;
    Osy q = p.Start;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const TVertex& v = p.V[k];
        if (IsStraight(v.Angle)) {
            Widen(Min, Max, v.P);
        } else {
            Osy lo;
            Osy hi;
            // Called once for each arc, in segment order; EnvelopeOfPiece relies on this for the
            // order of Others.
            ArcBox(k, q, v, lo, hi);
            Widen(Min, Max, lo);
            Widen(Min, Max, hi);
        }
        q = v.P;
    }
}

} // namespace

void Envelope(Adresa adr, Osy& Min, Osy& Max) {
    EnvelopeWith(*AsPline(adr), Min, Max,
                 [](std::size_t, const Osy& Q, const TVertex& V, Osy& Lo, Osy& Hi) {
                     ArcEnvelope(Q, V.P, V.Angle, Lo, Hi);
                 });
}

// Segs must be numbered like the polyline's own vertices and hold prepared arc geometry for each
// arc; the index is not checked.
void EnvelopePrepared(Adresa adr, const std::vector<TSegment>& Segs, Osy& Min, Osy& Max) {
    EnvelopeWith(*AsPline(adr), Min, Max,
                 [&Segs](std::size_t k, const Osy& Q, const TVertex& V, Osy& Lo, Osy& Hi) {
                     ArcEnvelopeOf(Q, V.P, V.Angle, Segs[k].Arc(), Lo, Hi);
                 });
}

// Takes each arc's geometry from the cheapest source that fits: segment Offset + k of Whole, then
// a match in Known, then a fresh computation. Others receives, in segment order, the geometry of
// just those arcs that Whole did not supply, added after what it already holds.
void EnvelopeOfPiece(Adresa adr, const std::vector<TSegment>& Whole, std::size_t Offset,
                     std::vector<TArcGeom>& Others, Osy& Min, Osy& Max,
                     std::span<const TKnownArc> Known) {
    const auto known = [&Known](const Osy& Q, const TVertex& V) -> const TKnownArc* {
        for (const TKnownArc& a : Known) {
            // Compared bit for bit rather than within Epsilon, so stored geometry is reused only
            // for exactly the same input.
            if (SameBits(a.A, Q) && SameBits(a.B, V.P) && SameBits(a.Alfa, V.Angle)) {
                return &a;
            }
        }
        return nullptr;
    };
    EnvelopeWith(*AsPline(adr), Min, Max,
                 [&](std::size_t k, const Osy& Q, const TVertex& V, Osy& Lo, Osy& Hi) {
                     // The first test keeps the unsigned subtraction from wrapping. With 10
                     // segments in Whole and Offset 7, k may be 0 to 2. IsPreparedFrom then
                     // confirms that the segment is really the same, as a cut changes the one it
                     // falls on.
                     if (Offset < Whole.size() && k < Whole.size() - Offset &&
                         IsPreparedFrom(Whole[Offset + k], Q, V.P, V.Angle)) {
                         ArcEnvelopeOf(Q, V.P, V.Angle, Whole[Offset + k].Arc(), Lo, Hi);
                     } else {
                         const TKnownArc* a = known(Q, V);
                         Others.push_back(a != nullptr ? a->Geom : ArcGeomOf(Q, V.P, V.Angle));
                         ArcEnvelopeOf(Q, V.P, V.Angle, Others.back(), Lo, Hi);
                     }
                 });
}

Extended Length(Adresa adr) {
    const TPlineRec& p = *AsPline(adr);
    Extended l = 0;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        l += SegmentLength(SegmentStart(p, k), p.V[k]);
    }
    return l;
}

Extended FirstLength(Adresa adr) {
    const TPlineRec& p = *AsPline(adr);
    return p.V.empty() ? 0 : SegmentLength(p.Start, p.V[0]);
}

bool IsCircle(Adresa adr, Osy& C, Extended& R) {
    // Zeroed first, so a refusal before the first arc is measured leaves no stale values.
    C = {0, 0};
    R = 0;
    if (adr == nullptr || adr->Kind != ekPline) {
        return false;
    }
    const TPlineRec& p = *AsPline(adr);
    if ((p.DirFlags & DirClosed) == 0 || p.V.empty()) {
        return false;
    }
    Extended sum = 0;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const TVertex& v = p.V[k];
        if (IsStraight(v.Angle)) {
            return false;
        }
        Osy c;
        Extended r = 0;
        ArcCenter(SegmentStart(p, k), v.P, v.Angle, c, r);
        if (k == 0) {
            C = c;
            R = r;
        } else if (std::fabs(r - R) > Epsilon || !SamePoint(c, C)) {
            return false;
        }
        sum += v.Angle;
    }
    // The sum is signed: arcs that run forth and back cancel out, and two full turns give 4pi, so
    // both are refused. The outer fabs accepts a circle of either direction.
    return std::fabs(std::fabs(sum) - TwoPi) <= Epsilon;
}

} // namespace TEnPline
