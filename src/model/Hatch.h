// Hatching: parallel straight lines at a spacing and direction filling one island group (an
// outer contour and its direct islands), added to the drawing as ordinary one-segment lines.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

namespace TEnGroup {

// Fills the island group Adresa (first child the closed outer boundary, the further children its
// islands, all closed polylines with a current direction state) with lines DistSraf apart,
// running in direction UhelSraf + pi (radians, counter-clockwise from +X). The pieces go on
// layer 67 when Glob.HatchLayerKot, else on Glob.LayerDraw, and are appended to the end of the
// drawing list, gathered into one new group when Glob.HatchGroup. Nothing is appended when no
// piece survives. A spacing that is not above 0, or one so fine that the lines would not be
// countable, is refused with a log line; the group and its children are only read.
void Hatch(Adresa Adr, Extended DistSraf, Extended UhelSraf);

} // namespace TEnGroup
