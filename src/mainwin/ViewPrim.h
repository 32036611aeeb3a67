// Drawing primitives of the view: world geometry clipped to the view window and put on a canvas
// in pixels, and the markers of object snap.
#pragma once

#include "model/Types.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <vector>

// Width is a stroke width in millimetres that only enlarges the window of the visibility tests
// by Width / 2 on every side; Opac is set as the opacity of the pen's brush before drawing. The
// parameter order of the first six is fixed by the plug-in interface.

// Classifies the segment A-B against the closed axis-parallel window Min-Max; draws nothing.
// The crossing points are written only where a side is tested.
void ClipSegmentToWindow(const Osy& Min, const Osy& Max, const Osy& A, const Osy& B, Osy& PLeft,
                         Osy& PBottom, Osy& PRight, Osy& PTop, bool& CrossLeft, bool& CrossBottom,
                         bool& CrossRight, bool& CrossTop, bool& AInside, bool& BInside);

// The visible part of P1-P2, with an arrowhead at P2 in the direction display modes.
void DrawSegment(const Osy& P1, const Osy& P2, Canvas& Canv, Extended Width, float Opac);

// The arc P1->P2 with signed included angle Alfa, as chords within half a pixel of the arc. Only
// the part inside the view is chorded, and the number of chords drawn is at most MaxArcChords.
void DrawArc(const Osy& P1, const Osy& P2, Canvas& Canv, Extended Alfa, Extended Width, float Opac);

// The pieces of a polyline from Start through V, each drawn as DrawSegment or DrawArc draws it.
void DrawPolylinePieces(const Osy& Start, const std::vector<TVertex>& V, Canvas& Canv,
                        Extended Width, float Opac);

// A full circle, outline only; never with an arrowhead.
void DrawCircle(const Osy& Centre, Canvas& Canv, Extended Radius, Extended Width, float Opac);

// The filled dot of a point entity.
void DrawPointSymbol(const Osy& P, Canvas& Canv, Extended Width, float Opac);

// One node of the grid, drawn with a pen PenWidth pixels wide.
void DrawGridDot(const Osy& P, int PenWidth, Canvas& Canv, float Opac);
void DrawGridCross(const Osy& P, int PenWidth, Canvas& Canv, float Opac);

// The outline of the axis-parallel rectangle with corners P1 and P2; not tested for visibility.
void DrawRectFrame(const Osy& P1, const Osy& P2, Canvas& Canv, Extended Width, float Opac);

// A segment given in a plain canvas's own pixels (Y up, origin at the lower-left corner),
// clipped to the canvas's ClipWidth x ClipHeight; no opacity, no arrowhead.
void PrevDrawSegment(const Osy& P1, const Osy& P2, Canvas& Canv, int ClipWidth, int ClipHeight);

// Object-snap marker kinds, as the snap search reports them.
enum : std::uint8_t {
    OsnapSymbNone = 0,
    OsnapSymbCentre = 1,
    OsnapSymbMiddle = 2,
    OsnapSymbEnd = 3,
    OsnapSymbPerp = 4,
    OsnapSymbTangent = 5,
    OsnapSymbIntersection = 6
};

// The marker of snap kind Index at P, in screen pixels sized by Glob.OsnapSymbSize, in the snap
// colour, width and opacity; any other kind draws nothing.
void DrawOsnapSymbol(const Osy& P, std::uint8_t Index, Canvas& Canv);

// Upper bound on the chords of one arc or circle, whatever the zoom; reached only when a very
// wide stroke enlarges the visible window far beyond the view.
constexpr long long MaxArcChords = 16384;
