// The mapping between world millimetres (Y up) and pixels of the view canvas (Y down).
#pragma once

#include "model/Types.h"

// Mapped pixel coordinates are held within this range so that a point far from the view (an
// extreme zoom, or a frame that is not tested for visibility) never overflows the canvas's
// 32-bit integers; the canvas clips such strokes anyway.
constexpr Extended MaxPixelCoord = 1 << 30;

// A pixel position rounded half to even and limited to +-MaxPixelCoord (NaN gives the lower
// limit); for canvases with a mapping of their own.
int RoundPixel(Extended v);

// The world-to-pixel mapping of the view as it is now, worked out in double: the drawing loops
// map every vertex and chord end, and long double arithmetic costs several times as much. The
// pixels are those of the long double mapping: a value whose round-off could decide its rounding
// (within a hair of a half pixel, or at the limits) is worked out again in long double. Read
// from Glob when made; a zoom afterwards needs a new one.
struct TPixelMap {
    double MinX = 0;
    double MinY = 0;
    double Scale = 1;
    double StartX = 0;
    double StartY = 0;
    double Height = 0;

    static TPixelMap OfView();

    double ScreenX(double X) const { return (X - MinX) * Scale + StartX; }
    double ScreenY(double Y) const { return Height - (Y - MinY) * Scale + StartY; }

    // The pixel of a world point, as the long double mapping gives it.
    TPoint Pixel(const Osy& P) const;
    // The pixel of a point worked out in double that may lie up to Slack pixels from where the
    // long double arithmetic would have put it; false when that could change its rounding.
    bool SurePixel(double X, double Y, double Slack, TPoint& Out) const;
    // How far round-off of the double mapping of X (Y) can move its screen position, pixels.
    double SlackX(double X) const;
    double SlackY(double Y) const;
};

// Screen position of a world coordinate, not yet rounded.
Extended ScreenX(Extended X);
Extended ScreenY(Extended Y);

// Rounded pixel of a world coordinate (halves to even), limited to +-MaxPixelCoord.
int PixelX(Extended X);
int PixelY(Extended Y);
TPoint WorldToPixel(const Osy& P);

// World point of a canvas pixel position (the cursor).
Osy PixelToWorld(Extended px, Extended py);
