// The touching pairs found at once must be exactly the pairs a test of every pair finds, in the
// order the crossing scans visit them, or none at all when the boxes pile up; a grid of boxes
// must answer a query exactly as a tree of the same boxes does, and so must prepared segments; a
// tree must answer exactly through inserts and removals, as the mutual cutting makes them.
#include "model/SegIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

bool TouchExactly(const TBoxXY& a, const TBoxXY& b) {
    return a.Min.x <= b.Max.x && b.Min.x <= a.Max.x && a.Min.y <= b.Max.y && b.Min.y <= a.Max.y;
}

// For each box the later boxes touching it, ascending: what TTouchingPairs must give.
std::vector<std::vector<std::uint32_t>> EveryPair(const std::vector<TBoxXY>& boxes) {
    std::vector<std::vector<std::uint32_t>> partners(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (TouchExactly(boxes[i], boxes[j])) {
                partners[i].push_back(static_cast<std::uint32_t>(j));
            }
        }
    }
    return partners;
}

class TouchingPairsTest : public ::testing::Test {
protected:
    std::mt19937_64 Rng{77};

    Extended Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(Rng);
    }

    // Boxes of a kind that a shape of many segments gives: small ones along a curve, with some
    // sharing bounds exactly, some of no size, a few long ones.
    std::vector<TBoxXY> Boxes(int n, int kind) {
        std::vector<TBoxXY> b;
        for (int k = 0; k < n; ++k) {
            Osy lo;
            Osy size;
            switch (kind) {
            case 0: // scattered
                lo = {Uniform(-100, 100), Uniform(-100, 100)};
                size = {Uniform(0, 10), Uniform(0, 10)};
                break;
            case 1: // along a ring, neighbours overlapping
                lo = PolarOf(k * 6.283185307179586 / n, 50);
                size = {Uniform(0, 0.5), Uniform(0, 0.5)};
                break;
            case 2: // on a grid of integers: equal bounds, zero sizes and duplicates
                lo = {Extended(std::uniform_int_distribution<int>(0, 9)(Rng)),
                      Extended(std::uniform_int_distribution<int>(0, 9)(Rng))};
                size = {Extended(std::uniform_int_distribution<int>(0, 2)(Rng)),
                        Extended(std::uniform_int_distribution<int>(0, 2)(Rng))};
                break;
            case 3: // end to end along one line, as a straight run of segments gives
                lo = {Extended(k), 0};
                size = {Extended(1 + k % 2), 0};
                break;
            case 4: // stacked long horizontal strips, a few tall ones
                lo = {Uniform(-1, 1), Extended(k)};
                size = k % 17 == 0 ? Osy{0.1L, Extended(n)} : Osy{Uniform(100, 200), 0};
                break;
            default: // a ring of short ones run round three times, every tenth one long across
                     // it, as a raw offset's joins lie over its loops
                lo = PolarOf(k * 3 * 6.283185307179586 / n, 5 + 0.1 * (k % 3));
                size = k % 10 == 0 ? Osy{Uniform(5, 10), Uniform(5, 10)}
                                   : Osy{Uniform(0, 0.03), Uniform(0, 0.03)};
                break;
            }
            b.push_back({lo, {lo.x + size.x, lo.y + size.y}});
        }
        return b;
    }

    static Osy PolarOf(double a, double r) { return {r * std::cos(a), r * std::sin(a)}; }
};

TEST_F(TouchingPairsTest, FindsExactlyThePairsOfATestOfEveryPair) {
    // Each kind at a few sizes; the long boxes across a ring also at a size where their cells
    // hold a few hundred pairs per box.
    std::vector<std::pair<int, int>> cases;
    for (int kind = 0; kind < 6; ++kind) {
        for (int n : {1, 2, 40, 700}) {
            cases.emplace_back(kind, n);
        }
    }
    cases.emplace_back(5, 2000);
    for (const auto& [kind, n] : cases) {
        const std::vector<TBoxXY> boxes = Boxes(n, kind);
        const std::string what = "kind " + std::to_string(kind) + ", " + std::to_string(n);
        const std::optional<TTouchingPairs> pairs = TTouchingPairs::Find(boxes);
        ASSERT_TRUE(pairs.has_value()) << what;
        const auto expected = EveryPair(boxes);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto got = pairs->Of(i);
            ASSERT_EQ(std::vector<std::uint32_t>(got.begin(), got.end()), expected[i])
                << what << ", box " << i;
        }
    }
}

TEST_F(TouchingPairsTest, GivesUpOnPiledBoxesAndOnNumbersThatAreNotFinite) {
    // Every box on every other: millions of pairs, beyond the budget.
    const std::vector<TBoxXY> piled(3000, TBoxXY{{0, 0}, {1, 1}});
    EXPECT_FALSE(TTouchingPairs::Find(piled).has_value());
    // A few hundred piled ones are still within it.
    const std::vector<TBoxXY> few(300, TBoxXY{{0, 0}, {1, 1}});
    const std::optional<TTouchingPairs> pairs = TTouchingPairs::Find(few);
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(pairs->Of(0).size(), 299u);
    EXPECT_EQ(pairs->Of(299).size(), 0u);

    for (Extended bad :
         {std::numeric_limits<Extended>::quiet_NaN(), std::numeric_limits<Extended>::infinity()}) {
        std::vector<TBoxXY> boxes(50, TBoxXY{{0, 0}, {1, 1}});
        boxes[20].Max.y = bad;
        EXPECT_FALSE(TTouchingPairs::Find(boxes).has_value());
    }
    EXPECT_FALSE(TTouchingPairs::Find({}).has_value());
}

TEST_F(TouchingPairsTest, GridQueriesGiveWhatTheTreeGives) {
    constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    for (int kind = 0; kind < 5; ++kind) {
        for (int n : {1, 40, 700}) {
            const std::vector<TBoxXY> boxes = Boxes(n, kind);
            const std::string what = "kind " + std::to_string(kind) + ", " + std::to_string(n);
            const std::optional<TBoxGrid> grid = TBoxGrid::Build(boxes);
            ASSERT_TRUE(grid.has_value()) << what;
            std::vector<std::pair<TBoxXY, std::size_t>> keyed;
            for (std::size_t k = 0; k < boxes.size(); ++k) {
                keyed.emplace_back(boxes[k], k);
            }
            const TBoxIndex tree(keyed);
            // Small and large boxes, some exactly on the others' bounds, some of no size, some
            // beyond the grid's extent, and boxes with bounds that are not finite.
            std::vector<TBoxXY> queries;
            for (int q = 0; q < 300; ++q) {
                const TBoxXY& b = boxes[static_cast<std::size_t>(q) % boxes.size()];
                const Extended grow = q % 3 == 0 ? 0 : Uniform(0, q % 5 == 0 ? 300 : 2);
                queries.push_back({{b.Min.x - grow, b.Max.y}, {b.Max.x + grow, b.Max.y + grow}});
                queries.push_back({{Uniform(-400, 400), Uniform(-400, 400)}, {0, 0}});
                queries.back().Max = {queries.back().Min.x + grow, queries.back().Min.y + grow};
            }
            queries.push_back({{-Inf, -Inf}, {Inf, Inf}});
            queries.push_back({{0, 0}, {Inf, 1}});
            queries.push_back({{nan, 0}, {1, 1}});
            for (const TBoxXY& q : queries) {
                std::vector<std::size_t> want;
                std::vector<std::size_t> got{12345};
                tree.Query(q, want);
                grid->Query(q, got);
                ASSERT_EQ(got, want)
                    << what << ", query (" << double(q.Min.x) << "," << double(q.Min.y) << ")-("
                    << double(q.Max.x) << "," << double(q.Max.y) << ")";
                // The wider visit of the query rounded out to double reaches every one of
                // these, and a refusal of any is its answer.
                const auto out = [](Extended v, double to) {
                    return std::nextafter(static_cast<double>(v), to);
                };
                constexpr double Huge = std::numeric_limits<double>::infinity();
                const std::array<double, 4> near = {out(q.Min.x, -Huge), out(q.Min.y, -Huge),
                                                    out(q.Max.x, Huge), out(q.Max.y, Huge)};
                std::vector<bool> seen(boxes.size(), false);
                EXPECT_TRUE(grid->AllNear(near, [&](std::size_t k) {
                    seen[k] = true;
                    return true;
                })) << what;
                for (const std::size_t k : want) {
                    ASSERT_TRUE(seen[k]) << what << ", box " << k;
                }
                if (!want.empty()) {
                    EXPECT_FALSE(grid->AllNear(near, [&](std::size_t k) {
                        return k != want.back();
                    })) << what;
                }
            }
        }
    }
    EXPECT_FALSE(TBoxGrid::Build({}).has_value());
    EXPECT_FALSE(TBoxGrid::Build(std::vector<TBoxXY>(3000, TBoxXY{{0, 0}, {Inf, 1}})).has_value());
}

// A polyline as the prepared segments take it: a start and the vertices after it.
struct TPath {
    Osy Start;
    std::vector<TVertex> V;
};

TEST_F(TouchingPairsTest, PreparedSegmentsAnswerAsTheirIndexDoes) {
    // Few segments are looked through in turn, many through their grid: either way each query
    // must report what the tree of the same boxes reports, bounds shared exactly included.
    for (int n : {1, 2, 7, 32, 33, 400}) {
        TPath path{{0, 0}, {}};
        for (int k = 0; k < n; ++k) {
            const Extended angle = k % 3 == 0 ? Uniform(-3, 3) : 0;
            path.V.push_back({angle, {Uniform(-60, 60), Uniform(-60, 60)}});
        }
        const TPreparedSegments prep(path);
        ASSERT_TRUE(prep.Queryable()) << n;
        const std::optional<TBoxIndex> tree = SegmentIndex(prep);
        ASSERT_TRUE(tree.has_value()) << n;
        std::vector<TBoxXY> queries;
        for (const TBoxXY& b : prep.Boxes) {
            queries.push_back(b);
            queries.push_back({b.Max, b.Max});
            queries.push_back({{b.Min.x - 1, b.Min.y - 1}, b.Min});
            queries.push_back({{b.Max.x, b.Min.y - 5}, {b.Max.x + 5, b.Min.y}});
        }
        for (int q = 0; q < 200; ++q) {
            const Osy lo{Uniform(-80, 80), Uniform(-80, 80)};
            queries.push_back({lo, {lo.x + Uniform(0, 20), lo.y + Uniform(0, 20)}});
        }
        for (const TBoxXY& q : queries) {
            std::vector<std::size_t> want;
            std::vector<std::size_t> got{12345};
            tree->Query(q, want);
            prep.Query(q, got);
            ASSERT_EQ(got, want) << n << " segments, query (" << double(q.Min.x) << ","
                                 << double(q.Min.y) << ")-(" << double(q.Max.x) << ","
                                 << double(q.Max.y) << ")";
        }
    }
}

// The touching pairs of prepared segments, found once, must be the later keys that each
// segment's own box reports: the pieces of a divided polyline take their candidates from these
// instead of a query per segment. A ring of short lines and arcs, some ends shared exactly.
TEST_F(TouchingPairsTest, PreparedSegmentsPairAsTheirQueriesReport) {
    for (int n : {7, 33, 400, 3000}) {
        TPath path{{50, 0}, {}};
        for (int k = 1; k <= n; ++k) {
            const Extended a = TwoPi * k / n + (k % 5 == 0 ? 0 : Uniform(-0.5, 0.5) / n);
            const Extended r = 50 + (k % 7 == 0 ? 0 : Uniform(-1, 1));
            path.V.push_back({k % 3 == 0 ? Uniform(-3, 3) : 0, {r * std::cos(a), r * std::sin(a)}});
        }
        const TPreparedSegments prep(path);
        const TTouchingPairs* pairs = prep.TouchingPairs();
        ASSERT_EQ(pairs != nullptr, n > 32) << n;
        EXPECT_EQ(prep.TouchingPairs(), pairs) << n;
        for (std::size_t k = 0; pairs != nullptr && k < prep.Boxes.size(); ++k) {
            std::vector<std::size_t> want;
            prep.Query(prep.Boxes[k], want);
            std::erase_if(want, [k](std::size_t key) { return key <= k; });
            const auto got = pairs->Of(k);
            ASSERT_EQ(std::vector<std::size_t>(got.begin(), got.end()), want) << n << ", " << k;
        }
    }
}

// Segments prepared with reach boxes: every arc's box must hold the slack box that the crossing
// tests rely on, at every scale and sweep (barely an arc, a half turn, beyond it, nearly full),
// and lines keep their slack boxes exactly.
TEST_F(TouchingPairsTest, PreparedSegmentsFindTheirEndsAsAScanOfThePointsDoes) {
    // Points on the ends, an Epsilon (give or take a unit of its last place) or a fraction of
    // it away along either axis or both, and anywhere; polylines of few and of many segments,
    // near the origin and a million away, with repeated points.
    static constexpr std::array<Extended, 7> Steps = {
        0, Epsilon / 2, Epsilon, Epsilon * (1 - 1e-15L), Epsilon * (1 + 1e-15L), 2 * Epsilon, 1};
    int found = 0;
    int missed = 0;
    for (const Extended shift : {Extended(0), Extended(1e6)}) {
        for (int n : {1, 5, 32, 33, 300}) {
            TPath path{{shift, shift}, {}};
            for (int k = 0; k < n; ++k) {
                const Osy p = k % 7 == 3 ? path.V.back().P
                                         : Osy{shift + Uniform(-50, 50), shift + Uniform(-50, 50)};
                path.V.push_back({k % 3 == 0 ? Uniform(-3, 3) : 0, p});
            }
            const TPreparedSegments prep(path);
            std::vector<Osy> points{path.Start};
            for (const TVertex& v : path.V) {
                points.push_back(v.P);
            }
            std::vector<Osy> queries;
            for (const Osy& p : points) {
                for (int q = 0; q < 6; ++q) {
                    const Extended dx = Steps[static_cast<std::size_t>(q) % Steps.size()];
                    const Extended dy = Steps[static_cast<std::size_t>(q * 5) % Steps.size()];
                    queries.push_back({p.x + (q % 2 == 0 ? dx : -dx), p.y + (q < 3 ? dy : -dy)});
                }
            }
            for (int q = 0; q < 100; ++q) {
                queries.push_back({shift + Uniform(-60, 60), shift + Uniform(-60, 60)});
            }
            for (const Osy& q : queries) {
                const bool want = std::any_of(points.begin(), points.end(),
                                              [&](const Osy& p) { return SamePoint(p, q); });
                ASSERT_EQ(prep.HasEnd(q), want)
                    << n << " segments, (" << double(q.x) << "," << double(q.y) << ")";
                (want ? found : missed) += 1;
            }
        }
    }
    EXPECT_GT(found, 1500);
    EXPECT_GT(missed, 1500);
}

// Every coarse box the grid and the tree compare must hold its exact box: a bound rounded the
// wrong way, or a step too far, would make two touching boxes look apart.
TEST(RoundedBounds, AreTheNearestDoublesOnEitherSide) {
    using Lim = std::numeric_limits<double>;
    const Extended tiny = Lim::denorm_min();
    std::vector<Extended> values = {0,
                                    -0.0L,
                                    tiny / 3,
                                    -tiny / 3,
                                    tiny,
                                    -tiny * 5 / 2,
                                    Extended(Lim::min()) * (1 + 1e-18L),
                                    -Extended(Lim::min()) * (1 - 1e-18L),
                                    1,
                                    1.5L,
                                    1 + 1e-18L,
                                    -(1 + 1e-18L),
                                    1 - 1e-19L,
                                    Extended(Lim::max()),
                                    Extended(Lim::max()) * (1 + 1e-18L),
                                    -Extended(Lim::max()) * (1 + 1e-18L),
                                    Extended(Lim::max()) * 4,
                                    -Extended(Lim::max()) * 4,
                                    std::numeric_limits<Extended>::infinity(),
                                    -std::numeric_limits<Extended>::infinity()};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> frac(-1, 1);
    for (int k = 0; k < 20000; ++k) {
        // Long doubles with bits below double's last place, at every scale, of either sign.
        const int exponent = static_cast<int>(rng() % 2100) - 1080;
        values.push_back(std::ldexp(Extended(frac(rng)) + Extended(frac(rng)) * 1e-17L, exponent));
    }
    for (const Extended v : values) {
        const double lo = RoundedDown(v);
        const double hi = RoundedUp(v);
        ASSERT_LE(lo, v) << double(v);
        ASSERT_GE(hi, v) << double(v);
        // Nothing double lies strictly between them and v.
        if (lo != Lim::infinity()) {
            ASSERT_GT(std::nextafter(lo, Lim::infinity()), v) << double(v);
        }
        if (hi != -Lim::infinity()) {
            ASSERT_LT(std::nextafter(hi, -Lim::infinity()), v) << double(v);
        }
        ASSERT_EQ(lo == hi, Extended(lo) == v) << double(v);
    }
    EXPECT_TRUE(std::isnan(RoundedDown(std::numeric_limits<Extended>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(RoundedUp(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST_F(TouchingPairsTest, ReachBoxesHoldTheSlackBoxes) {
    static constexpr double Scales[] = {1e-6, 1e-3, 1, 1e3, 1e6};
    static constexpr double Sweeps[] = {2e-9, 1e-6, 0.01, 1, 3.14159265358979, 3.1416, 5, 6.28};
    for (int t = 0; t < 4000; ++t) {
        const double scale = Scales[t % 5];
        const double shift = (t / 5) % 3 == 0 ? 0 : scale * 1e3;
        TPath path{{shift + scale * Uniform(-1, 1), scale * Uniform(-1, 1)}, {}};
        for (int k = 0; k < 40; ++k) {
            const double sweep = Sweeps[std::uniform_int_distribution<int>(0, 7)(Rng)];
            const Extended angle = k % 4 == 0 ? 0 : (k % 2 == 0 ? sweep : -sweep);
            path.V.push_back({angle, {shift + scale * Uniform(-1, 1), scale * Uniform(-1, 1)}});
        }
        const TPreparedSegments exact(path);
        const TPreparedSegments reach(path, TPreparedSegments::TReachBoxes{});
        ASSERT_TRUE(exact.Boxed() && reach.Boxed()) << t;
        for (std::size_t k = 0; k < exact.Boxes.size(); ++k) {
            const TBoxXY& e = exact.Boxes[k];
            const TBoxXY& r = reach.Boxes[k];
            const std::string what = std::to_string(t) + "/" + std::to_string(k);
            EXPECT_TRUE(r.Min.x <= e.Min.x && r.Min.y <= e.Min.y && e.Max.x <= r.Max.x &&
                        e.Max.y <= r.Max.y)
                << what;
            if (exact.Segs[k].Straight) {
                EXPECT_TRUE(r.Min == e.Min && r.Max == e.Max) << what;
            }
        }
        if (HasFailure()) {
            return;
        }
    }
}

// The mutual cutting's use of the tree: boxes taken out and pieces put in, far more than it
// began with, smaller ones inside the others (bounds in long double that double cannot hold,
// some shared exactly), huge ones and infinite ones. After every change each query reports
// exactly the boxes that touch it, ascending.
TEST_F(TouchingPairsTest, TreeAnswersExactlyThroughInsertsAndRemovals) {
    constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
    for (int kind = 0; kind < 5; ++kind) {
        for (int n : {0, 1, 40, 500}) {
            const std::string what = "kind " + std::to_string(kind) + ", " + std::to_string(n);
            const std::vector<TBoxXY> first = Boxes(n, kind);
            std::vector<std::pair<TBoxXY, std::size_t>> present;
            for (std::size_t k = 0; k < first.size(); ++k) {
                present.emplace_back(first[k], k);
            }
            TBoxIndex tree(present);
            std::size_t next = first.size();
            const auto pick = [&](std::size_t m) {
                return std::uniform_int_distribution<std::size_t>(0, m - 1)(Rng);
            };
            // A piece: a part of a box there is, its bounds at thirds, which double rounds.
            const auto pieceOf = [&](const TBoxXY& b) -> TBoxXY {
                const Extended fx = Extended(pick(3)) / 3;
                const Extended fy = Extended(pick(3)) / 3;
                const Osy lo{b.Min.x + fx * (b.Max.x - b.Min.x),
                             b.Min.y + fy * (b.Max.y - b.Min.y)};
                return {lo, {lo.x + (b.Max.x - lo.x) / 3, lo.y + (b.Max.y - lo.y) / 3}};
            };
            const auto newBox = [&]() -> TBoxXY {
                const std::size_t way = pick(8);
                if (way == 0) {
                    return {{-1000, -1000}, {1000, 1000}};
                }
                if (way == 1) {
                    return pick(2) == 0 ? TBoxXY{{0, 0}, {Inf, 1}} : TBoxXY{{-Inf, -Inf}, {1, 1}};
                }
                if (present.empty() || way == 2) {
                    return Boxes(1, kind).front();
                }
                const TBoxXY& b = present[pick(present.size())].first;
                const bool finite = std::isfinite(b.Min.x) && std::isfinite(b.Min.y) &&
                                    std::isfinite(b.Max.x) && std::isfinite(b.Max.y);
                if (!finite) {
                    return Boxes(1, kind).front();
                }
                return way == 3 ? TBoxXY{b.Max, b.Max} : pieceOf(b);
            };
            for (int step = 0; step < 4 * n + 300; ++step) {
                const std::size_t op = pick(10);
                if (op < 3 && !present.empty()) {
                    const std::size_t at = pick(present.size());
                    tree.Remove(present[at].first, present[at].second);
                    present.erase(present.begin() + static_cast<std::ptrdiff_t>(at));
                    continue;
                }
                if (op < 7) {
                    const TBoxXY b = newBox();
                    tree.Insert(b, next);
                    present.emplace_back(b, next++);
                    continue;
                }
                // A query touching a box there exactly at a bound, missing it by a hair, or
                // overlapping it.
                TBoxXY q =
                    present.empty() ? Boxes(1, kind).front() : present[pick(present.size())].first;
                if (!std::isfinite(q.Min.x + q.Min.y + q.Max.x + q.Max.y)) {
                    q = Boxes(1, kind).front();
                }
                const std::size_t way = pick(4);
                if (way == 0) {
                    q = {q.Max, {q.Max.x + 1, q.Max.y + 1}};
                } else if (way == 1) {
                    q = {{q.Min.x - 1, q.Min.y - 1}, q.Min};
                } else if (way == 2) { // short of it by a unit in the last place of long double
                    q = {{q.Min.x - 1, q.Min.y - 1},
                         {std::nextafter(q.Min.x, -Inf), std::nextafter(q.Min.y, -Inf)}};
                } else {
                    q = pieceOf(q);
                }
                std::vector<std::size_t> want;
                for (const auto& [box, key] : present) {
                    if (TouchExactly(box, q)) {
                        want.push_back(key);
                    }
                }
                std::sort(want.begin(), want.end());
                std::vector<std::size_t> got{12345};
                tree.Query(q, got);
                ASSERT_EQ(got, want)
                    << what << ", step " << step << ", query (" << double(q.Min.x) << ","
                    << double(q.Min.y) << ")-(" << double(q.Max.x) << "," << double(q.Max.y) << ")";
            }
            EXPECT_EQ(tree.Size(), present.size()) << what;
        }
    }
}

} // namespace
