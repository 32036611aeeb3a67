// The offsets against their recorded results: a table of shapes (the benchmark's kinds at small
// sizes, the distances where the cleaning once lost an outline) and random polylines with arcs,
// offset both ways, their results kept as a fixture. Any rework of the offsets' crossing and
// cutting must give the same loops in the same order, with the same start points, directions
// and vertices. Setting LUMENARCH_WRITE_OFFSET_REFERENCE to a file name writes the fixture anew
// from the code as it is, for a change that means to alter the results.
#include "PlineTestShapes.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineDir.h"
#include "model/PlineOffset.h"
#include "support/RecordedResults.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string ReferenceFile = std::string(LUMENARCH_TEST_DATA) + "/offsets/reference.txt";

// Points and angles are written with 17 significant digits; a reworked computation may differ
// in the last bits of long double, never by more than this.
constexpr Extended Tol = 1e-9L;

// One offset to compute: the source and the side and distance, closed or open.
struct TOffsetCase {
    std::string Name;
    std::vector<TVertex> V; // closed sources end on their start
    Osy Start;
    Extended Dist = 0;
    bool Inside = false; // or right, for an open source
    bool Closed = true;
    int Chain = 1; // levels of offsets each taken from the results of the one before
};

Adresa Source(const TOffsetCase& c, Adresa& First, Adresa& Last) {
    Adresa p = EntNewPline(1, c.Start, c.V);
    TEnPline::FindDir(p);
    ListAppend(p, First, Last);
    return p;
}

// The offsets of the case, level after level, described.
std::string Run(const TOffsetCase& c) {
    Adresa srcFirst = nullptr;
    Adresa srcLast = nullptr;
    Source(c, srcFirst, srcLast);
    std::string out;
    for (int level = 0; level < c.Chain && srcFirst != nullptr; ++level) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (Adresa s = srcFirst; s != nullptr; s = s->Next) {
            Adresa f = nullptr;
            Adresa l = nullptr;
            if (c.Closed) {
                TEnPline::GenOffsetClose(s, c.Dist, c.Inside, true, 1, f, l);
            } else {
                TEnPline::GenOffsetOpen(s, c.Dist, c.Inside, 1, f, l);
            }
            ListConcat(first, last, f, l);
        }
        out += "level " + std::to_string(level) + "\n" + recorded::Describe(first);
        ListFree(srcFirst, srcLast);
        srcFirst = first;
        srcLast = last;
    }
    ListFree(srcFirst, srcLast);
    return out;
}

// ---- The shapes ------------------------------------------------------------------------------

std::vector<TVertex> Polar(int Segments, const std::function<Extended(Extended)>& Radius,
                           const std::function<Extended(int)>& Angle) {
    std::vector<TVertex> v;
    for (int k = 1; k <= Segments; ++k) {
        const Extended t = TwoPi * (k % Segments) / Segments;
        const Extended r = Radius(t);
        v.push_back({Angle(k), {r * std::cos(t), r * std::sin(t)}});
    }
    return v;
}

// The benchmark's gear at Teeth teeth: outer arcs, radial lines in, inner arcs, lines out.
std::vector<TVertex> Gear(int Teeth, Extended Outer, Extended Inner) {
    const Extended pitch = TwoPi / Teeth;
    const Extended half = pitch / 2;
    std::vector<TVertex> v;
    for (int k = 0; k < Teeth; ++k) {
        const Extended a = k * pitch;
        v.push_back({half, PolarOsy({0, 0}, Outer, a + half)});
        v.push_back({0, PolarOsy({0, 0}, Inner, a + half)});
        v.push_back({half, PolarOsy({0, 0}, Inner, a + pitch)});
        v.push_back(
            {0, k + 1 == Teeth ? PolarOsy({0, 0}, Outer, 0) : PolarOsy({0, 0}, Outer, a + pitch)});
    }
    return v;
}

Extended SmoothRadius(Extended t) {
    return 40 + 4 * std::sin(3 * t) + 3 * std::cos(5 * t + 0.7L) + 1.5L * std::sin(11 * t + 1.3L) +
           0.5L * std::cos(23 * t);
}

std::vector<TVertex> RoundedRect(Extended x, Extended y) {
    return {{0, {x + 18, y}},     {HalfPi, {x + 20, y + 2}},
            {0, {x + 20, y + 8}}, {HalfPi, {x + 18, y + 10}},
            {0, {x + 2, y + 10}}, {HalfPi, {x, y + 8}},
            {0, {x, y + 2}},      {HalfPi, {x + 2, y}}};
}

void AddBothWays(std::vector<TOffsetCase>& Out, const std::string& Name,
                 const std::vector<TVertex>& V, std::initializer_list<Extended> Dists) {
    for (const Extended d : Dists) {
        for (const bool inside : {true, false}) {
            Out.push_back({Name + (inside ? " in " : " out ") + std::to_string(double(d)), V,
                           V.back().P, d, inside});
        }
    }
}

// A random polyline with arcs, mostly not crossing itself (the offsets refuse those): 3 to 12
// vertices at rising angles about a centre, on a 0.25 mm grid at 4 to 20 mm from it, 40 % of
// the segments arcs bulging either way; closed ones end on their start, open ones stop short of
// a full turn. The mapping from the generator's words is the test's own, so that the shapes are
// the same with every standard library.
TOffsetCase RandomCase(std::mt19937& Gen, int K) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(Gen() % n); };
    static constexpr Extended Angles[] = {0.05L, 0.2L, 0.5L, 1, 1.5L, -0.05L, -0.2L, -0.5L, -1};
    TOffsetCase c;
    c.Closed = pick(4) != 0;
    c.Inside = pick(2) != 0;
    c.Dist = static_cast<Extended>(1 + pick(24)) / 8;
    const Osy centre{static_cast<Extended>(pick(41)) - 20, static_cast<Extended>(pick(41)) - 20};
    const std::uint32_t n = 3 + pick(10);
    const auto vertex = [&](std::uint32_t k) {
        const Extended t = (k + static_cast<Extended>(pick(60)) / 100) * TwoPi / n;
        const Extended r = 4 + static_cast<Extended>(pick(65)) / 4;
        return Osy{centre.x + std::round(4 * r * std::cos(t)) / 4,
                   centre.y + std::round(4 * r * std::sin(t)) / 4};
    };
    c.Start = vertex(0);
    const std::uint32_t segments = c.Closed ? n : n - 1;
    for (std::uint32_t k = 1; k <= segments; ++k) {
        const Extended a = pick(5) < 2 ? Angles[pick(9)] : 0;
        c.V.push_back({a, c.Closed && k == n ? c.Start : vertex(k)});
    }
    c.Name = "random " + std::to_string(K);
    return c;
}

constexpr int RandomCount = 3000;

std::vector<TOffsetCase> Cases() {
    std::vector<TOffsetCase> out;
    AddBothWays(out, "gear 60", Gear(60, 50, 49.5L), {0.1L, 0.3L, 0.5L});
    AddBothWays(out, "wavy 600",
                Polar(
                    600, [](Extended t) { return 50 + 3 * std::sin(30 * t); },
                    [](int k) { return k % 2 == 0 ? 0.2L : 0; }),
                {1, 10});
    const std::vector<TVertex> smooth = Polar(500, SmoothRadius, [](int) { return Extended(0); });
    AddBothWays(out, "smooth 500", smooth, {9});
    // The distances about where the cleaning once lost the inward offset whole.
    for (const Extended d : {27.95L, 28.0L, 28.05L}) {
        out.push_back(
            {"smooth 500 in " + std::to_string(double(d)), smooth, smooth.back().P, d, true});
    }
    for (int k = 0; k < 6; ++k) {
        const std::vector<TVertex> r = RoundedRect(25 * k, 12 * (k % 2));
        AddBothWays(out, "rounded rectangle " + std::to_string(k), r, {0.5L, 3});
    }
    const std::vector<TVertex> box = {{0, {30, 0}}, {0, {30, 20}}, {0, {0, 20}}, {0, {0, 0}}};
    out.push_back({"pocket chain", box, {0, 0}, 1, true, true, 12});
    out.push_back(
        {"open hook right", {{0, {100, 0}}, {0, {100, 3}}, {0, {50, 3}}}, {0, 0}, 2, true, false});
    out.push_back(
        {"open hook left", {{0, {100, 0}}, {0, {100, 3}}, {0, {50, 3}}}, {0, 0}, 2, false, false});
    out.push_back(
        {"open arc and line", {{-0.5L, {200, 0}}, {0, {0, 0}}}, {-20, -5}, 2, true, false});
    std::mt19937 gen(20261227);
    for (int k = 0; k < RandomCount; ++k) {
        out.push_back(RandomCase(gen, k));
    }
    return out;
}

std::string AllResults() {
    std::string out;
    for (const TOffsetCase& c : Cases()) {
        out += "case " + c.Name + "\n" + Run(c);
    }
    return out;
}

class OffsetReferenceTest : public PlineTest::ListTest {};

TEST_F(OffsetReferenceTest, OffsetsGiveTheRecordedResults) {
    recorded::ExpectRecorded(AllResults(), ReferenceFile, "LUMENARCH_WRITE_OFFSET_REFERENCE", Tol);
}

} // namespace
