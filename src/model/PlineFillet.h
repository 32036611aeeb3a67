// Fillets and chamfers of polyline corners: one corner's fillet arc, and polylines rebuilt with
// every corner or the one picked corner rounded or cut.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

namespace TEnPline {

// Fillet of radius |Radius| at the corner E1 (normally equal to S2) between the segment
// S1 -> E1 (Alfa1) and the segment S2 -> E2 (Alfa2). True when one fits: FS is its tangent point
// on the first segment, FE on the second, FAlfa the signed included angle of the arc FS -> FE;
// an arc segment's Alfa1 (Alfa2) then becomes the angle of what is left of it, up to FS (from
// FE). False, with nothing changed, when the radius is too large for the segments, the segments
// continue each other tangentially, or one of them has no length.
bool GenFillet(Extended Radius, const Osy& S1, const Osy& E1, Extended& Alfa1, const Osy& S2,
               const Osy& E2, Extended& Alfa2, Osy& FS, Osy& FE, Extended& FAlfa);

// A copy of the polyline with every corner filleted by |Radius| (a negative Radius reverses the
// fillet arcs) or, with Chamfer, cut straight between the fillet's tangent points; a corner
// where no fillet fits stays sharp. The copy is on the source's layer with its direction found,
// in a list of its own; the source only loses its selected bit. Null for a polyline of fewer
// than two segments.
Adresa FilletAll(Adresa adr, Extended Radius, bool Chamfer);

// FilletAll for the one corner nearest to Pt (the start point first, then the earlier corner on
// equal distances); the other corners are copied as they are. Null for a polyline of fewer than
// two segments and when Pt is nearest to the start point of an open polyline.
Adresa FilletOne(Adresa adr, Extended Radius, const Osy& Pt, bool Chamfer);

} // namespace TEnPline
