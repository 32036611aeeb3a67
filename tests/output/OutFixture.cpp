#include "output/OutFixture.h"

#include "model/Geom.h"
#include "output/UniGcode.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <fstream>

void OutTest::SetUp() {
    LumenarchTest::SetUp();
    for (int la = 1; la <= 64; ++la) {
        Glob.TabLayer[static_cast<std::size_t>(la)].Show = true;
    }
    Glob.SpolParObr.DepthToPlunge = 1;
    Glob.SpolParObr.PrejezdNadMat = 5;
    Glob.SpolParObr.PrejezdNadUpin = 20;
    std::filesystem::create_directories(ProgramDir / "out");
}

TTool& OutTest::SetTool(int la, Extended diameter, std::initializer_list<TPassDef> passes) {
    TTool& t = Glob.Tool[la];
    t.JmNastroje = "Tool " + std::to_string(la);
    t.ToolType = CylindricalToolType;
    t.SpodniPrumer = diameter;
    t.HorniPrumer = diameter;
    t.Obrob = CelyObjekt;
    t.VretTime = 0;
    t.Chlaz = Zadne;
    t.ChlazTime = 0;
    t.HloubkaRychloposuvem = 0;
    t.BezVyjezdu = false;
    for (TToolPass& p : t.Pruchod) {
        p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
    }
    int k = 1;
    for (const TPassDef& p : passes) {
        t.Pruchod[k++] = {p.Depth, p.Zapich, p.Posuv, p.Otacky};
    }
    for (TToolPlunge& pl : t.Material.Zapich) {
        pl.Method = pmVert;
    }
    return t;
}

Adresa OutTest::AddPline(int layer, Osy start, std::vector<TVertex> v) {
    Adresa a = EntNewPline(static_cast<std::uint8_t>(layer), start, std::move(v));
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
    return a;
}

Adresa OutTest::AddTinyArcPath() {
    return AddPline(1, {3, -0.001L},
                    {{HalfPi, {3.001L, 0}}, {0, {3.001L, 1}}, {-HalfPi, {3.011L, 1.01L}}});
}

std::vector<std::string> OutTest::LinesAfter(const std::vector<std::string>& Lines,
                                             const std::string& After, std::size_t N) {
    auto at = std::find(Lines.begin(), Lines.end(), After);
    if (at == Lines.end()) {
        return {};
    }
    ++at;
    const std::size_t left = static_cast<std::size_t>(Lines.end() - at);
    return std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(std::min(N, left)));
}

Adresa OutTest::AddSquare(int layer, Osy c, Extended s) {
    return AddPline(layer, c,
                    {{0, {c.x + s, c.y}}, {0, {c.x + s, c.y + s}}, {0, {c.x, c.y + s}}, {0, c}});
}

Adresa OutTest::AddPoint(int layer, Osy p) {
    Adresa a = EntNewPoint(static_cast<std::uint8_t>(layer), p);
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
    return a;
}

Adresa OutTest::AddSpace(int layer, Osy3D start, std::vector<TVertex3D> v) {
    Adresa a = EntNewSpace(static_cast<std::uint8_t>(layer), start, std::move(v));
    ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
    return a;
}

void OutTest::WriteCfg(const std::string& text) const {
    std::ofstream f(ProgramDir / "Gcode.cfg", std::ios::binary);
    f << Utf8ToAnsi(text);
}

void OutTest::WritePlainCfg(const std::string& more) const {
    WriteCfg("CislovaniRadku=''\r\nOddelovacKomentare=''\r\n" + more);
}

std::vector<std::string> OutTest::Export() const {
    SaveNC(Target().string(), true);
    return ProgramLines(Target());
}

std::vector<std::string> OutTest::ProgramLines(const std::filesystem::path& File) {
    std::string raw;
    if (!ReadWholeFile(File, raw)) {
        return {};
    }
    const std::string text = AnsiToUtf8(raw);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::vector<std::string> OutTest::Body() const {
    const std::vector<std::string> all = Export();
    std::vector<std::string> body;
    bool in = false;
    for (const std::string& l : all) {
        if (l == "M30 ") {
            break;
        }
        if (in) {
            body.push_back(l);
        }
        in = in || l == "G17 ";
    }
    return body;
}

std::vector<Adresa> OutTest::AddReadBackJob(bool ByPass) {
    SetTool(1, 2, {{0.5L, 2, 10, 12000}, {1.25L, 2, 10, 12000}}).Obrob =
        ByPass ? CelyPruchod : CelyObjekt;
    return {
        AddPline(
            1, {10, 10},
            {{0, {40, 10}}, {HalfPi, {50, 20}}, {-Pi, {70, 20}}, {0, {70, 40}}, {-2.5L, {10, 10}}}),
        AddPline(1, {80, 0},
                 {{HalfPi, {70, 10}}, {HalfPi, {60, 0}}, {HalfPi, {70, -10}}, {HalfPi, {80, 0}}})};
}

void ExpectCutsOnPaths(const std::vector<TCanonMove>& Moves, const std::vector<Adresa>& Paths,
                       long Arcs, std::initializer_list<Extended> Depths) {
    // The programs' numbers keep three decimals.
    constexpr Extended Tol = 0.002L;
    TRs274Run run;
    run.Moves = Moves;
    long arcs = 0;
    for (const TCanonMove& m : Moves) {
        if (m.Kind == TCanonMove::Arc) {
            ++arcs;
            EXPECT_NEAR(Dist(m.Centre, {m.From.x, m.From.y}), Dist(m.Centre, {m.To.x, m.To.y}),
                        Tol);
        }
    }
    EXPECT_EQ(arcs, Arcs);
    const std::vector<std::string> off = OffPathFeeds(run, Paths, Tol);
    EXPECT_TRUE(off.empty()) << off.size() << " off the paths, first: " << off.front();
    for (const Extended z : Depths) {
        EXPECT_TRUE(HasHorizontalFeedAt(run, z, Tol)) << static_cast<double>(z);
    }
}

int TRecordingDialect::Count(const std::string& w) const {
    int n = 0;
    for (const TRecCall& c : Calls) {
        n += c.Word == w ? 1 : 0;
    }
    return n;
}
