// Zoom in and out, the view history, fitting to the drawing and to the limits, the zoom window
// command and panning.
#include "mainwin/Zoom.h"

#include "ViewFixture.h"
#include "mainwin/Texts.h"
#include "model/UniLog.h"

#include <cmath>

namespace {

constexpr double Tol = 1e-12;

struct Window {
    Osy Min, Max;
    friend bool operator==(const Window&, const Window&) = default;
};

Window Current() {
    return {Glob.ZoomMin, Glob.ZoomMax};
}

double D(Extended v) {
    return static_cast<double>(v);
}

} // namespace

class ZoomTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetView(400, 300, {0, 0}, 1);
        ComZoomLimits();
        TMainVars.PosMouse = {100, 50};
    }
};

TEST_F(ZoomTest, LimitsFitWithOnePercentMarginsAndResetTheHistory) {
    // 0..300 x 0..200 plus 1 % is -3..303 x -2..202, wider than the 4:3 view: fitted to the
    // width, and the window grows upwards to the view's aspect.
    EXPECT_NEAR(D(Glob.ZoomMin.x), -3, Tol);
    EXPECT_NEAR(D(Glob.ZoomMin.y), -2, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.x), 303, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.y), -2 + 306 * 0.75, Tol);
    EXPECT_NEAR(D(Glob.BoduNaMm), 400.0 / 306, Tol);
    EXPECT_EQ(Glob.ZoomIndex, 0);
    EXPECT_EQ(Glob.ZoomArr[0], Glob.ZoomMin.x);
    EXPECT_EQ(Glob.ZoomArr[3], Glob.ZoomMax.y);
}

TEST_F(ZoomTest, TwoZoomsInAndTwoPreviousViewsRestoreTheFirstWindowExactly) {
    const Window first = Current();
    ComZoomIn();
    // The cursor keeps its world point: it lies at the same fraction of the window.
    const Window second = Current();
    EXPECT_NEAR(D((100 - second.Min.x) / (second.Max.x - second.Min.x)),
                D((100 - first.Min.x) / (first.Max.x - first.Min.x)), Tol);
    ComZoomIn();
    EXPECT_NEAR(D(Glob.ZoomMax.x - Glob.ZoomMin.x), 306.0 / 4, Tol);
    EXPECT_NEAR(D(Glob.BoduNaMm), 4 * 400.0 / 306, 1e-9);
    EXPECT_EQ(Glob.ZoomIndex, 8);
    ComZoomPreview();
    EXPECT_EQ(Current(), second);
    ComZoomPreview();
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(Glob.ZoomIndex, 0);
}

TEST_F(ZoomTest, SeventeenthZoomInDoesNothingAndTheHistoryWalksBack) {
    const Window first = Current();
    for (int i = 0; i < ZoomHistoryViews; ++i) {
        ComZoomIn();
    }
    EXPECT_EQ(Glob.ZoomIndex, 64);
    const Window deepest = Current();
    const Extended scale = Glob.BoduNaMm;
    const int repaints = Host.Repaints;
    ComZoomIn();
    EXPECT_EQ(Current(), deepest);
    EXPECT_EQ(Glob.BoduNaMm, scale);
    EXPECT_EQ(Host.Repaints, repaints); // not even a repaint
    EXPECT_FALSE(PushView());

    for (int i = 0; i < ZoomHistoryViews; ++i) {
        ComZoomPreview();
    }
    EXPECT_EQ(Current(), first);
    // With the history empty, previous view zooms out by 1.5 about the cursor. (Each repaint
    // of the walk back found the cursor under the pointer again.)
    TMainVars.PosMouse = {100, 50};
    ComZoomPreview();
    const Extended w = first.Max.x - first.Min.x;
    EXPECT_NEAR(D(Glob.ZoomMax.x - Glob.ZoomMin.x), D(w * 1.5L), 1e-9);
    EXPECT_NEAR(D(Glob.ZoomMin.x), D(100 - (100 - first.Min.x) * 1.5L), 1e-9);
    EXPECT_EQ(Glob.ZoomIndex, 0);
    EXPECT_EQ(Glob.ZoomArr[0], Glob.ZoomMin.x);
}

TEST_F(ZoomTest, CentredZoomInPutsTheCursorInTheMiddle) {
    Glob.ZoomCenter = true;
    const Window first = Current();
    ComZoomIn();
    EXPECT_NEAR(D((Glob.ZoomMin.x + Glob.ZoomMax.x) / 2), 100, Tol);
    EXPECT_NEAR(D((Glob.ZoomMin.y + Glob.ZoomMax.y) / 2), 50, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.x - Glob.ZoomMin.x), D((first.Max.x - first.Min.x) / 2), Tol);
}

TEST_F(ZoomTest, SinglePointZoomsToTwoMillimetresWithMargins) {
    ListAppend(EntNewPoint(LayerOrig, {5, 5}), TMainVars.DataStart, TMainVars.DataEnd);
    ComZoomIn();
    ComZoomObject();
    // (4, 4)..(6, 6) plus 1 % is 3.98..6.02; square, so relatively taller than the view:
    // fitted to the height and widened to the right.
    EXPECT_NEAR(D(Glob.ZoomMin.x), 3.98, Tol);
    EXPECT_NEAR(D(Glob.ZoomMin.y), 3.98, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.y), 6.02, Tol);
    EXPECT_NEAR(D(Glob.BoduNaMm), 300 / 2.04, 1e-9);
    EXPECT_NEAR(D(Glob.ZoomMax.x), 3.98 + 2.04 * 4 / 3, Tol);
    // The history is reset: previous view now zooms out.
    EXPECT_EQ(Glob.ZoomIndex, 0);
}

TEST_F(ZoomTest, DrawingBoxCoversEveryEntityWhereverItLies) {
    auto add = [](Adresa a) { ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd); };
    add(EntNewPoint(LayerOrig, {20000, 30000}));
    add(EntNewPline(LayerOrig, {20010, 30000}, {TVertex{0, {20100, 30050}}}));
    ComZoomObject();
    // 20000..20100 x 30000..30050 with its margins.
    EXPECT_NEAR(D(Glob.ZoomMin.x), 19999, 1e-9);
    EXPECT_NEAR(D(Glob.ZoomMin.y), 29999.5, 1e-9);
}

TEST_F(ZoomTest, EmptyDrawingZoomsToTheLimits) {
    ComZoomIn();
    ComZoomObject();
    EXPECT_NEAR(D(Glob.ZoomMin.x), -3, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.x), 303, Tol);
    EXPECT_EQ(Glob.ZoomIndex, 0);
}

TEST_F(ZoomTest, FlatLimitsAreWidenedInsteadOfDividingByZero) {
    Glob.MinLim = {0, 0};
    Glob.MaxLim = {300, 0};
    ComZoomLimits();
    EXPECT_TRUE(std::isfinite(D(Glob.BoduNaMm)));
    EXPECT_GT(Glob.ZoomMax.y, Glob.ZoomMin.y);
}

class ZoomWindowTest : public ZoomTest {
protected:
    void Step(const std::string& input) {
        ++TMainVars.ComCnt;
        TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)] = input;
        ComZoomWindow();
    }
    void Start() {
        TMainVars.Command[0] = "ZOOMW";
        TMainVars.ComCnt = 0;
        ComZoomWindow();
    }
};

TEST_F(ZoomWindowTest, TwoCornersShowTheirRectangleWidenedToTheViewsAspect) {
    Start();
    EXPECT_EQ(MainForm.ComLine2, Prompt[1]);
    EXPECT_EQ(TMainVars.Mouse.NextDown, mdCoord);
    Step("0 0");
    EXPECT_EQ(MainForm.ComLine2, Prompt[2]);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmWin);
    Step("100 50");
    EXPECT_EQ(TMainVars.ComCnt, -1);
    // 100 x 50 is wider than 4:3: the window grows upwards to 100 x 75.
    EXPECT_EQ(Current(), (Window{{0, 0}, {100, 75}}));
    EXPECT_EQ(Glob.BoduNaMm, 4);
    EXPECT_EQ(Glob.ZoomIndex, 4);
    EXPECT_EQ(TMainVars.Mouse.NextMove, mmCross);
}

// Two corners on one line used to give a window without width or height, and a division by zero.
TEST_F(ZoomWindowTest, CornersSharingAnAxisAreRefusedAndKeepTheView) {
    for (const char* second : {"100 0", "0 50", "0 0"}) {
        SCOPED_TRACE(second);
        const Window before = Current();
        const std::uint8_t index = Glob.ZoomIndex;
        Start();
        Step("0 0");
        Step(second);
        EXPECT_EQ(Current(), before);
        EXPECT_EQ(Glob.ZoomIndex, index);
        EXPECT_EQ(TMainVars.ComCnt, -1);
        EXPECT_EQ(LogMessages().back(), "Err:Zoom window has no area");
    }
    // A relative second corner with an area still zooms.
    Start();
    Step("0 0");
    Step("@100 50");
    EXPECT_EQ(Current(), (Window{{0, 0}, {100, 75}}));
}

TEST_F(ZoomWindowTest, InvalidCornersEndTheCommand) {
    const Window before = Current();
    Start();
    Step("abc");
    EXPECT_EQ(TMainVars.ComCnt, -1);
    EXPECT_EQ(Current(), before);

    // An invalid second corner leaves the view; the pushed view stays in the history.
    Start();
    Step("0 0");
    Step("xyz");
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Glob.ZoomIndex, 4);
}

TEST_F(ZoomWindowTest, NoFurtherZoomOnceNarrowerThanTheLimit) {
    Glob.ZoomMin = {0, 0};
    Glob.ZoomMax = {0.04L, 0.03L};
    const Window before = Current();
    Start();
    Step("0 0");
    Step("0.01 0.01");
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Glob.ZoomIndex, 0);
    EXPECT_EQ(TMainVars.ComCnt, -1);
}

TEST_F(ZoomTest, ArrowKeysPanByTheRatioOfTheWindow) {
    Glob.ZoomMin = {0, 0};
    Glob.ZoomMax = {300, 225};
    const Extended scale = Glob.BoduNaMm;
    ComPan(TPanDir::Left);
    EXPECT_EQ(Current(), (Window{{-30, 0}, {270, 225}}));
    ComPan(TPanDir::Right);
    EXPECT_NEAR(D(Glob.ZoomMin.x), 0, Tol);
    ComPan(TPanDir::Up);
    EXPECT_NEAR(D(Glob.ZoomMin.y), 22.5, Tol);
    EXPECT_NEAR(D(Glob.ZoomMax.y), 247.5, Tol);
    ComPan(TPanDir::Down);
    EXPECT_NEAR(D(Glob.ZoomMin.y), 0, Tol);
    EXPECT_EQ(Glob.BoduNaMm, scale);
    EXPECT_EQ(Glob.ZoomIndex, 0);
}

TEST_F(ZoomTest, MiddleButtonDragKeepsThePressedPointUnderTheCursor) {
    Glob.ZoomMin = {0, 0};
    Glob.ZoomMax = {300, 225};
    TMainVars.PosMouse = {10, 10};
    PanDragStart();
    TMainVars.PosMouse = {30, 5}; // the cursor's world position before the window moves
    PanDragEnd();
    EXPECT_EQ(Current(), (Window{{-20, 5}, {280, 230}}));
}
