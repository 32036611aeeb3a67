/*
 * Checks how polylines are built, measured, transformed, split, joined and copied, against values
 * worked out by hand. Shapes() supplies a common table of outlines with their measures, which some
 * tests run through and others index into. The tests put their polylines into the fixture's list,
 * call TEnPline on them and then compare the record, the list or the canvas. Where a call changes
 * or replaces a polyline, its old record or length is copied beforehand.
 */
#include "PlineTestShapes.h"
#include "mainwin/FormState.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/SegIndex.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr Extended Tol = 1e-9L;

struct Box {
    Osy min;
    Osy max;
};

class PlineEntityTest : public ListTest {
protected:
    Adresa Make(const Shape& s, std::uint8_t layer = 1) { return MakePline(s, First, Last, layer); }
};

void ExpectSamePoint(const Osy& a, const Osy& b, Extended tol, const std::string& what) {
    // EXPECT_NEAR works on doubles, so the Extended values are narrowed first. The tightest
    // tolerance passed in, 1e-12, is still far above the spacing of doubles near 10, which is
    // about 2e-15.
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), static_cast<double>(tol))
        << what;
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), static_cast<double>(tol))
        << what;
}

// The expected side is a plain record because the entity is changed in place, so its former state
// has to be a copy. The size check comes first: on a mismatch it leaves this helper before the
// loop could index past the shorter vertex list, though the calling test goes on.
void ExpectSameGeometry(Adresa a, const TPlineRec& b, Extended tol, const std::string& what) {
    const TPlineRec& p = *AsPline(a);
    ASSERT_EQ(p.V.size(), b.V.size()) << what;
    ExpectSamePoint(p.Start, b.Start, tol, what + ", start");
    for (std::size_t k = 0; k < p.V.size(); ++k) {
        ExpectSamePoint(p.V[k].P, b.V[k].P, tol, what + ", vertex " + std::to_string(k));
        EXPECT_NEAR(static_cast<double>(p.V[k].Angle), static_cast<double>(b.V[k].Angle),
                    static_cast<double>(tol))
            << what << ", angle " << k;
    }
}

// The shapes every transform is checked on, with their hand-worked measures.
struct NamedShape {
    const char* name;
    Shape shape;
    // Direction state: 0 is open, 1 counter-clockwise and 3 clockwise. The mark for self-crossing
    // outlines, 2, does not occur in this table.
    std::uint8_t state;
    // Signed: positive for counter-clockwise, negative for clockwise. An open polyline counts as
    // if a straight line closed it, so the clockwise half circle of radius 5 gives -(25 pi) / 2 =
    // -12.5 pi.
    Extended area;
    Extended length;
    Box envelope;
};

// The order matters: the construction test takes entries 0 to 4 by index and the circle test
// entries 4 and 5, so a shape inserted in the middle would change what they check.
std::vector<NamedShape> Shapes() {
    // The slot as an example: the 10 x 10 square plus two half discs of radius 5 gives 100 + 25
    // pi, and two straight sides plus two half circles give 20 + 10 pi. The half circles reach 5
    // beyond the square on both sides, hence x from -5 to 15.
    return {
        {"open line", Straight({{0, 0}, {10, 0}}), 0, 0, 10, {{0, 0}, {10, 0}}},
        // Clockwise half circle over the chord (0,0)-(10,0), bulging up to y = 5.
        {"open half circle",
         Shape{{0, 0}, {{-Pi, {10, 0}}}},
         0,
         -12.5L * Pi,
         5 * Pi,
         {{0, 0}, {10, 5}}},
        {"counter-clockwise rectangle",
         Straight({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}),
         1,
         50,
         30,
         {{0, 0}, {10, 5}}},
        {"clockwise rectangle",
         Straight({{0, 0}, {10, 0}, {10, -5}, {0, -5}, {0, 0}}),
         3,
         -50,
         30,
         {{0, -5}, {10, 0}}},
        {"circle of four quarters",
         Shape{{5, 0}, {{HalfPi, {0, 5}}, {HalfPi, {-5, 0}}, {HalfPi, {0, -5}}, {HalfPi, {5, 0}}}},
         1,
         25 * Pi,
         10 * Pi,
         {{-5, -5}, {5, 5}}},
        // A 10 x 10 square whose right and left sides are half circles bulging outward.
        {"rounded slot",
         Shape{{0, 0}, {{0, {10, 0}}, {Pi, {10, 10}}, {0, {0, 10}}, {Pi, {0, 0}}}},
         1,
         100 + 25 * Pi,
         20 + 10 * Pi,
         {{-5, 0}, {15, 10}}},
    };
}

TEST_F(PlineEntityTest, ConstructionMakesTheExpectedPolylines) {
    struct Case {
        const char* name;
        // The list ends are handed over by reference when the case runs, because adding an entity
        // moves them.
        std::function<Adresa(Adresa&, Adresa&)> make;
        std::optional<NamedShape> expect; // nullopt: nothing is created
    };
    const auto line = [](Osy s, Osy e) {
        // The points are captured by value: the maker runs long after the parameters of the outer
        // lambda are gone.
        return [=](Adresa& f, Adresa& l) { return TEnPline::LineAdd(s, e, 3, f, l); };
    };
    // The outline leaves its first corner along x. A second corner higher up therefore gives a
    // counter-clockwise rectangle of area +50, and one lower down a clockwise rectangle of area
    // -50.
    const auto rect = [](Osy s, Osy e) {
        return [=](Adresa& f, Adresa& l) { return TEnPline::RectangleAdd(s, e, 3, f, l); };
    };
    const auto circle = [](Osy c, Extended r) {
        return [=](Adresa& f, Adresa& l) { return TEnPline::CircleAdd(c, r, 3, f, l); };
    };
    const std::vector<NamedShape> shapes = Shapes();
    const std::vector<Case> cases = {
        {"line", line({0, 0}, {10, 0}), shapes[0]},
        {"line differing only in y", line({1, 1}, {1, 3}),
         NamedShape{"", Straight({{1, 1}, {1, 3}}), 0, 0, 2, {{1, 1}, {1, 3}}}},
        {"line of coincident ends", line({1, 1}, {1, 1}), std::nullopt},
        {"line shorter than Epsilon", line({1, 1}, {1 + Epsilon / 2, 1}), std::nullopt},
        {"arc",
         [](Adresa& f, Adresa& l) {
             return TEnPline::ArcAdd({0, 0}, {10, 0}, -Pi, 3, f, l);
         },
         shapes[1]},
        {"arc of coincident ends",
         [](Adresa& f, Adresa& l) {
             return TEnPline::ArcAdd({2, 2}, {2, 2}, Pi, 3, f, l);
         },
         std::nullopt},
        {"circle", circle({0, 0}, 5), shapes[4]},
        {"circle of zero radius", circle({0, 0}, 0), std::nullopt},
        {"rectangle up and right", rect({0, 0}, {10, 5}), shapes[2]},
        {"rectangle down and right", rect({0, 0}, {10, -5}), shapes[3]},
        {"rectangle of no height", rect({0, 0}, {10, 0}), std::nullopt},
    };
    for (const Case& c : cases) {
        // The list keeps the entities of the earlier cases, so a refusal is checked against the
        // count just before the call and not against zero.
        const int before = ListCount(First);
        Adresa a = c.make(First, Last);
        if (!c.expect) {
            EXPECT_EQ(a, nullptr) << c.name;
            EXPECT_EQ(ListCount(First), before) << c.name;
            continue;
        }
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a, Last) << c.name;
        EXPECT_EQ(a->Kind, ekPline) << c.name;
        EXPECT_EQ(a->Layer, 3) << c.name;
        // A new entity carries FlagNew and nothing else, so it starts out unselected.
        EXPECT_EQ(a->Flags, FlagNew) << c.name;
        EXPECT_EQ(a->SavedFlags, 0) << c.name;
        const TPlineRec& p = *AsPline(a);
        // The vertices are compared by number only; the start, the direction state, the signed
        // area and the length narrow down the rest.
        EXPECT_EQ(p.V.size(), c.expect->shape.v.size()) << c.name;
        ExpectSamePoint(p.Start, c.expect->shape.start, Tol, c.name);
        EXPECT_EQ(State(a), c.expect->state) << c.name;
        EXPECT_NEAR(double(SignedArea(a)), double(c.expect->area), 1e-9) << c.name;
        EXPECT_NEAR(double(TEnPline::Length(a)), double(c.expect->length), 1e-9) << c.name;
    }
}

TEST_F(PlineEntityTest, CircleAddStartsAtTheRightQuadrantWithQuarterArcs) {
    Adresa c = TEnPline::CircleAdd({0, 0}, 5, 1, First, Last);
    ASSERT_NE(c, nullptr);
    const TPlineRec& p = *AsPline(c);
    EXPECT_EQ(p.Start, (Osy{5, 0}));
    for (const TVertex& v : p.V) {
        // The tolerance is finer than the spacing of doubles at pi/2, so the two values must be
        // equal once narrowed.
        EXPECT_NEAR(double(v.Angle), double(HalfPi), 1e-18);
    }
    // Compared exactly: the outline has to end on the very same coordinates it starts from, not
    // merely near them.
    EXPECT_EQ(p.V.back().P, p.Start);
    EXPECT_EQ(p.DirFlags, DirClosed);
}

TEST_F(PlineEntityTest, TransformInvariantsHoldOnEveryShape) {
    // The mirror line runs in direction (3, 4), so it is parallel to neither axis and both
    // coordinates take part in the reflection.
    const Osy m1{1, 2};
    const Osy m2{4, 6};
    for (const NamedShape& s : Shapes()) {
        const std::string name = s.name;
        Adresa a = Make(s.shape);
        ASSERT_EQ(State(a), s.state) << name;
        // A copy by value, since the steps below work on the entity itself. Each step up to the
        // rotation is undone before the next one starts, so they all begin from this geometry
        // within 1e-12.
        const TPlineRec orig = *AsPline(a);

        // Envelope: the hand-worked box, holding every point and every arc's midpoint.
        Osy lo, hi;
        TEnPline::Envelope(a, lo, hi);
        ExpectSamePoint(lo, s.envelope.min, Tol, name + ", envelope min");
        ExpectSamePoint(hi, s.envelope.max, Tol, name + ", envelope max");
        // From segments prepared beforehand: the very same box.
        Osy plo, phi;
        TEnPline::EnvelopePrepared(a, SegmentsOf(orig), plo, phi);
        EXPECT_EQ(plo, lo) << name;
        EXPECT_EQ(phi, hi) << name;
        Osy q = orig.Start;
        for (const TVertex& v : orig.V) {
            Osy mid;
            // End points alone would miss the bulge of an arc. For the open half circle both ends
            // lie at y = 0, while the midpoint is (5, 5), on the top edge of the box.
            ArcMidPoint(q, v.P, v.Angle, mid);
            for (const Osy& p : {v.P, mid}) {
                EXPECT_TRUE(lo.x - Tol <= p.x && p.x <= hi.x + Tol && lo.y - Tol <= p.y &&
                            p.y <= hi.y + Tol)
                    << name;
            }
            q = v.P;
        }

        // Reversal negates the area, keeps the length, flips a closed outline's direction,
        // and twice gives back the very same polyline.
        TEnPline::ChangeDir(a);
        EXPECT_NEAR(double(SignedArea(a)), double(-s.area), 1e-9) << name;
        EXPECT_NEAR(double(TEnPline::Length(a)), double(s.length), 1e-9) << name;
        // The XOR swaps states 1 and 3. An open polyline is kept out of it because 0 would become
        // 2, the mark for self-crossing.
        EXPECT_EQ(State(a), s.state == 0 ? 0 : (s.state ^ DirClockwise)) << name;
        TEnPline::ChangeDir(a);
        // Exact comparison is possible here because reversing twice only reorders the points and
        // changes the sign of the angles twice.
        EXPECT_EQ(AsPline(a)->Start, orig.Start) << name;
        EXPECT_EQ(AsPline(a)->V, orig.V) << name;
        EXPECT_EQ(AsPline(a)->DirFlags, orig.DirFlags) << name;

        // Move and move back restores.
        TEnPline::Move(a, {3.25L, -4.5L});
        TEnPline::Move(a, {-3.25L, 4.5L});
        ExpectSameGeometry(a, orig, 1e-12L, name + ", moved back");

        // Mirror: the area changes sign, the length stays, the direction state matches the
        // mirrored geometry; mirrored twice it is the original.
        TEnPline::Mirror(a, m1, m2);
        EXPECT_NEAR(double(SignedArea(a)), double(-s.area), 1e-9) << name;
        EXPECT_NEAR(double(TEnPline::Length(a)), double(s.length), 1e-9) << name;
        // Read before FindDir works the state out afresh from the geometry. Read afterwards, the
        // comparison would hold whatever Mirror had left in the flags.
        const std::uint8_t mirroredState = State(a);
        TEnPline::FindDir(a);
        EXPECT_EQ(mirroredState, State(a)) << name << ": mirror left a stale direction";
        TEnPline::Mirror(a, m1, m2);
        ExpectSameGeometry(a, orig, 1e-12L, name + ", mirrored twice");
        EXPECT_EQ(State(a), s.state) << name;

        // Rotation keeps area, length and direction; scaling multiplies them.
        TEnPline::Rotate(a, {2, 3}, 0.7L);
        EXPECT_NEAR(double(SignedArea(a)), double(s.area), 1e-9) << name;
        EXPECT_NEAR(double(TEnPline::Length(a)), double(s.length), 1e-9) << name;
        TEnPline::Rotate(a, {2, 3}, -0.7L);
        ExpectSameGeometry(a, orig, 1e-12L, name + ", rotated back");
        // Scaling comes last because it is not undone. Lengths grow by 2.5 and areas by 2.5 x 2.5
        // = 6.25, while a positive factor leaves the direction as it was.
        TEnPline::Scale(a, {1, 1}, 2.5L);
        EXPECT_NEAR(double(SignedArea(a)), double(6.25L * s.area), 1e-8) << name;
        EXPECT_NEAR(double(TEnPline::Length(a)), double(2.5L * s.length), 1e-9) << name;
        EXPECT_EQ(State(a), s.state) << name;
    }
}

TEST_F(PlineEntityTest, MirrorFlipsTheDirectionOfClosedPolylinesOnly) {
    // Regression: Mirror negated the arc angles but kept the body flags, so a mirrored
    // counter-clockwise outline still claimed state 1 and the offsets and inside tests worked
    // on the wrong side of it.
    struct Case {
        const char* name;
        Shape shape;
        std::uint8_t before;
        std::uint8_t after;
    };
    const Shape square = Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const std::vector<Case> cases = {
        {"counter-clockwise", square, 1, 3},
        {"clockwise", square, 3, 1},
        {"self-crossing mark", Straight({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}), 2, 2},
        {"open", Straight({{0, 0}, {10, 0}, {10, 10}}), 0, 0},
    };
    for (const Case& c : cases) {
        // Built directly and then given its state by hand, so the result depends on what Mirror
        // does with the stored flags. Only states 1 and 3 may swap; the self-crossing mark and the
        // open state stay.
        Adresa a = EntNewPline(1, c.shape.start, c.shape.v);
        ListAppend(a, First, Last);
        AsPline(a)->DirFlags = c.before;
        TEnPline::Mirror(a, {0, 0}, {0, 1});
        EXPECT_EQ(State(a), c.after) << c.name;
    }
    // Both ends lie on the mirror line and stay where they are, so the arc can only flip to the
    // other side of its chord, and the sign of its angle must change.
    Adresa arc = Make(Shape{{0, 0}, {{0.5L, {10, 0}}}});
    TEnPline::Mirror(arc, {0, 0}, {1, 0});
    EXPECT_EQ(AsPline(arc)->V[0].Angle, -0.5L);
}

TEST_F(PlineEntityTest, MirrorAboutCoincidentPointsUsesTheHorizontalLine) {
    Adresa a = Make(Straight({{0, 1}, {10, 4}}));
    // With no direction to take from the two points, the line is y = 2. Each y becomes 4 - y, so 1
    // gives 3 and 4 gives 0, while x is kept.
    TEnPline::Mirror(a, {5, 2}, {5, 2});
    ExpectSamePoint(AsPline(a)->Start, {0, 3}, Tol, "start");
    ExpectSamePoint(AsPline(a)->V[0].P, {10, 0}, Tol, "end");
}

TEST_F(PlineEntityTest, NpropScaleOfACircleGivesArcsOnTheEllipse) {
    Adresa c = TEnPline::CircleAdd({0, 0}, 10, 1, First, Last);
    AsPline(c)->Flags |= FlagSelected;
    Adresa adr = nullptr;
    // The result comes back through the last argument. It takes the circle's place in the list, so
    // the count stays at 1, and it is no longer selected.
    TEnPline::NpropScale(c, {0, 0}, {2, 1}, First, Last, false, adr);
    ASSERT_NE(adr, nullptr);
    EXPECT_EQ(adr->Flags & FlagSelected, 0);
    EXPECT_EQ(ListCount(First), 1);
    const TPlineRec& p = *AsPline(adr);
    // k = 1/2, so no piece sweeps more than pi/8: each quarter arc becomes four.
    ASSERT_EQ(p.V.size(), 16u);
    EXPECT_EQ(p.DirFlags, DirClosed);
    const auto onEllipse = [](const Osy& P) {
        // The scaled circle is an ellipse with half axes 20 and 10. Dividing each coordinate by
        // its half axis maps it onto the unit circle, so the value is 0 on the ellipse, positive
        // outside and negative inside.
        return std::hypot(double(P.x / 20), double(P.y / 10)) - 1;
    };
    EXPECT_NEAR(onEllipse(p.Start), 0, 1e-12);
    EXPECT_EQ(p.V.back().P, p.Start);
    Osy q = p.Start;
    for (const TVertex& v : p.V) {
        EXPECT_FALSE(IsStraight(v.Angle));
        EXPECT_GT(v.Angle, 0);
        EXPECT_NEAR(onEllipse(v.P), 0, 1e-12);
        // Between the points the circular piece stays within 0.05 mm of the ellipse.
        Osy mid;
        ArcMidPoint(q, v.P, v.Angle, mid);
        // The deviation is relative, so the factor 10, the shorter half axis, turns it into a
        // length.
        EXPECT_NEAR(onEllipse(mid) * 10, 0, 0.05);
        q = v.P;
    }
    // The exact area is pi x 20 x 10 = 200 pi, about 628.3. The arcs may miss it by 0.2 percent,
    // about 1.26.
    EXPECT_NEAR(double(SignedArea(adr)), double(Pi * 200), double(Pi * 200) * 0.002);
}

TEST_F(PlineEntityTest, NpropScaleWithEqualFactorsSplitsOnlyArcsBeyondAnEighthTurn) {
    struct Case {
        const char* name;
        Extended sweep;
        std::size_t pieces;
    };
    // With equal factors a piece may sweep up to pi/4, and the limit itself is still allowed. The
    // count is |sweep| / (pi/4) rounded up: pi/2 gives 2 and pi gives 4, for either sign.
    const std::vector<Case> cases = {
        {"a sixth of a quarter", 0.3L, 1},
        {"exactly an eighth turn", Pi / 4, 1},
        {"quarter", HalfPi, 2},
        {"half", Pi, 4},
        {"clockwise half", -Pi, 4},
    };
    for (const Case& c : cases) {
        // The arc lies on the circle of radius 10 about the origin, starting at angle 0, so the
        // sweep and the end point agree with each other.
        Adresa a = Make(Shape{{10, 0}, {{c.sweep, PolarOsy({0, 0}, 10, c.sweep)}}});
        const Extended before = TEnPline::Length(a);
        Adresa adr = nullptr;
        TEnPline::NpropScale(a, {0, 0}, {1.5L, 1.5L}, First, Last, false, adr);
        const TPlineRec& p = *AsPline(adr);
        ASSERT_EQ(p.V.size(), c.pieces) << c.name;
        for (const TVertex& v : p.V) {
            // The pieces are equal and keep the sign of the sweep: the clockwise half gives four
            // pieces of -pi/4.
            EXPECT_NEAR(double(v.Angle), double(c.sweep / c.pieces), 1e-12) << c.name;
        }
        EXPECT_NEAR(double(TEnPline::Length(adr)), double(1.5L * before), 1e-9) << c.name;
        // Frees the polylines of this case, so neither a nor adr may be used after this.
        ListFree(First, Last);
    }
}

TEST_F(PlineEntityTest, NpropScaleRefusesFactorsOfZeroOrBelow) {
    const Shape square = Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // A factor of zero would flatten the outline onto a line and a negative one would mirror it.
    // Both are refused with a log entry, and adr then returns the untouched original.
    for (const Osy& factors : {Osy{0, 1}, Osy{-1, 1}, Osy{1, -2}}) {
        Adresa a = Make(square);
        const TPlineRec before = *AsPline(a);
        Adresa adr = nullptr;
        TEnPline::NpropScale(a, {0, 0}, factors, First, Last, false, adr);
        EXPECT_EQ(adr, a);
        EXPECT_EQ(AsPline(a)->V, before.V);
        EXPECT_NE(LogLastLine().find("Err:NpropScale"), std::string::npos);
    }
    // The log still holds the refusals from the loop and has to be emptied, or the check for an
    // empty last line would fail although the valid factors log nothing.
    LogReset();
    Adresa a = Make(square);
    Adresa adr = nullptr;
    TEnPline::NpropScale(a, {0, 0}, {2, 3}, First, Last, false, adr);
    EXPECT_EQ(AsPline(adr)->V[1].P, (Osy{20, 30}));
    EXPECT_EQ(LogLastLine(), "");
}

TEST_F(PlineEntityTest, IsCircleRecognisesFullCirclesOnly) {
    struct Case {
        const char* name;
        Shape shape;
        bool circle;
        Osy c;
        Extended r;
    };
    Shape bent = Shapes()[4].shape;
    // The chord stays at 7.071 while the sweep grows, so the radius, chord / (2 sin(sweep / 2)),
    // drops from 5 to about 4.9975. The outline is still closed, so the refusal rests on the
    // mismatch between the arcs.
    bent.v[1].Angle += 1e-3L; // that arc's radius and centre move off
    const Shape halves{{5, 0}, {{Pi, {-5, 0}}, {Pi, {5, 0}}}};
    const std::vector<Case> cases = {
        {"four quarters", Shapes()[4].shape, true, {0, 0}, 5},
        {"two halves", halves, true, {0, 0}, 5},
        {"one arc bent", bent, false, {0, 0}, 5},
        {"open half circle", Shape{{5, 0}, {{Pi, {-5, 0}}}}, false, {0, 0}, 5},
        {"rounded slot", Shapes()[5].shape, false, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        // Start values that match none of the circles, so a positive answer must also have filled
        // in the centre and the radius.
        Osy centre{99, 99};
        Extended r = 99;
        EXPECT_EQ(TEnPline::IsCircle(a, centre, r), c.circle) << c.name;
        if (c.circle) {
            ExpectSamePoint(centre, c.c, Tol, c.name);
            EXPECT_NEAR(double(r), double(c.r), 1e-12) << c.name;
        }
        // Direction does not count: a circle run through clockwise is still one, and reversal must
        // not turn the other shapes into one.
        TEnPline::ChangeDir(a);
        EXPECT_EQ(TEnPline::IsCircle(a, centre, r), c.circle) << c.name << ", reversed";
    }
}

TEST_F(PlineEntityTest, TangentsAtStartAndEnd) {
    struct Case {
        const char* name;
        Shape shape;
        Extended start;
        Extended end;
    };
    // An arc's tangent is the chord direction minus half the sweep at its start and plus half at
    // its end, brought into 0 to 2 pi. For the quarter over a horizontal chord that is -pi/4,
    // given as 7 pi/4, and pi/4. The L starts with its line at 0 and ends with its arc at pi/2 +
    // pi/2 = pi.
    const std::vector<Case> cases = {
        {"diagonal line", Straight({{0, 0}, {10, 10}}), Pi / 4, Pi / 4},
        {"counter-clockwise quarter", Shape{{0, 0}, {{HalfPi, {10, 0}}}}, 7 * Pi / 4, Pi / 4},
        {"clockwise half", Shape{{0, 0}, {{-Pi, {10, 0}}}}, HalfPi, ThreeHalfPi},
        {"L with a final arc", Shape{{0, 0}, {{0, {10, 0}}, {Pi, {10, 10}}}}, 0, Pi},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        EXPECT_NEAR(double(TEnPline::TanStart(a)), double(c.start), 1e-12) << c.name;
        EXPECT_NEAR(double(TEnPline::TanEnd(a)), double(c.end), 1e-12) << c.name;
        EXPECT_EQ(TEnPline::StartPt(a), c.shape.start) << c.name;
        EXPECT_EQ(TEnPline::EndPt(a), c.shape.v.back().P) << c.name;
        // The tolerance of 0 demands the same value as SegmentLength, not just a close one.
        EXPECT_NEAR(double(TEnPline::FirstLength(a)),
                    double(TEnPline::SegmentLength(c.shape.start, c.shape.v[0])), 0)
            << c.name;
    }
}

TEST_F(PlineEntityTest, ExplodeReplacesThePolylineByItsSegments) {
    Adresa other = Make(Straight({{50, 50}, {60, 60}}));
    const Shape five{
        {0, 0}, {{0, {10, 0}}, {HalfPi, {20, 10}}, {0, {20, 20}}, {-0.5L, {0, 20}}, {0, {0, 0}}}};
    Adresa a = Make(five, 7);
    // Both flag fields are set so that the loop below can show that the pieces inherit neither,
    // although they do keep the layer.
    a->Flags |= FlagSelected;
    a->SavedFlags = FlagSelected;
    // Measured now, because Explode takes the polyline out of the list.
    const Extended length = TEnPline::Length(a);
    TEnPline::Explode(a, First, Last);
    ASSERT_EQ(ListCount(First), 6);
    EXPECT_EQ(First, other);
    Extended sum = 0;
    Osy expectStart = five.start;
    std::size_t k = 0;
    // The pieces stand behind the untouched neighbour in their old order. Each must start where
    // the previous one ended, so expectStart moves along with the vertices.
    for (Adresa p = other->Next; p != nullptr; p = p->Next, ++k) {
        const TPlineRec& r = *AsPline(p);
        ASSERT_EQ(r.V.size(), 1u);
        EXPECT_EQ(r.Start, expectStart);
        EXPECT_EQ(r.V[0], five.v[k]);
        EXPECT_EQ(r.Layer, 7);
        EXPECT_EQ(r.Flags, FlagNew);
        EXPECT_EQ(r.SavedFlags, 0);
        EXPECT_EQ(r.DirFlags, 0);
        sum += TEnPline::Length(p);
        expectStart = five.v[k].P;
    }
    EXPECT_NEAR(double(sum), double(length), 1e-12);
}

TEST_F(PlineEntityTest, AppendPlineRecordJoinsTheSecondBehindTheFirst) {
    Adresa a1 = Make(Straight({{0, 0}, {10, 0}}));
    Adresa a2 = Make(Shape{{10, 0}, {{HalfPi, {20, 10}}, {0, {20, 20}}}});
    // Joining a polyline to itself must change nothing: the same entity comes back and both list
    // members remain.
    Adresa same = a1;
    EXPECT_EQ(TEnPline::AppendPlineRecord(a1, same, First, Last), a1);
    EXPECT_EQ(ListCount(First), 2);
    Adresa r = TEnPline::AppendPlineRecord(a1, a2, First, Last);
    EXPECT_EQ(r, a1);
    EXPECT_EQ(ListCount(First), 1);
    EXPECT_EQ(First, r);
    // One vertex of the first plus two of the second. The start of the second is the end of the
    // first and is not stored again, so its quarter arc becomes vertex 1.
    ASSERT_EQ(AsPline(r)->V.size(), 3u);
    EXPECT_EQ(AsPline(r)->V[1].Angle, HalfPi);
    EXPECT_EQ(TEnPline::EndPt(r), (Osy{20, 20}));
}

TEST_F(PlineEntityTest, CopiesTakeTheSourceFlagsAsTheFamilySays) {
    Adresa a = Make(Straight({{0, 0}, {10, 0}, {10, 10}}), 5);
    a->Flags |= FlagSelected;
    a->SavedFlags = FlagSelected;

    // CopyIdent has to run first, while the source is still selected: it takes over both flag
    // fields as they are. Copy, further down, clears the selection of the source.
    TEnPline::CopyIdent(a, First, Last);
    Adresa ident = Last;
    ASSERT_NE(ident, a);
    EXPECT_EQ(ident->Flags, a->Flags);
    EXPECT_EQ(ident->SavedFlags, FlagSelected);
    EXPECT_EQ(AsPline(ident)->V, AsPline(a)->V);
    EXPECT_EQ(AsPline(ident)->DirFlags, AsPline(a)->DirFlags);

    TEnPline::Copy(a, {1, 2}, First, Last);
    Adresa copy = Last;
    EXPECT_EQ(a->Flags & FlagSelected, 0);
    // The source flags are read after Copy has deselected it, so the copy is unselected too.
    // Unlike with CopyIdent, SavedFlags is not carried over.
    EXPECT_EQ(copy->Flags, a->Flags);
    EXPECT_EQ(copy->SavedFlags, 0);
    EXPECT_EQ(copy->Layer, 5);
    EXPECT_EQ(AsPline(copy)->Start, (Osy{1, 2}));
    EXPECT_EQ(AsPline(copy)->V[1].P, (Osy{11, 12}));
    EXPECT_EQ(AsPline(a)->Start, (Osy{0, 0}));
}

TEST_F(PlineEntityTest, RawTransformsDrawAtOnceAndKeepOrClearTheSelection) {
    RecordingCanvas& canvas = View;
    struct Case {
        const char* name;
        std::function<void(Adresa, Adresa&, Adresa&)> apply;
        bool staysSelected;
    };
    // Of these functions only RawMove leaves the selection in place; the others clear it.
    const std::vector<Case> cases = {
        {"RawMove",
         [](Adresa a, Adresa&, Adresa&) {
             TEnPline::RawMove(a, {5, 5});
         },
         true},
        {"RawRotate",
         [](Adresa a, Adresa&, Adresa&) {
             TEnPline::RawRotate(a, {20, 20}, 0.3L);
         },
         false},
        {"RawScale",
         [](Adresa a, Adresa&, Adresa&) {
             TEnPline::RawScale(a, {20, 20}, 1.2L);
         },
         false},
        {"RawMirror",
         [](Adresa a, Adresa&, Adresa&) {
             TEnPline::RawMirror(a, {20, 20}, {30, 30});
         },
         false},
        {"RawNpropScale",
         [](Adresa a, Adresa& f, Adresa& l) {
             Adresa adr = nullptr;
             TEnPline::RawNpropScale(a, {20, 20}, {1.2L, 0.8L}, f, l, adr);
         },
         false},
    };
    for (const Case& c : cases) {
        Adresa a = Make(Straight({{10, 10}, {30, 10}, {30, 30}}));
        a->Flags |= FlagSelected;
        // Cleared before the call, so the strokes counted afterwards come from the transform
        // itself: one for each of the two segments, without a separate Draw.
        canvas.Clear();
        c.apply(a, First, Last);
        EXPECT_EQ((a->Flags & FlagSelected) != 0, c.staysSelected) << c.name;
        EXPECT_EQ(canvas.Strokes().size(), 2u) << c.name;
        ListFree(First, Last);
    }
}

} // namespace
