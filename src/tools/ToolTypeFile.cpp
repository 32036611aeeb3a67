/*
 * Loads and saves the tool type definitions as a text file of counts, sections and numbered
 * blocks. Field tables pair each key with a record member; the mill table serves both reading and
 * writing, so the two directions cannot drift apart. While loading, a count line sets the highest
 * index, a section line resizes the table in Glob to it, and a block fills the record with its
 * index, so the lines must come in that order. A fault ends the load early, and records filled
 * before it are not rolled back here. MillTypeMax is cut to the real table size after a load,
 * whether it succeeded or stopped at a fault.
 */
#include "tools/ToolTypeFile.h"

#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolData.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* TypeFileName = "TTypeDef.mtf";
constexpr const char* TypeFileHeader = "[Lumenarch tool type definition file]";
// The tool dialog applies a type by a byte index, so no more than 256 types can be used.
constexpr int MaxTypeIndex = 255;
constexpr const char* FieldIndent = "  ";

using F = TFieldForm;
using T = TToolType;

const std::vector<TFieldDef<T>>& MillTypeFields() {
    // The table is built once, on the first call, and shared by later ones. A lambda builds it
    // because the plunge entries are made in a loop, yet the finished table is to be const.
    static const std::vector<TFieldDef<T>> table = [] {
        std::vector<TFieldDef<T>> t = {
            {"TypeName", F::Text, &T::Name},
            {"JobID", F::IntPart, &T::JobID},
            {"GeoEnaDLow", F::Bool, &T::GeoEnaDSpodni},
            {"GeoEnaRadius", F::Bool, &T::GeoEnaR},
            {"GeoEnaAngle", F::Bool, &T::GeoEnaU},
            {"GeoEnaHeight", F::Bool, &T::GeoEnaV},
            {"GeoEnaDHi", F::Bool, &T::GeoEnaDHorni},
            {"GeoEnaEdgeLen", F::Bool, &T::GeoEnaBrit},
            {"GeoEnaEdgeCount", F::Bool, &T::GeoEnaPocetBritu},
            {"GeoValDlow", F::Real, &T::GeoValDSpodni},
            {"GeoValRadius", F::Real, &T::GeoValR},
            {"GeoValAngle", F::Real, &T::GeoValU},
            {"GeoValHeight", F::Real, &T::GeoValV},
            {"GeoValDHi", F::Real, &T::GeoValDHorni},
            {"GeoValEdgelen", F::Real, &T::GeoValBrit},
            {"GeoValEdgeCount", F::Real, &T::GeoValPocetBritu},
            {"TechEnaMaxSpPwr", F::Bool, &T::TechEnaMaxSpPw},
            {"TechEnaMaxSpRev", F::Bool, &T::TechEnaMaxSpRev},
            {"TechEnaN", F::Bool, &T::TechEnaN},
            {"TechEnaVc", F::Bool, &T::TechEnaVc},
            {"TechEnaFz", F::Bool, &T::TechEnaFz},
            {"TechEnaFn", F::Bool, &T::TechEnaFn},
            {"TechEnaVf", F::Bool, &T::TechEnaVf},
            {"TechEnaAp", F::Bool, &T::TechEnaAp},
            {"TechEnaAe", F::Bool, &T::TechEnaAe},
            {"TechValMaxSpPwr", F::Real, &T::TechValMaxSpPw},
            {"TechValMaxSpRev", F::Real, &T::TechValMaxSpRev, "   "},
            {"TechValN", F::Real, &T::TechValN},
            {"TechValVc", F::Real, &T::TechValVc},
            {"TechValFz", F::Real, &T::TechValFz},
            {"TechValFn", F::Real, &T::TechValFn},
            {"TechValVf", F::Real, &T::TechValVf},
            {"TechValAp", F::Real, &T::TechValAp},
            {"TechValAe", F::Real, &T::TechValAe},
        };
        // The file lists the plunge flags kind by kind, the record method by method.
        constexpr const char* kinds[PlungeKindCount] = {"Point",     "Open",    "Cont",
                                                        "PockRough", "PockFin", "Surf"};
        constexpr const char* methods[PlungeMethodCount] = {"Vert", "Tang", "Ramp", "Heli"};
        // The names must follow the index order of PlunEnaField: k=1 and m=2 give the key
        // PlunEnaOpenRamp for PlunEnaField[1][2]. Raising either count needs a further name above,
        // as a missing one would be a null pointer, which must not be appended to a string.
        for (int k = 0; k < PlungeKindCount; ++k) {
            for (int m = 0; m < PlungeMethodCount; ++m) {
                const auto ks = static_cast<std::size_t>(k);
                const auto ms = static_cast<std::size_t>(m);
                t.push_back({std::string("PlunEna") + kinds[ks] + methods[ms], F::Bool,
                             PlunEnaField[ks][ms]});
            }
        }
        return t;
    }();
    return table;
}

// The lathe blocks carry three values of the mill type with the same index; no reader uses them.
const std::vector<TFieldDef<T>>& LatheTypeFields() {
    static const std::vector<TFieldDef<T>> table = {
        {"TypeName", F::Text, &T::Name},
        {"JobID", F::IntPart, &T::JobID},
        {"GeoEnaRadius", F::Bool, &T::GeoEnaR},
    };
    return table;
}

std::string Name(const std::filesystem::path& file) {
    return file.string();
}

// A type count line: the highest index, 0..MaxTypeIndex.
bool ReadTypeCount(TKeyLines& lines, int& count) {
    int n = 0;
    const TNumRead r = ReadIntPart(lines.Value, n);
    // Text that is no number keeps the old count and the load goes on; a number outside the range
    // stops it. As the value is the highest index, 255 stands for 256 types, while 256 and -1 are
    // refused.
    if (r == TNumRead::NotNumber) {
        return true;
    }
    if (r == TNumRead::OutOfRange || n < 0 || n > MaxTypeIndex) {
        lines.Fault = "type count out of range (" + lines.Value + ")";
        return false;
    }
    count = n;
    return true;
}

bool ReadMillTypeBlock(TKeyLines& lines) {
    int i = 0;
    const TNumRead r = ReadIntPart(lines.Value, i);
    // With no readable index the block is not entered. Its lines then come one by one to
    // ReadTypeFileLine, which knows none of the field keys and passes over them.
    if (r == TNumRead::NotNumber) {
        return true;
    }
    // The limit is the present size of the table, not MillTypeMax, because a block can follow a
    // changed count line without a section line that resizes the table.
    if (r == TNumRead::OutOfRange || i < 0 ||
        static_cast<std::size_t>(i) >= Glob.MillToolType.size()) {
        lines.Fault = "type index out of range (" + lines.Value + ")";
        return false;
    }
    return ReadFieldBlock(lines, MillTypeFields(), Glob.MillToolType[static_cast<std::size_t>(i)],
                          "[ENDMTTYPE]", [] { return true; });
}

// One line outside the type blocks; the lathe blocks and unknown lines are passed over.
bool ReadTypeFileLine(TKeyLines& lines) {
    // Keys are compared in upper case although ToolTypeToFile writes them in mixed case, so this
    // counts on lines.Key arriving in upper case.
    const std::string& key = lines.Key;
    if (key == "MILLTYPESCOUNT") {
        return ReadTypeCount(lines, MillTypeMax);
    }
    if (key == "LATHETYPESCOUNT") {
        return ReadTypeCount(lines, LatheTypeMax);
    }
    if (key == "[MILLTYPESDEF]") {
        // The count is the highest index, hence the extra one: 12 gives 13 records. Records below
        // the new size keep their values, those beyond it are dropped, and added ones start as
        // default records.
        Glob.MillToolType.resize(static_cast<std::size_t>(MillTypeMax) + 1);
    } else if (key == "[LATHETYPESDEF]") {
        Glob.LatheToolType.resize(static_cast<std::size_t>(LatheTypeMax) + 1);
    } else if (key == "[MTTYPE]") {
        return ReadMillTypeBlock(lines);
    }
    return true;
}

// A count line can name more types than a file without "[MillTypesDef]" made.
int UsableMillTypeMax() {
    // With a count of 40 and 13 records the result is 12. An empty table gives -1, which makes the
    // writing loop run zero times.
    return std::min(MillTypeMax, static_cast<int>(Glob.MillToolType.size()) - 1);
}

constexpr const char* TypeContent = "tool types";

TToolFileRead TypeFileDamaged(const std::filesystem::path& file, const TKeyLines& lines) {
    // The load may have stopped between a count line and the resize, so the highest index is
    // brought back within the table before the fault is reported. The caller has to set
    // lines.Fault first.
    MillTypeMax = UsableMillTypeMax();
    return ToolFileDamaged(TypeContent, file, lines, ToolTypeKeptFile);
}

} // namespace

std::filesystem::path ToolTypeFileName() {
    return std::filesystem::path(Glob.ProgramDir) / TypeFileName;
}

TToolFileRead FileToToolType(const std::filesystem::path& JmFile) {
    TKeyLines lines;
    const TFileLoad load = LoadKeyLines(JmFile, lines);
    // A missing file returns before any count or table is changed, and it is not handled as
    // damage.
    if (load == TFileLoad::Missing) {
        LogAdd("Err:FAILED, load tool types, file not found (" + Name(JmFile) + ")");
        return TToolFileRead::Missing;
    }
    LogAdd("Sys:Load tool types (" + Name(JmFile) + ")");
    if (load == TFileLoad::Unreadable) {
        lines.Fault = "file not readable";
        return TypeFileDamaged(JmFile, lines);
    }
    lines.ReadLine(); // the header, whatever it says
    // The end line is still passed to ReadTypeFileLine, which ignores it, and then ends the loop.
    // Running out of lines ends it too, so the key is tested again afterwards: a file cut off
    // after its last complete block still counts as damaged.
    while (!lines.AtEnd() && lines.Key != "[ENDTOOLTYPEDEF]") {
        lines.ReadLine();
        if (!ReadTypeFileLine(lines)) {
            return TypeFileDamaged(JmFile, lines);
        }
    }
    if (lines.Key != "[ENDTOOLTYPEDEF]") {
        lines.Fault = "no end line [EndToolTypeDef]";
        return TypeFileDamaged(JmFile, lines);
    }
    // A file with a valid end line can still lack the section line that resizes the table, so the
    // limit is needed here as well.
    MillTypeMax = UsableMillTypeMax();
    ToolFileLoaded(JmFile, ToolTypeKeptFile);
    return TToolFileRead::Loaded;
}

bool ToolTypeToFile(const std::filesystem::path& JmFile) {
    // The limited value is used for both the count line and the loop, so the file names exactly
    // the blocks it holds; MillTypeMax itself stays unchanged.
    const int millMax = UsableMillTypeMax();
    std::string out;
    AddLine(out, TypeFileHeader);
    // Both counts have to stand before the sections, because the loader sizes each table when it
    // meets the section line.
    AddLine(out, "MillTypesCount=" + std::to_string(millMax));
    AddLine(out, "LatheTypesCount=" + std::to_string(LatheTypeMax));
    AddLine(out, "[MillTypesDef]");
    for (int i = 0; i <= millMax; ++i) {
        AddLine(out, "[MTType]=" + std::to_string(i));
        WriteFields(out, FieldIndent, MillTypeFields(),
                    Glob.MillToolType[static_cast<std::size_t>(i)]);
        AddLine(out, "[EndMTType]");
    }
    AddLine(out, "[EndMillTypesDef]");
    AddLine(out, "[LatheTypesDef]");
    // Lathe indices beyond the mill types get empty blocks, so the lathe count survives.
    const TToolType none;
    for (int i = 0; i <= LatheTypeMax; ++i) {
        // With millMax 5 and LatheTypeMax 7, blocks 0 to 5 take their values from the mill types
        // and blocks 6 and 7 from the default record.
        const TToolType& src = i <= millMax ? Glob.MillToolType[static_cast<std::size_t>(i)] : none;
        AddLine(out, "[LTType]=" + std::to_string(i));
        WriteFields(out, FieldIndent, LatheTypeFields(), src);
        AddLine(out, "[EndLTType]");
    }
    AddLine(out, "[EndLatheTypesDef]");
    AddLine(out, "[EndToolTypeDef]");
    return SaveToolFile(TypeContent, JmFile, out, ToolTypeKeptFile);
}

void LoadToolTypes() {
    // This has to run first, since loading only lays the file's values over what is already there,
    // and a missing file changes nothing. The result of the load is not used, so the program goes
    // on with the tables as they then stand.
    InitToolType();
    FileToToolType(ToolTypeFileName());
}
