// EXPORT to ".nc" of a text sign's toolpaths: 5000 letter-sized closed contours of 20 segments
// (100,000 segments), each machined in three passes with a helical entry, written through the
// temporary file of the program folder.
#include "TextLikeContours.h"
#include "cam/CamOp.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "output/UniGcode.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int Contours = 5000;
constexpr int PerRow = 100;
constexpr int PathsPerOp = 1000;

void SignJob() {
    ResetGlobals();
    Glob.TabLayer[1].Show = true;
    TTool& t = Glob.Tool[1];
    t.JmNastroje = "T1 engraver";
    t.Obrob = CelyObjekt;
    // Marks every pass unused first, so that only passes 1 to 3, set below to depths 0.3, 0.6 and
    // 0.9, are left to machine.
    for (TToolPass& p : t.Pruchod) {
        p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
    }
    for (int k = 1; k <= 3; ++k) {
        t.Pruchod[k] = {0.3L * k, 1, 10, 18000};
    }
    TToolPlunge& rough = t.Material.Zapich[pkPockRough];
    rough.Method = pmHeli;
    rough.SpiralPitch = 0.5L;
    TToolPlunge& point = t.Material.Zapich[pkPoint];
    point.SpiralRad = 30;
    point.SpiralRadPercent = true;
    point.SpiralDownStep = true;
    // Gives 5 operations of 1000 contours. PathsPerOp must divide Contours, or the last index c /
    // PathsPerOp would lie beyond CamCnt.
    TOpList.CamCnt = Contours / PathsPerOp;
    for (int c = 0; c < Contours; ++c) {
        const Extended x = (c % PerRow) * TextLike::Pitch;
        const Extended y = static_cast<Extended>(c / PerRow) * TextLike::LinePitch;
        Osy s;
        Adresa a = EntNewPline(1, s, TextLike::RoundedRect(x, y, 6, 9, 2, false, s));
        // RoundedRect fills s within the same call that passes s on, and C++ does not fix the
        // order of arguments, so the start is stored again once s is known.
        AsPline(a)->Start = s;
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        TOpList.Cam[static_cast<std::size_t>(c / PathsPerOp)].OpType = OpTypePocketRough;
        CamOpAddChild(a, c / PathsPerOp);
    }
}

void BM_ExportNc100kSegments(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenarch-bench-XXXXXX").string();
    // mkdtemp writes the unique name into pattern itself, which is why the string is not const.
    const std::filesystem::path dir = mkdtemp(pattern.data());
    SignJob();
    // Has to come after SignJob, which resets the globals.
    Glob.ProgramDir = dir.string();
    const std::string target = (dir / "sign.nc").string();
    for (auto _ : state) {
        SaveNC(target, true);
    }
    // The size has to be read before remove_all takes the folder away.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
    ResetGlobals();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExportNc100kSegments)->Unit(benchmark::kMillisecond);

} // namespace
