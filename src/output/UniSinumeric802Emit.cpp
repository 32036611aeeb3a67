/*
 * Turns moves, arcs, spindle, coolant and path mode into words of the Sinumerik dialect. Each
 * emitter passes its text to Block, which numbers it, cuts a long comment and stops all output
 * after the first block that cannot fit. Moves are compared as formatted text with the last
 * written coordinates, so a move the control could not tell from its position is dropped. Arcs
 * become G2 or G3 where possible and otherwise go back through the dialect as chords. Spindle,
 * coolant and path state are remembered between calls, so the order of calls matters.
 */
#include "model/Geom.h"
#include "model/UniLog.h"
#include "output/UniGcodeCfg.h"
#include "output/UniSinumeric802.h"

#include <charconv>
#include <cmath>

namespace {

// A direction change above this is a corner (5 degrees).
constexpr Extended CornerThreshold = Pi / 36;
// Feeds are multiplied by this for the F word: 20 is written as F1200.
constexpr int FeedSecondsPerMinute = 60;
constexpr int MpfDecimals = 3;
// These match the positions of the dialog's stop mode buttons; 0, the automatic mode, needs no
// constant.
constexpr int StopModeExact = 1;
constexpr int StopModeContinuous = 2;

Osy Xy(const Osy3D& p) {
    return {p.x, p.y};
}

// Characters of a UTF-8 text: every byte but the continuation bytes starts one.
std::size_t CharCount(std::string_view s) {
    // Continuation bytes have 10 as their top bits, so masking with 0xC0 gives 0x80 for them
    // alone. A two-byte letter thus counts once.
    std::size_t n = 0;
    for (const char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The first Count characters of a UTF-8 text.
std::string_view FirstChars(std::string_view s, std::size_t Count) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Cuts only at the byte that starts a further character, so no letter is split. The
        // counter moves on start bytes alone.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == Count) {
            return s.substr(0, i);
        }
    }
    return s;
}

} // namespace

std::string FormatMpfNumber(Extended Value) {
    std::string s = FormatNcNumber(Value, 1, MpfDecimals);
    // Relies on the decimal point being there: "100.000" loses its zeros up to the point, then the
    // point. With no decimals, "100" would shrink to "1".
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

std::int64_t MpfBlockIncrement(const std::string& Text) {
    std::int64_t v = 0;
    const char* end = Text.data() + Text.size();
    const auto r = std::from_chars(Text.data(), end, v);
    // The whole text must be the number: "10" gives 10, while "10 ", "" and a value too large give
    // 0. "-5" passes as -5 and is raised to 0 by SaveMPF.
    return r.ec == std::errc{} && r.ptr == end ? v : 0;
}

// Must count the number exactly as Block writes it. After block 990 with increment 10, "N1000 "
// takes 6 characters and leaves 33.
bool TMpfDialect::Fits(std::string_view T) const {
    std::size_t number = 0;
    if (BlockIncr > 0) {
        std::int64_t next = 0;
        if (__builtin_add_overflow(BlockNo, BlockIncr, &next)) {
            return false;
        }
        number = std::to_string(next).size() + 2; // "N", the digits and a blank
    }
    return number + CharCount(T) <= MpfBlockLength;
}

// An empty text is skipped without using up a number.
void TMpfDialect::Block(std::string_view T) {
    if (T.empty() || !Failed.empty()) {
        return;
    }
    std::string b;
    if (BlockIncr > 0) {
        // A block number that would overflow counts as a failed block, just as one that is too
        // long.
        std::int64_t next = 0;
        if (__builtin_add_overflow(BlockNo, BlockIncr, &next)) {
            Failed = T;
            return;
        }
        b = "N" + std::to_string(next) + " ";
    }
    b += T;
    if (CharCount(b) > MpfBlockLength) {
        // Only a comment may lose its end: a cut word or number would move the machine
        // elsewhere.
        const std::size_t comment = b.find(';');
        // The words before the semicolon must fit by themselves; only then may the rest be
        // shortened.
        if (comment == std::string::npos ||
            CharCount(std::string_view(b).substr(0, comment)) > MpfBlockLength) {
            Failed = T;
            return;
        }
        b.resize(FirstChars(b, MpfBlockLength).size());
    }
    // Advances only for a block really written, so Fits can rely on it for the next number.
    BlockNo += BlockIncr;
    Text += b;
    Text += "\r\n";
}

void TMpfDialect::RawLine(std::string_view T) {
    Text += T;
    Text += "\r\n";
}

void TMpfDialect::ClearLastCoords() {
    // An empty text equals no formatted number, so the next move is written even to the same
    // place.
    LastX.clear();
    LastY.clear();
    LastZ.clear();
}

void TMpfDialect::Dwell(Extended D) {
    if (D > Epsilon) {
        Block("G4 F" + FormatMpfNumber(D));
    }
}

// The sign is the direction: 500 gives "S500 M3", -500 gives "S500 M4". An unchanged speed writes
// nothing, and no dwell either, so callers may repeat it freely.
void TMpfDialect::Spindle(Extended Speed, Extended D) {
    if (std::fabs(Speed - LastSpindleSpeed) <= Epsilon) {
        return;
    }
    if (std::fabs(Speed) <= Epsilon) {
        Block("M5");
        SpindleOn = false;
        LastSpindleSpeed = 0;
    } else {
        Block("S" + FormatMpfNumber(std::fabs(Speed)) + (Speed > 0 ? " M3" : " M4"));
        SpindleOn = true;
        LastSpindleSpeed = Speed;
    }
    Dwell(D);
}

void TMpfDialect::Coolant(TChlaz Kind, Extended D) {
    if (Kind == Zadne) {
        // M9 is written only if coolant was switched on before; switching on is written at each
        // call.
        if (CoolantOn) {
            Block("M9");
            CoolantOn = false;
        }
        return;
    }
    Block(Kind == Proud ? "M8" : "M7");
    CoolantOn = true;
    Dwell(D);
}

void TMpfDialect::Feed(bool Plunge, Extended F) {
    (void)Plunge;
    Block("F" + FormatMpfNumber(F * FeedSecondsPerMinute));
}

void TMpfDialect::ZMove(const char* Prefix, Extended Zv) {
    std::string z = FormatMpfNumber(Zv);
    // Compares the texts, not the values: 1.0001 and 1.0004 are both "1". As coordinates are
    // absolute, skipped steps do not add up to an error.
    if (z == LastZ && !ForceCoords) {
        return;
    }
    Block(std::string(Prefix) + " Z" + z);
    LastZ = std::move(z);
    ForceCoords = false;
}

void TMpfDialect::Move(bool Rapid, const Osy3D& P, bool WithZ) {
    std::string x = FormatMpfNumber(P.x);
    std::string y = FormatMpfNumber(P.y);
    std::string z = WithZ ? FormatMpfNumber(P.z) : std::string();
    // X and Y go out together even if one alone changed. Without Z, LastZ keeps its value and
    // still holds for the next ZMove.
    if (x == LastX && y == LastY && (!WithZ || z == LastZ) && !ForceCoords) {
        return;
    }
    std::string b = Rapid ? "G0 X" : "G1 X";
    b += x;
    b += " Y";
    b += y;
    if (WithZ) {
        b += " Z";
        b += z;
    }
    Block(b);
    LastX = std::move(x);
    LastY = std::move(y);
    if (WithZ) {
        LastZ = std::move(z);
    }
    ForceCoords = false;
}

void TMpfDialect::XY(bool Rapid, const Osy& P) {
    Move(Rapid, {P.x, P.y, 0}, false);
}

void TMpfDialect::XYZ(bool Rapid, const Osy3D& P) {
    Move(Rapid, P, true);
}

void TMpfDialect::AnyArc(const Osy3D& S3, const Osy3D& E3, Extended Alfa, bool Helix) {
    const Osy S = Xy(S3);
    const Osy E = Xy(E3);
    std::string ex = FormatMpfNumber(E.x);
    std::string ey = FormatMpfNumber(E.y);
    // The end rounds to where the tool stands: either an arc too small to show, which is dropped,
    // or a nearly full circle. The circle is split into halves, 2 Pi into twice Pi, whose ends
    // differ from their starts.
    if (ex == LastX && ey == LastY && !ForceCoords) {
        if (ArcNearlyCloses(Alfa)) {
            const Osy3D M = ArcHalfway(S3, E3, Alfa);
            AnyArc(S3, M, Alfa / 2, Helix);
            AnyArc(M, E3, Alfa / 2, Helix);
        }
        return;
    }
    Osy C;
    Extended R = 0;
    ArcCenter(S, E, Alfa, C, R);
    const bool tiny = R < MinArcWordRadius;
    if (!ArcToLines && !tiny) {
        std::string ez = Helix ? FormatMpfNumber(E3.z) : std::string();
        std::string b = Alfa < 0 ? "G2 X" : "G3 X";
        b += ex;
        b += " Y";
        b += ey;
        if (Helix) {
            b += " Z";
            b += ez;
        }
        b += " I";
        b += FormatMpfNumber(C.x - S.x);
        b += " J";
        b += FormatMpfNumber(C.y - S.y);
        // An arc block too long for the control goes as chords, which do fit.
        if (Fits(b)) {
            Block(b);
            LastX = std::move(ex);
            LastY = std::move(ey);
            if (Helix) {
                LastZ = std::move(ez);
            }
            ForceCoords = false;
            return;
        }
    }
    // Reached for arcs set to go as lines, for tiny radii and for blocks too long. A tiny arc may
    // deviate by its own radius; the ends are passed only for a helix, whose chords also change Z.
    const Osy3D ends[2] = {S3, E3};
    WriteChords(*this, C, R, DirAngle(C, S), Alfa, tiny ? R : ArcErr, Helix ? ends : nullptr);
}

void TMpfDialect::Arc(const Osy& S, const Osy& E, Extended Alfa) {
    AnyArc({S.x, S.y, 0}, {E.x, E.y, 0}, Alfa, false);
}

void TMpfDialect::HelixArc(const Osy3D& S, const Osy3D& E, Extended Alfa) {
    AnyArc(S, E, Alfa, true);
}

// Compares the directions into and out of a vertex and writes a block when the mode changes, or in
// any case at the First vertex.
void TMpfDialect::PathMode(bool First, Extended In, Extended Out) {
    // What a corner and a smooth vertex write in each mode: exact stop everywhere, continuous
    // path everywhere, or each as it is.
    const char* corner = StopMode == StopModeContinuous ? ContinuousPathBlock : ExactStopBlock;
    const char* smooth = StopMode == StopModeExact ? ExactStopBlock : ContinuousPathBlock;
    // A negative Out is no direction to compare with, so the angle test is skipped.
    if (Out <= -Epsilon) {
        if (PathState) {
            Block(corner);
        }
        return;
    }
    const Extended d = std::fabs(Out - In);
    // The second test handles the wrap at a full turn: 1 and 359 degrees differ by 358, but 360 -
    // 358 is 2, so the path is smooth. 10 and 20 degrees make a corner.
    if (d > CornerThreshold && 2 * Pi - d > CornerThreshold) {
        if (PathState || First) {
            Block(corner);
        }
        PathState = false;
    } else {
        if (!PathState || First) {
            Block(smooth);
        }
        PathState = true;
    }
}

void TMpfDialect::PassStart(const TTool& Tool, int Pass) {
    // When WriteLayer has already set this speed for the pass, Spindle sees no change and writes
    // nothing.
    Spindle(Tool.Pruchod[Pass].Otacky, Tool.VretTime);
}

void TMpfDialect::Approach(const TTool& Tool, const Osy& Entry, Extended Zv, bool CoolantDue) {
    ApproachTo(Tool, Entry, Zv, CoolantDue, false);
}

void TMpfDialect::HoleApproach(const TTool& Tool, const Osy& Hole, Extended Zv, bool CoolantDue,
                               bool FirstPass) {
    // The first pass of a hole goes down at rapid even for tools that retract at feed.
    ApproachTo(Tool, Hole, Zv, CoolantDue, FirstPass);
}

void TMpfDialect::ApproachTo(const TTool& Tool, const Osy& P, Extended Zv, bool CoolantDue,
                             bool Descend) {
    // X and Y come before Z, so the sideways travel happens at the height the tool already has.
    XY(true, P);
    // With a retract at feed the tool stays at the travel height; the plunge starts there.
    if (Tool.VyjezdZapichem == Rychloposuv || Descend) {
        ZMove("G0", Zv);
    }
    if (CoolantDue && !Tool.ChlazPrejezd) {
        Coolant(Tool.Chlaz, Tool.ChlazTime);
    }
}

void TMpfDialect::Retract(const TTool& Tool, Extended Zv, bool CoolantDue) {
    // The tool leaves the material before the coolant goes off.
    ZMove(Tool.VyjezdZapichem == Rychloposuv ? "G0" : "G1", Zv);
    if (CoolantDue && !Tool.ChlazPrejezd) {
        Coolant(Zadne, 0);
    }
}

void TMpfDialect::PointPlunge(const TTool& Tool, int Pass, Extended Depth, Extended Top) {
    switch (Tool.VyjezdZapichem) {
    case Rychloposuv:
        ZMove("G1", Depth);
        ZMove("G0", Top);
        break;
    case Zapich:
        ZMove("G1", Depth);
        ZMove("G1", Top);
        break;
    // Cuts in, stops, turns the other way to back out, then stops and restores the direction. Each
    // Spindle call changes the speed, so each writes its block and the dwell. With 500 the words
    // are M5, S500 M4, M5, S500 M3.
    case Revers: {
        const Extended speed = Tool.Pruchod[Pass].Otacky;
        ZMove("G1", Depth);
        Spindle(0, Tool.VretTime);
        Spindle(-speed, Tool.VretTime);
        ZMove("G1", Top);
        Spindle(0, Tool.VretTime);
        Spindle(speed, Tool.VretTime);
        break;
    }
    // M4 and M3 go straight to Block, so the remembered speed stays as it was; for a positive
    // speed the closing M3 agrees with it.
    case CyklG63:
        ZMove("G63", Depth);
        Block("M4");
        ZMove("G63", Top);
        Block("M3");
        break;
    }
}

void TMpfDialect::HoleEnd(const TTool& Tool, bool CoolantDue) {
    if (CoolantDue && !Tool.ChlazPrejezd) {
        Coolant(Zadne, 0);
    }
}
