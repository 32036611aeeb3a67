#include "output/UniGcodeRead.h"

#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniLog.h"
#include "output/ErrorDgState.h"
#include "output/UniDRL.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int MsgNcErrorsCaption = 83;
constexpr const char* UnsupportedListHead = "Nepodporovaný Gkód: ";
constexpr const char* NcAddressLetters = "XYZIJ";
// A G or T value this far from zero is no code at all; it is kept out of the rounding.
constexpr Extended MaxCodeValue = 1e6L;
// A line of damaged input may hold a megabyte of unsupported words: it is listed once per word
// up to this many times, and by its first characters only.
constexpr int MaxListedPerLine = 16;
constexpr std::size_t MaxListedChars = 200;

enum class TNcMode { Rapid, Line, ArcCw, ArcCcw };

// The G codes this reader knows.
enum : long long {
    GRapid = 0,
    GLine = 1,
    GArcCw = 2,
    GArcCcw = 3,
    GDwell = 4,
    GPlaneXY = 17,
    GAbsolute = 90,
    GIncremental = 91,
    // G90.1 and G91.1: the arc centre's distance mode of its own; kept apart from 90 and 91,
    // which the rounding would make of them.
    GArcAbsolute = 901,
    GArcIncremental = 911,
};

bool KnownG(long long g) {
    switch (g) {
    case GRapid:
    case GLine:
    case GArcCw:
    case GArcCcw:
    case GDwell:
    case GPlaneXY:
    case GAbsolute:
    case GIncremental:
    case GArcAbsolute:
    case GArcIncremental:
        return true;
    default:
        return false;
    }
}

long long CodeOf(Extended v) {
    return std::fabs(v) < MaxCodeValue ? RoundHalfEven(v) : -1;
}

long long GCodeOf(Extended v) {
    constexpr Extended ExactTenth = 1e-6L;
    if (std::fabs(v - 90.1L) < ExactTenth) {
        return GArcAbsolute;
    }
    if (std::fabs(v - 91.1L) < ExactTenth) {
        return GArcIncremental;
    }
    return CodeOf(v);
}

// Where I and J count from: by the distance mode of X and Y until a G90.1 or G91.1 says.
enum class TArcCentres { ByDistanceMode, Absolute, Incremental };

struct TNcReader {
    TNcMode Mode = TNcMode::Rapid;
    bool Incremental = false;
    TArcCentres ArcCentres = TArcCentres::ByDistanceMode;
    std::uint8_t Layer = LayerOrig;
    Osy3D Cur{0, 0, 0};
    Adresa First = nullptr;
    Adresa Last = nullptr;
};

// The G words of the line: the codes read, until one without a number; false (logged and
// listed) when one of them is not supported.
// The line as the log and the list show it: the 8-bit text in UTF-8, a long one cut.
std::string ListedText(const std::string& line) {
    return AnsiToUtf8(line.substr(0, MaxListedChars)) + (line.size() > MaxListedChars ? "..." : "");
}

bool ReadGCodes(const std::string& line, std::vector<long long>& codes) {
    int listed = 0;
    std::string text;
    std::size_t at = 0;
    // Taken one after the other: each word ends before the next "G", so that reading on from
    // its end is what taking the words out of a copy would give.
    while ((at = line.find('G', at)) != std::string::npos) {
        std::size_t end = 0;
        Extended v = 0;
        if (!ReadAddressNumber(line, at, end, v)) {
            break;
        }
        at = end;
        const long long g = GCodeOf(v);
        if (KnownG(g)) {
            codes.push_back(g);
            continue;
        }
        if (listed++ < MaxListedPerLine) {
            text = text.empty() ? ListedText(line) : text;
            LogAdd("Err:unsuported Gcode (" + text + ")");
            ErrorDialog().ErrorList.push_back(UnsupportedListHead + text);
        }
    }
    return listed == 0;
}

void FinishRun(TNcReader& r) {
    if (PlineBuilding()) {
        PlineEnd(r.Layer, r.First, r.Last);
    }
}

void BeginRunIfNone(const TNcReader& r) {
    if (!PlineBuilding()) {
        PlineBegin({r.Cur.x, r.Cur.y});
    }
}

// The arc from the current point to P about C, clockwise or not; one of more than half a turn
// is stored as two halves.
void AddArc(const TNcReader& r, const Osy& P, const Osy& C, bool Clockwise) {
    const Osy cur{r.Cur.x, r.Cur.y};
    const Extended radius = Dist(cur, C);
    // An arc about its own start point has no circle: the move goes straight.
    if (radius <= Epsilon) {
        PlineAddVertex(P, Epsilon, 0);
        return;
    }
    const Extended a0 = DirAngle(C, cur);
    Extended sweep = DirAngle(C, P) - a0;
    if (std::fabs(sweep) < Epsilon) {
        sweep = Clockwise ? -2 * Pi : 2 * Pi;
    } else if (Clockwise && sweep > 0) {
        sweep -= 2 * Pi;
    } else if (!Clockwise && sweep < 0) {
        sweep += 2 * Pi;
    }
    if (std::fabs(sweep) > Pi) {
        sweep /= 2;
        PlineAddVertex(PolarOsy(C, radius, a0 + sweep), Epsilon, sweep);
    }
    PlineAddVertex(P, Epsilon, sweep);
}

// The centre of the arc from S to E written with its radius R instead of a centre: the shorter
// arc for a positive R, the longer for a negative one, and a clockwise arc's centre on the right
// of the chord. A radius short of half the chord (a rounded number) gives the half circle; the
// ends of a full circle name no centre (false).
bool RadiusCentre(const Osy& S, const Osy& E, Extended R, bool Clockwise, Osy& C) {
    const Extended chord = Dist(S, E);
    if (chord < Epsilon || !(std::fabs(R) >= Epsilon)) {
        return false;
    }
    const Extended half = chord / 2;
    const Extended rise = std::sqrt(std::max<Extended>(0, R * R - half * half));
    const Extended side = (Clockwise ? -rise : rise) * (R < 0 ? -1 : 1);
    C = {(S.x + E.x) / 2 - side * (E.y - S.y) / chord,
         (S.y + E.y) / 2 + side * (E.x - S.x) / chord};
    return true;
}

// The words X, Y, Z, I and J: the new point and the arc centre; on an arc without I and J, its R.
void ReadCoordinates(const TNcReader& r, std::string& line, Osy3D& p, Osy& c) {
    p = r.Cur;
    c = {r.Cur.x, r.Cur.y};
    Extended v = 0;
    const auto take = [&](char letter, Extended& target, Extended base, bool incremental) {
        const bool given = ReadNcWord(letter, line, v);
        if (given) {
            target = incremental ? base + v : v;
        }
        return given;
    };
    take('X', p.x, r.Cur.x, r.Incremental);
    take('Y', p.y, r.Cur.y, r.Incremental);
    take('Z', p.z, r.Cur.z, r.Incremental);
    // An incremental centre lies at the start plus I and J.
    const bool centreIncremental = r.ArcCentres == TArcCentres::ByDistanceMode
                                       ? r.Incremental
                                       : r.ArcCentres == TArcCentres::Incremental;
    const bool i = take('I', c.x, r.Cur.x, centreIncremental);
    const bool j = take('J', c.y, r.Cur.y, centreIncremental);
    const bool arc = r.Mode == TNcMode::ArcCw || r.Mode == TNcMode::ArcCcw;
    if (arc && !i && !j && ReadNcWord('R', line, v)) {
        RadiusCentre({r.Cur.x, r.Cur.y}, {p.x, p.y}, v, r.Mode == TNcMode::ArcCw, c);
    }
}

void Move(TNcReader& r, const Osy3D& p, const Osy& c) {
    const Osy xy{p.x, p.y};
    switch (r.Mode) {
    case TNcMode::Rapid:
        FinishRun(r);
        break;
    case TNcMode::Line:
        BeginRunIfNone(r);
        PlineAddVertex(xy, Epsilon, 0);
        break;
    case TNcMode::ArcCw:
    case TNcMode::ArcCcw:
        BeginRunIfNone(r);
        AddArc(r, xy, c, r.Mode == TNcMode::ArcCw);
        break;
    }
    r.Cur = p;
    if (PlineBuilding() && PlineBuildCount() >= NcRunVertexLimit) {
        FinishRun(r);
        PlineBegin(xy);
    }
}

// G90.1 and G91.1 say how the file's I and J are to be read and move nothing, so they count even
// on a line skipped for another word: the shipped LinuxCNC header has G91.1 beside G94.
void TakeArcCentreModes(TNcReader& r, const std::vector<long long>& codes) {
    for (const long long g : codes) {
        if (g == GArcAbsolute) {
            r.ArcCentres = TArcCentres::Absolute;
        } else if (g == GArcIncremental) {
            r.ArcCentres = TArcCentres::Incremental;
        }
    }
}

void ReadLine(TNcReader& r, std::string_view raw) {
    std::string line = StripNcComments(PrepareNcLine(raw));
    if (line.empty()) {
        return;
    }
    std::vector<long long> codes;
    const bool supported = ReadGCodes(line, codes);
    TakeArcCentreModes(r, codes);
    if (!supported) {
        return;
    }
    Extended t = 0;
    if (ReadNcWord('T', line, t)) {
        const long long n = CodeOf(t);
        r.Layer = n >= 1 && n <= ToolLayerCount ? static_cast<std::uint8_t>(n) : LayerOrig;
    }
    // The mode and the distance mode come from the G words' values, in their order.
    bool dwell = false;
    for (const long long g : codes) {
        switch (g) {
        case GRapid:
            r.Mode = TNcMode::Rapid;
            break;
        case GLine:
            r.Mode = TNcMode::Line;
            break;
        case GArcCw:
            r.Mode = TNcMode::ArcCw;
            break;
        case GArcCcw:
            r.Mode = TNcMode::ArcCcw;
            break;
        case GDwell:
            dwell = true;
            break;
        case GAbsolute:
            r.Incremental = false;
            break;
        case GIncremental:
            r.Incremental = true;
            break;
        default:
            break;
        }
    }
    // A dwell's words are its time, not coordinates.
    if (dwell || line.find_first_of(NcAddressLetters) == std::string::npos) {
        return;
    }
    Osy3D p;
    Osy c;
    ReadCoordinates(r, line, p, c);
    Move(r, p, c);
}

// The read entities go to the end of the drawing; Min and Max get their box.
void TakeRead(TNcReader& r, Osy& Min, Osy& Max) {
    if (r.First == nullptr) {
        return;
    }
    Adresa g = GroupFromList(false, r.First, r.Last);
    EntityOps::Envelope(g, Min, Max);
    TGroupRec& group = *AsGroup(g);
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, group.First, group.Last);
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(g, f, l);
    ListFree(f, l);
}

} // namespace

std::string PrepareNcLine(std::string_view Raw) {
    std::string s = PrepareMachineLine(Raw);
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
        s[comma] = '.';
    }
    return s;
}

std::string StripNcComments(std::string_view Line) {
    std::string s;
    s.reserve(Line.size());
    bool inParens = false;
    for (const char ch : Line) {
        if (inParens) {
            inParens = ch != ')';
        } else if (ch == '(') {
            inParens = true;
        } else if (ch == ';') {
            break;
        } else {
            s += ch;
        }
    }
    return PrepareMachineLine(s);
}

bool ReadNcWord(char Letter, std::string& Line, Extended& Value) {
    const std::size_t at = Line.find(Letter);
    if (at == std::string::npos) {
        return false;
    }
    std::size_t end = 0;
    Extended v = 0;
    const bool valid = ReadAddressNumber(Line, at, end, v);
    Line.erase(at, end - at);
    if (valid) {
        Value = v;
    }
    return valid;
}

void LoadNC(const std::string& FileName, Osy& Min, Osy& Max) {
    LogAdd("Sys:Load NC Start (" + FileName + ")");
    ErrorDialog().ErrorList.clear();
    std::error_code ec;
    std::string text;
    if (!std::filesystem::is_regular_file(FileName, ec)) {
        LogAdd("Err:FAILED Load NC, file not found (" + FileName + ")");
        LogAdd("Sys:Load NC End");
        return;
    }
    if (!ReadWholeFile(FileName, text)) {
        LogAdd("Err:FAILED Load NC, file not read (" + FileName + ")");
        LogAdd("Sys:Load NC End");
        return;
    }
    TNcReader r;
    TMachineLines lines(text);
    std::string_view raw;
    while (lines.Next(raw)) {
        ReadLine(r, raw);
    }
    FinishRun(r);
    ErrorDialog().Caption = Msg[MsgNcErrorsCaption];
    if (!ErrorDialog().ErrorList.empty()) {
        ShowErrorDialog();
    }
    TakeRead(r, Min, Max);
    LogAdd("Sys:Load NC End");
}
