// Plain value types shared by every unit: the extended float, 2-D and 3-D points, vertices.
#pragma once

#include <cmath>
#include <cstdint>

// The drawing's coordinates and angles. The geometry kernel's tolerances rely on the 80-bit
// precision of long double; do not change this to double.
using Extended = long double;

struct Osy {
    Extended x = 0;
    Extended y = 0;
    friend bool operator==(const Osy&, const Osy&) = default;
};

// A point in double, for the view's drawing: pixels need far less than the drawing's precision,
// and double arithmetic is several times faster there.
struct OsyD {
    double x = 0;
    double y = 0;
};

struct Osy3D {
    Extended x = 0;
    Extended y = 0;
    Extended z = 0;
    friend bool operator==(const Osy3D&, const Osy3D&) = default;
};

// One segment of a polyline: from the previous point to P. Angle is the signed included angle
// of an arc (positive counter-clockwise); a straight segment has |Angle| <= Epsilon.
struct TVertex {
    Extended Angle = 0;
    Osy P;
    friend bool operator==(const TVertex&, const TVertex&) = default;
};

struct TVertex3D {
    Extended Angle = 0;
    Osy3D P;
    friend bool operator==(const TVertex3D&, const TVertex3D&) = default;
};

// A screen position in whole pixels.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// The one rounding to a whole number used everywhere: halves go to the even neighbour, as the
// program's original arithmetic does. Never use std::round for this.
inline long long RoundHalfEven(Extended v) {
    return std::llrint(v);
}
