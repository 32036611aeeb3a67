// The highlight overlays of the repaint: the preview polygons by their mode, the hovered tool
// layer through groups, and their order among the last steps of the repaint.
#include "ViewFixture.h"
#include "model/UniPline.h"

#include <algorithm>

namespace {

constexpr int SurfColor = 0x00AA00;
constexpr int ContColor = 0xAA0000;
constexpr int Layer3Color = 0x000033;
constexpr int Layer4Color = 0x000044;

RPolyPoints Chain(std::vector<TPoint> pts) {
    RPolyPoints c;
    c.Cnt = static_cast<int>(pts.size());
    c.PtArr = std::move(pts);
    return c;
}

Adresa Line(std::uint8_t layer, Osy a, Osy b) {
    return EntNewPline(layer, a, {TVertex{0, b}});
}

void Add(Adresa a) {
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
}

// Indexes in c.Drawn of the LineTo primitives that end at pixel row y.
std::vector<std::size_t> RowStrokes(const RecordingCanvas& c, int y) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < c.Drawn.size(); ++i) {
        const Primitive& p = c.Drawn[i];
        if (p.Kind == PrimitiveKind::LineTo && p.Points[0].Y == y) {
            out.push_back(i);
        }
    }
    return out;
}

} // namespace

class HighlightTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        MainForm.GridOnMnu = false;
        SetView(400, 300, {0, 0}, 1);
        Glob.PrevSelSurfColor = SurfColor;
        Glob.PrevSelContColor = ContColor;
        Glob.TabLayer[3] = {"T3", true, false, Layer3Color, 0};
        Glob.TabLayer[4] = {"T4", true, false, Layer4Color, 0};
        // Three chains, of which the first two are filled in.
        TMainVars.PolyPoints = {Chain({{10, 10}, {50, 10}, {50, 40}}),
                                Chain({{100, 100}, {150, 100}, {150, 150}, {100, 150}}),
                                Chain({{300, 300}, {310, 300}, {310, 310}})};
        TMainVars.PolyIndex = 2;
    }
};

TEST_F(HighlightTest, PreviewPolygonsAreOutlinedOrFilledByTheirMode) {
    struct Case {
        int mode;
        bool filled;
        bool drawn;
    };
    for (const Case& k :
         {Case{0, false, false}, Case{1, false, true}, Case{2, true, true}, Case{3, false, false},
          Case{4, false, false}, Case{5, true, true}, Case{103, false, false}}) {
        Glob.DrawHighLight = static_cast<std::uint8_t>(k.mode);
        RecordingCanvas c;
        DrawHighlightPolygons(c);
        const std::size_t chains = k.drawn ? 2 : 0;
        ASSERT_EQ(c.Drawn.size(), k.filled ? 2 * chains : chains) << "mode " << k.mode;
        // The fills come first, so that the outlines lie on top of them.
        const std::size_t outlines = k.filled ? chains : 0;
        for (std::size_t i = 0; i < c.Drawn.size(); ++i) {
            const Primitive& p = c.Drawn[i];
            const bool fill = i < outlines;
            EXPECT_EQ(p.Kind, PrimitiveKind::Polygon);
            EXPECT_EQ(p.Points, TMainVars.PolyPoints[i % chains].PtArr) << "mode " << k.mode;
            if (fill) {
                EXPECT_EQ(p.State.Brush, BrushStyle::Solid);
                EXPECT_EQ(p.State.BrushColor, SurfColor);
                EXPECT_EQ(p.State.Pen, PenStyle::Clear);
                EXPECT_FLOAT_EQ(p.State.Opacity, Glob.PrevSelSurfOpac);
            } else {
                EXPECT_EQ(p.State.Brush, BrushStyle::Clear);
                EXPECT_EQ(p.State.Pen, PenStyle::Solid);
                EXPECT_EQ(p.State.PenColor, ContColor);
                EXPECT_EQ(p.State.PenWidth, Glob.PrevSelContWidth);
                EXPECT_FLOAT_EQ(p.State.Opacity, Glob.PrevSelContOpac);
            }
        }
    }
}

TEST_F(HighlightTest, HoveredLayerHighlightsItsEntitiesInsideGroupsAndTheGroupItself) {
    Add(Line(3, {10, 10}, {50, 10})); // row 290
    Add(Line(4, {10, 20}, {50, 20})); // row 280: another layer, not hovered
    Adresa first = nullptr, last = nullptr;
    ListAppend(Line(3, {10, 30}, {50, 30}), first, last); // row 270
    ListAppend(Line(4, {10, 40}, {50, 40}), first, last); // row 260
    Add(EntNewGroup(3, first, last, 2));
    Glob.DrawHighLight = 103;
    RecordingCanvas c;
    DrawHoveredLayer(c);
    struct Row {
        int y;
        std::size_t strokes;
        int color;
    };
    // The member on layer 3 is drawn as itself and again with its group; the group's member on
    // layer 4 only with the group, in its own layer's colour.
    for (const Row& r : {Row{290, 1, Layer3Color}, Row{280, 0, 0}, Row{270, 2, Layer3Color},
                         Row{260, 1, Layer4Color}}) {
        const auto strokes = RowStrokes(c, r.y);
        ASSERT_EQ(strokes.size(), r.strokes) << "row " << r.y;
        for (std::size_t i : strokes) {
            EXPECT_EQ(c.Drawn[i].State.PenColor, r.color) << "row " << r.y;
            EXPECT_EQ(c.Drawn[i].State.PenWidth, Glob.PrevSelContWidth) << "row " << r.y;
        }
    }

    Glob.DrawHighLight = 99; // below the hover base: no layer
    RecordingCanvas none;
    DrawHoveredLayer(none);
    EXPECT_TRUE(none.Drawn.empty());
}

TEST_F(HighlightTest, OverlaysFollowTheDrawingInTheirOrder) {
    Adresa hovered = Line(3, {10, 10}, {50, 10}); // row 290
    Adresa listed = Line(4, {10, 20}, {50, 20});  // row 280
    Add(hovered);
    Add(listed);
    TMainVars.Mouse.Move = mmSel;
    Glob.HighLightAdrArr = {listed};

    // Hovered layer, then the highlight list, both after the drawing itself.
    Glob.DrawHighLight = 103;
    RecordingCanvas c;
    ComRedraw(c);
    const auto hoveredRow = RowStrokes(c, 290);
    const auto listedRow = RowStrokes(c, 280);
    ASSERT_EQ(hoveredRow.size(), 2u); // drawn, then highlighted
    ASSERT_EQ(listedRow.size(), 1u);  // only by the highlight list
    EXPECT_EQ(c.Drawn[hoveredRow[0]].State.PenWidth, 1);
    EXPECT_LT(hoveredRow[1], listedRow[0]);

    // The preview polygons come before the highlight list.
    Glob.DrawHighLight = 1;
    RecordingCanvas p;
    ComRedraw(p);
    const auto polygon = std::find_if(p.Drawn.begin(), p.Drawn.end(), [](const Primitive& q) {
        return q.Kind == PrimitiveKind::Polygon;
    });
    ASSERT_NE(polygon, p.Drawn.end());
    const auto listedAgain = RowStrokes(p, 280);
    ASSERT_EQ(listedAgain.size(), 1u);
    EXPECT_LT(static_cast<std::size_t>(polygon - p.Drawn.begin()), listedAgain[0]);
    EXPECT_EQ(RowStrokes(p, 290).size(), 1u); // no longer hovered
}
