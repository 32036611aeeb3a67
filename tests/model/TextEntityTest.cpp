/*
 * Checks text entities in both kinds of font: how they are placed, transformed, exploded,
 * selected, drawn, copied and edited. Most tests load a parameter record into the shared WorkText,
 * let TEnText::Add build an entity from it at the end of the fixture's list, and then read the
 * geometry stored in that entity. A shape-font text yields its polylines when it is exploded,
 * while a TrueType text also owns a group of outline polylines that has to follow each change of
 * the text. Expected values come from the parameters, from a second text built anew, or from the
 * exploded polylines, so few numbers depend on the shapes of the letters.
 */
#include "model/EntityFixture.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/IntFont.h"
#include "model/Selection.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "model/UniText.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Positions computed along different routes (a transform or a rebuild) agree to round-off of
// long double at a few tens of millimetres.
constexpr Extended PosTol = 1e-9L;
// Built from pi in Extended and not in double, so that right angles such as 90 * Deg do not carry
// double's rounding of pi into the positions.
constexpr Extended Deg = std::numbers::pi_v<Extended> / 180;
constexpr const char* TrueTypeFamily = "DejaVu Sans";

// The two kinds are stored differently: a TrueType text has a group of outlines in AdrGroup, and a
// shape-font text has a null pointer there. Many tests run over both because each operation has to
// handle the two.
enum class TKind { Shp, TrueType };

const char* KindName(TKind k) {
    return k == TKind::Shp ? "SHP" : "TrueType";
}

// Both values are converted to double before the comparison, so a tolerance of 0 asks for equality
// in double and not in Extended.
void ExpectNear(const Osy& a, const Osy& b, Extended tol, const std::string& what) {
    EXPECT_NEAR(double(a.x), double(b.x), double(tol)) << what;
    EXPECT_NEAR(double(a.y), double(b.y), double(tol)) << what;
}

// Entities go into the list First to Last, which the tests also free and count. A test that relies
// on being alone in the list, or on First, frees it before building its text.
class TextEntityTest : public EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        LoadInternalFont();
    }

    // The work record of a text in the built-in font or in DejaVu Sans, 10 mm high.
    static ParText Params(TKind k, const std::string& text, std::uint8_t justify = 0,
                          Osy origin = {20, 30}) {
        ParText p;
        p.Text = text;
        p.Vyska = 10;
        p.WidthFactor = 1;
        p.Origin = origin;
        if (k == TKind::Shp) {
            p.JmFontu = InternalFontName;
            p.Justify = justify;
        } else {
            p.JmFontu = TrueTypeFamily;
            // The position and the TrueType bit share one byte: position 4 becomes 4 + 128 = 132.
            // The cast is needed because the or operator yields an int.
            p.Justify = static_cast<std::uint8_t>(justify | JustifyTrueType);
        }
        return p;
    }

    // Add takes its parameters from WorkText, so each call overwrites whatever was there. The
    // result is null when the text is refused, and the caller has to check for that.
    Adresa Make(const ParText& p, std::uint8_t layer = 3) {
        WorkText = p;
        return TEnText::Add(layer, First, Last, false);
    }

    // Gives a reference into the entity, which changes along with it; a test that compares a state
    // before and after takes a copy first.
    static const ParText& P(Adresa a) { return AsText(a)->Par; }

    // Explodes without erasing, so the text itself stays. Explode adds to the list it is handed,
    // hence f and l have to come in null, and the caller frees that list afterwards. The vector
    // only points into it.
    static std::vector<Adresa> Exploded(Adresa a, Adresa& f, Adresa& l) {
        TEnText::Explode(a, false, f, l);
        std::vector<Adresa> out;
        for (Adresa c = f; c != nullptr; c = c->Next) {
            out.push_back(c);
        }
        return out;
    }

    // The drawn strokes' total length in millimetres.
    static Extended DrawnLength(const RecordingCanvas& c) {
        Extended sum = 0;
        for (const auto& s : c.Strokes()) {
            sum += std::hypot(Extended(s.To.X - s.From.X), Extended(s.To.Y - s.From.Y));
        }
        // Strokes are recorded in pixels; at 20 pixels per millimetre a stroke of 200 pixels
        // counts as 10 mm.
        return sum / Glob.BoduNaMm;
    }

    // Compares the geometry of two texts: the placed box, the envelope, the origin, the frame.
    static void ExpectSameText(const ParText& a, const ParText& b, Extended tol,
                               const std::string& what) {
        ExpectNear(a.Origin, b.Origin, tol, what + " Origin");
        ExpectNear(a.EnvP1, b.EnvP1, tol, what + " EnvP1");
        ExpectNear(a.EnvP2, b.EnvP2, tol, what + " EnvP2");
        ExpectNear(a.EnvP3, b.EnvP3, tol, what + " EnvP3");
        ExpectNear(a.EnvP4, b.EnvP4, tol, what + " EnvP4");
        ExpectNear(a.WinMin, b.WinMin, tol, what + " WinMin");
        ExpectNear(a.WinMax, b.WinMax, tol, what + " WinMax");
        ExpectNear(a.Base, b.Base, tol, what + " Base");
        EXPECT_NEAR(double(a.Vyska), double(b.Vyska), double(tol)) << what;
        // The same tolerance serves millimetres and radians. Angles are compared as plain numbers,
        // so two that differ by a full turn count as different.
        EXPECT_NEAR(double(a.Rotate), double(b.Rotate), double(tol)) << what;
        EXPECT_EQ(a.MirrorY, b.MirrorY) << what;
    }
};

// The point of the box that Justify names lies on Origin: column 0/1/2 at the left, centre and
// right of the drawn characters, row 0/1/2 on the base line, half and full capital height. The
// capital E stands on the base line and reaches the capital height in both kinds of font.
TEST_F(TextEntityTest, JustificationPutsTheNamedBoxPointOnTheOrigin) {
    for (TKind k : {TKind::Shp, TKind::TrueType}) {
        for (int j = 0; j <= 8; ++j) {
            const std::string name = std::string(KindName(k)) + " Justify " + std::to_string(j);
            Adresa a = Make(Params(k, "E", static_cast<std::uint8_t>(j)));
            ASSERT_NE(a, nullptr) << name;
            const ParText& t = P(a);
            // Justify 5, for example, gives column 5 % 3 = 2 and row 5 / 3 = 1: the right edge,
            // half the text height above the base line.
            const Extended col = j % 3;
            const Extended row = j / 3;
            // The lower edge of the box can stand for the base line only because E has nothing
            // below it.
            const Osy anchor{t.WinMin.x + (t.WinMax.x - t.WinMin.x) * col / 2,
                             t.WinMin.y + row * t.Vyska / 2};
            ExpectNear(anchor, {20, 30}, 1e-6L, name);
            EXPECT_NEAR(double(t.WinMax.y - t.WinMin.y), 10, 1e-6) << name << ": E is V high";
            ExpectNear(t.EnvP1, {t.WinMin.x, t.WinMin.y}, 1e-6L, name);
            ExpectNear(t.EnvP3, {t.WinMax.x, t.WinMin.y + 10}, 1e-6L, name);
            EXPECT_EQ(t.AdrGroup != nullptr, k == TKind::TrueType) << name;
        }
    }
}

TEST_F(TextEntityTest, ARotatedRightJustifiedTextEndsAtItsOrigin) {
    Adresa flat = Make(Params(TKind::Shp, "AB", 0, {0, 0}));
    // The distance from the start of the base line to the right end of the characters, measured on
    // an unrotated text so that the rotated one has an independent value to meet.
    const Extended maxX = P(flat).WinMax.x - P(flat).Base.x;
    ParText p = Params(TKind::Shp, "AB", 2, {50, 50});
    p.Rotate = 90 * Deg;
    Adresa up = Make(p);
    // Turned by 90 degrees the base line runs upwards, so a text that ends at y = 50 has to start
    // maxX below it at the same x.
    ExpectNear(P(up).Base, {50, 50 - maxX}, PosTol, "base line start");
    ExpectNear(P(up).EnvP2, {50, 50}, PosTol, "right end of the base line");
    EXPECT_NEAR(double(P(up).WinMax.y), 50, 1e-9);
}

TEST_F(TextEntityTest, SlantShiftsEveryPointByItsHeightAlongTheBaseLine) {
    ParText p = Params(TKind::Shp, "EK");
    Adresa upright = Make(p);
    p.Zkos = 20 * Deg;
    Adresa slanted = Make(p);
    Adresa f1 = nullptr, l1 = nullptr, f2 = nullptr, l2 = nullptr;
    const auto a = Exploded(upright, f1, l1);
    const auto b = Exploded(slanted, f2, l2);
    // The loops below use one index for both texts, so the polyline counts, and then the vertex
    // counts, must agree before anything is read.
    ASSERT_EQ(a.size(), b.size());
    const Osy Ba = P(upright).Base;
    const Osy Bb = P(slanted).Base;
    // At a slant of 20 degrees a point 10 mm above the base line moves 10 * tan(20°), about 3.64
    // mm, along it; a point on the base line does not move.
    const Extended shear = std::tan(20 * Deg);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(AsPline(a[i])->V.size(), AsPline(b[i])->V.size());
        for (std::size_t k = 0; k < AsPline(a[i])->V.size(); ++k) {
            const Osy u = AsPline(a[i])->V[k].P;
            const Osy s = AsPline(b[i])->V[k].P;
            // Both sides are measured from the Base of their own text, so a shift of the slanted
            // text as a whole does not count as an error.
            const Osy want{u.x - Ba.x + (u.y - Ba.y) * shear, u.y - Ba.y};
            ExpectNear({s.x - Bb.x, s.y - Bb.y}, want, 1e-9L, "vertex");
        }
    }
    ListFree(f1, l1);
    ListFree(f2, l2);
}

TEST_F(TextEntityTest, TrueTypeCapitalEIsAsHighAsTheText) {
    ParText p = Params(TKind::TrueType, "E");
    p.Vyska = 7.5L;
    Adresa a = Make(p);
    Osy lo, hi;
    // The height is measured on the outlines in the group and not on the box in the record, so it
    // tests the scaling of the glyph itself.
    ASSERT_TRUE(TEnGroup::Envelope(P(a).AdrGroup, lo, hi));
    EXPECT_NEAR(double(hi.y - lo.y), 7.5, 1e-9);
    EXPECT_NEAR(double(lo.y), 30, 1e-9) << "Justify 0 puts the base line on the origin";
    // A TrueType text leaves Base at zero, unlike a shape-font text, so its position has to be
    // read from the outlines or the envelope.
    ExpectNear(P(a).Base, {0, 0}, 0, "TrueType Base");
}

// A blank at the start makes Add return null and put nothing in the list. A blank at the end alone
// is accepted, so "A " is the one entity counted.
TEST_F(TextEntityTest, BlankEndedAndEmptyTextsAreNotCreated) {
    EXPECT_EQ(Make(Params(TKind::Shp, "")), nullptr);
    EXPECT_EQ(Make(Params(TKind::Shp, " A ")), nullptr);
    EXPECT_EQ(Make(Params(TKind::Shp, " ")), nullptr);
    EXPECT_NE(Make(Params(TKind::Shp, "A ")), nullptr);
    EXPECT_EQ(ListCount(First), 1);
}

// The box is 1 by 1 mm from Base, (15, 30) to (16, 31), while the justification uses a width of 5:
// position 2 puts the right end at x = 20 and the start at 20 - 5 = 15. The text has no strokes
// and a length of 0, yet a window around the box still selects it.
TEST_F(TextEntityTest, ATextInAFontNotLoadedKeepsAUnitBoxAndExplodesIntoNothing) {
    ParText p = Params(TKind::Shp, "AB", 2);
    p.JmFontu = "NONE.SHP";
    Adresa a = Make(p);
    ASSERT_NE(a, nullptr);
    // Justified as if 5 mm wide: the base line runs from (15, 30) to the origin.
    ExpectNear(P(a).Base, {15, 30}, PosTol, "Base");
    ExpectNear(P(a).WinMin, {15, 30}, PosTol, "WinMin");
    ExpectNear(P(a).WinMax, {16, 31}, PosTol, "WinMax");
    Adresa f = nullptr, l = nullptr;
    TEnText::Explode(a, false, f, l);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(TEnText::Length(a), 0);
    EXPECT_TRUE(TEnText::Select(a, {14, 29}, {17, 32}, true));
}

// A transform gives the text that building it anew with the transformed parameters gives.
TEST_F(TextEntityTest, TransformsEqualARebuildWithTransformedParameters) {
    // Apply changes an existing entity and Expected makes the matching change to the parameters.
    // Both are plain function pointers, so the lambdas in the table must not capture anything.
    struct Case {
        const char* Name;
        void (*Apply)(Adresa);
        void (*Expected)(ParText&);
    };
    const Case cases[] = {
        {"move",
         [](Adresa a) {
             TEnText::Move(a, {7, -4});
         },
         [](ParText& p) {
             p.Origin = {p.Origin.x + 7, p.Origin.y - 4};
         }},
        {"rotate 270 of a text at 180",
         [](Adresa a) {
             TEnText::Rotate(a, {5, 5}, 270 * Deg);
         },
         [](ParText& p) {
             p.Origin = EntityOps::RotatedPoint(p.Origin, {5, 5}, 270 * Deg);
             // 180 + 270 = 450 degrees, which is stored as 90 within one turn.
             p.Rotate = 90 * Deg;
         }},
        {"scale",
         [](Adresa a) {
             TEnText::Scale(a, {5, 5}, 1.5L);
         },
         [](ParText& p) {
             p.Origin = EntityOps::ScaledPoint(p.Origin, {5, 5}, 1.5L);
             // A proportional scale goes into the height alone, 10 to 15 mm; the width factor is
             // relative to the height and stays as it is.
             p.Vyska *= 1.5L;
         }},
        {"mirror about a slanted line",
         [](Adresa a) {
             TEnText::Mirror(a, {0, 10}, {10, 20});
         },
         [](ParText& p) {
             p.Origin = EntityOps::MirroredPoint(p.Origin, {0, 10}, {10, 20});
             p.MirrorY = true;
             // The mirror line runs at 45 degrees, so a text at 180 gets 2 * 45 - 180 = -90, kept
             // within one turn as 270. MirrorY records that the letters are turned over, which the
             // angle alone cannot tell.
             p.Rotate = 90 * Deg - 180 * Deg + 360 * Deg;
         }},
    };
    for (TKind k : {TKind::Shp, TKind::TrueType}) {
        for (const Case& c : cases) {
            const std::string name = std::string(KindName(k)) + " " + c.Name;
            ParText p = Params(k, "Ag", 4);
            p.Rotate = 180 * Deg;
            // The entity is built before Expected changes p, so a starts from the old parameters
            // and only the rebuilt text sees the new ones.
            Adresa a = Make(p);
            c.Apply(a);
            c.Expected(p);
            Adresa rebuilt = Make(p);
            ExpectSameText(P(a), P(rebuilt), 1e-6L, name);
            EXPECT_FALSE(EntityOps::IsSelected(a)) << name;
            if (k == TKind::TrueType) {
                // The record and the outline group are transformed separately, so the box taken
                // from the outlines is compared with the one in the record to show that neither
                // was left behind.
                Osy lo, hi;
                ASSERT_TRUE(TEnGroup::Envelope(P(a).AdrGroup, lo, hi)) << name;
                ExpectNear(lo, P(a).WinMin, 1e-6L, name + " outline box");
                ExpectNear(hi, P(a).WinMax, 1e-6L, name + " outline box");
                EXPECT_NEAR(double(TEnText::Length(a)), double(TEnText::Length(rebuilt)),
                            1e-6 * double(TEnText::Length(rebuilt)))
                    << name;
            }
        }
    }
}

// Mirroring about the x axis keeps an unrotated text at 0 degrees, so only MirrorY shows the first
// mirror. The second one has to clear it again and restore the geometry and the length.
TEST_F(TextEntityTest, MirrorAndMoveUndoThemselves) {
    for (TKind k : {TKind::Shp, TKind::TrueType}) {
        Adresa a = Make(Params(k, "Ry", 5));
        const ParText before = P(a);
        const Extended length = TEnText::Length(a);
        TEnText::Mirror(a, {0, 0}, {10, 0});
        EXPECT_TRUE(P(a).MirrorY) << KindName(k);
        EXPECT_NEAR(double(P(a).Rotate), 0, 1e-12) << KindName(k);
        TEnText::Mirror(a, {0, 0}, {10, 0});
        TEnText::Move(a, {3, 4});
        TEnText::Move(a, {-3, -4});
        ExpectSameText(P(a), before, PosTol, std::string(KindName(k)) + " restored");
        EXPECT_NEAR(double(TEnText::Length(a)), double(length), 1e-9) << KindName(k);
    }
}

TEST_F(TextEntityTest, NonProportionalScaleFollowsTheTextAxes) {
    struct Case {
        const char* Name;
        Osy Factors;
        Extended Rotate;
        Extended Vyska, WidthFactor;
    };
    // The height takes the factor across the base line, and the width factor is multiplied by the
    // ratio of the factor along it to the one across. For (1, 2) unrotated this gives 10 * 2 = 20
    // and 1 / 2 = 0.5. At 90 degrees the base line runs along y, so (2, 1) gives the same pair.
    const Case cases[] = {
        {"(2, 1) unrotated", {2, 1}, 0, 10, 2},
        {"(1, 2) unrotated", {1, 2}, 0, 20, 0.5L},
        {"(2, 1) rotated 90", {2, 1}, 90 * Deg, 20, 0.5L},
    };
    for (const Case& c : cases) {
        // Leaves the new text alone in the list, which the check of First below depends on.
        ListFree(First, Last);
        ParText p = Params(TKind::Shp, "AB");
        p.Rotate = c.Rotate;
        Adresa a = Make(p);
        Adresa adr = nullptr;
        TEnText::NpropScale(a, {0, 0}, c.Factors, adr);
        // A text scaled this way remains the same entity, and adr hands back its address.
        EXPECT_EQ(adr, a) << c.Name;
        EXPECT_NEAR(double(P(a).Vyska), double(c.Vyska), 1e-9) << c.Name;
        EXPECT_NEAR(double(P(a).WidthFactor), double(c.WidthFactor), 1e-9) << c.Name;
        // The origin is scaled along the axes of the drawing, whatever the rotation of the text.
        ExpectNear(P(a).Origin, {20 * c.Factors.x, 30 * c.Factors.y}, PosTol, c.Name);
        EXPECT_EQ(First, a) << "rebuilt in place";
    }
}

TEST_F(TextEntityTest, ShpTextExplodesIntoPolylinesAsLongAsWhatIsDrawn) {
    // 4000 by 2000 pixels at 20 per millimetre show 200 by 100 mm, so the whole text is in view
    // and no stroke is missing from the drawn length.
    Glob.BoduNaMm = 20;
    Glob.ZoomMin = {0, 0};
    Glob.ZoomMax = {200, 100};
    Glob.Okno = {4000, 2000};
    // With the text box switched on, its frame would be drawn as strokes and added to the length.
    Glob.TextEnv = false;
    Adresa a = Make(Params(TKind::Shp, "Sorb 12 O", 0, {10, 40}));
    Adresa f = nullptr, l = nullptr;
    const auto parts = Exploded(a, f, l);
    ASSERT_FALSE(parts.empty());
    Extended length = 0;
    for (Adresa c : parts) {
        ASSERT_EQ(c->Kind, ekPline) << "pen lifts leave no point records";
        EXPECT_EQ(c->Layer, 3);
        length += TEnPline::Length(c);
    }
    RecordingCanvas canvas;
    TEnText::Draw(a, canvas);
    // The drawing rounds every chord end to a pixel (0.05 mm here) and chords the arcs.
    EXPECT_NEAR(double(DrawnLength(canvas)), double(length), 0.005 * double(length));
    EXPECT_NEAR(double(TEnText::Length(a)), double(length), 1e-12);
    Osy S, E;
    // The text starts where its first polyline starts and ends where its last one ends, so the
    // exploded list has to keep the drawing order.
    TEnText::StartEndPt(a, S, E);
    ExpectNear(S, TEnPline::StartPt(parts.front()), 0, "start");
    ExpectNear(E, TEnPline::EndPt(parts.back()), 0, "end");
    ListFree(f, l);
}

TEST_F(TextEntityTest, TrueTypeTextExplodesIntoItsClosedOutlines) {
    Adresa a = Make(Params(TKind::TrueType, "O"));
    Adresa f = nullptr, l = nullptr;
    const auto parts = Exploded(a, f, l);
    ASSERT_EQ(parts.size(), 2u) << "outer and inner contour of O";
    for (Adresa c : parts) {
        const TPlineRec& p = *AsPline(c);
        // The start point is kept apart from the vertices, so a contour is closed when the last
        // vertex returns to Start; the direction flags must say so as well.
        EXPECT_TRUE(SamePoint(p.Start, p.V.back().P));
        EXPECT_NE(p.DirFlags & DirClosed, 0);
        EXPECT_EQ(c->Layer, 3);
    }
    // The group still holds exactly two outlines, so the polylines in f are copies and can be
    // freed without touching the text.
    EXPECT_EQ(AsGroup(P(a).AdrGroup)->First->Next->Next, nullptr) << "the outline stays";
    ListFree(f, l);
    // Erasing explodes into the list that holds the text and deletes the text from it.
    TEnText::Explode(a, true, First, Last);
    // Only the two contours are left, which shows that the text itself has gone from the list.
    EXPECT_EQ(ListCount(First), 2);
    for (Adresa c = First; c != nullptr; c = c->Next) {
        EXPECT_EQ(c->Kind, ekPline);
    }
}

// The boxes are taken from the text itself: its envelope, a point of its first stroke and the
// middle of the O, which lies in its counter.
TEST_F(TextEntityTest, SelectionByWindowAndCrossing) {
    // The boxes are computed by functions because the extent of the O depends on the font and is
    // known only once the text has been built.
    struct TBox {
        Osy Min, Max;
    };
    struct Case {
        const char* Name;
        TBox (*Box)(const ParText&, const Osy& Stroke);
        bool Window;
        bool Hit;
    };
    // A window has to hold the whole envelope, and touching edges count as inside. A crossing has
    // to meet a stroke, so a box in the middle of the O misses although it lies within the
    // envelope.
    const Case cases[] = {
        {"window around all",
         [](const ParText& t, const Osy&) {
             return TBox{{t.WinMin.x - 1, t.WinMin.y - 1}, {t.WinMax.x + 1, t.WinMax.y + 1}};
         },
         true, true},
        {"window around the envelope exactly",
         [](const ParText& t, const Osy&) {
             return TBox{t.WinMin, t.WinMax};
         },
         true, true},
        {"window over the left half",
         [](const ParText& t, const Osy&) {
             return TBox{{t.WinMin.x - 1, t.WinMin.y - 1},
                         {(t.WinMin.x + t.WinMax.x) / 2, t.WinMax.y + 1}};
         },
         true, false},
        {"crossing over a stroke",
         [](const ParText&, const Osy& s) {
             return TBox{{s.x - 0.1L, s.y - 0.1L}, {s.x + 0.1L, s.y + 0.1L}};
         },
         false, true},
        {"crossing in the counter",
         [](const ParText& t, const Osy&) {
             const Osy c{(t.WinMin.x + t.WinMax.x) / 2, (t.WinMin.y + t.WinMax.y) / 2};
             return TBox{{c.x - 0.5L, c.y - 0.5L}, {c.x + 0.5L, c.y + 0.5L}};
         },
         false, false},
        {"crossing far away",
         [](const ParText&, const Osy&) {
             return TBox{{80, 80}, {90, 90}};
         },
         false, false},
    };
    for (TKind k : {TKind::Shp, TKind::TrueType}) {
        for (const Case& c : cases) {
            const std::string name = std::string(KindName(k)) + " " + c.Name;
            ListFree(First, Last);
            Adresa a = Make(Params(k, "O"));
            Adresa f = nullptr, l = nullptr;
            // Exploded only to obtain a point that surely lies on a stroke; the polylines are
            // freed before the selection is tested.
            TEnText::Explode(a, false, f, l);
            ASSERT_NE(f, nullptr);
            const TBox box = c.Box(P(a), AsPline(f)->V.front().P);
            ListFree(f, l);
            // RawSelect goes first because it only answers the question, whereas Select marks the
            // text and would change the outcome of a later call.
            EXPECT_EQ(TEnText::RawSelect(a, box.Min, box.Max, c.Window), c.Hit) << name;
            EXPECT_FALSE(EntityOps::IsSelected(a)) << name << ": RawSelect changes nothing";
            // Empties the recording so that the strokes found afterwards come from the redraw done
            // by Select.
            Form.Clear();
            EXPECT_EQ(TEnText::Select(a, box.Min, box.Max, c.Window), c.Hit) << name;
            EXPECT_EQ(!Form.Strokes().empty(), c.Hit) << name << ": a hit redraws";
            // The text is now selected. RawSelect then answers true even for a box far away from
            // it, and Select answers false even for the box that has just hit.
            if (c.Hit) {
                EXPECT_TRUE(TEnText::RawSelect(a, {90, 90}, {91, 91}, true)) << name;
                EXPECT_FALSE(TEnText::Select(a, box.Min, box.Max, c.Window)) << name;
            }
            if (k == TKind::TrueType) {
                // The outline group carries the same flags as its text, whether the selection hit
                // or not.
                EXPECT_EQ(P(a).AdrGroup->Flags, a->Flags) << name;
            }
        }
    }
    Adresa a = First;
    Glob.TabLayer[3].Show = false;
    // Marked by hand because RawSelect answers true for a selected text on a visible layer; false
    // can then come only from layer 3 being hidden.
    a->Flags |= FlagSelected;
    EXPECT_FALSE(TEnText::Select(a, {0, 0}, {60, 60}, true)) << "hidden layer";
    EXPECT_FALSE(TEnText::RawSelect(a, {0, 0}, {60, 60}, true)) << "hidden layer";
}

TEST_F(TextEntityTest, DrawingInTheDisplayModes) {
    // The entry for texts is switched off but keeps its colour: in the direction view the text
    // must still be drawn, and in that colour.
    Glob.Direct[EntityStyle::DirText - 1] = {false, 0x123456};
    // Has a colour of its own, so an outline drawn as an open contour instead of as text fails the
    // colour check.
    Glob.Direct[EntityStyle::DirOpen - 1] = {true, 0x0000AA};
    Glob.Sort.TextColor = 0x00BB00;
    Glob.Sort.Prejezdy = true;
    Glob.Sort.Cisla = false;
    Glob.Arrow = false;
    struct Case {
        const char* Name;
        TView View;
        int Color;
    };
    const Case cases[] = {
        {"layer", vLayer, LayerColor(3)},
        {"direction, texts' entry hidden", vDir, 0x123456},
        {"order", vSort, 0x00BB00},
    };
    for (TKind k : {TKind::Shp, TKind::TrueType}) {
        for (const Case& c : cases) {
            const std::string name = std::string(KindName(k)) + " " + c.Name;
            ListFree(First, Last);
            Glob.View = c.View;
            Glob.LayerDraw = 3;
            // The rapid move in the order view starts from this point, which is pixel (0, 200); a
            // known start lets the loop below tell that stroke from the letter.
            TMainVars.LastPos = {0, 0};
            Adresa a = Make(Params(k, "H"));
            // Drawing must leave the shared view settings as they were, so they are copied before
            // the call and compared after it.
            const auto directBefore = Glob.Direct;
            Canv.Clear();
            TEnText::Draw(a, Canv);
            EXPECT_EQ(Glob.View, c.View) << name << ": view restored";
            EXPECT_EQ(Glob.Direct[0].Color, directBefore[0].Color) << name;
            // An SHP text leaves the pen at its origin; the outline polylines of a TrueType
            // text each move it to their end.
            const Osy lastPos =
                k == TKind::Shp ? Osy{20, 30} : TEnPline::EndPt(AsGroup(P(a).AdrGroup)->Last);
            ExpectNear(TMainVars.LastPos, lastPos, 0, name + " LastPos");
            // Strokes are sorted by colour first, and the rapid by its width and start as well,
            // since it shares its colour with the text. Whatever remains has to be a stroke of the
            // letter.
            int silver = 0, text = 0, rapid = 0;
            for (const auto& s : Canv.Strokes()) {
                if (s.State.PenColor == TEnText::TextBoxColor) {
                    ++silver;
                } else if (s.State.PenColor == c.Color && s.State.PenWidth == Glob.RapidsWidth &&
                           s.From == TPoint{0, 200}) {
                    ++rapid;
                } else {
                    EXPECT_EQ(s.State.PenColor, c.Color) << name;
                    ++text;
                }
            }
            EXPECT_EQ(silver, 4) << name << ": the text box";
            EXPECT_GT(text, 2) << name;
            // The move to the text is drawn in the order view alone, and once per text, not once
            // for each outline of a TrueType letter.
            EXPECT_EQ(rapid, c.View == vSort ? 1 : 0) << name;
            const auto dots = OfKind(Canv, PrimitiveKind::Ellipse);
            ASSERT_EQ(dots.size(), 1u) << name << ": the insertion point";
            // The origin (20, 30) lies at pixel (40, 140): 2 pixels per millimetre, with y counted
            // downwards from 200. The recorded corner of the dot is 2 pixels to the left of it and
            // above it.
            EXPECT_EQ(dots[0].Points[0], (TPoint{40 - 2, 140 - 2})) << name;
            EXPECT_EQ(dots[0].State.BrushColor, c.Color) << name;
        }
    }
}

TEST_F(TextEntityTest, SelectedAndOffViewTextsAndTheTextBoxSwitch) {
    for (TKind k : {TKind::Shp, TKind::TrueType}) {
        ListFree(First, Last);
        Adresa a = Make(Params(k, "H"));
        a->Flags |= FlagSelected;
        // The frame has its own colour, so it is switched off to let each recorded stroke be
        // checked against the selection style. The insertion dot goes with it.
        Glob.TextEnv = false;
        Canv.Clear();
        TEnText::Draw(a, Canv);
        ASSERT_FALSE(Canv.Strokes().empty()) << KindName(k);
        for (const auto& s : Canv.Strokes()) {
            EXPECT_EQ(s.State.PenColor, Glob.SelObjColor) << KindName(k);
            EXPECT_EQ(s.State.PenWidth, Glob.SelObjWidth) << KindName(k);
            EXPECT_FLOAT_EQ(s.State.Opacity, Glob.SelObjOpac) << KindName(k);
        }
        EXPECT_TRUE(OfKind(Canv, PrimitiveKind::Ellipse).empty()) << "no box, no dot";
        // 500 mm to the right is out of view, so nothing may be drawn. LastPos still has to move
        // to the new origin (520, 30), for both kinds, so that whatever is drawn next starts from
        // the right place.
        TEnText::Move(a, {500, 0});
        Canv.Clear();
        TEnText::Draw(a, Canv);
        EXPECT_TRUE(Canv.Drawn.empty()) << KindName(k) << ": outside the view";
        ExpectNear(TMainVars.LastPos, {520, 30}, PosTol, "LastPos off view");
        Glob.TextEnv = true;
    }
}

// The copy has to get an outline group of its own. With a shared one, deleting the copy would take
// away the outlines of the source, which the final length check would reveal.
TEST_F(TextEntityTest, ACopyOwnsItsOutlineGroup) {
    Adresa a = Make(Params(TKind::TrueType, "O"));
    a->Flags |= FlagSelected;
    const Extended length = TEnText::Length(a);
    TEnText::Copy(a, {0, 20}, First, Last);
    Adresa copy = Last;
    ASSERT_NE(copy, a);
    // Copying clears the selection of the source.
    EXPECT_FALSE(EntityOps::IsSelected(a));
    EXPECT_EQ(copy->SavedFlags, 0);
    EXPECT_NE(P(copy).AdrGroup, P(a).AdrGroup);
    ExpectNear(P(copy).WinMin, {P(a).WinMin.x, P(a).WinMin.y + 20}, PosTol, "moved box");
    EntDelete(copy, First, Last);
    EXPECT_NEAR(double(TEnText::Length(a)), double(length), 1e-12) << "source outline intact";
}

// The edited text stands between two others, so the links on both sides show whether it kept its
// place in the list.
TEST_F(TextEntityTest, EditingRebuildsInPlaceAndChangeLayerReachesTheOutlines) {
    Adresa before = Make(Params(TKind::Shp, "X", 0, {1, 1}));
    Adresa a = Make(Params(TKind::TrueType, "O"));
    Adresa after = Make(Params(TKind::Shp, "Y", 0, {1, 1}));
    a->Flags |= FlagSelected;
    // WorkText still holds the "Y" from the last Make, so the parameters of the text are read into
    // it first. EditTextParam then rebuilds from WorkText, and only the changed string differs.
    TEnText::ReadParamText(a, WorkText);
    WorkText.Text = "OO";
    TEnText::EditTextParam(a);
    EXPECT_EQ(before->Next, a);
    EXPECT_EQ(a->Next, after);
    EXPECT_FALSE(EntityOps::IsSelected(a));
    EXPECT_EQ(P(a).Text, "OO");
    int outlines = 0;
    for (Adresa c = AsGroup(P(a).AdrGroup)->First; c != nullptr; c = c->Next) {
        ++outlines;
    }
    // Two letters O with an outer and an inner contour each; a count of 6 would mean that the old
    // outlines had been kept.
    EXPECT_EQ(outlines, 4);
    // The layer is stored in the text and again in each outline, so both have to change.
    TEnText::ChangeLayer(a, 9);
    EXPECT_EQ(a->Layer, 9);
    for (Adresa c = AsGroup(P(a).AdrGroup)->First; c != nullptr; c = c->Next) {
        EXPECT_EQ(c->Layer, 9);
    }
}

TEST_F(TextEntityTest, SelectionCopiesExplodeTexts) {
    Adresa shp = Make(Params(TKind::Shp, "L"));
    Adresa tt = Make(Params(TKind::TrueType, "O"));
    // One text is marked in Flags and the other in SavedFlags, so each of the two copy functions
    // below must find exactly one of them.
    shp->Flags |= FlagSelected;
    tt->SavedFlags |= FlagSelected;
    Adresa f = nullptr, l = nullptr;
    CopySelectedRec(First, false, true, false, f, l);
    EXPECT_EQ(f, nullptr) << "texts are copied only when exploding";
    CopySelectedRec(First, false, true, true, f, l);
    ASSERT_NE(f, nullptr);
    Extended length = 0;
    for (Adresa c = f; c != nullptr; c = c->Next) {
        length += TEnPline::Length(c);
    }
    // The total equals the length of the shape-font text alone, so the text marked only in
    // SavedFlags was not copied along.
    EXPECT_NEAR(double(length), double(TEnText::Length(shp)), 1e-12);
    // The list is emptied before f and l are used again, otherwise the earlier polylines would be
    // counted with the two contours.
    ListFree(f, l);
    CopyMarkedRec(First, f, l);
    EXPECT_EQ(ListCount(f), 2) << "the two contours of O";
    ListFree(f, l);
}

} // namespace
