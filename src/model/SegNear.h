// Nearness of points to a fixed set of segment boxes: a hierarchy that finds whether some
// segment lies within a distance, visiting only what could be that near.
#pragma once

#include "model/SegIndex.h"
#include "model/Types.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Boxes taken in their given order and grouped by runs into ever larger boxes. A polyline's
// neighbouring segments lie side by side, so the runs of its segments' boxes make tight boxes
// with no sorting at all; boxes out of order cost time, never a wrong answer.
class TNearTree {
public:
    explicit TNearTree(const std::vector<TBoxXY>& Boxes);

    // False when there are too many boxes for the depth (never for a polyline's segments).
    bool Built() const { return !Levels.empty(); }

    // Whether Near(k) holds for some box k that may lie within Limit of Pt. Every box nearer to
    // Pt than Limit + Epsilon is offered (the margin also covers the round-off of the double
    // arithmetic); some a little farther may be, so Near decides. The first true ends the
    // search. Pt and Limit must be finite.
    template <class F>
    bool Any(const Osy& Pt, Extended Limit, F&& Near) const {
        if (Levels.empty()) {
            return false;
        }
        const double px = static_cast<double>(Pt.x);
        const double py = static_cast<double>(Pt.y);
        const double reach = static_cast<double>(Limit) + Margin(px, py, Limit);
        if (!(reach >= 0)) {
            return false;
        }
        const double reach2 = reach * reach;
        // Depth-first: at most Fan - 1 waiting siblings per level.
        std::array<TNode, MaxDepth * Fan> stack;
        std::size_t top = 0;
        stack[top++] = {static_cast<std::uint32_t>(Levels.size() - 1), 0};
        while (top > 0) {
            const TNode n = stack[--top];
            if (Beyond(Levels[n.Level][n.Index], px, py, reach2)) {
                continue;
            }
            if (n.Level == 0) {
                if (Near(static_cast<std::size_t>(n.Index))) {
                    return true;
                }
                continue;
            }
            const std::size_t below = Levels[n.Level - 1].size();
            const std::size_t first = static_cast<std::size_t>(n.Index) * Fan;
            const std::size_t last = std::min(first + Fan, below);
            // Pushed last to first, so that the boxes are visited in their order.
            for (std::size_t c = last; c-- > first;) {
                stack[top++] = {n.Level - 1, static_cast<std::uint32_t>(c)};
            }
        }
        return false;
    }

private:
    static constexpr std::size_t Fan = 8;
    // Fan^MaxDepth boxes are beyond any polyline.
    static constexpr std::size_t MaxDepth = 12;
    struct TBox {
        double X0, Y0, X1, Y1;
    };
    struct TNode {
        std::uint32_t Level;
        std::uint32_t Index;
    };
    // What the search adds to the limit: the boxes are the exact ones rounded to double, and
    // the distance is worked out in double.
    static double Margin(double px, double py, Extended Limit);
    static bool Beyond(const TBox& b, double px, double py, double reach2) {
        const double dx = std::max({b.X0 - px, px - b.X1, 0.0});
        const double dy = std::max({b.Y0 - py, py - b.Y1, 0.0});
        return dx * dx + dy * dy > reach2;
    }

    // Levels[0] holds the boxes themselves, each next level one box per Fan of the one below;
    // the last holds one box.
    std::vector<std::vector<TBox>> Levels;
};
