// The dial-face special: the measurement protocol read into the tables, and the dial face drawn
// from them.
#include "commands/DialFace.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "support/Fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr Extended Tol = 1e-9L;
// Distances measured on the offsets and fillets, whose arcs are computed.
constexpr Extended GapTol = 1e-6L;
constexpr Extended Deg = Pi / 180;

class VelmoraTest : public LumenarchTest {
protected:
    // Writes the protocol and loads it through the file dialog.
    bool Load(const std::string& Text, const std::string& Name = "dial.txt") {
        const std::filesystem::path file = ProgramDir / Name;
        std::ofstream(file, std::ios::binary) << Text;
        Ui.FileNames.push_back(file.string());
        return VelmoraLoad();
    }
    static const Carka& Tick(int n) { return VelmoraDial.TickTable[static_cast<std::size_t>(n)]; }
    static const DialZone& Zone(int n) {
        return VelmoraDial.ZoneTable[static_cast<std::size_t>(n)];
    }
    static std::vector<Adresa> Drawing() {
        std::vector<Adresa> out;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }
    static std::vector<Adresa> Members(Adresa group) {
        std::vector<Adresa> out;
        for (Adresa a = AsGroup(group)->First; a != nullptr; a = a->Next) {
            out.push_back(a);
        }
        return out;
    }
    // The top-level records of one kind, in drawing order.
    static std::vector<Adresa> OfKind(TEntityKind kind) {
        std::vector<Adresa> out;
        for (Adresa a : Drawing()) {
            if (a->Kind == kind) {
                out.push_back(a);
            }
        }
        return out;
    }
    // Clockwise from 12 o'clock about (50, 50), in degrees [0, 360).
    static Extended DialDegrees(const Osy& p) {
        Extended t = (HalfPi - DirAngle({50, 50}, p)) / Deg;
        return t < 0 ? t + 360 : t;
    }
    // The middle of a tick rectangle: the average of its four corners.
    static Osy Middle(Adresa rect) {
        const TPlineRec& p = *AsPline(rect);
        Osy m;
        for (const TVertex& v : p.V) {
            m.x += v.P.x / 4;
            m.y += v.P.y / 4;
        }
        return m;
    }
    // Points along the polyline: every vertex and the middle of every segment.
    static std::vector<Osy> Samples(Adresa pline) {
        const TPlineRec& p = *AsPline(pline);
        std::vector<Osy> out{p.Start};
        for (TSegRef k = 0; k < p.V.size(); ++k) {
            Osy m;
            ArcMidPoint(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, m);
            out.push_back(m);
            out.push_back(p.V[k].P);
        }
        return out;
    }
    static Extended MinDistance(Adresa from, Adresa to) {
        Extended best = 1e300L;
        for (const Osy& q : Samples(from)) {
            TSegRef seg = 0;
            best = std::min(best, TEnPline::DistPoint(to, q, seg));
        }
        return best;
    }
    // The log lines written since the log held Mark lines.
    static std::vector<std::string> LogSince(std::size_t Mark) {
        const std::vector<std::string> all = LogMessages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(Mark, all.size())), all.end()};
    }
    static void ExpectTick(const Carka& got, const Carka& want) {
        EXPECT_EQ(got.T, want.T);
        EXPECT_NEAR(static_cast<double>(got.A), static_cast<double>(want.A), 1e-15);
        EXPECT_EQ(got.L, want.L);
        EXPECT_EQ(got.W, want.W);
        EXPECT_EQ(got.HT, want.HT);
        EXPECT_EQ(got.N, want.N);
        EXPECT_EQ(got.LM, want.LM);
        EXPECT_EQ(got.WM, want.WM);
        EXPECT_EQ(got.Lay, want.Lay);
        EXPECT_EQ(got.LayMezi, want.LayMezi);
    }
    static bool Near(const Osy& a, const Osy& b, Extended tol = Tol) { return Dist(a, b) <= tol; }
};

// ---- The protocol ------------------------------------------------------------------------

TEST_F(VelmoraTest, AMinimalProtocolLoadsWithTheSmallestClearanceAndFreeRecords) {
    VelmoraDial.DT = 70; // the load leaves the label circle and layer alone
    VelmoraDial.LT = 3;
    VelmoraDial.TickTable[5].A = 1;
    VelmoraDial.ZoneTable[2].StartAngle = 1;
    ASSERT_TRUE(Load("CX=50\nCY=50\nUS=0\nD=80\nDM=76\n"));
    EXPECT_EQ(VelmoraDial.CX, 50);
    EXPECT_EQ(VelmoraDial.CY, 50);
    EXPECT_EQ(VelmoraDial.US, 0);
    EXPECT_EQ(VelmoraDial.D, 80);
    EXPECT_EQ(VelmoraDial.DM, 76);
    EXPECT_EQ(VelmoraDial.B, 0.05L);
    EXPECT_EQ(VelmoraDial.DT, 70);
    EXPECT_EQ(VelmoraDial.LT, 3);
    for (int n = 0; n < VelmoraTickCount; ++n) {
        EXPECT_LT(Tick(n).A, 0) << "X" << n;
    }
    for (int n = 0; n < VelmoraZoneCount; ++n) {
        EXPECT_LT(Zone(n).StartAngle, 0) << "Z" << n;
    }
    EXPECT_TRUE(Ui.Messages.empty());
}

// One line each after a base protocol; the check sees the tables after the load.
TEST_F(VelmoraTest, ProtocolLinesAreReadAsTheKeysSay) {
    struct Case {
        const char* name;
        const char* line;
        bool (*check)();
    };
    const Case cases[] = {
        {"lower case", "cx=12", [] { return VelmoraDial.CX == 12; }},
        {"blank before =", "CX =12", [] { return VelmoraDial.CX == -10; }},
        {"no =", "CX 12", [] { return VelmoraDial.CX == -10; }},
        {"comment", "CX=12 ; CX=13", [] { return VelmoraDial.CX == 12; }},
        {"commented out", ";CX=12", [] { return VelmoraDial.CX == -10; }},
        {"decimal comma and arithmetic", "B=0,25*2", [] { return VelmoraDial.B == 0.5L; }},
        {"not a number", "D=abc", [] { return VelmoraDial.D == -1; }},
        {"degrees", "US=90", [] { return std::fabs(VelmoraDial.US - HalfPi) < Tol; }},
        {"1e308 degrees", "US=1e308", [] { return VelmoraDial.US == -1; }},
        {"label layer", "LT=t5", [] { return VelmoraDial.LT == 5; }},
        {"label layer 13", "LT=T13", [] { return VelmoraDial.LT == 0; }},
        {"label layer no T", "LT=5", [] { return VelmoraDial.LT == 0; }},
        {"X99", "X99=10 5 1", [] { return std::fabs(Tick(99).A - 10 * Deg) < Tol; }},
        {"X100", "X100=10 5 1",
         [] {
             return std::all_of(VelmoraDial.TickTable.begin(), VelmoraDial.TickTable.end(),
                                [](const Carka& t) { return t.A < 0; });
         }},
        {"leading zero", "X05=10 5 1", [] { return Tick(5).A < 0; }},
        {"X without number", "X=10 5 1", [] { return Tick(0).A < 0; }},
        {"empty key", "=10", [] { return VelmoraDial.CX == -10; }},
        {"Z9", "Z9=10 20 80 4 1", [] { return Zone(9).Diameter == 80; }},
        {"Z10", "Z10=10 20 80 4 1",
         [] {
             return std::all_of(VelmoraDial.ZoneTable.begin(), VelmoraDial.ZoneTable.end(),
                                [](const DialZone& z) { return z.StartAngle < 0; });
         }},
        {"zone radius limited", "Z0=10 20 80 4 3", [] { return Zone(0).Radius == 2; }},
        {"runs of blanks", "X0=  10    5   1  ", [] { return Tick(0).W == 1; }},
        // The eleventh value is ignored: the tenth is the intermediate centre-line layer.
        {"11 values", "X0=10 5 1 T1 A 3 2 2 0.5 T4 T5", [] { return Tick(0).LayMezi == 4; }},
        {"tick angle 1e308", "X0=1e308 5 1", [] { return Tick(0).A < 0 && Tick(0).L == 5; }},
        {"label N is none", "X0=10 5 1 T1 NIC", [] { return Tick(0).T.empty(); }},
        {"label upper-cased", "X0=10 5 1 T1 ab", [] { return Tick(0).T == "AB"; }},
        {"half rounds to even", "X0=10 5 1 T1 A 3 2.5", [] { return Tick(0).N == 2; }},
        {"negative count", "X0=10 5 1 T1 A 3 -3", [] { return Tick(0).N == -3; }},
        {"layer T0", "X0=10 5 1 T0", [] { return Tick(0).Lay == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetVelmora();
        ASSERT_TRUE(Load(std::string(c.line) + "\r\n"));
        EXPECT_TRUE(c.check());
    }
}

TEST_F(VelmoraTest, AFullTickLineFillsItsRecord) {
    ASSERT_TRUE(Load("X3=45 5 1 T2 N 4 2 3 0.5 T3 ; comment\n"));
    // The fourth record: no label, two intermediate ticks.
    ExpectTick(Tick(3), {"", Pi / 4, 5, 1, 4, 2, 3, 0.5, 2, 3});
}

// A load resets only the angles and labels of the ticks: a short line keeps the rest of an
// earlier load, but its layers are cleared.
TEST_F(VelmoraTest, AShortTickLineKeepsTheFieldsOfAnEarlierLoad) {
    ASSERT_TRUE(Load("X0=10 5 1 T2 12 4 3 2 0.5 T3\n"));
    ASSERT_TRUE(Load("X0=20 6 2 T4\n"));
    ExpectTick(Tick(0), {"", 20 * Deg, 6, 2, 4, 3, 2, 0.5, 4, 0});
}

// A count that would hang the generator or overflow its rounding is refused and logged; the
// count of an earlier load stays. The bound itself is taken.
TEST_F(VelmoraTest, TooManyIntermediateTicksAreRefused) {
    ASSERT_TRUE(Load("X0=10 5 1 T1 A 3 7\n"));
    for (const char* n : {"1E9", "1001", "-1001", "1E30"}) {
        SCOPED_TRACE(n);
        const std::size_t mark = LogMessages().size();
        ASSERT_TRUE(Load(std::string("X0=10 5 1 T1 A 3 ") + n + " 2\n"));
        EXPECT_EQ(Tick(0).N, 7);
        EXPECT_EQ(Tick(0).LM, 2); // the rest of the line is read
        EXPECT_EQ(LogSince(mark),
                  std::vector<std::string>{"Err:Velmora X0: intermediate ticks " + std::string(n) +
                                           " refused (max. 1000)"});
    }
    ASSERT_TRUE(Load("X0=10 5 1 T1 A 3 1000\n"));
    EXPECT_EQ(Tick(0).N, 1000);
}

TEST_F(VelmoraTest, AnAngleBeyondAMillionDegreesIsRefusedAndLogged) {
    const std::size_t mark = LogMessages().size();
    ASSERT_TRUE(Load("Z0=1e308 20 80 4\nZ1=10 20 80 4\n"));
    EXPECT_LT(Zone(0).StartAngle, 0);
    EXPECT_NEAR(static_cast<double>(Zone(0).EndAngle), static_cast<double>(20 * Deg), 1e-15);
    EXPECT_NEAR(static_cast<double>(Zone(1).StartAngle), static_cast<double>(10 * Deg), 1e-15);
    EXPECT_EQ(LogSince(mark),
              std::vector<std::string>{"Err:Velmora Z0: angle 1E308 refused (max. 1000000)"});
}

TEST_F(VelmoraTest, LabelsOfAWindowsProtocolBecomeUtf8) {
    ASSERT_TRUE(Load("X0=10 5 1 T1 \xC8\xE1st\n"));     // "Část" in Windows-1250
    EXPECT_EQ(Tick(0).T, "Č\xC3\xA1ST");                // only a..z are upper-cased
    ASSERT_TRUE(Load("\xEF\xBB\xBFX0=10 5 1 T1 Čá\n")); // UTF-8 with its mark
    EXPECT_EQ(Tick(0).T, "Čá");
}

// A protocol that is missing or cannot be read leaves the loaded one as it was; a name typed
// without an extension finds its ".txt" file.
TEST_F(VelmoraTest, AFailedLoadKeepsTheTables) {
    ASSERT_TRUE(Load("CX=50\nCY=50\nUS=0\nD=80\nDM=76\nX0=10 5 1\n"));
    const TVelmoraState before = VelmoraDial;
    const auto unchanged = [&before] {
        return VelmoraDial.CX == before.CX && VelmoraDial.D == before.D &&
               VelmoraDial.B == before.B && Tick(0).A == before.TickTable[0].A &&
               Tick(1).A == before.TickTable[1].A;
    };

    Ui.FileNames.push_back((ProgramDir / "missing.txt").string());
    EXPECT_FALSE(VelmoraLoad());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Soubor neexistuje"});
    EXPECT_TRUE(unchanged());

    Ui.Messages.clear();
    const std::size_t mark = LogMessages().size();
    std::filesystem::create_directory(ProgramDir / "folder.txt");
    Ui.FileNames.push_back((ProgramDir / "folder.txt").string());
    EXPECT_FALSE(VelmoraLoad());
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Soubor neexistuje"});
    EXPECT_EQ(LogSince(mark), std::vector<std::string>{"Err:Velmora protocol not read (" +
                                                       (ProgramDir / "folder.txt").string() + ")"});
    EXPECT_TRUE(unchanged());

    Ui.Messages.clear();
    EXPECT_FALSE(VelmoraLoad()); // cancelled: no file queued
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_TRUE(unchanged());

    std::ofstream(ProgramDir / "second.txt") << "CX=7\n";
    Ui.FileNames.push_back((ProgramDir / "second").string());
    EXPECT_TRUE(VelmoraLoad());
    EXPECT_EQ(VelmoraDial.CX, 7);
}

TEST_F(VelmoraTest, GarbageLoadsWithoutHarm) {
    std::string garbage;
    for (int i = 0; i < 200000; ++i) {
        garbage += static_cast<char>((i * 7919) % 251 + 1);
        if (i % 97 == 0) {
            garbage += "X1=";
        }
    }
    ASSERT_TRUE(Load(garbage));
    EXPECT_EQ(VelmoraDial.B, 0.05L);
}

// ---- The generator -----------------------------------------------------------------------

// The dial of the main cases: centre (50, 50), tick circle 80, intermediate circle 76.
const char* const DialBase = "CX=50\nCY=50\nUS=0\nD=80\nDM=76\nDT=60\nLT=T4\nB=0.5\n";

TEST_F(VelmoraTest, MissingOrNegativeParametersDrawNothing) {
    for (const char* protocol : {"CX=50\nCY=50\nUS=0\nDM=76\nX0=0 5 1\n",
                                 "CX=50\nCY=-1\nUS=0\nD=80\nDM=76\nX0=0 5 1\n", ""}) {
        SCOPED_TRACE(protocol);
        Ui.Messages.clear();
        ASSERT_TRUE(Load(protocol));
        TMainVars.FileSaved = true;
        EXPECT_FALSE(VelmoraGenerate());
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Špatné parametry ze souboru"});
        EXPECT_TRUE(Drawing().empty());
        EXPECT_TRUE(TMainVars.FileSaved);
    }
}

TEST_F(VelmoraTest, ATickAtTwelveIsARectangleWithItsCentreLineAndLabel) {
    ASSERT_TRUE(Load(std::string(DialBase) + "X0=0 5 1 T1 10 3\nX1=90 5 1\n"));
    TMainVars.FileSaved = true;
    ASSERT_TRUE(VelmoraGenerate());
    EXPECT_FALSE(TMainVars.FileSaved);
    // The tick outlines, the centre lines, then the one label (the tick at 3 o'clock has none).
    const std::vector<Adresa> d = Drawing();
    ASSERT_EQ(d.size(), 3U);
    ASSERT_EQ(d[0]->Kind, ekGroup);
    ASSERT_EQ(d[1]->Kind, ekGroup);
    ASSERT_EQ(d[2]->Kind, ekText);

    const std::vector<Adresa> rects = Members(d[0]);
    ASSERT_EQ(rects.size(), 2U);
    EXPECT_EQ(d[0]->Layer, LayerOrig);
    const TPlineRec& r = *AsPline(rects[0]);
    EXPECT_EQ(rects[0]->Layer, LayerOrig);
    EXPECT_EQ(r.DirFlags, DirClosed); // counter-clockwise
    ASSERT_EQ(r.V.size(), 4U);
    EXPECT_TRUE(Near(r.Start, {50.5, 90}));
    EXPECT_TRUE(Near(r.V[0].P, {49.5, 90}));
    EXPECT_TRUE(Near(r.V[1].P, {49.5, 85}));
    EXPECT_TRUE(Near(r.V[2].P, {50.5, 85}));
    EXPECT_TRUE(Near(r.V[3].P, {50.5, 90}));
    // At 90 degrees the tick lies at 3 o'clock.
    EXPECT_TRUE(Near(Middle(rects[1]), {87.5, 50}));

    const std::vector<Adresa> lines = Members(d[1]);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0]->Layer, 1);
    EXPECT_TRUE(Near(TEnPline::StartPt(lines[0]), {50, 89.5}));
    EXPECT_TRUE(Near(TEnPline::EndPt(lines[0]), {50, 85.5}));

    const ParText& label = AsText(d[2])->Par;
    EXPECT_EQ(d[2]->Layer, 4);
    EXPECT_EQ(label.Text, "10");
    EXPECT_TRUE(Near(label.Origin, {50, 80}));
    EXPECT_EQ(label.Vyska, 3);
    EXPECT_EQ(label.Justify, 4);
}

TEST_F(VelmoraTest, TheDialTurnsClockwiseByUs) {
    ASSERT_TRUE(Load("CX=50\nCY=50\nUS=90\nD=80\nDM=76\nX0=0 5 1\n"));
    ASSERT_TRUE(VelmoraGenerate());
    ASSERT_EQ(Drawing().size(), 1U);
    EXPECT_TRUE(Near(Middle(Members(Drawing()[0])[0]), {87.5, 50}));
}

// Intermediate ticks divide the angle from the previous main tick, which before the first one
// is the positive X axis (3 o'clock); they end on the circle DM and have no labels.
TEST_F(VelmoraTest, IntermediateTicksSpreadEvenlyBeforeTheirMainTick) {
    struct Rect {
        Extended degrees;
        Extended middle; // distance of its middle from the centre
    };
    struct Case {
        const char* name;
        const char* ticks;
        std::vector<Rect> rects; // in order: each main tick, then the ticks before it
    };
    // A main tick's middle lies at 80/2 - 5/2, an intermediate one's at 76/2 - 2/2.
    const Case cases[] = {
        {"between 0 and 10",
         "X0=0 5 1\nX1=10 5 1 T1 N 3 4 2 0.4 T2\n",
         {{0, 37.5}, {10, 37.5}, {2, 37}, {4, 37}, {6, 37}, {8, 37}}},
        {"before the first", "X0=30 5 1 T1 N 3 2 2 0.4\n", {{30, 37.5}, {70, 37}, {50, 37}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ASSERT_TRUE(Load(std::string(DialBase) + c.ticks));
        ASSERT_TRUE(VelmoraGenerate());
        const std::vector<Adresa> rects = Members(Drawing()[0]);
        ASSERT_EQ(rects.size(), c.rects.size());
        for (std::size_t k = 0; k < rects.size(); ++k) {
            const Osy m = Middle(rects[k]);
            EXPECT_NEAR(static_cast<double>(DialDegrees(m)),
                        static_cast<double>(c.rects[k].degrees), 1e-9)
                << k;
            EXPECT_NEAR(static_cast<double>(Dist({50, 50}, m)),
                        static_cast<double>(c.rects[k].middle), 1e-9)
                << k;
        }
        EXPECT_EQ(OfKind(ekText).size(), 0U);
    }
    // The first case's intermediate ticks have centre lines on T2, the main ticks on T1.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ASSERT_TRUE(Load(std::string(DialBase) + cases[0].ticks));
    ASSERT_TRUE(VelmoraGenerate());
    const std::vector<Adresa> lines = Members(Drawing()[1]);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0]->Layer, 1);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k]->Layer, 2);
        EXPECT_NEAR(static_cast<double>(Dist({50, 50}, TEnPline::StartPt(lines[k]))), 37.8, 1e-9);
        EXPECT_NEAR(static_cast<double>(Dist({50, 50}, TEnPline::EndPt(lines[k]))), 36.2, 1e-9);
    }
}

// A zone across 12 o'clock, with nothing to keep clear of: the sector itself, counter-clockwise,
// from 350 degrees through 12 o'clock to 10 degrees.
TEST_F(VelmoraTest, AZoneAcrossTwelveKeepsOnlyItsSector) {
    ASSERT_TRUE(Load(std::string(DialBase) + "Z0=350 10 82 6\n"));
    ASSERT_TRUE(VelmoraGenerate());
    ASSERT_EQ(Drawing().size(), 1U);
    const std::vector<Adresa> zones = Members(Drawing()[0]);
    ASSERT_EQ(zones.size(), 1U);
    const TPlineRec& z = *AsPline(zones[0]);
    EXPECT_EQ(z.DirFlags, DirClosed);
    EXPECT_EQ(zones[0]->Layer, LayerOrig);
    for (const Osy& p : Samples(zones[0])) {
        const Extended r = Dist({50, 50}, p);
        const Extended t = DialDegrees(p);
        EXPECT_TRUE(r > 35 - Tol && r < 41 + Tol) << r;
        EXPECT_TRUE(t > 350 - Tol || t < 10 + Tol) << t;
    }
    // The corners and the arcs' middles are there.
    const std::vector<Osy> s = Samples(zones[0]);
    const auto has = [&s](Extended r, Extended deg) {
        const Osy want = PolarOsy({50, 50}, r, HalfPi - deg * Deg);
        return std::any_of(s.begin(), s.end(), [&](const Osy& p) { return Near(p, want, 1e-9); });
    };
    EXPECT_TRUE(has(41, 350));
    EXPECT_TRUE(has(35, 350));
    EXPECT_TRUE(has(35, 10));
    EXPECT_TRUE(has(41, 10));
    EXPECT_TRUE(has(41, 0));
    EXPECT_TRUE(has(35, 0));
}

// A tick running through the whole ring cuts the zone in two, each part B from the tick; a
// tick reaching into the ring from inside only notches it.
TEST_F(VelmoraTest, AZoneIsCutAroundATickWithAGapOfB) {
    struct Case {
        const char* name;
        const char* zone;
        std::size_t parts;
    };
    const Case cases[] = {
        {"through", "Z0=350 10 80 3 0.5\n", 2}, // ring 37..40, tick 35..40 with 0.5 round it
        {"notch", "Z0=350 10 84 6 0.5\n", 1},   // ring 36..42, the clearance ends at 40.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ASSERT_TRUE(Load(std::string(DialBase) + "X0=0 5 1\n" + c.zone));
        ASSERT_TRUE(VelmoraGenerate());
        ASSERT_EQ(Drawing().size(), 2U);
        const std::vector<Adresa> zones = Members(Drawing()[0]);
        const Adresa tick = Members(Drawing()[1])[0];
        ASSERT_EQ(zones.size(), c.parts);
        std::vector<Extended> sides; // the middle x of each part
        for (Adresa z : zones) {
            EXPECT_EQ(AsPline(z)->DirFlags & DirClosed, DirClosed);
            EXPECT_NEAR(static_cast<double>(MinDistance(z, tick)), 0.5, 1e-6);
            Extended x = 0;
            for (const Osy& p : Samples(z)) {
                x += p.x / static_cast<Extended>(Samples(z).size());
            }
            sides.push_back(x);
        }
        if (c.parts == 2) {
            // One part on each side of 12 o'clock, left and right of the centre.
            std::sort(sides.begin(), sides.end());
            EXPECT_LT(sides[0], 50);
            EXPECT_GT(sides[1], 50);
        }
    }
}

// A zone round the whole dial is a ring: its outer circle and its inner one, here notched by a
// tick reaching into it from inside.
TEST_F(VelmoraTest, AZoneOfAFullTurnIsARing) {
    for (const char* zone : {"Z0=0 360 84 6 1\n", "Z0=90 450 84 6 1\n"}) {
        SCOPED_TRACE(zone);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ASSERT_TRUE(Load(std::string(DialBase) + "X0=0 5 1\n" + zone));
        ASSERT_TRUE(VelmoraGenerate());
        const std::vector<Adresa> zones = Members(Drawing()[0]);
        const Adresa tick = Members(Drawing()[1])[0];
        ASSERT_EQ(zones.size(), 2U);
        int outer = 0;
        for (Adresa z : zones) {
            const bool ccw = AsPline(z)->DirFlags == DirClosed;
            if (ccw) {
                ++outer;
                for (const Osy& p : Samples(z)) {
                    EXPECT_NEAR(static_cast<double>(Dist({50, 50}, p)), 42, 1e-9);
                }
            } else {
                EXPECT_EQ(AsPline(z)->DirFlags, DirClosed | DirClockwise);
                EXPECT_NEAR(static_cast<double>(MinDistance(z, tick)), 0.5, 1e-6);
            }
        }
        EXPECT_EQ(outer, 1);
    }
}

// Zones with no area are left out, and said so in the log; the zones after them are drawn.
TEST_F(VelmoraTest, AZoneWithNoAreaIsSkipped) {
    for (const char* zone : {"Z0=10 10 84 6\n", "Z0=10 20 84 0\n", "Z0=10 20 84 50\n"}) {
        SCOPED_TRACE(zone);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        const std::size_t mark = LogMessages().size();
        ASSERT_TRUE(Load(std::string(DialBase) + zone + "Z1=30 40 84 6\n"));
        ASSERT_TRUE(VelmoraGenerate());
        EXPECT_EQ(LogSince(mark),
                  std::vector<std::string>{"Err:Velmora Z0: zone has no area, skipped"});
        ASSERT_EQ(Drawing().size(), 1U);
        EXPECT_EQ(Members(Drawing()[0]).size(), 1U);
    }
}

// A later zone keeps the clearance from an earlier one.
TEST_F(VelmoraTest, ALaterZoneKeepsClearOfAnEarlierOne) {
    ASSERT_TRUE(Load(std::string(DialBase) + "Z0=0 20 80 4\nZ1=10 30 82 4\n"));
    ASSERT_TRUE(VelmoraGenerate());
    const std::vector<Adresa> zones = Members(Drawing()[0]);
    ASSERT_EQ(zones.size(), 2U);
    EXPECT_NEAR(static_cast<double>(MinDistance(zones[1], zones[0])), 0.5, GapTol);
}

TEST_F(VelmoraTest, TwoRunsGiveTheSameGeometry) {
    ASSERT_TRUE(Load(std::string(DialBase) +
                     "X0=0 5 1 T1 0 3\nX1=30 5 1 T1 30 3 2 3 0.5 T2\nX2=60 5 1 T1 60 3 2 3 0.5\n"
                     "Z0=350 40 80 3 1\nZ1=45 70 84 6 1\n"));
    ASSERT_TRUE(VelmoraGenerate());
    const std::size_t first = Drawing().size();
    ASSERT_TRUE(VelmoraGenerate());
    const std::vector<Adresa> d = Drawing();
    ASSERT_EQ(d.size(), 2 * first);
    for (std::size_t k = 0; k < first; ++k) {
        ASSERT_EQ(d[k]->Kind, d[first + k]->Kind);
        if (d[k]->Kind == ekText) {
            EXPECT_EQ(AsText(d[k])->Par.Text, AsText(d[first + k])->Par.Text);
            EXPECT_EQ(AsText(d[k])->Par.Origin, AsText(d[first + k])->Par.Origin);
            continue;
        }
        const std::vector<Adresa> a = Members(d[k]);
        const std::vector<Adresa> b = Members(d[first + k]);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t m = 0; m < a.size(); ++m) {
            EXPECT_EQ(AsPline(a[m])->Start, AsPline(b[m])->Start);
            EXPECT_EQ(AsPline(a[m])->V, AsPline(b[m])->V);
            EXPECT_EQ(a[m]->Layer, b[m]->Layer);
        }
    }
}

// The tables end at their first free record, and at their last.
TEST_F(VelmoraTest, TheGeneratorStopsAtTheFirstFreeRecordOrTheLast) {
    std::string protocol = DialBase;
    for (int n = 0; n < VelmoraTickCount; ++n) {
        protocol += "X" + std::to_string(n) + "=" + std::to_string(n * 3) + " 2 0.5\n";
    }
    protocol += "X100=350 2 0.5\n";
    protocol += "Z0=0 5 60 2\nZ1=10 15 60 2\nZ3=20 25 60 2\n"; // Z2 is free
    ASSERT_TRUE(Load(protocol));
    ASSERT_TRUE(VelmoraGenerate());
    const std::vector<Adresa> groups = OfKind(ekGroup);
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(Members(groups[0]).size(), 2U);
    EXPECT_EQ(Members(groups[1]).size(), 100U);
}

} // namespace
