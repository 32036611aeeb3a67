// What the fill tests share: outlines built from points, a table entry of a named outline, and
// the distance of a point from the nearest polyline of a list.
#pragma once

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace fills {

constexpr std::uint8_t La = 1;
constexpr Extended Eps = 1e-6L;

// The closed polygon through Pts, appended to First/Last.
inline Adresa Polygon(const std::vector<Osy>& Pts, Adresa& First, Adresa& Last) {
    PlineBegin(Pts.front());
    for (std::size_t k = 1; k < Pts.size(); ++k) {
        PlineAddVertex(Pts[k], Epsilon, 0);
    }
    PlineAddVertex(Pts.front(), Epsilon, 0);
    return PlineEnd(La, First, Last);
}

struct TOutlineCase {
    std::string Name;
    std::function<void(Adresa&, Adresa&)> Make;
};

// Distance from P to the nearest polyline of the list, Skip left out.
inline Extended NearestDist(const Osy& P, Adresa First, Adresa Skip = nullptr) {
    Extended best = std::numeric_limits<Extended>::max();
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (a != Skip) {
            TSegRef s = 0;
            best = std::min(best, TEnPline::DistPoint(a, P, s));
        }
    }
    return best;
}

} // namespace fills
