// Cubic Bezier curves turned into the straight and arc segments of the polyline being built,
// each within a fit tolerance of the curve.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <limits>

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

} // namespace UniBezier
