// Writes the seed corpora of the fuzz targets with the program's own writers and the polyline
// encoding of the geometry targets: fuzz_seeds DIR writes DIR/<target>/seed-*. The seeds are
// kept in the repository; run this again when a writer or an encoding changes.
#include "commands/ComTable.h"
#include "entries/FuzzSupport.h"
#include "model/Geom.h"
#include "model/IntFont.h"
#include "platform/SafeFile.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolTypeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds small valid inputs for the fuzz targets and writes each to its own file under this
// directory. The directory is set once from the command line and has to be set before the first
// seed is written. One group takes text and bytes for the readers, partly from the program's own
// writers run on a clean state; the other encodes a few hand-made polylines and puts option bytes
// in front of them.
fs::path outDir;

// Binary mode keeps the bytes exact on platforms that translate line ends. A file of the same name
// is overwritten, so names must differ within a target.
void Seed(const std::string& Target, const std::string& Name, const std::string& Bytes) {
    fs::create_directories(outDir / Target);
    std::ofstream(outDir / Target / ("seed-" + Name), std::ios::binary) << Bytes;
}

// These writers only write to a file, so the bytes take a detour through a scratch file that each
// call reuses. The clean start makes the result the default content, whatever ran before.
std::string WrittenBy(bool (*Write)(const fs::path&)) {
    Fuzz::StartClean();
    const fs::path f = Fuzz::ScratchDir() / "seed";
    Write(f);
    std::string s;
    ReadWholeFile(f, s);
    return s;
}

// The eight placement bytes the font targets take first: 10 mm high, undistorted, upright, ten
// pixels per millimetre.
const std::string Placement("\x74\x01\x01\x00\x00\x94\x00\x00", 8);

// Adds the side back to the start with the angle of the last vertex, or 0 for an empty list. The
// square is given three vertices and so gets its fourth straight side to (0, 0).
Fuzz::TPlineIn Closed(Osy Start, std::vector<TVertex> V) {
    V.push_back({V.empty() ? 0 : V.back().Angle, Start});
    return {Start, std::move(V), true};
}

// The calls below leave UnitExp at its default, so the seeds share one coordinate unit.
std::string Pl(const Fuzz::TPlineIn& P, int UnitExp = -4) {
    return Fuzz::EncodePline(P, UnitExp);
}

void ReaderSeeds() {
    // The command set text below is taken from the current state, which must be the default one.
    Fuzz::StartClean();
    Seed("comset", "default", ComSetText());
    Seed("toollib", "default", WrittenBy(ToolLibToFile));
    Seed("tooltype", "default", WrittenBy(ToolTypeToFile));
    Seed("shpsource", "builtin", Placement + std::string(InternalFontSource()));
    std::string codes;
    ReadWholeFile(fs::path(LUMENARCH_SOURCE_DIR) / "tests/data/shp/codes.shp", codes);
    Seed("shpsource", "codes", Placement + codes);
    // Header: 100 units above, four shapes; then each shape's length byte and bytes.
    Seed("shapes", "strokes",
         std::string("\xe4", 1) + Placement + "\x05" + std::string("\x02\x08\x0a\x00\x01", 5) +
             "\x03" + std::string("\x24\x4c\xf9", 3) + "\x04" + std::string("\x0a\x0a\x24\x01", 4) +
             "\x06" + std::string("\x0c\x14\x00\x7f\x07\x41", 6));
    Seed("shapes", "factors",
         std::string("\xe4", 1) + Placement + "\x07" +
             std::string("\x04\x02\x08\x0a\x00\x03\x02", 7) + "\x08" +
             std::string("\x0b\x38\x1c\x00\x03\x12\x05\x06", 8));
    Seed("typed", "extended", std::string("\x00\x80\x00\x00\x00\x00\x00\x00\x00\xff\x3f", 11));
    // The leading byte is a literal of its own because a hex escape takes in all hex digits that
    // follow; joined up, the 2 of the sum would become part of it.
    Seed("typed", "sum",
         "\x01"
         "2+3*4");
    Seed("typed", "decimal",
         "\x01"
         "1234,1");
    // Texts with two numbers start with byte 2, those with a single value with byte 1.
    Seed("typed", "relative",
         "\x02"
         "@10 -5.5");
    Seed("typed", "polar",
         "\x02"
         "<25 45");
}

void GeometrySeeds() {
    // Angles are the arc's turn in radians and 0 is a straight side: the circle is two half turns
    // of Pi with radius 10.
    const Fuzz::TPlineIn square = Closed({0, 0}, {{0, {10, 0}}, {0, {10, 10}}, {0, {0, 10}}});
    const Fuzz::TPlineIn dshape = Closed({0, 0}, {{0, {0, 100}}, {-0.5L, {0, 0}}});
    const Fuzz::TPlineIn circle = Closed({10, 0}, {{Pi, {-10, 0}}, {Pi, {10, 0}}});
    const Fuzz::TPlineIn lens = Closed({0, 0}, {{0.6L, {30, 0}}, {0.6L, {0, 0}}});
    const Fuzz::TPlineIn el{{0, 20}, {{0, {0, 0}}, {0, {20, 0}}}, false};
    // The last side runs back 3 above the first, a narrow gap for the offset and fillet seeds.
    const Fuzz::TPlineIn hook{{0, 0}, {{0, {100, 0}}, {0, {100, 3}}, {0, {50, 3}}}, false};
    // The first and third sides cross at (5, 5). It ends where it starts but is passed as open.
    const Fuzz::TPlineIn eight{
        {0, 0}, {{0, {10, 10}}, {0, {10, 0}}, {0, {0, 10}}, {0, {0, 0}}}, false};
    const Fuzz::TPlineIn bent{{-20, -5}, {{-0.5L, {200, 0}}, {0, {0, 0}}}, false};
    const std::vector<std::pair<const char*, Fuzz::TPlineIn>> shapes = {
        {"square", square}, {"dshape", dshape}, {"circle", circle}, {"lens", lens},
        {"el", el},         {"hook", hook},     {"eight", eight},   {"bent", bent}};
    // A distance byte of 1 mm.
    const std::string dist("\x60", 1);
    // Each shape gives five files, and the two offset seeds differ only in the byte after the
    // distance. For fillet the option byte comes before the distance instead.
    for (const auto& [name, p] : shapes) {
        Seed("closure", name, Pl(p));
        Seed("offset", std::string(name) + "-a", dist + std::string("\x00", 1) + Pl(p));
        Seed("offset", std::string(name) + "-b", dist + std::string("\x01", 1) + Pl(p));
        Seed("fillet", name, std::string("\x00", 1) + dist + Pl(p));
        Seed("divide", name, Pl(p));
    }
    // The polylines follow one another with no separator, so the order of the parts matters.
    Seed("intersect", "lines", std::string("\x00", 1) + Pl(el) + Pl(eight));
    Seed("intersect", "arc-line", std::string("\x00", 1) + Pl(dshape) + Pl(hook));
    // The first polyline ends at (0, 0), exactly where the second starts.
    Seed("intersect", "shared-end", std::string("\x01", 1) + Pl(bent) + Pl(lens));
    Seed("trunc", "square-lens", std::string("\x00", 1) + Pl(square) + Pl(lens));
    Seed("trunc", "three", std::string("\x01", 1) + Pl(circle) + Pl(el) + Pl(hook));
    // Two option bytes and a distance come first; this seed has two polylines after them and the
    // next has three.
    Seed("trim", "el-square", std::string("\x00\x01", 2) + dist + Pl(el) + Pl(square));
    Seed("trim", "circle-lens",
         std::string("\x01\x00", 2) + dist + Pl(circle) + Pl(lens) + Pl(eight));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS-DIR\n");
        return 2;
    }
    // Has to come before both calls below, because Seed builds its paths from it.
    outDir = argv[1];
    ReaderSeeds();
    GeometrySeeds();
    return 0;
}
