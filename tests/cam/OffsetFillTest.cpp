// The offset fill checked by what a pocket needs of it, on a table of outlines: every ring stays
// in the material the tool may reach, one ring follows the next at most a stepover away, and with
// a stepover below the flat radius nothing of the pocket is left uncut.

#include "cam/FillFixture.h"
#include "cam/UniCAMFill.h"
#include "model/Geom.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/PlineDir.h"
#include "model/PlineOffset.h"
#include "model/PlineTestShapes.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace fills;

// Two rooms 20 x 20 joined by a passage 10 long from y 8 up to Top.
std::vector<Osy> Passage(Extended Top) {
    return {{0, 0},   {20, 0},  {20, 8},   {30, 8},   {30, 0},  {50, 0},
            {50, 20}, {30, 20}, {30, Top}, {20, Top}, {20, 20}, {0, 20}};
}

const std::vector<TOutlineCase>& Outlines() {
    static const std::vector<TOutlineCase> cases = {
        {"Rectangle",
         [](Adresa& f, Adresa& l) {
             TEnPline::RectangleAdd({0, 0}, {40, 30}, La, f, l);
         }},
        {"Circle",
         [](Adresa& f, Adresa& l) {
             TEnPline::CircleAdd({0, 0}, 15, La, f, l);
         }},
        {"RectangleWithIslands",
         [](Adresa& f, Adresa& l) {
             TEnPline::RectangleAdd({0, 0}, {60, 40}, La, f, l);
             TEnPline::CircleAdd({15, 20}, 6, La, f, l);
             TEnPline::RectangleAdd({35, 10}, {50, 30}, La, f, l);
         }},
        // Two rooms joined by a neck narrower than two tool diameters.
        {"ThinPlace", [](Adresa& f, Adresa& l) { Polygon(Passage(11), f, l); }},
        // Two corners of 45 degrees and a right angle.
        {"SharpTriangle",
         [](Adresa& f, Adresa& l) {
             Polygon({{0, 0}, {40, 0}, {0, 40}}, f, l);
         }},
        // A corner of 22.6 degrees: the spike's rays meet the half-step ring beyond a step.
        {"NeedleTriangle",
         [](Adresa& f, Adresa& l) {
             Polygon({{0, 0}, {60, 0}, {0, 25}}, f, l);
         }},
    };
    return cases;
}

// Vertices and segment midpoints of every polyline of the list.
std::vector<Osy> SamplePoints(Adresa First) {
    std::vector<Osy> pts;
    for (Adresa a = First; a != nullptr; a = a->Next) {
        const TPlineRec& p = *AsPline(a);
        pts.push_back(p.Start);
        for (std::size_t k = 0; k < p.V.size(); ++k) {
            Osy m;
            ArcMidPoint(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, m);
            pts.push_back(m);
            pts.push_back(p.V[k].P);
        }
    }
    return pts;
}

bool InRegion(const Osy& P, Adresa Outer) {
    if (!TEnPline::PointInside(Outer, P)) {
        return false;
    }
    for (Adresa i = Outer->Next; i != nullptr; i = i->Next) {
        if (TEnPline::PointInside(i, P)) {
            return false;
        }
    }
    return true;
}

class OffsetFillTest : public DrawingListTest {
protected:
    void TearDown() override {
        Clear();
        DrawingListTest::TearDown();
    }

    void Clear() {
        ListFree(BoundFirst, BoundLast);
        ListFree(OutFirst, OutLast);
        ListFree(GroupFirst, GroupLast);
        ListFree(First, Last);
    }

    // The outline (one island group) in First/Last, its roughing boundary at R in Bound, the
    // fill of that boundary in Out.
    void Fill(const TOutlineCase& c, Extended R, Extended FlatR, Extended Step) {
        c.Make(First, Last);
        GroupFirst = First;
        GroupLast = Last;
        First = Last = nullptr;
        NestContours(GroupFirst, GroupLast, La);
        ASSERT_EQ(ListCount(GroupFirst), 1) << c.Name;
        Orient(GroupFirst);
        OffsetOffsets(true, AsGroup(GroupFirst)->First, R, La, BoundFirst, BoundLast);
        ASSERT_NE(BoundFirst, nullptr) << c.Name;
        Adresa gf = nullptr;
        Adresa gl = nullptr;
        Adresa copyFirst = nullptr;
        for (Adresa b = BoundFirst; b != nullptr; b = b->Next) {
            TEnPline::CopyIdent(b, gf, gl);
        }
        copyFirst = gf;
        NestContours(copyFirst, gl, La);
        for (Adresa g = copyFirst; g != nullptr; g = g->Next) {
            CreateOffsets(g, OutFirst, OutLast, La, FlatR, Step);
        }
        ListFree(copyFirst, gl);
    }

    Adresa Outline() const { return AsGroup(GroupFirst)->First; }

    // As the pocket driver hands them over: the group's outline counter-clockwise, islands the
    // other way.
    static void Orient(Adresa Group) {
        const Adresa outline = AsGroup(Group)->First;
        for (Adresa m = outline; m != nullptr; m = m->Next) {
            const bool cw = (AsPline(m)->DirFlags & DirClockwise) != 0;
            if (cw != (m != outline)) {
                TEnPline::ChangeDir(m);
            }
        }
    }

    Adresa GroupFirst = nullptr;
    Adresa GroupLast = nullptr;
    Adresa BoundFirst = nullptr;
    Adresa BoundLast = nullptr;
    Adresa OutFirst = nullptr;
    Adresa OutLast = nullptr;
};

struct TStepCase {
    Extended R;
    Extended FlatR;
    Extended Step;
};
const TStepCase StepCases[] = {{1, 1, 0.8L}, {1.5L, 1.5L, 2.25L}, {2, 1, 1.6L}};

TEST_F(OffsetFillTest, EveryRingStaysInTheMaterialTheToolReaches) {
    for (const TStepCase& s : StepCases) {
        for (const TOutlineCase& c : Outlines()) {
            SCOPED_TRACE(c.Name + " step " + std::to_string(static_cast<double>(s.Step)));
            Fill(c, s.R, s.FlatR, s.Step);
            ASSERT_NE(OutFirst, nullptr);
            for (const Osy& p : SamplePoints(OutFirst)) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                ASSERT_TRUE(InRegion(p, Outline())) << p.x << " " << p.y;
                EXPECT_GE(NearestDist(p, Outline()), s.R - Eps) << p.x << " " << p.y;
            }
            Clear();
        }
    }
}

TEST_F(OffsetFillTest, EachRingFollowsTheOneOutsideItWithinTheStepover) {
    for (const TStepCase& s : StepCases) {
        for (const TOutlineCase& c : Outlines()) {
            SCOPED_TRACE(c.Name + " step " + std::to_string(static_cast<double>(s.Step)));
            Fill(c, s.R, s.FlatR, s.Step);
            for (Adresa ring = OutFirst; ring != nullptr; ring = ring->Next) {
                Adresa one = nullptr;
                Adresa oneLast = nullptr;
                TEnPline::CopyIdent(ring, one, oneLast);
                for (const Osy& p : SamplePoints(one)) {
                    const Extended d =
                        std::min(NearestDist(p, BoundFirst), NearestDist(p, OutFirst, ring));
                    EXPECT_LE(d, s.Step + Eps) << p.x << " " << p.y;
                }
                ListFree(one, oneLast);
            }
            Clear();
        }
    }
}

// With the stepover below the flat radius the rings and the boundary together sweep every point
// of the pocket deeper inside than the tool radius.
TEST_F(OffsetFillTest, SmallStepoverLeavesNoMaterial) {
    constexpr Extended R = 1;
    constexpr Extended Step = 0.8L;
    constexpr Extended Raster = 0.25L;
    for (const TOutlineCase& c : Outlines()) {
        SCOPED_TRACE(c.Name);
        Fill(c, R, R, Step);
        Osy mn;
        Osy mx;
        TEnPline::Envelope(Outline(), mn, mx);
        int uncut = 0;
        for (Extended x = mn.x; x <= mx.x; x += Raster) {
            for (Extended y = mn.y; y <= mx.y; y += Raster) {
                const Osy p{x, y};
                Adresa o = Outline();
                bool inIsland = false;
                for (Adresa i = o->Next; i != nullptr; i = i->Next) {
                    inIsland = inIsland || TEnPline::PointInside(i, p);
                }
                if (!TEnPline::PointInside(o, p) || inIsland) {
                    continue;
                }
                if (NearestDist(p, o) < R + Eps) {
                    continue;
                }
                if (std::min(NearestDist(p, BoundFirst), NearestDist(p, OutFirst)) > R + Eps) {
                    ++uncut;
                }
            }
        }
        EXPECT_EQ(uncut, 0);
        Clear();
    }
}

// A step of 1.5 flat radii: the corner limit is 105 degrees of turn. A rectangle's right angles
// stay plain (every ring four sides); each 45 degree corner of the triangle gets its spike.
TEST_F(OffsetFillTest, LargeStepoverSpikesOnlyTheSharpCorners) {
    EXPECT_NEAR(static_cast<double>(CornerLimitAngle(2, 3)), static_cast<double>(Pi * 105 / 180),
                1e-12);
    Fill(Outlines()[0], 2, 2, 3);
    ASSERT_NE(OutFirst, nullptr);
    EXPECT_NEAR(static_cast<double>(NearestDist(AsPline(OutFirst)->Start, BoundFirst)), 3, 1e-6);
    for (Adresa a = OutFirst; a != nullptr; a = a->Next) {
        EXPECT_EQ(AsPline(a)->V.size(), 4u);
    }
    Clear();
    Fill(Outlines()[4], 2, 2, 3);
    ASSERT_NE(OutFirst, nullptr);
    // The first ring lies a whole step inside the boundary; each spike runs on along the
    // incoming side, round the corner of the half-step ring and back along the outgoing side,
    // so the ring's three corners become 3 + 2 * 2 vertices, those of the spikes (three each)
    // on the half-step ring.
    const TPlineRec& ring = *AsPline(OutFirst);
    EXPECT_EQ(ring.V.size(), 7u);
    int halfStep = 0;
    for (const TVertex& v : ring.V) {
        const Extended d = NearestDist(v.P, BoundFirst);
        EXPECT_GE(d, 1.5L - Eps);
        halfStep += std::fabs(d - 1.5L) < Eps ? 1 : 0;
    }
    EXPECT_EQ(halfStep, 6);
}

// Where a spike cannot reach the half-step ring, the region goes on from the half-step ring.
TEST_F(OffsetFillTest, UnreachableCornerFallsBackToTheHalfStep) {
    Fill(Outlines()[5], 2, 2, 3);
    ASSERT_NE(OutFirst, nullptr);
    const TPlineRec& first = *AsPline(OutFirst);
    EXPECT_EQ(first.V.size(), 3u);
    EXPECT_NEAR(static_cast<double>(NearestDist(first.Start, BoundFirst)), 1.5, 1e-6);
}

// Whether the polylines are the same, bit for bit, with the same layer and direction state.
bool Identical(Adresa a, Adresa b) {
    const TPlineRec& pa = *AsPline(a);
    const TPlineRec& pb = *AsPline(b);
    const auto same = [](const TVertex& u, const TVertex& v) {
        return u.P == v.P && u.Angle == v.Angle;
    };
    return pa.Layer == pb.Layer && pa.DirFlags == pb.DirFlags && pa.Start == pb.Start &&
           std::equal(pa.V.begin(), pa.V.end(), pb.V.begin(), pb.V.end(), same);
}

// Every polyline from First is, vertex for vertex, the raw offset at Step of one of the group's
// members from Members (the outline inwards, islands outwards), and does not cross itself.
void ExpectRawOffsets(Adresa First, Adresa Members, Extended Step) {
    Adresa rf = nullptr;
    Adresa rl = nullptr;
    for (Adresa m = Members; m != nullptr; m = m->Next) {
        Adresa of = nullptr;
        Adresa ol = nullptr;
        TEnPline::GenOffsetClose(m, Step, m == Members, false, La, of, ol);
        ListConcat(rf, rl, of, ol);
    }
    for (Adresa r = First; r != nullptr; r = r->Next) {
        bool raw = false;
        for (Adresa q = rf; q != nullptr && !raw; q = q->Next) {
            raw = Identical(r, q);
        }
        EXPECT_TRUE(raw) << "a contour proved simple that is no raw offset";
        Osy p1;
        Osy p2;
        TSegRef seg = 0;
        EXPECT_EQ(TEnPline::LoopTest(r, p1, p2, seg), 0);
    }
    ListFree(rf, rl);
}

// The pocket's chain of offsets, each level the trimming offsets of the level before, run with
// what each level proves handed to the next and without: the same contours, collapsed pieces,
// groups and direction states bit for bit. Every contour of a level proved simple is the raw
// offset of one of its sources vertex for vertex, and it does not cross itself.
TEST_F(OffsetFillTest, ChainedLevelsHandOnOnlyWhatTheirSelfCrossingTestsFound) {
    std::vector<TOutlineCase> cases = Outlines();
    // Its teeth pinch off level by level: raw offsets that cross themselves.
    cases.push_back({"Comb", [](Adresa& f, Adresa& l) {
                         std::vector<Osy> pts = {{0, 0}, {40, 0}, {40, 10}};
                         for (int k = 9; k >= 0; --k) {
                             pts.insert(pts.end(), {{4.0L * k + 3, 10},
                                                    {4.0L * k + 3, 4},
                                                    {4.0L * k + 1, 4},
                                                    {4.0L * k + 1, 10}});
                         }
                         pts.push_back({0, 10});
                         Polygon(pts, f, l);
                     }});
    // An island whose ring touches the outline's ring at the start point of both at one of the
    // steps: they cross nowhere else and are joined there.
    for (const Extended step : {0.8L, 1.7L}) {
        cases.push_back(
            {"Touching island " + std::to_string(static_cast<double>(step)),
             [step](Adresa& f, Adresa& l) {
                 ListAppend(
                     EntNewPline(
                         La, {40, 15},
                         {{0, {40, 30}}, {0, {0, 30}}, {0, {0, 0}}, {0, {40, 0}}, {0, {40, 15}}}),
                     f, l);
                 TEnPline::CircleAdd({37 - 2 * step, 15}, 3, La, f, l);
             }});
    }
    // Star-like outlines of lines and bulging or hollow arcs.
    std::mt19937 rng(18);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 6; ++k) {
        const int n = 5 + static_cast<int>(u(rng) * 20);
        Osy start;
        std::vector<TVertex> v;
        for (int i = 0; i <= n; ++i) {
            const Extended t = TwoPi * (i % n) / n;
            const Extended r = 10 + 10 * u(rng);
            const Osy p{r * std::cos(t), r * std::sin(t)};
            const Extended angle = u(rng) < 0.4 ? Extended(u(rng) - 0.5) * 2 : 0;
            if (i == 0) {
                start = p;
            } else {
                v.push_back({angle, i == n ? start : p});
            }
        }
        cases.push_back({"Random " + std::to_string(k), [start, v](Adresa& f, Adresa& l) {
                             ListAppend(EntNewPline(La, start, v), f, l);
                         }});
    }
    int proved = 0;
    int provedSeveral = 0;
    int unproved = 0;
    for (const Extended step : {0.8L, 1.7L}) {
        for (const TOutlineCase& c : cases) {
            Adresa pf = nullptr;
            Adresa pl = nullptr;
            Adresa cf = nullptr;
            Adresa cl = nullptr;
            c.Make(pf, pl);
            c.Make(cf, cl);
            NestContours(pf, pl, La);
            NestContours(cf, cl, La);
            Orient(pf);
            Orient(cf);
            bool sourceSimple = false;
            for (int level = 0; level < 60 && pf != nullptr && cf != nullptr; ++level) {
                SCOPED_TRACE(c.Name + " step " + std::to_string(static_cast<double>(step)) +
                             " level " + std::to_string(level));
                Adresa of[2] = {nullptr, nullptr};
                Adresa ol[2] = {nullptr, nullptr};
                Adresa rf[2] = {nullptr, nullptr};
                Adresa rl[2] = {nullptr, nullptr};
                TEnPline::TOffsetProof proof{sourceSimple, false};
                OffsetOffsets(true, AsGroup(pf)->First, step, La, of[0], ol[0], rf[0], rl[0]);
                OffsetOffsets(true, AsGroup(cf)->First, step, La, of[1], ol[1], rf[1], rl[1],
                              proof);
                PlineTest::ExpectIdenticalLists(AsGroup(cf)->First, AsGroup(pf)->First);
                PlineTest::ExpectIdenticalLists(of[1], of[0]);
                PlineTest::ExpectIdenticalLists(rf[1], rf[0]);
                if (proof.ResultSimple) {
                    ++proved;
                    provedSeveral += ListCount(of[1]) > 1 ? 1 : 0;
                    ASSERT_NE(of[1], nullptr);
                    ExpectRawOffsets(of[1], AsGroup(cf)->First, step);
                    NestSimpleContours(of[1], ol[1], La);
                } else {
                    unproved += of[1] != nullptr ? 1 : 0;
                    NestContours(of[1], ol[1], La);
                }
                NestContours(of[0], ol[0], La);
                ASSERT_EQ(ListCount(of[1]), ListCount(of[0]));
                for (Adresa a = of[0], b = of[1]; a != nullptr; a = a->Next, b = b->Next) {
                    PlineTest::ExpectIdenticalLists(AsGroup(b)->First, AsGroup(a)->First);
                }
                sourceSimple = proof.ResultSimple;
                for (int k = 0; k < 2; ++k) {
                    ListFree(rf[k], rl[k]);
                }
                ListFree(pf, pl);
                ListFree(cf, cl);
                // The first group of each goes on to the next level.
                pf = of[0];
                pl = ol[0];
                cf = of[1];
                cl = ol[1];
            }
            ListFree(pf, pl);
            ListFree(cf, cl);
        }
    }
    // Both kinds of level occur: the proof is used, for islands too, and withheld where it does
    // not hold.
    EXPECT_GT(proved, 100);
    EXPECT_GT(provedSeveral, 3);
    EXPECT_GT(unproved, 20);
}

// An island whose ring touches the outline's ring: the one ring they join into touches itself
// there, and a ring that crosses itself has no offset, so the fill ends with it. The level after
// a join is not handed on as proved simple.
TEST_F(OffsetFillTest, ARingTouchingItselfEndsTheFill) {
    TEnPline::RectangleAdd({0, 0}, {40, 30}, La, First, Last);
    TEnPline::CircleAdd({20, 25}, 3, La, First, Last);
    NestContours(First, Last, La);
    ASSERT_EQ(ListCount(First), 1);
    Orient(First);
    CreateOffsets(First, OutFirst, OutLast, La, 1.5L, 1);
    ASSERT_EQ(ListCount(OutFirst), 1);
    Osy p1;
    Osy p2;
    TSegRef seg = 0;
    EXPECT_GT(TEnPline::LoopTest(OutFirst, p1, p2, seg), 0);
}

TEST_F(OffsetFillTest, NoStepoverAddsNothing) {
    Fill(Outlines()[0], 1, 1, 0);
    EXPECT_EQ(OutFirst, nullptr);
}

TEST_F(OffsetFillTest, FilterMergesCollinearStraightSegments) {
    Adresa r =
        Polygon({{0, 0}, {5, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}, {0, 3}}, First, Last);
    Adresa f = FilterPline(r);
    ASSERT_NE(f, nullptr);
    const TPlineRec& p = *AsPline(f);
    EXPECT_EQ(p.V.size(), 4u);
    std::vector<Osy> corners;
    for (const TVertex& v : p.V) {
        corners.push_back(v.P);
    }
    EXPECT_EQ(corners, (std::vector<Osy>{{10, 0}, {10, 6}, {0, 6}, {0, 0}}));
    ListAppend(f, First, Last);
}

// Where the offset region has no width left its pieces collapse: a passage narrower than twice
// the distance gives two pieces between the same two points of the contours in opposite
// directions. Wide enough, nothing collapses; a narrow dead end gives no pair.
TEST_F(OffsetFillTest, ThinPartsCollapseIntoPairsOfPieces) {
    struct TCase {
        std::string Name;
        std::vector<Osy> Outline;
        int Contours;
        int Pieces;
    };
    const std::vector<TCase> cases = {
        {"narrow passage", Passage(10.6L), 2, 2},
        {"wide passage", Passage(12), 1, 0},
        {"narrow dead end",
         {{0, 0}, {20, 0}, {20, 8}, {35, 8}, {35, 10.6L}, {20, 10.6L}, {20, 20}, {0, 20}},
         1,
         0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Polygon(c.Outline, First, Last);
        Adresa of = nullptr;
        Adresa ol = nullptr;
        Adresa rf = nullptr;
        Adresa rl = nullptr;
        OffsetOffsets(true, First, 1.5L, La, of, ol, rf, rl);
        EXPECT_EQ(ListCount(of), c.Contours);
        ASSERT_EQ(ListCount(rf), c.Pieces);
        if (c.Pieces == 2) {
            const Adresa q = rf;
            const Adresa r = rf->Next;
            EXPECT_TRUE(SamePoint(TEnPline::StartPt(q), TEnPline::EndPt(r)));
            EXPECT_TRUE(SamePoint(TEnPline::EndPt(q), TEnPline::StartPt(r)));
            EXPECT_FALSE(SamePoint(TEnPline::StartPt(q), TEnPline::EndPt(q)));
            // Both begin at a point of the contours, inside the thin part's mouth.
            EXPECT_TRUE(AtContourPoint(TEnPline::StartPt(q), of));
            EXPECT_GT(TEnPline::StartPt(q).x, 17);
            EXPECT_LT(TEnPline::StartPt(q).x, 20);
        }
        ListFree(of, ol);
        ListFree(rf, rl);
        ListFree(First, Last);
    }
}

// The thin-error fill puts a centre line through a passage the tool is too wide for, when its
// walls are cut by no more than the thin width; with a smaller thin width the passage is
// reported as a centre line that failed.
TEST_F(OffsetFillTest, ThinPassageGetsACentreLineWithinTheThinWidth) {
    for (const Extended thin : {Extended{0.5L}, Extended{0.1L}}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(thin)));
        Polygon(Passage(10.6L), First, Last);
        Adresa gf = First;
        Adresa gl = Last;
        First = Last = nullptr;
        NestContours(gf, gl, La);
        Adresa df = nullptr;
        Adresa dl = nullptr;
        Adresa made = nullptr;
        ThinErrFill(gf, true, df, dl, true, true, La, false, 0, thin, 1.5L, 0, 2.7L, 1.5L, 1.5L,
                    TFillSubOps{}, made);
        const TFillCounters& k = FillCounters();
        EXPECT_EQ(k.ClosedAreaCount, 2);
        // The passage is 2.6 wide: a tool of radius 1.5 on its middle cuts 0.2 into each wall.
        EXPECT_EQ(k.CenterLineCount, thin > 0.2L ? 1 : 0);
        EXPECT_EQ(k.FailedCenterLineCount, thin > 0.2L ? 0 : 1);
        ListFree(df, dl);
        ListFree(gf, gl);
    }
}

} // namespace
