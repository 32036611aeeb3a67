/*
 * Reads and writes the library of materials and tools as one text file: a header, the material
 * block, then the tool block. Field tables shared by both directions say which keys belong to
 * which record. The writer puts each count and index line before the data it governs, because
 * TLibReader sizes its lists from the counts and picks the entry to fill from the indices. Reading
 * goes straight into Glob, and any fault ends it; the file is then marked as kept, and saving
 * refuses to write over it until ReleaseDamagedToolLib is called.
 */
#include "tools/ToolLibFile.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "tools/ToolData.h"

#include <string>
#include <type_traits>

namespace {

constexpr const char* LibFileName = "ToolLib.mlf";
constexpr const char* LibFileHeader = "[Lumenarch tool material library file]";
constexpr int MsgLibDamaged = 88;
// Counts read from the file size the lists before their records are read. A library beyond
// these is not a user's library but a damaged count; refusing it keeps the load from
// exhausting memory (a library tool with its pass table takes some 18 kB, a material 1.6 kB).
constexpr int MaxLibTools = 1000;
constexpr int MaxLibMaterials = 256;
// The first "=" of a line must stand within its first 255 characters.
constexpr std::size_t MaxEqualPos = 255;

// Indentation is for people reading the file; the line reader trims keys, so it carries no
// meaning.
constexpr const char* MarkIndent = "  ";
constexpr const char* FieldIndent = "    ";

using F = TFieldForm;

// The table is built once, on the first call. Its order is the order of the written lines, while
// reading finds a field by its key, so lines may come in any order within their block.
const std::vector<TFieldDef<TToolTech>>& TechFields() {
    using T = TToolTech;
    static const std::vector<TFieldDef<T>> table = {
        {"MaxSPw", F::Int, &T::MaxPwr},
        {"MaxRpm", F::Int, &T::MaxN},
        {"Rpm", F::Int, &T::N},
        {"Vc", F::Real, &T::Vc},
        // The feed follows from the other values; the library dialog recalculates it.
        {"Vf", F::WriteOnlyReal, &T::Vf},
        {"Fz", F::Real, &T::Fz},
        {"Fn", F::Real, &T::Fn},
        {"Ae", F::Real, &T::Ae},
        {"Ap", F::Real, &T::Ap},
        {"Method", F::Byte, &T::Method},
        {"AePct", F::Bool, &T::AePercent},
        {"ApPct", F::Bool, &T::ApPercent},
    };
    return table;
}

// LaserTime is rounded to a whole number when read, unlike the other two times, which come back as
// typed.
const std::vector<TFieldDef<TToolOutputs>>& OutsFields() {
    using T = TToolOutputs;
    static const std::vector<TFieldDef<T>> table = {
        {"LaserUse", F::Bool, &T::LaserUse},          {"LaserTime", F::RoundedTime, &T::LaserTime},
        {"CoolantType", F::Coolant, &T::CoolantType}, {"CoolantTime", F::Time, &T::CoolantTime},
        {"CoolantRapid", F::Bool, &T::CoolantRapid},  {"AirBlowUse", F::Bool, &T::OfukUse},
        {"AirBlowCount", F::Int, &T::OfukCount},      {"AirBlowTime", F::Time, &T::OfukTime},
    };
    return table;
}

const std::vector<TFieldDef<TToolPlunge>>& PlungeFields() {
    using T = TToolPlunge;
    static const std::vector<TFieldDef<T>> table = {
        {"PMethod", F::Byte, &T::Method},
        {"PFTime", F::Real, &T::FeedTime},
        {"PFPct", F::Real, &T::FeedPct},
        {"PFeedPct", F::Bool, &T::FeedPercent},
        {"PRampA", F::Real, &T::RampAngle},
        {"PRampLen", F::Real, &T::RampLength},
        {"PRampPct", F::Bool, &T::RampPercent},
        {"PSPitch", F::Real, &T::SpiralPitch},
        {"PSRad", F::Real, &T::SpiralRad},
        {"PSRadPct", F::Bool, &T::SpiralRadPercent},
        {"PSDStep", F::Bool, &T::SpiralDownStep},
        // The library page and a saved tool hold these too; without them a contour helix came
        // back at angle 0 after a restart.
        {"PSAngle", F::Real, &T::SpiralAngle},
        {"PSLeft", F::Bool, &T::SpiralLeft},
        {"PTanA", F::Real, &T::TangAngle},
        {"PTanRad", F::Real, &T::TangRad},
        {"PTanEntry", F::Bool, &T::TangEntry},
        {"PTanExit", F::Bool, &T::TangExit},
        {"PTanCen", F::Bool, &T::TangCenter},
        {"PTanRadPct", F::Bool, &T::TangRadPercent},
    };
    return table;
}

// The reader also uses these keys through HasKey to recognise a material's own lines outside the
// nested blocks.
const std::vector<TFieldDef<TMaterial>>& MaterialFields() {
    using T = TMaterial;
    static const std::vector<TFieldDef<T>> table = {
        {"MatName", F::Text, &T::Jmeno},
        {"MID", F::Int, &T::MID},
        {"TID", F::Int, &T::TID},
    };
    return table;
}

// MatCount stands in the same block of the file but is missing here, because it sets the length of
// the material list rather than a field; the writer and ToolDefBlock handle it themselves.
const std::vector<TFieldDef<TTool>>& ToolDefFields() {
    using T = TTool;
    static const std::vector<TFieldDef<T>> table = {
        {"TID", F::Int, &T::TID},
        {"ToolName", F::Text, &T::JmNastroje},
        {"ToolMat", F::Text, &T::MatNastroje},
        {"ToolType", F::Int, &T::ToolType},
        {"TNum", F::Int, &T::Tnum},
        {"DNum", F::Int, &T::Dnum},
        {"LoDia", F::Real, &T::SpodniPrumer},
        {"HiDia", F::Real, &T::HorniPrumer},
        {"EdgeRad", F::Real, &T::Radius},
        {"EdgeAng", F::Real, &T::UhelSpicky},
        {"EdgeLen", F::Real, &T::DelkaBritu},
        {"EdgeConeHeight", F::Real, &T::VyskaKuzele},
        {"EdgeCount", F::Int, &T::PocetBritu},
    };
    return table;
}

// A negative index would turn into a huge one, so callers test the range first.
std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// ---- writer

void WriteTech(std::string& out, const TToolTech& t) {
    AddLine(out, std::string(MarkIndent) + "[Tech]");
    WriteFields(out, FieldIndent, TechFields(), t);
    AddLine(out, std::string(MarkIndent) + "[EndTech]");
}

void WriteOuts(std::string& out, const TToolOutputs& o) {
    AddLine(out, std::string(MarkIndent) + "[Outs]");
    WriteFields(out, FieldIndent, OutsFields(), o);
    AddLine(out, std::string(MarkIndent) + "[EndOuts]");
}

// Each block carries its index, and the reader stores it by that number rather than by its place
// in the file.
void WritePlunges(std::string& out, const TPlungeObjects& z) {
    for (int k = 0; k < PlungeKindCount; ++k) {
        AddLine(out, std::string(MarkIndent) + "[PlungeDef]=" + std::to_string(k));
        WriteFields(out, FieldIndent, PlungeFields(), z[At(k)]);
        AddLine(out, std::string(MarkIndent) + "[EndPlungeDef]");
    }
}

// The count must come first: an index line is accepted only when its entry already exists in the
// list.
void WriteLibMaterials(std::string& out) {
    AddLine(out, "[MatLib]=" + std::to_string(Glob.Material.size()));
    for (std::size_t i = 0; i < Glob.Material.size(); ++i) {
        const TMaterial& m = Glob.Material[i];
        AddLine(out, "[MatDef]=" + std::to_string(i));
        WriteFields(out, MarkIndent, MaterialFields(), m);
        WriteTech(out, m.Tech);
        WriteOuts(out, m.Vystup);
        WritePlunges(out, m.Zapich);
        AddLine(out, "[EndMatDef]");
    }
    AddLine(out, "[EndMatLib]");
}

// A tool's materials close their block before the plunge blocks, the library's after them.
void WriteToolMaterials(std::string& out, const std::vector<TMaterial>& list) {
    // The order matters to the reader: ToolMaterialBlock does not know plunge lines and would pass
    // them over, so they must follow [EndMatDef], where ToolLine picks them up with the material
    // index still set.
    for (std::size_t j = 0; j < list.size(); ++j) {
        const TMaterial& m = list[j];
        AddLine(out, std::string(MarkIndent) + "[MatDef]=" + std::to_string(j));
        WriteFields(out, FieldIndent, MaterialFields(), m);
        WriteTech(out, m.Tech);
        WriteOuts(out, m.Vystup);
        AddLine(out, std::string(MarkIndent) + "[EndMatDef]");
        WritePlunges(out, m.Zapich);
    }
}

void WriteLibTools(std::string& out) {
    AddLine(out, "[ToolLib]=" + std::to_string(Glob.ToolLib.size()));
    for (std::size_t i = 0; i < Glob.ToolLib.size(); ++i) {
        const TToolLib& lib = Glob.ToolLib[i];
        AddLine(out, "[LibRecord]=" + std::to_string(i));
        AddLine(out, std::string(MarkIndent) + "[ToolDef]");
        WriteFields(out, FieldIndent, ToolDefFields(), lib.Tool);
        // Has to precede the materials, since the reader makes room for them from this line.
        AddLine(out, std::string(FieldIndent) + "MatCount=" + std::to_string(lib.Material.size()));
        AddLine(out, std::string(MarkIndent) + "[EndToolDef]");
        WriteToolMaterials(out, lib.Material);
        AddLine(out, "[EndLibRecord]");
    }
    AddLine(out, "[EndToolLib]");
}

// ---- reader

// The reader's state: its lines, the current tool, material and plunge indices, and whether a
// stop is a damaged structure (the indices of a block were never set) or a range fault.
class TLibReader {
public:
    explicit TLibReader(TKeyLines& lines) : L(lines) {}

    // Stops right after the end line, so that ReadTools goes on with the line that follows. Call
    // it first: both share the position in the lines.
    bool ReadMaterials() {
        while (!L.AtEnd() && L.Key != "[ENDMATLIB]") {
            if (!Next() || !MaterialLine()) {
                return false;
            }
        }
        // The end line may also be the last line of the file, so the key is tested again instead
        // of taking the end of the lines as a fault.
        return L.Key == "[ENDMATLIB]" || Fail("no end line [EndMatLib]");
    }

    bool ReadTools() {
        while (!L.AtEnd() && L.Key != "[ENDTOOLLIB]") {
            if (!Next() || !ToolLine()) {
                return false;
            }
        }
        return L.Key == "[ENDTOOLLIB]" || Fail("no end line [EndToolLib]");
    }

private:
    // Returns false in every case, so a check can be written as "condition || Fail(reason)".
    bool Fail(const std::string& reason) {
        L.Fault = reason;
        return false;
    }

    // A line without "=" has position 0 and passes. An "=" at position 255 is still accepted; one
    // at 256 stops the reading.
    bool CheckLine() { return L.EqualPos <= MaxEqualPos || Fail("\"=\" after character 255"); }

    bool Next() {
        L.ReadLine();
        return CheckLine();
    }

    // Hands the line check on, so lines inside a block obey the same limit as those outside. When
    // the lines run out before endKey this still returns true; the missing end line of the whole
    // library then reports the fault.
    template <typename Rec>
    bool ReadBlock(const std::vector<TFieldDef<Rec>>& table, Rec& rec, std::string_view endKey) {
        return ReadFieldBlock(L, table, rec, endKey, [this] { return CheckLine(); });
    }

    // A count line: the new length of the list, 0..limit. New library tools get unused passes.
    template <typename Item>
    bool ReadCount(std::vector<Item>& list, int limit, const char* what) {
        // A value that is no number leaves the list as it is. The limit is checked before the
        // resize, so a count of 257 materials is refused before any memory is taken. Entries
        // already in the list keep their contents, and those beyond a smaller count are dropped.
        int n = 0;
        const TNumRead r = ReadRoundedInt(L.Value, n);
        if (r == TNumRead::NotNumber) {
            return true;
        }
        if (r == TNumRead::OutOfRange || n < 0 || n > limit) {
            return Fail(std::string(what) + " out of range (" + L.Value + ")");
        }
        const std::size_t old = list.size();
        list.resize(At(n));
        if constexpr (std::is_same_v<Item, TToolLib>) {
            for (std::size_t i = old; i < list.size(); ++i) {
                ClearPasses(list[i].Tool.Pruchod);
            }
        }
        return true;
    }

    // An index line; a value that is no number leaves the index as it was and the line is
    // passed over.
    TNumRead ReadIndex(int& index) {
        // Callers go on only for Ok. For NotNumber they return true, which skips the line, and for
        // OutOfRange false, with the fault already set here.
        int n = 0;
        const TNumRead r = ReadRoundedInt(L.Value, n);
        if (r == TNumRead::OutOfRange) {
            Fail("index out of range (" + L.Value + ")");
        } else if (r == TNumRead::Ok) {
            index = n;
        }
        return r;
    }

    // Guards each use of an index on a list. In a list of 3 the indices 0 to 2 pass, 3 is "beyond
    // its list", and -1 means that no index line has come yet.
    bool InList(int index, std::size_t size, const char* what) {
        if (index < 0) {
            return Fail(std::string(what) + " data before its index line");
        }
        return At(index) < size ||
               Fail(std::string(what) + " " + std::to_string(index) + " beyond its list");
    }

    // Must hold before Zapich is indexed, since the plunge index comes straight from the file.
    bool PlungeIndexSet() {
        if (k == -1) {
            return Fail("plunge block without its indices");
        }
        return (k >= 0 && k < PlungeKindCount) || Fail("plunge index " + std::to_string(k));
    }

    // Handles one line of the material block. A line with an unknown key, [EndMatDef] among them,
    // is passed over with true, and the material index stays in force until the next [MatDef].
    bool MaterialLine() {
        // This refers to the reader's own key, which changes with the next line read, so each
        // branch must choose its block before reading on.
        const std::string& key = L.Key;
        if (key == "[MATLIB]") {
            return ReadCount(Glob.Material, MaxLibMaterials, "material count");
        }
        if (key == "[MATDEF]") {
            if (const TNumRead r = ReadIndex(m); r != TNumRead::Ok) {
                return r == TNumRead::NotNumber;
            }
            return InList(m, Glob.Material.size(), "material");
        }
        if (HasKey(MaterialFields(), key)) {
            // Field lines ahead of the first [MatDef] are ignored, whereas a [Tech] or [Outs]
            // block there is a fault.
            return m == -1 || (InList(m, Glob.Material.size(), "material") &&
                               ReadField(L, MaterialFields(), Glob.Material[At(m)]));
        }
        if (key == "[TECH]" || key == "[OUTS]") {
            if (!InList(m, Glob.Material.size(), "material")) {
                return false;
            }
            TMaterial& mat = Glob.Material[At(m)];
            return key == "[TECH]" ? ReadBlock(TechFields(), mat.Tech, "[ENDTECH]")
                                   : ReadBlock(OutsFields(), mat.Vystup, "[ENDOUTS]");
        }
        if (key == "[PLUNGEDEF]") {
            if (const TNumRead r = ReadIndex(k); r != TNumRead::Ok) {
                return r == TNumRead::NotNumber;
            }
            if (m == -1) {
                return Fail("plunge block without its material");
            }
            return PlungeIndexSet() && InList(m, Glob.Material.size(), "material") &&
                   ReadBlock(PlungeFields(), Glob.Material[At(m)].Zapich[At(k)], "[ENDPLUNGEDEF]");
        }
        return true;
    }

    // Reads up to [EndToolDef]. The material list gets its length here, before the first [MatDef]
    // of the tool can refer to it.
    bool ToolDefBlock(TToolLib& lib) {
        // No pass is stored: a loaded library tool has an unused table.
        ClearPasses(lib.Tool.Pruchod);
        while (!L.AtEnd()) {
            if (!Next()) {
                return false;
            }
            if (L.Key == "[ENDTOOLDEF]") {
                return true;
            }
            if (L.Key == "MATCOUNT") {
                if (!ReadCount(lib.Material, MaxLibMaterials, "tool material count")) {
                    return false;
                }
            } else if (!ReadField(L, ToolDefFields(), lib.Tool)) {
                return false;
            }
        }
        return true;
    }

    // Reads one material of a tool up to [EndMatDef], going into the nested blocks as they come.
    // Lines with other keys fall to ReadField, which ignores those its table lacks.
    bool ToolMaterialBlock(TMaterial& mat) {
        while (!L.AtEnd()) {
            if (!Next()) {
                return false;
            }
            const std::string& key = L.Key;
            if (key == "[ENDMATDEF]") {
                return true;
            }
            const bool ok = key == "[TECH]"   ? ReadBlock(TechFields(), mat.Tech, "[ENDTECH]")
                            : key == "[OUTS]" ? ReadBlock(OutsFields(), mat.Vystup, "[ENDOUTS]")
                                              : ReadField(L, MaterialFields(), mat);
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // Handles one line of the tool block, using the indices set by earlier lines. After
    // [LibRecord]=4 and [MatDef]=1, a line [PlungeDef]=0 fills
    // Glob.ToolLib[4].Material[1].Zapich[0].
    bool ToolLine() {
        const std::string& key = L.Key;
        if (key == "[TOOLLIB]") {
            return ReadCount(Glob.ToolLib, MaxLibTools, "library tool count");
        }
        if (key == "[LIBRECORD]") {
            if (const TNumRead r = ReadIndex(t); r != TNumRead::Ok) {
                return r == TNumRead::NotNumber;
            }
            return InList(t, Glob.ToolLib.size(), "library tool");
        }
        if (key == "[TOOLDEF]") {
            if (t == -1) {
                return Fail("tool definition before [LibRecord]");
            }
            return InList(t, Glob.ToolLib.size(), "library tool") &&
                   ToolDefBlock(Glob.ToolLib[At(t)]);
        }
        if (key == "[MATDEF]" || key == "[PLUNGEDEF]") {
            // Both kinds of line carry an index: [MatDef] moves on to another material, while
            // [PlungeDef] sets the plunge kind and keeps the material of the last [MatDef].
            if (const TNumRead r = ReadIndex(key == "[MATDEF]" ? m : k); r != TNumRead::Ok) {
                return r == TNumRead::NotNumber;
            }
            if (t == -1 || m == -1) {
                return Fail("tool material before [LibRecord]");
            }
            if (!InList(t, Glob.ToolLib.size(), "library tool")) {
                return false;
            }
            std::vector<TMaterial>& list = Glob.ToolLib[At(t)].Material;
            if (!InList(m, list.size(), "tool material")) {
                return false;
            }
            if (key == "[MATDEF]") {
                return ToolMaterialBlock(list[At(m)]);
            }
            return PlungeIndexSet() &&
                   ReadBlock(PlungeFields(), list[At(m)].Zapich[At(k)], "[ENDPLUNGEDEF]");
        }
        return true;
    }

    TKeyLines& L;
    // The indices of the current library tool, material and plunge kind; -1 means none has been
    // read. They outlive the block that set them, which is how later lines find their record.
    int t = -1;
    int m = -1;
    int k = -1;
};

// Tools without materials get a copy of the first one, the built-in default of the setting
// being in force while the forms are made.
void GiveToolsDefaultMaterial() {
    // Does nothing when the setting is off or the library has no material to copy. Tools that
    // already list a material are left alone.
    if (!Glob.DefMatToNewTool || Glob.Material.empty()) {
        return;
    }
    for (TToolLib& lib : Glob.ToolLib) {
        if (lib.Material.empty()) {
            lib.Material.assign(1, Glob.Material[0]);
        }
    }
}

constexpr const char* LibContent = "tool library";

// The one way out for every damaged load: it tells the user, then logs the reason and records the
// file in ToolLibKeptFile, which later makes SaveToolFile leave it alone.
TToolFileRead LibFileDamaged(const std::filesystem::path& file, const TKeyLines& lines) {
    TheUi().MessageDlg(Msg[MsgLibDamaged], DlgType::Error, DlgButtons::Ok);
    return ToolFileDamaged(LibContent, file, lines, ToolLibKeptFile);
}

} // namespace

std::filesystem::path ToolLibFileName() {
    return std::filesystem::path(Glob.ProgramDir) / LibFileName;
}

// A missing file changes nothing and shows no message. After a fault, what was read up to that
// point stays in Glob, and tools are not given the default material.
TToolFileRead FileToToolLib(const std::filesystem::path& FileName) {
    TKeyLines lines;
    const TFileLoad load = LoadKeyLines(FileName, lines);
    if (load == TFileLoad::Missing) {
        return TToolFileRead::Missing;
    }
    if (load == TFileLoad::Unreadable) {
        // No line was read that could have set a reason, so it is given here for the log.
        lines.Fault = "file not readable";
        return LibFileDamaged(FileName, lines);
    }
    lines.ReadLine(); // the header, whatever it says
    TLibReader reader(lines);
    if (!reader.ReadMaterials() || !reader.ReadTools()) {
        return LibFileDamaged(FileName, lines);
    }
    GiveToolsDefaultMaterial();
    ToolFileLoaded(FileName, ToolLibKeptFile);
    return TToolFileRead::Loaded;
}

// The whole text is built in memory before any file is touched. Materials go before tools because
// the reader expects that order.
bool ToolLibToFile(const std::filesystem::path& FileName) {
    std::string out;
    AddLine(out, LibFileHeader);
    WriteLibMaterials(out);
    WriteLibTools(out);
    return SaveToolFile(LibContent, FileName, out, ToolLibKeptFile);
}

// Lets the next save replace the damaged file, after warning the user. Without a kept file there
// is nothing to release and no message appears.
void ReleaseDamagedToolLib() {
    if (ToolLibKeptFile.empty()) {
        return;
    }
    TheUi().MessageDlg(Msg[MsgLibDamaged] + "\r\n" + StrDamagedLibReplaced, DlgType::Warning,
                       DlgButtons::Ok);
    // Logged before the clear, which would otherwise leave the line without the file's name.
    LogAdd("Sys:Damaged tool library released (" + ToolLibKeptFile.string() + ")");
    ToolLibKeptFile.clear();
}

// The first two Init calls must come before the load: the reader resizes the lists in Glob and
// overwrites only the fields the file names, and a missing file leaves what those calls set up.
void CreateToolMatLib() {
    InitMaterial();
    InitToolLib();
    FileToToolLib(ToolLibFileName());
    InitTool();
}
