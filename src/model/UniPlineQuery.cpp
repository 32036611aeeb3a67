#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"

#include <cmath>

namespace {

using TEnPline::SegmentStart;

// Starting value of the nearest-distance searches: farther than anything in a drawing.
constexpr Extended FarDistance = 1000000;

// Nearest point F of the segment Q -> v to Pt (on its line or circle) and its distance; true
// when F lies within the segment.
bool ProjectToSegment(const Osy& Pt, const Osy& Q, const TVertex& v, Extended& D, Osy& F) {
    return IsStraight(v.Angle) ? ProjectToLine(Pt, Q, v.P, D, F)
                               : ProjectToArc(Pt, Q, v.P, v.Angle, D, F);
}

// The part of the arc Q -> v from its start to the direction Dir seen from its centre, as a
// signed sweep of at most the arc's own. A direction just before the start (round-off) counts
// as the start rather than as nearly a full turn: within Epsilon of angle, but no more than
// Epsilon of length along the arc, or a cut a few millimetres along an arc of a hundred
// kilometres would lose its sweep, and the rest of a nearly full arc its length.
Extended SweepTo(const Osy& Q, const TVertex& v, Extended Dir, Extended R) {
    const Extended d = Dir - ArcStartAngle(Q, v.P, v.Angle);
    const Extended snap = R > 1 ? Epsilon / R : Epsilon;
    return std::fabs(d) < snap ? 0 : SweepWithin(d, v.Angle);
}

Osy ArcCentre(const Osy& Q, const TVertex& v, Extended& R) {
    Osy c;
    ArcCenter(Q, v.P, v.Angle, c, R);
    return c;
}

// The signed sweep of the arc Q -> v up to Pt, which lies on it.
Extended SweepToPoint(const Osy& Q, const TVertex& v, const Osy& Pt) {
    Extended r = 0;
    const Osy c = ArcCentre(Q, v, r);
    return SweepTo(Q, v, DirAngle(c, Pt), r);
}

// A turn brought into [-pi, pi].
Extended Turn(Extended t) {
    if (t > Pi) {
        t -= TwoPi;
    }
    if (t < -Pi) {
        t += TwoPi;
    }
    return t;
}

void AddVertices(const std::vector<TVertex>& v, std::size_t from, std::size_t to) {
    PlineAddVertices(v, from, to, Epsilon);
}

// Ends the build as a piece on Layer in the list; a piece without a segment is dropped again.
void EndPiece(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr) {
    Adresa piece = PlineEnd(Layer, StartAdr, EndAdr);
    if (piece != nullptr && piece->Kind != ekPline) {
        EntDelete(piece, StartAdr, EndAdr);
    }
}

// Takes rec out of its own scratch list and frees what else the list holds.
Adresa KeepOnly(Adresa rec, Adresa& First, Adresa& Last) {
    ListRemove(rec, First, Last);
    ListFree(First, Last);
    return rec;
}

// The closed outline of adr (its first vertex at index j) walked from vertex j round to it. The
// outline and its direction stay what they were, so its direction state is kept.
Adresa RebuiltFromVertex(const TPlineRec& p, std::size_t j) {
    PlineBegin(p.V[j].P);
    AddVertices(p.V, j + 1, p.V.size());
    AddVertices(p.V, 0, j + 1);
    Adresa first = nullptr;
    Adresa last = nullptr;
    return KeepOnly(PlineEndWithDir(p.Layer, p.DirFlags, first, last), first, last);
}

// The closed outline cut at the point of its outline nearest to Pos, walked from there.
Adresa RebuiltFromNearest(Adresa adr, const Osy& Pos) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnPline::CopyIdent(adr, first, last);
    Adresa copy = first;
    TSegRef seg = 0;
    TEnPline::DistPoint(copy, Pos, seg);
    const TPlineRec& c = *AsPline(copy);
    Extended d = 0;
    Osy f;
    if (c.V.empty() || !ProjectToSegment(Pos, SegmentStart(c, seg), c.V[seg], d, f)) {
        ListFree(first, last);
        return nullptr;
    }
    TEnPline::BreakPlineOnPoint(f, copy, seg, first, last);
    if (first == nullptr) {
        return nullptr;
    }
    if (first == last) {
        TEnPline::FindDir(first);
        return KeepOnly(first, first, last);
    }
    // The same closed outline, only cut elsewhere: its direction state holds.
    const std::uint8_t dir = AsPline(adr)->DirFlags;
    const TPlineRec& head = *AsPline(first);
    const TPlineRec& tail = *AsPline(first->Next);
    PlineBegin(tail.Start);
    AddVertices(tail.V, 0, tail.V.size());
    AddVertices(head.V, 0, head.V.size());
    ListFree(first, last);
    return KeepOnly(PlineEndWithDir(adr->Layer, dir, first, last), first, last);
}

} // namespace

namespace TEnPline {

Extended DistOnPline(Adresa adr, TSegRef AdrPt, const Osy& Pt) {
    const TPlineRec& p = *AsPline(adr);
    Extended l = 0;
    for (TSegRef k = 0; k < AdrPt && k < p.V.size(); ++k) {
        l += SegmentLength(SegmentStart(p, k), p.V[k]);
    }
    if (AdrPt >= p.V.size()) {
        return l;
    }
    const Osy q = SegmentStart(p, AdrPt);
    const TVertex& v = p.V[AdrPt];
    if (IsStraight(v.Angle)) {
        return l + Dist(q, Pt);
    }
    Extended r = 0;
    ArcCentre(q, v, r);
    return l + std::fabs(SweepToPoint(q, v, Pt)) * r;
}

Extended DistSegment(const TPlineRec& p, TSegRef k, const Osy& Pt) {
    Extended d = 0;
    Osy f;
    const Osy q = SegmentStart(p, k);
    if (ProjectToSegment(Pt, q, p.V[k], d, f)) {
        return d;
    }
    return std::min(Dist(q, Pt), Dist(p.V[k].P, Pt));
}

Extended DistPoint(Adresa adr, const Osy& Pt, TSegRef& AdrSect) {
    const TPlineRec& p = *AsPline(adr);
    const bool closed = (p.DirFlags & DirClosed) != 0;
    Extended best = closed ? FarDistance : Dist(p.Start, Pt);
    Extended bestEnds = FarDistance;
    AdrSect = 0;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const Osy q = SegmentStart(p, k);
        const TVertex& v = p.V[k];
        Extended d = 0;
        Osy f;
        if (!ProjectToSegment(Pt, q, v, d, f)) {
            d = Dist(v.P, Pt);
        }
        const Extended ends = Dist(q, Pt) + Dist(v.P, Pt);
        // Equally near segments (a point off a corner) are told apart by their end points.
        const bool wins = std::fabs(best - d) <= Epsilon ? ends < bestEnds : d < best;
        if (wins) {
            best = d;
            AdrSect = k;
            bestEnds = ends;
        }
    }
    return best;
}

bool PointRight(Adresa adr, const Osy& Pt) {
    const TPlineRec& p = *AsPline(adr);
    if (p.V.empty()) {
        return false;
    }
    TSegRef k = 0;
    DistPoint(adr, Pt, k);
    const Osy q = SegmentStart(p, k);
    const TVertex& v = p.V[k];
    Extended d = 0;
    Osy f;
    if (ProjectToSegment(Pt, q, v, d, f)) {
        if (IsStraight(v.Angle)) {
            return Turn(DirAngle(q, Pt) - DirAngle(q, v.P)) < 0;
        }
        Extended r = 0;
        const Osy c = ArcCentre(q, v, r);
        // Inside the circle of a counter-clockwise arc is its left side.
        return (r >= Dist(Pt, c)) != (v.Angle > 0);
    }
    // Nearest to the vertex P: the side follows the turn there; at a left turn the region
    // nearest to the corner lies on the right.
    const TSegRef next = k + 1 < p.V.size() ? k + 1 : 0;
    const TVertex& w = p.V[next];
    const Extended t1 = NormalizedAngle(DirAngle(q, v.P) + v.Angle / 2);
    const Extended t2 = NormalizedAngle(DirAngle(v.P, w.P) - w.Angle / 2);
    return Turn(t2 - t1) > -Epsilon;
}

bool PointInside(Adresa adr, const Osy& Pt) {
    if (OpenPline(adr)) {
        return false;
    }
    Osy lo;
    Osy hi;
    Envelope(adr, lo, hi);
    if (!EntityOps::InBox(Pt, lo, hi)) {
        return false;
    }
    const bool counterClockwise = (AsPline(adr)->DirFlags & DirClockwise) == 0;
    return PointRight(adr, Pt) != counterClockwise;
}

bool PlineInside(Adresa adr, Adresa CloseLimPline) {
    if (adr == CloseLimPline || OpenPline(CloseLimPline)) {
        return false;
    }
    const TPlineRec& p = *AsPline(adr);
    Osy m = p.Start;
    if (!p.V.empty()) {
        ArcMidPoint(p.Start, p.V[0].P, p.V[0].Angle, m);
    }
    return PointInside(CloseLimPline, m);
}

bool CrossTest(Adresa Adresa1, Adresa Adresa2, Osy& Cross) {
    const TPlineRec& a = *AsPline(Adresa1);
    const TPlineRec& b = *AsPline(Adresa2);
    for (TSegRef i = 0; i < a.V.size(); ++i) {
        const Osy qa = SegmentStart(a, i);
        for (TSegRef j = 0; j < b.V.size(); ++j) {
            Osy i2;
            if (IntersectSegments(qa, a.V[i].P, a.V[i].Angle, SegmentStart(b, j), b.V[j].P,
                                  b.V[j].Angle, Cross, i2) > 0) {
                return true;
            }
        }
    }
    return false;
}

Osy HalfPoint(Adresa adr) {
    const TPlineRec& p = *AsPline(adr);
    return PathHalfPoint(p.Start, p.V);
}

Osy PathHalfPoint(const Osy& Start, std::span<const TVertex> V) {
    return PathHalfPoint(
        Start, V, [&](std::size_t k) { return SegmentLength(k == 0 ? Start : V[k - 1].P, V[k]); });
}

Osy PointBeforeEnd(const Osy& Q, const TVertex& v, Extended Len, Extended Back) {
    if (IsStraight(v.Angle)) {
        const Extended t = Back / Len;
        return {v.P.x - t * (v.P.x - Q.x), v.P.y - t * (v.P.y - Q.y)};
    }
    Extended r = 0;
    const Osy c = ArcCentre(Q, v, r);
    const Extended a = ArcEndAngle(Q, v.P, v.Angle) - Back / (std::fabs(v.Angle) * r) * v.Angle;
    return PolarOsy(c, r, a);
}

namespace {

// BreakPlineOnPoint; Kept: every vertex of adr is one the builder keeps (KeepsEveryVertex).
// Then, unless the cut point lies on the end of its segment (where the builder would measure the
// vertices after it from the cut point instead), the tail is exactly the cut segment's rest and
// adr's later vertices: they are moved over instead of copied one by one.
void BreakOnPoint(const Osy& Pt, Adresa adr, TSegRef AdrSect, Adresa& StartAdr, Adresa& EndAdr,
                  bool Kept) {
    TPlineRec& p = *AsPline(adr);
    if (AdrSect >= p.V.size()) {
        return;
    }
    const TSegRef lastSeg = p.V.size() - 1;
    if ((AdrSect == 0 && SamePoint(Pt, p.Start)) ||
        (AdrSect == lastSeg && SamePoint(Pt, p.V.back().P))) {
        CopyIdent(adr, StartAdr, EndAdr);
        EntDelete(adr, StartAdr, EndAdr);
        return;
    }
    const Osy q = SegmentStart(p, AdrSect);
    const TVertex& v = p.V[AdrSect];
    Extended head = 0;
    Extended tail = 0;
    CutAngles(q, v, Pt, head, tail);

    PlineBegin(p.Start);
    AddVertices(p.V, 0, AdrSect);
    PlineAddVertex(Pt, Epsilon, head);
    EndPiece(p.Layer, StartAdr, EndAdr);

    if (Kept && !SamePoint(Pt, v.P)) {
        std::vector<TVertex> rest = std::move(p.V);
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(AdrSect));
        rest.front().Angle = tail;
        Adresa piece = EntNewPline(p.Layer, Pt, std::move(rest));
        ListAppend(piece, StartAdr, EndAdr);
        FindDir(piece);
    } else {
        PlineBegin(Pt);
        PlineAddVertex(v.P, Epsilon, tail);
        AddVertices(p.V, AdrSect + 1, p.V.size());
        EndPiece(p.Layer, StartAdr, EndAdr);
    }

    EntDelete(adr, StartAdr, EndAdr);
}

} // namespace

void CutAngles(const Osy& Q, const TVertex& v, const Osy& Pt, Extended& Head, Extended& Tail) {
    Head = IsStraight(v.Angle) ? 0 : SweepToPoint(Q, v, Pt);
    Tail = IsStraight(v.Angle) ? 0 : v.Angle - Head;
}

void BreakPlineOnPoint(const Osy& Pt, Adresa adr, TSegRef AdrSect, Adresa& StartAdr,
                       Adresa& EndAdr) {
    BreakOnPoint(Pt, adr, AdrSect, StartAdr, EndAdr, false);
}

void BreakKeptPlineOnPoint(const Osy& Pt, Adresa adr, TSegRef AdrSect, Adresa& StartAdr,
                           Adresa& EndAdr) {
    BreakOnPoint(Pt, adr, AdrSect, StartAdr, EndAdr, true);
}

void BreakPline(Adresa adr, const Osy& Pt) {
    EntityOps::ClearSelected(adr);
    const TPlineRec& p = *AsPline(adr);
    Extended best = FarDistance;
    TSegRef seg = p.V.size();
    Osy cut;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        Extended d = 0;
        Osy f;
        if (ProjectToSegment(Pt, SegmentStart(p, k), p.V[k], d, f) && d < best) {
            best = d;
            seg = k;
            cut = f;
        }
    }
    if (seg == p.V.size()) {
        EntityOps::Draw(adr, EntityStyle::FormCanvas());
        return;
    }
    BreakPlineOnPoint(cut, adr, seg, TMainVars.DataStart, TMainVars.DataEnd);
    EntityOps::Draw(TMainVars.DataEnd, EntityStyle::FormCanvas());
}

Adresa ChangeStart(Adresa adr, const Osy& Pos, const Osy& Min, const Osy& Max) {
    EntityOps::ClearSelected(adr);
    if (OpenPline(adr)) {
        Draw(adr, EntityStyle::FormCanvas());
        return nullptr;
    }
    const TPlineRec& p = *AsPline(adr);
    // Candidates: the start point and the ends of all segments but the last, which is the start.
    Osy nearest = p.Start;
    std::size_t nearestVertex = p.V.size();
    Extended best = Dist(p.Start, Pos);
    for (std::size_t k = 0; k + 1 < p.V.size(); ++k) {
        const Extended d = Dist(p.V[k].P, Pos);
        if (d < best) {
            best = d;
            nearest = p.V[k].P;
            nearestVertex = k;
        }
    }
    if (EntityOps::InBox(nearest, Min, Max)) {
        return nearestVertex == p.V.size() ? nullptr : RebuiltFromVertex(p, nearestVertex);
    }
    return RebuiltFromNearest(adr, Pos);
}

} // namespace TEnPline
