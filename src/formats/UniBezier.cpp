#include "formats/UniBezier.h"

#include "formats/UniBezierParts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

using UniBezierParts::AcceptPiece;
using UniBezierParts::FittedArcAngle;
using UniBezierParts::Halve;
using UniBezierParts::MaxFitHalvings;
using UniBezierParts::MaxFlattenHalvings;
using UniBezierParts::TChordDistance;
using UniBezierParts::TCircleDistance;
using UniBezierParts::TCubic;

// The arc fitted through the half-length point is made this much flatter: a circular piece of
// the curve then fits as one arc only when its shortfall stays within the fit tolerance.
constexpr Extended ArcFlattening = 0.95L;

bool LiesRight(const Osy& P, const Osy& A, const Osy& B) {
    return (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x) < 0;
}

// Moves each corner of the box out to Min's and Max's coordinates where they lie beyond it.
void Widen(TEpsBox& box, const Osy& Min, const Osy& Max) {
    box.Min = {std::min(box.Min.x, Min.x), std::min(box.Min.y, Min.y)};
    box.Max = {std::max(box.Max.x, Max.x), std::max(box.Max.y, Max.y)};
}

constexpr const char* NonFiniteCurveErr = "Err:Bezier curve with non-finite values skipped";

// Heron's formula on the side lengths; a triangle flatter or smaller than Epsilon has no area.
Extended HeronArea(Extended a, Extended b, Extended c) {
    const Extended s = (a + b + c) / 2;
    if (s - a < Epsilon || s - b < Epsilon || s - c < Epsilon || std::fabs(s) < Epsilon) {
        return 0;
    }
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

// The areas of the triangles P0 P1 P2 and P0 P2 P3, which share the diagonal P0 P2.
Extended ControlArea(const TCubic& c) {
    const Extended diagonal = Dist(c.P0, c.P2);
    return HeronArea(Dist(c.P1, c.P2), diagonal, Dist(c.P0, c.P1)) +
           HeronArea(Dist(c.P2, c.P3), Dist(c.P0, c.P3), diagonal);
}

// Hands each flat piece's end point to accept, with its halving depth and whether it was cut
// at the depth limit rather than found flat.
template <class Accept>
void Flatten(const TCubic& c, Extended Tol, int Depth, Accept& accept) {
    const Extended area = ControlArea(c);
    const bool flat = !(area > Tol);
    if (!flat && Depth < MaxFlattenHalvings) {
        const std::array<TCubic, 2> h = Halve(c);
        Flatten(h[0], Tol, Depth + 1, accept);
        Flatten(h[1], Tol, Depth + 1, accept);
        return;
    }
    accept(c.P3, Depth, !flat);
}

// The fine approximation of the piece, built beside the build buffer: its points are filtered
// with Epsilon as a build would, so a curve that stays on P0 gives a point record.
Adresa FineRecord(const TCubic& c, Extended FineTol) {
    std::vector<TVertex> vertices;
    Osy last = c.P0;
    auto accept = [&](const Osy& P, int, bool) {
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

// Where a piece lies along the curve handed in, in fixed point: the whole curve is 2^62, so
// every halving a fit and its fine approximations can make divides it exactly.
constexpr std::uint64_t WholeCurve = std::uint64_t{1} << 62;
static_assert(MaxFitHalvings + MaxFlattenHalvings < 62);

struct TSpan {
    std::uint64_t Start = 0;
    std::uint64_t End = WholeCurve;
    int Depth = 0; // halvings from the curve handed in

    std::array<TSpan, 2> Halves() const {
        const std::uint64_t mid = Start + (End - Start) / 2;
        return {TSpan{Start, mid, Depth + 1}, TSpan{mid, End, Depth + 1}};
    }
};

// The end point of one flat piece of a fine approximation, and what a build of the whole
// approximation makes of it: whether it is kept (not within Epsilon of the point kept before)
// and, if so, the length of the segment to it.
struct TFinePoint {
    Osy P;
    Extended Step = 0;
    std::uint64_t End = 0; // where the flat piece ends along the curve
    int Depth = 0;         // halvings from the curve handed in
    bool Cut = false;      // taken at the depth limit, not flat
    bool Kept = false;
};

// Fine points in order, from Start along the curve; Opening when they begin their
// approximation (else the point before them is its own).
struct TFine {
    std::span<const TFinePoint> Points;
    std::uint64_t Start = 0;
    bool Opening = true;
};

// One conversion of a curve, into Out. Every piece is measured on a fine approximation of its own,
// as if flattened afresh; but halving a piece gives bitwise the pieces its fine approximation was
// halved into, so a piece reuses the fine points of the piece it was halved from. It is flattened
// afresh only where those differ from its own: where a flat piece reaches across its ends, or where
// one was cut at a depth limit that lies deeper for the smaller piece.
class TFit {
public:
    TFit(Extended Fit, Extended Fine, UniBezier::TBezierJob& Job)
        : FitTol(Fit), FineTol(Fine), Out(Job) {}

    void ToLines(const TCubic& c, const TSpan& s, const TFine& Outer) {
        std::vector<TFinePoint> own;
        const TFine fine = FineOf(c, s, Outer, own);
        if (!Keep(c, fine)) {
            return;
        }
        if (AllWithin(c.P0, TChordDistance(c.P0, c.P3)) || s.Depth >= MaxFitHalvings) {
            Accept(c.P3, 0);
            return;
        }
        EachHalf(c, s, fine, &TFit::ToLines);
    }

    void ToArcs(const TCubic& c, const TSpan& s, const TFine& Outer) {
        std::vector<TFinePoint> own;
        const TFine fine = FineOf(c, s, Outer, own);
        if (!Keep(c, fine)) {
            return;
        }
        Extended theta = 0;
        const bool arc = FittedArcAngle(
            c.P0,
            TEnPline::PathHalfPoint(c.P0, KeptPath, [&](std::size_t k) { return KeptSteps[k]; }),
            c.P3, theta);
        if (!arc) {
            Widen(Out.Box, c.P3, c.P3);
            ToLines(c, s, fine);
            Out.LastPoint = c.P3;
            return;
        }
        if (AllWithin(c.P0, TCircleDistance(c.P0, c.P3, theta))) {
            Accept(c.P3, theta);
            return;
        }
        if (s.Depth >= MaxFitHalvings) {
            Accept(c.P3, 0);
            return;
        }
        EachHalf(c, s, fine, &TFit::ToArcs);
    }

private:
    using TConvert = void (TFit::*)(const TCubic&, const TSpan&, const TFine&);

    // Converts the piece's halves, the first completely before the second.
    void EachHalf(const TCubic& c, const TSpan& s, const TFine& fine, TConvert convert) {
        const std::array<TCubic, 2> h = Halve(c);
        const std::array<TSpan, 2> hs = s.Halves();
        (this->*convert)(h[0], hs[0], fine);
        (this->*convert)(h[1], hs[1], fine);
    }

    // The piece's fine points: Outer's within s, or else its own, flattened into Own.
    TFine FineOf(const TCubic& c, const TSpan& s, const TFine& Outer,
                 std::vector<TFinePoint>& Own) {
        const std::span<const TFinePoint> pts = Outer.Points;
        const auto lo = std::partition_point(pts.begin(), pts.end(),
                                             [&](const TFinePoint& p) { return p.End <= s.Start; });
        const auto hi = std::partition_point(lo, pts.end(),
                                             [&](const TFinePoint& p) { return p.End <= s.End; });
        const bool startsOnPoint =
            lo == pts.begin() ? Outer.Start == s.Start : (lo - 1)->End == s.Start;
        const bool endsOnPoint = hi != lo && (hi - 1)->End == s.End;
        const bool cutShort = std::any_of(lo, hi, [&](const TFinePoint& p) {
            return p.Cut && p.Depth < s.Depth + MaxFlattenHalvings;
        });
        if (startsOnPoint && endsOnPoint && !cutShort) {
            return {std::span<const TFinePoint>(lo, hi), s.Start,
                    Outer.Opening && lo == pts.begin()};
        }
        std::uint64_t end = s.Start;
        Osy last = c.P0;
        TEpsBox box;
        auto accept = [&](const Osy& P, int Depth, bool Cut) {
            const int depth = s.Depth + Depth;
            end += WholeCurve >> depth;
            Widen(box, P, P);
            const bool kept = !SamePoint(last, P);
            Own.push_back({P, kept ? Dist(last, P) : 0, end, depth, Cut, kept});
            last = kept ? P : last;
        };
        Flatten(c, FineTol, 0, accept);
        // The points' box goes into the curve's at once, which gives what widening it point by
        // point would.
        Widen(Out.Box, box.Min, box.Max);
        return {Own, s.Start, true};
    }

    // The points a build of the piece's fine approximation would keep, into KeptPath, and their
    // segments' lengths, into KeptSteps; the approximation leaves P3 as the last point. False when
    // every point lies on P0. From the first point both keep on, the piece's build runs as the
    // whole approximation's did, so its decisions and lengths are taken over.
    bool Keep(const TCubic& c, const TFine& fine) {
        Out.LastPoint = c.P3;
        KeptPath.clear();
        KeptSteps.clear();
        bool same = fine.Opening || fine.Points.data()[-1].Kept;
        Osy last = c.P0;
        for (const TFinePoint& p : fine.Points) {
            if (same) {
                if (p.Kept) {
                    KeptPath.push_back({0, p.P});
                    KeptSteps.push_back(p.Step);
                }
            } else if (!SamePoint(last, p.P)) {
                KeptPath.push_back({0, p.P});
                KeptSteps.push_back(Dist(last, p.P));
                last = p.P;
                same = p.Kept;
            }
        }
        return !KeptPath.empty();
    }

    // Whether P0 and every kept point lie within FitTol of the candidate; stops at the first
    // that does not.
    template <class D>
    bool AllWithin(const Osy& P0, D distance) const {
        if (distance(P0) > FitTol) {
            return false;
        }
        return std::all_of(KeptPath.begin(), KeptPath.end(),
                           [&](const TVertex& v) { return distance(v.P) <= FitTol; });
    }

    // A produced piece ends at P.
    void Accept(const Osy& P, Extended Alfa) {
        Widen(Out.Box, P, P);
        Out.Pieces.push_back({Alfa, P});
        Out.LastPoint = P;
    }

    Extended FitTol;
    Extended FineTol;
    UniBezier::TBezierJob& Out;
    // Of the piece under test, reused.
    std::vector<TVertex> KeptPath;
    std::vector<Extended> KeptSteps;
};

bool Finite(const Osy& P) {
    return std::isfinite(P.x) && std::isfinite(P.y);
}

// The halving would never end on a curve or tolerance that is not a finite number.
bool FiniteCurve(const TCubic& c, Extended Tol1, Extended Tol2) {
    return Finite(c.P0) && Finite(c.P1) && Finite(c.P2) && Finite(c.P3) && std::isfinite(Tol1) &&
           std::isfinite(Tol2);
}

bool Usable(const TCubic& c, Extended Tol1, Extended Tol2) {
    if (FiniteCurve(c, Tol1, Tol2)) {
        return true;
    }
    LogAdd(NonFiniteCurveErr);
    return false;
}

// Touches nothing but the job, so any thread may run it.
void Convert(UniBezier::TBezierJob& Job, bool Arcs, Extended FitTol, Extended FineTol) {
    const TCubic c{Job.P0, Job.P1, Job.P2, Job.P3};
    Job.Usable = FiniteCurve(c, FitTol, FineTol);
    if (!Job.Usable) {
        return;
    }
    TFit fit(FitTol, FineTol, Job);
    if (Arcs) {
        fit.ToArcs(c, TSpan{}, TFine{});
    } else {
        fit.ToLines(c, TSpan{}, TFine{});
    }
}

void ConvertOne(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, bool Arcs,
                Extended FitTol, Extended FineTol) {
    UniBezier::TBezierJob job(P0, P1, P2, P3);
    Convert(job, Arcs, FitTol, FineTol);
    UniBezier::JoinBezier(job);
}

// A thread takes this many curves at a time: enough to make the taking cheap, few enough that
// the threads end together.
constexpr std::size_t CurvesPerTake = 32;

} // namespace

namespace UniBezier {

void BezierToArcs(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended FitTol,
                  Extended FineTol) {
    ConvertOne(P0, P1, P2, P3, true, FitTol, FineTol);
}

void BezierToLines(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended FitTol,
                   Extended FineTol) {
    ConvertOne(P0, P1, P2, P3, false, FitTol, FineTol);
}

void ConvertBeziers(std::span<TBezierJob> Jobs, bool Arcs, Extended FitTol, Extended FineTol) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (;;) {
            const std::size_t from = next.fetch_add(CurvesPerTake);
            if (from >= Jobs.size()) {
                return;
            }
            const std::size_t to = std::min(Jobs.size(), from + CurvesPerTake);
            for (std::size_t k = from; k < to; ++k) {
                Convert(Jobs[k], Arcs, FitTol, FineTol);
            }
        }
    };
    // This thread works too; a helper that cannot be started leaves its share to the others.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min(cores - 1, Jobs.size() / CurvesPerTake);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t k = 0; k < helpers; ++k) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }
}

void JoinBezier(const TBezierJob& Job) {
    if (!Job.Usable) {
        LogAdd(NonFiniteCurveErr);
        return;
    }
    Widen(TMainVars.EpsBox, Job.Box.Min, Job.Box.Max);
    for (const TVertex& v : Job.Pieces) {
        PlineAddVertex(v.P, Glob.InputFiltr, v.Angle);
    }
    TMainVars.EpsLastPoint = Job.LastPoint;
}

void BezierFlatten(const Osy& P0, const Osy& P1, const Osy& P2, const Osy& P3, Extended Tol) {
    const TCubic c{P0, P1, P2, P3};
    if (!Usable(c, Tol, Tol)) {
        return;
    }
    auto accept = [](const Osy& P, int, bool) { AcceptPiece(P, 0); };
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
    Widen(TMainVars.EpsBox, P, P);
}

} // namespace UniBezier

namespace UniBezierParts {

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

void AcceptPiece(const Osy& P, Extended Alfa) {
    UniBezier::UpdateEpsBox(P);
    PlineAddVertex(P, Glob.InputFiltr, Alfa);
    TMainVars.EpsLastPoint = P;
}

} // namespace UniBezierParts
