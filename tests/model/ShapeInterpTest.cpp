/*
 * Checks how text is turned into pen strokes from shape fonts, by running TextWalk in its modes:
 * drawing on a canvas, exploding into entities, measuring an envelope and testing a window. The
 * text, its font and its distortions come from the global WorkText, and the scale and view from
 * Glob, so a test sets these before it walks. Envelope results come back in WorkText, exploded
 * entities in the caller's list, strokes on a RecordingCanvas. One fixture uses a test font whose
 * characters each exercise particular shape codes; the other uses the built-in font. Several tests
 * compare one mode with another or check that runaway shapes end.
 */
#include "model/ShapeInterp.h"

#include "mainwin/ViewPrim.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

const std::string ShpDir = std::string(LUMENARCH_TEST_DATA) + "/shp";
constexpr Extended Tol = 1e-9L;
constexpr double Deg = std::numbers::pi / 180;
// The commands one character may run: each straight stroke is one of them.
constexpr long CharacterCommands = 1L << 16;

// One exploded polyline: each vertex holds the end of a segment and the angle that segment turns
// through, 0 when straight and positive when counterclockwise.
struct TPiece {
    Osy Start;
    std::vector<TVertex> V;
};

struct TExplosion {
    std::vector<TPiece> Plines;
    std::vector<Osy> Points;

    // Needs the last polyline to have at least one vertex; without polylines it gives a default
    // point, so tests check for strokes first.
    Osy End() const { return Plines.empty() ? Osy{} : Plines.back().V.back().P; }
    // Length of the straight pieces and of the arcs.
    Extended Length() const {
        Extended sum = 0;
        for (const TPiece& p : Plines) {
            Osy from = p.Start;
            for (const TVertex& v : p.V) {
                const Extended chord = Dist(from, v.P);
                // A chord is 2 r sin(a/2), so the arc r a equals chord times a over 2 sin(a/2). A
                // half circle over a chord of 20 gives 20 pi / 2, about 31.4. Straight pieces need
                // their own branch, since an angle of 0 would divide 0 by 0.
                sum += IsStraight(v.Angle)
                           ? chord
                           : chord * std::fabs(v.Angle) / (2 * std::sin(std::fabs(v.Angle) / 2));
                from = v.P;
            }
        }
        return sum;
    }
};

TExplosion Explode() {
    Adresa first = nullptr, last = nullptr;
    TextWalk(twExplode, {}, {}, nullptr, 1.0f, 7, first, last);
    TExplosion e;
    for (Adresa a = first; a != nullptr; a = a->Next) {
        // 7 is the layer handed to the walk above, so every entity it creates must carry it.
        EXPECT_EQ(a->Layer, 7);
        if (a->Kind == ekPline) {
            e.Plines.push_back({AsPline(a)->Start, AsPline(a)->V});
        } else if (a->Kind == ekPoint) {
            e.Points.push_back(AsPoint(a)->P);
        }
    }
    // The geometry has been copied into the result by now, so the entities can be freed and
    // callers own nothing.
    ListFree(first, last);
    return e;
}

void ExpectNear(const Osy& a, const Osy& b, Extended tol = Tol) {
    EXPECT_NEAR(double(a.x), double(b.x), double(tol));
    EXPECT_NEAR(double(a.y), double(b.y), double(tol));
}

class ShapeInterpTest : public LumenarchTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because the font and the globals set below have to survive
        // it.
        LumenarchTest::SetUp();
        LoadFont(ShpDir, "codes.shp");
        // 100 units above in the font: 1 mm per shape unit.
        WorkText = ParText{};
        WorkText.JmFontu = "codes.shp";
        WorkText.Vyska = 100;
        WorkText.WidthFactor = 1;
        // A view of 10 pixels per millimetre around the origin.
        Glob.BoduNaMm = 10;
        // 200 mm at 10 pixels per millimetre fill the 2000 pixel window exactly, which puts the
        // origin at pixel (1000, 1000).
        Glob.ZoomMin = {-100, -100};
        Glob.ZoomMax = {100, 100};
        Glob.Okno = {2000, 2000};
        Glob.OknoStart = {0, 0};
    }

    void Text(const std::string& t) { WorkText.Text = t; }

    std::vector<RecordingCanvas::Stroke> Draw() {
        RecordingCanvas canvas;
        Adresa first = nullptr, last = nullptr;
        TextWalk(twDraw, {}, {}, &canvas, 1.0f, 0, first, last);
        return canvas.Strokes();
    }
};

// Each case: where the pen ends and how much it strokes, in shape units (1 mm here).
TEST_F(ShapeInterpTest, CommandsMoveThePenByTheirOperands) {
    struct Case {
        const char* Name;
        const char* Text;
        Osy End;
        Extended Length;
    };
    // Direction 9 goes left and half as far down, so length 15 moves by (-15, -7.5). After 2 up,
    // the pen ends at y = -5.5.
    const Extended dir9 = std::hypot(15.0L, 7.5L);
    // End and Length catch different mistakes: a move with the pen up changes only End. Shape "A"
    // ends at (50, 100) but strokes just 100. In "a" the factor stops at 255 times 255, which is
    // 65025.
    const Case cases[] = {
        {"pen up, move, pen down, stroke", "A", {50, 100}, 100},
        {"0x24 is 2 up, 0xF9 is 15 in direction 9", "B", {-15, -5.5L}, 2 + dir9},
        {"factor 2 still applies to the next character", "CD", {40, 0}, 40},
        {"code 14 skips a move with its operands", "E", {10, 0}, 10},
        {"code 14 skips a whole bulge list", "F", {0, 10}, 10},
        {"code 3 with 0 is ignored", "N", {10, 0}, 10},
        {"code 3 with 2 halves, the sibling of the zero case", "NO", {15, 0}, 15},
        {"code 4 stops at the factor's range: 255 twice, not three times", "a", {65025, 0}, 65025},
        {"the 21st push is ignored: the pop returns to the 20th point", "P", {20, 10}, 31},
        {"a subshape continues the stroke", "S", {30, 10}, 40},
        {"a pop with the pen down strokes on", "T", {0, 10}, 20},
        {"code 9 strokes every pair up to (0, 0)", "U", {10, 10}, 20},
        {"a shape without code 0 ends with its buffer", "Y", {17, 0}, 17},
        {"a character without a shape adds nothing", "ZD", {10, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text(c.Text);
        const TExplosion e = Explode();
        ASSERT_FALSE(e.Plines.empty());
        ExpectNear(e.End(), c.End);
        EXPECT_NEAR(double(e.Length()), double(c.Length), 1e-9);
    }
}

TEST_F(ShapeInterpTest, TheSpecimenStrokeLandsWhereItsTextPutsIt) {
    // Shape "A": pen up, 50 right, pen down, 100 up; a 10 mm text gives one stroke of 10 mm
    // starting 5 mm right of Base, distorted by each field of the text.
    struct Case {
        const char* Name;
        ParText Par;
        Osy From, To;
    };
    auto par = [](Extended Vyska, Extended WidthFactor, Extended Zkos, bool MirrorY,
                  Extended Rotate, Osy Base) {
        ParText p;
        p.Vyska = Vyska;
        p.WidthFactor = WidthFactor;
        p.Zkos = Zkos;
        p.MirrorY = MirrorY;
        p.Rotate = Rotate;
        p.Base = Base;
        return p;
    };
    // The last case fixes the order of the steps. At 20 mm the stroke starts 10 right, and width
    // 0.5 makes that 5. The slant adds 20 * 0.25 = 5 at the top, giving (5, 0) to (10, 20). Half a
    // turn and Base (1, 1) then give (-4, 1) to (-9, -19). Slanting before narrowing would end
    // elsewhere.
    const Case cases[] = {
        {"plain", par(10, 1, 0, false, 0, {0, 0}), {5, 0}, {5, 10}},
        {"Base", par(10, 1, 0, false, 0, {3, 4}), {8, 4}, {8, 14}},
        {"width factor 2", par(10, 2, 0, false, 0, {0, 0}), {10, 0}, {10, 10}},
        {"slant", par(10, 1, std::atan(0.5L), false, 0, {0, 0}), {5, 0}, {10, 10}},
        {"mirror", par(10, 1, 0, true, 0, {0, 0}), {5, 0}, {5, -10}},
        {"rotated a quarter turn", par(10, 1, 0, false, HalfPi, {0, 0}), {0, 5}, {-10, 5}},
        {"all at once", par(20, 0.5L, std::atan(0.25L), false, Pi, {1, 1}), {-4, 1}, {-9, -19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WorkText = c.Par;
        // Set after the parameters are copied, which would otherwise wipe it. The font was loaded
        // under its lower-case name, so this also needs the lookup to ignore case.
        WorkText.JmFontu = "CODES.SHP";
        Text("A");
        const TExplosion e = Explode();
        ASSERT_EQ(e.Plines.size(), 1u);
        ASSERT_EQ(e.Plines[0].V.size(), 1u);
        ExpectNear(e.Plines[0].Start, c.From);
        ExpectNear(e.Plines[0].V[0].P, c.To);
    }
}

TEST_F(ShapeInterpTest, ArcsExplodeIntoTrueArcs) {
    // Code 11 refines the 45 degree steps by 256ths: 45 + 56 * 45 / 256 is about 54.8 degrees, and
    // 90 + 28 * 45 / 256 is about 94.9.
    const Extended s11 = (45 + 56 * 45.0L / 256) * Pi / 180;
    const Extended e11 = (90 + 28 * 45.0L / 256) * Pi / 180;
    // The pen stands on the arc's start, so the centre lies one radius away in the opposite
    // direction.
    const Osy c11 = PolarOsy({0, 0}, 3, s11 + Pi);
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<TVertex> V;
        Osy Min, Max; // the drawn envelope
    };
    // The envelopes show which side an arc bulges to, which the end point alone can't: bulge 127
    // and -127 both end at (20, 0), but one dips to y = -10 and the other rises to 10. The full
    // circle needs two halves because a single arc returning to its start has a chord of length 0,
    // which fixes no radius.
    const Case cases[] = {
        {"code 10, 180 deg ccw from 90 deg", "G", {{Pi, {0, -20}}}, {-10, -20}, {0, 0}},
        {"code 10, the same clockwise", "H", {{-Pi, {0, -20}}}, {0, -20}, {10, 0}},
        {"code 10, full circle in two halves",
         "W",
         {{Pi, {-20, 0}}, {Pi, {0, 0}}},
         {-20, -10},
         {0, 10}},
        {"code 11 from 54.8 deg to 94.9 deg",
         "I",
         {{e11 - s11, PolarOsy(c11, 3, e11)}},
         {PolarOsy(c11, 3, e11).x, 0},
         {0, 3 + c11.y}},
        {"code 12, bulge 127 to the right", "J", {{Pi, {20, 0}}}, {0, -10}, {20, 0}},
        {"code 12, bulge -127 to the left", "K", {{-Pi, {20, 0}}}, {0, 0}, {20, 10}},
        {"code 12, bulge 0 is straight", "L", {{0, {20, 0}}}, {0, 0}, {20, 0}},
        {"code 13, arc then straight", "M", {{Pi, {10, 0}}, {0, {20, 0}}}, {0, -5}, {20, 0}},
    };
    // Chords lie within half a pixel inside the arc.
    const Extended chordTol = 1 / (2 * Glob.BoduNaMm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text(c.Text);
        const TExplosion e = Explode();
        ASSERT_EQ(e.Plines.size(), 1u);
        ExpectNear(e.Plines[0].Start, {0, 0});
        ASSERT_EQ(e.Plines[0].V.size(), c.V.size());
        for (std::size_t i = 0; i < c.V.size(); ++i) {
            EXPECT_NEAR(double(e.Plines[0].V[i].Angle), double(c.V[i].Angle), 1e-12) << i;
            ExpectNear(e.Plines[0].V[i].P, c.V[i].P, 1e-12L);
        }
        Adresa none = nullptr, none2 = nullptr;
        TextWalk(twEnvelope, {}, {}, nullptr, 1.0f, 0, none, none2);
        ExpectNear(WorkText.WinMin, c.Min, chordTol);
        ExpectNear(WorkText.WinMax, c.Max, chordTol);
    }
}

TEST_F(ShapeInterpTest, DistortedArcsExplodeIntoPiecesOnTheDistortedCurve) {
    // Shape "V": 90 deg ccw of radius 10 about (-10, 0).
    struct Case {
        const char* Name;
        Extended WidthFactor, Zkos;
        std::size_t Pieces;
    };
    // Undistorted, the circle stays a circle and one arc is exact. Uneven scaling or a slant makes
    // it an ellipse, which has to be approximated by several arcs.
    const Case cases[] = {
        {"undistorted", 1, 0, 1},
        {"width factor 0.5", 0.5L, 0, 4},
        {"width factor 2", 2, 0, 4},
        {"slant", 1, 0.3L, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WorkText.WidthFactor = c.WidthFactor;
        WorkText.Zkos = c.Zkos;
        Text("V");
        const TExplosion e = Explode();
        ASSERT_EQ(e.Plines.size(), 1u);
        const std::vector<TVertex>& v = e.Plines[0].V;
        ASSERT_EQ(v.size(), c.Pieces);
        // Each vertex is the image of a point of the circle, every piece turns left, and the
        // turns add up to about the quarter turn.
        Extended turn = 0;
        for (const TVertex& x : v) {
            const Extended y = x.P.y;
            // Undoes the slant, then the width factor, then moves the centre to the origin, so a
            // vertex on the curve satisfies u² + y² = 100. The start (0, 0), for instance, gives u
            // = 10 and y = 0.
            const Extended u = (x.P.x - y * std::tan(c.Zkos)) / c.WidthFactor + 10;
            EXPECT_NEAR(double(u * u + y * y), 100.0, 1e-9);
            EXPECT_GT(x.Angle, 0);
            turn += x.Angle;
        }
        ExpectNear(v.back().P, {-10 * c.WidthFactor + 10 * std::tan(c.Zkos), 10}, 1e-12L);
        // A single arc must turn by exactly 90 degrees. Pieces that only approximate the ellipse
        // may miss it by up to half a radian in total.
        EXPECT_NEAR(double(turn), 90 * Deg, c.Pieces == 1 ? 1e-12 : 0.5);
    }
}

TEST_F(ShapeInterpTest, MirroredArcsTurnTheOtherWay) {
    WorkText.MirrorY = true;
    Text("J");
    const TExplosion e = Explode();
    ASSERT_EQ(e.Plines.size(), 1u);
    ASSERT_EQ(e.Plines[0].V.size(), 1u);
    EXPECT_NEAR(double(e.Plines[0].V[0].Angle), -std::numbers::pi, 1e-12);
    // Narrowing splits the half circle into several arcs, and each of them has to keep the
    // reversed direction, not just the undivided arc.
    WorkText.WidthFactor = 0.5L;
    const TExplosion pieces = Explode();
    ASSERT_EQ(pieces.Plines.size(), 1u);
    EXPECT_GT(pieces.Plines[0].V.size(), 1u);
    for (const TVertex& v : pieces.Plines[0].V) {
        EXPECT_LT(v.Angle, 0);
    }
}

TEST_F(ShapeInterpTest, ArcsAreDrawnInChordsWithinHalfAPixel) {
    // Shape "V" in a 50 mm text: a quarter circle of 5 mm radius.
    WorkText.Vyska = 50;
    Text("V");
    struct Case {
        Extended PxPerMm;
        std::size_t Chords;
    };
    // A chord may stray half a pixel from the arc. At 10 pixels per millimetre the radius is 50
    // pixels, so a chord spans 2 acos(1 - 0.5 / 50), about 0.283 radians, and a quarter circle
    // needs 5.5, rounded up to 6. At 4 pixels per millimetre the radius is 20 pixels and 3.5
    // becomes 4.
    for (const Case& c : {Case{10, 6}, Case{4, 4}}) {
        SCOPED_TRACE(double(c.PxPerMm));
        Glob.BoduNaMm = c.PxPerMm;
        EXPECT_EQ(Draw().size(), c.Chords);
    }
}

TEST_F(ShapeInterpTest, OnlyTheEndOfAnArcCarriesTheArrowhead) {
    Glob.View = vDir;
    Glob.Arrow = true;
    WorkText.Vyska = 50;
    Text("V");
    // Six chords and the two strokes of one arrowhead.
    EXPECT_EQ(Draw().size(), 6u + 2u);
    EXPECT_TRUE(Glob.Arrow);
}

TEST_F(ShapeInterpTest, PenDownMarksTheStartInTheDirectionView) {
    Text("X"); // pen up, 30 right, pen down
    for (const TView view : {vDir, vLayer}) {
        SCOPED_TRACE(int(view));
        Glob.View = view;
        RecordingCanvas canvas;
        Adresa first = nullptr, last = nullptr;
        TextWalk(twDraw, {}, {}, &canvas, 1.0f, 0, first, last);
        std::vector<Primitive> dots;
        // The dot is an ellipse and not a stroke, so the test looks through everything drawn
        // instead of calling Strokes.
        for (const Primitive& p : canvas.Drawn) {
            if (p.Kind == PrimitiveKind::Ellipse) {
                dots.push_back(p);
            }
        }
        ASSERT_EQ(dots.size(), view == vDir ? 1u : 0u);
        if (!dots.empty()) {
            // (30, 0) mm is pixel (1300, 1000) in this view.
            EXPECT_EQ(dots[0].Points[0], (TPoint{1298, 998}));
            EXPECT_EQ(dots[0].Points[1], (TPoint{1303, 1003}));
        }
    }
}

// Shape "b" multiplies its factor by 255 through self-calls until its commands run out; the
// next character moves with that factor. Nothing may become infinite or NaN.
TEST_F(ShapeInterpTest, RepeatedFactorsStayFinite) {
    Text("bD");
    const TExplosion e = Explode();
    ASSERT_FALSE(e.Plines.empty());
    for (const TPiece& p : e.Plines) {
        EXPECT_TRUE(std::isfinite(p.Start.x) && std::isfinite(p.Start.y));
        for (const TVertex& v : p.V) {
            EXPECT_TRUE(std::isfinite(v.P.x) && std::isfinite(v.P.y) && std::isfinite(v.Angle));
        }
    }
    Adresa none = nullptr, none2 = nullptr;
    TextWalk(twEnvelope, {}, {}, nullptr, 1.0f, 0, none, none2);
    for (Extended v :
         {WorkText.WinMin.x, WorkText.WinMin.y, WorkText.WinMax.x, WorkText.WinMax.y}) {
        EXPECT_TRUE(std::isfinite(v));
    }
    // A box that is not inverted shows that something was measured; finite starting values alone
    // would also pass the checks above.
    EXPECT_LE(WorkText.WinMin.x, WorkText.WinMax.x);
}

// Shape "c" draws circles so large that each takes the most chords an arc may have, and calls
// itself twice per circle: a character, and a text, stay within their chord budgets.
TEST_F(ShapeInterpTest, ChordsAreBoundedPerCharacterAndPerText) {
    // The view is made huge so that circles of this size lie within it and are really drawn.
    Glob.ZoomMin = {-1e12L, -1e12L};
    Glob.ZoomMax = {1e12L, 1e12L};
    Text("c");
    const std::size_t one = Draw().size();
    // More chords than one arc may have proves that more than one circle was drawn, so the upper
    // limit is not met merely by stopping early.
    EXPECT_GT(one, std::size_t(MaxArcChords));
    EXPECT_LE(one, std::size_t(MaxCharacterChords + CharacterCommands));
    Text(std::string(40, 'c'));
    // The chord budget is shared by the whole text, while each of the 40 characters may add its
    // own 65536 straight strokes.
    EXPECT_LE(Draw().size(), std::size_t(MaxTextChords + 40 * CharacterCommands));
}

TEST_F(ShapeInterpTest, PenLiftsWithoutStrokesExplodeIntoPoints) {
    Text("X");
    const TExplosion e = Explode();
    EXPECT_TRUE(e.Plines.empty());
    // No stroke was made, yet the two places where the pen was down, before and after the move,
    // survive as points.
    ASSERT_EQ(e.Points.size(), 2u);
    ExpectNear(e.Points[0], {0, 0});
    ExpectNear(e.Points[1], {30, 0});
}

TEST_F(ShapeInterpTest, SelfCallingShapesEnd) {
    // "Q" calls itself once per level, "R" ten times per level: both must end, having run
    // their first calls.
    for (const char* t : {"Q", "R"}) {
        SCOPED_TRACE(t);
        Text(t);
        const TExplosion e = Explode();
        EXPECT_GT(e.Length(), 1);
        EXPECT_TRUE(std::isfinite(double(e.Length())));
        Adresa none = nullptr, none2 = nullptr;
        // The window lies far from the strokes, so no hit can end the walk early: it has to run
        // out by itself and report false.
        EXPECT_FALSE(TextWalk(twSelect, {1000, 1000}, {1001, 1001}, nullptr, 1.0f, 0, none, none2));
    }
}

TEST_F(ShapeInterpTest, SelectionFindsStrokesInOrAcrossTheWindow) {
    Text("DA"); // (0,0)-(10,0), then (60,0)-(60,100)
    struct Case {
        const char* Name;
        Osy Min, Max;
        bool Hit;
    };
    // "DA" draws its second stroke from (60, 0), 50 right of where "D" ended. The first window
    // contains no end point, so the stroke itself must be tested. The third lies inside the text's
    // envelope but touches no stroke, so testing the envelope would not do.
    const Case cases[] = {
        {"crossing the vertical stroke", {55, 40}, {65, 50}, true},
        {"enclosing the first stroke", {-1, -1}, {11, 1}, true},
        {"between the strokes", {20, 10}, {50, 90}, false},
        {"above everything", {0, 101}, {100, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Adresa none = nullptr, none2 = nullptr;
        EXPECT_EQ(TextWalk(twSelect, c.Min, c.Max, nullptr, 1.0f, 0, none, none2), c.Hit);
    }
}

TEST_F(ShapeInterpTest, NothingIsStrokedWithoutTextOrFont) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadFont reads it. Without shape 0, or with a height of 0 in it, there is nothing to scale
    // the text height by.
    std::ofstream(ProgramDir / "noheader.shp") << "*65,3,A\n8,(10,0),0\n";
    std::ofstream(ProgramDir / "zeroabove.shp") << "*0,4,Z\n0,0,0,0\n*65,4,A\n8,(10,0),0\n";
    LoadFont(ProgramDir.string(), "noheader.shp");
    LoadFont(ProgramDir.string(), "zeroabove.shp");
    struct Case {
        const char* Name;
        const char* Font;
        const char* Text;
    };
    const Case cases[] = {
        {"empty text", "codes.shp", ""},
        {"empty font name", "", "A"},
        {"font not loaded", "other.shp", "A"},
        {"font without shape 0", "noheader.shp", "A"},
        {"font whose capitals are 0 high", "zeroabove.shp", "A"},
        {"characters without shapes", "codes.shp", "ZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WorkText.JmFontu = c.Font;
        Text(c.Text);
        Adresa none = nullptr, none2 = nullptr;
        TextWalk(twEnvelope, {}, {}, nullptr, 1.0f, 0, none, none2);
        // With no strokes the envelope stays inverted, its maximum below its minimum, so a caller
        // can recognise that the text is empty.
        EXPECT_LT(WorkText.WinMax.x, WorkText.WinMin.x);
        EXPECT_LT(WorkText.WinMax.y, WorkText.WinMin.y);
        EXPECT_FALSE(
            TextWalk(twSelect, {-1000, -1000}, {1000, 1000}, nullptr, 1.0f, 0, none, none2));
        EXPECT_TRUE(Draw().empty());
        const TExplosion e = Explode();
        EXPECT_TRUE(e.Plines.empty());
        EXPECT_TRUE(e.Points.empty());
    }
}

TEST_F(ShapeInterpTest, DrawingAndExplodingStrokeTheSameLines) {
    // Whatever the pen does between pushes, pops and subshapes, the explosion holds every
    // stroke the view draws: both add up to the same length.
    Glob.BoduNaMm = 100;
    Glob.Okno = {20000, 20000};
    for (const char* t : {"P", "S", "T", "U", "BCD"}) {
        SCOPED_TRACE(t);
        Text(t);
        Extended drawn = 0;
        const auto strokes = Draw();
        for (const auto& s : strokes) {
            drawn += std::hypot(Extended(s.To.X - s.From.X), Extended(s.To.Y - s.From.Y));
        }
        drawn /= Glob.BoduNaMm;
        // Canvas ends are whole pixels, so the allowance grows with the stroke count: 0.02 mm, or
        // two pixels, for each.
        EXPECT_NEAR(double(drawn), double(Explode().Length()), 0.02 * double(strokes.size()));
    }
}

TEST_F(ShapeInterpTest, ThePreviewDrawsInTheCanvasOwnPixels) {
    WorkText.Vyska = 10;
    Text("A");
    RecordingCanvas canvas;
    PrevTextWalk(canvas, 200, 100);
    const auto strokes = canvas.Strokes();
    ASSERT_EQ(strokes.size(), 1u);
    // The preview uses one pixel per millimetre with y upwards from the bottom row: in a canvas
    // 100 high, y = 0 is row 99 and the 10 mm stroke ends at row 89.
    EXPECT_EQ(strokes[0].From, (TPoint{5, 99}));
    EXPECT_EQ(strokes[0].To, (TPoint{5, 89}));

    // A quarter circle of radius 5 with chords within 0.5: 2 chords, whatever the view's zoom.
    WorkText.Vyska = 50;
    WorkText.Base = {50, 20};
    Text("V");
    // Half a pixel at radius 5 allows 2 acos(0.9), about 0.9 radians a chord, so a quarter circle
    // takes 1.74, rounded up to 2. A walk that used the view's zoom would give different counts
    // for 1 and 50.
    for (const Extended zoom : {1.0L, 50.0L}) {
        Glob.BoduNaMm = zoom;
        canvas.Clear();
        PrevTextWalk(canvas, 200, 100);
        EXPECT_EQ(canvas.Strokes().size(), 2u);
    }
}

class BuiltInFontTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        LoadInternalFont();
        WorkText = ParText{};
        WorkText.JmFontu = InternalFontName;
        WorkText.Vyska = 5;
        WorkText.WidthFactor = 1;
    }
};

TEST_F(BuiltInFontTest, CapitalsAreAsHighAsTheText) {
    WorkText.Text = "E";
    Adresa none = nullptr, none2 = nullptr;
    TextWalk(twEnvelope, {}, {}, nullptr, 1.0f, 0, none, none2);
    EXPECT_NEAR(double(WorkText.WinMin.y), 0, 1e-12);
    // The letter stands on the baseline and reaches exactly the 5 mm set as the text height.
    EXPECT_NEAR(double(WorkText.WinMax.y), 5, 1e-12);
}

TEST_F(BuiltInFontTest, EveryCharacterStrokesAndAdvances) {
    std::vector<std::string> texts;
    // The printable ASCII characters without the space, which has nothing to stroke.
    for (char c = 33; c <= 126; ++c) {
        texts.emplace_back(1, c);
    }
    for (const char* czech :
         {"á", "č", "ď", "é", "ě", "í", "ň", "ó", "ř", "š", "ť", "ú", "ů", "ý", "ž", "Á", "Č",
          "Ď", "É", "Ě", "Í", "Ň", "Ó", "Ř", "Š", "Ť", "Ú", "Ů", "Ý", "Ž", "°", "±", "∅"}) {
        texts.emplace_back(czech);
    }
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        WorkText.Text = t;
        const TExplosion one = Explode();
        EXPECT_FALSE(one.Plines.empty());
        // The next character starts right of where this one began.
        WorkText.Text = t + "E";
        const TExplosion two = Explode();
        ASSERT_GT(two.Plines.size(), one.Plines.size());
        // The polylines of the first character come first, so this index is the first one of the
        // added "E". The size check before it keeps the index in range.
        EXPECT_GT(two.Plines[one.Plines.size()].Start.x, 0);
    }
}

TEST_F(BuiltInFontTest, AccentedLettersAddTheirAccentStrokes) {
    // The text dialog tells a font with Czech accents by c and č exploding differently.
    const std::pair<const char*, const char*> pairs[] = {{"c", "č"}, {"e", "é"}, {"u", "ů"},
                                                         {"d", "ď"}, {"R", "Ř"}, {"U", "Ů"}};
    for (const auto& [plain, accented] : pairs) {
        SCOPED_TRACE(accented);
        WorkText.Text = plain;
        // The plain letter's polyline count is the yardstick: an accent that was missing, or a
        // fallback to the plain letter, would leave the count unchanged.
        const std::size_t base = Explode().Plines.size();
        WorkText.Text = accented;
        EXPECT_GT(Explode().Plines.size(), base);
    }
}

} // namespace
