// The full repaint of a drawing of 100,000 straight segments into a 1920 x 1080 view: with all of
// it in view, and zoomed so that most of it lies outside the view and is clipped away.
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"
#include "platform/Canvas.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Plines = 10000;
constexpr int SegmentsEach = 10;
constexpr int PlinesPerRow = 100;
constexpr Extended Pitch = 10; // mm between the polylines' starts

// Counts what would be painted; the painting itself is Qt's cost, not the program's.
class CountingCanvas : public Canvas {
public:
    long long Count = 0;
    void MoveTo(int, int) override { ++Count; }
    void LineTo(int, int) override { ++Count; }
    void Ellipse(int, int, int, int) override { ++Count; }
    void Rectangle(int, int, int, int) override { ++Count; }
    void Polygon(const std::vector<TPoint>&) override { ++Count; }
    void TextOut(int, int, const std::string&) override { ++Count; }
    void FillRect(int, int, int, int) override { ++Count; }
};

// A zig-zag of ten segments at every node of a 100 x 100 lattice, on tool layer 1.
void MakeDrawing() {
    ResetGlobals();
    for (int i = 0; i < Plines; ++i) {
        const Osy s{(i % PlinesPerRow) * Pitch, (i / PlinesPerRow) * Pitch};
        std::vector<TVertex> v;
        for (int k = 1; k <= SegmentsEach; ++k) {
            v.push_back({0, {s.x + k * 0.8L, s.y + (k % 2) * 5}});
        }
        ListAppend(EntNewPline(1, s, std::move(v)), TMainVars.DataStart, TMainVars.DataEnd);
    }
    Glob.TabLayer[1].Show = true;
    Glob.TabLayer[1].Color = 0x0000FF;
    MainForm.Ready = true;
    MainForm.ClientWidth = 1920;
    MainForm.ClientHeight = 1080;
    MainForm.OpsPanel.Visible = false;
    MainForm.LayPanel.Visible = false;
    MainForm.IconsPanel.Visible = false;
    MainForm.ComPanelHeight = 0;
    ComZoomObject();
}

void Repaint(benchmark::State& state) {
    CountingCanvas canvas;
    for (auto _ : state) {
        ComRedraw(canvas);
    }
    state.counters["primitives/repaint"] =
        static_cast<double>(canvas.Count) / static_cast<double>(state.iterations());
}

void WholeDrawingInView(benchmark::State& state) {
    MakeDrawing();
    Repaint(state);
    ResetGlobals();
}

// A 50 mm wide window at one corner of the 1 m square drawing: about 1 in 400 polylines shows.
void MostOfTheDrawingOutside(benchmark::State& state) {
    MakeDrawing();
    TMainVars.ComCnt = 2;
    TMainVars.SavePick = {0, 0};
    TMainVars.Command[2] = "50 28";
    ComZoomWindow();
    Repaint(state);
    ResetGlobals();
}

} // namespace

BENCHMARK(WholeDrawingInView)->Unit(benchmark::kMillisecond);
BENCHMARK(MostOfTheDrawingOutside)->Unit(benchmark::kMillisecond);
