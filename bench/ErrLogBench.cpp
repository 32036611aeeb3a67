// The log viewer open while 10,000 lines are written: each is formatted, appended live and the
// oldest shown line dropped (the box keeps the last 800).
#include "BenchApp.h"
#include "mainwin/FormState.h"
#include "mainwin/SmallDlgs.h"
#include "model/ErrLogDg.h"
#include "model/Global.h"
#include "model/UniLog.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int Lines = 10000;

TErrLogDialog& ViewerOf(QWidget& owner) {
    return *owner.findChild<TErrLogDialog*>();
}

// The viewer open over a full log; the event loop runs after every Burst lines (1: a line at a
// time, as when each line comes from an event of its own).
void LiveLines(benchmark::State& state, int Burst) {
    App();
    ResetGlobals();
    LogSetSize(LogDefaultSize);
    MainForm.Ready = true;
    Glob.Okno = {1000, 700};
    auto owner = std::make_unique<QWidget>();
    InstallErrLogDialog(owner.get());
    for (int i = 0; i < LogDefaultSize; ++i) {
        LogAdd("Sys:ComLine Start " + std::to_string(i));
    }
    SmallDialogs().SysLog();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < Lines; ++i) {
            LogAdd((i % 7 == 0 ? "Err:Wrong pickpoint " : "Usr:LINE ") + std::to_string(++n));
            if ((i + 1) % Burst == 0) {
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        ViewerOf(*owner).FlushLive();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
    SmallDialogs() = {};
    owner.reset();
    ResetGlobals();
}

void BM_ErrLogLive10kLines(benchmark::State& state) {
    LiveLines(state, Lines);
}
BENCHMARK(BM_ErrLogLive10kLines)->Unit(benchmark::kMillisecond);

void BM_ErrLogLive10kLinesOneByOne(benchmark::State& state) {
    LiveLines(state, 1);
}
BENCHMARK(BM_ErrLogLive10kLinesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
