// Whether points lie within a distance of a polyline, as TEnPline::DistPoint measures it, for
// many points: the centre lines ask it of every vertex against both walls of a thin passage.
#pragma once

#include "model/Entity.h"
#include "model/SegIndex.h"
#include "model/Types.h"

#include <cstddef>
#include <optional>
#include <vector>

class TPlineReach {
public:
    // The polyline Of must stay unchanged while it is asked.
    TPlineReach(Adresa Of, Extended Limit);

    // The answer of !(DistPoint(Pline, P) > Reach), exactly. A segment whose distance lies
    // below Reach by more than DistPoint's choice among equally near segments can add settles
    // it without walking the whole polyline; only the other points are measured in full.
    bool Within(const Osy& P) const;

private:
    Adresa Pline;
    Extended Reach;
    Extended Sure;
    std::optional<TBoxIndex> Index;
    mutable std::vector<std::size_t> Near;
};
