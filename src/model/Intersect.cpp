#include "model/Intersect.h"

#include <algorithm>
#include <utility>

namespace {

// Coordinates of a point in the frame of a straight segment: x along it from its start, y to
// its left.
struct TFramePt {
    Extended x = 0;
    Extended y = 0;
};

// Measured through DirAngle and Dist, like every other angle here, so that the tolerances of
// the frame agree with those of the sweep tests.
TFramePt ToFrame(const Osy& Origin, Extended Theta, const Osy& Q) {
    const Extended a = DirAngle(Origin, Q) - Theta;
    const Extended d = Dist(Origin, Q);
    return {d * std::cos(a), d * std::sin(a)};
}

// A two-point result starts with the point nearer to From; a tie keeps the order.
void OrderFrom(const Osy& From, Osy& I1, Osy& I2) {
    if (Dist(From, I2) < Dist(From, I1)) {
        std::swap(I1, I2);
    }
}

// Start and end angles of an arc as the counter-clockwise range the sweep test expects.
void CcwRange(const Osy& A, const Osy& B, Extended Alfa, Extended& S, Extended& E) {
    S = ArcStartAngle(A, B, Alfa);
    E = ArcEndAngle(A, B, Alfa);
    if (Alfa < 0) {
        std::swap(S, E);
    }
}

bool BoxesApart(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4) {
    return std::min(P3.x, P4.x) - std::max(P1.x, P2.x) > Epsilon ||
           std::min(P1.x, P2.x) - std::max(P3.x, P4.x) > Epsilon ||
           std::min(P3.y, P4.y) - std::max(P1.y, P2.y) > Epsilon ||
           std::min(P1.y, P2.y) - std::max(P3.y, P4.y) > Epsilon;
}

// Collinear segment 2 (x3, x4 along segment 1 of length L): which of the four end points bound
// the common part. The first matching row decides.
int CollinearOverlap(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended x3,
                     Extended x4, Extended L, Osy& I1, Osy& I2) {
    const auto pair = [&](const Osy& a, const Osy& b) {
        I1 = a;
        I2 = b;
        return 2;
    };
    const auto single = [&](const Osy& a) {
        I1 = a;
        return 1;
    };
    if ((x3 < -Epsilon && x4 < -Epsilon) || (x3 - L > Epsilon && x4 - L > Epsilon)) {
        return 0;
    }
    if (std::fabs(x3) <= Epsilon && x4 < -Epsilon) {
        return single(P3);
    }
    if (std::fabs(x4) <= Epsilon && x3 < -Epsilon) {
        return single(P4);
    }
    if (std::fabs(x3 - L) <= Epsilon && x4 - L > Epsilon) {
        return single(P3);
    }
    if (std::fabs(x4 - L) <= Epsilon && x3 - L > Epsilon) {
        return single(P4);
    }
    if ((x3 <= Epsilon && x4 - L >= -Epsilon) || (x3 - L >= -Epsilon && x4 <= Epsilon)) {
        return pair(P1, P2); // segment 2 covers segment 1
    }
    if (x3 >= -Epsilon && x3 - L < Epsilon && x4 >= -Epsilon && x4 - L < Epsilon) {
        return pair(P3, P4); // segment 2 lies within segment 1
    }
    if (x3 >= -Epsilon && x3 - L <= Epsilon) {
        return pair(P3, x3 < x4 ? P2 : P1);
    }
    if (x4 >= -Epsilon && x4 - L <= Epsilon) {
        return pair(P4, x4 < x3 ? P2 : P1);
    }
    return 0;
}

// Whether a line arriving at an arc's end point in direction D runs only through that point:
// it can meet the arc a second time only when it arrives within the sector between the chord
// direction T and the tangent direction U, both arriving at the common point.
bool MeetsOnlyAtEnd(Extended D, Extended T, Extended U, bool exchange) {
    if (exchange) {
        std::swap(T, U);
    }
    return !InSweep(D, T, U);
}

// The common computation of IntersectLineArc and IntersectArcLine; the two differ only in the
// order in which the two crossings of the line and the circle are tried.
int LineArcCrossings(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     bool nearSideFirst, Osy& I1, Osy& I2) {
    if (SamePoint(P2, P3)) {
        const Extended T = DirAngle(P4, P3);
        if (MeetsOnlyAtEnd(DirAngle(P1, P2), T, NormalizedAngle(T - Alfa / 2), Alfa > 0)) {
            I1 = P2;
            return 1;
        }
    } else if (SamePoint(P1, P4)) {
        const Extended T = DirAngle(P4, P3);
        if (MeetsOnlyAtEnd(DirAngle(P1, P2), T, NormalizedAngle(T + Alfa / 2), Alfa < 0)) {
            I1 = P1;
            return 1;
        }
    }

    Osy C;
    Extended R = 0;
    ArcCenter(P3, P4, Alfa, C, R);
    const Extended theta = DirAngle(P1, P2);
    const TFramePt centre = ToFrame(P1, theta, C);
    const Extended L = Dist(P1, P2);
    const Extended c = centre.x;
    const Extended h = centre.y;
    if (std::fabs(h) - R > Epsilon || c + R < -Epsilon || (c - R) - L > Epsilon) {
        return 0;
    }
    const Extended w = std::fabs(std::fabs(h) - R) <= Epsilon ? 0 : std::sqrt(R * R - h * h);

    // The arc's range in the line's frame.
    Extended S = NormalizedAngle(ArcStartAngle(P3, P4, Alfa) - theta);
    Extended E = NormalizedAngle(ArcEndAngle(P3, P4, Alfa) - theta);
    if (Alfa < 0) {
        std::swap(S, E);
    }

    const Osy centreInFrame{c, h};
    const Extended candidates[2] = {nearSideFirst ? c - w : c + w, nearSideFirst ? c + w : c - w};
    int count = 0;
    for (const Extended x : candidates) {
        if (InSweep(DirAngle(centreInFrame, {x, 0}), S, E) && x >= -Epsilon && L - x >= -Epsilon) {
            (count == 0 ? I1 : I2) = PolarOsy(P1, x, theta);
            ++count;
        }
    }
    if (w <= Epsilon && count == 2) {
        count = 1; // tangent: both candidates are the touching point
    }
    return count;
}

// Brings a crossing's polar angle into [0, 2pi). Round-off of adding pi and the arccos terms
// can leave a hair below a full turn what should be 0.
Extended ReduceTurn(Extended a) {
    if (a >= TwoPi - FullTurnSnap) {
        return a - TwoPi;
    }
    if (a < 0) {
        return a + TwoPi;
    }
    return a;
}

// arccos computed through the arctangent of the smaller over the larger of sine and cosine,
// which stays accurate near 0 and pi where arccos itself loses digits.
Extended AccurateArcCos(Extended c) {
    const Extended s = std::sqrt(1 - c * c);
    const Extended ac = std::fabs(c);
    const Extended beta = s < ac ? std::atan(s / ac) : HalfPi - std::atan(ac / s);
    return c < 0 ? Pi - beta : beta;
}

// Whether the polar angle Theta lies on the arc A->B, its range taken in the arc's own
// direction; an empty range (start angle equal to end angle) holds nothing.
bool OnOwnArc(Extended Theta, Extended S, Extended E, Extended Alfa) {
    if (S == E) {
        return false;
    }
    return Alfa > 0 ? InSweep(Theta, S, E) : InSweep(Theta, E, S);
}

// Arcs of one circle: shared end points, or the ends of the common part.
int SameCircleArcs(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                   Extended Alfa2, Osy& I1, Osy& I2) {
    const bool sameWay = (Alfa1 > 0) != (Alfa2 < 0);
    const bool opposite = (Alfa1 > 0) != (Alfa2 > 0);
    const auto ends = [&](bool both, const Osy& single) {
        if (both) {
            I1 = P1;
            I2 = P2;
            return 2;
        }
        I1 = single;
        return 1;
    };
    if (sameWay && SamePoint(P2, P3)) {
        return ends(SamePoint(P1, P4), P2);
    }
    if (sameWay && SamePoint(P4, P1)) {
        return ends(SamePoint(P3, P2), P1);
    }
    if (opposite && SamePoint(P1, P3)) {
        return ends(SamePoint(P2, P4), P1);
    }
    if (opposite && SamePoint(P2, P4)) {
        return ends(SamePoint(P1, P3), P2);
    }

    const Extended S1 = ArcStartAngle(P1, P2, Alfa1);
    const Extended E1 = ArcEndAngle(P1, P2, Alfa1);
    const Extended S2 = ArcStartAngle(P3, P4, Alfa2);
    const Extended E2 = ArcEndAngle(P3, P4, Alfa2);
    if (OnOwnArc(S1, S2, E2, Alfa2)) {
        I1 = P1;
        I2 = OnOwnArc(E1, S2, E2, Alfa2) ? P2 : (opposite ? P3 : P4);
    } else if (OnOwnArc(E1, S2, E2, Alfa2)) {
        I1 = opposite ? P4 : P3;
        I2 = P2;
    } else if (OnOwnArc(E2, S1, E1, Alfa1)) {
        I1 = opposite ? P4 : P3;
        I2 = opposite ? P3 : P4;
    } else {
        return 0;
    }
    OrderFrom(P1, I1, I2);
    return 2;
}

} // namespace

bool InSweep(Extended Theta, Extended S, Extended E) {
    if (S < E) {
        return Theta - S >= -Epsilon && E - Theta >= -Epsilon;
    }
    return Theta - S >= -Epsilon || E - Theta >= -Epsilon;
}

bool ProjectToLine(const Osy& P, const Osy& A, const Osy& B, Extended& Distance, Osy& Foot) {
    const Extended theta = DirAngle(A, B);
    const TFramePt q = ToFrame(A, theta, P);
    Distance = std::fabs(q.y);
    Foot = PolarOsy(A, q.x, theta);
    return q.x >= -Epsilon && Dist(A, B) - q.x >= -Epsilon;
}

bool ProjectToArc(const Osy& P, const Osy& A, const Osy& B, Extended Alfa, Extended& Distance,
                  Osy& Near) {
    Osy C;
    Extended R = 0;
    ArcCenter(A, B, Alfa, C, R);
    const Extended phi = DirAngle(C, P);
    Near = PolarOsy(C, R, phi);
    Distance = Dist(Near, P);
    Extended S = 0;
    Extended E = 0;
    CcwRange(A, B, Alfa, S, E);
    return InSweep(phi, S, E);
}

int IntersectLineLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Osy& I1,
                      Osy& I2) {
    if (BoxesApart(P1, P2, P3, P4)) {
        return 0;
    }
    const Extended theta = DirAngle(P1, P2);
    // Joined ends meet only there, unless segment 2 runs back over segment 1 (equal directions
    // towards the joint); that case is an overlap.
    const bool runsBack = std::fabs(theta - DirAngle(P4, P3)) <= Epsilon;
    if (SamePoint(P2, P3) && !runsBack) {
        I1 = P2;
        return 1;
    }
    if (SamePoint(P4, P1) && !runsBack) {
        I1 = P4;
        return 1;
    }

    const Extended L = Dist(P1, P2);
    const TFramePt q3 = ToFrame(P1, theta, P3);
    const TFramePt q4 = ToFrame(P1, theta, P4);
    if ((q3.y > Epsilon && q4.y > Epsilon) || (q3.y < -Epsilon && q4.y < -Epsilon)) {
        return 0;
    }
    if (std::fabs(q3.y) > Epsilon || std::fabs(q4.y) > Epsilon) {
        // Where segment 2 meets the line, as a fraction of segment 2. When one end lies within
        // the tolerance of the line and the other only just beyond it, the straight formula
        // would extrapolate far past that end; the near end is the meeting point then.
        const Extended u = std::clamp<Extended>(-q3.y / (q4.y - q3.y), 0, 1);
        const Extended t = q3.x + (q4.x - q3.x) * u;
        if (t < -Epsilon || t - L > Epsilon) {
            return 0;
        }
        I1 = PolarOsy(P1, t, theta);
        return 1;
    }

    const int count = CollinearOverlap(P1, P2, P3, P4, q3.x, q4.x, L, I1, I2);
    if (count < 2) {
        return count;
    }
    OrderFrom(P1, I1, I2);
    return SamePoint(I1, I2) ? 1 : 2;
}

int IntersectLineArc(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     Osy& I1, Osy& I2) {
    const int count = LineArcCrossings(P1, P2, P3, P4, Alfa, true, I1, I2);
    if (count == 2) {
        OrderFrom(P1, I1, I2);
    }
    return count;
}

int IntersectArcLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     Osy& I1, Osy& I2) {
    const int count = LineArcCrossings(P1, P2, P3, P4, Alfa, false, I1, I2);
    if (count < 2) {
        return count;
    }
    Osy C;
    Extended R = 0;
    ArcCenter(P3, P4, Alfa, C, R);
    const Extended start = ArcStartAngle(P3, P4, Alfa);
    // Signed sweep from the arc's start to a point, in the arc's own direction.
    const auto along = [&](const Osy& Q) {
        Extended a = DirAngle(C, Q) - start;
        if (Alfa > 0 && a < 0) {
            a += TwoPi;
        } else if (Alfa < 0 && a > 0) {
            a -= TwoPi;
        }
        return std::fabs(a);
    };
    if (along(I2) < along(I1)) {
        std::swap(I1, I2);
    }
    return count;
}

int IntersectArcArc(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                    Extended Alfa2, Osy& I1, Osy& I2) {
    Osy C1;
    Osy C2;
    Extended R1 = 0;
    Extended R2 = 0;
    ArcCenter(P1, P2, Alfa1, C1, R1);
    ArcCenter(P3, P4, Alfa2, C2, R2);
    const Extended d = Dist(C1, C2);
    if (d - R1 - R2 > Epsilon || R1 - R2 - d > Epsilon || R2 - R1 - d > Epsilon) {
        return 0;
    }
    if (std::fabs(C1.x - C2.x) < Epsilon && std::fabs(C1.y - C2.y) < Epsilon &&
        std::fabs(R1 - R2) < Epsilon) {
        return SameCircleArcs(P1, P2, Alfa1, P3, P4, Alfa2, I1, I2);
    }

    Extended S1 = 0;
    Extended E1 = 0;
    Extended S2 = 0;
    Extended E2 = 0;
    CcwRange(P1, P2, Alfa1, S1, E1);
    CcwRange(P3, P4, Alfa2, S2, E2);
    const Extended phi = DirAngle(C1, C2);

    // Polar angles of each candidate point seen from C1 and from C2.
    struct TCandidate {
        Extended a1;
        Extended a2;
    };
    TCandidate candidates[2];
    int tried = 1;
    if (std::fabs(d - R1 - R2) <= Epsilon) {
        candidates[0] = {phi, ReduceTurn(phi + Pi)}; // touching from outside
    } else if (std::fabs(R1 - R2 - d) <= Epsilon) {
        candidates[0] = {phi, phi}; // circle 2 touches circle 1 from inside
    } else if (std::fabs(R2 - R1 - d) <= Epsilon) {
        candidates[0] = {ReduceTurn(phi + Pi), ReduceTurn(phi + Pi)};
    } else {
        const Extended c1 = (d * d + R1 * R1 - R2 * R2) / (2 * d * R1);
        const Extended c2 = (d * d + R2 * R2 - R1 * R1) / (2 * d * R2);
        // Written so that a NaN from a zero-length arc is rejected too.
        if (!(c1 >= -1 && c1 <= 1 && c2 >= -1 && c2 <= 1)) {
            return 0;
        }
        const Extended beta1 = AccurateArcCos(c1);
        const Extended beta2 = AccurateArcCos(c2);
        candidates[0] = {ReduceTurn(phi - beta1), ReduceTurn(phi + Pi + beta2)};
        candidates[1] = {ReduceTurn(phi + beta1), ReduceTurn(phi + Pi - beta2)};
        tried = 2;
    }

    int count = 0;
    for (int i = 0; i < tried; ++i) {
        if (InSweep(candidates[i].a1, S1, E1) && InSweep(candidates[i].a2, S2, E2)) {
            (count == 0 ? I1 : I2) = PolarOsy(C1, R1, candidates[i].a1);
            ++count;
        }
    }
    if (count == 2) {
        OrderFrom(P1, I1, I2);
    }
    return count;
}

int IntersectSegments(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                      Extended Alfa2, Osy& I1, Osy& I2) {
    const bool straight1 = IsStraight(Alfa1);
    const bool straight2 = IsStraight(Alfa2);
    if (straight1 && straight2) {
        return IntersectLineLine(P1, P2, P3, P4, I1, I2);
    }
    if (!straight1 && !straight2) {
        return IntersectArcArc(P1, P2, Alfa1, P3, P4, Alfa2, I1, I2);
    }
    if (straight1) {
        return IntersectLineArc(P1, P2, P3, P4, Alfa2, I1, I2);
    }
    return IntersectArcLine(P3, P4, P1, P2, Alfa1, I1, I2);
}
