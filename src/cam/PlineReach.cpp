#include "cam/PlineReach.h"

#include "model/Geom.h"
#include "model/UniPline.h"

namespace {

// Absolute slack for the round-off of the distances themselves (sub-nanometre here).
constexpr Extended DistRoundOff = 1e-12L;

} // namespace

// DistPoint lets a later segment win a tie within Epsilon, so its answer may exceed the
// nearest segment's distance by Epsilon once per segment (twice that covers the round-off of the
// tie test); a closed outline's start, which DistSegment measures as the first segment's end,
// may lie Epsilon off its last point. A segment nearer than Reach by more than that settles the
// answer. Segments are found near P through their slack boxes, which hold every point of them.
TPlineReach::TPlineReach(Adresa Of, Extended Limit)
    : Pline(Of), Reach(Limit),
      Sure(Limit - 2 * Epsilon * static_cast<Extended>(AsPline(Of)->V.size() + 1) - Epsilon -
           DistRoundOff) {
    if (AsPline(Of)->V.size() >= IndexMinSegments) {
        Index = SegmentIndex(*AsPline(Of));
    }
}

bool TPlineReach::Within(const Osy& P) const {
    const TPlineRec& p = *AsPline(Pline);
    if (Index) {
        Index->Query({{P.x - Reach, P.y - Reach}, {P.x + Reach, P.y + Reach}}, Near);
        for (const std::size_t k : Near) {
            if (TEnPline::DistSegment(p, static_cast<TSegRef>(k), P) <= Sure) {
                return true;
            }
        }
    }
    TSegRef s = 0;
    return !(TEnPline::DistPoint(Pline, P, s) > Reach);
}
