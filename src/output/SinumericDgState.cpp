/*
 * Carries the settings of the Sinumerik export dialog and writes its tool report. SinumericDgShow
 * fills SinumericDialog from Glob and lists the usable layers in Rows, and SinumericDgClose checks
 * the values and stores them back. The report takes its layers from Rows, so the dialog must have
 * been shown before, but it reads the tools themselves from Glob at the time of writing.
 */
#include "output/SinumericDgState.h"

#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "output/OutRun.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

TSinumericDgState SinumericDialog;

// These must stay above CaptionsSet: objects in one source file are initialised from top to
// bottom, and its initialiser already assigns to these strings.
std::string StrLumenLayer, StrToolName, StrNote1, StrNote2, StrReport, StrFile, StrDate, StrVer,
    StrTech, StrMatCrossHeight, StrClampCrossHeight, StrStartXYNote, StrSizeNote, StrMaterialNote;

namespace {

// The captions hold their texts from the start, as the form's creation sets them.
const bool CaptionsSet = (SinumericDgCreate(), true);

// Tool types from this one on (the lathe tools) are not machined by this control.
constexpr int FirstUnlistedToolType = 3;
// In characters, not bytes; a longer name is not cut and pushes the columns after it to the right.
constexpr std::size_t ToolNameWidth = 24;
// The length of RowPrefix for one-digit tool and correction numbers on a layer below 10: "T1",
// three blanks, "T1D1", a blank, 24 characters of name and a blank make 35. It must follow changes
// there, so that later passes stand under the first.
constexpr std::size_t PassIndent = 35;
// Indexed by the dialog's choice after SinumItem, so the order of the words must match the order
// of the choices, here and in the two tables below.
constexpr const char* ZeroPointWords[SinumZeroPointCount] = {"G54", "G55", "G56", "G57"};
constexpr const char* ProgStopWords[SinumProgStopTypeCount] = {"M0", "M1"};
constexpr const char* StopModeWords[SinumStopModeCount] = {"Auto", "Exact G60", "Cont G64"};
constexpr const char* ReportFilter = "Any file (*.*)|*.*";

const char* TrueFalse(bool b) {
    return b ? "true" : "false";
}

// The value with Decimals decimals and a point, right-aligned in Width characters.
std::string Fixed(Extended v, int Decimals, std::size_t Width) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                                 std::chars_format::fixed, Decimals);
    std::string s(buf, r.ptr);
    // With two decimals -0.001 prints as "-0.00" and becomes "0.00", while -0.01 keeps its minus.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) {
        s.erase(0, 1); // no minus for a value that shows as zero
    }
    // Width is only a minimum: 2.5 with three decimals in width 7 gets two blanks before "2.500",
    // but a longer number stays whole.
    return s.size() < Width ? std::string(Width - s.size(), ' ') + s : s;
}

// Characters of a UTF-8 text.
std::size_t CharCount(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so "ž" with its two
        // bytes counts once. Padding by bytes would leave names with accents too short in the
        // report, which is saved in an 8-bit code page.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// With the blanks between them the columns take 28 characters as long as the numbers fit, which
// keeps the notes behind them in line.
std::string PassColumns(const TToolPass& p) {
    return " " + Fixed(p.Hloubka, 3, 7) + " " + Fixed(p.Zapich, 1, 5) + "  " +
           Fixed(p.Posuv, 1, 5) + " " + Fixed(p.Otacky, 0, 6);
}

std::string RowPrefix(int la, const TTool& t) {
    std::string s = "T" + std::to_string(t.Tnum);
    if (la < 10) {
        s += ' ';
    }
    s += "  " + SinumToolKey(la) + " ";
    std::string name = t.JmNastroje;
    // For a name of blanks only the search gives npos, which min turns into the full length; the
    // name becomes empty and is padded like any other.
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    const std::size_t n = CharCount(name);
    if (n < ToolNameWidth) {
        name.append(ToolNameWidth - n, ' ');
    }
    return s + name + " ";
}

void ReportLayer(std::vector<std::string>& lines, int la) {
    const TTool& t = Glob.Tool[la];
    const std::string prefix = RowPrefix(la, t);
    // The passes the writer machines: the sheet must not list one that the program leaves out.
    const int n = PassCount(t);
    // A tool without passes still gets its row, with the note but no numbers.
    if (n == 0) {
        lines.push_back(prefix + "   " + t.Poznamka);
    }
    for (int k = 1; k <= n; ++k) {
        const std::string cols = PassColumns(t.Pruchod[k]);
        // Only the first pass carries the tool and its note; the others are indented to the same
        // columns.
        lines.push_back(k == 1 ? prefix + cols + "   " + t.Poznamka
                               : std::string(PassIndent, ' ') + cols);
    }
    lines.emplace_back();
}

std::string FileNamePart(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

void SinumericDgCreate() {
    const struct {
        std::string* Text;
        const char* Default;
    } captions[] = {
        {&StrLumenLayer, "Hladina Lumenarchu"},
        {&StrToolName, "Jm.nástroje(max.24znaků)"},
        {&StrNote1, "Poznámka"},
        {&StrNote2, "Poznamka:            "},
        {&StrReport, "                          NAVODKA"},
        {&StrFile, "Soubor:    "},
        {&StrDate, "Dne:       "},
        {&StrVer, "Lumenarch: "},
        {&StrTech, "Hlad. Nastroj                        Hloubka Zapich Posuv Otacky  Poznamka"},
        {&StrMatCrossHeight, "Prejezd nad materialem: "},
        {&StrClampCrossHeight, "Prejezd nad upinkami:   "},
        {&StrStartXYNote, "Pocatek na stroji:   "},
        {&StrSizeNote, "Rozmer polotovaru:   "},
        {&StrMaterialNote, "Material polotovaru: "},
    };
    for (const auto& c : captions) {
        *c.Text = c.Default;
    }
}

int SinumItem(int Value, int Count) {
    // Settings may hold a number outside the list, and the result is used as an array index: with
    // Count 3 a 2 stays, while 3 and -1 become 0.
    return Value >= 0 && Value < Count ? Value : 0;
}

std::string SinumToolKey(int Layer) {
    const TTool& t = Glob.Tool[Layer];
    return "T" + std::to_string(t.Tnum) + "D" + std::to_string(t.Dnum);
}

// Rebuilds the rows and loads every control from Glob, so anything typed into the state before is
// lost.
void SinumericDgShow() {
    LogAdd("Sys:SinumericOutDg Open");
    TSinumericDgState& s = SinumericDialog;
    s.Rows.clear();
    std::string lastKey;
    // The first row always switches the colour, so starting from green makes it yellow.
    int color = SinumRowGreen;
    for (int la = 1; la <= ToolLayerCount; ++la) {
        const TTool& t = Glob.Tool[la];
        // A tool number or correction of 0 means no tool on these controls. A layer left out here
        // is missing from the report as well.
        if (!Glob.TabLayer[static_cast<std::size_t>(la)].Show || t.Tnum < 1 || t.Dnum < 1 ||
            t.ToolType >= FirstUnlistedToolType ||
            LayerIsFreeRec(TMainVars.DataStart, static_cast<std::uint8_t>(la))) {
            continue;
        }
        const std::string key = SinumToolKey(la);
        // The colour changes only where the key differs from the row before: T1D1, T1D1, T2D1 come
        // out yellow, yellow, green. A key that returns after another tool counts as new.
        if (s.Rows.empty() || key != lastKey) {
            color = color == SinumRowYellow ? SinumRowGreen : SinumRowYellow;
        }
        lastKey = key;
        s.Rows.push_back({la, color});
    }
    s.ChBoxLineCount = Glob.SinumLineCountUse;
    s.EditInkrement = std::to_string(Glob.SinumLineCountInc);
    s.ChBoxProgStop = Glob.SinumProgStopUse;
    s.CboxProgStopType = SinumItem(Glob.SinumProgStopType, SinumProgStopTypeCount);
    s.CboxSinumVer = SinumItem(Glob.SinumVer, SinumVerCount);
    s.CboxSinumTChange = SinumItem(Glob.SinumTChange, SinumTChangeCount);
    // The hidden controls too: the close stores them, and must store what the settings hold.
    s.RGroupStopMode = SinumItem(Glob.SinumStopMode, SinumStopModeCount);
    s.EditArcErr = FloatToGeneralText(Glob.SinumArcErr);
    s.ChBoxArcToLines = Glob.SinumArcToLines;
}

void SinumericDgOk() {
    LogAdd("Usr:ok");
}

// Shows the increment as typed, even when SinumericDgClose does not store it; the choices go
// through SinumItem, as they index the word tables.
std::string SinumericDgCloseText() {
    const TSinumericDgState& s = SinumericDialog;
    return std::string("Offset:") + ZeroPointWords[SinumItem(s.ZeroPoint, SinumZeroPointCount)] +
           " BlockNum:" + TrueFalse(s.ChBoxLineCount) + " NumIncr:" + s.EditInkrement +
           " ProgStopEveryLa:" + TrueFalse(s.ChBoxProgStop) +
           " ProgStopMode:" + ProgStopWords[SinumItem(s.CboxProgStopType, SinumProgStopTypeCount)] +
           " PathMode:" + StopModeWords[SinumItem(s.RGroupStopMode, SinumStopModeCount)];
}

void SinumericDgClose() {
    const TSinumericDgState& s = SinumericDialog;
    const std::string text = SinumericDgCloseText();
    Glob.SinumStopMode = SinumItem(s.RGroupStopMode, SinumStopModeCount);
    Glob.SinumVer = SinumItem(s.CboxSinumVer, SinumVerCount);
    Glob.SinumProgStopType = SinumItem(s.CboxProgStopType, SinumProgStopTypeCount);
    Glob.SinumProgStopUse = s.ChBoxProgStop;
    Glob.SinumLineCountUse = s.ChBoxLineCount;
    Extended v = 0;
    // An increment must fit the stored integer; a larger one is not stored (the export reads
    // the text itself).
    if (EvalExpr(s.EditInkrement, v, true) && v >= 1 && v < static_cast<Extended>(INT_MAX) + 1) {
        // The fraction is dropped, so 2.9 is stored as 2. That is also why the limit is INT_MAX +
        // 1, exclusive: 2147483647.5 still fits after truncation.
        Glob.SinumLineCountInc = static_cast<int>(std::trunc(v));
    }
    // An expression that cannot be evaluated, or a value not above 0, leaves the stored setting as
    // it was.
    if (EvalExpr(s.EditArcErr, v, true) && v > 0) {
        Glob.SinumArcErr = v;
    }
    Glob.SinumArcToLines = s.ChBoxArcToLines;
    Glob.SinumTChange = SinumItem(s.CboxSinumTChange, SinumTChangeCount);
    LogAdd("Sys:SinumericOutDg Close (" + text + ")");
}

std::vector<std::string> SinumericReportLines(const std::string& FileName) {
    std::vector<std::string> lines = {
        StrReport, "",     StrFile + FileName, StrDate + TodayShortDate(), StrVer + ProgramVersion,
        "",        StrTech};
    std::string lastKey;
    for (std::size_t r = 0; r < SinumericDialog.Rows.size(); ++r) {
        const int la = SinumericDialog.Rows[r].Layer;
        const std::string key = SinumToolKey(la);
        // ReportLayer already ends each layer with an empty line, so layers of the same tool stand
        // one line apart and different tools two.
        if (r == 0 || key != lastKey) {
            lines.emplace_back();
        }
        lastKey = key;
        ReportLayer(lines, la);
    }
    const TSpolParObr& sp = Glob.SpolParObr;
    lines.emplace_back();
    // Width 0 means no padding, as these values follow their captions directly.
    lines.push_back(StrMatCrossHeight + Fixed(sp.PrejezdNadMat, 2, 0));
    lines.push_back(StrClampCrossHeight + Fixed(sp.PrejezdNadUpin, 2, 0));
    lines.push_back(StrStartXYNote + sp.PocatekXY);
    lines.push_back(StrSizeNote + sp.RozmerPolot);
    lines.push_back(StrMaterialNote + sp.MatPolot);
    lines.push_back(StrNote2 + sp.Poznamka);
    return lines;
}

void SaveSinumericReport() {
    LogAdd("Usr:Gen report");
    std::string proposed = FileNamePart(SinumericDialog.ExportFile);
    // Cuts at the first point, not the last: "part.v2.mpf" proposes "part.txt". Without a point,
    // find gives npos and the whole name stays.
    proposed = proposed.substr(0, proposed.find('.'));
    std::string name = proposed + ".txt";
    int entry = 1;
    // The dialog gets name as the proposal and the code goes on with what it holds afterwards;
    // when the dialog returns false nothing is written.
    if (!TheUi().SaveFileDialogAt(ReportFilter, Glob.IniDirExpImp, name, entry)) {
        return;
    }
    LogAdd("Sys:Save report file:" + proposed);
    std::string text;
    // The report names the file without its folder.
    for (const std::string& line : SinumericReportLines(FileNamePart(name))) {
        text += line;
        text += "\r\n";
    }
    const WriteResult r =
        WriteFileViaTemp(name, Utf8ToAnsi(text), std::filesystem::path(Glob.ProgramDir));
    // The user learns of a failed save through the message alone, as nothing is returned to the
    // caller.
    if (!r) {
        LogAdd("Err:FAILED save report file (" + name + ")");
        TheUi().ShowMessage(Msg[r.Failure == WriteFailure::NoSpace ? MsgNoSpace : MsgNotWritten]);
    }
}
