/*
 * Converts plunge and output records to and from two text sections, PLUNGES and OUTS. Two tables,
 * PlungeFields and OutFields, define the fields, and FieldText and ReadField convert a single
 * field by its type, so writing and reading go through the same list. In the job form a line holds
 * the values of a record by position; in the library form a line holds one named field. The ToFile
 * functions build the text through the ToText functions and then write it, while the FileTo
 * functions load the lines and hand them to the LinesTo functions, which share ReadSection.
 */
#include "tools/ToolPlungeFile.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolData.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace {

constexpr std::string_view PlungesStart = "PLUNGES";
constexpr std::string_view PlungesEnd = "ENDPLUNGES";
constexpr std::string_view OutsStart = "OUTS";
constexpr std::string_view OutsEnd = "ENDOUTS";
// Column captions for a human reader, written once after the section start in both forms. Reading
// takes the field order from PlungeFields, not from this line.
constexpr std::string_view PlungeCaption =
    "obj,typ,Ftim,Fpct,FPB,RA,RL,RPB,SP,SR,SRPB,SDS,SL,TA,TR,TIN,TOU,TCN,TRPB";
constexpr std::string_view LibPlungePrefix = "Plunge";

// ---- The fields of a plunge record, in the order of both forms.

using TPlungeField =
    std::variant<std::uint8_t TToolPlunge::*, Extended TToolPlunge::*, bool TToolPlunge::*>;

// Key is used in the library form only; the job form identifies a field by its position in the
// table.
struct TPlungeDef {
    std::string_view Key;
    TPlungeField Field;
};

// The order is part of the job form: moving or inserting an entry would shift the values of
// drawings already saved. Renaming a key does the same harm to library files, whose lines are
// matched by name.
const TPlungeDef PlungeFields[] = {
    {"Method", &TToolPlunge::Method},
    {"FeedTime", &TToolPlunge::FeedTime},
    {"FeedPct", &TToolPlunge::FeedPct},
    {"FeedPercent", &TToolPlunge::FeedPercent},
    {"RampAngle", &TToolPlunge::RampAngle},
    {"RampLength", &TToolPlunge::RampLength},
    {"RampPercent", &TToolPlunge::RampPercent},
    {"SpiralPitch", &TToolPlunge::SpiralPitch},
    {"SpiralAngle", &TToolPlunge::SpiralAngle},
    {"SpiralRad", &TToolPlunge::SpiralRad},
    {"SpiralRadPercent", &TToolPlunge::SpiralRadPercent},
    {"SpiralDownStep", &TToolPlunge::SpiralDownStep},
    {"SpiralLeft", &TToolPlunge::SpiralLeft},
    {"TangAngle", &TToolPlunge::TangAngle},
    {"TangRad", &TToolPlunge::TangRad},
    {"TangEntry", &TToolPlunge::TangEntry},
    {"TangExit", &TToolPlunge::TangExit},
    {"TangCenter", &TToolPlunge::TangCenter},
    {"TangRadPercent", &TToolPlunge::TangRadPercent},
};

// std::visit calls the overload for the member pointer type held in the variant. A new field type
// therefore needs an overload here and in ReadField, or the code does not compile.
std::string FieldText(const TToolPlunge& p, const TPlungeField& field) {
    struct {
        const TToolPlunge& P;
        std::string operator()(std::uint8_t TToolPlunge::*f) const { return std::to_string(P.*f); }
        std::string operator()(Extended TToolPlunge::*f) const { return TrimNumber(P.*f); }
        std::string operator()(bool TToolPlunge::*f) const { return Flag01(P.*f); }
    } text{p};
    return std::visit(text, field);
}

// The counterpart of FieldText: the type of the field, not the look of the text, decides how v is
// parsed.
void ReadField(TToolPlunge& p, const TPlungeField& field, std::string_view v) {
    struct {
        TToolPlunge& P;
        std::string_view V;
        void operator()(std::uint8_t TToolPlunge::*f) const { NumberByteIntPart(V, P.*f); }
        void operator()(Extended TToolPlunge::*f) const { SectionNumber(V, P.*f); }
        void operator()(bool TToolPlunge::*f) const { PlainFlag(V, P.*f); }
    } read{p, v};
    std::visit(read, field);
}

// ---- The fields of an output record.

using TOutField = std::variant<bool TToolOutputs::*, Extended TToolOutputs::*,
                               TChlaz TToolOutputs::*, int TToolOutputs::*>;

struct TOutDef {
    std::string_view Key;
    TOutField Field;
};

// As with PlungeFields, the order fixes the job line and the keys fix the library lines. The first
// job value is LaserUse and the eighth, OfukTime, is the last.
const TOutDef OutFields[] = {
    {"LaserUse", &TToolOutputs::LaserUse},         {"LaserTime", &TToolOutputs::LaserTime},
    {"CoolantType", &TToolOutputs::CoolantType},   {"CoolantTime", &TToolOutputs::CoolantTime},
    {"CoolantRapid", &TToolOutputs::CoolantRapid}, {"OfukUse", &TToolOutputs::OfukUse},
    {"OfukCount", &TToolOutputs::OfukCount},       {"OfukTime", &TToolOutputs::OfukTime},
};

std::string FieldText(const TToolOutputs& o, const TOutField& field) {
    struct {
        const TToolOutputs& O;
        std::string operator()(bool TToolOutputs::*f) const { return Flag01(O.*f); }
        std::string operator()(Extended TToolOutputs::*f) const { return TrimNumber(O.*f); }
        std::string operator()(TChlaz TToolOutputs::*f) const {
            return std::to_string(static_cast<int>(O.*f));
        }
        std::string operator()(int TToolOutputs::*f) const { return std::to_string(O.*f); }
    } text{o};
    return std::visit(text, field);
}

void ReadField(TToolOutputs& o, const TOutField& field, std::string_view v) {
    struct {
        TToolOutputs& O;
        std::string_view V;
        void operator()(bool TToolOutputs::*f) const { PlainFlag(V, O.*f); }
        void operator()(Extended TToolOutputs::*f) const { SectionNumber(V, O.*f); }
        // The coolant is stored as its number, so 2 gives Mlha. The number goes through an int and
        // a range check because a cast of, say, 7 would put a value outside TChlaz into the
        // record; such a number leaves the field unchanged.
        void operator()(TChlaz TToolOutputs::*f) const {
            int n = 0;
            if (NumberIntPart(V, n) && n >= 0 && n < ChlazCount) {
                O.*f = static_cast<TChlaz>(n);
            }
        }
        void operator()(int TToolOutputs::*f) const { NumberIntPart(V, O.*f); }
    } read{o, v};
    std::visit(read, field);
}

// ---- Both sections

std::string LogArgs(const std::string& FileName, int LibIndex, int LibMatIndex) {
    return "(" + FileName + ", Tnum:" + std::to_string(LibIndex) +
           ", Mnum:" + std::to_string(LibMatIndex) + ")";
}

// Calls write for material LibMatIndex of library tool LibIndex, or for all its materials.
template <typename Write>
void ForLibMaterials(int LibIndex, int LibMatIndex, Write write) {
    // An unknown tool or material writes nothing, and the caller still closes its section, which
    // is then empty but complete.
    const TToolLib* lib = LibCopyTool(LibIndex);
    if (lib == nullptr) {
        return;
    }
    if (LibMatIndex == -1) {
        for (const TMaterial& m : lib->Material) {
            write(m);
        }
    } else if (const TMaterial* m = LibCopyMaterial(LibIndex, LibMatIndex)) {
        write(*m);
    }
}

// A layer has six lines with the same key, so the object kind has to lead the value: layer 3, kind
// 2 (pkCont) and method 1 (pmTang) begin as "T3=2,1,". The nineteen fields follow the kind, which
// makes twenty values.
void WritePlungeJobLine(std::string& out, int n, int k, const TToolPlunge& p) {
    std::string line = "  T" + std::to_string(n) + "=" + std::to_string(k);
    for (const TPlungeDef& def : PlungeFields) {
        line += ',';
        line += FieldText(p, def.Field);
    }
    AddSectionLine(out, line);
}

void WritePlungeLibCopyMaterial(std::string& out, const TMaterial& m) {
    for (int k = 0; k < PlungeKindCount; ++k) {
        // Kind and field name are joined without a separator, as in "Plunge2RampAngle";
        // ReadPlungeLibKey splits them again by taking one digit.
        const std::string prefix = "  " + std::string(LibPlungePrefix) + std::to_string(k);
        for (const TPlungeDef& def : PlungeFields) {
            AddSectionLine(out, prefix + std::string(def.Key) + "=" +
                                    FieldText(m.Zapich[static_cast<std::size_t>(k)], def.Field));
        }
    }
}

// Stores the fields one by one as they are scanned, so a line that ends early keeps what was read
// so far and leaves the later fields at their old values.
void ReadPlungeJobLine(TMaterial& m, const std::string& value) {
    TFieldScanner f(value);
    std::string_view v;
    int kind = 0;
    // The kind comes from the file and indexes Zapich, so a line without a number in 0..5 is
    // dropped before anything is stored.
    if (!f.Next(v) || !NumberIntPart(v, kind) || kind < 0 || kind >= PlungeKindCount) {
        return;
    }
    TToolPlunge& p = m.Zapich[static_cast<std::size_t>(kind)];
    constexpr std::size_t count = std::size(PlungeFields);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (!f.Next(v)) {
            return;
        }
        ReadField(p, PlungeFields[i].Field, v);
    }
    // The last field has no comma after it, so it is taken with Last and the loop above stops one
    // entry earlier.
    ReadField(p, PlungeFields[count - 1].Field, f.Last());
}

// Splits a key into prefix, kind and field name: "Plunge2RampAngle" leaves "2RampAngle" after the
// prefix, then kind 2 and "RampAngle". Keys that do not fit, or name an unknown field, are
// ignored.
void ReadPlungeLibKey(TMaterial& m, const std::string& key, const std::string& value) {
    std::string_view s = key;
    if (s.substr(0, LibPlungePrefix.size()) != LibPlungePrefix) {
        return;
    }
    s.remove_prefix(LibPlungePrefix.size());
    // Accepts the digits 0 to 5. The kind is a single character, so this test and the removal of
    // one character below hold only while PlungeKindCount is at most 10.
    if (s.empty() || s.front() < '0' || s.front() >= '0' + PlungeKindCount) {
        return;
    }
    TToolPlunge& p = m.Zapich[static_cast<std::size_t>(s.front() - '0')];
    s.remove_prefix(1);
    for (const TPlungeDef& def : PlungeFields) {
        // The whole remainder has to match, which keeps keys with a common beginning such as
        // FeedPct and FeedPercent apart.
        if (s == def.Key) {
            ReadField(p, def.Field, value);
            return;
        }
    }
}

void WriteOutsJobLine(std::string& out, int n, const TToolOutputs& o) {
    std::string line = "  T" + std::to_string(n) + "=";
    bool first = true;
    for (const TOutDef& def : OutFields) {
        // No kind leads this line as it does in a plunge line, so the comma before the first field
        // must be left out; otherwise all values would shift by one position.
        if (!first) {
            line += ',';
        }
        first = false;
        line += FieldText(o, def.Field);
    }
    AddSectionLine(out, line);
}

void WriteOutsLibCopyMaterial(std::string& out, const TMaterial& m) {
    // MatName and EndMat frame the fields of one material, which separates the blocks when all
    // materials are written. Neither is a key of OutFields, so ReadOutsLibKey passes over them.
    AddSectionLine(out, "MatName=" + m.Jmeno);
    for (const TOutDef& def : OutFields) {
        AddSectionLine(out, "  " + std::string(def.Key) + "=" + FieldText(m.Vystup, def.Field));
    }
    AddSectionLine(out, "EndMat");
}

// Same scheme as ReadPlungeJobLine but without a leading kind: seven fields through Next, the
// eighth through Last. A short line leaves the remaining fields unchanged.
void ReadOutsJobLine(TToolOutputs& o, const std::string& value) {
    TFieldScanner f(value);
    std::string_view v;
    constexpr std::size_t count = std::size(OutFields);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (!f.Next(v)) {
            return;
        }
        ReadField(o, OutFields[i].Field, v);
    }
    ReadField(o, OutFields[count - 1].Field, f.Last());
}

void ReadOutsLibKey(TToolOutputs& o, const std::string& key, const std::string& value) {
    for (const TOutDef& def : OutFields) {
        if (key == def.Key) {
            ReadField(o, def.Field, value);
            return;
        }
    }
}

// Reads the first section between start and end: job-form lines "T" + n into the table chosen
// by TmpCopy when LibIndex is -1, else the library-form keys into the library material.
template <typename JobLine, typename LibKey>
void ReadSection(const TFileLines& Lines, std::string_view start, std::string_view end,
                 bool TmpCopy, int LibIndex, int LibMatIndex, JobLine jobLine, LibKey libKey) {
    TSectionReader r(Lines);
    if (!r.FindSection(start)) {
        return;
    }
    TToolArr& tools = ToolTable(TmpCopy);
    // Null in the job form, and also when the library material does not exist; LibIndex, not this
    // pointer, tells the two cases apart below.
    TMaterial* lib = LibIndex == -1 ? nullptr : LibCopyMaterial(LibIndex, LibMatIndex);
    // Normally left at the end marker; a section without one is read to the end of the lines.
    while (!r.AtEnd()) {
        r.ReadSectionLine();
        if (r.Key == end) {
            return;
        }
        // In library mode a line never falls through to the job form. If the material was not
        // found, its lines are read and dropped, and the layer table stays untouched.
        if (LibIndex != -1) {
            if (lib != nullptr) {
                libKey(*lib, r.Key, r.Value);
            }
            continue;
        }
        int n = 0;
        std::string_view suffix;
        // Only a bare layer key counts, so a key with something after the number is skipped.
        // ToolLayerKey has to deliver n within 1..64, because the table merely asserts its index.
        if (ToolLayerKey(r.Key, n, suffix) && suffix.empty()) {
            jobLine(tools[n].Material, r.Value);
        }
    }
}

} // namespace

// Appends to Out, so several sections can be collected in one string. FileName is used for the log
// line only.
void ToolPlungesToText(std::string& Out, const std::string& FileName, bool TmpCopy, int LibIndex,
                       int LibMatIndex) {
    LogAdd("Sys:Save Tool plunges Start " + LogArgs(FileName, LibIndex, LibMatIndex));
    AddSectionLine(Out, PlungesStart);
    AddSectionLine(Out, PlungeCaption);
    if (LibIndex == -1) {
        const TToolArr& tools = ToolTable(TmpCopy);
        for (int n = 1; n <= ToolLayerCount; ++n) {
            // Kinds run inside layers, so the six lines of a layer stand together; 64 layers give
            // 384 lines.
            for (int k = 0; k < PlungeKindCount; ++k) {
                WritePlungeJobLine(Out, n, k,
                                   tools[n].Material.Zapich[static_cast<std::size_t>(k)]);
            }
        }
    } else {
        ForLibMaterials(LibIndex, LibMatIndex,
                        [&Out](const TMaterial& m) { WritePlungeLibCopyMaterial(Out, m); });
    }
    AddSectionLine(Out, PlungesEnd);
    LogAdd("Sys:Save Tool plunges End");
}

void ToolOutsToText(std::string& Out, const std::string& FileName, bool TmpCopy, int LibIndex,
                    int LibMatIndex) {
    LogAdd("Sys:Save Tool outs Start " + LogArgs(FileName, LibIndex, LibMatIndex));
    AddSectionLine(Out, OutsStart);
    if (LibIndex == -1) {
        const TToolArr& tools = ToolTable(TmpCopy);
        // One line per layer, since a tool has a single output record, against six for the
        // plunges.
        for (int n = 1; n <= ToolLayerCount; ++n) {
            WriteOutsJobLine(Out, n, tools[n].Material.Vystup);
        }
    } else {
        ForLibMaterials(LibIndex, LibMatIndex,
                        [&Out](const TMaterial& m) { WriteOutsLibCopyMaterial(Out, m); });
    }
    AddSectionLine(Out, OutsEnd);
    LogAdd("Sys:Save Tool outs End");
}

bool ToolPlungesToFile(const std::string& FileName, bool TmpCopy, bool Append, int LibIndex,
                       int LibMatIndex) {
    std::string text;
    ToolPlungesToText(text, FileName, TmpCopy, LibIndex, LibMatIndex);
    // The section is complete in memory before the file is touched, and the result of this one
    // write is what the caller gets.
    return WriteSectionFile(FileName, text, Append);
}

bool ToolOutsToFile(const std::string& FileName, bool TmpCopy, bool Append, int LibIndex,
                    int LibMatIndex) {
    std::string text;
    ToolOutsToText(text, FileName, TmpCopy, LibIndex, LibMatIndex);
    return WriteSectionFile(FileName, text, Append);
}

void LinesToToolPlunges(const TFileLines& Lines, const std::string& FileName, bool TmpCopy,
                        int LibIndex, int LibMatIndex) {
    LogAdd("Sys:Load Tool plunges Start (" + FileName + ")");
    ReadSection(Lines, PlungesStart, PlungesEnd, TmpCopy, LibIndex, LibMatIndex, ReadPlungeJobLine,
                ReadPlungeLibKey);
    LogAdd("Sys:Load Tool plunges End");
}

void LinesToToolOuts(const TFileLines& Lines, const std::string& FileName, bool TmpCopy,
                     int LibIndex, int LibMatIndex) {
    LogAdd("Sys:Load Tool outs Start (" + FileName + ")");
    // The lambdas narrow the material to its Vystup, so that ReadSection can pass a TMaterial for
    // both sections.
    ReadSection(
        Lines, OutsStart, OutsEnd, TmpCopy, LibIndex, LibMatIndex,
        [](TMaterial& m, const std::string& value) { ReadOutsJobLine(m.Vystup, value); },
        [](TMaterial& m, const std::string& key, const std::string& value) {
            ReadOutsLibKey(m.Vystup, key, value);
        });
    LogAdd("Sys:Load Tool outs End");
}

void FileToToolPlunges(const std::string& FileName, bool TmpCopy, int LibIndex, int LibMatIndex) {
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        // Start and End are logged here only on failure, because LinesToToolPlunges logs its own
        // pair. The log shows one pair either way, and a file that fails to load leaves the
        // records as they were.
        LogAdd("Sys:Load Tool plunges Start (" + FileName + ")");
        LogAdd("Err:FAILED Load tool plunges, file not found");
        LogAdd("Sys:Load Tool plunges End");
        return;
    }
    LinesToToolPlunges(lines, FileName, TmpCopy, LibIndex, LibMatIndex);
}

void FileToToolOuts(const std::string& FileName, bool TmpCopy, int LibIndex, int LibMatIndex) {
    TFileLines lines;
    // Handled as in FileToToolPlunges: the caller gets no result, so a failed load shows only in
    // the log.
    if (!LoadFileLines(FileName, lines)) {
        LogAdd("Sys:Load Tool outs Start (" + FileName + ")");
        LogAdd("Err:FAILED Load tool outs, file not found");
        LogAdd("Sys:Load Tool outs End");
        return;
    }
    LinesToToolOuts(lines, FileName, TmpCopy, LibIndex, LibMatIndex);
}
