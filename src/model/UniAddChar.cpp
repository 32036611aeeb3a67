#include "model/UniAddChar.h"

#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shape units are millimetres; the definition divides its vectors by 10 to reach 0.1 mm.
constexpr int TenthsPerMm = 10;
// A code joins the current line; a line grown past this many characters takes no more codes.
constexpr std::size_t LineLengthLimit = 60;
// Range of one vector byte.
constexpr long long MaxStep = 127;
// Largest chord component an arc piece is planned with, leaving the byte range room for the
// rounding of the tracked position.
constexpr long long MaxArcPieceStep = 120;
// A chord no longer than this fits MaxArcPieceStep whatever its direction and the rounding of
// both its ends.
constexpr Extended SafeArcChord = MaxArcPieceStep - 2;
// Piece counts tried one by one before the search for an arc's piece count gallops.
constexpr long long LinearPieceTries = 8;
// A bulge of 127 is a half circle: b = 127 tan(theta / 4).
constexpr Extended FullBulge = 127;
// The bytes one shape can declare: the font table sizes a shape by a 16-bit count.
constexpr long long MaxShapeBytes =
    std::numeric_limits<decltype(TFontSlot::ShapeLen)::value_type>::max();
constexpr int LastCode = ShapeCodeCount - 1;
// No pen can get farther from the origin than the most vectors one shape holds, each of the
// longest step: a point beyond is refused before any vector is planned.
constexpr Extended MaxReachTenths = static_cast<Extended>(MaxShapeBytes / 3 * MaxStep);

// The header shape of a new user font: capitals 10 units (10 mm as drawn) high, 3 below the
// base line, the same resolution as the built-in font's 100 units at 0.1 mm.
constexpr const char* NewFontHeader = "*0,4,USER FONT\r\n10,3,0,0\r\n";
constexpr const char* LineEnd = "\r\n";

// Indices of the built-in messages of a failed write.

constexpr const char* MsgBadCode = "Znak lze do fontu přidat jen s kódem 1 až 255";
constexpr const char* MsgTooLarge = "Znak je pro jeden tvar fontu příliš složitý (bajtů: ";
constexpr const char* MsgFullTurn =
    "Znak obsahuje oblouk o celou otáčku; nakreslete jej jako dva oblouky";
constexpr const char* MsgNotRead = "Soubor fontu se nepodařilo přečíst";
constexpr const char* LogFailed = "Err:FAILED, add character to user font, ";

struct TTenths {
    long long x = 0;
    long long y = 0;
};

long long ToTenths(Extended mm) {
    return RoundHalfEven(mm * TenthsPerMm);
}

// The definition being collected: its text lines, its byte count and the pen position in
// whole tenths, advanced by every displacement as written so that rounding does not add up.
class TDefinition {
public:
    TDefinition() { Append("3,10,", 2); }

    void PenUp() { Append("2,", 1); }
    void PenDown() { Append("1,", 1); }

    void LineStep(const Osy& P) {
        if (!Reachable(P)) {
            return;
        }
        const TTenths d = StepTo(P);
        const long long m = std::max(std::llabs(d.x), std::llabs(d.y));
        const long long n = (m + MaxStep - 1) / MaxStep;
        if (m == 0 || !Room(3 * n)) {
            return;
        }
        // Each piece ends at the rounded point of the exact line, so the pieces add up exactly
        // and no vertex strays more than half a tenth from the line.
        TTenths at{0, 0};
        for (long long k = 1; k <= n; ++k) {
            const TTenths to{RoundedPart(d.x, k, n), RoundedPart(d.y, k, n)};
            Vector(to.x - at.x, to.y - at.y);
            at = to;
        }
        Last.x += d.x;
        Last.y += d.y;
    }

    // The drawn arc From -> P with included angle Alfa, in pieces of equal angle on its own
    // circle that each fit the byte range with their bulge, rounded one after the other from
    // the pen position. Refitting the circle to the rounded pen position instead would bend a
    // nearly full arc to another radius.
    void ArcStep(const Osy& From, const Osy& P, Extended Alfa) {
        if (std::fabs(Alfa) >= 2 * Pi - Epsilon) {
            FullTurn = true;
            return;
        }
        if (!Reachable(P)) {
            return;
        }
        if (SamePoint(From, P)) {
            LineStep(P);
            return;
        }
        Osy C;
        Extended R = 0;
        ArcCenter(From, P, Alfa, C, R);
        const Extended a0 = ArcStartAngle(From, P, Alfa);
        const long long least = LeastPieceCount(R, Alfa);
        if (!Room(3 * least)) {
            return;
        }
        const long long n = PieceCount(C, R, a0, Alfa, least);
        const Extended s = Alfa / static_cast<Extended>(n);
        const long long b =
            std::clamp<long long>(RoundHalfEven(FullBulge * std::tan(s / 4)), -MaxStep, MaxStep);
        if (!Room((b != 0 ? 4 : 3) * n)) {
            return;
        }
        for (long long k = 1; k <= n; ++k) {
            const TTenths d = StepTo(PieceEnd(C, R, a0, s, k));
            if (d.x == 0 && d.y == 0) {
                continue;
            }
            if (b != 0) {
                Append("12,(" + std::to_string(d.x) + "," + std::to_string(d.y) + "," +
                           std::to_string(b) + "),",
                       4);
            } else {
                Vector(d.x, d.y);
            }
            Last.x += d.x;
            Last.y += d.y;
        }
    }

    void Close() {
        Append("4,10,", 2);
        Append("0", 1);
    }

    long long Bytes() const { return ByteCount; }
    // Too many bytes for one shape; Bytes() then counts at least those planned so far.
    bool TooLarge() const { return ByteCount > MaxShapeBytes; }
    bool HasFullTurn() const { return FullTurn; }

    // The header line and the collected lines, each ended.
    std::string Text(int Code) const {
        std::string out =
            "*" + std::to_string(Code) + "," + std::to_string(ByteCount) + ",comment" + LineEnd;
        for (const std::string& line : Lines) {
            if (!line.empty()) {
                out += line + LineEnd;
            }
        }
        return out;
    }

private:
    // Round(v * k / n) in whole numbers, halves away from zero; n > 0.
    static long long RoundedPart(long long v, long long k, long long n) {
        const long long a = std::llabs(v) * k;
        const long long q = (2 * a + n) / (2 * n);
        return v < 0 ? -q : q;
    }

    // Whether a pen could reach P within one shape; when not, the definition is too large.
    bool Reachable(const Osy& P) {
        const Extended limit = MaxReachTenths / TenthsPerMm;
        if (std::fabs(P.x) <= limit && std::fabs(P.y) <= limit) {
            return true;
        }
        ByteCount = std::max(ByteCount, MaxShapeBytes + 1);
        return false;
    }

    // Whether Bytes more still fit the shape; once they do not, nothing more is written and
    // only the count grows.
    bool Room(long long Bytes) {
        if (!TooLarge() && ByteCount + Bytes <= MaxShapeBytes) {
            return true;
        }
        ByteCount += Bytes;
        return false;
    }

    TTenths StepTo(const Osy& P) const { return {ToTenths(P.x) - Last.x, ToTenths(P.y) - Last.y}; }

    static Osy PieceEnd(const Osy& C, Extended R, Extended a0, Extended s, long long k) {
        return PolarOsy(C, R, a0 + static_cast<Extended>(k) * s);
    }

    // Whether the n pieces, rounded one after the other from the pen position, all stay within
    // the planned range.
    bool PiecesFit(const Osy& C, Extended R, Extended a0, Extended Alfa, long long n) const {
        const Extended s = Alfa / static_cast<Extended>(n);
        TTenths at = Last;
        for (long long k = 1; k <= n; ++k) {
            const Osy Q = PieceEnd(C, R, a0, s, k);
            const TTenths d{ToTenths(Q.x) - at.x, ToTenths(Q.y) - at.y};
            if (std::llabs(d.x) > MaxArcPieceStep || std::llabs(d.y) > MaxArcPieceStep) {
                return false;
            }
            at.x += d.x;
            at.y += d.y;
        }
        return true;
    }

    // Pieces of the arc whose chords are at most Chord tenths long and that each turn at most a
    // half circle (beyond that no bulge byte holds the arc).
    static long long PiecesOfChord(Extended R, Extended Alfa, Extended Chord, bool RoundUp) {
        const Extended turn = std::fabs(Alfa);
        long long n = std::max<long long>(1, static_cast<long long>(std::ceil(turn / Pi)));
        const Extended rTenths = R * TenthsPerMm;
        if (2 * rTenths > Chord) {
            // Counts beyond the bytes of a shape need not be told apart.
            const Extended pieces = std::min(turn / (2 * std::asin(Chord / (2 * rTenths))),
                                             static_cast<Extended>(MaxShapeBytes + 1));
            n = std::max(n,
                         static_cast<long long>(RoundUp ? std::ceil(pieces) : std::floor(pieces)));
        }
        return n;
    }

    // No fewer pieces can fit: a chord longer than the diagonal of the range cannot.
    static long long LeastPieceCount(Extended R, Extended Alfa) {
        return PiecesOfChord(R, Alfa, std::sqrt(2.0L) * MaxArcPieceStep + 2, false);
    }

    // Few pieces whose every chord, not only the first, fits the range: the counts just above
    // the least are tried one by one, then ever further apart, up to the count whose chords fit
    // in any direction.
    long long PieceCount(const Osy& C, Extended R, Extended a0, Extended Alfa,
                         long long Least) const {
        const long long safe = std::max(Least, PiecesOfChord(R, Alfa, SafeArcChord, true));
        long long step = 1;
        for (long long n = Least, tries = 0; n < safe; n += step, ++tries) {
            if (PiecesFit(C, R, a0, Alfa, n)) {
                return n;
            }
            if (tries >= LinearPieceTries) {
                step *= 2;
            }
        }
        return safe;
    }

    void Vector(long long dx, long long dy) {
        Append("8,(" + std::to_string(dx) + "," + std::to_string(dy) + "),", 3);
    }

    void Append(const std::string& code, int bytes) {
        Lines.back() += code;
        ByteCount += bytes;
        if (Lines.back().size() > LineLengthLimit) {
            Lines.emplace_back();
        }
    }

    std::vector<std::string> Lines{std::string{}};
    long long ByteCount = 0;
    bool FullTurn = false;
    TTenths Last;
};

TDefinition Collect() {
    TDefinition def;
    Osy E{0, 0};
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Layer != LayerOrig) {
            continue;
        }
        if (a->Kind == ekPoint) {
            E = AsPoint(a)->P;
        } else if (a->Kind == ekPline) {
            const TPlineRec& p = *AsPline(a);
            def.PenUp();
            def.LineStep(p.Start);
            def.PenDown();
            Osy from = p.Start;
            for (const TVertex& v : p.V) {
                if (IsStraight(v.Angle)) {
                    def.LineStep(v.P);
                } else {
                    def.ArcStep(from, v.P, v.Angle);
                }
                from = v.P;
            }
        }
    }
    def.PenUp();
    def.LineStep(E);
    def.Close();
    return def;
}

void Refuse(const std::string& Message, const std::string& Reason) {
    LogAdd(LogFailed + Reason);
    TheUi().ShowMessage(Message);
}

// The file with the definition appended: on a line of its own, after the font header of a new
// file.
bool FileWithDefinition(const fs::path& File, const std::string& Definition, std::string& Out) {
    std::error_code ec;
    if (!fs::exists(File, ec)) {
        Out = std::string(NewFontHeader) + Definition;
        return true;
    }
    if (!ReadWholeFile(File, Out)) {
        return false;
    }
    if (!Out.empty() && Out.back() != '\n') {
        Out += LineEnd;
    }
    Out += Definition;
    return true;
}

} // namespace

namespace UniAddChar {

bool AddCharToFont(int Code) {
    if (Code < 1 || Code > LastCode) {
        Refuse(MsgBadCode, "code " + std::to_string(Code));
        return false;
    }
    const TDefinition def = Collect();
    if (def.HasFullTurn()) {
        Refuse(MsgFullTurn, "arc of a full turn");
        return false;
    }
    if (def.TooLarge()) {
        Refuse(MsgTooLarge + std::to_string(def.Bytes()) + ")",
               std::to_string(def.Bytes()) + " shape bytes");
        return false;
    }
    const fs::path folder = fs::path(Glob.ProgramDir) / UserFontFolder;
    const fs::path file = folder / UserFontFile;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string contents;
    if (ec || !FileWithDefinition(file, def.Text(Code), contents)) {
        Refuse(MsgNotRead, file.string());
        return false;
    }
    const WriteResult r = WriteFileViaTemp(file, contents, Glob.ProgramDir);
    if (!r) {
        Refuse(Msg[r.Failure == WriteFailure::NoSpace ? MsgNoSpace : MsgNotWritten],
               file.string() + ", " + r.Message);
        return false;
    }
    LoadFont(folder.string(), UserFontFile);
    return true;
}

} // namespace UniAddChar
