#include "model/SegIndex.h"

#include "model/Geom.h"

#include <algorithm>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>

namespace {

// How many times the intersection routines' slack a segment's box is widened by: a margin for
// the round-off of the box itself.
constexpr Extended BoxSlackFactor = 4;

bool Finite(const Osy& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

bool BoxesTouch(const TBoxXY& a, const TBoxXY& b, Extended Tol) {
    return a.Min.x <= b.Max.x + Tol && b.Min.x <= a.Max.x + Tol && a.Min.y <= b.Max.y + Tol &&
           b.Min.y <= a.Max.y + Tol;
}

std::optional<TBoxXY> SegSlackBox(const Osy& A, const Osy& B, Extended Alfa) {
    Osy lo{std::min(A.x, B.x), std::min(A.y, B.y)};
    Osy hi{std::max(A.x, B.x), std::max(A.y, B.y)};
    Extended slack = BoxSlackFactor * Epsilon;
    if (!IsStraight(Alfa)) {
        Osy c;
        Extended r = 0;
        ArcCenter(A, B, Alfa, c, r);
        ArcEnvelope(A, B, Alfa, lo, hi);
        slack *= 1 + r;
    }
    if (!Finite(lo) || !Finite(hi) || !std::isfinite(slack)) {
        return std::nullopt;
    }
    return TBoxXY{{lo.x - slack, lo.y - slack}, {hi.x + slack, hi.y + slack}};
}

std::optional<TBoxXY> SegSlackBoxOf(const TPlineRec& p, std::size_t k) {
    return SegSlackBox(k == 0 ? p.Start : p.V[k - 1].P, p.V[k].P, p.V[k].Angle);
}

TBoxIndex::TBox TBoxIndex::ToBox(const TBoxXY& b) {
    return TBox{TPoint{b.Min.x, b.Min.y}, TPoint{b.Max.x, b.Max.y}};
}

TBoxIndex::TBoxIndex(const std::vector<std::pair<TBoxXY, std::size_t>>& Boxes) {
    std::vector<TEntry> entries;
    entries.reserve(Boxes.size());
    bool dense = true;
    for (const auto& [box, key] : Boxes) {
        dense = dense && key == entries.size();
        entries.emplace_back(ToBox(box), key);
    }
    Tree = decltype(Tree)(entries.begin(), entries.end());
    if (dense) {
        Loaded.reserve(Boxes.size());
        for (const auto& entry : Boxes) {
            Loaded.push_back(entry.first);
        }
    }
}

const TBoxXY* TBoxIndex::BoxOf(std::size_t Key) const {
    return Key < Loaded.size() ? &Loaded[Key] : nullptr;
}

void TBoxIndex::Insert(const TBoxXY& Box, std::size_t Key) {
    Tree.insert(TEntry{ToBox(Box), Key});
}

void TBoxIndex::Remove(const TBoxXY& Box, std::size_t Key) {
    Tree.remove(TEntry{ToBox(Box), Key});
}

void TBoxIndex::Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const {
    Keys.clear();
    Tree.query(boost::geometry::index::intersects(ToBox(Box)),
               boost::make_function_output_iterator(
                   [&Keys](const TEntry& e) { Keys.push_back(e.second); }));
    std::sort(Keys.begin(), Keys.end());
}

std::optional<TBoxIndex> SegmentIndex(const TPlineRec& p) {
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    boxes.reserve(p.V.size());
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const std::optional<TBoxXY> box = SegSlackBoxOf(p, k);
        if (!box) {
            return std::nullopt;
        }
        boxes.emplace_back(*box, k);
    }
    return TBoxIndex(boxes);
}
