#include "model/Area.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/Nesting.h"
#include "model/PlineCross.h"
#include "model/PlineJoin.h"
#include "model/SegIndex.h"
#include "model/Selection.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using TEnPline::EndPt;
using TEnPline::SegmentStart;
using TEnPline::StartPt;

// Length of the probe rays: beyond any drawing.
constexpr Extended ProbeLength = 10000;
// A side probe starts this far off its segment, so that it does not meet the segment itself.
constexpr Extended ProbeOffset = 2 * Epsilon;
// Larger than any turn in radians: the branch choice starts from it.
constexpr Extended NoTurn = 100;

bool IsPline(Adresa adr) {
    return adr != nullptr && adr->Kind == ekPline;
}

bool Available(Adresa adr) {
    return IsPline(adr) && EntityOps::IsSelected(adr);
}

// A copy of adr appended to First/Last; returns it.
Adresa CopyInto(Adresa adr, Adresa& First, Adresa& Last) {
    TEnPline::CopyIdent(adr, First, Last);
    return Last;
}

// ---- SelectBorder --------------------------------------------------------------------------

// End points of the polylines of a list, to ask which records end at a point.
class TEndPoints {
public:
    explicit TEndPoints(Adresa First) {
        for (Adresa r = First; r != nullptr; r = r->Next) {
            if (IsPline(r)) {
                Key[r] = Recs.size();
                Recs.push_back(r);
                Index.Insert({StartPt(r), StartPt(r)}, 2 * Key[r]);
                Index.Insert({EndPt(r), EndPt(r)}, 2 * Key[r] + 1);
            }
        }
    }

    void Remove(Adresa r) {
        const std::size_t k = Key.at(r);
        Index.Remove({StartPt(r), StartPt(r)}, 2 * k);
        Index.Remove({EndPt(r), EndPt(r)}, 2 * k + 1);
    }

    // Whether Q came after R in the list.
    bool Behind(Adresa Q, Adresa R) const { return Key.at(Q) > Key.at(R); }

    // The records other than Self with an end at P, in list order.
    std::vector<Adresa> At(const Osy& P, Adresa Self) const {
        std::vector<std::size_t> keys;
        Index.Query({{P.x - Epsilon, P.y - Epsilon}, {P.x + Epsilon, P.y + Epsilon}}, keys);
        std::vector<Adresa> out;
        for (std::size_t k : keys) {
            Adresa r = Recs[k / 2];
            const Osy end = k % 2 == 0 ? StartPt(r) : EndPt(r);
            if (r != Self && SamePoint(end, P) && (out.empty() || out.back() != r)) {
                out.push_back(r);
            }
        }
        return out;
    }

private:
    TBoxIndex Index;
    std::vector<Adresa> Recs;
    std::unordered_map<Adresa, std::size_t> Key;
};

// One pass over the dangling open pieces; false when it deleted nothing.
bool DeleteDanglingPass(Adresa& StartAdr, Adresa& EndAdr) {
    TEndPoints ends(StartAdr);
    bool deleted = false;
    for (Adresa r = StartAdr; r != nullptr;) {
        Adresa next = r->Next;
        if (IsPline(r) && TEnPline::OpenPline(r) &&
            (ends.At(StartPt(r), r).empty() || ends.At(EndPt(r), r).empty())) {
            ends.Remove(r);
            EntDelete(r, StartAdr, EndAdr);
            deleted = true;
        }
        r = next;
    }
    return deleted;
}

void DeleteDuplicates(Adresa& StartAdr, Adresa& EndAdr) {
    TEndPoints ends(StartAdr);
    for (Adresa r = StartAdr; r != nullptr;) {
        Adresa next = r->Next;
        if (IsPline(r)) {
            for (Adresa q : ends.At(StartPt(r), r)) {
                const bool behind = ends.Behind(q, r);
                const bool sameEnds =
                    (SamePoint(StartPt(q), StartPt(r)) && SamePoint(EndPt(q), EndPt(r))) ||
                    (SamePoint(StartPt(q), EndPt(r)) && SamePoint(EndPt(q), StartPt(r)));
                if (behind && sameEnds && TEnPline::Duplicity(r, q)) {
                    ends.Remove(r);
                    EntDelete(r, StartAdr, EndAdr);
                    break;
                }
            }
        }
        r = next;
    }
}

// ---- TraceLoop -----------------------------------------------------------------------------

// The direction from E to where the segment Q -> P (Alfa) meets the circle of radius R about E,
// which is its end (AtEnd) or its start. Of two meeting points the one nearer to E along the
// segment counts. Nullopt when the segment does not reach the circle.
std::optional<Extended> ProbeDirection(const Osy& Q, const Osy& P, Extended Alfa, const Osy& E,
                                       Extended R, bool AtEnd) {
    if (R <= Epsilon) {
        return std::nullopt;
    }
    const Osy east{E.x + R, E.y};
    const Osy west{E.x - R, E.y};
    std::optional<Osy> best;
    Extended bestSweep = NoTurn;
    for (const auto& [from, to] : {std::pair{east, west}, std::pair{west, east}}) {
        Osy x[2];
        const int n = IntersectSegments(Q, P, Alfa, from, to, Pi, x[0], x[1]);
        for (int i = 0; i < n; ++i) {
            // How far along the segment from E the point lies: one point on a straight one.
            Extended sweep = 0;
            if (!IsStraight(Alfa)) {
                const TArcGeom g = ArcGeomOf(Q, P, Alfa);
                const Extended d = DirAngle(g.C, x[i]) - DirAngle(g.C, E);
                sweep = NormalizedAngle(Alfa > 0 ? (AtEnd ? -d : d) : (AtEnd ? d : -d));
            }
            if (!best || sweep < bestSweep) {
                best = x[i];
                bestSweep = sweep;
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return DirAngle(E, *best);
}

Osy SegmentMid(const TPlineRec& p, TSegRef k) {
    Osy m;
    ArcMidPoint(SegmentStart(p, k), p.V[k].P, p.V[k].Angle, m);
    return m;
}

// The candidate to go on with from the end E of Poly among those starting there, or null.
Adresa ChooseBranch(Adresa Poly, const std::vector<Adresa>& Starting, Extended R) {
    const TPlineRec& p = *AsPline(Poly);
    const TSegRef last = p.V.size() - 1;
    const Osy e = p.V[last].P;
    const std::optional<Extended> in =
        ProbeDirection(SegmentStart(p, last), e, p.V[last].Angle, e, R, true);
    if (!in) {
        return nullptr;
    }
    Adresa best = nullptr;
    Extended bestTurn = NoTurn;
    for (Adresa c : Starting) {
        const TPlineRec& cp = *AsPline(c);
        const std::optional<Extended> t =
            ProbeDirection(cp.Start, cp.V[0].P, cp.V[0].Angle, e, R, false);
        if (t && NormalizedAngle(*in - *t) < bestTurn) {
            bestTurn = NormalizedAngle(*in - *t);
            best = c;
        }
    }
    return best;
}

// Takes one step of TraceLoop: false when the chain cannot go on.
bool TraceStep(Adresa& Poly, Adresa& First, Adresa& Last, Adresa CandFirst) {
    const TPlineRec& p = *AsPline(Poly);
    if (p.V.empty()) {
        return false;
    }
    const Osy e = EndPt(Poly);
    Extended r = Dist(e, SegmentMid(p, p.V.size() - 1));
    std::vector<Adresa> starting;
    for (Adresa c = CandFirst; c != nullptr; c = c->Next) {
        // A piece of no length leads nowhere, and would shrink the probe circle to a point.
        if (!Available(c) || TEnPline::Length(c) <= Epsilon) {
            continue;
        }
        if (SamePoint(EndPt(c), e) && !SamePoint(StartPt(c), e)) {
            TEnPline::ChangeDir(c);
            TEnPline::SetSelectedBit(c);
        }
        if (SamePoint(StartPt(c), e)) {
            starting.push_back(c);
            r = std::min(r, Dist(e, SegmentMid(*AsPline(c), 0)));
        }
    }
    Adresa next = nullptr;
    if (starting.size() == 1) {
        next = starting.front();
    } else if (starting.size() > 1) {
        next = ChooseBranch(Poly, starting, r);
    }
    if (next == nullptr) {
        return false;
    }
    EntityOps::ClearSelected(next);
    Adresa copy = CopyInto(next, First, Last);
    TEnPline::AppendPlineRecord(Poly, copy, First, Last);
    return true;
}

// ---- SelectArea ----------------------------------------------------------------------------

struct TNearHit {
    Adresa Pline = nullptr;
    TSegRef Sect = 0;
    Osy X;
};

// The nearest meeting point of the horizontal ray from Pt to the right with the set.
std::optional<TNearHit> NearestToTheRight(const Osy& Pt, Adresa StartAdr) {
    const Osy far{Pt.x + ProbeLength, Pt.y};
    std::optional<TNearHit> best;
    Extended bestDx = ProbeLength;
    for (Adresa r = StartAdr; r != nullptr; r = r->Next) {
        if (!IsPline(r)) {
            continue;
        }
        const TPlineRec& p = *AsPline(r);
        for (TSegRef k = 0; k < p.V.size(); ++k) {
            if (TEnPline::SegmentLength(SegmentStart(p, k), p.V[k]) <= Epsilon) {
                continue; // a segment of no length is part of no boundary
            }
            Osy x[2];
            const int n = IntersectSegments(Pt, far, 0, SegmentStart(p, k), p.V[k].P, p.V[k].Angle,
                                            x[0], x[1]);
            for (int i = 0; i < n; ++i) {
                if (x[i].x - Pt.x < bestDx) {
                    bestDx = x[i].x - Pt.x;
                    best = TNearHit{r, k, x[i]};
                }
            }
        }
    }
    return best;
}

// The copy of the near polyline, turned so that its end is where the piece of it that leaves
// X with the region on its left ends. Null when it cannot be cut.
Adresa StartingChain(const TNearHit& Hit, Adresa& First, Adresa& Last) {
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    Adresa cut = CopyInto(Hit.Pline, pf, pl);
    TEnPline::BreakPlineOnPoint(Hit.X, cut, Hit.Sect, pf, pl);
    Adresa chosen = nullptr;
    Extended bestA = 0;
    for (Adresa piece = pf; piece != nullptr; piece = piece->Next) {
        if (SamePoint(EndPt(piece), Hit.X) && !SamePoint(StartPt(piece), Hit.X)) {
            TEnPline::ChangeDir(piece);
        }
        const Extended a = NormalizedAngle(Pi - TEnPline::TanStart(piece));
        if (chosen == nullptr || a < bestA) {
            chosen = piece;
            bestA = a;
        }
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    const Osy end = EndPt(chosen);
    ListFree(pf, pl);
    Adresa whole = CopyInto(Hit.Pline, First, Last);
    if (!SamePoint(EndPt(whole), end)) {
        TEnPline::ChangeDir(whole);
    }
    return whole;
}

// Whether the probe from the segment's midpoint in direction Dir meets an open piece.
bool SideBlocked(const Osy& M, Extended Dir, Adresa OpenFirst) {
    const Osy from = PolarOsy(M, ProbeOffset, Dir);
    const Osy to = PolarOsy(M, ProbeLength, Dir);
    for (Adresa q = OpenFirst; q != nullptr; q = q->Next) {
        Osy x;
        if (TEnPline::RayCrossPline(from, to, q, x)) {
            return true;
        }
    }
    return false;
}

// Whether some segment of the piece has a side facing no open piece; the piece is turned so
// that this side is its left one.
bool BordersFreeSide(Adresa Piece, Adresa OpenFirst) {
    const TPlineRec& p = *AsPline(Piece);
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const Osy m = SegmentMid(p, k);
        const Extended dir = DirAngle(SegmentStart(p, k), p.V[k].P);
        if (!SideBlocked(m, dir - HalfPi, OpenFirst)) {
            TEnPline::ChangeDir(Piece);
            TEnPline::SetSelectedBit(Piece);
            return true;
        }
        if (!SideBlocked(m, dir + HalfPi, OpenFirst)) {
            return true;
        }
    }
    return false;
}

// Closes the island loop that the open piece borders and appends it to the result.
void TraceIsland(Adresa Piece, Adresa OpenFirst, Adresa& ResFirst, Adresa& ResLast) {
    EntityOps::ClearSelected(Piece);
    Adresa lf = nullptr;
    Adresa ll = nullptr;
    Adresa loop = CopyInto(Piece, lf, ll);
    loop = TEnPline::TraceLoop(lf, ll, OpenFirst);
    if (loop == nullptr) {
        return;
    }
    if (TEnPline::OpenPline(loop)) {
        ListFree(lf, ll);
        return;
    }
    AsPline(loop)->DirFlags = DirClosed | DirClockwise;
    for (Adresa q = OpenFirst; q != nullptr; q = q->Next) {
        if (Available(q) && TEnPline::PlineInside(q, loop)) {
            EntityOps::ClearSelected(q);
        }
    }
    ListRemove(loop, lf, ll);
    ListAppend(loop, ResFirst, ResLast);
}

// Deletes the pieces no longer available; false when there were none.
bool DeleteUsed(Adresa& First, Adresa& Last) {
    bool deleted = false;
    for (Adresa q = First; q != nullptr;) {
        Adresa next = q->Next;
        if (!Available(q)) {
            EntDelete(q, First, Last);
            deleted = true;
        }
        q = next;
    }
    return deleted;
}

// The island loops that the open pieces inside the outer boundary close. A pass in which no
// piece borders a free side changes nothing, and so ends the passes.
void OpenIslands(Adresa& OpenFirst, Adresa& OpenLast, Adresa& ResFirst, Adresa& ResLast) {
    MarkSelectedRec(OpenFirst);
    while (OpenFirst != nullptr) {
        for (Adresa q = OpenFirst; q != nullptr; q = q->Next) {
            if (Available(q) && BordersFreeSide(q, OpenFirst)) {
                TraceIsland(q, OpenFirst, ResFirst, ResLast);
            }
        }
        if (!DeleteUsed(OpenFirst, OpenLast)) {
            break;
        }
    }
    ListFree(OpenFirst, OpenLast);
}

// ---- AreaJoin ------------------------------------------------------------------------------

bool SameSegment(const Osy& S1, const TVertex& v1, const Osy& S2, const TVertex& v2) {
    return (SamePoint(S1, S2) && SamePoint(v1.P, v2.P) &&
            std::fabs(v1.Angle - v2.Angle) <= Epsilon) ||
           (SamePoint(S1, v2.P) && SamePoint(v1.P, S2) &&
            std::fabs(v1.Angle + v2.Angle) <= Epsilon);
}

bool ShareSegment(Adresa a, Adresa b) {
    Osy amin;
    Osy amax;
    Osy bmin;
    Osy bmax;
    TEnPline::Envelope(a, amin, amax);
    TEnPline::Envelope(b, bmin, bmax);
    if (!BoxesTouch({amin, amax}, {bmin, bmax}, Epsilon)) {
        return false;
    }
    const TPlineRec& pa = *AsPline(a);
    const TPlineRec& pb = *AsPline(b);
    for (TSegRef i = 0; i < pa.V.size(); ++i) {
        for (TSegRef j = 0; j < pb.V.size(); ++j) {
            if (SameSegment(SegmentStart(pa, i), pa.V[i], SegmentStart(pb, j), pb.V[j])) {
                return true;
            }
        }
    }
    return false;
}

// The first pair a, b (b behind a) of the list sharing a segment.
bool FirstSharingPair(Adresa First, Adresa& A, Adresa& B) {
    for (A = First; A != nullptr; A = A->Next) {
        for (B = A->Next; B != nullptr; B = B->Next) {
            if (IsPline(A) && IsPline(B) && ShareSegment(A, B)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

namespace TEnPline {

void SelectBorder(Adresa& StartAdr, Adresa& EndAdr) {
    if (StartAdr == nullptr) {
        return;
    }
    MarkSelectedRec(StartAdr);
    Join(0, StartAdr, EndAdr);
    for (Adresa r = StartAdr; r != nullptr;) {
        Adresa next = r->Next;
        Divide(r, StartAdr, EndAdr);
        r = next;
    }
    PlineTrunc(StartAdr, EndAdr);
    while (DeleteDanglingPass(StartAdr, EndAdr)) {
    }
    DeleteDuplicates(StartAdr, EndAdr);
}

bool RayCrossPline(const Osy& P1, const Osy& P2, Adresa Pline, Osy& Cross) {
    const TPlineRec& p = *AsPline(Pline);
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const Osy q = SegmentStart(p, k);
        Osy other;
        const int n = IsStraight(p.V[k].Angle)
                          ? IntersectLineLine(P1, P2, q, p.V[k].P, Cross, other)
                          : IntersectLineArc(P1, P2, q, p.V[k].P, p.V[k].Angle, Cross, other);
        if (n > 0) {
            return true;
        }
    }
    return false;
}

Adresa TraceLoop(Adresa& First, Adresa& Last, Adresa CandFirst) {
    Adresa poly = First;
    // Every step takes up one candidate for good, so the steps end.
    while (!SamePoint(EndPt(poly), StartPt(poly))) {
        if (!TraceStep(poly, First, Last, CandFirst)) {
            ListFree(First, Last);
            return nullptr;
        }
    }
    if (!OpenPline(poly)) {
        FindDir(poly);
    }
    return poly;
}

Adresa SelectArea(const Osy& Pt, Adresa StartAdr, Adresa /*EndAdr*/) {
    const std::optional<TNearHit> hit = NearestToTheRight(Pt, StartAdr);
    if (!hit) {
        return nullptr;
    }
    MarkSelectedRec(StartAdr);
    EntityOps::ClearSelected(hit->Pline);
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    if (StartingChain(*hit, rf, rl) == nullptr) {
        return nullptr;
    }
    Adresa outer = TraceLoop(rf, rl, StartAdr);
    if (outer == nullptr || OpenPline(outer) || !PointInside(outer, Pt)) {
        ListFree(rf, rl);
        return nullptr;
    }
    Adresa of = nullptr;
    Adresa ol = nullptr;
    for (Adresa r = StartAdr; r != nullptr; r = r->Next) {
        if (Available(r) && PointInside(outer, StartPt(r))) {
            EntityOps::ClearSelected(r);
            if (OpenPline(r)) {
                CopyInto(r, of, ol);
            } else {
                CopyInto(r, rf, rl);
            }
        }
    }
    OpenIslands(of, ol, rf, rl);
    NestContours(rf, rl, Glob.LayerDraw);
    Adresa group = nullptr;
    for (Adresa g = rf; g != nullptr; g = g->Next) {
        if (AsGroup(g)->First == outer) {
            group = g;
        }
    }
    ListRemove(group, rf, rl);
    ListFree(rf, rl);
    return group;
}

void JoinAreaPair(Adresa& First, Adresa& Last) {
    Adresa b = Last;
    Adresa a = First;
    Explode(b, First, Last);
    Explode(a, First, Last);
    for (Adresa p = First; p != nullptr;) {
        const TPlineRec& pp = *AsPline(p);
        Adresa twin = nullptr;
        for (Adresa q = p->Next; q != nullptr && twin == nullptr; q = q->Next) {
            const TPlineRec& pq = *AsPline(q);
            if (SameSegment(pp.Start, pp.V[0], pq.Start, pq.V[0])) {
                twin = q;
            }
        }
        Adresa next = p->Next;
        if (twin != nullptr) {
            if (next == twin) {
                next = twin->Next;
            }
            EntDelete(twin, First, Last);
            EntDelete(p, First, Last);
        }
        p = next;
    }
    MarkSelectedRec(First);
    Join(0, First, Last);
}

void AreaJoin(Adresa& StartAdr, Adresa& EndAdr) {
    Adresa wf = nullptr;
    Adresa wl = nullptr;
    for (Adresa g = StartAdr; g != nullptr; g = g->Next) {
        if (g->Kind == ekGroup) {
            for (Adresa c = AsGroup(g)->First; c != nullptr; c = c->Next) {
                CopyInto(c, wf, wl);
            }
        }
    }
    // Every merge takes at least the common pair of segments away, so the merges end.
    Adresa a = nullptr;
    Adresa b = nullptr;
    while (FirstSharingPair(wf, a, b)) {
        Adresa pf = nullptr;
        Adresa pl = nullptr;
        ListRemove(a, wf, wl);
        ListRemove(b, wf, wl);
        ListAppend(a, pf, pl);
        ListAppend(b, pf, pl);
        JoinAreaPair(pf, pl);
        ListConcat(wf, wl, pf, pl);
    }
    NestContours(wf, wl, Glob.LayerDraw);
    ListFree(StartAdr, EndAdr);
    StartAdr = wf;
    EndAdr = wl;
}

void DropTwinAreas(Adresa& First, Adresa& Last) {
    for (Adresa g = First; g != nullptr;) {
        Adresa next = g->Next;
        const auto twin = [g](Adresa h) {
            const TGroupRec& a = *AsGroup(g);
            const TGroupRec& b = *AsGroup(h);
            return ListCount(a.First) == ListCount(b.First) && a.First != nullptr &&
                   b.First != nullptr && Duplicity(a.First, b.First);
        };
        for (Adresa h = First; h != g; h = h->Next) {
            if (g->Kind == ekGroup && h->Kind == ekGroup && twin(h)) {
                EntDelete(g, First, Last);
                break;
            }
        }
        g = next;
    }
}

} // namespace TEnPline
