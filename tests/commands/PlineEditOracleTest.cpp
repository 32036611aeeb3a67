// The polyline editing commands measured independently: offsets lie at their distance from the
// source and nowhere nearer, trimmed and broken pieces lie on the source and add up to it less
// the removed stretch, and the restructuring commands keep the length. Boost.Geometry measures
// the distances; every source is also run reversed.
#include "commands/CommandFixture.h"
#include "commands/PlineEditCmds.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/PlineDir.h"
#include "model/UniPline.h"
#include "services/SetDgCfg.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BPt = bg::model::d2::point_xy<double>;
using BPath = bg::model::linestring<BPt>;

// Points every SampleStep of angle (arcs) or at SampleCount places (lines) along each segment.
constexpr int SampleCount = 32;
constexpr double SampleStep = 0.01;
// How far a sampled point may miss its distance: the source is measured as chords 0.01 rad
// apart, which lie up to 1.25e-4 inside an arc of radius 10.
constexpr double OffsetTol = 1e-3;
constexpr double OnSourceTol = 1e-3;

// Walks the segments from Start, with q holding the end of the previous one. Each segment adds its
// points without its own first point, so joints are not doubled, and the result holds at least
// Start even when V is empty.
std::vector<BPt> Samples(Adresa a) {
    std::vector<BPt> out;
    const TPlineRec& p = *AsPline(a);
    Osy q = p.Start;
    out.emplace_back(static_cast<double>(q.x), static_cast<double>(q.y));
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            for (int k = 1; k <= SampleCount; ++k) {
                const double t = static_cast<double>(k) / SampleCount;
                out.emplace_back(static_cast<double>(q.x + (v.P.x - q.x) * t),
                                 static_cast<double>(q.y + (v.P.y - q.y) * t));
            }
        } else {
            Osy c;
            Extended r = 0;
            ArcCenter(q, v.P, v.Angle, c, r);
            const double a0 =
                std::atan2(static_cast<double>(q.y - c.y), static_cast<double>(q.x - c.x));
            // The angle is signed, so its size sets the count. Without the minimum of 2, an arc
            // under 0.01 rad would get n = 0 and its end point would be missing from the samples.
            const int n =
                std::max(2, static_cast<int>(std::fabs(static_cast<double>(v.Angle)) / SampleStep));
            for (int k = 1; k <= n; ++k) {
                const double t = a0 + static_cast<double>(v.Angle) * k / n;
                out.emplace_back(static_cast<double>(c.x) + static_cast<double>(r) * std::cos(t),
                                 static_cast<double>(c.y) + static_cast<double>(r) * std::sin(t));
            }
        }
        q = v.P;
    }
    return out;
}

// Distances to a linestring are taken to its segments, not just to its points. The tests build
// this before typing the command, because the command may change or remove the record.
BPath AsPath(Adresa a) {
    const std::vector<BPt> s = Samples(a);
    return {s.begin(), s.end()};
}

// Nearest and farthest distance of the sampled points of a from the polyline src.
std::pair<double, double> DistanceRange(Adresa a, const BPath& src) {
    double lo = 1e300;
    double hi = 0;
    for (const BPt& p : Samples(a)) {
        const double d = bg::distance(p, src);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

// Each vertex in v holds the angle of the segment leading to it, 0 for a straight one, and then
// its end point; a closed source repeats start as its last point.
struct Source {
    const char* name;
    Osy start;
    std::vector<TVertex> v;
    Osy inside; // a side point inside a closed source, left of an open one
};

// The first segment of each shape must cross x = 4 and x = 6, since the trim test lays its edges
// there. The circle is four quarter arcs of radius 10 about the origin.
std::vector<Source> Sources() {
    const Extended q = HalfPi;
    return {
        {"square", {0, 0}, {{0, {20, 0}}, {0, {20, 20}}, {0, {0, 20}}, {0, {0, 0}}}, {10, 10}},
        {"circle", {10, 0}, {{q, {0, 10}}, {q, {-10, 0}}, {q, {0, -10}}, {q, {10, 0}}}, {0, 0}},
        {"L shape",
         {0, 0},
         {{0, {40, 0}}, {0, {40, 10}}, {0, {10, 10}}, {0, {10, 40}}, {0, {0, 40}}, {0, {0, 0}}},
         {5, 5}},
        {"open with an arc", {0, 0}, {{0, {10, 0}}, {q, {20, 10}}, {0, {20, 30}}}, {12, 8}},
    };
}

class PlineEditOracleTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when LoadComSet reads it. The third field of a command's line is the short name the
        // tests type.
        std::ofstream(ProgramDir / ComSetFileName, std::ios::binary)
            << "STARTCOM\nOFFSET=Offset=O=TRUE\nTRIM=Strih=T=TRUE\nEXPLODE=Exploze=X=TRUE\n"
               "CHANGESTART=Start=CS=TRUE\nBREAK=Prerus=B=TRUE\n";
        LoadComSet();
        Glob.BoduNaMm = 100;
        Glob.TabLayer[1].Show = true;
    }
    static Adresa Add(const Source& s, bool reversed) {
        Adresa a = EntNewPline(1, s.start, s.v);
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        if (reversed) {
            TEnPline::ChangeDir(a);
        }
        TEnPline::FindDir(a);
        return a;
    }
    // std::to_string keeps six decimals, so a typed point can miss the true one by up to 5e-7 in
    // each coordinate.
    static std::string Point(const Osy& p) {
        return std::to_string(static_cast<double>(p.x)) + " " +
               std::to_string(static_cast<double>(p.y));
    }
};

TEST_F(PlineEditOracleTest, OffsetsLieAtTheirDistance) {
    for (const Source& s : Sources()) {
        for (const bool reversed : {false, true}) {
            for (const Extended d : {1.0L, 3.0L}) {
                SCOPED_TRACE(std::string(s.name) + (reversed ? " reversed" : "") + " d " +
                             std::to_string(static_cast<double>(d)));
                Restart();
                Adresa src = Add(s, reversed);
                const BPath path = AsPath(src);
                src->Flags |= FlagSelected;
                SetDialogCtl.RbtnOffLeave = true;
                for (const std::string& line :
                     {std::string("O"), std::to_string(static_cast<double>(d)), std::string(),
                      Point(s.inside)}) {
                    Enter(line);
                }
                // Stops the test here if the offset is absent, because DataEnd would then be some
                // other record and its distances would mean nothing.
                ASSERT_EQ(ListCount(TMainVars.DataStart), 2);
                const auto [lo, hi] = DistanceRange(TMainVars.DataEnd, path);
                EXPECT_NEAR(lo, static_cast<double>(d), OffsetTol);
                // The upper bound demands a rounded corner where the L shape turns at (10, 10): a
                // sharp one at distance 3 would end at (7, 7), which is 4.24 from the source.
                EXPECT_NEAR(hi, static_cast<double>(d), OffsetTol);
            }
        }
    }
}

TEST_F(PlineEditOracleTest, TrimmedPiecesLieOnTheSourceAndMissOnlyTheRemovedStretch) {
    for (const Source& s : Sources()) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (reversed ? " reversed" : ""));
            Restart();
            Adresa src = Add(s, reversed);
            const BPath path = AsPath(src);
            const Extended before = TEnPline::Length(src);
            // Two vertical edges 2 mm apart across the source's first side, picked between.
            Adresa e1 =
                TEnPline::LineAdd({4, -50}, {4, 50}, 1, TMainVars.DataStart, TMainVars.DataEnd);
            Adresa e2 =
                TEnPline::LineAdd({6, -50}, {6, 50}, 1, TMainVars.DataStart, TMainVars.DataEnd);
            // The selected edges serve as the cutters; the source is left unselected and is found
            // by the pick point.
            e1->Flags |= FlagSelected;
            e2->Flags |= FlagSelected;
            // On the circle x = 5 gives y = sqrt(100 - 25) = 8.66, on its first arc; the other
            // shapes have their first side along y = 0.
            const Osy pick = s.name == std::string("circle") ? Osy{5, std::sqrt(75.0L)} : Osy{5, 0};
            for (const std::string& line : {std::string("T"), std::string(), Point(pick)}) {
                Enter(line);
            }
            Extended after = 0;
            int pieces = 0;
            // Starts behind e2, so the edges themselves, which do not lie on the source, are left
            // out of the sum.
            for (Adresa a = e2->Next; a != nullptr; a = a->Next) {
                ++pieces;
                after += TEnPline::Length(a);
                EXPECT_LT(DistanceRange(a, path).second, OnSourceTol);
            }
            EXPECT_GE(pieces, 1);
            EXPECT_LT(after, before);
            // On the circle the stretch from x = 4 to x = 6 spans 0.232 rad, so 2.32 is removed; a
            // whole side lost would break this bound.
            EXPECT_GT(after, before - 3); // the stretch between the edges is 2 long, or a little
                                          // more on the circle
        }
    }
}

TEST_F(PlineEditOracleTest, ExplodeChangeStartAndBreakKeepTheLength) {
    for (const Source& s : Sources()) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (reversed ? " reversed" : ""));
            for (const char* cmd : {"X", "CS", "B"}) {
                SCOPED_TRACE(cmd);
                Restart();
                Adresa src = Add(s, reversed);
                const Extended before = TEnPline::Length(src);
                const BPath path = AsPath(src);
                const Osy on = TEnPline::HalfPoint(src);
                if (std::string(cmd) == "X") {
                    src->Flags |= FlagSelected;
                    Enter(cmd);
                    Enter("");
                } else if (std::string(cmd) == "CS") {
                    Enter(cmd);
                    Enter(Point(on));
                } else {
                    // The same point twice makes the removed stretch zero long, so the pieces must
                    // add up to the full length.
                    Enter(cmd);
                    Enter(Point(on));
                    Enter(Point(on));
                }
                Extended after = 0;
                // Sums the whole drawing, because one source may have become several records, as
                // when a square is exploded into sides.
                for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
                    after += TEnPline::Length(a);
                    EXPECT_LT(DistanceRange(a, path).second, OnSourceTol);
                }
                EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before), 1e-6);
            }
        }
    }
}

} // namespace
