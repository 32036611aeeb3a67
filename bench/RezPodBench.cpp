// The cutting-conditions calculator: all eight fields recalculated in turn, as the tool dialog
// does when it is shown or its tool type changes, over the plain texts and over the dialog's own
// controls (reading and writing the Qt edits and label colours included).
#include "model/Global.h"
#include "tools/ToolData.h"
#include "tools/ToolDg.h"
#include "tools/UniRezPod.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

TRezPodFields SixMillimetreCutter() {
    TRezPodFields f;
    const char* texts[RezPodValueCount] = {"6",    "0",    "0",     "0",     "6",
                                           "20",   "2",    "24000", "10000", "150",
                                           "13.3", "0.05", "0.1",   "50",    "30"};
    for (int v = 0; v < RezPodValueCount; ++v) {
        f.Edits[static_cast<std::size_t>(v)].Text = texts[v];
    }
    f.ApPercent = true;
    f.AePercent = true;
    return f;
}

void BM_RecalcRezPodAllTexts(benchmark::State& state) {
    const TRezPodFields start = SixMillimetreCutter();
    for (auto _ : state) {
        TRezPodFields f = start;
        RecalcRezPodAllFields(f);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_RecalcRezPodAllTexts)->Unit(benchmark::kMicrosecond);

void BM_RecalcRezPodAllToolDialog(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumenarch_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    ResetGlobals();
    TToolDialog dialog(nullptr);
    dialog.ToolToEdit(1, true);
    for (auto _ : state) {
        dialog.RecalcRezPodAll();
    }
}
BENCHMARK(BM_RecalcRezPodAllToolDialog)->Unit(benchmark::kMicrosecond);

} // namespace
