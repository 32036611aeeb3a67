// The contour generator checked by invariants over a table of sources: every path point lies at
// the offset distance from its own source (measured independently with Boost.Geometry on
// finely flattened outlines), the winding follows side and milling direction, leads are tangent
// where they meet the path, and 3-D pull-outs never bring the cone nearer to the source than its
// radius at that depth.
#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/ContourFixture.h"
#include "cam/UniCAM.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TextParams.h"
#include "model/TrueTypeText.h"
#include "model/UniPline.h"
#include "tools/ToolPasses.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BLines = bg::model::multi_linestring<BLine>;

namespace {

// Builds small outlines as entity lists, runs the generator on clones of them and measures the
// resulting paths against the untouched originals. The helpers at the top turn segments into
// sample points, distances, signed areas and tangent directions, so the expected values do not
// come from the generator itself. SourceTable and SideTable supply the cases that several tests
// loop over. The fixture holds one list of sources and one of paths; a test that runs several
// cases has to free the old lists before it fills them again.
constexpr Extended ToolRadius = 1;
constexpr Extended DistTol = 2e-3L;  // flattening and round-off of the check
constexpr Extended AngleTol = 1e-6L; // tangent directions
// A chord of 0.01 radian strays from its arc by about r * 0.01 * 0.01 / 8, which is 0.0001 mm for
// the circle of radius 8 and so well within DistTol.
constexpr double ChordStep = 0.01;   // arc flattening: radians per chord

// Points along the segment (its end included, its start excluded), every ChordStep of arc.
void SampleSegment(const Osy& a, const TVertex& v, std::vector<Osy>& out) {
    // A straight segment has no sweep to divide, so it gets a fixed 20 steps; it also has no
    // centre for ArcCenter to find.
    if (IsStraight(v.Angle)) {
        const int n = 20;
        for (int k = 1; k <= n; ++k) {
            const Extended t = static_cast<Extended>(k) / n;
            out.push_back({a.x + (v.P.x - a.x) * t, a.y + (v.P.y - a.y) * t});
        }
        return;
    }
    Osy c;
    Extended r = 0;
    ArcCenter(a, v.P, v.Angle, c, r);
    const Extended s = std::atan2(a.y - c.y, a.x - c.x);
    // A quarter arc gets 157 chords; the minimum of 4 keeps a very short arc from being reduced to
    // a single chord or to none.
    const int n =
        std::max(4, static_cast<int>(std::fabs(static_cast<double>(v.Angle)) / ChordStep));
    for (int k = 1; k <= n; ++k) {
        // The sign of v.Angle carries the direction, so the same formula walks counter-clockwise
        // and clockwise arcs, ending at the full sweep when k is n.
        out.push_back(PolarOsy(c, r, s + v.Angle * k / n));
    }
}

BLine Flattened(Adresa e) {
    BLine line;
    if (e->Kind == ekPoint) {
        // A point becomes a line of zero length with two equal ends, so that DistTo can measure to
        // it like to an outline.
        const Osy p = AsPoint(e)->P;
        line.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
        line.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
        return line;
    }
    const TPlineRec& p = *AsPline(e);
    std::vector<Osy> pts{p.Start};
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        SampleSegment(TEnPline::SegmentStart(p, k), p.V[k], pts);
    }
    for (const Osy& q : pts) {
        line.push_back({static_cast<double>(q.x), static_cast<double>(q.y)});
    }
    return line;
}

// Sample points of the path, without its first segment when it is a lead-in and its last one
// when it is a lead-out.
std::vector<Osy> PathSamples(const TPlineRec& p, bool leadIn, bool leadOut) {
    std::vector<Osy> pts;
    const std::size_t from = leadIn ? 1 : 0;
    const std::size_t to = p.V.size() - (leadOut ? 1 : 0);
    // With a lead-in, p.Start is the free end of the lead and not a point of the offset path, so
    // it is left out together with the first segment.
    if (from == 0) {
        pts.push_back(p.Start);
    }
    for (std::size_t k = from; k < to; ++k) {
        SampleSegment(TEnPline::SegmentStart(p, k), p.V[k], pts);
    }
    return pts;
}

// The distance is unsigned: it does not tell on which side of the outline q lies. The side is
// checked separately through areas and start points.
Extended DistTo(const Osy& q, const BLine& src) {
    return bg::distance(BPoint{static_cast<double>(q.x), static_cast<double>(q.y)}, src);
}

Extended SignedArea(const TPlineRec& p) {
    Extended a = 0;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const Osy s = TEnPline::SegmentStart(p, k);
        a += (s.x * p.V[k].P.y - p.V[k].P.x * s.y) / 2;
        if (!IsStraight(p.V[k].Angle)) {
            Osy c;
            Extended r = 0;
            ArcCenter(s, p.V[k].P, p.V[k].Angle, c, r);
            a += r * r * (p.V[k].Angle - std::sin(p.V[k].Angle)) / 2;
        }
    }
    return a;
}

// The tangent of an arc differs from its chord by half the sweep. The quarter arc from (10, 0) to
// (15, 5) has a chord at 45 degrees, so it ends at 90 degrees; a straight segment, with angle 0,
// keeps the chord's direction.
Extended TangentAtEnd(const Osy& a, const TVertex& v) {
    return NormalizedAngle(DirAngle(a, v.P) + v.Angle / 2);
}

// Mirror of TangentAtEnd: half the sweep is taken off, so the same quarter arc starts at 0
// degrees.
Extended TangentAtStart(const Osy& a, const TVertex& v) {
    return NormalizedAngle(DirAngle(a, v.P) - v.Angle / 2);
}

// Takes the shorter way round, so directions on both sides of zero compare as close: 0.01 and
// TwoPi - 0.01 are 0.02 apart. The result lies between 0 and Pi.
Extended AngleGap(Extended a, Extended b) {
    Extended d = std::fmod(std::fabs(a - b), TwoPi);
    return std::min(d, TwoPi - d);
}

// ---- Sources

Adresa Pline(Osy start, std::vector<TVertex> v) {
    // The vertices are moved into the new entity first, because FindDir works on the finished
    // polyline.
    Adresa a = EntNewPline(1, start, std::move(v));
    TEnPline::FindDir(a);
    return a;
}

Adresa Square(Extended x, Extended y, Extended side, bool cw = false) {
    std::vector<TVertex> v = {
        {0, {x + side, y}}, {0, {x + side, y + side}}, {0, {x, y + side}}, {0, {x, y}}};
    // The clockwise square keeps the same start corner and visits the other corners in reverse, so
    // the two variants differ in winding alone.
    if (cw) {
        v = {{0, {x, y + side}}, {0, {x + side, y + side}}, {0, {x + side, y}}, {0, {x, y}}};
    }
    return Pline({x, y}, v);
}

// A square starting in the middle of its bottom side: smooth where its paths start.
Adresa SquareMidStart(Extended side) {
    return Pline(
        {side / 2, 0},
        {{0, {side, 0}}, {0, {side, side}}, {0, {0, side}}, {0, {0, 0}}, {0, {side / 2, 0}}});
}

Adresa Circle(Extended cx, Extended cy, Extended r, bool cw = false) {
    const Extended s = cw ? -HalfPi : HalfPi;
    std::vector<TVertex> v;
    for (int k = 1; k <= 4; ++k) {
        v.push_back({s, PolarOsy({cx, cy}, r, s * k)});
    }
    // The last point is set to the start exactly; computed through a full turn it could miss it by
    // round-off and leave the circle not quite closed.
    v.back().P = {cx + r, cy};
    return Pline({cx + r, cy}, v);
}

// A shallow corner (170 degrees) and a sharp one (20 degrees) in one open polyline.
Adresa OpenZigzag() {
    // The direction goes from 0 to about 10 and then to about 160 degrees. Both turns are to the
    // left, so one side of the offset has the two outer joints and the other the two inner ones.
    return Pline({0, 0}, {{0, {10, 0}}, {0, {19.8, 1.7}}, {0, {10.4, 5.1}}});
}

// The arc leaves the first line at 0 degrees and meets the last one at 90, so both joints are
// smooth and the offset needs no corner there.
Adresa OpenArcLine() {
    return Pline({0, 0}, {{0, {10, 0}}, {HalfPi, {15, 5}}, {0, {15, 12}}});
}

// Two squares joined by a thin neck: their inner offset splits into two loops.
Adresa Dumbbell() {
    // The neck runs from x 10 to 20 between y 4.5 and 5.5. A tool of radius 1 would need a width
    // of 2 to pass through it.
    return Pline({0, 0}, {{0, {10, 0}},
                          {0, {10, 4.5}},
                          {0, {20, 4.5}},
                          {0, {20, 0}},
                          {0, {30, 0}},
                          {0, {30, 10}},
                          {0, {20, 10}},
                          {0, {20, 5.5}},
                          {0, {10, 5.5}},
                          {0, {10, 10}},
                          {0, {0, 10}},
                          {0, {0, 0}}});
}

// The outlines of "B" of a TrueType font: an outer contour with two islands.
void TextOutline(Adresa& first, Adresa& last) {
    ParText p;
    p.JmFontu = "DejaVu Sans";
    p.Text = "B";
    p.Vyska = 30;
    p.Justify = JustifyTrueType;
    Adresa g = TrueTypeText::OutlineGroup(p, 1);
    ASSERT_NE(g, nullptr);
    TGroupRec& grp = *AsGroup(g);
    // Takes the first member off until the group is empty instead of following Next, because
    // appending a member to the other list relinks it.
    while (grp.First != nullptr) {
        Adresa m = grp.First;
        ListRemove(m, grp.First, grp.Last);
        m->Layer = 1;
        TEnPline::FindDir(m);
        ListAppend(m, first, last);
    }
    // The group stands in no list, so it serves as both ends of a list of one for EntDelete. By
    // now it is empty, so the outlines moved out of it are not deleted with it.
    Adresa gf = g;
    Adresa gl = g;
    EntDelete(g, gf, gl);
}

// One named source. Make builds new entities and appends them to the list whose ends it gets, and
// that list then owns them; nothing is built until Make is called.
struct TSourceCase {
    std::string Name;
    std::function<void(Adresa&, Adresa&)> Make;
};

void One(Adresa a, Adresa& f, Adresa& l) {
    ListAppend(a, f, l);
}

std::vector<TSourceCase> SourceTable() {
    return {
        {"square_ccw", [](Adresa& f, Adresa& l) { One(Square(0, 0, 20), f, l); }},
        {"square_cw", [](Adresa& f, Adresa& l) { One(Square(0, 0, 20, true), f, l); }},
        {"circle_ccw", [](Adresa& f, Adresa& l) { One(Circle(5, 5, 8), f, l); }},
        {"circle_cw", [](Adresa& f, Adresa& l) { One(Circle(5, 5, 8, true), f, l); }},
        {"text_B", TextOutline},
        {"open_zigzag", [](Adresa& f, Adresa& l) { One(OpenZigzag(), f, l); }},
        {"open_arc_line", [](Adresa& f, Adresa& l) { One(OpenArcLine(), f, l); }},
        {"point",
         [](Adresa& f, Adresa& l) {
             One(EntNewPoint(1, {3, 4}), f, l);
         }},
        {"dumbbell", [](Adresa& f, Adresa& l) { One(Dumbbell(), f, l); }},
    };
}

// Which sides to machine and in which milling direction; Sousledne is true in the rows named
// climb.
struct TSideCase {
    std::string Name;
    bool Inside;
    bool Outside;
    bool Sousledne;
};

// Several tests pick a row by its index, for example 3 for inside_conventional and 4 for
// both_climb, so a new row belongs at the end and the order must stay.
const TSideCase SideTable[] = {
    {"outside_climb", false, true, true}, {"outside_conventional", false, true, false},
    {"inside_climb", true, false, true},  {"inside_conventional", true, false, false},
    {"both_climb", true, true, true},
};

// Owns the source and path lists for one test. Sources go into First/Last, Generate appends the
// paths to PathFirst/PathLast, and TearDown frees whatever is left in both.
class ContourGenTest : public ContourToolTest {
protected:
    void SetUp() override {
        ContourToolTest::SetUp();
        Extended r = 0;
        // The tests pass ToolRadius as the offset distance themselves, so this makes sure that the
        // tool set up by the base fixture really has that radius at a depth of 1. If it does not,
        // the fatal failure here keeps the test body from running.
        ASSERT_TRUE(ToolDistLa(1, r, 1, false));
        ASSERT_NEAR(static_cast<double>(r), static_cast<double>(ToolRadius), 1e-12);
    }

    void TearDown() override {
        ListFree(PathFirst, PathLast);
        ListFree(First, Last);
        ContourToolTest::TearDown();
    }

    // Generates the paths of a copy of the sources into PathFirst/PathLast.
    void Generate(const TContourParams& p, Extended dist) {
        // The generator gets clones because it receives its input list by reference and may change
        // it, while the tests still need the sources as they were made. What remains of the
        // working list is freed afterwards.
        Adresa wf = nullptr;
        Adresa wl = nullptr;
        for (Adresa e = First; e != nullptr; e = e->Next) {
            ListAppend(EntClone(e), wf, wl);
        }
        GenerateContours(wf, wl, p, dist, -1, PathFirst, PathLast, Failures, Crossings);
        ListFree(wf, wl);
    }

    std::vector<Adresa> Paths() const {
        std::vector<Adresa> out;
        for (Adresa e = PathFirst; e != nullptr; e = e->Next) {
            out.push_back(e);
        }
        return out;
    }

    // The source whose distance from the path's first sample point is nearest to dist.
    BLine OwnSource(const std::vector<Osy>& samples, Extended dist) const {
        // Judges each source by its worst error over at most 8 samples spread along the path, so
        // that one point which happens to lie at the right distance cannot select a wrong outline.
        // For 80 samples the step is 11; the added 1 keeps the step above zero for fewer than 8.
        // This matters for the letter, which has three outlines.
        BLine best;
        Extended bestErr = 1e30L;
        for (Adresa e = First; e != nullptr; e = e->Next) {
            BLine line = Flattened(e);
            Extended err = 0;
            for (std::size_t k = 0; k < samples.size(); k += samples.size() / 8 + 1) {
                err = std::max(err, std::fabs(DistTo(samples[k], line) - dist));
            }
            if (err < bestErr) {
                bestErr = err;
                best = line;
            }
        }
        return best;
    }

    Adresa First = nullptr; // the sources
    Adresa Last = nullptr;
    Adresa PathFirst = nullptr;
    Adresa PathLast = nullptr;
    int Failures = 0;
    int Crossings = 0;
};

// Sets the layer, the sides and the direction; leads, allowance and 3-D corners keep the defaults
// of TContourParams until a test changes them.
TContourParams Params(const TSideCase& side) {
    TContourParams p;
    p.La = 1;
    p.Inside = side.Inside;
    p.Outside = side.Outside;
    p.Sousledne = side.Sousledne;
    p.Revers = false;
    return p;
}

TEST_F(ContourGenTest, EveryPathPointLiesAtTheOffsetDistanceFromItsSource) {
    for (const TSourceCase& src : SourceTable()) {
        for (const TSideCase& side : SideTable) {
            for (const Extended allowance : {0.0L, 0.5L, -0.4L}) {
                SCOPED_TRACE(src.Name + "/" + side.Name + "/allowance " +
                             std::to_string(static_cast<double>(allowance)));
                // Both lists are emptied before Make, which appends: sources or paths of the
                // previous case would otherwise be measured as part of this one.
                ListFree(First, Last);
                ListFree(PathFirst, PathLast);
                Failures = 0;
                src.Make(First, Last);
                TContourParams p = Params(side);
                p.Pridavek = allowance;
                // The three allowances give distances of 1, 1.5 and 0.6.
                const Extended dist = ToolRadius + allowance;
                Generate(p, dist);
                ASSERT_FALSE(Paths().empty());
                for (Adresa path : Paths()) {
                    ASSERT_EQ(path->Kind, ekPline);
                    EXPECT_EQ(path->Layer, 1);
                    const std::vector<Osy> samples = PathSamples(*AsPline(path), false, false);
                    const BLine own = OwnSource(samples, dist);
                    Extended nearest = 1e30L;
                    Extended farthest = 0;
                    for (const Osy& q : samples) {
                        const Extended d = DistTo(q, own);
                        nearest = std::min(nearest, d);
                        farthest = std::max(farthest, d);
                    }
                    // Never nearer: no gouge. Farther only where a shallow corner is joined
                    // sharp instead of by an arc.
                    EXPECT_GT(nearest, dist - DistTol);
                    // Two offset lines that meet sharp at a turn of angle a do so at dist / cos(a
                    // / 2) from the corner, for example 1.0038 for a distance of 1 and a turn of
                    // 10 degrees. MinOffsArc is taken as the largest turn joined that way.
                    EXPECT_LT(farthest, dist / std::cos(Glob.MinOffsArc / 2) + DistTol);
                }
            }
        }
    }
}

TEST_F(ContourGenTest, ClosedPathsWindByTheirSideAndMillingDirection) {
    // Clockwise on the outer side with climb milling and on the inner side with conventional
    // milling, counter-clockwise otherwise, whatever the source's winding.
    for (const bool cw : {false, true}) {
        for (const TSideCase& side : SideTable) {
            SCOPED_TRACE(side.Name + (cw ? "/cw source" : "/ccw source"));
            ListFree(First, Last);
            ListFree(PathFirst, PathLast);
            ListAppend(Square(0, 0, 20, cw), First, Last);
            Generate(Params(side), ToolRadius);
            // The area tells the two paths apart without relying on their order: the source has
            // 400, the outer path about 483 and the inner one 324.
            const Extended srcArea = std::fabs(SignedArea(*AsPline(First)));
            ASSERT_EQ(Paths().size(), side.Inside && side.Outside ? 2u : 1u);
            for (Adresa path : Paths()) {
                const Extended area = SignedArea(*AsPline(path));
                const bool outer = std::fabs(area) > srcArea;
                const bool expectCw = outer == side.Sousledne;
                EXPECT_EQ(area < 0, expectCw) << (outer ? "outer" : "inner");
                // The stored flag must agree with the winding measured from the points.
                EXPECT_EQ((AsPline(path)->DirFlags & DirClockwise) != 0, expectCw);
            }
        }
    }
}

TEST_F(ContourGenTest, LeadsAreTangentWhereTheyMeetThePath) {
    // Both sources start where the outline is smooth, on an arc or in the middle of a side, so the
    // leads meet the path away from a corner.
    const std::vector<TSourceCase> smoothStarts = {
        {"circle", [](Adresa& f, Adresa& l) { One(Circle(0, 0, 6), f, l); }},
        {"square_mid", [](Adresa& f, Adresa& l) { One(SquareMidStart(20), f, l); }},
    };
    for (const TSourceCase& src : smoothStarts) {
        for (const TSideCase& side : SideTable) {
            SCOPED_TRACE(src.Name + "/" + side.Name);
            ListFree(First, Last);
            ListFree(PathFirst, PathLast);
            src.Make(First, Last);
            TContourParams p = Params(side);
            p.TgIn = p.TgOut = true;
            p.TgPolomer = 2;
            p.TgUhel = Pi / 3;
            Generate(p, ToolRadius);
            ASSERT_FALSE(Paths().empty());
            for (Adresa path : Paths()) {
                const TPlineRec& r = *AsPline(path);
                // Lead-in, at least one segment of the path proper and lead-out; the checks below
                // read V[1] and V[n - 2] and depend on this.
                ASSERT_GE(r.V.size(), 3u);
                EXPECT_NEAR(static_cast<double>(std::fabs(r.V.front().Angle)), Pi / 3, 1e-12);
                const Osy s1 = r.V[0].P;
                EXPECT_LT(AngleGap(TangentAtEnd(r.Start, r.V[0]), TangentAtStart(s1, r.V[1])),
                          AngleTol);
                const std::size_t n = r.V.size();
                const Osy beforeOut = r.V[n - 2].P;
                EXPECT_LT(AngleGap(TangentAtEnd(TEnPline::SegmentStart(r, n - 2), r.V[n - 2]),
                                   TangentAtStart(beforeOut, r.V[n - 1])),
                          AngleTol);
                // The leads lie outside the offset distance band: never nearer the source.
                const BLine own = Flattened(First);
                // The leads are included in the samples here, since it is their clearance that is
                // being checked.
                std::vector<Osy> all = PathSamples(r, false, false);
                for (const Osy& q : all) {
                    EXPECT_GT(DistTo(q, own), ToolRadius - DistTol);
                }
            }
        }
    }
}

TEST_F(ContourGenTest, PointGetsItsFullCircleWithLeadArcsOnEverySide) {
    for (const TSideCase& side : SideTable) {
        SCOPED_TRACE(side.Name);
        ListFree(First, Last);
        ListFree(PathFirst, PathLast);
        ListAppend(EntNewPoint(1, {3, 4}), First, Last);
        TContourParams p = Params(side);
        p.TgIn = p.TgOut = true;
        p.TgPolomer = 1.5;
        p.TgUhel = Pi / 4;
        // The distance is 2 here and not ToolRadius, so the circle round (3, 4) must have radius
        // 2.
        Generate(p, 2);
        ASSERT_EQ(Paths().size(), 1u);
        const TPlineRec& r = *AsPline(PathFirst);
        // Lead-in, four quarter arcs, lead-out.
        ASSERT_EQ(r.V.size(), 6u);
        Extended circleSweep = 0;
        // Leaves out the first and the last segment, the leads, and adds up the sweeps between
        // them. The sum keeps its sign, so it checks a full turn and the direction together.
        for (std::size_t k = 1; k + 1 < r.V.size(); ++k) {
            circleSweep += r.V[k].Angle;
            EXPECT_NEAR(static_cast<double>(Dist(r.V[k].P, {3, 4})), 2, 1e-12);
        }
        EXPECT_NEAR(static_cast<double>(circleSweep), side.Sousledne ? -TwoPi : TwoPi, 1e-12);
        EXPECT_NEAR(static_cast<double>(std::fabs(r.V.front().Angle)), Pi / 4, 1e-12);
        EXPECT_NEAR(static_cast<double>(std::fabs(r.V.back().Angle)), Pi / 4, 1e-12);
    }
}

TEST_F(ContourGenTest, OpenPolylineWithBothSidesGivesOneClosedLoop) {
    ListAppend(Pline({0, 0}, {{0, {10, 0}}}), First, Last);
    TContourParams p = Params(SideTable[4]);
    // Turns the row for both sides into its conventional counterpart, which the table does not
    // have; the loop then runs counter-clockwise, with the right offset first.
    p.Sousledne = false;
    Generate(p, 1);
    ASSERT_EQ(Paths().size(), 1u);
    const TPlineRec& r = *AsPline(PathFirst);
    EXPECT_NE(r.DirFlags & DirClosed, 0);
    // Right offset, half circle round the end, left offset back, half circle round the start.
    ASSERT_EQ(r.V.size(), 4u);
    EXPECT_TRUE(SamePoint(r.Start, {0, -1}));
    EXPECT_TRUE(SamePoint(r.V[0].P, {10, -1}));
    EXPECT_NEAR(static_cast<double>(r.V[1].Angle), Pi, 1e-12);
    EXPECT_TRUE(SamePoint(r.V[1].P, {10, 1}));
    EXPECT_TRUE(SamePoint(r.V[2].P, {0, 1}));
    EXPECT_NEAR(static_cast<double>(r.V[3].Angle), Pi, 1e-12);
    // Two sides of 10 and two half circles of radius 1 make 20 + TwoPi.
    EXPECT_NEAR(static_cast<double>(TEnPline::Length(PathFirst)), 20 + TwoPi, 1e-9);
}

TEST_F(ContourGenTest, OpenPolylineSideIsAParameter) {
    // Left of the direction for the inner side, right of it for the outer; a single left offset
    // runs against the source.
    ListAppend(Pline({0, 0}, {{0, {10, 0}}}), First, Last);
    for (const bool outside : {false, true}) {
        ListFree(PathFirst, PathLast);
        TContourParams p = Params({"", !outside, outside, false});
        Generate(p, 1);
        ASSERT_EQ(Paths().size(), 1u);
        const TPlineRec& r = *AsPline(PathFirst);
        // The outer path must start at (0, -1), beside the start of the source, and the inner one
        // at (10, 1), beside its end, because it runs backwards.
        EXPECT_NEAR(static_cast<double>(r.Start.y), outside ? -1 : 1, 1e-12);
        EXPECT_NEAR(static_cast<double>(r.Start.x), outside ? 0 : 10, 1e-12);
    }
}

TEST_F(ContourGenTest, SplitInnerOffsetKeepsEveryLoop) {
    // The neck (1 mm) is narrower than the tool: the inner offset falls apart into the two
    // squares, and both are machined.
    ListAppend(Dumbbell(), First, Last);
    Generate(Params(SideTable[3]), 1);
    EXPECT_EQ(Failures, 0);
    ASSERT_EQ(Paths().size(), 2u);
    // Each loop: the 8 x 8 square inside its half, bulging by two circle segments about the
    // neck's corners (radius 1, chord height 0.5 each side of the neck's middle).
    const Extended bulge = 2 * (0.5L - (std::sqrt(3.0L) / 8 + Pi / 12));
    for (Adresa path : Paths()) {
        EXPECT_NEAR(static_cast<double>(std::fabs(SignedArea(*AsPline(path)))),
                    static_cast<double>(64 + bulge), 1e-9);
    }
}

TEST_F(ContourGenTest, SourceTooSmallForTheInnerOffsetCountsAFailure) {
    // An inner offset of 1 from both sides would leave a side of 1.5 - 2, which is negative, so no
    // inner path can exist.
    ListAppend(Square(0, 0, 1.5), First, Last);
    Generate(Params(SideTable[4]), 1);
    EXPECT_EQ(Failures, 1);
    ASSERT_EQ(Paths().size(), 1u); // the outer path is still made
    EXPECT_GT(std::fabs(SignedArea(*AsPline(PathFirst))), 1.5 * 1.5);
}

TEST_F(ContourGenTest, ReversedIslandsTakeTheMaterialSide) {
    // With Revers the inner side is the material between the contour and its island: the
    // island gets the path round its outside, the contour the path inside it.
    ListAppend(Square(0, 0, 30), First, Last);
    ListAppend(Square(10, 10, 10), First, Last);
    TContourParams p = Params(SideTable[2]);
    p.Revers = true;
    Generate(p, 1);
    ASSERT_EQ(Paths().size(), 2u);
    std::vector<Extended> areas;
    for (Adresa path : Paths()) {
        areas.push_back(std::fabs(SignedArea(*AsPline(path))));
    }
    // Sorting by area makes the checks independent of the order in which the paths were generated.
    std::sort(areas.begin(), areas.end());
    // The outer path of the island spans 12 x 12 with corners rounded at radius 1; each rounding
    // takes away 1 - Pi / 4, the four together 4 - Pi.
    EXPECT_NEAR(static_cast<double>(areas[0]), 144 - (4 - Pi), 1e-9); // island, outer side
    EXPECT_NEAR(static_cast<double>(areas[1]), 28 * 28, 1e-9);        // contour, inner side
}

TEST_F(ContourGenTest, WithoutLeadsAClosedPathStartsAtTheCornerArc) {
    ListAppend(Square(0, 0, 10), First, Last);
    Generate(Params(SideTable[1]), 1);
    ASSERT_EQ(Paths().size(), 1u);
    const TPlineRec& r = *AsPline(PathFirst);
    // The last segment is not the arc round the source's start corner.
    EXPECT_TRUE(IsStraight(r.V.back().Angle));
    EXPECT_FALSE(IsStraight(r.V.front().Angle));
    // The start must lie on the circle of radius 1 round the source's corner (0, 0). On a
    // counter-clockwise path that arc runs from (-1, 0) to (0, -1).
    EXPECT_NEAR(static_cast<double>(Dist(r.Start, {0, 0})), 1, 1e-12);
}

TEST_F(ContourGenTest, CrossingPathsAreCounted) {
    ListAppend(Square(0, 0, 10), First, Last);
    ListAppend(Square(5, 5, 10), First, Last);
    Generate(Params(SideTable[0]), 1);
    EXPECT_EQ(Paths().size(), 2u);
    // The two outer paths intersect at two places, near (11, 4) and (4, 11), yet the expected
    // count is 1: it is not a count of intersection points.
    EXPECT_EQ(Crossings, 1);
}

// ---- 3-D corners

TEST_F(ContourGenTest, ConicalPullOutsNeverComeNearerThanTheConeRadius) {
    TTool& t = Glob.Tool[1];
    t.ToolType = 0; // the conical engraving type
    t.SpodniPrumer = 0.2;
    t.UhelSpicky = 60;
    t.HorniPrumer = 6;
    t.Pruchod[1].Hloubka = 1;
    ASSERT_FALSE(Glob.MillToolType.empty());
    Extended r = 0;
    // The offset distance is taken from the tool at its deepest pass, because the radius of a cone
    // depends on the depth.
    ASSERT_TRUE(ToolDistLa(1, r, DeepestPassDepth, false));
    const std::vector<TSourceCase> sources = {
        {"square", [](Adresa& f, Adresa& l) { One(Square(0, 0, 20), f, l); }},
        {"text_B", TextOutline},
    };
    for (const TSourceCase& src : sources) {
        SCOPED_TRACE(src.Name);
        ListFree(First, Last);
        ListFree(PathFirst, PathLast);
        src.Make(First, Last);
        TContourParams p = Params(SideTable[3]);
        p.Revers = true;
        p.Corner3D = true;
        p.Corner3DUhel = 170 * Pi / 180;
        Generate(p, r);
        ASSERT_FALSE(Paths().empty());
        // Distances are measured to the sources together and not just to the path's own one,
        // because a pull-out in the letter must also stay clear of the neighbouring outlines.
        BLines all;
        for (Adresa e = First; e != nullptr; e = e->Next) {
            all.push_back(Flattened(e));
        }
        int rises = 0;
        for (Adresa path : Paths()) {
            ASSERT_EQ(path->Kind, ekSpace);
            const TSpaceRec& x = *AsSpace(path);
            for (std::size_t k = 0; k < x.V.size(); ++k) {
                const Osy3D a = k == 0 ? x.Start : x.V[k - 1].P;
                const Osy3D b = x.V[k].P;
                // Only segments that climb are pull-outs; level and descending ones are skipped,
                // and Epsilon keeps round-off in z from counting as a climb.
                if (b.z <= a.z + Epsilon) {
                    continue;
                }
                ++rises;
                for (int s = 0; s <= 50; ++s) {
                    const Extended u = s / 50.0L;
                    const Osy3D q{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u,
                                  a.z + (b.z - a.z) * u};
                    Extended cone = 0;
                    // Depth is positive downwards while z is negative below the surface, hence the
                    // minus sign. The radius is asked for anew at each of the 51 points, since it
                    // shrinks as the tool rises.
                    ASSERT_TRUE(ToolDistLa(1, cone, -q.z, false));
                    const double d = bg::distance(
                        BPoint{static_cast<double>(q.x), static_cast<double>(q.y)}, all);
                    EXPECT_GT(d, cone - DistTol) << "z " << static_cast<double>(q.z);
                }
            }
        }
        // Without any climbing segment the loop above would check nothing and the test would pass
        // unnoticed.
        EXPECT_GT(rises, 0);
    }
}

TEST_F(ContourGenTest, SquareCornersRiseToTheSourceCorners) {
    TTool& t = Glob.Tool[1];
    t.ToolType = 0;
    // With a tip diameter of 0 the cone has no width at the surface, so the rise can end exactly
    // in the corner of the source.
    t.SpodniPrumer = 0;
    t.UhelSpicky = 90;
    t.HorniPrumer = 6;
    Extended r = 0;
    ASSERT_TRUE(ToolDistLa(1, r, DeepestPassDepth, false));
    ListAppend(Square(0, 0, 20), First, Last);
    TContourParams p = Params(SideTable[3]);
    p.Corner3D = true;
    p.Corner3DUhel = 170 * Pi / 180;
    Generate(p, r);
    ASSERT_EQ(Paths().size(), 1u);
    const TSpaceRec& x = *AsSpace(PathFirst);
    std::vector<Osy> tops;
    for (const TVertex3D& v : x.V) {
        if (std::fabs(v.P.z) < Epsilon) {
            tops.push_back({v.P.x, v.P.y});
        }
        // The path knows two heights here, the surface at 0 and the pass depth at -1; a vertex in
        // between would mean a rise that stops short.
        EXPECT_TRUE(std::fabs(v.P.z) < Epsilon || std::fabs(v.P.z + 1) < Epsilon);
    }
    ASSERT_EQ(tops.size(), 4u);
    for (const Osy& q : tops) {
        const bool atCorner = (std::fabs(q.x) < 1e-9 || std::fabs(q.x - 20) < 1e-9) &&
                              (std::fabs(q.y) < 1e-9 || std::fabs(q.y - 20) < 1e-9);
        EXPECT_TRUE(atCorner) << static_cast<double>(q.x) << " " << static_cast<double>(q.y);
    }
    // A limit below the corner's interior angle keeps the path flat.
    ListFree(PathFirst, PathLast);
    // The square's corners have 90 degrees, below the earlier limit of 170 but above this one of
    // 80, so none of them may rise.
    p.Corner3DUhel = 80 * Pi / 180;
    Generate(p, r);
    ASSERT_EQ(Paths().size(), 1u);
    for (const TVertex3D& v : AsSpace(PathFirst)->V) {
        EXPECT_NEAR(static_cast<double>(v.P.z), -1, 1e-12);
    }
}

} // namespace
