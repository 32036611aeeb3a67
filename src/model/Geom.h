// Geometry kernel: the tolerances, point comparisons, distances, directions and the arcs given
// by their end points and signed included angle.
#pragma once

#include "model/Types.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>

// The one geometric tolerance of every comparison that has no constant of its own, in
// millimetres and radians alike. A nanometre lies far below any machine's resolution and far
// above the round-off of long double at drawing sizes (up to 1e5 mm the last bit is ~1e-14).
constexpr Extended Epsilon = 1e-9L;

// Window within which a normalised angle snaps to 0, pi/2, pi or 3pi/2, and below a full turn
// within which a direction counts as 0: exact quadrant angles then compare equal in the
// arc-range tests. Fixed, independent of Epsilon.
constexpr Extended AngleSnap = 1e-15L;

// Polar angles of circle-circle crossings at or above a full turn minus this are taken as 0.
// Finer than AngleSnap: it only catches the round-off of adding pi and arccos terms.
constexpr Extended FullTurnSnap = 1e-17L;

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr Extended HalfPi = Pi / 2;
constexpr Extended ThreeHalfPi = 3 * Pi / 2;
constexpr Extended TwoPi = 2 * Pi;

// The one test of "straight or arc" for a segment's included angle.
inline bool IsStraight(Extended Alfa) {
    return std::fabs(Alfa) <= Epsilon;
}

// Brings A into [0, 2pi) with a single correction each way (values outside (-2pi, 4pi) are not
// fully reduced) and snaps it to the quadrant angles within AngleSnap.
void NormalizeAngle(Extended& A);
// The same as a value, for use inside expressions.
Extended NormalizedAngle(Extended A);

// Direction of the vector A->B, counter-clockwise from +X, in [0, 2pi); 0 when A and B coincide
// within Epsilon.
Extended DirAngle(const Osy& A, const Osy& B);
// Second name of DirAngle, kept for the machine-program writers.
inline Extended DirAngleB(const Osy& A, const Osy& B) {
    return DirAngle(A, B);
}

// Per-axis comparison within Epsilon; the only fuzzy point equality.
inline bool SamePoint(const Osy& A, const Osy& B) {
    return std::fabs(A.x - B.x) <= Epsilon && std::fabs(A.y - B.y) <= Epsilon;
}

inline Extended Dist(const Osy& A, const Osy& B) {
    const Extended dx = B.x - A.x;
    const Extended dy = B.y - A.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline Extended Dist3D(const Osy3D& A, const Osy3D& B) {
    const Extended dx = B.x - A.x;
    const Extended dy = B.y - A.y;
    const Extended dz = B.z - A.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline void AddOsy(const Osy& A, const Osy& B, Osy& R) {
    R = {A.x + B.x, A.y + B.y};
}

// Sine and cosine of A. Angles of a few turns, the kernel's usual ones, are brought into
// [-pi/4, pi/4] here: the library's long-double reduction of any angle beyond pi/4 costs as much
// as all the rest of an arc's geometry.
void SinCos(Extended A, Extended& S, Extended& C);

// SinCos worked out through the reduction for every angle, also those it knows the answer of
// (no turn, the directions along the axes): the same bits; for the tests that show it.
void SinCosWorkedOut(Extended A, Extended& S, Extended& C);

// The sine and cosine of the last N angles asked for. Arcs of one angle are common (the corners
// of a rounded outline, a gear's teeth, their offsets), each asking again for every use of its
// geometry, and a sine takes far longer than a comparison. An angle matches by value and sign,
// which gives the very same sine and cosine; a NaN never matches and is not kept.
template <class T, std::size_t N>
class TSinCosMemo {
public:
    TSinCosMemo() { Angle.fill(std::numeric_limits<T>::quiet_NaN()); }

    void Of(T A, T& S, T& C) {
        for (std::size_t k = 0; k < N; ++k) {
            if (A == Angle[k] && std::signbit(A) == std::signbit(Angle[k])) {
                S = Sin[k];
                C = Cos[k];
                return;
            }
        }
        Compute(A, S, C);
        if (!std::isnan(A)) {
            Angle[Next] = A;
            Sin[Next] = S;
            Cos[Next] = C;
            Next = (Next + 1) % N;
        }
    }

private:
    static void Compute(Extended A, Extended& S, Extended& C) { SinCos(A, S, C); }
    static void Compute(double A, double& S, double& C) {
        S = std::sin(A);
        C = std::cos(A);
    }

    std::array<T, N> Angle;
    std::array<T, N> Sin{};
    std::array<T, N> Cos{};
    std::size_t Next = 0;
};

// The point at distance R from C in direction Angle.
inline Osy PolarOsy(const Osy& C, Extended R, Extended Angle) {
    Extended s = 0;
    Extended c = 0;
    SinCos(Angle, s, c);
    return {C.x + R * c, C.y + R * s};
}

// Centre and radius of the arc A->B with included angle Alfa. Undefined for a straight segment
// or coincident end points: callers test IsStraight first.
void ArcCenter(const Osy& A, const Osy& B, Extended Alfa, Osy& C, Extended& R);
// ArcCenter in double, for the view's drawing, whose pixels need no more; with the sine and
// cosine of half the included angle (unsigned), which it is worked out from.
struct TArcCentreD {
    OsyD C;
    double R = 0;
    double HalfSin = 0;
    double HalfCos = 0;
};
TArcCentreD ArcCentreD(const OsyD& A, const OsyD& B, double Alfa);
// Second name of ArcCenter, kept for the machine-program writers.
inline void ArcCenterB(const Osy& A, const Osy& B, Extended Alfa, Osy& C, Extended& R) {
    ArcCenter(A, B, Alfa, C, R);
}

// Polar angles of A and of B seen from the arc's centre, in [0, 2pi). The end angle equals the
// start angle plus Alfa up to a multiple of 2pi. Undefined for a straight segment.
Extended ArcStartAngle(const Osy& A, const Osy& B, Extended Alfa);
Extended ArcEndAngle(const Osy& A, const Osy& B, Extended Alfa);

// A difference D of polar angles read as a turn the way of an arc of included angle Alfa: one
// full turn added or taken away when D turns the other way.
Extended TurnLike(Extended D, Extended Alfa);
// TurnLike as a part of that arc, from its start: past |Alfa| it is the nearer end (0 or Alfa),
// so that a point off the arc's end by round-off is not taken nearly a full turn away.
Extended SweepWithin(Extended D, Extended Alfa);

// The point halfway along the segment, straight or arc.
void ArcMidPoint(const Osy& A, const Osy& B, Extended Alfa, Osy& M);

// A point worked out in double, and a bound on how far the long-double point it stands for
// lies from it.
struct TBoundedPointD {
    OsyD P;
    double Err = 0;
};
// ArcMidPoint in double, for the decisions that a double bound settles. None for an arc of more
// than MidPointDMaxSweep (the sagitta's round-off grows without bound towards a full turn) or
// for coordinates beyond double's range.
constexpr Extended MidPointDMaxSweep = 3;
std::optional<TBoundedPointD> ArcMidPointD(const Osy& A, const Osy& B, Extended Alfa);

// Axis-aligned bounding box of the arc. Undefined for a straight segment.
void ArcEnvelope(const Osy& A, const Osy& B, Extended Alfa, Osy& Min, Osy& Max);

// What ArcCenter, ArcStartAngle and ArcEndAngle give for one arc, worked out from a single chord
// direction: for callers that need all of it, or need it for one arc many times.
struct TArcGeom {
    Osy C;
    Extended R = 0;
    Extended S = 0;
    Extended E = 0;
};
TArcGeom ArcGeomOf(const Osy& A, const Osy& B, Extended Alfa);

// The arc A->B of included angle Alfa with its ArcGeomOf worked out: geometry one step has paid
// for, handed on to the next.
struct TKnownArc {
    Osy A;
    Osy B;
    Extended Alfa = 0;
    TArcGeom Geom;
};

// ArcEnvelope of the arc whose ArcGeomOf is G.
void ArcEnvelopeOf(const Osy& A, const Osy& B, Extended Alfa, const TArcGeom& G, Osy& Min,
                   Osy& Max);
