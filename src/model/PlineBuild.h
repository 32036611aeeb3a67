// The shared polyline build buffer and the 2-D builder that fills it vertex by vertex and turns
// it into an entity record.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the buffer is building: nothing (idle), a 2-D polyline or a 3-D polyline.
enum class TBuildKind : std::uint8_t { Idle, Plane, Space };

// The one build buffer of the run (TMainVars.PlineBuf). Count is the write cursor: the vertices
// V[0..Count) of a 2-D build (V3 of a 3-D build) are the build. A vertex taken off by moving the
// cursor back stays in storage until it is overwritten, so a caller can take it back. Storage
// grows as needed and is kept between builds, so appending settles to a plain write.
struct TPlineBuffer {
    TBuildKind Kind = TBuildKind::Idle;
    Osy Start;
    Osy3D Start3D;
    std::vector<TVertex> V;
    std::vector<TVertex3D> V3;
    std::size_t Count = 0;
    // The last point as it was first written; the point filter measures from here, so a dense
    // chain of close points cannot drag the last point along without limit.
    Osy Kept;
};

// Starts a 2-D build at S; an unfinished build is dropped.
void PlineBegin(const Osy& S);
// Appends the vertex {Alfa, P} unless P lies within Tol of the last point on both axes. False
// when dropped or when no 2-D build is under way.
bool PlineAddVertex(const Osy& P, Extended Tol, Extended Alfa);
// PlineAddVertex of V[From] .. V[To - 1] in turn, Tol for each: the copying of a run of an
// existing polyline, in one pass.
void PlineAddVertices(const std::vector<TVertex>& V, std::size_t From, std::size_t To,
                      Extended Tol);
// For dense chains of input points: ignores P when it is the last point, moves the last point to
// P while P lies within Glob.InputFiltr of where that point was first put, else appends a
// straight vertex to P.
void PlineAddPointFiltered(const Osy& P);
// Turns the build into a new record appended to First/Last: a point when the build holds only
// its start point, else a polyline with its direction found. Empties the buffer. Returns the
// record, or null when no 2-D build was under way.
Adresa PlineEnd(std::uint8_t Layer, Adresa& First, Adresa& Last);
// PlineEnd for a rebuild of an outline whose direction state is already known (the same closed
// outline walked from another start): a polyline gets DirFlags instead of a new direction
// search, which would repeat the whole self-crossing test.
Adresa PlineEndWithDir(std::uint8_t Layer, std::uint8_t DirFlags, Adresa& First, Adresa& Last);

// Direct access for callers that rework the build's tail (the offset corner join). All of these
// require a 2-D build under way; the vertex accessors require at least one vertex.
bool PlineBuilding();
std::size_t PlineBuildCount();
Osy PlineBuildStart();
void PlineSetStart(const Osy& S);
// The last point of the build: the start point while no vertex has been added.
Osy PlineLastPoint();
// The start of the last segment: the start point or the vertex before the last.
Osy PlinePointBeforeLast();
TVertex& PlineLastVertex();
TVertex& PlineBuildVertex(std::size_t i);
// Moves the cursor back by one vertex; the vertex stays behind the cursor.
void PlineDropLastVertex();
// Moves the cursor forward again over the vertex last dropped; false when there is none.
bool PlineRestoreVertex();
