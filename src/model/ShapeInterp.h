// The shape-code interpreters: they run the text of the work record through the shapes of its
// SHP font to draw it, hit-test it, measure it or turn it into polylines.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>

enum TTextWalkMode : std::uint8_t { twDraw, twSelect, twEnvelope, twExplode };

// The envelope twEnvelope starts from: WinMin at (+E, +E), WinMax at (-E, -E). A walk that
// strokes nothing leaves it so, WinMax below WinMin.
constexpr Extended EmptyTextEnvelope = 10000;

// Chords (and the pieces of a distorted arc's explosion) one character, and one text, may make
// in a walk; beyond them an arc is a single chord, so no font can make a redraw hang.
constexpr long long MaxCharacterChords = 1LL << 16;
constexpr long long MaxTextChords = 1LL << 20;

// Runs the one-line text of WorkText, placed by its Base point, with the shapes of the font
// WorkText.JmFontu names:
// - twDraw draws its pen-down strokes on Canv (with Opacity; the stroke width comes from the
//   tool of Layer in the tool display modes);
// - twSelect answers whether a stroke lies in or crosses the window Min..Max;
// - twEnvelope sets WorkText.WinMin/WinMax to the box of its strokes;
// - twExplode appends its strokes as polylines on Layer to StartAdr/EndAdr, together with a
//   point record for every pen lift that stroked nothing (the caller deletes those).
// The arguments a mode does not use are ignored; Canv may be null except in twDraw. The result
// is false except for a hit in twSelect. Nothing is stroked for an empty text, an unknown font
// or a font without its header shape 0.
bool TextWalk(TTextWalkMode Mode, const Osy& Min, const Osy& Max, Canvas* Canv, float Opacity,
              std::uint8_t Layer, Adresa& StartAdr, Adresa& EndAdr);

// The preview of the text dialog: WorkText's coordinates are pixels of Canv (Y up from its
// lower-left corner, ClipWidth x ClipHeight), arcs are chorded within half a unit, and only
// the strokes are drawn.
void PrevTextWalk(Canvas& Canv, int ClipWidth, int ClipHeight);
