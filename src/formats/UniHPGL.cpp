/*
 * Turns the text of a plotter file into polylines in the drawing list and gives back the box
 * around what the pen drew. The dialog's scales and position are evaluated first; then one reader
 * object walks the text once, taking a two-letter mnemonic and letting that command consume its
 * own numbers. A number is ended by reading one character past it, so a letter met there is kept
 * as the start of the next mnemonic. The current point, pen state, layer and scaling carry over
 * from command to command. A path opens at pen down and must be finished before the layer changes.
 */
#include "formats/UniHPGL.h"

#include "formats/FormatTexts.h"
#include "formats/HPIn.h"
#include "formats/InputFile.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

namespace {

constexpr int MsgBadFile = 26;
constexpr int MsgUnequalAxes = 27;
constexpr std::uint8_t OrigLayer = 68;
constexpr int PenLayers = 8;
// The box starts inverted, so the first point widened into it sets both corners; if nothing is
// drawn it stays inverted.
constexpr Extended BoxStart = 1'000'000;
// An arc's sweep is a clamped real of HP-GL: beyond this range a plotter takes its limit. A
// damaged file's sweep of billions of degrees would otherwise be drawn turn by turn for hours.
constexpr Extended SweepMinDeg = -32768;
constexpr Extended SweepMaxDeg = 32767;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char UpperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Neither '+' nor an exponent belongs to a number here: "1E5" gives 1, and the E begins a
// mnemonic.
bool IsNumberChar(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// An optional leading "-", digits and one decimal point, with at least one digit; finite.
bool NumberValue(std::string_view t, Extended& v) {
    const std::string_view body = !t.empty() && t.front() == '-' ? t.substr(1) : t;
    // A minus sign inside the run, as in "10-5", makes the whole run malformed; it is not split
    // into two numbers.
    if (body.empty() || body.find('-') != std::string_view::npos ||
        std::count(body.begin(), body.end(), '.') > 1 || body == ".") {
        return false;
    }
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(v);
}

// One LoadHPGL call: the command reader, the number reader and the pen.
class THpglReader {
public:
    THpglReader(std::string_view text, Extended scaleX, Extended scaleY)
        : T(text), ScaleX(scaleX), ScaleY(scaleY) {}

    void Run() {
        // The defaults are set before the first command, so a file without IN still has usable
        // factors.
        In();
        while (!AtEnd() && !Stop) {
            if (!ReadMnemonic()) {
                break; // the file ended inside a mnemonic
            }
            Interpret();
        }
        // Also reached after Stop, so a path begun before an error is still closed with what it
        // has.
        if (PenDown) {
            FinishPath();
        }
        ReportNotRead();
    }
    Osy Min{BoxStart, BoxStart};
    Osy Max{-BoxStart, -BoxStart};

private:
    bool AtEnd() const { return Pos >= T.size(); }

    bool ReadMnemonic() {
        char first = 0;
        // In "PA10,20PD" the P was already consumed as the character that ended 20, so it is taken
        // from here and not from the text.
        if (PendingFlag) {
            first = PendingChar;
            PendingFlag = false;
        } else if (!NextLetter(first)) {
            return false;
        }
        // Anything that is not a letter is passed over, between the two letters as well, so
        // numbers and separators a command left unread vanish here.
        char second = 0;
        if (!NextLetter(second)) {
            return false;
        }
        Mnemonic[0] = UpperLetter(first);
        Mnemonic[1] = UpperLetter(second);
        return true;
    }
    bool NextLetter(char& c) {
        while (Pos < T.size() && !IsLetter(T[Pos])) {
            ++Pos;
        }
        if (Pos >= T.size()) {
            return false;
        }
        c = T[Pos++];
        return true;
    }

    // The characters of the next number; the one that ends it is read too, and begins the
    // next command when it is a letter.
    void ReadNumber() {
        NumberText = {};
        PendingFlag = false;
        // Stopping at a letter gives an empty number and makes that letter pending; callers tell
        // the end of a command by this.
        while (Pos < T.size() && !IsNumberChar(T[Pos]) && !IsLetter(T[Pos])) {
            ++Pos;
        }
        if (Pos >= T.size()) {
            return;
        }
        const std::size_t start = Pos;
        while (Pos < T.size() && IsNumberChar(T[Pos])) {
            ++Pos;
        }
        NumberText = T.substr(start, Pos - start);
        if (Pos < T.size()) {
            PendingChar = T[Pos++];
            PendingFlag = IsLetter(PendingChar);
        }
    }
    bool ReadValue(Extended& v) {
        ReadNumber();
        return NumberValue(NumberText, v);
    }

    void BadFile() {
        LogAdd("Err:bad HPGL file (" + std::string(Mnemonic, 2) + ")");
        TheUi().ShowMessage(Msg[MsgBadFile]);
        // Only the loop in Run looks at this flag, so the current command must return by itself
        // after calling BadFile.
        Stop = true;
    }

    void Widen(const Osy& p) {
        Min = {std::min(Min.x, p.x), std::min(Min.y, p.y)};
        Max = {std::max(Max.x, p.x), std::max(Max.y, p.y)};
    }

    void FinishPath() {
        // Current has to be the path's last point and Layer still the pen it was drawn with, so
        // callers finish the path before changing either.
        PlineAddPointFiltered(Current);
        PlineEnd(Layer, TMainVars.DataStart, TMainVars.DataEnd);
        PenDown = false;
    }

    Osy PointOf(Extended x, Extended y, bool absolute) const {
        return absolute ? Osy{(x + OffsetX) * FactorX, (y + OffsetY) * FactorY}
                        : Osy{Current.x + x * FactorX, Current.y + y * FactorY};
    }

    // PU, PD, PA, PR: pairs until the command ends; a lone X is dropped.
    void Coordinates(bool absolute) {
        for (;;) {
            if (PendingFlag || AtEnd()) {
                return;
            }
            Extended x = 0;
            Extended y = 0;
            const bool xOk = ReadValue(x);
            // Tested before xOk on purpose: after "PD10,20;PU" the second round finds no number
            // but a pending P, which is the normal end of the command and not a bad file.
            if (PendingFlag || AtEnd()) {
                return; // X without its Y is dropped
            }
            if (!xOk || !ReadValue(y)) {
                BadFile();
                return;
            }
            const Osy p = PointOf(x, y, absolute);
            // Moves with the pen up, and moves to the very same point, change no path and do not
            // widen the box.
            if (PenDown && (p.x != Current.x || p.y != Current.y)) {
                PlineAddVertex(p, Glob.InputFiltr, 0);
                Widen(p);
            }
            Current = p;
        }
    }

    void In() {
        LogAdd("Sys:init HPGL");
        Absolute = true;
        // The dialog's scales are file units per drawing unit: with ScaleX 40, x = 400 becomes 10.
        // Pen, layer and current point are left as they are.
        FactorX = 1 / ScaleX;
        FactorY = 1 / ScaleY;
        OffsetX = OffsetY = 0;
        HasIp = false;
    }

    // Four numbers as IP and SC read them; false when the command ended early.
    bool FourNumbers(Extended (&v)[4]) {
        for (int i = 0; i < 4; ++i) {
            // A missing or malformed number restores the defaults, so a bare "IP;" or "SC;"
            // cancels the scaling. A pending letter survives In and still begins the next command.
            if (!ReadValue(v[i])) {
                In();
                return false;
            }
            // A letter directly behind one of the first three numbers ends the command early and
            // leaves the scaling unchanged; behind the fourth it is fine.
            if (i < 3 && PendingFlag) {
                return false;
            }
        }
        return true;
    }

    // HP-GL's rule: user units Umin..Umax of SC land on the scaling points P1..P2 of IP.
    void Scale() {
        Extended v[4];
        if (!FourNumbers(v)) {
            return;
        }
        if (!HasIp) {
            LogAdd("Err:HPGL SC before any IP ignored");
            return;
        }
        // The two commands order their numbers differently: SC gives both x limits and then both y
        // limits, IP gives x and y of P1 and then of P2.
        const Extended ux = v[1] - v[0];
        const Extended uy = v[3] - v[2];
        const Extended px = Ip[2] - Ip[0];
        const Extended py = Ip[3] - Ip[1];
        // Each of these ranges ends up as a divisor below, directly or through kx and ky.
        if (ux == 0 || uy == 0 || px == 0 || py == 0) {
            LogAdd("Err:HPGL SC with a zero range ignored");
            return;
        }
        const Extended kx = px / ux;
        const Extended ky = py / uy;
        FactorX = kx / ScaleX;
        FactorY = ky / ScaleY;
        // The offset is in user units because it is added before the factor. With scale 40, IP
        // 400,400,4400,4400 and SC 0,100,0,100, kx is 40, the factor 1 and the offset 10, so x = 0
        // lands on 10 and x = 100 on 110, which are 400/40 and 4400/40.
        OffsetX = Ip[0] / kx - v[0];
        OffsetY = Ip[1] / ky - v[2];
    }

    void SelectPen() {
        // PlineEnd takes the layer, so the open path is closed under the old pen. Drawing then
        // needs a new PD.
        if (PenDown) {
            FinishPath();
        }
        ReadNumber();
        if (NumberText.empty()) {
            return;
        }
        std::string_view t = NumberText;
        // Only the whole part counts: "2.5" selects layer 2, while pens 0, 9 or negative ones go
        // to OrigLayer.
        std::size_t digits = t.front() == '-' ? 1 : 0;
        while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') {
            ++digits;
        }
        long long n = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + digits, n);
        Layer = ec == std::errc() && end != t.data() && n >= 1 && n <= PenLayers
                    ? static_cast<std::uint8_t>(n)
                    : OrigLayer;
    }

    void Arc(bool absolute) {
        // Unequal factors would turn the circle into an ellipse, which a segment given by end
        // point and sweep cannot hold.
        if (std::fabs(FactorX - FactorY) > Epsilon) {
            LogAdd("Err:HPGL arc with unequal axis scales");
            TheUi().ShowMessage(Msg[MsgUnequalAxes]);
            Stop = true;
            return;
        }
        // The arc command also sets the mode that later PU and PD coordinates use.
        Absolute = absolute;
        Extended v[3];
        if (PendingFlag || AtEnd()) {
            BadFile();
            return;
        }
        const bool firstOk = ReadValue(v[0]);
        // The numbers are read strictly left to right. A fourth number is not read here; the
        // search for the next mnemonic skips it.
        if (PendingFlag || AtEnd() || !firstOk || !ReadValue(v[1]) || !ReadValue(v[2])) {
            BadFile();
            return;
        }
        const Osy c = absolute ? Osy{(v[0] + OffsetX) * FactorX, (v[1] + OffsetY) * FactorY}
                               : Osy{Current.x + v[0] * FactorX, Current.y + v[1] * FactorY};
        const Extended sweep = std::clamp(v[2], SweepMinDeg, SweepMaxDeg) * Pi / 180;
        const Extended r = Dist(c, Current);
        const Extended a0 = DirAngle(c, Current);
        const auto at = [&](Extended a) {
            return Osy{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        };
        // Up to two turns the arc is one segment, or two over half a turn; beyond, as many
        // equal segments as keep each under a full turn.
        const Extended turns = std::fabs(sweep) / TwoPi;
        // 90 degrees gives one piece, 270 gives two of 135 and 900 gives three of 300. The clamped
        // sweep keeps the count at 92 or below.
        const int pieces = std::fabs(sweep) <= Pi ? 1 : std::max(2, static_cast<int>(turns) + 1);
        const Osy end = at(a0 + sweep);
        if (PenDown) {
            Osy start = Current;
            for (int k = 1; k <= pieces; ++k) {
                // The last piece takes the computed end itself, so the path's last vertex and
                // Current agree without rounding differences.
                const Osy p = k == pieces ? end : at(a0 + sweep * k / pieces);
                const Extended piece = sweep / pieces;
                PlineAddVertex(p, Glob.InputFiltr, piece);
                Osy mn, mx;
                // An arc can reach beyond its two end points, so the box is widened by its
                // envelope.
                ArcEnvelope(start, p, piece, mn, mx);
                Widen(mn);
                Widen(mx);
                start = p;
            }
        }
        Current = end;
    }

    void Interpret() {
        const std::string_view m(Mnemonic, 2);
        if (m == "IN") {
            In();
        } else if (m == "IP") {
            Extended v[4];
            if (FourNumbers(v)) {
                std::copy(v, v + 4, Ip);
                HasIp = true;
            }
        } else if (m == "SC") {
            Scale();
        } else if (m == "SP") {
            SelectPen();
        } else if (m == "PU") {
            // The path is closed before the coordinates are read, so these only move the current
            // point.
            if (PenDown) {
                FinishPath();
            }
            Coordinates(Absolute);
        } else if (m == "PD") {
            // PD with the pen already down continues the same path. The start point is widened
            // here because Coordinates widens only by the points it moves to.
            if (!PenDown) {
                Widen(Current);
                PlineBegin(Current);
                PenDown = true;
            }
            Coordinates(Absolute);
        } else if (m == "PA" || m == "PR") {
            Absolute = m == "PA";
            Coordinates(Absolute);
        } else if (m == "AA" || m == "AR") {
            Arc(m == "AA");
        } else if (m == "DT") {
            // The label terminator: the character right behind DT, ETX when there is none.
            LabelEnd = Pos < T.size() && T[Pos] != ';' ? T[Pos++] : Etx;
        } else if (m == "LB") {
            // A label's text is no commands: "LBPART 1" must not start a pen-down path.
            const std::size_t end = T.find(LabelEnd, Pos);
            // A label without its terminator swallows the rest of the text.
            Pos = end == std::string_view::npos ? T.size() : end + 1;
            ++NotRead[std::string(m)];
        } else if (std::find(DrawingCommands.begin(), DrawingCommands.end(), m) !=
                   DrawingCommands.end()) {
            ++NotRead[std::string(m)];
        }
    }

    // The commands that draw but that this reader does not take: the user learns what the
    // drawing lacks, once per command.
    void ReportNotRead() const {
        std::string names;
        for (const auto& [name, count] : NotRead) {
            LogAdd("Err:HPGL command " + name + " not read (" + std::to_string(count) + ")");
            names += (names.empty() ? "" : ", ") + name;
        }
        if (!names.empty()) {
            TheUi().ShowMessage(MsgHpglNotRead + names);
        }
    }

    static constexpr char Etx = '\x03';
    static constexpr std::array<std::string_view, 12> DrawingCommands = {
        "AT", "BR", "BZ", "CI", "EA", "ER", "EW", "PE", "RA", "RR", "RT", "WG"};
    std::map<std::string, std::size_t> NotRead;
    char LabelEnd = Etx;

    std::string_view T;
    std::size_t Pos = 0;
    char Mnemonic[2] = {0, 0};
    // Views into T, so the text given to the constructor must outlive the reader.
    std::string_view NumberText;
    char PendingChar = 0;
    // While this is set, Pos already stands behind PendingChar.
    bool PendingFlag = false;
    bool PenDown = false;
    bool Absolute = true;
    Osy Current{0, 0};
    std::uint8_t Layer = OrigLayer;
    Extended ScaleX, ScaleY;
    Extended FactorX = 1, FactorY = 1;
    Extended OffsetX = 0, OffsetY = 0;
    // P1 and P2 as x1, y1, x2, y2, meaningful only while HasIp is set.
    Extended Ip[4] = {0, 0, 0, 0};
    bool HasIp = false;
    bool Stop = false;
};

} // namespace

// A dialog value: false after its log line (and, for the scales, a value not above 0).
bool HpglDialogValue(const std::string& text, const char* what, bool scale, Extended& v) {
    Extended r = 0;
    // Written as a negated comparison so that a NaN scale is refused too; v is left untouched on
    // failure.
    if (!EvalExpr(text, r, false) || (scale && !(r > 0))) {
        LogAdd(std::string("Err:Wrong ") + what + " (" + text + ")");
        TheUi().ShowMessage(Msg[MsgNumberNotSaved]);
        return false;
    }
    v = r;
    return true;
}

void LoadHPGL(const std::string& FileName, Osy& Min, Osy& Max) {
    LogAdd("Sys:load HPGL Start (" + FileName + ")");
    Extended sx = 0;
    Extended sy = 0;
    // The first wrong value ends the load with Min and Max unchanged. Both scales must be above 0
    // because the reader divides by them.
    if (!HpglDialogValue(HPInputCtl.EditXscale, "scale X", true, sx) ||
        !HpglDialogValue(HPInputCtl.EditYscale, "scale Y", true, sy) ||
        !HpglDialogValue(HPInputDialog.EditXdest, "pos X", false, Glob.Dest.x) ||
        !HpglDialogValue(HPInputDialog.EditYdest, "pos Y", false, Glob.Dest.y)) {
        LogAdd("Sys:Load HPGL End");
        return;
    }
    std::string text;
    if (!ReadInputFile(FileName, "HPGL", "file not read", text)) {
        return;
    }
    THpglReader r(text, sx, sy);
    r.Run();
    Min = r.Min;
    Max = r.Max;
    LogAdd("Sys:Load HPGL End");
}
