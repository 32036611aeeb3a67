/*
 * Checks how polylines are flattened to pixels, found by a selection box and drawn. Each test
 * builds polylines in the fixture's list, calls static functions of TEnPline on them and looks at
 * the state they leave behind: TMainVars holds the point lists and the last position, Glob the
 * view, pens and layers, and View records the strokes. Settings in Glob or TMainVars must be in
 * place before the call that reads them, and View is cleared between draws whose strokes are
 * counted apart.
 */
#include "PlineTestShapes.h"
#include "mainwin/FormState.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

// 100 x 100 mm at one pixel per mm: a world point (X, Y) is the pixel (X, 100 - Y).
class PlineDrawTest : public ListTest {
protected:
    // The base class sets up first, so the arrow setting made here is the one that stays. The
    // stroke counts below expect one stroke per straight segment and nothing in addition.
    void SetUp() override {
        ListTest::SetUp();
        Glob.Arrow = false;
    }

    Adresa Make(const Shape& s, std::uint8_t layer = 1) { return MakePline(s, First, Last, layer); }
};

// Each vertex holds the sweep of its piece and the point where it ends; the piece starts where the
// previous one ended. The four sweeps of +pi/2 run counter-clockwise about (50, 50), and the last
// end equals the start, which closes the outline.
const Shape Circle10{
    {60, 50}, {{HalfPi, {50, 60}}, {HalfPi, {40, 50}}, {HalfPi, {50, 40}}, {HalfPi, {60, 50}}}};

TEST_F(PlineDrawTest, GetPointsFlattensArcsWithinATenthOfAMillimetre) {
    struct Case {
        const char* name;
        Shape shape;
        std::size_t points;
    };
    const std::vector<Case> cases = {
        {"straight L", Straight({{10, 10}, {30, 10}, {30, 30}}), 3},
        // Radius 0.05 mm lies below the tolerance: the arc is its end point.
        {"half circle of radius 0.05", Shape{{50, 50}, {{Pi, {50.1L, 50}}}}, 2},
        // Ceil((pi/2) / (2 arccos(0.99))) = 6 chords per quarter, plus the start point.
        {"circle of radius 10", Circle10, 25},
    };
    for (const Case& c : cases) {
        // Only the index goes back to 0; the entry of the previous case stays in the array. The
        // size of 1 expected below therefore also shows that GetPoints reuses that entry instead
        // of adding another.
        TMainVars.PolyIndex = 0;
        Adresa a = Make(c.shape);
        TEnPline::GetPoints(a, 0);
        ASSERT_EQ(TMainVars.PolyIndex, 1) << c.name;
        ASSERT_EQ(TMainVars.PolyPoints.size(), 1u) << c.name;
        const RPolyPoints& pp = TMainVars.PolyPoints[0];
        ASSERT_EQ(pp.Cnt, static_cast<int>(c.points)) << c.name;
        ASSERT_EQ(pp.PtArr.size(), c.points) << c.name;
        const Osy s = c.shape.start;
        EXPECT_EQ(pp.PtArr.front(), (TPoint{int(s.x), int(100 - s.y)})) << c.name;
        const Osy e = c.shape.v.back().P;
        EXPECT_EQ(pp.PtArr.back(), (TPoint{int(std::lrint(double(e.x))), int(100 - e.y)}))
            << c.name;
    }
    // Every point of the circle's polygon lies on the circle, up to the pixel rounding.
    for (const TPoint& p : TMainVars.PolyPoints[0].PtArr) {
        // Rounding shifts each coordinate by at most half a pixel, so a point moves by at most
        // sqrt(0.5) = 0.707. The loop reads entry 0 after the cases have run, so the circle has to
        // stay the last case.
        EXPECT_NEAR(std::hypot(p.X - 50.0, p.Y - 50.0), 10.0, 0.71);
    }
}

TEST_F(PlineDrawTest, GetPointsNeverWritesPastTheEndOfTheArray) {
    // Regression: after a polyline the entry at the advanced index was cleared when the
    // operation had more parents than the last arc had chords, an entry the array did not
    // have yet.
    TOpList.Cam[4].ParCnt = 500;
    Adresa square = Make(Straight({{10, 10}, {20, 10}, {20, 20}, {10, 10}}));
    Adresa circle = Make(Circle10);
    TEnPline::GetPoints(square, 4);
    TEnPline::GetPoints(circle, 4);
    TEnPline::GetPoints(nullptr, 4);
    ASSERT_EQ(TMainVars.PolyIndex, 2);
    ASSERT_EQ(TMainVars.PolyPoints.size(), 2u);
    EXPECT_EQ(TMainVars.PolyPoints[0].Cnt, 4);
    EXPECT_EQ(TMainVars.PolyPoints[1].Cnt, 25);
    // A closed outline's polygon ends on its first point.
    EXPECT_EQ(TMainVars.PolyPoints[0].PtArr.front(), TMainVars.PolyPoints[0].PtArr.back());
    EXPECT_EQ(TMainVars.PolyPoints[1].PtArr.front(), TMainVars.PolyPoints[1].PtArr.back());
}

TEST_F(PlineDrawTest, WindowAndCrossingSelection) {
    const Osy lo{10, 10};
    const Osy hi{20, 20};
    struct Case {
        const char* name;
        Shape shape;
        bool window;
        bool crossing;
    };
    // The diagonal follows x + y = 17 and so passes below the corner (10,10), where the sum is 20.
    // The quarter arc from (5,15) to (25,15) has radius 14.14 and rises by 4.14 to y = 19.14, so
    // it crosses the box although both ends lie outside. The circle has radius 10 about (15,15),
    // while the box corners are only 7.07 from that centre, so its outline does not touch the box.
    const std::vector<Case> cases = {
        {"inside", Straight({{12, 12}, {18, 18}}), true, true},
        {"from inside to outside", Straight({{15, 15}, {25, 15}}), false, true},
        {"on the border", Straight({{10, 10}, {20, 10}}), true, true},
        {"through, ends outside", Straight({{5, 15}, {25, 15}}), false, true},
        {"diagonal through a corner region", Straight({{5, 12}, {12, 5}}), false, false},
        {"outside", Straight({{30, 30}, {40, 40}}), false, false},
        {"enclosing the box", Straight({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}), false, false},
        {"one segment outside", Straight({{12, 12}, {18, 12}, {25, 18}}), false, true},
        // Clockwise half circle over (12,15)-(18,15): up to y = 18, inside.
        {"arc inside", Shape{{12, 15}, {{-Pi, {18, 15}}}}, true, true},
        // The same over (12,18)-(18,18) reaches y = 21, beyond the top.
        {"arc bulging out of the top", Shape{{12, 18}, {{-Pi, {18, 18}}}}, false, true},
        {"arc through, ends outside", Shape{{5, 15}, {{-HalfPi, {25, 15}}}}, false, true},
        {"circle around the box",
         Shape{{25, 15},
               {{HalfPi, {15, 25}}, {HalfPi, {5, 15}}, {HalfPi, {15, 5}}, {HalfPi, {25, 15}}}},
         false, false},
        {"arc beside the box", Shape{{30, 10}, {{-Pi, {30, 20}}}}, false, false},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        // RawSelect only answers the question: the flags must come out as they went in, and
        // nothing may be drawn.
        const std::uint8_t flags = a->Flags;
        EXPECT_EQ(TEnPline::RawSelect(a, lo, hi, true), c.window) << c.name;
        EXPECT_EQ(TEnPline::RawSelect(a, lo, hi, false), c.crossing) << c.name;
        EXPECT_EQ(a->Flags, flags) << c.name;
        // A window hit is always a crossing hit.
        EXPECT_TRUE(!c.window || c.crossing) << c.name;
    }
    EXPECT_TRUE(View.Drawn.empty());
}

TEST_F(PlineDrawTest, SelectTogglesAndRedraws) {
    Adresa a = Make(Straight({{12, 12}, {18, 18}}));
    EXPECT_TRUE(TEnPline::Select(a, {10, 10}, {20, 20}, true));
    EXPECT_EQ(View.Strokes().size(), 1u);
    EXPECT_EQ(View.Strokes()[0].State.PenColor, Glob.SelObjColor);
    // The result is the new selection state, not whether the box hit: this second hit clears the
    // flag and returns false, just as the miss below does.
    EXPECT_FALSE(TEnPline::Select(a, {10, 10}, {20, 20}, false));
    EXPECT_EQ(a->Flags & FlagSelected, 0);
    View.Clear();
    EXPECT_FALSE(TEnPline::Select(a, {30, 30}, {40, 40}, false));
    EXPECT_TRUE(View.Drawn.empty());

    MainForm.Debug = true;
    EXPECT_TRUE(TEnPline::Select(a, {10, 10}, {20, 20}, false));
    ASSERT_EQ(MainForm.MemoDebugOps.size(), 1u);
    EXPECT_EQ(MainForm.MemoDebugOps[0], AdrText(a));
}

TEST_F(PlineDrawTest, HiddenLayerIsNeitherDrawnNorSelected) {
    Adresa a = Make(Straight({{12, 12}, {18, 18}}), 9);
    a->Flags |= FlagSelected;
    Glob.TabLayer[9].Show = false;
    // A recognisable position that a skipped draw must leave alone. The box would enclose the
    // polyline if its layer were shown, so the refusals below come from the layer, and the
    // selection flag set beforehand survives them.
    TMainVars.LastPos = {1, 2};
    EXPECT_FALSE(TEnPline::Select(a, {10, 10}, {20, 20}, false));
    EXPECT_FALSE(TEnPline::RawSelect(a, {10, 10}, {20, 20}, true));
    EXPECT_NE(a->Flags & FlagSelected, 0);
    TEnPline::Draw(a, View);
    TEnPline::RawDraw(a, View);
    TEnPline::Draw(nullptr, View);
    EXPECT_TRUE(View.Drawn.empty());
    EXPECT_EQ(TMainVars.LastPos, (Osy{1, 2}));
}

TEST_F(PlineDrawTest, DirectionViewColoursByDirectionState) {
    Glob.View = vDir;
    for (std::size_t i = 0; i < Glob.Direct.size(); ++i) {
        // Entry i gets the colour 0x101 + i, so a colour names its entry: state 0 must use entry
        // 2, state 1 entry 0, state 2 entry 3 and state 3 entry 1.
        Glob.Direct[i] = {true, 0x100 + static_cast<int>(i) + 1};
    }
    struct Case {
        const char* name;
        std::uint8_t state;
        int color;
    };
    const std::vector<Case> cases = {
        {"open", 0, 0x103},
        {"counter-clockwise", 1, 0x101},
        {"self-crossing", 2, 0x104},
        {"clockwise", 3, 0x102},
    };
    for (const Case& c : cases) {
        Adresa a = Make(Straight({{10, 10}, {20, 10}, {20, 20}, {10, 10}}));
        // The state is written by hand on the same closed outline, so the colour has to follow the
        // stored flags and not the geometry.
        AsPline(a)->DirFlags = c.state;
        View.Clear();
        TEnPline::Draw(a, View);
        ASSERT_EQ(View.Strokes().size(), 3u) << c.name;
        for (const auto& s : View.Strokes()) {
            EXPECT_EQ(s.State.PenColor, c.color) << c.name;
        }
    }
}

TEST_F(PlineDrawTest, SelectedPolylineTakesTheSelectionPenOverTheToolWidth) {
    Glob.View = vToolDn;
    Glob.Tool[1].SpodniPrumer = 4;
    Glob.SelObjWidth = 9;
    Adresa a = Make(Straight({{10, 10}, {30, 10}, {30, 30}}));
    TEnPline::Draw(a, View);
    ASSERT_EQ(View.Strokes().size(), 2u);
    EXPECT_EQ(View.Strokes()[0].State.PenWidth, 5); // Trunc(4 mm x 1 px/mm) + 1
    EXPECT_EQ(View.Strokes()[0].State.PenColor, 0x010101);
    EXPECT_FLOAT_EQ(View.Strokes()[0].State.Opacity, 1.0f);
    EXPECT_EQ(TMainVars.LastPos, (Osy{30, 30}));

    a->Flags |= FlagSelected;
    View.Clear();
    TEnPline::Draw(a, View);
    ASSERT_EQ(View.Strokes().size(), 2u);
    for (const auto& s : View.Strokes()) {
        EXPECT_EQ(s.State.PenWidth, 9);
        EXPECT_EQ(s.State.PenColor, Glob.SelObjColor);
        EXPECT_FLOAT_EQ(s.State.Opacity, Glob.SelObjOpac);
    }
}

TEST_F(PlineDrawTest, RawDrawUsesTheCurrentPenWithThePreviewOpacity) {
    Adresa a = Make(Circle10);
    a->Flags |= FlagSelected;
    // The pen is set on the canvas itself. RawDraw must keep it even though the polyline is
    // selected; only the opacity comes from Glob.
    View.State.PenColor = 0x123456;
    View.State.PenWidth = 3;
    TEnPline::RawDraw(a, View);
    const auto strokes = View.Strokes();
    ASSERT_GT(strokes.size(), 4u);
    for (const auto& s : strokes) {
        EXPECT_EQ(s.State.PenColor, 0x123456);
        EXPECT_EQ(s.State.PenWidth, 3);
        EXPECT_FLOAT_EQ(s.State.Opacity, Glob.PrevObjOpac);
        // The chords of the circle about (50, 50) px stay on it.
        EXPECT_NEAR(std::hypot(s.To.X - 50.0, s.To.Y - 50.0), 10.0, 0.71);
    }
    EXPECT_EQ(TMainVars.LastPos, (Osy{60, 50}));
}

} // namespace
