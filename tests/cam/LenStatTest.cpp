// Path lengths and time estimates per layer, checked against figures worked out by hand.
#include "cam/LenStat.h"

#include "model/Global.h"
#include "model/TextParams.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniText.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class LenStatTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        TTool& t = Glob.Tool[1];
        ClearPasses(t.Pruchod);
        t.Pruchod[1] = {1, 1, 10, 10000};
        t.Obrob = CelyPruchod;
        t.VretTime = t.LaserTime = t.ChlazTime = t.OfukTime = 0;
        Glob.SpolParObr.Rychloposuv = 100;
        Glob.SpolParObr.PrejezdNadMat = 5;
    }

    static void AddSquare(int layer) {
        TEnPline::RectangleAdd({10, 10}, {20, 20}, static_cast<std::uint8_t>(layer),
                               TMainVars.DataStart, TMainVars.DataEnd);
    }
};

TEST_F(LenStatTest, SquareOnAToolLayerGivesTheWorkedFigures) {
    AddSquare(1);
    const TLayerQuantities q = LayerQuantities(1);
    EXPECT_EQ(q.N, 1);
    EXPECT_NEAR(static_cast<double>(q.Lf), 40, 1e-12);
    const double toOrigin = std::sqrt(200.0);
    EXPECT_NEAR(static_cast<double>(q.Lr), 2 * toOrigin, 1e-12);
    EXPECT_NEAR(static_cast<double>(q.Ls), 0, 1e-12);
    const TLayerTimes t = LayerTimes(1, q);
    EXPECT_NEAR(static_cast<double>(t.Plunge), 1, 1e-12);
    EXPECT_NEAR(static_cast<double>(t.Feed), 4, 1e-12);
    EXPECT_NEAR(static_cast<double>(t.Rapid), (11 + 2 * toOrigin) / 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(t.Dwell), 0, 1e-12);
    EXPECT_EQ(LengthText(q.Lf), "40.000");
    EXPECT_EQ(MinutesText(t.Plunge), "0.02");
    EXPECT_EQ(MinutesText(t.Feed), "0.07");
    EXPECT_EQ(MinutesText(t.Rapid), "0.01");
    EXPECT_EQ(MinutesText(t.Sum()), "0.09");

    // Each object through all its passes: the walk's rapid once, the start-to-end sum per pass.
    Glob.Tool[1].Obrob = CelyObjekt;
    const TLayerTimes each = LayerTimes(1, q);
    EXPECT_NEAR(static_cast<double>(each.Rapid), (2 * toOrigin + 11) / 100, 1e-12);
}

TEST_F(LenStatTest, PlungeFeedFromThePlungeSettingsIsTimed) {
    // A pass whose plunge feed is -1 plunges with the contour plunge settings of the tool: a
    // plunge that the machine program writes takes time in the estimate too.
    AddSquare(1);
    TTool& t = Glob.Tool[1];
    t.Pruchod[1].Zapich = -1;
    t.Material.Zapich[pkCont].FeedPercent = false;
    t.Material.Zapich[pkCont].FeedTime = 0.5;
    EXPECT_NEAR(static_cast<double>(LayerTimes(1, LayerQuantities(1)).Plunge), 2, 1e-12);
    t.Material.Zapich[pkCont].FeedPercent = true;
    t.Material.Zapich[pkCont].FeedPct = 20; // of the feed 10: 2 mm/s
    EXPECT_NEAR(static_cast<double>(LayerTimes(1, LayerQuantities(1)).Plunge), 0.5, 1e-12);
}

TEST_F(LenStatTest, PointsAndSpecialLayers) {
    TEnPoint::Add({3, 4}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    AddSquare(66);
    const TLayerQuantities q = LayerQuantities(1);
    EXPECT_EQ(q.N, 1);
    EXPECT_NEAR(static_cast<double>(q.Lf), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(q.Lr), 10, 1e-12);
    EXPECT_NEAR(static_cast<double>(LayerQuantities(66).Lf), 40, 1e-12);
    // A layer without objects has no times.
    const TLayerTimes empty = LayerTimes(2, LayerQuantities(2));
    EXPECT_EQ(empty.Sum(), 0);
}

} // namespace
