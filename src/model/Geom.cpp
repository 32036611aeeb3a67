#include "model/Geom.h"

#include <algorithm>
#include <utility>

namespace {

void SnapTo(Extended& A, Extended target) {
    if (std::fabs(target - A) < AngleSnap) {
        A = target;
    }
}

// The arc's centre and radius, and below its start and end angles, from the chord direction
// DirAngle(A, B).
void CentreFromChord(const Osy& A, const Osy& B, Extended Alfa, Extended chord, Osy& C,
                     Extended& R) {
    const Extended sweep = std::fabs(Alfa);
    R = Dist(A, B) / (2 * std::sin(sweep / 2));
    // A counter-clockwise arc has its centre on the left of the chord (for sweeps below pi).
    const Extended phi = (Pi - sweep) / 2;
    C = PolarOsy(A, R, Alfa > 0 ? chord + phi : chord - phi);
}

Extended StartFromChord(Extended chord, Extended Alfa) {
    return NormalizedAngle(Alfa > 0 ? chord - (Pi + Alfa) / 2 : chord + (Pi - Alfa) / 2);
}

Extended EndFromChord(Extended chord, Extended Alfa) {
    return NormalizedAngle(Alfa > 0 ? chord + (Alfa - Pi) / 2 : chord + (Pi + Alfa) / 2);
}

} // namespace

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
    // [0, 1], where it is most accurate, and never divides by zero.
    Extended t = ay < ax ? std::atan(ay / ax) : HalfPi - std::atan(ax / ay);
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
    CentreFromChord(A, B, Alfa, DirAngle(A, B), C, R);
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
    CentreFromChord(A, B, Alfa, chord, g.C, g.R);
    g.S = StartFromChord(chord, Alfa);
    g.E = EndFromChord(chord, Alfa);
    return g;
}

void ArcMidPoint(const Osy& A, const Osy& B, Extended Alfa, Osy& M) {
    if (IsStraight(Alfa)) {
        M = {(A.x + B.x) / 2, (A.y + B.y) / 2};
        return;
    }
    const TArcGeom g = ArcGeomOf(A, B, Alfa);
    M = PolarOsy(g.C, g.R, g.S + Alfa / 2);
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
