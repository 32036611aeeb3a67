/*
 * Runs the entity operations on a point, a polyline and a group of both, built from the same
 * coordinates, so that one table of expected boxes serves these kinds together. Tests build
 * records in the fixture's First/Last list, apply an operation and read back the selection flag,
 * the envelope or the primitives recorded on Canv and Form. The later tests fix the drawing rules:
 * they choose Glob.View, draw a line and compare strokes, dots and pen state. They share state
 * through Glob and TMainVars.LastPos, where Draw leaves its end point, so both have to be set
 * before the call that depends on them.
 */
#include "model/EntityOps.h"

#include "model/EntityFixture.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <functional>
#include <string>

namespace {

constexpr long double Tol = 1e-9L;

// The same geometry as each kind that offers the family: a point at (1, 2), the line
// (1, 2)-(5, 2), and a group of both.
enum class TKind { Point, Pline, Group };

class EntityOpsTest : public EntityFixture {
protected:
    // Appends the new record to First/Last and returns it, so the caller gets a record that
    // already belongs to the list. The geometry goes on layer 1, which lets a test hide it through
    // one layer entry.
    Adresa Make(TKind k) {
        switch (k) {
        case TKind::Point:
            TEnPoint::Add({1, 2}, 1, First, Last);
            return Last;
        case TKind::Pline:
            return TEnPline::LineAdd({1, 2}, {5, 2}, 1, First, Last);
        case TKind::Group: {
            // The members are collected in a list of their own because GroupFromList takes the
            // whole list it is given; gathered in First/Last, they would pull the records of
            // earlier cases into the group.
            Adresa f = nullptr;
            Adresa l = nullptr;
            TEnPoint::Add({1, 2}, 1, f, l);
            TEnPline::LineAdd({1, 2}, {5, 2}, 1, f, l);
            Adresa g = GroupFromList(false, f, l);
            ListAppend(g, First, Last);
            return g;
        }
        }
        return nullptr;
    }
};

std::string KindName(TKind k) {
    switch (k) {
    case TKind::Point:
        return "point";
    case TKind::Pline:
        return "pline";
    default:
        return "group";
    }
}

struct TBox {
    Osy Min, Max;
};

// The box of the source geometry after the transform, worked out from the two end points
// (1, 2) and (5, 2); a point has only the first.
struct TOpCase {
    std::string Name;
    // The record comes by reference so that a case can put another one in its place, as the nprop
    // scale case does.
    std::function<void(Adresa&, Adresa&, Adresa&)> Op; // record, list first, list last
    TBox Line;
    // Kept apart from Line because a transform can change which end point gives the minimum: the
    // mirror takes (1, 2) to (-1, 2), but the line's minimum becomes (-5, 2).
    Osy Point;
    bool ClearsSelection;
};

TEST_F(EntityOpsTest, EachTransformOnEachKind) {
    const TOpCase cases[] = {
        {"move",
         [](Adresa& a, Adresa&, Adresa&) {
             EntityOps::Move(a, {3, -1});
         },
         {{4, 1}, {8, 1}},
         {4, 1},
         true},
        {"rotate",
         [](Adresa& a, Adresa&, Adresa&) {
             // A quarter turn about the origin takes (x, y) to (-y, x): (1, 2) becomes (-2, 1) and
             // (5, 2) becomes (-2, 5).
             EntityOps::Rotate(a, {0, 0}, HalfPi);
         },
         {{-2, 1}, {-2, 5}},
         {-2, 1},
         true},
        {"scale",
         [](Adresa& a, Adresa&, Adresa&) {
             // Distances from (1, 0) double: (5, 2) lies (4, 2) away from it and lands at (1 + 8,
             // 0 + 4) = (9, 4), while x = 1 stays where it is.
             EntityOps::Scale(a, {1, 0}, 2);
         },
         {{1, 4}, {9, 4}},
         {1, 4},
         true},
        {"mirror",
         [](Adresa& a, Adresa&, Adresa&) {
             EntityOps::Mirror(a, {0, 0}, {0, 1});
         },
         {{-5, 2}, {-1, 2}},
         {-1, 2},
         true},
        {"nprop scale",
         [](Adresa& a, Adresa& f, Adresa& l) {
             // adr starts as the record itself and is read back after the call, so the checks that
             // follow look at the record the scaling reports, whichever that is.
             Adresa adr = a;
             EntityOps::NpropScale(a, {0, 0}, {2, 3}, f, l, false, adr);
             a = adr;
         },
         {{2, 6}, {10, 6}},
         {2, 6},
         true},
    };
    for (TKind k : {TKind::Point, TKind::Pline, TKind::Group}) {
        for (const TOpCase& c : cases) {
            const std::string name = KindName(k) + " " + c.Name;
            Adresa a = Make(k);
            // Set before the operation, otherwise one that never touches the flag would pass the
            // check below.
            a->Flags |= FlagSelected;
            c.Op(a, First, Last);
            EXPECT_EQ(EntityOps::IsSelected(a), !c.ClearsSelection) << name;
            Osy mn, mx;
            ASSERT_TRUE(EntityOps::Envelope(a, mn, mx)) << name;
            // The group shares the line's box, since its point (1, 2) coincides with the line's
            // first end and adds nothing to it.
            const TBox want = k == TKind::Point ? TBox{c.Point, c.Point} : c.Line;
            EXPECT_NEAR(double(mn.x), double(want.Min.x), double(Tol)) << name;
            EXPECT_NEAR(double(mn.y), double(want.Min.y), double(Tol)) << name;
            EXPECT_NEAR(double(mx.x), double(want.Max.x), double(Tol)) << name;
            EXPECT_NEAR(double(mx.y), double(want.Max.y), double(Tol)) << name;
        }
    }
}

TEST_F(EntityOpsTest, CopiesOnEachKind) {
    for (TKind k : {TKind::Point, TKind::Pline, TKind::Group}) {
        const std::string name = KindName(k);
        Adresa a = Make(k);
        a->Flags |= FlagSelected;
        // Both flag fields are set so that the two ways of copying can be told apart: Copy must
        // give SavedFlags 0, CopyIdent must carry the value over.
        a->SavedFlags = FlagSelected;
        Adresa df = nullptr;
        Adresa dl = nullptr;
        // The offset applies to the copy, whose lowest y becomes 2 + 10 = 12. The source stays in
        // its list but loses its selection.
        EntityOps::Copy(a, {0, 10}, df, dl);
        EXPECT_FALSE(EntityOps::IsSelected(a)) << name;
        ASSERT_EQ(ListCount(df), 1) << name;
        EXPECT_EQ(df->Kind, a->Kind);
        EXPECT_FALSE(EntityOps::IsSelected(df)) << name;
        EXPECT_EQ(df->SavedFlags, 0) << name;
        Osy mn, mx;
        ASSERT_TRUE(EntityOps::Envelope(df, mn, mx));
        EXPECT_NEAR(double(mn.y), 12, double(Tol)) << name;
        // CopyIdent takes no offset, so y is 2 again. It appends, which makes dl the record to
        // examine while df is still the first copy.
        EntityOps::CopyIdent(a, df, dl);
        ASSERT_EQ(ListCount(df), 2) << name;
        EXPECT_EQ(dl->SavedFlags, FlagSelected) << name;
        ASSERT_TRUE(EntityOps::Envelope(dl, mn, mx));
        EXPECT_NEAR(double(mn.y), 2, double(Tol)) << name;
        ListFree(df, dl);
    }
}

TEST_F(EntityOpsTest, SelectAndRawSelectOnEachKind) {
    for (TKind k : {TKind::Point, TKind::Pline, TKind::Group}) {
        const std::string name = KindName(k);
        // The box (0, 0)-(6, 3) encloses (1, 2)-(5, 2) completely, so both values of window must
        // give a hit.
        for (bool window : {true, false}) {
            Adresa a = Make(k);
            EXPECT_TRUE(EntityOps::RawSelect(a, {0, 0}, {6, 3}, window)) << name;
            EXPECT_FALSE(EntityOps::IsSelected(a)) << name << ": RawSelect changes nothing";
            EXPECT_TRUE(EntityOps::Select(a, {0, 0}, {6, 3}, window)) << name;
            // Repeating the hit must answer false, so the result of Select does not simply mean
            // that the record lies in the box.
            EXPECT_FALSE(EntityOps::Select(a, {0, 0}, {6, 3}, window)) << name;
            EXPECT_FALSE(EntityOps::Select(a, {10, 10}, {20, 20}, window)) << name << " miss";
        }
        Adresa hidden = Make(k);
        // Selected beforehand, so that a state kept on a hidden layer can be told from one that
        // Select cleared.
        hidden->Flags |= FlagSelected;
        Glob.TabLayer[1].Show = false;
        // A group has no layer of its own: it answers its kept state.
        EXPECT_EQ(EntityOps::Select(hidden, {0, 0}, {6, 3}, false), k == TKind::Group)
            << name << " hidden";
        EXPECT_TRUE(EntityOps::IsSelected(hidden)) << name;
        Canv.Clear();
        EntityOps::Draw(hidden, Canv);
        EXPECT_TRUE(Canv.Drawn.empty()) << name << " hidden: not drawn";
        // Shown again for the next kind in the loop, whose first selections need layer 1 visible.
        Glob.TabLayer[1].Show = true;
    }
}

// Of these raw transforms the move alone keeps the flag. They take no canvas: what they draw turns
// up on Form, which is emptied for each case so that primitives of the previous case cannot
// satisfy the check.
TEST_F(EntityOpsTest, RawTransformsKeepOrClearTheSelection) {
    struct TCase {
        std::string Name;
        std::function<void(Adresa)> Op;
        bool Stays;
    };
    const TCase cases[] = {
        {"raw move",
         [](Adresa a) {
             EntityOps::RawMove(a, {1, 1});
         },
         true},
        {"raw rotate",
         [](Adresa a) {
             EntityOps::RawRotate(a, {0, 0}, 0.1L);
         },
         false},
        {"raw mirror",
         [](Adresa a) {
             EntityOps::RawMirror(a, {0, 9}, {1, 9});
         },
         false},
        {"raw scale",
         [](Adresa a) {
             EntityOps::RawScale(a, {0, 0}, 1.5L);
         },
         false},
    };
    for (TKind k : {TKind::Point, TKind::Pline}) {
        for (const TCase& c : cases) {
            Form.Clear();
            Adresa a = Make(k);
            a->Flags |= FlagSelected;
            c.Op(a);
            EXPECT_EQ(EntityOps::IsSelected(a), c.Stays) << KindName(k) << " " << c.Name;
            EXPECT_FALSE(Form.Drawn.empty()) << KindName(k) << " " << c.Name << " draws";
        }
    }
}

TEST_F(EntityOpsTest, UnknownKindIsLeftAlone) {
    Adresa a = EntNewPlaceholder();
    ListAppend(a, First, Last);
    EntityOps::Draw(a, Canv);
    EntityOps::RawDraw(a, Canv);
    EntityOps::Move(a, {1, 1});
    EntityOps::Rotate(a, {0, 0}, 1);
    Adresa df = nullptr;
    Adresa dl = nullptr;
    EntityOps::Copy(a, {1, 1}, df, dl);
    EntityOps::CopyIdent(a, df, dl);
    EXPECT_EQ(df, nullptr);
    EXPECT_FALSE(EntityOps::Select(a, {-1e9L, -1e9L}, {1e9L, 1e9L}, false));
    EXPECT_FALSE(EntityOps::RawSelect(a, {-1e9L, -1e9L}, {1e9L, 1e9L}, false));
    // Recognisable start values: an Envelope that answers false has to leave mn as it was.
    Osy mn{7, 7};
    Osy mx{8, 8};
    EXPECT_FALSE(EntityOps::Envelope(a, mn, mx));
    EXPECT_EQ(mn, (Osy{7, 7}));
    EXPECT_TRUE(Canv.Drawn.empty());
    EXPECT_TRUE(Form.Drawn.empty());
}

// The drawing rules on a polyline: the line (10, 20)-(40, 20), pixels (20, 160)-(80, 160).
struct TRuleCase {
    std::string Name;
    TView View;
    bool Selected;
    // The style expected without selection; a selected record is compared with Glob.SelObjWidth,
    // SelObjColor and SelObjOpac instead.
    int PenWidth;
    int PenColor;
    float Opacity;
    // Stands for the arrowhead too: with it the line yields three strokes, its own and two for the
    // head, instead of one.
    bool StartDot;
};

class DrawRulesTest : public EntityOpsTest {
protected:
    void SetUp() override {
        EntityOpsTest::SetUp();
        // Tool width 2.15 mm: 4.3 pixels, pen Trunc + 1 = 5; lower diameter 2.7 pixels, pen 3.
        UseConeToolOnLayer1();
        Glob.Direct[2] = {true, 0x00AA00}; // open
        Glob.Sort.PlineColor = 0xBB0000;
        // The order view draws this layer alone, so a line on layer 2 leaves no primitives there.
        Glob.LayerDraw = 1;
    }
    Adresa Line(std::uint8_t layer = 1) {
        return TEnPline::LineAdd({10, 20}, {40, 20}, layer, First, Last);
    }
};

TEST_F(DrawRulesTest, PenOfEachDisplayMode) {
    const TRuleCase cases[] = {
        {"layer", vLayer, false, 1, LayerColor(1), 1.0f, false},
        {"tool up", vToolUp, false, 5, LayerColor(1), 1.0f, false},
        {"tool down", vToolDn, false, 3, LayerColor(1), 1.0f, false},
        {"direction", vDir, false, 1, 0x00AA00, 1.0f, true},
        {"order", vSort, false, 1, 0xBB0000, 1.0f, true},
    };
    for (const TRuleCase& c : cases) {
        for (bool selected : {false, true}) {
            const std::string name = c.Name + (selected ? " selected" : "");
            Glob.View = c.View;
            Canv.Clear();
            Adresa a = Line();
            if (selected) {
                a->Flags |= FlagSelected;
            }
            EntityOps::Draw(a, Canv);
            const auto strokes = Canv.Strokes();
            ASSERT_FALSE(strokes.empty()) << name;
            const auto& s = strokes[0];
            EXPECT_EQ(s.From, (TPoint{20, 160})) << name;
            EXPECT_EQ(s.To, (TPoint{80, 160})) << name;
            EXPECT_EQ(s.State.PenWidth, selected ? Glob.SelObjWidth : c.PenWidth) << name;
            EXPECT_EQ(s.State.PenColor, selected ? Glob.SelObjColor : c.PenColor) << name;
            EXPECT_FLOAT_EQ(s.State.Opacity, selected ? Glob.SelObjOpac : c.Opacity) << name;
            // The 60 pixel piece gets an arrowhead of two strokes in the direction modes.
            EXPECT_EQ(strokes.size(), c.StartDot ? 3u : 1u) << name;
            const auto dots = OfKind(Canv, PrimitiveKind::Ellipse);
            ASSERT_EQ(dots.size(), c.StartDot ? 1u : 0u) << name;
            if (c.StartDot) {
                // The dot's box reaches from 2 pixels before the start pixel (20, 160) to 3 pixels
                // after it, on both axes.
                EXPECT_EQ(dots[0].Points[0], (TPoint{18, 158})) << name;
                EXPECT_EQ(dots[0].Points[1], (TPoint{23, 163})) << name;
                // The dot keeps the colour of the display mode even when the record is selected
                // and its strokes take the selection colour.
                EXPECT_EQ(dots[0].State.BrushColor, c.PenColor) << name;
                // Draw changes the brush for the dot and has to put the background colour back, or
                // later fills on the same canvas would take the dot's colour.
                EXPECT_EQ(Canv.State.BrushColor, Glob.BackColor) << name;
            }
            EXPECT_EQ(TMainVars.LastPos, (Osy{40, 20})) << name;
        }
    }
}

TEST_F(DrawRulesTest, ShortPiecesGetNoArrowhead) {
    Glob.View = vDir;
    // At 2 pixels per unit the piece of 4 units is exactly 8 pixels long, which pins the
    // comparison as strict.
    EntityOps::Draw(TEnPline::LineAdd({10, 20}, {14, 20}, 1, First, Last), Canv);
    EXPECT_EQ(Canv.Strokes().size(), 1u) << "8 pixels is not more than 8";
}

TEST_F(DrawRulesTest, HiddenDirectionEntryDrawsInColourZero) {
    Glob.View = vDir;
    Glob.Direct[2].Show = false;
    EntityOps::Draw(Line(), Canv);
    const auto strokes = Canv.Strokes();
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes[0].State.PenColor, 0);
}

TEST_F(DrawRulesTest, OrderViewDrawsOnlyTheActiveLayerWithRapidsAndNumbers) {
    Glob.View = vSort;
    // Without arrowheads just the rapid line and the piece itself remain, which gives the count of
    // two below.
    Glob.Arrow = false;
    Glob.Sort.Prejezdy = true;
    Glob.Sort.Cisla = true;
    Glob.Sort.Index = 12;
    EntityOps::Draw(Line(2), Canv);
    EXPECT_TRUE(Canv.Drawn.empty()) << "another layer";
    // The rapid line starts at LastPos, so this has to be set right before the second Draw: (0,
    // 20) is pixel (0, 160), and the line's own start is (20, 160).
    TMainVars.LastPos = {0, 20};
    EntityOps::Draw(Line(), Canv);
    const auto strokes = Canv.Strokes();
    ASSERT_EQ(strokes.size(), 2u);
    ExpectRapid(strokes[0], {0, 160}, {20, 160});
    EXPECT_EQ(strokes[1].State.PenWidth, 1);
    // Centred on the first segment's midpoint (25, 20), pixel (50, 160).
    ExpectOrderNumber(Canv, 50 - Canv.TextExtent("12").X / 2 - 2, 160, "12", 0xBB0000);
}

TEST_F(DrawRulesTest, RawDrawUsesThePreviousSelectionStyleInEveryMode) {
    for (TView v : {vLayer, vToolUp, vToolDn, vDir, vSort}) {
        for (bool selected : {false, true}) {
            Glob.View = v;
            Glob.Sort.Prejezdy = true;
            Canv.Clear();
            // Distinct pen and brush values that must come through unchanged, because RawDraw
            // takes colour and width from the canvas and the opacity from Glob.PrevObjOpac.
            Canv.State.PenColor = 0x123456;
            Canv.State.PenWidth = 2;
            Canv.State.BrushColor = 0x654321;
            TMainVars.LastPos = {0, 0};
            Adresa a = Line();
            if (selected) {
                a->Flags |= FlagSelected;
            }
            EntityOps::RawDraw(a, Canv);
            const auto strokes = Canv.Strokes();
            ASSERT_FALSE(strokes.empty()) << int(v);
            EXPECT_EQ(strokes[0].From, (TPoint{20, 160})) << int(v) << ": no rapid line";
            for (const auto& s : strokes) {
                EXPECT_EQ(s.State.PenColor, 0x123456) << int(v);
                EXPECT_EQ(s.State.PenWidth, 2) << int(v);
                EXPECT_FLOAT_EQ(s.State.Opacity, Glob.PrevObjOpac) << int(v);
            }
            for (const Primitive& d : OfKind(Canv, PrimitiveKind::Ellipse)) {
                EXPECT_EQ(d.State.BrushColor, 0x654321) << "start dot in the current brush";
            }
        }
    }
}

TEST_F(DrawRulesTest, WidthRuleOfTheFamily) {
    Glob.BoduNaMm = 2;
    EXPECT_EQ(EntityStyle::PenPixels(0), 1);
    EXPECT_EQ(EntityStyle::PenPixels(1.35L), 3) << "2.7 pixels";
    EXPECT_EQ(EntityStyle::PenPixels(2), 5) << "4 pixels, truncated plus one";
    Glob.View = vToolUp;
    EXPECT_NEAR(double(EntityStyle::ToolWidth(1)), 2.15, 1e-12);
    EXPECT_EQ(EntityStyle::ToolWidth(65), 0) << "not a tool layer";
    // The passes stay cleared for the rest of the test. The lower width is still 1.35 afterwards,
    // so it does not depend on them as the upper one does.
    ClearPasses(Glob.Tool[1].Pruchod);
    EXPECT_EQ(EntityStyle::ToolWidth(1), 0) << "no pass: the tool gives no radius";
    Glob.View = vToolDn;
    EXPECT_NEAR(double(EntityStyle::ToolWidth(1)), 1.35, 1e-12);
    Glob.View = vDir;
    EXPECT_EQ(EntityStyle::ToolWidth(1), 0);
}

} // namespace
