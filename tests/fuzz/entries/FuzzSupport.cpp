/*
 * Gives the fuzz entry points their common ground: a reset of the program's global state, a
 * scratch folder, decoding of raw bytes into numbers and polylines, and checks on what comes out.
 * An entry calls StartClean or StartCleanFiles before anything else, then draws values through one
 * TBytes, whose position advances with every read, so the order of reads fixes what an input
 * means. Results go through Check, which hands a failure to a replaceable process-wide handler.
 * EncodePline writes in the field order that ReadPline reads.
 */
#include "FuzzSupport.h"

#include "cam/CamOp.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

namespace {

// Vertices of a decoded polyline: enough for crossings of every kind, few enough that each
// input runs quickly.
constexpr int MaxDecodedVertices = 24;
// Angle byte ranges: below StraightBelow a straight segment, below CoarseBelow an arc of any
// included angle, else a barely bent arc.
constexpr std::uint8_t StraightBelow = 96;
constexpr std::uint8_t CoarseBelow = 224;
// A 16-bit multiple of this reaches only about 0.033 rad either way, which gives arcs of very
// large radius.
constexpr Extended FineAngleUnit = 1e-6L;

void PrintAndAbort(const std::string& Message) {
    std::fprintf(stderr, "invariant broken: %s\n", Message.c_str());
    std::abort();
}

TFailHandler failHandler = PrintAndAbort;

// Coordinates are whole multiples of 2^(u - UnitBias) mm for a unit byte u (mod 16).
constexpr int UnitBias = 10;
// The coarse angles: an int16 of them is just short of a full turn either way.
constexpr Extended CoarseAngleUnit = (2 * Pi - 1e-6L) / 32768;

// Takes one byte for a straight segment and three for an arc, so changing a kind byte also shifts
// the meaning of the bytes after it.
Extended ReadAngle(TBytes& In) {
    const std::uint8_t kind = In.Byte();
    if (kind < StraightBelow) {
        return 0;
    }
    if (kind < CoarseBelow) {
        return static_cast<Extended>(In.Int16()) * CoarseAngleUnit;
    }
    return static_cast<Extended>(In.Int16()) * FineAngleUnit;
}

// Low byte first, as TBytes::Int16 reads it. Values out of range are clamped, not wrapped: 40000
// is stored as 32767.
void PutInt16(std::string& Out, long long V) {
    const auto u = static_cast<std::uint16_t>(std::clamp<long long>(V, -32768, 32767));
    Out += static_cast<char>(u & 0xFF);
    Out += static_cast<char>(u >> 8);
}

// Picks the finest form that can hold the angle: 0.01 rad becomes 10000 fine units, while 0.5 rad
// is too large for them and becomes 2608 coarse units. The kind byte written is the lowest of its
// range, which ReadAngle maps back to the same form.
void PutAngle(std::string& Out, Extended A) {
    if (IsStraight(A)) {
        Out += '\0';
    } else if (std::fabs(A) < 32767 * FineAngleUnit) {
        Out += static_cast<char>(CoarseBelow);
        PutInt16(Out, std::llround(A / FineAngleUnit));
    } else {
        Out += static_cast<char>(StraightBelow);
        PutInt16(Out, std::llround(A / CoarseAngleUnit));
    }
}

} // namespace

TEntry FindTarget(const std::string& Name) {
    for (const TTarget& t : Targets()) {
        if (Name == t.Name) {
            return t.Run;
        }
    }
    return nullptr;
}

// A null handler restores the default one that aborts.
void SetFailHandler(TFailHandler Handler) {
    failHandler = Handler != nullptr ? Handler : PrintAndAbort;
}

// Returns normally when the handler does, so code after a failed check must still cope with the
// bad result.
void Check(bool Ok, const char* What) {
    if (!Ok) {
        failHandler(What);
    }
}

std::string Pair(const char* A, Extended a, const char* B, Extended b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s %.12Lg, %s %.12Lg", A, a, B, b);
    return buf;
}

// The folder is made on the first call, and later calls return the same path.
const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumenarch-fuzz-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return dir;
}

void StartClean() {
    // The whole start-up state once (it takes a millisecond); after that each input frees what
    // the one before left in the drawing lists, the operations, the fonts and the log.
    static const bool started = [] {
        // ResetGlobals comes first so that the user interface and program folder set next are not
        // overwritten by it.
        ResetGlobals();
        SetUi(nullptr);
        Glob.ProgramDir = ScratchDir().string();
        return true;
    }();
    (void)started;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    InitCamOps();
    FontFreeMem();
    LogReset();
}

// StartClean has to run first, as it points the program at the scratch folder. Emptying that
// folder keeps a file written for one input from being read by the next.
void StartCleanFiles() {
    StartClean();
    ResetToolData();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchDir(), ec)) {
        std::filesystem::remove_all(e.path(), ec);
    }
}

// Binary mode keeps the bytes unaltered, and the stream closes on return, so a reader called next
// sees the whole file. A subfolder named in File must already exist.
void WriteScratch(const std::string& File, const std::uint8_t* Data, std::size_t Size) {
    std::ofstream out(ScratchDir() / File, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
}

std::string WithoutKey(const std::string& Text, const std::string& Key) {
    std::string out;
    std::size_t from = 0;
    while (from < Text.size()) {
        // A last line without a newline makes find return npos; the min then ends the line at the
        // last character.
        const std::size_t end = std::min(Text.find('\n', from), Text.size() - 1) + 1;
        const std::string line = Text.substr(from, end - from);
        const std::size_t k = line.find_first_not_of(" \t");
        // The "=" is part of the comparison, so the key "Date" drops "  Date=1" but keeps
        // "Dates=1".
        if (k == std::string::npos || line.compare(k, Key.size() + 1, Key + "=") != 0) {
            out += line;
        }
        from = end;
    }
    return out;
}

std::string ReadScratch(const std::string& File) {
    std::string s;
    ReadWholeFile(ScratchDir() / File, s);
    return s;
}

std::uint8_t TBytes::Byte() {
    return Pos_ < Size_ ? Data_[Pos_++] : 0;
}

std::int16_t TBytes::Int16() {
    // Two statements fix the order of the reads; within one expression it would be unspecified.
    const unsigned lo = Byte();
    const unsigned hi = Byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
}

std::string TBytes::Rest() {
    std::string s(reinterpret_cast<const char*>(Data_) + Pos_, Size_ - std::min(Pos_, Size_));
    Pos_ = Size_;
    return s;
}

// The result points into the same data without copying it, so that data must outlive it. This
// reader moves past the bytes handed out.
TBytes TBytes::Take(std::size_t N) {
    const std::size_t from = std::min(Pos_, Size_);
    const std::size_t n = std::min(N, Size_ - from);
    Pos_ = from + n;
    return TBytes(Data_ + from, n);
}

TPlineIn ReadPline(TBytes& In) {
    const Extended unit = std::ldexp(1.0L, In.Byte() % 16 - UnitBias);
    const std::uint8_t head = In.Byte();
    const auto coord = [&] { return static_cast<Extended>(In.Int16()) * unit; };
    TPlineIn p;
    p.Closed = (head & 0x80) != 0;
    // Braces evaluate left to right, so x is read before y.
    p.Start = {coord(), coord()};
    const int n = 1 + head % MaxDecodedVertices;
    for (int k = 0; k < n; ++k) {
        TVertex v;
        v.P = {coord(), coord()};
        v.Angle = ReadAngle(In);
        p.V.push_back(v);
    }
    if (p.Closed) {
        p.V.push_back({ReadAngle(In), p.Start});
    }
    return p;
}

namespace {

// The environment is looked at once, on the first call; any value, even an empty one, turns
// printing on.
bool Showing() {
    static const bool on = std::getenv("LUMENARCH_FUZZ_SHOW") != nullptr;
    return on;
}

} // namespace

void Show(const char* Name, const TPlineIn& P) {
    if (!Showing()) {
        return;
    }
    // 21 significant digits are enough to tell apart any two 80-bit long doubles.
    std::fprintf(stderr, "%s: %s polyline from (%.21Lg, %.21Lg)\n", Name,
                 P.Closed ? "closed" : "open", P.Start.x, P.Start.y);
    for (const TVertex& v : P.V) {
        std::fprintf(stderr, "    to (%.21Lg, %.21Lg) angle %.21Lg\n", v.P.x, v.P.y, v.Angle);
    }
}

void Show(const char* Name, Extended V) {
    if (Showing()) {
        std::fprintf(stderr, "%s: %.21Lg\n", Name, V);
    }
}

// P needs at least one vertex, not counting the closing one of a closed polyline, or n - 1 wraps
// around.
std::string EncodePline(const TPlineIn& P, int UnitExp) {
    std::string out;
    out += static_cast<char>(UnitExp + UnitBias);
    // The closing vertex repeats the start point, so it is left out here and only its angle is
    // written, at the end.
    const std::size_t n = P.V.size() - (P.Closed ? 1 : 0);
    out += static_cast<char>((n - 1) % MaxDecodedVertices | (P.Closed ? 0x80 : 0));
    const Extended unit = std::ldexp(1.0L, UnitExp);
    const auto put = [&](const Osy& Q) {
        // With UnitExp -2 the unit is 0.25, so 1.3 is stored as 5 and reads back as 1.25.
        PutInt16(out, std::llround(Q.x / unit));
        PutInt16(out, std::llround(Q.y / unit));
    };
    put(P.Start);
    for (std::size_t k = 0; k < n; ++k) {
        put(P.V[k].P);
        PutAngle(out, P.V[k].Angle);
    }
    if (P.Closed) {
        PutAngle(out, P.V.back().Angle);
    }
    return out;
}

// The high four bits choose the power of two and the low four the step within it: 0x68 gives 1.5 *
// 2^0 = 1.5 mm, and 0xFF gives 992 mm.
Extended ReadDistance(TBytes& In) {
    const std::uint8_t b = In.Byte();
    return std::ldexp(1.0L + (b % 16) / 16.0L, b / 16 - 6);
}

Adresa AddPline(const TPlineIn& P, Adresa& First, Adresa& Last, std::uint8_t Layer) {
    Adresa a = EntNewPline(Layer, P.Start, P.V);
    ListAppend(a, First, Last);
    return a;
}

bool Finite(const Osy& P) {
    return std::isfinite(P.x) && std::isfinite(P.y);
}

// Looks at polylines and points only; entities of other kinds pass unchecked.
void CheckFiniteList(Adresa First, const char* What) {
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline) {
            const TPlineRec& p = *AsPline(a);
            Check(Finite(p.Start), What);
            for (const TVertex& v : p.V) {
                Check(Finite(v.P) && std::isfinite(v.Angle), What);
            }
        } else if (a->Kind == ekPoint) {
            Check(Finite(AsPoint(a)->P), What);
        }
    }
}

// Sums the shoelace terms of the chords, then adds a circular segment for each arc. A half circle
// of angle Pi on a chord of 2 has r = 1 and adds Pi to the doubled sum, an area of Pi / 2.
Extended SignedArea(const TPlineRec& P) {
    Extended twice = 0;
    Osy q = P.Start;
    for (const TVertex& v : P.V) {
        twice += q.x * v.P.y - v.P.x * q.y;
        if (!IsStraight(v.Angle)) {
            // The circular segment between the chord and the arc: R^2 / 2 (a - sin a), signed
            // with a; twice that here.
            const Extended half = std::sin(std::fabs(v.Angle) / 2);
            const Extended r = half > 0 ? Dist(q, v.P) / (2 * half) : 0;
            twice += r * r * (v.Angle - std::sin(v.Angle));
        }
        q = v.P;
    }
    // Joins the end to the start; the term is zero when they coincide.
    twice += q.x * P.Start.y - P.Start.x * q.y;
    return twice / 2;
}

// Entities other than polylines add nothing, so an empty list gives 0.
Extended ListLength(Adresa First) {
    Extended sum = 0;
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline) {
            sum += TEnPline::Length(a);
        }
    }
    return sum;
}

} // namespace Fuzz
