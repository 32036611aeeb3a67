// EPS/AI import of a page like pstoedit's AI file of 10-point lettering (about 1.5 MB): 6,000
// glyph paths of 2 to 4 mm over a letter-size page, 18,000 curves and 28,000 lines in all,
// converted "Na oblouky" within 0.01 mm.
#include "BenchTempFile.h"
#include "formats/EpsIn.h"
#include "formats/UniEPS.h"
#include "model/Entity.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int Glyphs = 6000;

void Point(std::string& t, double x, double y) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " %.4g %.4g", x, y);
    t += buf;
}

// A glyph of size s points at (x, y): three curves round its bowl, then four or five strokes.
void Glyph(std::string& t, int i, double x, double y) {
    const double s = 5.7 + (i % 7) * 0.8; // 2 to 4 mm
    Point(t, x, y);
    t += " m\n";
    Point(t, x, y + s * 0.55);
    Point(t, x + s * 0.45, y + s);
    Point(t, x + s, y + s);
    t += " c\n";
    Point(t, x + s * 1.2, y + s);
    Point(t, x + s * 1.2, y + s * 0.4);
    Point(t, x + s * 0.8, y + s * 0.3);
    t += " c\n";
    Point(t, x + s * 0.5, y + s * 0.2);
    Point(t, x + s * 0.3, y + s * 0.1);
    Point(t, x + s * 0.6, y);
    t += " c\n";
    const int lines = i % 3 == 0 ? 4 : 5;
    for (int k = 1; k <= lines; ++k) {
        Point(t, x + s * (0.6 + 0.08 * k), y + s * ((k % 2) * 0.25));
        t += " l\n";
    }
}

fs::path WriteBenchFile() {
    std::string t = "%!PS-Adobe-2.0 EPSF-1.2\n%%BoundingBox: 0 0 612 792\n%%EndSetup\n";
    t += " 0 0 0 1.0 k\n 1.0 i 0 J 0 j 1.0 w 10.0 M [] 0 d\n";
    const int perRow = 75;
    for (int i = 0; i < Glyphs; ++i) {
        Glyph(t, i, 20 + (i % perRow) * 7.6, 20 + (i / perRow) * 9.4);
        if (i % 40 == 39) {
            t += "s\n";
        }
    }
    t += "%%Trailer\n%EOF\n";
    return WriteBenchTempFile(t, ".ai");
}

void BM_LoadEpsLetteringPage(benchmark::State& state) {
    BenchImportFile(
        state, WriteBenchFile(),
        [] {
            Glob.ErrorConv = 0.01L;
            EpsInputDialog.RBtnToArc = true;
        },
        [](const std::string& f) {
            Osy mn, mx;
            LoadEPS(f, mn, mx);
        });
}
BENCHMARK(BM_LoadEpsLetteringPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
