/*
 * Checks 3-D chains, which are polylines with a height at each point, through conversion to 2-D,
 * length, transforms, winding, step-by-step building, selection and drawing. Tests build a chain
 * from plain points, append it to the fixture's entity list and then apply TEnSpace operations to
 * the record in place or take a new record from them. Much of the behaviour works on the XY
 * projection, so many cases differ only in Z to show where height counts. Drawing goes to a
 * recording view whose primitives are inspected, and it depends on the global view mode, direction
 * and tool settings made before the call.
 */
#include "PlineTestShapes.h"
#include "mainwin/FormState.h"
#include "model/Entity.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"
#include "tools/ToolRec.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr Extended Tol = 1e-9L;

// Each vertex holds the end point of its segment and the angle of the arc leading to it, with 0
// for a straight line. The start has no angle, so n points need n - 1 vertices.
struct Chain {
    Osy3D start;
    std::vector<TVertex3D> v;
};

// Needs at least one point, since the first becomes the start; a single point gives a chain
// without vertices.
Chain Straight3D(const std::vector<Osy3D>& pts) {
    Chain c{pts.front(), {}};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        c.v.push_back({0, pts[i]});
    }
    return c;
}

// Four quarter arcs of radius R about the origin at height z, counter-clockwise.
Chain Circle3D(Extended R, Extended z) {
    return {{R, 0, z},
            {{HalfPi, {0, R, z}}, {HalfPi, {-R, 0, z}}, {HalfPi, {0, -R, z}}, {HalfPi, {R, 0, z}}}};
}

class SpaceTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        ShowWorld(100, 100, 10);
        Glob.Arrow = false;
    }

    // Layer 1 is the default that the layer and tool settings in later tests refer to. The list
    // takes over the record, so callers do not free the returned pointer.
    Adresa Make(const Chain& c, std::uint8_t layer = 1) {
        Adresa a = EntNewSpace(layer, c.start, c.v);
        ListAppend(a, First, Last);
        return a;
    }

    // Takes a record made by a conversion into the test's list, so it is freed.
    Adresa Own(Adresa a) {
        ListAppend(a, First, Last);
        return a;
    }
};

std::vector<Osy> PointsOf(Adresa a) {
    // A point record has no start or vertices, so it must be told apart first. Anything else is
    // read as a 2-D polyline.
    if (a->Kind == ekPoint) {
        return {AsPoint(a)->P};
    }
    std::vector<Osy> pts{AsPline(a)->Start};
    for (const TVertex& v : AsPline(a)->V) {
        pts.push_back(v.P);
    }
    return pts;
}

TEST_F(SpaceTest, ConversionsAndLength) {
    // The only2D points remain when segments that change height are dropped; the to2D points
    // project the whole chain, and a plunge adds no second point at the same XY.
    struct Case {
        const char* name;
        Chain chain;
        std::vector<Osy> only2D;
        std::vector<Osy> to2D;
        Extended length;
    };
    // The lengths are sums of 3-D distances: the plunge case gives 10 + 2 + 10 = 22, and the ramp
    // gives 10 + sqrt(5² + 2²) + 5. The descending half circle counts as sqrt(10² + 1²).
    const std::vector<Case> cases = {
        {"plunge",
         Straight3D({{0, 0, 0}, {10, 0, 0}, {10, 0, -2}, {20, 0, -2}}),
         {{0, 0}, {10, 0}, {20, 0}},
         {{0, 0}, {10, 0}, {20, 0}},
         22},
        // Regression: the length took the 2-D chain of the horizontal segments, which spans
        // the ramp's XY travel once more, and gave 20 + sqrt(29) for a path of 15 + sqrt(29).
        {"ramp",
         Straight3D({{0, 0, 0}, {10, 0, 0}, {15, 0, -2}, {20, 0, -2}}),
         {{0, 0}, {10, 0}, {20, 0}},
         {{0, 0}, {10, 0}, {15, 0}, {20, 0}},
         15 + std::sqrt(29.0L)},
        {"flat half circle",
         Chain{{5, 0, 1}, {{Pi, {-5, 0, 1}}}},
         {{5, 0}, {-5, 0}},
         {{5, 0}, {-5, 0}},
         5 * Pi},
        {"plunge only", Straight3D({{3, 4, 0}, {3, 4, -5}}), {{3, 4}}, {{3, 4}}, 5},
        // An inclined arc counts as its straight 3-D distance.
        {"descending half circle",
         Chain{{5, 0, 0}, {{Pi, {-5, 0, -1}}}},
         {{5, 0}},
         {{5, 0}, {-5, 0}},
         std::sqrt(101.0L)},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.chain);
        EXPECT_NEAR(double(TEnSpace::Length(a)), double(c.length), 1e-12) << c.name;
        Adresa flat = Own(TEnSpace::Only2D(a));
        Adresa all = Own(TEnSpace::To2D(a));
        EXPECT_EQ(PointsOf(flat), c.only2D) << c.name;
        EXPECT_EQ(PointsOf(all), c.to2D) << c.name;
        // A conversion left with one point yields a point record, not a polyline without segments.
        // This happens for the lone plunge and when the only segment is an inclined arc.
        EXPECT_EQ(flat->Kind, c.only2D.size() == 1 ? ekPoint : ekPline) << c.name;
        EXPECT_EQ(flat->Layer, a->Layer) << c.name;
        // The chain itself is untouched, Z included.
        EXPECT_EQ(AsSpace(a)->V, c.chain.v) << c.name;
    }
}

TEST_F(SpaceTest, TransformsWorkInXYAndKeepZ) {
    const Chain c = Straight3D({{1, 2, 0}, {10, 2, -1}, {10, 8, -3}});
    Adresa a = Make(c);
    TEnSpace::Scale(a, {0, 0}, 2);
    // A reference to the live record, so the checks below see each later transform.
    const TSpaceRec& s = *AsSpace(a);
    EXPECT_EQ(s.Start, (Osy3D{2, 4, 0}));
    EXPECT_EQ(s.V[0].P, (Osy3D{20, 4, -1}));
    EXPECT_EQ(s.V[1].P, (Osy3D{20, 16, -3}));
    TEnSpace::Scale(a, {0, 0}, 0.5L);

    // Each transform is followed by its inverse, and a mirror is its own inverse, so the chain
    // must come back to c within rounding.
    TEnSpace::Move(a, {3, -4});
    TEnSpace::Move(a, {-3, 4});
    TEnSpace::Rotate(a, {5, 5}, 1.1L);
    // Checked between the two rotations, because a change of height that the second one undid
    // would not show at the end.
    EXPECT_EQ(s.V[1].P.z, -3);
    TEnSpace::Rotate(a, {5, 5}, -1.1L);
    TEnSpace::Mirror(a, {0, 0}, {3, 7});
    TEnSpace::Mirror(a, {0, 0}, {3, 7});
    for (std::size_t k = 0; k < c.v.size(); ++k) {
        EXPECT_NEAR(double(s.V[k].P.x), double(c.v[k].P.x), 1e-12) << k;
        EXPECT_NEAR(double(s.V[k].P.y), double(c.v[k].P.y), 1e-12) << k;
        EXPECT_EQ(s.V[k].P.z, c.v[k].P.z) << k;
    }
}

TEST_F(SpaceTest, OpenPlineMeasuresTheGapIn3D) {
    struct Case {
        const char* name;
        Extended lift;
        bool open;
    };
    // The last point has the XY of the start in both cases, so the height alone decides. The limit
    // for a closed chain lies between these two gaps.
    const std::vector<Case> cases = {
        {"0.005 above the start", 0.005L, false},
        {"0.02 above the start", 0.02L, true},
    };
    for (const Case& c : cases) {
        Adresa a = Make(Straight3D({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, c.lift}}));
        EXPECT_EQ(TEnSpace::OpenPline(a), c.open) << c.name;
        EXPECT_EQ((AsSpace(a)->DirFlags & DirClosed) == 0, c.open) << c.name;
    }
}

TEST_F(SpaceTest, FindDirWindsTheHorizontalProjection) {
    struct Case {
        const char* name;
        Chain chain;
        std::uint8_t before;
        bool clockwise;
        std::uint8_t after;
    };
    // The returned value and the stored bit can differ: an open chain returns false, yet a
    // clockwise bit set before stays in its flags.
    const std::vector<Case> cases = {
        {"counter-clockwise square",
         Straight3D({{0, 0, -1}, {10, 0, -1}, {10, 10, -1}, {0, 10, -1}, {0, 0, -1}}), 0, false,
         DirClosed},
        {"clockwise square",
         Straight3D({{0, 0, -1}, {0, 10, -1}, {10, 10, -1}, {10, 0, -1}, {0, 0, -1}}), 0, true,
         DirClosed | DirClockwise},
        {"open, its clockwise bit kept", Straight3D({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}),
         DirClockwise, false, DirClockwise},
        {"circle", Circle3D(5, -2), 0, false, DirClosed},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.chain);
        // Overwrites the flags left by creation, so the result shows what FindDir sets and what it
        // leaves alone.
        AsSpace(a)->DirFlags = c.before;
        EXPECT_EQ(TEnSpace::FindDir(a), c.clockwise) << c.name;
        EXPECT_EQ(AsSpace(a)->DirFlags, c.after) << c.name;
    }
}

TEST_F(SpaceTest, ChangeDirTwiceRestoresAndMirrorFlipsTheWinding) {
    const Chain square = Straight3D({{0, 0, 0}, {10, 0, -1}, {10, 10, -1}, {0, 10, -1}, {0, 0, 0}});
    Adresa a = Make(square);
    TEnSpace::FindDir(a);
    // This must be a copy, because ChangeDir alters the record in place.
    const TSpaceRec orig = *AsSpace(a);
    TEnSpace::ChangeDir(a);
    EXPECT_EQ(AsSpace(a)->Start, (Osy3D{0, 0, 0}));
    // The reversed chain leaves the same start towards the former last corner but one, with that
    // corner's height.
    EXPECT_EQ(AsSpace(a)->V[0].P, (Osy3D{0, 10, -1}));
    EXPECT_EQ(AsSpace(a)->DirFlags, DirClosed | DirClockwise);
    TEnSpace::ChangeDir(a);
    EXPECT_EQ(AsSpace(a)->Start, orig.Start);
    EXPECT_EQ(AsSpace(a)->V, orig.V);
    EXPECT_EQ(AsSpace(a)->DirFlags, orig.DirFlags);

    // Regression: the mirror kept the body flags, so the mirrored counter-clockwise chain
    // still claimed to turn counter-clockwise.
    a = Make(Straight3D({{0, 0, -1}, {10, 0, -1}, {10, 10, -1}, {0, 10, -1}, {0, 0, -1}}));
    // Gives the chain its closed flag and winding before the mirror, which has to turn the winding
    // over.
    TEnSpace::FindDir(a);
    EXPECT_EQ(AsSpace(a)->DirFlags, DirClosed);
    TEnSpace::Mirror(a, {0, 0}, {0, 1});
    const std::uint8_t mirrored = AsSpace(a)->DirFlags;
    EXPECT_EQ(mirrored, DirClosed | DirClockwise);
    // Works the winding out again from the mirrored points; it must agree with the flags the
    // mirror left.
    TEnSpace::FindDir(a);
    EXPECT_EQ(AsSpace(a)->DirFlags, mirrored);

    // An open chain has no winding to turn over, so its flags must stay 0.
    Adresa open = Make(Straight3D({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    TEnSpace::Mirror(open, {0, 0}, {0, 1});
    EXPECT_EQ(AsSpace(open)->DirFlags, 0);
}

TEST_F(SpaceTest, NpropScaleOfACircleGivesArcsOnTheEllipseAtTheirHeight) {
    Adresa c = Make(Circle3D(10, -1));
    TEnSpace::FindDir(c);
    // Selected on purpose, to show that the new record does not inherit the selection.
    c->Flags |= FlagSelected;
    Adresa adr = nullptr;
    // Unequal factors turn the circle of radius 10 into an ellipse with half-axes 20 and 10. The
    // new record comes back through the last argument.
    TEnSpace::NpropScale(c, {0, 0}, {2, 1}, First, Last, adr);
    ASSERT_NE(adr, nullptr);
    EXPECT_EQ(adr->Flags & FlagSelected, 0);
    const TSpaceRec& s = *AsSpace(adr);
    // Four quarter arcs give 16 arcs, four for each quarter on average.
    ASSERT_EQ(s.V.size(), 16u);
    EXPECT_EQ(s.DirFlags, DirClosed);
    for (const TVertex3D& v : s.V) {
        // Dividing by the half-axes maps the ellipse back to the unit circle, so each vertex must
        // lie at distance 1.
        EXPECT_NEAR(std::hypot(double(v.P.x / 20), double(v.P.y / 10)), 1, 1e-12);
        EXPECT_EQ(v.P.z, -1);
        // Positive angles turn counter-clockwise, in line with the clockwise bit being clear.
        EXPECT_GT(v.Angle, 0);
    }
    EXPECT_FALSE(View.Drawn.empty()); // the new record is drawn at once
}

TEST_F(SpaceTest, BuilderMakesPointsAndChains) {
    // Before SpaceBegin there is no chain to extend or finish, so the vertex is refused and the
    // end gives null.
    EXPECT_FALSE(SpaceAddVertex({1, 1, 1}, 0, 0));
    EXPECT_EQ(SpaceEnd(1, First, Last), nullptr);

    SpaceBegin({3, 4, -2});
    // Ending without any vertex makes a 2-D point, and the height -2 is dropped.
    Adresa p = SpaceEnd(6, First, Last);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, ekPoint);
    EXPECT_EQ(AsPoint(p)->P, (Osy{3, 4}));
    EXPECT_EQ(p->Layer, 6);

    SpaceBegin({0, 0, 0});
    EXPECT_FALSE(SpaceAddVertex({0, 0, 0.05L}, 0.1L, 0)); // within the tolerance in 3-D
    EXPECT_TRUE(SpaceAddVertex({0, 0, 0.2L}, 0.1L, 0));   // same XY, but apart in Z
    EXPECT_TRUE(SpaceAddVertex({10, 0, 0.2L}, 0.1L, 0));
    EXPECT_TRUE(SpaceAddVertex({10, 10, 0.2L}, 0.1L, 0));
    EXPECT_TRUE(SpaceAddVertex({0, 0, 0}, 0.1L, 0));
    Adresa s = SpaceEnd(2, First, Last);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Kind, ekSpace);
    // Five vertices were offered, but the one within the tolerance was refused and is not stored.
    EXPECT_EQ(AsSpace(s)->V.size(), 4u);
    EXPECT_EQ(AsSpace(s)->DirFlags, DirClosed); // direction found on the way out
    // One point and one chain; the calls that returned null or false added nothing to the list.
    EXPECT_EQ(ListCount(First), 2);
    EXPECT_FALSE(SpaceAddVertex({5, 5, 5}, 0, 0)); // the buffer is idle again
}

TEST_F(SpaceTest, SelectionAndEnvelopeUseTheXYProjection) {
    // The last segment is a clockwise half circle of radius 5 about (25, 10). It starts at the
    // left end, so it bulges upwards and its top is at y = 10 + 5 = 15.
    Adresa chain =
        Make(Chain{{10, 10, 0}, {{0, {20, 10, 0}}, {0, {20, 10, -3}}, {-Pi, {30, 10, -3}}}});
    Osy lo, hi;
    TEnSpace::Envelope(chain, lo, hi);
    EXPECT_EQ(lo, (Osy{10, 10}));
    EXPECT_NEAR(double(hi.x), 30, double(Tol));
    EXPECT_NEAR(double(hi.y), 15, double(Tol));
    EXPECT_TRUE(TEnSpace::RawSelect(chain, {5, 5}, {35, 20}, true));
    // With the last argument true the whole chain must fit in the window. Both ends of the arc do,
    // but its top at 15 is above 14.
    EXPECT_FALSE(TEnSpace::RawSelect(chain, {5, 5}, {35, 14}, true));
    // With false, touching is enough. No vertex lies in this window, only the top part of the arc.
    EXPECT_TRUE(TEnSpace::RawSelect(chain, {25, 12}, {27, 20}, false));

    // A plunge alone has no length in XY but stands at its point.
    Adresa plunge = Make(Straight3D({{3, 4, 0}, {3, 4, -5}}));
    EXPECT_TRUE(TEnSpace::RawSelect(plunge, {0, 0}, {10, 10}, true));
    EXPECT_FALSE(TEnSpace::RawSelect(plunge, {50, 50}, {60, 60}, true));
    EXPECT_FALSE(TEnSpace::RawSelect(plunge, {50, 50}, {60, 60}, false));

    // Select goes further than answering: it marks the record and draws it.
    EXPECT_TRUE(TEnSpace::Select(chain, {5, 5}, {35, 20}, true));
    EXPECT_NE(chain->Flags & FlagSelected, 0);
    EXPECT_FALSE(View.Drawn.empty());
    // The chain is on layer 1, so hiding that layer makes the window that just worked find
    // nothing.
    Glob.TabLayer[1].Show = false;
    EXPECT_FALSE(TEnSpace::Select(chain, {5, 5}, {35, 20}, true));
}

TEST_F(SpaceTest, RawTransformsKeepOrClearTheSelection) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*apply)(Adresa);
        bool staysSelected;
    };
    const std::vector<Case> cases = {
        {"RawMove",
         [](Adresa a) {
             TEnSpace::RawMove(a, {1, 1});
         },
         true},
        {"RawRotate",
         [](Adresa a) {
             TEnSpace::RawRotate(a, {0, 0}, 0.2L);
         },
         true},
        {"RawMirror",
         [](Adresa a) {
             TEnSpace::RawMirror(a, {0, 0}, {1, 1});
         },
         true},
        {"RawScale",
         [](Adresa a) {
             TEnSpace::RawScale(a, {0, 0}, 1.1L);
         },
         false},
        {"Rotate",
         [](Adresa a) {
             TEnSpace::Rotate(a, {0, 0}, 0.2L);
         },
         false},
    };
    for (const Case& c : cases) {
        Adresa a = Make(Straight3D({{20, 20, 0}, {40, 20, 0}}));
        // Set directly on the record, so the outcome depends only on the transform that follows.
        a->Flags |= FlagSelected;
        c.apply(a);
        EXPECT_EQ((a->Flags & FlagSelected) != 0, c.staysSelected) << c.name;
    }
}

// A cut at 10..30 mm, a plunge at x = 30, a cut to x = 50 and a retract to height 0 at x = 70,
// all along y = 10 on tool layer 1.
class SpaceDrawTest : public SpaceTest {
protected:
    Adresa Path = nullptr;

    void SetUp() override {
        SpaceTest::SetUp();
        Path =
            Make(Straight3D({{10, 10, 0}, {30, 10, 0}, {30, 10, -2}, {50, 10, -2}, {70, 10, 0}}));
    }

    // Strokes whose end lies on the pixel of world x = X (y = 10).
    std::size_t StrokesEndingAt(Extended X) const {
        std::size_t n = 0;
        for (const auto& s : View.Strokes()) {
            // The world is 100 mm high at 10 pixels per mm with y upwards, so y = 10 falls on row
            // (100 - 10) x 10 = 900.
            n += s.To == (TPoint{int(X * 10), 900}) ? 1 : 0;
        }
        return n;
    }

    // Keeps the drawing order, so dot i is found at index i - 1.
    std::vector<Primitive> Ellipses() const {
        std::vector<Primitive> out;
        for (const Primitive& p : View.Drawn) {
            if (p.Kind == PrimitiveKind::Ellipse) {
                out.push_back(p);
            }
        }
        return out;
    }
};

TEST_F(SpaceDrawTest, LayerViewDrawsEveryMoveAsALine) {
    TEnSpace::Draw(Path, View);
    EXPECT_EQ(StrokesEndingAt(30), 2u); // the cut, and the plunge drawn where it stands
    EXPECT_EQ(StrokesEndingAt(50), 1u);
    EXPECT_EQ(StrokesEndingAt(70), 1u); // the retract
    EXPECT_TRUE(Ellipses().empty());
    // Drawing leaves the last position at the XY of the chain's end.
    EXPECT_EQ(TMainVars.LastPos, (Osy{70, 10}));
}

TEST_F(SpaceDrawTest, LowerToolViewLeavesOutMovesThatAreNotHorizontal) {
    Glob.View = vToolDn;
    TEnSpace::Draw(Path, View);
    // Only the cut ends here now; the plunge at the same pixel is left out, as is the retract to
    // 70.
    EXPECT_EQ(StrokesEndingAt(30), 1u);
    EXPECT_EQ(StrokesEndingAt(50), 1u);
    EXPECT_EQ(StrokesEndingAt(70), 0u);
    EXPECT_TRUE(Ellipses().empty());
}

TEST_F(SpaceDrawTest, UpperToolViewShowsARetractToHeightZeroAsGrowingDiscs) {
    Glob.View = vToolUp;
    // The diameter the discs reach at height 0, at the end of the retract.
    Glob.Tool[1].SpodniPrumer = 5;
    // No pass in use: the tool gives no width, W = 0, and the discs grow from nothing.
    for (int i = 1; i <= ToolPassCount; ++i) {
        Glob.Tool[1].Pruchod[i].Hloubka = -1;
    }
    // Confirms the premise of the numbers below before anything is drawn: a nonzero width would
    // change each diameter except the last.
    ASSERT_EQ(EntityStyle::ToolWidth(1), 0);
    TEnSpace::Draw(Path, View);
    EXPECT_EQ(StrokesEndingAt(70), 0u);
    const std::vector<Primitive> dots = Ellipses();
    ASSERT_EQ(dots.size(), 10u);
    for (int i = 1; i <= 10; ++i) {
        const Primitive& d = dots[static_cast<std::size_t>(i - 1)];
        // Dot i at 2 i mm along the retract; its diameter D = 5 + (0 - 5)(10 - i)/10 = i/2 mm
        // at 10 px/mm, drawn with a pen of Trunc(D x 10 - 1) pixels.
        const int x = (50 + 2 * i) * 10;
        // For i = 4 the dot stands at x = 50 + 8 = 58 mm, pixel 580. Its diameter is 2 mm, or 20
        // pixels, so the pen is 19 wide.
        EXPECT_EQ(d.Points[0], (TPoint{x, 900})) << i;
        // The ellipse itself spans one pixel; the wide pen makes the visible disc.
        EXPECT_EQ(d.Points[1], (TPoint{x + 1, 901})) << i;
        EXPECT_EQ(d.State.PenWidth, 5 * i - 1) << i;
        EXPECT_FLOAT_EQ(d.State.Opacity, 1.0f) << i;
    }
    EXPECT_EQ(View.State.PenWidth, 1); // restored after the dots
}

TEST_F(SpaceDrawTest, DirectionViewWithTheEntryHiddenDrawsNothing) {
    Glob.View = vDir;
    Glob.Direct[2] = {false, 0x00FF00}; // entry 3: open
    // A marker value: if the hidden entry still moved the last position, the comparison below
    // would show it.
    TMainVars.LastPos = {1, 2};
    TEnSpace::Draw(Path, View);
    EXPECT_TRUE(View.Drawn.empty());
    EXPECT_EQ(TMainVars.LastPos, (Osy{1, 2}));

    Glob.Direct[2].Show = true;
    TEnSpace::Draw(Path, View);
    // Without this check the loop would pass even when nothing was drawn.
    ASSERT_FALSE(View.Strokes().empty());
    for (const auto& s : View.Strokes()) {
        EXPECT_EQ(s.State.PenColor, 0x00FF00);
    }
}

} // namespace
