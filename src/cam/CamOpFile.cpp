/*
 * Saves the operation list TOpList as a text section of the drawing file, appends such a section
 * back to the list, and writes debug text files. Saving and loading share one field table, so the
 * packed parameter line has the same order both ways. Loading goes line by line: a name line opens
 * a record in the slot behind the last operation, the integer keys fill it, and the parameter line
 * closes it and raises the count. After the last record the main-operation numbers are shifted to
 * the new positions. The dumps read the live list, the undo slots or the entity chain.
 */
#include "cam/CamOpFile.h"

#include "cam/OpSnapshot.h"
#include "commands/UndoRing.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* SectionKey = "CAMOPLIST";
constexpr const char* SectionEnd = "ENDCAMOPLIST";
constexpr const char* KeyIndent = "  ";
constexpr char FieldSeparator = ';';
constexpr const char* DumpFolder = "Logs";
// Upper bound for a loaded OPTYPE: a type numbered above OpTypeSurfaceRough is refused on load
// until this constant moves with it.
constexpr int LastOpType = OpTypeSurfaceRough;

// The "OpPar" value, in its order. Numbers are written in the general format (read back as
// typed, so a comma written by another program reads too).
const std::vector<TFieldDef<TCamOp>>& OpParFields() {
    // Position alone ties a value to its member, since the names are not written to the line.
    // Inserting, removing or reordering an entry changes which member the values of existing files
    // land in. The 25 entries give 24 separators, and ReadOpPar needs them all.
    static const std::vector<TFieldDef<TCamOp>> fields = {
        {"Inside", TFieldForm::Bool, &TCamOp::Inside},
        {"Outside", TFieldForm::Bool, &TCamOp::Outside},
        {"Revers", TFieldForm::Bool, &TCamOp::Revers},
        {"Sousledne", TFieldForm::Bool, &TCamOp::Sousledne},
        {"TgIn", TFieldForm::Bool, &TCamOp::TgIn},
        {"TgOut", TFieldForm::Bool, &TCamOp::TgOut},
        {"TgUhel", TFieldForm::Time, &TCamOp::TgUhel},
        {"TgPolomer", TFieldForm::Time, &TCamOp::TgPolomer},
        {"Pridavek", TFieldForm::Time, &TCamOp::Pridavek},
        {"Fillet", TFieldForm::Bool, &TCamOp::Fillet},
        {"Corner3D", TFieldForm::Bool, &TCamOp::Corner3D},
        {"Corner3DUhel", TFieldForm::Time, &TCamOp::Corner3DUhel},
        {"FillType", TFieldForm::Byte, &TCamOp::FillType},
        {"Strategy", TFieldForm::Byte, &TCamOp::Strategy},
        {"ThinError", TFieldForm::Time, &TCamOp::ThinError},
        {"AllError", TFieldForm::Time, &TCamOp::AllError},
        {"Crossing", TFieldForm::Bool, &TCamOp::Crossing},
        {"MFillUhel", TFieldForm::Time, &TCamOp::MFillUhel},
        {"MFillPresah", TFieldForm::Time, &TCamOp::MFillPresah},
        {"MfillPridavek", TFieldForm::Time, &TCamOp::MfillPridavek},
        {"RFillUhel", TFieldForm::Time, &TCamOp::RFillUhel},
        {"RFillPresah", TFieldForm::Time, &TCamOp::RFillPresah},
        {"RFillPridavek", TFieldForm::Time, &TCamOp::RFillPridavek},
        {"Depth", TFieldForm::Time, &TCamOp::Depth},
        {"EdgeMode", TFieldForm::Byte, &TCamOp::EdgeMode},
    };
    return fields;
}

// The integer keys of a record with the values they may hold.
struct TIntKey {
    const char* Key;
    int Low;
    int High;
};
constexpr TIntKey StatusKey{"OPSTATUS", 0, OpStatusCount - 1};
// -1 is in range because it marks an operation without a main operation. Other values count within
// the file until MoveMasterNumbers shifts them.
constexpr TIntKey MasterKey{"OPMID", -1, CamOpCapacity - 1};
constexpr TIntKey TypeKey{"OPTYPE", 0, LastOpType};
constexpr TIntKey La1Key{"OPLA1", 0, LayerCount - 1};
constexpr TIntKey La2Key{"OPLA2", 0, LayerCount - 1};

std::string OpParText(const TCamOp& op) {
    std::string s;
    for (const TFieldDef<TCamOp>& def : OpParFields()) {
        if (!s.empty()) {
            s += FieldSeparator;
        }
        // The members differ in type, so visit hands the lambda the actual member pointer and the
        // form decides how the value is spelled.
        s += std::visit([&](auto ptr) { return ValueText(def.Form, op.*ptr); }, def.Field);
    }
    return s;
}

// The value of a record's integer key, or nothing when it does not evaluate or lies outside
// the key's range (logged: such a value would index past the program's tables).
bool ReadIntKey(const TIntKey& key, const std::string& value, int opNum, int& field) {
    // The value goes into a local first, so a refused one leaves field as it was. An OPMID of -2,
    // for example, lies below the low bound -1: it is logged and the record keeps its earlier main
    // operation.
    int v = 0;
    if (ReadRoundedInt(value, v) != TNumRead::Ok) {
        return false;
    }
    if (v < key.Low || v > key.High) {
        LogAdd(std::string("Err:Load Ops, value out of range, ignored (") + key.Key + "=" + value +
               ", OpNum:" + std::to_string(opNum) + ")");
        return false;
    }
    field = v;
    return true;
}

// Reads the "OpPar" fields into op; false when a separator is missing before the last field.
bool ReadOpPar(const std::string& value, TCamOp& op) {
    const auto& fields = OpParFields();
    std::size_t from = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t to = value.size();
        if (i + 1 < fields.size()) {
            // Each field but the last must end in a separator. For "1;0;1" the first two passes
            // cut out "1" and "0", the third finds no separator and returns false, with the first
            // two fields already read into op.
            to = value.find(FieldSeparator, from);
            if (to == std::string::npos) {
                return false;
            }
        }
        // When the last separator ends the line, from equals the length, and substr then returns
        // an empty text rather than throwing.
        const std::string text = value.substr(from, to - from);
        std::visit([&](auto ptr) { ReadValue(fields[i].Form, text, op.*ptr); }, fields[i].Field);
        from = to + 1;
    }
    return true;
}

// The record being read: null while the records of a full list are passed over.
struct TOpReader {
    TCamOpsRead Read;
    TCamOp* Op = nullptr;
    int Num = -1;
    // Set once the parameter line has completed the record; further lines are then passed over
    // until the next name line.
    bool Counted = true;
};

// Prepares the slot at CamCnt without raising CamCnt. A record whose parameter line does not come
// therefore stays outside the list, and the next name line clears and reuses its slot.
void StartRecord(TOpReader& r, const TKeyLines& lines) {
    r.Counted = false;
    if (TOpList.CamCnt >= CamOpCapacity) {
        LogAdd("Err:Load Ops, operation list full, operation skipped (Max:" +
               std::to_string(CamOpCapacity) + ")");
        // Without a target the lines of this record are skipped, but reading goes on, so each
        // further record that does not fit is logged too.
        r.Op = nullptr;
        return;
    }
    r.Num = TOpList.CamCnt;
    r.Op = &TOpList.Cam[r.Num];
    ClearCamOpRec(*r.Op, CamLinkCapacity);
    // The name is everything behind the first "=", blanks included.
    const std::string& line = lines.Lines[lines.Pos - 1];
    // EqualPos counts from 1, so as a zero-based offset it already points behind the "=". In "
    // OpName=Slot 1" the "=" is the ninth character, and substr(9) gives "Slot 1".
    r.Op->Name = line.substr(lines.EqualPos);
}

// Main-operation numbers name records of the file: they follow the records to where they were
// appended, and one that names no record of the file is refused.
void MoveMasterNumbers(const TCamOpsRead& read) {
    // With First 5 and Count 3, a main operation 1 becomes 6, while 4 is refused and set to -1.
    // The check against Count has to come before the shift, as the number is still relative to the
    // file.
    for (int k = read.First; k < read.First + read.Count; ++k) {
        TCamOp& op = TOpList.Cam[k];
        if (op.MasterOp < 0) {
            continue;
        }
        if (op.MasterOp >= read.Count) {
            LogAdd("Err:Load Ops, main operation not in file, ignored (OpMID=" +
                   std::to_string(op.MasterOp) + ", OpNum:" + std::to_string(k) + ")");
            op.MasterOp = -1;
            continue;
        }
        op.MasterOp += read.First;
    }
}

void ReadRecordLine(TOpReader& r, const TKeyLines& lines, bool& stop) {
    TCamOp& op = *r.Op;
    int v = 0;
    if (lines.Key == StatusKey.Key) {
        // Status is a byte and cannot bind to the int reference, so it goes through v and is
        // stored when the read succeeded. The other keys may ignore the result, since a refused
        // value leaves their member alone.
        if (ReadIntKey(StatusKey, lines.Value, r.Num, v)) {
            op.Status = static_cast<std::uint8_t>(v);
        }
    } else if (lines.Key == MasterKey.Key) {
        ReadIntKey(MasterKey, lines.Value, r.Num, op.MasterOp);
    } else if (lines.Key == TypeKey.Key) {
        ReadIntKey(TypeKey, lines.Value, r.Num, op.OpType);
    } else if (lines.Key == La1Key.Key) {
        ReadIntKey(La1Key, lines.Value, r.Num, op.La1);
    } else if (lines.Key == La2Key.Key) {
        ReadIntKey(La2Key, lines.Value, r.Num, op.La2);
    } else if (lines.Key == "OPPAR") {
        if (!ReadOpPar(lines.Value, op)) {
            LogAdd("Err:Load Ops, short OpPar line, reading stopped (OpNum:" +
                   std::to_string(r.Num) + ")");
            // Ends the whole load, not just this record: operations completed earlier stay in the
            // list, this one remains uncounted.
            stop = true;
            return;
        }
        if (!r.Counted) {
            r.Counted = true;
            // The record joins the list here, so the integer keys have to come before the
            // parameter line, the order in which CamOpsToFile writes them.
            ++TOpList.CamCnt;
            ++r.Read.Count;
        }
    }
}

void WriteDump(const std::string& name, const std::string& text) {
    const fs::path folder = fs::path(Glob.ProgramDir) / DumpFolder;
    std::error_code ec;
    // The error code keeps create_directories from throwing. Its value is not looked at; the write
    // that follows reports its own failure to the log.
    fs::create_directories(folder, ec);
    const WriteResult r = WriteFileViaTemp(folder / name, text, Glob.ProgramDir);
    if (!r) {
        LogAdd("Err:FAILED debug dump (" + name + "): " + r.Message);
    }
}

std::string LinkText(const TLinkList& list, int count) {
    std::string s;
    // The stored count is limited to the size of the link list before it is used as an index. Each
    // address is followed by a comma, the last one too, and a count of 0 gives an empty text.
    const int used = std::clamp<int>(count, 0, static_cast<int>(list.size()));
    for (int i = 0; i < used; ++i) {
        s += AdrText(list[static_cast<std::size_t>(i)]) + ",";
    }
    return s;
}

void AddOpLinks(std::string& out, const TCamOp& op) {
    AddLine(out, "OpPars=" + LinkText(op.Parents, op.ParCnt));
    AddLine(out, "OpChils=" + LinkText(op.Childs, op.ChilCnt));
}

std::string IntText(int v) {
    return std::to_string(v);
}

} // namespace

void CamOpsToFile(std::string& out, const std::string& fileName) {
    LogAdd("Sys:Save Ops Start (" + fileName + ")");
    AddLine(out, SectionKey);
    const int count = std::clamp(TOpList.CamCnt, 0, CamOpCapacity);
    for (int k = 0; k < count; ++k) {
        const TCamOp& op = TOpList.Cam[k];
        const std::string in = KeyIndent;
        AddLine(out, in + "OpName=" + op.Name);
        AddLine(out, in + "OpStatus=" + IntText(op.Status));
        AddLine(out, in + "OpMID=" + IntText(op.MasterOp));
        AddLine(out, in + "OpType=" + IntText(op.OpType));
        AddLine(out, in + "OpLa1=" + IntText(op.La1));
        AddLine(out, in + "OpLa2=" + IntText(op.La2));
        AddLine(out, in + "OpPar=" + OpParText(op));
    }
    AddLine(out, SectionEnd);
    LogAdd("Sys:Save Ops End");
}

TCamOpsRead FileToCamOps(TKeyLines& lines, const std::string& fileName) {
    LogAdd("Sys:Load Ops Start (" + fileName + ")");
    TOpReader r;
    // A count outside the array is pulled back into range and stored, because StartRecord uses
    // CamCnt as an index and First as the base of the shift must match it.
    r.Read.First = std::clamp(TOpList.CamCnt, 0, CamOpCapacity);
    TOpList.CamCnt = r.Read.First;
    bool found = false;
    // The search starts at the current position of lines. Without a section it uses up the
    // remaining lines, and the result has Count 0.
    while (!found && !lines.AtEnd()) {
        lines.ReadLine();
        found = lines.Key == SectionKey;
    }
    bool stop = false;
    while (found && !stop && !lines.AtEnd()) {
        lines.ReadLine();
        if (lines.Key == SectionEnd) {
            break;
        }
        // Keys are compared in upper case although CamOpsToFile writes "OpName", so the match
        // relies on TKeyLines delivering Key in upper case. The test of EqualPos makes sure that
        // there is a "=" for StartRecord to cut behind.
        if (lines.Key == "OPNAME" && lines.EqualPos > 0) {
            StartRecord(r, lines);
        } else if (r.Op != nullptr && !r.Counted) {
            ReadRecordLine(r, lines, stop);
        }
    }
    // Waits for the end of reading because Count must be final: a sub-operation may name a main
    // operation that comes later in the file.
    MoveMasterNumbers(r.Read);
    if (Glob.AutoLayNum) {
        TOpList.LastLa = MaxOpLayer();
    }
    LogAdd("Sys:Load Ops End");
    return r.Read;
}

void DumpCamOps() {
    std::string out;
    // The count goes out as stored, while the loop uses the limited one, so a count outside the
    // list's bounds can be seen in the dump.
    AddLine(out, "OpCount=" + IntText(TOpList.CamCnt));
    AddLine(out, "");
    const int count = std::clamp(TOpList.CamCnt, 0, CamOpCapacity);
    for (int k = 0; k < count; ++k) {
        const TCamOp& op = TOpList.Cam[k];
        std::string c3d;
        BoolToLowerText(op.Corner3D, c3d);
        AddLine(out, "OpName=" + op.Name);
        AddLine(out, "OpNum=" + IntText(k));
        AddLine(out, "OpMaster=" + IntText(op.MasterOp));
        AddLine(out, "OpStatus=" + IntText(op.Status));
        AddLine(out, "OpDepth=" + ValueText(TFieldForm::Time, op.Depth));
        AddLine(out, "OpType=" + IntText(op.OpType));
        AddLine(out, "OpLa1=" + IntText(op.La1));
        AddLine(out, "OpLa2=" + IntText(op.La2));
        AddLine(out, "C3D=" + c3d);
        AddLine(out, "C3DAngle=" + ValueText(TFieldForm::Time, op.Corner3DUhel));
        AddOpLinks(out, op);
        AddLine(out, "--");
    }
    WriteDump("CamOpDump.txt", Utf8ToAnsi(out));
}

void DumpUndoOps() {
    std::string out;
    // Goes from the current undo index down to slot 0. A negative index skips the loop, and the
    // dump is then written with no slots in it.
    for (int s = std::min(TMainVars.UndoIndex, UndoSlotCount - 1); s >= 0; --s) {
        const UndoRec& slot = UndoTab[static_cast<std::size_t>(s)];
        if (slot.Jmeno.empty()) {
            continue;
        }
        AddLine(out, "OpUndoIndex=" + IntText(s));
        AddLine(out, "UndoStart=" + AdrText(slot.StartUndo));
        AddLine(out, "UndoEnd=" + AdrText(slot.EndUndo));
        const int count = std::clamp(slot.Ops.CamCnt, 0, CamOpCapacity);
        for (int k = 0; k < count; ++k) {
            const TCamOp& op = slot.Ops.Cam[k];
            AddLine(out, "OpName=" + op.Name);
            AddLine(out, "OpStatus=" + IntText(op.Status));
            AddLine(out, "OpDepth=" + ValueText(TFieldForm::Time, op.Depth));
            AddLine(out, "OpType=" + IntText(op.OpType));
            AddLine(out, "OpLa1=" + IntText(op.La1));
            AddLine(out, "OpLa2=" + IntText(op.La2));
            AddOpLinks(out, op);
            AddLine(out, "--");
        }
    }
    WriteDump("UndoOpDump.txt", Utf8ToAnsi(out));
}

void DumpAdrList() {
    std::string out;
    const auto line = [](Adresa a) {
        return "Adr=" + AdrText(a) + " Typ=" + IntText(a->Kind) + " La=" + IntText(a->Layer);
    };
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        AddLine(out, line(a));
        // Descends one level: members of a group follow it indented, but a group inside a group
        // gets its own line without its members.
        if (a->Kind == ekGroup) {
            for (Adresa m = AsGroup(a)->First; m != nullptr; m = m->Next) {
                AddLine(out, KeyIndent + line(m));
            }
        }
    }
    WriteDump("AdrDump.txt", out);
}
