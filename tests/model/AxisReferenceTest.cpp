// The centre line between a polyline and its limits against recorded results: random wavy
// polylines with arcs, open and closed, limited by one or two neighbours at varying distances
// (some out of reach, some crossing), to either side. A faster probing must give the same
// vertices. Setting LUMENARCH_WRITE_AXIS_REFERENCE to a file name writes the fixture anew from
// the code as it is, for a change that means to alter the results.
#include "PlineTestShapes.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/PlineFlat.h"
#include "support/RecordedResults.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string ReferenceFile = std::string(LUMENARCH_TEST_DATA) + "/axis/reference.txt";

constexpr Extended Tol = 1e-9L;

// A wavy polyline along X from x0 at height Y: Segments steps of 0.1 to 1.5 mm rising and
// falling by up to Wave, a quarter of them arcs; a closed one comes back along a line Depth
// below and closes on its start.
Adresa Wavy(std::mt19937& Gen, Extended Y, std::uint32_t Segments, Extended Wave, bool Closed,
            Extended Depth, Adresa& First, Adresa& Last) {
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(Gen() % n); };
    static constexpr Extended Bulges[] = {0.1L, 0.4L, 1.2L, -0.1L, -0.4L, -1.2L};
    const Osy start{static_cast<Extended>(pick(5)) / 4, Y};
    std::vector<TVertex> v;
    Osy at = start;
    for (std::uint32_t k = 0; k < Segments; ++k) {
        at = {at.x + static_cast<Extended>(1 + pick(15)) / 10,
              Y + Wave * (static_cast<Extended>(pick(201)) - 100) / 100};
        v.push_back({pick(4) == 0 ? Bulges[pick(6)] : 0, at});
    }
    if (Closed) {
        v.push_back({0, {at.x, Y - Depth}});
        v.push_back({0, {start.x, Y - Depth}});
        v.push_back({0, start});
    }
    Adresa p = EntNewPline(2, start, v);
    TEnPline::FindDir(p);
    ListAppend(p, First, Last);
    return p;
}

std::string AllResults() {
    std::mt19937 gen(20261227);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(gen() % n); };
    std::string out;
    for (int c = 0; c < 240; ++c) {
        Adresa srcFirst = nullptr;
        Adresa srcLast = nullptr;
        Adresa limFirst = nullptr;
        Adresa limLast = nullptr;
        const bool closed = c % 4 == 3;
        const Extended wave = static_cast<Extended>(pick(5)) / 8;
        Adresa src = Wavy(gen, 0, 10 + pick(150), wave, closed, 3, srcFirst, srcLast);
        // Neighbours above (the left of a source running along X) and below, 0.5 to 4 mm away.
        const Extended above = static_cast<Extended>(2 + pick(15)) / 4;
        Wavy(gen, above, 10 + pick(200), wave, false, 0, limFirst, limLast);
        if (pick(2) == 0) {
            Wavy(gen, -static_cast<Extended>(2 + pick(15)) / 4, 10 + pick(200), wave, false, 0,
                 limFirst, limLast);
        }
        const bool right = pick(2) == 0;
        const Extended maxDist = static_cast<Extended>(1 + pick(12)) / 4;
        Adresa f = nullptr;
        Adresa l = nullptr;
        TEnPline::Axis(src, limFirst, limLast, right, maxDist, 9, f, l);
        out += "case " + std::to_string(c) + "\n" + recorded::Describe(f);
        ListFree(f, l);
        ListFree(limFirst, limLast);
        ListFree(srcFirst, srcLast);
    }
    return out;
}

class AxisReferenceTest : public PlineTest::ListTest {};

TEST_F(AxisReferenceTest, CentreLinesGiveTheRecordedResults) {
    recorded::ExpectRecorded(AllResults(), ReferenceFile, "LUMENARCH_WRITE_AXIS_REFERENCE", Tol);
}

} // namespace
