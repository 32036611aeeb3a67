// The entity operation family: one dispatch per common operation on the record's kind, and the
// point arithmetic every kind's transforms share.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

// Each function calls the operation of the record's own set (TEnPoint, TEnPline, TEnGroup,
// TEnText, TEnSpace); a record of any other kind is left alone, and where a result is due the
// function answers as for "nothing": false, or the argument unchanged. A group's operations
// dispatch on each child through here.
namespace EntityOps {

void Draw(Adresa a, Canvas& Canv);
void RawDraw(Adresa a, Canvas& Canv);
bool Select(Adresa a, const Osy& Min, const Osy& Max, bool Window);
bool RawSelect(Adresa a, const Osy& Min, const Osy& Max, bool Window);
// Whether the box hits a, whatever its selected bit (RawSelect counts a selected text as hit
// wherever the box lies); an entity on a hidden layer is not hit.
bool Hits(Adresa a, const Osy& Min, const Osy& Max, bool Window);

void Move(Adresa a, const Osy& Rel);
void RawMove(Adresa a, const Osy& Rel);
void Copy(Adresa a, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr);
void CopyIdent(Adresa a, Adresa& StartAdr, Adresa& EndAdr);
void Rotate(Adresa a, const Osy& Base, Extended Angle);
void RawRotate(Adresa a, const Osy& Base, Extended Angle);
void Scale(Adresa a, const Osy& Base, Extended Scale);
void RawScale(Adresa a, const Osy& Base, Extended Scale);
void Mirror(Adresa a, const Osy& P1, const Osy& P2);
void RawMirror(Adresa a, const Osy& P1, const Osy& P2);

// StartAdr/EndAdr is the list that holds a; a polyline or 3-D polyline is replaced in it by a
// new record, returned in Adr (the other kinds leave Adr as their set says).
void NpropScale(Adresa a, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                bool DrawIt, Adresa& Adr);
void RawNpropScale(Adresa a, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                   Adresa& Adr);

// The box a caller works with: a point's position as both corners, else the kind's Envelope.
// False, with Min and Max untouched, for a group without a box (no children with one) and for
// a kind without a box.
bool Envelope(Adresa a, Osy& Min, Osy& Max);
// The box of every record of the list from First that has one; false, with Min and Max
// untouched, when none has.
bool ListEnvelope(Adresa First, Osy& Min, Osy& Max);

// Geometry of the transforms, for one point.
Osy RotatedPoint(const Osy& P, const Osy& Base, Extended Angle);
Osy ScaledPoint(const Osy& P, const Osy& Base, Extended Scale);
Osy NpropScaledPoint(const Osy& P, const Osy& Base, const Osy& Scale);
// Reflection in the line through P1 and P2; with P1 = P2 the horizontal line through P1.
Osy MirroredPoint(const Osy& P, const Osy& P1, const Osy& P2);

// The selected bit.
inline bool IsSelected(Adresa a) {
    return (a->Flags & FlagSelected) != 0;
}
inline void ClearSelected(Adresa a) {
    a->Flags &= static_cast<std::uint8_t>(~FlagSelected);
}
inline void ToggleSelected(Adresa a) {
    a->Flags ^= FlagSelected;
}

// Whether P lies in the box Min..Max, bounds included.
inline bool InBox(const Osy& P, const Osy& Min, const Osy& Max) {
    return Min.x <= P.x && P.x <= Max.x && Min.y <= P.y && P.y <= Max.y;
}

} // namespace EntityOps
