#include "model/SegIndex.h"

#include "model/Geom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <boost/iterator/function_output_iterator.hpp>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// How many times the intersection routines' slack a segment's box is widened by: a margin for
// the round-off of the box itself.
constexpr Extended BoxSlackFactor = 4;

// The double next to d towards -infinity (Down) or +infinity, as std::nextafter gives it, for a
// d that is not a NaN and not already the infinity of that side: one step of its bits, without
// the library call (which may set errno, so it is never inlined).
double NextDouble(double d, bool Down) {
    if (d == 0) {
        const double tiny = std::numeric_limits<double>::denorm_min();
        return Down ? -tiny : tiny;
    }
    const auto bits = std::bit_cast<std::uint64_t>(d);
    return std::bit_cast<double>((d > 0) == Down ? bits - 1 : bits + 1);
}

// The exact test of touching boxes, written as the R-tree's own (so that a NaN compares alike).
bool Touch(const TBoxXY& a, const TBoxXY& b) {
    return !(a.Max.x < b.Min.x || b.Max.x < a.Min.x || a.Max.y < b.Min.y || b.Max.y < a.Min.y);
}

bool Finite(const Osy& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The grid lists each box in every cell it covers; beyond this many listings per box plus a
// constant (a few huge boxes) a tree of the boxes is the better way.
constexpr std::size_t GridWorkPerBox = 64;
constexpr std::size_t GridWorkBase = 100000;
// The touching pairs are looked for among at most this many pairs of a cell's members per box,
// plus GridWorkBase (beyond that, boxes piled on one another). Past it each box is queried
// instead, which looks at the same pairs, and twice, once the whole scan runs: the budget only
// bounds the memory the pairs take. A raw offset of thousands of short segments, a tenth of
// them long (the joins about its loops), shares cells with a few hundred per box.
constexpr std::size_t PairWorkPerBox = 512;
// At most this many cells per box: most of a contour's grid is empty.
constexpr double GridCellsPerBox = 4;

// Boxes rounded outwards to double (min x, min y, max x, max y) that are apart: most pairs in
// a cell are told apart by these alone, without loading the exact boxes.
} // namespace

double RoundedDown(Extended v) {
    const double d = static_cast<double>(v);
    return d > v ? NextDouble(d, true) : d;
}

double RoundedUp(Extended v) {
    const double d = static_cast<double>(v);
    return d < v ? NextDouble(d, false) : d;
}

bool BoxesTouchAsQueried(const TBoxXY& a, const TBoxXY& b) {
    return Touch(a, b);
}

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
    return {TBox{TPoint{RoundedDown(b.Min.x), RoundedDown(b.Min.y)},
                 TPoint{RoundedUp(b.Max.x), RoundedUp(b.Max.y)}},
            b, Key};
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

TBoxGrid::TCells TBoxGrid::CellsFor(const std::vector<TBoxXY>& boxes) {
    double x0 = static_cast<double>(boxes.front().Min.x);
    double y0 = static_cast<double>(boxes.front().Min.y);
    double x1 = x0;
    double y1 = y0;
    double sumW = 0;
    double sumH = 0;
    for (const TBoxXY& b : boxes) {
        const double lx = static_cast<double>(b.Min.x);
        const double ly = static_cast<double>(b.Min.y);
        const double hx = static_cast<double>(b.Max.x);
        const double hy = static_cast<double>(b.Max.y);
        x0 = std::min(x0, lx);
        y0 = std::min(y0, ly);
        x1 = std::max(x1, hx);
        y1 = std::max(y1, hy);
        sumW += hx - lx;
        sumH += hy - ly;
    }
    const double n = static_cast<double>(boxes.size());
    // Boxes all on one line still get cells across it of a sensible size.
    const double flat = std::max(x1 - x0, y1 - y0) * 1e-9 + std::numeric_limits<double>::min();
    const double w = std::max(x1 - x0, flat);
    const double h = std::max(y1 - y0, flat);
    TCells g;
    g.X0 = x0;
    g.Y0 = y0;
    // One cell across an extent of no size: dividing it would only leave rows empty.
    g.CellW = x1 - x0 < flat ? w : std::clamp(sumW / n, w / n, w);
    g.CellH = y1 - y0 < flat ? h : std::clamp(sumH / n, h / n, h);
    // Fewer, larger cells when the boxes are small against the spread of them all.
    const double cells = std::ceil(w / g.CellW) * std::ceil(h / g.CellH);
    if (cells > GridCellsPerBox * n) {
        const double grow = std::sqrt(cells / (GridCellsPerBox * n));
        g.CellW *= grow;
        g.CellH *= grow;
    }
    g.Nx = static_cast<std::size_t>(std::clamp(std::ceil(w / g.CellW), 1.0, n * GridCellsPerBox));
    g.Ny = static_cast<std::size_t>(std::clamp(std::ceil(h / g.CellH), 1.0, n * GridCellsPerBox));
    return g;
}

std::array<double, 4> TBoxGrid::CoarseOf(const TBoxXY& Box) {
    return {RoundedDown(Box.Min.x), RoundedDown(Box.Min.y), RoundedUp(Box.Max.x),
            RoundedUp(Box.Max.y)};
}

std::optional<TBoxGrid> TBoxGrid::Build(const std::vector<TBoxXY>& Boxes) {
    const std::size_t n = Boxes.size();
    if (n == 0 || n >= std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    for (const TBoxXY& b : Boxes) {
        if (!Finite(b.Min) || !Finite(b.Max)) {
            return std::nullopt;
        }
    }
    TBoxGrid g;
    g.Boxes = &Boxes;
    g.Cells = CellsFor(Boxes);
    std::size_t budget = GridWorkBase + GridWorkPerBox * n;
    g.Ranges.resize(n);
    g.Coarse.resize(n);
    g.CellBegin.assign(g.Cells.Nx * g.Cells.Ny + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const TBoxXY& b = Boxes[k];
        g.Coarse[k] = CoarseOf(b);
        const TRange& r = g.Ranges[k] = g.RangeOf(b);
        const std::size_t cover = (r.C1 - r.C0 + 1) * (r.R1 - r.R0 + 1);
        if (cover > budget) {
            return std::nullopt;
        }
        budget -= cover;
        for (std::size_t row = r.R0; row <= r.R1; ++row) {
            for (std::size_t col = r.C0; col <= r.C1; ++col) {
                ++g.CellBegin[row * g.Cells.Nx + col + 1];
            }
        }
    }
    for (std::size_t c = 0; c + 1 < g.CellBegin.size(); ++c) {
        g.CellBegin[c + 1] += g.CellBegin[c];
    }
    g.Members.resize(g.CellBegin.back());
    std::vector<std::size_t> fill(g.CellBegin.begin(), g.CellBegin.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const TRange& r = g.Ranges[k];
        for (std::size_t row = r.R0; row <= r.R1; ++row) {
            for (std::size_t col = r.C0; col <= r.C1; ++col) {
                g.Members[fill[row * g.Cells.Nx + col]++] = static_cast<std::uint32_t>(k);
            }
        }
    }
    return g;
}

bool TBoxGrid::FirstMeeting(std::size_t a, const TRange& RangeB, const TBoxXY& BoxB,
                            std::size_t Col, std::size_t Row) const {
    return std::max(Ranges[a].C0, RangeB.C0) == Col && std::max(Ranges[a].R0, RangeB.R0) == Row &&
           Touch((*Boxes)[a], BoxB);
}

void TBoxGrid::Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const {
    Keys.clear();
    if (!Finite(Box.Min) || !Finite(Box.Max)) {
        // Beyond the cells' reach: every box is compared, as a tree's query would compare them.
        for (std::size_t k = 0; k < Boxes->size(); ++k) {
            if (Touch((*Boxes)[k], Box)) {
                Keys.push_back(k);
            }
        }
        return;
    }
    const TRange r = RangeOf(Box);
    const std::array<double, 4> coarse = CoarseOf(Box);
    for (std::size_t row = r.R0; row <= r.R1; ++row) {
        for (std::size_t col = r.C0; col <= r.C1; ++col) {
            const std::size_t c = row * Cells.Nx + col;
            for (std::size_t u = CellBegin[c]; u < CellBegin[c + 1]; ++u) {
                const std::uint32_t k = Members[u];
                if (!CoarseApart(Coarse[k], coarse) && FirstMeeting(k, r, Box, col, row)) {
                    Keys.push_back(k);
                }
            }
        }
    }
    std::sort(Keys.begin(), Keys.end());
}

std::optional<TTouchingPairs> TTouchingPairs::Find(const std::vector<TBoxXY>& Boxes) {
    const std::optional<TBoxGrid> grid = TBoxGrid::Build(Boxes);
    if (!grid) {
        return std::nullopt;
    }
    return FindIn(*grid);
}

std::optional<TTouchingPairs> TTouchingPairs::FindIn(const TBoxGrid& Grid) {
    const std::size_t n = Grid.Boxes->size();
    const std::size_t work = GridWorkBase + PairWorkPerBox * n;
    if (Grid.Members.size() > work) {
        return std::nullopt;
    }
    std::size_t budget = work - Grid.Members.size();
    // Pairs sharing a cell, each taken in the first cell they share only. The cells are walked
    // row by row (no division per cell: most are empty), and the budget is counted per cell.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    pairs.reserve(2 * n);
    const std::size_t* cellBegin = Grid.CellBegin.data();
    const std::uint32_t* members = Grid.Members.data();
    const std::array<double, 4>* coarse = Grid.Coarse.data();
    std::size_t c = 0;
    for (std::size_t row = 0; row < Grid.Cells.Ny; ++row) {
        for (std::size_t col = 0; col < Grid.Cells.Nx; ++col, ++c) {
            const std::size_t first = cellBegin[c];
            const std::size_t end = cellBegin[c + 1];
            const std::size_t count = end - first;
            if (count < 2) {
                continue;
            }
            const std::size_t cellPairs = count * (count - 1) / 2;
            if (cellPairs > budget) {
                return std::nullopt;
            }
            budget -= cellPairs;
            for (std::size_t u = first; u < end; ++u) {
                const std::uint32_t a = members[u];
                const std::array<double, 4> boxA = coarse[a];
                for (std::size_t v = u + 1; v < end; ++v) {
                    const std::uint32_t b = members[v];
                    if (TBoxGrid::CoarseApart(boxA, coarse[b]) ||
                        !Grid.FirstMeeting(a, Grid.Ranges[b], (*Grid.Boxes)[b], col, row)) {
                        continue;
                    }
                    pairs.emplace_back(std::min(a, b), std::max(a, b));
                }
            }
        }
    }
    // Grouped by the first box (a counting sort), each group then put in ascending order.
    TTouchingPairs t;
    t.Begin.assign(n + 1, 0);
    for (const auto& pr : pairs) {
        ++t.Begin[pr.first + 1];
    }
    for (std::size_t k = 0; k < n; ++k) {
        t.Begin[k + 1] += t.Begin[k];
    }
    t.Partners.resize(pairs.size());
    std::vector<std::size_t> fill(t.Begin.begin(), t.Begin.end() - 1);
    for (const auto& pr : pairs) {
        t.Partners[fill[pr.first]++] = pr.second;
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::sort(t.Partners.begin() + static_cast<std::ptrdiff_t>(t.Begin[k]),
                  t.Partners.begin() + static_cast<std::ptrdiff_t>(t.Begin[k + 1]));
    }
    return t;
}

std::span<const std::uint32_t> TTouchingPairs::Of(std::size_t i) const {
    return {Partners.data() + Begin[i], Partners.data() + Begin[i + 1]};
}

std::optional<TBoxIndex> SegmentIndex(const TPlineRec& p) {
    return SegmentIndex(SegmentsOf(p));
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

std::vector<TBoxXY> SlackBoxesOf(const std::vector<TSegment>& Segs) {
    std::vector<TBoxXY> boxes;
    SlackBoxesInto(Segs, boxes);
    return boxes;
}

void SlackBoxesInto(const std::vector<TSegment>& Segs, std::vector<TBoxXY>& Boxes) {
    Boxes.clear();
    Boxes.reserve(Segs.size());
    for (const TSegment& seg : Segs) {
        const std::optional<TBoxXY> box = SegSlackBox(seg);
        if (!box) {
            Boxes.clear();
            return;
        }
        Boxes.push_back(*box);
    }
}

namespace {

// SlackBoxesOf, but an arc of finite reach gets its reach box, which holds its slack box (its
// envelope lies within its bulge of its chord's box, and the reach grows by more than the slack
// as its radius bound is at least the radius).
std::vector<TBoxXY> ReachBoxesOf(const std::vector<TSegment>& Segs) {
    std::vector<TBoxXY> boxes;
    boxes.reserve(Segs.size());
    for (const TSegment& seg : Segs) {
        if (!seg.Straight && Finite(seg.ReachMin) && Finite(seg.ReachMax)) {
            boxes.push_back({seg.ReachMin, seg.ReachMax});
        } else if (const std::optional<TBoxXY> box = SegSlackBox(seg)) {
            boxes.push_back(*box);
        } else {
            return {};
        }
    }
    return boxes;
}

} // namespace

void TPreparedSegments::Finish(bool Reach) {
    Finished = true;
    Pairs.reset();
    Boxes = Reach ? ReachBoxesOf(Segs) : SlackBoxesOf(Segs);
    if (Boxed() && Boxes.size() > IndexMinSegments) {
        Grid = TBoxGrid::Build(Boxes);
    }
}

void TPreparedSegments::Query(const TBoxXY& Box, std::vector<std::size_t>& Keys) const {
    if (Grid) {
        Grid->Query(Box, Keys);
        return;
    }
    Keys.clear();
    for (std::size_t k = 0; k < Boxes.size(); ++k) {
        if (Touch(Boxes[k], Box)) {
            Keys.push_back(k);
        }
    }
}

bool TPreparedSegments::HasEnd(const Osy& X) const {
    const auto other = [&](std::size_t k) {
        return !SamePoint(Segs[k].A, X) && !SamePoint(Segs[k].B, X);
    };
    const OsyD x{static_cast<double>(X.x), static_cast<double>(X.y)};
    const double e = static_cast<double>(Epsilon);
    // Most segments have both ends far off X, which their ends in double tell without the long
    // double comparisons: a coordinate difference beyond Epsilon by more than the round-off of
    // both points and of the double subtraction (below a part in 10^15 of the coordinates), or
    // that of numbers below double's normal range.
    const auto surelyApart = [&](double ax, double ay) {
        const double slackX = e + 1e-15 * (std::fabs(ax) + std::fabs(x.x) + e) + DBL_MIN;
        const double slackY = e + 1e-15 * (std::fabs(ay) + std::fabs(x.y) + e) + DBL_MIN;
        return std::fabs(ax - x.x) > slackX || std::fabs(ay - x.y) > slackY;
    };
    const auto otherQuick = [&](std::size_t k, const std::array<double, 4>& d) {
        return (surelyApart(d[0], d[1]) && surelyApart(d[2], d[3])) || other(k);
    };
    if (!Grid) {
        // One polyline's segments: each starts where the one before ends, so every point but
        // the first is some segment's end B.
        const auto at = [&](const Osy& P, const OsyD& D) {
            return !surelyApart(D.x, D.y) && SamePoint(P, X);
        };
        if (!Segs.empty() && at(Segs.front().A, Segs.front().DA)) {
            return true;
        }
        return std::any_of(Segs.begin(), Segs.end(),
                           [&](const TSegment& s) { return at(s.B, s.DB); });
    }
    // The ends lie in their segments' boxes: the grid visits every segment with an end within
    // Epsilon. The square about X is widened by the round-off of working it out in double,
    // below a part in 10^15 of its sizes. The ends in double are kept side by side: most of what
    // the grid visits is told apart by these without loading the segments.
    const double gx = 1e-15 * (std::fabs(x.x) + e);
    const double gy = 1e-15 * (std::fabs(x.y) + e);
    if (EndsD.empty()) {
        EndsD.reserve(Segs.size());
        for (const TSegment& s : Segs) {
            EndsD.push_back({s.DA.x, s.DA.y, s.DB.x, s.DB.y});
        }
    }
    return !Grid->AllNear({x.x - e - gx, x.y - e - gy, x.x + e + gx, x.y + e + gy},
                          [&](std::size_t k) { return otherQuick(k, EndsD[k]); });
}

const TTouchingPairs* TPreparedSegments::TouchingPairs() const {
    if (!Pairs) {
        Pairs.emplace(Grid ? TTouchingPairs::FindIn(*Grid) : std::nullopt);
    }
    return *Pairs ? &**Pairs : nullptr;
}

std::optional<TBoxIndex> SegmentIndex(const TPreparedSegments& Prep) {
    if (!Prep.Boxed()) {
        return std::nullopt;
    }
    std::vector<std::pair<TBoxXY, std::size_t>> keyed;
    keyed.reserve(Prep.Boxes.size());
    for (std::size_t k = 0; k < Prep.Boxes.size(); ++k) {
        keyed.emplace_back(Prep.Boxes[k], k);
    }
    return TBoxIndex(keyed);
}
