// EXPORT to ".mpf" (numbered), ".ncp", ".mcr", ".simpl" and ".cnc": 2000 closed paths of 50
// segments (every fifth an arc), three passes each, a quarter of them entered by the contour helix
// (".mpf"), one clamp beside the job, written through the temporary file of the program folder.
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "output/SinumericDgState.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "output/UniPelmarit.h"
#include "output/UniSimpl.h"
#include "output/UniSinumeric802.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int Paths = 2000;
constexpr int HelixEvery = 4;
constexpr int Segments = 50;
constexpr int ArcEvery = 5;
constexpr int PerRow = 50;
constexpr Extended Radius = 4;
constexpr Extended Pitch = 10;

// A closed ring of Segments pieces around (cx, cy), counter-clockwise.
Adresa Ring(std::uint8_t layer, Extended cx, Extended cy) {
    const Extended step = 2 * Pi / Segments;
    const Osy start{cx + Radius, cy};
    std::vector<TVertex> v;
    for (int k = 1; k <= Segments; ++k) {
        const Osy p = k == Segments ? start : PolarOsy({cx, cy}, Radius, step * k);
        v.push_back({k % ArcEvery == 0 ? step : 0, p});
    }
    return EntNewPline(layer, start, std::move(v));
}

void SetTool(int la, int number) {
    Glob.TabLayer[static_cast<std::size_t>(la)].Show = true;
    TTool& t = Glob.Tool[la];
    t.JmNastroje = "end mill " + std::to_string(number);
    t.Tnum = number;
    t.Dnum = 1;
    t.Obrob = CelyObjekt;
    t.Chlaz = Proud;
    for (TToolPass& p : t.Pruchod) {
        p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
    }
    for (int k = 1; k <= 3; ++k) {
        t.Pruchod[k] = {0.5L * k, 1, 10, 18000};
    }
    for (TToolPlunge& pl : t.Material.Zapich) {
        pl.Method = pmVert;
    }
}

void RingJob() {
    ResetGlobals();
    SetTool(1, 1);
    SetTool(2, 2);
    TToolPlunge& helix = Glob.Tool[2].Material.Zapich[pkOpen];
    helix.Method = pmHeli;
    Glob.Tool[2].Material.Zapich[pkCont].SpiralAngle = 3;
    Glob.TabLayer[LayerUpin].Show = true;
    for (int c = 0; c < Paths; ++c) {
        const auto layer = static_cast<std::uint8_t>(c % HelixEvery == 0 ? 2 : 1);
        const Extended x = (c % PerRow) * Pitch;
        const Extended y = static_cast<Extended>(c / PerRow) * Pitch;
        ListAppend(Ring(layer, x, y), TMainVars.DataStart, TMainVars.DataEnd);
    }
    // A clamp beside the job: every rapid move is tested against it.
    const Extended side = -30;
    ListAppend(
        EntNewPline(LayerUpin, {side, 0},
                    {{0, {side + 10, 0}}, {0, {side + 10, 10}}, {0, {side, 10}}, {0, {side, 0}}}),
        TMainVars.DataStart, TMainVars.DataEnd);
    SinumericDialog = TSinumericDgState{};
    SinumericDialog.ChBoxLineCount = true;
}

void BM_SaveMpf2000Rings(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenarch-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    RingJob();
    Glob.ProgramDir = dir.string();
    const std::string target = (dir / "rings.mpf").string();
    for (auto _ : state) {
        SaveMPF(target, true);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
    ResetGlobals();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveMpf2000Rings)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The ring job written by Save to a file named File in a fresh program folder.
void ExportRings(benchmark::State& state, void (*Save)(const std::string&, bool), const char* File,
                 const char* Target = nullptr) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenarch-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    RingJob();
    Glob.ProgramDir = dir.string();
    const std::string target = (dir / (Target != nullptr ? Target : File)).string();
    for (auto _ : state) {
        Save(target, true);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir / File));
    ResetGlobals();
    std::filesystem::remove_all(dir);
}

// The same job as an Isel NCP program.
void BM_SaveNcp2000Rings(benchmark::State& state) {
    ExportRings(state, SaveNCP, "rings.ncp");
}
BENCHMARK(BM_SaveNcp2000Rings)->Unit(benchmark::kMillisecond);

// The same job as a Datron MCR program.
void BM_SaveMcr2000Rings(benchmark::State& state) {
    ExportRings(state, SaveMCR, "rings.mcr");
}
BENCHMARK(BM_SaveMcr2000Rings)->Unit(benchmark::kMillisecond);

// The same job as a Datron SimPL module.
void BM_SaveSimpl2000Rings(benchmark::State& state) {
    ExportRings(state, SaveSimpl, "rings.simpl");
}
BENCHMARK(BM_SaveSimpl2000Rings)->Unit(benchmark::kMillisecond);

// The same job as per-tool CNC files, arcs as chords; the size counted is the first tool's file.
void BM_SaveCnc2000Rings(benchmark::State& state) {
    ExportRings(state, SaveCNC, "rings_T1.cnc", "rings.cnc");
}
BENCHMARK(BM_SaveCnc2000Rings)->Unit(benchmark::kMillisecond);

} // namespace
