// The file commands NEW, OPEN, IMPORT, SAVE, SAVEAS, EXPORT, EXPORTSEL, the settings command SET
// and PRINT, with the readers and writers they choose by extension, and the autosave.
#pragma once

#include "model/Types.h"

#include <functional>
#include <string>

void ComNew();
void ComOpen();
// True when anything was imported.
bool ComImport();
// True when the drawing was written.
bool ComSave();
bool ComSaveAs();
void ComExport();
void ComExportSel();
void ComSet();
void ComPrint();

// The drawing named on the command line at start-up, and the recent file the new-job wizard
// opens: read as OPEN reads it, without a dialog. False (drawing unchanged) when not read.
bool OpenDrawingFile(const std::string& FileName);
// The autosave: the whole drawing to "AutoSave.mdf" in the program folder. A failure is told
// once, with the file's name, until an autosave succeeds again; each one is logged.
void AutoSaveDrawing();
// At start: when the last run from the program folder did not end normally, its autosave file
// is the only copy of its work, so it is moved aside before this run's first autosave replaces
// it. Returns the name it was kept under, empty when nothing was kept.
std::string KeepUnfinishedAutoSave();
// At a normal end: the next start finds this run ended.
void EndAutoSaveRun();
// Caption and task-bar title after the drawing's name changed.
void FileIdentityChanged();

// An import reader: shows its dialog (false when cancelled), appends what it read to the
// drawing, tells whether the file's origin is kept and gives the box of what it read.
using TImportReader =
    std::function<bool(const std::string& FileName, bool& KeepOrigin, Osy& MinPt, Osy& MaxPt)>;
// An export writer: shows its dialog if it has one (false when cancelled) and writes all
// entities or the selected ones.
using TExportWriter = std::function<bool(const std::string& FileName, bool All)>;
// The format units add their readers and writers by extension (lower case, with the point); an
// empty one takes the extension's away again.
void RegisterImportReader(const std::string& Ext, TImportReader Reader);
void RegisterExportWriter(const std::string& Ext, TExportWriter Writer);

// Modal forms the file commands show, installed by the forms that exist; an unset one ends its
// command as cancelled.
struct TFileForms {
    std::function<int()> Settings;        // TSetDialog; its result is not used
    std::function<int()> ImportPlacement; // TDxfInputDialog
    std::function<int()> DxfOutput;       // TDxfOutDialog
    std::function<int()> Sinumeric;       // TSinumericDialog, before the ".mpf" writer
    std::function<int()> HpglInput;       // THPInputDialog
    std::function<int()> HpglOutput;      // THPOutputDialog
    std::function<int()> EpsInput;        // TEpsInputDialog
};
TFileForms& FileForms();

// PRINT's printer side, installed by the printing unit: the print dialog with its choices, the
// print job on the current printer and the drawing of one page.
enum class TPrintWhat { Limits, Display, Objects };
struct TPrintChoice {
    TPrintWhat What = TPrintWhat::Limits;
    bool Scale1 = false; // 1:1, else fit to the page
};
struct TPrintPage {
    int WidthDots = 0;
    int HeightDots = 0;
    Extended WidthMm = 0;
    Extended HeightMm = 0;
};
struct TPrintJob {
    std::function<bool(TPrintChoice&)> Dialog; // true on OK
    std::function<bool(TPrintPage&)> Begin;    // false when no job could be opened
    std::function<void()> DrawPage;            // the view's repaint onto the page, as prepared
    std::function<void()> End;
};
TPrintJob& PrintJob();
