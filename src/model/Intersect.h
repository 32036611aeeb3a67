// Nearest points on straight and arc segments, and the meeting points of any two segments.
#pragma once

#include "model/Geom.h"

#include <cmath>
#include <cstring>
#include <optional>

// A segment runs from its start point to its end point with a signed included angle Alfa
// (straight when IsStraight(Alfa)). Intersections return the count 0..2; only that many of I1,
// I2 are meaningful, the others may hold leftovers.

// Whether the polar angle Theta lies, within Epsilon, on the range running counter-clockwise
// from S to E (all in [0, 2pi)); S >= E means the range passes the angle 0. For a clockwise arc
// exchange its start and end angles first.
bool InSweep(Extended Theta, Extended S, Extended E);

// Foot of the perpendicular from P on the line through the straight segment A->B, also when it
// falls outside the segment; Distance is |P - Foot|. True when the foot lies within the segment.
bool ProjectToLine(const Osy& P, const Osy& A, const Osy& B, Extended& Distance, Osy& Foot);

// What ProjectToLine(P, A, B) would say about the limit Limit, where the plain vector geometry
// tells it by a wide margin: the foot outside the segment, or within it with Distance below
// (Nearer) or not below (Farther) the limit. Unclear: only ProjectToLine can tell.
enum class TNearness { Unclear, Outside, Nearer, Farther };
TNearness LineNearness(const Osy& P, const Osy& A, const Osy& B, Extended Limit);

// Nearest point of the arc's full circle to P, and its distance. True when that point lies
// within the arc's sweep. P on the centre gives the circle point at angle 0.
bool ProjectToArc(const Osy& P, const Osy& A, const Osy& B, Extended Alfa, Extended& Distance,
                  Osy& Near);

// Two straight segments. A collinear overlap gives its two end points; two points come out
// ordered by distance from P1.
int IntersectLineLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Osy& I1, Osy& I2);

// IntersectLineLine of lines that are expected to cross (an offset's two segments at a corner on
// the inside of its turn): the same result, by the rules alone, without the quick rejections
// that such lines would only pass through.
int IntersectCrossingLines(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Osy& I1,
                           Osy& I2);

// Straight P1->P2 and arc P3->P4; two points are ordered along the straight segment.
int IntersectLineArc(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     Osy& I1, Osy& I2);

// The same arguments as IntersectLineArc (straight first, arc second); two points are ordered
// along the arc from its start P3.
int IntersectArcLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     Osy& I1, Osy& I2);

// Two arcs. Arcs of one circle give their shared ends or the ends of their overlap; two points
// come out ordered along arc 1 from P1 (not by distance: past a half turn the two differ).
int IntersectArcArc(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                    Extended Alfa2, Osy& I1, Osy& I2);

// Any two segments; two points come out ordered along segment 1 from P1.
int IntersectSegments(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                      Extended Alfa2, Osy& I1, Osy& I2);

// A segment prepared for meeting many others: an arc's geometry is worked out once, on first
// use, and the reach box is known without trigonometry, for the early rejections.
//
// Laid out for the scans of many pairs, which reject most of them early: what the double
// rejections read comes first, within 64 bytes, then the end points; the reach box, the angle
// and the arc's geometry, read by the pairs that get further, follow. Not aligned to a cache
// line: the allocator's aligned blocks bypass its caches of freed blocks, and a scan's pieces
// allocate many small blocks of segments.
struct TSegment {
    TSegment(const Osy& Start, const Osy& End, Extended Angle);
    // An arc whose geometry Geom, ArcGeomOf(Start, End, Angle), has been worked out already.
    TSegment(const Osy& Start, const Osy& End, Extended Angle, const TArcGeom& Geom);

    // The end points rounded to double, and the largest of their coordinates' sizes: for the
    // early rejections worked out in double.
    OsyD DA;
    OsyD DB;
    double DSize = 0;
    // For an arc of at most a half turn, at least its sagitta (0 for a line; not a number for
    // an arc beyond a half turn), and at least how far a point that an intersection reports on
    // the arc may lie from it (0 for a line, whose tolerance the rejections count themselves).
    double DBulge = 0;
    double DNear = 0;
    bool Straight = true;

    Osy A;
    Osy B;
    // Holds every point that an intersection may report on this segment, its tolerances and
    // round-off included; unbounded when that cannot be told cheaply.
    Osy ReachMin;
    Osy ReachMax;
    Extended Alfa = 0;

    // ArcGeomOf the arc; arcs only.
    const TArcGeom& Arc() const;

private:
    // The reach box and the rejection margins, worked out before the members are set, so that
    // each member is written once: zeroing a long double point first and overwriting it costs a
    // stalled store and reload per coordinate.
    struct TReach;
    static TReach ReachOf(const Osy& Start, const Osy& End, Extended Angle, bool IsLine);
    TSegment(const Osy& Start, const Osy& End, Extended Angle, bool IsLine, const TReach& Reach);

    mutable std::optional<TArcGeom> ArcCache;
};

// Whether the prepared segment's reach box lies apart from the box Min..Max: no point of the
// segment lies in the box.
inline bool ReachApart(const TSegment& a, const Osy& Min, const Osy& Max) {
    return a.ReachMax.x < Min.x || Max.x < a.ReachMin.x || a.ReachMax.y < Min.y ||
           Max.y < a.ReachMin.y;
}

// Whether the reach boxes of the prepared segments lie apart: no point that IntersectSegments
// may report on one lies in the other's, so it reports none.
inline bool ReachApart(const TSegment& a, const TSegment& b) {
    return ReachApart(a, b.ReachMin, b.ReachMax);
}

// Equal to the last bit, the sign of a zero included.
inline bool SameBits(Extended a, Extended b) {
    return a == b && std::signbit(a) == std::signbit(b);
}
inline bool SameBits(const Osy& a, const Osy& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

// Whether S is what TSegment(Start, End, Angle) prepares, to the last bit: its inputs are. A
// copy of S then serves for that segment, with the arc's geometry S has already worked out.
inline bool IsPreparedFrom(const TSegment& S, const Osy& Start, const Osy& End, Extended Angle) {
    return SameBits(S.A, Start) && SameBits(S.B, End) && SameBits(S.Alfa, Angle);
}

// ProjectToArc of a prepared arc compared with Limit: Outside when the nearest circle point
// lies outside the arc's sweep, else whether Distance lies below Limit. The same answers as
// ProjectToArc's; the circle point is only worked out where the distance from the centre
// leaves the comparison open.
TNearness ArcNearness(const Osy& P, const TSegment& Arc, Extended Limit);

// Whether the distance from P to the prepared segment S, as the nearest-segment search counts
// it (to the nearest point within the segment, else to its end point B), lies below Limit;
// worked out without the projections' trigonometry where the plain vector geometry tells.
bool SegmentNearer(const Osy& P, const TSegment& S, Extended Limit);

// True when double arithmetic shows SegmentNearer false for the long-double point that M stands
// for: its distance from S's line or circle, less every round-off bound of its own and of the
// long-double paths, is still not below Limit. False tells nothing.
bool SurelyNotNearer(const TBoundedPointD& M, const TSegment& S, Extended Limit);

// Whether the distance from the point that M stands for to P, surely not below Limit.
bool SurelyNotNearerPoint(const TBoundedPointD& M, const Osy& P, Extended Limit);

// IntersectSegments of prepared segments: the same result, exactly.
int IntersectSegments(const TSegment& S1, const TSegment& S2, Osy& I1, Osy& I2);

// The two points a crossing test reports, zero until it sets them, for the loops that test pair
// after pair. Zeroed as one block of memory: point by point, each coordinate would go through
// the x87 stack, stored and loaded back, which stalls; in a scan of pairs that most tests reject
// at once, that was the larger part of a pair's cost.
struct TCrossingPoints {
    TCrossingPoints() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    Osy P1;
    Osy P2;
};

// How far the one point of MeetOnlyAtCommonEnd may lie from the common end, per axis.
constexpr Extended CommonEndSlack = 1e-10L;

// Whether two straight segments have an end in common (equal coordinates, not merely within
// Epsilon) and leave it in clearly different directions. IntersectSegments then reports one
// point only: the common end itself, or where both segments end there, a point within
// CommonEndSlack of it. Common is set to that end. Worked out without trigonometry, for the
// callers that only need to know whether the segments meet elsewhere.
bool MeetOnlyAtCommonEnd(const TSegment& S1, const TSegment& S2, Osy& Common);

// At most how many points IntersectSegments(S1, S2) reports, where that is told without working
// the points out: 0 or 1 for arcs whose circles are apart or only touch, else 2.
int CrossingsAtMost(const TSegment& S1, const TSegment& S2);

// Whether IntersectSegments(S1, S2) of a segment S2 starting at the very point S1 ends at (the
// neighbours of a polyline) surely reports that joint alone, or nothing: a line and a line or an
// arc that leave the joint in clearly different directions, told in double. False tells nothing;
// the rules then decide.
bool NeighboursMeetOnlyAtJoint(const TSegment& S1, const TSegment& S2);

// IntersectSegments without its early rejections and shortcuts, every rule worked through as
// written: the reference that the fast path must match exactly, for tests.
int IntersectSegmentsPlain(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3,
                           const Osy& P4, Extended Alfa2, Osy& I1, Osy& I2);
