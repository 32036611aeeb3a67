// The full repaint: its order, the strips outside the stock limits, the grid, the helix marks of
// points and the highlight list, checked in screen pixels through a recording canvas.
#include "ViewFixture.h"
#include "mainwin/Panels.h"
#include "tools/ToolRec.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Checks the picture in screen pixels: a test sets size, origin and scale with SetView, lets
// ComRedraw draw into a RecordingCanvas and filters what was recorded. The helpers select by
// primitive kind, pen colour or brush colour, so a test can look at one part of the picture and
// ignore the rest. Screen y runs down while drawing y runs up: in a 300 px high view from origin 0
// at 1 px/mm, y 10 lies at pixel 290. Glob, MainForm and TMainVars are shared globals, so their
// settings must be in place before the repaint.
std::vector<Primitive> OfKind(const RecordingCanvas& c, PrimitiveKind kind) {
    std::vector<Primitive> out;
    std::copy_if(c.Drawn.begin(), c.Drawn.end(), std::back_inserter(out),
                 [kind](const Primitive& p) { return p.Kind == kind; });
    return out;
}

// Goes by pen colour alone, so a count of grid strokes holds only while nothing else is drawn in
// Glob.GridColor.
std::vector<RecordingCanvas::Stroke> StrokesInColor(const RecordingCanvas& c, int color) {
    std::vector<RecordingCanvas::Stroke> out;
    for (const auto& s : c.Strokes()) {
        if (s.State.PenColor == color) {
            out.push_back(s);
        }
    }
    return out;
}

// Equality compares the corners as recorded, without sorting them, so a rectangle given from the
// opposite corner counts as different.
struct Rect {
    int x1, y1, x2, y2;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Keeps the drawing order, on which the expected lists and the use of the first strip rely. A
// strip is known only by its brush, so a background in OutLimColor would be counted too.
std::vector<Rect> OutsideStrips(const RecordingCanvas& c) {
    std::vector<Rect> out;
    for (const Primitive& p : OfKind(c, PrimitiveKind::FillRect)) {
        if (p.State.BrushColor == Glob.OutLimColor) {
            out.push_back({p.Points[0].X, p.Points[0].Y, p.Points[1].X, p.Points[1].Y});
        }
    }
    return out;
}

} // namespace

using RedrawTest = ViewTest;

TEST_F(RedrawTest, NothingIsDrawnBeforeTheFormIsShown) {
    SetView(400, 300, {0, 0}, 1);
    MainForm.Ready = false;
    RecordingCanvas c;
    ComRedraw(c);
    // This overload has no canvas to look at, so its silence is measured by the host's repaint
    // counter.
    ComRedraw();
    EXPECT_TRUE(c.Drawn.empty());
    EXPECT_EQ(Host.Repaints, 0);
}

TEST_F(RedrawTest, StartsByClearingTheWholeClientAreaToTheBackground) {
    SetView(400, 300, {0, 0}, 1);
    Glob.BackColor = 0x123456;
    RecordingCanvas c;
    ComRedraw(c);
    // A fatal check, because the loop below reads the first two primitives by index.
    ASSERT_GE(c.Drawn.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(c.Drawn[i].Kind, PrimitiveKind::FillRect);
        EXPECT_EQ(c.Drawn[i].Points[0], (TPoint{0, 0}));
        EXPECT_EQ(c.Drawn[i].Points[1], (TPoint{400, 300}));
    }
    // The same area is filled twice, black first and the chosen background over it. The rectangles
    // are equal, so only the brush colours reveal the order.
    EXPECT_EQ(c.Drawn[0].State.BrushColor, 0x000000);
    EXPECT_EQ(c.Drawn[1].State.BrushColor, 0x123456);
}

TEST_F(RedrawTest, StripsOutsideTheLimitsOnEverySideTheViewReachesBeyond) {
    MainForm.GridOnMnu = false;
    // Limits 0..300 x 0..200 at 1 px/mm, seen from (-50, -50): each strip ends one pixel short
    // of the limit's own pixel (the limit lines lie at x 50 and 350, y 250 and 50).
    SetView(400, 300, {-50, -50}, 1);
    RecordingCanvas c;
    ComRedraw(c);
    // The right limit lies at 300 + 50 = 350 and its strip starts at 351; the lower limit lies at
    // 300 - 50 = 250 and its strip starts at 251. Comparing whole vectors also fixes the painting
    // order: left, bottom, right, top.
    const std::vector<Rect> expected = {
        {0, 0, 50, 300},    // left
        {0, 251, 400, 300}, // bottom
        {351, 0, 400, 300}, // right
        {0, 0, 400, 49},    // top
    };
    EXPECT_EQ(OutsideStrips(c), expected);

    // The canvas goes on collecting from one repaint to the next, so the old strips must go before
    // the second view is checked.
    c.Clear();
    SetView(200, 100, {10, 10}, 1); // wholly inside the limits
    ComRedraw(c);
    EXPECT_TRUE(OutsideStrips(c).empty());
}

TEST_F(RedrawTest, StripEdgesRoundHalfPixelsToEven) {
    MainForm.GridOnMnu = false;
    struct Case {
        const char* name;
        Extended zoomMinX;
        int edge;
    };
    // The limit's screen x is -ZoomMin.x: 0.5 and 2.5 go down to even, 1.5 up to 2.
    for (const Case& k : {Case{"half", -0.5L, 0}, Case{"one and a half", -1.5L, 2},
                          Case{"two and a half", -2.5L, 2}}) {
        SCOPED_TRACE(k.name);
        // With the view starting at y 10 the lower limit is out of sight, while x still begins
        // left of 0, so the left strip is there in each case.
        SetView(400, 300, {k.zoomMinX, 10}, 1);
        RecordingCanvas c;
        ComRedraw(c);
        const auto strips = OutsideStrips(c);
        // In the first case the edge rounds to 0, and even then the left strip is expected to be
        // recorded, with x2 equal to 0.
        ASSERT_FALSE(strips.empty());
        EXPECT_EQ(strips[0].x2, k.edge);
    }
}

TEST_F(RedrawTest, GridIsLeftOutBelowSixPixelsAndThinnedToTenPixels) {
    // The widest view below shows 400 / 0.5 = 800 mm by 600 mm, so these limits keep the whole
    // view inside the stock and no outside strips appear.
    Glob.MinLim = {-1000, -1000};
    Glob.MaxLim = {1000, 1000};
    // 10 mm at 0.5 px/mm is 5 px: no grid.
    SetView(400, 300, {0, 0}, 0.5L);
    RecordingCanvas c;
    ComRedraw(c);
    EXPECT_TRUE(StrokesInColor(c, Glob.GridColor).empty());

    // At 0.7 px/mm the 7 px step doubles to 20 mm (14 px): columns 0..560, rows 0..420.
    SetView(400, 300, {0, 0}, 0.7L);
    // The canvas is not cleared here, which does no harm because the first repaint left no stroke
    // in the grid colour.
    ComRedraw(c);
    const auto dots = StrokesInColor(c, Glob.GridColor);
    // The view is 400 / 0.7 = 571.4 mm wide and 428.6 mm high. Steps of 20 mm from 0 give 28 + 1
    // columns and 21 + 1 rows, 638 dots.
    EXPECT_EQ(dots.size(), 29u * 22u);
    std::set<int> columns, rows;
    for (const auto& d : dots) {
        columns.insert(d.From.X);
        rows.insert(d.From.Y);
        // A dot is recorded as a stroke one pixel to the right and one down, and its start marks
        // the lattice point.
        EXPECT_EQ(d.To.X - d.From.X, 1);
        EXPECT_EQ(d.To.Y - d.From.Y, 1);
    }
    // Fatal, since std::next on the begin of an empty set would be undefined.
    ASSERT_EQ(columns.size(), 29u);
    for (auto it = std::next(columns.begin()); it != columns.end(); ++it) {
        EXPECT_EQ(*it - *std::prev(it), 14);
    }
    EXPECT_EQ(rows.size(), 22u);
}

// A spacing of zero in Y used to keep the row loop from ever advancing.
TEST_F(RedrawTest, GridWithoutSpacingInEitherAxisIsNotDrawn) {
    SetView(400, 300, {0, 0}, 1);
    struct Case {
        const char* name;
        Osy dist;
        bool drawn;
    };
    // A grid needs a spacing above zero in both axes, whatever the grid type. The last case shows
    // that the colour filter does find strokes for each type, so an empty result really means no
    // grid.
    for (const Case& k : {Case{"zero Y", {10, 0}, false}, Case{"negative Y", {10, -5}, false},
                          Case{"zero X", {0, 10}, false}, Case{"negative X", {-10, 10}, false},
                          Case{"both set", {10, 10}, true}}) {
        SCOPED_TRACE(k.name);
        for (int type : {0, 1, 2}) {
            Glob.GridDist = k.dist;
            Glob.GridType = type;
            RecordingCanvas c;
            ComRedraw(c);
            EXPECT_EQ(!StrokesInColor(c, Glob.GridColor).empty(), k.drawn) << "type " << type;
        }
    }
}

TEST_F(RedrawTest, TinyYSpacingIsThinnedLikeX) {
    SetView(400, 300, {0, 0}, 1);
    // Unthinned, 300 mm of view height at this spacing would mean 300 million rows. The repaint
    // has to widen the step until rows are at least GridThinPixels apart.
    Glob.GridDist = {10, 1e-6L};
    RecordingCanvas c;
    ComRedraw(c);
    std::set<int> rows;
    for (const auto& d : StrokesInColor(c, Glob.GridColor)) {
        rows.insert(d.From.Y);
    }
    // One row has no gap to measure, so at least two are needed for the loop to check anything.
    ASSERT_GE(rows.size(), 2u);
    for (auto it = std::next(rows.begin()); it != rows.end(); ++it) {
        EXPECT_GE(*it - *std::prev(it), GridThinPixels);
    }
}

TEST_F(RedrawTest, GridLinesSpanTheViewFromEdgeToEdge) {
    SetView(400, 300, {0, 0}, 1);
    Glob.GridType = 1;
    RecordingCanvas c;
    ComRedraw(c);
    int vertical = 0, horizontal = 0;
    for (const auto& s : StrokesInColor(c, Glob.GridColor)) {
        // Equal x at both ends marks a vertical line. A slanted one would land in the other branch
        // and fail there on its y values.
        if (s.From.X == s.To.X) {
            ++vertical;
            EXPECT_EQ(s.From.Y, 300); // from the bottom edge of the view
            EXPECT_EQ(s.To.Y, 0);     // to its top edge
        } else {
            ++horizontal;
            EXPECT_EQ(s.From.Y, s.To.Y);
            EXPECT_EQ(s.From.X, 0);
            EXPECT_EQ(s.To.X, 400);
        }
    }
    EXPECT_EQ(vertical, 41);   // x = 0, 10, ..., 400
    EXPECT_EQ(horizontal, 31); // y = 0, 10, ..., 300
}

TEST_F(RedrawTest, GridOffMenuCheckDrawsNoGrid) {
    SetView(400, 300, {0, 0}, 1);
    MainForm.GridOnMnu = false;
    RecordingCanvas c;
    ComRedraw(c);
    EXPECT_TRUE(StrokesInColor(c, Glob.GridColor).empty());
}

TEST_F(RedrawTest, HelixPointShowsItsHelixOnlyWhileItsLayerIsShown) {
    MainForm.GridOnMnu = false;
    SetView(400, 300, {0, 0}, 10);
    constexpr int layer = 5;
    // A reference into the global tool table, so the later changes to the plunge reach the next
    // repaint without adding the point again.
    TToolPlunge& plunge = Glob.Tool[layer].Material.Zapich[pkPoint];
    plunge.Method = pmHeli;
    plunge.SpiralRad = 4;
    plunge.SpiralRadPercent = false;
    ListAppend(EntNewPoint(layer, {10, 10}), TMainVars.DataStart, TMainVars.DataEnd);
    // The point (10, 10) at 10 px/mm lies 100 px from the left and 100 px above the lower edge, at
    // y 300 - 100 = 200.
    const TPoint centre{100, 200};

    Glob.TabLayer[layer].Show = true;
    RecordingCanvas c;
    ComRedraw(c);
    const auto strokes = c.Strokes();
    ASSERT_FALSE(strokes.empty());
    // Radius 4 / 2 = 2 mm, 20 px: every chord end on the circle (within a pixel of rounding),
    // except the radius drawn from the centre to the circle's rightmost point.
    int radii = 0;
    for (const auto& s : strokes) {
        if (s.From == centre) {
            ++radii;
            EXPECT_EQ(s.To, (TPoint{120, 200}));
            continue;
        }
        EXPECT_NEAR(std::hypot(s.To.X - centre.X, s.To.Y - centre.Y), 20.0, 1.0);
    }
    EXPECT_EQ(radii, 1);

    c.Clear();
    Glob.TabLayer[layer].Show = false;
    ComRedraw(c);
    // The point stays in the drawing list; hiding its layer alone is enough to leave no stroke at
    // all.
    EXPECT_TRUE(c.Strokes().empty());

    // A percentage of the tool's lower diameter: 50 % of 6 mm is a 3 mm helix, radius 1.5 mm.
    c.Clear();
    Glob.TabLayer[layer].Show = true;
    plunge.SpiralRad = 50;
    plunge.SpiralRadPercent = true;
    Glob.Tool[layer].SpodniPrumer = 6;
    ComRedraw(c);
    for (const auto& s : c.Strokes()) {
        if (s.From == centre) {
            // 1.5 mm at 10 px/mm is 15 px, so the radius ends at x 100 + 15 = 115.
            EXPECT_EQ(s.To, (TPoint{115, 200}));
        }
    }
}

TEST_F(RedrawTest, HighlightListIsKeptOnlyWhileTheCursorSelects) {
    SetView(400, 300, {0, 0}, 1);
    Adresa p = EntNewPoint(LayerOrig, {10, 10});
    ListAppend(p, TMainVars.DataStart, TMainVars.DataEnd);
    // The live selection highlight would rebuild the list in the selection modes.
    Glob.SelPreview = false;
    for (const auto& [move, kept] : std::vector<std::pair<TMouseMove, bool>>{
             {mmSel, true}, {mmCross, true}, {mmWin, true}, {mmLine, false}, {mmDragEnv, false}}) {
        // Filled anew for each mode, because the repaint of the case before may have emptied it.
        Glob.HighLightAdrArr = {p};
        TMainVars.Mouse.Move = move;
        // Both the current and the next mode are set, so no change of mode is pending while the
        // repaint decides about the list.
        TMainVars.Mouse.NextMove = move;
        RecordingCanvas c;
        ComRedraw(c);
        EXPECT_EQ(Glob.HighLightAdrArr.size(), kept ? 1u : 0u) << "mouse mode " << int(move);
    }
}

TEST_F(RedrawTest, OrderNumbersCountTheActiveLayerAndGroupsHoldingIt) {
    SetView(400, 300, {0, 0}, 1);
    Glob.LayerDraw = 3;
    auto add = [](Adresa a) { ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd); };
    add(EntNewPoint(3, {1, 1}));
    add(EntNewPoint(4, {1, 1}));
    Adresa first = nullptr, last = nullptr;
    // This point goes into the group's own list and not into the drawing, so it can count only
    // through the group.
    ListAppend(EntNewPoint(3, {2, 2}), first, last);
    add(EntNewGroup(9, first, last, 1));
    // The repaint's walk starts the numbering at 1; one point and one group count.
    Glob.Sort.Index = 1;
    RecordingCanvas c;
    // Called directly because ComRedraw clears the index at its end. From 1, the point on layer 3
    // and the group holding such a point each add one, the point on layer 4 adds nothing, which
    // gives 3.
    DrawDrawingList(c);
    EXPECT_EQ(Glob.Sort.Index, 3);
    // The whole repaint leaves the index and the last position cleared.
    ComRedraw(c);
    EXPECT_EQ(Glob.Sort.Index, 0);
    EXPECT_EQ(TMainVars.LastPos, (Osy{0, 0}));
}

TEST_F(RedrawTest, DebugModeShowsTheClientSize) {
    SetView(400, 300, {0, 0}, 1);
    MainForm.Debug = true;
    RecordingCanvas c;
    ComRedraw(c);
    // The repaint itself writes this label, from the size given to SetView; no separate update
    // call is needed.
    EXPECT_EQ(MainForm.LabCsize1, "Client size X:400 Y:300");
}

TEST_F(RedrawTest, ViewRectangleFollowsThePanelsAndTheScreenDensity) {
    MainForm.ClientWidth = 1008;
    MainForm.ClientHeight = 710;
    MainForm.ComPanelHeight = 76;
    // The three values are visible, expanded and the size in pixels. A hidden panel, like OpsPanel
    // here, takes no room.
    MainForm.LayPanel = {true, true, 104};
    MainForm.IconsPanel = {true, true, 45};
    MainForm.OpsPanel = {false, true, 137};
    RecalcOkno();
    // Width is 1008 - 104 = 904, height is 710 - 76 - 45 = 589. The view starts below the icon
    // panel, at y 45.
    EXPECT_EQ(Glob.Okno, (Osy{904, 589}));
    EXPECT_EQ(Glob.OknoStart, (Osy{0, 45}));

    MainForm.OpsPanel.Visible = true;
    MainForm.IconsPanel.Expanded = false; // a collapsed panel still takes its strip
    RecalcOkno();
    // The operations panel now takes 137 from the width, 904 - 137 = 767, and moves the start to x
    // 137. The collapsed icon panel takes 10 instead of 45, so the height is 710 - 76 - 10 = 624.
    EXPECT_EQ(Glob.Okno, (Osy{767, 624}));
    EXPECT_EQ(Glob.OknoStart, (Osy{137, 10}));

    struct Case {
        int dpi;
        Extended scale;
    };
    // The factor is not simply 96 / dpi: that fits 120 dpi with 0.8, but 144 dpi gives 0.7 and not
    // 0.667. Results stay unrounded, for example 767 * 0.8 = 613.6.
    for (const Case& k : {Case{96, 1}, Case{120, 0.8L}, Case{144, 0.7L}}) {
        // The density is held in eight bits, so values above 255 would not fit.
        Glob.PxPerInch = static_cast<std::uint8_t>(k.dpi);
        RecalcOkno();
        EXPECT_NEAR(static_cast<double>(Glob.Okno.x), 767 * static_cast<double>(k.scale), 1e-9);
        EXPECT_NEAR(static_cast<double>(Glob.OknoStart.x), 137 * static_cast<double>(k.scale),
                    1e-9);
    }
}

TEST_F(RedrawTest, HighlightedEntityIsDrawnOnceByTheHighlight) {
    MainForm.GridOnMnu = false;
    SetView(400, 300, {0, 0}, 1);
    Glob.TabLayer[1] = {"T1", true, false, 0x0000FF, 0};
    Adresa line = EntNewPline(1, {10, 10}, {TVertex{0, {100, 10}}});
    ListAppend(line, TMainVars.DataStart, TMainVars.DataEnd);
    const auto strokesOfLine = [](const RecordingCanvas& c) {
        std::vector<RecordingCanvas::Stroke> out;
        for (const auto& s : c.Strokes()) {
            // y 10 in the drawing is pixel 300 - 10 = 290. Start and end are compared in this
            // order, so a stroke drawn backwards would not be found.
            if (s.From == TPoint{10, 290} && s.To == TPoint{100, 290}) {
                out.push_back(s);
            }
        }
        return out;
    };
    RecordingCanvas plain;
    ComRedraw(plain);
    EXPECT_EQ(strokesOfLine(plain).size(), 1u);

    Glob.HighLightAdrArr = {line};
    RecordingCanvas lit;
    ComRedraw(lit);
    const auto strokes = strokesOfLine(lit);
    // Two strokes here would mean that the ordinary walk had drawn the line as well as the
    // highlight.
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].State.PenWidth, Glob.PrevSelContWidth);
    EXPECT_EQ(strokes[0].State.PenColor, 0x0000FF); // in its layer's colour
}
