#include "formats/UniBezier.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The arc fitted through the half-length point is made this much flatter: a circular piece of
// the curve then fits as one arc only when its shortfall stays within the fit tolerance.
constexpr Extended ArcFlattening = 0.95L;

// Deepest halving of a fit, counted from the curve handed in (a piece of 1/16384 of it), and
// of one fine approximation. Halving alone ends on any finite tolerance only once the pieces
// fall below Epsilon, which for a zero tolerance means billions of pieces; at this depth a
// piece is taken as it is.
constexpr int MaxFitHalvings = 14;
constexpr int MaxFlattenHalvings = 24;

constexpr const char* NonFiniteCurveErr = "Err:Bezier curve with non-finite values skipped";

struct TCubic {
    Osy P0, P1, P2, P3;
};

Osy Mid(const Osy& A, const Osy& B) {
    return {(A.x + B.x) / 2, (A.y + B.y) / 2};
}

// De Casteljau at t = 1/2.
std::array<TCubic, 2> Halve(const TCubic& c) {
    const Osy l1 = Mid(c.P0, c.P1);
    const Osy m = Mid(c.P1, c.P2);
    const Osy r2 = Mid(c.P2, c.P3);
    const Osy l2 = Mid(l1, m);
    const Osy r1 = Mid(m, r2);
    const Osy q = Mid(l2, r1);
    return {TCubic{c.P0, l1, l2, q}, TCubic{q, r1, r2, c.P3}};
}

// Heron's formula; a triangle flatter or smaller than Epsilon has no area.
Extended TriangleArea(const Osy& A, const Osy& B, const Osy& C) {
    const Extended a = Dist(B, C);
    const Extended b = Dist(A, C);
    const Extended c = Dist(A, B);
    const Extended s = (a + b + c) / 2;
    if (s - a < Epsilon || s - b < Epsilon || s - c < Epsilon || std::fabs(s) < Epsilon) {
        return 0;
    }
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

template <class Accept>
void Flatten(const TCubic& c, Extended Tol, int Depth, Accept& accept) {
    const Extended area = TriangleArea(c.P0, c.P1, c.P2) + TriangleArea(c.P0, c.P2, c.P3);
    if (area > Tol && Depth < MaxFlattenHalvings) {
        const std::array<TCubic, 2> h = Halve(c);
        Flatten(h[0], Tol, Depth + 1, accept);
        Flatten(h[1], Tol, Depth + 1, accept);
        return;
    }
    accept(c.P3);
}

// A produced piece ends at P: it joins the build and the box.
void AcceptPiece(const Osy& P, Extended Alfa) {
    UniBezier::UpdateEpsBox(P);
    PlineAddVertex(P, Glob.InputFiltr, Alfa);
    TMainVars.EpsLastPoint = P;
}

// The fine approximation of the piece, built beside the build buffer: its points are filtered
// with Epsilon as a build would, so a curve that stays on P0 gives a point record.
Adresa FineRecord(const TCubic& c, Extended FineTol) {
    std::vector<TVertex> vertices;
    Osy last = c.P0;
    auto accept = [&](const Osy& P) {
        UniBezier::UpdateEpsBox(P);
        TMainVars.EpsLastPoint = P;
        if (!SamePoint(last, P)) {
            vertices.push_back({0, P});
            last = P;
        }
    };
    Flatten(c, FineTol, 0, accept);
    if (vertices.empty()) {
        return EntNewPoint(0, c.P0);
    }
    return EntNewPline(0, c.P0, std::move(vertices));
}

// Owns a fine approximation for the duration of one fit test.
class TFineApprox {
public:
    TFineApprox(const TCubic& c, Extended FineTol) : First(FineRecord(c, FineTol)), Last(First) {}
    ~TFineApprox() { ListFree(First, Last); }
    TFineApprox(const TFineApprox&) = delete;
    TFineApprox& operator=(const TFineApprox&) = delete;

    bool Empty() const { return First->Kind != ekPline; }
    Adresa Rec() const { return First; }
    // Whether every point lies within Tol of the candidate; stops at the first that does not.
    template <class D>
    bool AllWithin(Extended Tol, D distance) const {
        const TPlineRec& p = *AsPline(First);
        if (distance(p.Start) > Tol) {
            return false;
        }
        return std::all_of(p.V.begin(), p.V.end(),
                           [&](const TVertex& v) { return distance(v.P) <= Tol; });
    }

private:
    Adresa First;
    Adresa Last;
};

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

bool LiesRight(const Osy& P, const Osy& A, const Osy& B) {
    return (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x) < 0;
}

void ToLines(const TCubic& c, Extended FitTol, Extended FineTol, int Depth) {
    bool fits = false;
    {
        const TFineApprox t(c, FineTol);
        if (t.Empty()) {
            return;
        }
        fits = t.AllWithin(FitTol, TChordDistance(c.P0, c.P3));
    }
    if (fits || Depth >= MaxFitHalvings) {
        AcceptPiece(c.P3, 0);
        return;
    }
    const std::array<TCubic, 2> h = Halve(c);
    ToLines(h[0], FitTol, FineTol, Depth + 1);
    ToLines(h[1], FitTol, FineTol, Depth + 1);
}

// Included angle of the arc from P0 to P3 fitted through H, or nothing when the piece is too
// short or too straight for an arc.
bool FittedArcAngle(const Osy& P0, const Osy& H, const Osy& P3, Extended& Theta) {
    const Extended c = Dist(P0, P3);
    const Extended a = Dist(P0, H);
    const Extended b = Dist(H, P3);
    if (c < Epsilon || a < Epsilon || b < Epsilon || a + b - c < Epsilon) {
        return false;
    }
    // The angle at P0 between the chord and the way to H is a quarter of the sweep of the arc
    // whose midpoint is H.
    const Extended alfa = std::acos(std::clamp((a * a + c * c - b * b) / (2 * a * c), -1.0L, 1.0L));
    Theta = 4 * alfa * ArcFlattening;
    if (!LiesRight(H, P0, P3)) {
        Theta = -Theta;
    }
    return true;
}

void ToArcs(const TCubic& c, Extended FitTol, Extended FineTol, int Depth) {
    Extended theta = 0;
    bool arc = false;
    bool fits = false;
    {
        const TFineApprox t(c, FineTol);
        if (t.Empty()) {
            return;
        }
        arc = FittedArcAngle(c.P0, TEnPline::HalfPoint(t.Rec()), c.P3, theta);
        fits = arc && t.AllWithin(FitTol, TCircleDistance(c.P0, c.P3, theta));
    }
    if (!arc) {
        UniBezier::UpdateEpsBox(c.P3);
        ToLines(c, FitTol, FineTol, Depth);
        TMainVars.EpsLastPoint = c.P3;
        return;
    }
    if (fits) {
        AcceptPiece(c.P3, theta);
        return;
    }
    if (Depth >= MaxFitHalvings) {
        AcceptPiece(c.P3, 0);
        return;
    }
    const std::array<TCubic, 2> h = Halve(c);
    ToArcs(h[0], FitTol, FineTol, Depth + 1);
    ToArcs(h[1], FitTol, FineTol, Depth + 1);
}

bool Finite(const Osy& P) {
    return std::isfinite(P.x) && std::isfinite(P.y);
}

// The halving would never end on a curve or tolerance that is not a finite number.
bool Usable(const TCubic& c, Extended Tol1, Extended Tol2) {
    if (Finite(c.P0) && Finite(c.P1) && Finite(c.P2) && Finite(c.P3) && std::isfinite(Tol1) &&
        std::isfinite(Tol2)) {
        return true;
    }
    LogAdd(NonFiniteCurveErr);
    return false;
}

} // namespace

namespace UniBezier {

void BezierToArcs(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended FitTol,
                  Extended FineTol) {
    const TCubic c{P0, P1, P2, P3};
    if (Usable(c, FitTol, FineTol)) {
        ToArcs(c, FitTol, FineTol, 0);
    }
}

void BezierToLines(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended FitTol,
                   Extended FineTol) {
    const TCubic c{P0, P1, P2, P3};
    if (Usable(c, FitTol, FineTol)) {
        ToLines(c, FitTol, FineTol, 0);
    }
}

void BezierFlatten(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended Tol) {
    const TCubic c{P0, P1, P2, P3};
    if (!Usable(c, Tol, Tol)) {
        return;
    }
    auto accept = [](const Osy& P) { AcceptPiece(P, 0); };
    Flatten(c, Tol, 0, accept);
}

Adresa BezierToTempPline(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3,
                         Extended FineTol) {
    const TCubic c{P0, P1, P2, P3};
    if (!Usable(c, FineTol, FineTol)) {
        return EntNewPoint(0, P0);
    }
    return FineRecord(c, FineTol);
}

void UpdateEpsBox(const Osy& P) {
    TEpsBox& box = TMainVars.EpsBox;
    box.Min = {std::min(box.Min.x, P.x), std::min(box.Min.y, P.y)};
    box.Max = {std::max(box.Max.x, P.x), std::max(box.Max.y, P.y)};
}

} // namespace UniBezier
