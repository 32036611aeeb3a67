/*
 * Writes tool moves, arcs and machine commands as program text in the dialect that Cfg describes.
 * Each numbered line passes through Line, which appends to Text. The last written coordinates are
 * kept as formatted text in LastX, LastY and LastZ, and a move that would repeat them is left out
 * unless ForceCoords is set. Feed has to be called before the cutting moves it applies to, since
 * they may carry its PendingFeed. Arcs the dialect can't express are handed to WriteChords.
 */
#include "model/Geom.h"
#include "output/UniGcode.h"

#include <cmath>

namespace {

constexpr const char* RadiusWord = "R";
// Room for a move line with its numbers, so that building it allocates once.
constexpr std::size_t LineReserve = 96;

Osy Xy(const Osy3D& p) {
    return {p.x, p.y};
}

} // namespace

std::string TNcDialect::Coord(Extended v) const {
    return FormatNcNumber(v, Cfg.NasobitelSouradnic, Cfg.DesetinnychMistSouradnic);
}

// An empty opening text means the dialect has no comments, so the closing text is dropped along
// with T.
std::string TNcDialect::Comment(std::string_view T) const {
    if (Cfg.OddelovacKomentare.empty()) {
        return {};
    }
    std::string s = Cfg.OddelovacKomentare;
    s += T;
    s += Cfg.UkonceniKomentare;
    return s;
}

// An empty T writes nothing and uses up no number, so callers may pass a text that came out empty.
// LineNo advances even when numbering is switched off.
void TNcDialect::Line(std::string_view T) {
    if (T.empty()) {
        return;
    }
    LineNo += Cfg.InkrementRadku;
    if (!Cfg.CislovaniRadku.empty()) {
        Text += Cfg.CislovaniRadku;
        Text += std::to_string(LineNo);
        Text += Cfg.OddelovacCislovani;
    }
    Text += T;
    Text += Cfg.NaKonciRadku;
    Text += "\r\n";
}

// Bypasses the line number and NaKonciRadku, and unlike Line writes a blank line for an empty T.
void TNcDialect::RawLine(std::string_view T) {
    Text += T;
    Text += "\r\n";
}

// An empty text equals no formatted number, so the next move is written in full even if the
// position is unchanged.
void TNcDialect::ClearLastCoords() {
    LastX.clear();
    LastY.clear();
    LastZ.clear();
}

// With StylPosuvu 1 the feed rides on every cutting line; with 0 Feed has already written it on a
// line of its own. Rapid moves never carry it.
void TNcDialect::AppendFeedWord(std::string& line, bool Rapid) const {
    if (Cfg.StylPosuvu == 1 && !Rapid) {
        line += Cfg.OddelovacPrikazu;
        line += PendingFeed;
    }
}

void TNcDialect::DwellLine(Extended Dwell) {
    if (Dwell > Epsilon && !Cfg.UrceniProdlev.empty()) {
        Line(Cfg.UrceniProdlev + Cfg.OddelovacSouradnic +
             FormatNcNumber(Dwell, Cfg.NasobitelProdlev, Cfg.DesetinnychMistProdlev) +
             Cfg.OddelovacPrikazu);
    }
}

// Writes only on a change of speed. After 12000 a second 12000 writes nothing, not even the dwell;
// 0 stops the spindle, and a further 12000 starts it again because the stop was stored in
// LastSpindleSpeed.
void TNcDialect::Spindle(Extended Speed, Extended Dwell) {
    if (Speed <= Epsilon) {
        if (SpindleOn && !Cfg.VypnoutVreteno.empty()) {
            Line(Cfg.VypnoutVreteno + Cfg.OddelovacPrikazu);
        }
        SpindleOn = false;
    } else if (Speed != LastSpindleSpeed) {
        if (!Cfg.UrceniOtacek.empty()) {
            Line(Cfg.UrceniOtacek +
                 FormatNcNumber(Speed, Cfg.NasobitelOtacek, Cfg.DesetinnychMistOtacek) +
                 Cfg.OddelovacPrikazu);
        }
        if (!Cfg.ZapnoutVretenoDoprava.empty()) {
            Line(Cfg.ZapnoutVretenoDoprava + Cfg.OddelovacPrikazu);
        }
        DwellLine(Dwell);
        SpindleOn = true;
    }
    LastSpindleSpeed = Speed;
}

// CoolantState changes only when a word was really written, so a dialect without the word leaves
// the state as it was. Going from one kind to another writes the new word with no stop between
// them.
void TNcDialect::Coolant(TChlaz Kind, Extended Dwell) {
    if (Kind == Zadne) {
        if (CoolantState != Zadne && !Cfg.VypnoutVsechnoChlazeni.empty()) {
            Line(Cfg.VypnoutVsechnoChlazeni + Cfg.OddelovacPrikazu);
            CoolantState = Zadne;
        }
        return;
    }
    const std::string& word = Kind == Vzduch ? Cfg.ZapnoutVzduchoveChlazeni
                              : Kind == Mlha ? Cfg.ZapnoutMlhoveChlazeni
                                             : Cfg.ZapnoutKapalinoveChlazeni;
    if (CoolantState != Kind && !word.empty()) {
        Line(word + Cfg.OddelovacPrikazu);
        CoolantState = Kind;
    }
    DwellLine(Dwell);
}

void TNcDialect::Feed(bool Plunge, Extended F) {
    const std::string& word = Plunge ? Cfg.RychlostZapichu : Cfg.RychlostPosuvu;
    PendingFeed.clear();
    if (!word.empty()) {
        PendingFeed =
            word + FormatNcNumber(F, Cfg.NasobitelRychlosti, Cfg.DesetinnychMistRychlosti);
    }
    // The comment belongs to the pending text, giving for example "F300.0;posuv". With ";" as the
    // opening text the rest of the line is comment, so nothing may be appended after PendingFeed.
    PendingFeed += Comment(Plunge ? "zapich" : "posuv");
    if (Cfg.StylPosuvu == 0) {
        Line(PendingFeed);
    }
}

void TNcDialect::Z(bool Rapid, Extended Zv) {
    std::string z = Coord(Zv);
    // ForceCoords overrides the comparison for one written line and is then cleared.
    if (z == LastZ && !ForceCoords) {
        return;
    }
    std::string line = Motion(Rapid) + Cfg.OddelovacPrikazu + Cfg.SouradniceZ + z;
    AppendFeedWord(line, Rapid);
    Line(line);
    ForceCoords = false;
    LastZ = std::move(z);
}

void TNcDialect::Move(bool Rapid, const Osy3D& P, bool WithZ) {
    std::string x = Coord(P.x);
    std::string y = Coord(P.y);
    std::string z = WithZ ? Coord(P.z) : std::string();
    // The line is left out only if every coordinate it would carry is unchanged; if one differs,
    // all of them are written.
    if (x == LastX && y == LastY && (!WithZ || z == LastZ) && !ForceCoords) {
        return;
    }
    std::string line;
    line.reserve(LineReserve);
    line += Motion(Rapid);
    line += Cfg.OddelovacPrikazu;
    line += Cfg.SouradniceX;
    line += x;
    line += Cfg.OddelovacSouradnic;
    line += Cfg.SouradniceY;
    line += y;
    if (WithZ) {
        line += Cfg.OddelovacSouradnic;
        line += Cfg.SouradniceZ;
        line += z;
    } else if (Rapid && AWordPending && !Cfg.SouradniceA.empty()) {
        // The A word goes out once, on the next rapid XY line that is really written; until then
        // it stays pending. The multiplier is 1 because NasobitelSouradnic scales lengths, not
        // AngleA.
        line += Cfg.OddelovacSouradnic + Cfg.SouradniceA +
                FormatNcNumber(AngleA, 1, Cfg.DesetinnychMistSouradnic);
        AWordPending = false;
    }
    AppendFeedWord(line, Rapid);
    Line(line);
    ForceCoords = false;
    LastX = std::move(x);
    LastY = std::move(y);
    // A move without Z leaves the height alone, so LastZ must keep its text for the next
    // comparison.
    if (WithZ) {
        LastZ = std::move(z);
    }
}

void TNcDialect::XY(bool Rapid, const Osy& P) {
    // The 0 is only a filler: without WithZ it is neither compared nor written.
    Move(Rapid, {P.x, P.y, 0}, false);
}

void TNcDialect::XYZ(bool Rapid, const Osy3D& P) {
    Move(Rapid, P, true);
}

// Writes one arc line, or returns false with nothing written if the dialect has no usable style or
// word, so that the caller can fall back to chords. A negative Alfa is clockwise. The Last
// coordinates are left to the caller.
bool TNcDialect::ArcLine(const Osy& S, const Osy& E, const Osy& C, Extended R, Extended Alfa,
                         const std::string* z) {
    const char style = Cfg.StylOblouku;
    const std::string& word = Alfa < 0 ? Cfg.ObloukCW : Cfg.ObloukCCW;
    if ((style != 'A' && style != 'R' && style != 'P') || word.empty()) {
        return false;
    }
    std::string line;
    line.reserve(LineReserve);
    line += word;
    line += Cfg.OddelovacPrikazu;
    line += Cfg.SouradniceX;
    line += Coord(E.x);
    line += Cfg.OddelovacSouradnic;
    line += Cfg.SouradniceY;
    line += Coord(E.y);
    if (z != nullptr) {
        line += Cfg.OddelovacSouradnic;
        line += Cfg.SouradniceZ;
        line += *z;
    }
    line += Cfg.OddelovacSouradnic;
    if (style == 'P') {
        line += RadiusWord;
        line += Coord(R);
    } else {
        // For a start of (10, 0) about (0, 0), style 'A' writes the centre 0, 0 and style 'R' the
        // offset -10, 0.
        const Osy c = style == 'A' ? C : Osy{C.x - S.x, C.y - S.y};
        line += Cfg.AltSouradniceX;
        line += Coord(c.x);
        line += Cfg.OddelovacSouradnic;
        line += Cfg.AltSouradniceY;
        line += Coord(c.y);
    }
    AppendFeedWord(line, false);
    Line(line);
    return true;
}

// Decides between skipping the arc, halving it, writing one arc line and writing chords. Helix
// says whether the Z of both ends counts.
void TNcDialect::AnyArc(const Osy3D& S3, const Osy3D& E3, Extended Alfa, bool Helix) {
    const Osy S = Xy(S3);
    const Osy E = Xy(E3);
    std::string ex = Coord(E.x);
    std::string ey = Coord(E.y);
    const bool atEnd = ex == LastX && ey == LastY && !ForceCoords;
    // A short arc ending at the coordinates already written has nothing to show in the numbers. A
    // nearly full turn ends there too but does travel, so it goes on.
    if (atEnd && !ArcNearlyCloses(Alfa)) {
        return;
    }
    Osy C;
    Extended R = 0;
    ArcCenter(S, E, Alfa, C, R);
    if (ArcNearlyCloses(Alfa) && (atEnd || Cfg.StylOblouku == 'P')) {
        // A radius names only the shorter of the two arcs: a longer one goes in two halves, as
        // does one whose ends meet in the numbers.
        const Osy3D M = ArcHalfway(S3, E3, Alfa);
        // A full turn of 2 pi becomes two arcs of pi, each run through the same tests. The first
        // must be written first, as the second starts at its end.
        AnyArc(S3, M, Alfa / 2, Helix);
        AnyArc(M, E3, Alfa / 2, Helix);
        return;
    }
    std::string ez = Helix ? Coord(E3.z) : std::string();
    // A radius below MinArcWordRadius never reaches ArcLine; its chords get the radius itself as
    // the deviation in place of OdchylkaSecny.
    const bool tiny = R < MinArcWordRadius;
    if (tiny || !ArcLine(S, E, C, R, Alfa, Helix ? &ez : nullptr)) {
        const Osy3D ends[2] = {S3, E3};
        WriteChords(*this, C, R, DirAngle(C, S), Alfa, tiny ? R : Cfg.OdchylkaSecny,
                    Helix ? ends : nullptr);
        return;
    }
    ForceCoords = false;
    LastX = std::move(ex);
    LastY = std::move(ey);
    if (Helix) {
        LastZ = std::move(ez);
    }
}

void TNcDialect::Arc(const Osy& S, const Osy& E, Extended Alfa) {
    AnyArc({S.x, S.y, 0}, {E.x, E.y, 0}, Alfa, false);
}

void TNcDialect::HelixArc(const Osy3D& S, const Osy3D& E, Extended Alfa) {
    AnyArc(S, E, Alfa, true);
}

// Pass indexes Pruchod directly, so it must be a valid pass of the tool. The spindle lines come
// ahead of the coolant lines.
void TNcDialect::PassStart(const TTool& Tool, int Pass) {
    Spindle(Tool.Pruchod[Pass].Otacky, Tool.VretTime);
    Coolant(Tool.Chlaz, Tool.ChlazTime);
}

void TNcDialect::Approach(const TTool& Tool, const Osy& Entry, Extended Zv, bool CoolantDue) {
    (void)Tool;
    (void)CoolantDue;
    // One line descends while it travels: only where that passes nothing, neither a clamp
    // (the tool rose over it) nor the stock (an approach below its top).
    if (Cfg.RozkladRychloposuvu || TravelOverClamp || Zv < -Epsilon) {
        // Travels at the present height and descends only once above Entry; the other order would
        // drag the tool across at Zv.
        XY(true, Entry);
        Z(true, Zv);
    } else {
        XYZ(true, {Entry.x, Entry.y, Zv});
    }
    // The flag covers one approach only; left set, it would split later ones as well.
    TravelOverClamp = false;
}

void TNcDialect::Retract(const TTool& Tool, Extended Zv, bool CoolantDue) {
    (void)Tool;
    (void)CoolantDue;
    Z(true, Zv);
}

void TNcDialect::PointPlunge(const TTool& Tool, int Pass, Extended Depth, Extended Top) {
    (void)Tool;
    (void)Pass;
    // Goes down at the cutting feed in a single stroke and comes back up at rapid, with X and Y
    // untouched.
    Z(false, Depth);
    Z(true, Top);
}
