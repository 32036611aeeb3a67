// The native drawing file (".mdf"): the writer of the whole job or of the selection, and the
// reader that takes over the sections its caller asks for.
#pragma once

#include "formats/UniMDFBlocks.h"
#include "model/Types.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <string>
#include <string_view>
#include <vector>

constexpr const char* MdfExtension = ".mdf";
constexpr const char* AutoSaveFileName = "AutoSave.mdf";
// Stands beside the autosave file while the program runs.
constexpr const char* AutoSaveRunFileName = "AutoSave.run";
// An autosave file left by a run that did not end normally is kept under this name, followed by
// the time of that autosave and the extension.
constexpr const char* AutoSaveKeptPrefix = "AutoSave.unfinished-";

// Which sections of a file the reader takes over besides the entities.
struct TMdfSections {
    bool Tools = true;
    bool Cfg = true;
    bool Ops = true;
    bool Tech = true;
    bool Plunges = true;
    bool Outs = true;
};

// A drawing file read into memory: its lines and its entities in a list of their own, not yet
// part of the drawing. What is not taken over is freed with it.
struct TMdfFile {
    std::string Name;
    std::string Raw;                     // the file as it is on disk (8-bit code page)
    std::vector<std::string_view> Views; // its lines, line ends dropped
    TKeyLines Lines;                     // the lines outside the entities, in UTF-8
    Adresa First = nullptr;
    Adresa Last = nullptr;
    TBlockRead Blocks;

    TMdfFile() = default;
    TMdfFile(const TMdfFile&) = delete;
    TMdfFile& operator=(const TMdfFile&) = delete;
    ~TMdfFile();
};

// Reads the file and its entities; nothing of the program changes. False (logged, shown) when
// the file is missing, cannot be read or is no drawing file. The box of the entities is measured
// only when asked for (the import places by it).
bool ReadMdf(const std::string& FileName, TMdfFile& File, bool MeasureBox = false);
// Takes the read file over: the chosen sections, then the entities appended to the drawing with
// their operation links. MinPt and MaxPt receive the box of the entities (their start values when
// it was not measured).
void TakeMdf(TMdfFile& File, const TMdfSections& Sections, Osy& MinPt, Osy& MaxPt);

// ReadMdf and TakeMdf in one; false when the file was not read (the drawing is then unchanged).
bool LoadMDF(const std::string& FileName, bool ReadTools, bool ReadCfg, bool ReadOps, bool ReadTech,
             bool ReadPlunges, bool ReadOuts, Osy& MinPt, Osy& MaxPt);

// The text of the file (UTF-8, CR LF): the whole drawing or the selected top-level entities.
std::string MdfText(bool All, bool Packed);
// Writes the file through the program folder's temporary file; false (logged, shown) when the
// target was not replaced. The target is untouched then.
bool SaveMDF(const std::string& FileName, bool All, bool Packed);
// The same with its log lines only: the caller tells the user, or not.
WriteResult SaveMDFLogged(const std::string& FileName, bool All, bool Packed);
