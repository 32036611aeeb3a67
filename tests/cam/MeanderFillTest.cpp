// The meander fill on a table of regions: its strokes lie on lines at the hatch angle, one
// stepover apart, inside the material; the links between them run along the boundary; and every
// point of the region lies within a stepover of some path.

#include "cam/FillFixture.h"
#include "cam/UniCAMFill.h"
#include "model/Geom.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace fills;

const std::vector<TOutlineCase>& Regions() {
    static const std::vector<TOutlineCase> cases = {
        {"Rectangle",
         [](Adresa& f, Adresa& l) {
             TEnPline::RectangleAdd({0, 0}, {100, 50}, La, f, l);
         }},
        {"Circle",
         [](Adresa& f, Adresa& l) {
             TEnPline::CircleAdd({0, 0}, 20, La, f, l);
         }},
        {"RoundIsland",
         [](Adresa& f, Adresa& l) {
             TEnPline::RectangleAdd({0, 0}, {60, 40}, La, f, l);
             TEnPline::CircleAdd({30, 20}, 8, La, f, l);
         }},
        // A diamond: strokes along X meet its side vertices exactly at y = 20.
        {"Diamond",
         [](Adresa& f, Adresa& l) {
             Polygon({{20, 0}, {40, 20}, {20, 40}, {0, 20}}, f, l);
         }},
    };
    return cases;
}

class MeanderFillTest : public DrawingListTest {
protected:
    void TearDown() override {
        Clear();
        DrawingListTest::TearDown();
    }
    void Clear() {
        ListFree(RegionFirst, RegionLast);
        ListFree(OutFirst, OutLast);
        ListFree(First, Last);
    }

    // The region's contours in Region (kept), its meander in Out.
    void Fill(const TOutlineCase& c, Extended Step, Extended Angle) {
        c.Make(First, Last);
        NestContours(First, Last, La);
        ASSERT_EQ(ListCount(First), 1);
        Adresa gf = AsGroup(First)->First;
        for (Adresa a = gf; a != nullptr; a = a->Next) {
            TEnPline::CopyIdent(a, RegionFirst, RegionLast);
        }
        Adresa inFirst = nullptr;
        Adresa inLast = nullptr;
        for (Adresa a = gf; a != nullptr; a = a->Next) {
            TEnPline::CopyIdent(a, inFirst, inLast);
        }
        CreateMeanderPath(inFirst, inLast, OutFirst, La, Step, Angle, OutLast);
        EXPECT_EQ(inFirst, nullptr);
    }

    bool InMaterial(const Osy& P) const {
        if (NearestDist(P, RegionFirst) <= Eps) {
            return true;
        }
        if (!TEnPline::PointInside(RegionFirst, P)) {
            return false;
        }
        for (Adresa i = RegionFirst->Next; i != nullptr; i = i->Next) {
            if (TEnPline::PointInside(i, P)) {
                return false;
            }
        }
        return true;
    }

    Adresa RegionFirst = nullptr;
    Adresa RegionLast = nullptr;
    Adresa OutFirst = nullptr;
    Adresa OutLast = nullptr;
};

const Extended Angles[] = {0, Pi / 6, HalfPi, 2 * Pi / 3};

// Every segment is either a stroke, on a line at the angle through the base corner plus a whole
// number of steps across, or a link lying on the boundary.
TEST_F(MeanderFillTest, StrokesLieOnTheHatchLinesAndLinksOnTheBoundary) {
    constexpr Extended Step = 3;
    for (const TOutlineCase& c : Regions()) {
        for (Extended angle : Angles) {
            SCOPED_TRACE(c.Name + " angle " + std::to_string(static_cast<double>(angle)));
            Fill(c, Step, angle);
            ASSERT_NE(OutFirst, nullptr);
            Osy mn;
            Osy mx;
            TEnPline::Envelope(RegionFirst, mn, mx);
            const Osy b0 = angle <= HalfPi ? Osy{mn.x - 1, mx.y + 1} : Osy{mn.x - 1, mn.y - 1};
            const Osy across{std::cos(angle - HalfPi), std::sin(angle - HalfPi)};
            int strokes = 0;
            for (Adresa a = OutFirst; a != nullptr; a = a->Next) {
                const TPlineRec& p = *AsPline(a);
                for (std::size_t k = 0; k < p.V.size(); ++k) {
                    const Osy s = TEnPline::SegmentStart(p, k);
                    const Osy e = p.V[k].P;
                    Osy m;
                    ArcMidPoint(s, e, p.V[k].Angle, m);
                    ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
                    ASSERT_TRUE(InMaterial(s) && InMaterial(m) && InMaterial(e))
                        << m.x << " " << m.y;
                    if (NearestDist(m, RegionFirst) <= Eps) {
                        continue; // a link along the boundary
                    }
                    ++strokes;
                    EXPECT_TRUE(IsStraight(p.V[k].Angle));
                    const Extended dir = DirAngle(s, e);
                    const Extended off = std::fabs(std::sin(dir - angle));
                    EXPECT_LT(off, 1e-9) << "stroke direction " << static_cast<double>(dir);
                    const Extended lane =
                        ((m.x - b0.x) * across.x + (m.y - b0.y) * across.y) / Step;
                    EXPECT_NEAR(static_cast<double>(lane), std::round(static_cast<double>(lane)),
                                1e-9);
                }
            }
            EXPECT_GT(strokes, 0);
            Clear();
        }
    }
}

TEST_F(MeanderFillTest, EveryPointOfTheRegionLiesWithinAStepOfAPath) {
    constexpr Extended Step = 2;
    for (const TOutlineCase& c : Regions()) {
        SCOPED_TRACE(c.Name);
        Fill(c, Step, Pi / 6);
        Osy mn;
        Osy mx;
        TEnPline::Envelope(RegionFirst, mn, mx);
        int far = 0;
        for (Extended x = mn.x; x <= mx.x; x += 0.5L) {
            for (Extended y = mn.y; y <= mx.y; y += 0.5L) {
                if (InMaterial({x, y}) && NearestDist({x, y}, OutFirst) > Step + Eps) {
                    ++far;
                }
            }
        }
        EXPECT_EQ(far, 0);
        Clear();
    }
}

// A rectangle along X with step 10: the strokes at y = 41, 31, 21, 11, 1 (the first lane lies on
// the widened box's top at 51), all linked along the sides into one zigzag.
TEST_F(MeanderFillTest, RectangleBecomesOneZigzag) {
    Fill(Regions()[0], 10, 0);
    ASSERT_EQ(ListCount(OutFirst), 1);
    const TPlineRec& p = *AsPline(OutFirst);
    std::vector<Extended> ys;
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        const Osy s = TEnPline::SegmentStart(p, k);
        if (std::fabs(s.y - p.V[k].P.y) < Eps) {
            ys.push_back(s.y);
        }
    }
    const std::vector<Extended> lanes{41, 31, 21, 11, 1};
    ASSERT_EQ(ys.size(), lanes.size());
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        EXPECT_NEAR(static_cast<double>(ys[k]), static_cast<double>(lanes[k]), 1e-9);
    }
}

// The island's strokes are dropped and the strokes on either side of it still become paths.
TEST_F(MeanderFillTest, IslandSplitsTheStrokes) {
    Fill(Regions()[2], 4, 0);
    ASSERT_NE(OutFirst, nullptr);
    EXPECT_GE(ListCount(OutFirst), 1);
    for (Adresa a = OutFirst; a != nullptr; a = a->Next) {
        const TPlineRec& p = *AsPline(a);
        for (std::size_t k = 0; k < p.V.size(); ++k) {
            Osy m;
            ArcMidPoint(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, m);
            EXPECT_GE(Dist(m, {30, 20}), 8 - Eps);
        }
    }
}

TEST_F(MeanderFillTest, PointsCloserThanATenthOfAMicronCoincide) {
    EXPECT_TRUE(PointsCoincide({0, 0}, {0.00009L, 0}));
    EXPECT_FALSE(PointsCoincide({0, 0}, {0.0001L, 0}));
}

TEST_F(MeanderFillTest, NoStepoverConsumesTheInputAndAddsNothing) {
    Fill(Regions()[0], 0, 0);
    EXPECT_EQ(OutFirst, nullptr);
}

} // namespace
