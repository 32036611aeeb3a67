// The text entity's operation set (kind 4): creation with justification, drawing, selection,
// transforms, measures and the explosion into polylines, all through the text work record.
#pragma once

#include "model/Entity.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>

namespace TEnText {

// The silver of the text box.
constexpr int TextBoxColor = 0xC0C0C0;

// The font table, as the text operations name it.
inline void FontFreeMem() {
    ::FontFreeMem();
}
inline void LoadFont(const std::string& Cesta, const std::string& Jmeno) {
    ::LoadFont(Cesta, Jmeno);
}

// Copies the record's fields into ParamText (its MeziRadky untouched); the font name is cut to
// FontNameMax characters.
void ReadParamText(Adresa adr, ParText& ParamText);
// Copies the work record's fields into the record (MeziRadky is not kept in a text).
void WriteParamText(Adresa adr);

// Creates a text from the work record (Text, JmFontu, Vyska, WidthFactor, Rotate, Zkos,
// MirrorY, Origin, Justify): the point of its box that Justify names lies on Origin. Nothing is
// created for an empty text or one that begins and ends with a blank. The new record is appended
// to the list and drawn on the view's canvas when DrawIt; it is returned (null when none).
Adresa Add(std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr, bool DrawIt);
// Rebuilds the text in place from the work record; the record keeps its list position and
// takes over the new outline group, and is left unselected.
void EditTextParam(Adresa adr);

void Draw(Adresa adr, Canvas& Canv);
void RawDraw(Adresa adr, Canvas& Canv);
// The text dialog's preview of the work record on a plain canvas of ClipWidth x ClipHeight
// pixels (no entity is read).
void PrevDraw(Canvas& Canv, int ClipWidth, int ClipHeight);

bool Select(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// True when the text is selected already or the box hits it; changes nothing.
bool RawSelect(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// True when the box hits the text, selected or not; changes nothing.
bool Hits(Adresa adr, const Osy& Min, const Osy& Max, bool Window);
// The stored envelope.
void Envelope(Adresa adr, Osy& Min, Osy& Max);
// Puts the text and its outline polylines on Layer, unselects and draws it.
void ChangeLayer(Adresa adr, std::uint8_t Layer);

void Move(Adresa adr, const Osy& Rel);
void RawMove(Adresa adr, const Osy& Rel);
// The source is unselected and redrawn; the copy, with its own outline group, is drawn.
void Copy(Adresa adr, const Osy& Rel, Adresa& StartAdr, Adresa& EndAdr);
void CopyIdent(Adresa adr, Adresa& StartAdr, Adresa& EndAdr);
void Rotate(Adresa adr, const Osy& RotBase, Extended Angle);
void RawRotate(Adresa adr, const Osy& RotBase, Extended Angle);
void Scale(Adresa adr, const Osy& ScBase, Extended Scale);
void RawScale(Adresa adr, const Osy& ScBase, Extended Scale);
// Separate factors: height and width factor follow the factors along the text's own axes, and
// the text is rebuilt (and drawn). Adr := adr.
void NpropScale(Adresa adr, const Osy& ScBase, const Osy& Scale, Adresa& Adr);
void Mirror(Adresa adr, const Osy& P1, const Osy& P2);
void RawMirror(Adresa adr, const Osy& P1, const Osy& P2);

// Appends the text's strokes (SHP) or outline polylines (TrueType) as polylines on the text's
// layer to the list; with Erase the text is then deleted from that same list.
void Explode(Adresa adr, bool Erase, Adresa& StartAdr, Adresa& EndAdr);
// Runs f over the text's polylines, each on the text's layer: the outline polylines of a
// TrueType text, the strokes of a scratch explosion of an SHP text (freed afterwards).
void ForEachPolyline(Adresa adr, const std::function<void(Adresa)>& f);
// Total length of the text's polylines.
Extended Length(Adresa adr);
// First point of the first and last point of the last polyline; (0, 0) both when there is none.
void StartEndPt(Adresa adr, Osy& S, Osy& E);

} // namespace TEnText
