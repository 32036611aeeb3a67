// The point entity's operation set: creation, the common family, and the circular toolpath
// around a point.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>

namespace TEnPoint {

// Appends a new point at S on Layer.
void Add(const Osy& S, std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr);

void Draw(Adresa adr, Canvas& Canv);
void RawDraw(Adresa adr, Canvas& Canv);
bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window);

void Move(Adresa adr, const Osy& Rel);
void RawMove(Adresa adr, const Osy& Rel);
void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr);
void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);
void Rotate(Adresa adr, const Osy& Base, Extended Angle);
void RawRotate(Adresa adr, const Osy& Base, Extended Angle);
void Scale(Adresa adr, const Osy& Base, Extended Scale);
void RawScale(Adresa adr, const Osy& Base, Extended Scale);
// Adr is left as it is: a point keeps its record.
void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& Adr);
void RawNpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& Adr);
void Mirror(Adresa adr, const Osy& P1, const Osy& P2);
void RawMirror(Adresa adr, const Osy& P1, const Osy& P2);

// The closed toolpath of a tool of radius Dist around the point: a circle on the active layer,
// with a tangential lead-in and/or lead-out arc of radius TgPolomer and sweep TgUhel on the
// outside at its start (C.x + Dist, C.y). The record is linked into no list; null when Dist is
// too small for a circle.
Adresa Offset(Adresa adr, bool TgIn, bool TgOut, Extended Dist, Extended TgPolomer,
              Extended TgUhel);

} // namespace TEnPoint
