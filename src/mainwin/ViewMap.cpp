#include "mainwin/ViewMap.h"

#include "model/Global.h"

#include <cmath>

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

namespace {

// Relative round-off of a few double operations, with a wide margin: the double mapping's
// error is below 4 units of 2^-53 of its terms.
constexpr double MappingRoundOff = 1e-15;
// Added to every slack: what the long double arithmetic itself may differ by.
constexpr double SlackFloor = 1e-9;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to the nearest integer, halves
// to even, as the long double mapping rounds, without a library call.
constexpr double RoundingShift = 0x1.8p52;
// Beyond this the limits of RoundPixel decide; the long double mapping handles those.
constexpr double SureLimit = static_cast<double>(MaxPixelCoord) - 2;

// Whether v rounds to the same integer wherever it lies within Slack of here; the integer.
bool SureRound(double v, double Slack, int& Out) {
    if (!(std::fabs(v) < SureLimit)) {
        return false;
    }
    const double r = (v + RoundingShift) - RoundingShift;
    if (0.5 - std::fabs(v - r) <= Slack) {
        return false;
    }
    Out = static_cast<int>(r);
    return true;
}

} // namespace

TPixelMap TPixelMap::OfView() {
    return {static_cast<double>(Glob.ZoomMin.x),   static_cast<double>(Glob.ZoomMin.y),
            static_cast<double>(Glob.BoduNaMm),    static_cast<double>(Glob.OknoStart.x),
            static_cast<double>(Glob.OknoStart.y), static_cast<double>(Glob.Okno.y)};
}

double TPixelMap::SlackX(double X) const {
    return SlackFloor + MappingRoundOff * ((std::fabs(X) + std::fabs(MinX)) * Scale +
                                           std::fabs(StartX) + std::fabs(ScreenX(X)));
}

double TPixelMap::SlackY(double Y) const {
    return SlackFloor +
           MappingRoundOff * ((std::fabs(Y) + std::fabs(MinY)) * Scale + std::fabs(Height) +
                              std::fabs(StartY) + std::fabs(ScreenY(Y)));
}

bool TPixelMap::SurePixel(double X, double Y, double Slack, TPoint& Out) const {
    return SureRound(ScreenX(X), Slack + SlackX(X), Out.X) &&
           SureRound(ScreenY(Y), Slack + SlackY(Y), Out.Y);
}

TPoint TPixelMap::Pixel(const Osy& P) const {
    const double x = static_cast<double>(P.x);
    const double y = static_cast<double>(P.y);
    TPoint out;
    // The conversion of the point to double is part of the round-off.
    if (!SureRound(ScreenX(x), SlackX(x), out.X)) {
        out.X = RoundPixel(::ScreenX(P.x));
    }
    if (!SureRound(ScreenY(y), SlackY(y), out.Y)) {
        out.Y = RoundPixel(::ScreenY(P.y));
    }
    return out;
}

int PixelX(Extended X) {
    return TPixelMap::OfView().Pixel({X, 0}).X;
}

int PixelY(Extended Y) {
    return TPixelMap::OfView().Pixel({0, Y}).Y;
}

TPoint WorldToPixel(const Osy& P) {
    return TPixelMap::OfView().Pixel(P);
}

Osy PixelToWorld(Extended px, Extended py) {
    return {(px - Glob.OknoStart.x) / Glob.BoduNaMm + Glob.ZoomMin.x,
            (Glob.Okno.y + Glob.OknoStart.y - py) / Glob.BoduNaMm + Glob.ZoomMin.y};
}
