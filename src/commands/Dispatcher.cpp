#include "commands/Dispatcher.h"

#include "commands/ArrayCmds.h"
#include "commands/CamCmds.h"
#include "commands/ClipCmds.h"
#include "commands/ComTable.h"
#include "commands/DimCmds.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "commands/FileCmds.h"
#include "commands/HatchCmds.h"
#include "commands/History.h"
#include "commands/MeasureCmds.h"
#include "commands/PlineCmd.h"
#include "commands/PlineEditCmds.h"
#include "commands/TextCmds.h"
#include "commands/UndoRing.h"
#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/Snap.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <unordered_map>

namespace {

constexpr const char* UserCmdKeyword = "USER";
constexpr const char* PrintKeyword = "PRINT";
constexpr char PromptEnd = '>';
constexpr int PickPointDigits = 15;

// The order in which the dispatcher compares Command[0] with the keywords; EXIT and RELOADFONTS
// are not in it: their menu items act directly.
const std::vector<std::string> DispatchOrder = {
    "NEW",        "OPEN",         "IMPORT",      "SET",         "REDRAW",     "ZOOMW",
    "ZOOMIN",     "ZOOMPR",       "ZOOMOBJ",     "ZOOMLIM",     "LAYER",      "GRID",
    "ORTHO",      "SNAP",         "SNAPUP",      "SNAPDN",      "POINT",      "LINE",
    "ARC",        "CIRCLE",       "RECTANGLE",   "POLYLINE",    "DIMSTYLE",   "DIMHOR",
    "DIMVERT",    "DIMROT",       "DIMANGLE",    "DIMLEADER",   "HATCH",      "INTELIHATCH",
    "UNDO",       "CLIPPASTE",    "DELETE",      "MOVE",        "MOVETOCEN",  "ALIGN",
    "COPY",       "COPYTOACTIVE", "RECTARR",     "POLARARR",    "ROTATE",     "MIRROR",
    "SCALE",      "SIZE",         "CHANGELAYER", "GROUP",       "UNGROUP",    "CHANGESTART",
    "CHANGEDIR",  "FILTR",        "DIVIDE",      "TRIM",        "BREAK",      "EXTEND",
    "FILLETONE",  "FILLETALL",    "FILLETOFFS",  "CHAMFERONE",  "CHAMFERALL", "EXPLODE",
    "JOIN",       "OFFSET",       "WELD",        "MARK",        "STYLE",      "TEXT",
    "EDITTEXT",   "TEXTTOPLINE",  "CHANGETEXTS", "STATISTIC",   "HISTORY",    "TOOL",
    "BRIDGE",     "ENGRBLOCK",    "OPEDIT",      "OPDELETE",    "TOSTART",    "TOEND",
    "ONETOSTART", "ONETOEND",     "TOPOS",       "ORIGTOFRONT", "DIST",       "POINTTOCIR",
    "ADDCHAR",    "INFO",         "SPEC",        "SAVE",        "SAVEAS",     "EXPORT",
    "EXPORTSEL",  "PRINT",        "CONTOUR",     "MEANDR",      "SURFACE",    "INTELIMEANDR",
    "SORT",       "CLIPCUT",      "CLIPCOPY",
};

// Commands that finish at once: the dispatcher ends them before their call.
const std::vector<std::string> InstantComs = {
    "REDRAW", "ZOOMIN", "ZOOMPR", "ZOOMOBJ", "ZOOMLIM", "LAYER",
    "GRID",   "ORTHO",  "SNAP",   "SNAPUP",  "SNAPDN",
};

// DIMHOR, DIMVERT and DIMROT are one procedure in three modes.
void DimLinear(TDimLinMode Mode) {
    TMainVars.DimLinearMode = Mode;
    ComDimLinear();
}

// The procedures built so far. Every other keyword of the dispatch order ends at once when
// started, so that the line returns to the idle prompt until its command exists.
std::unordered_map<std::string, TComProc> BuiltInProcs() {
    return {
        {"REDRAW", [] { ComRedraw(); }},
        {"ZOOMW", ComZoomWindow},
        {"ZOOMIN", ComZoomIn},
        {"ZOOMPR", ComZoomPreview},
        {"ZOOMOBJ", ComZoomObject},
        {"ZOOMLIM", ComZoomLimits},
        {"GRID", ComGrid},
        {"ORTHO", ComOrtho},
        {"SNAP", ComSnap},
        {"SNAPUP", ComSnapUp},
        {"SNAPDN", ComSnapDn},
        {"POINT", ComPoint},
        {"POINTTOCIR", ComPointToCircle},
        {"LINE", ComLine},
        {"ARC", ComArc},
        {"CIRCLE", ComCircle},
        {"RECTANGLE", ComRectangle},
        {"POLYLINE", ComPolyline},
        {"UNDO", ComUndo},
        {"HISTORY", ComHistory},
        {"CONTOUR", ComContour},
        {"MEANDR", ComMeandr},
        {"ENGRBLOCK", ComEngrBlock},
        {"INTELIMEANDR", ComInteliMeandr},
        {"SURFACE", ComSurface},
        {"SORT", ComSort},
        {"OPEDIT", ComCamOpEdit},
        {"OPDELETE", ComCamOpDelete},
        {"NEW", ComNew},
        {"OPEN", ComOpen},
        {"IMPORT", [] { ComImport(); }},
        {"SAVE", [] { ComSave(); }},
        {"SAVEAS", [] { ComSaveAs(); }},
        {"EXPORT", ComExport},
        {"EXPORTSEL", ComExportSel},
        {"SET", ComSet},
        {"PRINT", ComPrint},
        {"CLIPCOPY", [] { ComClipCopy(false); }},
        {"CLIPCUT", [] { ComClipCopy(true); }},
        {"CLIPPASTE", ComClipPaste},
        {"LAYER", ComLayer},
        {"STATISTIC", ComLength},
        {"TOOL", ComTool},
        {"SPEC", ComSpecial},
        {"BRIDGE", ComBridge},
        {"DELETE", ComDelete},
        {"MOVE", ComMove},
        {"MOVETOCEN", ComMoveToCen},
        {"COPY", ComCopy},
        {"COPYTOACTIVE", ComCopyToActive},
        {"ROTATE", ComRotate},
        {"MIRROR", ComMirror},
        {"SCALE", ComScale},
        {"SIZE", ComSize},
        {"FILLETONE", [] { ComFillerOne(false); }},
        {"CHAMFERONE", [] { ComFillerOne(true); }},
        {"FILLETALL", [] { ComFilletAll(false); }},
        {"CHAMFERALL", [] { ComFilletAll(true); }},
        {"FILLETOFFS", ComFilletOffs},
        {"OFFSET", ComOffset},
        {"EXPLODE", ComExplode},
        {"JOIN", ComJoin},
        {"WELD", ComWeld},
        {"DIVIDE", ComDivide},
        {"CHANGEDIR", ComChangeDir},
        {"CHANGESTART", ComChangeStart},
        {"BREAK", ComBreak},
        {"TRIM", ComTrim},
        {"EXTEND", ComExtend},
        {"FILTR", ComFiltr},
        {"CHANGELAYER", ComChangeLayer},
        {"GROUP", ComGroup},
        {"UNGROUP", ComUngroup},
        {"ORIGTOFRONT", ComOrigToFront},
        {"TOSTART", ComToStart},
        {"TOEND", ComToEnd},
        {"ONETOSTART", ComOneToStart},
        {"ONETOEND", ComOneToEnd},
        {"TOPOS", ComToPos},
        {"ALIGN", ComAlign},
        {"RECTARR", ComArrRect},
        {"POLARARR", ComArrPolar},
        {"DIST", ComDist},
        {"INFO", ComInfo},
        {"MARK", ComMark},
        {"DIMSTYLE", ComDimStyle},
        {"DIMHOR", [] { DimLinear(Horizontal); }},
        {"DIMVERT", [] { DimLinear(Vertical); }},
        {"DIMROT", [] { DimLinear(Rotated); }},
        {"DIMANGLE", ComDimAngle},
        {"DIMLEADER", ComDimLeader},
        {"STYLE", ComStyle},
        {"TEXT", ComNewText},
        {"EDITTEXT", ComEditText},
        {"TEXTTOPLINE", ComTextToPline},
        {"ADDCHAR", ComAddChar},
        {"CHANGETEXTS", ComChangeTexts},
        {"HATCH", ComHatch},
        {"INTELIHATCH", ComInteliHatch},
    };
}

// What a command must settle when Escape cancels it.
std::unordered_map<std::string, TComProc> BuiltInCancels() {
    return {{"COPY", ComCopyCancel}};
}

struct TComProcs {
    std::unordered_map<std::string, TComProc> ByKeyword = BuiltInProcs();
    TComProc User = ComUser;
    std::unordered_map<std::string, TComProc> Cancel = BuiltInCancels();
};

TComProcs& Procs() {
    static TComProcs procs;
    return procs;
}

void NotBuiltYet() {
    TMainVars.ComCnt = -1;
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

const TPrikazRec* ComEntry(const std::string& keyword) {
    const int slot = FindComKeyword(keyword);
    return slot == 0 ? nullptr : &Prikaz[static_cast<std::size_t>(slot)];
}

// Position just behind the first ">" of the line; 0 when the line has none, so that all of it
// is input.
std::size_t InputStart(const std::string& line) {
    const std::size_t p = line.find(PromptEnd);
    return p == std::string::npos ? 0 : p + 1;
}

void AppendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Removes the last typed character, a whole UTF-8 sequence; the prompt is never touched.
void Backspace() {
    std::string& line = MainForm.ComLine2;
    const std::size_t start = InputStart(line);
    if (line.find(PromptEnd) == std::string::npos || line.size() <= start) {
        return;
    }
    std::size_t cut = line.size() - 1;
    while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    line.erase(cut);
}

void FreeWorkingLists() {
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    ListFree(TMainVars.AreaStart, TMainVars.AreaEnd);
    ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
}

void ClearSelectionMarks() {
    UnmarkSelectedRec(TMainVars.DataStart);
    MainForm.PanelSelect.Caption = "0";
}

// The highlight that previews what the pointer would pick lasts only while a selection step
// waits: the step about to run may delete or replace what it holds, and the next repaint at a
// selection prompt collects it afresh.
void DropSelectionPreview() {
    Glob.HighLightAdrArr.clear();
}

void IdleMouse() {
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdNone;
}

void RunCancelHook() {
    const auto found = Procs().Cancel.find(TMainVars.Command[0]);
    if (found != Procs().Cancel.end() && found->second) {
        found->second();
    }
}

void CancelCommand() {
    if (TMainVars.ComCnt >= 0) {
        RunCancelHook();
    }
    DropSelectionPreview();
    SaveSelection();
    ClearSelectionMarks();
    FreeWorkingLists();
    IdleMouse();
    MainForm.ComLine2 += CancelMark;
    MainForm.ComLine1 = MainForm.ComLine2;
    MainForm.ComLine2 = IdlePrompt;
    HistoryAdd(MainForm.ComLine1);
    TMainVars.Command[0].clear();
    TMainVars.ComCnt = -1;
    TMainVars.Mouse.OsnapAuto.Search = false;
    RefreshPanel(PanelHooks().UpdateLayPanel);
    MainForm.LabelParam.clear();
}

// The empty line repeats the last repeatable command by its user name, never PRINT.
void ApplyRepeat(std::string& text) {
    for (int slot = 1; slot <= ComSlotCount; ++slot) {
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        if (TMainVars.LastCom == p.Orig) {
            TMainVars.LastCom = p.User;
        }
    }
    const TPrikazRec* print = ComEntry(PrintKeyword);
    if (text.empty() && TMainVars.ComCnt == -1 &&
        (print == nullptr || TMainVars.LastCom != print->User)) {
        text = TMainVars.LastCom;
    }
}

// A name that matches two entries starts the first of them only.
void StartByName(const std::string& text) {
    const int slot = FindComSlot(text);
    if (slot == 0) {
        return;
    }
    const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
    LogAdd("Usr:" + p.Orig);
    TMainVars.ComCnt = 0;
    TMainVars.Command[0] = p.Orig;
    if (p.RBtnRep) {
        TMainVars.LastCom = p.Orig;
    }
    MainForm.ComLine2 = IdlePrompt + p.User;
}

// Command has no slot for an input beyond the last argument: a command that never takes its
// inputs (EXIT, RELOADFONTS, USER without a plug-in) keeps running and the input is refused.
// The line shows the running command's prompt again, not the idle one: the command still
// waits for Escape, and a command typed there would not run.
bool StoreInput(const std::string& text) {
    if (TMainVars.ComCnt < 0 || TMainVars.ComCnt >= ComMaxInputs) {
        LogAdd("Err:" + TMainVars.Command[0] + " takes no more input (" + text + ")");
        MainForm.ComLine2 = MainForm.StepLine;
        return false;
    }
    ++TMainVars.ComCnt;
    TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)] = text;
    return true;
}

void Dispatch() {
    TComProcs& procs = Procs();
    for (const std::string& keyword : DispatchOrder) {
        if (TMainVars.Command[0] != keyword) {
            continue;
        }
        if (Contains(InstantComs, keyword)) {
            TMainVars.ComCnt = -1;
        }
        const auto found = procs.ByKeyword.find(keyword);
        if (found != procs.ByKeyword.end() && found->second) {
            found->second();
        } else {
            NotBuiltYet();
        }
    }
    if (TMainVars.Command[0].find(UserCmdKeyword) != std::string::npos && procs.User) {
        procs.User();
    }
}

void EndOfCommand() {
    MainForm.CursorHidden = Glob.CursorType == 1;
    ClearSelectionMarks();
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    AktualizaceListy();
    MainForm.ComLine1 = MainForm.ComLine2;
    IdleMouse();
    ComRedraw();
    MainForm.ComLine2 = IdlePrompt;
    TMainVars.Command[0].clear();
    MainForm.LabelParam.clear();
    Glob.OpEditAdr.clear();
    if (Glob.View == vSort) {
        ComRedraw();
    }
}

// Dispatch, then the end of a finished command and the history line; both also follow a
// failing step, whose error then goes on to the caller's handler.
void DispatchAndFinish() {
    DropSelectionPreview();
    std::exception_ptr failure;
    try {
        Dispatch();
    } catch (...) {
        failure = std::current_exception();
    }
    // A step may have moved or edited entities in place, which no list change shows.
    DrawingChanged();
    if (TMainVars.ComCnt == -1) {
        EndOfCommand();
    }
    HistoryAdd(MainForm.ComLine1);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void EnterLine() {
    std::string text =
        TrimBlanksAndControls(MainForm.ComLine2.substr(InputStart(MainForm.ComLine2)));
    TMainVars.OrigText = text;
    UpperAscii(TMainVars.OrigText, text);
    ApplyRepeat(text);

    if (TMainVars.ComCnt != -1) {
        if (!StoreInput(text)) {
            return;
        }
    } else {
        StartByName(text);
        if (TMainVars.ComCnt == -1) {
            MainForm.ComLine2 = IdlePrompt;
            return;
        }
    }
    MainForm.ComLine1 = MainForm.ComLine2;
    const TPrikazRec* entry = ComEntry(TMainVars.Command[0]);
    if (TMainVars.ComCnt == 0 && entry != nullptr && entry->Undo) {
        TakeUndoSnapshot();
    }
    DispatchAndFinish();
    MainForm.StepLine = MainForm.ComLine2;
}

} // namespace

void FormKeyPress(char32_t Key) {
    switch (Key) {
    case KeyBackspace:
        Backspace();
        break;
    case KeyEscape:
        CancelCommand();
        break;
    case KeyEnter:
        EnterLine();
        break;
    default:
        AppendUtf8(MainForm.ComLine2, Key);
        break;
    }
}

void RegisterComProc(const std::string& keyword, TComProc proc) {
    Procs().ByKeyword[keyword] = std::move(proc);
}

void RegisterComCancel(const std::string& keyword, TComProc proc) {
    Procs().Cancel[keyword] = std::move(proc);
}

void RegisterUserComProc(TComProc proc) {
    Procs().User = std::move(proc);
}

void ResetComProcs() {
    Procs() = TComProcs{};
}

const std::vector<std::string>& ComDispatchOrder() {
    return DispatchOrder;
}

std::string PickPointText() {
    const auto number = [](Extended v) {
        char buf[64];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, PickPointDigits);
        return std::string(buf, r.ptr);
    };
    return " La:" + std::to_string(Glob.LayerDraw) + " X:" + number(TMainVars.PickPoint.x) +
           " Y:" + number(TMainVars.PickPoint.y);
}

TPanelHooks& PanelHooks() {
    static TPanelHooks hooks;
    return hooks;
}

void RefreshPanel(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}
