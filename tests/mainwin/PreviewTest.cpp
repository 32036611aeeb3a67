/*
 * Drives the preview with simulated pointer moves and checks what the repaint leaves behind: the
 * strokes on Host.Canvas and the texts in MainForm. PreviewAt queues a mode and moves the pointer,
 * then StrokesWith picks strokes by pen, and Joins or Box compares them in pixels. Points that a
 * command has already taken, such as PickPoint, ArcStart or the SelEnv corners, must be set before
 * PreviewAt. The transform tests also subtract a repaint without preview, so that the drawing
 * itself does not count. Number formatting is tested separately, without the fixture.
 */
#include "mainwin/Preview.h"

#include "mainwin/MouseInput.h"
#include "mainwin/Osnap.h"
#include "mainwin/ViewFixture.h"
#include "mainwin/ViewMap.h"
#include "model/Entity.h"
#include "model/UniPline.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int LayerColour = 0x123456;
constexpr int Cross = 0xFFFFFF; // white crosshair on black

// World x maps to pixel 10x and world y to 300 - 10y, so (3, 4) lies at pixel (30, 260) and the
// view covers 60 x 30 mm.
class PreviewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // 10 pixels per millimetre, world (0,0) at the lower-left corner.
        SetView(600, 300, {0, 0}, 10);
        // Grid lines would be recorded as strokes too, and a snap step could pull the cursor away
        // from the point a test asks for.
        MainForm.SnapOnMnu = false;
        MainForm.GridOnMnu = false;
        Glob.TabLayer[Glob.LayerDraw].Color = LayerColour;
        Glob.TabLayer[Glob.LayerDraw].Show = true;
    }

    // The command asks for Move; the pointer goes to P and the view is repainted.
    static void PreviewAt(TMouseMove Move, const Osy& P) {
        // The mode goes into NextMove, not Move: handling the mouse move makes it current, which
        // the line test checks on Mouse.Move.
        TMainVars.Mouse.NextMove = Move;
        FormMouseMove(PixelX(P.x), PixelY(P.y));
    }

    std::vector<RecordingCanvas::Stroke> StrokesWith(int Color, int Width) const {
        std::vector<RecordingCanvas::Stroke> out;
        // The canvas holds the last repaint alone, so this must be called before anything repaints
        // the view again.
        for (const auto& s : Host.Canvas.Strokes()) {
            if (s.State.PenColor == Color && s.State.PenWidth == Width) {
                out.push_back(s);
            }
        }
        return out;
    }

    // Expected points go through the same mapping as the drawing, so rounding to whole pixels
    // cannot make them differ.
    static TPoint Px(const Osy& P) { return WorldToPixel(P); }

    // Whether a stroke joins the pixels of A and B, in either direction.
    static bool Joins(const std::vector<RecordingCanvas::Stroke>& strokes, const Osy& A,
                      const Osy& B) {
        return std::any_of(strokes.begin(), strokes.end(), [&](const auto& s) {
            return (s.From == Px(A) && s.To == Px(B)) || (s.From == Px(B) && s.To == Px(A));
        });
    }

    // The pixel box of the strokes.
    static std::optional<std::pair<TPoint, TPoint>>
    Box(const std::vector<RecordingCanvas::Stroke>& strokes) {
        // No strokes means no box, so callers assert the result before they dereference it.
        if (strokes.empty()) {
            return std::nullopt;
        }
        // The box grows from a real point; starting at (0, 0) would stretch it to the corner of
        // the view.
        TPoint lo = strokes.front().From;
        TPoint hi = lo;
        for (const auto& s : strokes) {
            for (const TPoint& p : {s.From, s.To}) {
                lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
                hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
            }
        }
        return std::make_pair(lo, hi);
    }
};

TEST_F(PreviewTest, LineRubberBandWithLengthAndAngle) {
    TMainVars.PickPoint = {0, 0};
    PreviewAt(mmLine, {3, 4});
    EXPECT_EQ(TMainVars.Mouse.Move, mmLine);
    // The band runs 3 right and 4 up, so its length is 5 and its angle atan(4/3) = 53.130 degrees.
    EXPECT_EQ(MainForm.LabelParam, "5.000 < 53.130");
    EXPECT_EQ(MainForm.LabelCoord, "3.000  4.000");
    EXPECT_TRUE(Joins(StrokesWith(LayerColour, Glob.PrevObjWidth), {0, 0}, {3, 4}));
}

TEST_F(PreviewTest, CircleShowsRadiusAndDiameter) {
    TMainVars.PickPoint = {10, 10};
    PreviewAt(mmCircle, {12, 10});
    EXPECT_EQ(MainForm.LabelParam, "R=2.000 D=4.000");
    EXPECT_TRUE(Joins(StrokesWith(Cross, 1), {10, 10}, {12, 10}));
    // The circle spans its diameter.
    const auto& drawn = Host.Canvas.Drawn;
    // The circle is recorded as an ellipse primitive, not as strokes, so the drawn list is
    // searched. A radius of 2 about x = 10 spans 8 to 12, pixels 80 to 120, with one pixel allowed
    // for rounding.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const Primitive& p) {
        return p.Kind == PrimitiveKind::Ellipse && p.State.PenColor == LayerColour &&
               std::abs(p.Points[0].X - PixelX(8)) <= 1 &&
               std::abs(p.Points[1].X - PixelX(12)) <= 1;
    }));
}

TEST_F(PreviewTest, RectangleShowsTheSignedSize) {
    TMainVars.PickPoint = {10, 10};
    PreviewAt(mmRect, {4, 12});
    // The size is cursor minus pick point, 4 - 10 = -6 and 12 - 10 = 2, so the sign tells the
    // direction of the drag.
    EXPECT_EQ(MainForm.LabelParam, "-6.000 x 2.000");
    EXPECT_TRUE(Joins(StrokesWith(LayerColour, Glob.PrevObjWidth), {10, 10}, {4, 10}));
}

TEST_F(PreviewTest, CrosshairByCursorType) {
    struct TCase {
        int Type;
        std::size_t Strokes; // crosshair strokes through the cursor
    };
    const TCase cases[] = {{0, 0}, {1, 2}, {2, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        Glob.CursorType = static_cast<std::uint8_t>(c.Type);
        PreviewAt(mmCross, {20, 10});
        const TPoint m = Px({20, 10});
        std::size_t n = 0;
        for (const auto& s : StrokesWith(Cross, Glob.CrossHairWidth)) {
            // A stroke counts when it lies wholly on the cursor's pixel row or column, here 200
            // for both; the comparison adds 0 or 1.
            n += (s.From.Y == m.Y && s.To.Y == m.Y) || (s.From.X == m.X && s.To.X == m.X);
        }
        EXPECT_EQ(n, c.Strokes);
    }
    // The full crosshair runs from edge to edge.
    Glob.CursorType = 1;
    PreviewAt(mmCross, {20, 10});
    const auto strokes = StrokesWith(Cross, Glob.CrossHairWidth);
    EXPECT_TRUE(std::any_of(strokes.begin(), strokes.end(),
                            [](const auto& s) { return s.From.X == 0 && s.To.X == 600; }));
    // Over the operations panel there is none.
    MainForm.OverOpsPanel = true;
    // A repaint is enough for the flag to take effect; the pointer does not have to move.
    Host.RepaintView();
    EXPECT_TRUE(StrokesWith(Cross, Glob.CrossHairWidth).empty());
}

TEST_F(PreviewTest, RubberBandEndsAtTheSnapPoint) {
    TEnPline::LineAdd({0, 0}, {10, 0}, Glob.LayerDraw, TMainVars.DataStart, TMainVars.DataEnd);
    TMainVars.Mouse.OsnapAuto.Enabled = true;
    TMainVars.Mouse.OsnapAuto.Search = true;
    SpdBtnEndClick(true);
    TMainVars.PickPoint = {5, 20};
    // The cursor lands at pixel (103, 296), 3 and 4 pixels from the line's end at (100, 300),
    // which is 5 pixels away and near enough to snap.
    PreviewAt(mmLine, {10.3L, 0.4L});
    Host.RepaintView(); // the snap search works from the cursor of the repaint before
    ASSERT_TRUE(TMainVars.Mouse.OsnapAuto.PointFound);
    const auto band = StrokesWith(LayerColour, Glob.PrevObjWidth);
    EXPECT_TRUE(Joins(band, {5, 20}, {10, 0}));
    EXPECT_FALSE(Joins(band, {5, 20}, {10.3L, 0.4L}));
}

TEST_F(PreviewTest, SelectionWindowColourFollowsTheDragDirection) {
    TMainVars.PickPoint = {5, 5};
    // Dragging up and to the right gives green, down and to the left red. Both coordinates change
    // together, so the test does not tell which axis decides.
    PreviewAt(mmWin, {8, 8});
    EXPECT_FALSE(StrokesWith(PreviewGreen, Glob.CrossHairWidth).empty());
    EXPECT_TRUE(StrokesWith(PreviewRed, Glob.CrossHairWidth).empty());
    PreviewAt(mmWin, {2, 2});
    EXPECT_TRUE(StrokesWith(PreviewGreen, Glob.CrossHairWidth).empty());
    EXPECT_FALSE(StrokesWith(PreviewRed, Glob.CrossHairWidth).empty());
}

TEST_F(PreviewTest, ArcByTheLeavingDirectionNeverExceedsAHalfCircle) {
    TMainVars.ArcStart = {10, 10};
    TMainVars.ArcEnd = {20, 10};
    struct TCase {
        const char* Name;
        Osy Cursor;
        const char* Text;
    };
    // The sweep is twice the angle between the leaving direction and the chord. At 45 degrees that
    // is 90, with R = 10 / (2 sin 45) = 7.071. Towards (7, 9) it would be about 323 degrees, so it
    // is held at 180 and R is half the chord, 5.
    const TCase cases[] = {
        {"leaving at 45 degrees: a clockwise quarter", {15, 15}, "R=7.071 <-90.000"},
        {"behind the start, below: held at the half circle", {7, 9}, "R=5.000 <180.000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PreviewAt(mmArc, c.Cursor);
        EXPECT_EQ(MainForm.LabelParam, c.Text);
        const auto arc = Box(StrokesWith(LayerColour, Glob.PrevObjWidth));
        ASSERT_TRUE(arc);
        // Neither a quarter nor a half circle over this chord reaches past its ends in x, whereas
        // a longer arc would bulge out beyond them.
        EXPECT_EQ(arc->first.X, PixelX(10));
        EXPECT_EQ(arc->second.X, PixelX(20));
    }
}

TEST_F(PreviewTest, TangentArcColourShowsItsTurn) {
    TMainVars.ArcStart = {10, 10};
    TMainVars.Tangent = 0;
    struct TCase {
        const char* Name;
        Osy Cursor;
        int Colour;
        const char* Text;
    };
    // The arc leaves along +x and ends at the cursor. A chord at 45 degrees, 7.071 long, gives a
    // sweep of 90 and R = 5. For (5, 11) the sweep would pass 180, so the chord of 5.099 becomes
    // the diameter and R = 2.550.
    const TCase cases[] = {
        {"counter-clockwise", {15, 15}, PreviewDarkGreen, "R=5.000 <90.000"},
        {"clockwise", {15, 5}, Cross, "R=5.000 <-90.000"},
        {"behind the start: a half circle", {5, 11}, PreviewRed, "R=2.550 <180.000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PreviewAt(mmArcTg, c.Cursor);
        EXPECT_FALSE(StrokesWith(c.Colour, Glob.PrevObjWidth).empty());
        EXPECT_EQ(MainForm.LabelParam, c.Text);
    }
}

class TransformPreviewTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // A selected 20 x 10 rectangle at the origin, kept as the selection the copies take.
        rect_ = TEnPline::RectangleAdd({0, 0}, {20, 10}, Glob.LayerDraw, TMainVars.DataStart,
                                       TMainVars.DataEnd);
        rect_->SavedFlags |= FlagSelected;
        // The corners run counter-clockwise from the lower left. The previews take the selection's
        // frame from them, so they must agree with the rectangle unless a test changes them on
        // purpose.
        TMainVars.SelEnv1 = {0, 0};
        TMainVars.SelEnv2 = {20, 0};
        TMainVars.SelEnv3 = {20, 10};
        TMainVars.SelEnv4 = {0, 10};
        TMainVars.PickPoint = {0, 0};
        TMainVars.SavePick = {0, 0};
    }

    // What the preview of Move at Cursor adds to the repaint, the band and crosshair left out:
    // the copies draw in their own pens, so they are told apart from the drawing by a repaint
    // without preview.
    std::vector<RecordingCanvas::Stroke> Moved(TMouseMove Move, const Osy& Cursor) {
        // The plain repaint comes first and is copied, because the next one replaces the canvas.
        // Ending on Move also leaves the labels and strokes of that preview for the caller to
        // check.
        PreviewAt(mmNone, Cursor);
        std::vector<RecordingCanvas::Stroke> plain = Host.Canvas.Strokes();
        PreviewAt(Move, Cursor);
        std::vector<RecordingCanvas::Stroke> added;
        for (const auto& s : Host.Canvas.Strokes()) {
            const auto same = std::find_if(plain.begin(), plain.end(), [&](const auto& q) {
                return q.From == s.From && q.To == s.To && q.State == s.State;
            });
            // Each plain stroke cancels one equal stroke and is then removed, so a copy drawn
            // exactly over the original in the same pen still counts as added.
            if (same != plain.end()) {
                plain.erase(same);
            } else if (s.State.PenColor != Cross) {
                added.push_back(s);
            }
        }
        return added;
    }

    // Previewing must neither change the selected rectangle nor leave anything behind: ViewStart
    // stays null and the data list still holds one entity.
    void ExpectUntouchedDrawing() const {
        Osy lo, hi;
        TEnPline::Envelope(rect_, lo, hi);
        EXPECT_EQ(hi.x, 20);
        EXPECT_EQ(hi.y, 10);
        EXPECT_EQ(TMainVars.ViewStart, nullptr);
        EXPECT_EQ(ListCount(TMainVars.DataStart), 1);
    }

    Adresa rect_ = nullptr;
};

TEST_F(TransformPreviewTest, FramesAndCopiesOfTheTransformedSelection) {
    struct TCase {
        const char* Name;
        TMouseMove Move;
        Osy Cursor;
        const char* Text;
        Osy Lo, Hi; // the transformed selection's box, mm
    };
    // Rotating by 90 degrees takes (x, y) to (-y, x), so 20 x 10 becomes x -10 to 0 and y 0 to 20.
    // Mirroring negates x. The scale factors are cursor over size, 40 / 20 = 2 and 10 / 10 = 1.
    const TCase cases[] = {
        {"move", mmDragEnv, {10, 0}, "10.000 < 0.000", {10, 0}, {30, 10}},
        {"rotate by the band's direction", mmRotEnv, {0, 5}, "5.000 < 90.000", {-10, 0}, {0, 20}},
        {"mirror about the vertical", mmMirEnv, {0, 5}, "5.000 < 90.000", {-20, 0}, {0, 10}},
        {"scale by the click's factors", mmScalEnv, {40, 10}, "2.000 x 1.000", {0, 0}, {40, 10}},
    };
    for (const bool copies : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (copies ? ", copies" : ", frame"));
            Glob.ManipShowObj = copies;
            // A view that shows the rotated and mirrored boxes too.
            SetView(800, 400, {-30, -10}, 10);
            const auto box = Box(Moved(c.Move, c.Cursor));
            EXPECT_EQ(MainForm.LabelParam, c.Text);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->first.X, PixelX(c.Lo.x));
            EXPECT_EQ(box->second.X, PixelX(c.Hi.x));
            // Pixel y grows downwards, so the top of the pixel box belongs to the larger world y.
            EXPECT_EQ(box->first.Y, PixelY(c.Hi.y));
            EXPECT_EQ(box->second.Y, PixelY(c.Lo.y));
            EXPECT_TRUE(Joins(StrokesWith(Cross, 1), {0, 0}, c.Cursor));
            ExpectUntouchedDrawing();
        }
    }
}

TEST_F(TransformPreviewTest, SizeShowsTheNewSizeAndDrawsNoCopies) {
    // The size shown is twice the cursor's offset from the pick point: 15 and 5 give 30 x 10,
    // which puts the right edge at 30.
    const auto frame = Box(Moved(mmSizeEnv, {15, 5}));
    EXPECT_EQ(MainForm.LabelParam, "30.000 x 10.000");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->second.X, PixelX(30));
    Glob.ManipShowObj = true;
    EXPECT_TRUE(Moved(mmSizeEnv, {15, 5}).empty());
    ExpectUntouchedDrawing();
}

// A selection of no height used to make the factors a division by zero; the preview now
// draws nothing of the selection, while the band still follows the cursor.
TEST_F(TransformPreviewTest, FlatSelectionHasNoScaleOrSizePreview) {
    // The stored corners alone are flattened; the rectangle in the drawing keeps its height of 10.
    TMainVars.SelEnv3.y = 0;
    TMainVars.SelEnv4.y = 0;
    for (const bool copies : {false, true}) {
        for (const TMouseMove move : {mmScalEnv, mmSizeEnv}) {
            SCOPED_TRACE(std::to_string(move) + (copies ? " copies" : " frame"));
            Glob.ManipShowObj = copies;
            EXPECT_TRUE(Moved(move, {40, 10}).empty());
            EXPECT_TRUE(Joins(StrokesWith(Cross, 1), {0, 0}, {40, 10}));
        }
    }
    // The move preview of the same selection is still drawn.
    EXPECT_FALSE(Moved(mmDragEnv, {40, 10}).empty());
}

TEST(FormatDecNumTest, DecimalsOfTheFormat) {
    struct TCase {
        Extended V;
        const char* Format;
        const char* Text;
    };
    // The zeros after the point set the number of decimals, and the value is rounded, not cut: 3.7
    // gives 4. A negative value that rounds to zero loses its minus sign, while -2.5 keeps it.
    const TCase cases[] = {
        {12.5L, "0.000", "12.500"},
        {7.25L, "0.000000", "7.250000"},
        {-0.0001L, "0.000", "0.000"},
        {-2.5L, "0.0", "-2.5"},
        {3.7L, "0", "4"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FormatDecNum(c.V, c.Format), c.Text) << c.Format;
    }
}

} // namespace
