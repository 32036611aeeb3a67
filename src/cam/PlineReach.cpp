#include "cam/PlineReach.h"

#include "model/Geom.h"
#include "model/UniPline.h"

namespace {

// Absolute slack for the round-off of the distances themselves (sub-nanometre here).
constexpr Extended DistRoundOff = 1e-12L;

TNearness NearnessOf(const Osy& P, const TSegment& S, Extended Limit) {
    return S.Straight ? LineNearness(P, S.A, S.B, Limit) : ArcNearness(P, S, Limit);
}

} // namespace

// DistPoint lets a later segment win a tie within Epsilon, so its answer may exceed the
// nearest segment's distance by Epsilon once per segment (twice that covers the round-off of the
// tie test). A segment nearer than the limit by more than that settles the answer; so do all
// segments lying beyond it (DistPoint answers one of their distances). Segments are found near P
// through their slack boxes, which hold every point of them.
TPlineReach::TPlineReach(Adresa Of, Extended Radius)
    : Pline(Of), Limit(Radius),
      Sure(Radius - 2 * Epsilon * static_cast<Extended>(AsPline(Of)->V.size() + 1) - DistRoundOff),
      Segs(SegmentsOf(*AsPline(Of))) {
    if (Segs.size() >= IndexMinSegments) {
        Index = SegmentIndex(Segs);
    }
}

bool TPlineReach::Within(const Osy& P) const {
    if (const std::optional<bool> settled = Settle(P)) {
        return *settled;
    }
    TSegRef s = 0;
    return !(TEnPline::DistPoint(Pline, P, s) > Limit);
}

bool TPlineReach::Nearer(const Osy& P) const {
    if (const std::optional<bool> settled = Settle(P)) {
        return *settled;
    }
    TSegRef s = 0;
    return TEnPline::DistPoint(Pline, P, s) < Limit;
}

// DistPoint's distance of a segment is to its nearest point within it, else to its end point.
TPlineReach::TSettled TPlineReach::SegmentSettles(const Osy& P, const TSegment& S) const {
    switch (NearnessOf(P, S, Limit + DistRoundOff)) {
    case TNearness::Outside: {
        const Extended d = Dist(S.B, P);
        return d <= Sure ? TSettled::Near : d > Limit ? TSettled::Far : TSettled::Open;
    }
    case TNearness::Farther:
        return TSettled::Far;
    case TNearness::Nearer:
    case TNearness::Unclear:
        break;
    }
    return NearnessOf(P, S, Sure) == TNearness::Nearer ? TSettled::Near : TSettled::Open;
}

std::optional<bool> TPlineReach::Settle(const Osy& P) const {
    const TPlineRec& p = *AsPline(Pline);
    if (Segs.empty()) {
        return std::nullopt;
    }
    // An open polyline's start counts as a distance of its own.
    bool far = (p.DirFlags & DirClosed) != 0 || Dist(p.Start, P) > Limit;
    const auto settles = [&](const TSegment& s) {
        const TSettled t = SegmentSettles(P, s);
        far = far && t == TSettled::Far;
        return t == TSettled::Near;
    };
    // Segments whose boxes lie apart from this square lie beyond the limit.
    const Extended reach = Limit + DistRoundOff;
    const TBoxXY square{{P.x - reach, P.y - reach}, {P.x + reach, P.y + reach}};
    if (Index) {
        Index->Query(square, Near);
        for (const std::size_t k : Near) {
            if (settles(Segs[k])) {
                return true;
            }
        }
    } else {
        // A segment's reach box holds it; one apart from the square is far, without the
        // projections.
        for (const TSegment& s : Segs) {
            if (!ReachApart(s, square.Min, square.Max) && settles(s)) {
                return true;
            }
        }
    }
    return far ? std::optional<bool>(false) : std::nullopt;
}
