// The operation list in the drawing file (the CAMOPLIST section) and the debug dumps of the
// operation list, the undo snapshots and the drawing's entity list.
#pragma once

#include "tools/ToolFileText.h"

#include <string>

// What the last FileToCamOps took: where its operations begin in the list and how many it
// appended, so that the drawing file's links can be moved onto them.
struct TCamOpsRead {
    int First = 0;
    int Count = 0;
};

// Appends the section (fileName names the file in the log lines), "CAMOPLIST" to "ENDCAMOPLIST",
// for operations 0 .. CamCnt-1.
void CamOpsToFile(std::string& out, const std::string& fileName);
// Reads the first CAMOPLIST section of lines and appends its operations from CamCnt on. Records
// beyond the list's capacity and values outside their ranges are refused with a log line; the
// main-operation numbers of sub-operations are moved by the operations already present.
TCamOpsRead FileToCamOps(TKeyLines& lines, const std::string& fileName);

// The debug files "CamOpDump.txt", "UndoOpDump.txt" and "AdrDump.txt" in the Logs folder.
void DumpCamOps();
void DumpUndoOps();
void DumpAdrList();
