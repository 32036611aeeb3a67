#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineBuild.h"
#include "model/PlineTrim.h"
#include "model/SegIndex.h"
#include "model/UniPline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using TEnPline::SegmentStart;

// Starting values of the nearest-crossing searches, in mm along the polyline: farther than
// anything in a drawing.
constexpr Extended FarAlong = 1000000;

// Where the pick window crossed the polyline: on segment Seg at Pt, Along from the start.
struct TPick {
    TSegRef Seg = 0;
    Osy Pt;
    Extended Along = 0;
};

// A point X on segment Seg of a polyline, Along from its start.
struct TCut {
    TSegRef Seg = 0;
    Osy X;
    Extended Along = 0;
};

// The two pieces of a cut, linked into no list; null where a side holds no segment.
struct TPieces {
    Adresa Head = nullptr;
    Adresa Tail = nullptr;
};

// A cutting or boundary polyline with the box of its segments, which lets the crossing scans
// pass over polylines far from the segment at hand. No box when a coordinate is not finite:
// such a polyline is then scanned in full.
struct TCutter {
    Adresa Adr = nullptr;
    std::optional<TBoxXY> Box;
};

// Records no longer needed, freed when the operation returns on whatever path.
class TScratch {
public:
    TScratch() = default;
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    ~TScratch() { ListFree(First, Last); }
    void Add(Adresa a) {
        if (a != nullptr) {
            ListAppend(a, First, Last);
        }
    }

private:
    Adresa First = nullptr;
    Adresa Last = nullptr;
};

bool IsPline(Adresa adr) {
    return adr != nullptr && adr->Kind == ekPline;
}

// Closed in the sense the trim walks round: its ends meet.
bool EndsMeet(const TPlineRec& p) {
    return p.V.size() >= 2 && SamePoint(p.Start, p.V.back().P);
}

std::optional<TBoxXY> CutterBox(const TPlineRec& p) {
    std::optional<TBoxXY> box;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const std::optional<TBoxXY> b = SegSlackBox(SegmentStart(p, k), p.V[k].P, p.V[k].Angle);
        if (!b) {
            return std::nullopt;
        }
        if (!box) {
            box = b;
            continue;
        }
        box->Min = {std::min(box->Min.x, b->Min.x), std::min(box->Min.y, b->Min.y)};
        box->Max = {std::max(box->Max.x, b->Max.x), std::max(box->Max.y, b->Max.y)};
    }
    return box;
}

// The polylines of the list from StartAdr on; records of other kinds neither cut nor bound.
std::vector<TCutter> Cutters(Adresa StartAdr) {
    std::vector<TCutter> out;
    for (Adresa a = StartAdr; a != nullptr; a = a->Next) {
        if (IsPline(a) && !AsPline(a)->V.empty()) {
            out.push_back({a, CutterBox(*AsPline(a))});
        }
    }
    return out;
}

// Calls Hit(X) for every crossing point X of the segment Q -> v with the cutters, in the order
// cutter by cutter, segment by segment.
template <class THit>
void ForEachCrossing(const Osy& Q, const TVertex& v, const std::vector<TCutter>& cutters,
                     THit&& Hit) {
    const std::optional<TBoxXY> box = SegSlackBox(Q, v.P, v.Angle);
    for (const TCutter& c : cutters) {
        if (box && c.Box && !BoxesTouch(*box, *c.Box, 0)) {
            continue;
        }
        const TPlineRec& b = *AsPline(c.Adr);
        for (TSegRef j = 0; j < b.V.size(); ++j) {
            Osy x[2];
            const int n = IntersectSegments(Q, v.P, v.Angle, SegmentStart(b, j), b.V[j].P,
                                            b.V[j].Angle, x[0], x[1]);
            for (int i = 0; i < n; ++i) {
                Hit(x[i]);
            }
        }
    }
}

// The picked segment: the first one that crosses an edge of the window, the edges taken bottom,
// right, top, left; the pick point is the first crossing with the first edge crossed. The
// polyline loses its selected bit; on a miss it is drawn again so that it shows unselected.
// Shape is the polyline the pick is looked for on: adr itself or its working copy.
std::optional<TPick> Picked(Adresa adr, Adresa Shape, const Osy& Min, const Osy& Max) {
    EntityOps::ClearSelected(adr);
    const TPlineRec& p = *AsPline(Shape);
    const std::array<Osy, 5> corner = {Min, Osy{Max.x, Min.y}, Max, Osy{Min.x, Max.y}, Min};
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        const Osy q = SegmentStart(p, k);
        for (std::size_t e = 0; e + 1 < corner.size(); ++e) {
            Osy i1;
            Osy i2;
            if (IntersectSegments(corner[e], corner[e + 1], 0, q, p.V[k].P, p.V[k].Angle, i1, i2) >
                0) {
                return TPick{k, i1, TEnPline::DistOnPline(Shape, k, i1)};
            }
        }
    }
    TEnPline::Draw(adr, EntityStyle::FormCanvas());
    return std::nullopt;
}

// An identical copy of the record, linked into no list.
Adresa UnlinkedCopy(Adresa adr) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    TEnPline::CopyIdent(adr, first, last);
    Adresa copy = first;
    ListRemove(copy, first, last);
    return copy;
}

// The polyline as its pieces hold it, linked into no list: without repeated vertices (segments
// of no length), which the builder leaves out of every piece. A second cut at a segment number
// of the polyline itself would fall on the wrong segment of the piece the first cut left. Null
// when the polyline keeps every vertex as it is, or has no segment of any length.
Adresa WithoutRepeatedVertices(Adresa adr) {
    const TPlineRec& p = *AsPline(adr);
    if (TEnPline::KeepsEveryVertex(p)) {
        return nullptr;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    PlineBegin(p.Start);
    PlineAddVertices(p.V, 0, p.V.size(), Epsilon);
    Adresa rec = PlineEndWithDir(p.Layer, p.DirFlags, first, last);
    if (rec == nullptr || rec->Kind != ekPline) {
        ListFree(first, last);
        return nullptr;
    }
    ListRemove(rec, first, last);
    return rec;
}

// Cuts src, linked into no list, at the cut; src is gone afterwards. When the cut falls on an
// end, or one side is too short to hold a segment, the break leaves a single record, which is
// told apart by where the cut lies.
TPieces SplitAt(Adresa src, const TCut& c) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(src, first, last);
    const std::size_t n = AsPline(src)->V.size();
    const Extended length = TEnPline::Length(src);
    TEnPline::BreakPlineOnPoint(c.X, src, std::min<TSegRef>(c.Seg, n == 0 ? 0 : n - 1), first,
                                last);
    TPieces out;
    if (first != nullptr && first != last) {
        out = {first, first->Next};
    } else if (first != nullptr) {
        const bool tail = c.Along <= Epsilon ||
                          (c.Along < length - Epsilon && SamePoint(TEnPline::StartPt(first), c.X));
        (tail ? out.Tail : out.Head) = first;
    }
    for (Adresa a : {out.Head, out.Tail}) {
        if (a != nullptr) {
            ListRemove(a, first, last);
        }
    }
    ListFree(first, last);
    return out;
}

// Head's segments appended to Tail, which ends where Head starts; the result in no list.
Adresa Joined(Adresa Tail, Adresa Head) {
    if (Tail == nullptr || Head == nullptr) {
        return Tail != nullptr ? Tail : Head;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    ListAppend(Tail, first, last);
    ListAppend(Head, first, last);
    TEnPline::AppendPlineRecord(Tail, Head, first, last);
    ListRemove(Tail, first, last);
    TEnPline::FindDir(Tail);
    return Tail;
}

// ---- Trim

struct TNearest {
    std::optional<TCut> Before;
    std::optional<TCut> After;
};

// The crossings nearest to the pick on either side; on equal distances the first found stays.
// On a closed polyline the distances run round its start, so that both sides always have one
// when it is crossed at all.
TNearest NearestCrossings(Adresa adr, const TPick& pick, const std::vector<TCutter>& cutters) {
    const TPlineRec& p = *AsPline(adr);
    const Extended length = TEnPline::Length(adr);
    const bool round = EndsMeet(p) && length > Epsilon;
    Extended bestAfter = FarAlong;
    Extended bestBefore = -FarAlong;
    TNearest out;
    for (TSegRef k = 0; k < p.V.size(); ++k) {
        ForEachCrossing(SegmentStart(p, k), p.V[k], cutters, [&](const Osy& X) {
            const Extended along = TEnPline::DistOnPline(adr, k, X);
            const Extended d = along - pick.Along;
            // A cutter through the pick point itself does not bound the picked part.
            if (std::fabs(d) <= Epsilon) {
                return;
            }
            const Extended after = d > 0 ? d : (round ? d + length : FarAlong);
            const Extended before = d < 0 ? d : (round ? d - length : -FarAlong);
            if (after > Epsilon && after < bestAfter) {
                bestAfter = after;
                out.After = TCut{k, X, along};
            }
            if (before < -Epsilon && before > bestBefore) {
                bestBefore = before;
                out.Before = TCut{k, X, along};
            }
        });
    }
    return out;
}

// What remains of an open polyline: the piece up to the crossing before the pick and the piece
// from the crossing after it. The later cut goes first, so that the earlier one still lies on
// the same segment of what is left.
void KeptOfOpen(Adresa copy, const TNearest& cuts, TScratch& scratch, Adresa& RPline1,
                Adresa& RPline2) {
    Adresa rest = copy;
    if (cuts.After) {
        const TPieces s = SplitAt(rest, *cuts.After);
        RPline2 = s.Tail;
        rest = s.Head;
    }
    if (cuts.Before && rest != nullptr) {
        const TPieces s = SplitAt(rest, *cuts.Before);
        RPline1 = s.Head;
        rest = s.Tail;
    }
    scratch.Add(rest);
}

// What remains of a closed polyline: one piece from the crossing after the pick round to the
// crossing before it, across the start point when the removed part does not hold it.
Adresa KeptOfClosed(Adresa copy, const TCut& Before, const TCut& After, TScratch& scratch) {
    if (After.Along > Before.Along) {
        const TPieces a = SplitAt(copy, After);
        const TPieces b = a.Head != nullptr ? SplitAt(a.Head, Before) : TPieces{};
        scratch.Add(b.Tail);
        return Joined(a.Tail, b.Head);
    }
    const TPieces b = SplitAt(copy, Before);
    scratch.Add(b.Tail);
    const TPieces a = b.Head != nullptr ? SplitAt(b.Head, After) : TPieces{};
    scratch.Add(a.Head);
    return a.Tail;
}

// ---- Extend

// Lengthens the end segment of q in place into the probe: a straight segment to
// ExtendProbeLength from its fixed end, an arc to a half circle ending at its fixed end. False
// when there is nothing to lengthen along: a segment without length (no direction), a straight
// segment already that long (the probe would lie inside it), an arc of a half circle or more.
bool Lengthen(TPlineRec& q, bool AtStart) {
    if (q.V.empty()) {
        return false;
    }
    TVertex& v = q.V[AtStart ? 0 : q.V.size() - 1];
    const Osy a = SegmentStart(q, AtStart ? 0 : q.V.size() - 1);
    if (SamePoint(a, v.P)) {
        return false;
    }
    if (IsStraight(v.Angle)) {
        if (TEnPline::SegmentLength(a, v) >= TEnPline::ExtendProbeLength) {
            return false;
        }
        if (AtStart) {
            q.Start = PolarOsy(v.P, TEnPline::ExtendProbeLength, DirAngle(v.P, a));
        } else {
            v.P = PolarOsy(a, TEnPline::ExtendProbeLength, DirAngle(a, v.P));
        }
        return true;
    }
    if (std::fabs(v.Angle) >= Pi) {
        return false;
    }
    Osy c;
    Extended r = 0;
    ArcCenter(a, v.P, v.Angle, c, r);
    const Extended half = v.Angle > 0 ? Pi : -Pi;
    if (AtStart) {
        q.Start = PolarOsy(c, r, NormalizedAngle(ArcEndAngle(a, v.P, v.Angle) - half));
    } else {
        v.P = PolarOsy(c, r, NormalizedAngle(ArcStartAngle(a, v.P, v.Angle) + half));
    }
    v.Angle = half;
    return true;
}

// The boundary crossing of the probe's lengthened segment nearest beyond the old end point.
std::optional<TCut> NearestBoundary(Adresa probe, bool AtStart, const Osy& OldEnd,
                                    const std::vector<TCutter>& cutters) {
    const TPlineRec& q = *AsPline(probe);
    const TSegRef seg = AtStart ? 0 : q.V.size() - 1;
    const Extended from = TEnPline::DistOnPline(probe, seg, OldEnd);
    Extended best = AtStart ? -FarAlong : FarAlong;
    std::optional<TCut> out;
    ForEachCrossing(SegmentStart(q, seg), q.V[seg], cutters, [&](const Osy& X) {
        const Extended along = TEnPline::DistOnPline(probe, seg, X);
        const Extended d = along - from;
        const bool better = AtStart ? (d < -Epsilon && d > best) : (d > Epsilon && d < best);
        if (better) {
            best = d;
            out = TCut{seg, X, along};
        }
    });
    return out;
}

// The polyline lengthened to its boundary, linked into no list; null when it has none. The
// probe is a copy: the polyline itself stays as it is, also as a member of the boundary set.
Adresa Lengthened(Adresa adr, bool AtStart, const std::vector<TCutter>& cutters,
                  TScratch& scratch) {
    const TPlineRec& p = *AsPline(adr);
    if (EndsMeet(p)) {
        return nullptr; // a closed outline has no end to lengthen
    }
    Adresa probe = UnlinkedCopy(adr);
    if (!Lengthen(*AsPline(probe), AtStart)) {
        scratch.Add(probe);
        return nullptr;
    }
    const std::optional<TCut> cut =
        NearestBoundary(probe, AtStart, AtStart ? p.Start : p.V.back().P, cutters);
    if (!cut) {
        scratch.Add(probe);
        return nullptr;
    }
    const TPieces s = SplitAt(probe, *cut);
    scratch.Add(AtStart ? s.Head : s.Tail);
    return AtStart ? s.Tail : s.Head;
}

} // namespace

namespace TEnPline {

void Trim(Adresa adr, const Osy& Min, const Osy& Max, Adresa StartAdr, Adresa /*EndAdr*/,
          Adresa& RPline1, Adresa& RPline2) {
    RPline1 = nullptr;
    RPline2 = nullptr;
    if (!IsPline(adr)) {
        return;
    }
    TScratch scratch;
    Adresa work = WithoutRepeatedVertices(adr);
    scratch.Add(work);
    work = work != nullptr ? work : adr;
    const std::optional<TPick> pick = Picked(adr, work, Min, Max);
    if (!pick) {
        return;
    }
    const TNearest cuts = NearestCrossings(work, *pick, Cutters(StartAdr));
    const bool round = EndsMeet(*AsPline(work));
    // A closed outline needs two distinct crossings to bound the picked part.
    const bool bounded =
        round ? cuts.Before && cuts.After && !SamePoint(cuts.Before->X, cuts.After->X)
              : cuts.Before || cuts.After;
    if (!bounded) {
        Draw(adr, EntityStyle::FormCanvas());
        return;
    }
    Adresa copy = UnlinkedCopy(work);
    if (round) {
        RPline1 = KeptOfClosed(copy, *cuts.Before, *cuts.After, scratch);
    } else {
        KeptOfOpen(copy, cuts, scratch, RPline1, RPline2);
    }
    for (Adresa a : {RPline1, RPline2}) {
        if (a != nullptr) {
            ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        }
    }
    EntDelete(adr, TMainVars.DataStart, TMainVars.DataEnd);
}

void Extend(Adresa adr, const Osy& Min, const Osy& Max, Adresa StartAdr, Adresa /*EndAdr*/,
            bool& OK) {
    OK = false;
    if (!IsPline(adr)) {
        return;
    }
    const std::optional<TPick> pick = Picked(adr, adr, Min, Max);
    if (!pick) {
        return;
    }
    const bool atStart = pick->Along < Length(adr) / 2;
    TScratch scratch;
    Adresa longer = Lengthened(adr, atStart, Cutters(StartAdr), scratch);
    if (longer == nullptr) {
        Draw(adr, EntityStyle::FormCanvas());
        return;
    }
    ListAppend(longer, TMainVars.DataStart, TMainVars.DataEnd);
    EntDelete(adr, TMainVars.DataStart, TMainVars.DataEnd);
    OK = true;
}

} // namespace TEnPline
