#include "model/Dims.h"

#include "model/EntityFixture.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/IntFont.h"
#include "model/UniGroup.h"
#include "model/UniPline.h"
#include "model/UniText.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Positions follow from a few additions, sines and cosines of tens of millimetres.
constexpr Extended Tol = 1e-9L;
constexpr Extended Deg = std::numbers::pi_v<Extended> / 180;
constexpr Extended L = 3; // the default arrow length
// Half the width of an arrowhead's open end: L tan 15 degrees.
const Extended ArrowHalf = L * std::tan(15 * Deg);

void ExpectNear(const Osy& a, const Osy& b, const std::string& what) {
    EXPECT_NEAR(double(a.x), double(b.x), double(Tol)) << what;
    EXPECT_NEAR(double(a.y), double(b.y), double(Tol)) << what;
}

void ExpectAngle(Extended a, Extended b, const std::string& what) {
    const Extended d = std::remainder(a - b, TwoPi);
    EXPECT_NEAR(double(d), 0, double(Tol)) << what << ": " << double(a) << " vs " << double(b);
}

Osy Dir(Extended t) {
    return {std::cos(t), std::sin(t)};
}
Osy Plus(const Osy& a, const Osy& b) {
    return {a.x + b.x, a.y + b.y};
}
Osy Times(Extended k, const Osy& a) {
    return {k * a.x, k * a.y};
}

class DimsTest : public EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        LoadInternalFont();
        // The dimension style with its height chosen so that the value text is 10 mm wide:
        // widths of the built-in font's texts grow with the height.
        Style = DimTextStyle;
        Style.Text = "25.0";
        const Extended w = WidthOf(Style);
        Style.Vyska *= 10 / w;
        H = Style.Vyska;
        ASSERT_NEAR(double(WidthOf(Style)), 10, 1e-9);
        Glob.LayerDraw = 5;
    }

    // Width of the text as built on its own.
    static Extended WidthOf(const ParText& p) {
        WorkText = p;
        Adresa f = nullptr;
        Adresa l = nullptr;
        TEnText::Add(1, f, l, false);
        const Extended w = WorkText.EnvP2.x - WorkText.EnvP1.x;
        ListFree(f, l);
        return w;
    }

    // What the commands do before a builder: the style with the text into the work record.
    void Prepare(const std::string& text = "25.0") {
        WorkText = Style;
        WorkText.Text = text;
    }

    // The members of the dimension last built: the children of the last group of the drawing,
    // or the loose entities after Skip records.
    static std::vector<Adresa> Members(int Skip = 0) {
        std::vector<Adresa> out;
        Adresa from = TMainVars.DataStart;
        if (Glob.DimGroup) {
            from = TMainVars.DataEnd != nullptr ? AsGroup(TMainVars.DataEnd)->First : nullptr;
        } else {
            for (int i = 0; i < Skip && from != nullptr; ++i) {
                from = from->Next;
            }
        }
        for (Adresa a = from; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }

    static void ExpectLine(Adresa a, const Osy& S, const Osy& E, const std::string& what) {
        ASSERT_EQ(a->Kind, ekPline) << what;
        const TPlineRec* p = AsPline(a);
        ASSERT_EQ(p->V.size(), 1u) << what;
        EXPECT_TRUE(IsStraight(p->V[0].Angle)) << what;
        ExpectNear(p->Start, S, what + " start");
        ExpectNear(p->V[0].P, E, what + " end");
    }

    static void ExpectArc(Adresa a, const Osy& S, const Osy& E, Extended Alfa,
                          const std::string& what) {
        ASSERT_EQ(a->Kind, ekPline) << what;
        const TPlineRec* p = AsPline(a);
        ASSERT_EQ(p->V.size(), 1u) << what;
        EXPECT_NEAR(double(p->V[0].Angle), double(Alfa), double(Tol)) << what;
        ExpectNear(p->Start, S, what + " start");
        ExpectNear(p->V[0].P, E, what + " end");
    }

    // An open arrowhead of length L with its tip at Tip pointing in direction Points: its two
    // legs end L behind the tip, ArrowHalf to either side.
    static void ExpectArrow(Adresa a, const Osy& Tip, Extended Points, const std::string& what) {
        ASSERT_EQ(a->Kind, ekPline) << what;
        const TPlineRec* p = AsPline(a);
        ASSERT_EQ(p->V.size(), 2u) << what;
        EXPECT_EQ(p->DirFlags, 0) << what;
        ExpectNear(p->V[0].P, Tip, what + " tip");
        EXPECT_TRUE(IsStraight(p->V[0].Angle) && IsStraight(p->V[1].Angle)) << what;
        const Osy mid{(p->Start.x + p->V[1].P.x) / 2, (p->Start.y + p->V[1].P.y) / 2};
        ExpectNear(mid, Plus(Tip, Times(-L, Dir(Points))), what + " legs behind the tip");
        EXPECT_NEAR(double(Dist(p->Start, p->V[1].P)), double(2 * ArrowHalf), double(Tol)) << what;
    }

    static const ParText& TextOf(Adresa a) { return AsText(a)->Par; }

    ParText Style;
    Extended H = 0;
};

// ---- Linear dimensions

// One layout case, in the horizontal frame: P1 = (0, 0), P2 = (Len, across), dimension line at
// y = 30 (Loc = (20, 30)), L = 3 and a text 10 mm wide.
struct TLinearCase {
    const char* Name;
    Extended Len;
    bool ArrowsInside;
    Extended LineFrom, LineTo; // the dimension line's ends along the measured axis
    int TextPosition;
    Extended TextAlong;
};

const TLinearCase LinearCases[] = {
    // 50 >= 2 (L + 1) + W = 18
    {"A", 50, true, 0, 50, 1, 25},
    // 12 >= W + 2: arrowheads outside, the line runs L + 1 beyond each end
    {"B", 12, false, -4, 16, 1, 6},
    // 8 >= 2 L + 1: text from P2 + 1, the line on under it to P2 + 1 + W
    {"C", 8, true, 0, 19, 0, 9},
    {"C at its lower bound", 7, true, 0, 18, 0, 8},
    // below 7: arrowheads outside, text after the second arrowhead
    {"D", 5, false, -4, 19, 0, 9},
    {"D just below C", 6.99L, false, -4, 20.99L, 0, 10.99L},
};

// How a mode maps the horizontal frame into the drawing.
struct TMode {
    const char* Name;
    std::function<void(const Osy&, const Osy&, const Osy&)> Build;
    std::function<Osy(const Osy&)> Map;
    Extended P2Across;   // across coordinate of P2 in the frame
    Extended TextLift;   // +1: baseline above the line, -1: to its left
    Extended TextRotate; // the text's rotation
    Extended Turn;       // what the frame's directions are turned by
};

const Extended RotAlpha = std::atan2(Extended(40), Extended(30));

std::vector<TMode> Modes() {
    return {
        {"horizontal", TEnGroup::DimHor, [](const Osy& p) { return p; }, 10, 1, 0, 0},
        // x and y exchanged; the text reads upward and stands left of the line.
        {"vertical", TEnGroup::DimVert,
         [](const Osy& p) {
             return Osy{p.y, p.x};
         },
         10, -1, HalfPi, 0},
        // the frame turned about P1 = (0, 0) by the direction of (30, 40)
        {"rotated", TEnGroup::DimRot,
         [](const Osy& p) {
             return EntityOps::RotatedPoint(p, {0, 0}, RotAlpha);
         },
         0, 1, RotAlpha, RotAlpha},
    };
}

// The vertical mode exchanges the axes, so directions reflect about the diagonal.
Extended MappedDirection(const TMode& m, Extended frameDir) {
    if (std::string(m.Name) == "vertical") {
        return HalfPi - frameDir;
    }
    return frameDir + m.Turn;
}

TEST_F(DimsTest, LinearCasesPlaceLinesArrowheadsAndTextInEveryMode) {
    for (const TMode& mode : Modes()) {
        for (const TLinearCase& c : LinearCases) {
            for (bool reversed : {false, true}) {
                const std::string name =
                    std::string(mode.Name) + " case " + c.Name + (reversed ? " right to left" : "");
                const Osy p1 = mode.Map({0, 0});
                const Osy p2 = mode.Map({c.Len, mode.P2Across});
                const Osy loc = mode.Map({20, 30});
                Prepare();
                mode.Build(reversed ? p2 : p1, reversed ? p1 : p2, loc);
                const auto m = Members();
                ASSERT_EQ(m.size(), 6u) << name;
                ExpectLine(m[0], p1, mode.Map({0, 31}), name + " first extension line");
                ExpectLine(m[1], p2, mode.Map({c.Len, 31}), name + " second extension line");
                const Extended inward = c.ArrowsInside ? Pi : 0;
                ExpectArrow(m[2], mode.Map({0, 30}), MappedDirection(mode, inward),
                            name + " first arrowhead");
                ExpectArrow(m[3], mode.Map({c.Len, 30}), MappedDirection(mode, inward + Pi),
                            name + " second arrowhead");
                ExpectLine(m[4], mode.Map({c.LineFrom, 30}), mode.Map({c.LineTo, 30}),
                           name + " dimension line");
                ASSERT_EQ(m[5]->Kind, ekText) << name;
                const ParText& t = TextOf(m[5]);
                EXPECT_EQ(t.Text, "25.0") << name;
                EXPECT_EQ(JustifyPosition(t), c.TextPosition) << name;
                const Osy lift = Times(mode.TextLift * H / 5, mode.Map({0, 1}));
                const Osy origin = Plus(mode.Map({c.TextAlong, 30}), lift);
                ExpectNear(t.Origin, origin, name + " text origin");
                ExpectAngle(t.Rotate, mode.TextRotate, name + " text rotation");
                EXPECT_FALSE(t.MirrorY) << name;
                if (c.TextPosition == 0) {
                    // Beyond the end the dimension line runs on exactly under the text.
                    ExpectNear(t.EnvP2, Plus(mode.Map({c.LineTo, 30}), lift),
                               name + " text ends with the line");
                }
                ListFree(TMainVars.DataStart, TMainVars.DataEnd);
            }
        }
    }
}

TEST_F(DimsTest, ExtensionLinesRunDownToADimensionLineBelowThePoints) {
    Prepare();
    TEnGroup::DimHor({0, 0}, {50, 10}, {20, -5});
    const auto m = Members();
    ASSERT_EQ(m.size(), 6u);
    ExpectLine(m[0], {0, 0}, {0, -6}, "first extension line");
    ExpectLine(m[1], {50, 10}, {50, -6}, "second extension line");
    ExpectLine(m[4], {0, -5}, {50, -5}, "dimension line");
    ExpectNear(TextOf(m[5]).Origin, {25, -5 + H / 5}, "text stays above the line");

    Prepare();
    TEnGroup::DimVert({0, 0}, {10, 50}, {30, 20});
    const auto v = Members();
    ASSERT_EQ(v.size(), 6u);
    ExpectLine(v[0], {0, 0}, {31, 0}, "vertical, first extension line");
    ExpectLine(v[1], {10, 50}, {31, 50}, "vertical, second extension line");
}

TEST_F(DimsTest, RotatedDimensionRunsParallelToItsPointsOnTheSideOfThePosition) {
    Prepare();
    // Loc lies 50 to the left of the line (0, 0)-(30, 40).
    TEnGroup::DimRot({0, 0}, {30, 40}, {-40, 30});
    const auto m = Members();
    ASSERT_EQ(m.size(), 6u);
    ExpectLine(m[0], {0, 0}, {-40.8L, 30.6L}, "first extension line, 51 long");
    ExpectLine(m[4], {-40, 30}, {-10, 70}, "dimension line at distance 50");
    const ParText& t = TextOf(m[5]);
    ExpectNear(t.Origin, {-25 - 0.8L * H / 5, 50 + 0.6L * H / 5}, "text centred above the line");
    ExpectAngle(t.Rotate, RotAlpha, "text along the line");
}

// The width that decides the layout is the text's length along its base line, also when the
// dimension style turns its texts: measured across the page, a style turned by 90 degrees had a
// width of 0 and a 15 mm dimension put arrowheads and a 10 mm text into 15 mm (case A).
TEST_F(DimsTest, TextWidthIsMeasuredAlongTheBaseLineOfATurnedStyle) {
    for (Extended styleTurn : {Extended(0), HalfPi}) {
        const std::string name = "style turned by " + std::to_string(double(styleTurn));
        Style.Rotate = styleTurn;
        Prepare();
        TEnGroup::DimHor({0, 0}, {15, 0}, {0, 20});
        const auto m = Members();
        ASSERT_EQ(m.size(), 6u) << name;
        ExpectArrow(m[2], {0, 20}, 0, name + ": case B, arrowhead outside pointing in");
        ExpectLine(m[4], {-4, 20}, {19, 20}, name);
        ExpectAngle(TextOf(m[5]).Rotate, 0, name + ": the dimension's text is not turned");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

TEST_F(DimsTest, TrueTypeValueTextIsMeasuredAndPlacedLikeAStrokeText) {
    Style.JmFontu = "DejaVu Sans";
    Style.Justify = JustifyTrueType | 4; // centred at half height in the style
    Style.Vyska = 5;
    Prepare("12.5");
    TEnGroup::DimHor({0, 0}, {8, 0}, {0, 10});
    const auto m = Members();
    ASSERT_EQ(m.size(), 6u);
    const ParText& t = TextOf(m[5]);
    ASSERT_NE(t.AdrGroup, nullptr) << "outlines built";
    EXPECT_EQ(t.Justify, JustifyTrueType) << "position 0, TrueType kept";
    const Extended W = t.EnvP2.x - t.EnvP1.x;
    ASSERT_GT(W, 6) << "a text 5 mm high leaves 8 mm too little room: case C";
    // The dimension line runs on under the text to its right end.
    EXPECT_NEAR(double(AsPline(m[4])->V[0].P.x), double(t.EnvP2.x), double(Tol));
}

// ---- The measured value

TEST_F(DimsTest, MeasuredValueFollowsTheModeAndTheNumberFormat) {
    EXPECT_NEAR(double(Dims::DimLinearValue(Horizontal, {1, 2}, {-2, 6})), 3, double(Tol));
    EXPECT_NEAR(double(Dims::DimLinearValue(Vertical, {1, 2}, {-2, 6})), 4, double(Tol));
    EXPECT_NEAR(double(Dims::DimLinearValue(Rotated, {1, 2}, {-2, 6})), 5, double(Tol));

    struct TFormatCase {
        const char* Form;
        Extended Value;
        const char* Text;
    };
    const TFormatCase cases[] = {
        {"0.0", 12.34L, "12.3"},
        {"0.0", 50, "50.0"},
        {"0.0", 0.25L, "0.2"}, // halves go to the even digit
        {"0.0", 0.75L, "0.8"},
        {"0.0", 0.04L, "0.0"},
        {"0.000", 1.0L / 3, "0.333"},
        {"0.0000", 2, "2.0000"},
        {"0.00#", 1.5L, "1.50"},
        {"0.00#", 1.125L, "1.125"},
        {"0", 7.5L, "8"},
        {"0", 6.5L, "6"},
        {"0.0", -1.25L, "-1.2"},
    };
    for (const TFormatCase& c : cases) {
        Glob.DimDecForm = c.Form;
        EXPECT_EQ(Dims::DimValueText(c.Value), c.Text) << c.Form << " " << double(c.Value);
    }

    Glob.DimDecForm = "0.0";
    const Dims::TDimSector s = Dims::DimAngleSector({0, 0}, {10, 0}, {0, 10}, {-5, -5});
    EXPECT_EQ(Dims::DimValueText(s.Sweep / Deg), "270.0") << "the reflex angle in degrees";
}

// ---- Grouping, layer and the default text, for every builder

struct TBuilder {
    const char* Name;
    int Count;
    std::function<void(Adresa&, Adresa&)> Build; // may use the list for leader lines
};

std::vector<TBuilder> Builders() {
    return {
        {"linear", 6,
         [](Adresa&, Adresa&) {
             TEnGroup::DimHor({10, 10}, {60, 10}, {30, 40});
         }},
        {"angular", 6,
         [](Adresa&, Adresa&) {
             TEnGroup::DimAngle({10, 10}, {60, 10}, {10, 60}, {40, 40});
         }},
        {"leader", 3,
         [](Adresa& f, Adresa& l) {
             TEnPline::LineAdd({10, 10}, {30, 30}, 1, f, l);
             TEnGroup::DimLeader(f, l);
         }},
    };
}

TEST_F(DimsTest, SettingsChooseTheLayerAndWhetherTheMembersAreGrouped) {
    for (const TBuilder& b : Builders()) {
        for (bool group : {true, false}) {
            for (bool kot : {true, false}) {
                const std::string name = std::string(b.Name) + (group ? " grouped" : " loose") +
                                         (kot ? " on the dimension layer" : " on the layer");
                Glob.DimGroup = group;
                Glob.DimLayerKot = kot;
                const std::uint8_t layer = kot ? LayerKoty : 5;
                Adresa before =
                    TEnPline::LineAdd({0, 0}, {1, 1}, 2, TMainVars.DataStart, TMainVars.DataEnd);
                Prepare();
                b.Build(First, Last);
                const auto m = Members(1);
                ASSERT_EQ(static_cast<int>(m.size()), b.Count) << name;
                EXPECT_EQ(TMainVars.DataStart, before) << name << ": appended after";
                if (group) {
                    Adresa g = TMainVars.DataEnd;
                    ASSERT_EQ(g->Kind, ekGroup) << name;
                    EXPECT_EQ(g->Prev, before) << name;
                    EXPECT_EQ(g->Layer, layer) << name;
                    EXPECT_EQ(g->Flags, FlagNew) << name;
                    EXPECT_EQ(g->SavedFlags, 0) << name;
                    EXPECT_EQ(AsGroup(g)->Count, b.Count) << name;
                    // A window over the whole dimension selects it: every member is hit.
                    EXPECT_TRUE(TEnGroup::Select(g, {-100, -100}, {200, 200}, true)) << name;
                } else {
                    EXPECT_EQ(m.front()->Prev, before) << name;
                    EXPECT_EQ(m.back(), TMainVars.DataEnd) << name;
                }
                for (Adresa a : m) {
                    EXPECT_EQ(a->Layer, layer) << name;
                    EXPECT_EQ(a->SavedFlags, 0) << name;
                }
                ListFree(TMainVars.DataStart, TMainVars.DataEnd);
                ListFree(First, Last);
            }
        }
    }
}

TEST_F(DimsTest, AnEmptyTextBecomesAQuestionMark) {
    for (const TBuilder& b : Builders()) {
        Prepare("");
        b.Build(First, Last);
        int texts = 0;
        for (Adresa a : Members()) {
            if (a->Kind == ekText) {
                ++texts;
                EXPECT_EQ(TextOf(a).Text, "?") << b.Name;
            }
        }
        EXPECT_EQ(texts, 1) << b.Name << ": the trial text is gone";
        EXPECT_EQ(WorkText.Text, "?") << b.Name;
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ListFree(First, Last);
    }
}

// ---- Angular dimensions

TEST_F(DimsTest, PositionChoosesWhichAngleBetweenTheLegsIsMeasured) {
    struct TSectorCase {
        const char* Name;
        Osy P1, P2, Loc;
        Osy Start, End; // the legs where the arc starts and ends, counter-clockwise
        Extended Sweep;
    };
    const Osy at300 = Times(10, Dir(300 * Deg));
    const Osy at350 = Times(10, Dir(350 * Deg));
    const TSectorCase cases[] = {
        {"inside the quarter", {10, 0}, {0, 10}, {20, 20}, {10, 0}, {0, 10}, HalfPi},
        {"legs in the other order", {0, 10}, {10, 0}, {20, 20}, {10, 0}, {0, 10}, HalfPi},
        {"outside: the reflex angle", {10, 0}, {0, 10}, {-20, -20}, {0, 10}, {10, 0}, 3 * HalfPi},
        {"position on the first leg's direction",
         {10, 0},
         {0, 10},
         {30, 0},
         {10, 0},
         {0, 10},
         HalfPi},
        {"position on the second leg's direction",
         {10, 0},
         {0, 10},
         {0, 30},
         {10, 0},
         {0, 10},
         HalfPi},
        {"legs at 300 and 350, position at 0", at300, at350, {20, 0}, at350, at300, 310 * Deg},
        {"legs at 300 and 350, position at 320", at350, at300, Times(20, Dir(320 * Deg)), at300,
         at350, 50 * Deg},
    };
    for (const TSectorCase& c : cases) {
        const Dims::TDimSector s = Dims::DimAngleSector({0, 0}, c.P1, c.P2, c.Loc);
        ExpectNear(s.P1, c.Start, std::string(c.Name) + " start leg");
        ExpectNear(s.P2, c.End, std::string(c.Name) + " end leg");
        EXPECT_NEAR(double(s.Sweep), double(c.Sweep), double(Tol)) << c.Name;
    }
}

TEST_F(DimsTest, AngularDimensionOfTheQuarterAndOfItsReflexAngle) {
    const Extended R = 20 * std::numbers::sqrt2_v<Extended>;
    struct TCase {
        const char* Name;
        Osy Loc;
        Osy ArcFrom, ArcTo;
        Extended Sweep;
        Extended TextAt;     // direction of the text's centre from the vertex
        Extended TextRadius; // its baseline outside the arc above, inside below
        Extended TextTurn;
    };
    const TCase cases[] = {
        {"quarter", {20, 20}, {R, 0}, {0, R}, HalfPi, Pi / 4, R + H / 5, -Pi / 4},
        {"reflex", {-20, -20}, {0, R}, {R, 0}, 3 * HalfPi, 5 * Pi / 4, R - H / 5, 7 * Pi / 4},
    };
    for (const TCase& c : cases) {
        Prepare();
        TEnGroup::DimAngle({0, 0}, {10, 0}, {0, 10}, c.Loc);
        const auto m = Members();
        ASSERT_EQ(m.size(), 6u) << c.Name;
        // Extension lines along the legs to 1 mm beyond the arc.
        ExpectLine(m[0], {10, 0}, {R + 1, 0}, std::string(c.Name) + " first extension line");
        ExpectLine(m[1], {0, 10}, {0, R + 1}, std::string(c.Name) + " second extension line");
        // Case A: the arc comes before the arrowheads, which sit inside and point out along
        // the arc's tangents.
        ExpectArc(m[2], c.ArcFrom, c.ArcTo, c.Sweep, std::string(c.Name) + " arc");
        const Extended a1 = DirAngle({0, 0}, c.ArcFrom);
        const Extended a2 = DirAngle({0, 0}, c.ArcTo);
        ExpectArrow(m[3], c.ArcFrom, a1 - HalfPi, std::string(c.Name) + " arrowhead at start");
        ExpectArrow(m[4], c.ArcTo, a2 + HalfPi, std::string(c.Name) + " arrowhead at end");
        ASSERT_EQ(m[5]->Kind, ekText) << c.Name;
        const ParText& t = TextOf(m[5]);
        EXPECT_EQ(JustifyPosition(t), 1) << c.Name;
        ExpectNear(t.Origin, Times(c.TextRadius, Dir(c.TextAt)), std::string(c.Name) + " text");
        ExpectAngle(t.Rotate, c.TextTurn, std::string(c.Name) + " text turned to read on");
        EXPECT_EQ(WorkText.Rotate, 0) << c.Name << ": the record keeps the unturned rotation";
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

TEST_F(DimsTest, ReflexAngleAcrossZeroPutsTheTextOnTheUpperHalf) {
    Prepare();
    TEnGroup::DimAngle({0, 0}, Times(10, Dir(300 * Deg)), Times(10, Dir(350 * Deg)), {20, 0});
    const auto m = Members();
    ASSERT_EQ(m.size(), 6u);
    // Measured from the 350-degree leg through 0 on to 300: the centre at 505 = 145 degrees.
    ExpectArc(m[2], Times(20, Dir(350 * Deg)), Times(20, Dir(300 * Deg)), 310 * Deg, "arc");
    const ParText& t = TextOf(m[5]);
    ExpectNear(t.Origin, Times(20 + H / 5, Dir(145 * Deg)), "text outside the arc");
    ExpectAngle(t.Rotate, 55 * Deg, "reads from left to right");
}

// Legs at 0.3 rad and 0.3 rad + sweep, radius 20, L = 3, W = 10: the arc length decides the
// case as the room does for a linear dimension.
TEST_F(DimsTest, AngularLayoutCasesByArcLength) {
    constexpr Extended R = 20;
    constexpr Extended a1 = 0.3L;
    struct TCase {
        const char* Name;
        Extended Sweep; // arc length 20 sweep
        bool Inside;
        Extended Before, After; // arc lengths the arc runs on past its legs
        Extended TextAfter;     // arc length from the second leg to the text centre, or -1: mid
    };
    const TCase cases[] = {
        {"B (arc length 15)", 0.75L, false, 4, 4, -1},
        {"C (arc length 10)", 0.5L, true, 0, 11, 6},
        {"D (arc length 5)", 0.25L, false, 4, 14, 9},
    };
    for (const TCase& c : cases) {
        const Extended a2 = a1 + c.Sweep;
        Prepare();
        TEnGroup::DimAngle({0, 0}, Times(30, Dir(a1)), Times(30, Dir(a2)),
                           Times(R, Dir(a1 + c.Sweep / 3)));
        const auto m = Members();
        ASSERT_EQ(m.size(), 6u) << c.Name;
        // Cases B to D put the arrowheads before the arc.
        // Inside they point out of the arc along its tangents, outside into it.
        const Extended firstPoints = c.Inside ? a1 - HalfPi : a1 + HalfPi;
        const Extended secondPoints = c.Inside ? a2 + HalfPi : a2 - HalfPi;
        ExpectArrow(m[2], Times(R, Dir(a1)), firstPoints, std::string(c.Name) + " first");
        ExpectArrow(m[3], Times(R, Dir(a2)), secondPoints, std::string(c.Name) + " second");
        ExpectArc(m[4], Times(R, Dir(a1 - c.Before / R)), Times(R, Dir(a2 + c.After / R)),
                  c.Sweep + (c.Before + c.After) / R, std::string(c.Name) + " arc");
        const Extended mid = c.TextAfter < 0 ? a1 + c.Sweep / 2 : a2 + c.TextAfter / R;
        const ParText& t = TextOf(m[5]);
        ExpectNear(t.Origin, Times(R + H / 5, Dir(mid)), std::string(c.Name) + " text");
        ExpectAngle(t.Rotate, mid - HalfPi, std::string(c.Name) + " text turn");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    }
}

// With the arc's position on the vertex the radius is 0, and every arc length the layout turns
// into an angle divided by it. Refused; a small radius still builds.
TEST_F(DimsTest, AngularDimensionWithItsArcOnTheVertexIsRefused) {
    Prepare("");
    TEnGroup::DimAngle({5, 5}, {15, 5}, {5, 15}, {5, 5});
    EXPECT_EQ(TMainVars.DataStart, nullptr) << "nothing added";
    EXPECT_EQ(WorkText.Text, "") << "the work record is left alone";
    const auto log = LogMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("Err:", 0), 0u) << log.back();

    Prepare();
    TEnGroup::DimAngle({5, 5}, {15, 5}, {5, 15}, {8, 9}); // R = 5: case C
    const auto m = Members();
    ASSERT_EQ(m.size(), 6u);
    ExpectArc(m[4], {10, 5}, Plus({5, 5}, Times(5, Dir(HalfPi + 11.0L / 5))), HalfPi + 11.0L / 5,
              "arc");
}

// ---- Leaders

TEST_F(DimsTest, LeaderFollowsItsLinesToAShelfUnderTheText) {
    struct TCase {
        const char* Name;
        std::vector<Osy> Points;
        Extended FirstArc; // included angle of the first line
    };
    const TCase cases[] = {
        {"left to right", {{0, 0}, {10, 10}, {20, 10}}, 0},
        {"right to left", {{30, 0}, {20, 10}, {5, 10}}, 0},
        {"arc first", {{0, 0}, {10, 0}, {10, 20}}, HalfPi},
    };
    for (const TCase& c : cases) {
        for (std::size_t i = 0; i + 1 < c.Points.size(); ++i) {
            if (i == 0 && c.FirstArc != 0) {
                TEnPline::ArcAdd(c.Points[0], c.Points[1], c.FirstArc, 1, First, Last);
            } else {
                TEnPline::LineAdd(c.Points[i], c.Points[i + 1], 1, First, Last);
            }
        }
        Prepare();
        TEnGroup::DimLeader(First, Last);
        const auto m = Members();
        ASSERT_EQ(m.size(), 3u) << c.Name;
        ASSERT_EQ(m[0]->Kind, ekPline) << c.Name;
        const TPlineRec* p = AsPline(m[0]);
        const Osy E = c.Points.back();
        const Osy shelfEnd{E.x + 11, E.y}; // 1 + W to the right, whatever way the leader runs
        ASSERT_EQ(p->V.size(), 3u) << c.Name;
        EXPECT_EQ(p->DirFlags, 0) << c.Name;
        ExpectNear(p->Start, c.Points[0], std::string(c.Name) + " start");
        EXPECT_NEAR(double(p->V[0].Angle), double(c.FirstArc), double(Tol)) << c.Name;
        ExpectNear(p->V[0].P, c.Points[1], std::string(c.Name) + " second point");
        ExpectNear(p->V[1].P, E, std::string(c.Name) + " last point");
        EXPECT_TRUE(IsStraight(p->V[2].Angle)) << c.Name;
        ExpectNear(p->V[2].P, shelfEnd, std::string(c.Name) + " shelf");
        ASSERT_EQ(m[1]->Kind, ekText) << c.Name;
        const ParText& t = TextOf(m[1]);
        EXPECT_EQ(JustifyPosition(t), 2) << c.Name;
        ExpectNear(t.Origin, {shelfEnd.x, E.y + H / 5}, std::string(c.Name) + " text origin");
        ExpectNear(t.EnvP2, {shelfEnd.x, E.y + H / 5}, std::string(c.Name) + " text's right end");
        // The arrowhead's legs lie along the (chord of the) first segment, its tip at the start.
        ExpectArrow(m[2], c.Points[0], DirAngle(c.Points[0], c.Points[1]) + Pi,
                    std::string(c.Name) + " arrowhead");
        EXPECT_EQ(ListCount(First), static_cast<int>(c.Points.size()) - 1)
            << c.Name << ": the leader lines are only read";
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ListFree(First, Last);
    }
}

TEST_F(DimsTest, LeaderWithoutLinesDoesNothing) {
    Prepare("");
    TEnGroup::DimLeader(nullptr, nullptr);
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    EXPECT_EQ(WorkText.Text, "");
}

} // namespace
