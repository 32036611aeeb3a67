/*
 * Builds the command table from compiled-in defaults and overlays it with the names, captions,
 * shortcuts and repeat flags of a text file. Loading resets the table, finds the start marker,
 * then splits each following line into fields and stores them in the slot whose keyword matches.
 * Saving turns the built-in slots back into lines of the same format, so the writer and the line
 * reader must change together. All of it works on the shared Prikaz array, which has to be reset
 * before a line can be applied or a typed word looked up, because the keywords themselves come
 * from the reset.
 */
#include "commands/ComTable.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "tools/ToolFileText.h"

#include <system_error>

std::array<TPrikazRec, ComSlotCount + 1> Prikaz;
bool ComSetApplied = false;

namespace {

constexpr const char* LogLoad = "Sys:Load Comset.cfg";
constexpr const char* LogLoadMissing = "Err:FAILED Load ComSet.cfg, file not found";
constexpr const char* LogLoadUnreadable = "Err:FAILED Load ComSet.cfg, file not readable";
constexpr const char* LogSave = "Sys:Save Comset.cfg";
constexpr const char* LogSaveMissing = "Err:FAILED Save ComSet.cfg, file not found";
constexpr const char* LogSaveFailed = "Err:FAILED Save ComSet.cfg, ";
constexpr const char* LogLinePrefix = "Err:ComSet.cfg line ";
constexpr const char* LogFieldsCut = ": blanks and \"=\" left out of its names";
constexpr const char* MsgNotFound = "Error:Comset.cfg not found";
constexpr const char* StartMarker = "STARTCOM";
constexpr const char* UserCmdPrefix = "USER";
constexpr const char* FlagTrue = "TRUE";
constexpr const char* FlagFalse = "FALSE";
constexpr char FieldSep = '=';
constexpr char MenuBlank = '_'; // how a blank of a menu caption is written

// Compiled-in part of a built-in command. These values never come from the file, which can change
// only the names, shortcut and repeat flag.
struct TComDef {
    const char* Orig;
    bool Undo;
    const char* MenuItem;
};

// Position fixes the slot: entry 0 is slot 1, so NEW is 1 and SURFACE is 101. Inserting an entry
// in the middle renumbers all that follow. The array size must grow with the list, since an entry
// left out at the end would have a null Orig, which ResetComTable turns into a string. An empty
// MenuItem means the command has no menu item.
constexpr TComDef BuiltInCom[ComBuiltInCount] = {
    {"NEW", true, "NewMnu"},
    {"OPEN", true, "OpenMnu"},
    {"IMPORT", true, "ImportMnu"},
    {"SAVE", false, "SaveMnu"},
    {"SAVEAS", false, "SaveAsMnu"},
    {"EXPORT", false, "ExportMnu"},
    {"EXPORTSEL", false, "ExportSelMnu"},
    {"SET", false, "SetMnu"},
    {"PRINT", false, "PrintMnu"},
    {"EXIT", false, "ExitMnu"},
    {"UNDO", false, "UndoMnu"},
    {"REDRAW", false, "RedrawMnu"},
    {"ZOOMW", false, "ZoomWindowMnu"},
    {"ZOOMIN", false, "ZoomInMnu"},
    {"ZOOMPR", false, "ZoomPreviewMnu"},
    {"ZOOMOBJ", false, "ZoomObjectMnu"},
    {"ZOOMLIM", false, "ZoomLimitsMnu"},
    {"LAYER", false, "LayerMnu"},
    {"GRID", false, "GridOnMnu"},
    {"ORTHO", false, "OrthoOnMnu"},
    {"SNAP", false, "SnapOnMnu"},
    {"SNAPUP", false, "SnapUpMnu"},
    {"SNAPDN", false, "SnapDnMnu"},
    {"POINT", true, "PointMnu"},
    {"LINE", true, "LineMnu"},
    {"ARC", true, "ArcMnu"},
    {"CIRCLE", true, "CircleMnu"},
    {"RECTANGLE", true, "RectangleMnu"},
    {"POLYLINE", true, "PolylineMnu"},
    {"DIMSTYLE", false, "DimStyleMnu"},
    {"DIMHOR", true, "DimHorMnu"},
    {"DIMVERT", true, "DimVertMnu"},
    {"DIMROT", true, "DimRotMnu"},
    {"DIMANGLE", true, "DimAngleMnu"},
    {"DIMLEADER", true, "DimLeaderMnu"},
    {"HATCH", true, "HatchMnu"},
    {"INTELIHATCH", true, "InteliHatchMnu"},
    {"CLIPCUT", true, "ClipCutMnu"},
    {"CLIPCOPY", false, "ClipCopyMnu"},
    {"CLIPPASTE", true, "ClipPasteMnu"},
    {"DELETE", true, "DeleteMnu"},
    {"MOVE", true, "MoveMnu"},
    {"MOVETOCEN", true, "MoveToCenMnu"},
    {"ALIGN", true, "AlignMnu"},
    {"COPY", true, "CopyMnu"},
    {"COPYTOACTIVE", true, "CopyToActiveMnu"},
    {"RECTARR", true, "ArrayRectMnu"},
    {"POLARARR", true, "ArrayPolarMnu"},
    {"ROTATE", true, "RotateMnu"},
    {"SCALE", true, "ScaleMnu"},
    {"SIZE", true, "SizeMnu"},
    {"MIRROR", true, "MirrorMnu"},
    {"CHANGELAYER", true, "ChangeLayerMnu"},
    {"GROUP", true, "GroupMnu"},
    {"UNGROUP", true, "UnGroupMnu"},
    {"CHANGESTART", true, "ChangeStartMnu"},
    {"CHANGEDIR", true, "ChangeDirMnu"},
    {"FILTR", true, "FiltrMnu"},
    {"DIVIDE", true, "DivideMnu"},
    {"TRIM", true, "TrimMnu"},
    {"BREAK", true, "BreakMnu"},
    {"EXTEND", true, "ExtendMnu"},
    {"FILLETONE", true, "FilletOneMnu"},
    {"FILLETALL", true, "FilletAllMnu"},
    {"FILLETOFFS", true, "FilletOffsMnu"},
    {"CHAMFERONE", true, "ChamferOneMnu"},
    {"CHAMFERALL", true, "ChamferAllMnu"},
    {"OFFSET", true, "OffsetMnu"},
    {"WELD", true, "WeldMnu"},
    {"MARK", true, "MarkMnu"},
    {"JOIN", true, "JoinMnu"},
    {"EXPLODE", true, "ExplodeMnu"},
    {"STYLE", false, "StyleMnu"},
    {"TEXT", true, "NewTextMnu"},
    {"EDITTEXT", true, "EditTextMnu"},
    {"TEXTTOPLINE", true, "ExplodeTextMnu"},
    {"CHANGETEXTS", true, "ChangeTextsMnu"},
    {"ONETOEND", true, "OneToEndMnu"},
    {"ONETOSTART", true, "OneToStartMnu"},
    {"TOEND", true, "ToEndMnu"},
    {"TOSTART", true, "ToStartMnu"},
    {"TOPOS", true, "ToPosMnu"},
    {"ORIGTOFRONT", true, "OrigToFrontMnu"},
    {"STATISTIC", false, "LengthMnu"},
    {"HISTORY", false, "HistoryMnu"},
    {"TOOL", false, "ToolMnu"},
    {"CONTOUR", true, "ContourMnu"},
    {"MEANDR", true, "MeandrMnu"},
    {"INTELIMEANDR", true, "InteliMeandrMnu"},
    {"BRIDGE", true, "BridgeMnu"},
    {"DIST", false, "DistMnu"},
    {"POINTTOCIR", true, "PointToCircleMnu"},
    {"ADDCHAR", false, "AddCharMnu"},
    {"SORT", true, "SortMnu"},
    {"INFO", false, "InfoMnu"},
    {"SPEC", true, ""},
    {"ENGRBLOCK", false, ""},
    {"RELOADFONTS", false, "ReloadFontsMnu"},
    {"OPEDIT", true, "OpEditMNU"},
    {"OPDELETE", true, ""},
    {"SURFACE", true, "SurfaceMNU"},
};

bool IsBlank(char c) {
    // The cast keeps bytes of 128 and above, such as those of UTF-8 letters, from counting as
    // blanks where char is signed. Tabs and other control characters do count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

// A line of the file is read up to its first blank, after its leading white space; this also
// drops the carriage return of a file written with CR LF line ends.
std::string FirstWord(const std::string& line) {
    std::size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < line.size() && !IsBlank(line[end])) {
        ++end;
    }
    return line.substr(begin, end - begin);
}

std::string Upper(const std::string& s) {
    std::string r;
    UpperAscii(s, r);
    return r;
}

// Takes the text up to the next separator (or the end) off the front of rest.
std::string TakeField(std::string& rest) {
    const std::size_t sep = rest.find(FieldSep);
    std::string field = rest.substr(0, sep);
    // Without a separator the whole text was the field and rest becomes empty, so further calls
    // yield empty fields. That is how a line may end early without special handling.
    rest = sep == std::string::npos ? std::string() : rest.substr(sep + 1);
    return field;
}

void LogLine(int lineNo, const std::string& what) {
    LogAdd(LogLinePrefix + std::to_string(lineNo) + " " + what);
}

// The fields of a line as the reader splits it. A blank or a separator inside a field would
// split the line differently when read back, so the writer leaves them out; a menu caption
// keeps its blanks as "_", and the shortcut, the last field, may hold separators.
struct TFileField {
    // Changed is set when reading Text back would not give the original value; it only triggers a
    // log line.
    std::string Text;
    bool Changed = false;
};

TFileField FileField(const std::string& value, bool blankAsUnderscore, bool keepSeparator) {
    TFileField f;
    for (const char c : value) {
        if (IsBlank(c) && blankAsUnderscore) {
            f.Text += MenuBlank;
            // A plain blank survives the round trip as "_", but a tab or other control character
            // comes back as a blank, so it counts as changed.
            f.Changed = f.Changed || c != ' ';
        } else if (IsBlank(c) || (c == FieldSep && !keepSeparator)) {
            f.Changed = true;
        } else {
            f.Text += c;
        }
    }
    return f;
}

std::string ComSetLine(const TPrikazRec& p) {
    // Each field has its own rule: only the caption has "_" turned back into blanks on reading,
    // and only the shortcut may contain "=", because the reader takes it as everything left over.
    const TFileField menu = FileField(p.MenuName, true, false);
    const TFileField user = FileField(p.User, false, false);
    const TFileField shortcut = FileField(p.Short, false, true);
    if (menu.Changed || user.Changed || shortcut.Changed) {
        LogAdd("Err:ComSet.cfg " + p.Orig + LogFieldsCut);
    }
    std::string line = p.Orig + FieldSep + menu.Text + FieldSep + user.Text + FieldSep +
                       (p.RBtnRep ? FlagTrue : FlagFalse);
    // An empty shortcut gets no trailing separator. A slot without names is written as
    // "SPEC===TRUE", which reads back as two empty fields, the flag and an empty shortcut.
    if (!shortcut.Text.empty()) {
        line += FieldSep + shortcut.Text;
    }
    return line;
}

void ShowNotFound() {
    TheUi().ShowMessage(MsgNotFound);
}

// Applies every line after the first "STARTCOM" line; false when there is none.
bool ReadComSetLines(const std::string& contents) {
    bool started = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < contents.size()) {
        const std::size_t nl = contents.find('\n', pos);
        const std::size_t end = nl == std::string::npos ? contents.size() : nl;
        const std::string line = contents.substr(pos, end - pos);
        // For a last line without a line feed this moves pos past the end, which stops the loop.
        pos = end + 1;
        // Lines before the marker are counted too, so a logged number is the line's position in
        // the file.
        ++lineNo;
        if (started) {
            ReadComSetLine(line, lineNo);
        } else {
            // The marker line itself is not handed to the line reader. Its first word must be the
            // marker alone, in either letter case.
            started = Upper(FirstWord(line)) == StartMarker;
        }
    }
    return started;
}

} // namespace

std::string_view ComMenuItem(int slot) {
    // Slot 0 and the plug-in slots have no entry in BuiltInCom, so they must be turned away before
    // the index is formed.
    if (slot < 1 || slot > ComBuiltInCount) {
        return {};
    }
    return BuiltInCom[slot - 1].MenuItem;
}

void ResetComTable() {
    // Clears names and shortcuts of an earlier load, so that a reload does not keep entries the
    // file no longer has.
    Prikaz = {};
    for (int slot = 1; slot <= ComBuiltInCount; ++slot) {
        TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        p.Orig = Upper(BuiltInCom[slot - 1].Orig);
        p.Undo = BuiltInCom[slot - 1].Undo;
        p.RBtnRep = true;
    }
    for (int n = 0; n < ComUserCmdCount; ++n) {
        // USER0 lands in slot 102 and USER99 in slot 201.
        TPrikazRec& p = Prikaz[static_cast<std::size_t>(ComBuiltInCount + 1 + n)];
        p.Orig = UserCmdPrefix + std::to_string(n);
        p.Undo = true;
        p.RBtnRep = false;
    }
    ComSetApplied = false;
}

std::filesystem::path ComSetPath() {
    return std::filesystem::path(Glob.ProgramDir) / ComSetFileName;
}

// Splits "OPEN=Open_file=O=TRUE=Ctrl+O" into keyword OPEN, caption "Open file", user name O, flag
// TRUE and shortcut "Ctrl+O". A real blank ends the line: "OPEN=Open file=O=TRUE" gives only the
// caption "Open", with the other fields empty.
void ReadComSetLine(const std::string& line, int lineNo) {
    std::string rest = FirstWord(line);
    if (rest.empty()) {
        return;
    }
    const std::size_t firstSep = rest.find(FieldSep);
    // "OPEN" and "OPEN=" are skipped and leave the slot untouched, while "OPEN==" passes and
    // clears its names and shortcut.
    if (firstSep == std::string::npos || firstSep + 1 == rest.size()) {
        LogLine(lineNo, "ignored, no fields: " + rest);
        return;
    }
    const std::string keyword = Upper(TakeField(rest));
    std::string menuName = TakeField(rest);
    for (char& c : menuName) {
        if (c == MenuBlank) {
            c = ' ';
        }
    }
    const std::string user = Upper(TakeField(rest));
    const std::string flag = Upper(TakeField(rest));
    // After four fields are taken off, rest is the shortcut, including any "=" in it. It is not
    // upper-cased, unlike the user name.
    const std::string& shortcut = rest;

    const int slot = FindComKeyword(keyword);
    if (slot == 0) {
        LogLine(lineNo, "ignored, unknown command " + keyword);
        return;
    }
    TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
    // Fields missing from the line overwrite with empty text, so with two lines for one command
    // the later one decides the names and shortcut.
    p.User = user;
    p.Short = shortcut;
    p.MenuName = menuName;
    // Only FALSE changes the flag. TRUE, an empty field or an unknown word keeps the value the
    // slot already has, which after a reset is true for built-in commands and false for plug-in
    // ones.
    if (flag == FlagFalse) {
        p.RBtnRep = false;
    } else if (!flag.empty() && flag != FlagTrue) {
        LogLine(lineNo, "repeat flag " + flag + " of " + keyword + " is neither TRUE nor FALSE");
    }
}

void LoadComSet() {
    LogAdd(LogLoad);
    // Comes before the file checks so that each early return leaves a usable default table with
    // ComSetApplied clear.
    ResetComTable();
    const std::filesystem::path file = ComSetPath();
    std::error_code ec;
    // With the error code argument a failing check yields false instead of throwing, and is then
    // treated as a missing file.
    if (!std::filesystem::exists(file, ec)) {
        LogAdd(LogLoadMissing);
        ShowNotFound();
        return;
    }
    std::string contents;
    if (!std::filesystem::is_regular_file(file, ec) || !ReadWholeFile(file, contents)) {
        LogAdd(LogLoadUnreadable);
        return;
    }
    // Captions and shortcuts are applied only when the file had its "STARTCOM" line. The program
    // writes the file in UTF-8; one in the 8-bit code page, or with an editor's byte-order mark
    // before that line, reads the same.
    ComSetApplied = ReadComSetLines(TextFileToUtf8(contents));
}

std::string ComSetText() {
    std::string text = std::string(StartMarker) + '\n';
    for (int slot = 1; slot <= ComBuiltInCount; ++slot) {
        text += ComSetLine(Prikaz[static_cast<std::size_t>(slot)]) + '\n';
    }
    return text;
}

void SaveComSet() {
    LogAdd(LogSave);
    const std::filesystem::path file = ComSetPath();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        LogAdd(LogSaveMissing);
        ShowNotFound();
        return;
    }
    // The text is built from the table alone, so comments or other extra lines in the existing
    // file are not carried over.
    const WriteResult r = WriteFileViaTemp(file, ComSetText(), Glob.ProgramDir);
    if (!r) {
        LogAdd(LogSaveFailed + r.Message);
        TheUi().ShowMessage(Msg[r.Failure == WriteFailure::NoSpace ? MsgNoSpace : MsgNotWritten]);
    }
}

// Compares keywords only, so a user name that equals another command's keyword cannot divert a
// line of the file to the wrong slot.
int FindComKeyword(const std::string& keyword) {
    for (int slot = 1; slot <= ComSlotCount; ++slot) {
        if (Prikaz[static_cast<std::size_t>(slot)].Orig == keyword) {
            return slot;
        }
    }
    return 0;
}

int FindComSlot(const std::string& typed) {
    const std::string name = Upper(typed);
    // Slots without a user name hold an empty one, so an empty word would otherwise match the
    // first of them.
    if (name.empty()) {
        return 0;
    }
    for (int slot = 1; slot <= ComSlotCount; ++slot) {
        const TPrikazRec& p = Prikaz[static_cast<std::size_t>(slot)];
        // Keyword and user name are tested together per slot, so the lower slot wins. If OPEN
        // (slot 2) has the user name LINE, typing "line" returns 2, not LINE's own slot 25.
        if (p.Orig == name || p.User == name) {
            return slot;
        }
    }
    return 0;
}
