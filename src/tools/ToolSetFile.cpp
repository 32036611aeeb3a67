/*
 * Writes the layer tools and the job's common parameters as one text section and reads them back,
 * in two forms: packed, with a comma-separated line per tool and per used pass, or expanded, with
 * a key for each value. Saving builds the section in memory before appending it to the file.
 * Loading finds the section, resets part of the tool table and applies the lines in file order,
 * with the PACKED line switching the reader for the tool lines after it. TmpCopy picks the tool
 * table, but the header values go to and from Glob.SpolParObr in both cases.
 */
#include "tools/ToolSetFile.h"

#include "formats/UniMDFToolName.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "tools/ToolData.h"
#include "tools/ToolFileText.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view SectionStart = "TOOLS";
constexpr std::string_view SectionEnd = "ENDTOOLS";
constexpr std::string_view PackedKey = "PACKED";
constexpr const char* VelUnitPerMin = "mm/min";
constexpr const char* VelUnitPerSec = "mm/s";
constexpr int MsgToolNumT = 144;
constexpr int MsgToolNumD = 145;
constexpr int MsgCheckLayer = 146;

// Decides which passes are written. A skipped pass still reads back as unused, because
// ResetForSection marks the passes before the lines are applied.
bool PassInUse(const TToolPass& p) {
    return p.Hloubka > -Epsilon;
}

// A text field of the packed tool line: on one line and without the field separator.
std::string PackedText(const std::string& s) {
    // The packed form has no quoting, so the change is permanent: a name "D3,5" reads back as
    // "D3.5".
    return CommaToPoint(SingleLine(s));
}

void AddKey(std::string& out, std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(2 + key.size() + 1 + value.size());
    line += "  ";
    line += key;
    line += '=';
    line += value;
    AddSectionLine(out, line);
}

void WriteHeader(std::string& out) {
    const TSpolParObr& s = Glob.SpolParObr;
    AddKey(out, "VelUnit", s.VelUnit == MmPerMin ? VelUnitPerMin : VelUnitPerSec);
    AddKey(out, "Rychloposuv", GeneralNumber(s.Rychloposuv));
    AddKey(out, "PrejezdNadMat", GeneralNumber(s.PrejezdNadMat));
    AddKey(out, "VyskaZapichRez", GeneralNumber(s.DepthToPlunge));
    AddKey(out, "PrejezdNadUpin", GeneralNumber(s.PrejezdNadUpin));
    AddKey(out, "PocatekXY", SingleLine(s.PocatekXY));
    AddKey(out, "RozmerPolot", SingleLine(s.RozmerPolot));
    AddKey(out, "MatIndex", std::to_string(s.MatIndex));
    AddKey(out, "MatPolot", SingleLine(s.MatPolot));
    AddKey(out, "Poznamka", SingleLine(s.Poznamka));
}

// The field order is the format. ReadPackedTool tells the fields apart by position alone, as the
// name, PackedHead, its middle table and the closing reads, so a field inserted here without its
// reader shifts all those behind it. The last value gets no comma because it is read with Last().
void WritePackedTool(std::string& out, int n, const TTool& t) {
    const std::string T = "T" + std::to_string(n);
    std::string v;
    v.reserve(256);
    const auto field = [&v](const std::string& f) {
        v += f;
        v += ',';
    };
    field(PackedText(t.JmNastroje));
    field(PackedText(t.MatNastroje));
    field(TrimNumber(t.SpodniPrumer));
    field(TrimNumber(t.Radius));
    field(TrimNumber(t.UhelSpicky));
    field(TrimNumber(t.HorniPrumer));
    field(TrimNumber(t.DelkaBritu));
    field(PackedText(t.Poznamka));
    field(TrimNumber(t.VretTime));
    field(TrimNumber(t.LaserTime));
    field(TrimNumber(t.ChlazTime));
    field(TrimNumber(t.OfukTime));
    field(std::to_string(t.OfukCount));
    field(std::to_string(static_cast<int>(t.Chlaz)));
    field(Flag01(t.UseLaser));
    field(Flag01(t.UseOfuk));
    field(std::to_string(static_cast<int>(t.VyjezdZapichem)));
    field(std::to_string(static_cast<int>(t.Obrob)));
    field(Flag01(t.ChlazPrejezd));
    field(TrimNumber(t.HloubkaRychloposuvem));
    field(TrimNumber(t.LaserTime2));
    field(Flag01(t.BezVyjezdu));
    field(std::to_string(t.Tnum));
    field(std::to_string(t.Dnum));
    field(std::to_string(t.ToolType));
    v += std::to_string(t.PocetBritu);
    AddKey(out, T, v);
    for (int k = 1; k <= ToolPassCount; ++k) {
        const TToolPass& p = t.Pruchod[k];
        if (!PassInUse(p)) {
            continue;
        }
        // Built in place: a full table is 16,320 such lines.
        out += "    ";
        out += T;
        out += "Pruchod";
        out += std::to_string(k);
        out += '=';
        out += TrimNumber(p.Hloubka);
        out += ',';
        out += TrimNumber(p.Zapich);
        out += ',';
        out += TrimNumber(p.Posuv);
        out += ',';
        out += TrimNumber(p.Otacky);
        out += "\r\n";
    }
    // The angle has its own key instead of a field in the tool line, and it is written even for a
    // tool without a used pass.
    AddSectionLine(out, "    " + T + "Angle=" + TrimNumber(t.AngleA));
}

const char* TrueFalse(bool b) {
    return b ? "TRUE" : "FALSE";
}

// A value is found by its key, layer and name together as in "T3Radius", so ReadExpandedKey does
// not depend on this order. Commas in texts can stay, which is why SingleLine is enough here.
// Flags are written as words, not as the packed form's 0 and 1.
void WriteExpandedTool(std::string& out, int n, const TTool& t) {
    const std::string T = "T" + std::to_string(n);
    const auto key = [&](const char* name, const std::string& value) {
        AddKey(out, T + name, value);
    };
    key("JmNastroje", SingleLine(t.JmNastroje));
    key("MatNastroje", SingleLine(t.MatNastroje));
    key("SpodniPrumer", TrimNumber(t.SpodniPrumer));
    key("Radius", TrimNumber(t.Radius));
    key("UhelSpicky", TrimNumber(t.UhelSpicky));
    key("HorniPrumer", TrimNumber(t.HorniPrumer));
    key("DelkaBritu", TrimNumber(t.DelkaBritu));
    key("Poznamka", SingleLine(t.Poznamka));
    key("VretTime", TrimNumber(t.VretTime));
    key("LaserTime", TrimNumber(t.LaserTime));
    key("LaserTime2", TrimNumber(t.LaserTime2));
    key("ChlazTime", TrimNumber(t.ChlazTime));
    key("OfukTime", TrimNumber(t.OfukTime));
    key("OfukCount", std::to_string(t.OfukCount));
    key("Chlaz", std::to_string(static_cast<int>(t.Chlaz)));
    key("UseLaser", TrueFalse(t.UseLaser));
    key("UseOfuk", TrueFalse(t.UseOfuk));
    key("VyjezdZapichem", std::to_string(static_cast<int>(t.VyjezdZapichem)));
    // The file's key differs from the field's name here and for the two tool numbers below; the
    // tables in ReadExpandedKey pair them again.
    key("UzavreneBezVyjezdu", TrueFalse(t.BezVyjezdu));
    key("Obrob", std::to_string(static_cast<int>(t.Obrob)));
    key("ChlazPrejezd", TrueFalse(t.ChlazPrejezd));
    key("HloubkaRychloposuvem", TrimNumber(t.HloubkaRychloposuvem));
    key("CisloNastrojeT", std::to_string(t.Tnum));
    key("CisloNastrojeD", std::to_string(t.Dnum));
    for (int k = 1; k <= ToolPassCount; ++k) {
        const TToolPass& p = t.Pruchod[k];
        if (!PassInUse(p)) {
            continue;
        }
        const std::string P = T + "Pruchod" + std::to_string(k);
        AddKey(out, P + "Hloubka", TrimNumber(p.Hloubka));
        AddKey(out, P + "Zapich", TrimNumber(p.Zapich));
        AddKey(out, P + "Posuv", TrimNumber(p.Posuv));
        AddKey(out, P + "Otacky", TrimNumber(p.Otacky));
    }
}

// ---- Reading

void ResetForSection(TToolArr& tools) {
    // Unused passes are not written, so old ones would survive a load if they were not marked
    // here, even in layers the section does not name. Fields that are not reset keep their present
    // value when the section has no line for them: a section with T1 alone leaves T2's name but
    // clears its passes.
    for (TTool& t : tools) {
        t.HloubkaRychloposuvem = 0;
        t.AngleA = 0;
        for (TToolPass& p : t.Pruchod) {
            p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
        }
    }
    Glob.SpolParObr.VelUnit = MmPerSec;
}

// True means that the key belongs to the header, even when its number could not be read and the
// field stayed as it was; the caller then does not try the line as a tool key. Header keys are
// recognised between tool lines too, and a repeated key overrides the earlier one.
bool ReadHeaderKey(const std::string& key, const std::string& value) {
    TSpolParObr& s = Glob.SpolParObr;
    if (key == "VelUnit") {
        // A text other than exactly "mm/min" reads as mm/s, the same default that ResetForSection
        // sets for a section without this key.
        s.VelUnit = value == VelUnitPerMin ? MmPerMin : MmPerSec;
    } else if (key == "Rychloposuv") {
        SectionNumber(value, s.Rychloposuv);
    } else if (key == "PrejezdNadMat") {
        SectionNumber(value, s.PrejezdNadMat);
    } else if (key == "VyskaZapichRez") {
        SectionNumber(value, s.DepthToPlunge);
    } else if (key == "PrejezdNadUpin") {
        SectionNumber(value, s.PrejezdNadUpin);
    } else if (key == "PocatekXY") {
        s.PocatekXY = value;
    } else if (key == "RozmerPolot") {
        s.RozmerPolot = value;
    } else if (key == "MatPolot") {
        s.MatPolot = value;
    } else if (key == "Poznamka") {
        s.Poznamka = value;
    } else {
        return false;
    }
    return true;
}

// "Pruchod" + pass at the start of suffix: the pass and what follows it.
bool PassKey(std::string_view suffix, int& k, std::string_view& rest) {
    constexpr std::string_view Pruchod = "Pruchod";
    if (suffix.substr(0, Pruchod.size()) != Pruchod) {
        return false;
    }
    suffix.remove_prefix(Pruchod.size());
    // "Pruchod12Posuv" gives pass 12 and the rest "Posuv". A pass of 0 or above ToolPassCount is
    // refused, so callers can index the pass table with k directly.
    if (!TakeIndex(suffix, ToolPassCount, k)) {
        return false;
    }
    rest = suffix;
    return true;
}

// An ordinal 0..count-1 written as a plain integer; other values leave the field.
template <typename E>
void ReadOrdinal(std::string_view v, int count, E& f) {
    int n = 0;
    // Tested as an int first, because a cast alone would put a stray number into the enum. Callers
    // pass one more than the last ordinal they accept.
    if (PlainInteger(v, n) && n >= 0 && n < count) {
        f = static_cast<E>(n);
    }
}

// False for 0 and true for any other plain integer.
void ReadNonZero(std::string_view v, bool& f) {
    int n = 0;
    // Unlike PlainFlag, this takes "-1" as true. A word such as "TRUE" is no plain integer and
    // leaves f alone.
    if (PlainInteger(v, n)) {
        f = n != 0;
    }
}

// The tool type indexes the type tables, which hold at most a byte's worth.
constexpr int ToolTypeMax = 255;

void ReadToolType(std::string_view v, int& f) {
    int n = 0;
    if (NumberRounded(v, n) && n >= 0 && n <= ToolTypeMax) {
        f = n;
    }
}

void ReadEdgeCount(std::string_view v, int& f) {
    int n = 0;
    if (NumberRounded(v, n) && n >= 0) {
        f = n;
    }
}

// Only reports; ReadToolNumber decides which number stays. The two numbers go to the log, while
// the user's message names the layer. A tool whose T and D both differ is reported twice.
void ToolNumberDiffers(int n, const char* which, int fromName, int stored, int msg) {
    LogAdd(std::string("Err: Tool number differs, ") + which + "num name" +
           std::to_string(fromName) + " " + which + "num stored" + std::to_string(stored));
    TheUi().MessageDlg(Msg[static_cast<std::size_t>(msg)] + "\r\n" + Msg[MsgCheckLayer] +
                           std::to_string(n),
                       DlgType::Error, DlgButtons::Ok);
}

// A tool number of the packed line: when the name held numbers that differ, the user is told.
void ReadToolNumber(std::string_view v, int n, bool split, const char* which, int msg, int& f) {
    int stored = 0;
    if (!NumberRounded(v, stored)) {
        return;
    }
    // f still holds the number taken from the name, so the comparison must come before the
    // assignment. The stored number wins either way. When the name was not split, f is just the
    // tool's earlier value and a difference means nothing.
    if (split && stored != f) {
        ToolNumberDiffers(n, which, f, stored, msg);
    }
    f = stored;
}

// The field is a template argument, so each instance is a plain function that fits TFieldReader
// and can stand in a constexpr table.
template <std::string TTool::*Field>
void ToolText(TTool& t, std::string_view v) {
    (t.*Field).assign(v);
}

template <bool TTool::*Field>
void ToolNonZero(TTool& t, std::string_view v) {
    ReadNonZero(v, t.*Field);
}

// Fields 2 to 19 of the packed tool line, which every form of it holds.
constexpr std::array<TFieldReader<TTool>, 18> PackedHead = {
    ToolText<&TTool::MatNastroje>,
    NumberField<TTool, &TTool::SpodniPrumer>,
    NumberField<TTool, &TTool::Radius>,
    NumberField<TTool, &TTool::UhelSpicky>,
    NumberField<TTool, &TTool::HorniPrumer>,
    NumberField<TTool, &TTool::DelkaBritu>,
    ToolText<&TTool::Poznamka>,
    NumberField<TTool, &TTool::VretTime>,
    NumberField<TTool, &TTool::LaserTime>,
    NumberField<TTool, &TTool::ChlazTime>,
    NumberField<TTool, &TTool::OfukTime>,
    [](TTool& t, std::string_view v) { NumberRounded(v, t.OfukCount); },
    [](TTool& t, std::string_view v) { ReadOrdinal(v, ChlazCount, t.Chlaz); },
    ToolNonZero<&TTool::UseLaser>,
    ToolNonZero<&TTool::UseOfuk>,
    [](TTool& t, std::string_view v) { ReadOrdinal(v, CyklG63 + 1, t.VyjezdZapichem); },
    [](TTool& t, std::string_view v) { ReadOrdinal(v, CelyPruchod + 1, t.Obrob); },
    ToolNonZero<&TTool::ChlazPrejezd>,
};

// Fields are stored as they are read: a line that breaks off keeps what came before the break and
// leaves the rest of t as it was. Each early return below is such a break, not an error that
// undoes the tool.
void ReadPackedTool(int n, TTool& t, const std::string& value) {
    TFieldScanner f(value);
    std::string_view v;
    if (!f.Next(v)) {
        return;
    }
    t.JmNastroje.assign(v);
    // Into the tool being read: a parameter set opened into ToolCopy leaves Glob.Tool alone.
    const bool split = SplitToolName(t, t.JmNastroje);
    if (!ReadFields(f, t, PackedHead, false)) {
        return;
    }
    // Older files end the line here.
    if (!f.HasNext()) {
        // The twentieth field is the last one here and has no comma after it. Next would fail on
        // it and lose the value, so HasNext looks ahead first.
        SectionNumber(f.Last(), t.HloubkaRychloposuvem);
        return;
    }
    constexpr std::array<TFieldReader<TTool>, 3> middle = {
        NumberField<TTool, &TTool::HloubkaRychloposuvem>, NumberField<TTool, &TTool::LaserTime2>,
        ToolNonZero<&TTool::BezVyjezdu>};
    if (!ReadFields(f, t, middle, false) || !f.Next(v)) {
        return;
    }
    ReadToolNumber(v, n, split, "T", MsgToolNumT, t.Tnum);
    if (!f.Next(v)) {
        return;
    }
    ReadToolNumber(v, n, split, "D", MsgToolNumD, t.Dnum);
    if (!f.Next(v)) {
        return;
    }
    ReadToolType(v, t.ToolType);
    ReadEdgeCount(f.Last(), t.PocetBritu);
}

void ReadPackedPass(TToolPass& p, const std::string& value) {
    constexpr std::array<TFieldReader<TToolPass>, 4> fields = {
        NumberField<TToolPass, &TToolPass::Hloubka>, NumberField<TToolPass, &TToolPass::Zapich>,
        NumberField<TToolPass, &TToolPass::Posuv>, NumberField<TToolPass, &TToolPass::Otacky>};
    TFieldScanner f(value);
    // The fourth field takes the rest of the line, so a complete pass needs three commas.
    // "5.0,2.0,0.5" sets Hloubka and Zapich only: no comma follows 0.5, so it is not read, and
    // Posuv and Otacky keep the markers from the reset.
    ReadFields(f, p, fields, true);
}

// The suffix is what follows the layer: empty for "T3", "Angle" for "T3Angle" and "Pruchod2" for a
// pass. Nothing may follow the pass number in this form, so an expanded key such as
// "T3Pruchod2Posuv" is ignored.
void ReadPackedKey(int n, TTool& t, std::string_view suffix, const std::string& value) {
    if (suffix.empty()) {
        ReadPackedTool(n, t, value);
        return;
    }
    if (suffix == "Angle") {
        SectionNumber(value, t.AngleA);
        return;
    }
    int k = 0;
    std::string_view rest;
    if (PassKey(suffix, k, rest) && rest.empty()) {
        ReadPackedPass(t.Pruchod[k], value);
    }
}

void ReadExpandedPass(TToolPass& p, std::string_view field, const std::string& value) {
    if (field == "Hloubka") {
        SectionNumber(value, p.Hloubka);
    } else if (field == "Zapich") {
        SectionNumber(value, p.Zapich);
    } else if (field == "Posuv") {
        SectionNumber(value, p.Posuv);
    } else if (field == "Otacky") {
        SectionNumber(value, p.Otacky);
    }
}

// Older files wrote the retract mode as a Boolean.
void ReadVyjezd(const std::string& value, TVyjezd& f) {
    std::string upper;
    // Upper-casing lets "True" match as well. An ordinal, as WriteExpandedTool writes it, equals
    // neither word and goes on to ReadOrdinal.
    UpperAscii(value, upper);
    if (upper == "TRUE") {
        f = Zapich;
    } else if (upper == "FALSE") {
        f = Rychloposuv;
    } else {
        ReadOrdinal(value, CyklG63 + 1, f);
    }
}

void ReadExpandedKey(TTool& t, std::string_view name, const std::string& value) {
    int k = 0;
    std::string_view rest;
    // Pass keys carry a number in the middle, so the exact name tables below could not find them.
    if (PassKey(name, k, rest)) {
        ReadExpandedPass(t.Pruchod[k], rest, value);
        return;
    }
    // Each table pairs file keys with pointers to fields of one type, because that type is part of
    // the pointer. A further key of such a type needs a row here and its line in
    // WriteExpandedTool.
    struct TTextKey {
        std::string_view Name;
        std::string TTool::*Field;
    };
    static constexpr TTextKey Texts[] = {{"JmNastroje", &TTool::JmNastroje},
                                         {"MatNastroje", &TTool::MatNastroje},
                                         {"Poznamka", &TTool::Poznamka}};
    for (const TTextKey& key : Texts) {
        if (name == key.Name) {
            t.*key.Field = value;
            return;
        }
    }
    struct TNumKey {
        std::string_view Name;
        Extended TTool::*Field;
    };
    static constexpr TNumKey Numbers[] = {{"SpodniPrumer", &TTool::SpodniPrumer},
                                          {"Radius", &TTool::Radius},
                                          {"UhelSpicky", &TTool::UhelSpicky},
                                          {"HorniPrumer", &TTool::HorniPrumer},
                                          {"DelkaBritu", &TTool::DelkaBritu},
                                          {"VretTime", &TTool::VretTime},
                                          {"LaserTime", &TTool::LaserTime},
                                          {"LaserTime2", &TTool::LaserTime2},
                                          {"ChlazTime", &TTool::ChlazTime},
                                          {"OfukTime", &TTool::OfukTime},
                                          {"HloubkaRychloposuvem", &TTool::HloubkaRychloposuvem}};
    for (const TNumKey& key : Numbers) {
        if (name == key.Name) {
            SectionNumber(value, t.*key.Field);
            return;
        }
    }
    struct TIntKey {
        std::string_view Name;
        int TTool::*Field;
    };
    static constexpr TIntKey Integers[] = {{"OfukCount", &TTool::OfukCount},
                                           {"CisloNastrojeT", &TTool::Tnum},
                                           {"CisloNastrojeD", &TTool::Dnum}};
    for (const TIntKey& key : Integers) {
        if (name == key.Name) {
            // Rounding instead of PlainInteger lets a value such as "3.0" through for these
            // fields.
            NumberRounded(value, t.*key.Field);
            return;
        }
    }
    struct TFlagKey {
        std::string_view Name;
        bool TTool::*Field;
    };
    static constexpr TFlagKey Flags[] = {{"UseLaser", &TTool::UseLaser},
                                         {"UseOfuk", &TTool::UseOfuk},
                                         {"ChlazPrejezd", &TTool::ChlazPrejezd},
                                         {"UzavreneBezVyjezdu", &TTool::BezVyjezdu}};
    for (const TFlagKey& key : Flags) {
        if (name == key.Name) {
            // Assigned in each case: a text that does not count as true switches the flag off,
            // whereas an unreadable number leaves its field alone.
            t.*key.Field = IsTrueText(value);
            return;
        }
    }
    if (name == "Chlaz") {
        ReadOrdinal(value, ChlazCount, t.Chlaz);
    } else if (name == "Obrob") {
        ReadOrdinal(value, CelyPruchod + 1, t.Obrob);
    } else if (name == "VyjezdZapichem") {
        ReadVyjezd(value, t.VyjezdZapichem);
    }
}

} // namespace

// The section is added behind whatever Out already holds. FileName serves the log line only;
// nothing is written to disk here.
void MillsetToText(std::string& Out, const std::string& FileName, bool Packed, bool TmpCopy) {
    LogAdd("Sys:Save Millset Start (" + FileName + ")");
    const TToolArr& tools = ToolTable(TmpCopy);
    AddSectionLine(Out, SectionStart);
    if (Packed) {
        // Must stand before the first tool line, because the reader starts in the expanded form
        // and switches when it meets this key.
        AddSectionLine(Out, "  PACKED");
    }
    WriteHeader(Out);
    // Blank tools are written too, so a later load replaces the name of an old tool in such a
    // layer.
    for (int n = 1; n <= ToolLayerCount; ++n) {
        if (Packed) {
            WritePackedTool(Out, n, tools[n]);
        } else {
            WriteExpandedTool(Out, n, tools[n]);
        }
    }
    AddSectionLine(Out, SectionEnd);
    LogAdd("Sys:Save Millset End");
}

bool MillsetToFile(const std::string& FileName, bool Packed, bool TmpCopy) {
    std::string text;
    MillsetToText(text, FileName, Packed, TmpCopy);
    // Appending lets one file hold several kinds of section. Loading takes the first TOOLS
    // section, so a caller that saves a set again must start from a file without one.
    return WriteSectionFile(FileName, text, true);
}

void LinesToMillset(const TFileLines& Lines, const std::string& FileName, bool TmpCopy) {
    LogAdd("Sys:Load Millset Start (" + FileName + ")");
    TSectionReader r(Lines);
    if (r.FindSection(SectionStart)) {
        TToolArr& tools = ToolTable(TmpCopy);
        // Done only once the section is found, so lines without a TOOLS section leave the table
        // and the velocity unit as they were.
        ResetForSection(tools);
        bool packed = false;
        while (!r.AtEnd()) {
            r.ReadSectionLine();
            if (r.Key == SectionEnd) {
                break;
            }
            if (r.Key == PackedKey) {
                packed = true;
                continue;
            }
            // MatIndex is written to the header but passed over here, so the job keeps its own
            // index while MatPolot's text is taken from the section.
            if (r.Key == "MatIndex" || ReadHeaderKey(r.Key, r.Value)) {
                continue;
            }
            int n = 0;
            std::string_view suffix;
            // Keeps n within 1..ToolLayerCount, so tools[n] needs no check below. Keys that are
            // neither header nor tool keys are skipped without a log line.
            if (!ToolLayerKey(r.Key, n, suffix)) {
                continue;
            }
            if (packed) {
                ReadPackedKey(n, tools[n], suffix, r.Value);
            } else {
                ReadExpandedKey(tools[n], suffix, r.Value);
            }
        }
    }
    LogAdd("Sys:Load Millset End");
}

void FileToMillset(const std::string& FileName, bool TmpCopy) {
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        // The start and end lines are repeated here because LinesToMillset, which logs them for a
        // loaded file, is not reached. The tool table stays unchanged.
        LogAdd("Sys:Load Millset Start (" + FileName + ")");
        LogAdd("Err:FAILED Load Millset, file not found");
        LogAdd("Sys:Load Millset End");
        return;
    }
    LinesToMillset(lines, FileName, TmpCopy);
}
