#include "model/Chunked.h"
#include "model/CrossWindows.h"
#include "model/Geom.h"
#include "model/Intersect.h"
#include "model/PlineCross.h"
#include "model/SegIndex.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

using TEnPline::SegmentStart;

constexpr const char* DivideCutLimitErr = "Err:Divide: crossings could not be resolved, stopped";
constexpr const char* TruncCutLimitErr = "Err:PlineTrunc: crossings could not be resolved, stopped";

// Bound on the cuts of one call. With exact arithmetic every cut is at one of the at most two
// crossing points of a pair of the source's segments, on one of the two segments, so this can
// only be reached when the tolerances make cutting go round in circles on damaged input.
std::size_t CutLimit(std::size_t segments) {
    constexpr std::size_t Slack = 16;
    const std::size_t cap = std::numeric_limits<std::size_t>::max() / 8;
    if (segments > 0 && segments > cap / segments) {
        return cap;
    }
    return 4 * segments * segments + Slack;
}

bool IsPline(Adresa adr) {
    return adr != nullptr && adr->Kind == ekPline;
}

bool IsEndPoint(Adresa adr, const Osy& X) {
    return SamePoint(X, TEnPline::StartPt(adr)) || SamePoint(X, TEnPline::EndPt(adr));
}

// Round-off of a point on an arc, relative to its radius: a few hundred units in the last place
// of long double. Only beyond a hundred kilometres of radius does it exceed Epsilon.
constexpr Extended ArcPointPrecision = 1e-17L;

// The start point of segment k of a polyline record or of a piece seen in place.
template <class TPl>
Osy StartOf(const TPl& p, TSegRef k) {
    return k == 0 ? p.Start : p.V[k - 1].P;
}

// How far from a point computed on segment Sect a point may lie and still be that point: Epsilon,
// or for an arc of enormous radius the round-off of points on it, which recomputing the arc of a
// piece moves by more than Epsilon.
template <class TPl>
Extended PointTolerance(const TPl& p, TSegRef Sect) {
    const TVertex& v = p.V[Sect];
    if (IsStraight(v.Angle)) {
        return Epsilon;
    }
    Osy c;
    Extended r = 0;
    ArcCenter(StartOf(p, Sect), v.P, v.Angle, c, r);
    return std::max(Epsilon, ArcPointPrecision * r);
}

// Whether cutting p at X on segment Sect would leave a piece of no length before or after X:
// X is the start on the first segment or the end on the last, within the point tolerance. A
// crossing that close to an end is the end itself; cutting there only makes specks, whose
// recomputed arcs cross again a hair further on.
template <class TPl>
bool CutLeavesSpeck(const TPl& p, const Osy& X, TSegRef Sect) {
    if (Sect >= p.V.size()) {
        return false;
    }
    const bool atStart =
        Sect == 0 && (SamePoint(X, p.Start) || Dist(X, p.Start) <= PointTolerance(p, Sect));
    const bool atEnd = Sect + 1 == p.V.size() && (SamePoint(X, p.V.back().P) ||
                                                  Dist(X, p.V.back().P) <= PointTolerance(p, Sect));
    return atStart || atEnd;
}

bool CutLeavesSpeck(Adresa adr, const Osy& X, TSegRef Sect) {
    return CutLeavesSpeck(*AsPline(adr), X, Sect);
}

// Cuts rec (in no list) at X on segment Sect; returns its pieces as a list First/Last. Kept:
// rec is known to keep every vertex, as every piece the builder made does.
void CutIntoList(Adresa rec, const Osy& X, TSegRef Sect, bool Kept, Adresa& First, Adresa& Last) {
    First = nullptr;
    Last = nullptr;
    ListAppend(rec, First, Last);
    if (Kept) {
        TEnPline::BreakKeptPlineOnPoint(X, rec, Sect, First, Last);
    } else {
        TEnPline::BreakPlineOnPoint(X, rec, Sect, First, Last);
    }
}

// ---- Arcs with a common end ---------------------------------------------------------------

// Within these sizes the round-off of the double reading of the circles, and that of the rules'
// long-double candidate points, lie far below the margins below, and the rules' candidate at the
// common end far within CommonEndSlack of it.
constexpr double CommonArcMaxCoord = 1e4;
constexpr double CommonArcMinRadius = 1e-2;
constexpr double CommonArcMaxRadius = 1e4;
// Centres at least this far apart, relative to the sum of the radii.
constexpr double CommonArcMinCentres = 1e-2;
// Circles crossing by less than this (relative to the sum of the radii) may be taken for
// touching ones; a point within this angle of an arc's sweep may be taken for one on it.
constexpr double CommonArcCrossMargin = 1e-4;
constexpr double CommonArcAngleMargin = 1e-6;
constexpr double CommonArcTwoPi = 2 * std::numbers::pi;

bool FiniteWithin(const OsyD& p, double limit) {
    return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
}

// Whether the point Q where the circle about C of an arc of included angle Alfa meets the other
// arc's circle (about Other) besides the common end P lies clearly off the arc: Q is P turned
// about C by twice the angle from the centre line to P. AtStart: P is the arc's start.
bool OtherMeetingOffArc(const OsyD& C, const OsyD& Other, const OsyD& P, double Alfa,
                        bool AtStart) {
    const OsyD w{Other.x - C.x, Other.y - C.y};
    const OsyD u{P.x - C.x, P.y - C.y};
    const double theta = std::atan2(w.x * u.y - w.y * u.x, w.x * u.x + w.y * u.y);
    // How far Q lies from P in the arc's own direction, in [0, 2 pi).
    double along = (Alfa > 0) == AtStart ? -2 * theta : 2 * theta;
    along = std::fmod(along, CommonArcTwoPi);
    if (along < 0) {
        along += CommonArcTwoPi;
    }
    return along > std::fabs(Alfa) + CommonArcAngleMargin &&
           along < CommonArcTwoPi - CommonArcAngleMargin;
}

} // namespace

bool ArcsMeetOnlyAtCommonEnd(const TSegment& S1, const TSegment& S2, Osy& Common) {
    if (S1.Straight || S2.Straight) {
        return false;
    }
    const bool endOnStart = S1.B == S2.A;
    const bool startOnEnd = S1.A == S2.B;
    const bool starts = S1.A == S2.A;
    const bool ends = S1.B == S2.B;
    if (endOnStart + startOnEnd + starts + ends != 1) {
        return false;
    }
    const bool atStart1 = startOnEnd || starts;
    const bool atStart2 = endOnStart || starts;
    const Osy& P = atStart1 ? S1.A : S1.B;
    const double alfa1 = static_cast<double>(S1.Alfa);
    const double alfa2 = static_cast<double>(S2.Alfa);
    constexpr double NearlyFull = CommonArcTwoPi - 4 * CommonArcAngleMargin;
    if (!(std::fabs(alfa1) < NearlyFull && std::fabs(alfa2) < NearlyFull)) {
        return false;
    }
    const TArcGeom& g1 = S1.Arc();
    const TArcGeom& g2 = S2.Arc();
    const OsyD p{static_cast<double>(P.x), static_cast<double>(P.y)};
    const OsyD c1{static_cast<double>(g1.C.x), static_cast<double>(g1.C.y)};
    const OsyD c2{static_cast<double>(g2.C.x), static_cast<double>(g2.C.y)};
    const double r1 = static_cast<double>(g1.R);
    const double r2 = static_cast<double>(g2.R);
    if (!(FiniteWithin(p, CommonArcMaxCoord) && FiniteWithin(c1, CommonArcMaxCoord) &&
          FiniteWithin(c2, CommonArcMaxCoord) && r1 >= CommonArcMinRadius &&
          r1 <= CommonArcMaxRadius && r2 >= CommonArcMinRadius && r2 <= CommonArcMaxRadius)) {
        return false;
    }
    // The circles clearly cross: the rules take two candidate points, the common end and the
    // other meeting point, neither near the other.
    const double d = std::hypot(c2.x - c1.x, c2.y - c1.y);
    const double margin = CommonArcCrossMargin * (r1 + r2);
    if (!(d > std::fabs(r1 - r2) + margin && d < r1 + r2 - margin &&
          d >= CommonArcMinCentres * (r1 + r2))) {
        return false;
    }
    if (!OtherMeetingOffArc(c1, c2, p, alfa1, atStart1) &&
        !OtherMeetingOffArc(c2, c1, p, alfa2, atStart2)) {
        return false;
    }
    Common = P;
    return true;
}

namespace {

// ---- Crossing of two polylines -------------------------------------------------------------

struct TCrossing {
    TSegRef Sect1 = 0;
    TSegRef Sect2 = 0;
    Osy Cross;
};

// The point halfway between the end point E of segment k and the point X on it.
Osy HalfwayTo(const TPlineRec& p, TSegRef k, const Osy& E, const Osy& X) {
    const TVertex& v = p.V[k];
    if (IsStraight(v.Angle)) {
        return {(E.x + X.x) / 2, (E.y + X.y) / 2};
    }
    Osy c;
    Extended r = 0;
    ArcCenter(SegmentStart(p, k), v.P, v.Angle, c, r);
    // The part between them, taken the arc's way round.
    const bool fromE = SamePoint(E, SegmentStart(p, k));
    const Osy& from = fromE ? E : X;
    const Osy& to = fromE ? X : E;
    Osy m;
    ArcMidPoint(from, to, SweepWithin(DirAngle(c, to) - DirAngle(c, from), v.Angle), m);
    return m;
}

// Distance from P to the line or the circle of segment k.
Extended DistToCarrier(const TPlineRec& p, TSegRef k, const Osy& P) {
    const TVertex& v = p.V[k];
    Extended d = 0;
    Osy foot;
    if (IsStraight(v.Angle)) {
        ProjectToLine(P, SegmentStart(p, k), v.P, d, foot);
    } else {
        ProjectToArc(P, SegmentStart(p, k), v.P, v.Angle, d, foot);
    }
    return d;
}

// Whether X, where segment i of a meets segment j of b inside both, is only a point where they
// touch at an end point E of both, met again: the two segments lie within Epsilon of each other
// halfway from E to X. Segments that touch, tangentially or nearly so, stay that close over a
// stretch, and their computed crossings scatter along it; cutting at each would only make
// specks whose recomputed segments meet again a hair further on. (Where segments overlap, the
// far end of the overlap is an end of one of them, and a crossing.)
bool RepeatsEndTouch(const TPlineRec& pa, const TPlineRec& pb, TSegRef i, TSegRef j, const Osy& X) {
    const auto endOf = [&X](const TPlineRec& p, TSegRef k) {
        return SamePoint(X, SegmentStart(p, k)) || SamePoint(X, p.V[k].P);
    };
    if (endOf(pa, i) || endOf(pb, j)) {
        return false;
    }
    const auto touchesB = [&](const Osy& E) {
        const bool onB = (j == 0 && SamePoint(E, pb.Start)) ||
                         (j + 1 == pb.V.size() && SamePoint(E, pb.V.back().P));
        return onB && DistToCarrier(pb, j, HalfwayTo(pa, i, E, X)) <= Epsilon;
    };
    return (i == 0 && touchesB(pa.Start)) || (i + 1 == pa.V.size() && touchesB(pa.V.back().P));
}

// The segments of p into Segs (cleared first), in order. With Whole, p is a piece of the
// polyline whose segments Whole holds prepared, from its segment Offset on: arc k is copied from
// Whole's segment Offset + k where that is the very same one, else prepared with the geometry
// Others gives (as EnvelopeOfPiece leaves them). Without, as SegmentsOf prepares them.
void SegmentsInto(const TPlineRec& p, const std::vector<TSegment>* Whole, std::size_t Offset,
                  const TArcGeom* Others, std::vector<TSegment>& Segs) {
    Segs.clear();
    Segs.reserve(p.V.size());
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const Osy& start = StartOf(p, k);
        const TVertex& v = p.V[k];
        if (Whole == nullptr || IsStraight(v.Angle)) {
            Segs.emplace_back(start, v.P, v.Angle); // a line is cheaper made than copied
        } else if (Offset < Whole->size() && k < Whole->size() - Offset &&
                   IsPreparedFrom((*Whole)[Offset + k], start, v.P, v.Angle)) {
            Segs.push_back((*Whole)[Offset + k]);
        } else {
            Segs.emplace_back(start, v.P, v.Angle, *Others++);
        }
    }
}

// One polyline's segments prepared for the crossing tests (an arc's geometry worked out once
// for all its pairs), with their slack boxes; no boxes when one is not finite, and every pair is
// then tested.
struct TPrepared {
    TPrepared() = default;
    explicit TPrepared(const TPlineRec& p) { Fill(p, nullptr, 0, nullptr); }
    // Prepares p in this storage, which keeps what it holds for the next: SegmentsInto's
    // segments and their boxes.
    void Fill(const TPlineRec& p, const std::vector<TSegment>* Whole, std::size_t Offset,
              const TArcGeom* Others) {
        SegmentsInto(p, Whole, Offset, Others, Segs);
        SlackBoxesInto(Segs, Boxes);
    }
    bool Boxed() const { return Boxes.size() == Segs.size(); }

    std::vector<TSegment> Segs;
    std::vector<TBoxXY> Boxes;
};

// X is the start or the end of the polyline whose segments S holds (at least one), with these
// very coordinates; then every point within CommonEndSlack of X is an end point as IsEndPoint
// takes it. The segments' ends are the polyline's own, copied: its record need not be read.
bool IsEndPointExactly(const TPrepared& S, const Osy& X) {
    static_assert(CommonEndSlack < Epsilon);
    return X == S.Segs.front().A || X == S.Segs.back().B;
}

// The crossing of segment i of a and segment j of b as CrossTestSect counts it: a point that
// is an end point of both polylines does not count, nor one where they touch again at such a
// point.
std::optional<Osy> CountingCrossing(Adresa a, Adresa b, const TPrepared& sa, const TPrepared& sb,
                                    std::size_t i, std::size_t j) {
    // Pieces cut at one point start or end there: their segments meet only at that end of both,
    // which never counts, and the full computation of the point can be spared.
    Osy common;
    const TSegment& si = sa.Segs[i];
    const TSegment& sj = sb.Segs[j];
    const bool arcs = !si.Straight && !sj.Straight;
    if ((arcs ? ArcsMeetOnlyAtCommonEnd(si, sj, common) : MeetOnlyAtCommonEnd(si, sj, common)) &&
        IsEndPointExactly(sa, common) && IsEndPointExactly(sb, common)) {
        return std::nullopt;
    }
    Osy x[2];
    const int n = IntersectSegments(sa.Segs[i], sb.Segs[j], x[0], x[1]);
    for (int k = 0; k < n; ++k) {
        if (!(IsEndPoint(a, x[k]) && IsEndPoint(b, x[k])) &&
            !RepeatsEndTouch(*AsPline(a), *AsPline(b), i, j, x[k])) {
            return x[k];
        }
    }
    return std::nullopt;
}

// Every pair in scan order; a pair whose boxes are apart cannot meet and is passed over.
std::optional<TCrossing> FirstCrossingDirect(Adresa a, Adresa b, const TPrepared& sa,
                                             const TPrepared& sb) {
    const bool boxed = sa.Boxed() && sb.Boxed();
    for (std::size_t i = 0; i < sa.Segs.size(); ++i) {
        for (std::size_t j = 0; j < sb.Segs.size(); ++j) {
            if (boxed && !BoxesTouchAsQueried(sa.Boxes[i], sb.Boxes[j])) {
                continue;
            }
            if (const std::optional<Osy> x = CountingCrossing(a, b, sa, sb, i, j)) {
                return TCrossing{i, j, *x};
            }
        }
    }
    return std::nullopt;
}

// The first crossing in the scan order (i ascending, then j), walking a's segments and taking
// the candidates j from the index of b's segments.
std::optional<TCrossing> FirstCrossingByB(Adresa a, Adresa b, const TPrepared& sa,
                                          const TPrepared& sb, const TBoxIndex& indexB) {
    if (!sa.Boxed()) {
        return FirstCrossingDirect(a, b, sa, sb);
    }
    std::vector<std::size_t> keys;
    for (std::size_t i = 0; i < sa.Segs.size(); ++i) {
        indexB.Query(sa.Boxes[i], keys);
        for (std::size_t j : keys) {
            if (const std::optional<Osy> x = CountingCrossing(a, b, sa, sb, i, j)) {
                return TCrossing{i, j, *x};
            }
        }
    }
    return std::nullopt;
}

// The same result walking b's segments against the index of a's: the least (i, j) of all
// counting crossings. Cheaper when b is the shorter one.
std::optional<TCrossing> FirstCrossingByA(Adresa a, Adresa b, const TPrepared& sa,
                                          const TPrepared& sb, const TBoxIndex& indexA) {
    if (!sb.Boxed()) {
        return FirstCrossingDirect(a, b, sa, sb);
    }
    std::optional<TCrossing> best;
    std::vector<std::size_t> keys;
    for (std::size_t j = 0; j < sb.Segs.size(); ++j) {
        indexA.Query(sb.Boxes[j], keys);
        for (std::size_t i : keys) {
            if (best && i >= best->Sect1) {
                break; // a later j only wins with a smaller i
            }
            if (const std::optional<Osy> x = CountingCrossing(a, b, sa, sb, i, j)) {
                best = TCrossing{i, j, *x};
                break;
            }
        }
    }
    return best;
}

// The first counting crossing of a and b; the indexes of their segments are used when given.
std::optional<TCrossing> FirstCrossing(Adresa a, Adresa b, const TPrepared& sa, const TPrepared& sb,
                                       const TBoxIndex* indexA, const TBoxIndex* indexB) {
    const std::size_t na = sa.Segs.size();
    const std::size_t nb = sb.Segs.size();
    if (indexA != nullptr && (nb < na || indexB == nullptr)) {
        return FirstCrossingByA(a, b, sa, sb, *indexA);
    }
    if (indexB != nullptr) {
        return FirstCrossingByB(a, b, sa, sb, *indexB);
    }
    return FirstCrossingDirect(a, b, sa, sb);
}

// ---- Dividing ------------------------------------------------------------------------------

// The vertices first..last-1 of a piece seen in place, seen in place again.
TPieceVertices Slice(const TPieceVertices& v, std::size_t first, std::size_t last) {
    const std::size_t lead = v.First ? 1 : 0;
    TPieceVertices s;
    if (first >= last) {
        return s;
    }
    if (lead == 1 && first == 0) {
        s.First = v.First;
    }
    const std::size_t runFrom = std::max(first, lead) - lead;
    const std::size_t runTo = std::min(last, lead + v.RunSize) - lead;
    if (runFrom < runTo) {
        s.Run = v.Run + runFrom;
        s.RunSize = runTo - runFrom;
    }
    if (v.Last && last == v.size()) {
        s.Last = v.Last;
    }
    return s;
}

// What Divide knows of a piece: the polyline it is, seen in place, and the record it is when no
// cut has made it; where its segments start in the source's numbering; whether it is finished
// (no self-crossing, or nothing left to cut), gone (cut), and whether it keeps every vertex
// (every piece does that a cut made).
constexpr std::size_t NoCut = std::numeric_limits<std::size_t>::max();

struct TPiece {
    TPieceView View;
    // Where in the divider's prepared cut arcs its first and last segment are, when a cut made
    // them (NoCut else); each serves only where it is that very segment.
    std::size_t FirstCut = NoCut;
    std::size_t LastCut = NoCut;
    Adresa Whole = nullptr;
    std::size_t Offset = 0;
    // Pairs of its segments both before this one were passed by its parent's test.
    std::size_t Passed = 0;
    bool Finished = false;
    bool NoCrossing = false; // finished: its self-crossing test found none
    bool Gone = false;
    bool Kept = true;
};

// The first self-crossing of a polyline: the point and the segment it is cut on.
struct TFirstCrossing {
    Osy P1;
    TSegRef Seg = 0;
};

// Cuts a polyline at its self-crossings, one after another as the rules take them, on pieces
// seen in place in the vertices of the polyline they were cut from: a cut copies and moves no
// vertex, and the records of the pieces are made once, at the end. The pieces of a polyline that
// does not keep every vertex come from the builder, which drops its repeated vertices.
class TDivider {
public:
    // Prep, when given, holds the copy's segments prepared; with their grid, the pieces are
    // tested on these.
    TDivider(Adresa copy, const TPreparedSegments* Prep) : Layer(copy->Layer) {
        const TPlineRec& p = *AsPline(copy);
        Limit = CutLimit(p.V.size());
        const bool kept = TEnPline::KeepsEveryVertex(p);
        if (p.V.size() > IndexMinSegments && kept) {
            if (Prep != nullptr && Prep->Grid) {
                Whole = Prep;
            } else {
                Index = Prep != nullptr ? SegmentIndex(*Prep) : SegmentIndex(p);
            }
        }
        AddWhole(copy, 0, false, kept);
    }
    TDivider(const TDivider&) = delete;
    TDivider& operator=(const TDivider&) = delete;
    ~TDivider() {
        for (Adresa r : Retired) {
            Adresa f = r;
            Adresa l = r;
            ListFree(f, l);
        }
    }

    // Cuts until no piece crosses itself. The pieces before the one just cut were all found
    // without crossing and are unchanged, and new pieces go to the end, so going on after the
    // cut piece finds what a new scan from the head would find. First: the first crossing of
    // the whole polyline, when its test has been run already.
    void Run(const std::optional<TFirstCrossing>& First) {
        std::size_t cuts = 0;
        for (std::size_t k = 0; k < Pieces.size(); ++k) {
            TPiece& piece = Pieces[k];
            if (piece.Gone || piece.Finished) {
                continue;
            }
            Osy p1;
            Osy p2;
            TSegRef seg = 0;
            bool crosses = true;
            if (k == 0 && First) {
                p1 = First->P1;
                seg = First->Seg;
            } else if (Whole != nullptr) {
                crosses = TEnPline::LoopTestPieceOf(piece.View, *Whole, piece.Offset, p1, p2, seg,
                                                    {CutArc(piece.FirstCut), CutArc(piece.LastCut)},
                                                    piece.Passed) > 0;
            } else {
                crosses = TEnPline::LoopTestPiece(piece.View, Index ? &*Index : nullptr,
                                                  piece.Offset, p1, p2, seg, piece.Passed) > 0;
            }
            if (!crosses || CutLeavesSpeck(piece.View, p1, seg)) {
                piece.Finished = true; // a cut at a speck would change nothing
                piece.NoCrossing = !crosses;
                continue;
            }
            if (++cuts > Limit) {
                LogAdd(DivideCutLimitErr);
                return;
            }
            // The scan passed every pair whose first segment lies before the crossing pair's, and
            // the head keeps those segments as they are. The cut is on the pair's first segment
            // unless a later one runs through the start point: the crossing is then at the
            // start, and no proof is handed on.
            Cut(k, p1, seg, SamePoint(p1, piece.View.Start) ? 0 : seg);
        }
    }

    // Whether the polyline is left whole because its self-crossing test found no crossing.
    bool WholeSimple() const {
        return Pieces.size() == 1 && Pieces[0].Whole != nullptr && Pieces[0].NoCrossing;
    }

    // The pieces as records, in order, into the list First/Last; with Offsets, where each
    // begins in the numbering of the polyline divided.
    void TakePieces(Adresa& First, Adresa& Last, std::vector<TEnPline::TPieceOffset>* Offsets) {
        for (std::size_t k = 0; k < Pieces.size(); ++k) {
            TPiece& piece = Pieces[k];
            if (piece.Gone) {
                continue;
            }
            Adresa rec = piece.Whole;
            if (rec == nullptr) {
                const TPieceVertices& v = piece.View.V;
                std::vector<TVertex> verts;
                verts.reserve(v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    verts.push_back(v[i]);
                }
                rec = EntNewPline(Layer, piece.View.Start, std::move(verts));
                if (piece.NoCrossing) {
                    TEnPline::FindDirNoCrossing(rec);
                } else {
                    TEnPline::FindDir(rec);
                }
            }
            ListAppend(rec, First, Last);
            if (Offsets != nullptr) {
                Offsets->push_back(OffsetOf(rec, piece));
            }
            piece.Gone = true;
        }
    }

private:
    // Where the piece, made record rec, begins, and the arcs its cuts made at its ends with their
    // geometry: the mutual cutting has no need to work it out again.
    TEnPline::TPieceOffset OffsetOf(Adresa rec, const TPiece& piece) const {
        TEnPline::TPieceOffset o{rec, piece.Offset};
        const TPlineRec& p = *AsPline(rec);
        for (const TSegment* s : {CutArc(piece.FirstCut), CutArc(piece.LastCut)}) {
            if (s != nullptr && !p.V.empty() &&
                (IsPreparedFrom(*s, p.Start, p.V[0].P, p.V[0].Angle) ||
                 IsPreparedFrom(*s, StartOf(p, p.V.size() - 1), p.V.back().P, p.V.back().Angle))) {
                o.EndArcs[o.EndArcCount++] = {s->A, s->B, s->Alfa, s->Arc()};
            }
        }
        return o;
    }

    const TSegment* CutArc(std::size_t k) const { return k == NoCut ? nullptr : &CutSegs[k]; }

    // A new arc a cut made, prepared; none for a line, which is cheaper made again.
    std::size_t NewCutArc(const Osy& A, const TVertex& v) {
        if (IsStraight(v.Angle)) {
            return NoCut;
        }
        CutSegs.emplace_back(A, v.P, v.Angle);
        return CutSegs.size() - 1;
    }

    void AddWhole(Adresa rec, std::size_t offset, bool finished, bool kept) {
        const TPlineRec& p = *AsPline(rec);
        TPiece piece;
        piece.View = {p.Start, {p.V.data(), p.V.size(), std::nullopt, std::nullopt}};
        piece.Whole = rec;
        piece.Offset = offset;
        piece.Finished = finished;
        piece.Kept = kept;
        Pieces.push_back(piece);
    }

    // Cuts piece k at X on segment seg; its pieces go to the end. Passed: pairs of the piece's
    // segments both before this one are known not to cross.
    void Cut(std::size_t k, const Osy& X, TSegRef seg, std::size_t passed) {
        Pieces[k].Gone = true;
        const TPiece piece = Pieces[k];
        if (!piece.Kept) {
            CutByBuilder(piece, X, seg);
            return;
        }
        const TPieceView& v = piece.View;
        const std::size_t n = v.V.size();
        if ((seg == 0 && SamePoint(X, v.Start)) || (seg + 1 == n && SamePoint(X, v.V.back().P))) {
            // A cut at an end only copies.
            Pieces.push_back(piece);
            Pieces.back().Gone = false;
            Pieces.back().Finished = true;
            return;
        }
        if (piece.Whole != nullptr) {
            Retired.push_back(piece.Whole); // its vertices stay the pieces' to look at
        }
        // As BreakKeptPlineOnPoint makes them: the head ends at X unless X is where the cut
        // segment starts; the tail starts at X with the rest of the cut segment unless X is its
        // end, and then without the vertices that X hides.
        const Osy q = StartOf(v, seg);
        const TVertex& cv = v.V[seg];
        Extended head = 0;
        Extended tail = 0;
        TEnPline::CutAngles(q, cv, X, head, tail);
        TPieceView h{v.Start, Slice(v.V, 0, seg)};
        if (!SamePoint(X, q)) {
            h.V.Last = TVertex{head, X};
        }
        TPieceView t{X, {}};
        if (!SamePoint(X, cv.P)) {
            t.V = Slice(v.V, seg + 1, n);
            t.V.First = TVertex{tail, cv.P};
        } else {
            std::size_t from = seg + 1;
            while (from < n && SamePoint(X, v.V[from].P)) {
                ++from;
            }
            t.V = Slice(v.V, from, n);
        }
        const bool hasHead = !h.V.empty();
        const bool hasTail = !t.V.empty();
        // The ends' prepared arcs: the new ones at the cut, the piece's own further out (a wrong
        // one would only be passed over).
        const std::size_t headArc =
            h.V.Last ? NewCutArc(StartOf(h, h.V.size() - 1), *h.V.Last) : NoCut;
        const std::size_t tailArc = t.V.First ? NewCutArc(t.Start, *t.V.First) : NoCut;
        const std::size_t headFirst = seg > 0 ? piece.FirstCut : headArc;
        const std::size_t headLast = h.V.Last ? headArc : (seg == 1 ? piece.FirstCut : NoCut);
        const std::size_t tailLast = t.V.size() == 1 && t.V.First ? tailArc : piece.LastCut;
        if (hasHead && hasTail) {
            // The head keeps the numbering and the segments before the cut; the tail lost the
            // segments before the cut point.
            AddView(h, piece.Offset, false, headFirst, headLast, passed);
            AddView(t, piece.Offset + n - t.V.size(), false, tailArc, tailLast);
        } else if (hasHead) {
            AddView(h, piece.Offset, true, headFirst, headLast); // nothing left to cut
        } else if (hasTail) {
            AddView(t, piece.Offset, true, tailArc, tailLast);
        }
    }

    void AddView(const TPieceView& v, std::size_t offset, bool finished, std::size_t firstCut,
                 std::size_t lastCut, std::size_t passed = 0) {
        TPiece piece;
        piece.View = v;
        piece.FirstCut = firstCut;
        piece.LastCut = lastCut;
        piece.Offset = offset;
        piece.Passed = passed;
        piece.Finished = finished;
        Pieces.push_back(piece);
    }

    // A record that does not keep every vertex is cut through the builder; its pieces are
    // records of their own.
    void CutByBuilder(const TPiece& piece, const Osy& X, TSegRef seg) {
        const std::size_t n = piece.View.V.size();
        Adresa pf = nullptr;
        Adresa pl = nullptr;
        CutIntoList(piece.Whole, X, seg, false, pf, pl);
        if (pf == nullptr) {
            return;
        }
        if (pf == pl) {
            // Only a copy came back: cutting it again would change nothing.
            Adresa copy = pf;
            ListRemove(copy, pf, pl);
            AddWhole(copy, piece.Offset, true, piece.Kept);
            return;
        }
        Adresa head = pf;
        Adresa tailRec = pl;
        ListRemove(head, pf, pl);
        ListRemove(tailRec, pf, pl);
        AddWhole(head, piece.Offset, false, true);
        AddWhole(tailRec, piece.Offset + n - AsPline(tailRec)->V.size(), false, true);
    }

    std::uint8_t Layer;
    const TPreparedSegments* Whole = nullptr;
    std::optional<TBoxIndex> Index;
    // Grown by chunks: thousands of pieces moved into ever larger blocks would touch several
    // times their memory, each block fresh from the system and paid for page by page.
    TChunked<TPiece, 8> Pieces;
    // Records cut in place: the pieces' views look into them until they are made records.
    std::vector<Adresa> Retired;
    // The arcs the cuts made, prepared; the pieces' ends refer to them by position.
    TChunked<TSegment, 8> CutSegs;
    std::size_t Limit = 0;
};

// ---- Mutual cutting ------------------------------------------------------------------------

// The pieces of one polyline and where each begins in its prepared segments Whole.
class TPiecesFrom {
public:
    TPiecesFrom(const std::vector<TSegment>& whole,
                const std::vector<TEnPline::TPieceOffset>& offsets)
        : Whole(&whole), Offsets(&offsets) {
        ByPiece.reserve(offsets.size());
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            ByPiece.emplace_back(offsets[k].Piece, k);
        }
        std::sort(ByPiece.begin(), ByPiece.end(), Before);
    }
    // Rec's offset and end arcs, or null for a polyline that is not one of the pieces.
    const TEnPline::TPieceOffset* OffsetOf(Adresa rec) const {
        const auto it = std::lower_bound(ByPiece.begin(), ByPiece.end(), TKeyed{rec, 0}, Before);
        return it != ByPiece.end() && it->first == rec ? &(*Offsets)[it->second] : nullptr;
    }

    const std::vector<TSegment>* Whole;

private:
    using TKeyed = std::pair<Adresa, std::size_t>;
    // By piece, and among the offsets of one piece the first given first.
    static bool Before(const TKeyed& a, const TKeyed& b) {
        return std::less<Adresa>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    }
    const std::vector<TEnPline::TPieceOffset>* Offsets;
    std::vector<TKeyed> ByPiece;
};

// The polylines still to be examined, in box-list order (by sequence number), with their
// boxes in an index and the segment indexes of the long ones kept until they are cut. Every
// polyline that ever takes part has a slot under its sequence number; the head is the first
// slot still alive.
class TTruncator {
public:
    // The polylines there are to begin with, in list order: their boxes go into the index at
    // once, packed.
    // After: how many cuts are made before the crossing windows of the pieces alive
    // then are taken (NoWindows: never). From, when given: where the pieces of one polyline
    // find their segments prepared.
    TTruncator(const std::vector<Adresa>& Recs, std::size_t After,
               const TPiecesFrom* From = nullptr)
        : WindowsAfter(After) {
        std::vector<std::pair<TBoxXY, std::size_t>> keyed;
        keyed.reserve(Recs.size());
        for (Adresa rec : Recs) {
            const TEnPline::TPieceOffset* offset = From != nullptr ? From->OffsetOf(rec) : nullptr;
            const TBoxXY& box =
                offset != nullptr ? NewPieceSlot(rec, *From->Whole, *offset) : NewSlot(rec, false);
            keyed.emplace_back(box, Slots.size() - 1);
            Slots.back().InTree = true;
        }
        BoxIndex = TBoxIndex(keyed);
    }

    void Add(Adresa rec, bool Made) {
        const TBoxXY box = NewSlot(rec, Made);
        if (TreeKept) {
            BoxIndex.Insert(box, Slots.size() - 1);
            Slots.back().InTree = true;
        }
    }

    // A piece made while the head waits is one of its later partners when their boxes touch
    // and the windows do not tell them apart; its number is above all others, so the list
    // stays ascending.
    void Offer(std::size_t seq) {
        if (Head != NoSeq && BoxesTouchAsQueried(Slots[seq].Box, HeadWide) &&
            (!Windows || Windows->MayMeet(Head, seq))) {
            Candidates.push_back(seq);
        }
    }

    // The head box is compared with the boxes behind it in box-list order. Its partners are
    // looked up once, when it becomes the head; a cut of a partner only removes that one and
    // appends its pieces, so the list is kept up to date instead of asked for again. True when
    // nothing was cut.
    bool Run(Adresa& ResultFirst, Adresa& ResultLast) {
        const std::size_t limit = CutLimit(Segments);
        std::size_t cuts = 0;
        while (Alive > 0) {
            if (cuts >= WindowsAfter && !WindowsTaken) {
                TakeWindows();
            }
            while (!Slots[First].Alive) {
                ++First;
            }
            const std::size_t a = First;
            if (a != Head) {
                Head = a;
                const TBoxXY& box = Slots[a].Box;
                HeadWide = {{box.Min.x - Epsilon, box.Min.y - Epsilon},
                            {box.Max.x + Epsilon, box.Max.y + Epsilon}};
                FindCandidates(a);
                Next = 0;
                AskForTested(a);
                LookAhead(a);
            }
            bool cut = false;
            while (Next < Candidates.size()) {
                const std::size_t b = Candidates[Next++];
                // The box test waits until b's turn: its slot is read then anyway, and the
                // partners after a cut of the head need none.
                if (b <= a || !Slots[b].Alive || !BoxesTouchAsQueried(Slots[b].Box, HeadWide)) {
                    continue;
                }
                const Adresa ra = Slots[a].Rec;
                const Adresa rb = Slots[b].Rec;
                const TPreparedRec& pa = PreparedOf(a);
                const TPreparedRec& pb = PreparedOf(b);
                const std::optional<TCrossing> x =
                    FirstCrossing(ra, rb, pa.Segs, pb.Segs, pa.IndexOrNull(), pb.IndexOrNull());
                if (!x) {
                    continue;
                }
                const bool cutA =
                    !IsEndPoint(ra, x->Cross) && !CutLeavesSpeck(ra, x->Cross, x->Sect1);
                const bool cutB =
                    !IsEndPoint(rb, x->Cross) && !CutLeavesSpeck(rb, x->Cross, x->Sect2);
                if (!cutA && !cutB) {
                    continue; // not a counting crossing; no cut would change anything
                }
                if (++cuts > limit) {
                    LogAdd(TruncCutLimitErr);
                    FinishAll(ResultFirst, ResultLast);
                    return false;
                }
                AskForCut(cutA ? a : NoSeq, 0);
                AskForCut(cutB ? b : NoSeq, 0);
                if (cutA) {
                    // The head goes; its pieces need no list of their own yet.
                    Head = NoSeq;
                    CutBox(a, x->Cross, x->Sect1);
                }
                if (cutB) {
                    CutBox(b, x->Cross, x->Sect2);
                }
                cut = true;
                break;
            }
            if (!cut) {
                Head = NoSeq;
                Finish(a, ResultFirst, ResultLast);
            }
        }
        return cuts == 0;
    }

    static constexpr std::size_t NoWindows = std::numeric_limits<std::size_t>::max();

private:
    static constexpr std::size_t NoSeq = std::numeric_limits<std::size_t>::max();

    // The crossing windows of the pieces alive now: from here on a head is only tested with
    // the partners it can meet.
    void TakeWindows() {
        WindowsTaken = true;
        std::vector<std::pair<std::size_t, const TPlineRec*>> live;
        for (std::size_t seq = First; seq < Slots.size(); ++seq) {
            if (Slots[seq].Alive) {
                live.emplace_back(seq, AsPline(Slots[seq].Rec));
            }
        }
        Windows = TCrossingWindows::Build(live);
        if (Windows) {
            // The tracked heads need no tree of all boxes; it is built again, packed, when an
            // untracked head needs it.
            BoxIndex = TBoxIndex();
            TreeKept = false;
            for (const auto& piece : live) {
                Slots[piece.first].InTree = false;
                NoteUntracked(piece.first);
            }
        }
    }

    void RebuildTree() {
        std::vector<std::pair<TBoxXY, std::size_t>> keyed;
        for (std::size_t seq = First; seq < Slots.size(); ++seq) {
            if (Slots[seq].Alive) {
                keyed.emplace_back(Slots[seq].Box, seq);
                Slots[seq].InTree = true;
            }
        }
        BoxIndex = TBoxIndex(keyed);
        TreeKept = true;
    }

    // A piece the windows do not track may meet any piece whose box it touches: such pieces
    // have an index of their own boxes.
    void NoteUntracked(std::size_t seq) {
        if (!Windows->Tracked(seq)) {
            Slots[seq].Untracked = true;
            UntrackedIndex.Insert(Slots[seq].Box, seq);
        }
    }

    // The partners of head a, ascending: the later live pieces whose boxes touch its box
    // widened by Epsilon; with the windows, the later live pieces it may meet, of which Run
    // tests only those whose boxes touch.
    void FindCandidates(std::size_t a) {
        if (!Windows || !Windows->Tracked(a)) {
            if (!TreeKept) {
                RebuildTree();
            }
            BoxIndex.Query(HeadWide, Candidates);
            return;
        }
        Candidates.clear();
        Windows->Partners(a, Candidates);
        if (UntrackedIndex.Size() > 0) {
            UntrackedIndex.Query(HeadWide, Scratch);
            Candidates.insert(Candidates.end(), Scratch.begin(), Scratch.end());
        }
        std::erase_if(Candidates, [a](std::size_t b) { return b <= a; });
        std::sort(Candidates.begin(), Candidates.end());
        Candidates.erase(std::unique(Candidates.begin(), Candidates.end()), Candidates.end());
    }

    // The head's and its partners' slots, records and prepared segments lie scattered: each
    // link of the chain is asked for, for all of them, before the next link is read, so that
    // their misses overlap instead of following one another.
    void AskForTested(std::size_t a) const {
        const auto each = [this, a](auto f) {
            f(Slots[a]);
            for (std::size_t b : Candidates) {
                f(Slots[b]);
            }
        };
        each([](const TSlot& s) { PrefetchLines(&s, sizeof(TSlot)); });
        each([](const TSlot& s) {
            PrefetchLines(s.Rec, sizeof(TPlineRec));
            if (s.Prepared) {
                PrefetchLines(s.Prepared.get(), sizeof(TPreparedRec));
            }
        });
        each([this](const TSlot& s) {
            const TPlineRec& p = *AsPline(s.Rec);
            if (!p.V.empty()) {
                Prefetch(&p.V.back());
            }
            if (s.Prepared) {
                Prefetch(s.Prepared->Segs.Segs.data());
                Prefetch(s.Prepared->Segs.Boxes.data());
                return;
            }
            Prefetch(p.V.data());
            if (s.Offset != NoSeq) {
                Prefetch(PieceSegs->data() + s.Offset);
            }
        });
    }

    // The next few live slots after head a are likely the next heads: the windows ask for
    // what their gathering will read, a step further along for each.
    void LookAhead(std::size_t a) const {
        if (!Windows) {
            return;
        }
        std::size_t seq = a;
        for (int depth = 1; depth <= TCrossingWindows::AheadDepth; ++depth) {
            do {
                ++seq;
            } while (seq < Slots.size() && !Slots[seq].Alive);
            if (seq >= Slots.size()) {
                return;
            }
            Windows->Ahead(seq, depth);
        }
    }

    // What the windows will read when seq is cut, asked for a stage ahead of its use.
    void AskForCut(std::size_t seq, int stage) const {
        if (Windows && seq != NoSeq) {
            Windows->CutAhead(seq, stage);
        }
    }

    static TBoxXY BoxOf(Adresa rec) {
        Osy lo;
        Osy hi;
        TEnPline::Envelope(rec, lo, hi);
        return {lo, hi};
    }

    // A polyline's prepared segments, and the index of them when it is long, kept until it is
    // cut or finished; then the storage serves the next polyline prepared. In one cache line:
    // a test of a partner reads all of it.
    struct alignas(64) TPreparedRec {
        void Fill(const TPlineRec& p, const std::vector<TSegment>* Whole, std::size_t Offset,
                  const TArcGeom* Others) {
            Segs.Fill(p, Whole, Offset, Others);
            Index.reset();
            if (Segs.Segs.size() > IndexMinSegments && Segs.Boxed()) {
                std::vector<std::pair<TBoxXY, std::size_t>> keyed;
                keyed.reserve(Segs.Boxes.size());
                for (std::size_t k = 0; k < Segs.Boxes.size(); ++k) {
                    keyed.emplace_back(Segs.Boxes[k], k);
                }
                Index = std::make_unique<TBoxIndex>(keyed);
            }
        }
        const TBoxIndex* IndexOrNull() const { return Index.get(); }

        TPrepared Segs;
        std::unique_ptr<TBoxIndex> Index;
    };

    // A polyline taking part: its box; its prepared segments once it has been tested; whether
    // it is still to be examined, and whether a cut made it (it then keeps every vertex). Two
    // whole cache lines, the box in the first: a test of a partner reads them both.
    struct alignas(64) TSlot {
        TBoxXY Box;
        Adresa Rec = nullptr;
        std::unique_ptr<TPreparedRec> Prepared;
        // Where a piece given with its segments' source begins there (PieceSegs), else NoSeq;
        // and where the geometry of its arcs not found there begins in PieceArcs.
        std::size_t Offset = NoSeq;
        std::size_t ArcsFrom = 0;
        bool Alive = true;
        bool Made = false;
        bool Untracked = false; // in UntrackedIndex
        bool InTree = false;    // in BoxIndex
    };

    // A slot for rec at the end; returns its box.
    const TBoxXY& NewSlot(Adresa rec, bool Made) {
        TSlot& s = Slots.emplace_back();
        s.Rec = rec;
        s.Box = BoxOf(rec);
        s.Made = Made;
        ++Alive;
        Segments += AsPline(rec)->V.size();
        return s.Box;
    }

    // NewSlot of a piece whose segments Whole holds from Offset on. Its box works out each arc's
    // geometry once, for its preparation too, when the piece is tested: the same box as BoxOf's,
    // the same segments as SegmentsOf's. Prepared only then, the segments are still in the
    // cache for the tests.
    const TBoxXY& NewPieceSlot(Adresa rec, const std::vector<TSegment>& Whole,
                               const TEnPline::TPieceOffset& Offset) {
        PieceSegs = &Whole;
        TSlot& s = Slots.emplace_back();
        s.Rec = rec;
        s.Offset = Offset.Offset;
        s.ArcsFrom = PieceArcs.size();
        TEnPline::EnvelopeOfPiece(rec, Whole, Offset.Offset, PieceArcs, s.Box.Min, s.Box.Max,
                                  std::span(Offset.EndArcs.data(), Offset.EndArcCount));
        ++Alive;
        Segments += AsPline(rec)->V.size();
        return s.Box;
    }

    const TPreparedRec& PreparedOf(std::size_t seq) {
        TSlot& s = Slots[seq];
        if (!s.Prepared) {
            // The storage last given back is the likeliest still in the cache.
            if (SparePrepared.empty()) {
                s.Prepared = std::make_unique<TPreparedRec>();
            } else {
                s.Prepared = std::move(SparePrepared.back());
                SparePrepared.pop_back();
            }
            const TPlineRec& p = *AsPline(s.Rec);
            if (s.Offset != NoSeq) {
                s.Prepared->Fill(p, PieceSegs, s.Offset, PieceArcs.data() + s.ArcsFrom);
            } else {
                s.Prepared->Fill(p, nullptr, 0, nullptr);
            }
        }
        return *s.Prepared;
    }

    // Lazily: the box of a finished head stays in BoxIndex, where only later heads look, whose
    // partners have larger keys: Run passes over it. A cut piece's box, which holds its pieces'
    // boxes, goes: every head about them would find it again.
    void Remove(std::size_t seq, bool Lazily = false) {
        TSlot& s = Slots[seq];
        if (s.InTree && !Lazily) {
            BoxIndex.Remove(s.Box, seq);
        }
        if (s.Untracked) {
            UntrackedIndex.Remove(s.Box, seq);
        }
        if (s.Prepared) {
            SparePrepared.push_back(std::move(s.Prepared));
        }
        s.Alive = false;
        --Alive;
    }

    void Finish(std::size_t seq, Adresa& ResultFirst, Adresa& ResultLast) {
        ListAppend(Slots[seq].Rec, ResultFirst, ResultLast);
        Remove(seq, true);
        if (Windows) {
            Windows->Forget(seq);
        }
    }

    void FinishAll(Adresa& ResultFirst, Adresa& ResultLast) {
        for (std::size_t seq = First; seq < Slots.size(); ++seq) {
            if (Slots[seq].Alive) {
                Finish(seq, ResultFirst, ResultLast);
            }
        }
    }

    // The box's polyline is cut at X on segment Sect; its pieces get boxes at the end.
    void CutBox(std::size_t seq, const Osy& X, TSegRef Sect) {
        AskForCut(seq, 1);
        Adresa rec = Slots[seq].Rec;
        const bool kept = Slots[seq].Made || TEnPline::KeepsEveryVertex(*AsPline(rec));
        TCrossingWindows::TParent parent;
        if (Windows) {
            const TPlineRec& p = *AsPline(rec);
            parent = {seq, p.Start, p.V.empty() ? p.Start : p.V.back().P, p.V.size(), kept};
        }
        Remove(seq);
        Adresa pf = nullptr;
        Adresa pl = nullptr;
        CutIntoList(rec, X, Sect, kept, pf, pl);
        AskForCut(seq, 2);
        // A single record back may be a copy, which keeps what rec kept.
        const bool cut = pf != pl;
        CutPieces.clear();
        while (pf != nullptr) {
            Adresa piece = pf;
            ListRemove(piece, pf, pl);
            Add(piece, cut);
            CutPieces.emplace_back(Slots.size() - 1, AsPline(piece));
        }
        AskForCut(seq, 3);
        if (Windows) {
            Windows->Cut(parent, CutPieces);
            for (const auto& piece : CutPieces) {
                NoteUntracked(piece.first);
            }
        }
        for (const auto& piece : CutPieces) {
            Offer(piece.first);
        }
    }

    TChunked<TSlot, 8> Slots;
    // The prepared segments that the pieces given with an offset lie in.
    const std::vector<TSegment>* PieceSegs = nullptr;
    std::vector<TArcGeom> PieceArcs;
    std::size_t First = 0;
    std::size_t Alive = 0;
    TBoxIndex BoxIndex;
    // The head box, its box widened by Epsilon, its partners (ascending) and the next to try.
    std::size_t Head = NoSeq;
    TBoxXY HeadWide;
    std::vector<std::size_t> Candidates;
    std::size_t Next = 0;
    std::size_t Segments = 0;
    std::size_t WindowsAfter = NoWindows;
    bool WindowsTaken = false;
    std::optional<TCrossingWindows> Windows;
    // Whether BoxIndex holds every live box (before the windows, or once an untracked head
    // needed it again).
    bool TreeKept = true;
    TBoxIndex UntrackedIndex;
    std::vector<std::pair<std::size_t, const TPlineRec*>> CutPieces;
    std::vector<std::size_t> Scratch;
    // Prepared storage given back by the pieces cut or finished, for the next to prepare.
    std::vector<std::unique_ptr<TPreparedRec>> SparePrepared;
};

} // namespace

namespace TEnPline {

namespace {

// Divide, with the polyline's segments prepared and its first crossing found when given. True
// when the polyline stays whole, its self-crossing test having found no crossing.
bool DivideWith(Adresa adr, const TPreparedSegments* Prep,
                const std::optional<TFirstCrossing>& First, Adresa& StartAdr, Adresa& EndAdr,
                std::vector<TPieceOffset>* Offsets) {
    if (!IsPline(adr)) {
        return false;
    }
    // The record itself is cut (its vertices stay where they are, for Prep) or becomes the one
    // piece: a copy would be the same record.
    Adresa after = adr->Prev;
    ListRemove(adr, StartAdr, EndAdr);
    Adresa pf = nullptr;
    Adresa pl = nullptr;
    bool simple = false;
    {
        TDivider divider(adr, Prep);
        divider.Run(First);
        simple = divider.WholeSimple();
        divider.TakePieces(pf, pl, Offsets);
    }
    while (pf != nullptr) {
        Adresa piece = pf;
        ListRemove(piece, pf, pl);
        ListInsertAfter(after, piece, StartAdr, EndAdr);
        after = piece;
    }
    return simple;
}

} // namespace

void Divide(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    DivideProvingSimple(adr, StartAdr, EndAdr);
}

bool DivideProvingSimple(Adresa adr, Adresa& StartAdr, Adresa& EndAdr) {
    return DivideWith(adr, nullptr, std::nullopt, StartAdr, EndAdr, nullptr);
}

void DivideFound(Adresa adr, const TPreparedSegments& Prep, const Osy& P1, TSegRef Seg,
                 Adresa& StartAdr, Adresa& EndAdr, std::vector<TPieceOffset>* Offsets) {
    DivideWith(adr, &Prep, TFirstCrossing{P1, Seg}, StartAdr, EndAdr, Offsets);
}

bool CrossTestSect(Adresa Adr1, Adresa Adr2, TSegRef& Sect1, TSegRef& Sect2, Osy& Cross) {
    if (!IsPline(Adr1) || !IsPline(Adr2)) {
        return false;
    }
    Osy min1;
    Osy max1;
    Osy min2;
    Osy max2;
    Envelope(Adr1, min1, max1);
    Envelope(Adr2, min2, max2);
    if (!BoxesTouch({min1, max1}, {min2, max2}, Epsilon)) {
        return false;
    }
    const TPrepared s1(*AsPline(Adr1));
    const TPrepared s2(*AsPline(Adr2));
    std::optional<TBoxIndex> index2;
    if (s1.Segs.size() > 1 && s2.Segs.size() > IndexMinSegments) {
        index2 = SegmentIndex(s2.Segs);
    }
    const std::optional<TCrossing> x =
        FirstCrossing(Adr1, Adr2, s1, s2, nullptr, index2 ? &*index2 : nullptr);
    if (!x) {
        return false;
    }
    Sect1 = x->Sect1;
    Sect2 = x->Sect2;
    Cross = x->Cross;
    return true;
}

namespace {

// Cuts with fewer cuts than this do not pay for finding the windows: the pockets, fills and
// trims, and offsets whose pieces do not cross.
constexpr std::size_t WindowsAfterCuts = 256;

// True when nothing was cut.
bool TruncFrom(Adresa& StartAdr, Adresa& EndAdr, std::size_t Cuts, const TPiecesFrom* From) {
    std::vector<Adresa> plines;
    for (Adresa r = StartAdr; r != nullptr; r = r->Next) {
        if (IsPline(r)) {
            plines.push_back(r);
        }
    }
    if (plines.size() == 1) {
        // Nothing to cut it with; it only moves behind the other records, as the pass would.
        ListRemove(plines.front(), StartAdr, EndAdr);
        ListAppend(plines.front(), StartAdr, EndAdr);
        return true;
    }
    for (Adresa r : plines) {
        ListRemove(r, StartAdr, EndAdr);
    }
    TTruncator trunc(plines, Cuts, From);
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    const bool none = trunc.Run(rf, rl);
    ListConcat(StartAdr, EndAdr, rf, rl);
    return none;
}

} // namespace

void PlineTruncWindowsAfter(Adresa& StartAdr, Adresa& EndAdr, std::size_t Cuts) {
    TruncFrom(StartAdr, EndAdr, Cuts, nullptr);
}

void PlineTrunc(Adresa& StartAdr, Adresa& EndAdr) {
    PlineTruncWindowsAfter(StartAdr, EndAdr, WindowsAfterCuts);
}

bool PlineTruncCutsNone(Adresa& StartAdr, Adresa& EndAdr) {
    return TruncFrom(StartAdr, EndAdr, WindowsAfterCuts, nullptr);
}

void PlineTruncOfPieces(Adresa& StartAdr, Adresa& EndAdr, const std::vector<TSegment>& Whole,
                        const std::vector<TPieceOffset>& Offsets) {
    const TPiecesFrom from(Whole, Offsets);
    TruncFrom(StartAdr, EndAdr, WindowsAfterCuts, &from);
}

} // namespace TEnPline
