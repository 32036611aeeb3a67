/*
 * Turns the circles of the drawing into a drill file and reads such a file back as points. Saving
 * gathers the hole codes, sorts them, checks the format's limits and builds the whole text in
 * memory before the file is written. The sort has to come before the tool count and the numbering,
 * as both start a new tool wherever the diameter differs from that of the hole before. Loading
 * skips all lines up to "%", then keeps a current position and layer that later lines change piece
 * by piece; the points gather in their own list, which joins the drawing at the end.
 */
#include "output/UniDRL.h"

#include "formats/InputFile.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "output/OutRun.h"
#include "output/OutTexts.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Codes of a hole: the diameter is the radius times 200, the centre times 100.
constexpr Extended DiaPerRadius = 200;
constexpr Extended CodesPerMm = 100;
// The largest value a 16-bit field of a hole can hold; as a coordinate it is 655.35 mm.
constexpr long long MaxCode = 65535;
// One digit more than the largest code needs, so Padded always has room for a leading zero.
constexpr int CoordDigits = 6;
// Drill files name layers 1 to 12 by their tools; any other tool goes to this layer.
constexpr int MaxDrlLayerTool = 12;
constexpr std::uint8_t OtherToolLayer = 16;

// The code of Value times Scale, halves to even; false when it lies outside 0 to 65535.
bool DrillCode(Extended Value, Extended Scale, std::uint16_t& Code) {
    const Extended v = Value * Scale;
    // This first test keeps huge values and NaN, for which every comparison is false, away from
    // the conversion to an integer. It is wider than the range because rounding can still bring a
    // value in: -0.4 becomes 0, while 65535.5 becomes 65536 and fails the second test.
    if (!(v > -1 && v < static_cast<Extended>(MaxCode) + 1)) {
        return false;
    }
    const long long n = RoundHalfEven(v);
    if (n < 0 || n > MaxCode) {
        return false;
    }
    Code = static_cast<std::uint16_t>(n);
    return true;
}

// The result of one walk through the drawing. CentreOut is also the mark that the export must
// stop: null means that no circle had a centre out of range.
struct TCollect {
    bool All = true;
    std::vector<TDrillHole> Holes;
    // The first circle whose centre the format cannot hold.
    Adresa CentreOut = nullptr;
    Osy CentreOutAt;
};

// The two limits have different results: a bad diameter drops just this circle and the export goes
// on, while a bad centre is remembered in c and later stops the whole file. Objects that are no
// circle are passed over without a report. A radius of 1.6 mm gives the diameter code 1.6 * 200 =
// 320.
void CollectCircle(TOutRun& Run, TCollect& c, Adresa a) {
    Osy centre;
    Extended r = 0;
    if (!TEnPline::IsCircle(a, centre, r)) {
        return;
    }
    TDrillHole h;
    // A code of 0 is refused too: a radius of 0.002 mm gives 0.4, which rounds to no diameter at
    // all.
    if (!DrillCode(r, DiaPerRadius, h.Dia) || h.Dia == 0) {
        Run.CurLayer = a->Layer;
        RefuseObject(Run, a, RefuseDrillDiameter);
        return;
    }
    if (!DrillCode(centre.x, CodesPerMm, h.X) || !DrillCode(centre.y, CodesPerMm, h.Y)) {
        if (c.CentreOut == nullptr) {
            c.CentreOut = a;
            c.CentreOutAt = centre;
        }
        return;
    }
    c.Holes.push_back(h);
}

// CollectDrillHoles: the circles of the list, groups walked with the same selection rule.
void CollectDrillHoles(TOutRun& Run, TCollect& c, Adresa first) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        // A group is tested before its members. With All off, a selected circle inside an
        // unselected group is therefore not reached, and in a selected group each circle must be
        // selected as well.
        if (!c.All && (a->Flags & FlagSelected) == 0) {
            continue;
        }
        if (a->Kind == ekPline) {
            CollectCircle(Run, c, a);
        } else if (a->Kind == ekGroup) {
            CollectDrillHoles(Run, c, AsGroup(a)->First);
        }
    }
}

// The header's diameter: millimetres with one decimal, the tenth rounded half to even.
std::string DiameterText(std::uint16_t Dia) {
    // Dia 325 is 32.5 tenths and gives "3.2", 335 is 33.5 and gives "3.4". Two tools can show the
    // same text, since they are told apart by the code and not by this rounding.
    const long long tenths = RoundHalfEven(static_cast<Extended>(Dia) / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A code has five digits at most.
std::string Padded(std::uint16_t Code) {
    const std::string s = std::to_string(Code);
    return std::string(CoordDigits - s.size(), '0') + s;
}

// Counts runs of equal diameters, which is the number of different diameters only for sorted
// holes.
int ToolCount(const std::vector<TDrillHole>& sorted) {
    int n = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted[i].Dia != sorted[i - 1].Dia) {
            ++n;
        }
    }
    return n;
}

// Both loops start a tool at the same places, so a number in the header and the same number in the
// body mean one diameter. Without holes the text is just "%" and "M30".
void WriteDrill(TTextDialect& d, const std::vector<TDrillHole>& sorted) {
    int tool = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted[i].Dia != sorted[i - 1].Dia) {
            d.Line("T" + std::to_string(++tool) + " vrtak " + DiameterText(sorted[i].Dia));
        }
    }
    // LoadDRL takes holes only from the lines after this one.
    d.Line("%");
    tool = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted[i].Dia != sorted[i - 1].Dia) {
            d.Line("T" + std::to_string(++tool));
        }
        d.Line("X" + Padded(sorted[i].X) + "Y" + Padded(sorted[i].Y));
    }
    d.Line("M30");
}

// Nothing is written when the holes do not fit the format: the message says which limit.
bool FitsFormat(const TCollect& c) {
    if (c.CentreOut != nullptr) {
        const std::string at =
            "(" + FloatTrimmed(c.CentreOutAt.x) + ", " + FloatTrimmed(c.CentreOutAt.y) + ")";
        LogAdd("Err:FAILED Save DRL, hole centre beyond 0 to 655.35 mm " + at +
               " (Adr:" + AdrText(c.CentreOut) + ")");
        TheUi().ShowMessage(MsgDrlCentreOutOfRange + at);
        return false;
    }
    const int tools = ToolCount(c.Holes);
    if (tools > MaxDrillTools) {
        LogAdd("Err:FAILED Save DRL, more than 99 hole diameters (" + std::to_string(tools) + ")");
        TheUi().ShowMessage(MsgDrlTooManyTools + std::to_string(tools));
        return false;
    }
    return true;
}

void SortRange(std::vector<TDrillHole>& t, std::ptrdiff_t L, std::ptrdiff_t R) {
    // The smaller part recurses and the larger one loops, so that the depth stays logarithmic;
    // the parts are disjoint, so the order they are sorted in changes nothing.
    while (L < R) {
        // A copy, because the swaps below can move the element it came from.
        const std::uint16_t pivot = t[static_cast<std::size_t>((L + R) / 2)].Dia;
        std::ptrdiff_t i = L;
        std::ptrdiff_t j = R;
        // Both scans stop at a diameter equal to the pivot, which keeps them inside the range and
        // makes equal holes change places: two holes of diameter 5 leave this loop swapped. The
        // order within one diameter depends on these exact steps, so a library sort would change
        // the output.
        while (i <= j) {
            while (t[static_cast<std::size_t>(i)].Dia < pivot) {
                ++i;
            }
            while (t[static_cast<std::size_t>(j)].Dia > pivot) {
                --j;
            }
            if (i <= j) {
                std::swap(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        // Now j < i, and an element left between them equals the pivot and is already in place.
        if (j - L < R - i) {
            SortRange(t, L, j);
            L = i;
        } else {
            SortRange(t, i, R);
            R = j;
        }
    }
}

// The tool of a "T" line: T1 to T12 are layers 1 to 12, anything else layer 16.
std::uint8_t DrlToolLayer(std::string_view rest) {
    int n = 0;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The number must fill the whole rest: "T5" is layer 5, but "T5X100" and "T 5" go to layer 16,
    // as from_chars stops at a letter and skips no blank.
    if (ec != std::errc{} || ptr != rest.data() + rest.size() || n < 1 || n > MaxDrlLayerTool) {
        return OtherToolLayer;
    }
    return static_cast<std::uint8_t>(n);
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

void SortDrillHoles(std::vector<TDrillHole>& Tab) {
    if (Tab.size() > 1) {
        SortRange(Tab, 0, static_cast<std::ptrdiff_t>(Tab.size()) - 1);
    }
}

void SaveDRL(const std::string& FileName, bool All) {
    LogAdd("Sys:Save DRL (" + FileName + ")");
    TTextDialect d;
    TOutRun run(d);
    TCollect c;
    c.All = All;
    CollectDrillHoles(run, c, TMainVars.DataStart);
    SortDrillHoles(c.Holes);
    if (!FitsFormat(c)) {
        LogAdd("Sys:Save DRL End");
        return;
    }
    WriteDrill(d, c.Holes);
    const WriteResult r =
        WriteFileViaTemp(FileName, d.Text, std::filesystem::path(Glob.ProgramDir));
    if (r.Failure == WriteFailure::NoSpace) {
        LogAdd("Err:FAILED Save DRL, not enough free disk space");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
    } else if (!r) {
        LogAdd("Err:FAILED Save DRL (" + FileName + "): " + r.Message);
        TheUi().ShowMessage(Msg[MsgNotWritten]);
    } else {
        // Circles left out for their diameter are reported only after a successful write; a failed
        // one has its own message.
        ReportRefused(run);
    }
    LogAdd("Sys:Save DRL End");
}

bool TMachineLines::Next(std::string_view& Line) {
    if (pos_ >= text_.size()) {
        return false;
    }
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        end = text_.size();
    }
    Line = text_.substr(pos_, end - pos_);
    // This can lie one past the end of the text. A line end that closes the text therefore gives
    // no extra empty line.
    pos_ = end + 1;
    if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') {
        ++pos_;
    }
    return true;
}

std::string PrepareMachineLine(std::string_view Raw) {
    std::string s;
    UpperAscii(TrimBlanksAndControls(std::string(Raw)), s);
    return s;
}

// End is set before the number is judged, so it is valid on failure too, while Value changes only
// on success. For "X-12.5Y3" with At 0 the text runs from index 1 up to 6 and gives -12.5; "1-2"
// is collected whole and then refused.
bool ReadAddressNumber(std::string_view Line, std::size_t At, std::size_t& End, Extended& Value) {
    std::size_t b = At + 1;
    while (b < Line.size() && Line[b] == ' ') {
        ++b;
    }
    std::size_t e = b;
    int digits = 0;
    int points = 0;
    bool signOk = true;
    while (e < Line.size() && IsNumberChar(Line[e])) {
        const char c = Line[e];
        digits += c >= '0' && c <= '9' ? 1 : 0;
        points += c == '.' ? 1 : 0;
        signOk = signOk && (c != '-' || e == b);
        ++e;
    }
    End = e;
    if (digits == 0 || points > 1 || !signOk) {
        return false;
    }
    Extended v = 0;
    const auto [ptr, ec] = std::from_chars(Line.data() + b, Line.data() + e, v);
    // A number out of range still passes here, because from_chars moves ptr behind its whole text
    // in that case too.
    if (ptr != Line.data() + e || !std::isfinite(v)) {
        return false;
    }
    // Beyond the range of the type is no valid number; a value too small for it is 0. The
    // conversion leaves the value as it was in both cases: a digit other than 0 before the point
    // tells the one from the other.
    if (ec == std::errc::result_out_of_range) {
        const std::string_view text = Line.substr(b, e - b);
        if (text.substr(0, text.find('.')).find_first_of("123456789") != std::string_view::npos) {
            return false;
        }
        v = 0;
    }
    Value = v;
    return true;
}

bool ReadDrlCoord(char Letter, std::string_view Line, Extended& Value) {
    const std::size_t at = Line.find(Letter);
    if (at == std::string_view::npos) {
        return false;
    }
    std::size_t end = 0;
    Extended v = 0;
    if (!ReadAddressNumber(Line, at, end, v)) {
        return false;
    }
    Value = v;
    return true;
}

void LoadDRL(const std::string& FileName, Osy& Min, Osy& Max) {
    (void)Min;
    (void)Max;
    LogAdd("Sys:Load DRL Start (" + FileName + ")");
    std::string raw;
    if (!ReadInputFile(FileName, "DRL", "file not exist", raw)) {
        return;
    }
    TMachineLines lines(raw);
    std::string_view l;
    bool body = false;
    while (!body && lines.Next(l)) {
        // If no "%" line comes, body stays false and no point is added.
        body = PrepareMachineLine(l) == "%";
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    // Position and layer outlast a line: one with only an X keeps the last Y, and holes before the
    // first tool line go to LayerOrig.
    Osy p{0, 0};
    std::uint8_t layer = LayerOrig;
    while (body && lines.Next(l)) {
        const std::string line = PrepareMachineLine(l);
        if (line.empty()) {
            continue;
        }
        if (line[0] == 'T') {
            layer = DrlToolLayer(std::string_view(line).substr(1));
        }
        bool found = false;
        Extended v = 0;
        if (ReadDrlCoord('X', line, v)) {
            // A decimal point changes nothing in the unit: "X001234" is 12.34 mm and "X12.5" is
            // 0.125 mm.
            p.x = v / CodesPerMm;
            found = true;
        }
        if (ReadDrlCoord('Y', line, v)) {
            p.y = v / CodesPerMm;
            found = true;
        }
        if (found) {
            TEnPoint::Add(p, layer, first, last);
        }
    }
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
    LogAdd("Sys:Load DRL End");
}
