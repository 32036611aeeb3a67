// The pieces the Bezier conversion is made of: the halving, the candidate arc and the distances
// a candidate is measured with. Shared with the test that holds the conversion in its plain
// form (a fresh fine approximation for every piece tested), which the fast one must equal.
#pragma once

#include "model/Geom.h"
#include "model/Types.h"

#include <array>

namespace UniBezierParts {

// Deepest halving of a fit, counted from the curve handed in (a piece of 1/16384 of it), and
// of one fine approximation, counted from the piece it approximates. Halving alone ends on any
// finite tolerance only once the pieces fall below Epsilon, which for a zero tolerance means
// billions of pieces; at this depth a piece is taken as it is.
constexpr int MaxFitHalvings = 14;
constexpr int MaxFlattenHalvings = 24;

struct TCubic {
    Osy P0, P1, P2, P3;
};

inline Osy Mid(const Osy& A, const Osy& B) {
    return {(A.x + B.x) / 2, (A.y + B.y) / 2};
}

// De Casteljau at t = 1/2.
inline std::array<TCubic, 2> Halve(const TCubic& c) {
    const Osy l1 = Mid(c.P0, c.P1);
    const Osy m = Mid(c.P1, c.P2);
    const Osy r2 = Mid(c.P2, c.P3);
    const Osy l2 = Mid(l1, m);
    const Osy r1 = Mid(m, r2);
    const Osy q = Mid(l2, r1);
    return {TCubic{c.P0, l1, l2, q}, TCubic{q, r1, r2, c.P3}};
}

// Included angle of the arc from P0 to P3 fitted through H, or nothing when the piece is too
// short or too straight for an arc.
bool FittedArcAngle(const Osy& P0, const Osy& H, const Osy& P3, Extended& Theta);

// A produced piece ends at P: it joins the build and the box.
void AcceptPiece(const Osy& P, Extended Alfa);

// Distance from the infinite line through the chord; a chord that closes on itself has no
// direction, so there the distance from its point is taken (a loop never counts as straight).
// Set up once per piece: the test runs over every point of the fine approximation.
class TChordDistance {
public:
    TChordDistance(const Osy& From, const Osy& To) : A(From), Len(Dist(From, To)) {
        if (Len >= Epsilon) {
            Ux = (To.x - From.x) / Len;
            Uy = (To.y - From.y) / Len;
        }
    }
    Extended operator()(const Osy& P) const {
        if (Len < Epsilon) {
            return Dist(P, A);
        }
        return std::fabs(Ux * (P.y - A.y) - Uy * (P.x - A.x));
    }

private:
    Osy A;
    Extended Len;
    Extended Ux = 0;
    Extended Uy = 0;
};

// Distance from the full circle of the arc A->B with included angle Alfa.
class TCircleDistance {
public:
    TCircleDistance(const Osy& A, const Osy& B, Extended Alfa) { ArcCenter(A, B, Alfa, C, R); }
    Extended operator()(const Osy& P) const { return std::fabs(Dist(P, C) - R); }

private:
    Osy C;
    Extended R = 0;
};

} // namespace UniBezierParts
