// Object snap on a drawing of 100,000 segments: the search near the cursor with all six modes on,
// through the entity index and by walking the drawing as a reference; the index build after a
// change; and a whole mouse-move repaint with snap on and off.
#include "CountingCanvas.h"
#include "mainwin/FormState.h"
#include "mainwin/Osnap.h"
#include "mainwin/Redraw.h"
#include "model/EntIndex.h"
#include "model/Geom.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Plines = 10000;
constexpr int SegmentsEach = 10;
constexpr int PlinesPerRow = 100;
constexpr Extended Pitch = 10; // mm between the polylines' starts
constexpr int Cursors = 64;

// Zig-zags of ten segments at every node of a 100 x 100 lattice, every other one of arcs.
void MakeDrawing() {
    ResetGlobals();
    for (int i = 0; i < Plines; ++i) {
        const Osy s{(i % PlinesPerRow) * Pitch, (i / PlinesPerRow) * Pitch};
        const Extended alfa = i % 2 == 0 ? 0 : HalfPi;
        std::vector<TVertex> v;
        for (int k = 1; k <= SegmentsEach; ++k) {
            v.push_back({alfa, {s.x + k * 0.8L, s.y + (k % 2) * 5}});
        }
        ListAppend(EntNewPline(1, s, std::move(v)), TMainVars.DataStart, TMainVars.DataEnd);
    }
    Glob.TabLayer[1].Show = true;
    MainForm.Ready = true;
    MainForm.ClientWidth = 1920;
    MainForm.ClientHeight = 1080;
    MainForm.OpsPanel.Visible = false;
    MainForm.LayPanel.Visible = false;
    MainForm.IconsPanel.Visible = false;
    MainForm.ComPanelHeight = 0;
    RecalcOkno();
    TOsnapAuto& os = TMainVars.Mouse.OsnapAuto;
    os.osEnd = os.osMid = os.osCen = os.osInt = os.osPer = os.osTan = true;
    os.osNone = false;
    os.Enabled = true;
    os.Search = true;
    TMainVars.PickPoint = {500, 500};
}

// The view from Min at Scale pixels per millimetre.
void SetView(Osy Min, Extended Scale) {
    Glob.ZoomMin = Min;
    Glob.BoduNaMm = Scale;
    Glob.ZoomMax = {Min.x + MainForm.ClientWidth / Scale, Min.y + MainForm.ClientHeight / Scale};
}

// Cursor positions on and between the polylines of the view's lower-left part.
Osy CursorAt(int k) {
    return {Glob.ZoomMin.x + 3.1L + (k % 8) * 3.7L, Glob.ZoomMin.y + 1.3L + (k / 8) * 2.9L};
}

void Search(benchmark::State& state, TOsnapScan scan) {
    MakeDrawing();
    SetView({200, 200}, state.range(0));
    DrawingIndex();
    int k = 0;
    long long found = 0;
    for (auto _ : state) {
        TMainVars.PosMouse = CursorAt(k++ % Cursors);
        found += OsnapSearch(scan) ? 1 : 0;
    }
    state.counters["snapped"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
    ResetGlobals();
}

void SnapSearchIndexed(benchmark::State& state) {
    Search(state, TOsnapScan::Index);
}

void SnapSearchWalk(benchmark::State& state) {
    Search(state, TOsnapScan::Walk);
}

// The first search after a change rebuilds the index.
void SnapSearchAfterChange(benchmark::State& state) {
    MakeDrawing();
    SetView({200, 200}, 10);
    int k = 0;
    for (auto _ : state) {
        DrawingChanged();
        TMainVars.PosMouse = CursorAt(k++ % Cursors);
        benchmark::DoNotOptimize(OsnapSearch());
    }
    ResetGlobals();
}

// A repaint as a mouse move makes it; range(1) switches object snap on.
void MouseMoveRepaint(benchmark::State& state) {
    MakeDrawing();
    SetView({200, 200}, state.range(0));
    TMainVars.Mouse.OsnapAuto.Enabled = state.range(1) != 0;
    DrawingIndex();
    CountingCanvas canvas;
    int k = 0;
    for (auto _ : state) {
        TMainVars.PosMouse = CursorAt(k++ % Cursors);
        ComRedraw(canvas);
    }
    ResetGlobals();
}

} // namespace

// Scales: 1 px/mm shows the whole drawing (aperture 8.5 mm), 10 and 40 px/mm are close-ups.
BENCHMARK(SnapSearchIndexed)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(SnapSearchWalk)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapSearchAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(MouseMoveRepaint)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Unit(benchmark::kMillisecond);
