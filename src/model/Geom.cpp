#include "model/Geom.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

// pi/2 in three parts, the first two with their low 20 bits clear: n times each of them is exact
// for |n| below 2^20, so A - n pi/2 loses nothing but the last bit of the remainder.
constexpr Extended HalfPi1 = 0xc90fdaa221600000p-63L;
constexpr Extended HalfPi2 = 0x8c234c4c66200000p-107L;
constexpr Extended HalfPi3 = 0x8b80dc1cd129024ep-151L;
constexpr Extended TwoOverPi = 0xa2f9836e4e44152ap-64L;
// Beyond this many quarter turns the parts above are no longer exact: the library reduces.
constexpr Extended QuickReduceLimit = 0x1p20L;
// Adding and taking away 1.5 * 2^63 rounds a long double below 2^62 to the nearest integer:
// far cheaper than nearbyint, which saves and restores the whole floating-point environment.
constexpr Extended RoundingShift = 0x1.8p63L;

void SnapTo(Extended& A, Extended target) {
    if (std::fabs(target - A) < AngleSnap) {
        A = target;
    }
}

// The arc seen from the middle of its chord, with one sine and cosine and no angle: the centre
// lies on the chord's perpendicular bisector, R cos(sweep/2) from the chord's midpoint (on the
// left of a counter-clockwise arc below a half turn, past the chord beyond it), the arc's own
// midpoint (d/2) tan(sweep/4) from it on the other side.
template <class P>
struct TChordView {
    using T = decltype(P::x);
    P Mid;
    P Left; // unit normal of the chord, to the left of the arc's turning
    T R = 0;
    T H = 0;       // from Mid to the centre along Left
    T Chord = 0;   // the chord's length
    T HalfSin = 0; // of half the included angle, unsigned
    T HalfCos = 0;
};

// The half angle of an arc, whose last value is asked again for every use of its geometry.
void SinCosOf(Extended A, Extended& S, Extended& C) {
    thread_local TSinCosMemo<Extended, 1> last;
    last.Of(A, S, C);
}

void SinCosOf(double A, double& S, double& C) {
    S = std::sin(A);
    C = std::cos(A);
}

// The same steps in long double for the kernel and in double for the view's drawing.
template <class P, class T = decltype(P::x)>
TChordView<P> ChordViewOf(const P& A, const P& B, T Alfa) {
    T halfSin = 0;
    T halfCos = 0;
    SinCosOf(std::fabs(Alfa) / 2, halfSin, halfCos);
    const T dx = B.x - A.x;
    const T dy = B.y - A.y;
    const T d = std::sqrt(dx * dx + dy * dy);
    TChordView<P> v;
    v.Mid = {(A.x + B.x) / 2, (A.y + B.y) / 2};
    if (d > 0) {
        const T side = Alfa > 0 ? 1 : -1;
        v.Left = {-dy / d * side, dx / d * side};
    }
    v.R = d / (2 * halfSin);
    v.H = v.R * halfCos;
    v.Chord = d;
    v.HalfSin = halfSin;
    v.HalfCos = halfCos;
    return v;
}

// The arc's midpoint, its sagitta from Mid against Left: worked out only where asked for, the
// centre's callers being the most.
template <class P>
P MidPointOf(const TChordView<P>& v) {
    const auto sagitta = v.Chord / 2 * v.HalfSin / (1 + v.HalfCos);
    return {v.Mid.x - v.Left.x * sagitta, v.Mid.y - v.Left.y * sagitta};
}

template <class P, class T = decltype(P::x)>
void CentreOf(const TChordView<P>& v, P& C, T& R) {
    C = {v.Mid.x + v.Left.x * v.H, v.Mid.y + v.Left.y * v.H};
    R = v.R;
}

// The arc's start and end polar angles from the chord direction DirAngle(A, B).
Extended StartFromChord(Extended chord, Extended Alfa) {
    return NormalizedAngle(Alfa > 0 ? chord - (Pi + Alfa) / 2 : chord + (Pi - Alfa) / 2);
}

Extended EndFromChord(Extended chord, Extended Alfa) {
    return NormalizedAngle(Alfa > 0 ? chord + (Alfa - Pi) / 2 : chord + (Pi + Alfa) / 2);
}

} // namespace

void SinCosWorkedOut(Extended A, Extended& S, Extended& C) {
    const Extended turns = A * TwoOverPi;
    if (!(std::fabs(turns) < QuickReduceLimit)) { // also NaN and infinity
        S = std::sin(A);
        C = std::cos(A);
        return;
    }
    const Extended q = (turns + RoundingShift) - RoundingShift;
    const Extended r = ((A - q * HalfPi1) - q * HalfPi2) - q * HalfPi3;
    const Extended s = std::sin(r);
    const Extended c = std::cos(r);
    // Through double: its conversion to an integer needs no change of the x87 control word.
    switch (static_cast<int>(static_cast<double>(q)) & 3) {
    case 0:
        S = s;
        C = c;
        break;
    case 1:
        S = c;
        C = -s;
        break;
    case 2:
        S = -s;
        C = -c;
        break;
    default:
        S = -c;
        C = s;
        break;
    }
}

namespace {

// A direction along an axis as DirAngle gives it, or the quarter turn to the right that sets an
// offset's side, with its sine and cosine worked out once: most segments of a drawing run along
// an axis, and the sine of a quarter turn takes as long as any other.
struct TAxisAngle {
    Extended A = 0;
    Extended S = 0;
    Extended C = 0;
};

std::array<TAxisAngle, 4> AxisAnglesWorkedOut() {
    std::array<TAxisAngle, 4> t{{{HalfPi}, {Pi}, {TwoPi - HalfPi}, {-HalfPi}}};
    for (TAxisAngle& a : t) {
        SinCosWorkedOut(a.A, a.S, a.C);
    }
    return t;
}

// Until this is made (other units' static data may ask before), its angles are all 0, which
// SinCos answers before looking here.
const std::array<TAxisAngle, 4> AxisAngles = AxisAnglesWorkedOut();

} // namespace

void SinCos(Extended A, Extended& S, Extended& C) {
    if (A == 0) {
        S = A; // the sign of a zero angle stays with its sine
        C = 1;
        return;
    }
    for (const TAxisAngle& a : AxisAngles) {
        if (A == a.A) {
            S = a.S;
            C = a.C;
            return;
        }
    }
    SinCosWorkedOut(A, S, C);
}

void NormalizeAngle(Extended& A) {
    if (A >= TwoPi) {
        A -= TwoPi;
    }
    if (A < 0) {
        A += TwoPi;
    }
    SnapTo(A, 0);
    SnapTo(A, HalfPi);
    SnapTo(A, Pi);
    SnapTo(A, ThreeHalfPi);
    if (std::fabs(TwoPi - A) < AngleSnap) {
        A = 0;
    }
}

Extended NormalizedAngle(Extended A) {
    NormalizeAngle(A);
    return A;
}

Extended DirAngle(const Osy& A, const Osy& B) {
    const Extended dx = B.x - A.x;
    const Extended dy = B.y - A.y;
    const Extended ax = std::fabs(dx);
    const Extended ay = std::fabs(dy);
    if (ax <= Epsilon && ay <= Epsilon) {
        return 0;
    }
    // Dividing the smaller difference by the larger keeps the arctangent's argument within
    // [0, 1], where it is most accurate, and never divides by zero. The arctangent of 0 is 0
    // exactly: an axis-parallel direction, the commonest in a drawing, needs no call.
    Extended t =
        ay < ax ? (ay == 0 ? 0 : std::atan(ay / ax)) : HalfPi - (ax == 0 ? 0 : std::atan(ax / ay));
    if (dx < 0) {
        t = Pi - t;
    }
    if (dy < 0) {
        t = TwoPi - t;
    }
    if (t > TwoPi - AngleSnap) {
        t = 0;
    }
    return t;
}

void ArcCenter(const Osy& A, const Osy& B, Extended Alfa, Osy& C, Extended& R) {
    CentreOf(ChordViewOf(A, B, Alfa), C, R);
}

TArcCentreD ArcCentreD(const OsyD& A, const OsyD& B, double Alfa) {
    const TChordView<OsyD> v = ChordViewOf(A, B, Alfa);
    TArcCentreD a;
    CentreOf(v, a.C, a.R);
    a.HalfSin = v.HalfSin;
    a.HalfCos = v.HalfCos;
    return a;
}

Extended ArcStartAngle(const Osy& A, const Osy& B, Extended Alfa) {
    return StartFromChord(DirAngle(A, B), Alfa);
}

Extended ArcEndAngle(const Osy& A, const Osy& B, Extended Alfa) {
    return EndFromChord(DirAngle(A, B), Alfa);
}

TArcGeom ArcGeomOf(const Osy& A, const Osy& B, Extended Alfa) {
    const Extended chord = DirAngle(A, B);
    TArcGeom g;
    CentreOf(ChordViewOf(A, B, Alfa), g.C, g.R);
    g.S = StartFromChord(chord, Alfa);
    g.E = EndFromChord(chord, Alfa);
    return g;
}

Extended TurnLike(Extended D, Extended Alfa) {
    if (Alfa > 0 && D < 0) {
        return D + TwoPi;
    }
    if (Alfa < 0 && D > 0) {
        return D - TwoPi;
    }
    return D;
}

Extended SweepWithin(Extended D, Extended Alfa) {
    const Extended d = TurnLike(D, Alfa);
    if (std::fabs(d) <= std::fabs(Alfa)) {
        return d;
    }
    const Extended beyondEnd = std::fabs(d) - std::fabs(Alfa);
    const Extended beforeStart = TwoPi - std::fabs(d);
    return beforeStart < beyondEnd ? 0 : Alfa;
}

void ArcMidPoint(const Osy& A, const Osy& B, Extended Alfa, Osy& M) {
    if (IsStraight(Alfa)) {
        M = {(A.x + B.x) / 2, (A.y + B.y) / 2};
        return;
    }
    M = MidPointOf(ChordViewOf(A, B, Alfa));
}

std::optional<TBoundedPointD> ArcMidPointD(const Osy& A, const Osy& B, Extended Alfa) {
    // Far above the few units of round-off of the inputs' rounding and of the steps, each of
    // which is bounded by the sum of the coordinates' sizes while the sweep stays below
    // MidPointDMaxSweep (then 1 + cos(sweep/2) > 1, and the sagitta is under half the chord).
    constexpr double RelErr = 1e-13;
    if (!(std::fabs(Alfa) <= MidPointDMaxSweep)) {
        return std::nullopt;
    }
    const OsyD a{static_cast<double>(A.x), static_cast<double>(A.y)};
    const OsyD b{static_cast<double>(B.x), static_cast<double>(B.y)};
    TBoundedPointD m;
    if (IsStraight(Alfa)) {
        m.P = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    } else {
        m.P = MidPointOf(ChordViewOf(a, b, static_cast<double>(Alfa)));
    }
    // The floor covers the rounding of coordinates below double's normal range, which is not
    // relative to their size.
    m.Err = RelErr * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y)) +
            std::numeric_limits<double>::min();
    if (!std::isfinite(m.Err) || !std::isfinite(m.P.x) || !std::isfinite(m.P.y)) {
        return std::nullopt;
    }
    return m;
}

void ArcEnvelope(const Osy& A, const Osy& B, Extended Alfa, Osy& Min, Osy& Max) {
    ArcEnvelopeOf(A, B, Alfa, ArcGeomOf(A, B, Alfa), Min, Max);
}

void ArcEnvelopeOf(const Osy& A, const Osy& B, Extended Alfa, const TArcGeom& G, Osy& Min,
                   Osy& Max) {
    const Osy& C = G.C;
    const Extended R = G.R;
    Extended S = G.S;
    Extended E = G.E;
    Min = {std::min(A.x, B.x), std::min(A.y, B.y)};
    Max = {std::max(A.x, B.x), std::max(A.y, B.y)};
    if (Alfa < 0) {
        std::swap(S, E);
    }
    // The comparisons are exact: NormalizeAngle has already snapped quadrant angles.
    if (S < E) {
        if (S <= HalfPi && HalfPi <= E) {
            Max.y = C.y + R;
        }
        if (S <= Pi && Pi <= E) {
            Min.x = C.x - R;
        }
        if (S <= ThreeHalfPi && ThreeHalfPi <= E) {
            Min.y = C.y - R;
        }
        return;
    }
    Max.x = C.x + R;
    if (S <= HalfPi || E >= HalfPi) {
        Max.y = C.y + R;
    }
    if (S <= Pi || E >= Pi) {
        Min.x = C.x - R;
    }
    if (S <= ThreeHalfPi || E >= ThreeHalfPi) {
        Min.y = C.y - R;
    }
}
