// The default tools, materials, library and tool types, and the working state of the tool
// dialog that the operation dialogs share.
#pragma once

#include "model/Global.h"
#include "tools/ToolRec.h"

#include <array>
#include <filesystem>
#include <vector>

// Working copies of the tool dialog: it and the operation dialogs edit them, the tool dialog's
// OK commits them. Every routine with a TmpCopy flag reads ToolCopy when the flag is set.
extern TToolArr ToolCopy;
extern std::array<TLayer, LayerCount> LayerCopy;
// The library dialog's working copy of Glob.ToolLib, committed by its OK; the library forms of
// the tool sections read and write it.
extern std::vector<TToolLib> LibCopy;
// Library tool LibIndex of LibCopy and its material LibMatIndex; null outside the lists.
TToolLib* LibCopyTool(int LibIndex);
TMaterial* LibCopyMaterial(int LibIndex, int LibMatIndex);
// Highest index of Glob.MillToolType and of Glob.LatheToolType (the count less one).
extern int MillTypeMax;
extern int LatheTypeMax;
extern int LastToolTab;
extern int PlungeTab;

// The library and tool-type files as they were found at start: a file read only part-way is
// kept as it is at exit, so that the lists that were read do not replace the user's data.
extern std::filesystem::path ToolLibKeptFile;
extern std::filesystem::path ToolTypeKeptFile;

// The table chosen by a TmpCopy flag.
TToolArr& ToolTable(bool TmpCopy);

// Every pass unused: (-1, -1, 5.0, 10000.0).
void ClearPasses(TToolPasses& P);

// The start-up makers, each logging its line first.
void InitMaterial();
void InitToolLib();
void InitTool();
void InitToolType();

// The same defaults without log lines, and the working state cleared: part of ResetGlobals.
void ResetToolData();
