/*
 * Builds one 2-D polyline at a time in the buffer that all callers share, then copies it out as a
 * new record. A build opens with PlineBegin, grows through the adding functions and closes with
 * PlineEnd or PlineEndWithDir, which leave the buffer idle. Outside a 2-D build the adding and
 * ending functions do nothing, while the tail accessors assert. Moving the cursor back drops a
 * vertex without erasing it, and the next write discards whatever still lies behind the cursor.
 */
#include "model/PlineBuild.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineDir.h"

#include <cassert>
#include <cmath>

namespace {

TPlineBuffer& Buf() {
    return TMainVars.PlineBuf;
}

bool Building2D() {
    return Buf().Kind == TBuildKind::Plane;
}

// The reference may point into V, so it holds only until the storage next grows.
Osy& LastPointRef() {
    TPlineBuffer& b = Buf();
    return b.Count == 0 ? b.Start : b.V[b.Count - 1].P;
}

// Writes at the cursor: over a vertex left behind by a drop, or at the end of the storage.
void WriteVertex(const TVertex& v) {
    TPlineBuffer& b = Buf();
    if (b.Count < b.V.size()) {
        b.V[b.Count] = v;
        // With 5 vertices stored and the cursor at 3, the new one lands in V[3] and the old V[4]
        // goes, so PlineRestoreVertex finds nothing to bring back.
        b.V.resize(b.Count + 1); // what lay behind the cursor is no longer the dropped vertex
    } else {
        b.V.push_back(v);
    }
    ++b.Count;
    b.Kept = v.P;
}

// The build as a new record in First/Last, a point or a polyline without its direction.
Adresa EndBuild(std::uint8_t Layer, Adresa& First, Adresa& Last) {
    if (!Building2D()) {
        return nullptr;
    }
    TPlineBuffer& b = Buf();
    Adresa rec = nullptr;
    if (b.Count == 0) {
        rec = EntNewPoint(Layer, b.Start);
    } else {
        // Copies only up to the cursor, so dropped vertices stay out of the record.
        const auto begin = b.V.begin();
        rec =
            EntNewPline(Layer, b.Start,
                        std::vector<TVertex>(begin, begin + static_cast<std::ptrdiff_t>(b.Count)));
    }
    ListAppend(rec, First, Last);
    b.Kind = TBuildKind::Idle;
    b.Count = 0;
    return rec;
}

} // namespace

void PlineBegin(const Osy& S) {
    TPlineBuffer& b = Buf();
    b.Kind = TBuildKind::Plane;
    b.Start = S;
    b.Kept = S;
    b.Count = 0;
    // Vertices of the previous build left here would lie behind the cursor, where
    // PlineRestoreVertex could pull them into this one.
    b.V.clear(); // keeps the storage
}

bool PlineAddVertex(const Osy& P, Extended Tol, Extended Alfa) {
    if (!Building2D()) {
        return false;
    }
    const Osy last = LastPointRef();
    // A square of half-width Tol, not a circle: callers pass per-axis tolerances.
    if (std::fabs(last.x - P.x) <= Tol && std::fabs(last.y - P.y) <= Tol) {
        return false;
    }
    WriteVertex({Alfa, P});
    return true;
}

void PlineAddVertices(const std::vector<TVertex>& V, std::size_t From, std::size_t To,
                      Extended Tol) {
    if (!Building2D() || From >= To) {
        return;
    }
    TPlineBuffer& b = Buf();
    b.V.resize(b.Count); // what lay behind the cursor is no longer the dropped vertex
    b.V.reserve(b.Count + (To - From));
    Osy last = LastPointRef();
    for (std::size_t k = From; k < To; ++k) {
        const TVertex& v = V[k];
        if (std::fabs(last.x - v.P.x) <= Tol && std::fabs(last.y - v.P.y) <= Tol) {
            continue;
        }
        b.V.push_back(v);
        // Moves on only for a kept vertex: with Tol 0.1 and x at 0, 0.06 and 0.12, the second is
        // dropped and the third kept, as it is measured from 0.
        last = v.P;
        b.Kept = v.P;
    }
    b.Count = b.V.size();
}

void PlineAddPointFiltered(const Osy& P) {
    if (!Building2D()) {
        return;
    }
    Osy& last = LastPointRef();
    if (SamePoint(last, P)) {
        return;
    }
    // With a filter of 1 and Kept at 0, a point at 0.5 moves the last point there; one at 1.25 is
    // then appended, being over 1 from Kept. Before the first vertex it is the start point that
    // moves.
    if (Dist(Buf().Kept, P) <= Glob.InputFiltr) {
        last = P; // the angle of the last vertex is kept
        return;
    }
    WriteVertex({0, P});
}

Adresa PlineEnd(std::uint8_t Layer, Adresa& First, Adresa& Last) {
    Adresa rec = EndBuild(Layer, First, Last);
    if (rec != nullptr && rec->Kind == ekPline) {
        TEnPline::FindDir(rec);
    }
    return rec;
}

Adresa PlineEndWithDir(std::uint8_t Layer, std::uint8_t DirFlags, Adresa& First, Adresa& Last) {
    Adresa rec = EndBuild(Layer, First, Last);
    if (rec != nullptr && rec->Kind == ekPline) {
        AsPline(rec)->DirFlags = DirFlags;
    }
    return rec;
}

bool PlineBuilding() {
    return Building2D();
}

std::size_t PlineBuildCount() {
    return Building2D() ? Buf().Count : 0;
}

Osy PlineBuildStart() {
    assert(Building2D());
    return Buf().Start;
}

void PlineSetStart(const Osy& S) {
    assert(Building2D());
    Buf().Start = S;
    // Once there are vertices, Kept belongs to the last of them and must not follow the start.
    if (Buf().Count == 0) {
        Buf().Kept = S;
    }
}

Osy PlineLastPoint() {
    assert(Building2D());
    return LastPointRef();
}

Osy PlinePointBeforeLast() {
    assert(Building2D() && Buf().Count > 0);
    const TPlineBuffer& b = Buf();
    return b.Count == 1 ? b.Start : b.V[b.Count - 2].P;
}

// The reference holds only until the build next grows.
TVertex& PlineLastVertex() {
    assert(Building2D() && Buf().Count > 0);
    return Buf().V[Buf().Count - 1];
}

TVertex& PlineBuildVertex(std::size_t i) {
    assert(Building2D() && i < Buf().Count);
    return Buf().V[i];
}

void PlineDropLastVertex() {
    assert(Building2D() && Buf().Count > 0);
    --Buf().Count;
    Buf().Kept = LastPointRef();
}

bool PlineRestoreVertex() {
    TPlineBuffer& b = Buf();
    // Storage reaches past the cursor only after drops with no write since; repeated calls bring
    // back several drops, the latest first.
    if (!Building2D() || b.Count >= b.V.size()) {
        return false;
    }
    ++b.Count;
    b.Kept = LastPointRef();
    return true;
}
