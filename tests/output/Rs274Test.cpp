#include "cam/CamOp.h"
#include "model/Geom.h"
#include "model/UniPline.h"
#include "output/ErrorDgState.h"
#include "output/OutFixture.h"
#include "output/SinumericDgState.h"
#include "output/UniGcode.h"
#include "output/UniGcodeCfg.h"
#include "output/UniGcodeRead.h"
#include "output/UniPelmarit.h"
#include "output/UniSinumeric802.h"
#include "platform/SafeFile.h"
#include "support/Rs274Judge.h"
#include "support/ShippedFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The written program's rounding (three decimals) and LinuxCNC's canonical output (four).
constexpr Extended OnPathTol = 0.002L;

class Rs274Test : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        std::string why;
        Rs274 = Rs274Program(why);
        if (Rs274.empty()) {
            GTEST_SKIP() << "the G-code judge rs274 cannot be had: " << why;
        }
        WriteCfg(LinuxCncGcodeCfg());
    }
    void TearDown() override {
        ListFree(Extra, ExtraLast);
        OutTest::TearDown();
    }
    TRs274Run Judge(const std::vector<int>& tools) {
        SaveNC(Target().string(), true);
        return RunRs274(Rs274, Target(), tools, ProgramDir / "rs274home");
    }
    static TTool& Tool(int la, int number, std::initializer_list<TPassDef> passes) {
        TTool& t = SetTool(la, 2, passes);
        t.JmNastroje = "T" + std::to_string(number) + " (test) mill";
        t.Chlaz = Proud;
        t.VretTime = 1.5L;
        for (TToolPlunge& p : t.Material.Zapich) {
            p.FeedPercent = false;
            p.FeedTime = 1;
        }
        return t;
    }
    // A contour with arc leads, loops machined pass by pass with the contour helix and its
    // finish, a ramp, holes drilled and milled, a pocket path with a helical entry, a 3-D
    // polyline and a long arc, on layers 1 to 8 (tool n on layer n); the paths the feed moves
    // may lie on.
    std::vector<Adresa> BuildJob() {
        std::vector<Adresa> paths;
        // Layer 1: a closed square with a quarter-arc lead in and out, two passes by object.
        Tool(1, 1, {{1, 2, 10, 10000}, {2, -1, 10, 10000}});
        paths.push_back(AddPline(1, {-5, 5},
                                 {{-HalfPi, {0, 0}},
                                  {0, {20, 0}},
                                  {0, {20, 20}},
                                  {0, {0, 20}},
                                  {0, {0, 0}},
                                  {-HalfPi, {5, -5}}}));
        // Layer 2: three loops pass by pass with the contour helix, the middle one a circle.
        TTool& loops = Tool(2, 2, {{1, 2, 10, 12000}, {2, 2, 10, 12000}});
        loops.Obrob = CelyPruchod;
        loops.Material.Zapich[pkOpen].Method = pmHeli;
        loops.Material.Zapich[pkCont].SpiralAngle = 2;
        paths.push_back(AddSquare(2, {40, 0}, 30));
        Adresa a = nullptr;
        Adresa b = nullptr;
        paths.push_back(TEnPline::CircleAdd({55, 15}, 10, 2, a, b));
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, a, b);
        paths.push_back(AddSquare(2, {50, 5}, 10));
        // Layer 3: an open line entered by a ramp.
        TTool& ramp = Tool(3, 3, {{1.5L, 2, 10, 9000}, {3, 2, 10, 9000}});
        ramp.Material.Zapich[pkOpen].Method = pmRamp;
        ramp.Material.Zapich[pkOpen].RampAngle = 5;
        ramp.Material.Zapich[pkOpen].RampLength = 12;
        paths.push_back(AddPline(3, {0, 40}, {{0, {30, 40}}, {HalfPi / 2, {40, 45}}}));
        // Layer 4: two drilled holes; layer 5: a milled one, radius 1.5 at pitch 1.
        Tool(4, 4, {{1, 2, 10, 8000}, {2.5L, 2, 10, 8000}});
        AddPoint(4, {0, 60});
        AddPoint(4, {10, 60});
        TTool& mill = Tool(5, 5, {{2, 2, 10, 8000}});
        TToolPlunge& point = mill.Material.Zapich[pkPoint];
        point.Method = pmHeli;
        point.SpiralPitch = 1;
        point.SpiralRad = 3;
        point.SpiralRadPercent = false;
        point.SpiralDownStep = true;
        AddPoint(5, {30, 60});
        paths.push_back(TEnPline::CircleAdd({30, 60}, 1.5L, 5, Extra, ExtraLast));
        paths.push_back(TEnPline::LineAdd({30, 60}, {31.5L, 60}, 5, Extra, ExtraLast));
        // Layer 6: a pocket-roughing path with a helical entry at its start.
        TTool& pocket = Tool(6, 6, {{1, 2, 10, 8000}});
        pocket.Material.Zapich[pkPockRough].Method = pmHeli;
        pocket.Material.Zapich[pkPockRough].SpiralPitch = 0.5L;
        pocket.Material.Zapich[pkPoint] = point;
        Adresa loop = AddSquare(6, {60, 60}, 8);
        paths.push_back(loop);
        TOpList.CamCnt = 1;
        TOpList.Cam[0].OpType = OpTypePocketRough;
        CamOpAddChild(loop, 0);
        paths.push_back(TEnPline::CircleAdd({60, 60}, 1.5L, 6, Extra, ExtraLast));
        paths.push_back(TEnPline::LineAdd({60, 60}, {61.5L, 60}, 6, Extra, ExtraLast));
        // Layer 7: a 3-D polyline from the surface into the material and out.
        Tool(7, 7, {{1, 2, 10, 8000}, {2, 2, 10, 8000}});
        Adresa s = AddSpace(
            7, {0, 80, 0},
            {{0, {10, 80, -1}}, {0, {20, 80, -1}}, {HalfPi, {30, 90, -1}}, {0, {40, 90, 0}}});
        paths.push_back(TEnPline::LineAdd({0, 80}, {20, 80}, 7, Extra, ExtraLast));
        paths.push_back(TEnPline::ArcAdd({20, 80}, {30, 90}, HalfPi, 7, Extra, ExtraLast));
        paths.push_back(TEnPline::LineAdd({30, 90}, {40, 90}, 7, Extra, ExtraLast));
        (void)s;
        // Layer 8: a 300 degree arc and its way back.
        Tool(8, 8, {{1, 2, 10, 8000}});
        paths.push_back(
            AddPline(8, {80, 0}, {{5 * Pi / 3, {75, 8.660254037844386L}}, {0, {80, 0}}}));
        return paths;
    }
    // The program was read without an error, and its horizontal feed moves lie on the paths
    // (within Tol) at each depth of the job.
    static void ExpectOnThePaths(const TRs274Run& run, const std::vector<Adresa>& paths,
                                 Extended Tol) {
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Errors.find("rror"), std::string::npos) << run.Errors;
        ASSERT_GT(run.Moves.size(), 100u);
        const std::vector<std::string> off = OffPathFeeds(run, paths, Tol);
        EXPECT_TRUE(off.empty()) << off.size() << " moves off the paths, first: " << off.front();
        for (Extended z : {-1.0L, -2.0L, -1.5L, -3.0L, 0.0L}) {
            EXPECT_TRUE(HasHorizontalFeedAt(run, z, OnPathTol)) << static_cast<double>(z);
        }
    }
    std::filesystem::path Rs274;
    // Lines and circles not in the drawing on which feed moves may lie (helices, 3-D paths).
    Adresa Extra = nullptr;
    Adresa ExtraLast = nullptr;
};

// A contour with arc leads, a set of loops machined pass by pass with the contour helix and its
// finish, a ramp, holes drilled and milled, a pocket path with a helical entry and a 3-D
// polyline: LinuxCNC reads the program without an error, and every horizontal feed move lies
// on the paths.
// Each dialect variant that LinuxCNC also reads: radius arcs (those over 180 degrees in two
// pieces), arcs as chords, feed words on the moves, one-line approaches.
const std::vector<std::string> LinuxCncVariants = {
    "", "StylOblouku='P'\r\n", "StylOblouku='X'\r\nOdchylkaSecny='0.001'\r\n",
    "StylPosuvu='1'\r\nRozkladRychloposuvu='FALSE'\r\n"};

TEST_F(Rs274Test, TheProgramsAreAcceptedAndCutOnThePaths) {
    const std::vector<Adresa> paths = BuildJob();

    for (const std::string& dialect : LinuxCncVariants) {
        SCOPED_TRACE(dialect);
        WriteCfg(LinuxCncGcodeCfg() + dialect);
        ExpectOnThePaths(Judge({1, 2, 3, 4, 5, 6, 7, 8}), paths, OnPathTol);
    }
    EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front();
}

// What an earlier program may have left the control in: inches, absolute arc centres, the XZ
// plane, incremental moves, inverse-time feeds and cutter compensation.
constexpr const char* LeftControlState = "G20 G90.1 G18 G91 G93 G41 D1\r\n";

bool SameMoves(const TRs274Run& a, const TRs274Run& b) {
    constexpr Extended Tol = 1e-6L;
    const auto same = [&](const Osy3D& p, const Osy3D& q) {
        return std::fabs(p.x - q.x) <= Tol && std::fabs(p.y - q.y) <= Tol &&
               std::fabs(p.z - q.z) <= Tol;
    };
    return std::equal(a.Moves.begin(), a.Moves.end(), b.Moves.begin(), b.Moves.end(),
                      [&](const TCanonMove& m, const TCanonMove& n) {
                          return m.Kind == n.Kind && m.Inches == n.Inches && same(m.To, n.To) &&
                                 same({m.Centre.x, m.Centre.y, 0}, {n.Centre.x, n.Centre.y, 0}) &&
                                 m.Rotation == n.Rotation;
                      });
}

// The shipped dialect's program header sets what its programs assume beyond what the writer
// writes: a control left in another state by an earlier program runs the job exactly as a
// freshly started one; without the header the same state spoils it.
TEST_F(Rs274Test, TheShippedHeaderRunsTheJobWhateverStateTheControlWasLeftIn) {
    BuildJob();
    TGcodeConfig cfg;
    LoadGcodeCfg(cfg);
    ASSERT_FALSE(cfg.Hlavicka.empty());
    std::filesystem::copy_file(ShippedFile(cfg.Hlavicka), ProgramDir / cfg.Hlavicka);
    const std::vector<int> tools = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::filesystem::path left = ProgramDir / "left.ngc";
    const auto judgeLeft = [&] {
        std::string program;
        EXPECT_TRUE(ReadWholeFile(Target(), program));
        std::ofstream(left, std::ios::binary) << LeftControlState << program;
        return RunRs274(Rs274, left, tools, ProgramDir / "rs274home");
    };
    const TRs274Run fresh = Judge(tools);
    ASSERT_EQ(fresh.ExitCode, 0) << fresh.Errors;
    ASSERT_GT(fresh.Moves.size(), 100u);
    const TRs274Run afterOther = judgeLeft();
    EXPECT_EQ(afterOther.ExitCode, 0) << afterOther.Errors;
    EXPECT_TRUE(SameMoves(fresh, afterOther));

    std::filesystem::remove(ProgramDir / cfg.Hlavicka);
    SaveNC(Target().string(), true);
    const TRs274Run bare = judgeLeft();
    EXPECT_TRUE(bare.ExitCode != 0 || !SameMoves(fresh, bare));
    EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front();
}

// The same job as a Sinumerik program for both controls, numbered and not, with program stops
// and each corner mode: after the small translation of the Sinumerik words LinuxCNC reads it,
// and every horizontal feed move lies on the paths.
TEST_F(Rs274Test, TheSinumerikProgramsAreAcceptedAndCutOnThePaths) {
    const std::vector<Adresa> paths = BuildJob();
    for (int la = 1; la <= 8; ++la) {
        Glob.Tool[la].Tnum = la;
        Glob.Tool[la].Dnum = 1;
    }
    // Layer 9 shares layer 8's key: a program stop between them.
    Tool(9, 8, {{1, 2, 10, 8000}});
    Glob.Tool[9].Tnum = 8;
    Glob.Tool[9].Dnum = 1;
    Glob.Tool[9].VyjezdZapichem = CyklG63;
    AddPoint(9, {90, 60});
    SinumericDialog.ChBoxProgStop = true;
    const std::filesystem::path mpf = ProgramDir / "out" / "job.mpf";
    struct TCase {
        int Ver, TChange, StopMode;
        bool Numbers, ArcsToLines;
    };
    for (const TCase& c : std::vector<TCase>{{0, 0, 0, true, false},
                                             {1, 1, 1, false, false},
                                             {0, 1, 2, true, true},
                                             {1, 0, 0, true, false}}) {
        SCOPED_TRACE("version " + std::to_string(c.Ver) + ", mode " + std::to_string(c.StopMode));
        Glob.SinumVer = c.Ver;
        Glob.SinumTChange = c.TChange;
        Glob.SinumStopMode = c.StopMode;
        Glob.SinumArcToLines = c.ArcsToLines;
        SinumericDialog.ChBoxLineCount = c.Numbers;
        SaveMPF(mpf.string(), true);
        const TRs274Run run =
            RunRs274Mpf(Rs274, mpf, {1, 2, 3, 4, 5, 6, 7, 8}, ProgramDir / "rs274home");
        // Chords leave their arc by up to the chord error in the middle.
        ExpectOnThePaths(run, paths, OnPathTol + (c.ArcsToLines ? Glob.SinumArcErr : 0));
    }
    EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front();
}

// Every fault list of the machine judge, and how it names them.
const std::vector<std::pair<std::vector<std::string> TMachineFaults::*, const char*>> FaultLists = {
    {&TMachineFaults::SlopedOffPath, "sloped off the paths"},
    {&TMachineFaults::SlopedAboveTravel, "sloped above the travel height"},
    {&TMachineFaults::BelowFinal, "below the final depth"},
    {&TMachineFaults::LowRapids, "rapids below the travel height"},
    {&TMachineFaults::BadCuts, "cuts without tool, spindle or feed"}};

void ExpectNoFault(const TMachineFaults& f) {
    for (const auto& [list, what] : FaultLists) {
        std::string faults;
        for (const std::string& m : f.*list) {
            faults += "\n  " + m;
        }
        EXPECT_TRUE((f.*list).empty()) << what << ":" << faults;
    }
}

// Beyond the path: the job's programs in each dialect, G-code and Sinumerik, descend only
// along their paths or about a point of them and never from above the travel height, go no
// deeper than the deepest pass of the tool that cuts, travel in XY only at the travel height
// (at the clamp height over the clamp between the holes), cut only with a tool changed in,
// the spindle turning and a feed set, and end with spindle and coolant off on their last line.
TEST_F(Rs274Test, TheProgramsMakeNoMoveAMachineMustNot) {
    const std::vector<Adresa> paths = BuildJob();
    const Adresa clamp = AddSquare(LayerUpin, {4, 58}, 2);
    TMachineLimits limits;
    limits.TravelZ = 5;
    limits.ClampZ = 20;
    limits.Clamps = {clamp};
    limits.FinalZ = {{1, -2}, {2, -2}, {3, -3}, {4, -2.5L}, {5, -2}, {6, -1}, {7, -2}, {8, -1}};
    const std::vector<Osy> holes = {{0, 60}, {10, 60}, {30, 60}};
    const std::vector<int> tools = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto judge = [&](const TRs274Run& run, const std::filesystem::path& file) {
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        ASSERT_GT(run.Moves.size(), 100u);
        ExpectNoFault(JudgeMachine(run, limits, paths, holes, OnPathTol));
        std::string text;
        ASSERT_TRUE(ReadWholeFile(file, text));
        EXPECT_EQ(ProgramEndText(run, text, true), "ok");
        // The clamp between the holes is passed over at its height.
        EXPECT_TRUE(std::any_of(run.Moves.begin(), run.Moves.end(), [](const TCanonMove& m) {
            return m.Kind == TCanonMove::Traverse && m.To.x > 9 && m.From.x < 1 && m.To.y == 60 &&
                   m.From.z >= 20 && m.To.z >= 20;
        }));
    };
    for (const std::string& dialect : LinuxCncVariants) {
        SCOPED_TRACE(dialect);
        WriteCfg(LinuxCncGcodeCfg() + dialect);
        judge(Judge(tools), Target());
    }
    for (int la = 1; la <= 8; ++la) {
        Glob.Tool[la].Tnum = la;
        Glob.Tool[la].Dnum = 1;
    }
    const std::filesystem::path mpf = ProgramDir / "job.mpf";
    for (const int ver : {0, 1}) {
        SCOPED_TRACE("Sinumerik version " + std::to_string(ver));
        Glob.SinumVer = ver;
        SaveMPF(mpf.string(), true);
        judge(RunRs274Mpf(Rs274, mpf, tools, ProgramDir / "rs274home"), mpf);
    }
    EXPECT_TRUE(Ui.Messages.empty()) << Ui.Messages.front();
}

// The machine judge is not blind: a sound program of one tool gives no fault, and each
// change that a machine must not meet is named in its own list.
TEST_F(Rs274Test, TheMachineJudgeNamesEachFault) {
    const std::string sound = "G21 G90 G94\nT1 M6\nS1000 M3\nM8\nG0 Z5\nG0 X0 Y0\nG0 Z1\n"
                              "F100\nG1 X4 Z0\nG1 X0 Z-1\nG1 X10\nG0 Z5\nG0 X20\nG0 Z1\n"
                              "G1 Z-1\nG1 X30\nG0 Z5\nM9\nM5\nM30\n";
    Adresa first = nullptr;
    Adresa last = nullptr;
    const std::vector<Adresa> paths = {TEnPline::LineAdd({0, 0}, {10, 0}, 1, first, last),
                                       TEnPline::LineAdd({20, 0}, {30, 0}, 1, first, last)};
    TMachineLimits limits;
    limits.TravelZ = 5;
    limits.ClampZ = 20;
    limits.FinalZ = {{1, -1}};
    limits.DeepestZ = -1;
    // The clamp of the last case stands across the travel from the first line to the second.
    const Adresa clamp = TEnPline::LineAdd({14, -5}, {16, 5}, LayerUpin, first, last);
    struct TCase {
        const char* What;
        const char* From; // a text of the sound program
        const char* To;   // what it becomes
        std::vector<std::string> TMachineFaults::*List;
        std::size_t Count; // of the faults in that list; every other list is empty
        const char* End;   // the program end's judgement; empty: LinuxCNC refuses the program
        bool Clamp = false;
    };
    const std::vector<TCase> cases = {
        {"sound", "", "", nullptr, 0, "ok"},
        {"a rapid at depth", "G1 X10\nG0 Z5\nG0 X20\n", "G1 X10\nG0 X20\n",
         &TMachineFaults::LowRapids, 1, "ok"},
        {"a plunge below the last pass", "G1 Z-1\nG1 X30", "G1 Z-1.5\nG1 X30",
         &TMachineFaults::BelowFinal, 2, "ok"},
        {"a ramp off the path", "G1 X4 Z0", "G1 X4 Y2 Z0\nG1 X4 Y0", &TMachineFaults::SlopedOffPath,
         1, "ok"},
        {"a ramp from above the travel height", "G0 Z1\nF100", "G0 Z7\nF100",
         &TMachineFaults::SlopedAboveTravel, 1, "ok"},
        // Every one of the five feed moves, the plunges included.
        {"no spindle start", "S1000 M3\n", "", &TMachineFaults::BadCuts, 5, "ok"},
        {"no tool change", "T1 M6\n", "", &TMachineFaults::BadCuts, 5, "ok"},
        {"a feed of 0", "F100", "F0", nullptr, 0, ""},
        {"the spindle left on", "M5\n", "", nullptr, 0, "the spindle turns at the end"},
        {"the coolant left on", "M9\n", "", nullptr, 0, "the coolant runs at the end"},
        {"lines after the end", "M30\n", "M30\nG0 X0 Y0\n", nullptr, 0,
         "lines after the end: G0 X0 Y0"},
        {"no rise over a clamp", "", "", &TMachineFaults::LowRapids, 1, "ok", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string program = sound;
        if (*c.From != 0) {
            const std::size_t at = program.find(c.From);
            ASSERT_NE(at, std::string::npos);
            program.replace(at, std::strlen(c.From), c.To);
        }
        limits.Clamps.clear();
        if (c.Clamp) {
            limits.Clamps.push_back(clamp);
        }
        std::ofstream(Target(), std::ios::binary) << program;
        const TRs274Run run = RunRs274(Rs274, Target(), {1}, ProgramDir / "rs274home");
        if (*c.End == 0) {
            EXPECT_NE(run.ExitCode, 0);
            continue;
        }
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        const TMachineFaults f = JudgeMachine(run, limits, paths, {}, OnPathTol);
        for (const auto& [list, what] : FaultLists) {
            EXPECT_EQ((f.*list).size(), list == c.List ? c.Count : 0u)
                << what << ((f.*list).empty() ? "" : ", first " + (f.*list).front());
        }
        EXPECT_EQ(ProgramEndText(run, program, true), c.End);
    }
    ListFree(first, last);
}

// A block cut inside a number is not what the program meant: the judge refuses it.
TEST_F(Rs274Test, TheJudgeRefusesACutSinumerikBlock) {
    {
        std::ofstream f(Target());
        f << "%_N_JOB_MPF\r\n;$PATH=/_N_MPF_DIR\r\nN10 G90\r\nN20 G1 X1 Y0 F100\r\n"
             "N100 G2 X123.456 Y123.456 I-12.345 J-12\r\nN110 M2\r\n";
    }
    const TRs274Run run = RunRs274Mpf(Rs274, Target(), {1}, ProgramDir / "rs274home");
    EXPECT_NE(run.ExitCode, 0);
}

// The judge is not blind: an arc whose end is off its circle is refused.
TEST_F(Rs274Test, TheJudgeRefusesABrokenProgram) {
    {
        std::ofstream f(Target());
        f << "G90\nG1 X1 Y0 F100\nG2 X5 Y0 I1 J0\nM30\n";
    }
    const TRs274Run run = RunRs274(Rs274, Target(), {1}, ProgramDir / "rs274home");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.Errors.find("Radius to end of arc differs"), std::string::npos) << run.Errors;
}

} // namespace

namespace {

// The point of an imported polyline that the check takes for each segment: its end and its
// middle (on the arc for an arc).
std::vector<Osy> SegmentPoints(const TPlineRec& p) {
    std::vector<Osy> pts{p.Start};
    Osy prev = p.Start;
    for (const TVertex& v : p.V) {
        if (IsStraight(v.Angle)) {
            pts.push_back({(prev.x + v.P.x) / 2, (prev.y + v.P.y) / 2});
        } else {
            Osy c;
            Extended r = 0;
            ArcCenter(prev, v.P, v.Angle, c, r);
            pts.push_back(PolarOsy(c, r, DirAngle(c, prev) + v.Angle / 2));
        }
        pts.push_back(v.P);
        prev = v.P;
    }
    return pts;
}

// The read entities: on the tool layers 1 to 8, all of them; their runs' points on the feed
// moves, their holes at the end of one.
void ExpectOnFeedMoves(const TRs274Run& run, const std::vector<Adresa>& read) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    const std::vector<Adresa> feeds = FeedPathsXY(run, first, last);
    std::vector<Osy> ends;
    for (const TCanonMove& m : run.Moves) {
        if (m.Kind != TCanonMove::Traverse) {
            ends.push_back({m.To.x, m.To.y});
        }
    }
    std::set<int> layers;
    int runs = 0;
    for (Adresa a : read) {
        layers.insert(a->Layer);
        if (a->Kind == ekPoint) {
            const Osy p = AsPoint(a)->P;
            EXPECT_TRUE(std::any_of(ends.begin(), ends.end(),
                                    [&](const Osy& e) { return Dist(e, p) <= OnPathTol; }))
                << "hole at " << static_cast<double>(p.x) << " " << static_cast<double>(p.y);
            continue;
        }
        ASSERT_EQ(a->Kind, ekPline);
        ++runs;
        for (const Osy& p : SegmentPoints(*AsPline(a))) {
            EXPECT_LE(DistToPaths(p, feeds), OnPathTol)
                << "layer " << int(a->Layer) << " (" << static_cast<double>(p.x) << ", "
                << static_cast<double>(p.y) << ")";
        }
    }
    EXPECT_GE(runs, 8);
    EXPECT_EQ(layers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    ListFree(first, last);
}

// A program that LinuxCNC runs is read back, with absolute arc centres (G90.1 in the header
// template) and with relative ones (G91.1): its runs lie on the tool layers of their T words,
// every point of them on rs274's feed moves in XY, its holes at the end of a feed move.
TEST_F(Rs274Test, TheReaderTakesBackWhatLinuxCncRuns) {
    BuildJob();
    const Adresa jobEnd = TMainVars.DataEnd;
    for (const auto& [style, head] : {std::pair{"A", "G90.1"}, std::pair{"R", "G91.1"}}) {
        SCOPED_TRACE(head);
        WriteCfg(LinuxCncGcodeCfg() + "StylOblouku='" + style + "'\r\nHlavicka='head.txt'\r\n");
        std::ofstream(ProgramDir / "head.txt", std::ios::binary) << head << "\r\n";
        const TRs274Run run = Judge({1, 2, 3, 4, 5, 6, 7, 8});
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        ASSERT_GT(run.Moves.size(), 100u);
        Osy mn, mx;
        LoadNC(Target().string(), mn, mx);
        EXPECT_TRUE(ErrorDialog().ErrorList.empty()) << ErrorDialog().ErrorList.front();
        std::vector<Adresa> read;
        for (Adresa a = jobEnd->Next; a != nullptr; a = a->Next) {
            read.push_back(a);
        }
        ExpectOnFeedMoves(run, read);
        for (Adresa a : read) {
            EntDelete(a, TMainVars.DataStart, TMainVars.DataEnd);
        }
    }
}

} // namespace
namespace {

// Jobs of varied settings drawn from a fixed seed: three tool layers with points, open and
// closed polylines with arcs, free or paths of contour, pocket and surfacing operations, each
// tool with its own passes, order, stay-down, rapid depth, coolant and plunge methods and a
// clamp among them; every G-code (split and one-line approaches), Sinumerik and per-tool
// program makes no move a machine must not make and ends as it should. (Arcs as chords and in
// the radius style leave the judge too little of a helix to place it, so those dialects are
// judged on the fixed job above.)
TEST_F(Rs274Test, VariedJobsMakeNoMoveAMachineMustNot) {
    std::mt19937 rng(20261228);
    const auto real = [&](double a, double b) {
        return static_cast<Extended>(std::uniform_real_distribution<double>(a, b)(rng));
    };
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const std::vector<int> tools = {1, 2, 3};
    const std::vector<std::string> dialects = {"",
                                               "StylPosuvu='1'\r\nRozkladRychloposuvu='FALSE'\r\n"};
    constexpr int OpTypes[] = {0, OpTypeContour, OpTypePocketRough, OpTypePocketFin,
                               OpTypeSurfaceRough};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        TOpList.CamCnt = 0;
        std::vector<Adresa> paths;
        std::vector<Osy> holes;
        TMachineLimits limits;
        Glob.SpolParObr.DepthToPlunge = real(0.2, 2);
        Glob.SpolParObr.PrejezdNadMat = real(2, 8);
        Glob.SpolParObr.PrejezdNadUpin = real(10, 25);
        limits.TravelZ = Glob.SpolParObr.PrejezdNadMat;
        limits.ClampZ = Glob.SpolParObr.PrejezdNadUpin;
        for (int la = 1; la <= 3; ++la) {
            TTool& t = Tool(la, la, {});
            t.SpodniPrumer = t.HorniPrumer = real(1, 6);
            t.Tnum = la;
            t.Dnum = 1;
            Extended depth = 0;
            for (int k = 1, n = whole(1, 3); k <= n; ++k) {
                depth += real(0.2, 1.5);
                t.Pruchod[k] = {depth, whole(0, 1) != 0 ? -1 : real(0.5, 3), real(2, 20),
                                real(5000, 20000)};
            }
            limits.FinalZ[la] = -depth;
            t.Obrob = whole(0, 1) != 0 ? CelyPruchod : CelyObjekt;
            t.BezVyjezdu = whole(0, 1) != 0;
            t.HloubkaRychloposuvem = whole(0, 2) == 0 ? real(0, 2) : 0;
            t.Chlaz = static_cast<TChlaz>(whole(0, 3));
            t.Material.Tech.Ap = real(0.3, 2);
            for (TToolPlunge& pl : t.Material.Zapich) {
                pl.Method = static_cast<TPlungeMethod>(whole(0, 3));
                pl.FeedPercent = whole(0, 1) != 0;
                pl.FeedPct = real(20, 100);
                pl.FeedTime = real(0.5, 3);
                pl.RampAngle = real(2, 20);
                pl.RampLength = whole(0, 2) == 0 ? 0 : real(1, 30);
                pl.SpiralAngle = real(1, 10);
                pl.SpiralPitch = real(0.3, 2);
                pl.SpiralRad = real(1, 5);
                pl.SpiralRadPercent = false;
                pl.SpiralDownStep = whole(0, 1) != 0;
                pl.SpiralLeft = whole(0, 1) != 0;
            }
            for (int o = 0, objects = whole(1, 3); o < objects; ++o) {
                const Osy base{real(0, 100) + la * 120, real(0, 100)};
                const int kind = whole(0, 2); // a point, an open or a closed polyline
                if (kind == 0) {
                    AddPoint(la, base);
                    holes.push_back(base);
                    continue;
                }
                std::vector<TVertex> v;
                Osy p = base;
                for (int i = 0, n = whole(1, 5); i < n; ++i) {
                    p = {p.x + real(-20, 20), p.y + real(-20, 20)};
                    v.push_back({whole(0, 2) == 0 ? real(-2.5, 2.5) : 0, p});
                }
                if (kind == 2) {
                    v.push_back({whole(0, 2) == 0 ? real(-2.5, 2.5) : 0, base});
                }
                const Adresa a = AddPline(la, base, v);
                paths.push_back(a);
                if (const int op = OpTypes[whole(0, 4)]; op != 0) {
                    TOpList.Cam[TOpList.CamCnt].OpType = op;
                    CamOpAddChild(a, TOpList.CamCnt);
                    ++TOpList.CamCnt;
                }
            }
        }
        limits.Clamps = {AddSquare(LayerUpin, {real(100, 400), real(20, 80)}, real(2, 10))};
        const auto judge = [&](const std::filesystem::path& file, const TRs274Run& run,
                               const TMachineLimits& l, Extended tol) {
            SCOPED_TRACE(file.filename().string());
            ASSERT_EQ(run.ExitCode, 0) << run.Errors;
            ExpectNoFault(JudgeMachine(run, l, paths, holes, tol));
            std::string text;
            ASSERT_TRUE(ReadWholeFile(file, text));
            EXPECT_EQ(ProgramEndText(run, text, l.SpindleWords), "ok");
        };
        for (const std::string& dialect : dialects) {
            WriteCfg(LinuxCncGcodeCfg() + dialect);
            judge(Target(), Judge(tools), limits, OnPathTol);
        }
        const std::filesystem::path mpf = ProgramDir / "job.mpf";
        SaveMPF(mpf.string(), true);
        // The 802 writes its helical arcs as chords within its arc error.
        judge(mpf, RunRs274Mpf(Rs274, mpf, tools, ProgramDir / "rs274home"), limits,
              OnPathTol + Glob.SinumArcErr);
        const std::filesystem::path cnc = ProgramDir / "job.cnc";
        SaveCNC(cnc.string(), true);
        TMachineLimits perTool = limits;
        perTool.SpindleWords = false;
        for (const int la : tools) {
            const std::filesystem::path f = CncToolFileName(cnc.string(), la);
            // The per-tool files write their arcs as chords within 0.01 mm.
            judge(f, RunRs274(Rs274, f, tools, ProgramDir / "rs274home"), perTool,
                  OnPathTol + 0.01L);
        }
    }
}

// A milled hole's helix, descending or rising, each sense: every helical arc revolves about the
// hole on the helix's circle (radius 1.5), also where the heights' phases do not meet a quarter
// boundary (from -0.1 to -2.3 at a pitch of 1).
TEST_F(Rs274Test, AHelixStaysOnItsCircle) {
    for (const bool down : {true, false}) {
        for (const bool left : {true, false}) {
            SCOPED_TRACE(std::string(down ? "down" : "up") + (left ? ", left" : ", right"));
            ListFree(TMainVars.DataStart, TMainVars.DataEnd);
            TTool& t = Tool(1, 1, {{2.3L, 2, 10, 10000}});
            t.HloubkaRychloposuvem = 0.1L;
            TToolPlunge& pl = t.Material.Zapich[pkPoint];
            pl.Method = pmHeli;
            pl.SpiralPitch = 1;
            pl.SpiralRad = 3;
            pl.SpiralRadPercent = false;
            pl.SpiralDownStep = down;
            pl.SpiralLeft = left;
            AddPoint(1, {40, 30});
            const TRs274Run run = Judge({1});
            ASSERT_EQ(run.ExitCode, 0) << run.Errors;
            int arcs = 0;
            for (const TCanonMove& m : run.Moves) {
                if (m.Kind == TCanonMove::Arc) {
                    ++arcs;
                    EXPECT_LE(Dist(m.Centre, {40, 30}), OnPathTol)
                        << static_cast<double>(m.Centre.x) << " "
                        << static_cast<double>(m.Centre.y);
                    EXPECT_NEAR(static_cast<double>(Dist(m.Centre, {m.To.x, m.To.y})), 1.5,
                                static_cast<double>(OnPathTol));
                }
            }
            // Down from phase 36 (Z -0.1) through 792 degrees: 54 to the boundary, 8 quarters,
            // 18. Up from phase 108 (Z -2.3) to 36, the nearest whole turns to 792: 648 degrees,
            // 72 to the boundary, 6 quarters, 36.
            EXPECT_EQ(arcs, down ? 10 : 8);
            TMachineLimits limits;
            limits.TravelZ = 5;
            limits.FinalZ = {{1, -2.3L}};
            ExpectNoFault(JudgeMachine(run, limits, {}, {{40, 30}}, OnPathTol));
        }
    }
}

// An arc of one vertex that nearly closes (its end 0.0002 mm short of its start, so that both
// are one point in the program's numbers) is cut all the way round, in each sense, by the
// G-code (centres and radius), Sinumerik and per-tool programs: it was left out as a move to
// where the tool stood.
TEST_F(Rs274Test, AnArcThatNearlyClosesIsCutAllRound) {
    const Osy c{30, 20};
    const Extended gap = 2e-5L;
    for (const Extended sense : {1.0L, -1.0L}) {
        SCOPED_TRACE(sense > 0 ? "counter-clockwise" : "clockwise");
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Tool(1, 1, {{1, 2, 10, 10000}});
        const Extended sweep = sense * (2 * Pi - gap);
        AddPline(1, {40, 20}, {{sweep, PolarOsy(c, 10, sweep)}});
        const auto expectAllRound = [&](const std::filesystem::path& file, const TRs274Run& run) {
            SCOPED_TRACE(file.filename().string());
            ASSERT_EQ(run.ExitCode, 0) << run.Errors;
            Adresa first = nullptr;
            Adresa last = nullptr;
            const std::vector<Adresa> feeds = FeedPathsXY(run, first, last);
            for (const Extended quarter : {0.5L, 1.0L, 1.5L}) {
                const Osy p = PolarOsy(c, 10, sense * quarter * Pi);
                EXPECT_LE(DistToPaths(p, feeds), OnPathTol + 0.01L)
                    << static_cast<double>(p.x) << " " << static_cast<double>(p.y);
            }
            ListFree(first, last);
        };
        for (const std::string dialect : {"", "StylOblouku='P'\r\n"}) {
            WriteCfg(LinuxCncGcodeCfg() + dialect);
            expectAllRound(Target(), Judge({1}));
        }
        const std::filesystem::path mpf = ProgramDir / "job.mpf";
        Glob.Tool[1].Tnum = 1;
        Glob.Tool[1].Dnum = 1;
        SaveMPF(mpf.string(), true);
        expectAllRound(mpf, RunRs274Mpf(Rs274, mpf, {1}, ProgramDir / "rs274home"));
        const std::filesystem::path cnc = ProgramDir / "job.cnc";
        SaveCNC(cnc.string(), true);
        const std::filesystem::path perTool = CncToolFileName(cnc.string(), 1);
        expectAllRound(perTool, RunRs274(Rs274, perTool, {1}, ProgramDir / "rs274home"));
    }
}

} // namespace
