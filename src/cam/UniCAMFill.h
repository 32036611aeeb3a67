// The fills of the pocket generator: the offset fill (contours following the outline inward one
// stepover apart, with corner spikes where a large stepover would leave a rib of material) and
// the cleaning of the polylines it makes.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>

// The trimming lines of an island group (the members from srcFirst, outer contour first): the
// offsets at R, the outer contour inward and the islands outward with Inside (the other way
// without it), cut at their crossings and joined again, appended to Out on layer La. Nothing is
// appended when a member has no offset.
void OffsetOffsets(bool Inside, Adresa srcFirst, Extended R, std::uint8_t La, Adresa& OutStart,
                   Adresa& OutEnd);

// Appends to Out the offset contours of the island group Group (a group record whose members are
// the outer contour, then its islands), one Step apart, outer levels before inner ones, on layer
// La. FlatR is the flat-bottom radius of the tool. Recursive.
void CreateOffsets(Adresa Group, Adresa& OutFirst, Adresa& OutLast, std::uint8_t La, Extended FlatR,
                   Extended Step);

// A new closed polyline: Contour with a spike into every corner sharper than the stepover lets
// the tool clear, each reaching the limiting contours H; a plain copy when no corner is sharp;
// null when a spike meets no limiting contour within Step. First: Contour is the outer contour
// of its region. Corners at an end of a centre line of Lines are left alone. The limiting list
// keeps its contours (their order may change).
Adresa AddCorners(Adresa Contour, Adresa& HFirst, Adresa& HLast, Extended FlatR, Extended Step,
                  bool First, Adresa LineFirst);

// A new polyline on the layer of Adr, linked into no list, with consecutive collinear straight
// segments of Adr merged.
Adresa FilterPline(Adresa Adr);

// The smallest angle by which a contour must turn at a corner for the corner to get a spike: the
// turn beyond which two passes Step apart leave material that a tool with flat radius FlatR does
// not reach. A tool without a flat bottom, or a step above its flat diameter, spikes every turn
// above a quarter of a full turn less the margin.
Extended CornerLimitAngle(Extended FlatR, Extended Step);

// The meander fill of one island group In (outer contour first, then its islands; consumed and
// freed): parallel strokes at Angle (radians, 0..pi), Step apart, cut at the contours, linked
// into zigzag paths along the contours between their ends, appended to Out on layer La.
void CreateMeanderPath(Adresa& InFirst, Adresa& InLast, Adresa& OutFirst, std::uint8_t La,
                       Extended Step, Extended Angle, Adresa& OutLast);

// Cuts the strokes at every crossing with the boundary contours, and the contours at the same
// points (at a vertex as well), so that no stroke crosses a contour inside and every crossing
// ends a boundary piece. Strokes shorter than the coincidence distance are dropped.
void SplitStrokes(Adresa& BoundFirst, Adresa& BoundLast, Adresa& StrokeFirst, std::uint8_t La,
                  Adresa& StrokeLast);

// Chains the strokes (from the first, or from the last one) into paths on layer La, each stroke
// linked to the one starting nearest to its end by a boundary piece between them; the strokes
// and the pieces used are consumed.
void JoinMeanderStrokes(bool FromFirst, Adresa& StrokeFirst, Adresa& StrokeLast, std::uint8_t La,
                        Adresa& OutFirst, Adresa& OutLast, Adresa& PieceFirst, Adresa& PieceLast);

// Whether two stroke ends are one point for the meander.
bool PointsCoincide(const Osy& A, const Osy& B);
