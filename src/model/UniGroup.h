// The group entity's operation set: the common family applied to every child in depth, and the
// group's layer queries.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>

namespace TEnGroup {

void Draw(Adresa adr, Canvas& Canv);
void RawDraw(Adresa adr, Canvas& Canv);
// Toggles the group when all its children (window) or one of them (crossing) toggled.
bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// True when a child is hit, in either mode.
bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// True when the box hits a child (EntityOps::Hits), in either mode.
bool Hits(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// Box of all children that have one; false (Min, Max untouched) when none has.
bool Envelope(Adresa adr, Osy& Min, Osy& Max);
// Deletes the children in depth and then the group itself from StartAdr/EndAdr.
void Delete(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);

void Move(Adresa adr, const Osy& Rel);
void RawMove(Adresa adr, const Osy& Rel);
void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr);
void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);
void Rotate(Adresa adr, const Osy& Base, Extended Angle);
void RawRotate(Adresa adr, const Osy& Base, Extended Angle);
void Scale(Adresa adr, const Osy& Base, Extended Scale);
void RawScale(Adresa adr, const Osy& Base, Extended Scale);
// Adr holds what the last child's operation returned.
void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, bool DrawIt, Adresa& Adr);
void Mirror(Adresa adr, const Osy& P1, const Osy& P2);
void RawMirror(Adresa adr, const Osy& P1, const Osy& P2);
// Puts every descendant that is not a group on Layer; the groups keep their own layer byte.
void ChangeLayer(Adresa adr, std::uint8_t Layer);

// First point of the first descendant on Layer; false (S unchanged) when there is none.
bool StartPt(Adresa adr, std::uint8_t Layer, Osy& S);
// Last point of the last descendant on Layer; false (E unchanged) when there is none.
bool EndPt(Adresa adr, std::uint8_t Layer, Osy& E);
// Screen polygons of the polyline descendants, which take the group's flags.
void GetPoints(Adresa A, int OpIndex);
// Whether a descendant that is not a group lies on Layer.
bool Contents(std::uint8_t Layer, Adresa adr);

} // namespace TEnGroup
