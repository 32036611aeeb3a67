// The fill strategies of the pocket generator checked against what a pocket must be, with
// Boost.Geometry as the judge: no path comes nearer the outline than its own offset, and every
// point of the material that the tool may reach lies under the flat bottom of some path. A
// table of outlines, each with meander and offsets, without and with an allowance.

#include "cam/CamOp.h"
#include "cam/FillFixture.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "cam/UniCAMFillRun.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineDir.h"
#include "model/TextParams.h"
#include "model/TrueTypeText.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace fills;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;
using BTree = bgi::rtree<BSegment, bgi::quadratic<16>>;
// A path segment with the flat radius of the tool that cuts along it.
using BFlatSeg = std::pair<BSegment, double>;
using BFlatTree = bgi::rtree<BFlatSeg, bgi::quadratic<16>>;

// The raster the coverage is judged on, and how far a point may miss.
constexpr double Raster = 0.05;
constexpr double Tol = 1e-3;

BPoint B(const Osy& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// The polyline as straight pieces, every arc cut into 128.
void AddArc(const Osy& P, const Osy& E, Extended a, int depth, std::vector<BSegment>& out) {
    if (IsStraight(a) || depth == 0) {
        out.emplace_back(B(P), B(E));
        return;
    }
    Osy M;
    ArcMidPoint(P, E, a, M);
    AddArc(P, M, a / 2, depth - 1, out);
    AddArc(M, E, a / 2, depth - 1, out);
}

std::vector<BSegment> Segments(Adresa pline) {
    std::vector<BSegment> out;
    const TPlineRec& p = *AsPline(pline);
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        AddArc(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, 7, out);
    }
    return out;
}

double NearestDist(const BTree& tree, const BPoint& p) {
    double best = 1e18;
    for (auto it = tree.qbegin(bgi::nearest(p, 1)); it != tree.qend(); ++it) {
        best = std::min(best, bg::distance(p, *it));
    }
    return best;
}

// A fill case: the outline, the tool's radius and flat radius, the step and the allowance.
struct TPocketCase {
    std::string Name;
    std::function<void(Adresa&, Adresa&)> Make;
};

const std::vector<TPocketCase>& Outlines() {
    static const std::vector<TPocketCase> cases = {
        {"Rectangle",
         [](Adresa& f, Adresa& l) {
             TEnPline::RectangleAdd({0, 0}, {20, 14}, La, f, l);
         }},
        {"RectangleWithIslands",
         [](Adresa& f, Adresa& l) {
             TEnPline::RectangleAdd({0, 0}, {30, 20}, La, f, l);
             TEnPline::CircleAdd({8, 10}, 3, La, f, l);
             TEnPline::RectangleAdd({17, 6}, {24, 14}, La, f, l);
         }},
        {"LetterO",
         [](Adresa& f, Adresa& l) {
             TEnPline::CircleAdd({0, 0}, 10, La, f, l);
             TEnPline::CircleAdd({0, 0}, 4, La, f, l);
         }},
        {"Star",
         [](Adresa& f, Adresa& l) {
             std::vector<Osy> pts;
             for (int k = 0; k < 10; ++k) {
                 const Extended r = k % 2 == 0 ? 14 : 7;
                 pts.push_back(PolarOsy({0, 0}, r, Pi / 2 + k * Pi / 5));
             }
             Polygon(pts, f, l);
         }},
        // A room with a slot running off it, a little wider than the tool.
        {"ThinSlot",
         [](Adresa& f, Adresa& l) {
             Polygon({{0, 0}, {16, 0}, {16, 5}, {30, 5}, {30, 9.2L}, {16, 9.2L}, {16, 14}, {0, 14}},
                     f, l);
         }},
        // A letter with a counter: curved strokes not much wider than the tool.
        {"Text",
         [](Adresa& f, Adresa& l) {
             ParText p;
             p.JmFontu = "DejaVu Sans";
             p.Text = "e";
             p.Vyska = 40;
             p.Justify = JustifyTrueType;
             Adresa g = TrueTypeText::OutlineGroup(p, La);
             TGroupRec& grp = *AsGroup(g);
             while (grp.First != nullptr) {
                 Adresa m = grp.First;
                 ListRemove(m, grp.First, grp.Last);
                 TEnPline::FindDir(m);
                 ListAppend(m, f, l);
             }
             FreeLoneRec(g);
         }},
    };
    return cases;
}

struct TFillParams {
    bool Meander;
    Extended Allowance;
};

class PocketFillTest : public DrawingListTest,
                       public testing::WithParamInterface<std::tuple<std::size_t, TFillParams>> {
protected:
    void TearDown() override {
        ListFree(GroupsFirst, GroupsLast);
        ListFree(DataFirst, DataLast);
        DrawingListTest::TearDown();
    }

    // The outline as the driver hands it to a fill: nested and oriented for climb milling, with
    // an operation whose two sub-operations take the roughing and the finishing paths.
    void Prepare(const TPocketCase& c) {
        c.Make(GroupsFirst, GroupsLast);
        NestAndOrient(GroupsFirst, GroupsLast, La, true);
        ASSERT_EQ(ListCount(GroupsFirst), 1) << c.Name;
        TOpList.Index = 0;
        TOpList.CamCnt = 0;
        Sub.Rough = PrepareSubOp(0, 1, OpTypePocketRough, "Pocket rough", La);
        Sub.Fin = PrepareSubOp(0, 2, OpTypePocketFin, "Pocket fin", La);
    }

    std::vector<BSegment> OutlineSegments() const {
        std::vector<BSegment> segs;
        for (Adresa m = AsGroup(GroupsFirst)->First; m != nullptr; m = m->Next) {
            const auto s = Segments(m);
            segs.insert(segs.end(), s.begin(), s.end());
        }
        return segs;
    }

    BTree OutlineTree() const { return BTree(OutlineSegments()); }

    // Points deeper in the material than Depth, each within reach of the flat bottom of a path.
    // The raster is walked row by row along the stretches inside the outline (even-odd, so the
    // islands fall out), and only an uncovered point is measured against the outline.
    void ExpectCovered(Extended Depth, const std::vector<std::pair<Adresa, Extended>>& paths,
                       const std::string& name) const {
        const std::vector<BSegment> outlineSegs = OutlineSegments();
        const BTree outline(outlineSegs);
        std::vector<BFlatSeg> segs;
        for (const auto& [p, flat] : paths) {
            for (const BSegment& s : Segments(p)) {
                segs.emplace_back(s, static_cast<double>(flat));
            }
        }
        const BFlatTree tree(segs);
        // Paths of two tools have two flat radii: every segment within the larger one is asked,
        // not only the nearest few, which may all be the smaller tool's.
        double reach = 0;
        for (const auto& [p, flat] : paths) {
            reach = std::max(reach, static_cast<double>(flat));
        }
        Osy lo;
        Osy hi;
        TEnPline::Envelope(AsGroup(GroupsFirst)->First, lo, hi);
        const double x0 = static_cast<double>(lo.x);
        int uncovered = 0;
        Osy first;
        std::vector<double> xs;
        for (double y = static_cast<double>(lo.y); y <= static_cast<double>(hi.y); y += Raster) {
            xs.clear();
            for (const BSegment& s : outlineSegs) {
                const double y1 = s.first.y();
                const double y2 = s.second.y();
                if ((y1 <= y) != (y2 <= y)) {
                    xs.push_back(s.first.x() + (y - y1) * (s.second.x() - s.first.x()) / (y2 - y1));
                }
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                for (double x = x0 + std::ceil((xs[i] - x0) / Raster) * Raster; x < xs[i + 1];
                     x += Raster) {
                    bool covered = false;
                    const bg::model::box<BPoint> around{{x - reach - Tol, y - reach - Tol},
                                                        {x + reach + Tol, y + reach + Tol}};
                    for (auto it = tree.qbegin(bgi::intersects(around));
                         it != tree.qend() && !covered; ++it) {
                        covered = bg::distance(BPoint{x, y}, it->first) <= it->second + Tol;
                    }
                    if (covered || NearestDist(outline, {x, y}) <= Depth + Tol) {
                        continue;
                    }
                    if (uncovered == 0) {
                        first = {x, y};
                    }
                    ++uncovered;
                }
            }
        }
        EXPECT_EQ(uncovered, 0) << name << ", first at " << static_cast<double>(first.x) << " "
                                << static_cast<double>(first.y);
    }

    // No point of the operation's paths of sub-operation op nearer the outline than Offset.
    void ExpectKeepsOff(int op, Extended Offset, const std::string& name) const {
        const BTree outline = OutlineTree();
        const TCamOp& sub = TOpList.Cam[op];
        double nearest = 1e18;
        for (int k = 0; k < sub.ChilCnt; ++k) {
            for (const BSegment& s : Segments(sub.Childs[k])) {
                nearest = std::min(
                    {nearest, NearestDist(outline, s.first), NearestDist(outline, s.second)});
            }
        }
        EXPECT_GE(nearest, static_cast<double>(Offset) - Tol) << name << " sub-op " << op;
    }

    std::vector<std::pair<Adresa, Extended>> PathsOf(int op, Extended flat) const {
        std::vector<std::pair<Adresa, Extended>> out;
        const TCamOp& sub = TOpList.Cam[op];
        for (int k = 0; k < sub.ChilCnt; ++k) {
            if (sub.Childs[k]->Kind == ekPline) {
                out.emplace_back(sub.Childs[k], flat);
            }
        }
        return out;
    }

    Adresa GroupsFirst = nullptr;
    Adresa GroupsLast = nullptr;
    Adresa DataFirst = nullptr;
    Adresa DataLast = nullptr;
    TFillSubOps Sub;
};

// A 3 mm tool: its flat radius 1.5, its radius 1.5; a step of 2.7 and a widening of 0.03.
constexpr Extended R = 1.5L;
constexpr Extended FlatR = 1.5L;
constexpr Extended Step = 2.7L;
constexpr Extended Widen = 0.03L;

TEST_P(PocketFillTest, OneToolKeepsOffTheWallsAndLeavesNoMaterial) {
    const auto [index, fp] = GetParam();
    const TPocketCase& c = Outlines()[index];
    Prepare(c);
    const Extended offset = R + fp.Allowance - Widen;
    const Extended finish = R - Widen;
    Adresa made = nullptr;
    const bool ok = SimpleFill(GroupsFirst, fp.Meander, DataFirst, DataLast, La, true, 0, FlatR,
                               Pi / 2, Step, offset, finish, Sub, made);
    const std::string name = c.Name + (fp.Meander ? " meander" : " offsets");
    EXPECT_TRUE(ok) << name;
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->Kind, ekGroup);
    EXPECT_EQ(TOpList.Cam[Sub.Fin].ChilCnt, ListCount(AsGroup(GroupsFirst)->First)) << name;
    ExpectKeepsOff(Sub.Rough, offset, name);
    ExpectKeepsOff(Sub.Fin, finish, name);
    auto paths = PathsOf(Sub.Rough, FlatR);
    const auto fin = PathsOf(Sub.Fin, FlatR);
    paths.insert(paths.end(), fin.begin(), fin.end());
    ExpectCovered(offset, paths, name);
}

TEST_P(PocketFillTest, RestToolKeepsOffTheWallsAndLeavesNoMaterial) {
    const auto [index, fp] = GetParam();
    const TPocketCase& c = Outlines()[index];
    Prepare(c);
    TRestTools t;
    t.La1 = 1;
    t.La2 = 2;
    t.R1 = t.FlatR1 = 3;
    t.Step1 = 5.4L;
    t.R2 = t.FlatR2 = 1;
    t.Step2 = 1.8L;
    t.Angle1 = Pi / 2;
    t.Angle2 = Pi * 3 / 4;
    t.Allowance2 = fp.Allowance;
    t.Widen = Widen;
    Adresa madeRest = nullptr;
    Adresa madeMain = nullptr;
    const bool ok =
        RestFill(GroupsFirst, fp.Meander, DataFirst, DataLast, true, 0, t, Sub, madeRest, madeMain);
    const std::string name = c.Name + (fp.Meander ? " meander" : " offsets");
    EXPECT_TRUE(ok) << name;
    ASSERT_NE(madeRest, nullptr) << name;
    ExpectKeepsOff(Sub.Fin, t.R2 - Widen, name);
    std::vector<std::pair<Adresa, Extended>> paths;
    const TCamOp& rough = TOpList.Cam[Sub.Rough];
    for (int k = 0; k < rough.ChilCnt; ++k) {
        Adresa p = rough.Childs[k];
        if (p->Kind == ekPline) {
            paths.emplace_back(p, p->Layer == t.La1 ? t.FlatR1 : t.FlatR2);
        }
    }
    // The main tool's paths keep off by its own radius.
    double nearest = 1e18;
    const BTree outline = OutlineTree();
    for (const auto& [p, flat] : paths) {
        if (p->Layer == t.La1) {
            for (const BSegment& s : Segments(p)) {
                nearest = std::min(nearest, NearestDist(outline, s.first));
            }
        }
    }
    EXPECT_GE(nearest, static_cast<double>(t.R1 + fp.Allowance - Widen) - Tol) << name;
    const auto fin = PathsOf(Sub.Fin, t.FlatR2);
    paths.insert(paths.end(), fin.begin(), fin.end());
    ExpectCovered(t.R2 + fp.Allowance - Widen, paths, name);
}

// Surfacing: the area inside each outline faced by meander strokes with no finishing pass, the
// tool centre Offset (its radius and the distance from the edge, Allowance here) inside the
// outline. No path comes nearer, and the edges parallel to the strokes are cleared too.
using SurfaceFillTest = PocketFillTest;

TEST_P(SurfaceFillTest, StrokesAndBoundaryLeaveNoBandAtTheEdges) {
    const auto [index, fp] = GetParam();
    const TPocketCase& c = Outlines()[index];
    Prepare(c);
    Sub.Fin = -1;
    const Extended offset = FlatR + fp.Allowance;
    // Strokes along X without a distance from the edge, along Y with one.
    const Extended angle = fp.Allowance > 0 ? Pi / 2 : 0;
    Adresa made = nullptr;
    ThinErrFill(GroupsFirst, true, DataFirst, DataLast, true, false, La, false, 0, 0.9L * 2 * R,
                FlatR, angle, Step, offset, 0, Sub, made);
    const std::string name = c.Name + (angle > 0 ? " along Y" : " along X");
    ASSERT_NE(made, nullptr) << name;
    ExpectKeepsOff(Sub.Rough, offset, name);
    ExpectCovered(offset, PathsOf(Sub.Rough, FlatR), name);
}

std::string CaseName(const testing::TestParamInfo<PocketFillTest::ParamType>& info) {
    const std::size_t i = std::get<0>(info.param);
    const TFillParams fp = std::get<1>(info.param);
    return Outlines()[i].Name + (fp.Meander ? "Meander" : "Offsets") +
           (fp.Allowance > 0 ? "Allowance" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, PocketFillTest,
    testing::Combine(testing::Range<std::size_t>(0, 6),
                     testing::Values(TFillParams{true, 0}, TFillParams{true, 0.2L},
                                     TFillParams{false, 0}, TFillParams{false, 0.2L})),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Outlines, SurfaceFillTest,
                         testing::Combine(testing::Range<std::size_t>(0, 6),
                                          testing::Values(TFillParams{true, 0},
                                                          TFillParams{true, 0.2L})),
                         CaseName);

} // namespace
