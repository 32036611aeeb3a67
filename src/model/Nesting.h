// Island nesting: a flat list of closed contours sorted into groups of an outer contour and the
// islands that lie directly inside it, as the pocket, area and hatch operations work on them.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>

// Replaces the list of contours by a list of new groups on Layer (Flags 1). Each group holds an
// outer contour (left with Flags 2) followed by the contours directly inside it (deselected);
// a contour two levels down becomes the outer contour of a group of its own, and the groups of
// deeper contours come first. Every input record ends up in exactly one group, also when
// duplicated or crossing contours leave no contour outside all others: those then get a group
// each. Containment is tested with ContourRefPoint alone. Brings every polyline's direction
// state up to date; the records are moved, not copied.
void NestContours(Adresa& First, Adresa& Last, std::uint8_t Layer);

// NestContours of contours that self-crossing tests have found not to cross themselves, each as
// it stands: the tests are not run again.
void NestSimpleContours(Adresa& First, Adresa& Last, std::uint8_t Layer);

// The point containment is tested with: a polyline's first segment's midpoint (on the arc for
// an arc), else the first point of the record's body.
void ContourRefPoint(Adresa Adr, Osy& P);
