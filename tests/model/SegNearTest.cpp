// The hierarchy of boxes must offer every box nearer to a point than the limit (it may offer
// more, never fewer), so that an answer through it equals the answer of a test of every box;
// and it must stop at the first box found near.
#include "model/SegNear.h"

#include "model/Geom.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The exact distance from P to the box, in long double.
Extended BoxDistance(const Osy& P, const TBoxXY& b) {
    const Extended dx = std::max({b.Min.x - P.x, P.x - b.Max.x, Extended(0)});
    const Extended dy = std::max({b.Min.y - P.y, P.y - b.Max.y, Extended(0)});
    return std::sqrt(dx * dx + dy * dy);
}

// Boxes and queries drawn from one seeded generator.
struct TCases {
    std::mt19937_64 Rng{1207};

    Extended Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(Rng);
    }

    // Boxes of the kinds a polyline's segments give, in order along it, or shuffled (a
    // polyline jumping about), far from the origin, of no size, or repeated.
    std::vector<TBoxXY> Boxes(int n, int kind) {
        std::vector<TBoxXY> b;
        Osy at{Uniform(-50, 50), Uniform(-50, 50)};
        for (int k = 0; k < n; ++k) {
            const Osy next{at.x + Uniform(-3, 3), at.y + Uniform(-3, 3)};
            TBoxXY box{{std::min(at.x, next.x), std::min(at.y, next.y)},
                       {std::max(at.x, next.x), std::max(at.y, next.y)}};
            switch (kind) {
            case 1: // far out: the round-off of double is larger there
                box.Min = {box.Min.x + 1e6L, box.Min.y - 1e6L};
                box.Max = {box.Max.x + 1e6L, box.Max.y - 1e6L};
                break;
            case 2: // points
                box.Max = box.Min;
                break;
            case 3: // on a grid of integers, many of them repeated
                box.Min = {std::floor(box.Min.x / 10), std::floor(box.Min.y / 10)};
                box.Max = box.Min;
                break;
            default:
                break;
            }
            b.push_back(box);
            at = next;
        }
        if (kind == 4) {
            std::shuffle(b.begin(), b.end(), Rng);
        }
        return b;
    }

    // Points about the boxes, some at exactly Limit from a box's corner or side, or as near to
    // that as the numbers go, and the limit with each.
    std::vector<std::pair<Osy, Extended>> Queries(const std::vector<TBoxXY>& boxes) {
        std::vector<std::pair<Osy, Extended>> q;
        for (int i = 0; i < 400; ++i) {
            const TBoxXY& b = boxes[static_cast<std::size_t>(i * 7919) % boxes.size()];
            const Extended limit = i % 9 == 0 ? 0 : Uniform(0, i % 4 == 0 ? 40 : 2);
            switch (i % 4) {
            case 0:
                q.emplace_back(Osy{Uniform(-60, 60) + b.Min.x, Uniform(-60, 60) + b.Min.y}, limit);
                break;
            case 1: { // off the corner by the limit, along a diagonal
                const Extended a = Uniform(0, HalfPi);
                q.emplace_back(Osy{b.Max.x + limit * std::cos(a), b.Max.y + limit * std::sin(a)},
                               limit);
                break;
            }
            case 2: // beside the box's side by the limit, and the limit a hair either way
                q.emplace_back(Osy{b.Min.x - limit, (b.Min.y + b.Max.y) / 2},
                               limit * (1 + (i % 8 < 4 ? 1e-15L : -1e-15L)));
                break;
            default: // inside the box
                q.emplace_back(Osy{(b.Min.x + b.Max.x) / 2, b.Max.y}, limit);
                break;
            }
        }
        return q;
    }
};

TEST(NearTreeTest, OffersEveryBoxNearerThanTheLimit) {
    TCases cases;
    for (int kind = 0; kind < 5; ++kind) {
        for (int n : {1, 7, 8, 9, 65, 1000}) {
            const std::vector<TBoxXY> boxes = cases.Boxes(n, kind);
            const TNearTree tree(boxes);
            ASSERT_TRUE(tree.Built());
            for (const auto& [pt, limit] : cases.Queries(boxes)) {
                std::vector<bool> offered(boxes.size(), false);
                EXPECT_FALSE(tree.Any(pt, limit, [&](std::size_t k) {
                    EXPECT_FALSE(offered[k]) << "offered twice: " << k;
                    offered[k] = true;
                    return false;
                }));
                for (std::size_t k = 0; k < boxes.size(); ++k) {
                    if (BoxDistance(pt, boxes[k]) < limit + Epsilon) {
                        ASSERT_TRUE(offered[k])
                            << "kind " << kind << ", " << n << " boxes, box " << k << " at "
                            << static_cast<double>(BoxDistance(pt, boxes[k])) << ", limit "
                            << static_cast<double>(limit);
                    }
                }
            }
        }
    }
}

TEST(NearTreeTest, AnswersAsATestOfEveryBoxAndStopsAtTheFirstFound) {
    TCases cases;
    for (int kind = 0; kind < 5; ++kind) {
        const std::vector<TBoxXY> boxes = cases.Boxes(500, kind);
        const TNearTree tree(boxes);
        for (const auto& [pt, limit] : cases.Queries(boxes)) {
            // Only some boxes count, as only some segments turn out near in the cleaning.
            const auto counts = [&](std::size_t k) {
                return k % 3 == 0 && BoxDistance(pt, boxes[k]) < limit;
            };
            bool expected = false;
            for (std::size_t k = 0; k < boxes.size(); ++k) {
                expected = expected || counts(k);
            }
            int afterFound = 0;
            bool found = false;
            EXPECT_EQ(tree.Any(pt, limit,
                               [&](std::size_t k) {
                                   afterFound += found ? 1 : 0;
                                   found = found || counts(k);
                                   return counts(k);
                               }),
                      expected)
                << "kind " << kind;
            EXPECT_EQ(afterFound, 0) << "kind " << kind;
        }
    }
}

TEST(NearTreeTest, HoldsNothingWithoutBoxes) {
    const TNearTree tree({});
    EXPECT_FALSE(tree.Built());
    EXPECT_FALSE(tree.Any({0, 0}, 1e9L, [](std::size_t) { return true; }));
}

} // namespace
