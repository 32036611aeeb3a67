// A text-like set of closed contours shared by the benchmarks: letter-sized rounded outlines of
// lines and arcs, each with a counter (an island) inside, as flattened engraving text gives them.
#pragma once

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineDir.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TextLike {

constexpr int Glyphs = 50; // an outline and its counter each: 100 contours
constexpr int GlyphsPerRow = 10;
constexpr Extended Pitch = 8;      // advance between glyphs, mm
constexpr Extended LinePitch = 12; // between rows, mm
constexpr int PiecesPerSide = 4;   // straight sides split as a flattened curve would be

// The rounded rectangle from (x0, y0), w x h with corner radius r, counter-clockwise from the
// start of its bottom side; clockwise when Clockwise.
inline std::vector<TVertex> RoundedRect(Extended x0, Extended y0, Extended w, Extended h,
                                        Extended r, bool Clockwise, Osy& Start) {
    const Osy corners[4] = {
        {x0 + w - r, y0 + r}, {x0 + w - r, y0 + h - r}, {x0 + r, y0 + h - r}, {x0 + r, y0 + r}};
    std::vector<TVertex> v;
    Osy q{x0 + r, y0};
    Start = q;
    for (int c = 0; c < 4; ++c) {
        const Extended dir = (c - 1) * HalfPi; // the side runs at right angles to the arc's start
        const Osy sideEnd = PolarOsy(corners[c], r, dir);
        for (int k = 1; k <= PiecesPerSide; ++k) {
            const Extended t = static_cast<Extended>(k) / PiecesPerSide;
            v.push_back({0, {q.x + (sideEnd.x - q.x) * t, q.y + (sideEnd.y - q.y) * t}});
        }
        q = PolarOsy(corners[c], r, dir + HalfPi);
        v.push_back({HalfPi, q});
    }
    v.back().P = Start;
    if (!Clockwise) {
        return v;
    }
    std::vector<TVertex> rev;
    for (std::size_t k = v.size(); k-- > 0;) {
        rev.push_back({-v[k].Angle, k == 0 ? Start : v[k - 1].P});
    }
    return rev;
}

// Appends the glyphs' outlines and counters to First/Last on Layer, their direction found.
inline void Contours(std::uint8_t Layer, Adresa& First, Adresa& Last) {
    for (int g = 0; g < Glyphs; ++g) {
        const Extended x = (g % GlyphsPerRow) * Pitch;
        const Extended y = static_cast<Extended>(g / GlyphsPerRow) * LinePitch;
        Osy s;
        std::vector<TVertex> outer = RoundedRect(x, y, 6, 9, 2, false, s);
        Adresa a = EntNewPline(Layer, s, outer);
        ListAppend(a, First, Last);
        TEnPline::FindDir(a);
        std::vector<TVertex> counter = RoundedRect(x + 1.5L, y + 1.5L, 3, 6, 1, true, s);
        Adresa b = EntNewPline(Layer, s, counter);
        ListAppend(b, First, Last);
        TEnPline::FindDir(b);
    }
}

} // namespace TextLike
