// Cutting polylines where they cross: a polyline at its self-crossings, the first crossing of
// two polylines, and a whole list at all its mutual crossings.
#pragma once

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/Types.h"

#include <array>
#include <cstddef>
#include <vector>

struct TSegment;

// Whether two arcs with an end in common (equal coordinates, not merely within Epsilon) surely
// meet there only, as IntersectSegments finds it: their circles clearly cross there, and the
// circles' other meeting point lies clearly off one of the arcs. The rules then report the common
// end alone, or where both arcs start or both end there, a point within CommonEndSlack of it.
// Common is set to that end. Told in double with wide margins; false tells nothing.
bool ArcsMeetOnlyAtCommonEnd(const TSegment& S1, const TSegment& S2, Osy& Common);

namespace TEnPline {

// Replaces the polyline in its list StartAdr/EndAdr by the pieces its self-crossings cut it
// into, in its place; a polyline that does not cross itself by an identical copy.
void Divide(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);

// Divide that tells what its self-crossing test found: true when it found no crossing, and the
// polyline then stays in its list as it is, the same record with every vertex unchanged.
bool DivideProvingSimple(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);

// Where a piece of a divided polyline begins in the polyline's own segment numbering: its
// segment k is the polyline's segment Offset + k, wherever the two are the same to the last bit.
// The arcs that the cuts made at its ends come with their geometry, as far as it was worked out.
struct TPieceOffset {
    Adresa Piece = nullptr;
    std::size_t Offset = 0;
    std::array<TKnownArc, 2> EndArcs{};
    std::size_t EndArcCount = 0;
};

// Divide of a polyline whose own self-crossing test (LoopTestPrepared on Prep, its segments
// prepared) has just found its first crossing P1 on segment Seg: the test is not run again, and
// the segments' boxes serve the pieces' tests. Offsets, when given, gets each piece's offset.
void DivideFound(Adresa adr, const TPreparedSegments& Prep, const Osy& P1, TSegRef Seg,
                 Adresa& StartAdr, Adresa& EndAdr, std::vector<TPieceOffset>* Offsets = nullptr);

// True when the polylines cross at a point other than an end point of both. Cross is the
// first such point in the scan order (segments of Adr1 outer, of Adr2 inner); Sect1 and Sect2
// the segments it lies on.
bool CrossTestSect(Adresa Adr1, Adresa Adr2, TSegRef& Sect1, TSegRef& Sect2, Osy& Cross);

// Cuts every polyline of the list at its crossings with the others; the list then holds the
// pieces, and the polylines that were never cut, in the order they were finished. Records of
// other kinds stay at the head of the list.
void PlineTrunc(Adresa& StartAdr, Adresa& EndAdr);

// PlineTrunc that tells whether it cut nothing: the list then holds the very records it held,
// every vertex unchanged.
bool PlineTruncCutsNone(Adresa& StartAdr, Adresa& EndAdr);

// PlineTrunc of the pieces that DivideFound cut a polyline into, with Whole the polyline's
// prepared segments and Offsets the pieces' offsets it reported: a piece's segments are taken
// from Whole wherever they are the very same, with the geometry Whole's arcs worked out already.
// The result is PlineTrunc's.
void PlineTruncOfPieces(Adresa& StartAdr, Adresa& EndAdr, const std::vector<TSegment>& Whole,
                        const std::vector<TPieceOffset>& Offsets);

// PlineTrunc with the crossing windows of its pieces taken after Cuts cuts (0: from the start;
// the largest size_t: never), where PlineTrunc takes them once enough cuts show they pay. The
// result is the same either way; for the tests that show it.
void PlineTruncWindowsAfter(Adresa& StartAdr, Adresa& EndAdr, std::size_t Cuts);

} // namespace TEnPline
