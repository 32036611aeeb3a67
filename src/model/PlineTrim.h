// Trimming a polyline between its crossings with cutting polylines and extending its end to a
// boundary: the cutting operations of the drawing commands.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

namespace TEnPline {

// Length to which a straight end segment is lengthened before Extend looks for a boundary.
constexpr Extended ExtendProbeLength = 10000;

// Removes the part of the polyline picked by the box Min..Max (the first segment that crosses
// the box's border) up to its nearest crossings with the polylines of the list from StartAdr on
// (the polyline itself included). The pieces kept go to the drawing list TMainVars.DataStart /
// DataEnd and the polyline is deleted from it. RPline1 is the piece from the start, RPline2 the
// piece to the end, null where none is made. A closed polyline is walked round its start: what
// remains of it is one piece from the crossing after the pick round to the crossing before it,
// returned in RPline1; with fewer than two crossings nothing changes. A miss or no crossing
// leaves the drawing as it is (the polyline loses its selected bit and is drawn again).
// EndAdr is not used.
void Trim(Adresa adr, const Osy& Min, const Osy& Max, Adresa StartAdr, Adresa EndAdr,
          Adresa& RPline1, Adresa& RPline2);

// Lengthens the end of the open polyline nearer to the pick (the box Min..Max) up to its nearest
// crossing with the polylines of the list from StartAdr on. A straight end is probed up to
// ExtendProbeLength from its segment's fixed end, an arc end along its circle up to a half
// circle (an arc of a half circle or more is not lengthened). The lengthened polyline replaces
// the polyline at the end of the drawing list TMainVars.DataStart / DataEnd; OK tells whether it
// did. Otherwise nothing changes and the polyline is drawn again without its selected bit.
// EndAdr is not used.
void Extend(Adresa adr, const Osy& Min, const Osy& Max, Adresa StartAdr, Adresa EndAdr, bool& OK);

} // namespace TEnPline
