// Closure, turning direction and self-crossing of a 2-D polyline: the direction state that the
// builder, the offsets, the direction display and the generators rely on.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstddef>
#include <optional>

// A segment of a polyline is referred to by the index in TPlineRec::V of the vertex that ends
// it; V.size() means "past the last segment".
using TSegRef = std::size_t;

class TBoxIndex;
struct TPreparedSegments;
struct TSegment;

// The vertices of a piece of a polyline seen in place, without a copy: an optional first
// vertex, a run of another polyline's vertices, and an optional last vertex. The cutting of a
// long polyline at many points works on these and makes records of the pieces only at the end.
struct TPieceVertices {
    const TVertex* Run = nullptr;
    std::size_t RunSize = 0;
    std::optional<TVertex> First;
    std::optional<TVertex> Last;

    std::size_t size() const { return (First ? 1 : 0) + RunSize + (Last ? 1 : 0); }
    bool empty() const { return size() == 0; }
    const TVertex& operator[](std::size_t k) const {
        if (First) {
            if (k == 0) {
                return *First;
            }
            --k;
        }
        return k < RunSize ? Run[k] : *Last;
    }
    const TVertex& back() const { return (*this)[size() - 1]; }
};

// A piece of a polyline seen in place: read like a polyline record's Start and V.
struct TPieceView {
    Osy Start;
    TPieceVertices V;
};

namespace TEnPline {

// True when the polyline is open: one segment, two segments that run back over each other, or
// ends that do not meet. Keeps the direction state in step: an open polyline gets state 0, a
// closed one gets the closed bit, except that a self-crossing mark is left for FindDir.
bool OpenPline(Adresa adr);

// True when the closed polyline turns clockwise. Writes the direction state: 0 open, 1 closed
// counter-clockwise, 3 closed clockwise, 2 self-crossing.
bool FindDir(Adresa adr);

// FindDir with the self-crossing test working on Prep, adr's own segments prepared: for a
// caller that needs them again afterwards. A null Prep makes it FindDir.
bool FindDirPrepared(Adresa adr, const TPreparedSegments* Prep);

// FindDir of a polyline that its self-crossing test has just found not to cross itself (as it
// is, every vertex the same): the test is not run again.
bool FindDirNoCrossing(Adresa adr);

// The turning direction of a closed outline read from its turning sum, tangent to tangent plus
// each arc's sweep, or where a cusp leaves the sign of that a guess, from its chords' sum: true
// when clockwise. Only the vertices are looked at, not whether the outline crosses itself.
bool TurnsClockwise(const TPlineRec& p);

// TurnsClockwise worked out in double, with bounds on its round-off: the same answer, or nullopt
// where round-off could change it (a turn near a cusp, a sum near nothing, an arc past a full
// turn, a difference beyond double's range).
std::optional<bool> TurnsClockwiseQuick(const TPlineRec& p);

// 0 when the polyline does not cross itself; else the number (1 or 2) of crossing points of the
// first crossing pair of segments, in the order segment i = first..last, j = i+1..last. P1, P2
// are the crossing points, AdrP the segment the first one lies on; with no crossing AdrP is
// past the last segment.
int LoopTest(Adresa adr, Osy& P1, Osy& P2, TSegRef& AdrP);

// LoopTest with the candidate pairs taken from Index (built once for a larger polyline that this
// one is a part of): Index must hold, under the key Offset + k, a box that contains the box of
// segment k. A null Index makes it LoopTest.
int LoopTestIndexed(Adresa adr, const TBoxIndex* Index, std::size_t Offset, Osy& P1, Osy& P2,
                    TSegRef& AdrP);

// LoopTest on Prep, adr's own segments prepared.
int LoopTestPrepared(Adresa adr, const TPreparedSegments& Prep, Osy& P1, Osy& P2, TSegRef& AdrP);

// LoopTestIndexed of a piece seen in place. No two of its segments before segment Passed cross
// as the test counts them (the test of the piece it was cut from passed every such pair): those
// pairs are not tested again.
int LoopTestPiece(const TPieceView& p, const TBoxIndex* Index, std::size_t Offset, Osy& P1, Osy& P2,
                  TSegRef& AdrP, std::size_t Passed = 0);

// Segments prepared already for a piece's first and last segment, where a cut made them; each
// serves only where it is the very segment, to the last bit.
struct TPieceEnds {
    const TSegment* First = nullptr;
    const TSegment* Last = nullptr;
};

// LoopTest of a piece seen in place of the polyline whose segments Whole holds prepared, segment
// k of the piece being segment Offset + k there: the candidate pairs come from Whole's grid, and
// the piece's segments that are Whole's own, or that Ends holds, are not prepared again. Passed
// as for LoopTestPiece.
int LoopTestPieceOf(const TPieceView& p, const TPreparedSegments& Whole, std::size_t Offset,
                    Osy& P1, Osy& P2, TSegRef& AdrP, const TPieceEnds& Ends = {},
                    std::size_t Passed = 0);

} // namespace TEnPline
