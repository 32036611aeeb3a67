#include "mainwin/ViewMap.h"

#include "model/Global.h"

int RoundPixel(Extended v) {
    if (!(v >= -MaxPixelCoord)) {
        return static_cast<int>(-MaxPixelCoord);
    }
    if (v > MaxPixelCoord) {
        return static_cast<int>(MaxPixelCoord);
    }
    return static_cast<int>(RoundHalfEven(v));
}

Extended ScreenX(Extended X) {
    return (X - Glob.ZoomMin.x) * Glob.BoduNaMm + Glob.OknoStart.x;
}

Extended ScreenY(Extended Y) {
    return Glob.Okno.y - (Y - Glob.ZoomMin.y) * Glob.BoduNaMm + Glob.OknoStart.y;
}

int PixelX(Extended X) {
    return RoundPixel(ScreenX(X));
}

int PixelY(Extended Y) {
    return RoundPixel(ScreenY(Y));
}

TPoint WorldToPixel(const Osy& P) {
    return {PixelX(P.x), PixelY(P.y)};
}

Osy PixelToWorld(Extended px, Extended py) {
    return {(px - Glob.OknoStart.x) / Glob.BoduNaMm + Glob.ZoomMin.x,
            (Glob.Okno.y + Glob.OknoStart.y - py) / Glob.BoduNaMm + Glob.ZoomMin.y};
}
