// Whether points lie within a distance of a polyline, as TEnPline::DistPoint measures it, for
// many points: the centre lines ask it of every vertex against both walls of a thin passage, the
// offset fills of every piece of an offset against its sources.
#pragma once

#include "model/Entity.h"
#include "model/Intersect.h"
#include "model/SegIndex.h"
#include "model/Types.h"

#include <cstddef>
#include <optional>
#include <vector>

class TPlineReach {
public:
    // The limit is Radius; the polyline Of must stay unchanged while it is asked.
    TPlineReach(Adresa Of, Extended Radius);

    // !(DistPoint(Of, P) > Limit), exactly.
    bool Within(const Osy& P) const;
    // DistPoint(Of, P) < Limit, exactly.
    bool Nearer(const Osy& P) const;

private:
    // What a segment tells of P: Near, it lies well within the limit (both answers true); Far,
    // beyond it; Open, neither.
    enum class TSettled { Near, Far, Open };
    TSettled SegmentSettles(const Osy& P, const TSegment& S) const;
    // Both answers when the segments settle them: true when one is Near, false when all are Far
    // (DistPoint answers one of their distances); otherwise only DistPoint itself can tell.
    std::optional<bool> Settle(const Osy& P) const;

    Adresa Pline;
    Extended Limit;
    Extended Sure;
    std::vector<TSegment> Segs;
    std::optional<TBoxIndex> Index;
    mutable std::vector<std::size_t> Near;
};
