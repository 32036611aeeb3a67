#include "model/Geom.h"
#include "output/OutFixture.h"
#include "output/UniOutPline.h"
#include "output/UniOutPlunge.h"
#include "output/UniOutSpiral.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Tol = 1e-9;
constexpr Extended Deg = Pi / 180;

class PlungeTest : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        SetTool(1, 6, {{3, 2, 10, 1000}});
        Run.CurLayer = 1;
        Run.PrevDepth = 0;
        Run.CurDepth = -3;
    }
    TToolPlunge& Plunge(int kind) {
        return Glob.Tool[1].Material.Zapich[static_cast<std::size_t>(kind)];
    }
    std::vector<TRecCall> Moves() const {
        std::vector<TRecCall> m;
        for (const TRecCall& c : Rec.Calls) {
            if (c.Word == "XY" || c.Word == "XYZ" || c.Word == "Helix" || c.Word == "Arc") {
                m.push_back(c);
            }
        }
        return m;
    }
    TRecordingDialect Rec;
    TOutRun Run{Rec};
};

void ExpectAt(const TRecCall& c, double x, double y, double z) {
    EXPECT_NEAR(static_cast<double>(c.E.x), x, 1e-6);
    EXPECT_NEAR(static_cast<double>(c.E.y), y, 1e-6);
    EXPECT_NEAR(static_cast<double>(c.E.z), z, 1e-6);
}

TEST_F(PlungeTest, VerticalPlungeOnASquare) {
    Adresa sq = AddSquare(1, {0, 0}, 10);
    Osy entry{0, 0};
    Osy end;
    WriteVerticalPlunge(Run, sq, pkCont, 1, entry, end);
    ASSERT_EQ(Rec.Calls.size(), 7u);
    EXPECT_EQ(Rec.Calls[0].Word, "Feed");
    EXPECT_TRUE(Rec.Calls[0].Flag);
    EXPECT_EQ(Rec.Calls[0].Value, 2);
    EXPECT_EQ(Rec.Calls[1].Word, "Z");
    EXPECT_EQ(Rec.Calls[1].Value, -3);
    EXPECT_FALSE(Rec.Calls[2].Flag);
    EXPECT_EQ(Rec.Calls[2].Value, 10);
    EXPECT_EQ(Rec.Count("XY"), 4);
    EXPECT_EQ(end, (Osy{0, 0}));
}

TEST_F(PlungeTest, DebugModeLogsTheStrategy) {
    Adresa sq = AddSquare(1, {0, 0}, 10);
    Run.CurLayer = 3;
    Glob.Tool[3] = Glob.Tool[1];
    Run.Debug = true;
    Osy entry{0, 0};
    Osy end;
    WriteVerticalPlunge(Run, sq, pkCont, 1, entry, end);
    EXPECT_EQ(LogMessages().back(), "Out:Vertical:2 plunge (Adr:" + AdrText(sq) + ", La:3, Pass:1");
    Run.Debug = false;
    const std::size_t before = LogMessages().size();
    WriteVerticalPlunge(Run, sq, pkCont, 1, entry, end);
    EXPECT_EQ(LogMessages().size(), before);
}

TEST_F(PlungeTest, PlungeFeedFollowsThePlungeSettingsForMinusOne) {
    Adresa sq = AddSquare(1, {0, 0}, 10);
    Glob.Tool[1].Pruchod[1].Zapich = -1;
    Plunge(pkCont).FeedPercent = true;
    Plunge(pkCont).FeedPct = 50;
    Osy entry{0, 0};
    Osy end;
    WriteVerticalPlunge(Run, sq, pkCont, 1, entry, end);
    EXPECT_EQ(Rec.Calls[0].Value, 5);
}

// A contour of length 100 at 1 degree from 1 to -3: Hr = 100 tan 1, r = 4 / Hr = 2.29, so 3
// laps; the descent ends 100 (r - 2) along the third lap, and the finish stops there.
TEST_F(PlungeTest, ContourHelixLapsAndFinish) {
    Adresa sq = AddSquare(1, {0, 0}, 25);
    Plunge(pkCont).SpiralAngle = 1;
    Osy entry{0, 0};
    Osy end;
    TSpiralEnd rec;
    WriteSpiralPlunge(Run, sq, pkCont, 1, 1, -3, entry, end, rec);
    const Extended Hr = 100 * std::tan(1 * Deg);
    const Extended along = 100 * (4 / Hr - 2); // in the third lap
    const std::vector<TRecCall> m = Moves();
    // Three laps of four sides, the side in which the descent ends split in two.
    ASSERT_EQ(m.size(), 13u);
    const Extended side = 25 * std::tan(1 * Deg);
    ExpectAt(m[0], 25, 0, static_cast<double>(1 - side));
    ExpectAt(m[7], 0, 0, static_cast<double>(1 - 2 * Hr));
    ExpectAt(m[9], 25, static_cast<double>(along - 25), -3);
    EXPECT_EQ(m[10].Word, "XY");
    for (std::size_t i = 9; i < m.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(m[i].E.z), m[i].Word == "XY" ? 0 : -3, Tol);
    }
    ASSERT_TRUE(rec.Set);
    EXPECT_EQ(rec.Vertex, 1u);
    EXPECT_EQ(Rec.Calls.back().Word, "Feed");
    EXPECT_EQ(Rec.Calls.back().Value, 10);

    Rec.Calls.clear();
    WriteSpiralFinish(Run, sq, 1, rec, entry, end);
    const std::vector<TRecCall> f = Moves();
    ASSERT_EQ(f.size(), 2u);
    ExpectAt(f[0], 25, 0, 0);
    ExpectAt(f[1], 25, static_cast<double>(along - 25), 0);
    EXPECT_NEAR(static_cast<double>(end.y), static_cast<double>(along - 25), 1e-9);
}

// Pocket finishing is held to Ap per lap: Hr = 1, r = 4 gives 5 laps; the descent ends on the
// last vertex of lap 4, so the finish cuts the whole path again.
TEST_F(PlungeTest, PocketFinishingHelixIsHeldToAp) {
    Adresa sq = AddSquare(1, {0, 0}, 25);
    Plunge(pkPockFin).SpiralAngle = 1;
    Glob.Tool[1].Material.Tech.Ap = 1;
    Osy entry{0, 0};
    Osy end;
    TSpiralEnd rec;
    WriteSpiralPlunge(Run, sq, pkPockFin, 1, 1, -3, entry, end, rec);
    int atVertex = 0;
    for (const TRecCall& c : Moves()) {
        atVertex += std::fmod(static_cast<double>(c.E.x), 25) == 0 &&
                            std::fmod(static_cast<double>(c.E.y), 25) == 0
                        ? 1
                        : 0;
        EXPECT_GE(static_cast<double>(c.E.z), -3 - Tol);
    }
    EXPECT_EQ(atVertex, 20);
    ExpectAt(Moves()[15], 0, 0, -3);
    Rec.Calls.clear();
    WriteSpiralFinish(Run, sq, 1, TSpiralEnd{}, entry, end);
    EXPECT_EQ(Moves().size(), 4u);
}

TEST_F(PlungeTest, ContourHelixThatEndsInsideAnArcSplitsIt) {
    // A circle of radius 10 (length 20 pi) as two half arcs, descent of 1 at 1 degree: ends
    // 1 / tan 1 = 57.29 along, in the second half.
    Adresa c = AddPline(1, {10, 0}, {{Pi, {-10, 0}}, {Pi, {10, 0}}});
    Plunge(pkCont).SpiralAngle = 1;
    Osy entry{10, 0};
    Osy end;
    TSpiralEnd rec;
    WriteSpiralPlunge(Run, c, pkCont, 1, 0, -1, entry, end, rec);
    const std::vector<TRecCall> m = Moves();
    ASSERT_EQ(m.size(), 3u); // one lap: the first half, then the second in two helical arcs
    const Extended beta = 1 / std::tan(1 * Deg) / 10 - Pi;
    EXPECT_EQ(m[1].Word, "Helix");
    EXPECT_NEAR(static_cast<double>(m[1].Value), static_cast<double>(beta), 1e-9);
    EXPECT_NEAR(static_cast<double>(m[2].Value), static_cast<double>(Pi - beta), 1e-9);
    ExpectAt(m[1], static_cast<double>(10 * std::cos(Pi + beta)),
             static_cast<double>(10 * std::sin(Pi + beta)), -1);
    ExpectAt(m[2], 10, 0, -1);
    ASSERT_TRUE(rec.Set);
    EXPECT_EQ(rec.Vertex, 1u);
    EXPECT_NEAR(static_cast<double>(rec.Alfa), static_cast<double>(beta), 1e-9);
}

TEST_F(PlungeTest, HelicalEntryIntoAPocketWritesItsFeedFirst) {
    Adresa sq = AddSquare(1, {0, 0}, 10);
    TToolPlunge& point = Plunge(pkPoint);
    point.SpiralDownStep = true;
    point.SpiralLeft = true;
    point.SpiralRadPercent = true;
    point.SpiralRad = 50; // of the 6 mm tool: radius 1.5
    Plunge(pkPockRough).SpiralPitch = 1;
    Osy entry{0, 0};
    Osy end;
    TSpiralEnd rec;
    WriteSpiralPlunge(Run, sq, pkPockRough, 1, 1, -3, entry, end, rec);
    ASSERT_GE(Rec.Calls.size(), 3u);
    EXPECT_EQ(Rec.Calls[0].Word, "Feed");
    EXPECT_TRUE(Rec.Calls[0].Flag);
    EXPECT_EQ(Rec.Calls[1].Word, "Z"); // the helix's own move to its top
    EXPECT_EQ(Rec.Count("Helix"), 12);
    // back at the centre, a plunge feed, a Z move to the depth, the cutting feed, the path
    std::size_t i = 0;
    while (Rec.Calls[i].Word != "Helix" || Rec.Calls[i + 1].Word == "Helix") {
        ++i;
    }
    EXPECT_EQ(Rec.Calls[i + 1].Word, "XY");
    ExpectAt(Rec.Calls[i + 1], 0, 0, 0);
    EXPECT_EQ(Rec.Calls[i + 2].Word, "Feed");
    EXPECT_TRUE(Rec.Calls[i + 2].Flag);
    EXPECT_EQ(Rec.Calls[i + 3].Word, "Z");
    EXPECT_FALSE(Rec.Calls[i + 4].Flag);
    EXPECT_EQ(Rec.Count("XY"), 2 + 4);
    EXPECT_FALSE(rec.Set);
}

TEST_F(PlungeTest, HelixOfQuarterArcsTiedToThePitch) {
    TToolPlunge& point = Plunge(pkPoint);
    point.SpiralDownStep = true;
    point.SpiralLeft = true;
    point.SpiralRadPercent = true;
    point.SpiralRad = 50;
    Run.PrevDepth = 0;
    WriteSpiral(Run, true, true, {10, 20}, 0, -2, 0.5L);
    ASSERT_EQ(Rec.Calls.size(), 1u + 1 + 16 + 1);
    EXPECT_EQ(Rec.Calls[0].Word, "Z");
    ExpectAt(Rec.Calls[1], 11.5, 20, 0);
    for (int k = 1; k <= 16; ++k) {
        const TRecCall& c = Rec.Calls[static_cast<std::size_t>(1 + k)];
        ASSERT_EQ(c.Word, "Helix");
        EXPECT_NEAR(static_cast<double>(c.Value), static_cast<double>(HalfPi), 1e-12);
        EXPECT_NEAR(static_cast<double>(c.S.z - c.E.z), 0.125, 1e-12);
        ExpectAt(c, 10 + 1.5 * std::cos(k * M_PI / 2), 20 + 1.5 * std::sin(k * M_PI / 2),
                 -0.125 * k);
    }
    ExpectAt(Rec.Calls.back(), 10, 20, 0);

    // Flipping the sense only.
    Rec.Calls.clear();
    point.SpiralLeft = false;
    WriteSpiral(Run, false, false, {0, 0}, 0, -0.5L, 0.5L);
    ASSERT_EQ(Rec.Count("Helix"), 4);
    EXPECT_NEAR(static_cast<double>(Rec.Calls[1].Value), -M_PI / 2, 1e-12);
    ExpectAt(Rec.Calls[1], 0, -1.5, -0.125);
}

// Less than two whole quarters between the partial pieces: the way is still walked arc by arc
// to the end height on the circle.
TEST_F(PlungeTest, ShortHelixEndsOnTheCircleAtItsHeight) {
    TToolPlunge& point = Plunge(pkPoint);
    point.SpiralDownStep = true;
    point.SpiralLeft = true;
    point.SpiralRadPercent = false;
    point.SpiralRad = 4; // radius 2
    struct TCase {
        Extended From, To;
        double EndDeg;
        int Arcs;
    };
    for (const TCase& c :
         std::vector<TCase>{{0, -0.3L, 108, 2}, {-0.1L, -0.6L, 216, 3}, {0, -0.1L, 36, 1}}) {
        SCOPED_TRACE(c.EndDeg);
        Rec.Calls.clear();
        Run.PrevDepth = c.From;
        WriteSpiral(Run, true, false, {0, 0}, c.From, c.To, 1);
        ASSERT_EQ(Rec.Count("Helix"), c.Arcs);
        Extended sweep = 0;
        for (const TRecCall& h : Rec.Calls) {
            if (h.Word == "Helix") {
                EXPECT_LE(std::fabs(static_cast<double>(h.Value)), M_PI / 2 + 1e-12);
                sweep += h.Value;
            }
        }
        EXPECT_NEAR(static_cast<double>(sweep), (c.From - c.To) * 2 * M_PI, 1e-9);
        const double a = c.EndDeg * M_PI / 180;
        ExpectAt(Rec.Calls.back(), 2 * std::cos(a), 2 * std::sin(a), static_cast<double>(c.To));
    }
}

// RampLength 20 at 5 degrees over a descent of 3: H = 20 tan 5, q = 3 / H, one full leg, and
// a first leg of 20 (q - 1) from the ramp start back to the start point.
TEST_F(PlungeTest, RampLegsRunBackAndForthToTheDepth) {
    Adresa line = AddPline(1, {0, 0}, {{0, {100, 0}}});
    Plunge(pkOpen).RampAngle = 5;
    Plunge(pkOpen).RampLength = 20;
    const Extended H = 20 * std::tan(5 * Deg);
    const Extended rest = 20 * (3 / H - 1);
    Osy start;
    CalcRampStart(Run, line, pkOpen, start, 1, -2);
    EXPECT_NEAR(static_cast<double>(start.x), static_cast<double>(rest), 1e-9);
    Osy entry = start;
    Osy end;
    Run.CurDepth = -2;
    WriteRampPlunge(Run, line, pkOpen, 1, 1, -2, entry, end);
    const std::vector<TRecCall> m = Moves();
    ASSERT_EQ(m.size(), 4u);
    ExpectAt(m[0], 0, 0, static_cast<double>(1 - (3 - H)));
    ExpectAt(m[1], 20, 0, 0);
    ExpectAt(m[2], 0, 0, -2);
    ExpectAt(m[3], 100, 0, 0);
    EXPECT_EQ(Rec.Calls[0].Word, "Feed");
    EXPECT_FALSE(Rec.Calls[0].Flag); // the plunge feed, in the cutting feed's words
    EXPECT_EQ(Rec.Calls[0].Value, 2);
    EXPECT_EQ(end, (Osy{100, 0}));
}

TEST_F(PlungeTest, RampStartOnALineAndOnAnArc) {
    Adresa line = AddPline(1, {0, 0}, {{0, {50, 0}}});
    Plunge(pkOpen).RampAngle = 5;
    Plunge(pkOpen).RampLength = 10;
    Osy s;
    CalcRampStart(Run, line, pkOpen, s, 1, -2);
    const Extended q = 3 / (10 * std::tan(5 * Deg));
    EXPECT_NEAR(static_cast<double>(s.x), static_cast<double>((q - 3) * 10), 1e-9);
    EXPECT_NEAR(static_cast<double>(s.x), 4.29, 0.005);

    Adresa arc = AddPline(1, {10, 0}, {{HalfPi, {0, 10}}});
    Plunge(pkOpen).RampAngle = 10;
    Plunge(pkOpen).RampLength = 0;
    CalcRampStart(Run, arc, pkOpen, s, 0.5L, -1.5L);
    EXPECT_NEAR(static_cast<double>(s.x), 4.23, 0.005);
    EXPECT_NEAR(static_cast<double>(s.y), 9.06, 0.005);

    // A whole number of legs: the start point itself; a rest ending on an inner vertex: it.
    Plunge(pkOpen).RampLength = 10;
    Plunge(pkOpen).RampAngle = 45;
    CalcRampStart(Run, line, pkOpen, s, 1, -19);
    EXPECT_EQ(s, (Osy{0, 0}));
    Adresa two = AddPline(1, {0, 0}, {{0, {4, 0}}, {0, {4, 10}}});
    Plunge(pkOpen).RampLength = 0;
    CalcRampStart(Run, two, pkOpen, s, 1, -3); // 14 long, q = 4 / 14, r = 4
    EXPECT_NEAR(static_cast<double>(s.x), 4, 1e-9);
    EXPECT_NEAR(static_cast<double>(s.y), 0, 1e-9);
}

// A closed square of side 10 of a tool that stays down between its two passes (depths 1 and 2).
// The ramp, 25 mm at 5.2 degrees, takes a partial leg of 21.98 mm for each descent of 2 mm, so it
// starts on the square's third side: after the first pass, at the square's start at -1, the
// tool rises there to where the ramp begins (0) and follows the square to the ramp start (it ran
// straight across the square to the far corner). The contour helix at 5 degrees reaches the depth
// 22.86 mm along the square, on its third side, where its finish leaves the tool: the tool goes
// back along the finished stretch to the start, where the next helix begins (it ran straight
// from there across the square, and an arc started from the wrong point). So no move of the
// program leaves the square, and every move starts where the one before it ended.
TEST_F(PlungeTest, AStayedDownPassKeepsToThePath) {
    struct TCase {
        const char* Name;
        int Method;
    };
    for (const TCase& k : {TCase{"ramp", pmRamp}, TCase{"contour helix", pmHeli}}) {
        SCOPED_TRACE(k.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Rec.Calls.clear();
        SetTool(1, 6, {{1, 2, 10, 1000}, {2, 2, 10, 1000}}).BezVyjezdu = true;
        Plunge(pkOpen).Method = k.Method;
        Plunge(pkCont).RampAngle = 5.2L;
        Plunge(pkCont).RampLength = 25;
        Plunge(pkCont).SpiralAngle = 5;
        Adresa sq = AddSquare(1, {0, 0}, 10);
        WritePline(Run, sq, 0);
        const auto onSquare = [](const Osy3D& p) {
            const bool inside = p.x > -1e-6 && p.x < 10 + 1e-6 && p.y > -1e-6 && p.y < 10 + 1e-6;
            const Extended edge = std::fmin(std::fmin(std::fabs(p.x), std::fabs(p.x - 10)),
                                            std::fmin(std::fabs(p.y), std::fabs(p.y - 10)));
            return inside && edge < 1e-6;
        };
        Osy3D at{};
        int approaches = 0;
        for (const TRecCall& c : Rec.Calls) {
            if (c.Word == "Approach") {
                ++approaches;
                at = c.E;
                continue;
            }
            if (c.Word == "Z") {
                at.z = c.Value;
                continue;
            }
            if (c.Word != "XY" && c.Word != "XYZ") {
                if (c.Word == "Arc" || c.Word == "Helix") {
                    ADD_FAILURE() << "the square has no arc";
                }
                continue;
            }
            const Osy3D mid{(at.x + c.E.x) / 2, (at.y + c.E.y) / 2, 0};
            EXPECT_TRUE(onSquare(mid) && onSquare(c.E))
                << c.Word << " from " << static_cast<double>(at.x) << " "
                << static_cast<double>(at.y) << " to " << static_cast<double>(c.E.x) << " "
                << static_cast<double>(c.E.y);
            if (c.Word == "XYZ") {
                EXPECT_GE(static_cast<double>(c.E.z), -2 - 1e-9);
            }
            at = {c.E.x, c.E.y, c.Word == "XYZ" ? c.E.z : at.z};
        }
        EXPECT_EQ(approaches, 1);
    }
    // The second ramp begins where the first pass left the tool, risen to 1 - 1 = 0.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Rec.Calls.clear();
    Plunge(pkOpen).Method = pmRamp;
    WritePline(Run, AddSquare(1, {0, 0}, 10), 0);
    const auto rise = std::find_if(Rec.Calls.begin(), Rec.Calls.end(), [](const TRecCall& c) {
        return c.Word == "Z" && std::fabs(c.Value) < 1e-9;
    });
    EXPECT_NE(rise, Rec.Calls.end());
}

} // namespace
