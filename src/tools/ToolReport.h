// The technology sheet "Návodka" of the tool dialog: the job's stock and, for every layer tool
// whose first pass is in use, its passes with depth, plunge feed, feed and speed.
#pragma once

#include "tools/ToolRec.h"

#include <string>

// The sheet's lines (UTF-8, CR LF) for the tools of Tools and the common parameters of Glob.
std::string ToolReportText(const TToolArr& Tools);
// Writes the sheet of ToolCopy into FileName (8-bit code page); false when it was not written.
bool SaveToolReport(const std::string& FileName);
