#include "model/SegNear.h"

#include "model/Geom.h"

#include <algorithm>

namespace {

// Relative round-off allowed for: far above that of double (about 1e-16) and far below any
// distance the geometry's tolerances tell apart.
constexpr double NearRelSlack = 1e-12;

} // namespace

TNearTree::TNearTree(const std::vector<TBoxXY>& Boxes) {
    if (Boxes.empty() || Boxes.size() > std::size_t{0xffffffffU}) {
        return;
    }
    std::vector<TBox> level;
    level.reserve(Boxes.size());
    for (const TBoxXY& b : Boxes) {
        level.push_back({static_cast<double>(b.Min.x), static_cast<double>(b.Min.y),
                         static_cast<double>(b.Max.x), static_cast<double>(b.Max.y)});
    }
    Levels.push_back(std::move(level));
    while (Levels.back().size() > 1 && Levels.size() < MaxDepth) {
        const std::vector<TBox>& below = Levels.back();
        std::vector<TBox> up;
        up.reserve((below.size() + Fan - 1) / Fan);
        for (std::size_t i = 0; i < below.size(); i += Fan) {
            TBox u = below[i];
            for (std::size_t c = i + 1; c < std::min(i + Fan, below.size()); ++c) {
                u = {std::min(u.X0, below[c].X0), std::min(u.Y0, below[c].Y0),
                     std::max(u.X1, below[c].X1), std::max(u.Y1, below[c].Y1)};
            }
            up.push_back(u);
        }
        Levels.push_back(std::move(up));
    }
    if (Levels.back().size() > 1) {
        Levels.clear(); // too many boxes for the depth: no tree (never for a polyline)
    }
}

double TNearTree::Margin(double px, double py, Extended Limit) {
    return Epsilon + NearRelSlack * (std::fabs(px) + std::fabs(py) + std::fabs(Limit));
}
