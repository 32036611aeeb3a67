// The mouse wheel: zoom in about the cursor or centred on it, the previous view the other way,
// with the view history's limits and the smallest view it zooms in to.
#include "mainwin/Wheel.h"

#include "ViewFixture.h"
#include "mainwin/ViewMap.h"
#include "mainwin/Zoom.h"

#include <cmath>

namespace {

constexpr double Tol = 1e-9;
constexpr int WheelAway = 120; // one notch rolled away from the user
constexpr int WheelTowards = -120;

double D(Extended v) {
    return static_cast<double>(v);
}

struct Window {
    Osy Min, Max;
    friend bool operator==(const Window&, const Window&) = default;
};

Window Current() {
    return {Glob.ZoomMin, Glob.ZoomMax};
}

} // namespace

class WheelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // 400 x 300 pixels at 1 px/mm over 0..400 x 0..300.
        SetView(400, 300, {0, 0}, 1);
        PointAt({100, 60});
    }

    // The cursor on the pixel of world point P; each repaint takes the cursor's world point
    // from its pixel again.
    static void PointAt(Osy P) {
        TMainVars.PosMouse = P;
        TMainVars.NewPosPix = WorldToPixel(P);
    }
};

TEST_F(WheelTest, ZoomInKeepsTheCursorPointOnItsPixelAndPushesTheOldView) {
    const Window before = Current();
    const Extended sx = ScreenX(TMainVars.PosMouse.x);
    const Extended sy = ScreenY(TMainVars.PosMouse.y);
    EXPECT_FALSE(FormMouseWheel(WheelAway));
    // The window shrinks by WheelRatio 1.5 about (100, 60), so the scale grows to 1.5 px/mm.
    EXPECT_NEAR(D(Glob.ZoomMin.x), 100 - 100 / 1.5, Tol);
    EXPECT_NEAR(D(Glob.ZoomMin.y), 60 - 60 / 1.5, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.x), 100 + 300 / 1.5, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.y), 60 + 240 / 1.5, Tol);
    EXPECT_NEAR(D(Glob.BoduNaMm), 1.5, Tol);
    EXPECT_NEAR(D(ScreenX(TMainVars.PosMouse.x)), D(sx), Tol);
    EXPECT_NEAR(D(ScreenY(TMainVars.PosMouse.y)), D(sy), Tol);
    EXPECT_EQ(Glob.ZoomIndex, 4);
    EXPECT_EQ((Window{{Glob.ZoomArr[4], Glob.ZoomArr[5]}, {Glob.ZoomArr[6], Glob.ZoomArr[7]}}),
              before);
    EXPECT_EQ(Host.Repaints, 1);

    // The other way takes the previous view back exactly.
    EXPECT_FALSE(FormMouseWheel(WheelTowards));
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Glob.ZoomIndex, 0);
}

TEST_F(WheelTest, DirectionFollowsTheWheelCheckBox) {
    struct Case {
        bool check;
        int delta;
        bool zoomsIn;
    };
    for (const Case& k :
         {Case{false, WheelAway, true}, Case{false, WheelTowards, false}, Case{false, 0, false},
          Case{true, WheelTowards, true}, Case{true, 0, true}, Case{true, WheelAway, false}}) {
        SetView(400, 300, {0, 0}, 1);
        Glob.ZoomIndex = 0;
        PointAt({100, 60});
        Glob.WheelCheck = k.check;
        FormMouseWheel(k.delta);
        // Zooming in narrows the window; the previous view of an empty history widens it.
        const Extended width = Glob.ZoomMax.x - Glob.ZoomMin.x;
        EXPECT_NEAR(D(width), k.zoomsIn ? 400 / 1.5 : 400 * 1.5, Tol)
            << "check " << k.check << " delta " << k.delta;
        EXPECT_EQ(Glob.ZoomIndex, k.zoomsIn ? 4 : 0);
    }
}

TEST_F(WheelTest, ZoomCenterPutsTheCursorPointInTheMiddleAndAsksForThePointer) {
    Glob.ZoomCenter = true;
    EXPECT_TRUE(FormMouseWheel(WheelAway));
    // Width 400 / 1.5 and height 300 / 1.5 about (100, 60).
    EXPECT_NEAR(D(Glob.ZoomMin.x), 100 - 400 / 3.0, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.x), 100 + 400 / 3.0, Tol);
    EXPECT_NEAR(D(Glob.ZoomMin.y), 60 - 100, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.y), 60 + 100, Tol);
    EXPECT_NEAR(D(Glob.BoduNaMm), 1.5, Tol);
    // Zooming out never moves the pointer.
    EXPECT_FALSE(FormMouseWheel(WheelTowards));
}

TEST_F(WheelTest, FullHistoryStopsZoomingInWithoutARepaint) {
    for (int i = 0; i < ZoomHistoryViews; ++i) {
        FormMouseWheel(WheelAway);
    }
    ASSERT_EQ(Glob.ZoomIndex, 64);
    const Window full = Current();
    const int repaints = Host.Repaints;
    Glob.ZoomCenter = true; // nothing happens, so the pointer stays too
    EXPECT_FALSE(FormMouseWheel(WheelAway));
    EXPECT_EQ(Current(), full);
    EXPECT_EQ(Glob.ZoomIndex, 64);
    EXPECT_EQ(Host.Repaints, repaints);
}

TEST_F(WheelTest, ViewBelowTheSmallestSizeIsNotZoomedFurther) {
    struct Case {
        const char* name;
        Extended width, height;
        bool zooms;
    };
    for (const Case& k : {Case{"narrow", 0.004L, 1, false}, Case{"low", 1, 0.004L, false},
                          Case{"at the limit", WheelMinSize, WheelMinSize, true}}) {
        Glob.ZoomIndex = 0;
        Glob.ZoomMin = {0, 0};
        Glob.ZoomMax = {k.width, k.height};
        PointAt({0, 0});
        FormMouseWheel(WheelAway);
        EXPECT_EQ(Glob.ZoomIndex, k.zooms ? 4 : 0) << k.name;
        EXPECT_EQ(Glob.ZoomMax.x == k.width, !k.zooms) << k.name;
    }
}
