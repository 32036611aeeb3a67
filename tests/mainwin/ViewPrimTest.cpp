#include "mainwin/ViewPrim.h"

#include "mainwin/ViewMap.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Stroke = RecordingCanvas::Stroke;

struct TStrokeEnds {
    TPoint From, To;
};

std::vector<TStrokeEnds> Ends(const RecordingCanvas& canvas) {
    std::vector<TStrokeEnds> ends;
    for (const Stroke& s : canvas.Strokes()) {
        ends.push_back({s.From, s.To});
    }
    return ends;
}

std::string Show(const std::vector<TStrokeEnds>& ends) {
    std::string text;
    for (const TStrokeEnds& e : ends) {
        text += "(" + std::to_string(e.From.X) + "," + std::to_string(e.From.Y) + ")->(" +
                std::to_string(e.To.X) + "," + std::to_string(e.To.Y) + ") ";
    }
    return text;
}

bool operator==(const TStrokeEnds& a, const TStrokeEnds& b) {
    return a.From == b.From && a.To == b.To;
}

Extended PixelDist(const TPoint& a, Extended x, Extended y) {
    return std::hypot(Extended(a.X) - x, Extended(a.Y) - y);
}

// Each stroke starts where the previous one ended.
void ExpectChain(const std::vector<TStrokeEnds>& ends) {
    for (std::size_t i = 1; i < ends.size(); ++i) {
        EXPECT_EQ(ends[i].From, ends[i - 1].To) << "stroke " << i;
    }
}

// Every stroke end lies within Tol pixels of the circle about (cx, cy) with radius r pixels.
void ExpectOnCircle(const std::vector<TStrokeEnds>& ends, Extended cx, Extended cy, Extended r,
                    Extended Tol) {
    for (std::size_t i = 0; i < ends.size(); ++i) {
        EXPECT_NEAR(double(PixelDist(ends[i].From, cx, cy)), double(r), double(Tol)) << i;
        EXPECT_NEAR(double(PixelDist(ends[i].To, cx, cy)), double(r), double(Tol)) << i;
    }
}

// A 1000 x 800 pixel view of the world 0..100 x 0..80 mm at 10 pixels per millimetre: pixel
// x = 10 X, pixel y = 800 - 10 Y.
class ViewPrimTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        SetView({0, 0}, 10, {1000, 800});
    }

    static void SetView(const Osy& Min, Extended PxPerMm, const Osy& Size) {
        Glob.ZoomMin = Min;
        Glob.BoduNaMm = PxPerMm;
        Glob.Okno = Size;
        Glob.OknoStart = {0, 0};
        Glob.ZoomMax = {Min.x + Size.x / PxPerMm, Min.y + Size.y / PxPerMm};
    }

    // A view of the given pixel size centred on the world point Q.
    static void CentreView(const Osy& Q, Extended PxPerMm) {
        SetView({Q.x - 500 / PxPerMm, Q.y - 400 / PxPerMm}, PxPerMm, {1000, 800});
    }

    RecordingCanvas Canvas;
};

TEST_F(ViewPrimTest, MappingPutsZoomCornersOnViewCornersAndRoundsHalvesToEven) {
    Glob.ZoomMin = {-5, 10};
    Glob.BoduNaMm = 2;
    Glob.Okno = {600, 400};
    Glob.OknoStart = {20, 30};
    EXPECT_EQ(WorldToPixel({-5, 10}), (TPoint{20, 430}));
    EXPECT_EQ(WorldToPixel({295, 210}), (TPoint{620, 30}));
    // Screen 20.5 and 21.5 in x, 429.5 and 428.5 in y.
    EXPECT_EQ(PixelX(-4.75L), 20);
    EXPECT_EQ(PixelX(-4.25L), 22);
    EXPECT_EQ(PixelY(10.25L), 430);
    EXPECT_EQ(PixelY(10.75L), 428);

    const Osy back = PixelToWorld(620, 30);
    EXPECT_NEAR(double(back.x), 295, 1e-12);
    EXPECT_NEAR(double(back.y), 210, 1e-12);
    const Osy mid = PixelToWorld(ScreenX(17.125L), ScreenY(-3.5L));
    EXPECT_NEAR(double(mid.x), 17.125, 1e-12);
    EXPECT_NEAR(double(mid.y), -3.5, 1e-12);
}

TEST_F(ViewPrimTest, FarPointsMapToLimitedPixelsWithTheirSide) {
    EXPECT_EQ(PixelX(1e30L), int(MaxPixelCoord));
    EXPECT_EQ(PixelX(-1e30L), -int(MaxPixelCoord));
    EXPECT_EQ(PixelY(1e30L), -int(MaxPixelCoord)); // world up is screen up
    EXPECT_EQ(PixelX(std::nanl("")), -int(MaxPixelCoord));
}

struct ClipCase {
    std::string Name;
    Osy A, B;
    bool AInside, BInside;
    std::optional<Osy> Left, Bottom, Right, Top;
};

TEST_F(ViewPrimTest, ClipSegmentToWindowClassifiesAgainstTheClosedWindow) {
    const std::optional<Osy> none;
    const std::vector<ClipCase> cases = {
        {"inside", {2, 2}, {8, 8}, true, true, none, none, none, none},
        {"both left", {-5, 2}, {-1, 8}, false, false, none, none, none, none},
        {"both above", {2, 11}, {8, 12}, false, false, none, none, none, none},
        {"both right", {11, 0}, {12, 10}, false, false, none, none, none, none},
        {"horizontal below", {-5, -1}, {15, -1}, false, false, none, none, none, none},
        {"horizontal through", {-10, 5}, {20, 5}, false, false, Osy{0, 5}, none, Osy{10, 5}, none},
        {"horizontal ends on left edge", {-3, 5}, {0, 5}, false, true, Osy{0, 5}, none, none, none},
        {"slanted ends on left edge", {-3, 4}, {0, 5}, false, true, Osy{0, 5}, none, none, none},
        {"vertical from below", {5, -5}, {5, 5}, false, true, none, Osy{5, 0}, none, none},
        {"vertical through", {5, -5}, {5, 15}, false, false, none, Osy{5, 0}, none, Osy{5, 10}},
        {"vertical edge to edge", {5, 0}, {5, 10}, true, true, none, none, none, none},
        // The end on the lower edge counts for the lower side as well.
        {"vertical from lower edge up",
         {5, 0},
         {5, 15},
         true,
         false,
         none,
         Osy{5, 0},
         none,
         Osy{5, 10}},
        {"slanted leaves right", {5, 5}, {15, 7}, true, false, none, none, Osy{10, 6}, none},
        // Slanted segments test the sides strictly: an end on the left edge is not a crossing.
        {"slanted from left edge", {0, 5}, {20, 9}, true, false, none, none, Osy{10, 7}, none},
        {"slanted left and top", {-2, 2}, {8, 12}, false, false, Osy{0, 4}, none, none, Osy{6, 10}},
        {"through both corners",
         {-5, -5},
         {15, 15},
         false,
         false,
         Osy{0, 0},
         Osy{0, 0},
         Osy{10, 10},
         Osy{10, 10}},
        {"passes near corner", {-4, 8}, {2, 14}, false, false, none, none, none, none},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Osy pl, pb, pr, pt;
        bool cl = true, cb = true, cr = true, ct = true, ai = true, bi = true;
        ClipSegmentToWindow({0, 0}, {10, 10}, c.A, c.B, pl, pb, pr, pt, cl, cb, cr, ct, ai, bi);
        EXPECT_EQ(ai, c.AInside);
        EXPECT_EQ(bi, c.BInside);
        const auto check = [](bool crossed, const Osy& got, const std::optional<Osy>& want,
                              const char* side) {
            SCOPED_TRACE(side);
            ASSERT_EQ(crossed, want.has_value());
            if (want) {
                EXPECT_NEAR(double(got.x), double(want->x), 1e-12);
                EXPECT_NEAR(double(got.y), double(want->y), 1e-12);
            }
        };
        check(cl, pl, c.Left, "left");
        check(cb, pb, c.Bottom, "bottom");
        check(cr, pr, c.Right, "right");
        check(ct, pt, c.Top, "top");
    }
}

struct SegmentCase {
    std::string Name;
    Osy P1, P2;
    Extended Width;
    std::vector<TStrokeEnds> Want;
};

TEST_F(ViewPrimTest, DrawSegmentDrawsTheVisiblePart) {
    const std::vector<SegmentCase> cases = {
        {"inside", {10, 10}, {20, 30}, 0, {{{100, 700}, {200, 500}}}},
        // Only P1 inside: drawn from the crossing back to P1.
        {"leaves right", {50, 40}, {150, 40}, 0, {{{1000, 400}, {500, 400}}}},
        {"enters from left", {-50, 40}, {50, 40}, 0, {{{0, 400}, {500, 400}}}},
        // Crossings at y = 31.67 and 48.33 mm.
        {"crosses left and right", {-10, 30}, {110, 50}, 0, {{{0, 483}, {1000, 317}}}},
        {"crosses bottom and right", {20, -10}, {120, 40}, 0, {{{400, 800}, {1000, 500}}}},
        {"touches the corner", {-10, 10}, {10, -10}, 0, {{{0, 800}, {0, 800}}}},
        {"outside", {-10, 90}, {50, 120}, 0, {}},
        {"passes near corner", {-10, 70}, {20, 110}, 0, {}},
        // The width only enlarges the window: the end 0.4 mm left of the view is kept, and a
        // cut falls half the width outside the view.
        {"wide stroke keeps end", {-0.4L, 40}, {50, 40}, 1, {{{-4, 400}, {500, 400}}}},
        {"wide stroke cut outside", {-10, 40}, {50, 40}, 1, {{{-5, 400}, {500, 400}}}},
    };
    Glob.Arrow = false;
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas.Clear();
        DrawSegment(c.P1, c.P2, Canvas, c.Width, 0.25f);
        const std::vector<TStrokeEnds> got = Ends(Canvas);
        EXPECT_EQ(got, c.Want) << Show(got);
        for (const Stroke& s : Canvas.Strokes()) {
            EXPECT_EQ(s.State.Opacity, 0.25f);
        }
    }
}

struct ArrowCase {
    std::string Name;
    Osy P1, P2;
    TView View;
    bool Arrow;
    std::vector<TStrokeEnds> Want;
};

TEST_F(ViewPrimTest, DrawSegmentArrowheadOnlyInDirectionModesAboveEightPixels) {
    // Wings of 10 px at +-0.4 rad: 10 cos 0.4 = 9.21 and 10 sin 0.4 = 3.89 px.
    const std::vector<TStrokeEnds> right = {
        {{100, 400}, {200, 400}}, {{191, 396}, {200, 400}}, {{200, 400}, {191, 404}}};
    const std::vector<ArrowCase> cases = {
        {"100 px to the right", {10, 40}, {20, 40}, vDir, true, right},
        {"sort mode", {10, 40}, {20, 40}, vSort, true, right},
        {"layer mode", {10, 40}, {20, 40}, vLayer, true, {right[0]}},
        {"tool mode", {10, 40}, {20, 40}, vToolUp, true, {right[0]}},
        {"arrows off", {10, 40}, {20, 40}, vDir, false, {right[0]}},
        {"100 px upwards",
         {50, 10},
         {50, 20},
         vDir,
         true,
         {{{500, 700}, {500, 600}}, {{496, 609}, {500, 600}}, {{500, 600}, {504, 609}}}},
        {"8 px", {10, 40}, {10.8L, 40}, vDir, true, {{{100, 400}, {108, 400}}}},
        {"9 px",
         {10, 40},
         {10.9L, 40},
         vDir,
         true,
         {{{100, 400}, {109, 400}}, {{100, 396}, {109, 400}}, {{109, 400}, {100, 404}}}},
        {"P2 cut away", {50, 40}, {150, 40}, vDir, true, {{{1000, 400}, {500, 400}}}},
        {"P1 cut away",
         {-50, 40},
         {50, 40},
         vDir,
         true,
         {{{0, 400}, {500, 400}}, {{491, 396}, {500, 400}}, {{500, 400}, {491, 404}}}},
        // Only the drawn piece counts: 5 px from the left edge to P2.
        {"short drawn piece", {-50, 40}, {0.5L, 40}, vDir, true, {{{0, 400}, {5, 400}}}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas.Clear();
        Glob.View = c.View;
        Glob.Arrow = c.Arrow;
        DrawSegment(c.P1, c.P2, Canvas, 0, 1);
        const std::vector<TStrokeEnds> got = Ends(Canvas);
        EXPECT_EQ(got, c.Want) << Show(got);
    }
}

TEST_F(ViewPrimTest, DrawArcChordsWithinHalfAPixel) {
    // Upper semicircle about (50, 40) with R = 10 mm = 100 px: the largest chord angle is
    // 2 arccos(0.995) = 0.2001 rad, so pi needs Trunc(15.70) + 1 = 16 chords.
    Glob.Arrow = false;
    DrawArc({60, 40}, {40, 40}, Canvas, Pi, 0, 0.5f);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(got.front().From, (TPoint{600, 400}));
    EXPECT_LE(PixelDist(got.back().To, 400, 400), 1);
    ExpectChain(got);
    ExpectOnCircle(got, 500, 400, 100, 1);
    for (const TStrokeEnds& e : got) {
        EXPECT_LE(e.To.Y, 400); // counter-clockwise from the right: over the top
        // The chord's middle stays within half a pixel of the arc, plus rounding of its ends.
        const Extended mx = (e.From.X + e.To.X) / 2.0L;
        const Extended my = (e.From.Y + e.To.Y) / 2.0L;
        EXPECT_NEAR(double(std::hypot(mx - 500, my - 400)), 100, 1.5);
    }
    for (const Stroke& s : Canvas.Strokes()) {
        EXPECT_EQ(s.State.Opacity, 0.5f);
    }
}

TEST_F(ViewPrimTest, DrawArcOfHalfAPixelIsOneChord) {
    // R = 0.04 mm = 0.4 px.
    DrawArc({50.04L, 40}, {49.96L, 40}, Canvas, Pi, 0, 1);
    EXPECT_EQ(Canvas.Strokes().size(), 1u);
}

TEST_F(ViewPrimTest, DrawArcShowsOneArrowheadAtItsEnd) {
    Glob.View = vDir;
    Glob.Arrow = true;
    DrawArc({60, 40}, {40, 40}, Canvas, Pi, 0, 1);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    ASSERT_EQ(got.size(), 18u); // 16 chords and two wings
    const TPoint end = got[15].To;
    EXPECT_LE(PixelDist(end, 400, 400), 1);
    EXPECT_EQ(got[16].To, end);
    EXPECT_EQ(got[17].From, end);
    // The wings open back along the last chord, which runs downwards at the arc's end.
    EXPECT_LT(got[16].From.Y, end.Y);
    EXPECT_LT(got[17].To.Y, end.Y);
    EXPECT_TRUE(Glob.Arrow);
}

TEST_F(ViewPrimTest, DrawArcCutByTheViewKeepsTheChordsOfTheWholeArc) {
    // Semicircle about (2, 40), R = 10, 16 chords of pi/16; the left edge x = 0 lies between
    // chord ends 9 (x = 0.049 mm) and 10 (x = -1.83 mm): nine whole chords and one cut.
    Glob.Arrow = false;
    DrawArc({12, 40}, {-8, 40}, Canvas, Pi, 0, 1);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    ASSERT_EQ(got.size(), 10u) << Show(got);
    EXPECT_EQ(got.front().From, (TPoint{120, 400}));
    const std::vector<TStrokeEnds> whole(got.begin(), got.end() - 1);
    ExpectChain(whole);
    ExpectOnCircle(whole, 20, 400, 100, 1);
    // The cut chord is drawn from the crossing on the edge back to its inner end.
    EXPECT_EQ(got.back().From.X, 0);
    EXPECT_EQ(got.back().To, got[8].To);
}

TEST_F(ViewPrimTest, DrawArcCullsArcsOutsideTheView) {
    const struct {
        std::string Name;
        Osy P1, P2;
        Extended Alfa;
    } cases[] = {
        {"far away", {510, 500}, {490, 500}, Pi},
        // Its circle's box reaches into the view; the arc itself does not.
        {"lower half below the view", {40, -5}, {60, -5}, Pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas.Clear();
        DrawArc(c.P1, c.P2, Canvas, c.Alfa, 0, 1);
        EXPECT_TRUE(Canvas.Drawn.empty());
    }
}

TEST_F(ViewPrimTest, DrawArcOfHugeRadiusAtDeepZoomDrawsOnlyWhatIsVisible) {
    // Regression: a quarter circle of R = 1000 km seen at a pixel per nanometre needs some
    // 8e8 chords at half a pixel; drawing them all used to hang the repaint. Only the chords
    // in the view are drawn now, and they still show the arc across the whole view.
    const Extended R = 1e9L;
    CentreView(PolarOsy({0, 0}, R, Pi / 4), 1e9L);
    Glob.Arrow = false;
    DrawArc({R, 0}, {0, R}, Canvas, HalfPi, 0, 1);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    ASSERT_GE(got.size(), 1u);
    EXPECT_LE(got.size(), 4u);
    // Through the view centre (500, 400) at 45 degrees: the screen line x - y = 100.
    int minX = 1000, maxX = 0;
    for (const TStrokeEnds& e : got) {
        for (const TPoint& p : {e.From, e.To}) {
            EXPECT_NEAR(p.X - p.Y, 100, 2);
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
        }
    }
    EXPECT_LE(minX, 101);
    EXPECT_GE(maxX, 899);
}

TEST_F(ViewPrimTest, DrawArcChordsStayBoundedWhenAWideStrokeShowsItAll) {
    // R = 1e5 mm at 1000 px/mm: three quarters of the circle need 23562 chords at half a pixel,
    // and a 1e6 mm wide stroke makes the whole arc count as visible.
    SetView({0, 0}, 1000, {1000, 800});
    Glob.Arrow = false;
    const Extended R = 1e5L;
    DrawArc({R, 0}, {0, -R}, Canvas, 3 * HalfPi, 1e6L, 1);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    EXPECT_LE(got.size(), std::size_t(MaxArcChords));
    EXPECT_GE(got.size(), std::size_t(MaxArcChords / 4));
    ExpectChain(got);
    // Centre at pixel (0, 800), radius 1e8 px.
    ExpectOnCircle(got, 0, 800, 1e8L, 2);
    EXPECT_LE(PixelDist(got.back().To, 0, 800 + 1e8L), 2);
}

TEST_F(ViewPrimTest, DrawArcOfStraightAngleDrawsTheSegment) {
    DrawArc({10, 10}, {20, 30}, Canvas, 0, 0, 1);
    EXPECT_EQ(Ends(Canvas), (std::vector<TStrokeEnds>{{{100, 700}, {200, 500}}}));
}

TEST_F(ViewPrimTest, DrawCircleSmallIsOneEllipse) {
    Canvas.State.Brush = BrushStyle::Solid;
    DrawCircle({50, 40}, Canvas, 1, 0, 0.5f);
    ASSERT_EQ(Canvas.Drawn.size(), 1u);
    const Primitive& e = Canvas.Drawn[0];
    EXPECT_EQ(e.Kind, PrimitiveKind::Ellipse);
    EXPECT_EQ(e.Points, (std::vector<TPoint>{{490, 390}, {510, 410}}));
    EXPECT_EQ(e.State.Brush, BrushStyle::Clear);
    EXPECT_EQ(e.State.Opacity, 0.5f);
}

TEST_F(ViewPrimTest, DrawCircleFarReachingIsCounterClockwiseChordsWithoutArrows) {
    // 100 px/mm, view 0..10 x 0..8 mm. Circle about (5, -25) with R = 29 mm: its box reaches
    // some 6000 px, so it is chorded at a quarter pixel, 240 chords a turn (2pi / 0.02626 =
    // 239.25). The view holds its top, 2 asin(5 / 29) = 13.24 chord steps.
    SetView({0, 0}, 100, {1000, 800});
    Glob.View = vDir;
    Glob.Arrow = true;
    DrawCircle({5, -25}, Canvas, 29, 0, 1);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    ASSERT_GE(got.size(), 14u) << Show(got);
    ASSERT_LE(got.size(), 15u) << Show(got);
    ExpectOnCircle(got, 500, 3300, 2900, 1);
    // Right to left: the first chord enters at the right edge, the last leaves at the left.
    EXPECT_EQ(got.front().From.X, 1000);
    EXPECT_EQ(got.back().From.X, 0);
    const std::vector<TStrokeEnds> inner(got.begin() + 1, got.end() - 1);
    ExpectChain(inner);
    EXPECT_TRUE(Glob.Arrow);

    // A chain whose closing chord (ending at angle 0, the point (9, 4)) is in view: still no
    // wings, every stroke end lies on the circle.
    Canvas.Clear();
    DrawCircle({-20, 4}, Canvas, 29, 0, 1);
    const std::vector<TStrokeEnds> closing = Ends(Canvas);
    ASSERT_GE(closing.size(), 10u) << Show(closing);
    ExpectOnCircle(closing, -2000, 400, 2900, 1);
    EXPECT_TRUE(Glob.Arrow);
}

TEST_F(ViewPrimTest, DrawCircleOfHugeRadiusAtDeepZoomDrawsOnlyWhatIsVisible) {
    // Regression: as for arcs, the chords of the whole turn were all computed.
    const Extended R = 1e9L;
    CentreView(PolarOsy({0, 0}, R, Pi / 4), 1e9L);
    DrawCircle({0, 0}, Canvas, R, 0, 1);
    const std::vector<TStrokeEnds> got = Ends(Canvas);
    ASSERT_GE(got.size(), 1u);
    EXPECT_LE(got.size(), 4u);
    for (const TStrokeEnds& e : got) {
        EXPECT_NEAR(e.From.X - e.From.Y, 100, 2);
        EXPECT_NEAR(e.To.X - e.To.Y, 100, 2);
    }
}

TEST_F(ViewPrimTest, DrawCircleCulledOutsideTheView) {
    DrawCircle({200, 40}, Canvas, 50, 0, 1);
    DrawCircle({50, -20}, Canvas, 19, 0, 1);
    EXPECT_TRUE(Canvas.Drawn.empty());
}

TEST_F(ViewPrimTest, DrawPointSymbolIsAFilledDotInThePenColour) {
    Canvas.State.PenColor = 0x123456;
    Canvas.State.Pen = PenStyle::Dash;
    DrawPointSymbol({50, 40}, Canvas, 0, 0.75f);
    ASSERT_EQ(Canvas.Drawn.size(), 1u);
    const Primitive& e = Canvas.Drawn[0];
    EXPECT_EQ(e.Kind, PrimitiveKind::Ellipse);
    EXPECT_EQ(e.Points, (std::vector<TPoint>{{498, 398}, {503, 403}}));
    EXPECT_EQ(e.State.Pen, PenStyle::Solid);
    EXPECT_EQ(e.State.Brush, BrushStyle::Solid);
    EXPECT_EQ(e.State.BrushColor, 0x123456);
    EXPECT_EQ(e.State.Opacity, 0.75f);

    Canvas.Clear();
    DrawPointSymbol({-0.3L, 40}, Canvas, 0, 1);
    EXPECT_TRUE(Canvas.Drawn.empty());
    DrawPointSymbol({-0.3L, 40}, Canvas, 1, 1); // within half the width
    EXPECT_EQ(Canvas.Drawn.size(), 1u);
}

TEST_F(ViewPrimTest, GridDotsAndCrosses) {
    Canvas.State.PenColor = 0x0000FF;
    DrawGridDot({50, 40}, 3, Canvas, 0.5f);
    EXPECT_EQ(Ends(Canvas), (std::vector<TStrokeEnds>{{{500, 400}, {501, 401}}}));
    for (const Stroke& s : Canvas.Strokes()) {
        EXPECT_EQ(s.State.PenWidth, 3);
        EXPECT_EQ(s.State.Pen, PenStyle::Solid);
        EXPECT_EQ(s.State.Opacity, 0.5f);
    }
    Canvas.Clear();
    DrawGridCross({50, 40}, 1, Canvas, 1);
    EXPECT_EQ(Ends(Canvas),
              (std::vector<TStrokeEnds>{{{500, 405}, {501, 395}}, {{495, 400}, {505, 400}}}));

    // The pen width, taken as millimetres, widens the window by half of it.
    Canvas.Clear();
    DrawGridDot({-2, 40}, 3, Canvas, 1);
    DrawGridCross({-2, 40}, 3, Canvas, 1);
    EXPECT_TRUE(Canvas.Drawn.empty());
    DrawGridDot({-1, 40}, 3, Canvas, 1);
    EXPECT_EQ(Canvas.Strokes().size(), 1u);
}

TEST_F(ViewPrimTest, DrawRectFrameIsAClosedOutlineEvenOutsideTheView) {
    DrawRectFrame({10, 10}, {20, 30}, Canvas, 5, 0.5f);
    EXPECT_EQ(Ends(Canvas), (std::vector<TStrokeEnds>{{{100, 700}, {200, 700}},
                                                      {{200, 700}, {200, 500}},
                                                      {{200, 500}, {100, 500}},
                                                      {{100, 500}, {100, 700}}}));
    EXPECT_EQ(Canvas.Strokes()[0].State.Opacity, 0.5f);
    Canvas.Clear();
    DrawRectFrame({-50, -50}, {200, 200}, Canvas, 0, 1);
    EXPECT_EQ(Canvas.Strokes().size(), 4u);
}

TEST_F(ViewPrimTest, PrevDrawSegmentUsesTheCanvasOwnPixels) {
    // A 100 x 50 canvas, Y up from its lower-left corner: pixel y = 49 - y.
    PrevDrawSegment({10, 10}, {20, 20}, Canvas, 100, 50);
    EXPECT_EQ(Ends(Canvas), (std::vector<TStrokeEnds>{{{10, 39}, {20, 29}}}));
    Canvas.Clear();
    PrevDrawSegment({-10, 10}, {50, 10}, Canvas, 100, 50);
    EXPECT_EQ(Ends(Canvas), (std::vector<TStrokeEnds>{{{0, 39}, {50, 39}}}));
    Canvas.Clear();
    PrevDrawSegment({200, 10}, {300, 10}, Canvas, 100, 50);
    EXPECT_TRUE(Canvas.Drawn.empty());
}

struct OsnapCase {
    std::uint8_t Kind;
    std::vector<Primitive> Shape; // before the ring
};

Primitive Prim(PrimitiveKind kind, std::vector<TPoint> points) {
    return {kind, std::move(points), {}, {}};
}

TEST_F(ViewPrimTest, DrawOsnapSymbolShapesAroundThePoint) {
    using K = PrimitiveKind;
    Glob.OSnapColor = 0x00FFFF;
    Glob.OsnapWidth = 2;
    Glob.OSnapOpac = 0.75f;
    Glob.OsnapSymbSize = 10;
    const Osy P{10, 70}; // pixel (100, 100)
    const std::vector<OsnapCase> cases = {
        {1, {Prim(K::Ellipse, {{90, 90}, {111, 111}})}},
        {2,
         {Prim(K::MoveTo, {{88, 108}}), Prim(K::LineTo, {{113, 108}}), Prim(K::LineTo, {{100, 86}}),
          Prim(K::LineTo, {{89, 108}})}},
        {3, {Prim(K::Rectangle, {{90, 90}, {111, 111}})}},
        {4,
         {Prim(K::MoveTo, {{90, 90}}), Prim(K::LineTo, {{90, 110}}),
          Prim(K::LineTo, {{111, 110}})}},
        {5,
         {Prim(K::MoveTo, {{100, 92}}), Prim(K::LineTo, {{87, 92}}),
          Prim(K::Ellipse, {{92, 92}, {109, 109}})}},
        {6,
         {Prim(K::MoveTo, {{90, 90}}), Prim(K::LineTo, {{111, 111}}), Prim(K::MoveTo, {{90, 110}}),
          Prim(K::LineTo, {{111, 91}})}},
    };
    for (const OsnapCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.Kind));
        Canvas.Clear();
        Canvas.State.Brush = BrushStyle::Solid;
        DrawOsnapSymbol(P, c.Kind, Canvas);
        std::vector<Primitive> want = c.Shape;
        want.push_back(Prim(K::Ellipse, {{97, 97}, {104, 104}})); // the ring on the point
        ASSERT_EQ(Canvas.Drawn.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Canvas.Drawn[i].Kind, want[i].Kind);
            EXPECT_EQ(Canvas.Drawn[i].Points, want[i].Points);
            const CanvasState& s = Canvas.Drawn[i].State;
            EXPECT_EQ(s.Brush, BrushStyle::Clear);
            EXPECT_EQ(s.PenColor, 0x00FFFF);
            EXPECT_EQ(s.PenWidth, 2);
            EXPECT_EQ(s.Opacity, 0.75f);
        }
    }
}

TEST_F(ViewPrimTest, DrawOsnapSymbolOtherKindsDrawNothingAndOffViewPointsStillDraw) {
    for (std::uint8_t kind : {0, 7, 255}) {
        DrawOsnapSymbol({10, 70}, kind, Canvas);
    }
    EXPECT_TRUE(Canvas.Drawn.empty());
    DrawOsnapSymbol({-100, -100}, OsnapSymbEnd, Canvas);
    EXPECT_EQ(Canvas.Drawn.size(), 2u);
}

} // namespace
