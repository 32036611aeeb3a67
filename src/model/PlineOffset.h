// Offsets (parallel curves) of polylines of straight and arc segments, the corner join of
// offset segments, and the joining of offset pieces into polylines.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

namespace UniPline {

// Offset of the segment S -> E (included angle Alfa) by Dist on the side Side (+pi/2 left of
// the direction of travel, -pi/2 right). An arc keeps its centre; one that collapses past its
// centre becomes the straight segment between the offset points.
void OffsSect(const Osy& S, const Osy& E, Extended Alfa, Extended Side, Extended Dist, Osy& OS,
              Osy& OE, Extended& OAlfa);

// Appends the offset segment OS -> OE (OAlfa) to the build and joins it to the build's last
// segment at the corner of the source vertex P: both trimmed to their crossing, a shallow
// corner lengthened to a sharp one, or else bridged by an arc about P (or led through P). OS
// and OAlfa come back as appended.
void OffsSectJoin(Osy& OS, Osy& OE, Extended& OAlfa, bool Right, const Osy& P, Extended Dist);

} // namespace UniPline

namespace TEnPline {

// Offset of a closed polyline by Dist, inwards or outwards, into the emptied list
// OffsStart/OffsEnd on layer La. Without Analyza the one raw offset; with it the cleaned closed
// offsets (none, one or several). Brings the source's direction state up to date.
void GenOffsetClose(Adresa adr, Extended Dist, bool Inside, bool Analyza, int La, Adresa& OffsStart,
                    Adresa& OffsEnd);

// What an offset has proved of a closed polyline that a chain of offsets (each level the offset
// of the one before) hands to the next: that a self-crossing test found it, vertex for vertex
// as it stands, not to cross itself. The next offset then need not run that test again.
struct TOffsetProof {
    // In: the source is such a polyline (the caller knows; nothing checks it).
    bool SourceSimple = false;
    // Out: the one result is an identical copy of a raw offset that its test found simple
    // (only the cleaned offset, with Analyza, tests it).
    bool ResultSimple = false;
};

// GenOffsetClose that takes and gives the proof of a chain of offsets.
void GenOffsetCloseChained(Adresa adr, Extended Dist, bool Inside, bool Analyza, int La,
                           Adresa& OffsStart, Adresa& OffsEnd, TOffsetProof& Proof);

// Offset of an open polyline by Dist to its right or left, cleaned, into the emptied list
// OffsStart/OffsEnd on layer La: the open pieces first, then the closed ones.
void GenOffsetOpen(Adresa adr, Extended Dist, bool Right, int La, Adresa& OffsStart,
                   Adresa& OffsEnd);

// Joins the pieces of In end to start (Cont false: the continuation that turns most; true: the
// last one in list order). Closed polylines go to Out, open pieces stay in In.
void OffsPlineJoin(bool Cont, Adresa& InStart, Adresa& InEnd, Adresa& OutStart, Adresa& OutEnd);

// Prunes branches (pieces starting at one point) and then joins open pieces end to start, each
// with the first continuation in list order. Closed polylines go to Out, open pieces stay in In.
void SpecOffsPlineJoin(Adresa& InStart, Adresa& InEnd, Adresa& OutStart, Adresa& OutEnd);

} // namespace TEnPline
