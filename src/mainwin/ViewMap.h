// The mapping between world millimetres (Y up) and pixels of the view canvas (Y down).
#pragma once

#include "model/Types.h"

// Mapped pixel coordinates are held within this range so that a point far from the view (an
// extreme zoom, or a frame that is not tested for visibility) never overflows the canvas's
// 32-bit integers; the canvas clips such strokes anyway.
constexpr Extended MaxPixelCoord = 1 << 30;

// Screen position of a world coordinate, not yet rounded.
Extended ScreenX(Extended X);
Extended ScreenY(Extended Y);

// Rounded pixel of a world coordinate (halves to even), limited to +-MaxPixelCoord.
int PixelX(Extended X);
int PixelY(Extended Y);
TPoint WorldToPixel(const Osy& P);

// World point of a canvas pixel position (the cursor).
Osy PixelToWorld(Extended px, Extended py);

// A pixel position rounded half to even and limited to +-MaxPixelCoord (NaN gives the lower
// limit); for canvases with a mapping of their own.
int RoundPixel(Extended v);
