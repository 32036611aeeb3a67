// The 3-D polyline entity's operation set (kind 5): drawing, selection and transforms on the XY
// projection with Z kept, the 3-D length and closing test, the conversions to 2-D polylines,
// and the 3-D builder in the shared build buffer.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <functional>

namespace TEnSpace {

void Draw(Adresa adr, Canvas& Canv);
void RawDraw(Adresa adr, Canvas& Canv);
bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// XY box, arcs included.
void Envelope(Adresa adr, Osy& Min, Osy& Max);
// Path length: horizontal segments in XY (arcs as arcs), the others as 3-D straight distance.
Extended Length(Adresa adr);

// Transforms of X and Y; every Z is kept.
void Move(Adresa adr, const Osy& Rel);
void RawMove(Adresa adr, const Osy& Rel);
// The source loses its selected bit; source and copy are then drawn on the view's canvas.
void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr);
void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);
void Rotate(Adresa adr, const Osy& Base, Extended Angle);
void RawRotate(Adresa adr, const Osy& Base, Extended Angle);
void Scale(Adresa adr, const Osy& Base, Extended Scale);
void RawScale(Adresa adr, const Osy& Base, Extended Scale);
// Separate X and Y factors (both above 0); arcs become circular pieces of the scaled ellipse,
// each piece at the Z of the arc's end. The caller continues with Adr, which is drawn.
void NpropScale(Adresa adr, const Osy& Base, const Osy& Scale, Adresa& StartAdr, Adresa& EndAdr,
                Adresa& Adr);
// Mirror in XY about the line P1-P2; a closed chain's clockwise bit flips with it.
void Mirror(Adresa adr, const Osy& P1, const Osy& P2);
void RawMirror(Adresa adr, const Osy& P1, const Osy& P2);

// Reverses the chain (Z travels with each point) and toggles the clockwise bit.
void ChangeDir(Adresa adr);
// True when open: the ends lie farther apart than Glob.JoinTol in 3-D. Sets the closed bit.
bool OpenPline(Adresa adr);
// True when the closed chain's horizontal segments wind clockwise in XY; sets the clockwise
// bit. An open chain yields false and keeps its bit.
bool FindDir(Adresa adr);

// New 2-D records, linked into no list (the caller owns them): the horizontal segments only,
// or every segment; a point record when no segment remains.
Adresa Only2D(Adresa adr);
Adresa To2D(Adresa adr);
// Calls f with the Only2D record for the time of the call (the writers that put a 3-D polyline
// out as its horizontal segments); nothing when there is none.
void WithOnly2D(Adresa adr, const std::function<void(Adresa)>& f);

} // namespace TEnSpace

// The 3-D builder: the 2-D builder's counterpart in the same shared buffer. A build must be
// finished before another starts.
void SpaceBegin(const Osy3D& S);
// Appends {Alfa, P} unless P lies within Tol of the last point (3-D distance); true when
// appended, false when dropped or when no 3-D build is under way.
bool SpaceAddVertex(const Osy3D& P, Extended Tol, Extended Alfa);
// Turns the build into a new record appended to First/Last (a point at the start's X and Y when
// no vertex was added, else a 3-D polyline with its direction found) and empties the buffer.
// Null when no 3-D build was under way.
Adresa SpaceEnd(std::uint8_t Layer, Adresa& First, Adresa& Last);
