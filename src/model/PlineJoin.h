// Merging polylines of a list: joining chains whose ends meet, telling duplicates apart,
// welding overlapping closed outlines, and marks spaced evenly along a polyline.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>

namespace TEnPline {

// Sets the selected bit, the working mark of the join and area operations.
void SetSelectedBit(Adresa adr);

// Chains the selected polylines of the list (on Layer, or on any layer when Layer is 0) whose
// ends lie within Glob.JoinTol, in place: each joined record takes the place of the first of
// its pieces. A chain whose last end comes within Glob.JoinTol of its start is closed there.
// Every polyline of the list gets its direction state found.
void Join(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr);

// Whether both polylines describe the same segments, possibly in the opposite direction and,
// when closed, from another start point.
bool Duplicity(Adresa Adr1, Adresa Adr2);

// Replaces the polylines of the list by the outlines of their union; records of other kinds
// stay at the head of the list.
void Weld(Adresa& StartAdr, Adresa& EndAdr);

// A new group (in no list, on Glob.LayerDraw) of Count points spaced evenly along the polyline,
// the first at its start and the last at its end; null for fewer than 3 marks or a polyline
// too short to space them.
Adresa Mark(Adresa adr, int Count);

} // namespace TEnPline
