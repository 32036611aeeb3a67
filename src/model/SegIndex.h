// Spatial index of segment and polyline boxes: the candidate pairs of the crossing scans, so
// that pairwise scans only test pairs whose boxes touch.
#pragma once

#include "model/Entity.h"
#include "model/Intersect.h"
#include "model/Types.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Up to this many segments a pairwise scan tests every pair directly; above it the segment boxes
// go into an index first. Small outlines (text, fillets) are the common case and need none.
constexpr std::size_t IndexMinSegments = 32;

// An axis-parallel box, bounds included.
struct TBoxXY {
    Osy Min;
    Osy Max;
};

// Whether two boxes overlap within Tol on both axes.
bool BoxesTouch(const TBoxXY& a, const TBoxXY& b, Extended Tol);
// Whether two boxes touch (bounds included) as a TBoxIndex query decides it.
bool BoxesTouchAsQueried(const TBoxXY& a, const TBoxXY& b);

// The box of the segment A->B with angle Alfa, widened by the slack of the intersection
// routines (they accept points Epsilon off a segment, and on an arc Epsilon of angle beyond its
// ends), so that segments whose boxes are apart cannot meet. Nullopt when a number is not
// finite.
std::optional<TBoxXY> SegSlackBox(const Osy& A, const Osy& B, Extended Alfa);

// SegSlackBox of a prepared segment; works out (and keeps) an arc's geometry.
std::optional<TBoxXY> SegSlackBox(const TSegment& s);

// SegSlackBox of segment k of the polyline.
std::optional<TBoxXY> SegSlackBoxOf(const TPlineRec& p, std::size_t k);

// An R-tree of boxes, each with a key (a segment's index, a piece's sequence number). Keys are
// reported in ascending order, which is the scan order of every caller. The tree itself holds
// the boxes rounded outwards to double, which it searches much faster; the exact boxes then
// decide, so that a query reports exactly the boxes that touch.
class TBoxIndex {
public:
    TBoxIndex() = default;
    // Bulk load: packs the tree, faster than inserting one by one.
    explicit TBoxIndex(const std::vector<std::pair<TBoxXY, std::size_t>>& Boxes);

    void Insert(const TBoxXY& Box, std::size_t Key);
    // Box must be the one given to Insert.
    void Remove(const TBoxXY& Box, std::size_t Key);
    // The keys of all boxes that touch Box (bounds included), ascending.
    void Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const;
    // The box bulk-loaded under Key when the keys were 0, 1, 2 ... in order; else null.
    const TBoxXY* BoxOf(std::size_t Key) const;
    // How many boxes the index holds.
    std::size_t Size() const { return Tree.size(); }

private:
    using TPoint = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
    using TBox = boost::geometry::model::box<TPoint>;
    struct TEntry {
        TBox Coarse;
        TBoxXY Box;
        std::size_t Key = 0;
    };
    struct TCoarseOf {
        using result_type = TBox;
        const TBox& operator()(const TEntry& e) const { return e.Coarse; }
    };
    struct TSameEntry {
        bool operator()(const TEntry& a, const TEntry& b) const;
    };
    static TEntry ToEntry(const TBoxXY& b, std::size_t Key);
    // The quadratic split: the mutual cutting inserts thousands of pieces, and R*'s inserts
    // cost several times as much for hardly better queries.
    boost::geometry::index::rtree<TEntry, boost::geometry::index::quadratic<16>, TCoarseOf,
                                  TSameEntry>
        Tree;
    std::vector<TBoxXY> Loaded;
};

// Every pair i < j of Boxes that touch (bounds included), for a scan that visits each box's
// later partners in ascending order. A uniform grid of cells about one box in size finds them
// all at once, far cheaper than a query per box; it gives up (nullopt) when the pairs it would
// have to look at exceed a budget of a few per box (boxes piled up, or a few huge ones), and
// callers then query an index instead.
class TTouchingPairs {
public:
    static std::optional<TTouchingPairs> Find(const std::vector<TBoxXY>& Boxes);
    // The partners j > i of box i, ascending.
    std::span<const std::uint32_t> Of(std::size_t i) const;

private:
    std::vector<std::size_t> Begin; // partners of box i: Partners[Begin[i] .. Begin[i + 1])
    std::vector<std::uint32_t> Partners;
};

// The index of the polyline's segments, keyed by segment reference. Nullopt when a segment's
// box is not finite (callers then test every pair).
std::optional<TBoxIndex> SegmentIndex(const TPlineRec& p);
// The same for segments prepared with SegmentsOf, whose arcs then keep their geometry for the
// crossing tests that follow.
std::optional<TBoxIndex> SegmentIndex(const std::vector<TSegment>& Segs);

// The polyline's segments, prepared for crossing tests, indexed by segment reference; of a
// polyline record or of a piece seen in place (TPieceView).
template <class TPl>
std::vector<TSegment> SegmentsOf(const TPl& p) {
    std::vector<TSegment> segs;
    segs.reserve(p.V.size());
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        segs.emplace_back(k == 0 ? p.Start : p.V[k - 1].P, p.V[k].P, p.V[k].Angle);
    }
    return segs;
}
