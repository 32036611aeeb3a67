/*
 * Checks what point records do when they are added, transformed, copied, selected, drawn and
 * offset into a tool path. A test adds a point to the list held by First and Last, sets flags on
 * the record or display settings in Glob and TMainVars, calls one TEnPoint operation, and then
 * reads back the record or the primitives collected by Form and Canv. Selecting and the Raw
 * transforms draw on Form, while Draw and RawDraw use the canvas they are given. Order matters in
 * the drawing tests, because the view, active layer and last position must be set before the call
 * that reads them.
 */
#include "model/EntityFixture.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/PlineBuild.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// Absolute tolerance for results that go through trigonometry or division. Values reached by plain
// addition are compared exactly instead.
constexpr long double Tol = 1e-12L;

class PointTest : public EntityFixture {
protected:
    // Returns Last as the new record, which relies on Add appending at the end of the list. Tests
    // may call it repeatedly, and earlier points stay in the list.
    Adresa AddPoint(Osy p, std::uint8_t layer = 1) {
        TEnPoint::Add(p, layer, First, Last);
        return Last;
    }
    static Osy P(Adresa a) { return AsPoint(a)->P; }
};

// Both coordinates are checked without stopping, so one failing case shows its whole error,
// labelled by what.
void ExpectAt(const Osy& got, const Osy& want, const std::string& what) {
    EXPECT_NEAR(double(got.x), double(want.x), double(Tol)) << what;
    EXPECT_NEAR(double(got.y), double(want.y), double(Tol)) << what;
}

TEST_F(PointTest, AddAppendsANewPointRecord) {
    Adresa a = AddPoint({5, 5}, 68);
    EXPECT_EQ(First, a);
    EXPECT_EQ(Last, a);
    EXPECT_EQ(a->Kind, ekPoint);
    EXPECT_EQ(a->Layer, 68);
    EXPECT_EQ(a->Flags, 1);
    EXPECT_EQ(a->SavedFlags, 0);
    // BodyFlags belongs to the point's own part of the record and is separate from the Flags and
    // SavedFlags that are read straight from the node.
    EXPECT_EQ(AsPoint(a)->BodyFlags, 0);
    EXPECT_EQ(P(a), (Osy{5, 5}));
}

// One row of the transform table: Op is applied to a fresh point at Start, which must end at Want
// within Tol.
struct TTransformCase {
    std::string Name;
    Osy Start;
    std::function<void(Adresa)> Op;
    Osy Want;
};

TEST_F(PointTest, TransformsMoveThePointAndClearItsSelection) {
    Adresa unused = nullptr;
    // Expected points follow from the base. Scaling (3, 4) about (1, 1) by 2 gives 1 + 2*2 = 5 and
    // 1 + 3*2 = 7; factors (2, -1) give 5 and 1 - 3 = -2. An axis given by two equal points acts
    // as a horizontal line through them, so y = 1 mirrored at y = 5 becomes 9 and x stays 2.
    const TTransformCase cases[] = {
        {"move",
         {1, 2},
         [](Adresa a) {
             TEnPoint::Move(a, {3, -1});
         },
         {4, 1}},
        {"rotate quarter",
         {1, 0},
         [](Adresa a) {
             TEnPoint::Rotate(a, {0, 0}, HalfPi);
         },
         {0, 1}},
        {"rotate about base",
         {3, 1},
         [](Adresa a) {
             TEnPoint::Rotate(a, {1, 1}, Pi);
         },
         {-1, 1}},
        {"mirror diagonal",
         {2, 1},
         [](Adresa a) {
             TEnPoint::Mirror(a, {0, 0}, {1, 1});
         },
         {1, 2}},
        {"mirror one point axis",
         {2, 1},
         [](Adresa a) {
             TEnPoint::Mirror(a, {0, 5}, {0, 5});
         },
         {2, 9}},
        {"scale",
         {3, 4},
         [](Adresa a) {
             TEnPoint::Scale(a, {1, 1}, 2);
         },
         {5, 7}},
        {"nprop scale",
         {3, 4},
         [&](Adresa a) {
             TEnPoint::NpropScale(a, {1, 1}, {2, -1}, unused);
         },
         {5, -2}},
    };
    for (const TTransformCase& c : cases) {
        Adresa a = AddPoint(c.Start);
        // The point must be selected before the operation, otherwise the check that the selection
        // was cleared would pass without proving anything.
        a->Flags |= FlagSelected;
        c.Op(a);
        ExpectAt(P(a), c.Want, c.Name);
        EXPECT_FALSE(EntityOps::IsSelected(a)) << c.Name;
    }
    // NpropScale is handed this variable through the by-reference capture; for a point it must
    // still be null afterwards.
    EXPECT_EQ(unused, nullptr);
    EXPECT_TRUE(Form.Drawn.empty()) << "plain transforms draw nothing";
}

TEST_F(PointTest, MirrorTwiceAndRotateBackRestoreThePoint) {
    // The start, axis and base are deliberately off any symmetry, so a swapped coordinate or sign
    // would not cancel out by chance.
    const Osy start{7.25L, -3.5L};
    Adresa a = AddPoint(start);
    TEnPoint::Mirror(a, {1, 2}, {4, 9});
    TEnPoint::Mirror(a, {1, 2}, {4, 9});
    ExpectAt(P(a), start, "mirror twice");
    TEnPoint::Rotate(a, {2, 2}, 1.1L);
    TEnPoint::Rotate(a, {2, 2}, -1.1L);
    ExpectAt(P(a), start, "rotate back");
}

TEST_F(PointTest, CopyIsUnselectedAndCopyIdentIsExact) {
    Adresa src = AddPoint({1, 1}, 7);
    src->Flags |= FlagSelected;
    // Both flag fields are set on the source so that the copy's SavedFlags of 0 shows a reset and
    // not an inherited value.
    src->SavedFlags = FlagSelected;
    TEnPoint::Copy(src, {2, 3}, First, Last);
    Adresa copy = Last;
    ASSERT_NE(copy, src);
    // The second argument is a shift, not a target: (1, 1) moved by (2, 3) gives (3, 4).
    EXPECT_EQ(P(copy), (Osy{3, 4}));
    EXPECT_EQ(copy->Layer, 7);
    EXPECT_EQ(copy->Flags, FlagNew);
    EXPECT_EQ(copy->SavedFlags, 0);
    EXPECT_FALSE(EntityOps::IsSelected(src));

    // Copy has just deselected the source, so the bit is set again to see whether CopyIdent
    // carries it over.
    src->Flags |= FlagSelected;
    TEnPoint::CopyIdent(src, First, Last);
    Adresa ident = Last;
    EXPECT_EQ(P(ident), P(src));
    EXPECT_EQ(ident->Flags, src->Flags);
    EXPECT_EQ(ident->SavedFlags, FlagSelected);
    EXPECT_TRUE(EntityOps::IsSelected(src)) << "CopyIdent leaves the source as it is";
    // The source, the shifted copy and the identical copy.
    EXPECT_EQ(ListCount(First), 3);
}

TEST_F(PointTest, SelectHitsOnTheBoxBoundsInBothModes) {
    // The point lies exactly on a corner of the box, first the lower one and then the upper one.
    // Bounds count as inside, and both values of window must give the same answers.
    for (bool window : {true, false}) {
        Adresa a = AddPoint({10, 10});
        EXPECT_TRUE(TEnPoint::RawSelect(a, {10, 10}, {20, 20}, window));
        EXPECT_FALSE(EntityOps::IsSelected(a)) << "RawSelect changes nothing";
        // Select returns the state after the toggle, not whether it hit: the first hit gives true,
        // the second false. A miss also gives false, so the result alone cannot tell a miss from a
        // deselection.
        EXPECT_TRUE(TEnPoint::Select(a, {10, 10}, {20, 20}, window));
        EXPECT_FALSE(TEnPoint::Select(a, {0, 0}, {10, 10}, window)) << "second hit toggles off";
        EXPECT_FALSE(TEnPoint::Select(a, {10.5L, 0}, {20, 20}, window)) << "a miss";
        EXPECT_FALSE(EntityOps::IsSelected(a));
    }
    // Two passes with two hits each make four ellipses; the misses and the RawSelect calls add
    // none.
    EXPECT_EQ(OfKind(Form, PrimitiveKind::Ellipse).size(), 4u) << "each hit redraws on the form";
}

TEST_F(PointTest, HiddenPointIsNeverHit) {
    Adresa a = AddPoint({10, 10}, 3);
    // Selected beforehand, so a toggle that ignored the hidden layer would show up as a cleared
    // bit.
    a->Flags |= FlagSelected;
    Glob.TabLayer[3].Show = false;
    EXPECT_FALSE(TEnPoint::Select(a, {0, 0}, {20, 20}, true));
    EXPECT_FALSE(TEnPoint::RawSelect(a, {0, 0}, {20, 20}, false));
    EXPECT_TRUE(EntityOps::IsSelected(a)) << "its bit is left alone";
    TEnPoint::Draw(a, Canv);
    EXPECT_TRUE(Canv.Drawn.empty());
}

// The point symbol is one ellipse around the point's pixel.
struct TPointDrawCase {
    std::string Name;
    TView View;
    bool Selected;
    // Width in pixels, after the tool's size has been scaled and rounded.
    int PenWidth;
    int PenColor;
    float Opacity;
};

TEST_F(PointTest, DrawTakesWidthColourAndOpacityFromTheDisplayMode) {
    // Tool width 2.15 mm: 4.3 pixels, rounded to 4; lower diameter 2.7 pixels, rounded to 3.
    UseConeToolOnLayer1();
    // Entry 2 is the one a point uses in the direction view, for its colour here and for its
    // visibility through Show.
    Glob.Direct[2] = {true, 0x00AA00};
    Glob.Sort.PointColor = 0x0000BB;
    const TPointDrawCase cases[] = {
        {"layer", vLayer, false, 1, LayerColor(1), 1.0f},
        {"tool up", vToolUp, false, 4, LayerColor(1), 1.0f},
        {"tool down rounds 2.7", vToolDn, false, 3, LayerColor(1), 1.0f},
        {"direction: open entry", vDir, false, 1, 0x00AA00, 1.0f},
        {"order", vSort, false, 1, 0x0000BB, 1.0f},
        {"selected over tool width", vToolUp, true, Glob.SelObjWidth, Glob.SelObjColor,
         Glob.SelObjOpac},
        {"selected in order view", vSort, true, Glob.SelObjWidth, Glob.SelObjColor,
         Glob.SelObjOpac},
    };
    // The points are added on layer 1, and the order view draws only the active layer, so the two
    // must match.
    Glob.LayerDraw = 1;
    for (const TPointDrawCase& c : cases) {
        Glob.View = c.View;
        Canv.Clear();
        Adresa a = AddPoint({10, 20}, 1);
        if (c.Selected) {
            a->Flags |= FlagSelected;
        }
        TEnPoint::Draw(a, Canv);
        const auto dots = OfKind(Canv, PrimitiveKind::Ellipse);
        ASSERT_EQ(dots.size(), 1u) << c.Name;
        // Point (10, 20) falls on pixel (20, 160). The symbol's box runs from 2 pixels before it
        // to 3 after it, whatever the pen width.
        EXPECT_EQ(dots[0].Points[0], (TPoint{18, 158})) << c.Name;
        EXPECT_EQ(dots[0].Points[1], (TPoint{23, 163})) << c.Name;
        EXPECT_EQ(dots[0].State.PenWidth, c.PenWidth) << c.Name;
        EXPECT_EQ(dots[0].State.PenColor, c.PenColor) << c.Name;
        EXPECT_FLOAT_EQ(dots[0].State.Opacity, c.Opacity) << c.Name;
        // Draw also leaves the point's position in LastPos, where the next rapid line in the order
        // view starts.
        EXPECT_EQ(TMainVars.LastPos, (Osy{10, 20})) << c.Name;
        EXPECT_TRUE(Canv.Strokes().empty()) << c.Name << ": no start dot, no arrowheads";
    }
}

TEST_F(PointTest, HiddenOpenEntryHidesThePointInTheDirectionView) {
    Glob.View = vDir;
    Glob.Direct[2].Show = false;
    TEnPoint::Draw(AddPoint({10, 20}), Canv);
    EXPECT_TRUE(Canv.Drawn.empty());
}

TEST_F(PointTest, OrderViewDrawsRapidLineAndNumberRightOfThePoint) {
    Glob.View = vSort;
    Glob.LayerDraw = 2;
    // Clears the order settings first, so that only the switches set below are on.
    Glob.Sort = {};
    Glob.Sort.Prejezdy = true;
    Glob.Sort.Cisla = true;
    Glob.Sort.PointColor = 0x0000BB;
    Glob.Sort.Index = 7;
    // Start of the rapid line, pixel (0, 160). The skipped point on layer 3 must leave it alone,
    // or the line checked below would begin elsewhere.
    TMainVars.LastPos = {0, 20};
    Adresa off = AddPoint({50, 50}, 3);
    TEnPoint::Draw(off, Canv);
    EXPECT_TRUE(Canv.Drawn.empty()) << "another layer than the active one";

    TEnPoint::Draw(AddPoint({10, 20}, 2), Canv);
    const auto strokes = Canv.Strokes();
    ASSERT_FALSE(strokes.empty());
    ExpectRapid(strokes[0], {0, 160}, {20, 160});
    EXPECT_EQ(strokes[0].State.PenColor, 0x0000BB);
    // The number starts at the right edge of the symbol: pixel 20 plus 3.
    ExpectOrderNumber(Canv, 20 + 3, 160, "7", 0x0000BB);

    Canv.Clear();
    // Inside a group the group's colour replaces PointColor, which is still set from above.
    Glob.Sort.InGroup = true;
    Glob.Sort.GroupColor = 0x00CC00;
    TEnPoint::Draw(AddPoint({10, 20}, 2), Canv);
    EXPECT_EQ(OfKind(Canv, PrimitiveKind::Ellipse).at(0).State.PenColor, 0x00CC00);
}

TEST_F(PointTest, RawDrawUsesThePreviewStyleInTheCurrentPen) {
    Canv.State.PenColor = 0x123456;
    Canv.State.PenWidth = 9;
    Adresa a = AddPoint({10, 20}, 1);
    // The selection must not change the preview: pen colour and width stay as the caller set them,
    // and only the opacity is replaced.
    a->Flags |= FlagSelected;
    TEnPoint::RawDraw(a, Canv);
    const auto dots = OfKind(Canv, PrimitiveKind::Ellipse);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].State.PenColor, 0x123456);
    EXPECT_EQ(dots[0].State.PenWidth, 9);
    EXPECT_FLOAT_EQ(dots[0].State.Opacity, Glob.PrevObjOpac);
    EXPECT_TRUE(Canv.Strokes().empty()) << "no rapid line outside the order view";

    Canv.Clear();
    Glob.View = vSort;
    Glob.LayerDraw = 1;
    Glob.Sort.Prejezdy = true;
    // Set again because drawing moves this position; a start apart from the point gives the rapid
    // line some length.
    TMainVars.LastPos = {0, 20};
    TEnPoint::RawDraw(a, Canv);
    const auto strokes = Canv.Strokes();
    ASSERT_FALSE(strokes.empty()) << "a point's preview does draw its rapid line";
    EXPECT_FLOAT_EQ(strokes[0].State.Opacity, Glob.PrevObjOpac);
    EXPECT_EQ(strokes[0].State.PenColor, 0x123456);
}

TEST_F(PointTest, RawTransformsDrawOnTheFormAndKeepOrClearTheSelection) {
    // One row of the table; StaysSelected is true for the move alone, as the other raw transforms
    // clear the bit.
    struct TCase {
        std::string Name;
        std::function<void(Adresa)> Op;
        bool StaysSelected;
        bool InLayerColour; // drawn with Draw rather than in the current pen
    };
    Adresa unused = nullptr;
    const TCase cases[] = {
        {"move",
         [](Adresa a) {
             TEnPoint::RawMove(a, {1, 0});
         },
         true, false},
        {"rotate",
         [](Adresa a) {
             TEnPoint::RawRotate(a, {0, 0}, 0.1L);
         },
         false, false},
        {"mirror",
         [](Adresa a) {
             TEnPoint::RawMirror(a, {20, 0}, {20, 1});
         },
         false, false},
        {"scale",
         [](Adresa a) {
             TEnPoint::RawScale(a, {0, 0}, 1.5L);
         },
         false, true},
        {"nprop scale",
         [&](Adresa a) {
             TEnPoint::RawNpropScale(a, {0, 0}, {1, 2}, unused);
         },
         false, true},
    };
    for (const TCase& c : cases) {
        Form.Clear();
        // A colour that can be told from the layer's, set anew for each case so that an earlier
        // drawing cannot leak into the next one.
        Form.State.PenColor = 0x777777;
        Adresa a = AddPoint({10, 10}, 4);
        a->Flags |= FlagSelected;
        c.Op(a);
        EXPECT_EQ(EntityOps::IsSelected(a), c.StaysSelected) << c.Name;
        const auto dots = OfKind(Form, PrimitiveKind::Ellipse);
        ASSERT_EQ(dots.size(), 1u) << c.Name;
        EXPECT_EQ(dots[0].State.PenColor, c.InLayerColour ? LayerColor(4) : 0x777777) << c.Name;
    }
}

// A full circle of four counter-clockwise quarter arcs from (cx + r, cy).
void ExpectCircleVertices(const TPlineRec& p, std::size_t from, Osy c, Extended r) {
    // Ends of the quarter arcs in order; the last one is the starting point again, which closes
    // the circle. Each vertex holds the end of its arc and the arc's sweep, positive for
    // counter-clockwise.
    const Osy ends[] = {{c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}, {c.x + r, c.y}};
    for (std::size_t i = 0; i < 4; ++i) {
        ExpectAt(p.V[from + i].P, ends[i], "circle vertex " + std::to_string(i));
        EXPECT_NEAR(double(p.V[from + i].Angle), double(HalfPi), double(Tol));
    }
}

TEST_F(PointTest, OffsetWithoutLeadsIsTheToolCircleOnTheActiveLayer) {
    // The active layer differs from the point's layer 3, so the check below shows which of the two
    // the result takes.
    Glob.LayerDraw = 12;
    Adresa a = AddPoint({0, 0}, 3);
    Adresa c = TEnPoint::Offset(a, false, false, 2, 1, HalfPi);
    ASSERT_NE(c, nullptr);
    const TPlineRec& p = *AsPline(c);
    EXPECT_EQ(c->Layer, 12);
    EXPECT_EQ(c->SavedFlags, 0);
    EXPECT_EQ(p.DirFlags, DirClosed);
    EXPECT_EQ(c->Next, nullptr);
    EXPECT_EQ(c->Prev, nullptr);
    ExpectAt(p.Start, {2, 0}, "start");
    ASSERT_EQ(p.V.size(), 4u);
    ExpectCircleVertices(p, 0, {0, 0}, 2);
    EXPECT_EQ(ListCount(First), 1) << "the caller's list is untouched";
    // The result is a separate record that the test must free. As a list of one, it is both the
    // first and the last element.
    Adresa f = c;
    Adresa l = c;
    ListFree(f, l);
}

TEST_F(PointTest, OffsetWithLeadsIsOnePathLeadInCircleLeadOut) {
    struct TCase {
        std::string Name;
        bool In, Out;
        Osy Start;
        std::size_t Vertices;
        std::optional<Osy> LastPoint;
    };
    // The arguments are circle radius 2, lead radius 1 and a quarter-turn lead. Both leads curve
    // around (3, 0): the lead-in runs clockwise from (3, -1) to (2, 0), the lead-out from (2, 0)
    // to (3, 1), and each meets the circle along its tangent. Four circle arcs plus one vertex per
    // lead give 6 or 5 vertices.
    const TCase cases[] = {
        {"both", true, true, {3, -1}, 6, Osy{3, 1}},
        {"lead-in only", true, false, {3, -1}, 5, Osy{2, 0}},
        {"lead-out only", false, true, {2, 0}, 5, Osy{3, 1}},
    };
    for (const TCase& k : cases) {
        Adresa a = AddPoint({0, 0});
        Adresa r = TEnPoint::Offset(a, k.In, k.Out, 2, 1, HalfPi);
        ASSERT_NE(r, nullptr) << k.Name;
        // The path is assembled in a shared buffer, so a build left open would spill into whatever
        // is built next.
        EXPECT_FALSE(PlineBuilding()) << k.Name << ": the build buffer is left idle";
        const TPlineRec& p = *AsPline(r);
        ExpectAt(p.Start, k.Start, k.Name + " start");
        ASSERT_EQ(p.V.size(), k.Vertices) << k.Name;
        // With a lead-in, vertex 0 is the end of the lead and the circle's arcs begin at index 1.
        const std::size_t circleFrom = k.In ? 1 : 0;
        if (k.In) {
            ExpectAt(p.V[0].P, {2, 0}, k.Name + " lead-in end");
            EXPECT_NEAR(double(p.V[0].Angle), double(-HalfPi), double(Tol)) << "clockwise lead";
        }
        ExpectCircleVertices(p, circleFrom, {0, 0}, 2);
        if (k.Out) {
            EXPECT_NEAR(double(p.V.back().Angle), double(-HalfPi), double(Tol));
        }
        ExpectAt(p.V.back().P, *k.LastPoint, k.Name + " end");
        EXPECT_EQ(r->SavedFlags, 0);
        EXPECT_EQ(r->Next, nullptr);
        Adresa f = r;
        Adresa l = r;
        ListFree(f, l);
    }
}

TEST_F(PointTest, OffsetOfZeroRadiusMakesNothing) {
    // Without a radius there is no circle for the leads to join, so null comes back even with both
    // requested, and no build is left open.
    EXPECT_EQ(TEnPoint::Offset(AddPoint({0, 0}), true, true, 0, 1, HalfPi), nullptr);
    EXPECT_FALSE(PlineBuilding());
}

} // namespace
