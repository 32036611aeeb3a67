/*
 * Exercises the group operations of TEnGroup on small groups built by hand: hit tests, bounds,
 * layer changes, end points, copies, transforms, deletion and drawing. A test collects children in
 * a local head/tail pair, wraps that chain in a group record and usually links the group into the
 * shared First/Last list. Results are read back from the records themselves or from the primitives
 * that Form and Canv recorded. View, colours and layer visibility live in the shared Glob, so a
 * test that depends on them sets them before the call it checks.
 */
#include "model/EntityFixture.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <string>

namespace {

// Bound for plain coordinate results; the arc's extents and the non-proportional scale are given
// the wider 1e-9.
constexpr long double Tol = 1e-12L;

class GroupTest : public EntityFixture {
protected:
    // A group of points at the given places (layer 1), appended to the test list.
    Adresa GroupOfPoints(std::initializer_list<Osy> places, std::uint8_t layer = 1) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        for (const Osy& p : places) {
            TEnPoint::Add(p, layer, f, l);
        }
        return AppendGroup(f, l);
    }
    // A group of points (layer 1 unless said) appended to the list f/l, for nesting.
    Adresa NestedGroup(std::initializer_list<Osy> places, Adresa& f, Adresa& l,
                       std::uint8_t layer = 1) {
        Adresa inner = GroupOfPoints(places, layer);
        // GroupOfPoints has already linked the group into First/Last. A record has a single Next,
        // so it must leave that list before it joins f/l, or the two chains would run into each
        // other.
        ListRemove(inner, First, Last);
        ListAppend(inner, f, l);
        return inner;
    }
    Adresa AppendGroup(Adresa& f, Adresa& l) {
        // With false the new group is not drawn, so Form holds only what the test itself triggers.
        // Tests that count its primitives, or expect none, depend on this.
        Adresa g = GroupFromList(false, f, l);
        ListAppend(g, First, Last);
        return g;
    }
    // Direct children only: a nested group comes back as one entry, where Leaves would descend
    // into it.
    static std::vector<Adresa> Children(Adresa g) {
        std::vector<Adresa> out;
        for (Adresa c = AsGroup(g)->First; c != nullptr; c = c->Next) {
            out.push_back(c);
        }
        return out;
    }
    // Leaves in depth, in list order.
    static void Leaves(Adresa first, std::vector<Adresa>& out) {
        for (Adresa c = first; c != nullptr; c = c->Next) {
            if (c->Kind == ekGroup) {
                // The nested group itself is not added, only what it holds, at its place in the
                // order. A two-point group followed by a line gives three entries, and an empty
                // group gives none.
                Leaves(AsGroup(c)->First, out);
            } else {
                out.push_back(c);
            }
        }
    }
};

TEST_F(GroupTest, WindowOverSomeChildrenTogglesThemButNotTheGroup) {
    Adresa g = GroupOfPoints({{10, 10}, {20, 10}, {80, 80}});
    EXPECT_FALSE(TEnGroup::Select(g, {0, 0}, {30, 30}, true));
    EXPECT_FALSE(EntityOps::IsSelected(g));
    // The two children drew themselves selected, then the group's redraw copied its own state
    // back into all three.
    const auto dots = OfKind(Form, PrimitiveKind::Ellipse);
    // Two dots from the toggled children plus three from the redraw of the whole group: 2 + 3 = 5.
    ASSERT_EQ(dots.size(), 5u);
    EXPECT_EQ(dots[0].State.PenColor, Glob.SelObjColor);
    EXPECT_EQ(dots[1].State.PenColor, Glob.SelObjColor);
    for (Adresa c : Children(g)) {
        EXPECT_FALSE(EntityOps::IsSelected(c));
    }
}

TEST_F(GroupTest, WindowOverAllChildrenAndCrossingOverOneSelectTheGroup) {
    for (bool window : {true, false}) {
        Adresa g = GroupOfPoints({{10, 10}, {20, 10}, {80, 80}});
        // A window needs all three points inside, so it reaches to 90. A crossing needs one hit,
        // so 15 takes in just (10, 10).
        const Osy max = window ? Osy{90, 90} : Osy{15, 15};
        EXPECT_TRUE(TEnGroup::Select(g, {0, 0}, max, window)) << window;
        for (Adresa c : Children(g)) {
            EXPECT_TRUE(EntityOps::IsSelected(c)) << "children show the group's state";
        }
        // Select returns the group's state after the call, not whether something was hit, so the
        // same hit gives true and then false.
        EXPECT_FALSE(TEnGroup::Select(g, {0, 0}, max, window)) << "again deselects";
    }
}

// The count frozen when the group was made is 2; island nesting added a third child later. A
// window over two of the three children must not select the group, one over all three must.
TEST_F(GroupTest, WindowComparesWithTheChildrenThereNow) {
    Adresa g = GroupOfPoints({{10, 10}, {20, 10}});
    ASSERT_EQ(AsGroup(g)->Count, 2);
    // Adding straight to the group's own list bypasses Count, which stays at 2 while three
    // children are linked.
    TEnPoint::Add({80, 80}, 1, AsGroup(g)->First, AsGroup(g)->Last);
    EXPECT_FALSE(TEnGroup::Select(g, {0, 0}, {30, 30}, true));
    // The call before left no child selected, because the group's redraw put its own state back
    // into them. All three therefore toggle on here.
    EXPECT_TRUE(TEnGroup::Select(g, {0, 0}, {90, 90}, true));
}

TEST_F(GroupTest, EmptyGroupIsNeverHitAndHasNoBox) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    Adresa g = EntNewGroup(1, f, l, 0);
    ListAppend(g, First, Last);
    // Zero hits out of zero children must not pass for "all children hit".
    EXPECT_FALSE(TEnGroup::Select(g, {0, 0}, {100, 100}, true));
    EXPECT_FALSE(TEnGroup::Select(g, {0, 0}, {100, 100}, false));
    // Recognisable values in the output arguments show that a failed Envelope leaves the minimum
    // as it was.
    Osy mn{1, 2};
    Osy mx{3, 4};
    EXPECT_FALSE(TEnGroup::Envelope(g, mn, mx));
    EXPECT_EQ(mn, (Osy{1, 2}));
    TEnGroup::Draw(g, Canv);
    EXPECT_TRUE(Canv.Drawn.empty());
    EXPECT_FALSE(Glob.Sort.InGroup);
}

TEST_F(GroupTest, RawSelectIsTrueWhenOneChildIsHit) {
    Adresa g = GroupOfPoints({{10, 10}, {80, 80}});
    // One child inside is enough even in window mode, where Select would ask for both.
    EXPECT_TRUE(TEnGroup::RawSelect(g, {0, 0}, {15, 15}, true));
    EXPECT_TRUE(TEnGroup::RawSelect(g, {0, 0}, {15, 15}, false));
    EXPECT_FALSE(TEnGroup::RawSelect(g, {40, 40}, {50, 50}, false));
    // RawSelect only answers the question: no child changes state and nothing is redrawn on Form.
    for (Adresa c : Children(g)) {
        EXPECT_FALSE(EntityOps::IsSelected(c));
    }
    EXPECT_TRUE(Form.Drawn.empty());
}

TEST_F(GroupTest, EnvelopeStartsFromTheFirstChildsBox) {
    struct TCase {
        std::string Name;
        bool EmptyNestedFirst;
    };
    for (const TCase& k : {TCase{"far group", false}, TCase{"after an empty nested group", true}}) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        if (k.EmptyNestedFirst) {
            // An empty group has no box, so the bounds must start from the next child that has
            // one. Starting from zeros instead would pull the minimum x down from 20000 to 0.
            ListAppend(EntNewGroup(1, nullptr, nullptr, 0), f, l);
        }
        TEnPoint::Add({20000, 5}, 1, f, l);
        // A counter-clockwise half circle from (29980, 0) to (30000, 0) bulges down to y = -10.
        TEnPline::ArcAdd({29980, 0}, {30000, 0}, Pi, 1, f, l);
        Adresa g = AppendGroup(f, l);
        Osy mn;
        Osy mx;
        ASSERT_TRUE(TEnGroup::Envelope(g, mn, mx)) << k.Name;
        // The four sides come from different children: the point gives the left side 20000 and the
        // top 5, the arc gives the bottom -10 and the right side 30000.
        EXPECT_NEAR(double(mn.x), 20000, double(Tol)) << k.Name;
        EXPECT_NEAR(double(mn.y), -10, 1e-9) << k.Name;
        EXPECT_NEAR(double(mx.x), 30000, 1e-9) << k.Name;
        EXPECT_NEAR(double(mx.y), 5, double(Tol)) << k.Name;
    }
}

TEST_F(GroupTest, ChangeLayerReachesNestedChildrenButNotGroupBytes) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    Adresa inner = NestedGroup({{1, 1}, {2, 2}}, f, l, 3);
    TEnPline::LineAdd({0, 0}, {5, 5}, 4, f, l);
    Adresa outer = AppendGroup(f, l);
    // Set by hand so that the check further down shows ChangeLayer clearing the selection.
    outer->Flags |= FlagSelected;
    TEnGroup::ChangeLayer(outer, 9);
    std::vector<Adresa> leaves;
    Leaves(AsGroup(outer)->First, leaves);
    ASSERT_EQ(leaves.size(), 3u);
    for (Adresa c : leaves) {
        EXPECT_EQ(c->Layer, 9);
    }
    EXPECT_EQ(inner->Layer, 3);
    EXPECT_EQ(outer->Layer, 3) << "the layer of its first child when it was made";
    EXPECT_FALSE(EntityOps::IsSelected(outer));
    // Both group records still say 3 here, while the three leaves say 9. Contents answers from the
    // leaves.
    EXPECT_TRUE(TEnGroup::Contents(9, outer));
    EXPECT_FALSE(TEnGroup::Contents(3, outer)) << "the group bytes do not count";
}

TEST_F(GroupTest, StartAndEndPointsOnALayer) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(EntNewSpace(6, {1, 1, 1}, {{0, {2, 2, 2}}}), f, l);
    TEnPline::LineAdd({3, 0}, {4, 0}, 5, f, l);
    TEnPoint::Add({7, 7}, 2, f, l);
    TEnPline::LineAdd({5, 0}, {6, 1}, 5, f, l);
    TEnPoint::Add({9, 9}, 2, f, l);
    Adresa g = AppendGroup(f, l);
    // A place no child has, so an unwanted write by the failed search would show.
    Osy s{-1, -1};
    EXPECT_FALSE(TEnGroup::StartPt(g, 6, s)) << "a 3-D polyline does not end the walk";
    EXPECT_EQ(s, (Osy{-1, -1}));
    EXPECT_TRUE(TEnGroup::StartPt(g, 5, s));
    EXPECT_EQ(s, (Osy{3, 0}));
    Osy e;
    // StartPt takes the first child on the layer and EndPt the last one. On layer 5 that is the
    // start of the first line, (3, 0), and the end of the second, (6, 1), not (4, 0).
    EXPECT_TRUE(TEnGroup::EndPt(g, 5, e));
    EXPECT_EQ(e, (Osy{6, 1}));
    EXPECT_TRUE(TEnGroup::StartPt(g, 2, s));
    EXPECT_EQ(s, (Osy{7, 7}));
    // A point serves as its own start and end, so layer 2 gives (7, 7) from the front and (9, 9)
    // from the back.
    EXPECT_TRUE(TEnGroup::EndPt(g, 2, e));
    EXPECT_EQ(e, (Osy{9, 9}));
}

TEST_F(GroupTest, NestedCopiesCopyEveryLeaf) {
    struct TCase {
        std::string Name;
        bool Ident;
    };
    for (const TCase& k : {TCase{"copy", false}, TCase{"copy ident", true}}) {
        Adresa f = nullptr;
        Adresa l = nullptr;
        Adresa inner = NestedGroup({{1, 1}, {2, 2}}, f, l);
        TEnPline::LineAdd({0, 0}, {5, 5}, 1, f, l);
        Adresa src = AppendGroup(f, l);
        // The source starts out selected, with saved flags too. Either kind of copy must deselect
        // source and copy alike.
        src->Flags |= FlagSelected;
        src->SavedFlags = FlagSelected;
        Adresa df = nullptr;
        Adresa dl = nullptr;
        if (k.Ident) {
            TEnGroup::CopyIdent(src, df, dl);
        } else {
            TEnGroup::Copy(src, {10, 0}, df, dl);
        }
        // ListCount sees the top level only: one group record, however many leaves lie below it.
        ASSERT_EQ(ListCount(df), 1) << k.Name;
        Adresa copy = df;
        EXPECT_EQ(copy->Kind, ekGroup);
        EXPECT_FALSE(EntityOps::IsSelected(copy)) << k.Name;
        EXPECT_FALSE(EntityOps::IsSelected(src)) << k.Name;
        // The identical copy carries the saved flags over, the shifted copy starts with none.
        EXPECT_EQ(copy->SavedFlags, k.Ident ? FlagSelected : 0) << k.Name;
        EXPECT_EQ(AsGroup(copy)->Count, AsGroup(src)->Count);
        ASSERT_EQ(AsGroup(copy)->First->Kind, ekGroup) << "the nested group is a new record";
        EXPECT_NE(AsGroup(copy)->First, inner);
        std::vector<Adresa> a;
        std::vector<Adresa> b;
        Leaves(AsGroup(src)->First, a);
        Leaves(AsGroup(copy)->First, b);
        ASSERT_EQ(b.size(), 3u) << k.Name;
        const Extended dx = k.Ident ? 0 : 10;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NE(a[i], b[i]);
            Osy amin, amax, bmin, bmax;
            ASSERT_TRUE(EntityOps::Envelope(a[i], amin, amax));
            ASSERT_TRUE(EntityOps::Envelope(b[i], bmin, bmax));
            // Leaves are compared pairwise by their boxes: x moves by 10 for the shifted copy and
            // by 0 for the identical one, y stays put.
            EXPECT_NEAR(double(bmin.x - amin.x), double(dx), double(Tol)) << k.Name << i;
            EXPECT_NEAR(double(bmax.y - amax.y), 0, double(Tol)) << k.Name << i;
        }
        // The copies are linked only into df/dl, not into First/Last, so they are freed here on
        // each pass.
        ListFree(df, dl);
    }
}

TEST_F(GroupTest, TransformsReachNestedLeavesAndClearTheGroup) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    NestedGroup({{1, 1}}, f, l);
    TEnPline::LineAdd({0, 0}, {4, 0}, 1, f, l);
    Adresa g = AppendGroup(f, l);
    // Measures the children afresh at each call, so every check below sees the result of all
    // transforms so far.
    const auto box = [&] {
        Osy mn, mx;
        EXPECT_TRUE(TEnGroup::Envelope(g, mn, mx));
        return std::pair{mn, mx};
    };
    g->Flags |= FlagSelected;
    // The point (1, 1) goes to (3, 4) and the line to (2, 3)-(6, 3), so the box starts at (2, 3).
    TEnGroup::Move(g, {2, 3});
    EXPECT_EQ(box().first, (Osy{2, 3}));
    EXPECT_FALSE(EntityOps::IsSelected(g));
    g->Flags |= FlagSelected;
    // Doubling about (2, 3) sends the point to (4, 5) and the line's far end to (10, 3), hence the
    // upper corner (10, 5).
    TEnGroup::Scale(g, {2, 3}, 2);
    EXPECT_EQ(box().second, (Osy{10, 5}));
    EXPECT_FALSE(EntityOps::IsSelected(g));
    // The mirror axis is x = 0, so the line's end at x = 10 lands on -10; the half turn about the
    // origin then brings it back to 10 and makes the y values negative.
    TEnGroup::Mirror(g, {0, 0}, {0, 1});
    EXPECT_NEAR(double(box().first.x), -10, double(Tol));
    TEnGroup::Rotate(g, {0, 0}, Pi);
    EXPECT_NEAR(double(box().second.x), 10, double(Tol));
    Adresa adr = nullptr;
    g->Flags |= FlagSelected;
    // Only y is doubled: the point goes from -5 to -10 and the line from -3 to -6.
    TEnGroup::NpropScale(g, {0, 0}, {1, 2}, false, adr);
    EXPECT_FALSE(EntityOps::IsSelected(g));
    EXPECT_NEAR(double(box().first.y), -10, 1e-9);
    EXPECT_NEAR(double(box().second.y), -6, 1e-9) << "the replaced polyline is in the list";
    // This scale can put a new record in the polyline's place. The group must still hold two
    // children, and its Last must be the record that ends the chain, or later appends would go
    // astray.
    EXPECT_EQ(ListCount(AsGroup(g)->First), 2);
    EXPECT_EQ(AsGroup(g)->Last->Kind, ekPline);
    EXPECT_EQ(AsGroup(g)->Last->Next, nullptr);
}

TEST_F(GroupTest, DeleteRemovesTheGroupAndAllItHolds) {
    Adresa keep = nullptr;
    TEnPoint::Add({1, 1}, 1, First, Last);
    keep = Last;
    Adresa f = nullptr;
    Adresa l = nullptr;
    NestedGroup({{1, 1}, {2, 2}}, f, l);
    TEnPoint::Add({3, 3}, 1, f, l);
    Adresa g = AppendGroup(f, l);
    // The group is the tail of the list, so Last has to step back to the point before it.
    TEnGroup::Delete(g, First, Last);
    EXPECT_EQ(First, keep);
    EXPECT_EQ(Last, keep);
}

TEST_F(GroupTest, DrawCopiesTheGroupStateAndMarksTheOrderView) {
    Glob.View = vSort;
    Glob.LayerDraw = 1;
    Glob.Sort.GroupColor = 0x00CC00;
    Glob.Sort.PointColor = 0x0000BB;
    Glob.Sort.PlineColor = 0xBB0000;
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPoint::Add({5, 5}, 1, f, l);
    NestedGroup({{1, 1}}, f, l);
    TEnPoint::Add({7, 7}, 1, f, l);
    TEnPline::LineAdd({10, 10}, {20, 10}, 1, f, l);
    Adresa g = AppendGroup(f, l);
    TEnGroup::Draw(g, Canv);
    const auto dots = OfKind(Canv, PrimitiveKind::Ellipse);
    ASSERT_EQ(dots.size(), 4u) << "three points and the line's start dot";
    EXPECT_EQ(dots[0].State.PenColor, 0x00CC00);
    EXPECT_EQ(dots[1].State.PenColor, 0x00CC00) << "inside the nested group";
    // The end of the nested group also ends the group colouring for the rest of the outer group.
    // Children after it take the colour of their own kind, here PointColor and then PlineColor.
    EXPECT_EQ(dots[2].State.PenColor, 0x0000BB) << "after the nested group ended";
    EXPECT_EQ(dots[3].State.BrushColor, 0xBB0000);
    const auto strokes = Canv.Strokes();
    ASSERT_FALSE(strokes.empty());
    // The line is the last child, so the last stroke recorded is its own.
    EXPECT_EQ(strokes.back().State.PenColor, 0xBB0000);
    EXPECT_FALSE(Glob.Sort.InGroup);

    Canv.Clear();
    Glob.View = vLayer;
    // Only the outer group is marked. Draw must hand the state down to all leaves, the one in the
    // nested group included.
    g->Flags |= FlagSelected;
    TEnGroup::Draw(g, Canv);
    for (const Primitive& p : OfKind(Canv, PrimitiveKind::Ellipse)) {
        EXPECT_EQ(p.State.PenColor, Glob.SelObjColor);
    }
    std::vector<Adresa> leaves;
    Leaves(AsGroup(g)->First, leaves);
    for (Adresa c : leaves) {
        EXPECT_TRUE(EntityOps::IsSelected(c));
    }
}

TEST_F(GroupTest, RawDrawPaintsEachLeafInItsLayerColour) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPoint::Add({5, 5}, 2, f, l);
    TEnPoint::Add({7, 7}, 3, f, l);
    Adresa g = AppendGroup(f, l);
    // A colour left over on the canvas, which must not show up in the dots.
    Canv.State.PenColor = 0x999999;
    TEnGroup::RawDraw(g, Canv);
    const auto dots = OfKind(Canv, PrimitiveKind::Ellipse);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].State.PenColor, LayerColor(2));
    // The group record takes layer 2 from its first child, so colour 3 here proves that the leaf's
    // own layer decides.
    EXPECT_EQ(dots[1].State.PenColor, LayerColor(3));
    EXPECT_FLOAT_EQ(dots[0].State.Opacity, Glob.PrevObjOpac);
}

TEST_F(GroupTest, GroupFromListDrawsTheNewGroupWhenAsked) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPoint::Add({5, 5}, 1, f, l);
    // The drawing happens inside this call, before the group is in the test list: one point, one
    // ellipse on Form.
    Adresa g = GroupFromList(true, f, l);
    ListAppend(g, First, Last);
    EXPECT_EQ(OfKind(Form, PrimitiveKind::Ellipse).size(), 1u);
}

} // namespace

namespace {

// A selected group whose children lie on a hidden layer was deselected by a click anywhere:
// each hidden child answered "not selected", which counted as a change.
TEST_F(GroupTest, HiddenChildrenDoNotDeselectTheGroup) {
    Adresa g = GroupOfPoints({{10, 10}, {20, 10}}, 4);
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPoint::Add({50, 50}, 1, f, l);
    Adresa shown = AppendGroup(f, l);
    Glob.TabLayer[4].Show = false;
    // Only the group's flag is set, so the hidden children still read as unselected, which is the
    // mismatch being tested.
    g->Flags |= FlagSelected;
    EXPECT_TRUE(TEnGroup::Select(g, {80, 80}, {90, 90}, false));
    // This window encloses both points, yet hidden children cannot be hit, so the group keeps its
    // selection just as it does after the miss above.
    EXPECT_TRUE(TEnGroup::Select(g, {0, 0}, {100, 100}, true));
    // A shown selected group is still deselected by a hit.
    shown->Flags |= FlagSelected;
    // Draw copies the hand-set flag down to the child first, so the hit on (50, 50) starts from a
    // selected child and turns it off.
    TEnGroup::Draw(shown, Canv);
    EXPECT_FALSE(TEnGroup::Select(shown, {40, 40}, {60, 60}, false));
}

} // namespace
