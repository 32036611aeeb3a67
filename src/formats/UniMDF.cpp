/*
 * Reads a native drawing file in two stages and writes the drawing back as text. ReadMdf loads the
 * raw bytes, splits them into views and builds the entities in a list owned by TMdfFile, so a
 * failed read leaves the drawing alone. TakeMdf then feeds the remaining lines to the section
 * readers, resolves the operation links and hands the entity list to the drawing. Links are kept
 * as file numbers until the operations have been appended, which is why they are applied between
 * those two steps. Saving builds the complete text in memory before the target file is touched.
 */
#include "formats/UniMDF.h"

#include "cam/CamOpFile.h"
#include "commands/Dispatcher.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"
#include "tools/ToolPlungeFile.h"
#include "tools/ToolSetFile.h"
#include "tools/ToolTechFile.h"

#include <ctime>
#include <filesystem>
#include <set>

namespace {

constexpr int MsgNoInput = 29;
constexpr int MsgMissingFont1 = 35;
constexpr int MsgMissingFont2 = 36;

const std::string MsgNotDrawing = "Soubor není výkres MDF (chybí oddíl OBJECTS), nenačteno.";
const std::string MsgCutShort = "Soubor je neúplný: načteno jen to, co stálo před jeho koncem.";

// The reader sets the input filter to the tolerance while it builds polylines.
class TInputFiltrScope {
public:
    // The old value is kept in the object, so every way out of the scope restores the user's
    // filter, an exception included.
    TInputFiltrScope() : Saved(Glob.InputFiltr) { Glob.InputFiltr = Epsilon; }
    ~TInputFiltrScope() { Glob.InputFiltr = Saved; }
    TInputFiltrScope(const TInputFiltrScope&) = delete;
    TInputFiltrScope& operator=(const TInputFiltrScope&) = delete;

private:
    Extended Saved;
};

std::string NowText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    // 32 bytes are ample for the formats used here: "%d.%m.%Y" gives ten characters and the
    // terminator.
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

// Index of the whole line keyword (blanks at the start removed, upper-cased) from line from on;
// the line count when there is none.
std::size_t FindLine(const std::vector<std::string_view>& lines, std::size_t from,
                     std::string_view keyword) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string_view s = lines[i];
        std::size_t b = 0;
        while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) {
            ++b;
        }
        // The rest of the line must have exactly the keyword's length, so "  objects" matches
        // OBJECTS, while "OBJECTS 2" or a line with a trailing blank does not. It also keeps the
        // index b + k below within the line.
        if (s.size() - b != keyword.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t k = 0; k < keyword.size() && same; ++k) {
            char c = s[b + k];
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            same = c == keyword[k];
        }
        if (same) {
            return i;
        }
    }
    return lines.size();
}

// The lines of the raw text; CR LF and bare LF both end a line.
void SplitViews(const std::string& raw, std::vector<std::string_view>& views) {
    // The views point into raw and own nothing, so raw must outlive them and must not be changed
    // or moved while they are in use. TMdfFile keeps both together and cannot be copied.
    views.clear();
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find('\n', start);
        end = end == std::string::npos ? raw.size() : end;
        std::string_view line(raw.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        views.push_back(line);
        // Steps over the LF. A file that ends with a line end gets no extra empty line: "A\r\nB\n"
        // gives the two views "A" and "B".
        start = end + 1;
    }
}

// The lines before the entities and behind them, in UTF-8, for the section readers: only they
// are converted and copied, the entity lines are read where they lie.
void SectionLines(TMdfFile& f, std::size_t objects, std::size_t after) {
    // Half-open range, also cut at the number of views, so a start at or behind the last line adds
    // nothing.
    const auto add = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < f.Views.size(); ++i) {
            f.Lines.Lines.push_back(DecodeUnicodeEscapes(AnsiToUtf8(f.Views[i])));
        }
    };
    f.Lines.Lines.clear();
    add(0, objects);
    add(after, f.Views.size());
}

// Parses the entity part into File.First and File.Last and leaves the other lines in File.Lines.
// The lines stay in the file's code page here (Ansi), and the block reader converts just the texts
// it keeps.
void ReadObjects(TMdfFile& f) {
    TBlockRead& r = f.Blocks;
    r.Lines = &f.Views;
    r.Ansi = true;
    r.FindDirs = false;
    const std::vector<std::string_view>& lines = f.Views;
    const std::size_t objects = FindLine(lines, 0, "OBJECTS");
    r.Pos = objects + 1;
    const bool ended = ReadEntityBlocks(r, "ENDOBJECTS", f.First, f.Last);
    r.CutShort = r.CutShort || !ended;
    // ReadEntityBlocks has left Pos on the line behind ENDOBJECTS. This must run before the TECH
    // search moves Pos, or the sections in between would be lost to the section readers. When the
    // end line was missing, Pos is at the end and only the lines before OBJECTS remain.
    SectionLines(f, objects, r.Pos);
    if (!ended) {
        return;
    }
    // Old files keep more entity blocks in a TECH block behind the objects.
    const std::size_t tech = FindLine(lines, r.Pos, "TECH");
    // A missing TECH line is normal and leaves the result as it is. Entities found there are
    // appended to the same list, and their links go into the same link table.
    if (tech < lines.size()) {
        r.Pos = tech + 1;
        ReadEntityBlocks(r, "ENDTECH", f.First, f.Last);
    }
}

// Links by the file's operation numbers onto the operations the file appended; links to
// operations the file does not hold (or that were not taken over) are dropped, each number
// logged once.
void ApplyLinks(const TMdfFile& f, const TCamOpsRead& read, bool opsRead) {
    std::set<int> dropped;
    for (const TReadLink& l : f.Blocks.Links) {
        if (!opsRead || l.Op < 0 || l.Op >= read.Count) {
            // The set's insert reports whether the number is new, so a hundred entities linked to
            // one absent operation give a single log line.
            if (dropped.insert(l.Op).second) {
                LogAdd("Err:Load MDF, link to operation " + std::to_string(l.Op) +
                       (opsRead ? " not in file" : " not read") + ", dropped");
            }
            continue;
        }
        // File numbers count from 0 within the file, and read.First is where its operations begin
        // in the job. With First = 5, a link to file operation 2 goes to job operation 7.
        if (l.Child) {
            CamOpAddChild(l.Entity, read.First + l.Op);
        } else {
            CamOpAddParent(l.Entity, read.First + l.Op);
        }
    }
}

// The block reader has only set a flag, so many texts with missing fonts lead to one message for
// the whole file.
void ReportMissingFonts(const TMdfFile& f) {
    if (f.Blocks.MissingFont) {
        LogAdd("Err:Missing font, using MF01.shp");
        TheUi().ShowMessage(Msg[MsgMissingFont1] + "\r\n" + Msg[MsgMissingFont2]);
    }
}

void AddObjects(std::string& out, bool All) {
    // Built once for all entities, which spares a search through every operation for each entity
    // written.
    const TLinkIndex links(TOpList);
    AddLine(out, "OBJECTS");
    const std::string indent = "  ";
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        // The selection is tested on top-level entities alone; a selected group is written with
        // all its members, whatever their own flags say.
        if (All || (a->Flags & FlagSelected) != 0) {
            WriteEntityBlock(out, a, indent, &links);
        }
    }
    AddLine(out, "ENDOBJECTS");
}

} // namespace

TMdfFile::~TMdfFile() {
    // Frees the entities of a file that was read but not taken over. After TakeMdf both pointers
    // are null, so the drawing's entities are not freed here.
    ListFree(First, Last);
}

bool ReadMdf(const std::string& FileName, TMdfFile& File, bool MeasureBox) {
    LogAdd("Sys:Load MDF Start (" + FileName + ")");
    File.Name = FileName;
    std::error_code ec;
    // The error code overload does not throw; a path that cannot be examined counts as not
    // existing and gets the ordinary message.
    const bool exists = std::filesystem::exists(FileName, ec);
    if (!exists || !ReadWholeFile(FileName, File.Raw)) {
        LogAdd(!exists ? "Err:FAILED Load MDF, file not exist"
                       : "Err:FAILED Load MDF, file not readable");
        TheUi().ShowMessage(Msg[MsgNoInput]);
        LogAdd("Sys:Load MDF End");
        return false;
    }
    SplitViews(File.Raw, File.Views);
    // Checked before any entity is built, so a text file of another kind is refused instead of
    // being read as an empty drawing.
    if (FindLine(File.Views, 0, "OBJECTS") == File.Views.size()) {
        LogAdd("Err:FAILED Load MDF, not a drawing file (no OBJECTS line)");
        TheUi().ShowMessage(MsgNotDrawing);
        LogAdd("Sys:Load MDF End");
        return false;
    }
    // Must stand before ReadObjects and live until it is done, because the polylines are built in
    // there.
    const TInputFiltrScope filter;
    File.Blocks.Box = MeasureBox;
    ReadObjects(File);
    // A shortened file still counts as read: the entities found so far are kept, and TakeMdf tells
    // the user once they are in the drawing.
    if (File.Blocks.CutShort) {
        LogAdd("Err:Load MDF, file cut short, read up to its end (" +
               std::to_string(File.Views.size()) + " lines)");
    }
    return true;
}

void TakeMdf(TMdfFile& File, const TMdfSections& Sections, Osy& MinPt, Osy& MaxPt) {
    MinPt = File.Blocks.MinPt;
    MaxPt = File.Blocks.MaxPt;
    TKeyLines& lines = File.Lines;
    const std::string& name = File.Name;
    // The section readers fill the job's own tables: no working copy, every tool and material.
    constexpr bool JobTable = false;
    constexpr int AllEntries = -1;
    if (Sections.Tools) {
        LinesToMillset(lines.Lines, name, JobTable);
    }
    if (Sections.Cfg) {
        LinesToGlobalCfg(lines.Lines, name, TCfgSource::Drawing);
    }
    // The value for unticked operations: none were read. ApplyLinks is then told so through
    // Sections.Ops and drops each link without using this range.
    TCamOpsRead ops{TOpList.CamCnt, 0};
    if (Sections.Ops) {
        // FileToCamOps reads through the position and key held in TKeyLines, unlike its
        // neighbours, which get the plain line vector. Both are therefore reset to the start.
        lines.Pos = 0;
        lines.Key.clear();
        ops = FileToCamOps(lines, name);
    }
    if (Sections.Tech) {
        LinesToToolTech(lines.Lines, name, JobTable, AllEntries, AllEntries);
    }
    if (Sections.Plunges) {
        LinesToToolPlunges(lines.Lines, name, JobTable, AllEntries, AllEntries);
    }
    if (Sections.Outs) {
        LinesToToolOuts(lines.Lines, name, JobTable, AllEntries, AllEntries);
    }
    // Has to follow FileToCamOps, which supplies the range of the new operations, and precede the
    // panel refresh, so that the panel shows linked operations.
    ApplyLinks(File, ops, Sections.Ops);
    ListConcat(TMainVars.DataStart, TMainVars.DataEnd, File.First, File.Last);
    // The drawing owns the entities from here on. Without clearing both pointers the destructor of
    // File would free entities that the drawing still uses.
    File.First = nullptr;
    File.Last = nullptr;
    DrawingChanged();
    if (File.Blocks.CutShort) {
        TheUi().ShowMessage(MsgCutShort);
    }
    ReportMissingFonts(File);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd("Sys:Load MDF End");
}

bool LoadMDF(const std::string& FileName, bool ReadTools, bool ReadCfg, bool ReadOps, bool ReadTech,
             bool ReadPlunges, bool ReadOuts, Osy& MinPt, Osy& MaxPt) {
    TMdfFile file;
    // When this fails, the local file object frees whatever was read, and MinPt and MaxPt keep the
    // caller's values.
    if (!ReadMdf(FileName, file, true)) {
        return false;
    }
    TakeMdf(file, {ReadTools, ReadCfg, ReadOps, ReadTech, ReadPlunges, ReadOuts}, MinPt, MaxPt);
    return true;
}

std::string MdfText(bool All, bool Packed) {
    constexpr bool JobTable = false;
    constexpr int AllEntries = -1;
    const std::string name = TempFileName;
    std::string out;
    // Starts with 64 KiB so that the many short appends of a usual drawing do not keep
    // reallocating the string.
    out.reserve(1 << 16);
    AddLine(out, std::string("Ver=") + ProgramVersion);
    AddLine(out, "Date=" + NowText("%d.%m.%Y"));
    AddLine(out, "Time=" + NowText("%H:%M:%S"));
    GlobalCfgToText(out, Packed);
    MillsetToText(out, name, Packed, JobTable);
    CamOpsToFile(out, name);
    ToolTechToText(out, name, JobTable, AllEntries, AllEntries);
    ToolPlungesToText(out, name, JobTable, AllEntries, AllEntries);
    ToolOutsToText(out, name, JobTable, AllEntries, AllEntries);
    // The selection choice All reaches the entities only; the settings, tools and operations above
    // are written for the whole job in either case.
    AddObjects(out, All);
    AddLine(out, "EOF");
    return out;
}

WriteResult SaveMDFLogged(const std::string& FileName, bool All, bool Packed) {
    LogAdd("Sys:Save MDF Start (" + FileName + ")");
    // The text is complete and converted to the file's code page before the write starts, so a
    // failure while it is built cannot leave a half-written drawing.
    const WriteResult r =
        WriteFileViaTemp(FileName, Utf8ToAnsiEscaped(MdfText(All, Packed)), Glob.ProgramDir);
    if (!r) {
        LogAdd(r.Failure == WriteFailure::NoSpace ? "Err:not enough free disk space, exit"
                                                  : "ERR:FAILED Save MDF (" + r.Message + ")");
    }
    LogAdd("Sys:Save MDF End");
    return r;
}

bool SaveMDF(const std::string& FileName, bool All, bool Packed) {
    const WriteResult r = SaveMDFLogged(FileName, All, Packed);
    if (!r) {
        // NoSpace has a message of its own, and every other failure shares the general one; the
        // details are already in the log.
        TheUi().ShowMessage(Msg[r.Failure == WriteFailure::NoSpace ? MsgNoSpace : MsgNotWritten]);
    }
    return static_cast<bool>(r);
}
