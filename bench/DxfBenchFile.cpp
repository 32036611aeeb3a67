/*
 * Generates the same DXF text on every run, writes it to a temporary file, and times exports of
 * the drawing read back from it. TDxfText gathers the text in memory, with Coord supplying
 * scattered but repeatable positions. The export benchmark loads that file once, before the timed
 * loop, so parsing does not count; the caller's Setup has to run between the global reset and the
 * load.
 */
#include "DxfBenchFile.h"

#include "BenchTempFile.h"
#include "formats/UniDXF.h"
#include "model/Entity.h"
#include "model/Global.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class TDxfText {
public:
    std::string Text;
    void Pair(int code, const std::string& v) { Text += std::to_string(code) + "\n" + v + "\n"; }
    void Num(int code, double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", v);
        Pair(code, buf);
    }
};

// Scatters i over 0 to 999.9999 in steps of 0.0001; salt shifts the sequence so that the values of
// one entity differ. Coord(1, 10) is (7919 + 1047290) / 10000 = 105.5209.
double Coord(long i, int salt) {
    return static_cast<double>((i * 7919 + salt * 104729) % 10000000) / 10000.0;
}

} // namespace

fs::path WriteDxfBenchFile() {
    TDxfText d;
    d.Pair(0, "SECTION");
    d.Pair(2, "ENTITIES");
    const auto layer = [&](long i) { d.Pair(8, "T" + std::to_string(i % 4 + 1)); };
    for (long i = 0; i < 40000; ++i) {
        d.Pair(0, "LINE");
        layer(i);
        for (const int code : {10, 20, 11, 21}) {
            d.Num(code, Coord(i, code));
        }
    }
    for (long i = 0; i < 30000; ++i) {
        d.Pair(0, "ARC");
        layer(i);
        for (const int code : {10, 20}) {
            d.Num(code, Coord(i, code + 5));
        }
        d.Num(40, 1 + Coord(i, 7) / 100);
        d.Num(50, static_cast<double>(i % 360));
        // Start and end never coincide, since they differ by 6i + 45 modulo 360, an odd number.
        // For i = 100 the arc runs from 100 to 745 % 360 = 25 degrees, through zero.
        d.Num(51, static_cast<double>((i * 7 + 45) % 360));
    }
    for (long i = 0; i < 10000; ++i) {
        d.Pair(0, "CIRCLE");
        layer(i);
        d.Num(10, Coord(i, 8));
        d.Num(20, Coord(i, 9));
        d.Num(40, 1 + Coord(i, 10) / 100);
    }
    for (long i = 0; i < 20000; ++i) {
        d.Pair(0, "POLYLINE");
        layer(i);
        d.Pair(66, "1");
        d.Pair(70, i % 2 == 0 ? "1" : "0");
        for (int k = 0; k < 10; ++k) {
            d.Pair(0, "VERTEX");
            layer(i);
            d.Num(10, Coord(i, 11) + k * 3.1);
            d.Num(20, Coord(i, 12) + (k % 2) * 2.7);
            // Vertices 0, 3, 6 and 9 get bulges 0.3, -0.3, 0.3 and -0.3; the others start straight
            // segments.
            if (k % 3 == 0) {
                d.Num(42, k % 2 == 0 ? 0.3 : -0.3);
            }
        }
        d.Pair(0, "SEQEND");
    }
    d.Pair(0, "ENDSEC");
    d.Pair(0, "EOF");
    return WriteBenchTempFile(d.Text, ".dxf");
}

void BenchDxfDrawingExport(benchmark::State& state, const std::string& Extension,
                           const std::function<void()>& Setup,
                           const std::function<void(const std::string&)>& Save) {
    const fs::path in = WriteDxfBenchFile();
    // Extension must not be ".dxf", or the export would overwrite its own input.
    const fs::path out = fs::path(in).replace_extension(Extension);
    ResetGlobals();
    Glob.ProgramDir = fs::temp_directory_path().string();
    for (auto& layer : Glob.TabLayer) {
        layer.Show = true;
    }
    Setup();
    Osy mn, mx;
    LoadDXF(in.string(), mn, mx);
    for (auto _ : state) {
        Save(out.string());
    }
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(fs::file_size(out, ec)) / 1e6;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ResetGlobals();
    std::error_code ignored;
    fs::remove(in, ignored);
    fs::remove(out, ignored);
}
