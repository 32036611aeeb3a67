#include "DxfBenchFile.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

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
            if (k % 3 == 0) {
                d.Num(42, k % 2 == 0 ? 0.3 : -0.3);
            }
        }
        d.Pair(0, "SEQEND");
    }
    d.Pair(0, "ENDSEC");
    d.Pair(0, "EOF");
    const fs::path file =
        fs::temp_directory_path() / ("lumenarch-bench-" + std::to_string(getpid()) + ".dxf");
    std::ofstream(file, std::ios::binary) << d.Text;
    return file;
}
