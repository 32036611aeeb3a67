// Picking a closed region out of a drawing of arbitrary lines and arcs, the way a flood fill
// would but on vectors, and merging regions that share boundary segments.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

namespace TEnPline {

// Prepares the list as a working set in place: joined, cut at all crossings, without dangling
// open pieces and without duplicates, so that pieces meet only at their end points.
void SelectBorder(Adresa& StartAdr, Adresa& EndAdr);

// The island group (outer boundary, then its islands, all closed copies) of the region of the
// working set that surrounds Pt, as a group in no list; null when no closed chain surrounds
// Pt. The working set keeps its geometry but its marks change and pieces may be turned round.
Adresa SelectArea(const Osy& Pt, Adresa StartAdr, Adresa EndAdr);

// Replaces the list of island groups by groups in which regions sharing boundary segments are
// merged.
void AreaJoin(Adresa& StartAdr, Adresa& EndAdr);

// Deletes from the list of island groups every group whose outer contour repeats an earlier
// group's (two picks in one region find it twice): the merge of regions takes a shared edge
// away, so twins would leave nothing of the region. The first of twins is kept.
void DropTwinAreas(Adresa& First, Adresa& Last);

// Extends the one polyline of First/Last at its end with copies of the available (selected)
// polylines of the candidate list until it closes; a fork takes the sharpest left turn. The
// candidates taken are unmarked, those ending at the end point are turned round. Returns the
// polyline, or null with the list freed when the chain cannot go on.
Adresa TraceLoop(Adresa& First, Adresa& Last, Adresa CandFirst);

// Whether the straight probe P1 -> P2 meets the polyline; Cross := the meeting point on the
// first segment met, in the polyline's order.
bool RayCrossPline(const Osy& P1, const Osy& P2, Adresa Pline, Osy& Cross);

// Merges the two closed polylines of First/Last: their common segments go, the rest is joined.
void JoinAreaPair(Adresa& First, Adresa& Last);

} // namespace TEnPline
