// Drawing a drawing of 100,000 segments into a 1920 x 1080 view: the full repaint with all of it
// in view and zoomed so that most of it lies outside the view, and the entity drawing of lines
// and arcs alone, through a canvas that draws nothing and through Qt onto an offscreen image.
#include "CountingCanvas.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int Plines = 10000;
constexpr int SegmentsEach = 10;
constexpr int PlinesPerRow = 100;
constexpr Extended Pitch = 10;   // mm between the polylines' starts
constexpr Extended ArcAngle = 1; // radians, of every other segment of the mixed drawing
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

enum class TShape { Straight, LinesAndArcs };

// A zig-zag of ten segments at every node of a 100 x 100 lattice, on tool layer 1; with arcs,
// every other segment is an arc.
void MakeDrawing(TShape shape) {
    ResetGlobals();
    for (int i = 0; i < Plines; ++i) {
        const Osy s{(i % PlinesPerRow) * Pitch, (i / PlinesPerRow) * Pitch};
        std::vector<TVertex> v;
        for (int k = 1; k <= SegmentsEach; ++k) {
            const Extended angle = shape == TShape::LinesAndArcs && k % 2 == 0 ? ArcAngle : 0;
            v.push_back({angle, {s.x + k * 0.8L, s.y + (k % 2) * 5}});
        }
        ListAppend(EntNewPline(1, s, std::move(v)), TMainVars.DataStart, TMainVars.DataEnd);
    }
    Glob.TabLayer[1].Show = true;
    Glob.TabLayer[1].Color = 0x0000FF;
    MainForm.Ready = true;
    MainForm.ClientWidth = ViewWidth;
    MainForm.ClientHeight = ViewHeight;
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
    MakeDrawing(TShape::Straight);
    Repaint(state);
    ResetGlobals();
}

// A 50 mm wide window at one corner of the 1 m square drawing: about 1 in 400 polylines shows.
void MostOfTheDrawingOutside(benchmark::State& state) {
    MakeDrawing(TShape::Straight);
    TMainVars.ComCnt = 2;
    TMainVars.SavePick = {0, 0};
    TMainVars.Command[2] = "50 28";
    ComZoomWindow();
    Repaint(state);
    ResetGlobals();
}

// The entities' own drawing, without the repaint's background and grid.
void LinesAndArcsNoPainting(benchmark::State& state) {
    MakeDrawing(TShape::LinesAndArcs);
    CountingCanvas canvas;
    for (auto _ : state) {
        DrawDrawingList(canvas);
    }
    state.counters["primitives/drawing"] =
        static_cast<double>(canvas.Count) / static_cast<double>(state.iterations());
    ResetGlobals();
}

void LinesAndArcsOnQtImage(benchmark::State& state) {
    MakeDrawing(TShape::LinesAndArcs);
    QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        DrawDrawingList(canvas);
    }
    ResetGlobals();
}

// The whole repaint (background, grid, drawing, cursor) of the lines and arcs onto the image
// a 1920 x 1080 view paints, all of it in view or zoomed to a 50 mm corner.
void RepaintOnQtImage(benchmark::State& state) {
    QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        ComRedraw(canvas);
    }
}

void FullRepaintLinesAndArcsOnQtImage(benchmark::State& state) {
    MakeDrawing(TShape::LinesAndArcs);
    RepaintOnQtImage(state);
    ResetGlobals();
}

void CornerRepaintLinesAndArcsOnQtImage(benchmark::State& state) {
    MakeDrawing(TShape::LinesAndArcs);
    TMainVars.ComCnt = 2;
    TMainVars.SavePick = {0, 0};
    TMainVars.Command[2] = "50 28";
    ComZoomWindow();
    RepaintOnQtImage(state);
    ResetGlobals();
}

} // namespace

BENCHMARK(FullRepaintLinesAndArcsOnQtImage)->Unit(benchmark::kMillisecond);
BENCHMARK(CornerRepaintLinesAndArcsOnQtImage)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeDrawingInView)->Unit(benchmark::kMillisecond);
BENCHMARK(MostOfTheDrawingOutside)->Unit(benchmark::kMillisecond);
BENCHMARK(LinesAndArcsNoPainting)->Unit(benchmark::kMillisecond);
BENCHMARK(LinesAndArcsOnQtImage)->Unit(benchmark::kMillisecond);
