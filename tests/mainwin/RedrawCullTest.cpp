// Leaving whole entities beyond the view out of the repaint: what is drawn inside the view is the
// same with and without a far-away set of entities, in every display mode, and entities whose
// pieces reach into the view (or into its width-widened window) are still drawn.
#include "ViewFixture.h"
#include "model/EntityOps.h"

#include <numbers>

namespace {

constexpr int CrossingColor = 0x0000C1; // layer 1: entities that reach into the view
constexpr int WideColor = 0x0000C2;     // layer 2: a wide tool just outside the view
constexpr int FarColor = 0x0000C3;      // layer 3: far away

Adresa Line(std::uint8_t layer, Osy a, Osy b) {
    return EntNewPline(layer, a, {TVertex{0, b}});
}

void Add(Adresa a) {
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
}

bool SamePrimitives(const RecordingCanvas& a, const RecordingCanvas& b) {
    if (a.Drawn.size() != b.Drawn.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Drawn.size(); ++i) {
        const Primitive& p = a.Drawn[i];
        const Primitive& q = b.Drawn[i];
        if (p.Kind != q.Kind || p.Points != q.Points || p.Text != q.Text || !(p.State == q.State)) {
            return false;
        }
    }
    return true;
}

std::size_t StrokesInColor(const RecordingCanvas& c, int color) {
    std::size_t n = 0;
    for (const auto& s : c.Strokes()) {
        n += s.State.PenColor == color ? 1 : 0;
    }
    return n;
}

// Entities whose vertices all lie outside the 400 x 300 mm view but whose pieces cross it.
void AddCrossing() {
    Add(Line(1, {-100, 150}, {500, 150}));
    // Half circles of radius 50 on a chord 10 mm below the view: one bulges up into it.
    Add(EntNewPline(1, {100, -10}, {TVertex{std::numbers::pi_v<Extended>, {200, -10}}}));
    Add(EntNewPline(1, {100, -10}, {TVertex{-std::numbers::pi_v<Extended>, {200, -10}}}));
    // 5 mm above the view: inside the window widened by half the 20 mm tool of layer 2.
    Add(Line(2, {100, 305}, {200, 305}));
}

void AddFar() {
    Add(Line(3, {1000, 1000}, {1100, 1000}));
    Add(Line(3, {-50, 100}, {-10, 200}));
    Add(Line(3, {100, 320}, {200, 320})); // beyond the widened window too
    Add(EntNewPline(3, {600, 100}, {TVertex{std::numbers::pi_v<Extended> / 2, {700, 100}}}));
    Adresa first = nullptr, last = nullptr;
    ListAppend(Line(3, {-500, -500}, {-400, -400}), first, last);
    ListAppend(EntNewPoint(3, {-450, -450}), first, last);
    Add(EntNewGroup(3, first, last, 2));
    Add(EntNewPoint(3, {2000, 2000}));
}

} // namespace

class RedrawCullTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetView(400, 300, {0, 0}, 1);
        Glob.TabLayer[1] = {"T1", true, false, CrossingColor, 0};
        Glob.TabLayer[2] = {"T2", true, false, WideColor, 0};
        Glob.TabLayer[3] = {"T3", true, false, FarColor, 0};
        for (auto& d : Glob.Direct) {
            d = {true, CrossingColor};
        }
        Glob.Tool[2].SpodniPrumer = 20;
    }
};

TEST_F(RedrawCullTest, FarEntitiesChangeNothingThatIsDrawn) {
    for (TView view : {vLayer, vDir, vToolDn}) {
        Glob.View = view;
        AddCrossing();
        RecordingCanvas near;
        ComRedraw(near);
        AddFar();
        RecordingCanvas both;
        ComRedraw(both);
        EXPECT_TRUE(SamePrimitives(near, both)) << "view " << int(view);
        if (view == vLayer) {
            // The crossing line and the arc that bulges into the view, clipped to it.
            EXPECT_GE(StrokesInColor(both, CrossingColor), 2u);
            EXPECT_EQ(StrokesInColor(both, FarColor), 0u);
        }
        if (view == vToolDn) {
            EXPECT_EQ(StrokesInColor(both, WideColor), 1u);
        }
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

TEST_F(RedrawCullTest, FarGroupStillHandsItsFlagsToItsChildren) {
    // Drawing a group gives its children its flags; where the group lies must not matter.
    for (Osy at : {Osy{100, 100}, Osy{5000, 5000}}) {
        Adresa first = nullptr, last = nullptr;
        Adresa child = Line(1, at, {at.x + 10, at.y});
        child->Flags = FlagSelected;
        ListAppend(child, first, last);
        Adresa group = EntNewGroup(1, first, last, 1);
        group->Flags = 0;
        Add(group);
        RecordingCanvas c;
        ComRedraw(c);
        EXPECT_FALSE(EntityOps::IsSelected(child)) << "group at " << double(at.x);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

TEST_F(RedrawCullTest, OrderViewDrawsTheRapidMoveBetweenFarEntities) {
    Glob.View = vSort;
    Glob.Sort.Prejezdy = true;
    Glob.LayerDraw = 3;
    Glob.RapidsWidth = 2;
    // Left and right of the view: the rapid move from one to the other crosses it at row 150.
    Add(Line(3, {-100, 150}, {-50, 150}));
    Add(Line(3, {450, 150}, {500, 150}));
    RecordingCanvas c;
    ComRedraw(c);
    bool crossed = false;
    for (const auto& s : c.Strokes()) {
        crossed = crossed || (s.From == TPoint{0, 150} && s.To == TPoint{400, 150} &&
                              s.State.PenWidth == Glob.RapidsWidth);
    }
    EXPECT_TRUE(crossed);
}

TEST_F(RedrawCullTest, KeptBoxesFollowAnEntityMovedIntoOrOutOfTheView) {
    // The repaint keeps the entities' boxes while the drawing is unchanged; an entity edited in
    // place (as a command step does, which then counts a drawing change) must be drawn where it
    // is now, not culled by the box it had.
    Adresa far = Line(3, {1000, 1000}, {1100, 1000});
    Adresa near = Line(1, {100, 100}, {200, 100});
    Add(far);
    Add(near);
    RecordingCanvas before;
    ComRedraw(before);
    EXPECT_EQ(StrokesInColor(before, FarColor), 0u);
    EXPECT_EQ(StrokesInColor(before, CrossingColor), 1u);
    EntityOps::Move(far, {-900, -850});  // now from (100, 150) to (200, 150)
    EntityOps::Move(near, {1000, 1000}); // now far away
    DrawingChanged();
    RecordingCanvas after;
    ComRedraw(after);
    EXPECT_EQ(StrokesInColor(after, FarColor), 1u);
    EXPECT_EQ(StrokesInColor(after, CrossingColor), 0u);
}
