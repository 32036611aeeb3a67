#include "model/Intersect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

// The early rejections and shortcuts only decide what the rules as written are sure to decide
// the same way; each keeps a wide margin over the tolerance it stands in for.

// A point of segment 2 this far (plus SideRelSlack of its distance) to one side of segment 1's
// line lies beyond the Epsilon of the frame test, whatever the round-off of the angles there.
constexpr Extended SideMargin = 4 * Epsilon;
constexpr Extended SideRelSlack = 1e-14L;
// Directions whose angle has a sine above this are far more than Epsilon apart as DirAngle
// measures them; the square for the comparison of squared lengths.
constexpr Extended ApartSine = 1e-6L;
constexpr Extended ApartSineSq = ApartSine * ApartSine;
// Growth of a reach box: for a straight segment (the end tolerance of the crossing tests, with
// room to spare), per unit of radius for an arc, and relative to the coordinates for round-off.
constexpr Extended LineReach = 2 * Epsilon;
constexpr Extended ArcReachFactor = 4 * Epsilon;
constexpr Extended ReachRelSlack = 1e-12L;
// The double nearness bounds' allowance for round-off, relative to the sizes involved: about a
// thousand units of double's last place.
constexpr double NearRelSlack = 1e-13;
// And for the rounding of sizes below double's normal range, which is not relative.
constexpr double NearAbsSlack = std::numeric_limits<double>::min();

// A bound on how far a polar angle worked out in double lies from DirAngle's: far above the few
// units of double's last place at a full turn (~1e-15) that the conversions, the arctangent and
// the reflections into the quadrants add.
constexpr double AngleErrD = 1e-13;

// Whether a fast shortcut may be taken, or every rule is to be worked through as written.
enum class TPath : bool { Plain, Fast };

// The vector A->B, as DirAngle measures it.
Osy Vec(const Osy& A, const Osy& B) {
    return {B.x - A.x, B.y - A.y};
}

// A vector that DirAngle reads as the angle 0, whatever its direction.
bool NoDirection(const Osy& v) {
    return std::fabs(v.x) <= Epsilon && std::fabs(v.y) <= Epsilon;
}

Extended Cross(const Osy& u, const Osy& v) {
    return u.x * v.y - u.y * v.x;
}

Extended Dot(const Osy& u, const Osy& v) {
    return u.x * v.x + u.y * v.y;
}

// Whether v lies more than a sine of ApartSine clockwise of u (within a half turn).
bool ClearlyClockwise(const Osy& u, const Osy& v) {
    const Extended c = Cross(u, v);
    return c < 0 && c * c > ApartSineSq * Dot(u, u) * Dot(v, v);
}

// Whether the directions of u and v are sure to be more than Epsilon apart as DirAngle gives
// them, compared as they are (no wrapping can bring them nearer).
bool DirectionsApart(const Osy& u, const Osy& v) {
    if (NoDirection(u) || NoDirection(v)) {
        return false;
    }
    return Dot(u, v) <= 0 || ClearlyClockwise(u, v) || ClearlyClockwise(v, u);
}

// v turned counter-clockwise by the angle whose sine and cosine, in double, are sd and cd.
template <class P>
P TurnedBy(const P& v, double sd, double cd) {
    using T = decltype(P::x);
    const T c = cd;
    const T s = sd;
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// v turned counter-clockwise by a; double precision is plenty for the margins it serves.
Osy Turned(const Osy& v, Extended a) {
    // The joints of a polyline's arcs turn by the half angles of the same few arcs over and over
    // (one angle, with either sign at the arc's two ends); each use keeps its own memo.
    thread_local TSinCosMemo<double, 2> memo;
    double cd = 0;
    double sd = 0;
    memo.Of(static_cast<double>(a), sd, cd);
    return TurnedBy(v, sd, cd);
}

// Which side of the line through segment 1 a point lies on, sure beyond the frame test's
// tolerance: +1 left, -1 right, 0 undecided. d is segment 1's vector, len its length.
int ClearSide(const Osy& P1, const Osy& d, Extended len, const Osy& Q) {
    const Osy q = Vec(P1, Q);
    const Extended margin = (SideMargin + SideRelSlack * (std::fabs(q.x) + std::fabs(q.y))) * len;
    const Extended c = Cross(d, q);
    if (c > margin) {
        return 1;
    }
    return c < -margin ? -1 : 0;
}

// Segment 2 wholly on one side of segment 1's line, beyond the tolerance: the frame test gives
// 0. A joined end can never pass this, its point lying within Epsilon of the line.
bool WhollyOnOneSide(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4) {
    const Osy d = Vec(P1, P2);
    if (NoDirection(d)) {
        return false;
    }
    const Extended len = std::sqrt(Dot(d, d));
    const int s3 = ClearSide(P1, d, len, P3);
    return s3 != 0 && s3 == ClearSide(P1, d, len, P4);
}

// ---- The joint of two neighbours, in double ----
//
// The joint test's vectors are long-double differences; rounded to double, and turned in double
// by the same sine and cosine, each coordinate moves by a few units of double's last place of
// the vector's size. The cross and dot products in double then lie within some 10^-15 of the
// product of the two sizes from the long-double ones: a millionth of ApartSine is a thousand
// times that, and a cosine below minus a millionth is clear of zero by more still.
constexpr double JointSlack = 1e-6;
// Vectors are taken up to this size, so that the products of four coordinates stay finite.
constexpr double JointVectorLimit = 1e70;

// The joint test's vectors A1->B1 and A2->B2, rounded to double; nullopt when one has no
// direction as DirAngle reads it, or is beyond JointVectorLimit or not a number.
struct TJointVectorsD {
    OsyD First;
    OsyD Second;
};

std::optional<TJointVectorsD> JointVectorsD(const Osy& A1, const Osy& B1, const Osy& A2,
                                            const Osy& B2) {
    const Osy u = Vec(A1, B1);
    const Osy v = Vec(A2, B2);
    if (NoDirection(u) || NoDirection(v)) {
        return std::nullopt;
    }
    const TJointVectorsD d{{static_cast<double>(u.x), static_cast<double>(u.y)},
                           {static_cast<double>(v.x), static_cast<double>(v.y)}};
    const double size = std::max(
        {std::fabs(d.First.x), std::fabs(d.First.y), std::fabs(d.Second.x), std::fabs(d.Second.y)});
    if (!(size <= JointVectorLimit)) {
        return std::nullopt;
    }
    return d;
}

// ClearlyClockwise of the long-double vectors that u and v stand for, certainly.
bool SurelyClockwiseD(const OsyD& u, const OsyD& v) {
    const double c = u.x * v.y - u.y * v.x;
    const double k = static_cast<double>(ApartSine) * (1 + JointSlack);
    return c < 0 && c * c > k * k * (u.x * u.x + u.y * u.y) * (v.x * v.x + v.y * v.y);
}

// A dot product of the long-double vectors that u and v stand for below 0, certainly.
bool SurelyObtuseD(const OsyD& u, const OsyD& v) {
    const double d = u.x * v.x + u.y * v.y;
    return d < 0 &&
           d * d > JointSlack * JointSlack * (u.x * u.x + u.y * u.y) * (v.x * v.x + v.y * v.y);
}

// ---- The one-sided rejection of two prepared lines, in double ----
//
// Rounding the coordinates to double moves each by at most UnitRoundOff of its size, so every
// difference of two of them by at most 4 UnitRoundOff of the larger size M. The cross product
// of two such differences then errs by at most 4 UnitRoundOff M times the sum of their sizes,
// plus 3 UnitRoundOff of its two products' sizes and a term in M^2 UnitRoundOff^2; DoubleErr
// counts each twice. The margins are taken the widest these errors allow, and MarginSlack on
// top covers the round-off of the margin's own arithmetic.
constexpr double UnitRoundOff = 0x1p-53;
constexpr double DoubleErr = 8 * UnitRoundOff;
constexpr double MarginSlack = 1e-10;

// The cross product d x (Q - P1) in double, with a bound on how far it may lie from the one of
// the exact coordinates; size is the largest coordinate size involved.
struct TCrossD {
    double Cross = 0;
    double Err = 0;
    double Moved = 0; // how far a coordinate difference may have moved by its rounding
    double QSize = 0; // |qx| + |qy| of the vector Q - P1
};

TCrossD CrossOf(const OsyD& P1, const OsyD& d, double size, const OsyD& Q) {
    const double qx = Q.x - P1.x;
    const double qy = Q.y - P1.y;
    const double a = d.x * qy;
    const double b = d.y * qx;
    const double moved = DoubleErr * size;
    const double err = moved * (std::fabs(qx) + std::fabs(qy) + std::fabs(d.x) + std::fabs(d.y)) +
                       DoubleErr * (std::fabs(a) + std::fabs(b)) + 4 * moved * moved;
    return {a - b, err, moved, std::fabs(qx) + std::fabs(qy)};
}

// Whether the exact Q lies farther than Beyond plus ClearSide's margin on the side Side (+1
// left, -1 right) of the line through P1 in direction d, certainly; len is d's length at most
// (within its round-off).
bool SurelyFarther(const TCrossD& q, double len, int Side, double Beyond) {
    const double slack = static_cast<double>(SideMargin) +
                         static_cast<double>(SideRelSlack) * (q.QSize + 2 * q.Moved) + Beyond;
    const double c = Side > 0 ? q.Cross : -q.Cross;
    return c - q.Err > slack * (1 + MarginSlack) * (len + q.Moved);
}

// Whether Q lies beyond ClearSide's margin on the side Side (+1 left, -1 right) of the line
// through P1 in direction d, certainly, for the exact coordinates; len is d's length at most
// (within its round-off), size the largest coordinate size involved.
bool SurelyBeyond(const OsyD& P1, const OsyD& d, double len, double size, const OsyD& Q, int Side) {
    return SurelyFarther(CrossOf(P1, d, size, Q), len, Side, 0);
}

// The direction of the chord of s in double and its length at most; false when the chord is
// too short for a direction the rules would take (near the Epsilon of NoDirection).
bool ChordOf(const TSegment& s, double size, OsyD& d, double& len) {
    d = {s.DB.x - s.DA.x, s.DB.y - s.DA.y};
    const double shortest = 2 * static_cast<double>(Epsilon) + DoubleErr * size;
    if (!(std::fabs(d.x) > shortest || std::fabs(d.y) > shortest)) {
        return false;
    }
    len = std::sqrt(d.x * d.x + d.y * d.y) * (1 + DoubleErr);
    return true;
}

// WhollyOnOneSide of prepared segments, certainly so for the exact coordinates; false when
// the double arithmetic cannot tell (the long double tests then decide).
bool SurelyOnOneSide(const TSegment& s1, const TSegment& s2) {
    const double size = std::max(s1.DSize, s2.DSize);
    OsyD d;
    double len = 0;
    if (!ChordOf(s1, size, d, len)) {
        return false;
    }
    const int side = d.x * (s2.DA.y - s1.DA.y) - d.y * (s2.DA.x - s1.DA.x) > 0 ? 1 : -1;
    return SurelyBeyond(s1.DA, d, len, size, s2.DA, side) &&
           SurelyBeyond(s1.DA, d, len, size, s2.DB, side);
}

// A pair with an arc, apart across the chord line of s1, certainly: every point the rules
// report lies within the reach (DNear) of each segment, and an arc of at most a half turn lies
// on the side it bulges to of its chord's line, no farther from it than its sagitta, and within
// its sagitta of its chord (DBulge bounds it). So s2 cannot meet s1 when both ends of its chord
// lie, on the side it does not bulge to, farther than both reaches and s2's sagitta, or on the
// other side farther than that and s1's sagitta too. False when the double arithmetic cannot
// tell, or an arc passes a half turn (its DBulge not a number).
bool SurelyApartAcross(const TSegment& s1, const TSegment& s2) {
    if (!(s1.DBulge >= 0 && s2.DBulge >= 0)) {
        return false;
    }
    const double size = std::max(s1.DSize, s2.DSize);
    OsyD d;
    double len = 0;
    if (!ChordOf(s1, size, d, len)) {
        return false;
    }
    const TCrossD a = CrossOf(s1.DA, d, size, s2.DA);
    const int side = a.Cross > 0 ? 1 : -1;
    // A counter-clockwise arc bulges to the right of its chord, a clockwise one to the left.
    const int bulge = s1.Straight ? 0 : (s1.Alfa > 0 ? -1 : 1);
    const double beyond = s1.DNear + s2.DNear + s2.DBulge + (side == bulge ? s1.DBulge : 0);
    return SurelyFarther(a, len, side, beyond) &&
           SurelyFarther(CrossOf(s1.DA, d, size, s2.DB), len, side, beyond);
}

// ---- The circles of two prepared arcs, in double ----
//
// An arc's centre and radius worked out in double as ArcGeomOf works them out in long double,
// from the chord's differences taken before rounding (so that rounding the end points to double
// does not turn a short chord). Each step errs by a few UnitRoundOff of the sizes involved:
// about 2 of the coordinates' size for the midpoint and 20 of the radius for the rest; CircleErr
// counts more than that for both, and for what ArcGeomOf's own round-off adds.
constexpr double CircleErr = 32 * UnitRoundOff;

struct TCircleD {
    OsyD C;
    double R = 0;
    double Err = 0; // how far C (per coordinate) and R may lie from ArcGeomOf's
};

// Nullopt past a half turn, where the half angle's cosine changes sign and the steps lose their
// bounds, and where a number is not finite.
std::optional<TCircleD> CircleOf(const TSegment& s) {
    if (s.Straight || !(std::fabs(s.Alfa) <= Pi)) {
        return std::nullopt;
    }
    const double dx = static_cast<double>(s.B.x - s.A.x);
    const double dy = static_cast<double>(s.B.y - s.A.y);
    const double d = std::sqrt(dx * dx + dy * dy);
    const double half = std::fabs(static_cast<double>(s.Alfa)) / 2;
    thread_local TSinCosMemo<double, 2> memo;
    double halfCos = 0;
    double halfSin = 0;
    memo.Of(half, halfSin, halfCos);
    const double r = d / (2 * halfSin);
    const double h = (s.Alfa > 0 ? r : -r) * halfCos;
    TCircleD c;
    c.C = {static_cast<double>((s.A.x + s.B.x) / 2) - dy / d * h,
           static_cast<double>((s.A.y + s.B.y) / 2) + dx / d * h};
    c.R = r;
    c.Err = CircleErr * (s.DSize + r);
    if (!(d > 0 && std::isfinite(c.C.x) && std::isfinite(c.C.y) && std::isfinite(c.Err))) {
        return std::nullopt;
    }
    return c;
}

// What CrossingsAtMost tells of two arcs from their circles in double, where the round-off
// leaves no doubt: 0 for circles apart, 1 for circles that touch (or are apart) and are not one
// circle; nullopt when unsure.
std::optional<int> CrossingsOfCircles(const TSegment& s1, const TSegment& s2) {
    const std::optional<TCircleD> a = CircleOf(s1);
    const std::optional<TCircleD> b = CircleOf(s2);
    if (!a || !b) {
        return std::nullopt;
    }
    const double dx = b->C.x - a->C.x;
    const double dy = b->C.y - a->C.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Each centre coordinate and radius off by its Err; the differences, the distance and the
    // sums below by their own round-off on top.
    const double err =
        4 * (a->Err + b->Err) + 8 * UnitRoundOff *
                                    (std::fabs(a->C.x) + std::fabs(a->C.y) + std::fabs(b->C.x) +
                                     std::fabs(b->C.y) + a->R + b->R + d);
    const double eps = static_cast<double>(Epsilon);
    const double apart = std::max({d - a->R - b->R, a->R - b->R - d, b->R - a->R - d});
    if (apart > eps + err) {
        return 0;
    }
    const bool oneCircle = !(std::fabs(dx) > eps + err || std::fabs(dy) > eps + err ||
                             std::fabs(a->R - b->R) > eps + err);
    if (!oneCircle && apart >= -eps + err) {
        return 1;
    }
    return std::nullopt;
}

// The sweep test of a polar angle on an arc, its start and end exchanged when clockwise.
bool InArcSweep(Extended phi, const TArcGeom& g, Extended Alfa) {
    return Alfa > 0 ? InSweep(phi, g.S, g.E) : InSweep(phi, g.E, g.S);
}

// The sweep test of a crossing on an arc of radius R: its Epsilon of angle, but no more than
// Epsilon of length along the arc. Beside an arc of a few hundred metres the angle alone would
// take points metres beyond its ends for points of the arc.
bool CrossingInSweep(Extended Theta, Extended S, Extended E, Extended R) {
    const Extended tol = R > 1 ? Epsilon / R : Epsilon;
    if (S < E) {
        return Theta - S >= -tol && E - Theta >= -tol;
    }
    return Theta - S >= -tol || E - Theta >= -tol;
}

// DirAngle(A, B) in double, within AngleErrD of what DirAngle gives; none where its own rules
// (no direction within Epsilon, a hair below a full turn taken as 0) may tell otherwise, or
// beyond double's range. The differences and the choices of branch and quadrant are DirAngle's.
std::optional<double> DirAngleD(const Osy& A, const Osy& B) {
    constexpr double HalfPiD = std::numbers::pi / 2;
    const Extended dx = B.x - A.x;
    const Extended dy = B.y - A.y;
    const Extended ax = std::fabs(dx);
    const Extended ay = std::fabs(dy);
    if (ax <= Epsilon && ay <= Epsilon) {
        return std::nullopt;
    }
    const double x = static_cast<double>(ax);
    const double y = static_cast<double>(ay);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    double t =
        ay < ax ? (y == 0 ? 0 : std::atan(y / x)) : HalfPiD - (x == 0 ? 0 : std::atan(x / y));
    if (dx < 0) {
        t = std::numbers::pi - t;
    }
    if (dy < 0) {
        t = 2 * std::numbers::pi - t;
    }
    // Near a full turn DirAngle may give 0 instead.
    if (t >= static_cast<double>(TwoPi - AngleSnap) - AngleErrD) {
        return std::nullopt;
    }
    return t;
}

// Whether A - B >= C for the angles and tolerance A, B, C when A stands for an angle within
// AngleErrD of it; none when the round-off could tell either way.
std::optional<bool> SurelyAtLeastD(double A, Extended B, Extended C) {
    const double v = A - static_cast<double>(B) - static_cast<double>(C);
    if (!(std::fabs(v) > 2 * AngleErrD)) { // also not a number
        return std::nullopt;
    }
    return v > 0;
}

// CrossingInSweep(DirAngle(Centre, Q), S, E, R). On the fast path the polar angle is worked out
// in double, and serves where it decides each comparison with room to spare: a long-double
// arctangent takes several times as long.
bool CrossingInSweepSeen(const Osy& Centre, const Osy& Q, Extended S, Extended E, Extended R,
                         TPath path) {
    if (path == TPath::Fast) {
        if (const std::optional<double> theta = DirAngleD(Centre, Q)) {
            const Extended tol = R > 1 ? Epsilon / R : Epsilon;
            const std::optional<bool> afterStart = SurelyAtLeastD(*theta, S, -tol);
            const std::optional<bool> beforeEnd = SurelyAtLeastD(-*theta, -E, -tol);
            if (S < E) {
                if (afterStart == false || beforeEnd == false) {
                    return false;
                }
                if (afterStart == true && beforeEnd == true) {
                    return true;
                }
            } else {
                if (afterStart == true || beforeEnd == true) {
                    return true;
                }
                if (afterStart == false && beforeEnd == false) {
                    return false;
                }
            }
        }
    }
    return CrossingInSweep(DirAngle(Centre, Q), S, E, R);
}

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
    Extended s = 0;
    Extended c = 0;
    SinCos(a, s, c);
    return {d * c, d * s};
}

// A two-point result starts with the point nearer to From; a tie keeps the order.
void OrderFrom(const Osy& From, Osy& I1, Osy& I2) {
    if (Dist(From, I2) < Dist(From, I1)) {
        std::swap(I1, I2);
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

// Joined ends meet only there, unless segment 2 runs back over segment 1 (equal directions
// towards the joint); that case is an overlap.
bool RunsBack(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, TPath path) {
    if (path == TPath::Fast && DirectionsApart(Vec(P1, P2), Vec(P4, P3))) {
        return false;
    }
    return std::fabs(DirAngle(P1, P2) - DirAngle(P4, P3)) <= Epsilon;
}

// Segment 2 starting where segment 1 ends, or ending where it starts, within Epsilon.
bool Joined(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4) {
    return SamePoint(P2, P3) || SamePoint(P4, P1);
}

int LineLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, TPath path, Osy& I1,
             Osy& I2) {
    const bool joinedEnd = SamePoint(P2, P3);
    const bool joined = joinedEnd || SamePoint(P4, P1);
    // A joined end lies within Epsilon of the other segment's box and of both lines: neither
    // rejection can pass a joined pair, so the fast path asks them of the others only.
    if ((path == TPath::Plain || !joined) && BoxesApart(P1, P2, P3, P4)) {
        return 0;
    }
    // Either segment wholly on one side of the other's line. The second way round holds too:
    // a point the rules report lies within Epsilon of both lines, and along segment 1 (Epsilon
    // beyond its ends included) the distance from line 2 cannot fall below 3 Epsilon.
    if (path == TPath::Fast && !joined &&
        (WhollyOnOneSide(P1, P2, P3, P4) || WhollyOnOneSide(P3, P4, P1, P2))) {
        return 0;
    }
    if (joined && !RunsBack(P1, P2, P3, P4, path)) {
        I1 = joinedEnd ? P2 : P4;
        return 1;
    }

    const Extended theta = DirAngle(P1, P2);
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

// Whether a line arriving at an arc's end point in direction D runs only through that point:
// it can meet the arc a second time only when it arrives within the sector between the chord
// direction T and the tangent direction U, both arriving at the common point.
bool MeetsOnlyAtEnd(Extended D, Extended T, Extended U, bool exchange) {
    if (exchange) {
        std::swap(T, U);
    }
    return !InSweep(D, T, U);
}

// MeetsOnlyAtEnd for the line P1->P2 at the arc's start (atStart) or end, the directions taken
// as the rules take them. Fast: first tried on the vectors, the sector being the chord vector
// turned by Turn (half the arc's angle, less than a half turn) towards the tangent.
bool MeetsOnlyAtJoint(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                      bool atStart, TPath path) {
    const Extended turn = atStart ? -Alfa / 2 : Alfa / 2;
    if (path == TPath::Fast && std::fabs(turn) < Pi) {
        const Osy d = Vec(P1, P2);
        const Osy t = Vec(P4, P3);
        if (!NoDirection(d) && !NoDirection(t)) {
            const Osy u = Turned(t, turn);
            const Osy& from = turn > 0 ? t : u;
            const Osy& to = turn > 0 ? u : t;
            // Clockwise of the sector's first side by a clear angle up to a half turn, or
            // counter-clockwise of its last side likewise: the sector, narrower than a half
            // turn, lies wholly outside.
            if (ClearlyClockwise(from, d) || ClearlyClockwise(d, to)) {
                return true;
            }
        }
    }
    const Extended T = DirAngle(P4, P3);
    const Extended U = NormalizedAngle(atStart ? T - Alfa / 2 : T + Alfa / 2);
    return MeetsOnlyAtEnd(DirAngle(P1, P2), T, U, atStart ? Alfa > 0 : Alfa < 0);
}

// The common computation of IntersectLineArc and IntersectArcLine; the two differ only in the
// order in which the two crossings of the line and the circle are tried.
int LineArcCrossings(const TSegment& line, const TSegment& arc, bool nearSideFirst, TPath path,
                     Osy& I1, Osy& I2) {
    if (path == TPath::Fast && ReachApart(line, arc)) {
        return 0;
    }
    const Osy& P1 = line.A;
    const Osy& P2 = line.B;
    const Osy& P3 = arc.A;
    const Osy& P4 = arc.B;
    const Extended Alfa = arc.Alfa;
    const bool endOnStart = SamePoint(P2, P3);
    const bool startOnEnd = !endOnStart && SamePoint(P1, P4);
    if (endOnStart && MeetsOnlyAtJoint(P1, P2, P3, P4, Alfa, true, path)) {
        I1 = P2;
        return 1;
    }
    if (startOnEnd && MeetsOnlyAtJoint(P1, P2, P3, P4, Alfa, false, path)) {
        I1 = P1;
        return 1;
    }

    const TArcGeom& g = arc.Arc();
    const Osy& C = g.C;
    const Extended R = g.R;
    const Extended theta = DirAngle(P1, P2);
    const TFramePt centre = ToFrame(P1, theta, C);
    const Extended L = Dist(P1, P2);
    const Extended c = centre.x;
    const Extended h = centre.y;
    if (std::fabs(h) - R > Epsilon || c + R < -Epsilon || (c - R) - L > Epsilon) {
        return 0;
    }
    // R^2 - h^2 as a product: of a huge arc nearly touching the line the squares cancel to
    // nothing but round-off, and a crossing a few millimetres long would be lost.
    const Extended w = std::fabs(std::fabs(h) - R) <= Epsilon
                           ? 0
                           : std::sqrt((R - std::fabs(h)) * (R + std::fabs(h)));

    // The arc's range in the line's frame.
    Extended S = NormalizedAngle(g.S - theta);
    Extended E = NormalizedAngle(g.E - theta);
    if (Alfa < 0) {
        std::swap(S, E);
    }

    const Osy centreInFrame{c, h};
    const Extended candidates[2] = {nearSideFirst ? c - w : c + w, nearSideFirst ? c + w : c - w};
    // Joined segments always meet at the joint, and it is the crossing nearer to it. Nearly
    // touching, the crossings' places along the line hang on the last digits of h, and the
    // joint computed would fail the end test a hair beyond the line's end.
    const Extended jointX = endOnStart ? L : 0;
    const int joint = !endOnStart && !startOnEnd                                               ? -1
                      : std::fabs(candidates[0] - jointX) <= std::fabs(candidates[1] - jointX) ? 0
                                                                                               : 1;
    int count = 0;
    // A candidate off the line is told by comparisons; only one on it needs its polar angle.
    for (int k = 0; k < 2; ++k) {
        const Extended x = candidates[k];
        Osy point;
        if (k == joint) {
            point = endOnStart ? P2 : P1;
        } else if (x >= -Epsilon && L - x >= -Epsilon &&
                   CrossingInSweepSeen(centreInFrame, {x, 0}, S, E, R, path)) {
            point = PolarOsy(P1, x, theta);
        } else {
            continue;
        }
        (count == 0 ? I1 : I2) = point;
        ++count;
    }
    if (count == 2 && joint >= 0 && SamePoint(I1, I2)) {
        count = 1;
        I1 = endOnStart ? P2 : P1;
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

// The angle at C1 of the triangle C1, C2, X with sides d = |C1 C2|, R1 = |C1 X| and R2 = |C2 X|:
// arccos of c = (d^2 + R1^2 - R2^2) / (2 d R1), through the arctangent of the smaller over the
// larger of sine and cosine, which stays accurate near 0 and pi where arccos loses digits. The
// sine comes from 1 - c and 1 + c written as products of sums and differences of the sides:
// beside a huge radius the squares cancel to round-off and the angle would be lost. Nullopt
// when there is no such triangle (c outside [-1, 1], or a side not a number).
std::optional<Extended> TriangleAngle(Extended d, Extended R1, Extended R2) {
    const Extended den = 2 * d * R1;
    const Extended oneLess = (R2 - d + R1) * (R2 + d - R1) / den;
    const Extended oneMore = (d + R1 - R2) * (d + R1 + R2) / den;
    if (!(oneLess >= 0 && oneMore >= 0)) {
        return std::nullopt;
    }
    const Extended c = (oneMore - oneLess) / 2;
    const Extended s = std::sqrt(oneLess * oneMore);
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

// A two-point result ordered along the arc from its start; a tie keeps the order. A point a
// hair before the start (round-off of its polar angle) is at the start, not nearly a full turn
// on.
void OrderAlongArc(const TSegment& arc, Osy& I1, Osy& I2) {
    const TArcGeom& g = arc.Arc();
    const auto along = [&](const Osy& Q) {
        return std::fabs(SweepWithin(DirAngle(g.C, Q) - g.S, arc.Alfa));
    };
    if (along(I2) < along(I1)) {
        std::swap(I1, I2);
    }
}

// Arcs of one circle: shared end points, or the ends of the common part.
int SameCircleArcs(const TSegment& arc1, const TSegment& arc2, Osy& I1, Osy& I2) {
    const Osy& P1 = arc1.A;
    const Osy& P2 = arc1.B;
    const Osy& P3 = arc2.A;
    const Osy& P4 = arc2.B;
    const Extended Alfa1 = arc1.Alfa;
    const Extended Alfa2 = arc2.Alfa;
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

    const Extended S1 = arc1.Arc().S;
    const Extended E1 = arc1.Arc().E;
    const Extended S2 = arc2.Arc().S;
    const Extended E2 = arc2.Arc().E;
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
    OrderAlongArc(arc1, I1, I2);
    return 2;
}

int LineArc(const TSegment& line, const TSegment& arc, TPath path, Osy& I1, Osy& I2) {
    const int count = LineArcCrossings(line, arc, true, path, I1, I2);
    if (count == 2) {
        OrderFrom(line.A, I1, I2);
    }
    return count;
}

int ArcLine(const TSegment& line, const TSegment& arc, TPath path, Osy& I1, Osy& I2) {
    const int count = LineArcCrossings(line, arc, false, path, I1, I2);
    if (count == 2) {
        OrderAlongArc(arc, I1, I2);
    }
    return count;
}

// The point where two arcs are joined end to start (either way round), or null.
const Osy* JointOf(const TSegment& arc1, const TSegment& arc2) {
    if (SamePoint(arc1.B, arc2.A)) {
        return &arc1.B;
    }
    return SamePoint(arc1.A, arc2.B) ? &arc1.A : nullptr;
}

// Of the candidate crossings of two arcs joined end to start (either way round), the one nearer
// to the joint, which is then set to the joint itself; -1 when the arcs are not joined.
int JointCandidate(const TSegment& arc1, const TSegment& arc2, Osy (&points)[2], int tried) {
    const Osy* joint = JointOf(arc1, arc2);
    if (joint == nullptr) {
        return -1;
    }
    const int k = tried == 2 && Dist(points[1], *joint) < Dist(points[0], *joint) ? 1 : 0;
    points[k] = *joint;
    return k;
}

// Far above the long-double round-off, relative to the coordinates' sizes, of the candidates'
// points and distances and of the direction between the centres (DirAngle snaps by up to
// AngleSnap).
constexpr Extended JointSideSlack = 1e-14L;

// JointCandidate's choice for two crossing circles, told without working out the points: the
// candidates lie at the angles phi -/+ b1 about C1 (phi the direction of C2), and the second is
// the nearer to the joint J exactly when J lies to the left of the line from C1 to C2. Their
// distances to J differ by at least 2 R1 sin(b1) t / (R1 + |J - C1|), t being J's distance from
// that line: where t is above every round-off by the margin, the rule's distances tell the same.
// Nullopt where it is not.
std::optional<int> NearerCandidate(const Osy& C1, const Osy& C2, Extended R1, Extended d,
                                   Extended b1, const Osy& J) {
    // sin x >= 2x/pi on [0, pi/2]; b1 is known to a few units of its last bit.
    const Extended sinLow = 2 / Pi * std::min(b1, Pi - b1) - 1e-17L;
    if (!(sinLow > 0 && R1 > 0)) {
        return std::nullopt;
    }
    const Extended cx = C2.x - C1.x;
    const Extended cy = C2.y - C1.y;
    const Extended jx = J.x - C1.x;
    const Extended jy = J.y - C1.y;
    const Extended s = cx * jy - cy * jx; // t times d
    const Extended l = std::fabs(jx) + std::fabs(jy);
    const Extended size = std::fabs(C1.x) + std::fabs(C1.y) + std::fabs(C2.x) + std::fabs(C2.y) +
                          std::fabs(J.x) + std::fabs(J.y) + R1;
    const Extended e = JointSideSlack * size;
    const Extended margin = d * e * (2 + (R1 + l) / (R1 * sinLow)) + e * (size + l);
    if (!(std::fabs(s) > margin)) { // also a margin that is not a number
        return std::nullopt;
    }
    return s > 0 ? 1 : 0;
}

// How the circles of two arcs meet, as the crossing of the arcs tells it: apart, one circle, one
// touching point (from outside, or one inside the other) or two crossings. D is the distance
// of the centres.
enum class TCircles { Apart, Same, TouchOutside, TouchInside1, TouchInside2, Cross };

TCircles CirclesOf(const TArcGeom& g1, const TArcGeom& g2, Extended d) {
    const Extended R1 = g1.R;
    const Extended R2 = g2.R;
    if (d - R1 - R2 > Epsilon || R1 - R2 - d > Epsilon || R2 - R1 - d > Epsilon) {
        return TCircles::Apart;
    }
    if (std::fabs(g1.C.x - g2.C.x) < Epsilon && std::fabs(g1.C.y - g2.C.y) < Epsilon &&
        std::fabs(R1 - R2) < Epsilon) {
        return TCircles::Same;
    }
    if (std::fabs(d - R1 - R2) <= Epsilon) {
        return TCircles::TouchOutside;
    }
    if (std::fabs(R1 - R2 - d) <= Epsilon) {
        return TCircles::TouchInside1; // circle 2 within circle 1
    }
    if (std::fabs(R2 - R1 - d) <= Epsilon) {
        return TCircles::TouchInside2;
    }
    return TCircles::Cross;
}

int ArcArc(const TSegment& arc1, const TSegment& arc2, TPath path, Osy& I1, Osy& I2) {
    if (path == TPath::Fast && ReachApart(arc1, arc2)) {
        return 0;
    }
    const TArcGeom& g1 = arc1.Arc();
    const TArcGeom& g2 = arc2.Arc();
    const Osy& C1 = g1.C;
    const Osy& C2 = g2.C;
    const Extended R1 = g1.R;
    const Extended R2 = g2.R;
    const Extended d = Dist(C1, C2);
    const TCircles circles = CirclesOf(g1, g2, d);
    if (circles == TCircles::Apart) {
        return 0;
    }
    if (circles == TCircles::Same) {
        return SameCircleArcs(arc1, arc2, I1, I2);
    }

    Extended S1 = g1.S;
    Extended E1 = g1.E;
    Extended S2 = g2.S;
    Extended E2 = g2.E;
    if (arc1.Alfa < 0) {
        std::swap(S1, E1);
    }
    if (arc2.Alfa < 0) {
        std::swap(S2, E2);
    }
    const Extended phi = DirAngle(C1, C2);

    // Polar angles of each candidate point seen from C1 and from C2.
    struct TCandidate {
        Extended a1;
        Extended a2;
    };
    TCandidate candidates[2]{};
    int tried = 1;
    Extended b1 = 0;
    // Of crossing circles, the angle at C2 serves only the sweep tests on arc 2.
    bool secondKnown = true;
    bool secondFound = true;
    const auto knowSecond = [&] {
        if (!secondKnown) {
            secondKnown = true;
            const std::optional<Extended> b2 = TriangleAngle(d, R2, R1);
            secondFound = b2.has_value();
            if (secondFound) {
                candidates[0].a2 = ReduceTurn(phi + Pi + *b2);
                candidates[1].a2 = ReduceTurn(phi + Pi - *b2);
            }
        }
        return secondFound;
    };
    if (circles == TCircles::TouchOutside) {
        candidates[0] = {phi, ReduceTurn(phi + Pi)};
    } else if (circles == TCircles::TouchInside1) {
        candidates[0] = {phi, phi};
    } else if (circles == TCircles::TouchInside2) {
        candidates[0] = {ReduceTurn(phi + Pi), ReduceTurn(phi + Pi)};
    } else {
        const std::optional<Extended> b = TriangleAngle(d, R1, R2);
        if (!b) {
            return 0;
        }
        b1 = *b;
        candidates[0].a1 = ReduceTurn(phi - b1);
        candidates[1].a1 = ReduceTurn(phi + b1);
        secondKnown = false;
        tried = 2;
    }

    // The angle at C2 is worked out first where the rules are worked through as written or a
    // joint is to be told (every answer then hangs on it), and so are the points where the
    // rules are worked through as written or the joint's side of the centres' line leaves its
    // candidate open; else only for candidates on arc 1 (and on both arcs for the points). A
    // missing angle at C2 answers no crossing either way, as no candidate passes the sweep
    // tests without it.
    const bool plain = path == TPath::Plain;
    const Osy* jointAt = JointOf(arc1, arc2);
    if ((plain || jointAt != nullptr) && !knowSecond()) {
        return 0;
    }
    Osy points[2];
    bool known[2] = {false, false};
    // Joined arcs always meet at the joint, and it is the crossing nearer to it. Beside a huge
    // radius, or where the arcs meet at a shallow angle, the joint computed from the circles can
    // lie nanometres beyond the arcs' ends and fail the sweep tests.
    int joint = -1;
    if (jointAt != nullptr && !plain) {
        joint = tried == 1 ? 0 : NearerCandidate(C1, C2, R1, d, b1, *jointAt).value_or(-1);
        if (joint >= 0) {
            points[joint] = *jointAt;
            known[joint] = true;
        }
    }
    if (plain || (jointAt != nullptr && joint < 0)) {
        for (int i = 0; i < tried; ++i) {
            points[i] = PolarOsy(C1, R1, candidates[i].a1);
            known[i] = true;
        }
        joint = JointCandidate(arc1, arc2, points, tried);
    }
    int count = 0;
    for (int i = 0; i < tried; ++i) {
        if (i != joint) {
            if (!CrossingInSweep(candidates[i].a1, S1, E1, R1)) {
                continue;
            }
            if (!knowSecond()) {
                return 0;
            }
            if (!CrossingInSweep(candidates[i].a2, S2, E2, R2)) {
                continue;
            }
            if (!known[i]) {
                points[i] = PolarOsy(C1, R1, candidates[i].a1);
            }
        }
        (count == 0 ? I1 : I2) = points[i];
        ++count;
    }
    if (count == 2 && joint >= 0 && SamePoint(I1, I2)) {
        count = 1;
        I1 = points[joint];
    }
    if (count == 2) {
        OrderAlongArc(arc1, I1, I2);
    }
    return count;
}

int Segments(const TSegment& s1, const TSegment& s2, TPath path, Osy& I1, Osy& I2) {
    if (s1.Straight && s2.Straight) {
        // SurelyOnOneSide stands in for WhollyOnOneSide, which a joined pair never passes.
        if (path == TPath::Fast && !Joined(s1.A, s1.B, s2.A, s2.B) &&
            (SurelyOnOneSide(s1, s2) || SurelyOnOneSide(s2, s1))) {
            return 0;
        }
        return LineLine(s1.A, s1.B, s2.A, s2.B, path, I1, I2);
    }
    // A joint lies within Epsilon of both chord lines, far nearer than the reach of an arc:
    // joined segments never pass SurelyApartAcross, and the joints of a polyline's neighbours
    // are most of the pairs its self-crossing test asks about.
    if (path == TPath::Fast && !ReachApart(s1, s2) && !Joined(s1.A, s1.B, s2.A, s2.B) &&
        (SurelyApartAcross(s1, s2) || SurelyApartAcross(s2, s1))) {
        return 0;
    }
    if (!s1.Straight && !s2.Straight) {
        return ArcArc(s1, s2, path, I1, I2);
    }
    if (s1.Straight) {
        return LineArc(s1, s2, path, I1, I2);
    }
    return ArcLine(s2, s1, path, I1, I2);
}

// The reach of an arc beyond its chord's box, and its radius, bounded without trigonometry
// (tan x <= 4x/pi on [0, pi/4], sin x >= 2x/pi on [0, pi/2]). Nullopt when no bound is cheap.
struct TArcBound {
    Extended Bulge = 0;
    Extended Radius = 0;
};

std::optional<TArcBound> ArcBound(Extended chord, Extended sweep) {
    if (sweep <= Pi) {
        // A minor arc stays within its sagitta, (chord/2) tan(sweep/4), of the chord.
        return TArcBound{chord * sweep / TwoPi, chord * Pi / (2 * sweep)};
    }
    if (sweep < TwoPi) {
        // Within the circle, whose centre lies a radius from the start: two radii every way.
        const Extended r = chord * Pi / (2 * (TwoPi - sweep));
        return TArcBound{2 * r, r};
    }
    return std::nullopt;
}

} // namespace

// The members are laid out by cache line (see the header): five of them at most.
static_assert(sizeof(TSegment) <= 5 * 64);

struct TSegment::TReach {
    Osy Min;
    Osy Max;
    double Bulge = 0;
    double Near = 0;
};

TSegment::TReach TSegment::ReachOf(const Osy& Start, const Osy& End, Extended Angle, bool IsLine) {
    Osy lo{std::min(Start.x, End.x), std::min(Start.y, End.y)};
    Osy hi{std::max(Start.x, End.x), std::max(Start.y, End.y)};
    Extended grow = LineReach;
    Extended near = 0;
    double bulge = 0;
    if (!IsLine) {
        const std::optional<TArcBound> bound = ArcBound(Dist(Start, End), std::fabs(Angle));
        if (!bound) {
            constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
            return {{-Inf, -Inf}, {Inf, Inf}, std::numeric_limits<double>::quiet_NaN(), 0};
        }
        if (std::fabs(Angle) > Pi) {
            lo = Start;
            hi = Start;
            bulge = std::numeric_limits<double>::quiet_NaN();
        } else {
            bulge = static_cast<double>(bound->Bulge) * (1 + MarginSlack);
        }
        near = ArcReachFactor * (1 + bound->Radius);
        grow = bound->Bulge + near;
    }
    const Extended size =
        std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y), grow});
    const double dnear =
        IsLine ? 0 : static_cast<double>(near + ReachRelSlack * size) * (1 + MarginSlack);
    grow += ReachRelSlack * size;
    return {{lo.x - grow, lo.y - grow}, {hi.x + grow, hi.y + grow}, bulge, dnear};
}

TSegment::TSegment(const Osy& Start, const Osy& End, Extended Angle)
    : TSegment(Start, End, Angle, IsStraight(Angle),
               ReachOf(Start, End, Angle, IsStraight(Angle))) {}

TSegment::TSegment(const Osy& Start, const Osy& End, Extended Angle, const TArcGeom& Geom)
    : TSegment(Start, End, Angle) {
    ArcCache = Geom;
}

TSegment::TSegment(const Osy& Start, const Osy& End, Extended Angle, bool IsLine,
                   const TReach& Reach)
    : DA(OsyD{static_cast<double>(Start.x), static_cast<double>(Start.y)}),
      DB(OsyD{static_cast<double>(End.x), static_cast<double>(End.y)}),
      DSize(std::max({std::fabs(DA.x), std::fabs(DA.y), std::fabs(DB.x), std::fabs(DB.y)})),
      DBulge(Reach.Bulge), DNear(Reach.Near), Straight(IsLine), A(Start), B(End),
      ReachMin(Reach.Min), ReachMax(Reach.Max), Alfa(Angle) {}

const TArcGeom& TSegment::Arc() const {
    if (!ArcCache) {
        ArcCache = ArcGeomOf(A, B, Alfa);
    }
    return *ArcCache;
}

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

TNearness LineNearness(const Osy& P, const Osy& A, const Osy& B, Extended Limit) {
    const Osy d = Vec(A, B);
    if (NoDirection(d)) {
        return TNearness::Unclear;
    }
    // The frame coordinates of ProjectToLine, up to the round-off of its angles, which the
    // margin covers as it does for WhollyOnOneSide.
    const Osy q = Vec(A, P);
    const Extended len = std::sqrt(Dot(d, d));
    const Extended x = Dot(d, q) / len;
    const Extended y = std::fabs(Cross(d, q)) / len;
    const Extended margin = SideMargin + SideRelSlack * (std::fabs(q.x) + std::fabs(q.y));
    const Extended L = Dist(A, B);
    if (x < -Epsilon - margin || L - x < -Epsilon - margin) {
        return TNearness::Outside;
    }
    if (x < -Epsilon + margin || L - x < -Epsilon + margin) {
        return TNearness::Unclear;
    }
    if (y < Limit - margin) {
        return TNearness::Nearer;
    }
    return y > Limit + margin ? TNearness::Farther : TNearness::Unclear;
}

bool ProjectToArc(const Osy& P, const Osy& A, const Osy& B, Extended Alfa, Extended& Distance,
                  Osy& Near) {
    const TArcGeom g = ArcGeomOf(A, B, Alfa);
    const Extended phi = DirAngle(g.C, P);
    Near = PolarOsy(g.C, g.R, phi);
    Distance = Dist(Near, P);
    return InArcSweep(phi, g, Alfa);
}

TNearness ArcNearness(const Osy& P, const TSegment& Arc, Extended Limit) {
    const TArcGeom& g = Arc.Arc();
    const Extended phi = DirAngle(g.C, P);
    if (!InArcSweep(phi, g, Arc.Alfa)) {
        return TNearness::Outside;
    }
    // The circle point lies on the ray from the centre through P, up to the round-off of phi.
    const Osy q = Vec(g.C, P);
    const Extended off = std::fabs(std::sqrt(Dot(q, q)) - g.R);
    const Extended margin = SideMargin + SideRelSlack * (g.R + std::fabs(q.x) + std::fabs(q.y));
    if (off < Limit - margin) {
        return TNearness::Nearer;
    }
    if (off > Limit + margin) {
        return TNearness::Farther;
    }
    return Dist(PolarOsy(g.C, g.R, phi), P) < Limit ? TNearness::Nearer : TNearness::Farther;
}

bool SegmentNearer(const Osy& P, const TSegment& S, Extended Limit) {
    switch (S.Straight ? LineNearness(P, S.A, S.B, Limit) : ArcNearness(P, S, Limit)) {
    case TNearness::Outside:
        return Dist(S.B, P) < Limit;
    case TNearness::Nearer:
        return true;
    case TNearness::Farther:
        return false;
    case TNearness::Unclear:
        break;
    }
    Extended d = 0;
    Osy foot;
    const bool within = S.Straight ? ProjectToLine(P, S.A, S.B, d, foot)
                                   : ProjectToArc(P, S.A, S.B, S.Alfa, d, foot);
    return (within ? d : Dist(S.B, P)) < Limit;
}

namespace {

// The round-off bound of a double distance of the point that M stands for, given the sum of
// the sizes involved: M's own bound, and NearRelSlack of the sizes and of the limit.
double NearErr(const TBoundedPointD& M, double Sizes, double Limit) {
    return M.Err + NearAbsSlack + NearRelSlack * (Sizes + std::fabs(Limit));
}

// Whether InArcSweep surely puts the point that M stands for outside the arc's sweep, whose
// centre rounded to double is c: its direction from the centre, worked out in double, lies
// beyond the sweep's Epsilon by more than its round-off, away from the wrap at angle 0.
bool SurelyOutsideSweep(const TBoundedPointD& M, const OsyD& c, const TArcGeom& g, Extended Alfa) {
    const OsyD q{M.P.x - c.x, M.P.y - c.y};
    const double len = std::sqrt(q.x * q.x + q.y * q.y);
    const double off =
        NearErr(M, std::fabs(c.x) + std::fabs(c.y) + std::fabs(M.P.x) + std::fabs(M.P.y), 0);
    // DirAngle gives no direction within Epsilon of the centre.
    if (!(len > 2 * static_cast<double>(Epsilon) + 4 * off)) {
        return false;
    }
    // The direction is off by at most about off / len; the quadrant snapping, the arctangents'
    // and the sweep angles' round-off lie far below NearRelSlack.
    const double tol = 2 * off / len + NearRelSlack;
    double phi = std::atan2(q.y, q.x);
    if (phi < 0) {
        phi += 2 * std::numbers::pi;
    }
    if (!(phi > tol && phi < 2 * std::numbers::pi - tol)) {
        return false;
    }
    const double s = static_cast<double>(Alfa > 0 ? g.S : g.E);
    const double e = static_cast<double>(Alfa > 0 ? g.E : g.S);
    if (!(std::fabs(s - e) > NearRelSlack)) {
        return false; // which way InSweep reads the range is not sure
    }
    const double eps = static_cast<double>(Epsilon) + tol;
    if (s < e) {
        return phi - s < -eps || e - phi < -eps;
    }
    return phi - s < -eps && e - phi < -eps;
}

} // namespace

bool SurelyNotNearer(const TBoundedPointD& M, const TSegment& S, Extended Limit) {
    // SegmentNearer compares the distance to the foot on the line or the circle when that lies
    // within the segment (by its Epsilon), else the distance to the end point B; the distance
    // to the line or the circle is a lower bound of either. Their long-double round-off (the
    // snapping of a direction included) lies orders of magnitude below NearRelSlack of the sizes
    // involved, and so does the double round-off here and of the inputs' rounding; a short
    // line's direction, though, rounds by the ends' sizes over its length.
    const double limit = static_cast<double>(Limit);
    const auto beyond = [&](double Distance, double Sizes) {
        return Distance - NearErr(M, Sizes, limit) > limit;
    };
    // Where the foot surely lies off the segment, only the end point's distance counts.
    const auto beyondEnd = [&] { return SurelyNotNearerPoint(M, S.B, Limit); };
    if (S.Straight) {
        const OsyD d{S.DB.x - S.DA.x, S.DB.y - S.DA.y};
        const OsyD q{M.P.x - S.DA.x, M.P.y - S.DA.y};
        const double ends = 4 * S.DSize;
        // DirAngle gives no direction to ends within Epsilon: ProjectToLine then measures
        // along +X, not from the line.
        if (!(std::max(std::fabs(d.x), std::fabs(d.y)) >
              2 * static_cast<double>(Epsilon) + NearRelSlack * ends)) {
            return false;
        }
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        const double qa = std::fabs(q.x) + std::fabs(q.y);
        // The same bound holds for the foot's place along the line.
        const double sizes = ends * (1 + (qa + len) / len) + qa +
                             (std::fabs(d.x * q.y) + std::fabs(d.y * q.x)) / len;
        if (beyond(std::fabs(d.x * q.y - d.y * q.x) / len, sizes)) {
            return true;
        }
        const double t = (d.x * q.x + d.y * q.y) / len;
        const double slack = 2 * static_cast<double>(Epsilon) + NearErr(M, sizes, 0);
        return (t < -slack || t - len > slack) && beyondEnd();
    }
    const TArcGeom& g = S.Arc();
    const OsyD c{static_cast<double>(g.C.x), static_cast<double>(g.C.y)};
    const double r = static_cast<double>(g.R);
    const OsyD q{M.P.x - c.x, M.P.y - c.y};
    if (beyond(std::fabs(std::sqrt(q.x * q.x + q.y * q.y) - r),
               std::fabs(c.x) + std::fabs(c.y) + r + std::fabs(q.x) + std::fabs(q.y))) {
        return true;
    }
    return SurelyOutsideSweep(M, c, g, S.Alfa) && beyondEnd();
}

bool SurelyNotNearerPoint(const TBoundedPointD& M, const Osy& P, Extended Limit) {
    const double limit = static_cast<double>(Limit);
    const OsyD p{static_cast<double>(P.x), static_cast<double>(P.y)};
    const OsyD q{M.P.x - p.x, M.P.y - p.y};
    const double sizes = std::fabs(p.x) + std::fabs(p.y) + std::fabs(M.P.x) + std::fabs(M.P.y);
    return std::sqrt(q.x * q.x + q.y * q.y) - NearErr(M, sizes, limit) > limit;
}

int IntersectLineLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Osy& I1,
                      Osy& I2) {
    return LineLine(P1, P2, P3, P4, TPath::Fast, I1, I2);
}

int IntersectCrossingLines(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Osy& I1,
                           Osy& I2) {
    return LineLine(P1, P2, P3, P4, TPath::Plain, I1, I2);
}

int IntersectLineArc(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     Osy& I1, Osy& I2) {
    return LineArc(TSegment(P1, P2, 0), TSegment(P3, P4, Alfa), TPath::Fast, I1, I2);
}

int IntersectArcLine(const Osy& P1, const Osy& P2, const Osy& P3, const Osy& P4, Extended Alfa,
                     Osy& I1, Osy& I2) {
    return ArcLine(TSegment(P1, P2, 0), TSegment(P3, P4, Alfa), TPath::Fast, I1, I2);
}

int IntersectArcArc(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                    Extended Alfa2, Osy& I1, Osy& I2) {
    return ArcArc(TSegment(P1, P2, Alfa1), TSegment(P3, P4, Alfa2), TPath::Fast, I1, I2);
}

int IntersectSegments(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3, const Osy& P4,
                      Extended Alfa2, Osy& I1, Osy& I2) {
    if (IsStraight(Alfa1) && IsStraight(Alfa2)) {
        return LineLine(P1, P2, P3, P4, TPath::Fast, I1, I2);
    }
    return Segments(TSegment(P1, P2, Alfa1), TSegment(P3, P4, Alfa2), TPath::Fast, I1, I2);
}

int IntersectSegments(const TSegment& S1, const TSegment& S2, Osy& I1, Osy& I2) {
    return Segments(S1, S2, TPath::Fast, I1, I2);
}

bool MeetOnlyAtCommonEnd(const TSegment& S1, const TSegment& S2, Osy& Common) {
    if (!S1.Straight || !S2.Straight) {
        return false;
    }
    const Osy& P1 = S1.A;
    const Osy& P2 = S1.B;
    const Osy& P3 = S2.A;
    const Osy& P4 = S2.B;
    // Equal points are equal in double too; that comparison is the cheaper one.
    const auto equal = [](const OsyD& ad, const Osy& a, const OsyD& bd, const Osy& b) {
        return ad.x == bd.x && ad.y == bd.y && a == b;
    };
    const bool endOnStart = equal(S1.DB, P2, S2.DA, P3);
    const bool startOnEnd = equal(S2.DB, P4, S1.DA, P1);
    const bool starts = equal(S1.DA, P1, S2.DA, P3);
    if (!endOnStart && !startOnEnd && !starts && !equal(S1.DB, P2, S2.DB, P4)) {
        return false;
    }
    // Within this reach the round-off of the frame and of the polar point stays far below
    // CommonEndSlack; NaN and infinite coordinates fail it.
    constexpr Extended Reach = 1e6L;
    for (const Osy* p : {&P1, &P2, &P3, &P4}) {
        if (!(std::fabs(p->x) <= Reach && std::fabs(p->y) <= Reach)) {
            return false;
        }
    }
    // Joined, the rules take the joint at once, unless segment 2 runs back over segment 1.
    if (endOnStart || (startOnEnd && !SamePoint(P2, P3))) {
        if (!DirectionsApart(Vec(P1, P2), Vec(P4, P3))) {
            return false;
        }
        Common = endOnStart ? P2 : P1;
        return true;
    }
    if (!starts && !(P2 == P4)) {
        return false;
    }
    // Segment 2's far end clearly off segment 1's line: the frame test takes the crossing of
    // the two lines, which is the common point (no overlap).
    const Osy d = Vec(P1, P2);
    if (NoDirection(d)) {
        return false;
    }
    if (ClearSide(P1, d, std::sqrt(Dot(d, d)), starts ? P4 : P3) == 0) {
        return false;
    }
    Common = starts ? P1 : P2;
    return true;
}

int CrossingsAtMost(const TSegment& S1, const TSegment& S2) {
    if (S1.Straight || S2.Straight) {
        return 2;
    }
    if (ReachApart(S1, S2)) {
        return 0;
    }
    if (const std::optional<int> told = CrossingsOfCircles(S1, S2)) {
        return *told;
    }
    switch (CirclesOf(S1.Arc(), S2.Arc(), Dist(S1.Arc().C, S2.Arc().C))) {
    case TCircles::Apart:
        return 0;
    case TCircles::TouchOutside:
    case TCircles::TouchInside1:
    case TCircles::TouchInside2:
        return 1;
    case TCircles::Same:
    case TCircles::Cross:
        break;
    }
    return 2;
}

bool NeighboursMeetOnlyAtJoint(const TSegment& S1, const TSegment& S2) {
    // A NaN fails the comparison, an infinite joint the range test of the vectors below.
    if (!(S1.B.x == S2.A.x && S1.B.y == S2.A.y) || !std::isfinite(S1.DB.x) ||
        !std::isfinite(S1.DB.y)) {
        return false;
    }
    if (S1.Straight && S2.Straight) {
        // The rules take the joint unless segment 2 runs back over segment 1: the directions
        // both towards the joint compared.
        const std::optional<TJointVectorsD> v = JointVectorsD(S1.A, S1.B, S2.B, S2.A);
        return v && (SurelyObtuseD(v->First, v->Second) || SurelyClockwiseD(v->First, v->Second) ||
                     SurelyClockwiseD(v->Second, v->First));
    }
    if (!S1.Straight && !S2.Straight) {
        return false;
    }
    // The line and the arc as the line-arc rules name them: the line P1->P2, the arc P3->P4,
    // joined at the line's end and the arc's start, or the other way round. Joined the other
    // way, the rules first ask whether the line's end also lies on the arc's start.
    const bool lineFirst = S1.Straight;
    const TSegment& line = lineFirst ? S1 : S2;
    const TSegment& arc = lineFirst ? S2 : S1;
    if (!lineFirst && SamePoint(line.B, arc.A)) {
        return false;
    }
    const Extended turn = lineFirst ? -arc.Alfa / 2 : arc.Alfa / 2;
    if (!(std::fabs(turn) < Pi)) {
        return false;
    }
    const std::optional<TJointVectorsD> v = JointVectorsD(line.A, line.B, arc.B, arc.A);
    if (!v) {
        return false;
    }
    const OsyD& d = v->First;
    const OsyD& t = v->Second;
    // The sector of the second meetings runs from the chord towards the tangent. The line
    // clearly on the chord's other side needs no tangent.
    const bool counterClockwise = turn > 0;
    if (counterClockwise ? SurelyClockwiseD(t, d) : SurelyClockwiseD(d, t)) {
        return true;
    }
    // The tangent as the joint test turns it; its own memo, for the few half angles of a
    // polyline's arcs.
    thread_local TSinCosMemo<double, 4> memo;
    double sd = 0;
    double cd = 0;
    memo.Of(static_cast<double>(turn), sd, cd);
    const OsyD u = TurnedBy(t, sd, cd);
    return counterClockwise ? SurelyClockwiseD(d, u) : SurelyClockwiseD(u, d);
}

int IntersectSegmentsPlain(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3,
                           const Osy& P4, Extended Alfa2, Osy& I1, Osy& I2) {
    return Segments(TSegment(P1, P2, Alfa1), TSegment(P3, P4, Alfa2), TPath::Plain, I1, I2);
}
