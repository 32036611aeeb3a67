// Spatial index of segment and polyline boxes: the candidate pairs of the crossing scans, so
// that pairwise scans only test pairs whose boxes touch.
#pragma once

#include "model/Entity.h"
#include "model/Intersect.h"
#include "model/Types.h"

#include <array>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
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

// The largest double not above v, and the smallest not below it: a long double bound rounded
// outwards. A NaN stays a NaN; beyond double's range they give the largest double or infinity.
double RoundedDown(Extended v);
double RoundedUp(Extended v);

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
    // The tree keeps what the getter's result type says: a reference, not a copy, so that the
    // linear split's views of the boxes look at the entries themselves.
    struct TCoarseOf {
        using result_type = const TBox&;
        const TBox& operator()(const TEntry& e) const { return e.Coarse; }
    };
    struct TSameEntry {
        bool operator()(const TEntry& a, const TEntry& b) const;
    };
    static TEntry ToEntry(const TBoxXY& b, std::size_t Key);
    // The linear split: the mutual cutting inserts and removes a box per piece, tens of
    // thousands of them, and the quadratic split's choice of seeds costs more there than its
    // better nodes save in queries (R*'s inserts cost several times as much again). A packed
    // tree is the same either way.
    boost::geometry::index::rtree<TEntry, boost::geometry::index::linear<16>, TCoarseOf, TSameEntry>
        Tree;
    std::vector<TBoxXY> Loaded;
};

// A uniform grid of cells about one box in size over a fixed set of boxes, each listed in every
// cell it covers: the boxes that touch a small box are found far cheaper than by a tree. Build
// gives up (nullopt) when a box is not finite or the boxes would fill more cells than a budget
// of a few per box (boxes piled up, or a few huge ones); callers then use a TBoxIndex.
class TBoxGrid {
public:
    // The grid keeps a reference to Boxes, which must stay unchanged while it is used.
    static std::optional<TBoxGrid> Build(const std::vector<TBoxXY>& Boxes);
    // The keys (positions in Boxes) of all boxes that touch Box, bounds included, ascending:
    // exactly what a TBoxIndex of the same boxes and keys reports.
    void Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const;
    std::size_t Size() const { return Boxes->size(); }
    // Pred(key) for every box that may touch the box Near, given by its bounds in double (lower
    // x, lower y, upper x, upper y): each one that does at least once, with maybe a few others
    // and repeats, told apart by the double bounds alone. False at the first Pred that is false.
    // For decisions that such a wider set settles as well as Query's keys would, without the
    // exact tests, the list and its sorting.
    template <class F>
    bool AllNear(const std::array<double, 4>& Near, F&& Pred) const {
        if (!(std::isfinite(Near[0]) && std::isfinite(Near[1]) && std::isfinite(Near[2]) &&
              std::isfinite(Near[3]))) {
            for (std::size_t k = 0; k < Boxes->size(); ++k) {
                if (!Pred(k)) {
                    return false;
                }
            }
            return true;
        }
        const std::size_t c0 = Cells.Col(Near[0]);
        const std::size_t c1 = Cells.Col(Near[2]);
        const std::size_t r1 = Cells.Row(Near[3]);
        for (std::size_t row = Cells.Row(Near[1]); row <= r1; ++row) {
            const std::size_t first = row * Cells.Nx;
            for (std::size_t u = CellBegin[first + c0]; u < CellBegin[first + c1 + 1]; ++u) {
                const std::uint32_t k = Members[u];
                if (!CoarseApart(Coarse[k], Near) && !Pred(k)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    friend class TTouchingPairs;
    // Where the cells lie: coordinates are taken as doubles, and rounding is monotonic, so boxes
    // that touch always share a cell.
    struct TCells {
        double X0 = 0;
        double Y0 = 0;
        double CellW = 1;
        double CellH = 1;
        std::size_t Nx = 1;
        std::size_t Ny = 1;
        std::size_t Col(double x) const { return Clamp((x - X0) / CellW, Nx); }
        std::size_t Row(double y) const { return Clamp((y - Y0) / CellH, Ny); }
        std::size_t Col(Extended x) const { return Col(static_cast<double>(x)); }
        std::size_t Row(Extended y) const { return Row(static_cast<double>(y)); }
        // The cell of a coordinate t cells from the first, kept within the n cells.
        static std::size_t Clamp(double t, std::size_t n) {
            // Compared as doubles first: a cast of a value out of range is undefined.
            if (!(t > 0)) {
                return 0;
            }
            return t >= static_cast<double>(n - 1) ? n - 1 : static_cast<std::size_t>(t);
        }
    };
    // The cells a box covers, columns C0..C1 and rows R0..R1.
    struct TRange {
        std::size_t C0, C1, R0, R1;
    };
    static TCells CellsFor(const std::vector<TBoxXY>& Boxes);
    // A box rounded outwards to double, as Coarse holds them, and whether two of these are apart.
    static std::array<double, 4> CoarseOf(const TBoxXY& Box);
    static bool CoarseApart(const std::array<double, 4>& a, const std::array<double, 4>& b) {
        return a[2] < b[0] || b[2] < a[0] || a[3] < b[1] || b[3] < a[1];
    }
    TRange RangeOf(const TBoxXY& Box) const {
        return {Cells.Col(Box.Min.x), Cells.Col(Box.Max.x), Cells.Row(Box.Min.y),
                Cells.Row(Box.Max.y)};
    }
    // Whether box a and a box B whose coarse bounds do not tell them apart touch, found in the
    // cell at (Col, Row) and taken only there: in the first cell they share, the one at the
    // lower-left corner of where their ranges overlap.
    bool FirstMeeting(std::size_t a, const TRange& RangeB, const TBoxXY& BoxB, std::size_t Col,
                      std::size_t Row) const;

    const std::vector<TBoxXY>* Boxes = nullptr;
    TCells Cells;
    std::vector<TRange> Ranges;
    // The boxes rounded outwards to double, side by side: most pairs in a cell are told apart by
    // these alone, without loading the exact boxes.
    std::vector<std::array<double, 4>> Coarse;
    // The boxes listed per cell: Members[CellBegin[c] .. CellBegin[c + 1]).
    std::vector<std::size_t> CellBegin;
    std::vector<std::uint32_t> Members;
};

// Every pair i < j of Boxes that touch (bounds included), for a scan that visits each box's
// later partners in ascending order. The grid of the boxes finds them all at once, far cheaper
// than a query per box; it gives up (nullopt) when the pairs it would have to look at exceed a
// budget of a few per box (boxes piled up, or a few huge ones), and callers then query an index
// instead.
class TTouchingPairs {
public:
    static std::optional<TTouchingPairs> Find(const std::vector<TBoxXY>& Boxes);
    // The same from a grid already built.
    static std::optional<TTouchingPairs> FindIn(const TBoxGrid& Grid);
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

// The index of prepared segments' boxes (TPreparedSegments below), as SegmentIndex makes it.
struct TPreparedSegments;
std::optional<TBoxIndex> SegmentIndex(const TPreparedSegments& Prep);

// The SegSlackBox of each segment; none at all when one is not finite.
std::vector<TBoxXY> SlackBoxesOf(const std::vector<TSegment>& Segs);
// The same into Boxes, cleared first: storage kept for one polyline after another.
void SlackBoxesInto(const std::vector<TSegment>& Segs, std::vector<TBoxXY>& Boxes);

// A polyline's segments prepared for crossing tests (SegmentsOf), their slack boxes and, for more
// than IndexMinSegments, the grid of these: made once for every test that asks about the same
// polyline. A few boxes are looked through in turn, far cheaper than building a grid of them.
struct TPreparedSegments {
    template <class TPl>
    explicit TPreparedSegments(const TPl& p) : Segs(SegmentsOf(p)) {
        Finish(false);
    }
    // For a self-crossing scan whose pairs are mostly told apart without the arcs' geometry: an
    // arc's box is then its reach (TSegment::ReachMin, ReachMax), which holds its slack box and
    // needs no trigonometry, and its geometry is worked out only when a pair needs it.
    struct TReachBoxes {};
    template <class TPl>
    TPreparedSegments(const TPl& p, TReachBoxes) : Segs(SegmentsOf(p)) {
        Finish(true);
    }
    // TReachBoxes for a self-crossing test, which scans every pair of few segments and asks for
    // no box: these boxes wait for Complete, called before anything else asks. Many segments get
    // their boxes and grid at once.
    struct TReachBoxesLater {};
    template <class TPl>
    TPreparedSegments(const TPl& p, TReachBoxesLater) : Segs(SegmentsOf(p)), LaterByReach(true) {
        if (Segs.size() > IndexMinSegments) {
            Finish(true);
        }
    }
    void Complete() {
        if (!Finished) {
            Finish(LaterByReach);
        }
    }
    // The grid refers to the boxes: they stay where they are.
    TPreparedSegments(const TPreparedSegments&) = delete;
    TPreparedSegments& operator=(const TPreparedSegments&) = delete;
    // Whether every segment has its box (none is, when one is not finite).
    bool Boxed() const { return Boxes.size() == Segs.size(); }
    // Whether Query can answer: the boxes are few, or their grid was built.
    bool Queryable() const { return Boxed() && (Grid || Boxes.size() <= IndexMinSegments); }
    // The keys of all boxes that touch Box, bounds included, ascending, as the grid or an index
    // of the boxes reports them. Only when Queryable.
    void Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const;
    // Whether X is the same point (SamePoint) as an end of one of the segments: through the
    // grid when there is one, else segment by segment. The grid's way keeps the ends in double
    // from its first use on: not to be asked from two threads at once.
    bool HasEnd(const Osy& X) const;
    // The touching pairs of the boxes, found from the grid once for every scan that asks (the
    // polyline's own self-crossing test, then the tests of the pieces it is cut into): the
    // partners of box k are the keys above k that Query of box k reports. Null without a grid,
    // or when finding them would exceed their budget. Found on first use, like an arc's
    // geometry: not to be asked from two threads at once.
    const TTouchingPairs* TouchingPairs() const;

    std::vector<TSegment> Segs;
    // The slack boxes of the segments (SlackBoxesOf), or made with TReachBoxes, boxes that hold
    // them.
    std::vector<TBoxXY> Boxes;
    std::optional<TBoxGrid> Grid;

private:
    void Finish(bool Reach);
    // Whether Complete makes reach boxes.
    bool LaterByReach = false;
    bool Finished = false;
    // The segments' ends in double, side by side, made when HasEnd is first asked through the
    // grid: most of what it visits is told apart by these without loading the segments.
    mutable std::vector<std::array<double, 4>> EndsD;
    // TouchingPairs once asked: the pairs, or nullopt when they were not to be had.
    mutable std::optional<std::optional<TTouchingPairs>> Pairs;
};

namespace TEnPline {

// Envelope of a polyline whose segments Segs holds prepared (SegmentsOf): the geometry their
// arcs keep is not worked out again.
void EnvelopePrepared(Adresa adr, const std::vector<TSegment>& Segs, Osy& Min, Osy& Max);

// Envelope of a piece of a polyline whose segments Whole holds prepared, the piece's segment k
// being Whole's segment Offset + k wherever the two are the same to the last bit. Each arc's
// geometry is worked out once and kept: on Whole's segment where it is that one, else appended
// to Others, in the order of the piece's segments. An arc that Known holds, the same to the last
// bit, takes its geometry from there.
void EnvelopeOfPiece(Adresa adr, const std::vector<TSegment>& Whole, std::size_t Offset,
                     std::vector<TArcGeom>& Others, Osy& Min, Osy& Max,
                     std::span<const TKnownArc> Known = {});

} // namespace TEnPline
