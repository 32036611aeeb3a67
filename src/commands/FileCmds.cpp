/*
 * Runs the file commands: new, open, save, import, export, settings, print and autosave. Import
 * and export pick a reader or writer by the file's lower-case extension, partly through a table
 * that other units can extend, and ask options through dialogs held in FileForms. Opening reads
 * the whole file before the drawing is freed, and saving takes over a new name only after the
 * write succeeded. The commands share the drawing list, the file name and folders in Glob, and the
 * FileSaved flag, which decides whether replacing the drawing needs a question first.
 */
#include "commands/FileCmds.h"

#include "cam/CamOp.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/UndoRing.h"
#include "formats/DxfIn.h"
#include "formats/HPIn.h"
#include "formats/HPOut.h"
#include "formats/NewFileDgState.h"
#include "formats/UniDXF.h"
#include "formats/UniEPS.h"
#include "formats/UniHPGL.h"
#include "formats/UniMDF.h"
#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "mainwin/Zoom.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "output/OutTexts.h"
#include "output/SinumericDgState.h"
#include "output/UniDRL.h"
#include "output/UniGcode.h"
#include "output/UniGcodeRead.h"
#include "output/UniKorvoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "output/UniPelmarit.h"
#include "output/UniSimpl.h"
#include "output/UniSinumeric802.h"
#include "platform/ParallelPort.h"
#include "platform/Process.h"
#include "platform/RunMarker.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "services/SetDgFileHist.h"
#include "tools/ToolFileText.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int MsgSaveAsTitle = 3;
constexpr int MsgWrongSaveExt = 4;
constexpr int MsgOverwrite = 5;
constexpr int MsgExportTitle = 6;
constexpr int MsgWrongExportExt = 7;
constexpr int MsgSaveQuestion = 8;
constexpr const char* OpenTitle = "Otevřít";
constexpr const char* ImportTitle = "Import";
constexpr const char* BakExtension = ".bak";
constexpr const char* NewCaption = "LumenArch ";
// Counted from 1, as the dialogs count filter entries: the first entry of SaveAsFilter is the
// current format, the second the older one.
constexpr int CurrentFormatEntry = 1;
// The place of the OpenOffice Draw line in ImportEntries, counted from 1. It shares .eps with the
// PostScript line, so only this number tells ComImport to mirror; it must change when the table's
// order does.
constexpr int OpenOfficeDrawEntry = 7;
constexpr int PaperWhite = 0xFFFFFF;
constexpr int PaperBlack = 0x000000;
constexpr Extended PrintMinSize = 1;

const std::string OpenFilter = "Lumenarch Data Format (*.mdf)|*.mdf";
const std::string SaveAsFilter =
    "Lumenarch Data Format (*.mdf)|*.mdf|MDF  (ver.<1.165)  (*.mdf)|*.mdf";

// Description and Mask go into the dialog's filter text; Ext is appended to a chosen name that has
// no extension.
struct TFilterEntry {
    const char* Description;
    const char* Mask;
    const char* Ext;
};

// Each description is padded so that the bracketed texts form a column.
const std::array<TFilterEntry, 10> ImportEntries = {{
    {"Všechny použitelné soubory", "*.mdf;*.dxf;*.plt;*.eps;*.ai;*.prn;*.nc;*.mnc;*.drl;*.pcb",
     ".mdf"},
    {"Lumenarch Data Formát          (*.MDF)", "*.mdf", ".mdf"},
    {"AutoCAD                        (*.DXF)", "*.dxf", ".dxf"},
    {"HPGL                           (*.PLT)", "*.plt", ".plt"},
    {"PostScript                     (*.EPS, *.PRN)", "*.eps;*.prn", ".eps"},
    {"AdobeIllustrator               (*.AI)", "*.ai", ".ai"},
    {"OpenOffice Draw                (*.EPS)", "*.eps", ".eps"},
    {"Gcode (průmět do roviny XY)    (*.NC)", "*.nc;*.mnc", ".nc"},
    {"Vrtací data                    (*.DRL)", "*.drl", ".drl"},
    {"Formica                        (*.PCB)", "*.pcb", ".pcb"},
}};

// The order carries meaning: EXPORTSEL offers only the first ExportSelEntries lines, so an entry
// inserted before them changes what a selection can be exported to.
const std::array<TFilterEntry, 12> ExportEntries = {{
    {"MDF      (*.mdf)", "*.mdf", ".mdf"},
    {"HPGL   (*.plt)", "*.plt", ".plt"},
    {"DXF      (*.dxf)", "*.dxf", ".dxf"},
    {"Isel NC  (*.ncp)", "*.ncp", ".ncp"},
    {"G-code  (*.nc)", "*.nc", ".nc"},
    {"Vrtaci data  (*.drl)", "*.drl", ".drl"},
    {"HPGL pro KorvoGraph (*.hp)", "*.hp", ".hp"},
    {"Odeslat do KorvoGraph (LPT1)", "*.exp", ".exp"},
    {"Formica (*.pcb)", "*.pcb", ".pcb"},
    {"Gcode Sinumeric 802 (*.mpf)", "*.mpf", ".mpf"},
    {"Datron     (*.mcr)", "*.mcr", ".mcr"},
    {"Datron     (*.simpl)", "*.simpl", ".simpl"},
}};
// Leaves out the last two entries, .mcr and .simpl, which are offered for the whole drawing only.
constexpr std::size_t ExportSelEntries = 10;
constexpr const char* CncExtension = ".cnc";
constexpr const char* DrlExtension = ".drl";
constexpr const char* HpExtension = ".hp";
constexpr const char* ExpExtension = ".exp";
constexpr const char* GcodeExtension = ".nc";
constexpr const char* McrExtension = ".mcr";
constexpr const char* MpfExtension = ".mpf";
constexpr const char* NcpExtension = ".ncp";
constexpr const char* SimplExtension = ".simpl";

// The import readers in the order they are tested, and the export writers.
const std::array<const char*, 10> ImportOrder = {".mdf", ".plt", ".dxf", ".eps", ".prn",
                                                 ".ai",  ".drl", ".nc",  ".mnc", ".pcb"};

// For these ComImport resets Glob.Dest to the origin before reading.
const std::array<const char*, 3> OriginKeepingExts = {".drl", ".nc", ".mnc"};

// Keys are lower-case extensions with their dot, the form in which Chosen delivers them.
struct TFormats {
    std::map<std::string, TImportReader> Readers;
    std::map<std::string, TExportWriter> Writers;
};

// Declared ahead because the table in Formats names these functions before their bodies appear.
bool ReadDxfPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx);
bool WriteDxfAsked(const std::string& name, bool all);
bool ReadHpglPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx);
bool WriteHpglAsked(const std::string& name, bool all);
bool ReadEpsPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx);

// Drill data and G-code keep their machine coordinates and have no dialog.
bool ReadDrillData(const std::string& name, bool&, Osy& mn, Osy& mx) {
    LoadDRL(name, mn, mx);
    return true;
}

bool ReadGcode(const std::string& name, bool&, Osy& mn, Osy& mx) {
    LoadNC(name, mn, mx);
    return true;
}

// Built at the first call, so a unit may register a format during its own static initialisation
// without depending on the order in which units are initialised.
TFormats& Formats() {
    static TFormats f{{{".dxf", ReadDxfPlaced},
                       {".plt", ReadHpglPlaced},
                       {DrlExtension, ReadDrillData},
                       {GcodeExtension, ReadGcode},
                       {".mnc", ReadGcode},
                       {".eps", ReadEpsPlaced},
                       {".prn", ReadEpsPlaced},
                       {".ai", ReadEpsPlaced}},
                      {{".dxf", WriteDxfAsked}, {".plt", WriteHpglAsked}}};
    return f;
}

// Joins the first count entries as "description|mask|description|mask", with no bar in front of
// the first. The caller's count decides how much of the table the dialog offers.
template <std::size_t N>
std::string FilterText(const std::array<TFilterEntry, N>& entries, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        s += std::string(i == 0 ? "" : "|") + entries[i].Description + "|" + entries[i].Mask;
    }
    return s;
}

// Changes only A to Z. Other bytes, such as those of accented letters in UTF-8, pass through
// untouched.
std::string LowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return s;
}

// The chosen file's name with defaultExt appended when it has none, and its extension in lower
// case.
struct TChosenFile {
    fs::path Path;
    std::string Ext;
};

// "Part" with default ".dxf" becomes "Part.dxf", while "Part.DXF" keeps its path and yields Ext
// ".dxf". A name such as "v1.2" already has the extension ".2", so nothing is appended and the
// callers' extension check decides on it.
TChosenFile Chosen(const std::string& name, const std::string& defaultExt) {
    TChosenFile f{fs::path(name), LowerAscii(fs::path(name).extension().string())};
    if (f.Ext.empty()) {
        f.Path += defaultExt;
        f.Ext = defaultExt;
    }
    return f;
}

std::string FolderOf(const fs::path& p) {
    return p.parent_path().string();
}

// The counterpart of switching Timer1 off before a save; it also picks up the current interval.
void RestartAutoSave() {
    MainForm.Timer1Interval = AutoSaveIntervalMs();
    MainForm.Timer1Enabled = true;
}

// The question before a drawing is replaced; false when the drawing stays: the user wanted it
// saved and it was not, or backed out of the question (Escape, the window's close button), which
// leaves the command undone rather than throwing the drawing away. Only "no" discards it.
bool SavedOrDiscarded(bool saveByName) {
    if (TMainVars.FileSaved) {
        return true;
    }
    const int answer =
        TheUi().MessageDlg(Msg[MsgSaveQuestion], DlgType::Confirmation, DlgButtons::YesNoEscCancel);
    if (answer == mrNo) {
        LogAdd("Usr:Do not save");
        return true;
    }
    if (answer != mrOk && answer != mrYes) {
        LogAdd("Usr:Cancel");
        return false;
    }
    // With saveByName a drawing that has a name is written to its own file; otherwise, or without
    // a name, the user is asked for one. The result of that save decides whether the caller may go
    // on.
    const bool saved = saveByName && !Glob.JmSouboru.empty() ? ComSave() : ComSaveAs();
    if (!saved) {
        LogAdd("Err:Drawing not saved, kept open");
    }
    return saved;
}

// Only a file that exists brings up the question, and both OK and Yes count as consent.
bool ConfirmOverwrite(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return true;
    }
    const int answer =
        TheUi().MessageDlg(Msg[MsgOverwrite], DlgType::Confirmation, DlgButtons::OkCancel);
    return answer == mrOk || answer == mrYes;
}

// The operations are reset together with the list because they refer to entities by address, and
// those addresses are gone once ListFree has run.
void ClearDrawing() {
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    DrawingChanged();
    InitCamOps();
    RefreshPanel(PanelHooks().CamOpsToPanel);
}

// The opened file's sections and entities replace the drawing; the file was read whole before.
void ReplaceDrawing(TMdfFile& file) {
    // From here on the old drawing cannot be brought back, so callers must pass only a file that
    // ReadMdf has accepted.
    ClearDrawing();
    TMdfSections sections;
    // The configuration stored in the file is taken over only if the settings say so; the other
    // sections keep their defaults.
    sections.Cfg = Glob.ReadMdfCfg;
    Osy mn, mx;
    TakeMdf(file, sections, mn, mx);
    FindDirAll(TMainVars.DataStart);
    ComZoomObject();
    const fs::path p(file.Name);
    Glob.IniDirOpenSave = FolderOf(p);
    Glob.JmSouboru = p.stem().string();
    Glob.JmSouboruExt = p.has_extension() ? p.extension().string() : MdfExtension;
    // Set after loading and zooming, so that the freshly opened drawing counts as saved. The
    // caption follows last, since it is built from the name fields filled above.
    TMainVars.FileSaved = true;
    FileIdentityChanged();
}

// The import placement dialog; false when cancelled, else whether the file's origin is kept.
bool AskPlacement(bool nativeFile, bool& keepOrigin) {
    // Set before the form opens, as only a native file has tools to offer. A form that was not
    // supplied counts as cancelled, and keepOrigin is written only after OK.
    DxfInputDialog.ChBoxToolsVisible = nativeFile;
    const auto& form = FileForms().ImportPlacement;
    if (!form || form() != mrOk) {
        return false;
    }
    keepOrigin = DxfInputDialog.RBtnZeroDxfCoord;
    return true;
}

bool ReadDxfPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx) {
    if (!AskPlacement(false, keepOrigin)) {
        return false;
    }
    LoadDXF(name, mn, mx);
    return true;
}

// The plotter file's dialog, then the file; false when cancelled. LoadHPGL sets Glob.Dest.
bool ReadHpglPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx) {
    const auto& form = FileForms().HpglInput;
    if (!form || form() != mrOk) {
        return false;
    }
    // Read after the dialog has closed with OK, when the state holds the user's choice. ComImport
    // uses it to decide how the new entities are shifted.
    keepOrigin = HPInputDialog.RBtnZeroHpCoord;
    LoadHPGL(name, mn, mx);
    return true;
}

// The export options dialog, then the file; false when cancelled.
bool WriteDxfAsked(const std::string& name, bool all) {
    const auto& form = FileForms().DxfOutput;
    if (!form || form() != mrOk) {
        return false;
    }
    SaveDXF(name, all);
    return true;
}

// The PostScript file's dialog, then the file, placed by its lower-left corner; false when
// cancelled. The dialog sets Glob.Dest.
bool ReadEpsPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx) {
    const auto& form = FileForms().EpsInput;
    if (!form || form() != mrOk) {
        return false;
    }
    // With false, ComImport moves the lower-left corner of the imported box to Glob.Dest.
    keepOrigin = false;
    LoadEPS(name, mn, mx);
    return true;
}

// The plotter files' dialog, then the files; false when cancelled.
bool WriteHpglAsked(const std::string& name, bool all) {
    const auto& form = FileForms().HpglOutput;
    if (!form || form() != mrOk) {
        return false;
    }
    SaveHPGL(name, all);
    return true;
}

bool ReadMdfPlaced(const std::string& name, bool& keepOrigin, Osy& mn, Osy& mx) {
    if (!AskPlacement(true, keepOrigin)) {
        return false;
    }
    // The check boxes choose which sections of the native file come in besides its entities. A
    // failed load returns false, and ComImport then stops before moving anything.
    const TDxfInputState& d = DxfInputDialog;
    return LoadMDF(name, d.ChBoxTools, d.ChBoxCfg, d.ChBoxOps, d.ChBoxTech, d.ChBoxPluns,
                   d.ChBoxOuts, mn, mx);
}

// The entities appended behind last (all when last is null).
template <typename F>
void ForNewEntities(Adresa last, F f) {
    // Depends on last having been read from DataEnd before the import. In a drawing that was empty
    // it is null, and every entity now in the list is new.
    for (Adresa a = last == nullptr ? TMainVars.DataStart : last->Next; a != nullptr; a = a->Next) {
        f(a);
    }
}

// The external G-code editor with the exported file, started in the file's folder.
void StartGCodeEditor(const fs::path& file) {
    std::error_code ec;
    // No editor configured, or no file on disk after the export, means there is nothing to open;
    // neither is logged.
    if (Glob.GCodeEd.empty() || !fs::exists(file, ec)) {
        return;
    }
    std::string error;
    // The bare file name is enough because the program starts in the file's own folder.
    if (!StartProgram(Glob.GCodeEd, {file.filename().string()}, FolderOf(file), error)) {
        LogAdd("Err:G-code editor not started (" + Glob.GCodeEd + "): " + error);
    }
}

// The engraver stream, written whole, goes to the machine on the first parallel port; a failed
// send leaves the file for a later try.
void SendToEngraver(const fs::path& file) {
    std::string bytes;
    std::string error;
    // A file that cannot be read and a port that refuses it both fall through to the same log line
    // and message; success returns before them.
    if (!ReadWholeFile(file, bytes)) {
        error = "the file cannot be read";
    } else if (ThePort().Send(bytes, error)) {
        LogAdd("Sys:EXP sent to the parallel port (" + file.string() + ")");
        return;
    }
    LogAdd("Err:FAILED send EXP to the parallel port (" + file.string() + "): " + error);
    TheUi().ShowMessage(MsgExpNotSent + error);
}

// Expects ext in lower case with its dot. False means a failed MDF save, a cancelled dialog or no
// writer; for the formats whose writer result is not looked at, true says only that the writer was
// called.
bool WriteByExtension(const fs::path& file, const std::string& ext, bool all) {
    if (ext == MdfExtension) {
        return SaveMDF(file.string(), all, true);
    }
    if (ext == GcodeExtension) {
        SaveNC(file.string(), all);
        // EXPORT opens the editor; EXPORTSEL (the selection only) does not.
        if (all) {
            StartGCodeEditor(file);
        }
        return true;
    }
    if (ext == NcpExtension) {
        SaveNCP(file.string(), all);
        return true;
    }
    if (ext == DrlExtension) {
        SaveDRL(file.string(), all);
        return true;
    }
    if (ext == HpExtension) {
        SaveEXP(file.string(), all);
        return true;
    }
    if (ext == ExpExtension) {
        // Only a stream written now goes to the machine, never an older file of the name.
        if (SaveEXP(file.string(), all)) {
            SendToEngraver(file);
        }
        return true;
    }
    if (ext == McrExtension) {
        SaveMCR(file.string(), all);
        return true;
    }
    if (ext == SimplExtension) {
        SaveSimpl(file.string(), all);
        return true;
    }
    if (ext == CncExtension) {
        SaveCNC(file.string(), all);
        return true;
    }
    if (ext == MpfExtension) {
        // The program is written only when its dialog ends with OK.
        SinumericDialog.ExportFile = file.string();
        const auto& form = FileForms().Sinumeric;
        if (!form || form() != mrOk) {
            return false;
        }
        SaveMPF(file.string(), all);
        return true;
    }
    // The table is consulted last, so a writer registered for one of the extensions handled above
    // is not reached.
    const auto it = Formats().Writers.find(ext);
    if (it == Formats().Writers.end()) {
        LogAdd("Err:Export to " + ext + " not available");
        return false;
    }
    return it->second(file.string(), all);
}

// The save dialog and the checks of EXPORT and EXPORTSEL; the file, or an empty path.
fs::path AskExportFile(std::size_t entries) {
    // An empty path stands for a cancelled dialog, a refused extension or a declined overwrite
    // alike. The name is offered without extension, so that the chosen filter line can supply it.
    std::string name = Glob.JmSouboru;
    int entry = 1;
    if (!TheUi().SaveFileDialogAt(FilterText(ExportEntries, entries), Glob.IniDirExpImp, name,
                                  entry, Msg[MsgExportTitle])) {
        return {};
    }
    // Turns the dialog's number, counted from 1, into a table index and keeps it within the
    // offered lines: with 12 entries, 0 gives index 0 and 99 gives index 11.
    const std::size_t at = static_cast<std::size_t>(std::clamp<int>(entry, 1, entries)) - 1;
    const TChosenFile f = Chosen(name, ExportEntries[at].Ext);
    // The folder is remembered even if the extension is refused or the overwrite declined, so the
    // next dialog starts where the user last was.
    Glob.IniDirExpImp = FolderOf(f.Path);
    // The typed extension may belong to any offered line, not just the chosen one. The extension
    // .cnc has no line of its own and is accepted only where the whole table is offered, that is
    // for EXPORT.
    const bool known = std::any_of(ExportEntries.begin(), ExportEntries.begin() + entries,
                                   [&](const TFilterEntry& e) { return f.Ext == e.Ext; }) ||
                       (entries == ExportEntries.size() && f.Ext == CncExtension);
    if (!known) {
        LogAdd("Err:Wrong extension (" + f.Ext + ")");
        TheUi().ShowMessage(Msg[MsgWrongExportExt]);
        return {};
    }
    if (!ConfirmOverwrite(f.Path)) {
        return {};
    }
    return f.Path;
}

// ---- PRINT: the view's settings it changes for paper and puts back.
struct TViewKeep {
    // KeepView fills these members by position, so their order must match its initialiser. A
    // further setting changed for printing needs a member here, a value there and a line in
    // RestoreView.
    Osy Okno;
    Extended BoduNaMm;
    Osy ZoomMin;
    Osy ZoomMax;
    bool TextEnv;
    bool GridOnMnu;
    int BackColor, OutLimColor, CrossHairColor;
    std::array<int, LayerCount> Colors{};
};

TViewKeep KeepView() {
    TViewKeep k{Glob.Okno,      Glob.BoduNaMm,    Glob.ZoomMin,
                Glob.ZoomMax,   Glob.TextEnv,     MainForm.GridOnMnu,
                Glob.BackColor, Glob.OutLimColor, Glob.CrossHairColor};
    // The layer colours are copied apart from the list above, since each sits inside its own layer
    // record.
    for (int i = 0; i < LayerCount; ++i) {
        k.Colors[static_cast<std::size_t>(i)] = Glob.TabLayer[static_cast<std::size_t>(i)].Color;
    }
    return k;
}

// Puts back exactly what KeepView took. Zoom limits, scale and window size belong together, so
// restoring only some of them would leave the screen with a mix of page and view values.
void RestoreView(const TViewKeep& k) {
    Glob.Okno = k.Okno;
    Glob.BoduNaMm = k.BoduNaMm;
    Glob.ZoomMin = k.ZoomMin;
    Glob.ZoomMax = k.ZoomMax;
    Glob.TextEnv = k.TextEnv;
    MainForm.GridOnMnu = k.GridOnMnu;
    Glob.BackColor = k.BackColor;
    Glob.OutLimColor = k.OutLimColor;
    Glob.CrossHairColor = k.CrossHairColor;
    for (int i = 0; i < LayerCount; ++i) {
        Glob.TabLayer[static_cast<std::size_t>(i)].Color = k.Colors[static_cast<std::size_t>(i)];
    }
}

// Call only after KeepView, because the old colours are overwritten. Background, limits and
// cross-hair all become white and so vanish on the paper.
void SetPaperColours() {
    Glob.BackColor = PaperWhite;
    Glob.OutLimColor = PaperWhite;
    Glob.CrossHairColor = PaperWhite;
    Glob.TextEnv = false;
    MainForm.GridOnMnu = false;
    for (TLayer& l : Glob.TabLayer) {
        // Entities on a white layer would not show on white paper, so exactly that colour turns
        // black; other layer colours print as they are.
        if (l.Color == PaperWhite) {
            l.Color = PaperBlack;
        }
    }
}

// The window to print; false when the drawing has nothing to print.
bool PrintWindow(const TPrintChoice& c, Osy& mn, Osy& mx) {
    switch (c.What) {
    case TPrintWhat::Limits:
        mn = Glob.MinLim;
        mx = Glob.MaxLim;
        break;
    case TPrintWhat::Display:
        mn = Glob.ZoomMin;
        mx = Glob.ZoomMax;
        break;
    case TPrintWhat::Objects: {
        // The box starts from the first entity's own box: a fixed start would keep its corner
        // in any drawing lying wholly beyond it.
        bool any = false;
        for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
            Osy lo, hi;
            if (!EntityOps::Envelope(a, lo, hi)) {
                // An entity without an envelope adds nothing to the window. If none has one, the
                // function returns false and no page is drawn.
                continue;
            }
            mn = any ? Osy{std::min(mn.x, lo.x), std::min(mn.y, lo.y)} : lo;
            mx = any ? Osy{std::max(mx.x, hi.x), std::max(mx.y, hi.y)} : hi;
            any = true;
        }
        if (!any) {
            return false;
        }
    } break;
    }
    // A flat window would make PrintOnePage divide by zero when it works out the scale. A single
    // horizontal line at y = 5 therefore gets a window from 5 to 6.
    if (mx.x - mn.x <= Epsilon) {
        mx.x = mn.x + PrintMinSize;
    }
    if (mx.y - mn.y <= Epsilon) {
        mx.y = mn.y + PrintMinSize;
    }
    return true;
}

void PrintOnePage(const TPrintChoice& c, const TPrintPage& page) {
    // Holds the last dot's index rather than the number of dots: a page 2000 dots wide gives 1999.
    Glob.Okno = {static_cast<Extended>(page.WidthDots - 1),
                 static_cast<Extended>(page.HeightDots - 1)};
    Osy mn, mx;
    if (!PrintWindow(c, mn, mx)) {
        LogAdd("Err:Nothing to print");
        return;
    }
    // At scale 1 the window takes the page's size in millimetres, starting at the lower-left
    // corner found above, so one drawing unit prints as one millimetre. Whatever lies beyond the
    // page is outside the window.
    if (c.Scale1) {
        mx = {mn.x + page.WidthMm, mn.y + page.HeightMm};
    }
    // The smaller scale lets both directions fit. On a page of 2000 by 3000 dots, a window of 100
    // by 100 gives 20 and 30, so 20 is used.
    Glob.BoduNaMm = std::min(page.WidthDots / (mx.x - mn.x), page.HeightDots / (mx.y - mn.y));
    Glob.ZoomMin = mn;
    // The upper limit is recomputed from the scale, so that the window fills the page: in that
    // example it becomes 100 wide and 150 high.
    Glob.ZoomMax = {mn.x + page.WidthDots / Glob.BoduNaMm, mn.y + page.HeightDots / Glob.BoduNaMm};
    if (PrintJob().DrawPage) {
        PrintJob().DrawPage();
    }
}

} // namespace

// Replaces the reader of an extension, built-in ones included; an empty Reader removes it.
// ComImport asks the table only for extensions listed in ImportOrder and handles .mdf before it,
// so a reader for another extension is not called.
void RegisterImportReader(const std::string& Ext, TImportReader Reader) {
    if (Reader) {
        Formats().Readers[Ext] = std::move(Reader);
    } else {
        Formats().Readers.erase(Ext);
    }
}

// Works like the registration of readers. The writer is reached only if AskExportFile accepts the
// extension and WriteByExtension has no branch of its own for it.
void RegisterExportWriter(const std::string& Ext, TExportWriter Writer) {
    if (Writer) {
        Formats().Writers[Ext] = std::move(Writer);
    } else {
        Formats().Writers.erase(Ext);
    }
}

// One shared set of dialogs. A member may be unset; the code here tests each before calling it and
// treats a missing format dialog as cancelled.
TFileForms& FileForms() {
    static TFileForms forms;
    return forms;
}

TPrintJob& PrintJob() {
    static TPrintJob job;
    return job;
}

// Run after Glob.JmSouboru has changed, as caption and title are taken from it. An empty name
// shows the caption of a new drawing.
void FileIdentityChanged() {
    MainForm.Caption = Glob.JmSouboru.empty() ? std::string(NewCaption) : MainCaption();
    MainForm.AppTitle = Glob.JmSouboru;
    RefreshPanel(PanelHooks().UpdateLayPanel);
}

void ComNew() {
    LogAdd("Sys:ComNew Start");
    // Ends the command before any dialog opens: it has no further steps and takes no more input.
    TMainVars.ComCnt = -1;
    // False makes the question lead to Save As even when the drawing has a name.
    if (!SavedOrDiscarded(false)) {
        LogAdd("Sys:ComNew End");
        return;
    }
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    DrawingChanged();
    Glob.JmSouboru.clear();
    Glob.JmSouboruExt = MdfExtension;
    ComZoomObject();
    // Comes after the list has been emptied and the view reset, so that the empty drawing starts
    // without unsaved changes.
    TMainVars.FileSaved = true;
    InitCamOps();
    RefreshPanel(PanelHooks().CamOpsToPanel);
    FileIdentityChanged();
    ShowActiveLayer();
    // The dialog opens last, when the empty drawing, its name and the active layer are already in
    // place.
    if (Glob.ShowNewFileDg) {
        ShowNewFileDialog();
    }
    LogAdd("Sys:ComNew End");
}

void ComOpen() {
    LogAdd("Sys:ComOpen Start");
    TMainVars.ComCnt = -1;
    // True allows a named drawing to be saved straight to its file without asking for a name.
    if (!SavedOrDiscarded(true)) {
        LogAdd("Sys:ComOpen End");
        return;
    }
    std::string name;
    int entry = 1;
    if (!TheUi().OpenFileDialogAt(OpenFilter, Glob.IniDirOpenSave, name, entry, OpenTitle)) {
        LogAdd("Sys:ComOpen End");
        return;
    }
    // The file is checked and read whole before anything of the drawing is freed.
    const TChosenFile f = Chosen(name, MdfExtension);
    if (f.Ext != MdfExtension) {
        LogAdd("Err:Wrong extension (" + f.Ext + ")");
        LogAdd("Sys:ComOpen End");
        return;
    }
    TMdfFile file;
    // If reading fails, the current drawing, its name and its saved state stay as they were.
    if (ReadMdf(f.Path.string(), file)) {
        ReplaceDrawing(file);
    }
    LogAdd("Sys:ComOpen End");
}

// Asks no question about unsaved changes, unlike ComOpen, so a caller who may have a changed
// drawing must settle that first.
bool OpenDrawingFile(const std::string& FileName) {
    TMdfFile file;
    if (!ReadMdf(FileName, file)) {
        return false;
    }
    ReplaceDrawing(file);
    return true;
}

bool ComImport() {
    LogAdd("Sys:ComImport Start");
    TMainVars.ComCnt = -1;
    // Taken before anything is read: it marks where the new entities will begin, and an unchanged
    // DataEnd later shows that the file brought none.
    Adresa last = TMainVars.DataEnd;
    std::string name;
    int entry = 1;
    if (!TheUi().OpenFileDialogAt(FilterText(ImportEntries, ImportEntries.size()),
                                  Glob.IniDirExpImp, name, entry, ImportTitle)) {
        LogAdd("Sys:ComImport End");
        return false;
    }
    const std::size_t at =
        static_cast<std::size_t>(std::clamp<int>(entry, 1, ImportEntries.size())) - 1;
    // The first filter line covers all formats and has .mdf as its default, so a bare name chosen
    // there is looked for as an MDF file.
    const TChosenFile f = Chosen(name, ImportEntries[at].Ext);
    Glob.IniDirExpImp = FolderOf(f.Path);
    const bool mirror = entry == OpenOfficeDrawEntry;
    bool keepOrigin = false;
    Osy mn, mx;
    bool read = false;
    if (f.Ext == MdfExtension) {
        read = ReadMdfPlaced(f.Path.string(), keepOrigin, mn, mx);
    } else if (std::find(ImportOrder.begin(), ImportOrder.end(), f.Ext) != ImportOrder.end()) {
        // Drill data and G-code keep their machine coordinates: the target becomes the origin,
        // and stays so for later imports.
        if (std::find(OriginKeepingExts.begin(), OriginKeepingExts.end(), f.Ext) !=
            OriginKeepingExts.end()) {
            Glob.Dest = {0, 0};
            keepOrigin = true;
        }
        // A listed extension can still have no entry in the table, as .pcb until a unit registers
        // a reader; that is logged and the import ends.
        const auto it = Formats().Readers.find(f.Ext);
        if (it != Formats().Readers.end()) {
            read = it->second(f.Path.string(), keepOrigin, mn, mx);
        } else {
            LogAdd("Err:Import of " + f.Ext + " not available");
        }
    }
    if (!read) {
        LogAdd("Sys:ComImport End");
        return false;
    }
    if (TMainVars.DataEnd == last) {
        LogAdd("Err:nothing imported");
        LogAdd("Sys:ComImport End");
        return false;
    }
    if (mirror) {
        // Mirroring about the middle of the imported box leaves the box where it was, so mn stays
        // right for the offset below. With y from 10 to 30 the axis is 20, and a point at 12 moves
        // to 28.
        const Extended midY = (mn.y + mx.y) / 2;
        ForNewEntities(last, [&](Adresa a) {
            EntityOps::RawMirror(a, {mn.x, midY}, {mx.x, midY});
        });
    }
    // With the origin kept, everything shifts by Dest alone. Otherwise the box's lower-left corner
    // lands on Dest: for Dest 5 5 and mn 100 50 the offset is -95 -45.
    const Osy offset = keepOrigin ? Glob.Dest : Osy{Glob.Dest.x - mn.x, Glob.Dest.y - mn.y};
    ForNewEntities(last, [&](Adresa a) { EntityOps::RawMove(a, offset); });
    // Directions and zoom are worked out only now, because the raw mirror and move above have
    // changed the coordinates.
    DrawingChanged();
    FindDirAll(TMainVars.DataStart);
    ComZoomObject();
    TMainVars.FileSaved = false;
    RefreshPanel(PanelHooks().UpdateLayPanel);
    LogAdd("Sys:ComImport End");
    return true;
}

bool ComSave() {
    TMainVars.ComCnt = -1;
    LogAdd("Sys:ComSave Start");
    // A drawing without a name has no target, so the whole save passes to ComSaveAs, whose result
    // is returned.
    if (Glob.JmSouboru.empty()) {
        LogAdd("Sys:File never saved, saving as");
        const bool saved = ComSaveAs();
        LogAdd("Sys:ComSave End");
        return saved;
    }
    const fs::path folder(Glob.IniDirOpenSave);
    const fs::path bakFolder = Glob.BakFilesDir.empty() ? folder : fs::path(Glob.BakFilesDir);
    const fs::path target = folder / (Glob.JmSouboru + Glob.JmSouboruExt);
    const fs::path bak = bakFolder / (Glob.JmSouboru + BakExtension);
    // Stops the autosave timer for the time of the save; RestartAutoSave switches it on again
    // whether or not the save succeeds.
    MainForm.Timer1Enabled = false;
    // The previous file becomes the backup only once the new one is written whole: until then
    // it stays where it is.
    std::string previous;
    std::error_code ec;
    // The old bytes are held in memory, since the save below overwrites the file they come from.
    // Without an earlier file, or if it cannot be read, no backup is made.
    const bool keepBak =
        Glob.SaveBakFiles && fs::exists(target, ec) && ReadWholeFile(target, previous);
    const bool saved = SaveMDF(target.string(), true, true);
    if (saved && keepBak) {
        // A failed backup is only logged: the drawing itself is already on disk, so the save still
        // counts as done.
        const WriteResult r = WriteFileViaTemp(bak, previous, Glob.ProgramDir);
        if (!r) {
            LogAdd("Err:FAILED backup (" + bak.string() + "): " + r.Message);
        }
    }
    RestartAutoSave();
    // After a failed save FileSaved keeps its value, so a changed drawing still brings up the
    // question before it is replaced.
    if (saved) {
        RecordSavedFile(target.string());
        TMainVars.FileSaved = true;
    }
    LogAdd("Sys:ComSave End");
    return saved;
}

bool ComSaveAs() {
    TMainVars.ComCnt = -1;
    LogAdd("Sys:ComSaveAs Start");
    // The drawing's file as it is named, extension included: accepting it saves over that file.
    std::string name = Glob.JmSouboru.empty() ? "" : Glob.JmSouboru + Glob.JmSouboruExt;
    int entry = CurrentFormatEntry;
    if (!TheUi().SaveFileDialogAt(SaveAsFilter, Glob.IniDirOpenSave, name, entry,
                                  Msg[MsgSaveAsTitle])) {
        LogAdd("Sys:ComSaveAs End");
        return false;
    }
    const TChosenFile f = Chosen(name, MdfExtension);
    if (f.Ext != MdfExtension) {
        LogAdd("Err:Wrong extension (" + f.Ext + ")");
        TheUi().ShowMessage(Msg[MsgWrongSaveExt]);
        LogAdd("Sys:ComSaveAs End");
        return false;
    }
    if (!ConfirmOverwrite(f.Path)) {
        LogAdd("Sys:ComSaveAs End");
        return false;
    }
    MainForm.Timer1Enabled = false;
    // The drawing takes the new name and folder only once it is saved under them.
    const bool saved = SaveMDF(f.Path.string(), true, entry == CurrentFormatEntry);
    if (saved) {
        RecordSavedFile(f.Path.string());
        Glob.IniDirOpenSave = FolderOf(f.Path);
        Glob.JmSouboru = f.Path.stem().string();
        Glob.JmSouboruExt = f.Path.extension().string();
        TMainVars.FileSaved = true;
        FileIdentityChanged();
    }
    RestartAutoSave();
    LogAdd("Sys:ComSaveAs End");
    return saved;
}

void ComExport() {
    HPOutDgHideSkew();
    TMainVars.ComCnt = -1;
    LogAdd("Sys:ComExport Start");
    const fs::path file = AskExportFile(ExportEntries.size());
    if (!file.empty()) {
        // The returned path keeps the case the user typed, so the extension is lowered again for
        // the comparisons in WriteByExtension.
        WriteByExtension(file, LowerAscii(file.extension().string()), true);
    }
    LogAdd("Sys:ComExport End");
}

void ComExportSel() {
    HPOutDgHideSkew();
    // Step 0 only asks for the selection; the later call with an input does the export. A "P"
    // makes SelectionStep return false, and the command waits for another input.
    if (TMainVars.ComCnt == 0) {
        LogAdd("Sys:ComExportSel Start");
        AskSelection();
        return;
    }
    if (!SelectionStep()) {
        return;
    }
    ComFinishStep();
    const fs::path file = AskExportFile(ExportSelEntries);
    if (!file.empty()) {
        WriteByExtension(file, LowerAscii(file.extension().string()), false);
    }
    // The marks are removed whether the file was written, refused or cancelled, so no selection is
    // left over from the command.
    UnmarkSelectedRec(TMainVars.DataStart);
    ComRedraw();
    LogAdd("Sys:ComExportSel End");
}

void ComSet() {
    LogAdd("Sys:ComSet Start");
    TMainVars.ComCnt = -1;
    const int maxUndo = Glob.MaxUndo;
    if (FileForms().Settings) {
        FileForms().Settings();
    }
    // The undo table is emptied only if its limit was changed in the dialog; other settings leave
    // the undo steps available.
    if (Glob.MaxUndo != maxUndo) {
        ClearUndoTab();
    }
    MainForm.Timer1Interval = AutoSaveIntervalMs();
    ComRedraw();
    LogAdd("Sys:ComSet End");
}

void ComPrint() {
    TMainVars.ComCnt = -1;
    LogAdd("Sys:ComPrint Start");
    TPrintJob& job = PrintJob();
    TPrintChoice choice;
    if (!job.Dialog || !job.Dialog(choice)) {
        ComRedraw();
        LogAdd("Sys:ComPrint End");
        return;
    }
    ComRedraw();
    TPrintPage page;
    // Without a started job or a page of positive size, nothing of the view is touched. The size
    // test also keeps the scale in PrintOnePage above zero.
    if (job.Begin && job.Begin(page) && page.WidthDots > 0 && page.HeightDots > 0) {
        const TViewKeep keep = KeepView();
        SetPaperColours();
        PrintOnePage(choice, page);
        if (job.End) {
            job.End();
        }
        // The view is restored after the job has ended and before the last repaint, which would
        // otherwise draw the screen in paper colours and page scale.
        RestoreView(keep);
    }
    ComRedraw();
    LogAdd("Sys:ComPrint End");
}

void AutoSaveDrawing() {
    const std::string file = (fs::path(Glob.ProgramDir) / AutoSaveFileName).string();
    const WriteResult r = SaveMDFLogged(file, true, true);
    // A program folder that refuses writing refuses it every few minutes and at every step of
    // a toolpath command: the user is told once, with the file's name; the log has every try.
    if (!r && !MainForm.AutoSaveFailureTold) {
        ShowNotWritten(file, r.Failure == WriteFailure::NoSpace);
    }
    // A success clears the mark, so a failure after a good autosave is told again, while repeated
    // failures stay silent.
    MainForm.AutoSaveFailureTold = !r;
}

namespace {

// One marker for the whole run: KeepUnfinishedAutoSave takes it and EndAutoSaveRun releases the
// same object.
TRunMarker& AutoSaveRun() {
    static TRunMarker marker;
    return marker;
}

// "AutoSave.unfinished-20261227-2350.mdf": the time of the autosave, so that the user finds the
// copy by its name and one run's copy never replaces another's.
fs::path KeptAutoSaveName(const fs::path& autoSave) {
    struct stat st {};
    std::tm local{};
    // If the file's time cannot be read, the current time stands in, so a name always results.
    const std::time_t when = ::stat(autoSave.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    localtime_r(&when, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string stem = AutoSaveKeptPrefix + std::string(stamp.data());
    fs::path kept = autoSave.parent_path() / (stem + MdfExtension);
    std::error_code ec;
    // A second copy with the same stamp gets "-2", the next "-3", until a free name is found.
    for (int n = 2; fs::exists(kept, ec); ++n) {
        kept = autoSave.parent_path() / (stem + "-" + std::to_string(n) + MdfExtension);
    }
    return kept;
}

} // namespace

// Call it at the start, before the first AutoSaveDrawing, which writes to the very file that is to
// be kept. Returns the copy's file name, or an empty string if there is nothing to keep or the
// rename failed.
std::string KeepUnfinishedAutoSave() {
    const fs::path dir = Glob.ProgramDir;
    // If the marker cannot be taken, or the last run left none behind, the autosave file is not
    // touched.
    if (!AutoSaveRun().Take(dir / AutoSaveRunFileName) || !AutoSaveRun().LeftByLastRun()) {
        return {};
    }
    const fs::path autoSave = dir / AutoSaveFileName;
    std::error_code ec;
    if (!fs::is_regular_file(autoSave, ec)) {
        return {};
    }
    const fs::path kept = KeptAutoSaveName(autoSave);
    // The new name is in the same folder, so the file is renamed in place and its contents need no
    // copying.
    fs::rename(autoSave, kept, ec);
    if (ec) {
        LogAdd("Err:Autosave of the unfinished last run not kept (" + ec.message() + ")");
        return {};
    }
    LogAdd("Sys:Last run did not end, its autosave kept as " + kept.filename().string());
    return kept.filename().string();
}

// Belongs at the regular end of the program: a marker still there at the next start is read as a
// run that did not end.
void EndAutoSaveRun() {
    AutoSaveRun().Release();
}
