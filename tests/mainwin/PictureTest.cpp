// The background picture of the view: its longer side measures BitmapSize millimetres from the
// world origin, and it lies between the strips outside the limits and the grid.
#include "ViewFixture.h"

namespace {

struct Corners {
    TPoint TopLeft, BottomRight;
    friend bool operator==(const Corners&, const Corners&) = default;
};

std::vector<Corners> Pictures(const RecordingCanvas& c) {
    std::vector<Corners> out;
    for (const Primitive& p : c.Drawn) {
        if (p.Kind == PrimitiveKind::Picture) {
            out.push_back({p.Points[0], p.Points[1]});
        }
    }
    return out;
}

} // namespace

class PictureTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // 2 px/mm from (-10, -10): world x maps to 2x + 20, world y to 280 - 2y.
        SetView(400, 300, {-10, -10}, 2);
        Glob.BitmapUse = true;
        Glob.BitmapSize = 100;
    }
};

TEST_F(PictureTest, LongerSideMeasuresTheSetSize) {
    struct Case {
        const char* name;
        int width, height;
        Corners expected;
    };
    // Landscape 200 x 100: 100 x 50 mm; portrait 100 x 200: 50 x 100 mm; square: 100 x 100.
    for (const Case& k : {Case{"landscape", 200, 100, {{20, 180}, {220, 280}}},
                          Case{"portrait", 100, 200, {{20, 80}, {120, 280}}},
                          Case{"square", 64, 64, {{20, 80}, {220, 280}}}}) {
        MainForm.PodsviceniWidth = k.width;
        MainForm.PodsviceniHeight = k.height;
        RecordingCanvas c;
        ComRedraw(c);
        EXPECT_EQ(Pictures(c), std::vector<Corners>{k.expected}) << k.name;
    }
}

TEST_F(PictureTest, NoPictureWhenUnusedOrEmpty) {
    struct Case {
        const char* name;
        bool use;
        int width, height;
    };
    // An empty control has no aspect: it would divide by zero.
    for (const Case& k : {Case{"unused", false, 200, 100}, Case{"no width", true, 0, 100},
                          Case{"no height", true, 200, 0}}) {
        Glob.BitmapUse = k.use;
        MainForm.PodsviceniWidth = k.width;
        MainForm.PodsviceniHeight = k.height;
        RecordingCanvas c;
        ComRedraw(c);
        EXPECT_TRUE(Pictures(c).empty()) << k.name;
    }
}

TEST_F(PictureTest, LiesBetweenTheLimitStripsAndTheGrid) {
    MainForm.PodsviceniWidth = 200;
    MainForm.PodsviceniHeight = 100;
    MainForm.GridOnMnu = true;
    RecordingCanvas c;
    ComRedraw(c);
    std::size_t picture = c.Drawn.size(), lastStrip = 0, firstGrid = c.Drawn.size();
    for (std::size_t i = 0; i < c.Drawn.size(); ++i) {
        const Primitive& p = c.Drawn[i];
        if (p.Kind == PrimitiveKind::Picture) {
            picture = i;
        } else if (p.Kind == PrimitiveKind::FillRect && p.State.BrushColor == Glob.OutLimColor) {
            lastStrip = i;
        } else if (p.Kind == PrimitiveKind::LineTo && p.State.PenColor == Glob.GridColor) {
            firstGrid = std::min(firstGrid, i);
        }
    }
    ASSERT_LT(picture, c.Drawn.size());
    ASSERT_GT(lastStrip, 0u); // the view reaches beyond the limits at the left and bottom
    EXPECT_LT(lastStrip, picture);
    EXPECT_LT(picture, firstGrid);
    EXPECT_LT(firstGrid, c.Drawn.size());
}
