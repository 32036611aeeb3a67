// The offset fills against their recorded results: the benchmark's sign of fifty letters,
// rooms joined by passages of several widths (where the offsets collapse and centre lines are
// made) and random outlines with arcs and islands, each pocketed by the one-tool fill with
// offsets and by the thin-error fill, at stepovers below and above the flat radius; then a board
// with a field of round islands, and some of the outlines again with meander strokes. A faster fill
// must give the same paths in the same order, with the same start points, directions and
// vertices, and the same counts. Setting LUMENARCH_WRITE_FILL_REFERENCE to a file name writes
// the fixture anew from the code as it is, for a change that means to alter the results.
#include "cam/FillFixture.h"
#include "cam/UniCAMFill.h"
#include "model/Geom.h"
#include "model/Nesting.h"
#include "model/PlineDir.h"
#include "model/UniPline.h"
#include "support/Fixture.h"
#include "support/RecordedResults.h"
#include "support/SignOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace fills;

const std::string ReferenceFile = std::string(LUMENARCH_TEST_DATA) + "/fills/reference.txt";

// As the offsets' reference: 17 significant digits, a rework may differ in the last bits.
constexpr Extended Tol = 1e-9L;

// The tool and stepover of one fill; the thin width only for the thin-error fill.
struct TFillTool {
    Extended FlatR;
    Extended Step;
    Extended ThinWidth;
};

struct TFillCase {
    std::string Name;
    std::function<void(Adresa&, Adresa&)> Make;
    std::vector<TFillTool> Tools;
    bool Meander = false;
};

// The paths of both offset fills of every island group of the outlines, as text.
std::string RunCase(const TFillCase& c) {
    std::string out;
    for (const TFillTool& t : c.Tools) {
        for (const bool thin : {false, true}) {
            Adresa first = nullptr;
            Adresa last = nullptr;
            c.Make(first, last);
            NestContours(first, last, La);
            out += std::string(c.Meander ? "meander " : "") + (thin ? "thin" : "simple") + " flat";
            recorded::PutNumber(out, t.FlatR);
            recorded::PutNumber(out, t.Step);
            out += "\n";
            for (Adresa g = first; g != nullptr; g = g->Next) {
                Adresa df = nullptr;
                Adresa dl = nullptr;
                Adresa made = nullptr;
                if (thin) {
                    ThinErrFill(g, c.Meander, df, dl, true, true, La, false, 0, t.ThinWidth,
                                t.FlatR, 0, t.Step, t.FlatR, t.FlatR, TFillSubOps{}, made);
                    const TFillCounters& k = FillCounters();
                    out += "counts " + std::to_string(k.ClosedAreaCount) + " " +
                           std::to_string(k.CenterLineCount) + " " +
                           std::to_string(k.FailedCenterLineCount) + "\n";
                } else {
                    const bool whole = SimpleFill(g, c.Meander, df, dl, La, false, 0, t.FlatR, 0,
                                                  t.Step, t.FlatR, t.FlatR, TFillSubOps{}, made);
                    out += whole ? "whole\n" : "not whole\n";
                }
                out += recorded::Describe(df);
                ListFree(df, dl);
            }
            ListFree(first, last);
        }
    }
    return out;
}

// Two rooms 20 x 20 joined by a passage 10 long and Width wide, its middle at y 10.
void Rooms(Extended Width, Adresa& First, Adresa& Last) {
    const Extended lo = 10 - Width / 2;
    const Extended hi = 10 + Width / 2;
    Polygon({{0, 0},
             {20, 0},
             {20, lo},
             {30, lo},
             {30, 0},
             {50, 0},
             {50, 20},
             {30, 20},
             {30, hi},
             {20, hi},
             {20, 20},
             {0, 20}},
            First, Last);
}

// A random outline: 5 to 14 vertices at rising angles about the origin, 5 to 20 mm from it on a
// 0.25 mm grid, a third of the segments arcs bulging either way, and in half of them a round
// island where the outline leaves room. The mapping from the generator's words is the test's
// own, so that the shapes are the same with every standard library.
void RandomOutline(std::uint32_t Seed, Adresa& First, Adresa& Last) {
    std::mt19937 gen(Seed);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(gen() % n); };
    static constexpr Extended Bulges[] = {0.1L, 0.3L, 0.6L, -0.1L, -0.3L, -0.6L};
    const std::uint32_t n = 5 + pick(10);
    std::vector<Osy> pts;
    Extended nearest = 1e9L;
    for (std::uint32_t k = 0; k < n; ++k) {
        const Extended t = (k + static_cast<Extended>(pick(60)) / 100) * TwoPi / n;
        const Extended r = 5 + static_cast<Extended>(pick(61)) / 4;
        nearest = std::min(nearest, r);
        pts.push_back({std::round(4 * r * std::cos(t)) / 4, std::round(4 * r * std::sin(t)) / 4});
    }
    std::vector<TVertex> v;
    for (std::uint32_t k = 1; k <= n; ++k) {
        const Extended a = pick(3) == 0 ? Bulges[pick(6)] : 0;
        v.push_back({a, pts[k % n]});
    }
    Adresa outer = EntNewPline(La, pts[0], v);
    TEnPline::FindDir(outer);
    ListAppend(outer, First, Last);
    if (pick(2) == 0 && nearest > 7) {
        TEnPline::CircleAdd({0, 0}, 1 + static_cast<Extended>(pick(9)) / 4, La, First, Last);
    }
}

// A board with a Rows x Cols field of circle islands of radius 2, 10 mm apart, and a small
// square island across every other gap of the first row (the islands are close enough that the
// offsets of neighbours meet at the larger tools).
void IslandField(int Rows, int Cols, Adresa& First, Adresa& Last) {
    TEnPline::RectangleAdd({0, 0}, {10.0L * (Cols + 1), 10.0L * (Rows + 1)}, La, First, Last);
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Cols; ++c) {
            TEnPline::CircleAdd({10.0L * c, 10.0L * r}, 2, La, First, Last);
        }
    }
    for (int c = 1; c < Cols; c += 2) {
        TEnPline::RectangleAdd({10.0L * c + 4, 9}, {10.0L * c + 6, 11}, La, First, Last);
    }
}

std::vector<TFillCase> Cases() {
    std::vector<TFillCase> out;
    out.push_back({"sign",
                   [](Adresa& f, Adresa& l) { SignOutlines::Letters(f, l); },
                   {{0.5L, 0.9L, 0.3L}, {1.5L, 2.4L, 0.4L}}});
    for (const Extended w : {2.2L, 2.6L, 2.9L, 3.1L, 3.4L, 3.9L, 4.6L}) {
        out.push_back({"rooms " + std::to_string(static_cast<double>(w)),
                       [w](Adresa& f, Adresa& l) { Rooms(w, f, l); },
                       {{1, 1.7L, 0.3L}, {1.5L, 2.7L, 0.5L}, {1.5L, 1.2L, 0.2L}}});
    }
    static constexpr TFillTool RandomTools[] = {
        {0.5L, 0.8L, 0.2L}, {1, 1.6L, 0.3L}, {1, 1.9L, 0.5L}, {1.5L, 1.2L, 0.3L}, {2, 3.5L, 0.6L}};
    for (std::uint32_t k = 0; k < 60; ++k) {
        out.push_back({"random " + std::to_string(k),
                       [k](Adresa& f, Adresa& l) { RandomOutline(20261227 + k, f, l); },
                       {RandomTools[k % 5]}});
    }
    const std::vector<TFillTool> fieldTools = {{0.5L, 0.9L, 0.3L}, {1.5L, 2.4L, 0.4L}};
    out.push_back(
        {"island field", [](Adresa& f, Adresa& l) { IslandField(5, 7, f, l); }, fieldTools});
    out.push_back({"meander island field", [](Adresa& f, Adresa& l) { IslandField(5, 7, f, l); },
                   fieldTools, true});
    out.push_back({"meander sign",
                   [](Adresa& f, Adresa& l) { SignOutlines::Letters(f, l); },
                   {{0.5L, 0.9L, 0.3L}},
                   true});
    for (std::uint32_t k = 0; k < 60; k += 3) {
        out.push_back({"meander random " + std::to_string(k),
                       [k](Adresa& f, Adresa& l) { RandomOutline(20261227 + k, f, l); },
                       {RandomTools[k % 5]},
                       true});
    }
    return out;
}

class FillReferenceTest : public DrawingListTest {};

TEST_F(FillReferenceTest, OffsetFillsGiveTheRecordedResults) {
    std::string got;
    for (const TFillCase& c : Cases()) {
        got += "case " + c.Name + "\n" + RunCase(c);
    }
    recorded::ExpectRecorded(got, ReferenceFile, "LUMENARCH_WRITE_FILL_REFERENCE", Tol);
}

} // namespace
