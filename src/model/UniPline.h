// The polyline entity's operation set (kind 2): construction, transforms, measures, drawing,
// selection, screen polygons and the point queries, splitting and start change.
#pragma once

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The screen polygon of one polyline, in view pixels; Cnt points of PtArr are stored.
struct RPolyPoints {
    std::vector<TPoint> PtArr;
    int Cnt = 0;
};

namespace TEnPline {

// ---- Segments: segment k runs from SegmentStart(p, k) to p.V[k].P.

Osy SegmentStart(const TPlineRec& p, TSegRef k);
// Length of the segment from Q to v: the arc's length or the straight distance.
Extended SegmentLength(const Osy& Q, const TVertex& v);
// Whether the builder keeps every vertex of p: no segment is shorter than Epsilon on both axes.
// Only then do the pieces cut from p keep its segment numbering, shifted by a fixed offset.
bool KeepsEveryVertex(const TPlineRec& p);

// ---- Pieces shared with the 3-D polyline

// Whether both factors of a non-proportional scale are above 0; logs the refusal otherwise.
bool NpropScaleValid(const Osy& Scale);
// Largest sweep an arc keeps in one piece under the factors Scale: pi/4 times the smaller
// factor over the larger, so that the arc through three scaled points stays near the ellipse.
Extended NpropMaxSweep(const Osy& Scale);
// End points of the n equal pieces of the arc Q -> P with included angle Alfa (n = 1 when
// |Alfa| <= MaxSweep); the last is P itself, so a closed outline stays closed.
std::vector<Osy> ArcPieceEnds(const Osy& Q, const Osy& P, Extended Alfa, Extended MaxSweep);
// Included angle of the circular arc through the scaled start, midpoint and end of the arc
// Q -> P (Alfa), with Alfa's sign.
Extended NpropArcAngle(const Osy& Q, const Osy& P, Extended Alfa, const Osy& Base,
                       const Osy& Scale);
// Select's effect once the hit test has answered: a hit toggles the selected bit and redraws
// the entity with Redraw on the view's canvas. Returns whether it is selected.
bool ToggleOnHit(Adresa adr, bool Hit, void (*Redraw)(Adresa, Canvas&));

// ---- Construction: each appends its record to the list and returns it, or returns null and
// appends nothing for degenerate input (coincident ends, a radius or side of at most Epsilon).

Adresa LineAdd(const Osy& S, const Osy& E, std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr);
Adresa ArcAdd(const Osy& S, const Osy& E, Extended Alfa, std::uint8_t Layer, Adresa& StartAdr,
              Adresa& EndAdr);
// Closed, counter-clockwise, four quarter arcs from (C.x + R, C.y).
Adresa CircleAdd(const Osy& C, Extended R, std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr);
// Axis-parallel, from S through (E.x, S.y), E and (S.x, E.y), with its direction found.
Adresa RectangleAdd(const Osy& S, const Osy& E, std::uint8_t Layer, Adresa& StartAdr,
                    Adresa& EndAdr);

// ---- Transforms: clear the selected bit, map every point; the Raw forms then draw on the
// view's canvas.

void Move(Adresa adr, const Osy& Rel);
void RawMove(Adresa adr, const Osy& Rel);
// The source loses its selected bit; the copy has its layer and flags and SavedFlags 0.
void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr);
// A copy equal in everything but the list links.
void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);
void Rotate(Adresa adr, const Osy& Base, Extended Angle);
void RawRotate(Adresa adr, const Osy& Base, Extended Angle);
void Scale(Adresa adr, const Osy& Base, Extended Scale);
void RawScale(Adresa adr, const Osy& Base, Extended Scale);
// Separate factors per axis (both above 0): arcs become circular pieces of the scaled ellipse,
// each short enough to stay close to it. The caller continues with Adr; StartAdr/EndAdr is the
// list that holds adr. Factors of 0 or below change nothing (logged).
void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                bool Draw, Adresa& Adr);
void RawNpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                   Adresa& Adr);
// Mirrors about the line P1-P2 (the horizontal through P1 when they coincide). The turning
// direction of a closed polyline flips with it; a self-crossing mark stays.
void Mirror(Adresa adr, const Osy& P1, const Osy& P2);
void RawMirror(Adresa adr, const Osy& P1, const Osy& P2);

// Reverses the polyline in place; a closed one's clockwise bit toggles.
void ChangeDir(Adresa adr);
// Replaces the polyline by one-segment polylines appended to the list.
void Explode(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);
// Appends A2's segments to A1 and deletes A2 from the list; A2 is taken to start at A1's end.
// A1 keeps its record (the result); nothing happens when A1 = A2.
Adresa AppendPlineRecord(Adresa& A1, Adresa& A2, Adresa& StartAdr, Adresa& EndAdr);

// ---- Measures

Osy StartPt(Adresa A);
Osy EndPt(Adresa A);
// Tangent directions at the start and at the end, in [0, 2pi).
Extended TanStart(Adresa A);
Extended TanEnd(Adresa A);
// Bounding box, arcs included.
void Envelope(Adresa adr, Osy& Min, Osy& Max);
Extended Length(Adresa adr);
Extended FirstLength(Adresa adr);
// True when the polyline is one closed full circle of arcs about one centre; C and R are the
// first arc's centre and radius (0 when the first segment is straight).
bool IsCircle(Adresa adr, Osy& C, Extended& R);

// ---- Drawing and selection

void Draw(Adresa adr, Canvas& Canv);
void RawDraw(Adresa adr, Canvas& Canv);
// Appends the polyline's screen polygon (arcs flattened within GetPointsTol) as entry
// TMainVars.PolyIndex of TMainVars.PolyPoints and advances the index. OpIndex names the CAM
// operation the polygon belongs to; the polygon does not depend on it.
void GetPoints(Adresa A, int OpIndex);
// Window (every piece inside) or crossing (some piece inside or touching the border) test; a
// hit toggles the selected bit and redraws. Returns whether the polyline is selected.
bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// The same test without any effect: whether the polyline is hit.
bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window);

// Largest distance in millimetres between an arc and the chords of its screen polygon.
constexpr Extended GetPointsTol = 0.1L;

// ---- Point queries, splitting and start change

// Distance along the polyline from its start to Pt, which lies on segment AdrPt.
Extended DistOnPline(Adresa adr, TSegRef AdrPt, const Osy& Pt);
// Shortest distance from Pt to the polyline; AdrSect := the nearest segment.
Extended DistPoint(Adresa adr, const Osy& Pt, TSegRef& AdrSect);
// Shortest distance from Pt to segment k of the polyline.
Extended DistSegment(const TPlineRec& p, TSegRef k, const Osy& Pt);
// Whether Pt lies to the right of the polyline's direction.
bool PointRight(Adresa adr, const Osy& Pt);
// Whether Pt lies inside the closed polyline; the direction state must be current.
bool PointInside(Adresa adr, const Osy& Pt);
// Whether the polyline (its first segment's midpoint) lies inside the closed CloseLimPline.
bool PlineInside(Adresa adr, Adresa CloseLimPline);
// Whether some segment of the first crosses some segment of the second; Cross := that point.
bool CrossTest(Adresa Adresa1, Adresa Adresa2, Osy& Cross);
// The point at half the length.
Osy HalfPoint(Adresa adr);
// The same for a path held outside a record: from Start through V.
Osy PathHalfPoint(const Osy& Start, std::span<const TVertex> V);
// The same again, for a caller that has the segments' lengths already: SegLen(k) must give
// exactly what SegmentLength gives for segment k.
template <class SegLen>
Osy PathHalfPoint(const Osy& Start, std::span<const TVertex> V, SegLen segLen);
// The point Back short of the end of the segment from Q to v, whose length is Len.
Osy PointBeforeEnd(const Osy& Q, const TVertex& v, Extended Len, Extended Back);
// Cuts the polyline at the point nearest to Pt; the pieces go to the drawing list.
void BreakPline(Adresa adr, const Osy& Pt);
// A new closed polyline, linked into no list, equal to the closed polyline adr but starting at
// the vertex picked by the box Min..Max or else at the outline point nearest to Pos; null when
// nothing would change. The source is left as it is.
Adresa ChangeStart(Adresa adr, const Osy& Pos, const Osy& Min, const Osy& Max);
// Splits the polyline at Pt, which lies on segment AdrSect, into two pieces appended to the list
// that holds it, and deletes it from the list.
void BreakPlineOnPoint(const Osy& Pt, Adresa adr, TSegRef AdrSect, Adresa& StartAdr,
                       Adresa& EndAdr);
// BreakPlineOnPoint of a polyline that the caller knows KeepsEveryVertex of: the tail takes over
// adr's vertices instead of copying them through the builder, which makes the same pieces.
void BreakKeptPlineOnPoint(const Osy& Pt, Adresa adr, TSegRef AdrSect, Adresa& StartAdr,
                           Adresa& EndAdr);
// The angles of the two parts into which Pt cuts the segment Q -> v: before and after it (both
// 0 for a straight segment).
void CutAngles(const Osy& Q, const TVertex& v, const Osy& Pt, Extended& Head, Extended& Tail);

} // namespace TEnPline

template <class SegLen>
Osy TEnPline::PathHalfPoint(const Osy& Start, std::span<const TVertex> V, SegLen segLen) {
    Extended total = 0;
    for (std::size_t k = 0; k < V.size(); ++k) {
        total += segLen(k);
    }
    const Extended h = total / 2;
    Extended l = 0;
    std::size_t k = 0;
    for (; k < V.size() && l < h; ++k) {
        l += segLen(k);
    }
    if (k == 0) {
        return Start;
    }
    const TVertex& v = V[k - 1];
    if (std::fabs(h - l) <= Epsilon) {
        return v.P;
    }
    return PointBeforeEnd(k == 1 ? Start : V[k - 2].P, v, segLen(k - 1), l - h);
}
