#include "model/Geom.h"
#include "model/Global.h"
#include "model/Hatch.h"
#include "model/Intersect.h"
#include "model/SegIndex.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The lines start and end outside the outer boundary's envelope enlarged by this on every side.
constexpr Extended LineBoxMargin = 1;
// Pieces with an end beyond the envelope enlarged by this still reach the far ends of a line.
constexpr Extended TrimBoxMargin = 0.5L;
// A piece is inside the outer boundary when the point this fraction of the way along it is.
constexpr Extended InsideProbeFraction = 0.01L;
// Above this many lines the spacing is refused: the count would not fit the arithmetic or the
// hatch would take very long and hold no visible gap.
constexpr Extended MaxHatchLines = 1e6L;
// How far beyond its own slack box (which covers the intersection routines' acceptance of points
// off the segment) a segment is still offered to a line: their acceptance of points off the line.
constexpr Extended LineSlack = 4 * Epsilon;
// A line meets one segment in at most two points, so its pieces are cut at most twice per
// segment; twice that again allows for round-off near tangent crossings. A line that needs more
// lies on a damaged boundary and keeps its pieces as they are.
constexpr std::size_t MaxCutsPerSegment = 4;

constexpr const char* HatchSpacingErr = "Err:Hatch: spacing must be above 0 (";
constexpr const char* HatchCountErr = "Err:Hatch: spacing too small for the boundary (";
constexpr const char* HatchAngleErr = "Err:Hatch: angle is not a number";
constexpr const char* HatchBoundaryErr = "Err:Hatch: boundary with a point that is not a number";
constexpr const char* HatchCutsErr = "Err:Hatch: damaged boundary, some lines left uncut";

void LogSpacingErr(const char* Text, Extended Spacing) {
    LogAdd(Text + FloatTrimmed(Spacing) + ")");
}

// The family of parallel lines: line i passes through A + i s N, N being the direction turned
// 90 degrees clockwise.
struct THatchLines {
    Extended Angle = 0;
    Extended Spacing = 0;
    Extended Diagonal = 0;
    Osy A;
    Osy N;
    long long Count = 0;
};

// One segment of a boundary: child index and segment reference.
struct TBoundSeg {
    std::size_t Child = 0;
    TSegRef K = 0;
};

// Brings the angle into [0, pi] with one correction each way. Beyond two turns those would not
// reach it; a line's direction only matters modulo pi, so such angles are reduced first.
Extended HatchAngle(Extended a) {
    if (std::fabs(a) > TwoPi) {
        a = std::fmod(a, Pi);
    }
    if (a < 0) {
        a += TwoPi;
    }
    if (a > Pi) {
        a -= Pi;
    }
    return a;
}

// The lines over the outer envelope Min..Max; false (logged) when too many.
bool PlanLines(const Osy& Min, const Osy& Max, Extended Spacing, Extended Angle, THatchLines& L) {
    const Osy lo{Min.x - LineBoxMargin, Min.y - LineBoxMargin};
    const Osy hi{Max.x + LineBoxMargin, Max.y + LineBoxMargin};
    L.Angle = HatchAngle(Angle);
    L.Spacing = Spacing;
    L.Diagonal = Dist(lo, hi);
    // Start in the corner from which the clockwise normal of the lines points into the box.
    const bool upToHalf = L.Angle <= HalfPi;
    L.A = upToHalf ? Osy{lo.x, hi.y} : lo;
    const Osy c = upToHalf ? Osy{hi.x, lo.y} : hi;
    L.N = PolarOsy({0, 0}, 1, L.Angle - HalfPi);
    // The box's width across the lines, in spacings.
    const Extended widths = L.Diagonal * std::sin(L.Angle - DirAngle(L.A, c) + TwoPi) / Spacing;
    if (!(widths <= MaxHatchLines)) {
        LogSpacingErr(HatchCountErr, Spacing);
        return false;
    }
    L.Count = RoundHalfEven(widths) + 1;
    return true;
}

// The lines appended to the work list, each from its forward to its backward end; LineOf
// remembers which line of the family every record lies on.
void MakeLines(const THatchLines& L, std::uint8_t Layer, Adresa& First, Adresa& Last,
               std::unordered_map<Adresa, std::size_t>& LineOf) {
    for (long long i = 0; i < L.Count; ++i) {
        const Extended off = static_cast<Extended>(i) * L.Spacing;
        const Osy p{L.A.x + off * L.N.x, L.A.y + off * L.N.y};
        const Adresa a =
            TEnPline::LineAdd(PolarOsy(p, L.Diagonal, L.Angle),
                              PolarOsy(p, L.Diagonal, L.Angle + Pi), Layer, First, Last);
        if (a != nullptr) {
            LineOf[a] = static_cast<std::size_t>(i);
        }
    }
}

// For every line, the boundary segments that can meet it, in child then segment order: all
// lines are parallel, so a segment can only meet the lines whose offset across the family lies
// within the segment's box seen across the lines. This keeps the result of testing every
// segment while the work grows with the crossings instead of lines x segments.
std::vector<std::vector<TBoundSeg>> SegmentsPerLine(const THatchLines& L,
                                                    const std::vector<Adresa>& Bounds) {
    std::vector<std::vector<TBoundSeg>> per(static_cast<std::size_t>(L.Count));
    const Extended top = static_cast<Extended>(L.Count - 1);
    for (std::size_t c = 0; c < Bounds.size(); ++c) {
        const TPlineRec& p = *AsPline(Bounds[c]);
        for (TSegRef k = 0; k < p.V.size(); ++k) {
            Extended from = 0;
            Extended to = top;
            if (const std::optional<TBoxXY> b = SegSlackBoxOf(p, k)) {
                Extended lo = 0;
                Extended hi = 0;
                bool first = true;
                for (const Osy& q :
                     {b->Min, b->Max, Osy{b->Min.x, b->Max.y}, Osy{b->Max.x, b->Min.y}}) {
                    const Extended v = (q.x - L.A.x) * L.N.x + (q.y - L.A.y) * L.N.y;
                    lo = first ? v : std::min(lo, v);
                    hi = first ? v : std::max(hi, v);
                    first = false;
                }
                from = std::max<Extended>(0, std::ceil((lo - LineSlack) / L.Spacing));
                to = std::min(top, std::floor((hi + LineSlack) / L.Spacing));
            }
            for (Extended i = from; i <= to; ++i) {
                per[static_cast<std::size_t>(i)].push_back({c, k});
            }
        }
    }
    return per;
}

// The first point strictly inside the piece S->E where it meets one of the segments, in their
// order; a meeting at an end of the piece never cuts it.
std::optional<Osy> FirstCut(const Osy& S, const Osy& E, const std::vector<TBoundSeg>& Segs,
                            const std::vector<Adresa>& Bounds) {
    for (const TBoundSeg& g : Segs) {
        const TPlineRec& p = *AsPline(Bounds[g.Child]);
        const Osy q = TEnPline::SegmentStart(p, g.K);
        const TVertex& r = p.V[g.K];
        Osy i1;
        Osy i2;
        const int k = IsStraight(r.Angle) ? IntersectLineLine(S, E, q, r.P, i1, i2)
                                          : IntersectLineArc(S, E, q, r.P, r.Angle, i1, i2);
        if (k == 2 && (SamePoint(i1, S) || SamePoint(i1, E))) {
            i1 = i2;
        }
        if (k > 0 && !SamePoint(i1, S) && !SamePoint(i1, E)) {
            return i1;
        }
    }
    return std::nullopt;
}

// Splits the lines of the work list at their crossings with the boundaries. A cut piece goes
// to the end of the list, followed by the rest of its line, and both come round again.
void CutHatchLines(const THatchLines& L, const std::vector<Adresa>& Bounds, std::uint8_t Layer,
                   Adresa& First, Adresa& Last, std::unordered_map<Adresa, std::size_t>& LineOf) {
    const std::vector<std::vector<TBoundSeg>> segs = SegmentsPerLine(L, Bounds);
    std::vector<std::size_t> cutsLeft(segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
        cutsLeft[i] = MaxCutsPerSegment * segs[i].size();
    }
    bool damaged = false;
    // Every step either moves on along the list or spends one of the bounded cuts.
    for (Adresa l = First; l != nullptr;) {
        Adresa next = l->Next;
        const std::size_t line = LineOf[l];
        TPlineRec& piece = *AsPline(l);
        const Osy e = piece.V[0].P;
        const std::optional<Osy> cut = FirstCut(piece.Start, e, segs[line], Bounds);
        if (cut && cutsLeft[line] == 0) {
            damaged = true;
        } else if (cut) {
            --cutsLeft[line];
            piece.V[0].P = *cut;
            ListRemove(l, First, Last);
            ListAppend(l, First, Last);
            if (const Adresa rest = TEnPline::LineAdd(*cut, e, Layer, First, Last)) {
                LineOf[rest] = line;
            }
            if (next == nullptr) {
                next = l;
            }
        }
        l = next;
    }
    if (damaged) {
        LogAdd(HatchCutsErr);
    }
}

Osy PieceStart(Adresa a) {
    return AsPline(a)->Start;
}

Osy PieceEnd(Adresa a) {
    return AsPline(a)->V[0].P;
}

// Deletes the pieces that reach beyond the outer envelope (the far ends of the lines) and those
// whose point near the start lies outside the outer boundary.
void TrimToOuter(Adresa Outer, Adresa& First, Adresa& Last) {
    Osy lo;
    Osy hi;
    TEnPline::Envelope(Outer, lo, hi);
    const Osy min{lo.x - TrimBoxMargin, lo.y - TrimBoxMargin};
    const Osy max{hi.x + TrimBoxMargin, hi.y + TrimBoxMargin};
    const auto beyond = [&](const Osy& p) {
        return p.x < min.x || p.y < min.y || p.x > max.x || p.y > max.y;
    };
    for (Adresa a = First; a != nullptr;) {
        const Adresa next = a->Next;
        const Osy s = PieceStart(a);
        const Osy e = PieceEnd(a);
        const Osy t{s.x + (e.x - s.x) * InsideProbeFraction,
                    s.y + (e.y - s.y) * InsideProbeFraction};
        if (beyond(s) || beyond(e) || !TEnPline::PointInside(Outer, t)) {
            EntDelete(a, First, Last);
        }
        a = next;
    }
}

// Deletes the pieces whose midpoint lies inside the island.
void RemoveIsland(Adresa Island, Adresa& First, Adresa& Last) {
    Osy lo;
    Osy hi;
    TEnPline::Envelope(Island, lo, hi);
    for (Adresa a = First; a != nullptr;) {
        const Adresa next = a->Next;
        const Osy s = PieceStart(a);
        const Osy e = PieceEnd(a);
        const Osy m{(s.x + e.x) / 2, (s.y + e.y) / 2};
        const bool inBox = m.x - lo.x > -Epsilon && m.y - lo.y > -Epsilon &&
                           hi.x - m.x > -Epsilon && hi.y - m.y > -Epsilon;
        if (inBox && TEnPline::PointInside(Island, m)) {
            EntDelete(a, First, Last);
        }
        a = next;
    }
}

// The polyline children of the group in order; empty when the first child is not one.
std::vector<Adresa> Boundaries(Adresa Group) {
    std::vector<Adresa> out;
    for (Adresa c = AsGroup(Group)->First; c != nullptr; c = c->Next) {
        if (c->Kind == ekPline) {
            out.push_back(c);
        } else if (out.empty()) {
            return out;
        }
    }
    return out;
}

// Whether every point and angle of the boundaries is a number: the cut points, the envelopes
// and the inside tests would otherwise hand lines without a place to the drawing.
bool BoundariesFinite(const std::vector<Adresa>& Bounds) {
    for (const Adresa b : Bounds) {
        const TPlineRec& p = *AsPline(b);
        if (!std::isfinite(p.Start.x) || !std::isfinite(p.Start.y)) {
            return false;
        }
        for (const TVertex& v : p.V) {
            if (!std::isfinite(v.P.x) || !std::isfinite(v.P.y) || !std::isfinite(v.Angle)) {
                return false;
            }
        }
    }
    return true;
}

bool ArgumentsValid(Extended DistSraf, Extended UhelSraf) {
    if (!(DistSraf > 0)) {
        LogSpacingErr(HatchSpacingErr, DistSraf);
        return false;
    }
    if (!std::isfinite(UhelSraf)) {
        LogAdd(HatchAngleErr);
        return false;
    }
    return true;
}

} // namespace

namespace TEnGroup {

void Hatch(Adresa Adr, Extended DistSraf, Extended UhelSraf) {
    if (!ArgumentsValid(DistSraf, UhelSraf)) {
        return;
    }
    // An infinite spacing leaves the one line through the start corner, outside the boundary.
    if (Adr == nullptr || Adr->Kind != ekGroup || !std::isfinite(DistSraf)) {
        return;
    }
    const std::vector<Adresa> bounds = Boundaries(Adr);
    if (bounds.empty()) {
        return;
    }
    if (!BoundariesFinite(bounds)) {
        LogAdd(HatchBoundaryErr);
        return;
    }
    const Adresa outer = bounds.front();
    Osy lo;
    Osy hi;
    TEnPline::Envelope(outer, lo, hi);
    THatchLines lines;
    if (!PlanLines(lo, hi, DistSraf, UhelSraf, lines)) {
        return;
    }
    const std::uint8_t layer = Glob.HatchLayerKot ? LayerKoty : Glob.LayerDraw;
    Adresa first = nullptr;
    Adresa last = nullptr;
    std::unordered_map<Adresa, std::size_t> lineOf;
    MakeLines(lines, layer, first, last, lineOf);
    CutHatchLines(lines, bounds, layer, first, last, lineOf);
    TrimToOuter(outer, first, last);
    for (std::size_t c = 1; c < bounds.size(); ++c) {
        RemoveIsland(bounds[c], first, last);
    }
    const int count = ListCount(first);
    if (count == 0) {
        return;
    }
    if (Glob.HatchGroup) {
        ListAppend(EntNewGroup(layer, first, last, count), TMainVars.DataStart, TMainVars.DataEnd);
    } else {
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
    }
}

} // namespace TEnGroup
