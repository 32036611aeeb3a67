// What the fuzz entry points share: the table of entry points, the handling of a broken
// invariant, a reader of typed values from the fuzzer's bytes, the polylines those bytes decode
// to and the checks made on the results.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Fuzz {

// One entry point: runs the bytes through a reader or a kernel routine and checks the result.
// Always returns 0, as libFuzzer expects.
using TEntry = int (*)(const std::uint8_t* Data, std::size_t Size);

struct TTarget {
    const char* Name; // of the fuzz target and of its corpus folder
    TEntry Run;
};

// Every entry point, in the order of the fuzz targets.
const std::vector<TTarget>& Targets();
// The entry point of the named target; null when there is none.
TEntry FindTarget(const std::string& Name);

// What a broken invariant does. By default it prints the message and aborts, which libFuzzer
// reports as a crash with its input; the corpus replay records a test failure instead.
using TFailHandler = void (*)(const std::string& Message);
void SetFailHandler(TFailHandler Handler);
// Reports What as a broken invariant unless Ok.
void Check(bool Ok, const char* What);
// The same with the details Detail() tells, worked out only when the check fails.
template <typename TDetail>
void Check(bool Ok, const char* What, TDetail Detail) {
    if (!Ok) {
        Check(false, (std::string(What) + ": " + Detail()).c_str());
    }
}
// Two values for a detail.
std::string Pair(const char* A, Extended a, const char* B, Extended b);

// The start-up state and the silent user interface, with empty drawing lists, no operations, no
// fonts and an empty log: each entry point starts from it so that no input depends on the one
// before.
void StartClean();
// StartClean with the start-up tool data and an empty program folder, for the file readers.
void StartCleanFiles();
// The program folder of StartClean, made once per process.
const std::filesystem::path& ScratchDir();
// Writes the bytes to File in the program folder.
void WriteScratch(const std::string& File, const std::uint8_t* Data, std::size_t Size);
std::string ReadScratch(const std::string& File);
// A file's text without the lines of the key Key ("Key=..." after any blanks).
std::string WithoutKey(const std::string& Text, const std::string& Key);

// Typed values taken from the front of the bytes; once they run out every value is 0.
class TBytes {
public:
    TBytes(const std::uint8_t* Data, std::size_t Size) : Data_(Data), Size_(Size) {}

    std::uint8_t Byte();
    std::int16_t Int16();
    bool Bit() { return (Byte() & 1) != 0; }
    bool Empty() const { return Pos_ >= Size_; }
    // The bytes not yet read.
    std::string Rest();
    // The next N bytes (fewer at the end) as bytes of their own.
    TBytes Take(std::size_t N);

private:
    const std::uint8_t* Data_;
    std::size_t Size_;
    std::size_t Pos_ = 0;
};

// A polyline decoded from the bytes: a unit byte (coordinates are whole multiples of a unit
// from 1/1024 to 32 mm), a head byte (vertex count 1..24, closed bit), the start point and the
// vertices (two 16-bit coordinates and an angle each: straight, coarse or barely bent, so that
// huge radii and near-tangent meetings come up). A closed one ends on its start point, with the
// angle of that last segment after the other vertices.
struct TPlineIn {
    Osy Start;
    std::vector<TVertex> V;
    bool Closed = false;
};
TPlineIn ReadPline(TBytes& In);
// With LUMENARCH_FUZZ_SHOW set in the environment, prints the decoded polyline or value to
// stderr: for writing up what a failing input holds.
void Show(const char* Name, const TPlineIn& P);
void Show(const char* Name, Extended V);
// The bytes ReadPline decodes to P (a closed P ends on its start), its coordinates rounded to
// multiples of 2^UnitExp mm (UnitExp -10..5): for the seed corpora.
std::string EncodePline(const TPlineIn& P, int UnitExp);
// A distance from a byte: from 1/64 mm to nearly 1 m, sixteen steps to each doubling.
Extended ReadDistance(TBytes& In);

// The decoded polyline as a record on Layer, appended to First/Last.
Adresa AddPline(const TPlineIn& P, Adresa& First, Adresa& Last, std::uint8_t Layer = 1);

bool Finite(const Osy& P);
// Every polyline of the list has finite points and angles (no NaN, no infinity).
void CheckFiniteList(Adresa First, const char* What);
// The signed area of a polyline of lines and arcs (positive counter-clockwise), its ends
// joined by a straight line.
Extended SignedArea(const TPlineRec& P);
// The summed lengths of the polylines of the list.
Extended ListLength(Adresa First);

} // namespace Fuzz
