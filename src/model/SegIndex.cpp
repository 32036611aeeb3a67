#include "model/SegIndex.h"

#include "model/Geom.h"

#include <algorithm>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <limits>

namespace {

// How many times the intersection routines' slack a segment's box is widened by: a margin for
// the round-off of the box itself.
constexpr Extended BoxSlackFactor = 4;

// A long double bound rounded outwards to double, so that the coarse box holds the exact one.
double Below(Extended v) {
    const double d = static_cast<double>(v);
    return d > v ? std::nextafter(d, -std::numeric_limits<double>::infinity()) : d;
}

double Above(Extended v) {
    const double d = static_cast<double>(v);
    return d < v ? std::nextafter(d, std::numeric_limits<double>::infinity()) : d;
}

// The exact test of touching boxes, written as the R-tree's own (so that a NaN compares alike).
bool Touch(const TBoxXY& a, const TBoxXY& b) {
    return !(a.Max.x < b.Min.x || b.Max.x < a.Min.x || a.Max.y < b.Min.y || b.Max.y < a.Min.y);
}

bool Finite(const Osy& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

bool BoxesTouch(const TBoxXY& a, const TBoxXY& b, Extended Tol) {
    return a.Min.x <= b.Max.x + Tol && b.Min.x <= a.Max.x + Tol && a.Min.y <= b.Max.y + Tol &&
           b.Min.y <= a.Max.y + Tol;
}

std::optional<TBoxXY> SegSlackBox(const Osy& A, const Osy& B, Extended Alfa) {
    return SegSlackBox(TSegment(A, B, Alfa));
}

std::optional<TBoxXY> SegSlackBox(const TSegment& s) {
    Osy lo{std::min(s.A.x, s.B.x), std::min(s.A.y, s.B.y)};
    Osy hi{std::max(s.A.x, s.B.x), std::max(s.A.y, s.B.y)};
    Extended slack = BoxSlackFactor * Epsilon;
    if (!s.Straight) {
        ArcEnvelopeOf(s.A, s.B, s.Alfa, s.Arc(), lo, hi);
        slack *= 1 + s.Arc().R;
    }
    if (!Finite(lo) || !Finite(hi) || !std::isfinite(slack)) {
        return std::nullopt;
    }
    return TBoxXY{{lo.x - slack, lo.y - slack}, {hi.x + slack, hi.y + slack}};
}

std::optional<TBoxXY> SegSlackBoxOf(const TPlineRec& p, std::size_t k) {
    return SegSlackBox(k == 0 ? p.Start : p.V[k - 1].P, p.V[k].P, p.V[k].Angle);
}

TBoxIndex::TEntry TBoxIndex::ToEntry(const TBoxXY& b, std::size_t Key) {
    return {TBox{TPoint{Below(b.Min.x), Below(b.Min.y)}, TPoint{Above(b.Max.x), Above(b.Max.y)}}, b,
            Key};
}

bool TBoxIndex::TSameEntry::operator()(const TEntry& a, const TEntry& b) const {
    return a.Key == b.Key && a.Box.Min == b.Box.Min && a.Box.Max == b.Box.Max;
}

TBoxIndex::TBoxIndex(const std::vector<std::pair<TBoxXY, std::size_t>>& Boxes) {
    std::vector<TEntry> entries;
    entries.reserve(Boxes.size());
    bool dense = true;
    for (const auto& [box, key] : Boxes) {
        dense = dense && key == entries.size();
        entries.push_back(ToEntry(box, key));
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
    Tree.insert(ToEntry(Box, Key));
}

void TBoxIndex::Remove(const TBoxXY& Box, std::size_t Key) {
    Tree.remove(ToEntry(Box, Key));
}

void TBoxIndex::Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const {
    Keys.clear();
    Tree.query(boost::geometry::index::intersects(ToEntry(Box, 0).Coarse),
               boost::make_function_output_iterator([&](const TEntry& e) {
                   if (Touch(e.Box, Box)) {
                       Keys.push_back(e.Key);
                   }
               }));
    std::sort(Keys.begin(), Keys.end());
}

std::optional<TBoxIndex> SegmentIndex(const TPlineRec& p) {
    return SegmentIndex(SegmentsOf(p));
}

std::vector<TSegment> SegmentsOf(const TPlineRec& p) {
    std::vector<TSegment> segs;
    segs.reserve(p.V.size());
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        segs.emplace_back(k == 0 ? p.Start : p.V[k - 1].P, p.V[k].P, p.V[k].Angle);
    }
    return segs;
}

std::optional<TBoxIndex> SegmentIndex(const std::vector<TSegment>& Segs) {
    std::vector<std::pair<TBoxXY, std::size_t>> boxes;
    boxes.reserve(Segs.size());
    for (std::size_t k = 0; k < Segs.size(); ++k) {
        const std::optional<TBoxXY> box = SegSlackBox(Segs[k]);
        if (!box) {
            return std::nullopt;
        }
        boxes.emplace_back(*box, k);
    }
    return TBoxIndex(boxes);
}
