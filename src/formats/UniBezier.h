// Cubic Bezier curves turned into the straight and arc segments of the polyline being built,
// each within a fit tolerance of the curve.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <limits>
#include <span>
#include <vector>

// The box of every point the conversion produced. It starts empty (Min above Max), so the first
// point widened into it becomes both corners.
struct TEpsBox {
    Osy Min{std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::max()};
    Osy Max{-std::numeric_limits<Extended>::max(), -std::numeric_limits<Extended>::max()};
};

// The box (TMainVars.EpsBox) and the last point (TMainVars.EpsLastPoint) are kept for the EPS
// import, which resets and reads them; for other callers they are only side effects.
//
// Every conversion takes the control points P0..P3. P0 must be the last point of the 2-D build
// under way (PlineBegin); the vertices appended end at P3. FitTol is a length: the largest
// distance allowed between the curve and a produced segment. FineTol is an area: the flatness
// limit of the fine approximation the fit is measured on. Curves or tolerances that are not
// finite numbers append nothing (logged).
namespace UniBezier {

// Arcs, and straight segments for pieces too straight for an arc.
void BezierToArcs(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended FitTol,
                  Extended FineTol);
// Straight segments only.
void BezierToLines(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended FitTol,
                   Extended FineTol);
// The fine approximation itself: halves until the control polygon's area is at most Tol.
void BezierFlatten(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended Tol);
// The fine approximation as a record linked into no list (the caller frees it): a polyline, or
// a point record at P0 when the whole curve lies within Epsilon of P0. The build is not touched.
Adresa BezierToTempPline(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3,
                         Extended FineTol);

// Moves each corner of TMainVars.EpsBox out to P where P lies beyond it.
void UpdateEpsBox(const Osy& P);

// One curve of a conversion split in two, so that many curves can be converted at once: the
// pieces are made apart from the build, then joined to it in the curves' order.
struct TBezierJob {
    TBezierJob(const Osy& A0, const Osy& A1, const Osy& A2, const Osy& A3)
        : P0(A0), P1(A1), P2(A2), P3(A3) {}

    Osy P0, P1, P2, P3;
    // Made by ConvertBeziers: what the conversion would have appended, widened the box with
    // and left as the last point.
    bool Usable = false;
    std::vector<TVertex> Pieces;
    TEpsBox Box;
    Osy LastPoint;
};

// Converts every job (as BezierToArcs when Arcs, else BezierToLines) on a few threads. Nothing
// shared is touched: not the build, the box, the last point nor the log.
void ConvertBeziers(std::span<TBezierJob> Jobs, bool Arcs, Extended FitTol, Extended FineTol);
// On the build's own thread, in the curves' order: does to the build, the box, the last point
// and the log what the conversion of the job's curve would have done.
void JoinBezier(const TBezierJob& Job);

} // namespace UniBezier
