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
// A bulge of 127 is a half circle: b = 127 tan(theta / 4).
constexpr Extended FullBulge = 127;
// The bytes one shape can declare: the font table sizes a shape by a 16-bit count.
constexpr long long MaxShapeBytes =
    std::numeric_limits<decltype(TFontSlot::ShapeLen)::value_type>::max();
constexpr int LastCode = ShapeCodeCount - 1;

// The header shape of a new user font: capitals 10 units (10 mm as drawn) high, 3 below the
// base line, the same resolution as the built-in font's 100 units at 0.1 mm.
constexpr const char* NewFontHeader = "*0,4,USER FONT\r\n10,3,0,0\r\n";
constexpr const char* LineEnd = "\r\n";

// Indices of the built-in messages of a failed write.
constexpr int MsgNoSpace = 24;
constexpr int MsgNotWritten = 25;

constexpr const char* MsgBadCode = "Znak lze do fontu přidat jen s kódem 1 až 255";
constexpr const char* MsgTooLarge = "Znak je pro jeden tvar fontu příliš složitý (bajtů: ";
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
        const TTenths d = StepTo(P);
        Last.x += d.x;
        Last.y += d.y;
        const long long m = std::max(std::llabs(d.x), std::llabs(d.y));
        if (m == 0) {
            return;
        }
        const long long n = (m + MaxStep - 1) / MaxStep;
        const TTenths q{d.x / n, d.y / n};
        const TTenths r{d.x - q.x * n, d.y - q.y * n};
        for (long long k = 0; k < n; ++k) {
            // The remainders go one unit each to the first pieces, so the pieces add up exactly.
            const long long sx = q.x + (k < std::llabs(r.x) ? Sign(d.x) : 0);
            const long long sy = q.y + (k < std::llabs(r.y) ? Sign(d.y) : 0);
            Vector(sx, sy);
        }
    }

    // The arc from the pen position to P with included angle Alfa, fitted from the tracked
    // position, in pieces of equal angle that each fit the byte range with their bulge.
    void ArcStep(const Osy& P, Extended Alfa) {
        const TTenths chord = StepTo(P);
        if (chord.x == 0 && chord.y == 0) {
            return;
        }
        const Osy L = LastMm();
        Osy C;
        Extended R = 0;
        ArcCenter(L, P, Alfa, C, R);
        const Extended a0 = ArcStartAngle(L, P, Alfa);
        const long long n = PieceCount(C, R, a0, Alfa);
        const Extended s = Alfa / static_cast<Extended>(n);
        const long long b =
            std::clamp<long long>(RoundHalfEven(FullBulge * std::tan(s / 4)), -MaxStep, MaxStep);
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
    static long long Sign(long long v) { return v < 0 ? -1 : 1; }

    Osy LastMm() const {
        return {static_cast<Extended>(Last.x) / TenthsPerMm,
                static_cast<Extended>(Last.y) / TenthsPerMm};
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

    // The fewest pieces that each turn at most a half circle (beyond that no bulge byte holds
    // the arc) and whose every chord, not only the first, fits the range. The search starts
    // from the count the chord length alone makes necessary.
    long long PieceCount(const Osy& C, Extended R, Extended a0, Extended Alfa) const {
        const Extended turn = std::fabs(Alfa);
        long long n = std::max<long long>(1, static_cast<long long>(std::ceil(turn / Pi)));
        const Extended rTenths = R * TenthsPerMm;
        const Extended longestChord = std::sqrt(2.0L) * MaxArcPieceStep + 2;
        if (2 * rTenths > longestChord) {
            const Extended piece = 2 * std::asin(longestChord / (2 * rTenths));
            n = std::max(n, static_cast<long long>(std::floor(turn / piece)));
        }
        while (!PiecesFit(C, R, a0, Alfa, n)) {
            ++n;
        }
        return n;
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
            for (const TVertex& v : p.V) {
                if (IsStraight(v.Angle)) {
                    def.LineStep(v.P);
                } else {
                    def.ArcStep(v.P, v.Angle);
                }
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
    if (def.Bytes() > MaxShapeBytes) {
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
