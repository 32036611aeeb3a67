/*
 * Turns library tools and layer tools into text sections and reads such sections back. The writers
 * append lines to a string, and the functions that save a file hand the finished text to
 * WriteSectionFile in one call. The readers work on loaded lines: they look for the start key,
 * then pass line after line to a key reader until the end key or the end of the lines. In the
 * technology functions LibIndex -1 selects the layer tool table; otherwise the record comes from
 * LibCopyTool or LibCopyMaterial, and a null result leaves nothing to write or change.
 */
#include "tools/ToolTechFile.h"

#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "tools/ToolData.h"
#include "tools/ToolPlungeFile.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view GeoStart = "GEO";
constexpr std::string_view GeoEnd = "ENDGEO";
constexpr std::string_view TechStart = "TECH";
constexpr std::string_view TechEnd = "ENDTECH";

std::string Upper(std::string_view s) {
    std::string u;
    UpperAscii(std::string(s), u);
    return u;
}

void AddKey(std::string& out, std::string_view key, const std::string& value) {
    std::string line = "  ";
    line += key;
    line += '=';
    line += value;
    AddSectionLine(out, line);
}

// ---- GEO

// A tool type indexes the type tables, which hold at most a byte's worth; an edge count is not
// negative.
void ReadGeoInteger(std::string_view v, TGeoKeyRules rules, int min, int max, int& f) {
    // The value is parsed into a local, so text that is no number, or a number outside min..max,
    // leaves the field as it was. TypNastroje=300 is above 255 and the tool keeps its old type.
    // With RoundIntegers 2.7 becomes 3, without it 2.
    int n = 0;
    const bool read = rules.RoundIntegers ? NumberRounded(v, n) : NumberIntPart(v, n);
    if (read && n >= min && n <= max) {
        f = n;
    }
}

// ---- TECH

void WriteTechJob(std::string& out, bool TmpCopy) {
    const TToolArr& tools = ToolTable(TmpCopy);
    for (int n = 1; n <= ToolLayerCount; ++n) {
        // The values carry no names, so their order is the format: it has to match the order of
        // the readers in ReadTechJobLine. A tool 3 with MaxPwr 5, MaxN 12000, Method 0 and N 8000
        // starts its line with T3=5,12000,0,8000.
        const TToolTech& t = tools[n].Material.Tech;
        AddKey(out, "T" + std::to_string(n),
               std::to_string(t.MaxPwr) + "," + std::to_string(t.MaxN) + "," +
                   std::to_string(t.Method) + "," + std::to_string(t.N) + "," + TrimNumber(t.Vc) +
                   "," + TrimNumber(t.Fz) + "," + TrimNumber(t.Fn) + "," + TrimNumber(t.Ae) + "," +
                   TrimNumber(t.Ap) + "," + Flag01(t.AePercent) + "," + Flag01(t.ApPercent));
    }
}

void WriteTechMaterial(std::string& out, const TMaterial& m) {
    const TToolTech& t = m.Tech;
    AddSectionLine(out, "MatName=" + m.Jmeno);
    AddKey(out, "MaxPwr", std::to_string(t.MaxPwr));
    AddKey(out, "MaxN", std::to_string(t.MaxN));
    AddKey(out, "Method", std::to_string(t.Method));
    AddKey(out, "N", std::to_string(t.N));
    AddKey(out, "Vc", TrimNumber(t.Vc));
    AddKey(out, "Fz", TrimNumber(t.Fz));
    AddKey(out, "Fn", TrimNumber(t.Fn));
    AddKey(out, "Ae", TrimNumber(t.Ae));
    AddKey(out, "Ap", TrimNumber(t.Ap));
    // The case of this key differs from ApPercent below; ReadTechLibKey turns keys into upper case
    // before comparing, so both spellings are found.
    AddKey(out, "Aepercent", Flag01(t.AePercent));
    AddKey(out, "ApPercent", Flag01(t.ApPercent));
    AddSectionLine(out, "EndMat");
}

void ReadTechJobLine(TToolTech& t, const std::string& value) {
    using T = TToolTech;
    // Position decides the target: the first value goes to MaxPwr, the last to ApPercent. A new
    // field belongs at the end here and in WriteTechJob, since one inserted earlier would shift
    // the values of existing files into the wrong members.
    constexpr std::array<TFieldReader<T>, 11> fields = {
        [](T& r, std::string_view v) { NumberIntPart(v, r.MaxPwr); },
        [](T& r, std::string_view v) { NumberIntPart(v, r.MaxN); },
        [](T& r, std::string_view v) { NumberByteIntPart(v, r.Method); },
        [](T& r, std::string_view v) { NumberIntPart(v, r.N); },
        NumberField<T, &T::Vc>,
        NumberField<T, &T::Fz>,
        NumberField<T, &T::Fn>,
        NumberField<T, &T::Ae>,
        NumberField<T, &T::Ap>,
        FlagField<T, &T::AePercent>,
        FlagField<T, &T::ApPercent>,
    };
    TFieldScanner f(value);
    ReadFields(f, t, fields, true);
}

// A flag in the library form is read as a number: 1 or 0.5 sets it, 0 or -1 clears it, and text
// that is no number leaves it unchanged.
void ReadNumberFlag(std::string_view v, bool& f) {
    Extended x = 0;
    if (SectionNumber(v, x)) {
        f = x > 0;
    }
}

// Keys that match no branch are passed over, and that includes the MatName and EndMat lines around
// a block. The material name is therefore not loaded, and block borders have no effect: lines are
// applied in file order to the one material given.
void ReadTechLibKey(TToolTech& t, const std::string& key, const std::string& value) {
    const std::string k = Upper(key);
    if (k == "MAXPWR") {
        NumberIntPart(value, t.MaxPwr);
    } else if (k == "MAXN") {
        NumberIntPart(value, t.MaxN);
    } else if (k == "METHOD") {
        NumberByteIntPart(value, t.Method);
    } else if (k == "N") {
        NumberIntPart(value, t.N);
    } else if (k == "VC") {
        SectionNumber(value, t.Vc);
    } else if (k == "FZ") {
        SectionNumber(value, t.Fz);
    } else if (k == "FN") {
        SectionNumber(value, t.Fn);
    } else if (k == "AE") {
        SectionNumber(value, t.Ae);
    } else if (k == "AP") {
        SectionNumber(value, t.Ap);
    } else if (k == "AEPERCENT") {
        ReadNumberFlag(value, t.AePercent);
    } else if (k == "APPERCENT") {
        ReadNumberFlag(value, t.ApPercent);
    }
}

std::string LibLogArgs(int LibIndex) {
    return ", Tnum:" + std::to_string(LibIndex);
}

std::string LibLogArgs(int LibIndex, int LibMatIndex) {
    // Extends the one-index form, so tool 5 with material 2 logs ", Tnum:5, Mnum:2"; an index of
    // -1 appears as it is.
    return LibLogArgs(LibIndex) + ", Mnum:" + std::to_string(LibMatIndex);
}

} // namespace

void WriteToolGeoLines(std::string& Out, const TTool& Tool, std::string_view Indent) {
    const auto line = [&](const char* key, const std::string& value) {
        AddSectionLine(Out, std::string(Indent) + key + "=" + value);
    };
    // The names pass through SingleLine because each value must stay on its own line for the
    // readers. The key spellings here have to stay equal to those in ReadToolGeoKey, which may be
    // asked to compare them exactly.
    line("JmNastroje", SingleLine(Tool.JmNastroje));
    line("MatNastroje", SingleLine(Tool.MatNastroje));
    line("SpodniPrumer", GeneralNumber(Tool.SpodniPrumer));
    line("Radius", GeneralNumber(Tool.Radius));
    line("UhelSpicky", GeneralNumber(Tool.UhelSpicky));
    line("HorniPrumer", GeneralNumber(Tool.HorniPrumer));
    line("DelkaBritu", GeneralNumber(Tool.DelkaBritu));
    line("CisloPozice", std::to_string(Tool.Tnum));
    line("CisloKorekce", std::to_string(Tool.Dnum));
    line("TypNastroje", std::to_string(Tool.ToolType));
    line("PocetBritu", std::to_string(Tool.PocetBritu));
}

void ReadToolGeoKey(TTool& Tool, std::string_view Key, const std::string& Value,
                    TGeoKeyRules Rules) {
    const std::string k = Rules.IgnoreCase ? Upper(Key) : std::string(Key);
    // With IgnoreCase both sides are put in upper case, so "radius" matches "Radius"; without it
    // only the exact spelling does.
    const auto is = [&](const char* name) { return k == (Rules.IgnoreCase ? Upper(name) : name); };
    // Tnum and Dnum accept the whole int range, negative values included; only ToolType and
    // PocetBritu get narrower limits below.
    constexpr int IntMin = std::numeric_limits<int>::min();
    constexpr int IntMax = std::numeric_limits<int>::max();
    if (is("JmNastroje")) {
        // Text is assigned without a check, so an empty value clears the name, whereas an integer
        // line with an unreadable value keeps the old number.
        Tool.JmNastroje = Value;
    } else if (is("MatNastroje")) {
        Tool.MatNastroje = Value;
    } else if (is("SpodniPrumer")) {
        SectionNumber(Value, Tool.SpodniPrumer);
    } else if (is("Radius")) {
        SectionNumber(Value, Tool.Radius);
    } else if (is("UhelSpicky")) {
        SectionNumber(Value, Tool.UhelSpicky);
    } else if (is("HorniPrumer")) {
        SectionNumber(Value, Tool.HorniPrumer);
    } else if (is("DelkaBritu")) {
        SectionNumber(Value, Tool.DelkaBritu);
    } else if (is("CisloPozice")) {
        ReadGeoInteger(Value, Rules, IntMin, IntMax, Tool.Tnum);
    } else if (is("CisloKorekce")) {
        ReadGeoInteger(Value, Rules, IntMin, IntMax, Tool.Dnum);
    } else if (is("TypNastroje")) {
        ReadGeoInteger(Value, Rules, 0, std::numeric_limits<std::uint8_t>::max(), Tool.ToolType);
    } else if (is("PocetBritu")) {
        ReadGeoInteger(Value, Rules, 0, IntMax, Tool.PocetBritu);
    }
}

void ToolGeoToText(std::string& Out, const std::string& FileName, int LibIndex) {
    LogAdd("Sys:Save Tool geo Start (" + FileName + LibLogArgs(LibIndex) + ")");
    // Without such a tool no line is added, not even GEO and ENDGEO, but the start and end log
    // lines are still written as a pair.
    if (const TToolLib* lib = LibCopyTool(LibIndex)) {
        AddSectionLine(Out, GeoStart);
        WriteToolGeoLines(Out, lib->Tool, "  ");
        AddSectionLine(Out, GeoEnd);
    }
    LogAdd("Sys:Save Tool geo End");
}

bool ToolGeoToFile(const std::string& FileName, int LibIndex) {
    std::string text;
    ToolGeoToText(text, FileName, LibIndex);
    return WriteSectionFile(FileName, text, false);
}

void LinesToToolGeo(const TFileLines& Lines, const std::string& FileName, int LibIndex) {
    LogAdd("Sys:Load Tool geo Start (" + FileName + LibLogArgs(LibIndex) + ")");
    TSectionReader r(Lines);
    TToolLib* lib = LibCopyTool(LibIndex);
    if (lib != nullptr && r.FindSection(GeoStart)) {
        // A section without ENDGEO is read up to the last line. Only fields whose keys occur are
        // touched; the others keep the values the tool had before.
        while (!r.AtEnd()) {
            r.ReadSectionLine();
            if (r.Key == GeoEnd) {
                break;
            }
            // In this section an integer field keeps only its integer part: CisloPozice=2.7 gives
            // Tnum 2.
            ReadToolGeoKey(lib->Tool, r.Key, r.Value, {.IgnoreCase = true, .RoundIntegers = false});
        }
    }
    LogAdd("Sys:Load Tool geo End");
}

void FileToToolGeo(const std::string& FileName, int LibIndex) {
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        LogAdd("Err:FAILED Load tool geo, file not found (" + FileName + ")");
        return;
    }
    LinesToToolGeo(lines, FileName, LibIndex);
}

void ToolTechToText(std::string& Out, const std::string& FileName, bool TmpCopy, int LibIndex,
                    int LibMatIndex) {
    LogAdd("Sys:Save Tool tech Start (" + FileName + LibLogArgs(LibIndex, LibMatIndex) + ")");
    // The start and end lines are written in every case, so an index that finds no tool or
    // material gives an empty section. LibMatIndex plays no part in the job form, nor TmpCopy in
    // the library form.
    AddSectionLine(Out, TechStart);
    if (LibIndex == -1) {
        WriteTechJob(Out, TmpCopy);
    } else if (const TToolLib* lib = LibCopyTool(LibIndex)) {
        if (LibMatIndex == -1) {
            for (const TMaterial& m : lib->Material) {
                WriteTechMaterial(Out, m);
            }
        } else if (const TMaterial* m = LibCopyMaterial(LibIndex, LibMatIndex)) {
            WriteTechMaterial(Out, *m);
        }
    }
    AddSectionLine(Out, TechEnd);
    LogAdd("Sys:Save Tool tech End");
}

bool ToolTechToFile(const std::string& FileName, bool TmpCopy, bool Append, int LibIndex,
                    int LibMatIndex) {
    std::string text;
    ToolTechToText(text, FileName, TmpCopy, LibIndex, LibMatIndex);
    return WriteSectionFile(FileName, text, Append);
}

void LinesToToolTech(const TFileLines& Lines, const std::string& FileName, bool TmpCopy,
                     int LibIndex, int LibMatIndex) {
    LogAdd("Sys:Load Tool tech Start (" + FileName + LibLogArgs(LibIndex, LibMatIndex) + ")");
    TSectionReader r(Lines);
    if (r.FindSection(TechStart)) {
        TToolArr& tools = ToolTable(TmpCopy);
        // Null here means either the job form or a library material that was not found, which is
        // why the loop tests LibIndex again and not just this pointer.
        TMaterial* lib = LibIndex == -1 ? nullptr : LibCopyMaterial(LibIndex, LibMatIndex);
        while (!r.AtEnd()) {
            r.ReadSectionLine();
            if (r.Key == TechEnd) {
                break;
            }
            if (LibIndex != -1) {
                if (lib != nullptr) {
                    ReadTechLibKey(lib->Tech, r.Key, r.Value);
                }
                // Library lines must not reach the job branch below, or a key such as T3 would
                // change a layer tool while a library material is being loaded.
                continue;
            }
            int n = 0;
            std::string_view suffix;
            // Only a bare tool key holds the whole value list; one with a suffix is left alone.
            // The number is used as an index at once, so this relies on ToolLayerKey accepting
            // only layer numbers within the table.
            if (ToolLayerKey(r.Key, n, suffix) && suffix.empty()) {
                ReadTechJobLine(tools[n].Material.Tech, r.Value);
            }
        }
    }
    LogAdd("Sys:Load Tool tech End");
}

void FileToToolTech(const std::string& FileName, bool TmpCopy, int LibIndex, int LibMatIndex) {
    TFileLines lines;
    if (!LoadFileLines(FileName, lines)) {
        // A missing file ends the reading after its start line.
        LogAdd("Sys:Load Tool tech Start (" + FileName + LibLogArgs(LibIndex, LibMatIndex) + ")");
        return;
    }
    LinesToToolTech(lines, FileName, TmpCopy, LibIndex, LibMatIndex);
}

bool ToolToFile(const std::string& FileName, int LibIndex) {
    std::string text;
    // All sections are gathered in one string and written together, replacing the old content. The
    // -1 stands for all materials in the technology section. LibIndex itself must be a library
    // index, because -1 would make ToolTechToText write the layer tools in job form.
    ToolGeoToText(text, FileName, LibIndex);
    ToolTechToText(text, FileName, true, LibIndex, -1);
    ToolPlungesToText(text, FileName, true, LibIndex, -1);
    ToolOutsToText(text, FileName, true, LibIndex, -1);
    return WriteSectionFile(FileName, text, false);
}
