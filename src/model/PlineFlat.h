// Flattening of a polyline's arcs into chords, and the centre line that an engraving tool
// follows inside a stroke.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>

namespace TEnPline {

// A new polyline on the source's layer, with the source's direction state, linked into no list:
// every arc replaced by the fewest equal chords that stay within OS of it (one chord when OS
// reaches the radius), straight segments as they are. Null, with nothing built, when OS is not
// above 0 (logged), when an arc would need more chords than can be handled (logged), or when no
// segment is left.
Adresa ArcToLine(Adresa adr, Extended OS);

// Appends to StartAdr/EndAdr on layer La the centre line of the stroke that lies on the right
// (ToRight) or left side of the polyline: from each vertex a probe is cast into the stroke and
// the centre line passes halfway between the vertex and the nearest crossing with the limiting
// polylines (the list from LimStart, walked by its Next links), at most where the offset by
// MaxDist would lie. Works on the arcs flattened within 0.001 mm; appends nothing when MaxDist
// is not above 0 (logged). LimEnd is not used.
void Axis(Adresa adr, Adresa LimStart, Adresa LimEnd, bool ToRight, Extended MaxDist,
          std::uint8_t La, Adresa& StartAdr, Adresa& EndAdr);

} // namespace TEnPline
